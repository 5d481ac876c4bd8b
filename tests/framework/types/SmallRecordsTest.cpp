/*
 * Checks small value types of the framework: a MIDI event, a delay record, a thread mutex, an
 * atomic lock word and paths. Each test builds its own objects and shares no state with the
 * others. The mutex and lock tests go past the public methods and overwrite the leading bytes of
 * the object with memcpy, which ties them to the field layout of those classes.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "OCAtomicLock.h"
#include "OCDelayInfo.h"
#include "OCStPath.h"
#include "OrvantaMidiEvent.h"
#include "ThreadMutexInited.h"

namespace {

TEST(MidiEvent, DataLengthIsAlwaysFour) {
    const unsigned char programChange[4] = {0xC0, 0x05, 0, 0};  // a two-byte message
    orMIDI::OrvantaMidiEvent event(100, 0xC0, programChange);
    EXPECT_EQ(event.GetEventDataLength(), 4ul);
    orMIDI::OrvantaMidiEvent empty;
    EXPECT_EQ(empty.GetEventDataLength(), 4ul);
}

TEST(MidiEvent, AssignmentCopiesValuesButKeepsItsOwnDataStorage) {
    const unsigned char noteOn[4] = {0x90, 60, 100, 0};
    orMIDI::OrvantaMidiEvent source(1234, 0x90, noteOn);
    orMIDI::OrvantaMidiEvent target;
    // Taken before the assignment, so the later comparison can show that the buffer was not
    // swapped for another one.
    unsigned char* const targetData = target.GetEventData();
    target = source;
    EXPECT_EQ(target.GetTimeStamp(), 1234ul);
    EXPECT_EQ(target.GetMidiEventType(), 0x90ul);
    EXPECT_EQ(target.GetEventData(), targetData);
    EXPECT_NE(target.GetEventData(), source.GetEventData());
    EXPECT_EQ(std::memcmp(target.GetEventData(), noteOn, 4), 0);
    target.GetEventData()[1] = 61;
    EXPECT_EQ(source.GetEventData()[1], 60);
}

TEST(DelayInfo, DefaultIsZeroAndAssignmentCopiesAllThree) {
    const OCDelayInfo zero;
    EXPECT_EQ(zero.processingDelay, 0);
    EXPECT_EQ(zero.tailLength, 0);
    EXPECT_EQ(zero.flags, 0);
    OCDelayInfo source;
    source.processingDelay = 64;
    source.tailLength = -3;
    // Three different values reveal fields that are swapped or left out, and this one would also
    // be cut short by a 16-bit field.
    source.flags = 0x7FFFFFFF;
    OCDelayInfo target;
    target = source;
    EXPECT_EQ(target.processingDelay, 64);
    EXPECT_EQ(target.tailLength, -3);
    EXPECT_EQ(target.flags, 0x7FFFFFFF);
}

TEST(ThreadMutex, IsInitReadsTheHandleWord) {
    orThread::ThreadMutexInited mutex;
    EXPECT_TRUE(mutex.is_init());
    // The handle word is the first field: with it cleared the mutex reports no handle.
    std::uintptr_t saved;
    std::memcpy(&saved, &mutex, sizeof saved);
    const std::uintptr_t zero = 0;
    std::memcpy(static_cast<void*>(&mutex), &zero, sizeof zero);
    EXPECT_FALSE(mutex.is_init());
    // The saved word goes back before the mutex leaves scope, so its destructor finds the handle
    // it was built with.
    std::memcpy(static_cast<void*>(&mutex), &saved, sizeof saved);
    EXPECT_TRUE(mutex.is_init());
}

TEST(AtomicLock, StartsAtZeroAndAssignmentCopiesTheWord) {
    orThread::OCAtomicLock lock;
    EXPECT_EQ(lock.Word(), 0);
    orThread::OCAtomicLock held;
    const long word = 5;
    // The value is planted as raw bytes, so the test relies on the word lying at the very start of
    // the object.
    std::memcpy(static_cast<void*>(&held), &word, sizeof word);
    lock = held;
    EXPECT_EQ(lock.Word(), 5);
}

TEST(Path, CopyIsEqualToItsSourceAndJoinsARelativePart) {
    const orFM::OCStPath base("/presets/Dynara");
    const orFM::OCStPath copy(base);
    EXPECT_TRUE(copy == base);
    EXPECT_STREQ(orFM::OCStPath(base, "").c_str(), "/presets/Dynara");
    EXPECT_STREQ(orFM::OCStPath(base, nullptr).c_str(), "/presets/Dynara");
    EXPECT_STREQ(orFM::OCStPath(base, "user.xml").c_str(), "/presets/Dynara/user.xml");
    // The separators on both sides become one: "/a/" joined with "/b" gives neither "/a//b" nor a
    // bare "/b".
    EXPECT_STREQ(orFM::OCStPath(orFM::OCStPath("/a/"), "/b").c_str(), "/a/b");
    EXPECT_TRUE(orFM::OCStPath(nullptr).empty());
}

TEST(Path, CachePathAssignmentTakesTheSourcePath) {
    const orFM::OCStCachePath source("/cache/one");
    orFM::OCStCachePath target("/cache/two");
    orFM::OCStCachePath& result = (target = source);
    EXPECT_EQ(&result, &target);
    EXPECT_STREQ(target.c_str(), "/cache/one");
    orFM::OCStPath* asBase = new orFM::OCStCachePath(source);
    EXPECT_STREQ(asBase->c_str(), "/cache/one");
    delete asBase;  // destroyed through the base
}

}  // namespace
