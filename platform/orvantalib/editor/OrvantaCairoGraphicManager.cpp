/*
 * Draws into a window's back buffer in passes: BeginDraw makes a painter for the given areas, the
 * drawing calls go through it, and EndDraw drops it and presents those areas. Outside a pass
 * painter_ is null and drawing calls do nothing. Pictures are decoded once per resource ID and
 * kept across passes and across Terminate, since CORImage objects hold plain pointers to them.
 */
#include "OrvantaCairoGraphicManager.h"

#include "CORImage.h"
#include "OCFixedStringBase.h"
#include "OCFontInfo.h"
#include "OCFourCC.h"
#include "OrvantaBufferedWindow.h"
#include "OrvantaErrors.h"
#include "OrvantaResContainer.h"

#include <new>

namespace {

constexpr std::uint32_t kPngType = 0x504E475F;  // 'PNG_'

// Takes 0xRRGGBB: 0xFF8000 becomes red 255, green 128, blue 0. Higher bits are ignored.
OrvantaColour ColourOf(unsigned long rgb) {
    return {static_cast<unsigned char>((rgb >> 16) & 0xFF), static_cast<unsigned char>((rgb >> 8) & 0xFF),
            static_cast<unsigned char>(rgb & 0xFF)};
}

// Rectangles that do not meet give a bottom above the top or a right before the left; the caller
// must drop such results with IsEmpty.
OURect<short> Intersection(const OURect<short>& a, const OURect<short>& b) {
    return OURect<short>(std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                         std::min(a.right, b.right));
}

}  // namespace

OrvantaCairoGraphicManager::OrvantaCairoGraphicManager() = default;

OrvantaCairoGraphicManager::~OrvantaCairoGraphicManager() { Terminate(); }

long OrvantaCairoGraphicManager::Initialize(OCWindow* target) {
    // The painter was made for the previous window's buffer, so it goes before the target changes.
    painter_.reset();
    // Gives null both for a null target and for a window without a back buffer; the error code
    // below tells the two apart.
    buffered_ = dynamic_cast<OrvantaBufferedWindow*>(target);
    if (buffered_ == nullptr || buffered_->BackBuffer() == nullptr) {
        CGraphicManagerAbs::Terminate();
        buffered_ = nullptr;
        return target == nullptr ? kOrvantaNullArgument : kOrvantaBadArgument;
    }
    return CGraphicManagerAbs::Initialize(target);
}

void OrvantaCairoGraphicManager::Terminate() {
    painter_.reset();
    buffered_ = nullptr;
    CGraphicManagerAbs::Terminate();
}

// Looks in the cache first and reads the resource only on a miss. A failed load caches nothing and
// leaves the image unchanged, so the next call tries again.
long OrvantaCairoGraphicManager::LoadImage(CORImage& image, OTResContainerType* resources) {
    if (!image.IsValid()) return kOrvantaBadArgument;
    auto found = images_.find(image.GetResID());
    if (found == images_.end()) {
        const void* bytes = nullptr;
        std::uint32_t size = 0;
        const long result = RMGetResource(resources, kPngType, image.GetResID(), &bytes, &size);
        if (result != kOrvantaNoError) return result;
        std::unique_ptr<OrvantaImage> decoded(new (std::nothrow) OrvantaImage());
        if (decoded == nullptr) return kOrvantaOutOfMemory;
        if (!decoded->DecodePNG(bytes, size)) return kOrvantaBadDefinition;
        found = images_.emplace(image.GetResID(), std::move(decoded)).first;
    }
    const OrvantaImage& decoded = *found->second;
    // The map owns the picture through a unique_ptr, so this address stays the same while other
    // images are added.
    image.SetImageRef(found->second.get());
    image.SetBoundRect(OURect<short>(0, 0, static_cast<short>(decoded.Height()), static_cast<short>(decoded.Width())));
    return kOrvantaNoError;
}

