// What the component descriptions say about one piece of process code: where its code is, which
// function to call, on which processor family, how much signal-processor memory and how many
// cycles it needs, its channels and the external buffers it asks for. The framework fills the
// descriptions; the algorithm may adjust them in place through the accessors, which hand out
// references to the members and check nothing.
#pragma once

#include <vector>

#include "CXMLable.h"
#include "EProcessorFamily.h"
#include "OCFourCC.h"
#include "OrvantaExport.h"

class OR_EXPORT CProcCodeDesc {
public:
    // One external buffer request.
    class OR_EXPORT SExternBuffDesc : public CXMLable {
    public:
        OR_INTERNAL SExternBuffDesc() {}
        OR_INTERNAL SExternBuffDesc(OCFourCC space, unsigned long size, unsigned long accesses, bool isCyclic)
            : memSpace(space), theSize(size), accessCount(accesses), cyclic(isCyclic) {}
        ~SExternBuffDesc() override {}

        OCFourCC memSpace = 0;          // 'YMEM' for the work buffer, 'LMEM' for the release tables
        unsigned long theSize = 0;      // the buffer's size in words
        unsigned long accessCount = 0;  // accesses per sample (signal-processor code only)
        bool cyclic = false;            // addressed modulo its size
    };

    // Parameters of the networked processing shell; the product's descriptions give none.
    class OR_EXPORT CQXParamDesc : public CXMLable {
    public:
        OR_INTERNAL CQXParamDesc() {}
        ~CQXParamDesc() override {}

        unsigned long minProcessors = 0;
        unsigned long maxProcessors = 0;
    };

    static constexpr int kFunctionNameCapacity = 63;

    OR_INTERNAL CProcCodeDesc() {}
    OR_INTERNAL CProcCodeDesc(const CProcCodeDesc& other) = default;
    OR_INTERNAL CProcCodeDesc& operator=(const CProcCodeDesc& other) = default;
    OR_INTERNAL virtual ~CProcCodeDesc() {}

    OCFourCC& ResType_() { return resType; }
    short& ResID_() { return resID; }
    char* GetProcessFuncName() { return processFuncName; }
    // Stores the name, cut at the capacity; a null name leaves it empty.
    OR_INTERNAL void SetProcessFuncName(const char* name) {
        int length = 0;
        if (name != nullptr)
            for (; length < kFunctionNameCapacity && name[length] != '\0'; ++length)
                processFuncName[length] = name[length];
        processFuncName[length] = '\0';
    }
    EProcessorFamily& ProcessorFamily() { return processorFamily; }
    unsigned long& InternalX() { return internalX; }
    unsigned long& InternalY() { return internalY; }
    unsigned long& InternalP() { return internalP; }
    unsigned long& GetMaxSampleRate() { return maxSampleRate; }
    unsigned long& TotalInputs() { return totalInputs; }
    unsigned long& SideChainInputs() { return sideChainInputs; }
    unsigned long& Outputs() { return outputs; }
    std::vector<SExternBuffDesc>& ExternBuffDescs() { return externBuffDescs; }
    std::vector<long>& CyclesList() { return cyclesList; }
    short& IdleResID_() { return idleResID; }
    unsigned long& IdleInternalP() { return idleInternalP; }
    bool& HasMIDIInput() { return hasMIDIInput; }
    CQXParamDesc* GetQXParams() { return &qxParams; }

private:
    OCFourCC resType = 0;
    short resID = 0;
    char processFuncName[kFunctionNameCapacity + 1] = {};  // NUL-terminated
    EProcessorFamily processorFamily = eProcessorFamilyUnknown;
    unsigned long internalX = 0;
    unsigned long internalY = 0;
    unsigned long internalP = 0;
    unsigned long maxSampleRate = 0;
    unsigned long totalInputs = 0;  // side-chain inputs included
    unsigned long sideChainInputs = 0;
    unsigned long outputs = 0;
    std::vector<SExternBuffDesc> externBuffDescs;  // in document order
    std::vector<long> cyclesList;                  // cycle counts per processor
    short idleResID = 0;
    unsigned long idleInternalP = 0;
    bool hasMIDIInput = false;
    CQXParamDesc qxParams;
};
