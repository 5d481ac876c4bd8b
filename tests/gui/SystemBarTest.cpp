// The system-bar broadcaster: listeners called front to back, twice when inserted twice, reached
// when inserted during a broadcast, shared by copies, never destroyed by the broadcaster.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OCFixedString.h"
#include "OCSystemBarBroadcaster.h"
#include "OCSystemBarListener.h"

namespace {

using Log = std::vector<std::string>;

// Every call becomes one text entry in a log that several recorders share by reference, so the
// order across listeners can be compared as one list. An undo of level 3 on L1 gives "L1:undo 3".
// The log has to outlive its recorders.
class Recorder : public OCSystemBarListener {
public:
    Recorder(const char* listenerName, Log& calls) : name(listenerName), log(calls) {}
    void System_ExecuteCopy() override { log.push_back(name + ":copy"); }
    void System_ExecuteUndo(unsigned short level) override { log.push_back(name + ":undo " + std::to_string(level)); }
    void System_ExecuteLoadPreset(OCPoint2D<short> p) override {
        log.push_back(name + ":load " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void System_ExecutePluginSpecific(const OCFixedStringBase& text) override {
        log.push_back(name + ":specific " + text.c_str());
        // Keeps the address and not the text, so a test can tell the broadcast object itself from
        // an equal copy. The pointer is good only while the caller's string lives.
        lastText = &text;
    }
    std::string name;
    Log& log;
    const OCFixedStringBase* lastText = nullptr;
};

// Overrides undo only: the other commands reach its defaults, which do nothing.
class UndoOnly : public OCSystemBarListener {
public:
    void System_ExecuteUndo(unsigned short) override { ++undos; }
    int undos = 0;
};

// Inserts another listener into the broadcaster that calls it.
class Inserter : public Recorder {
public:
    Inserter(const char* listenerName, Log& calls, OCSystemBarBroadcaster& into, OCSystemBarListener* extra)
        : Recorder(listenerName, calls), broadcaster(into), added(extra) {}
    void System_ExecuteCopy() override {
        Recorder::System_ExecuteCopy();
        // The insertion happens while the broadcaster is still going through its listeners.
        // Clearing the pointer afterwards limits it to the first copy command, so a second
        // broadcast would not insert the same listener again.
        if (added != nullptr) broadcaster.insert(added);
        added = nullptr;
    }
    OCSystemBarBroadcaster& broadcaster;
    OCSystemBarListener* added;
};

TEST(SystemBar, BroadcastsReachTheListenersInInsertionOrderWithTheirArguments) {
    Log log;
    Recorder l1("L1", log), l2("L2", log), l3("L3", log);
    UndoOnly quiet;
    OCSystemBarBroadcaster bar;
    for (OCSystemBarListener* l : std::initializer_list<OCSystemBarListener*>{&l1, &l2, &l3, &quiet}) bar.insert(l);
    bar.Broadcast_ExecuteCopy();
    bar.Broadcast_ExecuteUndo(3);
    bar.Broadcast_ExecuteLoadPreset(OCPoint2D<short>(120, 16));
    const OCFixedString<31> command("Meters");
    bar.Broadcast_ExecutePluginSpecific(command);
    EXPECT_EQ(log, (Log{"L1:copy", "L2:copy", "L3:copy", "L1:undo 3", "L2:undo 3", "L3:undo 3", "L1:load 120,16",
                        "L2:load 120,16", "L3:load 120,16", "L1:specific Meters", "L2:specific Meters",
                        "L3:specific Meters"}));
    // Equal addresses show that the first and the last recorder received the caller's own string,
    // with no copy made on the way.
    EXPECT_EQ(l1.lastText, &command);
    EXPECT_EQ(l3.lastText, &command);
    EXPECT_EQ(quiet.undos, 1);
    // Every other command reaches the defaults, which do nothing.
    bar.Broadcast_ExecuteAbout();
    bar.Broadcast_ExecuteHelp();
    bar.Broadcast_ExecuteSavePreset(OCPoint2D<short>());
    bar.Broadcast_ExecuteNextPreset();
    bar.Broadcast_ExecutePrevPreset();
    bar.Broadcast_ExecuteRedo(1);
    bar.Broadcast_ExecuteSwitch();
    bar.Broadcast_ExecuteRenameSetup();
    bar.Broadcast_ExecuteReset();
    // Four commands times three recorders make 12 entries; the undo-only listener writes none. The
    // count must still be 12 after the nine commands above, which no listener here overrides.
    EXPECT_EQ(log.size(), 12u);
    OCSystemBarBroadcaster().Broadcast_ExecuteCopy();  // no listeners: nothing happens
}

TEST(SystemBar, AListenerInsertedTwiceIsCalledTwice) {
    Log log;
    Recorder l1("L1", log);
    OCSystemBarBroadcaster bar;
    bar.insert(&l1);
    bar.insert(&l1);
    bar.Broadcast_ExecuteCopy();
    EXPECT_EQ(log, (Log{"L1:copy", "L1:copy"}));
}

TEST(SystemBar, AListenerInsertedDuringABroadcastIsReachedInTheSameOne) {
    Log log;
    OCSystemBarBroadcaster bar;
    Recorder l1("L1", log), l3("L3", log), l4("L4", log);
    Inserter l2("L2", log, bar, &l4);
    bar.insert(&l1);
    bar.insert(&l2);
    bar.insert(&l3);
    bar.Broadcast_ExecuteCopy();
    // L4 comes last because insertion appends. The broadcast has to look at the current end of the
    // list and not at one taken when it began, or L4 would be missing.
    EXPECT_EQ(log, (Log{"L1:copy", "L2:copy", "L3:copy", "L4:copy"}));
}

TEST(SystemBar, CopiesAndAssignmentsShareTheListenersButNotTheList) {
    Log log;
    Recorder l1("L1", log), l2("L2", log), l3("L3", log);
    OCSystemBarBroadcaster source;
    source.insert(&l1);
    source.insert(&l2);
    OCSystemBarBroadcaster copy(source);
    copy.insert(&l3);
    // L3 went into the copy after copying, so the source still calls two listeners and the copy
    // calls three. A shared list would give L3 in both runs.
    source.Broadcast_ExecuteCopy();
    copy.Broadcast_ExecuteCopy();
    EXPECT_EQ(log, (Log{"L1:copy", "L2:copy", "L1:copy", "L2:copy", "L3:copy"}));
    log.clear();
    OCSystemBarBroadcaster assigned;
    assigned.insert(&l3);
    // Assignment replaces the old list, so L3 is no longer called. The assignment to itself that
    // follows must keep both listeners and must not clear the list before reading it.
    assigned = source;
    assigned = assigned;
    assigned.Broadcast_ExecuteCopy();
    EXPECT_EQ(log, (Log{"L1:copy", "L2:copy"}));
}

// The listeners outlive the broadcaster, also when it is destroyed through its base.
TEST(SystemBar, DestroyingABroadcasterLeavesItsListenersAlive) {
    Log log;
    auto listener = std::make_unique<Recorder>("L1", log);
    {
        auto bar = std::make_unique<OCSystemBarBroadcaster>();
        bar->insert(listener.get());
        // The second insertion matters at the end of the scope: a broadcaster that owned its
        // listeners would delete this one twice, and the unique_ptr would then do so again.
        bar->insert(listener.get());
    }
    listener->System_ExecuteCopy();
    EXPECT_EQ(log, (Log{"L1:copy"}));
    // The listener base can be created, copied and assigned on its own, so it has no pure virtual
    // commands.
    OCSystemBarListener a;
    OCSystemBarListener b(a);
    b = a;
}

}  // namespace
