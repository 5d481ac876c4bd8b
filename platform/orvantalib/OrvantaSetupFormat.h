// The byte form of saved setups and state chunks (SetupFormat.md describes it). Decoding checks
// everything before it hands out a value, so a caller applies a record whole or not at all.
#pragma once

#include "OCFourCC.h"
#include "sCONTROL_PARAM.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanta {

inline constexpr std::uint32_t kSetupMagic = OUFourCC("ORSU");  // one setup
inline constexpr std::uint32_t kChunkMagic = OUFourCC("ORCH");  // both setups and the active one
// Stored records carry these words (SetupFormat.md gives them as numbers).
static_assert(kSetupMagic == 0x4F525355 && kChunkMagic == 0x4F524348);
inline constexpr std::uint32_t kRecordVersion = 1;
inline constexpr std::size_t kRecordHeaderBytes = 32;

// Bytes of a record of `setups` setups (1 or 2) of `paramCount` parameters.
std::size_t RecordSize(std::size_t paramCount, int setups);

// The parameter list's fingerprint: its length and names, so that data of another list is told.
std::uint32_t ParameterListFingerprint(const std::vector<sCONTROL_PARAM>& params);

// Writes a record of the given setups (in order) into `out` (RecordSize bytes). `tag` is the
// setup code for a setup record, the active setup for a chunk.
void EncodeRecord(std::uint32_t magic, const std::vector<sCONTROL_PARAM>& params, const EPluginSetup* setups,
                  int setupCount, std::uint32_t tag, unsigned char* out);

struct DecodedRecord {
    std::uint32_t tag = 0;
    std::vector<double> values;  // per setup, per parameter: state then real-world value
};

// Checks `size` bytes as a record of `magic` with `setupCount` setups for `params`. Returns 0 or
// one of kOrvantaDataTruncated, kOrvantaDataOversized, kOrvantaDataBadMagic,
// kOrvantaDataBadVersion, kOrvantaDataCorrupt, kOrvantaDataMismatch, kOrvantaDataNotFinite (a
// parameter that is saved holds a value that is not finite), kOrvantaNullArgument.
long DecodeRecord(const void* bytes, std::size_t size, std::uint32_t magic, int setupCount,
                  const std::vector<sCONTROL_PARAM>& params, DecodedRecord& out);

}  // namespace orvanta
