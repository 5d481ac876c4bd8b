/*
 * Shows one image from a list, chosen by a registered parameter. Reading the layout fills the list
 * and adds the registrations. The pointer update turns the parameter into an index and asks for a
 * refresh when it changes, and drawing paints the image at that index.
 */
#include "CToggle_X.h"

#include "CGraphicManagerAbs.h"
#include "OrvantaControlSupport.h"

#include <algorithm>

CToggle_X::CToggle_X(CStandardGUI_X* owner) : cControl_X(owner) {}
CToggle_X::~CToggle_X() {}

void CToggle_X::ReadFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) {
    if (element == nullptr) return;
    orvanta::LayoutControl layout;
    orvanta::ReadLayoutControl(*element, layout);
    SetDrawableRect(layout.rect);
    orvanta::AddLayoutRegistrations(*this, layout, alg);
    // The first parameter that has bitmap images supplies the whole list; later ones add nothing.
    for (const orvanta::LayoutParam& param : layout.params) {
        if (param.bitmapImages.empty()) continue;
        for (short id : param.bitmapImages) images_.emplace_back(id);
        break;
    }
}

void CToggle_X::UpdatePointerSelf(unsigned long) {
    if (paramData.empty() || images_.empty()) return;
    const OCParamRegistrationData& lead = paramData[std::min<std::size_t>(leadParamIndex, paramData.size() - 1)];
    // An index past the list shows the last image; a negative one the first.
    const long index = std::clamp<long>(orvanta::RegisteredImageIndex(lead), 0, static_cast<long>(images_.size()) - 1);
    if (index != shown_) {
        shown_ = index;
        SetRefresh();
    }
}

void CToggle_X::DrawSelf(CGraphicManagerAbs& gm) {
    if (images_.empty()) return;
    // A draw before the first update works out the index here. With no parameter registered it
    // stays -1 and the first image is drawn.
    if (shown_ < 0) UpdatePointerSelf(0);
    CORImage& image = images_[static_cast<std::size_t>(std::max<long>(shown_, 0))];
    orvanta::EnsureImageLoaded(image, gm, GetEditor());
    gm.DrawImage(image, OCPoint2D<short>(drawableRect.left, drawableRect.top));
}
