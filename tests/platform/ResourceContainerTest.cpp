// Resource tables: embedding by orvanta_embed_resources, finding them through a module
// reference, and refusing tables that do not hold together.
#include "OCFourCC.h"
#include "OrvantaErrors.h"
#include "OrvantaResContainer.h"
#include "OrvantaResourceTable.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes as they are on disk, which the byte for byte comparisons depend on.
// A file that cannot be opened gives an empty string, without a failure of its own.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ResourceModule : public ::testing::Test {
protected:
    void SetUp() override {
        module = dlopen(ORVANTA_RESOURCE_FIXTURE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
    }
    void TearDown() override {
        // Expected to succeed even if the test never attached or has already detached, since a
        // null container is accepted. The module is null when a test has closed it itself.
        EXPECT_EQ(RMDetachResContainer(&container), 0);
        if (module != nullptr) dlclose(module);
    }
    // Lets tests write a type as four letters; numeric types go straight to the overload below.
    std::string Resource(const char (&type)[5], std::int32_t id) { return Resource(OUFourCC(type), id); }
    std::string Resource(std::uint32_t type, std::int32_t id) {
        const void* data = nullptr;
        std::uint32_t size = 0;
        // A marker rather than an empty string, so that a resource that is not there cannot be
        // taken for one of zero length.
        if (RMGetResource(container, type, id, &data, &size) != 0) return "<missing>";
        // Built from the size, so zero bytes inside a resource are kept, and the copy outlives the
        // container.
        return {static_cast<const char*>(data), size};
    }
    void* module = nullptr;
    OTResContainerType* container = nullptr;
};

TEST_F(ResourceModule, HandsOutEveryEmbeddedResourceByTypeAndID) {
    ASSERT_EQ(RMAttachResContainer(module, &container, 0), 0);
    ASSERT_NE(container, nullptr);
    // One for each resource read below: XTST, XXML, XLGN, OS56 and the two numeric types.
    EXPECT_EQ(RMCountResources(container), 6);
    EXPECT_EQ(Resource("XTST", 1000), ReadFile(ORVANTA_FIXTURE_DIR "/plain.bin"));
    // IDs are signed, so a negative one has to survive embedding and lookup.
    EXPECT_EQ(Resource("XXML", -5), ReadFile(ORVANTA_FIXTURE_DIR "/small.xml"));
    // A built target is embedded byte for byte, and type letters match without regard to case.
    EXPECT_EQ(Resource("XLGN", 1000), ReadFile(ORVANTA_EMPTY_FIXTURE));
    EXPECT_EQ(Resource("OS56", 11), Resource("os56", 11));
    // Type and ID must both match: first a known type with another ID, then a known ID under
    // another type.
    EXPECT_EQ(Resource("XTST", 1001), "<missing>");
    EXPECT_EQ(Resource("XTSU", 1000), "<missing>");
    // Numeric types (12 a cursor group, 1 a cursor) are types of their own, and a file that the
    // build writes is embedded as written.
    EXPECT_EQ(Resource(12u, 7), ReadFile(ORVANTA_FIXTURE_DIR "/plain.bin"));
    // Shares ID 7 with the resource above but holds another file, so the type has to be part of
    // the key.
    EXPECT_EQ(Resource(1u, 7), ReadFile(ORVANTA_FIXTURE_DIR "/small.xml"));
    EXPECT_EQ(Resource(2u, 7), "<missing>");
}

// Code that knows only one of its own symbols can still reach its module's resources, without a
// handle from dlopen.
TEST_F(ResourceModule, AnAddressInsideTheModuleNamesItToo) {
    void* marker = dlsym(module, "orvanta_fixture_marker");
    ASSERT_NE(marker, nullptr);
    ASSERT_EQ(RMAttachResContainer(marker, &container, 0), 0);
    EXPECT_EQ(Resource("XTST", 1000), ReadFile(ORVANTA_FIXTURE_DIR "/plain.bin"));
}

TEST_F(ResourceModule, TheContainerKeepsItsModuleLoaded) {
    ASSERT_EQ(RMAttachResContainer(module, &container, 0), 0);
    dlclose(module);
    // Keeps TearDown from closing the handle a second time. The read that follows works because
    // the container holds a reference of its own to the module.
    module = nullptr;
    EXPECT_EQ(Resource("XTST", 1000), ReadFile(ORVANTA_FIXTURE_DIR "/plain.bin"));
}

TEST_F(ResourceModule, DetachClearsTheFieldAndAcceptsAClearedOne) {
    ASSERT_EQ(RMAttachResContainer(module, &container, 0), 0);
    EXPECT_EQ(RMDetachResContainer(&container), 0);
    EXPECT_EQ(container, nullptr);
    // The first detach nulled the field, so repeating it is harmless; a null address of the field
    // itself is an error.
    EXPECT_EQ(RMDetachResContainer(&container), 0);
    EXPECT_EQ(RMDetachResContainer(nullptr), kOrvantaNullArgument);
}

