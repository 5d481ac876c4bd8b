// Links of a selectable control to its four neighbours, for moving the selection by keyboard.
// The links are not owned: clearing or copying them never touches the neighbours.
#pragma once

#include "OrvantaExport.h"

template <class T>
class OR_EXPORT OCNeighborable {
public:
    OCNeighborable() : neighbors{} {}
    OCNeighborable(const OCNeighborable& other) {
        for (int i = 0; i < 4; ++i) neighbors[i] = other.neighbors[i];
    }
    OCNeighborable& operator=(const OCNeighborable& other) {
        for (int i = 0; i < 4; ++i) neighbors[i] = other.neighbors[i];
        return *this;
    }
    virtual ~OCNeighborable() {}

    virtual void Reset() {
        for (int i = 0; i < 4; ++i) neighbors[i] = T();
    }

protected:
    T neighbors[4];  // not owned; the order of the four directions is the framework's
};
