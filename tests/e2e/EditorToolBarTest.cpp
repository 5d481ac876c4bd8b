// The tool bar's Load, Save and Help as dynara-editor answers them: the real listener of the tool
// on the real host editor and instance, clicked while another thread runs audio through it.
#include "DynaraProcessLayout.h"
#include "EditorHarness.h"
#include "SetupFile.h"
#include "ToolBarHost.h"
#include "cControl_X.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using dynara::test::EditorHarness;
using dynara::test::Sine;

// Ends the test program when a test does not finish within a generous while, so that a deadlock
// fails rather than hangs; no measure of speed.
class HangGuard {
public:
    explicit HangGuard(int seconds)
        : thread_([this, seconds] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                  std::fprintf(stderr, "the test did not finish within %d s: a deadlock\n", seconds);
                  std::_Exit(1);
              }
          }) {}
    ~HangGuard() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
            finished_.notify_one();
        }
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};

// Runs audio through an instance on a thread of its own until it goes.
class AudioThread {
public:
    explicit AudioThread(dynara::host::HostInstance& instance)
        : thread_([this, &instance] {
              const std::vector<float> input = Sine(512, instance.channels(), 0.5f);
              std::vector<float> output(input.size());
              dynara::host::HostError error;
              while (running_) {
                  if (!instance.process(input.data(), output.data(), 512, 512, error)) ++failures_;
                  ++blocks_;
              }
          }) {}
    ~AudioThread() { stop(); }
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    int failures() const { return failures_; }
    long blocks() const { return blocks_; }

private:
    std::atomic<bool> running_{true};
    std::atomic<int> failures_{0};
    std::atomic<long> blocks_{0};
    std::thread thread_;
};

void clickOn(EditorHarness& editor, const char* button) {
    const OCPoint2D<short> at = editor.centreOf(button);
    editor.click(at.x, at.y);
}

TEST(EditorToolBar, LoadAndSaveReachTheToolAtTheNextIdleAndAreSafeWhileAudioRuns) {
    const HangGuard guard(120);
    const std::string setupPath =
        (std::filesystem::path(testing::TempDir()) / ("toolbar-" + std::to_string(::getpid()) + ".setup")).string();
    EditorHarness editor("RI2S");
    ASSERT_TRUE(editor.ok());
    dynara::editor::ToolBarHost toolBar(editor.instance(), setupPath, "help text\n");
    editor.editor().onCommand([&](OrvantaSystemCommand command) { toolBar.command(command); });
    AudioThread audio(editor.instance());
    std::vector<std::optional<OURect<short>>> before;
    for (cControl_X* control : editor.layout().DrawingOrder())
        before.push_back(editor.editor().targetRect(control->GetControlName().c_str()));

    // Load steps from the first factory preset to the second; the editor shows it at once.
    clickOn(editor, "Load");
    clickOn(editor, "Load");
    EditorHarness reference("RI2S");
    ASSERT_TRUE(reference.ok());
    dynara::host::HostError error;
    ASSERT_TRUE(reference.instance().loadPreset("Loud", error)) << error.message;
    reference.idle();
    std::vector<std::optional<OURect<short>>> after;
    for (cControl_X* control : editor.layout().DrawingOrder()) {
        const char* name = control->GetControlName().c_str();
        after.push_back(editor.editor().targetRect(name));
        EXPECT_EQ(after.back(), reference.editor().targetRect(name)) << name;
    }
    EXPECT_NE(after, before) << "the preset moves some thumbs";
    // The process code has the preset's coefficients.
    for (int word = 0; word < DynaraCoef::count; ++word)
        EXPECT_EQ(editor.instance().runner().coefficientWord(word), reference.instance().runner().coefficientWord(word))
            << "coefficient word " << word;

    // Save writes both setups; they load into another instance as they were.
    std::filesystem::remove(setupPath);
    clickOn(editor, "Save");
    clickOn(editor, "Help");
    audio.stop();
    EXPECT_EQ(audio.failures(), 0);
    EXPECT_GT(audio.blocks(), 0);
    ASSERT_TRUE(std::filesystem::exists(setupPath));
    ASSERT_TRUE(dynara::host::readSetupFile(reference.instance(), setupPath, error)) << error.message;
    for (const dynara::host::ParameterInfo& info : editor.instance().parameters()) {
        if (!info.savable) continue;
        EXPECT_EQ(reference.instance().parameterValue(info.index), editor.instance().parameterValue(info.index))
            << info.name;
    }

    // A Save clicked just before the editor closes, with no idle between, still writes. The help
    // card goes first: the click after Help only takes it away.
    ASSERT_TRUE(editor.layout().IsHelpShown());
    clickOn(editor, "Help");
    ASSERT_FALSE(editor.layout().IsHelpShown());
    std::filesystem::remove(setupPath);
    OrvantaHostEvent press;
    press.x = editor.centreOf("Save").x;
    press.y = editor.centreOf("Save").y;
    for (const std::int32_t kind : {kOrvantaMouseDown, kOrvantaMouseUp}) {
        press.kind = kind;
        editor.editor().send(press);
    }
    EXPECT_FALSE(std::filesystem::exists(setupPath)) << "recorded only, inside the call";
    editor.editor().close();
    EXPECT_TRUE(std::filesystem::exists(setupPath));
    std::filesystem::remove(setupPath);
}

}  // namespace
