// The numbers the algorithm exchanges with the framework and the process functions, by name: the
// buffer types it hands over, the update flag of a changed parameter, the state words its meters
// read and the slots of its meter smoothing.
#pragma once

#include "DynaraProcessLayout.h"

// The type word of a buffer made by NewBuffer.
namespace DynaraBufferType {
inline constexpr long states = 0;
inline constexpr long coefficients = 1;     // also the update buffer of a parameter change
inline constexpr long releaseTables = 100;  // natively both tables; on a signal processor the first
inline constexpr long workBuffer = 500;     // on a signal processor also the second release table
}  // namespace DynaraBufferType

// A parameter's update flag once it has changed and is to be sent; 0 once cleared.
inline constexpr long kDynaraParamChanged = 3;

// The state words read as meter channels.
namespace DynaraMeterChannel {
inline constexpr long levelerGain = DynaraState::levelerGain;
inline constexpr long gateHold = DynaraState::gateHold;
inline constexpr long minGain = DynaraState::minGain;
inline constexpr long outputPeakLeft = DynaraState::peak0;
inline constexpr long outputPeakRight = DynaraState::peak1;
}  // namespace DynaraMeterChannel

// The slots of the smoothed meter levels and their times.
namespace DynaraMeterSlot {
enum : int {
    outputLeft = 0,
    outputRight = 1,
    attenuation = 2,
    gateEnergy = 3,
    count = 4,
};
}  // namespace DynaraMeterSlot
