// Where dynara-render writes its audio and dynara-editor its setups and pictures, all in the one
// safe way: never through a name the tool did not make, never over what it must not replace,
// nothing left beside the output, and one error line with exit status 8 when it refuses.
#include "EditorRun.h"
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <tuple>

namespace {

using namespace dynara::e2e;
namespace fs = std::filesystem;

// The listing shows a link under its own name and includes names starting with a dot, so a
// leftover beside the output is seen. It is sorted because the directory iterator promises no
// order, which lets a check compare whole lists.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Follows links, so it gives the mode of the file at the end of one. A path that cannot be
// examined gives 0, which matches none of the modes the checks expect.
unsigned modeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777u : 0u;
}

// A tool writing one output file, with its inputs in the test's folder.
struct Writer {
    const char* name;
    const char* extension;
    std::function<RenderRun(const TempFolder& folder, const std::string& target)> write;
};

const Writer writers[] = {
    {"render", ".wav",
     [](const TempFolder& folder, const std::string& target) {
         return runRender({"--bypass", "--quiet", folder.path("song.wav"), target}, folder.root());
     }},
    {"editor", ".setup",
     [](const TempFolder& folder, const std::string& target) {
         // This run writes two files. The picture goes to the test's own folder, outside `out`, so
         // that only the setup counts in the listing of `out`.
         return runEditor({"--snapshot", folder.path("editor.png"), "--save-setup", target}, folder.root());
     }},
    {"snapshot", ".png",
     [](const TempFolder& folder, const std::string& target) {
         return runEditor({"--snapshot", target}, folder.root());
     }},
};

// Whether a file holds what the tool writes.
using Wrote = std::function<bool(const std::string& path)>;

// One row of the table: `prepare` runs before the tool, `check` after it, whether or not the run
// was refused.
struct TargetCase {
    const char* what;
    // Prepares the folder `out` and gives the path the tool is to write.
    std::function<std::string(const std::string& out, const std::string& extension)> prepare;
    bool refused;  // exit status 8 and one error line naming the target; else exit status 0
    // What holds after the run.
    std::function<void(const std::string& out, const std::string& target, const Wrote& wrote)> check;
    bool needsPermissions = false;  // a case that root's privileges would defeat
};

