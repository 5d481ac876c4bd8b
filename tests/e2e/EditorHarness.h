// An instance's editor driven end to end through the plug-in library and the host shell, drawn
// into a window in memory: input events as a host sends them, idles, and the pixels drawn.
#pragma once

#include "HostEditor.h"
#include "HostInstance.h"
#include "OrvantaBufferedWindow.h"
#include "OrvantaLayoutEditor.h"
#include "PluginLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dynara::test {

class EditorHarness {
public:
    // Opens an instance of the sub-component at 48 kHz with its editor in a window in memory.
    explicit EditorHarness(OCFourCC subComponent);
    explicit EditorHarness(const char (&subComponent)[5]) : EditorHarness(OUFourCC(subComponent)) {}
    ~EditorHarness();

    bool ok() const { return editor_ != nullptr && window_ != nullptr; }
    host::HostInstance& instance() { return *instance_; }
    host::HostEditor& editor() { return *editor_; }
    OrvantaLayoutEditor& layout() { return *layout_; }
    OrvantaBufferedWindow& window() { return *window_; }

    void idle(int count = 1);
    void move(int x, int y, std::uint32_t modifiers = 0);
    void click(int x, int y, std::uint32_t modifiers = 0);
    // Presses at (x, y), moves by dy in steps of 4 pixels, releases.
    void drag(int x, int y, int dy);
    void wheel(int x, int y, int steps);
    void key(std::uint32_t key, std::uint32_t modifiers = 0);
    // The centre of a control, button or slider thumb.
    OCPoint2D<short> centreOf(const char* name);
    OURect<short> thumbOf(const char* name);
    // Runs `frames` of a signal through the instance (interleaved, the instance's channels).
    void process(const std::vector<float>& signal);

    std::vector<std::uint32_t> pixels() const;
    // Writes the picture beside the test, for a person to look at.
    void save(const std::string& name) const;

private:
    void send(std::int32_t kind, int x, int y, std::uint32_t modifiers, std::int32_t wheelSteps = 0);

    std::unique_ptr<host::PluginLibrary> library_;
    std::unique_ptr<host::HostInstance> instance_;
    std::unique_ptr<OrvantaBufferedWindow> window_;
    std::unique_ptr<host::HostEditor> editor_;
    OrvantaLayoutEditor* layout_ = nullptr;
};

// A signal of `frames` frames: a sine of the given peak level on every channel.
std::vector<float> Sine(int frames, int channels, float peak);

}  // namespace dynara::test
