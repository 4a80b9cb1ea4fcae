// The buzzer's sound read back: raw 16-bit mono samples (as SDL's disk
// audio driver writes them) cut into the runs of sound between silences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ToneRun {
  size_t start = 0;   // the first sample of the run
  size_t length = 0;  // samples, none of them 0
  int16_t low = 0, high = 0;
  // Where the sign flips inside the run: the first and last flip and how
  // many there are.
  size_t firstFlip = 0, lastFlip = 0, flips = 0;
};

std::vector<int16_t> ReadSamples(const std::string& path);
// The same from the file's bytes.
std::vector<int16_t> SamplesOf(const std::string& bytes);
std::vector<ToneRun> ToneRuns(const std::vector<int16_t>& samples);
// The run's pitch from its sign flips (0 with fewer than two).
double RunHz(const ToneRun& run, int rate);
double RunMs(const ToneRun& run, int rate);
// The runs as text, for failure messages.
std::string DescribeRuns(const std::vector<ToneRun>& runs, int rate);
