// SDL2, loaded when one of its functions is first called: a terminal,
// headless or batch run does not pay for the library and the forty more
// it brings (their loading cost a run about 8 ms of CPU time). The SDL
// functions kxcv calls are defined here and go on to the library's own.
#pragma once

namespace host {

// The library's function of that name; nullptr when the library or the
// name is missing.
void* SdlSymbol(const char* name);

// Why the library could not be loaded; "" when it was.
const char* SdlLoadError();

}  // namespace host
