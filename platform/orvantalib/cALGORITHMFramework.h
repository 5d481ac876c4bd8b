// What OrvantaLib keeps for each algorithm beyond the base state in cALGORITHM.h: definition
// data, coefficient blocks, external buffers, the buffers it has handed out, presets and
// plug-in information. Only OrvantaLib's own sources include this.
#pragma once

#include "COrvantaInfo.h"
#include "CPresetsManager.h"
#include "OCAlgorithmBroadcaster.h"
#include "OrvantaProcessCodeSelection.h"
#include "cALGORITHM.h"

#include <map>
#include <memory>
#include <vector>

struct cALGORITHM::FrameworkState {
    bool finishCreateDone = false;

    // From the algorithm records.
    OCFourCC algType = 0;
    OCFixedString<63> algName;
    OCFixedString<63> pluginName;

    // The process code chosen for the component and host kind.
    orvanta::ProcessCodeSelection selection;
    bool processCodeReady = false;  // InitProcessCode has run for the current sample rate
    bool dataReady = false;         // InitData has run since
    bool muted = false;
    const void* image = nullptr;  // the process-code image handed to the runner
    std::uint32_t imageSize = 0;
    OCFourCC imageType = 0;
    std::int32_t imageID = 0;

    // Per setup, the coefficient block and the bypass block (coefsNum words each).
    std::vector<char> coefBlocks[kNumPluginSetups];
    std::vector<char> bypassBlocks[kNumPluginSetups];

    // The external buffers' records, and the framework's copy of their words.
    std::vector<sEXT_BUFF> externals;
    std::vector<std::vector<char>> externalWords;

    // Every buffer NewBuffer made since the last operation that hands out buffers; freed when the
    // next such operation starts and when the algorithm goes.
    struct OwnedBuffer {
        BUFFER_HEADER header;
        std::vector<char> words;
    };
    std::vector<std::unique_ptr<OwnedBuffer>> buffers;

    // Per parameter index, the real-world values beyond its scale that a load keeps
    // (AllowRealWorldSpan), as low and high.
    std::map<unsigned long, std::pair<double, double>> allowedSpans;

    std::vector<long> portStatus;  // inputs, then outputs
    CPresetsManager presets;
    COrvantaInfo info;
    bool hasInfo = false;
    OCAlgorithmBroadcaster broadcaster;
};

namespace orvanta {

// Reaches an algorithm's framework state from OrvantaLib code outside the class.
struct AlgorithmAccess : cALGORITHM {
    static FrameworkState* Of(cALGORITHM& algorithm) { return algorithm.*(&AlgorithmAccess::framework); }
};

// Where a real-world value loaded into parameter `index` of the algorithm lands: the value
// itself within the parameter's scale range (or the span the algorithm allows beyond it), else
// the nearer end. A parameter without a scale range keeps any value.
double LoadedRealWorld(cALGORITHM& algorithm, std::size_t index, double realWorld);

// Whether a loaded state goes with a loaded real-world value as the framework's own changes leave
// them: the state is the value's state on the scale (a value set by the algorithm or a preset,
// outside 0 to 1000 where the value lies beyond the scale), or the state lies within 0 to 1000
// and the value is that state's value (a change made through the editor or the host).
bool LoadedStateAgrees(const sCONTROL_PARAM& param, double state, double realWorld);

// Stores a loaded state and real-world value into a setup of parameter `index`. The value
// decides: it lands where LoadedRealWorld puts it, and keeps the loaded state only when it stayed
// where it was and the state agrees with it (LoadedStateAgrees); otherwise it takes its own state.
void StoreLoadedValue(cALGORITHM& algorithm, std::size_t index, EPluginSetup setup, double state, double realWorld);

}  // namespace orvanta
