// The programme rendered when no files are given: made in code, so that a fresh checkout shows the
// processor at work without any audio of its own.
#pragma once

#include "AudioFile.h"

namespace dynara::render {

inline constexpr int defaultProgramRate = 48000;
inline constexpr int defaultProgramChannels = 2;

// About eleven seconds of stereo at 48000 Hz, 24-bit WAV: phrases of speech-like syllables at
// changing levels (-32 to -6 dBFS), a quiet passage near -55 dBFS, and one loud transient that
// peaks just below full scale. The same bytes on every run.
AudioData makeDefaultProgram();

}  // namespace dynara::render
