// Added after the module's runtime (--post-js): drive A:'s in-memory files
// at the speed of a conversion.
(function () {
  var ops = MEMFS.stream_ops;
  // The C library hands MEMFS the signed heap view; copying between it and
  // a file's unsigned bytes takes V8's slow path, byte by byte. The
  // unsigned view over the same memory copies at memcpy speed.
  function unsigned(buffer) {
    return buffer === HEAP8 ? HEAPU8 : buffer;
  }
  var read = ops.read, write = ops.write;
  ops.read = function (stream, buffer, offset, length, position) {
    return read(stream, unsigned(buffer), offset, length, position);
  };
  ops.write = function (stream, buffer, offset, length, position, canOwn) {
    return write(stream, unsigned(buffer), offset, length, position, canOwn);
  };
  // A file's streams take their functions from MEMFS's table of them, made
  // when the runtime mounted its root, before this ran.
  if (MEMFS.ops_table) {
    MEMFS.ops_table.file.stream.read = ops.read;
    MEMFS.ops_table.file.stream.write = ops.write;
  }
  // A growing file doubles its room: MEMFS's own growth by an eighth
  // copies a large output file dozens of times.
  MEMFS.expandFileStorage = function (node, newCapacity) {
    var capacity = node.contents ? node.contents.length : 0;
    if (capacity >= newCapacity) return;
    newCapacity = Math.max(newCapacity, capacity * 2, 256);
    var old = node.contents;
    node.contents = new Uint8Array(newCapacity);
    if (node.usedBytes > 0) node.contents.set(old.subarray(0, node.usedBytes), 0);
  };
})();
