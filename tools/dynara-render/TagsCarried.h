// What of an input's tags reaches the output. libsndfile reads ten kinds of text (title, artist,
// ...) and the broadcast extension, and of a FLAC or Ogg stream's comments only those; each
// container holds some of them. What is left out is named, for one warning.
#pragma once

#include "AudioFile.h"

#include <string>
#include <vector>

namespace dynara::render {

// The names of the comments (NAME=value) whose values libsndfile did not read.
std::vector<std::string> commentsNotRead(const std::vector<std::string>& comments, const AudioTags& read);

// The tags that a file of this format cannot hold: their kinds' names ("title", ...).
std::vector<std::string> tagsNotHeld(const AudioFormat& format, const AudioTags& tags);

// The warning for what is left out, empty when nothing is.
std::string tagsLeftOut(const std::vector<std::string>& notRead, const std::vector<std::string>& notHeld,
                        int outputFormat);

}  // namespace dynara::render
