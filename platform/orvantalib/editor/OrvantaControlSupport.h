// What the framework's controls share: their parameter registrations from the layout, reading
// and changing the registered parameters, and loading and drawing their pictures and texts.
#pragma once

#include "CORImage.h"
#include "OCFontInfo.h"
#include "OCParamRegistrationData.h"
#include "OrvantaLayoutReader.h"

#include <string>

struct BUFFER_HEADER;
class CGraphicManagerAbs;
class CStandardGUI_X;
class cALGORITHM;
class cControl_X;

namespace orvanta {

// The register types the layout names, as bit numbers of a registration's flags.
ERegisterType RegisterTypeNamed(const std::string& name, bool& known);

// One registration per `Param` whose name the algorithm's parameter list holds, in layout
// order; a `Param` naming no parameter is left out.
void AddLayoutRegistrations(cControl_X& control, const LayoutControl& layout, cALGORITHM* alg);

// The registered parameter's state in the active setup (0 when there is none).
double RegisteredState(const OCParamRegistrationData& registration);
// Its image index (the clip indicator of an output meter).
long RegisteredImageIndex(const OCParamRegistrationData& registration);
// Its value text as the parameter's display function writes it for the active setup.
std::string RegisteredText(const OCParamRegistrationData& registration);
// The state a reset gives it: the parameter list's reset value, else its initial value.
double RegisteredResetState(const OCParamRegistrationData& registration);
// Stores a state (whole, within 0 to 1000) as a host's parameter change does; the coefficient
// update for the process code, or null.
BUFFER_HEADER* ChangeRegisteredState(const OCParamRegistrationData& registration, double state);

// Loads the image through the editor's graphic manager unless it is loaded or has no ID.
void EnsureImageLoaded(CORImage& image, CGraphicManagerAbs& gm, CStandardGUI_X* editor);
// The image's size once loaded (0 x 0 before).
inline short ImageWidth(const CORImage& image) { return image.GetBoundRect().Width(); }
inline short ImageHeight(const CORImage& image) { return image.GetBoundRect().Height(); }

OCFontInfo FontOf(const LayoutTextStyle& style);
unsigned long RGBOf(OrvantaColour colour);

}  // namespace orvanta
