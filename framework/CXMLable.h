// The interface of every record that reads itself from an element of the framework's XML tree and
// writes itself back. It has no state; the defaults read nothing and write nothing.
#pragma once

#include "OrvantaExport.h"

namespace orXML {
class CXMLElement;
}

class OR_EXPORT CXMLable {
public:
    CXMLable() {}
    CXMLable(const CXMLable&) {}
    CXMLable& operator=(const CXMLable&) { return *this; }
    virtual ~CXMLable() {}

    virtual void ReadFromXML(const orXML::CXMLElement* const) {}
    // Returns the element it was given (null stays null).
    virtual orXML::CXMLElement* WriteToXML(orXML::CXMLElement* element) const { return element; }
};
