// The Windows kernels inside a library's resource table are the DLLs of this build, byte for byte:
// each of XWGN, XWAT, XWA4, XWP4 and XWMC once with ID 1000, and no other XW resource.
//
// The table is read straight from the library file (its ELF note owned by "Orvanta", type 'ORST';
// platform/orvantalib/ResourceTable.md), independently of the code that packs or reads it.
#include "OCFourCC.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks that the library carries the kernels it should. The library file is read whole into
// memory, the resource note is found through the ELF section headers, and the table inside it is
// unpacked into a list of typed byte blocks. The test then goes over that list twice, once for
// each expected kernel to compare the bytes and once for each resource to catch strays. The
// readers report trouble by an empty vector, false or a zero pair, which ends in a failed
// assertion.
struct KernelFile {
    char type[5];
    const char* path;
};
const KernelFile kernelFiles[] = {DYNARA_WINDOWS_KERNEL_FILES};

constexpr std::uint32_t noteType = OUFourCC("ORST");
constexpr std::uint32_t tableMagic = OUFourCC("ORVR");

std::vector<std::uint8_t> fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector rather than an error, so the caller has
    // to check for it.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename T>
bool readAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, T& value) {
    // The offset is tested first so that the subtraction cannot wrap. With 10 bytes, a 4-byte read
    // at 6 passes and one at 8 fails, leaving value untouched.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return true;
}

std::size_t aligned4(std::size_t n) { return (n + 3) & ~static_cast<std::size_t>(3); }

// The description of the resource note: offset and size inside the file, or {0, 0}.
std::pair<std::size_t, std::size_t> resourceNote(const std::vector<std::uint8_t>& elf) {
    Elf32_Ehdr header;
    if (!readAt(elf, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS32 || header.e_shentsize != sizeof(Elf32_Shdr))
        return {0, 0};
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf32_Shdr section;
        if (!readAt(elf, header.e_shoff + i * sizeof(Elf32_Shdr), section)) return {0, 0};
        if (section.sh_type != SHT_NOTE) continue;
        std::size_t at = section.sh_offset;
        const std::size_t end = static_cast<std::size_t>(section.sh_offset) + section.sh_size;
        while (at + 12 <= end) {
            std::uint32_t nameSize = 0, descSize = 0, type = 0;
            if (!readAt(elf, at, nameSize) || !readAt(elf, at + 4, descSize) || !readAt(elf, at + 8, type)) break;
            const std::size_t name = at + 12;
            const std::size_t desc = name + aligned4(nameSize);
            // A note that runs past its section or the file ends the walk of this section only;
            // later sections are still searched.
            if (desc + descSize > end || desc + descSize > elf.size()) break;
            // The eight bytes are the seven letters and their terminating null.
            if (type == noteType && nameSize == 8 && std::memcmp(elf.data() + name, "Orvanta", 8) == 0)
                return {desc, descSize};
            // Descriptions are padded to 4 bytes: after one of 5 bytes the next note starts 8
            // bytes on.
            at = desc + aligned4(descSize);
        }
    }
    return {0, 0};
}

struct Resource {
    std::uint32_t type;
    std::int32_t id;
    std::vector<std::uint8_t> bytes;
};

// The library's resources; false when the table is missing or does not hold together.
bool readResources(const std::vector<std::uint8_t>& elf, std::vector<Resource>& out) {
    const auto [start, size] = resourceNote(elf);
    // This also catches the {0, 0} of a missing note. Past it the header is known to lie inside
    // the file, so the three reads below cannot fail.
    if (size < 16) return false;
    std::uint32_t magic = 0, version = 0, count = 0;
    readAt(elf, start, magic);
    readAt(elf, start + 4, version);
    readAt(elf, start + 8, count);
    // Dividing bounds count without overflow: a table of 64 bytes has room for (64 - 16) / 16 = 3
    // entries.
    if (magic != tableMagic || version != 1 || count > (size - 16) / 16) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = start + 16 + 16 * i;
        Resource r{};
        std::uint32_t offset = 0, length = 0;
        readAt(elf, entry, r.type);
        readAt(elf, entry + 4, r.id);
        readAt(elf, entry + 8, offset);
        readAt(elf, entry + 12, length);
        // Offsets count from the start of the table, not of the file. In a table of 100 bytes,
        // offset 90 with length 20 fails, as only 10 bytes remain.
        if (offset > size || length > size - offset) return false;
        r.bytes.assign(elf.begin() + static_cast<std::ptrdiff_t>(start + offset),
                       elf.begin() + static_cast<std::ptrdiff_t>(start + offset + length));
        out.push_back(std::move(r));
    }
    return true;
}

TEST(WindowsKernelResources, AreTheDllsOfThisBuild) {
    const std::vector<std::uint8_t> library = fileBytes(DYNARA_CHECKED_LIBRARY);
    ASSERT_FALSE(library.empty()) << "cannot read " << DYNARA_CHECKED_LIBRARY;
    std::vector<Resource> resources;
    ASSERT_TRUE(readResources(library, resources)) << DYNARA_CHECKED_LIBRARY << " holds no readable resource table";

    for (const KernelFile& kernel : kernelFiles) {
        SCOPED_TRACE(std::string(kernel.type) + " from " + kernel.path);
        const std::vector<std::uint8_t> dll = fileBytes(kernel.path);
        ASSERT_GT(dll.size(), 2u);
        EXPECT_EQ(dll[0], 'M');
        EXPECT_EQ(dll[1], 'Z');
        int found = 0;
        for (const Resource& r : resources) {
            if (r.type != OUFourCC(kernel.type)) continue;
            ++found;
            EXPECT_EQ(r.id, 1000);
            EXPECT_TRUE(r.bytes == dll) << "the resource (" << r.bytes.size() << " bytes) is not the DLL ("
                                        << dll.size() << " bytes)";
        }
        // Zero is a missing kernel, two a duplicate.
        EXPECT_EQ(found, 1);
    }
    // Nothing else poses as a Windows kernel.
    for (const Resource& r : resources) {
        // Only the upper 16 bits are compared, so the lower half of the type is free to vary.
        if ((r.type >> 16) != (OUFourCC("XW  ") >> 16)) continue;
        bool known = false;
        for (const KernelFile& kernel : kernelFiles) known = known || r.type == OUFourCC(kernel.type);
        EXPECT_TRUE(known) << "unexpected resource type 0x" << std::hex << r.type;
    }
}

}  // namespace
