// Small maps of the framework's XML tree that key 32-bit values by texts of up to 63 characters,
// under a map name.
#pragma once

#include <map>

#include "OCFixedString.h"
#include "OUFixedStringLess.h"
#include "OrvantaExport.h"

namespace orXML {

class CXMLElement;

class OR_EXPORT CMapAttrib {
public:
    using Map = std::map<OCFixedString<63>, long, OUFixedStringLess>;

    OR_INTERNAL CMapAttrib() {}
    CMapAttrib(const CMapAttrib& other) : entries(other.entries) { mapName.append(other.mapName.c_str()); }
    CMapAttrib& operator=(const CMapAttrib& other) {
        mapName = other.mapName;
        if (&other != this) {
            entries.clear();
            entries.insert(other.entries.begin(), other.entries.end());
        }
        return *this;
    }
    ~CMapAttrib();

    OR_INTERNAL OCFixedString<63>& MapName() { return mapName; }
    OR_INTERNAL const OCFixedString<63>& MapName() const { return mapName; }
    OR_INTERNAL Map& Entries() { return entries; }
    OR_INTERNAL const Map& Entries() const { return entries; }

private:
    OCFixedString<63> mapName;
    Map entries;
};

class OR_EXPORT CMultiMapAttrib {
public:
    using Map = std::multimap<OCFixedString<63>, long, OUFixedStringLess>;

    OR_INTERNAL CMultiMapAttrib() {}
    CMultiMapAttrib(const CMultiMapAttrib& other) : entries(other.entries) { mapName.append(other.mapName.c_str()); }
    CMultiMapAttrib& operator=(const CMultiMapAttrib& other) {
        mapName = other.mapName;
        if (&other != this) {
            entries.clear();
            entries.insert(other.entries.begin(), other.entries.end());
        }
        return *this;
    }
    OR_INTERNAL ~CMultiMapAttrib() {}

    OR_INTERNAL OCFixedString<63>& MapName() { return mapName; }
    OR_INTERNAL Map& Entries() { return entries; }
    OR_INTERNAL const Map& Entries() const { return entries; }

private:
    OCFixedString<63> mapName;
    Map entries;
};

// A map of IDs read from an element: the element's name becomes the map name and each attribute
// whose value is a number becomes an entry.
class OR_EXPORT CMapIDs : public CMapAttrib {
public:
    // Without an element: the framework's constructor, given none.
    CMapIDs() : CMapIDs(nullptr) {}
    CMapIDs(CXMLElement* const element);
    OR_INTERNAL ~CMapIDs() = default;
    CMapIDs(const CMapIDs& other) : CMapAttrib(other) {}
    CMapIDs& operator=(const CMapIDs& other) {
        CMapAttrib::operator=(other);
        return *this;
    }
};

}  // namespace orXML
