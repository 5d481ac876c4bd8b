// Choosing an instance's process code from the component descriptions: the shared defaults
// (XCLI 1000) and the product's own (XCLI 1001).
//
// The SubComponent entries that concern an instance are those whose SubComponentType is its
// sub-component code and the '????' entries, the defaults' before the product's. In each, the
// ProcessCodeMatch whose thng list holds the host's process type applies, with those of its
// ProcessCodeDescriptionID entries that carry no os attribute or the running system's; an entry
// with final="yes" ends its list. The descriptor is built by applying the listed descriptions
// in that order, each element setting its field, so that where two set the same element the
// later one stands. A description that gives ExternalReq or CanRunOn elements replaces the
// requests or cycle counts gathered so far. "ResBase" as resID stands for the resource base.
#pragma once

#include "CProcCodeDesc.h"
#include "CXMLElement.h"
#include "OCFourCC.h"

#include <string>

namespace orvanta {

struct ProcessCodeSelection {
    CProcCodeDesc descriptor;
    long states = 0;  // state words (States), 0 when no description gives them
    long coefs = 0;   // coefficient words of one setup (Coefs)
    int applied = 0;  // number of descriptions applied
};

// The host process types of the descriptions' thng lists.
inline constexpr OCFourCC kHostDSP = OUFourCC("pDPI");
inline constexpr OCFourCC kHostRealTimeNative = OUFourCC("raPI");
inline constexpr OCFourCC kHostOfflineNative = OUFourCC("ofPI");

// `product` may be null. Returns 0, or kOrvantaXMLUnexpected / kOrvantaBadDefinition (a listed
// description that does not exist, a value that does not read) with `error` saying which;
// `selection` is only written on success.
long SelectProcessCode(const orXML::CXMLElement& defaults, const orXML::CXMLElement* product, OCFourCC subComponent,
                       OCFourCC hostProcessType, const char* system, short resourceBase,
                       ProcessCodeSelection& selection, std::string* error);

}  // namespace orvanta
