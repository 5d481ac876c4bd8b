// A bitmap of the editor layout: a name, a resource ID (-1 for none), a bounding rectangle, a
// position and a reference to the loaded image. The reference is shared, never owned: copies
// point at the same loaded image, and the graphic manager that loaded it keeps the image data.
#pragma once

#include "CXMLable.h"
#include "OCFixedString.h"
#include "OCPoint2D.h"
#include "OURect.h"
#include "OrvantaExport.h"

class OR_EXPORT CORImage : public CXMLable {
public:
    CORImage();
    explicit CORImage(short resID);
    // The name up to the source's first NUL; the other fields as they are.
    CORImage(const CORImage& other)
        : CXMLable(),
          name(),
          resourceID(other.resourceID),
          boundRect(other.boundRect),
          position(other.position),
          imageRef(other.imageRef) {
        name.append(other.name.c_str());
    }
    CORImage& operator=(const CORImage& other) {
        name = other.name;
        resourceID = other.resourceID;
        boundRect = other.boundRect;
        position = other.position;
        imageRef = other.imageRef;
        return *this;
    }

    // ---- framework operations, in the order of the virtual table ----
    ~CORImage() override;
    void ReadFromXML(const orXML::CXMLElement* const element) override;
    orXML::CXMLElement* WriteToXML(orXML::CXMLElement* element) const override;

    bool IsValid() const { return resourceID != -1; }
    bool IsTextureLoaded() const { return imageRef != nullptr; }
    void SetResID(short id) { resourceID = id; }
    short GetResID() const { return resourceID; }
    OCPoint2D<short> GetPosition() const { return position; }
    OURect<short> GetBoundRect() const { return boundRect; }
    void SetImageRef(void* ref) { imageRef = ref; }
    void* GetImageRef() const { return imageRef; }

    // Framework: the rest of the record, for the layout reader and the graphic manager.
    const OCFixedString<63>& GetName() const;
    void SetName(const char* text);
    void SetBoundRect(const OURect<short>& rect);
    void SetPosition(const OCPoint2D<short>& point);

protected:
    OCFixedString<63> name;
    short resourceID;  // -1: no image
    OURect<short> boundRect;
    OCPoint2D<short> position;
    void* imageRef;  // the loaded image; null while none is loaded; not owned
};

static_assert(sizeof(CORImage) == 100, "table pointer, name, resource ID, rectangle, position, reference");
