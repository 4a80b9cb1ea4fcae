// A snapshot token whose path is a FIFO holds the running program at that
// point of its key script until the test reads the snapshot: the test acts
// between two keys without guessing at times.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// Makes the FIFO; false when it cannot.
bool MakeSnapshotFifo(const std::string& path);

// The snapshot kxcv (process `pid`) writes into the FIFO, read to its end;
// nothing when kxcv ended first or nothing came within a minute.
std::optional<std::string> ReadSnapshotFifo(const std::string& path, pid_t pid);
