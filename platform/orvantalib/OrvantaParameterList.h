// Reading the parameter list resource (root Parameter_List, one Parameter element per
// parameter in index order) into parameter records.
//
// Per parameter: Name; Parent (the whole definition of an earlier parameter, to which the
// element's own children add); Scale (Minimum, Maximum, Var, Resolution, ScaleType); Flags
// (PositiveTextEntryToNegative, NotSavable); InitialValue and ResetValue (Type "state" or
// "RealWorld"); Label, Units, DisplayFunction. An element with a SubComp attribute (codes
// separated by commas) applies only to those sub-components; of several that apply, the last
// stands. Both setups start from the initial value, else from the reset value, else from state 0.
#pragma once

#include "cALGORITHM.h"

#include <string>
#include <vector>

namespace orvanta {

// Fills `params` (replacing its contents) or, on failure, leaves it unchanged and returns
// kOrvantaXMLUnexpected (not a parameter list) or kOrvantaBadDefinition (an unknown scale or
// display function, a number that does not read, an unknown parent); `error` says which.
long ReadParameterList(const orXML::CXMLElement& root, OCFourCC subComponent,
                       const cALGORITHM::ScaleFunctionsMap& scales, const cALGORITHM::DisplayFunctionsMap& displays,
                       std::vector<sCONTROL_PARAM>& params, std::string* error);

// True when an element's SubComp attribute (if any) names the sub-component.
bool AppliesTo(const orXML::CXMLElement& element, OCFourCC subComponent);

}  // namespace orvanta