TEST(ResourceContainer, RefusesModulesWithoutATableAndBadReferences) {
    void* empty = dlopen(ORVANTA_EMPTY_FIXTURE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(empty, nullptr);
    // The field holds an address that is no container. Attaching has to tell this from a container
    // that is still open, which it would close, and must leave null after the refusal.
    OTResContainerType* container = reinterpret_cast<OTResContainerType*>(&empty);  // garbage in the field
    EXPECT_EQ(RMAttachResContainer(empty, &container, 0), kOrvantaNoResourceTable);
    EXPECT_EQ(container, nullptr);
    int onTheStack = 0;
    // A stack address belongs to no loaded module, so the lookup finds nothing to search.
    EXPECT_EQ(RMAttachResContainer(&onTheStack, &container, 0), kOrvantaNoModule);
    EXPECT_EQ(RMAttachResContainer(nullptr, &container, 0), kOrvantaNoModule);
    EXPECT_EQ(RMAttachResContainer(empty, nullptr, 0), kOrvantaNullArgument);
    EXPECT_EQ(container, nullptr);
    // Starts as a valid address, so the null checked below shows that a failed lookup clears the
    // output.
    const void* data = &onTheStack;
    EXPECT_EQ(RMGetResource(nullptr, OUFourCC("XTST"), 1000, &data, nullptr), kOrvantaNoContainer);
    EXPECT_EQ(data, nullptr);
    dlclose(empty);
}

// A table of one resource "abcd" as the packer lays it out, for damaging.
std::vector<std::uint8_t> OneEntryTable() {
    // Eight 32-bit words: a header of four, whose third is the count, then one entry with type,
    // ID, offset and size. The offset of 32 is 8 * 4, so the data begins right after the
    // directory, and the whole table is 36 bytes long.
    const std::uint32_t words[] = {
        orvanta::kResourceTableMagic, orvanta::kResourceTableVersion, 1, 0, OUFourCC("XTST"), 7, 32, 4};
    std::vector<std::uint8_t> bytes(sizeof words + 4);
    std::memcpy(bytes.data(), words, sizeof words);
    std::memcpy(bytes.data() + sizeof words, "abcd", 4);
    return bytes;
}

TEST(ResourceTable, ParsesAWellFormedTable) {
    std::vector<orvanta::ResourceEntry> entries;
    const std::vector<std::uint8_t> table = OneEntryTable();
    ASSERT_EQ(orvanta::ParseResourceTable(table.data(), table.size(), entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, OUFourCC("XTST"));
    EXPECT_EQ(entries[0].id, 7);
    // The data has no terminator, so the text is built with the entry's size.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[0].data), entries[0].size), "abcd");
}

TEST(ResourceTable, RefusesDamagedTables) {
    struct Damage {
        const char* what;
        // Index of the 32-bit word to overwrite, counted from the start of the table; the byte
        // position is four times this.
        std::size_t word;
        std::uint32_t value;
    };
    // The limits follow from the 36 bytes. Offset 8 lies inside the 32 bytes of header and
    // directory, offset 40 is past the end, and size 5 gives 32 + 5 = 37. A size of 0xFFFFFFFF
    // added to 32 in 32-bit arithmetic wraps to 31, which would look as if it fitted, so the check
    // must not add that way.
    const Damage cases[] = {
        {"wrong magic", 0, 0x12345678},      {"newer version", 1, 2},
        {"count beyond the bytes", 2, 1000}, {"huge count", 2, 0xFFFFFFFF},
        {"offset into the directory", 6, 8}, {"offset past the end", 6, 40},
        {"size past the end", 7, 5},         {"size that wraps", 7, 0xFFFFFFFF},
    };
    for (const Damage& damage : cases) {
        std::vector<std::uint8_t> table = OneEntryTable();
        std::memcpy(table.data() + 4 * damage.word, &damage.value, 4);
        // Starts with one entry, so an empty vector afterwards shows that the parser cleared it.
        std::vector<orvanta::ResourceEntry> entries(1);
        EXPECT_EQ(orvanta::ParseResourceTable(table.data(), table.size(), entries), kOrvantaCorruptResourceTable)
            << damage.what;
        EXPECT_TRUE(entries.empty()) << damage.what;
    }
    std::vector<orvanta::ResourceEntry> entries;
    const std::vector<std::uint8_t> table = OneEntryTable();
    // The header alone takes 16 bytes, so 15 is one too few to read it.
    EXPECT_NE(orvanta::ParseResourceTable(table.data(), 15, entries), 0);
    EXPECT_NE(orvanta::ParseResourceTable(nullptr, 0, entries), 0);
}

}  // namespace

// Attaching over a field that still holds a container closes that one (the sanitizer tree sees
// a leak otherwise); the field then holds the new container.
TEST(ResourceContainer, AttachingOverAnOpenContainerClosesItFirst) {
    void* module = dlopen(ORVANTA_RESOURCE_FIXTURE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    OTResContainerType* container = nullptr;
    ASSERT_EQ(RMAttachResContainer(module, &container, 0), 0);
    ASSERT_EQ(RMAttachResContainer(module, &container, 0), 0);
    ASSERT_NE(container, nullptr);
    const void* data = nullptr;
    // The size output is optional: a null there does not stop the lookup. That it succeeds shows
    // the second attach left a working container.
    EXPECT_EQ(RMGetResource(container, OUFourCC("os56"), 11, &data, nullptr), 0);
    // The old container is closed even though the new attach fails, so a caller cannot fall back
    // on it after an error.
    EXPECT_EQ(RMAttachResContainer(module, &container, 1), kOrvantaBadSelector);  // refused: closed, not kept
    EXPECT_EQ(container, nullptr);
    EXPECT_EQ(RMDetachResContainer(&container), 0);
    dlclose(module);
}
