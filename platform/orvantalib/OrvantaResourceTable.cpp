/*
 * Finds the resource table in a loaded module's ELF notes and turns its bytes into a checked list
 * of entries. FindModuleResourceTable resolves the reference to an address, then walks the loaded
 * modules until VisitModule meets the one containing it and searches its note segments.
 * ParseResourceTable works on plain bytes, separately from that search, and checks offsets and
 * lengths before it forms pointers from them.
 */
#include "OrvantaResourceTable.h"

#include "OrvantaErrors.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstring>

namespace orvanta {
namespace {

constexpr std::size_t kHeaderBytes = 16;  // magic, version, count, reserved
constexpr std::size_t kEntryBytes = 16;   // type, id, offset, size

// Copies the bytes because `at` need not be aligned for a 32-bit read. The word is taken in the
// machine's own byte order.
std::uint32_t ReadWord(const std::uint8_t* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Note names and contents are padded to 4 bytes: 5 becomes 8, and 8 stays 8.
std::size_t RoundUp4(std::size_t n) { return (n + 3u) & ~std::size_t{3}; }

// Changes the bytes A to Z and keeps the rest: OS56, 0x4F533536, becomes 0x6F733536.
std::uint32_t LowerCaseCode(std::uint32_t code) {
    std::uint32_t result = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        std::uint32_t c = (code >> shift) & 0xFFu;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        result |= c << shift;
    }
    return result;
}

// The table in one run of notes (a PT_NOTE segment), or null.
const std::uint8_t* FindTableNote(const std::uint8_t* notes, std::size_t size, std::size_t* tableSize) {
    std::size_t at = 0;
    // `at` never passes `size`, so the subtraction cannot wrap. The 12 bytes are the three words
    // of a note header.
    while (size - at >= 12) {
        const std::uint32_t nameSize = ReadWord(notes + at);
        const std::uint32_t descSize = ReadWord(notes + at + 4);
        const std::uint32_t type = ReadWord(notes + at + 8);
        at += 12;
        const std::size_t namePadded = RoundUp4(nameSize);
        // The first test catches rounding that wraps where size_t has 32 bits: 0xFFFFFFFE would
        // become 0. Comparing with what is left avoids an overflowing sum.
        if (namePadded < nameSize || namePadded > size - at) return nullptr;
        const std::uint8_t* name = notes + at;
        at += namePadded;
        const std::size_t descPadded = RoundUp4(descSize);
        if (descPadded < descSize || descPadded > size - at) return nullptr;
        // The name size counts the terminating NUL, so it is 8 for "Orvanta". Testing it first
        // keeps the memcmp within the name already checked.
        if (type == kResourceNoteType && nameSize == sizeof kResourceNoteName &&
            std::memcmp(name, kResourceNoteName, sizeof kResourceNoteName) == 0) {
            *tableSize = descSize;
            return notes + at;
        }
        at += descPadded;
    }
    return nullptr;
}

// A dlopen handle is the module's link_map in this C library; an address that is one of the
// loaded link_maps is taken as a handle, anything else as an address inside a module.
const void* AddressInsideModule(const void* moduleRef) {
    // Gives the main program's entry, from which l_next leads through the loaded modules. The
    // reference is closed again on both ways out.
    void* self = dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    link_map* map = nullptr;
    if (self != nullptr && dlinfo(self, RTLD_DI_LINKMAP, &map) == 0) {
        for (; map != nullptr; map = map->l_next) {
            if (static_cast<const void*>(map) == moduleRef) {
                dlclose(self);
                // The module's dynamic section lies inside the module, so its address serves
                // VisitModule as well as one passed in directly.
                return map->l_ld;
            }
        }
    }
    if (self != nullptr) dlclose(self);
    return moduleRef;
}

// A null table with moduleFound set means a module without a table, which lets the caller tell its
// two errors apart.
struct ModuleSearch {
    std::uintptr_t address;
    const std::uint8_t* table;
    std::size_t tableSize;
    bool moduleFound;
};

// Called by dl_iterate_phdr for one module at a time; 0 goes on to the next and 1 ends the walk.
int VisitModule(dl_phdr_info* info, std::size_t, void* context) {
    auto* search = static_cast<ModuleSearch*>(context);
    bool contains = false;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        // The address is compared with the start first, so the difference cannot wrap. A segment
        // at 0x1000 of 0x200 bytes holds 0x11FF but not 0x1200.
        if ((segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC) && search->address >= start &&
            search->address - start < segment.p_memsz) {
            contains = true;
        }
    }
    if (!contains) return 0;
    search->moduleFound = true;
    // A module can have several note segments; the first that yields a table is used.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        const auto* notes = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + segment.p_vaddr);
        search->table = FindTableNote(notes, segment.p_memsz, &search->tableSize);
        if (search->table != nullptr) break;
    }
    // Stops even without a table, since the module holding the address has been found.
    return 1;
}

}  // namespace

