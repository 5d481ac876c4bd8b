/*
 * Drives a plug-in editor through the host shell for the tests. The constructor opens library,
 * instance, editor and window in that order; a failed step records a test failure and leaves ok()
 * false, so a test checks ok() before it uses anything else. Mouse, wheel and key input reaches
 * the editor as host events, and a finished gesture ends with an idle, so that its changes are
 * drawn before the test reads pixels or rectangles. Audio goes straight to the instance and needs
 * an idle of its own to show.
 */
#include "EditorHarness.h"

#include "CSlider_X.h"

#include <cmath>
#include <fstream>

namespace dynara::test {

EditorHarness::EditorHarness(OCFourCC subComponent) {
    std::string error;
    library_ = host::PluginLibrary::open(DYNARA_PLUGIN_PATH, error);
    if (!library_) {
        ADD_FAILURE() << error;
        return;
    }
    host::HostError hostError;
    instance_ = host::HostInstance::create(*library_, subComponent, 48000, hostError);
    if (!instance_) {
        ADD_FAILURE() << hostError.message;
        return;
    }
    editor_ = host::HostEditor::open(*instance_, hostError);
    if (!editor_) {
        ADD_FAILURE() << hostError.message;
        return;
    }
    layout_ = dynamic_cast<OrvantaLayoutEditor*>(editor_->editor());
    const OURect<short> view = editor_->viewRect();
    window_ = OCOffscreenWindow::Create(view.Width(), view.Height());
    if (layout_ == nullptr || !window_) {
        ADD_FAILURE() << "no layout editor or no window";
        // Dropping the editor makes ok() false even when the window was created and just the cast
        // gave null.
        editor_.reset();
        return;
    }
    editor_->show(window_.get());
    editor_->idle();
}

EditorHarness::~EditorHarness() {
    // The editor lets go of the window before it is destroyed; window, instance and library then
    // follow in reverse order of the members.
    if (editor_) editor_->show(nullptr);
    editor_.reset();
}

void EditorHarness::idle(int count) {
    for (int i = 0; i < count; ++i) editor_->idle();
}

void EditorHarness::send(std::int32_t kind, int x, int y, std::uint32_t modifiers, std::int32_t wheelSteps) {
    OrvantaHostEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.modifiers = modifiers;
    event.wheelSteps = wheelSteps;
    editor_->send(event);
}

void EditorHarness::move(int x, int y, std::uint32_t modifiers) { send(kOrvantaMouseMove, x, y, modifiers); }

void EditorHarness::click(int x, int y, std::uint32_t modifiers) {
    send(kOrvantaMouseDown, x, y, modifiers);
    send(kOrvantaMouseUp, x, y, modifiers);
    idle();
}

void EditorHarness::drag(int x, int y, int dy) {
    send(kOrvantaMouseDown, x, y, 0);
    const int step = dy < 0 ? -4 : 4;
    // The last move is cut to land exactly on dy, since the loop ends on equality. For 30 it sends
    // 4, 8 and so on to 28, then 30; for -50 it ends -48, -50. A dy of 0 sends no move at all.
    for (int moved = 0; moved != dy;) {
        moved = std::abs(dy - moved) < 4 ? dy : moved + step;
        send(kOrvantaMouseMove, x, y + moved, 0);
    }
    send(kOrvantaMouseUp, x, y + dy, 0);
    idle();
}

void EditorHarness::wheel(int x, int y, int steps) {
    send(kOrvantaMouseWheel, x, y, 0, steps);
    idle();
}

void EditorHarness::key(std::uint32_t code, std::uint32_t modifiers) {
    OrvantaHostEvent event;
    event.kind = kOrvantaKeyDown;
    event.key = code;
    event.modifiers = modifiers;
    editor_->send(event);
    idle();
}

OURect<short> EditorHarness::thumbOf(const char* name) {
    OURect<short> rect;
    EXPECT_TRUE(layout_->TargetRect(name, rect)) << name;
    return rect;
}

OCPoint2D<short> EditorHarness::centreOf(const char* name) {
    const OURect<short> rect = thumbOf(name);
    return OCPoint2D<short>(static_cast<short>((rect.left + rect.right) / 2),
                            static_cast<short>((rect.top + rect.bottom) / 2));
}

void EditorHarness::process(const std::vector<float>& signal) {
    std::vector<float> output(signal.size());
    host::HostError error;
    // A frame holds one sample per channel: 3200 samples on two channels are 1600 frames.
    const std::int64_t frames = static_cast<std::int64_t>(signal.size()) / instance_->channels();
    ASSERT_TRUE(instance_->process(signal.data(), output.data(), frames, 512, error)) << error.message;
}

std::vector<std::uint32_t> EditorHarness::pixels() const {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < window_->Height(); ++y)
        for (int x = 0; x < window_->Width(); ++x) all.push_back(window_->PixelAt(x, y));
    return all;
}

void EditorHarness::save(const std::string& name) const {
    std::string error;
    std::vector<unsigned char> picture;
    ASSERT_TRUE(window_->EncodePNG(picture, error)) << error;
    std::ofstream(std::string(DYNARA_EDITOR_PICTURES) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
}

std::vector<float> Sine(int frames, int channels, float peak) {
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    // The phase depends on the frame alone, so the channels carry identical samples. At 48 kHz the
    // step of 0.0575 radians gives about 439 Hz.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(i * channels + c)] = peak * std::sin(0.0575f * static_cast<float>(i));
    return samples;
}

}  // namespace dynara::test
