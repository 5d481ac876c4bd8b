/*
 * Checks how the meter manager stores its records, fetches readings from its owner and remembers
 * clips. ReadFromDSP passes the records to the owner's ReadMeters, which fills in the values; the
 * manager then updates the clip state, and GetMeterValue reports both. Records must be added
 * before they are read or queried, and reading needs an owner. Refused calls return an error code
 * that the tests compare.
 */
#include <vector>

#include <gtest/gtest.h>

#include "OCMeterManager.h"
#include "OrvantaErrors.h"

namespace {

// Starts from a zeroed record, so the fields not set here are 0. The parameter index is set to -1
// because 0 would be a possible index.
OCMeterManager::sMeter Meter(long type, long channel, float value) {
    OCMeterManager::sMeter m{};
    m.meterType = type;
    m.channel = channel;
    m.parameterIndex = -1;
    m.value = value;
    return m;
}

// An owner that hands out fixed readings, one per record.
class FixedReadings : public OCMeterManager::Listener {
public:
    void ReadMeters(OCMeterManager::sMeter* meters, unsigned long count, bool) override {
        ++reads;
        // Stops at the shorter of the two lengths, so records without a reading keep their old
        // value and nothing outside either array is touched.
        for (unsigned long i = 0; i < count && i < readings.size(); ++i) meters[i].value = readings[i];
    }
    std::vector<float> readings;
    int reads = 0;
};

TEST(MeterManager, HasNoMetersUntilFilled) {
    OCMeterManager manager;
    EXPECT_EQ(manager.GetNumMeters(), 0ul);
    EXPECT_EQ(manager.AutoTrimGet(), 0.0);
    double value = 0.0;
    // The value pointer is valid, so the index is the sole reason for refusal. Index 0 is already
    // out of range with no meters.
    EXPECT_EQ(manager.GetMeterValue(0, &value, nullptr), kOrvantaBadIndex);
}

TEST(MeterManager, CopiesAndSelfAssignmentKeepTheRecords) {
    OCMeterManager manager;
    manager.AddMeter(Meter(OCMeterManager::eMeterPeak, 21, 0.5f));
    manager.AddMeter(Meter(OCMeterManager::eMeterGainReduction, 20, 0.25f));
    manager.AutoTrimSet(-3.0);
    OCMeterManager& self = manager;
    // An assignment that cleared its own records before copying would leave none here.
    manager = self;
    // ASSERT ends the test before the index below could reach past the end of the list.
    ASSERT_EQ(manager.GetNumMeters(), 2ul);
    EXPECT_EQ(manager.Meters()[1].channel, 20);

    OCMeterManager copy(manager);
    OCMeterManager assigned;
    assigned = manager;
    // Changed after both copies were made. They must still show 0.5, which proves that they hold
    // records of their own.
    manager.Meters()[0].value = 0.9f;
    for (OCMeterManager* m : {&copy, &assigned}) {
        ASSERT_EQ(m->GetNumMeters(), 2ul);
        EXPECT_EQ(m->Meters()[0].value, 0.5f);
        EXPECT_EQ(m->AutoTrimGet(), -3.0);
    }
}

TEST(MeterManager, ReadFromDSPAsksTheOwnerAndLatchesPeakClips) {
    FixedReadings owner;
    OCMeterManager manager(&owner);
    manager.AddMeter(Meter(OCMeterManager::eMeterPeak, 21, 0.0f));
    manager.AddMeter(Meter(OCMeterManager::eMeterGainReduction, 20, 0.0f));
    // Both meters get the same full-scale reading, so a difference in their clip state can come
    // only from the meter type.
    owner.readings = {1.0f, 1.0f};
    ASSERT_EQ(manager.ReadFromDSP(), kOrvantaNoError);
    EXPECT_EQ(owner.reads, 1);

    double value = 0.0;
    long clipped = 0;
    ASSERT_EQ(manager.GetMeterValue(0, &value, &clipped), kOrvantaNoError);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(clipped, 1);
    ASSERT_EQ(manager.GetMeterValue(1, &value, &clipped), kOrvantaNoError);
    EXPECT_EQ(clipped, 0);  // no reduction is not a clip

    // The lower reading replaces the value but must not clear the clip, which stays until
    // ResetClip is called.
    owner.readings = {0.5f, 0.5f};
    manager.ReadFromDSP();
    manager.GetMeterValue(0, &value, &clipped);
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(clipped, 1);  // latched until reset
    EXPECT_EQ(manager.ResetClip(0), kOrvantaNoError);
    manager.GetMeterValue(0, &value, &clipped);
    EXPECT_EQ(clipped, 0);

    OrvantaMeterInfo info{};
    ASSERT_EQ(manager.GetMeterInfo(1, info), kOrvantaNoError);
    EXPECT_EQ(info.channel, 20);
    EXPECT_EQ(info.meterType, OCMeterManager::eMeterGainReduction);
}

TEST(MeterManager, RefusesBadArgumentsWithoutChange) {
    OCMeterManager orphan;
    orphan.AddMeter(Meter(OCMeterManager::eMeterPeak, 21, 0.3f));
    // No owner was given, so there is nobody to ask and the stored 0.3 must survive.
    EXPECT_EQ(orphan.ReadFromDSP(), kOrvantaNotInitialised);
    EXPECT_EQ(orphan.GetMeterValue(0, nullptr, nullptr), kOrvantaNullArgument);
    OrvantaMeterInfo info{};
    // Index 1 is one past the single record, the nearest index that must be refused.
    EXPECT_EQ(orphan.GetMeterInfo(1, info), kOrvantaBadIndex);
    EXPECT_EQ(orphan.ResetClip(1), kOrvantaBadIndex);
    EXPECT_EQ(orphan.Meters()[0].value, 0.3f);
}

TEST(MeterListener, DefaultsDoNothing) {
    OCMeterManager::Listener listener;
    // Holds a value other than zero, so that a default which wrote to the record would be noticed.
    OCMeterManager::sMeter record = Meter(OCMeterManager::eMeterPeak, 21, 0.75f);
    listener.ReadMeters(&record, 1, true);
    listener.UpdateMeterDisplay(0, nullptr);
    listener.Meters_ExecuteTrim(1.0);
    EXPECT_EQ(record.value, 0.75f);
}

}  // namespace
