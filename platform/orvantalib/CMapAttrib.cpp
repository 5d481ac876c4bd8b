// The framework's half of the XML attribute maps.
#include "CMapAttrib.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "CXMLElement.h"

namespace orXML {

CMapAttrib::~CMapAttrib() {}

namespace {

// A whole decimal number within the 32-bit range, blanks around it allowed.
bool ParseWord(const std::string& text, long& value) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE || parsed < LONG_MIN || parsed > LONG_MAX) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    if (*end != '\0') return false;
    value = static_cast<long>(parsed);
    return true;
}

}  // namespace

CMapIDs::CMapIDs(CXMLElement* const element) {
    if (element == nullptr) return;
    MapName().append(element->GetName().c_str());
    for (const CXMLElement::Attribute& attribute : element->GetAttributes()) {
        long value = 0;
        if (!ParseWord(attribute.second, value)) continue;
        Entries()[OCFixedString<63>(attribute.first.c_str())] = value;
    }
}

}  // namespace orXML
