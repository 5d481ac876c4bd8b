// The framework's four-part version number.
#include "OCVersion.h"

// Assigned in the body: the C library may define function-like macros named major and minor.
OCVersion::OCVersion(unsigned majorNumber, unsigned minorNumber, unsigned revisionNumber, unsigned stageNumber) {
    this->major = majorNumber;
    this->minor = minorNumber;
    revision = revisionNumber;
    internalStage = stageNumber;
}

// Out of line, so that the version's virtual table lives here, with its construction. Reading
// takes nothing and writing adds nothing.
void OCVersion::ReadFromXML(const orXML::CXMLElement* const) {}

orXML::CXMLElement* OCVersion::WriteToXML(orXML::CXMLElement* element) const { return element; }
