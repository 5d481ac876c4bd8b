// "-" as an input or output path: standard input or output, as sox and ffmpeg read it.
#pragma once

#include <string>

namespace dynara::render {

inline constexpr const char* standardStream = "-";

inline bool isStandardStream(const std::string& path) { return path == standardStream; }

}  // namespace dynara::render
