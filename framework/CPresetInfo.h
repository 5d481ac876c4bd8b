// A preset as the framework's presets manager keeps it: header texts, index and type codes, and
// its data sets in order. The preset owns its data sets: destruction deletes them and a copy
// holds copies of them.
#pragma once

#include <vector>

#include "EPresetInfoFlags.h"
#include "OCFixedString.h"
#include "OCFourCC.h"
#include "OrvantaExport.h"

struct sPresetData;

class OR_EXPORT CPresetInfo {
public:
    CPresetInfo();
    CPresetInfo(const CPresetInfo& other);
    CPresetInfo& operator=(const CPresetInfo& other);
    ~CPresetInfo();

    std::vector<sPresetData*>* GetPresetDataVec() { return &presetDataVec; }

    const OCFixedStringBase& GetPresetName() const { return presetName; }
    const OCFixedStringBase& GetPresetVersion() const { return presetVersion; }
    const OCFixedStringBase& GetGroupType() const { return groupType; }
    const OCFixedStringBase& GetPluginName() const { return pluginName; }
    const OCFixedStringBase& GetPluginVersion() const { return pluginVersion; }
    const OCFixedStringBase& GetInfoString() const { return infoString; }
    const OCFixedStringBase& GetActiveSetup() const { return activeSetupText; }
    const OCFixedString<511>& GetShellMessage() const { return shellMessage; }

    unsigned long GetPresetIndex() const { return presetIndex; }
    EMenuItemType GetChosenMenuItemType() const { return chosenMenuItemType; }
    short GetResID() const { return presetResID; }
    OCFourCC GetGenericType() const { return genericType; }
    OCFourCC GetResourceType() const { return resourceType; }

    void SetPresetIndex(unsigned long index) { presetIndex = index; }
    void SetGenericType(OCFourCC code) { genericType = code; }
    void SetChosenMenuItemType(EMenuItemType type) { chosenMenuItemType = type; }
    void SetResourceType(OCFourCC code) { resourceType = code; }
    void SetResID(short id) { presetResID = id; }

    bool GetFlag(EPresetInfoFlags flag) const { return flag < 32 && ((flags >> flag) & 1u) != 0; }
    void SetFlag(EPresetInfoFlags flag, bool on) {
        if (flag >= 32) return;
        if (on)
            flags |= 1ul << flag;
        else
            flags &= ~(1ul << flag);
    }

    // Text setters cut the text at the field's capacity; a null text leaves the field empty.
    void SetPresetName(const OCFixedStringBase& name) { SetText(presetName, name.c_str()); }
    void SetPresetVersion(const char* text) { SetText(presetVersion, text); }
    void SetActiveSetup(const char* text) { SetText(activeSetupText, text); }
    void SetGroupType(const char* text) { SetText(groupType, text); }
    void SetPluginName(const char* text) { SetText(pluginName, text); }
    void SetInfoString(const char* text) { SetText(infoString, text); }
    void SetPluginVersion(const char* text) { SetText(pluginVersion, text); }
    void SetShellMessage(const char* text) { SetText(shellMessage, text); }

    // Appends a data set; the preset owns it from then on.
    void SetPresetData(sPresetData* data) { presetDataVec.push_back(data); }

    // The framework's own state of the preset.
    OR_INTERNAL bool IsFactoryPreset() const { return factoryPreset; }
    OR_INTERNAL void SetFactoryPreset(bool on) { factoryPreset = on; }

private:
    template <int N>
    OR_INTERNAL static void SetText(OCFixedString<N>& field, const char* text) {
        OCFixedString<N> cut;
        if (text != nullptr) {
            for (int i = 0; i < N && text[i] != '\0'; ++i) cut.append(text[i], 1);
        }
        field = cut;
    }
    void DeleteData();

    bool factoryPreset;                       // the framework's own state: read from the factory presets
    std::vector<sPresetData*> presetDataVec;  // owned
    OCFixedString<127> presetName;
    unsigned long flags;  // bit numbers of EPresetInfoFlags
    OCFixedString<15> presetVersion;
    OCFixedString<127> groupType;
    OCFixedString<127> pluginName;
    OCFixedString<63> pluginVersion;
    OCFixedString<127> infoString;
    OCFixedString<15> activeSetupText;
    OCFixedString<511> shellMessage;
    unsigned long presetIndex;
    OCFourCC genericType;
    EMenuItemType chosenMenuItemType;
    OCFourCC resourceType;
    short presetResID;
};
