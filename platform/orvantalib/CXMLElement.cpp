// The framework's XML element: the tree operations. Parsing and writing documents are in
// OrvantaXMLDocument.cpp.
#include "CXMLElement.h"

#include <cstring>
#include <memory>

namespace orXML {

CXMLElement::CXMLElement() : flag(0) {}

// Goes through the setters, so a null name or text gives an empty one.
CXMLElement::CXMLElement(const char* elementName, const char* elementText) : flag(0) {
    SetName(elementName);
    SetText(elementText);
}

// Copies the whole subtree, since copying each child runs this constructor again. No node is
// shared with `other`.
CXMLElement::CXMLElement(const CXMLElement& other)
    : name(other.name),
      text(other.text),
      flag(other.flag),
      attributes(other.attributes),
      attributeString(other.attributeString) {
    // With the room reserved, push_back does not reallocate, so it cannot throw and lose a child
    // just made.
    children.reserve(other.children.size());
    for (const CXMLElement* child : other.children) children.push_back(new CXMLElement(*child));
}

CXMLElement& CXMLElement::operator=(const CXMLElement& other) {
    if (&other == this) return *this;
    CXMLElement copy(other);  // copy first: `other` may be one of our own descendants
    RemoveChildren();
    // Taken from `copy`, because RemoveChildren may already have destroyed `other`.
    name = copy.name;
    text.swap(copy.text);
    flag = copy.flag;
    attributes.swap(copy.attributes);
    attributeString.swap(copy.attributeString);
    children.swap(copy.children);
    return *this;
}

CXMLElement::~CXMLElement() { RemoveChildren(); }

void CXMLElement::SetName(const char* elementName) {
    name.clear();
    if (elementName != nullptr) name.append(elementName);
}

void CXMLElement::SetText(const char* elementText) {
    if (elementText == nullptr)
        text.clear();
    else
        text.assign(elementText);
}

void CXMLElement::SetText(const std::string& elementText) { text = elementText; }

// The result points into the attribute list, so a later SetAttribute that adds an entry can leave
// it dangling. The name must match exactly, case included.
const std::string* CXMLElement::FindAttribute(const char* attributeName) const {
    if (attributeName == nullptr) return nullptr;
    for (const Attribute& attribute : attributes)
        if (attribute.first == attributeName) return &attribute.second;
    return nullptr;
}

// An existing attribute keeps its place in the order and a new one goes to the end. A null or
// empty name is ignored, and a null value is stored as empty text.
void CXMLElement::SetAttribute(const char* attributeName, const char* value) {
    if (attributeName == nullptr || *attributeName == '\0') return;
    const char* newValue = value != nullptr ? value : "";
    bool replaced = false;
    for (Attribute& attribute : attributes) {
        if (attribute.first == attributeName) {
            attribute.second = newValue;
            replaced = true;
            break;
        }
    }
    if (!replaced) attributes.emplace_back(attributeName, newValue);
    // attributeString is derived from the list, so each change to an attribute has to rebuild it.
    RebuildAttribString();
}

CXMLElement* CXMLElement::GetChild(unsigned long index) { return index < children.size() ? children[index] : nullptr; }

const CXMLElement* CXMLElement::GetChild(unsigned long index) const {
    return index < children.size() ? children[index] : nullptr;
}

CXMLElement* CXMLElement::FindChild(const char* childName) {
    return const_cast<CXMLElement*>(static_cast<const CXMLElement*>(this)->FindChild(childName));
}

// Looks at direct children only and returns the first of that name, or null.
const CXMLElement* CXMLElement::FindChild(const char* childName) const {
    if (childName == nullptr) return nullptr;
    for (const CXMLElement* child : children)
        if (std::strcmp(child->name.c_str(), childName) == 0) return child;
    return nullptr;
}

CXMLElement* CXMLElement::AddChild(const CXMLElement& child) {
    // The unique_ptr holds the copy while push_back may throw, and gives it up only once the list
    // has it. As the copy is made first, an element can even be added to itself.
    auto owned = std::make_unique<CXMLElement>(child);
    children.push_back(owned.get());
    return owned.release();
}

// The new child belongs to this element. The caller may fill it through the returned pointer but
// must not delete it.
CXMLElement* CXMLElement::AddChild(const char* childName) {
    auto owned = std::make_unique<CXMLElement>(childName, "");
    children.push_back(owned.get());
    return owned.release();
}

// Each child's destructor calls this in turn, so the whole subtree goes.
void CXMLElement::RemoveChildren() {
    for (CXMLElement* child : children) delete child;
    children.clear();
}

// Later children move down by one: after removing index 1 of four, the former index 2 is found at
// 1. An index past the end is ignored.
void CXMLElement::RemoveChild(unsigned long index) {
    if (index >= children.size()) return;
    delete children[index];
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
}

// Joins the attributes in list order with single spaces, for example a="1" b="2".
void CXMLElement::RebuildAttribString() {
    attributeString.clear();
    for (const Attribute& attribute : attributes) {
        if (!attributeString.empty()) attributeString += ' ';
        attributeString += attribute.first;
        attributeString += "=\"";
        attributeString += attribute.second;
        attributeString += '"';
    }
}

}  // namespace orXML
