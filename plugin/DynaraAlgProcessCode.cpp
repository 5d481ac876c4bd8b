// Resizes the signal-processor requests of every process-code description for the current rate.
#include "DynaraDspRequest.h"
#include "cDynara_ALG.h"

void cDynara_ALG::UpdateProcessCodeDescsSelf() {
    ComputeBlockSizes();
    if (IsNative()) {
        return;
    }
    // Mono or stereo by the sub-component, not by the channel count.
    const OCFourCC subComponent = GetCD().subComponentCode;
    const bool mono = subComponent == OUFourCC("ONDM") || subComponent == OUFourCC("RI2M");
    const DynaraDspRequest request = ComputeDspRequest(blockLog2, ringLength, mono);
    for (CProcCodeDesc& description : GetProcessCodeManager().ProcCodeDescs()) {
        std::vector<CProcCodeDesc::SExternBuffDesc>& externals = description.ExternBuffDescs();
        if (!externals.empty()) {
            externals[0].accessCount = static_cast<unsigned long>(request.accessCount);
            externals[0].theSize = static_cast<unsigned long>(request.workBufferSize);
        }
        std::vector<long>& cycles = description.CyclesList();
        if (description.ProcessorFamily() == eProcessorFamilyDSP56k && cycles.size() > 2) {
            cycles[2] = request.cycles;
        }
    }
}