bool SameResourceType(std::uint32_t a, std::uint32_t b) { return LowerCaseCode(a) == LowerCaseCode(b); }

long ParseResourceTable(const std::uint8_t* bytes, std::size_t size, std::vector<ResourceEntry>& out) {
    out.clear();
    if (bytes == nullptr || size < kHeaderBytes) return kOrvantaCorruptResourceTable;
    if (ReadWord(bytes) != kResourceTableMagic || ReadWord(bytes + 4) != kResourceTableVersion) {
        return kOrvantaCorruptResourceTable;
    }
    const std::size_t count = ReadWord(bytes + 8);
    // Dividing avoids overflow in count * kEntryBytes: 80 bytes leave 64 after the header, room
    // for at most 4 entries.
    if (count > (size - kHeaderBytes) / kEntryBytes) return kOrvantaCorruptResourceTable;
    const std::size_t dataStart = kHeaderBytes + count * kEntryBytes;
    std::vector<ResourceEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes + kHeaderBytes + i * kEntryBytes;
        const std::size_t offset = ReadWord(entry + 8);
        const std::size_t length = ReadWord(entry + 12);
        // Offsets count from the start of the table and may not reach back into the header or
        // entries. With 2 entries in 80 bytes, data starts at 48; offset 64 with length 16 fits,
        // 17 does not. An empty resource may sit exactly at the end.
        if (offset < dataStart || offset > size || length > size - offset) return kOrvantaCorruptResourceTable;
        ResourceEntry parsed;
        parsed.type = ReadWord(entry);
        parsed.id = static_cast<std::int32_t>(ReadWord(entry + 4));
        parsed.data = bytes + offset;
        parsed.size = static_cast<std::uint32_t>(length);
        entries.push_back(parsed);
    }
    // `out` receives the entries after all have passed, so a bad last entry leaves it empty.
    out.swap(entries);
    return kOrvantaNoError;
}

long FindModuleResourceTable(const void* moduleRef, const std::uint8_t** table, std::size_t* size,
                             const char** modulePath) {
    if (moduleRef == nullptr) return kOrvantaNoModule;
    ModuleSearch search{reinterpret_cast<std::uintptr_t>(AddressInsideModule(moduleRef)), nullptr, 0, false};
    dl_iterate_phdr(VisitModule, &search);
    if (!search.moduleFound) return kOrvantaNoModule;
    if (search.table == nullptr) return kOrvantaNoResourceTable;
    if (modulePath != nullptr) {
        // Asks about the table's address, not moduleRef, which may be a handle. The name belongs
        // to the loader and must not be freed.
        Dl_info info{};
        *modulePath = dladdr(search.table, &info) != 0 ? info.dli_fname : nullptr;
    }
    *table = search.table;
    *size = search.tableSize;
    return kOrvantaNoError;
}

}  // namespace orvanta
