/*
 * Turns the lead parameter's state into a number of lit rows, then draws the foreground picture
 * clipped to those rows over the background. Reading the layout fixes the rectangles, images,
 * registrations and direction; after that UpdatePointerSelf compares fresh rows and text with the
 * stored ones and asks for a refresh only on a change. DrawSelf paints from these stored values
 * and computes them itself only while litRows_ is still negative.
 */
#include "CVuMeter_X.h"

#include "CGraphicManagerAbs.h"
#include "OCFixedString.h"
#include "OrvantaControlSupport.h"
#include "OrvantaStates.h"

#include <algorithm>
#include <cmath>

CVuMeter_X::CVuMeter_X(CStandardGUI_X* owner) : cControl_X(owner) {}
CVuMeter_X::~CVuMeter_X() {}

// A state that is not a number is a reading off the meter's scale; the level meters' scales
// give one only above their top (a clipping output), so it lights the whole meter.
int CVuMeter_X::LitRows(int height, double state) {
    // Must come before the next test: a NaN compares false with everything, so it would otherwise
    // end up as zero rows.
    if (std::isnan(state)) return height;
    if (!(state > 0.0)) return 0;
    // With 50 rows, state 333 gives 16.65 and lights 17 rows, while state 5 gives 0.25 and lights
    // none.
    const double rows =
        std::round(height * std::min(state, kOrvantaMaxState) / kOrvantaMaxState);  // halves away from zero
    return std::clamp(static_cast<int>(rows), 0, height);
}

void CVuMeter_X::ReadFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) {
    if (element == nullptr) return;
    orvanta::LayoutControl layout;
    orvanta::ReadLayoutControl(*element, layout);
    SetDrawableRect(layout.rect);
    backgroundImage.SetResID(layout.backgroundImage);
    foregroundImage.SetResID(layout.foregroundImage);
    orvanta::AddLayoutRegistrations(*this, layout, alg);
    // Needs the registrations added just above; with none, the meter keeps lighting from the
    // bottom. The test also keeps size() - 1 from wrapping below.
    if (!paramData.empty()) {
        const OCParamRegistrationData& lead = paramData[std::min<std::size_t>(leadParamIndex, paramData.size() - 1)];
        fromTop_ = orvanta::RegisteredResetState(lead) >= kOrvantaMaxState / 2.0;
    }
    // The first parameter with a text window decides the style, place and erase image; later ones
    // are ignored.
    for (const orvanta::LayoutParam& param : layout.params) {
        if (!param.hasTextWin) continue;
        hasText_ = true;
        textStyle_ = param.textStyle;
        textWindow_ = param.positionRect.IsEmpty() ? layout.rect : param.positionRect;
        eraseImage.SetResID(param.eraseImage);
        break;
    }
}

OURect<short> CVuMeter_X::GetBounds() {
    if (!hasText_) return drawableRect;
    return OURect<short>(std::min(drawableRect.top, textWindow_.top), std::min(drawableRect.left, textWindow_.left),
                         std::max(drawableRect.bottom, textWindow_.bottom),
                         std::max(drawableRect.right, textWindow_.right));
}

void CVuMeter_X::UpdatePointerSelf(unsigned long) {
    if (paramData.empty()) return;
    const OCParamRegistrationData& lead = paramData[std::min<std::size_t>(leadParamIndex, paramData.size() - 1)];
    const double state = orvanta::RegisteredState(lead);
    // Counts from the resting edge: lit from the top, state 900 becomes 100, which is 5 of 50
    // rows. A NaN survives the subtraction and still lights everything.
    const int rows = LitRows(drawableRect.Height(), fromTop_ ? kOrvantaMaxState - state : state);
    std::string text = hasText_ ? orvanta::RegisteredText(lead) : std::string();
    if (rows != litRows_ || text != text_) {
        litRows_ = rows;
        text_ = std::move(text);
        SetRefresh();
    }
}

void CVuMeter_X::DrawSelf(CGraphicManagerAbs& gm) {
    orvanta::EnsureImageLoaded(backgroundImage, gm, GetEditor());
    orvanta::EnsureImageLoaded(foregroundImage, gm, GetEditor());
    orvanta::EnsureImageLoaded(eraseImage, gm, GetEditor());
    // Covers a draw that comes before any pointer update. Without parameters the count stays at -1
    // and only the background shows.
    if (litRows_ < 0) UpdatePointerSelf(0);
    const OCPoint2D<short> corner(drawableRect.left, drawableRect.top);
    gm.DrawImage(backgroundImage, corner);
    if (litRows_ > 0) {
        const short top = fromTop_ ? drawableRect.top : static_cast<short>(drawableRect.bottom - litRows_);
        // Both pictures are drawn at the same corner, so the clip alone decides which foreground
        // rows appear, and they line up with the background.
        gm.SetClipRect(OURect<short>(top, drawableRect.left, static_cast<short>(top + litRows_), drawableRect.right));
        gm.DrawImage(foregroundImage, corner);
        // Widens the clip again, since the text window may lie outside the lit rows.
        gm.SetClipRect(GetBounds());
    }
    if (hasText_) {
        gm.DrawImage(eraseImage, OCPoint2D<short>(textWindow_.left, textWindow_.top));
        OCFixedString<127> text;
        text.append(text_.c_str());
        gm.DrawText(text, textWindow_, orvanta::FontOf(textStyle_), orvanta::RGBOf(textStyle_.colour));
    }
}
