/*
 * Checks how the broadcaster passes preset and setup events on to its registered listeners. Google
 * Mock listeners state the calls they expect before an event is sent, and they are verified when
 * they go out of scope. The broadcaster works on pointers to listeners owned by the tests, so
 * several cases deal with lifetime: copies share the same listeners, and a listener must be
 * removed before it is deleted. Others fix the order of calls, duplicates and insertion during an
 * event.
 */
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CPresetInfo.h"
#include "OCAlgorithmBroadcaster.h"
#include "OCFixedString.h"

namespace {

using testing::InSequence;
using testing::Ref;

// Expectations must be set before the broadcaster is called, since Google Mock matches calls as
// they arrive.
class MockListener : public OCAlgorithmListener {
public:
    MOCK_METHOD(void, PresetLoaded, (const CPresetInfo&), (override));
    MOCK_METHOD(void, PresetModified, (EPluginSetup), (override));
    MOCK_METHOD(void, ActiveSetupChanged, (EPluginSetup), (override));
    MOCK_METHOD(void, SetupTitleChanged, (EPluginSetup), (override));
    // Receives the broadcaster's SetupTitleChanged when that is called with a string.
    MOCK_METHOD(void, SetupTitleChangedWithString, (EPluginSetup, const OCFixedStringBase&), (override));
};

TEST(AlgorithmBroadcaster, CallsListenersFrontToBackWithTheSameArguments) {
    MockListener first;
    MockListener second;
    OCAlgorithmBroadcaster broadcaster;
    broadcaster.insert(&first);
    broadcaster.insert(&second);
    const CPresetInfo preset;
    const OCFixedString<31> title("Setup B");
    {
        // Expectations made while this object lives must be met in the order written. That order
        // finishes one event for both listeners before the next event begins.
        InSequence order;
        EXPECT_CALL(first, PresetModified(eSetupB));
        EXPECT_CALL(second, PresetModified(eSetupB));
        // Ref compares addresses, so a copy of the preset made on the way would fail even if it
        // were equal.
        EXPECT_CALL(first, PresetLoaded(Ref(preset)));
        EXPECT_CALL(second, PresetLoaded(Ref(preset)));
        EXPECT_CALL(first, SetupTitleChangedWithString(eSetupA, Ref(title)));
        EXPECT_CALL(second, SetupTitleChangedWithString(eSetupA, Ref(title)));
        EXPECT_CALL(first, ActiveSetupChanged(eSetupA));
        EXPECT_CALL(second, ActiveSetupChanged(eSetupA));
    }
    // Without an argument list the expectation matches any arguments. A title event that carries a
    // string must not reach the listeners through the plain version too.
    EXPECT_CALL(first, SetupTitleChanged).Times(0);
    EXPECT_CALL(second, SetupTitleChanged).Times(0);
    broadcaster.PresetModified(eSetupB);
    broadcaster.PresetLoaded(preset);
    broadcaster.SetupTitleChanged(eSetupA, title);
    broadcaster.ActiveSetupChanged(eSetupA);
}

// The list does not filter out duplicates: two inserts of one pointer give two entries, and so two
// calls for one event.
TEST(AlgorithmBroadcaster, AListenerInsertedTwiceHearsEachEventTwice) {
    MockListener listener;
    OCAlgorithmBroadcaster broadcaster;
    broadcaster.insert(&listener);
    broadcaster.insert(&listener);
    EXPECT_CALL(listener, ActiveSetupChanged(eSetupA)).Times(2);
    broadcaster.ActiveSetupChanged(eSetupA);
}

// Has no expectations: it passes if the calls return. The listener base can be used as it is, so a
// derived listener need override just the events it wants.
TEST(AlgorithmBroadcaster, DefaultListenerOperationsDoNothing) {
    OCAlgorithmListener plain;
    OCAlgorithmBroadcaster broadcaster;
    broadcaster.insert(&plain);
    broadcaster.PresetModified(eSetupA);
    broadcaster.PresetLoaded(CPresetInfo());
    broadcaster.SetupTitleChanged(eSetupB, OCFixedString<15>("t"));
    broadcaster.ActiveSetupChanged(eSetupB);
    OCAlgorithmBroadcaster empty;
    empty.PresetModified(eSetupA);  // no listeners: nothing happens
}

// Appends another listener the first time it hears of a change.
class Recruiter : public OCAlgorithmListener {
public:
    Recruiter(OCAlgorithmBroadcaster& target, OCAlgorithmListener& recruit) : broadcaster(target), newcomer(recruit) {}
    void PresetModified(EPluginSetup) override {
        // Runs while the broadcaster is still walking its list, which therefore grows under the
        // walk. The flag stops a later event from adding the newcomer again.
        if (!done) broadcaster.insert(&newcomer);
        done = true;
    }
    // Both references must outlive the recruiter, which owns neither object.
    OCAlgorithmBroadcaster& broadcaster;
    OCAlgorithmListener& newcomer;
    bool done = false;
};

// The walk has to look at the list's current end after each call. One that fixed the end
// beforehand would miss the late listener, and a vector iterator kept across the insert could be
// left dangling.
TEST(AlgorithmBroadcaster, AListenerInsertedDuringAnEventIsReachedInTheSameWalk) {
    MockListener late;
    OCAlgorithmBroadcaster broadcaster;
    Recruiter recruiter(broadcaster, late);
    broadcaster.insert(&recruiter);
    EXPECT_CALL(late, PresetModified(eSetupA)).Times(1);
    broadcaster.PresetModified(eSetupA);
}

TEST(AlgorithmBroadcaster, CopiesShareListenersAndSelfAssignmentKeepsThem) {
    MockListener listener;
    OCAlgorithmBroadcaster source;
    source.insert(&listener);
    OCAlgorithmBroadcaster copy(source);
    OCAlgorithmBroadcaster assigned;
    assigned = source;
    // Going through a reference makes this a self-assignment without the compiler warning that
    // assigning a variable to itself can draw.
    OCAlgorithmBroadcaster& self = source;
    source = self;
    // One call from each of the three broadcasters. If self-assignment emptied the list, the
    // source would be silent and the count would be 2.
    EXPECT_CALL(listener, PresetModified(eSetupB)).Times(3);
    source.PresetModified(eSetupB);
    copy.PresetModified(eSetupB);
    assigned.PresetModified(eSetupB);
}

// The unique_ptr still owns the listener after the broadcaster is gone. A broadcaster that deleted
// its listeners would make the last call a use of freed memory.
TEST(AlgorithmBroadcaster, DestructionLeavesListenersAlive) {
    auto listener = std::make_unique<MockListener>();
    {
        OCAlgorithmBroadcaster broadcaster;
        broadcaster.insert(listener.get());
    }
    EXPECT_CALL(*listener, PresetModified(eSetupA));
    listener->PresetModified(eSetupA);
}

TEST(AlgorithmBroadcaster, RemovedListenersAreNeverCalledAgain) {
    // An editor listens for a while and is then deleted; the broadcaster must forget it.
    MockListener stays;
    OCAlgorithmBroadcaster broadcaster;
    broadcaster.insert(&stays);
    {
        auto editor = std::make_unique<MockListener>();
        broadcaster.insert(editor.get());
        // A second entry for the same editor, so that remove has to take out both. One left behind
        // would point to a deleted object once the block ends.
        broadcaster.insert(editor.get());
        EXPECT_CALL(*editor, PresetModified(eSetupA)).Times(2);
        EXPECT_CALL(stays, PresetModified(eSetupA)).Times(1);
        broadcaster.PresetModified(eSetupA);
        broadcaster.remove(editor.get());
    }
    broadcaster.remove(nullptr);  // not in the list: ignored
    EXPECT_CALL(stays, ActiveSetupChanged(eSetupB)).Times(1);
    broadcaster.ActiveSetupChanged(eSetupB);  // ASan reports a call into the deleted editor
}

}  // namespace
