// The process-code descriptions of an algorithm's component, owned by value in the order the
// framework read them, and the resource base that the description value "ResBase" stands for.
#pragma once

#include <vector>

#include "CProcCodeDesc.h"
#include "CXMLable.h"
#include "OrvantaExport.h"

class OR_EXPORT CProcessCodeManager : public CXMLable {
public:
    CProcessCodeManager() : resBase(0) {}
    // Destroys the descriptions front to back, then frees the list.
    ~CProcessCodeManager() override { procCodeDescs.clear(); }

    std::vector<CProcCodeDesc>& ProcCodeDescs() { return procCodeDescs; }
    short GetResBase() const { return resBase; }
    void SetResBase(short base) { resBase = base; }

private:
    std::vector<CProcCodeDesc> procCodeDescs;
    short resBase;
};
