// The editor's graphic manager: draws with cairo into the back buffer of the editor's own window
// (OrvantaBufferedWindow), never into a shared context. It owns the pictures it loads, one
// decoded image per resource ID, and hands each CORImage a reference to it.
#pragma once

#include "CGraphicManagerAbs.h"
#include "OrvantaImage.h"
#include "OrvantaPainter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class OrvantaBufferedWindow;

class OR_EXPORT OrvantaCairoGraphicManager : public CGraphicManagerAbs {
public:
    OrvantaCairoGraphicManager();
    ~OrvantaCairoGraphicManager() override;

    // Binds the manager to a window that keeps a back buffer; other windows are refused.
    long Initialize(OCWindow* target) override;
    void Terminate() override;
    long LoadImage(CORImage& image, OTResContainerType* resources) override;
    void SetClipRect(const OURect<short>& rect) override;
    void DrawImage(const CORImage& image, const OCPoint2D<short>& at) override;
    void FillRect(const OURect<short>& rect, unsigned long rgb) override;
    void DrawText(const OCFixedStringBase& text, const OURect<short>& rect, const OCFontInfo& font,
                  unsigned long rgb) override;

    // One line of text in `box`, aligned as asked and vertically centred, as DrawText draws it.
    void DrawAlignedText(const std::string& text, const OURect<short>& box, const OCFontInfo& font, unsigned long rgb,
                         OrvantaTextAlign align);

    // A drawing pass: everything drawn until EndDraw lands inside `areas` (editor coordinates),
    // with the editor's top-left corner at `origin` in the window. EndDraw shows the areas.
    bool BeginDraw(const std::vector<OURect<short>>& areas, OCPoint2D<short> origin);
    void EndDraw();

    // The decoded picture of a loaded image, or null.
    const OrvantaImage* ImageOf(const CORImage& image) const;
    // The decoded picture of a resource ID, when loaded.
    const OrvantaImage* ImageByID(short resourceID) const;
    std::size_t NumLoadedImages() const { return images_.size(); }

protected:
    bool IsValidSelf() const override { return true; }

private:
    std::map<short, std::unique_ptr<OrvantaImage>> images_;
    OrvantaBufferedWindow* buffered_ = nullptr;
    std::unique_ptr<OrvantaPainter> painter_;
    std::vector<OURect<short>> areas_;
    OCPoint2D<short> origin_;
};
