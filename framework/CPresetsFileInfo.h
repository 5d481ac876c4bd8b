// A presets file as the framework lists it: its path, its display name and its kind.
#pragma once

#include <string>

#include "OCStPath.h"
#include "OrvantaExport.h"

class OR_EXPORT CPresetsFileInfo {
public:
    CPresetsFileInfo() : isFactory(false), presetCount(0) {}
    CPresetsFileInfo(const orFM::OCStPath& path, const std::string& name)
        : filePath(path), displayName(name), isFactory(false), presetCount(0) {}
    ~CPresetsFileInfo() {}

    const orFM::OCStPath& GetFilePath() const { return filePath; }
    const std::string& GetDisplayName() const { return displayName; }
    bool IsFactory() const { return isFactory; }
    void SetFactory(bool on) { isFactory = on; }
    unsigned long GetPresetCount() const { return presetCount; }
    void SetPresetCount(unsigned long count) { presetCount = count; }

private:
    orFM::OCStPath filePath;
    std::string displayName;  // destroyed before the path
    bool isFactory;
    unsigned long presetCount;
};
