// The framework's half of the slider: the thumb's travel over the control's rectangle.
#include "CSlider_X.h"

#include "OCEventData.h"

CSlider_X::CSlider_X(CStandardGUI_X* owner) : cControl_X(owner), vertical(true), travel{} {}

void CSlider_X::FinishCreateSelf() { cControl_X::FinishCreateSelf(); }

orXML::CXMLElement* CSlider_X::WriteToXMLSelf(orXML::CXMLElement* element, cALGORITHM* alg) const {
  return cControl_X::WriteToXMLSelf(element, alg);
}

void CSlider_X::ReadFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) {
  cControl_X::ReadFromXMLSelf(element, alg);
}

void CSlider_X::UpdateFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) {
  cControl_X::UpdateFromXMLSelf(element, alg);
}

bool CSlider_X::DoYouIntersectSelf(const OURect<short>& rect, OCEventData* event) const {
  return cControl_X::DoYouIntersectSelf(rect, event);
}

OURect<short>* CSlider_X::GetSelectionBitmapRect() { return &thumbRect; }
void CSlider_X::DrawSelf(CGraphicManagerAbs& gm) { cControl_X::DrawSelf(gm); }
void CSlider_X::UpdatePointerSelf(unsigned long pointer) { cControl_X::UpdatePointerSelf(pointer); }

// The drag starts where the mouse went down, measured from the reference point.
BUFFER_HEADER* CSlider_X::MouseDownSelf(OCEventData* event, OURect<double>*, bool&) {
  if (event != nullptr) clickOffset = event->GetMouseLocation() - referencePoint;
  return nullptr;
}

BUFFER_HEADER* CSlider_X::MouseUpSelf(OCEventData* event) { return cControl_X::MouseUpSelf(event); }

void CSlider_X::SetVisible(const OCRegion& region, CGraphicManagerAbs& gm) { cControl_X::SetVisible(region, gm); }

// The thumb keeps its size and travels over the control's rectangle: state 1000 at the top (or
// left), 0 at the bottom (or right). Positions outside 0..1000 are held at the ends.
void CSlider_X::SetThumbRect(long position) {
  if (position < 0) position = 0;
  if (position > 1000) position = 1000;
  const long height = thumbRect.bottom - thumbRect.top;
  const long width = thumbRect.right - thumbRect.left;
  if (vertical) {
    const long room = (drawableRect.bottom - drawableRect.top) - height;
    const long top = drawableRect.top + (room > 0 ? room * (1000 - position) / 1000 : 0);
    thumbRect.top = static_cast<short>(top);
    thumbRect.bottom = static_cast<short>(top + height);
    thumbRect.left = drawableRect.left;
    thumbRect.right = static_cast<short>(drawableRect.left + width);
  } else {
    const long room = (drawableRect.right - drawableRect.left) - width;
    const long left = drawableRect.left + (room > 0 ? room * position / 1000 : 0);
    thumbRect.left = static_cast<short>(left);
    thumbRect.right = static_cast<short>(left + width);
    thumbRect.top = drawableRect.top;
    thumbRect.bottom = static_cast<short>(drawableRect.top + height);
  }
  referencePoint = thumbRect.TopLeft();
  SetRefresh();
}

const OURect<short>& CSlider_X::GetThumbRect() const { return thumbRect; }
OCPoint2D<short> CSlider_X::GetClickOffset() const { return clickOffset; }
