/*
 * Measures recorded sound so that tests can check pitch and length. Bytes become samples, ToneRuns
 * cuts these at zero samples and notes the sign flips, and RunHz and RunMs turn a run into
 * figures. The rate passed to them must be that of the recording, as the samples do not carry it.
 */
#include "support/audio_samples.h"

#include <cstdio>
#include <fstream>
#include <iterator>

std::vector<int16_t> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return SamplesOf(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

std::vector<int16_t> SamplesOf(const std::string& bytes) {
  std::vector<int16_t> samples(bytes.size() / 2);
  // The low byte comes first, and an odd last byte is dropped. The unsigned casts keep a low byte
  // of 80h or more from spreading its sign into the high byte.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  return samples;
}

std::vector<ToneRun> ToneRuns(const std::vector<int16_t>& samples) {
  std::vector<ToneRun> runs;
  size_t i = 0;
  while (i < samples.size()) {
    if (samples[i] == 0) {
      ++i;
      continue;
    }
    ToneRun run;
    run.start = i;
    run.low = run.high = samples[i];
    // A single zero sample ends the run, even between two halves of a wave.
    for (; i < samples.size() && samples[i] != 0; ++i) {
      if (samples[i] < run.low) run.low = samples[i];
      if (samples[i] > run.high) run.high = samples[i];
      if (i > run.start && (samples[i] > 0) != (samples[i - 1] > 0)) {
        if (run.flips == 0) run.firstFlip = i;
        run.lastFlip = i;
        ++run.flips;
      }
    }
    run.length = i - run.start;
    runs.push_back(run);
  }
  return runs;
}

// Between the first and the last flip lie flips - 1 half periods.
double RunHz(const ToneRun& run, int rate) {
  // Fewer than two flips span no half period and would divide by zero. Flips at 100, 150 and 200
  // at rate 44100 give 2 * 44100 / (2 * 100) = 441 Hz.
  if (run.flips < 2) return 0;
  return static_cast<double>(run.flips - 1) * rate / (2.0 * static_cast<double>(run.lastFlip - run.firstFlip));
}

double RunMs(const ToneRun& run, int rate) { return 1000.0 * static_cast<double>(run.length) / rate; }

std::string DescribeRuns(const std::vector<ToneRun>& runs, int rate) {
  std::string text;
  for (const ToneRun& run : runs) {
    char line[128];
    std::snprintf(line, sizeof line, "at %zu: %zu samples (%.3f ms), %.1f Hz, %d..%d\n", run.start, run.length,
                  RunMs(run, rate), RunHz(run, rate), run.low, run.high);
    text += line;
  }
  return text;
}
