// Whether the mouse hovers over a control, and since when: the current and previous hover state.
#pragma once

#include "OrvantaExport.h"

class OR_EXPORT OCMouseHover {
public:
    OCMouseHover();
    OCMouseHover(const OCMouseHover& other)
        : hoverTime(other.hoverTime),
          hoverState(other.hoverState),
          previousHoverState(other.previousHoverState),
          measureTime(other.measureTime) {}
    OCMouseHover& operator=(const OCMouseHover& other) {
        hoverTime = other.hoverTime;
        hoverState = other.hoverState;
        previousHoverState = other.previousHoverState;
        measureTime = other.measureTime;
        return *this;
    }
    virtual ~OCMouseHover() {}

    void SetMeasureTime(bool on) { measureTime = on; }
    // Framework: the current hover state (0: the mouse is elsewhere).
    long GetHoverState() const;

protected:
    // Shifts the current state into the previous one on every call, even an unchanged one.
    void setHoverState(long state) {
        previousHoverState = hoverState;
        hoverState = state;
    }

    unsigned long hoverTime;  // framework state: when the hover began
    long hoverState;
    long previousHoverState;
    bool measureTime;  // whether hover time is measured
};

static_assert(sizeof(OCMouseHover) == 20, "table pointer, three 32-bit words and the flag");
