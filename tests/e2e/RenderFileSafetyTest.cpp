// What dynara-render does with odd files and file-system states: it never writes through a name
// it did not create, never replaces what it must not, leaves nothing behind when stopped, and
// says when an input is damaged or cut short.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace dynara::e2e;
namespace fs = std::filesystem;

constexpr int pcm16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// Names in the folder other than the harness's own hidden ones.
std::vector<std::string> visibleNames(const std::string& folder) {
    // Sorted because a directory is listed in no fixed order and the tests compare the result with
    // a literal list. Hidden names are skipped as the harness keeps its capture files there while
    // a render runs.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name[0] != '.') names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class RenderFiles : public ::testing::Test {
protected:
    // Half a second at 48000 Hz: 24000 stereo frames of 16 bits, the input for most tests here.
    void SetUp() override { writeAudio(folder_.path("song.wav"), bursts(48000, 2, pcm16, 0.5, -12)); }
    TempFolder folder_;
};

// The input bears the very name that adding .partial to the output's name would give. A tool that
// used that fixed name for its unfinished output would overwrite its own input while reading it.
TEST_F(RenderFiles, AnInputNamedLikeTheOldPartialFileIsOnlyRead) {
    fs::rename(folder_.path("song.wav"), folder_.path("song.wav.partial"));
    const std::string before = readBytes(folder_.path("song.wav.partial"));
    const RenderRun run =
        runRender({"--bypass", folder_.path("song.wav.partial"), folder_.path("song.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readBytes(folder_.path("song.wav.partial")), before);
    EXPECT_EQ(readAudio(folder_.path("song.wav")).samples, readAudio(folder_.path("song.wav.partial")).samples);
    // The exact list also shows that no temporary file under some other name stayed behind.
    EXPECT_EQ(visibleNames(folder_.root()), (std::vector<std::string>{"song.wav", "song.wav.partial"}));
}

TEST_F(RenderFiles, NeverWritesThroughALinkPlantedBesideTheOutput) {
    writeBytes(folder_.path("victim"), "precious");
    // Opening this name for writing would follow the link and truncate the victim.
    fs::create_symlink(folder_.path("victim"), folder_.path("out.wav.partial"));
    const RenderRun run = runRender({folder_.path("song.wav"), folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readBytes(folder_.path("victim")), "precious");
    // The link must also survive: deleting it to free the name would be touching something the
    // tool did not create.
    EXPECT_TRUE(fs::is_symlink(folder_.path("out.wav.partial")));
    EXPECT_EQ(visibleNames(folder_.root()),
              (std::vector<std::string>{"out.wav", "out.wav.partial", "song.wav", "victim"}));
}

// A link at the output itself is followed, as sox and cp do: the file it names is replaced and
// keeps its permissions; the link stays a link.
TEST_F(RenderFiles, ALinkAtTheOutputReplacesTheFileItNames) {
    writeBytes(folder_.path("target.wav"), "old");
    ::chmod(folder_.path("target.wav").c_str(), 0640);
    fs::create_symlink(folder_.path("target.wav"), folder_.path("out.wav"));
    const RenderRun run = runRender({"--bypass", folder_.path("song.wav"), folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Renaming a finished file onto the link itself would turn it into a regular file and leave
    // target.wav old, so the tool has to resolve the link first.
    EXPECT_TRUE(fs::is_symlink(folder_.path("out.wav")));
    EXPECT_EQ(readAudio(folder_.path("target.wav")).samples, readAudio(folder_.path("song.wav")).samples);
    struct stat status {};
    ASSERT_EQ(::stat(folder_.path("target.wav").c_str(), &status), 0);
    // The mask drops the file-type bits that st_mode also holds. 0640 differs from the 0644 that a
    // new file commonly gets, so permissions that were not carried over show up.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(RenderFiles, RefusesAnOutputThatIsNotAWritableRegularFile) {
    // Renaming over a file needs write permission on the folder, not on the file, so a read-only
    // output is protected only if the tool looks at the file's own mode.
    writeBytes(folder_.path("locked.wav"), "keep me");
    ::chmod(folder_.path("locked.wav").c_str(), 0444);
    // Opening a FIFO for writing normally waits for a reader. None exists here, so a tool that
    // simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(folder_.path("fifo.wav").c_str(), 0600), 0);
    fs::create_directory(folder_.path("folder.wav"));
    for (const char* output : {"locked.wav", "fifo.wav", "folder.wav"}) {
        SCOPED_TRACE(output);
        const RenderRun run = runRender({folder_.path("song.wav"), folder_.path(output)}, folder_.root());
        EXPECT_EQ(run.exitCode, 8) << run.err;
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(contains(run.err, output)) << run.err;
    }
    EXPECT_EQ(readBytes(folder_.path("locked.wav")), "keep me");
    EXPECT_TRUE(fs::is_fifo(folder_.path("fifo.wav")));
    // The refusals must come without a trace: no temporary file, and the three odd entries still
    // in place.
    EXPECT_EQ(visibleNames(folder_.root()),
              (std::vector<std::string>{"fifo.wav", "folder.wav", "locked.wav", "song.wav"}));
}

TEST_F(RenderFiles, AnInterruptedRenderLeavesNothingBehind) {
    // Long enough, at one frame per process call, to be caught while it writes.
    writeAudio(folder_.path("long.wav"), bursts(48000, 1, pcm16, 30.0, -12));
    // The rounds share one folder, so each must end clean: a leftover .partial file would make the
    // next round believe that its render had begun writing.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // The constructor returns while the child still runs, which runRender would not allow.
        RunningRender render({"--quiet", "--block-size", "1", folder_.path("long.wav"), folder_.path("out.wav")},
                             folder_.root());
        bool writing = false;
        // Polls for up to 60000 pauses of a millisecond, at least a minute, and goes on as soon as
        // a .partial file shows. A signal sent earlier could stop the tool before there was
        // anything to clean up.
        for (int wait = 0; wait < 60000 && !writing; ++wait) {
            for (const std::string& name : visibleNames(folder_.root()))
                writing = writing || name.ends_with(".partial");
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // If this returns early, the destructor of render still waits for the child.
        ASSERT_TRUE(writing) << "the render never started writing";
        ::kill(render.pid(), signal);
        const RenderRun run = render.finish();
        // SIGINT is 2, so the status is 130; SIGTERM gives 143 and SIGHUP 129. finish() forms the
        // same number for a child that a signal killed, so the tool may either exit with the code
        // or die of the signal after cleaning up.
        EXPECT_EQ(run.exitCode, 128 + signal) << run.err;
        EXPECT_EQ(visibleNames(folder_.root()), (std::vector<std::string>{"long.wav", "song.wav"}));
    }
}

TEST_F(RenderFiles, ADecoderErrorIsAnError) {
    writeAudio(folder_.path("in.flac"), bursts(48000, 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2.0, -12));
    std::string bytes = readBytes(folder_.path("in.flac"));
    // Damages 64 bytes in the middle and leaves the header whole, so the file opens normally and
    // the error appears only during decoding. An exclusive or with a non-zero value changes every
    // byte it touches.
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    writeBytes(folder_.path("in.flac"), bytes);
    const RenderRun run = runRender({folder_.path("in.flac"), folder_.path("out.flac")}, folder_.root());
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.err.rfind("error: decoding '", 0), 0u) << run.err;
    // Half of the audio was decodable, but a damaged input must yield no output at all, unlike the
    // shortened files below.
    EXPECT_FALSE(fileExists(folder_.path("out.flac")));
}

TEST_F(RenderFiles, APrematureEndRendersWhatIsThereAndSaysWhatWasMissing) {
    // 24000 frames of 4 bytes after a 44-byte header: keep the header and 15000 frames.
    const Audio whole = bursts(48000, 2, pcm16, 0.5, -12);
    writeAudio(folder_.path("whole.wav"), whole);
    const std::string bytes = readBytes(folder_.path("whole.wav"));
    // Guards the arithmetic of the cut: were the header longer than 44 bytes, the next line would
    // keep some other number of frames.
    ASSERT_EQ(bytes.size(), 44u + 24000u * 4u);
    writeBytes(folder_.path("cut.wav"), bytes.substr(0, 44 + 15000 * 4));
    const RenderRun run = runRender({"--bypass", folder_.path("cut.wav"), folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The header still promises 24000 frames and 15000 are there, so 9000 are reported missing. It
    // is a warning with status 0, not an error.
    EXPECT_TRUE(contains(run.err, "warning: '" + folder_.path("cut.wav") + "' ended early: 9000 frames")) << run.err;
    const Audio output = readAudio(folder_.path("out.wav"));
    ASSERT_EQ(output.frames(), 15000);
    // The reference is read back from the file because whole still holds the samples before
    // rounding to 16 bits.
    const Audio written = readAudio(folder_.path("whole.wav"));
    EXPECT_TRUE(std::equal(output.samples.begin(), output.samples.end(), written.samples.begin()));
}

TEST_F(RenderFiles, AStreamOfUnknownLengthRendersToItsEnd) {
    writeAudio(folder_.path("in.ogg"), bursts(48000, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2.0, -12));
    const std::string bytes = readBytes(folder_.path("in.ogg"));
    // An Ogg stream's length is found from its last page, which this cut removes, so the tool
    // cannot know the frame count beforehand.
    writeBytes(folder_.path("cut.ogg"), bytes.substr(0, bytes.size() * 3 / 4));
    const RenderRun run = runRender({folder_.path("cut.ogg"), folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // printedValue returns NAN when the report has no such line, and both comparisons below then
    // fail.
    const double frames = printedValue(run.out, folder_.path("cut.ogg") + ":");
    EXPECT_GT(frames, 0.0) << run.out;
    // 96000 is the uncut length, 2 s at 48000 Hz. The exact count depends on where the cut falls
    // among the Ogg pages, so the test asks only that report and file agree.
    EXPECT_LT(frames, 96000.0) << run.out;
    EXPECT_EQ(static_cast<double>(readAudio(folder_.path("out.wav")).frames()), frames);
}

TEST_F(RenderFiles, AFileSizeLimitBelowTheProcessCodeGivesOneErrorLine) {
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // The child inherits the limit. Only the soft limit is lowered, since an unprivileged process
    // could not raise the hard one again. It is put back straight after the run, before any check,
    // so that it cannot affect the files of later tests.
    rlimit small = previous;
    small.rlim_cur = 16384;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const RenderRun run = runRender({folder_.path("song.wav"), folder_.path("out.wav")}, folder_.root());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // Writing past the limit raises SIGXFSZ, which by default kills the process. A status of 9
    // with a message shows that the tool dealt with the limit instead of dying of the signal.
    EXPECT_EQ(run.exitCode, 9) << run.err;
    EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(contains(run.err, "file-size limit")) << run.err;
    EXPECT_FALSE(fileExists(folder_.path("out.wav")));
}

}  // namespace
