// How the tools read their command lines: each option by a rule of the tool's table. An option
// with a value takes it after '=' ("--preset=Loud") or as the next word ("--preset Loud"); a
// flag takes none. Any other word that starts with '-' (but "-" alone, standard input or output)
// is an unknown option; the remaining words are the operands, in order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dynara::tools {

struct OptionRule {
    enum class Value {
        none,      // a flag
        required,  // after '=' or the next word, whatever it is
        optional,  // after '=', or the next word unless it starts with '-'
    };
    std::vector<std::string> names;  // the option's spellings: "--help", "-h"
    Value value = Value::none;
    // Takes the option with its value (none for a flag or an optional value left out); false
    // with a one-line reason for a value it refuses.
    std::function<bool(const std::optional<std::string>& value, std::string& error)> take;
};

// A flag that sets `target` to `to`.
OptionRule flagOption(std::vector<std::string> names, bool& target, bool to = true);
// An option that needs a value, taken by `take`.
OptionRule valueOption(std::vector<std::string> names,
                       std::function<bool(const std::string& value, std::string& error)> take);

// --preset NAME, as both tools take it: a name that is more than blanks.
OptionRule presetOption(std::optional<std::string>& preset);

// Reads argv[1] onwards by `rules`, the operands into `operands`. False with a one-line reason
// on an unknown option, a value missing or given to a flag, or a value a rule refuses.
bool readOptions(int argc, const char* const* argv, const std::vector<OptionRule>& rules,
                 std::vector<std::string>& operands, std::string& error);

}  // namespace dynara::tools
