// What dynara-render does with odd files, paths and file-system states: it takes any path the
// system takes, leaves nothing behind when stopped, and says when an input is damaged or cut
// short. Where it may write its output, and what it must not replace, it shares with
// dynara-editor (OutputFileSafetyTest.cpp).
#include "RenderHarness.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace dynara::e2e;
namespace fs = std::filesystem;

// Runs the tool on awkward paths, damaged or shortened inputs, signals and resource limits, and
// checks both its report and what is left in the folder. The fixture puts a valid song.wav into a
// fresh folder for each test. Most tests then prepare a special input, run the tool and compare
// samples, messages or the list of visible names. Resource limits are set on the test process
// itself, because the tool inherits them when it starts, and they have to be put back afterwards.
constexpr int pcm16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// Names in the folder other than the harness's own hidden ones.
std::vector<std::string> visibleNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name[0] != '.') names.push_back(name);
    }
    // Directory order is unspecified, so the names are sorted to be compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class RenderFiles : public ::testing::Test {
protected:
    void SetUp() override { writeAudio(folder_.path("song.wav"), bursts(48000, 2, pcm16, 0.5, -12)); }
    TempFolder folder_;
};

TEST_F(RenderFiles, AnInputNamedLikeTheOldPartialFileIsOnlyRead) {
    // The input now bears the output's name plus ".partial". A tool that used that very name for
    // its unfinished output would overwrite its own input.
    fs::rename(folder_.path("song.wav"), folder_.path("song.wav.partial"));
    const std::string before = readBytes(folder_.path("song.wav.partial"));
    const RenderRun run =
        runRender({"--bypass", folder_.path("song.wav.partial"), folder_.path("song.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readBytes(folder_.path("song.wav.partial")), before);
    EXPECT_EQ(readAudio(folder_.path("song.wav")).samples, readAudio(folder_.path("song.wav.partial")).samples);
    // Both names and no third: whatever temporary file was used must be gone.
    EXPECT_EQ(visibleNames(folder_.root()), (std::vector<std::string>{"song.wav", "song.wav.partial"}));
}

// Every signal that ends the tool, but SIGXFSZ, which it ignores so that a write past the
// file-size limit gets its own error line.
TEST_F(RenderFiles, AnInterruptedRenderLeavesNothingBehind) {
    // Long enough, at one frame per process call, to be caught while it writes.
    writeAudio(folder_.path("long.wav"), bursts(48000, 1, pcm16, 30.0, -12));
    // No core files from the signals that leave one.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &previous), 0);
    rlimit none = previous;
    // Lowers the soft limit alone. The hard limit stays, so the process may raise the soft one
    // again at the end.
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &none), 0);
    // The real-time signals are sampled at the first, one in between and the last. SIGKILL cannot
    // be caught, so no cleanup could be expected of it.
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT,
                       SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX}) {
        SCOPED_TRACE(strsignal(signal));
        RunningRender render({"--quiet", "--block-size", "1", folder_.path("long.wav"), folder_.path("out.wav")},
                             folder_.root());
        bool writing = false;
        // Polls about once a millisecond, for at least a minute if need be, until a name ending in
        // ".partial" shows that the output has been started.
        for (int wait = 0; wait < 60000 && !writing; ++wait) {
            for (const std::string& name : visibleNames(folder_.root()))
                writing = writing || name.ends_with(".partial");
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Needed for the test to mean anything: a tool stopped before it had created a file would
        // leave the folder clean by itself.
        ASSERT_TRUE(writing) << "the render never started writing";
        ::kill(render.pid(), signal);
        const RenderRun run = render.finish();
        // Follows the shell's convention for a process ended by a signal: SIGINT is 2, so the
        // status is 130.
        EXPECT_EQ(run.exitCode, 128 + signal) << run.err;
        EXPECT_EQ(visibleNames(folder_.root()), (std::vector<std::string>{"long.wav", "song.wav"}));
    }
    ::setrlimit(RLIMIT_CORE, &previous);
}

