// A presets file as the framework lists it: its path, its display name and its kind.
#pragma once

#include <string>

#include "OCStPath.h"
#include "OrvantaExport.h"

class OR_EXPORT CPresetsFileInfo {
public:
    OR_INTERNAL CPresetsFileInfo() : isFactory(false), presetCount(0) {}
    OR_INTERNAL CPresetsFileInfo(const orFM::OCStPath& path, const std::string& name)
        : filePath(path), displayName(name), isFactory(false), presetCount(0) {}
    ~CPresetsFileInfo() {}

    OR_INTERNAL const orFM::OCStPath& GetFilePath() const { return filePath; }
    OR_INTERNAL const std::string& GetDisplayName() const { return displayName; }
    OR_INTERNAL bool IsFactory() const { return isFactory; }
    OR_INTERNAL void SetFactory(bool on) { isFactory = on; }
    OR_INTERNAL unsigned long GetPresetCount() const { return presetCount; }
    OR_INTERNAL void SetPresetCount(unsigned long count) { presetCount = count; }

private:
    orFM::OCStPath filePath;
    std::string displayName;  // destroyed before the path
    bool isFactory;
    unsigned long presetCount;
};
