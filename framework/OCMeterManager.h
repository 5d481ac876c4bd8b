// The framework's keeper of an algorithm's meters: the meter records, an auto-trim value and the
// operations that answer the host's meter calls. It reaches the object that owns the meters, the
// algorithm, through the Listener interface.
#pragma once

#include <vector>

#include "OrvantaExport.h"

class OCParamExtensionMeter;

// What the host learns about one meter.
struct OrvantaMeterInfo {
    long meterType;       // OCMeterManager::EMeterType
    long channel;         // meter channel read through ReadVU
    long parameterIndex;  // the meter parameter, or -1
    long isClipped;       // non-zero after a clip until ResetClip
};

class OR_EXPORT OCMeterManager {
public:
    enum EMeterType : long {
        eMeterPeak = 0,
        eMeterGainReduction = 1,
        eMeterLevel = 2,
    };

    // One meter record, copied word for word.
    struct sMeter {
        long meterType;       // EMeterType
        long channel;         // meter channel read through ReadVU
        long parameterIndex;  // the meter parameter, or -1
        float value;          // last value read
        float peakHold;       // highest value since the last clip reset
        long clipped;         // non-zero after a reading at or above full scale
        unsigned long tick;   // tick count of the last reading
        long reserved;
    };

    // The owner of the meters.
    class OR_EXPORT Listener {
    public:
        Listener() {}
        Listener(const Listener&) {}
        Listener& operator=(const Listener&) { return *this; }
        virtual void UpdateMeterDisplay(unsigned long, OCParamExtensionMeter*) {}
        // Fills the values of count records from the process code.
        virtual void ReadMeters(sMeter*, unsigned long, bool) {}
        virtual void Meters_ExecuteTrim(double) {}
        virtual ~Listener() {}
    };

    OCMeterManager();
    explicit OCMeterManager(Listener* owner);
    OCMeterManager(const OCMeterManager& other)
        : meters(other.meters),
          autoTrim(other.autoTrim),
          clipEnabled(other.clipEnabled),
          listenerWord(other.listenerWord) {}
    OCMeterManager& operator=(const OCMeterManager& other) {
        meters = other.meters;  // a vector assigned to itself is left as it is
        autoTrim = other.autoTrim;
        clipEnabled = other.clipEnabled;
        listenerWord = other.listenerWord;
        return *this;
    }
    ~OCMeterManager() { std::vector<sMeter>().swap(meters); }

    unsigned long GetNumMeters() { return static_cast<unsigned long>(meters.size()); }
    double AutoTrimGet() const { return autoTrim; }

    // The host's meter calls; 0 on success, a non-zero code for an unknown meter or a missing
    // owner. GetMeterValue stores the value and, when the second pointer is given, the clip state.
    long GetMeterValue(unsigned long meter, double* value, long* clipped);
    long GetMeterInfo(unsigned long meter, OrvantaMeterInfo& info);
    long ResetClip(unsigned long meter);
    // Has the owner read every meter record from the process code.
    long ReadFromDSP();

    // The framework fills the records when it sets the algorithm up.
    OR_INTERNAL void AddMeter(const sMeter& meter) { meters.push_back(meter); }
    OR_INTERNAL std::vector<sMeter>& Meters() { return meters; }
    void SetListener(Listener* owner);
    Listener* GetListener() const;
    OR_INTERNAL void AutoTrimSet(double trim) { autoTrim = trim; }

private:
    std::vector<sMeter> meters;
    double autoTrim;
    bool clipEnabled;            // clips are latched until reset
    unsigned long listenerWord;  // the owning listener's address
};

static_assert(sizeof(OCMeterManager::sMeter) == 32, "a meter record is 32 bytes of plain data");