// libsndfile takes paths of up to 1023 bytes; the system takes four times as long.
TEST_F(RenderFiles, AnInputPathLongerThanTheAudioLibraryTakesRenders) {
    std::string folder = folder_.root();
    // Each part stays at 200 bytes because common file systems limit a single name to 255.
    while (folder.size() < 900) {
        folder += "/" + std::string(200, 'd');
        fs::create_directory(folder);
    }
    // Fills the path up to exactly 1100 bytes, past the library's limit and well within the
    // system's. From a root of 20 bytes the folder grows to 1025, which leaves 70 letters: 1025 +
    // 1 + 70 + 4 = 1100.
    const std::string input = folder + "/" + std::string(1100 - folder.size() - 1 - 4, 'i') + ".wav";
    ASSERT_EQ(input.size(), 1100u);
    fs::copy_file(folder_.path("song.wav"), input);
    const RenderRun run = runRender({"--bypass", input, folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readAudio(folder_.path("out.wav")).samples, readAudio(folder_.path("song.wav")).samples);
}

// Removes a folder and all in it, from its parent's descriptor: a tree deeper than the path limit
// cannot be removed by its paths.
void removeTree(int parent, const std::string& name) {
    // Opening relative to the parent keeps each path one name long at any depth. O_NOFOLLOW makes
    // a symbolic link fail to open, so the contents of its target are not removed.
    if (const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); fd >= 0) {
        // The stream takes over the descriptor, so the closedir below closes both. It has to come
        // after the loop, which still uses fd.
        DIR* folder = ::fdopendir(fd);
        // The names are collected first, because removing entries while reading a directory can
        // upset the listing.
        std::vector<std::string> entries;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string entryName = entry->d_name;
            if (entryName != "." && entryName != "..") entries.push_back(entryName);
        }
        for (const std::string& entry : entries) {
            // Tries each entry as a file. Unlinking fails on a folder, and that failure leads to
            // the recursive call.
            if (::unlinkat(fd, entry.c_str(), 0) != 0) removeTree(fd, entry);
        }
        ::closedir(folder);
    }
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

