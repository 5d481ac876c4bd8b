/*
 * Recurses from the top down: each child is tested before the descent, filtered into a local
 * element, then added to its parent.
 */
#include "OrvantaLayoutFilter.h"

namespace orvanta {

void FilterForSubComponent(const orXML::CXMLElement& source, OCFourCC subComponent, orXML::CXMLElement& out) {
    // Whatever `out` held is replaced first, so it must not be `source` itself.
    out = orXML::CXMLElement(source.GetName().c_str(), source.GetText().c_str());
    for (const orXML::CXMLElement::Attribute& attribute : source.GetAttributes())
        out.SetAttribute(attribute.first.c_str(), attribute.second.c_str());
    for (unsigned long i = 0; i < source.GetNumChildren(); ++i) {
        const orXML::CXMLElement& child = *source.GetChild(i);
        if (!AppliesTo(child, subComponent)) continue;
        orXML::CXMLElement filtered;
        FilterForSubComponent(child, subComponent, filtered);
        out.AddChild(filtered);
    }
}

}  // namespace orvanta
