/*
 * Chooses the libsndfile format code for an output file by joining a container, taken from the
 * path's extension or the input, with an encoding that container can hold. Candidates are tried in
 * order: an encoding asked for stands alone, otherwise the input's own comes first, then the
 * container's codecs, then plain sample formats by nearness. Each candidate passes through one
 * test, which asks libsndfile's format check and, for codecs outside their home container, makes a
 * real file in memory. The remaining functions supply the names used in messages.
 */
#include "OutputFormat.h"

#include "MemoryFile.h"
#include "StandardStream.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace dynara::render {
namespace {

std::string lowerCase(std::string text) {
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which bytes above 127 can be in a plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Gives the last extension in lower case without its dot: "out/Take.WAV" gives "wav". A path
// without an extension gives an empty string, which names no container.
std::string extensionOf(const std::string& path) {
    std::string extension = lowerCase(std::filesystem::path(path).extension().string());
    if (!extension.empty()) extension.erase(0, 1);
    return extension;
}

// The usual names besides libsndfile's own, which come first where both name one.
constexpr std::pair<const char*, int> usualExtensions[] = {
    {"wav", SF_FORMAT_WAV}, {"wave", SF_FORMAT_WAV}, {"aif", SF_FORMAT_AIFF}, {"aifc", SF_FORMAT_AIFF},
    {"snd", SF_FORMAT_AU},  {"ogg", SF_FORMAT_OGG},  {"opus", SF_FORMAT_OGG}, {"mp3", SF_FORMAT_MPEG},
};

template <typename Visit>
void forEachLibraryContainer(Visit visit) {
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    // The format field carries the list index into the call and comes back holding the format
    // code, so the structure is filled anew for each entry.
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info) == 0 && info.extension != nullptr) {
            visit(std::string(info.extension), info.format & SF_FORMAT_TYPEMASK);
        }
    }
}

// The table is searched first and libsndfile's list only after it, so a table entry decides when
// both have the extension. The result is 0 when neither has it.
int containerForExtension(const std::string& extension) {
    if (extension.empty()) return 0;
    for (const auto& [name, container] : usualExtensions) {
        if (extension == name) return container;
    }
    int found = 0;
    forEachLibraryContainer([&](const std::string& name, int container) {
        // The visit cannot stop the loop, so the test for 0 keeps the first match from being
        // replaced by a later one.
        if (found == 0 && extension == name) found = container;
    });
    return found;
}

// The depth of an encoding that has one of its own (PCM, float and the lossless codecs), 0 for
// one without (MP3, Vorbis, ADPCM, mu-law, ...).
int depthOf(int subtype) {
    switch (subtype) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_DPCM_8:
            return 8;
        case SF_FORMAT_DWVW_12:
            return 12;
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_DPCM_16:
        case SF_FORMAT_DWVW_16:
        case SF_FORMAT_ALAC_16:
            return 16;
        case SF_FORMAT_ALAC_20:
            return 20;
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_DWVW_24:
        case SF_FORMAT_ALAC_24:
            return 24;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_ALAC_32:
        case SF_FORMAT_FLOAT:
            return 32;
        case SF_FORMAT_DOUBLE:
            return 64;
        default:
            return 0;
    }
}

bool isFloat(int subtype) { return subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE; }

// The encodings in which the render hands libsndfile its samples as they are.
constexpr int sampleFormats[] = {SF_FORMAT_PCM_S8, SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24,
                                 SF_FORMAT_PCM_32, SF_FORMAT_FLOAT,  SF_FORMAT_DOUBLE};

bool isSampleFormat(int subtype) {
    return std::find(std::begin(sampleFormats), std::end(sampleFormats), subtype) != std::end(sampleFormats);
}

// The sample formats to try, nearest first, for an input encoding of `depth` bits.
std::vector<int> nearestSampleFormats(int inputSubtype, int depth) {
    // Float input tries the float formats first, since integer formats would round its samples and
    // cannot hold values beyond full scale.
    if (isFloat(inputSubtype)) {
        return {SF_FORMAT_FLOAT, SF_FORMAT_DOUBLE, SF_FORMAT_PCM_24, SF_FORMAT_PCM_32, SF_FORMAT_PCM_16};
    }
    // Formats at least as deep as the input lose nothing and go first, shallowest leading; the
    // shallower ones follow in reverse, deepest leading. A depth of 20 gives 24, 32, 16, then the
    // two 8-bit formats, and float last.
    std::vector<int> deeper;
    std::vector<int> shallower;
    for (int subtype : {SF_FORMAT_PCM_S8, SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_PCM_32}) {
        (depthOf(subtype) >= depth ? deeper : shallower).push_back(subtype);
    }
    std::vector<int> order(deeper.begin(), deeper.end());
    order.insert(order.end(), shallower.rbegin(), shallower.rend());
    order.push_back(SF_FORMAT_FLOAT);
    return order;
}

