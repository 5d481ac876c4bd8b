// The framework's half of an image vector. The images belong to whoever made them.
#include "CORImagesVector.h"

CORImagesVector::CORImagesVector() : defaultIndex(0) {}
CORImagesVector::~CORImagesVector() {}
void CORImagesVector::ReadFromXML(const orXML::CXMLElement* const) {}
orXML::CXMLElement* CORImagesVector::WriteToXML(orXML::CXMLElement* element) const { return element; }
bool CORImagesVector::IsValidSelf() const { return true; }

void CORImagesVector::AddImage(CORImage* image) { images.push_back(image); }
unsigned long CORImagesVector::GetNumImages() const { return static_cast<unsigned long>(images.size()); }

CORImage* CORImagesVector::GetImage(unsigned long index) const {
    return index < images.size() ? images[index] : nullptr;
}
