// A button of the editor's tool bar. Every tool-bar button is a broadcaster of the system-bar
// commands; the editor's listeners are inserted into it.
#pragma once

#include <vector>

#include "CButton_X.h"
#include "CORImage.h"
#include "OCFixedString.h"
#include "OCSystemBarBroadcaster.h"
#include "OrvantaExport.h"

namespace orvanta {
struct LayoutToolButton;
}

class OR_EXPORT X_CToolbarButton : public CButton_X, public OCSystemBarBroadcaster {
public:
    // Which of the button's state images is shown.
    enum enumBmpModeType : long {
        eBmpModeIdle = 0,
        eBmpModeSelected = 1,
        eBmpModeDisabled = 2,
    };

    explicit X_CToolbarButton(CStandardGUI_X* owner);
    // The copy shares the source's listeners.
    X_CToolbarButton(const X_CToolbarButton& other)
        : CButton_X(other),
          OCSystemBarBroadcaster(other),
          buttonType(other.buttonType),
          idleImage(other.idleImage),
          selectedImage(other.selectedImage),
          disabledImage(other.disabledImage),
          bmpMode(other.bmpMode),
          textIndex(other.textIndex),
          texts(other.texts),
          pressed(other.pressed) {}

    // ---- overrides, in slot order (framework unless given here) ----
    ~X_CToolbarButton() override;
    void FinishCreate() override;
    bool CanExecuteImmediately() override { return true; }
    void DrawSelf(CGraphicManagerAbs& gm) override;
    BUFFER_HEADER* MouseDownSelf(OCEventData* event, OURect<double>* dragRect, bool& handled) override;
    BUFFER_HEADER* MouseDragSelf(OCEventData* event, double dx, double dy, OURect<double>* dragRect) override;
    BUFFER_HEADER* MouseUpSelf(OCEventData* event) override;

    // ---- added, in slot order ----
    // Shows text `index` of the button's texts (framework).
    virtual void UpdateTextIndex(unsigned int index);
    // Replaces the text shown (framework).
    virtual void UpdateText(const char* text);
    virtual void SetBMPMode(X_CToolbarButton::enumBmpModeType newMode) { bmpMode = newMode; }

    // Framework: the button's kind ("Switch", "Copy", ...), its texts and its mode.
    const OCFixedString<127>& GetButtonType() const;
    void SetButtonType(const char* type);
    void AddText(const char* text);
    unsigned long GetNumTexts() const;
    const OCFixedString<127>* GetCurrentText() const;  // null without texts
    enumBmpModeType GetBMPMode() const;
    // Takes its type, rectangle, state images, texts and text style from the layout.
    void ReadToolButton(const orvanta::LayoutToolButton& layout);

protected:
    OCFixedString<127> buttonType;  // framework state
    CORImage idleImage;             // framework state
    CORImage selectedImage;         // framework state
    CORImage disabledImage;         // framework state
    enumBmpModeType bmpMode;
    long textIndex;                         // framework state
    std::vector<OCFixedString<127>> texts;  // framework state
    bool pressed;                           // framework state
};
