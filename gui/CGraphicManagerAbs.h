// The editor's graphic manager: what draws the editor into its window. This base holds the
// window, the initialised and embedded flags and the validity channel; a drawing back end derives
// from it, implements the drawing operations and owns the image data it loads (CORImage only
// refers to it). Initialize and Terminate bind and release the window; a back end that overrides
// them calls these first.
#pragma once

#include "OCFixedStringBase.h"
#include "OCPoint2D.h"
#include "OURect.h"
#include "OUValidatable.h"
#include "OrvantaExport.h"
#include "OrvantaForward.h"

class CORImage;
class OCFontInfo;

class OR_EXPORT CGraphicManagerAbs : public OUValidatable {
public:
    CGraphicManagerAbs();
    ~CGraphicManagerAbs() override;

    // ---- framework operations after the validity hook, in the order of the virtual table ----
    // Binds the manager to the window; initialised when the window is not null.
    virtual long Initialize(OCWindow* target);
    virtual void Terminate();
    // Loads the image's resource from the container and sets its reference; the manager keeps
    // the image data until it terminates.
    virtual long LoadImage(CORImage& image, OTResContainerType* resources) = 0;
    // Limits the drawing that follows to the rectangle (editor coordinates).
    virtual void SetClipRect(const OURect<short>& rect) = 0;
    virtual void DrawImage(const CORImage& image, const OCPoint2D<short>& at) = 0;
    // Colours are 0xRRGGBB.
    virtual void FillRect(const OURect<short>& rect, unsigned long rgb) = 0;
    virtual void DrawText(const OCFixedStringBase& text, const OURect<short>& rect, const OCFontInfo& font,
                          unsigned long rgb) = 0;

    // The validity hook agrees, the error code is 0 and the initialised flag is set; the first
    // failing test ends the check.
    bool IsInitialized() const {
        if (!IsValidSelf()) return false;
        if (GetError() != 0) return false;
        return initialized;
    }
    // The manager's own flag, not the editor's of the same name.
    void SetEmbededGraphicManager(bool on) { embedded = on; }
    OCWindow* GetWindow() const { return window; }

protected:
    OCWindow* window;  // not owned
    bool initialized;
    bool embedded;
};

static_assert(sizeof(CGraphicManagerAbs) == 16, "table pointer, error code, window, two flags");
