/*
 * Reads single values and lists out of XML text. The parsers trim blanks first, work on a local
 * result and write the caller's variable only on success, so a default put there beforehand
 * survives a refusal.
 */
#include "OrvantaXMLValues.h"

#include <charconv>
#include <cmath>

namespace orXML {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool ParseFourCC(std::string_view text, OCFourCC& code) {
    text = Trimmed(text);
    // Trimming happens outside the quotes only, so a quoted code may end in blanks while the same
    // code unquoted becomes too short and is refused.
    if (text.size() == 6 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, 4);
    if (text.size() != 4) return false;
    OCFourCC result = 0;
    // The first character lands in the highest byte: 'RI2S' gives 0x52493253. The cast keeps
    // characters above 0x7F from being sign-extended over the earlier ones.
    for (char c : text) result = (result << 8) | static_cast<unsigned char>(c);
    code = result;
    return true;
}

bool ParseDouble(std::string_view text, double& value) {
    text = Trimmed(text);
    // from_chars does not accept a leading plus, so it is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Parsing must use up the whole text, which refuses "12px"; from_chars accepts "inf" and
    // "nan", hence the finite test.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool ParseLong(std::string_view text, long& value) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    long parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // "2.5" stops at the point and is refused; a number too large for long sets the error.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

bool ParseBool(std::string_view text, bool& value) {
    text = Trimmed(text);
    if (text == "true" || text == "yes" || text == "1") {
        value = true;
        return true;
    }
    if (text == "false" || text == "no" || text == "0") {
        value = false;
        return true;
    }
    return false;
}

std::vector<std::string> SplitList(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // "a,,b" yields "a", an empty piece that is dropped, and "b"; start then becomes 5, past the
    // length 4, and the loop ends.
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && (separator == 0 ? !IsBlank(text[end]) : text[end] != separator)) ++end;
        const std::string_view piece = Trimmed(text.substr(start, end - start));
        if (!piece.empty()) pieces.emplace_back(piece);
        start = end + 1;
    }
    return pieces;
}

}  // namespace orXML
