// The host's message inside an event. The record owns nothing: passing the reference on and
// destroying the record leave the message alone.
#include "OCEventMessage.h"

OCEventMessage::OCEventMessage() : reference(nullptr) {}

OCEventMessage& OCEventMessage::operator=(const OCEventMessage& other) {
    reference = other.reference;
    return *this;
}

OCEventMessage::~OCEventMessage() {}
void* OCEventMessage::GetReference() const { return reference; }
void OCEventMessage::SetReference(void* message) { reference = message; }
