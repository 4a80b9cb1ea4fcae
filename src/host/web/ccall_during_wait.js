// Added after the module's runtime (--post-js). While the program waits for
// a key it is suspended in a sleep, and Emscripten's ccall takes any call made
// then for one that went asynchronous, answering a Promise. The page's calls
// (kxcv_keys) never sleep: they run at once and answer their value.
(function () {
  var asyncCcall = Module['ccall'];
  Module['ccall'] = function (ident, returnType, argTypes, args, opts) {
    if (!Asyncify.currData || (opts && opts.async)) return asyncCcall(ident, returnType, argTypes, args, opts);
    var suspended = Asyncify.currData;
    Asyncify.currData = null;
    try {
      return asyncCcall(ident, returnType, argTypes, args, opts);
    } finally {
      Asyncify.currData = suspended;
    }
  };
})();
