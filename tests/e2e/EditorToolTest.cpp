// The built dynara-editor as a person runs it: headless pictures after scripted inputs, setups
// saved for dynara-render, its one-line errors, and a real X11 window on a virtual display
// driven by synthetic input and read back.
#include "RenderHarness.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Bool) that gtest uses as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using namespace dynara::e2e;

RenderRun runEditor(std::vector<std::string> arguments, const std::string& folder) {
    arguments.insert(arguments.begin(), {"--plugin", DYNARA_PLUGIN_PATH});
    return runProgram(DYNARA_EDITOR_PATH, arguments, folder);
}

// The pixels of a PNG (0xRRGGBB), or empty when it cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

Picture readPicture(const std::string& path) {
    Picture picture;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        picture.width = cairo_image_surface_get_width(surface);
        picture.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFFu);
    }
    cairo_surface_destroy(surface);
    return picture;
}

class EditorTool : public ::testing::Test {
protected:
    TempFolder folder_;
};

TEST_F(EditorTool, SnapshotAfterInputsAndSetupsThatRenderUses) {
    const RenderRun plain = runEditor({"--snapshot", folder_.path("default.png")}, folder_.root());
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const RenderRun tuned = runEditor({"--snapshot", folder_.path("tuned.png"), "--input", "drag:Output Gain:60",
                                       "--input", "idle:3", "--save-setup", folder_.path("tuned.setup")},
                                      folder_.root());
    ASSERT_EQ(tuned.exitCode, 0) << tuned.err;
    const Picture before = readPicture(folder_.path("default.png"));
    const Picture after = readPicture(folder_.path("tuned.png"));
    ASSERT_EQ(before.width, 361);
    ASSERT_EQ(before.height, 336);
    EXPECT_NE(before.pixels, after.pixels);

    // The saved setups render quieter by the gain the drag took off.
    writeAudio(folder_.path("in.wav"), bursts(48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2.0, -30.0));
    const RenderRun reference = runRender({folder_.path("in.wav"), folder_.path("reference.wav")}, folder_.root());
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const RenderRun withSetup = runRender(
        {"--setup", folder_.path("tuned.setup"), folder_.path("in.wav"), folder_.path("tuned.wav")}, folder_.root());
    ASSERT_EQ(withSetup.exitCode, 0) << withSetup.err;
    EXPECT_TRUE(contains(withSetup.out, "\nsetups: " + folder_.path("tuned.setup") + "\n")) << withSetup.out;
    EXPECT_FALSE(contains(withSetup.out, "preset:")) << withSetup.out;
    const Audio loud = readAudio(folder_.path("reference.wav"));
    const Audio quiet = readAudio(folder_.path("tuned.wav"));
    EXPECT_LT(peakDb(quiet, 0), peakDb(loud, 0) - 3.0);

    // Starting from the saved setups shows the tuned editor again (below the tool bar, where
    // Undo is lit only in the run that made the change).
    const RenderRun reopened = runEditor({"--setup", folder_.path("tuned.setup"), "--snapshot",
                                          folder_.path("reopened.png"), "--input", "click:Output Gain"},
                                         folder_.root());
    ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
    const std::vector<std::uint32_t> again = readPicture(folder_.path("reopened.png")).pixels;
    ASSERT_EQ(again.size(), after.pixels.size());
    const std::size_t belowToolBar = 24 * 361;
    EXPECT_TRUE(std::equal(again.begin() + belowToolBar, again.end(), after.pixels.begin() + belowToolBar));
}

TEST_F(EditorTool, ClearOneLineErrors) {
    {
        std::ofstream junk(folder_.path("junk.setup"));
        junk << "not setups";
    }
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {{"--snapshot", folder_.path("x.png"), "--input", "click:Nothing"}, 13, "no control or button named"},
        {{"--snapshot", folder_.path("x.png"), "--input", "bounce:Switch"}, 2, "bounce"},
        {{"--setup", folder_.path("junk.setup"), "--snapshot", folder_.path("x.png")}, 11, "junk.setup"},
        {{"--setup", folder_.path("missing.setup"), "--snapshot", folder_.path("x.png")}, 11, "missing.setup"},
        {{"--play", folder_.path("missing.wav"), "--snapshot", folder_.path("x.png")}, 3, "missing.wav"},
        {{"--preset", "No Such Preset", "--snapshot", folder_.path("x.png")}, 5, "No Such Preset"},
        {{"--snapshot", folder_.path("no/folder/x.png")}, 8, "x.png"},
        {{"--display", ":97531"}, 12, "display"},
    };
    for (const Case& c : cases) {
        const RenderRun run = runEditor(c.arguments, folder_.root());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.back() << ": " << run.err;
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// A child process that is stopped when the test is done with it.
class Child {
public:
    Child(std::vector<std::string> words, const std::string& outPath) {
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, words[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = 0;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits up to five seconds for `ready` to hold.
template <class Ready>
bool waitFor(Ready ready) {
    for (int i = 0; i < 100; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(EditorTool, RealWindowUnderSyntheticInputShowsWhatTheSnapshotShows) {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (.ci/install-deps)";
    std::string display = ":";  // appended, not concatenated: GCC 12 at -O3 warns falsely on ":" + string
    display += std::to_string(90 + ::getpid() % 500);
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    Child server({"/usr/bin/Xvfb", display, "-screen", "0", "640x480x24", "-nolisten", "tcp"},
                 folder_.path("xvfb.out"));
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(socket); })) << "Xvfb did not start on " << display;

    Child editor({DYNARA_EDITOR_PATH, "--plugin", DYNARA_PLUGIN_PATH, "--display", display},
                 folder_.path("editor.out"));
    ASSERT_TRUE(editor.started());
    unsigned long window = 0;
    ASSERT_TRUE(waitFor(
        [&] { return std::sscanf(slurp(folder_.path("editor.out")).c_str(), "editor window 0x%lx", &window) == 1; }));

    Display* x = XOpenDisplay(display.c_str());
    ASSERT_NE(x, nullptr);
    int events = 0, errors = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(x, &events, &errors, &major, &minor));
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &rootX, &rootY, &child);
    // Switch on the tool bar, then three wheel notches up on "High Level"'s thumb.
    auto at = [&](int px, int py) {
        XTestFakeMotionEvent(x, -1, rootX + px, rootY + py, 0);
        XSync(x, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    auto press = [&](unsigned button) {
        XTestFakeButtonEvent(x, button, True, 0);
        XTestFakeButtonEvent(x, button, False, 0);
        XSync(x, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    at(130, 9);
    press(Button1);
    at(193, 70);
    for (int notch = 0; notch < 3; ++notch) press(Button4);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // several idles

    const RenderRun reference =
        runEditor({"--snapshot", folder_.path("same.png"), "--input", "click:130,9", "--input", "hover:193,70",
                   "--input", "wheel:193,70:1", "--input", "wheel:193,70:1", "--input", "wheel:193,70:1"},
                  folder_.root());
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const Picture expected = readPicture(folder_.path("same.png"));
    ASSERT_EQ(expected.width, 361);

    XImage* image = XGetImage(x, window, 0, 0, 361, 336, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    int differing = 0;
    for (int py = 0; py < expected.height; ++py)
        for (int px = 0; px < expected.width; ++px)
            differing += (XGetPixel(image, px, py) & 0xFFFFFFu) != expected.pixels[py * expected.width + px];
    XDestroyImage(image);
    XCloseDisplay(x);
    EXPECT_EQ(differing, 0);
}

}  // namespace
