// One command-line word split the way both tools read options: "--name=value" gives the name
// and the value after the first '='; any other word is its own name with no value attached.
#pragma once

#include <optional>
#include <string>

namespace dynara::tools {

struct OptionWord {
    std::string name;
    std::optional<std::string> inlineValue;
};

inline OptionWord splitOptionWord(const std::string& argument) {
    if (argument.rfind("--", 0) == 0) {
        const auto equals = argument.find('=');
        if (equals != std::string::npos) return {argument.substr(0, equals), argument.substr(equals + 1)};
    }
    return {argument, std::nullopt};
}

}  // namespace dynara::tools
