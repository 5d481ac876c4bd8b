// One data set of a preset: the parameter values in parameter-index order, plug-in-specific
// records (owned: copies get their own) and an element of plug-in-specific XML data.
//
// The list of plug-in-specific records may hold null entries: they are copied as null, skipped
// when the records are released, and compare equal only to null.
#pragma once

#include <new>
#include <string>
#include <vector>

#include "CXMLElement.h"
#include "OCFixedString.h"
#include "OrvantaExport.h"
#include "PresetPluginEntries.h"
#include "sPresetControlData.h"

class CPresetInfo;

// A further per-preset value of one word.
struct sPresetRecordValue {
    long word = 0;
};

struct OR_EXPORT sPresetData {
    long headerValue1;
    long headerValue2;
    std::vector<sPluginSpecific*> pluginSpecific;  // owned
    orXML::CXMLElement pluginSpecificXML;
    unsigned long numParametersData;
    std::vector<long> wordValues;
    std::vector<double> realWorldValues;  // index 0 first
    std::vector<sPresetRecordValue> recordValues;
    std::vector<sPresetControlData> controlData;
    OCFixedString<127> dataText;
    long extraValue;
    CPresetInfo* owner;  // not owned

    explicit sPresetData(CPresetInfo* preset)
        : headerValue1(-1),
          headerValue2(-1),
          pluginSpecificXML("PluginSpecificXMLData", ""),
          numParametersData(0),
          extraValue(0),
          owner(preset) {}

    sPresetData(const sPresetData& other)
        : headerValue1(other.headerValue1),
          headerValue2(other.headerValue2),
          pluginSpecificXML(other.pluginSpecificXML),
          numParametersData(other.numParametersData),
          wordValues(other.wordValues),
          realWorldValues(other.realWorldValues),
          recordValues(other.recordValues),
          controlData(other.controlData),
          extraValue(other.extraValue),
          owner(other.owner) {
        dataText.append(other.dataText.c_str());
        CopyPluginSpecific(other);
    }

    sPresetData& operator=(const sPresetData& other) {
        if (&other == this) return *this;
        headerValue1 = other.headerValue1;
        headerValue2 = other.headerValue2;
        numParametersData = other.numParametersData;
        wordValues = other.wordValues;
        realWorldValues = other.realWorldValues;
        recordValues = other.recordValues;
        controlData = other.controlData;
        dataText = other.dataText;
        extraValue = other.extraValue;
        pluginSpecificXML = other.pluginSpecificXML;
        owner = other.owner;
        ClearPluginSpecific();
        CopyPluginSpecific(other);
        return *this;
    }

    ~sPresetData() { ClearPluginSpecific(); }

    // Deletes every record the list holds (null entries are skipped) and empties the list.
    void ClearPluginSpecific() {
        for (sPluginSpecific* record : pluginSpecific) delete record;
        pluginSpecific.clear();
    }
    unsigned long GetNumPluginSpecific() const { return static_cast<unsigned long>(pluginSpecific.size()); }
    unsigned long GetNumParametersData() const { return numParametersData; }

    // True when the two data sets hold the same plug-in-specific records, header values, XML
    // data and parameter values (over the shorter list; a NaN never matches). The other fields
    // take no part.
    static bool IsSameData(const sPresetData& a, const sPresetData& b) {
        if (a.pluginSpecific.size() != b.pluginSpecific.size()) return false;
        if (a.headerValue1 != b.headerValue1 || a.headerValue2 != b.headerValue2) return false;
        if (!IsSameXMLElement(a.pluginSpecificXML, b.pluginSpecificXML)) return false;
        const std::size_t shorter =
            a.realWorldValues.size() < b.realWorldValues.size() ? a.realWorldValues.size() : b.realWorldValues.size();
        for (std::size_t i = 0; i < shorter; ++i)
            if (!(a.realWorldValues[i] == b.realWorldValues[i])) return false;
        for (std::size_t i = 0; i < a.pluginSpecific.size(); ++i) {
            const sPluginSpecific* x = a.pluginSpecific[i];
            const sPluginSpecific* y = b.pluginSpecific[i];
            if (x == nullptr || y == nullptr) {
                if (x != y) return false;
            } else if (!sPluginSpecific::IsSameData(*x, *y)) {
                return false;
            }
        }
        return true;
    }

private:
    // Appends an own copy of each of the source's records, front to back.
    OR_INTERNAL void CopyPluginSpecific(const sPresetData& other) {
        pluginSpecific.reserve(other.pluginSpecific.size());
        for (const sPluginSpecific* record : other.pluginSpecific)
            pluginSpecific.push_back(record != nullptr ? new (std::nothrow) sPluginSpecific(*record) : nullptr);
    }

    OR_INTERNAL static bool IsSameXMLElement(const orXML::CXMLElement& x, const orXML::CXMLElement& y) {
        if (x.GetName().compare(y.GetName()) != 0) return false;
        if (x.GetText() != y.GetText()) return false;
        if (x.GetFlag() != y.GetFlag()) return false;
        std::string xAttributes;
        std::string yAttributes;
        x.GetAttribString(xAttributes);
        y.GetAttribString(yAttributes);
        if (xAttributes != yAttributes) return false;
        if (x.GetNumChildren() != y.GetNumChildren()) return false;
        for (unsigned long i = 0; i < x.GetNumChildren(); ++i)
            if (!IsSameXMLElement(*x.GetChild(i), *y.GetChild(i))) return false;
        return true;
    }
};
