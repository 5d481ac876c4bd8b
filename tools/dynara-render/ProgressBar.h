// A one-line progress bar on standard error, drawn only when standard error is a terminal and the
// file is long enough to wait for.
#pragma once

#include <cstdint>

namespace dynara::render {

class ProgressBar {
public:
    ProgressBar(std::int64_t totalFrames, int sampleRate, bool enabled);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(std::int64_t doneFrames);
    void finish();

private:
    std::int64_t total_;
    bool active_;
    int lastPercent_ = -1;
};

}  // namespace dynara::render
