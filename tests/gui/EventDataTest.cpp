// Event records, fonts and line patterns: what copying and assignment keep, and the message that
// a copy leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "OCEventData.h"
#include "OCEventMessage.h"
#include "OCFontInfo.h"

namespace {

// Builds the source record for the copy and assignment tests, giving a chosen value to each field
// that they read back. The record holds only the pointer passed in, so the caller's variable must
// outlive it. One named local is returned on a single path, so that it can be built in the
// caller's object; a copy made here would leave the message behind.
OCEventData EventWithMessage(void* message) {
    OCEventData event;
    event.SetControlID(12);
    const short command = -3;
    event.SetCommand(command);
    event.SetModalWindowOnMouseDownFlag(true);
    event.SetMouseLocation(OCPoint2D<short>(50, 120));
    event.SetKeyModifier(OCEventData::eModifierOption, true);
    event.SetKeyCode(0x10001);
    OCEventMessage held;
    held.SetReference(message);
    event.SetSystemMsg(held);
    return event;
}

TEST(EventData, ACopyKeepsEveryValueButStartsWithoutAMessage) {
    int message = 0;
    OCEventData source = EventWithMessage(&message);
    OCEventData copy(source);
    EXPECT_EQ(copy.GetControlID(), 12);
    EXPECT_EQ(copy.GetCommand(), -3);
    EXPECT_TRUE(copy.GetModalWindowOnMouseDownFlag());
    EXPECT_EQ(copy.GetMouseLocation(), OCPoint2D<short>(50, 120));
    EXPECT_TRUE(copy.GetKeyModifiers()[OCEventData::eModifierOption]);
    // A modifier that was never set is checked too, so a copy that switched every modifier on
    // would fail.
    EXPECT_FALSE(copy.GetKeyModifiers()[OCEventData::eModifierShift]);
    EXPECT_EQ(copy.GetKeyCode(), 0x10001);
    EXPECT_EQ(copy.GetSystemMsg()->GetReference(), nullptr);
    // The source still refers to the message: copying neither clears it nor moves it into the
    // copy.
    EXPECT_EQ(source.GetSystemMsg()->GetReference(), &message);
}

// The message is never owned, so passing it on by assignment leaves one reference in each record
// and destroying both releases nothing (the sanitizers would see a second release).
TEST(EventData, AssignmentPassesTheMessageOnThroughTheMessagesAssignment) {
    int message = 0;
    OCEventData source = EventWithMessage(&message);
    OCEventData target;
    target = source;
    EXPECT_EQ(target.GetSystemMsg()->GetReference(), &message);
    EXPECT_EQ(target.GetControlID(), 12);
    EXPECT_EQ(target.GetMouseLocation(), OCPoint2D<short>(50, 120));
    EXPECT_EQ(target.GetKeyCode(), 0x10001);
    // Self-assignment must keep the reference; an assignment that cleared the target before
    // reading the source would lose it here.
    target = target;
    EXPECT_EQ(target.GetSystemMsg()->GetReference(), &message);
}

TEST(EventData, TheMessageLivesInsideTheRecord) {
    OCEventData event;
    int message = 0;
    event.GetSystemMsg()->SetReference(&message);
    EXPECT_EQ(event.GetSystemMsg()->GetReference(), &message);
    // Two calls return the same address, so a caller edits the record's own message and not a
    // temporary.
    EXPECT_EQ(event.GetSystemMsg(), event.GetSystemMsg());
    OCEventMessage copied(*event.GetSystemMsg());
    EXPECT_EQ(copied.GetReference(), nullptr);
}

TEST(FontInfo, CopiesKeepA63CharacterNameAndTheValues) {
    const std::string name(63, 'F');
    OCFontInfo font;
    font.SetFont(11, name.c_str(), 3, 2);
    OCFontInfo copy(font);
    OCFontInfo assigned;
    assigned = font;
    // Copy construction and assignment are separate paths, so both results are checked against the
    // same name and size.
    for (const OCFontInfo* f : {&copy, &assigned}) {
        EXPECT_EQ(std::string(f->GetFontName().c_str()), name);
        EXPECT_EQ(f->GetFontSize(), 11);
    }
}

}  // namespace
