/*
 * Works out which input tags will be missing from the output and words one warning about them.
 * Loss is found at two points: commentsNotRead compares the raw comments with what libsndfile
 * returned, and tagsNotHeld tries the returned tags on the output format. tagsLeftOut takes both
 * lists of names and merges them. The functions share no state, so the two checks can run in
 * either order.
 */
#include "TagsCarried.h"

#include "MemoryFile.h"
#include "OutputFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace dynara::render {
namespace {

std::string kindName(int kind) {
    switch (kind) {
        case SF_STR_TITLE:
            return "title";
        case SF_STR_COPYRIGHT:
            return "copyright";
        case SF_STR_SOFTWARE:
            return "software";
        case SF_STR_ARTIST:
            return "artist";
        case SF_STR_COMMENT:
            return "comment";
        case SF_STR_DATE:
            return "date";
        case SF_STR_ALBUM:
            return "album";
        case SF_STR_LICENSE:
            return "license";
        case SF_STR_TRACKNUMBER:
            return "tracknumber";
        case SF_STR_GENRE:
            return "genre";
        default:
            return "text " + std::to_string(kind);
    }
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The name of the program that encoded the input (the Vorbis encoder writes one) describes an
// encoding the output does not keep; it is no tag to carry.
bool namesTheEncoder(const std::string& name) {
    // The length is tested first because std::equal takes seven characters from the literal. Case
    // is ignored, so "encoder" and "Encoder" both match.
    return name.size() == 7 && std::equal(name.begin(), name.end(), "ENCODER", [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

// A comment counts as read when its value equals the text of some tag read; its name plays no part
// in the match.
std::vector<std::string> commentsNotRead(const std::vector<std::string>& comments, const AudioTags& read) {
    std::vector<std::string> names;
    for (const std::string& comment : comments) {
        // Only the first '=' separates, so "COMMENT=a=b" gives the name "COMMENT" and the value
        // "a=b".
        const auto equals = comment.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = comment.substr(0, equals);
        if (namesTheEncoder(name)) continue;
        const std::string value = comment.substr(equals + 1);
        const bool wasRead =
            std::any_of(read.strings.begin(), read.strings.end(), [&](const auto& tag) { return tag.second == value; });
        // A name repeated with several unread values is listed once, at its first place.
        if (!wasRead && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// Found by writing the tags into a file in memory and reading them back: libsndfile accepts
// some kinds that a container then leaves out.
std::vector<std::string> tagsNotHeld(const AudioFormat& format, const AudioTags& tags) {
    if (tags.strings.empty() && tags.broadcastInfo.empty()) return {};
    MemoryFile file;
    SF_INFO info{};
    info.format = format.sndfileFormat;
    info.channels = format.channels;
    info.samplerate = format.sampleRate;
    SNDFILE* written = file.open(SFM_WRITE, info);
    // With no trial file there is nothing to compare, so no tag is reported.
    if (written == nullptr) return {};
    // The tags go in before any audio, since libsndfile takes the broadcast extension only until
    // audio is written.
    writeTags(written, tags);
    // 64 frames of silence, so a stereo format needs 128 floats.
    const std::vector<float> silence(static_cast<std::size_t>(format.channels) * 64, 0.0f);
    sf_writef_float(written, silence.data(), 64);
    // Closing completes the file in memory, so it must come before the reopening below.
    sf_close(written);
    SF_INFO readInfo{};
    SNDFILE* back = file.open(SFM_READ, readInfo);
    std::vector<std::string> missing;
    for (const auto& [kind, text] : tags.strings) {
        // If the trial file cannot be read back, each tag counts as missing.
        if (back == nullptr || sf_get_string(back, kind) == nullptr) missing.push_back(kindName(kind));
    }
    if (!tags.broadcastInfo.empty()) {
        SF_BROADCAST_INFO broadcast{};
        if (back == nullptr || sf_command(back, SFC_GET_BROADCAST_INFO, &broadcast, sizeof broadcast) != SF_TRUE) {
            missing.push_back("the broadcast extension (bext)");
        }
    }
    if (back != nullptr) sf_close(back);
    return missing;
}

std::string tagsLeftOut(const std::vector<std::string>& notRead, const std::vector<std::string>& notHeld,
                        int outputFormat) {
    std::string text;
    if (!notRead.empty()) text = joined(notRead) + " (libsndfile does not read them)";
    if (!notHeld.empty()) {
        // With "MOOD" not read and "genre" not held, the two parts are joined by "; ", each with
        // its own reason in brackets.
        text += (text.empty() ? "" : "; ") + joined(notHeld) + " (" + containerName(outputFormat) +
                " files do not hold them)";
    }
    return text.empty() ? text : "tags left out of the output: " + text;
}

}  // namespace dynara::render
