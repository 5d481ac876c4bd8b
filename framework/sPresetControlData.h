// A per-control record of a preset's data set: the control's name and three values.
#pragma once

#include "OCFixedString.h"
#include "OrvantaExport.h"

// Holds its data by value and is copied whenever sPresetData copies its controlData vector; both
// copy members name the fields by hand, so a new field must be added to each.
struct OR_EXPORT sPresetControlData {
    OCFixedString<63> controlName;
    long controlValue1 = 0;
    long controlValue2 = 0;
    long controlValue3 = 0;

    sPresetControlData() {}
    sPresetControlData(const sPresetControlData& other)
        : controlValue1(other.controlValue1), controlValue2(other.controlValue2), controlValue3(other.controlValue3) {
        // The initialiser list leaves the name out, so it starts default-constructed and takes the
        // source's text up to the first NUL.
        controlName.append(other.controlName.c_str());
    }
    sPresetControlData& operator=(const sPresetControlData& other) {
        controlName = other.controlName;
        controlValue1 = other.controlValue1;
        controlValue2 = other.controlValue2;
        controlValue3 = other.controlValue3;
        return *this;
    }
};
