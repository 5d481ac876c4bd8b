// The framework's construction and destruction of MIDI events.
#include "OrvantaMidiEvent.h"

namespace orMIDI {

OrvantaMidiEvent::OrvantaMidiEvent() : status(0), timeStamp(0), eventType(0), port(0), eventData{0, 0, 0, 0} {}

OrvantaMidiEvent::OrvantaMidiEvent(unsigned long stamp, unsigned long type, const unsigned char (&data)[4])
    : status(0), timeStamp(stamp), eventType(type), port(0), eventData{data[0], data[1], data[2], data[3]} {}

OrvantaMidiEvent::OrvantaMidiEvent(const OrvantaMidiEvent& other)
    : status(other.status),
      timeStamp(other.timeStamp),
      eventType(other.eventType),
      port(other.port),
      eventData{other.eventData[0], other.eventData[1], other.eventData[2], other.eventData[3]} {}

// Out of line, so that the event's virtual table lives here, with its construction.
OrvantaMidiEvent::~OrvantaMidiEvent() {}

}  // namespace orMIDI
