// Fuzzes the loaders of outside data: setup records and state chunks, resource tables, XML
// documents and the definition resources read from them. The first byte picks the loader; for the two record kinds a second mode starts
// from a valid record, mixes the input into it and repairs its checksum, so that the checks
// behind the checksum are reached too. Every input must be refused or accepted cleanly.
#include "CXMLElement.h"
#include "OrvantaParameterList.h"
#include "OrvantaProcessCodeSelection.h"
#include "OrvantaResourceTable.h"
#include "OrvantaScales.h"
#include "OrvantaSetupFormat.h"
#include "OrvantaXMLDocument.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the loaders with arbitrary bytes and traps when an accepted result breaks a size or
// bounds rule. The entry point takes the mode from the first byte and passes the rest on, either
// to FuzzRecord() or to a case of its own. Records are encoded and decoded against one list of 27
// named parameters, built on first use and shared by all later runs. Memory errors inside the
// loaders are left for the sanitizer to report.
const std::vector<sCONTROL_PARAM>& Params() {
    static const std::vector<sCONTROL_PARAM> params = [] {
        std::vector<sCONTROL_PARAM> list(27);
        for (std::size_t i = 0; i < list.size(); ++i) list[i].name.append(("PARAM_" + std::to_string(i)).c_str());
        return list;
    }();
    return params;
}

// 32-bit FNV-1a; the multiplication is meant to wrap. It has to match the decoder's own sum, or
// the repaired records would stop at the checksum.
std::uint32_t Fnv1a(const unsigned char* bytes, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

void FuzzRecord(const std::uint8_t* data, std::size_t size, bool chunk, bool repaired) {
    const std::uint32_t magic = chunk ? orvanta::kChunkMagic : orvanta::kSetupMagic;
    const int setups = chunk ? 2 : 1;
    std::vector<unsigned char> bytes(data, data + size);
    if (repaired) {
        std::vector<unsigned char> valid(orvanta::RecordSize(Params().size(), setups));
        const EPluginSetup order[] = {eSetupA, eSetupB};
        // The order array lists both setups, but only the first "setups" entries are used, so a
        // single record takes setup A.
        orvanta::EncodeRecord(magic, Params(), order, setups, chunk ? 0u : 0x73657441u, valid.data());
        // XOR makes the input a set of changes: a zero byte keeps the valid one, and an input of
        // zeros alone yields the untouched record. Bytes past the record's end are ignored, so its
        // length stays right.
        for (std::size_t i = 0; i < size && i < valid.size(); ++i) valid[i] ^= data[i];
        if (valid.size() > orvanta::kRecordHeaderBytes) {
            const std::uint32_t sum =
                Fnv1a(valid.data() + orvanta::kRecordHeaderBytes, valid.size() - orvanta::kRecordHeaderBytes);
            // The sum covers what follows the header and is stored in the header at offset 28. It
            // is computed after the mixing, so it overwrites whatever the input did to that word.
            std::memcpy(valid.data() + 28, &sum, 4);
        }
        bytes.swap(valid);
    }
    orvanta::DecodedRecord record;
    if (orvanta::DecodeRecord(bytes.data(), bytes.size(), magic, setups, Params(), record) == 0) {
        // Two numbers per parameter and setup: 54 for a setup record, 108 for a state chunk.
        if (record.values.size() != Params().size() * 2 * static_cast<std::size_t>(setups)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    // Values 0 to 3 pair the two record kinds with raw and repaired input; 6 falls to the default,
    // a plain XML round.
    switch (mode % 7) {
        case 0:
            FuzzRecord(data, size, false, false);
            break;
        case 1:
            FuzzRecord(data, size, true, false);
            break;
        case 2:
            FuzzRecord(data, size, false, true);
            break;
        case 3:
            FuzzRecord(data, size, true, true);
            break;
        case 4: {
            std::vector<orvanta::ResourceEntry> entries;
            std::vector<std::uint8_t> copy(data, data + size);  // exact bounds for the sanitizer
            // Entries point into the buffer that was parsed, so each one that is not empty must
            // lie wholly inside it.
            if (orvanta::ParseResourceTable(copy.data(), copy.size(), entries) == 0)
                for (const orvanta::ResourceEntry& entry : entries)
                    if (entry.size != 0 &&
                        (entry.data < copy.data() || entry.data + entry.size > copy.data() + copy.size()))
                        __builtin_trap();
            break;
        }
        case 5: {
            // Definition resources: a parameter list and component descriptions.
            orXML::CXMLElement root;
            if (orXML::ReadDocument(data, size, root) != 0) break;
            // The scale and display maps do not depend on the input, so they are filled once and
            // kept between runs.
            static cALGORITHM::ScaleFunctionsMap scales;
            static cALGORITHM::DisplayFunctionsMap displays;
            if (scales.empty()) {
                orvanta::AddFrameworkScales(scales);
                orvanta::AddFrameworkDisplayFunctions(displays);
            }
            std::vector<sCONTROL_PARAM> params;
            // The result is ignored on purpose: refusing the tree is as good as reading it, and
            // the selection below runs either way.
            orvanta::ReadParameterList(root, OUFourCC("RI2S"), scales, displays, params, nullptr);
            orvanta::ProcessCodeSelection selection;
            orvanta::SelectProcessCode(root, &root, OUFourCC("RI2S"), orvanta::kHostDSP, "Linux", 1000, selection,
                                       nullptr);
            break;
        }
        default: {
            orXML::CXMLElement root;
            std::string error;
            if (orXML::ReadDocument(data, size, root, &error) == 0) {
                std::string written;
                orXML::WriteDocument(root, written);
            }
            break;
        }
    }
    return 0;
}
