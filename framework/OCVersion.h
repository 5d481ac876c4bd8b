// A version number of four parts: major, minor, revision and internal stage.
#pragma once

#include "CXMLable.h"
#include "OrvantaExport.h"

class OR_EXPORT OCVersion : public CXMLable {
public:
    OCVersion(unsigned majorNumber = 0, unsigned minorNumber = 0, unsigned revisionNumber = 0,
              unsigned stageNumber = 0);
    ~OCVersion() override {}

    // The framework's; a version has no XML form of its own.
    void ReadFromXML(const orXML::CXMLElement* const element) override;
    orXML::CXMLElement* WriteToXML(orXML::CXMLElement* element) const override;

    unsigned long& Major() { return major; }
    unsigned long& Minor() { return minor; }
    unsigned long& Revision() { return revision; }
    unsigned long& InternalStage() { return internalStage; }
    unsigned long Major() const { return major; }
    unsigned long Minor() const { return minor; }
    unsigned long Revision() const { return revision; }
    unsigned long InternalStage() const { return internalStage; }

private:
    unsigned long major;
    unsigned long minor;
    unsigned long revision;
    unsigned long internalStage;
};

static_assert(sizeof(OCVersion) == 20, "the interface pointer and four 32-bit numbers");
