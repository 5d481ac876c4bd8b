// The built dynara-editor as a person runs it: headless pictures after scripted inputs, the tool
// bar's Load, Save and Help, setups saved for dynara-render, its one-line errors, and a real X11
// window on a virtual display driven by synthetic input (while audio plays) and read back.
#include "EditorRun.h"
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
#include <map>
#include <sstream>
#include <thread>

// posix_spawn takes the environment as an argument, so the children started below are handed this
// process's own.
extern char** environ;

namespace {

using namespace dynara::e2e;

// The name in the last "preset: "NAME"" line the editor printed, empty when none.
std::string lastPresetLoaded(const std::string& out) {
    const std::string mark = "preset: \"";
    const std::size_t at = out.rfind(mark);
    if (at == std::string::npos) return {};
    const std::size_t from = at + mark.size();
    const std::size_t to = out.find("\"\n", from);
    return to == std::string::npos ? std::string() : out.substr(from, to - from);
}

// The pixels of a PNG (0xRRGGBB), or empty when it cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

Picture readPicture(const std::string& path) {
    Picture picture;
    // On failure cairo returns a surface in an error state, not null. The status check therefore
    // decides whether there are pixels, and the destroy below is due on both paths.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        picture.width = cairo_image_surface_get_width(surface);
        picture.height = cairo_image_surface_get_height(surface);
        // The stride counts bytes and may exceed four times the width, so a row is found from the
        // byte pointer first and only then read as 32-bit pixels. The mask drops the top byte:
        // 0xFF123456 is stored as 0x123456. The stored rows follow each other without padding.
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
    // GoogleTest builds the fixture anew for each test, so names such as x.png are not shared
    // between tests.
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

// Renders `in.wav` of the folder with the given choice of setups, seeded, and gives the bytes.
std::string renderedBytes(const TempFolder& folder, std::vector<std::string> choice, const std::string& name) {
    choice.insert(choice.begin(), {"--seed", "7"});
    choice.push_back(folder.path("in.wav"));
    choice.push_back(folder.path(name));
    const RenderRun run = runRender(choice, folder.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readBytes(folder.path(name));
}

TEST_F(EditorTool, LoadAndSaveOnTheToolBarReturnAtOnceAndSaveWhatRendersAsTheLoadedPreset) {
    const RenderRun run = runEditor(
        {"--snapshot", folder_.path("s.png"), "--save-setup", folder_.path("t.setup"), "--input", "click:Load",
         "--input", "click:Load", "--input", "click:Load", "--input", "click:Save", "--input", "click:Help"},
        folder_.root());
    ASSERT_EQ(run.exitCode, 0) << (run.exitCode == 128 + SIGKILL ? "it hung and was killed" : run.err);
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_TRUE(contains(run.out, "setups saved to " + folder_.path("t.setup"))) << run.out;
    EXPECT_TRUE(contains(run.out, "usage: dynara-editor")) << "Help prints the usage";
    // Load steps through the factory presets from the first.
    EXPECT_TRUE(contains(run.out, "preset: \"Full Reset\"\npreset: \"Loud\"\npreset: \"Louder\"\n")) << run.out;
    const std::string reached = lastPresetLoaded(run.out);
    ASSERT_EQ(reached, "Louder");

    writeAudio(folder_.path("in.wav"), bursts(48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2.0, -24.0));
    const std::string withSetups = renderedBytes(folder_, {"--setup", folder_.path("t.setup")}, "setups.wav");
    EXPECT_EQ(withSetups, renderedBytes(folder_, {"--preset", reached}, "preset.wav"));
    EXPECT_NE(withSetups, renderedBytes(folder_, {}, "default.wav")) << "the preset changes the sound";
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
        {{"--preset", " \t", "--snapshot", folder_.path("x.png")}, 2, "--preset"},
        {{"--snapshot", folder_.path("no/folder/x.png")}, 8, "x.png"},
        {{"--display", ":97531"}, 12, "display"},
        {{"--snapshot", folder_.path("x.png"), "stray.setup"}, 2, "stray.setup"},
    };
    for (const Case& c : cases) {
        const RenderRun run = runEditor(c.arguments, folder_.root());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.back() << ": " << run.err;
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST_F(EditorTool, TakesAPresetNameAsDynaraRenderDoes) {
    auto saved = [&](std::vector<std::string> preset, const std::string& name) {
        preset.insert(preset.end(), {"--snapshot", folder_.path("x.png"), "--save-setup", folder_.path(name)});
        const RenderRun run = runEditor(preset, folder_.root());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return readBytes(folder_.path(name));
    };
    const std::string loud = saved({"--preset", "Loud"}, "loud.setup");
    EXPECT_NE(loud, saved({}, "default.setup"));
    EXPECT_EQ(saved({"--preset", "  lOUD\t"}, "spelt.setup"), loud);
    EXPECT_EQ(saved({"--preset= loud "}, "inline.setup"), loud);
    // The names it lists are those dynara-render lists, without the blanks some carry.
    const RenderRun listed = runEditor({"--list-presets"}, folder_.root());
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, runRender({"--list-presets"}, folder_.root()).out);
    EXPECT_TRUE(contains(listed.out, "\"Good Leakage\"\n")) << listed.out;
}

// The lines of a help's list of exit statuses: each code with its meaning.
std::map<int, std::string> exitStatuses(const std::string& help) {
    std::map<int, std::string> statuses;
    std::istringstream lines(help.substr(std::min(help.size(), help.find("exit status:\n"))));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        int code = -1;
        int used = 0;
        if (std::sscanf(line.c_str(), " %d %n", &code, &used) == 1) statuses[code] = line.substr(used);
    }
    return statuses;
}

TEST_F(EditorTool, ListsTheExitCodesItGivesWithTheMeaningsDynaraRenderGivesThem) {
    const RenderRun editorHelp = runEditor({"--help"}, folder_.root());
    const RenderRun renderHelp = runRender({"--help"}, folder_.root());
    ASSERT_EQ(editorHelp.exitCode, 0);
    ASSERT_EQ(renderHelp.exitCode, 0);
    const std::map<int, std::string> editor = exitStatuses(editorHelp.out);
    const std::map<int, std::string> render = exitStatuses(renderHelp.out);
    auto codes = [](const std::map<int, std::string>& statuses) {
        std::vector<int> listed;
        for (const auto& [code, meaning] : statuses) listed.push_back(code);
        return listed;
    };
    EXPECT_EQ(codes(editor), (std::vector<int>{0, 2, 3, 5, 8, 9, 10, 11, 12, 13})) << editorHelp.out;
    EXPECT_EQ(codes(render), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << renderHelp.out;
    for (const auto& [code, meaning] : editor) {
        EXPECT_FALSE(meaning.empty()) << code;
        if (render.count(code) != 0) {
            EXPECT_EQ(render.at(code), meaning) << code;
        }
    }
    const RenderRun version = runEditor({"--version"}, folder_.root());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("dynara-editor ", 0), 0u) << version.out;
}

// A child process that is stopped when the test is done with it.
class Child {
public:
    // The words are taken by value because argv needs writable, null-terminated strings. The
    // pointers lead into this copy, which lives until the spawn has returned. The first word must
    // be a path, as posix_spawn does not search PATH.
    Child(std::vector<std::string> words, const std::string& outPath) {
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output goes to a file, so a test can poll it for what the child prints while
        // the child is still running.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // After a failed spawn the pid has no defined value; zero marks that there is nothing to
        // stop.
        if (posix_spawn(&pid_, words[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        // This must come before the kill: signalling pid 0 would reach the test's whole process
        // group.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // Waiting reaps the child and makes sure it has ended before the destructor returns.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = 0;
};

// A missing or still empty file gives an empty string, so polling may begin before the child has
// written.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits up to five seconds for `ready` to hold.
template <class Ready>
bool waitFor(Ready ready) {
    // The condition is tried before each sleep, so one that already holds costs no delay.
    for (int i = 0; i < 100; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// An X server of its own for a test, on a virtual frame buffer.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const TempFolder& folder)
        : name_(displayName()),
          server_({"/usr/bin/Xvfb", name_, "-screen", "0", "640x480x24", "-nolisten", "tcp"}, folder.path("xvfb.out")) {
        const std::string socket = "/tmp/.X11-unix/X" + name_.substr(1);
        ready_ = server_.started() && waitFor([&] { return std::filesystem::exists(socket); });
    }
    bool ready() const { return ready_; }
    const std::string& name() const { return name_; }

private:
    static std::string displayName() {
        std::string name = ":";  // appended, not concatenated: GCC 12 at -O3 warns falsely on ":" + string
        name += std::to_string(90 + ::getpid() % 500);
        return name;
    }

    std::string name_;
    Child server_;
    bool ready_ = false;
};

// The built editor in a real window on a virtual display of its own, with a connection to the
// display that can fake input (XTest). Its standard output goes to editor.out in the folder.
class EditorWindow {
public:
    EditorWindow(const TempFolder& folder, const std::vector<std::string>& options)
        : display_(folder), outPath_(folder.path("editor.out")), editor_(command(options), outPath_) {
        if (!display_.ready()) {
            failure_ = "Xvfb did not start on " + display_.name();
            return;
        }
        if (!editor_.started() ||
            !waitFor([&] { return std::sscanf(out().c_str(), "editor window 0x%lx", &window_) == 1; })) {
            failure_ = "the editor showed no window: " + out();
            return;
        }
        x_ = XOpenDisplay(display_.name().c_str());
        int events = 0, errors = 0, major = 0, minor = 0;
        if (x_ == nullptr || !XTestQueryExtension(x_, &events, &errors, &major, &minor))
            failure_ = "no XTest on " + display_.name();
    }
    ~EditorWindow() {
        if (x_ != nullptr) XCloseDisplay(x_);
    }
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // Empty when the window is up and can take input.
    const std::string& failure() const { return failure_; }
    Display* x() const { return x_; }
    unsigned long window() const { return window_; }
    std::string out() const { return slurp(outPath_); }

private:
    std::vector<std::string> command(const std::vector<std::string>& options) const {
        std::vector<std::string> words{DYNARA_EDITOR_PATH, "--plugin", DYNARA_PLUGIN_PATH, "--display",
                                       display_.name()};
        words.insert(words.end(), options.begin(), options.end());
        return words;
    }

    VirtualDisplay display_;
    std::string outPath_;
    Child editor_;
    unsigned long window_ = 0;
    Display* x_ = nullptr;
    std::string failure_;
};

// Synthetic input to a window through XTest, with a pause after each step for the editor to idle.
class SyntheticInput {
public:
    SyntheticInput(Display* x, unsigned long window) : x_(x) {
        Window child = 0;
        XTranslateCoordinates(x_, window, DefaultRootWindow(x_), 0, 0, &rootX_, &rootY_, &child);
    }
    void moveTo(int px, int py) {
        XTestFakeMotionEvent(x_, -1, rootX_ + px, rootY_ + py, 0);
        settle();
    }
    void press(unsigned button) {
        XTestFakeButtonEvent(x_, button, True, 0);
        XTestFakeButtonEvent(x_, button, False, 0);
        settle();
    }
    void click(int px, int py) {
        moveTo(px, py);
        press(Button1);
    }

private:
    void settle() {
        XSync(x_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Display* x_;
    int rootX_ = 0;
    int rootY_ = 0;
};

// The window's pixels (0xRRGGBB), the editor's size.
std::vector<std::uint32_t> windowPixels(Display* x, unsigned long window) {
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(x, window, 0, 0, 361, 336, AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    for (int py = 0; py < 336; ++py)
        for (int px = 0; px < 361; ++px) pixels.push_back(XGetPixel(image, px, py) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
}

TEST_F(EditorTool, RealWindowUnderSyntheticInputShowsWhatTheSnapshotShows) {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (.ci/install-deps)";
    const EditorWindow shown(folder_, {});
    ASSERT_EQ(shown.failure(), "");
    SyntheticInput input(shown.x(), shown.window());
    // Switch on the tool bar, then three wheel notches up on "High Level"'s thumb.
    input.click(130, 9);
    input.moveTo(193, 70);
    for (int notch = 0; notch < 3; ++notch) input.press(Button4);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // several idles

    const RenderRun reference =
        runEditor({"--snapshot", folder_.path("same.png"), "--input", "click:130,9", "--input", "hover:193,70",
                   "--input", "wheel:193,70:1", "--input", "wheel:193,70:1", "--input", "wheel:193,70:1"},
                  folder_.root());
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const Picture expected = readPicture(folder_.path("same.png"));
    ASSERT_EQ(expected.width, 361);

    const std::vector<std::uint32_t> pixels = windowPixels(shown.x(), shown.window());
    ASSERT_EQ(pixels.size(), expected.pixels.size());
    int differing = 0;
    for (std::size_t at = 0; at < pixels.size(); ++at) differing += pixels[at] != expected.pixels[at];
    EXPECT_EQ(differing, 0);
}

TEST_F(EditorTool, ToolBarClicksInARealWindowWhileAudioPlaysNeverFreezeIt) {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (.ci/install-deps)";
    writeAudio(folder_.path("in.wav"), bursts(48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2.0, -24.0));
    const EditorWindow shown(folder_, {"--play", folder_.path("in.wav"), "--save-setup", folder_.path("t.setup")});
    ASSERT_EQ(shown.failure(), "");
    SyntheticInput input(shown.x(), shown.window());

    // The tool bar's buttons, as the layout places them: Load, Save, Help.
    for (int load = 0; load < 3; ++load) input.click(263, 9);
    input.click(302, 9);
    input.click(331, 8);
    const auto said = [&](const std::string& text) { return waitFor([&] { return contains(shown.out(), text); }); };
    EXPECT_TRUE(said("preset: \"Louder\"\n")) << shown.out();
    EXPECT_TRUE(said("setups saved to " + folder_.path("t.setup"))) << shown.out();
    EXPECT_TRUE(said("usage: dynara-editor")) << "Help prints the usage";
    // Still alive: the meters move with the audio, idle after idle.
    const std::vector<std::uint32_t> before = windowPixels(shown.x(), shown.window());
    EXPECT_TRUE(waitFor([&] { return windowPixels(shown.x(), shown.window()) != before; }))
        << "the window stopped drawing";

    const std::string reached = lastPresetLoaded(shown.out());
    ASSERT_EQ(reached, "Louder");
    const std::string withSetups = renderedBytes(folder_, {"--setup", folder_.path("t.setup")}, "setups.wav");
    EXPECT_EQ(withSetups, renderedBytes(folder_, {"--preset", reached}, "preset.wav"));
    EXPECT_NE(withSetups, renderedBytes(folder_, {}, "default.wav")) << "the preset changes the sound";
}

}  // namespace
