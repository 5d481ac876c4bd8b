// The framework's half of a preset: construction, copy and destruction. A preset owns its data
// sets; a copy gets copies of them, which name the copy as their owner.
#include "CPresetInfo.h"

#include <new>

#include "sPresetData.h"

CPresetInfo::CPresetInfo()
    : factoryPreset(false),
      flags(0),
      presetIndex(0),
      genericType(0),
      chosenMenuItemType(eMenuItemNone),
      resourceType(0),
      presetResID(0) {}

// Copies the plain fields, then makes a separate copy of each data set, so the two presets can be
// changed and destroyed independently.
CPresetInfo::CPresetInfo(const CPresetInfo& other)
    : factoryPreset(other.factoryPreset),
      presetName(other.presetName),
      flags(other.flags),
      presetVersion(other.presetVersion),
      groupType(other.groupType),
      pluginName(other.pluginName),
      pluginVersion(other.pluginVersion),
      infoString(other.infoString),
      activeSetupText(other.activeSetupText),
      shellMessage(other.shellMessage),
      presetIndex(other.presetIndex),
      genericType(other.genericType),
      chosenMenuItemType(other.chosenMenuItemType),
      resourceType(other.resourceType),
      presetResID(other.presetResID) {
    presetDataVec.reserve(other.presetDataVec.size());
    for (const sPresetData* data : other.presetDataVec) {
        // A null entry stays null, and a failed allocation also leaves null, so positions match
        // those of the source. Code that walks the list has to test each entry.
        sPresetData* copy = data != nullptr ? new (std::nothrow) sPresetData(*data) : nullptr;
        if (copy != nullptr) copy->owner = this;
        presetDataVec.push_back(copy);
    }
}

CPresetInfo& CPresetInfo::operator=(const CPresetInfo& other) {
    if (&other == this) return *this;
    // The copy is built before the old data is deleted, so an exception while copying leaves this
    // preset as it was.
    CPresetInfo copy(other);
    DeleteData();
    // The list is empty after DeleteData, so the swap leaves `copy` with nothing to delete when it
    // goes out of scope.
    presetDataVec.swap(copy.presetDataVec);
    // The data sets still name the local `copy` as owner, which is about to be destroyed.
    for (sPresetData* data : presetDataVec)
        if (data != nullptr) data->owner = this;
    factoryPreset = other.factoryPreset;
    presetName = other.presetName;
    flags = other.flags;
    presetVersion = other.presetVersion;
    groupType = other.groupType;
    pluginName = other.pluginName;
    pluginVersion = other.pluginVersion;
    infoString = other.infoString;
    activeSetupText = other.activeSetupText;
    shellMessage = other.shellMessage;
    presetIndex = other.presetIndex;
    genericType = other.genericType;
    chosenMenuItemType = other.chosenMenuItemType;
    resourceType = other.resourceType;
    presetResID = other.presetResID;
    return *this;
}

CPresetInfo::~CPresetInfo() { DeleteData(); }

// Deleting a null entry does nothing. The list is cleared as well, because operator= goes on using
// it after this call.
void CPresetInfo::DeleteData() {
    for (sPresetData* data : presetDataVec) delete data;
    presetDataVec.clear();
}
