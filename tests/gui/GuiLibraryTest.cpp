// The plug-in library as a host loads it: it exports the editor entry points and the editor
// classes' inline members (not the framework's halves), and, for a sub-component the layout has no
// editor for, creating one reports it and leaves nothing open. The algorithm's answer for control
// classes.
#include <gtest/gtest.h>
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DynaraEditorEntryPoints.h"
#include "ElfSymbols.h"
#include "OCFixedString.h"
#include "OCSliderToggle.h"
#include "PluginHost.h"
#include "cDynara_ALG.h"

namespace {

using namespace dynara_test;

// The set holds readable names: a symbol the demangler rejects, such as a plain C function name,
// goes in as it stands. Symbols that demangle to the same text, as the complete and base variants
// of one constructor do, fall together into one entry.
std::set<std::string> DemangledExports() {
    std::set<std::string> names;
    for (const std::string& symbol : ExportedSymbols(DYNARA_PLUGIN_PATH)) {
        int status = 0;
        // With a null buffer the demangler allocates the text itself, so each result has to be
        // released with free once the set holds its own copy. On failure status is not 0 and the
        // raw symbol is used; freeing the null pointer then does nothing.
        char* text = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
        names.insert(status == 0 && text != nullptr ? std::string(text) : symbol);
        std::free(text);
    }
    return names;
}

TEST(GuiLibrary, ExportsTheEditorClassesInlineMembersButNotTheFrameworksHalves) {
    const std::set<std::string> names = DemangledExports();
    // An empty set would satisfy every absence check in the second loop, so the test stops here if
    // no names were read.
    ASSERT_FALSE(names.empty());
    // The lookup is an exact text match, so each entry must be spelled as the demangler prints it:
    // const after the type it qualifies, no parameter names and no return type. A changed
    // signature needs its entry changed too.
    for (const char* member : {
             "OCMouseHover::setHoverState(long)",
             "OCMouseHover::SetMeasureTime(bool)",
             "OCMouseHover::operator=(OCMouseHover const&)",
             "CDrawable::CDrawable(CDrawable const&)",
             "CDrawable::operator=(CDrawable const&)",
             "CDrawable::~CDrawable()",
             "OCNeighborable<CSelectable*>::Reset()",
             "OCNeighborable<CSelectable*>::operator=(OCNeighborable<CSelectable*> const&)",
             "CSelectable::GetMinSelection()",
             "CSelectable::GetMaxSelection() const",
             "OCImage::operator=(OCImage const&)",
             "CORImage::CORImage(CORImage const&)",
             "CORImage::IsTextureLoaded() const",
             "CORImage::GetBoundRect() const",
             "CORImagesVector::CORImagesVector(CORImagesVector const&)",
             "CORImagesVector::empty() const",
             "CORImageContainer::~CORImageContainer()",
             "CORImageContainer::GetImageVec() const",
             "OCGraphData::Draw()",
             "OCGraphData::OCGraphData(OCGraphData const&)",
             "OCOGLArrays::GetVerticesArray2Df()",
             "OCEventData::SetCommand(short const&)",
             "OCEventData::GetSystemMsg()",
             "OCEventData::OCEventData(OCEventData const&)",
             "OCEventMessage::OCEventMessage(OCEventMessage const&)",
             "OCFontInfo::operator=(OCFontInfo const&)",
             "OCLinePattern::OCLinePattern(OCLinePattern const&)",
             "OCSystemBarListener::System_ExecuteUndo(unsigned short)",
             "OCSystemBarBroadcaster::insert(OCSystemBarListener*)",
             "OCSystemBarBroadcaster::Broadcast_ExecuteReset()",
             "cControl_X::CalcRelativeClickPoint(OCPoint2D<short> const&) const",
             "cControl_X::AddDependentPtr(cControl_X*)",
             "cControl_X::CanExecuteImmediately()",
             "cControl_X::cControl_X(cControl_X const&)",
             "CSlider_X::~CSlider_X()",
             "CSlider_X::CSlider_X(CSlider_X const&)",
             "CButton_X::CButton_X(CButton_X const&)",
             "X_CToolbarButton::SetBMPMode(X_CToolbarButton::enumBmpModeType)",
             "X_CToolbarButton::X_CToolbarButton(X_CToolbarButton const&)",
             "CStandardGUI_X::GetNumControllers()",
             "CStandardGUI_X::ResetPressedToolbarButtonMember()",
             "CStandardGUI_X::BuildSelectableList()",
             "CGraphicManagerAbs::IsInitialized() const",
             "CGraphicManagerAbs::SetEmbededGraphicManager(bool)",
             "OCSliderToggle::OCSliderToggle(CStandardGUI_X*)",
             "OCSliderToggle::SetThumbRect(long)",
             "OCSliderToggle::GetToggleRectGlobal()",
             "vtable for OCSliderToggle",
             "typeinfo for OCSliderToggle",
         }) {
        EXPECT_EQ(names.count(member), 1u) << member;
    }
    // WMGetVisibleRegion stands without a parameter list because an unmangled name is stored raw;
    // the other functions carry theirs.
    for (const char* frameworkHalf :
         {"CStandardGUI_X::HostDraw()", "cControl_X::IsInside(OCPoint2D<short> const&) const",
          "CSlider_X::SetThumbRect(long)", "OCRegion::OffsetBy(OCPoint2D<short> const&)", "WMGetVisibleRegion",
          "vtable for cControl_X"}) {
        EXPECT_EQ(names.count(frameworkHalf), 0u) << frameworkHalf;
    }
}

// The calls run in a host's order: create, init, refresh, dispose. The first three must answer
// kDynaraNoEditor, while disposing of an editor that was never made counts as success and returns
// 0.
TEST(GuiLibrary, AnEditorTheLayoutHasNoGeometryForIsReportedAndLeavesNothingOpen) {
    PluginLibrary library;
    ASSERT_TRUE(library.ok()) << library.error();
    // Five characters hold a four-letter code and its closing NUL.
    const char firstEditions[][5] = {"ONDS", "ONDM"};
    for (const auto& firstEdition : firstEditions) {
        SCOPED_TRACE(firstEdition);
        // Each code gets a fresh instance. The library is declared outside the loop, so it
        // outlives every instance that calls into it.
        Instance instance(library, firstEdition);
        ASSERT_EQ(instance.createResult, 0);
        const EntryPoints& op = library.op();
        EXPECT_EQ(op.OP_CreateGUI(&instance.record), kDynaraNoEditor);
        // Both pointers must still be null after the refused creation, so that the later calls
        // find no half-made editor in the record.
        EXPECT_EQ(instance.record.gui, nullptr);
        EXPECT_EQ(instance.record.guiContainer, nullptr);
        EXPECT_EQ(op.OP_InitGUI(&instance.record), kDynaraNoEditor);
        EXPECT_EQ(op.OP_DoSetRefresh(&instance.record), kDynaraNoEditor);
        EXPECT_EQ(op.OP_DisposeGUI(&instance.record), 0);
    }
}

TEST(GuiLibrary, TheAlgorithmMakesASliderToggleForItsClassNameOnly) {
    OrvantaComponentInfo info{};
    info.subComponentCode = OUFourCC("RI2S");
    // The caller owns the algorithm and the controls it creates. Declared first, the algorithm is
    // destroyed after both controls.
    std::unique_ptr<cDynara_ALG> alg(CreateAlgInstance(info, nullptr));
    ASSERT_NE(alg, nullptr);
    const OCFixedString<127> sliderToggle("SliderToggle");
    std::unique_ptr<cControl_X> first(alg->CreateSpecificControls(nullptr, sliderToggle));
    std::unique_ptr<cControl_X> second(alg->CreateSpecificControls(nullptr, sliderToggle));
    ASSERT_NE(first, nullptr);
    // Two requests must give two objects; one shared object would be deleted by both smart
    // pointers.
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<OCSliderToggle*>(first.get()), nullptr);
    // A null second control would fail here as well, since dynamic_cast of a null pointer yields
    // null.
    EXPECT_NE(dynamic_cast<OCSliderToggle*>(second.get()), nullptr);
    // The names try a leading part, a trailing part, an unrelated class, the empty text, another
    // letter case and an added blank, so only an exact comparison passes.
    for (const char* other : {"Slider", "Toggle", "VU", "", "slidertoggle", "SliderToggle "}) {
        EXPECT_EQ(alg->CreateSpecificControls(nullptr, OCFixedString<127>(other)), nullptr) << other;
    }
}

}  // namespace
