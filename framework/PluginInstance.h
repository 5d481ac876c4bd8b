// The host shell's record of one plug-in instance, passed first to every entry point. The host
// owns the record; the plug-in keeps its algorithm, editor and resource containers in it.
#pragma once

#include "OURect.h"
#include "OrvantaComponentInfo.h"
#include "OrvantaForward.h"

class cALGORITHM;

struct PluginInstance {
    OrvantaComponentInfo componentInfo;  // first: the record is the algorithm's component info
    void* hostData;                      // the host shell's own
    long hostFlags;                      // the host shell's own
    void* pluginModuleRef;               // the plug-in library's module, for resource containers
    cALGORITHM* algorithm;
    OTResContainerType* algContainer;
    CStandardGUI_X* gui;
    OTResContainerType* guiContainer;
    OURect<short> viewRect;  // the editor's view rectangle as last reported
    OCWindow* window;        // the host window of the editor
};
