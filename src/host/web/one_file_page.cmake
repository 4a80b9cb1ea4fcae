# cmake -DPAGE=web/ -DMODULE=kxcv_inlined.js -DOUT=kxcv.html -P one_file_page.cmake
# The page's style and scripts go inside index.html, so that nothing is
# fetched: a browser opens the file from file:// as it is, offline.
file(READ ${PAGE}/index.html page)
file(READ ${PAGE}/style.css style)
file(READ ${MODULE} module)
file(READ ${PAGE}/kxcv-page.js script)

# Inside <script>, only "</script" would end the element early.
string(REPLACE "</script" "<\\/script" module "${module}")
string(REPLACE "</script" "<\\/script" script "${script}")
string(FIND "${module}${script}" "<!--" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a script holds <!--, which a script element cannot carry as it is")
endif()

function(inline tag inlined)
  string(FIND "${page}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "index.html has no ${tag}")
  endif()
  string(REPLACE "${tag}" "${inlined}" replaced "${page}")
  set(page "${replaced}" PARENT_SCOPE)
endfunction()
inline("<link rel=\"stylesheet\" href=\"style.css\">" "<style>\n${style}</style>")
inline("<script src=\"kxcv.js\"></script>" "<script>\n${module}</script>")
inline("<script src=\"kxcv-page.js\"></script>" "<script>\n${script}</script>")
file(WRITE ${OUT} "${page}")
