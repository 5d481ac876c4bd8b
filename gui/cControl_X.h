// The editor's control base: selectable, drawable and hover-aware, bound to parameters through
// its registrations, with a lead registration, dependent controls (not owned), its images, texts
// and flags. Drawing, mouse and key handling, hit tests and layout reading are the framework's;
// the inline members below are the defaults, accessors, the dependents list and the click rule.
#pragma once

#include <vector>

#include "BUFFER_HEADER.h"
#include "CDrawable.h"
#include "CORImage.h"
#include "CORImagesVector.h"
#include "CSelectable.h"
#include "ETranslateTextRetType.h"
#include "OCFixedString.h"
#include "OCMouseHover.h"
#include "OCParamRegistrationData.h"
#include "OCPoint2D.h"
#include "OURect.h"
#include "OrvantaExport.h"

class cALGORITHM;
class CGraphicManagerAbs;
class CStandardGUI_X;
class OCEventData;
class OCFixedStringBase;
class OCRegion;
struct ControllerAutomationInfoVer7;

namespace orXML {
class CXMLElement;
}

class OR_EXPORT cControl_X : public CSelectable, public CDrawable, public OCMouseHover {
public:
    // Bit of controlFlags that marks a child control.
    static constexpr unsigned long kChildControlFlag = 0x20;

    explicit cControl_X(CStandardGUI_X* owner);
    // Memberwise: the registrations and strings get their own storage, the dependents are shared.
    cControl_X(const cControl_X& other)
        : CSelectable(other),
          CDrawable(other),
          OCMouseHover(other),
          paramData(other.paramData),
          automatable(other.automatable),
          automationRefCon1(other.automationRefCon1),
          automationRefCon2(other.automationRefCon2),
          controllerValue(other.controllerValue),
          leadParamIndex(other.leadParamIndex),
          receivesTextEntry(other.receivesTextEntry),
          highlighted(other.highlighted),
          dependents(other.dependents),
          shortNames(other.shortNames),
          controlName(other.controlName),
          editor(other.editor),
          textFollowsKnob(other.textFollowsKnob),
          stateImages(other.stateImages),
          backgroundImage(other.backgroundImage),
          foregroundImage(other.foregroundImage),
          eraseImage(other.eraseImage),
          imageIndex(other.imageIndex),
          className(other.className),
          typeName(other.typeName),
          valueText(other.valueText),
          controlFlags(other.controlFlags),
          direction(other.direction),
          cursorID(other.cursorID),
          created(other.created),
          textFont(other.textFont),
          helpText(other.helpText),
          generalRect1(other.generalRect1),
          generalRect2(other.generalRect2) {
        for (int i = 0; i < 3; ++i) highlightInfo[i] = other.highlightInfo[i];
        for (int i = 0; i < 5; ++i) subComponents[i] = other.subComponents[i];
        for (int i = 0; i < 5; ++i) selectionImages[i] = other.selectionImages[i];
        for (int i = 0; i < 3; ++i) textColor[i] = other.textColor[i];
    }

    // ---- virtual operations, in the order of the virtual table ----
    // (after the destructor: Reset and the six selection hooks of CSelectable)
    ~cControl_X() override;
    virtual void FinishCreate();
    virtual void FinishCreateSelf();
    virtual orXML::CXMLElement* WriteToXMLSelf(orXML::CXMLElement* element, cALGORITHM*) const { return element; }
    virtual void ReadFromXMLSelf(const orXML::CXMLElement* const, cALGORITHM*) {}
    virtual void UpdateFromXMLSelf(const orXML::CXMLElement* const, cALGORITHM*) {}
    virtual void Move(int dx, int dy);
    virtual void Resize(int dx, int dy);
    virtual OURect<short> GetBounds();
    virtual void GetValueRectSelf(OURect<short>) {}
    virtual bool GetValueWinText(OCFixedStringBase& text);
    virtual bool CanEnterText();
    virtual unsigned long WhichParamIndexCanEnterText();
    virtual long GetControlAutomationInfo(ControllerAutomationInfoVer7* info);
    virtual BUFFER_HEADER* SetControllerValueSelf(double value);
    virtual long TranslateController(double value, OCFixedStringBase& text);
    // The click relative to the control's top-left corner, 16-bit and wrapping.
    virtual OCPoint2D<short> CalcRelativeClickPoint(const OCPoint2D<short>& p) const {
        return OCPoint2D<short>(static_cast<short>(p.x - drawableRect.left),
                                static_cast<short>(p.y - drawableRect.top));
    }
    virtual bool CanExecuteImmediately() { return CanEnterText(); }
    virtual bool IsPointInsideSelf(const OCPoint2D<short>& point, OCEventData* event) const;
    virtual bool DoYouIntersectSelf(const OURect<short>& rect, OCEventData* event) const;
    virtual void UpdateDisabledMode(unsigned long mode);
    virtual void SetDisabled();
    virtual void ClearDisabled();
    virtual OURect<short>* GetSelectionBitmapRect();
    virtual void DrawDefaultSelectionLevel(CGraphicManagerAbs& gm, const OURect<short>& rect);
    virtual void DrawSelectionBitmap(CGraphicManagerAbs& gm);
    virtual void DrawSelf(CGraphicManagerAbs& gm);
    virtual void UpdatePointerSelf(unsigned long) {}
    virtual void ChangeCursor(OCEventData* event, bool inside, bool* changed);
    virtual void DoControlPopupMenuSelf(OCEventData* event);
    virtual BUFFER_HEADER* MouseOver(OCEventData* event, bool inside, bool* changed);
    virtual BUFFER_HEADER* MouseDown(OCEventData* event, OURect<double>* dragRect, bool& handled);
    virtual BUFFER_HEADER* MouseDrag(OCEventData* event, double dx, double dy, OURect<double>* dragRect);
    virtual BUFFER_HEADER* MouseUp(OCEventData* event);
    virtual BUFFER_HEADER* MouseWheel(OCEventData* event, double dx, double dy, OURect<double>* dragRect);
    virtual BUFFER_HEADER* EnterText(const OCFixedStringBase& text, ETranslateTextRetType& result);
    virtual BUFFER_HEADER* Key(OCEventData* event, bool& handled);
    virtual BUFFER_HEADER* MouseDownSelf(OCEventData* event, OURect<double>* dragRect, bool& handled);
    virtual BUFFER_HEADER* MouseDragSelf(OCEventData* event, double dx, double dy, OURect<double>* dragRect);
    virtual BUFFER_HEADER* MouseUpSelf(OCEventData* event);
    virtual BUFFER_HEADER* KeySelf(OCEventData* event, bool& handled);
    virtual BUFFER_HEADER* MouseWheelSelf(OCEventData* event, double dx, double dy, OURect<double>* dragRect);
    virtual BUFFER_HEADER* MouseOverSelf(OCEventData* event, bool inside, bool* changed);
    virtual BUFFER_HEADER* EnterTextSelf(const OCFixedStringBase& text, ETranslateTextRetType& result);

