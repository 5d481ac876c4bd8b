/*
 * Fills a rectangle from four attributes, reading each edge on its own and combining the outcomes
 * into one result.
 */
#include "ReadFromXML_OURect.h"

#include <limits>
#include <string>

#include "CXMLElement.h"
#include "OrvantaErrors.h"
#include "OrvantaXMLValues.h"

namespace orXML {
namespace {

template <class T>
bool ReadEdge(const CXMLElement& element, const char* name, T& edge) {
    const std::string* text = element.FindAttribute(name);
    long value = 0;
    if (text == nullptr || !ParseLong(*text, value)) return false;
    // Checked before the cast: 40000 would turn into -25536 in a short.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) return false;
    edge = static_cast<T>(value);
    return true;
}

}  // namespace

template <class T>
long ReadFromXML_OURect(const CXMLElement* const element, OURect<T>& rect) {
    if (element == nullptr) return kOrvantaNullArgument;
    bool whole = ReadEdge(*element, "top", rect.top);
    // The read stands left of &&, so it runs even when an earlier edge failed.
    whole = ReadEdge(*element, "left", rect.left) && whole;
    whole = ReadEdge(*element, "bottom", rect.bottom) && whole;
    whole = ReadEdge(*element, "right", rect.right) && whole;
    return whole ? kOrvantaNoError : kOrvantaXMLUnexpected;
}

// The template's body is visible only here, so another coordinate type needs its own line like
// this one.
template OR_EXPORT long ReadFromXML_OURect<short>(const CXMLElement* const, OURect<short>&);

}  // namespace orXML
