// The interface of an object that wants to hear of an algorithm's preset and setup events. Every
// operation does nothing by default; a listener overrides the ones it wants.
#pragma once

#include "EPluginSetup.h"
#include "OrvantaExport.h"

class CPresetInfo;
class OCFixedStringBase;

class OR_EXPORT OCAlgorithmListener {
public:
    OCAlgorithmListener() {}
    virtual ~OCAlgorithmListener() {}

    virtual void PresetLoaded(const CPresetInfo&) {}
    virtual void PresetModified(EPluginSetup) {}
    virtual void ActiveSetupChanged(EPluginSetup) {}
    // Never called by the broadcaster, which calls SetupTitleChangedWithString.
    virtual void SetupTitleChanged(EPluginSetup) {}
    virtual void SetupTitleChangedWithString(EPluginSetup, const OCFixedStringBase&) {}
};
