// Reads a rectangle from an element's "top", "left", "bottom" and "right" attributes.
#pragma once

#include "OURect.h"
#include "OrvantaExport.h"

namespace orXML {

class CXMLElement;

// Each attribute that holds a whole number in the type's range sets its edge; a missing or
// unreadable one leaves its edge as it was and makes the result kOrvantaXMLUnexpected. A null
// element changes nothing (kOrvantaNullArgument).
template <class T>
OR_EXPORT long ReadFromXML_OURect(const CXMLElement* const element, OURect<T>& rect);

extern template OR_EXPORT long ReadFromXML_OURect<short>(const CXMLElement* const, OURect<short>&);

}  // namespace orXML
