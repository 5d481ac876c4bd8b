// A plug-in-specific record of a preset: a cache file path and a descriptor map of name and value
// pairs. A preset's data set owns its records and copies them with the copy constructor.
#pragma once

#include <vector>

#include "OCFixedString.h"
#include "OCStPath.h"
#include "OrvantaExport.h"

// A name and a value text of fixed capacities.
template <int NameCapacity, int ValueCapacity>
struct OCFixedStringPair {
    OCFixedString<NameCapacity> first;
    OCFixedString<ValueCapacity> second;
};

class OR_EXPORT sPluginSpecific {
public:
    using DescriptorMap = std::vector<OCFixedStringPair<63, 127>>;

    sPluginSpecific();
    // An independent record equal to the source.
    sPluginSpecific(const sPluginSpecific& other);
    sPluginSpecific& operator=(const sPluginSpecific& other);
    virtual ~sPluginSpecific();

    void SetCacheFilePath(orFM::OCStPath& path) { cacheFilePath = path; }
    OR_INTERNAL const orFM::OCStPath& GetCacheFilePath() const { return cacheFilePath; }
    DescriptorMap& GetDescriptorMap() { return descriptorMap; }
    const DescriptorMap& GetDescriptorMap() const { return descriptorMap; }

    // True when both records hold the same path and the same pairs in the same order.
    static bool IsSameData(const sPluginSpecific& a, const sPluginSpecific& b);

private:
    orFM::OCStPath cacheFilePath;
    DescriptorMap descriptorMap;
};
