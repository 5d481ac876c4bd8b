/*
 * Links layout controls to the algorithm's parameters. AddLayoutRegistrations resolves each layout
 * name to a parameter index once; the Registered... functions then look the parameter up again
 * through ParamOf on each call, so they read the setup active at that moment. When the lookup
 * fails they return zero or an empty text, so controls can call them unchecked. The remaining
 * helpers write states back, load images and convert layout text styles and colours.
 */
#include "OrvantaControlSupport.h"

#include "CGraphicManagerAbs.h"
#include "CStandardGUI_X.h"
#include "OCFixedString.h"
#include "OrvantaStates.h"
#include "cALGORITHM.h"
#include "cControl_X.h"
#include "sCONTROL_PARAM.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvanta {
namespace {

// Null without an algorithm, for an index past the parameters, or for a setup other than A or B.
// Callers index value[] with `setup`, so they may do so only when the result is not null. The
// pointer leads into the algorithm's own vector and is not for keeping.
const sCONTROL_PARAM* ParamOf(const OCParamRegistrationData& registration, long& setup) {
    cALGORITHM* alg = registration.GetAlgorithm();
    if (alg == nullptr) return nullptr;
    const std::vector<sCONTROL_PARAM>& params = *alg->GetParamVector();
    setup = alg->GetActiveSetup();
    if (registration.GetParamID() >= params.size() || (setup != eSetupA && setup != eSetupB)) return nullptr;
    return &params[registration.GetParamID()];
}

}  // namespace

ERegisterType RegisterTypeNamed(const std::string& name, bool& known) {
    known = true;
    if (name == "MouseVertical") return eRegisterMouseVertical;
    if (name == "MouseDown") return eRegisterMouseDown;
    if (name == "OptionReset") return eRegisterOptionReset;
    // The value returned here is also a real type, so callers must look at `known` before using
    // it.
    known = false;
    return eRegisterValue;
}

void AddLayoutRegistrations(cControl_X& control, const LayoutControl& layout, cALGORITHM* alg) {
    if (alg == nullptr) return;
    const std::vector<sCONTROL_PARAM>& params = *alg->GetParamVector();
    for (const LayoutParam& param : layout.params) {
        const auto found = std::find_if(params.begin(), params.end(),
                                        [&](const sCONTROL_PARAM& p) { return param.name == p.name.c_str(); });
        // A name the algorithm does not have is skipped, so a control can end up with fewer
        // registrations than its layout lists, or none.
        if (found == params.end()) continue;
        OCParamRegistrationData registration(alg, static_cast<unsigned long>(found - params.begin()));
        unsigned long flags = 0;
        for (const std::string& type : param.registerTypes) {
            bool known = false;
            const ERegisterType bit = RegisterTypeNamed(type, known);
            // The type is a bit position, so several types combine: "MouseDown" and "OptionReset"
            // set two separate bits.
            if (known) flags |= 1ul << bit;
        }
        // A text window shows the value, so it registers for it even when the layout does not name
        // that type.
        if (param.hasTextWin) flags |= 1ul << eRegisterValue;
        registration.SetRegisterFlags(flags);
        registration.SetRegisteredToUpdateController(param.updateGraphics);
        if (!param.bitmapImages.empty()) registration.SetBitmapWin(layout.rect);
        control.AddParamData(registration);
    }
}

double RegisteredState(const OCParamRegistrationData& registration) {
    long setup = 0;
    const sCONTROL_PARAM* param = ParamOf(registration, setup);
    return param != nullptr ? param->value[setup] : 0.0;
}

long RegisteredImageIndex(const OCParamRegistrationData& registration) {
    long setup = 0;
    const sCONTROL_PARAM* param = ParamOf(registration, setup);
    return param != nullptr ? param->currentImage : 0;
}

std::string RegisteredText(const OCParamRegistrationData& registration) {
    long setup = 0;
    const sCONTROL_PARAM* param = ParamOf(registration, setup);
    if (param == nullptr || param->displayFunction == nullptr) return std::string();
    OCFixedString<127> text;
    // The display function gets two numbers for the active setup; the second is stored two places
    // after the first.
    param->displayFunction(param->value[setup], param->value[setup + 2], text);
    return text.c_str();
}

double RegisteredResetState(const OCParamRegistrationData& registration) {
    long setup = 0;
    const sCONTROL_PARAM* param = ParamOf(registration, setup);
    if (param == nullptr) return 0.0;
    EParamValueKind kind = param->resetKind;
    double value = param->resetValue;
    // The reset value wins; the initial value stands in only when no reset value is given.
    if (kind == eParamValueNone) {
        kind = param->initialKind;
        value = param->initialValue;
    }
    if (kind == eParamValueRealWorld) value = param->RealWorldToState(value);
    // Checked after the conversion, so a result that is not finite is caught too. The current
    // state is then the answer, as it is when neither value is given.
    if (kind == eParamValueNone || !std::isfinite(value)) return param->value[setup];
    return value;
}

BUFFER_HEADER* ChangeRegisteredState(const OCParamRegistrationData& registration, double state) {
    cALGORITHM* alg = registration.GetAlgorithm();
    if (alg == nullptr) return nullptr;
    // Whole states, as a host sets them.
    const double whole = OrvantaClampState(std::round(state));
    return alg->UpdateParamState(registration.GetParamID(), whole);
}

void EnsureImageLoaded(CORImage& image, CGraphicManagerAbs& gm, CStandardGUI_X* editor) {
    // Makes the call cheap enough to repeat on every draw: an image that is already loaded, or has
    // no valid ID, returns at once.
    if (!image.IsValid() || image.IsTextureLoaded() || editor == nullptr) return;
    gm.LoadImage(image, editor->GetPluginResourceRef());
}

OCFontInfo FontOf(const LayoutTextStyle& style) {
    OCFontInfo font;
    // The font takes whole sizes, so 11.6 pixels becomes 12.
    font.SetFont(static_cast<short>(std::lround(style.pixelSize)), "DejaVu Sans", style.bold ? 1 : 0, 0);
    return font;
}

unsigned long RGBOf(OrvantaColour colour) {
    // Packs as 0xRRGGBB, the order the graphic manager unpacks: 255, 128, 0 gives 0xFF8000.
    return (static_cast<unsigned long>(colour.red) << 16) | (static_cast<unsigned long>(colour.green) << 8) |
           colour.blue;
}

}  // namespace orvanta
