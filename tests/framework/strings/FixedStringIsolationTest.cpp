// The framework strings of the plug-in library and the revision in the process-code libraries
// have members of the same names. Loaded into one process, each library must still reach its own
// code, whether it is loaded with local or global symbols and whichever comes first.
#include "DynaraKernelTargetRows.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The same mangled names in both libraries.
constexpr const char* compareWithText = "_ZNK17OCFixedStringBase7compareEPKc";
constexpr const char* compareWithString = "_ZNK17OCFixedStringBase7compareERKS_";

// The layout both revisions share: the base's three fields, then the storage.
struct RawString {
    char* bufferStart;
    unsigned maxLength;
    char* textEnd;
    char storage[16];

    explicit RawString(const char* text) : bufferStart(storage), maxLength(15), textEnd(storage + std::strlen(text)) {
        std::strcpy(storage, text);
    }
};

using CompareWithText = int (*)(const RawString*, const char*);
using CompareWithString = int (*)(const RawString*, const RawString*);
using ProbeCompare = int (*)(const char*, const char*);

struct Library {
    const char* path;
    int expectedAaWithB;  // 1 where length comes first, -1 in byte order
    int expectedAbWithAbcd;
    bool hasProbe;
};

std::string kernelPath(const char* name) { return std::string(DYNARA_KERNEL_DIR) + "/" + name + ".so"; }

// Loads every library with the given mode, in the given order, and checks that each one's
// compare gives its own results. Returns a description of the first failure, or an empty text.
std::string checkInOneProcess(const std::vector<Library>& libraries, int mode) {
    std::vector<void*> handles;
    for (const Library& library : libraries) {
        void* handle = dlopen(library.path, RTLD_NOW | mode);
        if (handle == nullptr) {
            return std::string("cannot load ") + library.path + ": " + dlerror();
        }
        handles.push_back(handle);
    }
    const RawString aa("aa");
    const RawString b("b");
    const RawString ab("ab");
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        const Library& library = libraries[i];
        auto withText = reinterpret_cast<CompareWithText>(dlsym(handles[i], compareWithText));
        auto withString = reinterpret_cast<CompareWithString>(dlsym(handles[i], compareWithString));
        if (withText == nullptr || withString == nullptr) {
            return std::string("compare missing in ") + library.path;
        }
        if (withText(&aa, "b") != library.expectedAaWithB || withString(&aa, &b) != library.expectedAaWithB ||
            withText(&ab, "abcd") != library.expectedAbWithAbcd) {
            return std::string("foreign compare reached through ") + library.path;
        }
        if (library.hasProbe) {
            auto probe = reinterpret_cast<ProbeCompare>(dlsym(handles[i], "dynara_probe_compare"));
            if (probe == nullptr || probe("aa", "b") != library.expectedAaWithB) {
                return std::string("foreign compare called from inside ") + library.path;
            }
        }
    }
    return {};
}

// Runs the check in a child process, so that every mode and order starts from nothing loaded.
void expectIsolated(const std::vector<Library>& libraries, int mode) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string failure = checkInOneProcess(libraries, mode);
        const ssize_t written = write(pipeEnds[1], failure.data(), failure.size());
        _exit(written == static_cast<ssize_t>(failure.size()) && failure.empty() ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string failure;
    char chunk[256];
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
        failure.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << failure;
}

const Library probe{DYNARA_STRING_PROBE, 1, -2, true};

// The stand-alone process-code libraries: the targets that also ship as a Windows DLL.
std::vector<Library> processCodeLibraries() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> standalone;
        for (const DynaraKernelTargetRow& row : dynaraKernelTargetRows) {
            if (row.windowsResource[0] != '\0') {
                standalone.push_back(kernelPath(row.name));
            }
        }
        return standalone;
    }();
    std::vector<Library> libraries;
    for (const std::string& path : paths) {
        libraries.push_back({path.c_str(), -1, -1, false});
    }
    return libraries;
}

}  // namespace

TEST(FixedStringIsolation, EachLibraryReachesItsOwnCompareInEveryModeAndOrder) {
    for (int mode : {RTLD_LOCAL, RTLD_GLOBAL}) {
        for (const Library& kernel : processCodeLibraries()) {
            SCOPED_TRACE(std::string(kernel.path) + (mode == RTLD_GLOBAL ? " global" : " local"));
            expectIsolated({probe, kernel}, mode);
            expectIsolated({kernel, probe}, mode);
        }
    }
}

TEST(FixedStringIsolation, AllLibrariesTogetherKeepTheirOwnCode) {
    std::vector<Library> all = processCodeLibraries();
    all.insert(all.begin() + 2, probe);
    expectIsolated(all, RTLD_GLOBAL);
    expectIsolated(all, RTLD_LOCAL);
}

TEST(FixedStringIsolation, ThePlugInLibraryKeepsItsOwnCompare) {
    const Library plugin{DYNARA_PLUGIN, 1, -2, false};
    for (int mode : {RTLD_LOCAL, RTLD_GLOBAL}) {
        expectIsolated({processCodeLibraries().front(), plugin}, mode);
        expectIsolated({plugin, processCodeLibraries().front()}, mode);
    }
}

// The digit table and the not-found constant are exported as data by every library.
TEST(FixedStringIsolation, DigitTablesAndNotFoundConstantsAreExported) {
    struct Export {
        std::string path;
        const char* table;
        unsigned npos;
    };
    const Export exports[] = {
        {DYNARA_STRING_PROBE, "_ZZN17OCFixedStringBase17append_hex_binaryEPKhiE9hexdigits", 0xFFFFFFFFu},
        {kernelPath("kernel_generic"), "_ZZN17OCFixedStringBase17append_hex_binaryEPKhjE9hexdigits", 0xFFFFFFFFu},
    };
    for (const Export& e : exports) {
        SCOPED_TRACE(e.path);
        void* handle = dlopen(e.path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        const auto* table = static_cast<const char*>(dlsym(handle, e.table));
        ASSERT_NE(table, nullptr);
        EXPECT_STREQ(table, "0123456789ABCDEF");
        const auto* npos = static_cast<const unsigned*>(dlsym(handle, "_ZN17OCFixedStringBase4nposE"));
        ASSERT_NE(npos, nullptr);
        EXPECT_EQ(*npos, e.npos);
    }
}
