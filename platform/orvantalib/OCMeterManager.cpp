// The framework's meter operations. The owner (the algorithm) reads the meter words of the
// process code into the records; the manager latches clips and answers the host.
#include "OCMeterManager.h"

#include <cstdint>

#include "OrvantaErrors.h"

OCMeterManager::OCMeterManager() : autoTrim(0.0), clipEnabled(true), listenerWord(0) {}

OCMeterManager::OCMeterManager(Listener* owner) : OCMeterManager() { SetListener(owner); }

void OCMeterManager::SetListener(Listener* owner) {
    listenerWord = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(owner));
}

OCMeterManager::Listener* OCMeterManager::GetListener() const {
    return reinterpret_cast<Listener*>(static_cast<std::uintptr_t>(listenerWord));
}

// Answers from the record as the last ReadFromDSP left it, without asking the owner. `value` is
// required, while `clipped` may be null.
long OCMeterManager::GetMeterValue(unsigned long meter, double* value, long* clipped) {
    if (value == nullptr) return kOrvantaNullArgument;
    if (meter >= meters.size()) return kOrvantaBadIndex;
    *value = static_cast<double>(meters[meter].value);
    if (clipped != nullptr) *clipped = meters[meter].clipped;
    return kOrvantaNoError;
}

long OCMeterManager::GetMeterInfo(unsigned long meter, OrvantaMeterInfo& info) {
    if (meter >= meters.size()) return kOrvantaBadIndex;
    const sMeter& record = meters[meter];
    info.meterType = record.meterType;
    info.channel = record.channel;
    info.parameterIndex = record.parameterIndex;
    info.isClipped = record.clipped;
    return kOrvantaNoError;
}

// The held peak restarts from the current reading and not from zero: with a value of 0.4 and a
// peak of 1.2, the peak becomes 0.4.
long OCMeterManager::ResetClip(unsigned long meter) {
    if (meter >= meters.size()) return kOrvantaBadIndex;
    meters[meter].clipped = 0;
    meters[meter].peakHold = meters[meter].value;
    return kOrvantaNoError;
}

// Has the owner fill the records first, then updates peaks and clips from the fresh values.
// Without an owner it fails, and without meters the owner is not called.
long OCMeterManager::ReadFromDSP() {
    Listener* owner = GetListener();
    if (owner == nullptr) return kOrvantaNotInitialised;
    if (meters.empty()) return kOrvantaNoError;
    owner->ReadMeters(meters.data(), static_cast<unsigned long>(meters.size()), false);
    // Both results latch. A peak reading of 1.0 sets clipped to 1, and a following 0.3 leaves both
    // the clip and the held peak in place until ResetClip.
    for (sMeter& record : meters) {
        if (record.value > record.peakHold) record.peakHold = record.value;
        // Only peak meters clip: a gain-reduction reading of 1 means no reduction.
        if (clipEnabled && record.meterType == eMeterPeak && record.value >= 1.0f) record.clipped = 1;
    }
    return kOrvantaNoError;
}