// A container's own codecs, for the containers that hold no plain samples.
std::vector<int> codecsOf(int container, const std::string& extension) {
    if (container == SF_FORMAT_OGG) {
        return extension == "opus" ? std::vector<int>{SF_FORMAT_OPUS} : std::vector<int>{SF_FORMAT_VORBIS};
    }
    if (container == SF_FORMAT_MPEG) return {SF_FORMAT_MPEG_LAYER_III};
    return {};
}

std::string formatInfoName(int command, int format) {
    SF_FORMAT_INFO info{};
    info.format = format;
    // The fallback is worded to fit inside a message, so a format libsndfile cannot name still
    // gives a readable sentence.
    if (sf_command(nullptr, command, &info, sizeof info) != 0 || info.name == nullptr) return "its encoding";
    return info.name;
}

}  // namespace

int containerForPath(const std::string& outputPath) { return containerForExtension(extensionOf(outputPath)); }

std::string knownExtensions() {
    // The set sorts the extensions and drops those that both sources name.
    std::set<std::string> names;
    for (const auto& [name, container] : usualExtensions) names.insert(name);
    forEachLibraryContainer([&](const std::string& name, int) { names.insert(name); });
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "." : ", .") + name;
    return list;
}

std::string containerName(int format) {
    const std::string name = formatInfoName(SFC_GET_FORMAT_INFO, format & SF_FORMAT_TYPEMASK);
    // Cuts a trailing remark in brackets: "WAV (Microsoft)" becomes "WAV". A name without one is
    // kept whole, as find then returns npos.
    return name.substr(0, name.find(" ("));
}

std::string encodingName(int format) { return formatInfoName(SFC_GET_FORMAT_INFO, format & SF_FORMAT_SUBMASK); }

int outputFormatFor(const std::string& outputPath, int inputFormat, int sampleFormat, int channels, int sampleRate,
                    std::string& substitution, std::string& error) {
    const std::string extension = extensionOf(outputPath);
    const int inputContainer = inputFormat & SF_FORMAT_TYPEMASK;
    const int inputSubtype = inputFormat & SF_FORMAT_SUBMASK;
    const int container = isStandardStream(outputPath) ? inputContainer : containerForExtension(extension);
    const std::vector<int> ownCodecs = codecsOf(container, extension);
    // libsndfile's check passes some codecs in containers that it cannot write (MP3 in WAV): a
    // codec in another container is tried out for real.
    auto writes = [&](int subtype) {
        SF_INFO info{};
        info.format = container | subtype;
        info.channels = channels;
        info.samplerate = sampleRate;
        if (container == 0 || sf_format_check(&info) == 0) return false;
        const bool own = std::find(ownCodecs.begin(), ownCodecs.end(), subtype) != ownCodecs.end();
        // Plain sample formats and the container's own codecs need only the check above; any other
        // codec costs a trial file made by canWrite.
        return isSampleFormat(subtype) || own || canWrite(container | subtype, channels, sampleRate);
    };
    // An encoding asked for is written or refused, never replaced by another.
    if (sampleFormat != 0) {
        if (writes(sampleFormat)) return container | sampleFormat;
        error = "cannot write '" + outputPath + "': " + containerName(container) + " files cannot hold " +
                encodingName(sampleFormat);
        return 0;
    }
    // An Opus file is Opus, whatever else Ogg could hold.
    if (extension != "opus" && writes(inputSubtype)) return container | inputSubtype;
    std::vector<int> order;
    if (const int depth = depthOf(inputSubtype); depth > 0) {
        order = nearestSampleFormats(inputSubtype, depth);
    } else {
        // A depth of 0 gives no measure of nearness, so this fixed order starts at 16-bit.
        order = {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_FLOAT, SF_FORMAT_PCM_U8, SF_FORMAT_PCM_S8};
    }
    // Own codecs go ahead of the plain formats, so 16-bit WAV input written to out.mp3 becomes
    // MPEG layer III with no substitution message.
    order.insert(order.begin(), ownCodecs.begin(), ownCodecs.end());
    for (int subtype : order) {
        // Float input to out.flac shows the path: FLAC holds neither float nor double, so both are
        // passed over, 24-bit PCM is taken, and the substitution is reported.
        if (!writes(subtype)) continue;
        // Writing a container's own codec is what its extension asks for; a plain sample format
        // other than the input's is a change the user should hear of.
        if (isSampleFormat(subtype)) {
            substitution = containerName(container) + " files cannot hold " + encodingName(inputSubtype) +
                           "; writing " + encodingName(subtype) + " (--sample-format chooses another)";
        }
        return container | subtype;
    }
    // Reached when every candidate failed, which can be due to the rate or channel count as much
    // as the container, so the message gives all three.
    error = "cannot write '" + outputPath + "': libsndfile cannot write " + containerName(container) + " files at " +
            std::to_string(sampleRate) + " Hz with " + std::to_string(channels) + " channels";
    return 0;
}

}  // namespace dynara::render