TEST_F(RenderFiles, RendersInAWorkingFolderDeeperThanThePathLimit) {
    const std::string top(200, 'w');
    int folder = ::open(folder_.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // Each level adds 201 bytes, the name and its slash. With a PATH_MAX of 4096 the loop makes 21
    // levels, 4221 bytes in all, so the folder's full path is too long whatever the root.
    for (int depth = 0; depth * 201 <= PATH_MAX; ++depth) {
        ASSERT_EQ(::mkdirat(folder, top.c_str(), 0700), 0);
        // The inner folder is opened before the outer one is closed, as the outer descriptor is
        // the way to reach it.
        const int inner = ::openat(folder, top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = inner;
        ASSERT_GE(folder, 0);
    }
    const std::string song = readBytes(folder_.path("song.wav"));
    const int input = ::openat(folder, "in.wav", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_EQ(::write(input, song.data(), song.size()), static_cast<ssize_t>(song.size()));
    ::close(input);
    // The descriptor of the deep folder becomes the tool's working folder. The file names are
    // relative because no absolute path to them would fit.
    const RenderRun run =
        RunningRender({"--bypass", "in.wav", "out.wav"}, folder_.root(), nullptr, nullptr, folder).finish();
    // A short way to the deep file through the open descriptor, so folder must stay open until the
    // output has been read.
    const std::string output = "/proc/self/fd/" + std::to_string(folder) + "/out.wav";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    // The checks here are EXPECTs and the reading is conditional so that a failed render still
    // reaches the removal of the tree below.
    if (run.exitCode == 0) {
        EXPECT_EQ(readAudio(output).samples, readAudio(folder_.path("song.wav")).samples);
    }
    ::close(folder);
    // The root is opened anew because folder has moved down to the deepest level.
    const int root = ::open(folder_.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    removeTree(root, top);
    ::close(root);
}

TEST_F(RenderFiles, ADecoderErrorIsAnError) {
    writeAudio(folder_.path("in.flac"), bursts(48000, 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2.0, -12));
    std::string bytes = readBytes(folder_.path("in.flac"));
    // Changes 64 bytes in the middle and leaves the header intact, so the file opens normally and
    // the fault shows up during decoding.
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    writeBytes(folder_.path("in.flac"), bytes);
    const RenderRun run = runRender({folder_.path("in.flac"), folder_.path("out.flac")}, folder_.root());
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.err.rfind("error: decoding '", 0), 0u) << run.err;
    EXPECT_FALSE(fileExists(folder_.path("out.flac")));
}

TEST_F(RenderFiles, APrematureEndRendersWhatIsThereAndSaysWhatWasMissing) {
    // 24000 frames of 4 bytes after a 44-byte header: keep the header and 15000 frames.
    const Audio whole = bursts(48000, 2, pcm16, 0.5, -12);
    writeAudio(folder_.path("whole.wav"), whole);
    const std::string bytes = readBytes(folder_.path("whole.wav"));
    ASSERT_EQ(bytes.size(), 44u + 24000u * 4u);
    // Keeps 44 + 60000 bytes while the header still announces 24000 frames, so 24000 - 15000 =
    // 9000 are reported missing.
    writeBytes(folder_.path("cut.wav"), bytes.substr(0, 44 + 15000 * 4));
    const RenderRun run = runRender({"--bypass", folder_.path("cut.wav"), folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(contains(run.err, "warning: '" + folder_.path("cut.wav") + "' ended early: 9000 frames")) << run.err;
    const Audio output = readAudio(folder_.path("out.wav"));
    ASSERT_EQ(output.frames(), 15000);
    const Audio written = readAudio(folder_.path("whole.wav"));
    // The output is the shorter of the two, so its length bounds the comparison: it must equal the
    // beginning of the whole file.
    EXPECT_TRUE(std::equal(output.samples.begin(), output.samples.end(), written.samples.begin()));
}

TEST_F(RenderFiles, AStreamOfUnknownLengthRendersToItsEnd) {
    writeAudio(folder_.path("in.ogg"), bursts(48000, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2.0, -12));
    const std::string bytes = readBytes(folder_.path("in.ogg"));
    // The length of an Ogg stream is found from its last page. Cutting off the final quarter
    // removes that page, so the header gives no frame count to rely on.
    writeBytes(folder_.path("cut.ogg"), bytes.substr(0, bytes.size() * 3 / 4));
    const RenderRun run = runRender({folder_.path("cut.ogg"), folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const double frames = printedValue(run.out, folder_.path("cut.ogg") + ":");
    EXPECT_GT(frames, 0.0) << run.out;
    // Two seconds at 48000 Hz are 96000 frames, and the cut file must yield fewer.
    EXPECT_LT(frames, 96000.0) << run.out;
    // The frame count in the report must be what was really rendered, not an estimate.
    EXPECT_EQ(static_cast<double>(readAudio(folder_.path("out.wav")).frames()), frames);
}

TEST_F(RenderFiles, AFileSizeLimitBelowTheProcessCodeGivesOneErrorLine) {
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // 16 KiB is far less than the roughly 96 KB of song.wav, which SetUp wrote before the limit
    // applied. The limit is lifted right after the run, before any check, since it also binds the
    // test process.
    small.rlim_cur = 16384;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const RenderRun run = runRender({folder_.path("song.wav"), folder_.path("out.wav")}, folder_.root());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_EQ(run.exitCode, 9) << run.err;
    EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(contains(run.err, "file-size limit")) << run.err;
    EXPECT_FALSE(fileExists(folder_.path("out.wav")));
}

}  // namespace