const TargetCase targetCases[] = {
    {"a new file", [](const std::string& out, const std::string& extension) { return out + "/new" + extension; }, false,
     [](const std::string& out, const std::string& target, const Wrote& wrote) {
         EXPECT_TRUE(wrote(target));
         // The whole list is compared, so any partial file left beside the target fails the case.
         EXPECT_EQ(namesIn(out), std::vector<std::string>{fs::path(target).filename().string()});
     }},
    // Followed, as sox and cp do: the file it names is replaced and keeps its permissions.
    {"a link at the target",
     [](const std::string& out, const std::string& extension) {
         writeBytes(out + "/real" + extension, "old");
         ::chmod((out + "/real" + extension).c_str(), 0640);
         // The link's text is relative and has to be resolved from the link's own folder, not from
         // the working directory.
         fs::create_symlink("real" + extension, out + "/link" + extension);
         return out + "/link" + extension;
     },
     false,
     [](const std::string& out, const std::string& target, const Wrote& wrote) {
         const std::string real = out + "/real" + fs::path(target).extension().string();
         // Looks at the link itself: a rename onto the given path would have put a regular file in
         // its place.
         EXPECT_TRUE(fs::is_symlink(target));
         EXPECT_TRUE(wrote(real));
         EXPECT_EQ(modeOf(real), 0640u);
         EXPECT_EQ(namesIn(out).size(), 2u);
     }},
    {"links planted at names a partial file might take",
     [](const std::string& out, const std::string& extension) {
         // The victim lies in the parent of `out`, so it stays out of the listing while every
         // planted link leads to it.
         writeBytes(out + "/../victim", "precious");
         for (const char* suffix : {".part", ".partial", ".tmp", ".AAAAAA.partial"}) {
             fs::create_symlink(out + "/../victim", out + "/t" + extension + suffix);
         }
         fs::create_symlink(out + "/../victim", out + "/.t" + extension + ".partial");
         return out + "/t" + extension;
     },
     false,
     [](const std::string& out, const std::string& target, const Wrote& wrote) {
         EXPECT_EQ(readBytes(out + "/../victim"), "precious");
         // Everything but the target must still be a link, so no planted name was replaced by a
         // file and no new file was left.
         for (const std::string& name : namesIn(out)) {
             if (out + "/" + name != target) {
                 EXPECT_TRUE(fs::is_symlink(out + "/" + name)) << name;
             }
         }
         // Four links from the loop, the one with the leading dot and the target make six; fewer
         // would mean that a planted link was removed.
         EXPECT_EQ(namesIn(out).size(), 6u);
         EXPECT_TRUE(wrote(target));
     }},
    {"the user's own files beside the target",
     [](const std::string& out, const std::string& extension) {
         writeBytes(out + "/t" + extension, "old");
         writeBytes(out + "/t" + extension + ".part", "mine");
         writeBytes(out + "/t" + extension + ".partial", "mine too");
         return out + "/t" + extension;
     },
     false,
     [](const std::string& out, const std::string& target, const Wrote& wrote) {
         EXPECT_TRUE(wrote(target));
         EXPECT_EQ(readBytes(target + ".part"), "mine");
         EXPECT_EQ(readBytes(target + ".partial"), "mine too");
         EXPECT_EQ(namesIn(out).size(), 3u);
     }},
    {"a read-only target",
     [](const std::string& out, const std::string& extension) {
         // Replacing a file by rename needs write permission on the folder only, and root may
         // write whatever the mode says. The case runs for root too, so the refusal has to come
         // from looking at the mode.
         writeBytes(out + "/locked" + extension, "keep me");
         ::chmod((out + "/locked" + extension).c_str(), 0444);
         return out + "/locked" + extension;
     },
     true,
     [](const std::string& out, const std::string& target, const Wrote&) {
         EXPECT_EQ(readBytes(target), "keep me");
         EXPECT_EQ(modeOf(target), 0444u);
         EXPECT_EQ(namesIn(out).size(), 1u);
     }},
    {"a FIFO at the target",
     [](const std::string& out, const std::string& extension) {
         // Nobody reads this FIFO, so a tool that simply opened it for writing would block instead
         // of refusing.
         EXPECT_EQ(::mkfifo((out + "/fifo" + extension).c_str(), 0600), 0);
         return out + "/fifo" + extension;
     },
     true,
     [](const std::string& out, const std::string& target, const Wrote&) {
         EXPECT_TRUE(fs::is_fifo(target));
         EXPECT_EQ(namesIn(out).size(), 1u);
     }},
    {"a folder at the target",
     [](const std::string& out, const std::string& extension) {
         fs::create_directory(out + "/folder" + extension);
         return out + "/folder" + extension;
     },
     true,
     [](const std::string& out, const std::string& target, const Wrote&) {
         EXPECT_TRUE(fs::is_empty(target));
         EXPECT_EQ(namesIn(out).size(), 1u);
     }},
    {"a link at the target to a device",
     [](const std::string& out, const std::string& extension) {
         // Writing to the device would succeed and lose the output, so a refusal is the only sign
         // the user gets.
         fs::create_symlink("/dev/null", out + "/null" + extension);
         return out + "/null" + extension;
     },
     true,
     [](const std::string& out, const std::string& target, const Wrote&) {
         EXPECT_TRUE(fs::is_symlink(target));
         EXPECT_TRUE(fs::is_character_file("/dev/null"));
         EXPECT_EQ(namesIn(out).size(), 1u);
     }},
    // A folder that cannot be examined whatever the user's privileges.
    {"a folder that is a loop of links",
     [](const std::string& out, const std::string& extension) {
         // The link names itself, so resolving any path through it fails, for root as well.
         fs::create_symlink("loop", out + "/loop");
         return out + "/loop/t" + extension;
     },
     true,
     [](const std::string& out, const std::string&, const Wrote&) {
         EXPECT_EQ(namesIn(out), std::vector<std::string>{"loop"});
     }},
    {"a folder without search permission",
     [](const std::string& out, const std::string& extension) {
         // Both folders are made before the outer one is locked, as nothing can be created inside
         // it afterwards. The check unlocks it again before looking into `inner`.
         fs::create_directories(out + "/locked/inner");
         ::chmod((out + "/locked").c_str(), 0);
         return out + "/locked/inner/t" + extension;
     },
     true,
     [](const std::string& out, const std::string&, const Wrote&) {
         ::chmod((out + "/locked").c_str(), 0700);
         EXPECT_TRUE(fs::is_empty(out + "/locked/inner"));
     },
     true},
    {"the longest name the system takes",
     [](const std::string& out, const std::string& extension) {
         // With a NAME_MAX of 255 and ".wav" this is 251 letters plus 4. A temporary name formed
         // by adding a suffix to the target's name would be too long for the system.
         return out + "/" + std::string(NAME_MAX - extension.size(), 'n') + extension;
     },
     false,
     [](const std::string& out, const std::string& target, const Wrote& wrote) {
         EXPECT_TRUE(wrote(target));
         EXPECT_EQ(namesIn(out).size(), 1u);
     }},
    {"the longest path the system takes",
     [](const std::string& out, const std::string& extension) {
         std::string folder = out;
         // Each pass adds 201 characters. With a PATH_MAX of 4096 the last pass starts at 3793 at
         // most and ends at 3994, which leaves at least 100 characters for the file name.
         while (folder.size() + 202 + 100 < PATH_MAX) {
             folder += "/" + std::string(200, 'd');
             fs::create_directory(folder);
         }
         // PATH_MAX counts the terminating null, so one character goes to that and one to the
         // slash: a folder of 3994 leaves a name of 100 and a path of 4095.
         const std::size_t nameLength = PATH_MAX - 1 - folder.size() - 1;
         return folder + "/" + std::string(nameLength - extension.size(), 'p') + extension;
     },
     false,
     [](const std::string& out, const std::string& target, const Wrote& wrote) {
         EXPECT_EQ(target.size(), PATH_MAX - 1u);
         EXPECT_TRUE(wrote(target));
         // The deepest folder may hold the target alone, and `out` only the first folder of the
         // chain.
         EXPECT_EQ(namesIn(fs::path(target).parent_path()).size(), 1u);
         EXPECT_EQ(namesIn(out).size(), 1u);
     }},
};

