// The export and import tables of each Windows kernel, read from the loaded image: the process
// functions under their plain names and nothing else of the library, and no DLL but the system's.
#include <gtest/gtest.h>

#include "KernelDll.h"

#include <cxxabi.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>

namespace {

// A loaded module's handle is the address where its image starts, so the headers are read straight
// from memory. A failed signature check gives null. The other helpers use the result unchecked, so
// a module must pass this check in SetUp before they are called.
const IMAGE_NT_HEADERS32* ntHeaders(HMODULE module) {
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    return nt->Signature == IMAGE_NT_SIGNATURE ? nt : nullptr;
}

// Table entries hold offsets from the image base, not pointers. In a mapped image, adding the base
// is enough, with no translation through the section table.
template <typename T>
const T* atAddress(HMODULE module, DWORD relativeAddress) {
    return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(module) + relativeAddress);
}

std::set<std::string> exportedNames(HMODULE module) {
    std::set<std::string> names;
    const IMAGE_DATA_DIRECTORY& dir = ntHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (dir.VirtualAddress == 0) return names;
    const auto* exports = atAddress<IMAGE_EXPORT_DIRECTORY>(module, dir.VirtualAddress);
    const auto* nameTable = atAddress<DWORD>(module, exports->AddressOfNames);
    // The name table is itself an array of offsets, one per named export, so each entry needs a
    // second lookup. An export with only an ordinal has no entry here and goes unnoticed.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) names.insert(atAddress<char>(module, nameTable[i]));
    return names;
}

std::set<std::string> importedLibraries(HMODULE module) {
    std::set<std::string> names;
    const IMAGE_DATA_DIRECTORY& dir = ntHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) return names;
    // The import table carries no count; a descriptor with a zero Name ends it.
    for (const auto* entry = atAddress<IMAGE_IMPORT_DESCRIPTOR>(module, dir.VirtualAddress); entry->Name != 0;
         ++entry) {
        std::string name = atAddress<char>(module, entry->Name);
        // Library names are matched without regard to case, so KERNEL32.dll becomes kernel32.dll.
        // Taking unsigned char keeps negative values away from tolower.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        names.insert(name);
    }
    return names;
}

// A C++ export under its readable name; a plain C name stays as it is.
std::string readable(const std::string& name) {
    int status = 0;
    // With no buffer passed in, the demangler allocates one with malloc, hence the copy and the
    // free below. A plain name such as OndynMproc gives a nonzero status and is returned
    // unchanged.
    char* demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr) return name;
    std::string result = demangled;
    std::free(demangled);
    return result;
}

class KernelImage : public testing::TestWithParam<WindowsKernelTarget> {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the module and
    // its headers without checking again.
    void SetUp() override {
        ASSERT_TRUE(dll.loaded()) << dll.path() << ": LoadLibrary failed with error " << GetLastError();
        ASSERT_NE(ntHeaders(dll.module()), nullptr);
    }
    KernelDll dll{GetParam().name};
};

TEST_P(KernelImage, IsA32BitX86Library) {
    const IMAGE_NT_HEADERS32* nt = ntHeaders(dll.module());
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_NE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL, 0);
    EXPECT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
}

TEST_P(KernelImage, ExportsTheProcessFunctionsUnderPlainNamesAndTheStringRevision) {
    // The same interface as the Linux build's export map, and nothing of the library's own.
    const std::set<std::string> expected(std::begin(windowsKernelExports), std::end(windowsKernelExports));
    std::set<std::string> exported;
    // Different symbols can share one readable name, as the C1 and C2 variants of a constructor
    // do; the set merges them into one entry.
    for (const std::string& name : exportedNames(dll.module())) exported.insert(readable(name));
    EXPECT_EQ(exported, expected);
    // These two look at the expected list, so dropping a process function from both the list and
    // the DLL still fails.
    EXPECT_EQ(expected.count("OndynMproc"), 1u);
    EXPECT_EQ(expected.count("OndynSproc"), 1u);
    EXPECT_NE(dll.mono(), nullptr);
    EXPECT_NE(dll.stereo(), nullptr);
    // Neither the leading underscore of a C symbol nor a stdcall suffix may show.
    for (const char* decorated : {"_OndynMproc", "OndynMproc@36", "_OndynSproc", "OndynSproc@36", "DllMain"})
        EXPECT_EQ(dll.bind(decorated), nullptr) << decorated;
}

TEST_P(KernelImage, ImportsOnlySystemLibraries) {
    const std::set<std::string> system = {"kernel32.dll", "msvcrt.dll", "ntdll.dll", "user32.dll", "advapi32.dll"};
    const std::set<std::string> imported = importedLibraries(dll.module());
    // Without this, an empty import set would pass the loop below unchecked.
    EXPECT_FALSE(imported.empty());
    for (const std::string& name : imported)
        EXPECT_TRUE(system.count(name) == 1 || name.rfind("api-ms-win-", 0) == 0) << "imports " << name;
}

INSTANTIATE_TEST_SUITE_P(WindowsKernels, KernelImage, testing::ValuesIn(windowsKernelTargets), targetName);

}  // namespace
