// The framework's record of plug-in information, read from the plug-in information resource.
#pragma once

#include <vector>

#include "CXMLable.h"
#include "OCFixedString.h"
#include "OUValidatable.h"
#include "OrvantaExport.h"

// The fields are private and the getters are const, so from outside a filled record changes only
// through ReadFromXML or assignment. Numbers come back by value, the texts and the list as
// references into this object, which must outlive them.
class OR_EXPORT COrvantaInfo : public CXMLable, public OUValidatable {
public:
    // Positions in texts.
    enum ETextIndex : int {
        eFileName = 0,
        eLibraryName = 1,
        eDisplayName = 2,
    };

    COrvantaInfo();
    // An array member cannot be initialised from another array, so the texts are copied one by
    // one. A fourth text would need its own entry here, or copies would silently hold a
    // default-constructed one.
    COrvantaInfo(const COrvantaInfo& other)
        : CXMLable(other),
          OUValidatable(other),
          realValue1(other.realValue1),
          realValue2(other.realValue2),
          textList(other.textList),
          longValue(other.longValue),
          texts{other.texts[0], other.texts[1], other.texts[2]},
          infoFlag(other.infoFlag) {}
    COrvantaInfo& operator=(const COrvantaInfo& other) {
        OUValidatable::operator=(other);
        realValue1 = other.realValue1;
        realValue2 = other.realValue2;
        textList = other.textList;
        longValue = other.longValue;
        // The bound repeats the array's size and must grow with it.
        for (int i = 0; i < 3; ++i) texts[i] = other.texts[i];
        infoFlag = other.infoFlag;
        return *this;
    }
    ~COrvantaInfo() override {}

    void ReadFromXML(const orXML::CXMLElement* const element) override;
    orXML::CXMLElement* WriteToXML(orXML::CXMLElement* element) const override;

    OR_INTERNAL double GetVersion() const { return realValue1; }
    OR_INTERNAL double GetInternalVersion() const { return realValue2; }
    OR_INTERNAL const std::vector<OCFixedString<255>>& GetTextList() const { return textList; }
    OR_INTERNAL long GetRelativeLevel() const { return longValue; }
    // The index is not range-checked: 0 to 2 are valid, and 3 would read past the array.
    OR_INTERNAL const OCFixedString<255>& GetText(ETextIndex index) const { return texts[index]; }
    // Any nonzero byte counts as set, so a stored 2 reads as true.
    OR_INTERNAL bool GetInfoFlag() const { return infoFlag != 0; }

protected:
    bool IsValidSelf() const override;

private:
    double realValue1;                         // version
    double realValue2;                         // internal version
    std::vector<OCFixedString<255>> textList;  // contact texts
    long longValue;                            // relative level of the dynamic library
    OCFixedString<255> texts[3];               // ETextIndex
    unsigned char infoFlag;
};