using SafetyParam = std::tuple<Writer, TargetCase>;

// GoogleTest finds this through the namespace of the tuple's element types, so it has to stay in
// the same namespace as they do.
void PrintTo(const SafetyParam& param, std::ostream* os) {
    *os << std::get<0>(param).name << ": " << std::get<1>(param).what;
}

// GoogleTest takes only letters, digits and underscores in a test name and wants each one unique;
// the writer's name keeps the same case apart between tools.
std::string safetyName(const ::testing::TestParamInfo<SafetyParam>& test) {
    return testNameOf(std::string(std::get<0>(test.param).name) + " " + std::get<1>(test.param).what);
}

class OutputFiles : public ::testing::TestWithParam<SafetyParam> {
protected:
    void SetUp() override {
        writeAudio(folder_.path("song.wav"), bursts(48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5, -12));
        fs::create_directory(out_);
        // What the tool writes to a fresh path, for comparing.
        const Writer& writer = std::get<0>(GetParam());
        // Kept outside `out`, so the reference never appears in the listings the checks make.
        const std::string reference = folder_.path(std::string("reference") + writer.extension);
        const RenderRun run = writer.write(folder_, reference);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        reference_ = readBytes(reference);
        // An empty reference would match an empty output, and the comparison would prove nothing.
        ASSERT_FALSE(reference_.empty());
    }
    // A folder left locked by a failed case would keep the test's folder from going.
    void TearDown() override { ::chmod((out_ + "/locked").c_str(), 0700); }
    // Has to be declared before `out_`, whose initializer uses it, as members are initialized in
    // the order of declaration.
    TempFolder folder_;
    const std::string out_ = folder_.path("out");
    std::string reference_;
};

TEST_P(OutputFiles, AreWrittenOnlyWhereTheToolMay) {
    const auto& [writer, target] = GetParam();
    // Skips before `prepare` runs, so no locked folder is made for a case that will not be tried.
    if (target.needsPermissions && ::geteuid() == 0) {
        GTEST_SKIP() << "root may search any folder; the loop of links is a folder that cannot be examined for it";
    }
    const std::string path = target.prepare(out_, writer.extension);
    const RenderRun run = writer.write(folder_, path);
    if (target.refused) {
        EXPECT_EQ(run.exitCode, 8) << run.err;
        // Finding the text at position 0 means the message starts with it. The path is quoted as
        // it was given, even where it is a link.
        EXPECT_EQ(run.err.rfind("error: cannot write '" + path + "': ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    } else {
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    // Runs after failed expectations too, since those do not end the test. The output counts as
    // written only if it equals the reference byte for byte.
    target.check(out_, path, [this](const std::string& written) { return readBytes(written) == reference_; });
}

// Crosses every writer with every target case, so a new row in either table is tested against the
// whole of the other.
INSTANTIATE_TEST_SUITE_P(BothTools, OutputFiles,
                         ::testing::Combine(::testing::ValuesIn(writers), ::testing::ValuesIn(targetCases)),
                         safetyName);

}  // namespace
