// The resource table that orvanta_embed_resources builds into a module: each resource is a
// four-character type code, a numeric ID and its bytes. See ResourceTable.md for the layout and
// for how a table is found in a loaded module.
#pragma once

#include "OCFourCC.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanta {

// The ELF note that carries the table: owner name and note type.
inline constexpr char kResourceNoteName[] = "Orvanta";
inline constexpr std::uint32_t kResourceNoteType = OUFourCC("ORST");
inline constexpr std::uint32_t kResourceTableMagic = OUFourCC("ORVR");
inline constexpr std::uint32_t kResourceTableVersion = 1;
// orvanta_embed_resources and ResourceTable.md write these two as numbers.
static_assert(kResourceNoteType == 0x4F525354 && kResourceTableMagic == 0x4F525652);

struct ResourceEntry {
    std::uint32_t type;  // four-character code, first character in the most significant byte
    std::int32_t id;
    const std::uint8_t* data;
    std::uint32_t size;
};

// Checks a table's bytes and lists its entries; `out` is left empty on failure. Returns 0 or
// kOrvantaCorruptResourceTable. The entries point into `bytes`, which must outlive them.
long ParseResourceTable(const std::uint8_t* bytes, std::size_t size, std::vector<ResourceEntry>& out);

// Finds the table of the loaded module named by `moduleRef` (a handle from dlopen, or any
// address inside the module). Returns 0, kOrvantaNoModule or kOrvantaNoResourceTable.
long FindModuleResourceTable(const void* moduleRef, const std::uint8_t** table, std::size_t* size,
                             const char** modulePath);

// Type codes compare without regard to the case of their letters ('os56' names OS56).
bool SameResourceType(std::uint32_t a, std::uint32_t b);

}  // namespace orvanta
