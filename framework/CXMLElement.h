// The framework's XML tree: an element with a name, attributes in document order, a text and
// child elements that it owns. Copies are deep. The framework parses documents into such trees and
// writes them back; the records of the framework read themselves from an element (CXMLable).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "OCFixedString.h"
#include "OrvantaExport.h"

namespace orXML {

class OR_EXPORT CXMLElement {
public:
    using Attribute = std::pair<std::string, std::string>;  // name, value

    CXMLElement();
    CXMLElement(const char* elementName, const char* elementText);
    CXMLElement(const CXMLElement& other);
    CXMLElement& operator=(const CXMLElement& other);
    ~CXMLElement();

    OR_INTERNAL const OCFixedString<127>& GetName() const { return name; }
    void SetName(const char* elementName);
    OR_INTERNAL const std::string& GetText() const { return text; }
    void SetText(const char* elementText);
    void SetText(const std::string& elementText);
    OR_INTERNAL unsigned char GetFlag() const { return flag; }
    OR_INTERNAL void SetFlag(unsigned char value) { flag = value; }

    // The attributes in document order. A name occurs at most once; setting an existing one
    // replaces its value in place.
    OR_INTERNAL const std::vector<Attribute>& GetAttributes() const { return attributes; }
    // The value of the named attribute, or null when the element has none of that name.
    const std::string* FindAttribute(const char* attributeName) const;
    void SetAttribute(const char* attributeName, const char* value);
    // The attributes as one text, `name="value"` pairs separated by single blanks, in order.
    void GetAttribString(std::string& out) const { out = attributeString; }

    OR_INTERNAL unsigned long GetNumChildren() const { return static_cast<unsigned long>(children.size()); }
    CXMLElement* GetChild(unsigned long index);
    const CXMLElement* GetChild(unsigned long index) const;
    // The first child of that name, or null.
    CXMLElement* FindChild(const char* childName);
    const CXMLElement* FindChild(const char* childName) const;
    // Appends a copy of the element (or a new empty element of that name) and returns it; the
    // returned pointer stays valid until the child list changes again.
    CXMLElement* AddChild(const CXMLElement& child);
    CXMLElement* AddChild(const char* childName);
    void RemoveChildren();
    // Deletes the child at the index and closes the gap: the children behind it move up one
    // place. An index past the end changes nothing.
    void RemoveChild(unsigned long index);

private:
    void RebuildAttribString();

    OCFixedString<127> name;
    std::string text;
    unsigned char flag;  // one byte of the framework's per element
    std::vector<Attribute> attributes;
    std::string attributeString;         // the attributes as one text, kept in step
    std::vector<CXMLElement*> children;  // owned
};

}  // namespace orXML
