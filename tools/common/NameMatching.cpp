/*
 * Compares names by a common form, trimmed and in lower case, which matchingName builds for the
 * asked name and for each candidate in turn.
 */
#include "NameMatching.h"

#include <algorithm>
#include <cctype>

namespace dynara::tools {
namespace {

std::string comparable(const std::string& name) {
    std::string trimmed = withoutBlanks(name);
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(trimmed.begin(), trimmed.end(), trimmed.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return trimmed;
}

}  // namespace

std::string withoutBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Returns the name as the list spells it, not as it was asked for; the first match wins.
std::optional<std::string> matchingName(const std::vector<std::string>& names, const std::string& asked) {
    const std::string wanted = comparable(asked);
    for (const std::string& name : names) {
        if (comparable(name) == wanted) return name;
    }
    return std::nullopt;
}

}  // namespace dynara::tools
