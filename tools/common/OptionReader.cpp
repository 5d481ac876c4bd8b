/*
 * Reads a command line against a table of rules. readOptions splits each word, finds its rule by
 * name, fetches a value as the rule's kind demands and hands it to the rule's take function, which
 * stores it or refuses it. The builders above it make such rules for flags, for options with a
 * value and for the preset.
 */
#include "OptionReader.h"

#include "NameMatching.h"

#include <algorithm>

namespace dynara::tools {
namespace {

// The pointer leads into `rules`, so it holds only while that vector is unchanged.
const OptionRule* ruleNamed(const std::vector<OptionRule>& rules, const std::string& name) {
    for (const OptionRule& rule : rules) {
        if (std::find(rule.names.begin(), rule.names.end(), name) != rule.names.end()) return &rule;
    }
    return nullptr;
}

bool looksLikeAnOption(const char* word) { return word[0] == '-' && word[1] != '\0'; }

}  // namespace

OptionRule flagOption(std::vector<std::string> names, bool& target, bool to) {
    // The rule keeps a reference to `target`, which must outlive it.
    return {std::move(names), OptionRule::Value::none, [&target, to](const std::optional<std::string>&, std::string&) {
                target = to;
                return true;
            }};
}

OptionRule valueOption(std::vector<std::string> names,
                       std::function<bool(const std::string& value, std::string& error)> take) {
    return {std::move(names), OptionRule::Value::required,
            [take = std::move(take)](const std::optional<std::string>& value, std::string& error) {
                return take(value.value_or(std::string()), error);
            }};
}

OptionRule presetOption(std::optional<std::string>& preset) {
    return valueOption({"--preset"}, [&preset](const std::string& value, std::string& error) {
        if (withoutBlanks(value).empty()) {
            error = "--preset needs a preset name (see --list-presets)";
            return false;
        }
        // Stored as typed, with any blanks around it; only the check above trims.
        preset = value;
        return true;
    });
}

bool readOptions(int argc, const char* const* argv, const std::vector<OptionRule>& rules,
                 std::vector<std::string>& operands, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // "--name=value" carries its value; no other word does.
        std::string name = word;
        std::optional<std::string> value;
        if (word.rfind("--", 0) == 0) {
            if (const auto equals = word.find('='); equals != std::string::npos) {
                name = word.substr(0, equals);
                value = word.substr(equals + 1);
            }
        }
        const OptionRule* rule = ruleNamed(rules, name);
        if (rule == nullptr) {
            // Reached only when no rule has the name, so a table may itself define a word such as
            // "-".
            if (looksLikeAnOption(argv[i])) {
                error = "unknown option '" + word + "' (see --help)";
                return false;
            }
            operands.push_back(word);
            continue;
        }
        const bool hasNextWord = i + 1 < argc;
        switch (rule->value) {
            case OptionRule::Value::none:
                if (value) {
                    error = name + " takes no value";
                    return false;
                }
                break;
            case OptionRule::Value::required:
                if (!value && !hasNextWord) {
                    error = name + " needs a value";
                    return false;
                }
                // The next word is taken even if it starts with '-': "--preset --help" makes
                // "--help" the preset's name. Advancing i keeps the word from being read again as
                // an option.
                if (!value) value = argv[++i];
                break;
            case OptionRule::Value::optional:
                // A following word that starts with '-' is left for the next round, so such a
                // value has to be attached with '='.
                if (!value && hasNextWord && argv[i + 1][0] != '-') value = argv[++i];
                break;
        }
        // Reading stops at the first refusal, but options already taken and operands already
        // gathered stay as they are.
        if (!rule->take(value, error)) return false;
    }
    return true;
}

}  // namespace dynara::tools
