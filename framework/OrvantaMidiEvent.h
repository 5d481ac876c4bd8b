// One MIDI event as the host hands it to the algorithm: time stamp, event type and four data
// bytes, with two words of the framework's own.
#pragma once

#include "OrvantaExport.h"

namespace orMIDI {

class OR_EXPORT OrvantaMidiEvent {
public:
    OrvantaMidiEvent();
    OrvantaMidiEvent(unsigned long stamp, unsigned long type, const unsigned char (&data)[4]);
    OrvantaMidiEvent(const OrvantaMidiEvent& other);
    virtual ~OrvantaMidiEvent();

    // Copies the four words and the data bytes; the target keeps its own data storage.
    OrvantaMidiEvent& operator=(const OrvantaMidiEvent& other) {
        status = other.status;
        timeStamp = other.timeStamp;
        eventType = other.eventType;
        port = other.port;
        for (int i = 0; i < 4; ++i) eventData[i] = other.eventData[i];
        return *this;
    }

    virtual unsigned char* GetEventData() { return eventData; }
    // Always 4, also for messages with fewer data bytes.
    virtual unsigned long GetEventDataLength() { return 4; }
    unsigned long GetTimeStamp() const { return timeStamp; }
    unsigned long GetMidiEventType() const { return eventType; }

private:
    long status;  // the framework's event state
    unsigned long timeStamp;
    unsigned long eventType;
    long port;  // the framework's event state
    unsigned char eventData[4];
};

static_assert(sizeof(OrvantaMidiEvent) == 24, "the virtual table pointer, four words, four bytes");

}  // namespace orMIDI
