// How the tools take the names given on their command lines: without the blanks (spaces, tabs)
// around them, and a factory preset's name whatever the case of its letters.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dynara::tools {

std::string withoutBlanks(const std::string& text);

// The one of `names` that `asked` means, blanks around either and case aside; none if no name is.
std::optional<std::string> matchingName(const std::vector<std::string>& names, const std::string& asked);

}  // namespace dynara::tools
