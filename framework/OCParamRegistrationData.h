// One binding of an editor control to a parameter: the algorithm and parameter, a fixed state,
// the image rectangle, the registration info and the text windows of label, units and value. The
// framework makes these from the editor layout; every control keeps them in a vector.
#pragma once

#include "OURect.h"
#include "OrvantaExport.h"

class cALGORITHM;
class OCStaticText;

// What a registration is for, as the framework asks it with IsRegisteredToType: what it shows
// (0 to 3) and how the mouse and modifier keys reach it (4 to 6, the layout's RegisterType
// texts "MouseVertical", "MouseDown" and "OptionReset").
enum ERegisterType : long {
    eRegisterValue = 0,
    eRegisterLabel = 1,
    eRegisterUnits = 2,
    eRegisterImage = 3,
    eRegisterMouseVertical = 4,  // dragging moves the parameter
    eRegisterMouseDown = 5,      // a click reaches the parameter
    eRegisterOptionReset = 6,    // a click with the option key held resets it
    eNumRegisterTypes = 7,
};

// The registration info inside a registration: two words and four bytes of the framework's.
struct OR_EXPORT OCRegisterInfo {
    unsigned long word1 = 0;
    unsigned long word2 = 0;
    unsigned char byte1 = 0;
    unsigned char byte2 = 0;
    unsigned char byte3 = 0;
    unsigned char byte4 = 0;

    OCRegisterInfo() = default;
    OCRegisterInfo(const OCRegisterInfo& other);
    OCRegisterInfo& operator=(const OCRegisterInfo& other) {
        word1 = other.word1;
        word2 = other.word2;
        byte1 = other.byte1;
        byte2 = other.byte2;
        byte3 = other.byte3;
        byte4 = other.byte4;
        return *this;
    }
};

// Defined out of the class so that the library carries it as a member of its own.
inline OCRegisterInfo::OCRegisterInfo(const OCRegisterInfo& other) = default;

static_assert(sizeof(OCRegisterInfo) == 12, "two 32-bit words and four bytes");

class OR_EXPORT OCParamRegistrationData {
public:
    OCParamRegistrationData();
    OCParamRegistrationData(cALGORITHM* alg, unsigned long parameter);
    OCParamRegistrationData(const OCParamRegistrationData& other);
    ~OCParamRegistrationData();

    OCParamRegistrationData& operator=(const OCParamRegistrationData& other) {
        algorithm = other.algorithm;
        minValue = other.minValue;
        maxValue = other.maxValue;
        paramID = other.paramID;
        updatesController = other.updatesController;
        fixedState = other.fixedState;
        imageRect = other.imageRect;
        registerInfo = other.registerInfo;
        labelWin = other.labelWin;
        unitsWin = other.unitsWin;
        valueWin = other.valueWin;
        registerFlags = other.registerFlags;
        return *this;
    }

    OR_INTERNAL cALGORITHM* GetAlgorithm() const { return algorithm; }
    unsigned long GetParamID() const { return paramID; }
    double GetFixedState() const { return fixedState; }
    void SetFixedState(double state) { fixedState = state; }
    bool IsRegisteredToUpdateController() const { return updatesController; }
    OCRegisterInfo& GetRegisterInfo() { return registerInfo; }
    OCStaticText* GetLabelWin() const { return labelWin; }
    OCStaticText* GetUnitsWin() const { return unitsWin; }
    OCStaticText* GetValueWin() const { return valueWin; }
    OURect<short> GetImageRect() const { return imageRect; }
    void SetImageRect(OURect<short> rect) { imageRect = rect; }
    bool HasImageWin() const { return !imageRect.IsEmpty(); }

    // Whether the registration reacts to the type with these key modifiers held: the flags
    // indexed as OCEventData's (null for none held), only read. OptionReset needs the option
    // key; the other types ignore the modifiers. Unknown types are never registered.
    bool IsRegisteredToType(ERegisterType type, bool* keyModifiers) const;
    // Places the image window of the registration.
    void SetBitmapWin(OURect<short> rect);

    // The framework's own access to the remaining fields.
    OR_INTERNAL void SetLabelWin(OCStaticText* win) { labelWin = win; }
    OR_INTERNAL void SetUnitsWin(OCStaticText* win) { unitsWin = win; }
    OR_INTERNAL void SetValueWin(OCStaticText* win) { valueWin = win; }
    OR_INTERNAL void SetRegisteredToUpdateController(bool on) { updatesController = on; }
    OR_INTERNAL unsigned long GetRegisterFlags() const { return registerFlags; }
    OR_INTERNAL void SetRegisterFlags(unsigned long flagBits) { registerFlags = flagBits; }
    OR_INTERNAL double GetMinValue() const { return minValue; }
    OR_INTERNAL double GetMaxValue() const { return maxValue; }
    OR_INTERNAL void SetValueRange(double low, double high) {
        minValue = low;
        maxValue = high;
    }

private:
    cALGORITHM* algorithm;  // owns the parameter; not owned
    double minValue;        // range of the control over the parameter
    double maxValue;
    unsigned long paramID;  // index of the parameter
    bool updatesController;
    double fixedState;
    OURect<short> imageRect;  // empty when there is no image window
    OCRegisterInfo registerInfo;
    OCStaticText* labelWin;       // not owned
    OCStaticText* unitsWin;       // not owned
    OCStaticText* valueWin;       // not owned
    unsigned long registerFlags;  // bit numbers of ERegisterType
};
