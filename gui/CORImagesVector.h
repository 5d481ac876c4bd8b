// A list of images by pointer, as a control keeps its state images. The vector neither owns nor
// frees the images: copies share them, and whoever made them (the editor's image container)
// keeps them alive.
#pragma once

#include <vector>

#include "CXMLable.h"
#include "OUValidatable.h"
#include "OrvantaExport.h"

class CORImage;

class OR_EXPORT CORImagesVector : public CXMLable, public OUValidatable {
public:
    CORImagesVector();
    CORImagesVector(const CORImagesVector& other)
        : CXMLable(), OUValidatable(other), defaultIndex(other.defaultIndex), images(other.images) {}
    CORImagesVector& operator=(const CORImagesVector& other) {
        OUValidatable::operator=(other);
        defaultIndex = other.defaultIndex;
        images = other.images;
        return *this;
    }

    // ---- framework operations ----
    ~CORImagesVector() override;
    void ReadFromXML(const orXML::CXMLElement* const element) override;
    orXML::CXMLElement* WriteToXML(orXML::CXMLElement* element) const override;

    bool empty() const { return images.empty(); }

    // Framework: appending and reading the pointers.
    void AddImage(CORImage* image);
    unsigned long GetNumImages() const;
    CORImage* GetImage(unsigned long index) const;  // null past the end

protected:
    bool IsValidSelf() const override;

    short defaultIndex;             // framework state
    std::vector<CORImage*> images;  // not owned
};

static_assert(sizeof(CORImagesVector) == 28, "two table pointers, error code, 16-bit value, vector");
