// What the machine's file services use of Linux that Emscripten's C library
// lacks; included ahead of every source of the web build.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// renameat2 with RENAME_NOREPLACE: a rename that never replaces a file.
// RENAME_EXCHANGE is refused as a file system without it refuses it
// (EINVAL): the file services then exchange in three renames.
#define RENAME_NOREPLACE (1 << 0)
#define RENAME_EXCHANGE (1 << 1)
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags);

#ifdef __cplusplus
}
#endif
