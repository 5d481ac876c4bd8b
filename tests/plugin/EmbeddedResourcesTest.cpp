// The resource table inside the plug-in library: every definition file and every Linux
// process-code image, byte for byte as the files and targets it was built from.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "OrvantaResContainer.h"
#include "PluginHost.h"

namespace {

// A file that cannot be opened gives an empty string, which the test below rejects for each entry.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Looks up each entry in the attached table and compares it with the file on disk, first by size
// and then by content. A failed ASSERT ends the whole test, so entries after it are not compared.
TEST(EmbeddedResources, AreTheFilesAndImagesTheyWereBuiltFrom) {
    void* module = dlopen(DYNARA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    OTResContainerType* container = nullptr;
    ASSERT_EQ(RMAttachResContainer(module, &container, 0), 0);
    struct Entry {
        // Four letters and the terminating zero, because the code is also printed as text by
        // SCOPED_TRACE.
        char type[5];
        std::int32_t id;
        std::string path;
    };
    const std::string resources = DYNARA_RESOURCE_DIR;
    const std::string kernels = DYNARA_KERNEL_DIR;
    const Entry entries[] = {
        {"XPRM", 1000, resources + "/XPRM_1000.xml"},    {"XPST", 1000, resources + "/XPST_1000.xml"},
        {"XINF", 1000, resources + "/XINF_1000.xml"},    {"XCLI", 1000, resources + "/XCLI_1000.xml"},
        {"XCLI", 1001, resources + "/XCLI_1001.xml"},    {"XALG", 1001, resources + "/XALG_1001.xml"},
        {"XDAE", 1000, resources + "/XDAE_1000.xml"},    {"XPGT", 3950, resources + "/XPGT_3950.xml"},
        {"DNS3", 1000, resources + "/DNS3_1000.xml"},    {"XGUI", 1000, resources + "/XGUI_1000.xml"},
        {"XLGN", 1000, kernels + "/kernel_generic.so"},  {"XLA4", 1000, kernels + "/kernel_athlon4.so"},
        {"XLP4", 1000, kernels + "/kernel_pentium4.so"}, {"XLMC", 1000, kernels + "/kernel_multicore.so"},
        {"XLPM", 1000, kernels + "/kernel_pm.so"},       {"XLPP", 1000, kernels + "/kernel_pp.so"},
    };
    for (const Entry& e : entries) {
        // XCLI occurs twice, with ids 1000 and 1001, so the trace alone does not tell those two
        // entries apart.
        SCOPED_TRACE(e.type);
        const void* bytes = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(RMGetResource(container, OUFourCC(e.type), e.id, &bytes, &size), 0);
        const std::string expected = ReadFile(e.path);
        ASSERT_FALSE(expected.empty()) << e.path;
        // Equal sizes are required before memcmp, which reads `size` bytes from both sides.
        ASSERT_EQ(size, expected.size());
        EXPECT_EQ(std::memcmp(bytes, expected.data(), size), 0);
    }
    // The factory presets keep their exact length, CR LF line ends included.
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    ASSERT_EQ(RMGetResource(container, OUFourCC("XPST"), 1000, &bytes, &size), 0);
    // The loop only proves that library and file agree. If the file itself lost its CR characters,
    // both would shrink together and still match, so the length is also held as a number.
    EXPECT_EQ(size, 8990u);
    // No Linux image of the athlon target exists.
    EXPECT_NE(RMGetResource(container, OUFourCC("XLAT"), 1000, &bytes, &size), 0);
    EXPECT_EQ(RMDetachResContainer(&container), 0);
    dlclose(module);
}

}  // namespace
