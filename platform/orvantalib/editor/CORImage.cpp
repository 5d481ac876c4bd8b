// The framework's half of an editor image. The image data behind imageRef belongs to the graphic
// manager that loaded it, so nothing here frees it.
#include "CORImage.h"

#include <string>

#include "CXMLElement.h"
#include "OrvantaXMLValues.h"

CORImage::CORImage() : resourceID(-1), imageRef(nullptr) {}
CORImage::CORImage(short resID) : resourceID(resID), imageRef(nullptr) {}
CORImage::~CORImage() {}

// <Image ResID="5501" Type="Idle"/>: the resource ID and the role as the name. A missing or
// unreadable ID leaves the image without one.
void CORImage::ReadFromXML(const orXML::CXMLElement* const element) {
    if (element == nullptr) return;
    long id = -1;
    const std::string* text = element->FindAttribute("ResID");
    if (text != nullptr && orXML::ParseLong(*text, id) && id >= 0 && id <= 32767)
        resourceID = static_cast<short>(id);
    else
        resourceID = -1;
    const std::string* type = element->FindAttribute("Type");
    name.clear();
    if (type != nullptr) name.append(type->c_str());
}

orXML::CXMLElement* CORImage::WriteToXML(orXML::CXMLElement* element) const {
    if (element == nullptr) return nullptr;
    element->SetAttribute("ResID", std::to_string(resourceID).c_str());
    if (!name.empty()) element->SetAttribute("Type", name.c_str());
    return element;
}

const OCFixedString<63>& CORImage::GetName() const { return name; }

void CORImage::SetName(const char* text) {
    name.clear();
    name.append(text);
}

void CORImage::SetBoundRect(const OURect<short>& rect) { boundRect = rect; }
void CORImage::SetPosition(const OCPoint2D<short>& point) { position = point; }
