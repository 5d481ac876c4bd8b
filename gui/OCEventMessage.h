// The host system's message inside an event: an opaque reference, zero for none. The record owns
// nothing, so assigning or destroying it never releases the message; a copy starts empty.
#pragma once

#include "OrvantaExport.h"

class OR_EXPORT OCEventMessage {
public:
    OCEventMessage();
    OCEventMessage(const OCEventMessage&) : reference(nullptr) {}
    // Framework: takes over the source's reference.
    OCEventMessage& operator=(const OCEventMessage& other);
    ~OCEventMessage();

    // Framework: the reference itself.
    void* GetReference() const;
    void SetReference(void* message);

private:
    void* reference;  // the host's message; not owned
};

static_assert(sizeof(OCEventMessage) == 4, "one reference");
