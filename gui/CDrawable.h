// Something the editor draws: a rectangle in editor coordinates and three flags of the
// framework's visibility and refresh state. Copies take the flags and the rectangle.
#pragma once

#include "OURect.h"
#include "OrvantaExport.h"

class OCRegion;
class CGraphicManagerAbs;

class OR_EXPORT CDrawable {
public:
    CDrawable();
    CDrawable(const CDrawable& other)
        : hidden(other.hidden),
          visible(other.visible),
          refreshNeeded(other.refreshNeeded),
          drawableRect(other.drawableRect) {}
    CDrawable& operator=(const CDrawable& other) {
        hidden = other.hidden;
        visible = other.visible;
        refreshNeeded = other.refreshNeeded;
        drawableRect = other.drawableRect;
        return *this;
    }
    virtual ~CDrawable() {}

    // ---- framework operations, in the order of the virtual table ----
    // Marks the part of the drawable that lies in the rectangle (or all of it) for drawing.
    virtual void SetRefresh(const OURect<short>& rect);
    virtual void SetRefresh();
    virtual bool NeedRefresh() const;
    // Visible when the region covers any of the rectangle.
    virtual void SetVisible(const OCRegion& region, CGraphicManagerAbs& gm);
    // false hides the drawable whatever the region; true shows it again.
    virtual void SetVisible(bool show);
    virtual void SetDrawableRect(const OURect<short>& rect);

    bool IsHidden() const;
    bool IsVisible() const;  // in the visible region and not hidden
    // Framework: the rectangle and the refresh flag, for the drawing code.
    const OURect<short>& GetDrawableRect() const;
    void ClearRefresh();

protected:
    bool hidden;         // hidden by SetVisible(false)
    bool visible;        // the last visible region covered the rectangle
    bool refreshNeeded;  // marked for drawing
    OURect<short> drawableRect;
};

static_assert(sizeof(CDrawable) == 16, "table pointer, three flags and the rectangle");
