/*
 * Packs the parameter values of one or two setups into a flat record and reads them back: a header
 * of eight 32-bit words, then pairs of doubles. EncodeRecord writes the body first, because the
 * checksum in the last header word is computed over it. DecodeRecord tests length, header,
 * checksum and parameter list in that order and fills the caller's result after the last test.
 * Both directions share RecordSize and ParameterListFingerprint, so a layout change must reach
 * both.
 */
#include "OrvantaSetupFormat.h"

#include "OrvantaErrors.h"

#include <cmath>
#include <cstring>

namespace orvanta {
namespace {

// One parameter takes 16 bytes per setup, so two setups of three parameters make 32 + 2 * 3 * 16 =
// 128 bytes.
constexpr std::size_t kValueBytes = 2 * sizeof(double);

// 32-bit FNV-1a. Passing an earlier result as `hash` continues it, as if the pieces lay end to
// end.
std::uint32_t Fnv1a(const unsigned char* bytes, std::size_t size, std::uint32_t hash = 2166136261u) {
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

// Words go through memcpy because the caller's buffer need not be aligned for them.
void PutWord(unsigned char* at, std::uint32_t word) { std::memcpy(at, &word, sizeof word); }
std::uint32_t GetWord(const unsigned char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

}  // namespace

std::size_t RecordSize(std::size_t paramCount, int setups) {
    return kRecordHeaderBytes + static_cast<std::size_t>(setups) * paramCount * kValueBytes;
}

std::uint32_t ParameterListFingerprint(const std::vector<sCONTROL_PARAM>& params) {
    const std::uint32_t count = static_cast<std::uint32_t>(params.size());
    std::uint32_t hash = Fnv1a(reinterpret_cast<const unsigned char*>(&count), sizeof count);
    // The terminating zero is hashed too, so the names "ab", "c" and "a", "bc" give different
    // input.
    for (const sCONTROL_PARAM& param : params)
        hash = Fnv1a(reinterpret_cast<const unsigned char*>(param.name.c_str()), std::strlen(param.name.c_str()) + 1,
                     hash);
    return hash;
}

void EncodeRecord(std::uint32_t magic, const std::vector<sCONTROL_PARAM>& params, const EPluginSetup* setups,
                  int setupCount, std::uint32_t tag, unsigned char* out) {
    const std::size_t size = RecordSize(params.size(), setupCount);
    unsigned char* at = out + kRecordHeaderBytes;
    for (int s = 0; s < setupCount; ++s) {
        for (const sCONTROL_PARAM& param : params) {
            // A setup's real-world value lies two slots after its state.
            std::memcpy(at, &param.value[setups[s]], sizeof(double));
            std::memcpy(at + sizeof(double), &param.value[setups[s] + 2], sizeof(double));
            at += kValueBytes;
        }
    }
    PutWord(out, magic);
    PutWord(out + 4, kRecordVersion);
    PutWord(out + 8, static_cast<std::uint32_t>(size));
    PutWord(out + 12, static_cast<std::uint32_t>(params.size()));
    PutWord(out + 16, ParameterListFingerprint(params));
    PutWord(out + 20, tag);
    PutWord(out + 24, 0);
    PutWord(out + 28, Fnv1a(out + kRecordHeaderBytes, size - kRecordHeaderBytes));
}

long DecodeRecord(const void* bytes, std::size_t size, std::uint32_t magic, int setupCount,
                  const std::vector<sCONTROL_PARAM>& params, DecodedRecord& out) {
    if (bytes == nullptr) return kOrvantaNullArgument;
    const auto* in = static_cast<const unsigned char*>(bytes);
    // A short input with a foreign first word is reported as bad magic; under four bytes there is
    // no word to judge, so it is truncated.
    if (size < kRecordHeaderBytes)
        return size >= 4 && GetWord(in) != magic ? kOrvantaDataBadMagic : kOrvantaDataTruncated;
    if (GetWord(in) != magic) return kOrvantaDataBadMagic;
    if (GetWord(in + 4) != kRecordVersion) return kOrvantaDataBadVersion;
    const std::size_t declared = GetWord(in + 8);
    if (size < declared) return kOrvantaDataTruncated;
    if (size > declared) return kOrvantaDataOversized;
    const std::size_t count = GetWord(in + 12);
    // The division bounds the count before RecordSize multiplies it, so a huge count cannot
    // overflow into a matching size.
    if (count > (declared - kRecordHeaderBytes) / kValueBytes || declared != RecordSize(count, setupCount))
        return kOrvantaDataCorrupt;
    // Tested before the fingerprint, so that damaged values are reported as corrupt and not as
    // another list's data.
    if (GetWord(in + 28) != Fnv1a(in + kRecordHeaderBytes, declared - kRecordHeaderBytes)) return kOrvantaDataCorrupt;
    if (count != params.size() || GetWord(in + 16) != ParameterListFingerprint(params)) return kOrvantaDataMismatch;
    DecodedRecord decoded;
    decoded.tag = GetWord(in + 20);
    decoded.values.resize(2 * count * static_cast<std::size_t>(setupCount));
    std::memcpy(decoded.values.data(), in + kRecordHeaderBytes, decoded.values.size() * sizeof(double));
    // Only the values a loader applies must be numbers: the meters' slots are saved but never
    // loaded, and a meter may have held anything when the record was written.
    for (std::size_t at = 0; at < decoded.values.size(); ++at) {
        // Two values per parameter, setups one after another: with three parameters, value 9 is
        // pair 4, which is parameter 1 of the second setup. With no parameters the loop does not
        // run, so the remainder never divides by zero.
        if (params[(at / 2) % count].flags.Test(eParamFlagNotSavable)) continue;
        if (!std::isfinite(decoded.values[at])) return kOrvantaDataNotFinite;
    }
    out = std::move(decoded);
    return kOrvantaNoError;
}

}  // namespace orvanta
