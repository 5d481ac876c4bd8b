// The editor layout as one sub-component sees it. Elements of the layout carry an optional
// `SubComp` list ("RI2S,RI2M"); an element applies to the sub-components it lists, or to all
// when it has none, and everything inside an element that does not apply is left out with it.
#pragma once

#include "CXMLElement.h"
#include "OCFourCC.h"
#include "OrvantaParameterList.h"  // AppliesTo

namespace orvanta {

// `out` becomes a copy of `source` without the descendants that do not apply (the element
// itself is copied whatever its own list says).
void FilterForSubComponent(const orXML::CXMLElement& source, OCFourCC subComponent, orXML::CXMLElement& out);

}  // namespace orvanta
