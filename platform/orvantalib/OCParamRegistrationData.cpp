// The framework's half of a control's parameter registration.
#include "OCParamRegistrationData.h"

#include "OrvantaStates.h"

OCParamRegistrationData::OCParamRegistrationData() : OCParamRegistrationData(nullptr, 0) {}

// With no flag set, IsRegisteredToType answers false for every type until one is registered. The
// range starts as the whole state range, from 0 to kOrvantaMaxState.
OCParamRegistrationData::OCParamRegistrationData(cALGORITHM* alg, unsigned long parameter)
    : algorithm(alg),
      minValue(0.0),
      maxValue(kOrvantaMaxState),
      paramID(parameter),
      updatesController(false),
      fixedState(0.0),
      labelWin(nullptr),
      unitsWin(nullptr),
      valueWin(nullptr),
      registerFlags(0) {}

// The copy points to the same algorithm as the original; the algorithm itself is not duplicated.
OCParamRegistrationData::OCParamRegistrationData(const OCParamRegistrationData& other)
    : algorithm(other.algorithm),
      minValue(other.minValue),
      maxValue(other.maxValue),
      paramID(other.paramID),
      updatesController(other.updatesController),
      fixedState(other.fixedState),
      imageRect(other.imageRect),
      registerInfo(other.registerInfo),
      labelWin(other.labelWin),
      unitsWin(other.unitsWin),
      valueWin(other.valueWin),
      registerFlags(other.registerFlags) {}

OCParamRegistrationData::~OCParamRegistrationData() {}

namespace {
constexpr int kOptionModifier = 2;  // the option key's place among the event's modifier flags
}

bool OCParamRegistrationData::IsRegisteredToType(ERegisterType type, bool* keyModifiers) const {
    // The range is checked first because the type serves as a shift count below.
    if (type < eRegisterValue || type >= eNumRegisterTypes) return false;
    if (((registerFlags >> type) & 1ul) == 0) return false;
    // Option reset needs its bit and the option key held; null modifiers count as not held.
    if (type == eRegisterOptionReset) return keyModifiers != nullptr && keyModifiers[kOptionModifier];
    return true;
}

// Keeps the image bit in step with the rectangle: an empty one withdraws the image registration,
// any other sets it, and the other types' bits stay as they were.
void OCParamRegistrationData::SetBitmapWin(OURect<short> rect) {
    imageRect = rect;
    if (rect.IsEmpty())
        registerFlags &= ~(1ul << eRegisterImage);
    else
        registerFlags |= 1ul << eRegisterImage;
}
