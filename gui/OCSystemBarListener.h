// Reacts to the editor's tool-bar commands: a class overrides the commands it wants and is
// inserted into a broadcaster. Every command does nothing by default.
#pragma once

#include "OCPoint2D.h"
#include "OrvantaExport.h"

class OCFixedStringBase;

class OR_EXPORT OCSystemBarListener {
public:
    OCSystemBarListener() {}
    OCSystemBarListener(const OCSystemBarListener&) {}
    OCSystemBarListener& operator=(const OCSystemBarListener&) { return *this; }
    virtual ~OCSystemBarListener() {}

    virtual void System_ExecuteAbout() {}
    virtual void System_ExecuteCopy() {}
    virtual void System_ExecuteHelp() {}
    virtual void System_ExecuteLoadPreset(OCPoint2D<short>) {}
    virtual void System_ExecuteSavePreset(OCPoint2D<short>) {}
    virtual void System_ExecuteNextPreset() {}
    virtual void System_ExecutePrevPreset() {}
    virtual void System_ExecutePluginSpecific(const OCFixedStringBase&) {}
    virtual void System_ExecuteUndo(unsigned short) {}
    virtual void System_ExecuteRedo(unsigned short) {}
    virtual void System_ExecuteSwitch() {}
    virtual void System_ExecuteRenameSetup() {}
    virtual void System_ExecuteReset() {}
};

static_assert(sizeof(OCSystemBarListener) == 4, "only its table pointer");