const OrvantaImage* OrvantaCairoGraphicManager::ImageOf(const CORImage& image) const {
    if (!image.IsTextureLoaded()) return nullptr;
    // Only references this manager handed out are followed.
    auto found = images_.find(image.GetResID());
    // The ID alone is not enough: the pointer must also be the one cached here, or an image loaded
    // by another manager would pass.
    if (found == images_.end() || found->second.get() != image.GetImageRef()) return nullptr;
    return found->second.get();
}

const OrvantaImage* OrvantaCairoGraphicManager::ImageByID(short resourceID) const {
    auto found = images_.find(resourceID);
    return found != images_.end() ? found->second.get() : nullptr;
}

bool OrvantaCairoGraphicManager::BeginDraw(const std::vector<OURect<short>>& areas, OCPoint2D<short> origin) {
    // Ends a pass that was still open, without presenting it, before its areas and origin are
    // replaced.
    painter_.reset();
    if (!IsInitialized() || buffered_ == nullptr) return false;
    areas_ = areas;
    origin_ = origin;
    painter_.reset(new (std::nothrow) OrvantaPainter(*buffered_, origin, areas_));
    if (painter_ != nullptr && !painter_->IsUsable()) painter_.reset();
    return painter_ != nullptr;
}

void OrvantaCairoGraphicManager::EndDraw() {
    if (painter_ == nullptr) return;
    painter_.reset();
    // Presents the areas given to BeginDraw, whatever clip was set last. They are moved from
    // editor to window coordinates: top 10 with an origin y of 20 is shown at 30.
    for (const OURect<short>& area : areas_) {
        buffered_->Present(
            OURect<short>(static_cast<short>(area.top + origin_.y), static_cast<short>(area.left + origin_.x),
                          static_cast<short>(area.bottom + origin_.y), static_cast<short>(area.right + origin_.x)));
    }
    areas_.clear();
}

void OrvantaCairoGraphicManager::SetClipRect(const OURect<short>& rect) {
    if (painter_ == nullptr) return;
    // A new pass clipped to the rectangle within the areas; drawing stays in the same buffer.
    std::vector<OURect<short>> clipped;
    // Starts from the full areas each time, so a new clip replaces the last one instead of
    // narrowing it. Controls rely on this to widen the clip again after a partial draw.
    for (const OURect<short>& area : areas_) {
        const OURect<short> part = Intersection(area, rect);
        if (!part.IsEmpty()) clipped.push_back(part);
    }
    painter_.reset(new (std::nothrow) OrvantaPainter(*buffered_, origin_, clipped));
}

void OrvantaCairoGraphicManager::DrawImage(const CORImage& image, const OCPoint2D<short>& at) {
    const OrvantaImage* decoded = ImageOf(image);
    if (painter_ != nullptr && decoded != nullptr) painter_->DrawImage(*decoded, at.x, at.y);
}

void OrvantaCairoGraphicManager::FillRect(const OURect<short>& rect, unsigned long rgb) {
    if (painter_ != nullptr) painter_->FillRect(rect, ColourOf(rgb));
}

void OrvantaCairoGraphicManager::DrawText(const OCFixedStringBase& text, const OURect<short>& rect,
                                          const OCFontInfo& font, unsigned long rgb) {
    DrawAlignedText(text.c_str(), rect, font, rgb, OrvantaTextAlign::centre);
}

void OrvantaCairoGraphicManager::DrawAlignedText(const std::string& text, const OURect<short>& box,
                                                 const OCFontInfo& font, unsigned long rgb, OrvantaTextAlign align) {
    if (painter_ == nullptr) return;
    // A font without a positive size is drawn at 9.
    const double size = font.GetFontSize() > 0 ? font.GetFontSize() : 9;
    // Any non-zero style counts; FontOf sets 1 for bold.
    painter_->DrawText(text, box, ColourOf(rgb), size, align, font.GetFontStyle() != 0);
}
