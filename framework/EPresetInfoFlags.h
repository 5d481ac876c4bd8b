// Bit numbers of a preset's flags, and the kinds of menu item through which a preset is chosen.
#pragma once

enum EPresetInfoFlags : unsigned {
    ePresetFactory = 0,   // comes from the plug-in's factory presets
    ePresetModified = 1,  // changed since it was loaded
    ePresetReadOnly = 2,  // may not be overwritten
    ePresetFromFile = 3,  // read from a presets file
};

enum EMenuItemType : long {
    eMenuItemNone = 0,
    eMenuItemFactory = 1,
    eMenuItemUser = 2,
    eMenuItemFile = 3,
};
