// The initial state block and the start contents of the cyclic work buffer.
#include <cstdint>

#include "DynaraInitialStates.h"
#include "DynaraParamIndex.h"
#include "OURand.h"
#include "cDynara_ALG.h"

namespace {
// The state words that last from sample to sample (the meter words are restarted by the meter
// reading): float words, and the upper halves of the two integrators' doubles.
constexpr long kLastingFloatWords[] = {DynaraState::envelope,    DynaraState::levelerGain,   DynaraState::gateHold,
                                       DynaraState::smoothedMin, DynaraState::releaseFactor, DynaraState::heldGain};
constexpr long kLastingDoubleHighWords[] = {DynaraState::boxcarOut2 + 1, DynaraState::boxcarOut1 + 1};
constexpr std::uint32_t kFloatExponent = 0x7F800000u;
constexpr std::uint32_t kDoubleExponentHigh = 0x7FF00000u;
}  // namespace

bool cDynara_ALG::ProcessStatePoisoned() {
    if (!IsNative()) {
        return false;  // signal-processor words are fixed-point fractions: always numbers
    }
    // The integer reading gives the word's bits; an exponent of all ones is infinite or NaN.
    const auto bits = [this](long word) { return static_cast<std::uint32_t>(ReadVU(word, 0, 0L)); };
    for (long word : kLastingFloatWords) {
        if ((bits(word) & kFloatExponent) == kFloatExponent) {
            return true;
        }
    }
    for (long word : kLastingDoubleHighWords) {
        if ((bits(word) & kDoubleExponentHigh) == kDoubleExponentHigh) {
            return true;
        }
    }
    return false;
}

BUFFER_HEADER* cDynara_ALG::WithCleanStatesIfPoisoned(BUFFER_HEADER* chain) {
    return ProcessStatePoisoned() ? ChainBufs(chain, InitStatesSelf()) : chain;
}

BUFFER_HEADER* cDynara_ALG::InitStatesSelf() {
    if (paramVector.size() >= kDynaraParamCount && ActiveSetupValid()) {
        for (unsigned long meter : {PARAM_ATTN, PARAM_ENERGY, PARAM_LEVELER_ATTN, PARAM_OUT_VU_L, PARAM_OUT_VU_R}) {
            Param(meter).updateFlag = kDynaraParamChanged;
        }
        RestMeterStates();
    }

    BUFFER_HEADER* states = NewBuffer(DynaraBufferType::states, bufferTarget, 0, statesStart, GetStatesNum(), 0);
    if (states == nullptr) {
        return nullptr;
    }
    ComputeBlockSizes();
    GetInitialStatesSelf(states->data);

    const sEXT_BUFF* record = GetExternalBuffer(DynaraExternal::workBuffer);
    if (record == nullptr) {
        return states;
    }
    BUFFER_HEADER* work = NewBuffer(DynaraBufferType::workBuffer, bufferTarget, 0, record->address, record->entryCount,
                                    record->attribute);
    if (work == nullptr || fracConverter == nullptr) {
        return ChainBufs(states, work);
    }
    const DynaraBlockSizes sizes = CurrentBlockSizes();
    const bool native = IsNative();
    const DynaraWordConverters converters = Converters();
    char* next = work->data;
    for (long i = 0; i < record->entryCount; ++i) {
        next = WriteDynaraWord(DynaraWord::Fraction(DynaraWorkBufferStartValue(i, sizes, native)), converters, next);
    }
    return ChainBufs(states, ChainBufs(nullptr, work));
}

long cDynara_ALG::GetInitialStatesSelf(char* data) {
    const sEXT_BUFF* workBuffer = GetExternalBuffer(DynaraExternal::workBuffer);
    if (workBuffer == nullptr || data == nullptr || !HasParameters()) {
        return 0;
    }
    const DynaraWordConverters converters = Converters();
    char* next = data;
    for (long i = 0; i < GetStatesNum(); ++i) {
        next = WriteDynaraWord(DynaraWord::Fraction(0.0), converters, next);
    }

    DynaraStateInputs inputs;
    // Each instance seeds its dither from its own address.
    inputs.ditherSeed =
        static_cast<std::int32_t>(OURand(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this))));
    inputs.workBufferAddress = static_cast<std::int32_t>(workBuffer->address);
    const sEXT_BUFF* tables = GetExternalBuffer(DynaraExternal::releaseTables);
    inputs.tablesAddress = tables != nullptr ? static_cast<std::int32_t>(tables->address) : 0;
    const auto words = ComputeInitialStateWords(inputs, CurrentBlockSizes(), sampleRate, IsNative());
    WriteDynaraWords(words.data(), words.size(), converters, data);
    return 1;
}
