// One editor input event, as the framework hands it to a control: the mouse location and
// buttons, the control and command it concerns, the key and wheel state, the key-modifier flags,
// the host system's message and whether a modal window opens on mouse-down.
#pragma once

#include "OCEventMessage.h"
#include "OCPoint2D.h"
#include "OrvantaExport.h"

class OR_EXPORT OCEventData {
public:
    // Positions in the key-modifier flags that GetKeyModifiers answers.
    enum EKeyModifier : int {
        eModifierShift = 0,
        eModifierControl = 1,
        eModifierOption = 2,   // Alt
        eModifierCommand = 3,  // the system key
        eModifierCapsLock = 4,
        eNumKeyModifiers = 8,
    };

    OCEventData();
    // Every field but the message, which starts empty.
    OCEventData(const OCEventData& other)
        : mouseX(other.mouseX),
          mouseY(other.mouseY),
          mouseButton(other.mouseButton),
          clickCount(other.clickCount),
          controlID(other.controlID),
          command(other.command),
          eventType(other.eventType),
          keyCode(other.keyCode),
          character(other.character),
          wheelDeltaX(other.wheelDeltaX),
          wheelDeltaY(other.wheelDeltaY),
          timeStamp(other.timeStamp),
          systemMsg(other.systemMsg),
          modalWindowOnMouseDown(other.modalWindowOnMouseDown),
          sequence(other.sequence) {
        for (int i = 0; i < eNumKeyModifiers; ++i) keyModifiers[i] = other.keyModifiers[i];
        hostWords[0] = other.hostWords[0];
        hostWords[1] = other.hostWords[1];
    }
    OCEventData& operator=(const OCEventData& other) {
        mouseX = other.mouseX;
        mouseY = other.mouseY;
        mouseButton = other.mouseButton;
        clickCount = other.clickCount;
        controlID = other.controlID;
        command = other.command;
        eventType = other.eventType;
        keyCode = other.keyCode;
        character = other.character;
        wheelDeltaX = other.wheelDeltaX;
        wheelDeltaY = other.wheelDeltaY;
        timeStamp = other.timeStamp;
        for (int i = 0; i < eNumKeyModifiers; ++i) keyModifiers[i] = other.keyModifiers[i];
        hostWords[0] = other.hostWords[0];
        hostWords[1] = other.hostWords[1];
        systemMsg = other.systemMsg;
        modalWindowOnMouseDown = other.modalWindowOnMouseDown;
        sequence = other.sequence;
        return *this;
    }
    virtual ~OCEventData();

    void SetControlID(short id) { controlID = id; }
    short GetControlID() { return controlID; }
    void SetCommand(const short& value) { command = value; }
    short GetCommand() { return command; }
    void SetSystemMsg(const OCEventMessage& message) { systemMsg = message; }
    OCEventMessage* GetSystemMsg() { return &systemMsg; }
    void SetModalWindowOnMouseDownFlag(bool on) { modalWindowOnMouseDown = on; }
    bool GetModalWindowOnMouseDownFlag() { return modalWindowOnMouseDown; }

    // ---- framework ----
    OCPoint2D<short> GetMouseLocation() const;
    void SetMouseLocation(const OCPoint2D<short>& point);
    // The eNumKeyModifiers flags, indexed by EKeyModifier.
    bool* GetKeyModifiers();
    void SetKeyModifier(EKeyModifier modifier, bool down);
    void ClearKeyModifiers();
    // The key of a key event, as the host's event gives it (0 for other events).
    long GetKeyCode() const;
    void SetKeyCode(long key);

private:
    short mouseX;  // the mouse location in editor coordinates
    short mouseY;
    short mouseButton;  // framework state
    short clickCount;   // framework state
    short controlID;
    short command;
    long eventType;           // framework state
    long keyCode;             // the key of a key event
    long character;           // framework state
    long wheelDeltaX;         // framework state
    long wheelDeltaY;         // framework state
    unsigned long timeStamp;  // framework state
    bool keyModifiers[eNumKeyModifiers];
    long hostWords[2];  // framework state: the host's words of the event
    OCEventMessage systemMsg;
    bool modalWindowOnMouseDown;
    unsigned long sequence;  // framework state
};

static_assert(sizeof(OCEventData) == 68,
              "table pointer, four 16-bit words, two IDs, six words, eight flags, "
              "two words, the message, the flag and the last word");
