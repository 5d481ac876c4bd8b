// The framework's half of a preset's plug-in-specific record.
#include "PresetPluginEntries.h"

sPluginSpecific::sPluginSpecific() {}

sPluginSpecific::sPluginSpecific(const sPluginSpecific& other)
    : cacheFilePath(other.cacheFilePath), descriptorMap(other.descriptorMap) {}

sPluginSpecific& sPluginSpecific::operator=(const sPluginSpecific& other) {
    cacheFilePath = other.cacheFilePath;
    // The list is not assigned to itself when both sides are the same object.
    if (&other != this) descriptorMap = other.descriptorMap;
    return *this;
}

sPluginSpecific::~sPluginSpecific() {}

// Compares the entries position by position, so the same pairs in another order count as different
// data.
bool sPluginSpecific::IsSameData(const sPluginSpecific& a, const sPluginSpecific& b) {
    if (!(a.cacheFilePath == b.cacheFilePath)) return false;
    // Equal lengths are needed before the loop, which uses one index for both lists.
    if (a.descriptorMap.size() != b.descriptorMap.size()) return false;
    for (std::size_t i = 0; i < a.descriptorMap.size(); ++i) {
        if (a.descriptorMap[i].first.compare(b.descriptorMap[i].first) != 0) return false;
        if (a.descriptorMap[i].second.compare(b.descriptorMap[i].second) != 0) return false;
    }
    return true;
}
