/*
 * Redraws one line as frames are done: update starts with a carriage return, so each bar overlays
 * the last, and finish fills it and moves to a new line.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <cstdio>

namespace dynara::render {
namespace {
constexpr int barWidth = 40;
constexpr int minimumSeconds = 5;  // shorter files finish before a bar would help
}  // namespace

ProgressBar::ProgressBar(std::int64_t totalFrames, int sampleRate, bool enabled)
    : total_(totalFrames),
      active_(enabled && totalFrames >= static_cast<std::int64_t>(sampleRate) * minimumSeconds &&
              isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(std::int64_t doneFrames) {
    if (!active_ || total_ <= 0) return;
    // Of 480000 frames, 120000 done give 25 percent and 10 of the 40 cells filled.
    const int percent = static_cast<int>(doneFrames * 100 / total_);
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    const int filled = percent * barWidth / 100;
    char bar[barWidth + 1];
    for (int i = 0; i < barWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[barWidth] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
    std::fflush(stderr);
}

void ProgressBar::finish() {
    if (!active_) return;
    update(total_);
    std::fputs("\n", stderr);
    // The destructor calls finish again; this makes that second call do nothing.
    active_ = false;
}

}  // namespace dynara::render
