// The framework's half of an editor event.
#include "OCEventData.h"

OCEventData::OCEventData()
    : mouseX(0),
      mouseY(0),
      mouseButton(0),
      clickCount(0),
      controlID(0),
      command(0),
      eventType(0),
      keyCode(0),
      character(0),
      wheelDeltaX(0),
      wheelDeltaY(0),
      timeStamp(0),
      keyModifiers{},
      hostWords{},
      modalWindowOnMouseDown(false),
      sequence(0) {}

OCEventData::~OCEventData() {}

OCPoint2D<short> OCEventData::GetMouseLocation() const { return OCPoint2D<short>(mouseX, mouseY); }

void OCEventData::SetMouseLocation(const OCPoint2D<short>& point) {
    mouseX = point.x;
    mouseY = point.y;
}

// Hands out the event's own array, not a copy: writes through the pointer change the event, and it
// is valid only as long as the event lives.
bool* OCEventData::GetKeyModifiers() { return keyModifiers; }

void OCEventData::SetKeyModifier(EKeyModifier modifier, bool down) {
    // The modifier is used as an array index, so a value outside the enumeration's range is
    // dropped rather than written.
    if (modifier >= 0 && modifier < eNumKeyModifiers) keyModifiers[modifier] = down;
}

void OCEventData::ClearKeyModifiers() {
    for (bool& flag : keyModifiers) flag = false;
}

long OCEventData::GetKeyCode() const { return keyCode; }
void OCEventData::SetKeyCode(long key) { keyCode = key; }