    // ---- the CDrawable operations the control overrides (framework) ----
    using CDrawable::SetVisible;
    void SetRefresh(const OURect<short>& rect) override;
    void SetRefresh() override;
    bool NeedRefresh() const override;
    void SetVisible(const OCRegion& region, CGraphicManagerAbs& gm) override;

    // ---- non-virtual members ----
    std::vector<OCParamRegistrationData>* GetParamDataVec() { return &paramData; }
    unsigned long GetLeadParamIndex() { return leadParamIndex; }
    long GetAutomationRefCon1() { return automationRefCon1; }
    long GetAutomationRefCon2() { return automationRefCon2; }
    OURect<short> GetGeneralRect1() { return generalRect1; }
    OURect<short> GetGeneralRect2() { return generalRect2; }
    bool IsChild() { return (controlFlags & kChildControlFlag) != 0; }
    // Forgets every dependent; the controls themselves are left alone.
    void ClearDependentsList() { dependents.clear(); }
    // Appends without testing for null or for a control already present.
    void AddDependentPtr(cControl_X* control) { dependents.push_back(control); }

    // Framework: hit test on the control's rectangle, the owner, and the state the layout
    // reader fills in.
    bool IsInside(const OCPoint2D<short>& point) const;
    CStandardGUI_X* GetEditor() const;
    void AddParamData(const OCParamRegistrationData& registration);
    void SetLeadParamIndex(unsigned long index);
    void SetAutomationRefCons(long refCon1, long refCon2);
    void SetControlFlags(unsigned long flags);
    unsigned long GetControlFlags() const;
    const OCFixedString<63>& GetControlName() const;
    void SetControlName(const char* name);
    unsigned long GetNumDependents() const;
    cControl_X* GetDependent(unsigned long index) const;  // null past the end
    // The framework's kind of the control ("Control", "Slider", "Button", "ToolButton", "VU",
    // "Toggle"), set by each class's constructor; a derived class keeps its base's kind.
    const OCFixedString<15>& GetTypeName() const;
    void SetTypeName(const char* kind);
    // The cursor group the control wants under the mouse; 0 for the editor's plain arrow.
    long GetCursorID() const;
    // The look of the control's texts (a value, a button's label): size in pixels, bold, 0xRRGGBB.
    void SetTextStyle(short pixelSize, bool bold, unsigned long rgb);
    // Draws a text centred in the window, in the control's text style.
    void DrawControlText(CGraphicManagerAbs& gm, const char* text, const OURect<short>& window) const;

protected:
    std::vector<OCParamRegistrationData> paramData;  // in layout order
    bool automatable;                                // framework state
    long automationRefCon1;
    long automationRefCon2;
    double controllerValue;                     // framework state
    unsigned long leadParamIndex;               // index into paramData
    bool receivesTextEntry;                     // framework state
    long highlightInfo[3];                      // framework state
    bool highlighted;                           // framework state
    unsigned long subComponents[5];             // framework state
    std::vector<cControl_X*> dependents;        // not owned
    std::vector<OCFixedString<31>> shortNames;  // framework state
    OCFixedString<63> controlName;              // framework state
    CStandardGUI_X* editor;                     // framework state: the owner, not owned
    bool textFollowsKnob;                       // framework state
    CORImagesVector stateImages;                // framework state
    CORImage backgroundImage;                   // framework state
    CORImage selectionImages[5];                // framework state
    CORImage foregroundImage;                   // framework state
    CORImage eraseImage;                        // framework state
    long imageIndex;                            // framework state
    OCFixedString<63> className;                // framework state
    OCFixedString<15> typeName;                 // framework state
    OCFixedString<31> valueText;                // framework state
    unsigned long controlFlags;                 // kChildControlFlag and the framework's
    long direction;                             // framework state
    long cursorID;                              // framework state: the cursor group under the mouse
    bool created;                               // framework state
    OCPoint2D<short> textFont;                  // framework state: text size in pixels, 1 for bold
    OCFixedString<63> helpText;                 // framework state
    long textColor[3];                          // framework state: red, green, blue
    OURect<short> generalRect1;
    OURect<short> generalRect2;  // framework: where its pictures reach beyond drawableRect
};
