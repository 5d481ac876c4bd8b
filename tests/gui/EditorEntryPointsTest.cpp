// The editor entry points against a recording editor that a test algorithm builds, a recording
// window and graphic manager: call orders, results passed through, the missing-editor and
// argument cases, and ownership of editors and containers over create, dispose and delete (the
// sanitizer tree sees every leak and double release).
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

#include "CStandardGUI_X.h"
#include "DynaraEditorEntryPoints.h"
#include "DynaraEntryPoints.h"
#include "GuiProbes.h"
#include "OCFixedStringBase.h"
#include "OCRegion.h"
#include "OCWindow.h"
#include "OrvantaErrors.h"

namespace {

using Log = std::vector<std::string>;
// The one log that the editor, the algorithm and the window all write to, so that the order of
// calls across the three can be compared as a whole.
Log calls;
// Raised by the RecordingEditor constructor and lowered by its destructor. TearDown() expects
// zero, so an editor that is leaked fails the test that made it.
int liveEditors = 0;

// Puts a space before each number, so the result can be appended straight to a method name:
// Words({8, 9, 99}) gives " 8 9 99".
std::string Words(std::initializer_list<long> words) {
    std::string text;
    for (long w : words) {
        // Appended in two steps: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + std::string.
        text += ' ';
        text += std::to_string(w);
    }
    return text;
}

// Prints top, left, bottom, right, the same order in which the rectangles are constructed in these
// tests.
std::string RectText(const OURect<short>& r) { return Words({r.top, r.left, r.bottom, r.right}); }

// Records every host operation with its arguments; answers what the test sets.
class RecordingEditor : public CStandardGUI_X {
public:
    explicit RecordingEditor(OTResContainerType* resources) : CStandardGUI_X(resources) { ++liveEditors; }
    ~RecordingEditor() override {
        // Logging the destruction lets a test check where the delete falls among the other calls.
        calls.push_back("~editor");
        --liveEditors;
    }
    void HostSetupChanged(long setup) override { calls.push_back("HostSetupChanged" + Words({setup})); }
    long HostInitGUI() override {
        calls.push_back("HostInitGUI");
        return answer;
    }
    void HostDisposeGUI() override { calls.push_back("HostDisposeGUI"); }
    long HostGetControlNameOfLength(long a, long b, long c) override {
        calls.push_back("HostGetControlNameOfLength" + Words({a, b, c}));
        return answer;
    }
    long HostSetControllerValue(long index, double value) override {
        calls.push_back("HostSetControllerValue" + Words({index}) + " " + std::to_string(value));
        return answer;
    }
    long HostSetAutomationRefCons(long a, long b, long c) override {
        calls.push_back("HostSetAutomationRefCons" + Words({a, b, c}));
        return answer;
    }
    long HostSetControlHighlightInfo(long a, long b, long c) override {
        calls.push_back("HostSetControlHighlightInfo" + Words({a, b, c}));
        return answer;
    }
    long HostTranslateController(long index, double, OCFixedStringBase& text) override {
        calls.push_back("HostTranslateController" + Words({index}));
        // Appends to the string it is given and does not clear it, so the caller has to pass an
        // empty one to get just this text.
        text.append(valueText.c_str());
        return answer;
    }
    // A pointer other than the expected one is logged as "?", so a wrong argument fails the
    // comparison of the log. The instance pointers below are checked in the same way.
    void HostActivateWindow(OCWindow* w) override { calls.push_back(w == window ? "HostActivateWindow" : "?"); }
    void HostDeactivateWindow() override { calls.push_back("HostDeactivateWindow"); }
    void HostSetWindow(OCWindow* w) override { calls.push_back(w == window ? "HostSetWindow" : "?"); }
    void HostInitHatch(long w) override { calls.push_back("HostInitHatch" + Words({w})); }
    void HostMoveHatch(long w) override { calls.push_back("HostMoveHatch" + Words({w})); }
    void HostResizeHatch(long w) override { calls.push_back("HostResizeHatch" + Words({w})); }
    void HostSetSkin() override { calls.push_back("HostSetSkin"); }
    bool HostCanExecuteImmediately() override {
        calls.push_back("HostCanExecuteImmediately");
        return true;
    }
    void HostSetVisibleRegion(const OCRegion& region) override {
        calls.push_back("HostSetVisibleRegion" + RectText(region.GetBounds()));
        // This is the one override that also calls the base, so the editor's own handling of the
        // visible region stays in effect.
        CStandardGUI_X::HostSetVisibleRegion(region);
    }
    void HostDraw() override { calls.push_back("HostDraw"); }
    long HostMouseDown(PluginInstance* i, long w) override { return Mouse("HostMouseDown", i, w); }
    long HostMouseMove(PluginInstance* i, long w) override { return Mouse("HostMouseMove", i, w); }
    long HostMouseUp(PluginInstance* i, long w) override { return Mouse("HostMouseUp", i, w); }
    long HostMouseWheel(PluginInstance* i, long w) override { return Mouse("HostMouseWheel", i, w); }
    long HostKeyDown(PluginInstance* i, long a, long b) override {
        calls.push_back(std::string(i == record ? "HostKeyDown" : "?") + Words({a, b}));
        return answer;
    }
    void SetRefresh(const OURect<short>& rect) override { calls.push_back("SetRefresh" + RectText(rect)); }
    void SetRefreshSelf() override { calls.push_back("SetRefreshSelf"); }

    // Returned by the Host methods that give back a long. A test sets an unusual number here to
    // see whether an entry point passes it on or replaces it.
    long answer = 0;
    std::string valueText = "-12.5 dB";
    // This pointer and the next are the expected arguments, filled in by
    // EditorAlgorithm::CreateGUI() before the editor is handed out.
    OCWindow* window = nullptr;
    PluginInstance* record = nullptr;

private:
    long Mouse(const char* name, PluginInstance* i, long w) {
        calls.push_back(std::string(i == record ? name : "?") + Words({w}));
        return answer;
    }
};

// Builds recording editors (or none), and records its idle task, skin and editor hook.
class EditorAlgorithm : public cALGORITHM {
public:
    EditorAlgorithm() : cALGORITHM(info, nullptr) {}
    // The link to the editor must be gone by the time the algorithm is destroyed. One that is
    // still set gives a different log entry and breaks the expected order.
    ~EditorAlgorithm() override { calls.push_back(GetGUI() == nullptr ? "~algorithm" : "~algorithm with editor"); }
    CStandardGUI_X* CreateGUI(OTResContainerType* container) override {
        // Whether a container was passed is part of the entry, so creating an editor before its
        // resources are open would show in the log.
        calls.push_back(container != nullptr ? "CreateGUI" : "CreateGUI without container");
        if (!buildsEditor) return nullptr;
        // The caller takes over this object and keeps it in the record; lastEditor is just a
        // second pointer for comparisons.
        auto* editor = new RecordingEditor(container);
        editor->record = record;
        editor->window = window;
        editor->SetOrigin(origin);
        // The view is as large as the default visible rectangle of RecordingWindow, so with the
        // origin at zero the whole editor can be seen.
        editor->SetViewRect(OURect<short>(0, 0, 336, 361));
        lastEditor = editor;
        return editor;
    }
    long InitDefaultGUISelf(CStandardGUI_X* editor) override {
        // The word "linked" means that GetGUI() already returned this editor when the call came
        // in, which is how the tests prove the order of linking and initialising.
        calls.push_back(editor == GetGUI() ? "InitDefaultGUISelf linked" : "InitDefaultGUISelf");
        return defaultGUIResult;
    }
    long DoIdle(long visible) override {
        calls.push_back("DoIdle" + Words({visible}));
        return 0;
    }
    long SetSkin() override {
        calls.push_back("SetSkin");
        return 0;
    }

    bool buildsEditor = true;
    long defaultGUIResult = 0;
    OCPoint2D<short> origin;
    RecordingEditor* lastEditor = nullptr;
    PluginInstance* record = nullptr;
    OCWindow* window = nullptr;

private:
    // Static, because the constructor passes it to the base class before the non-static members of
    // this class exist.
    static inline OrvantaComponentInfo info{};
};

// Stands in for the host's window, with a visible rectangle and a binding result that a test can
// change.
class RecordingWindow : public OCWindow {
public:
    long GetVisibleRegion(OCRegion& region) override {
        calls.push_back("GetVisibleRegion");
        // Adds to the region it is given, so the bounds equal this rectangle only if the caller
        // starts with an empty region.
        region.Add(visible);
        return 0;
    }
    long BindRenderingContext(bool bind) override {
        calls.push_back(bind ? "Bind" : "Unbind");
        return bindResult;
    }
    long SwapBuffers() override {
        calls.push_back("Swap");
        return 0;
    }
    OURect<short> visible = OURect<short>(0, 0, 336, 361);
    long bindResult = 0;
};

// The plug-in library is the module whose resource containers the editor opens.
void* PluginModule() {
    // Loaded on the first call and kept open for the rest of the run. If loading fails, the null
    // handle is caught by the assertion in SetUp().
    static void* handle = dlopen(DYNARA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// Gives each test a record with an algorithm and a window but no editor. The tests then use the
// entry points as a host does: create, initialise, and after that the rest. Open() takes the first
// two steps for tests that start from a working editor.
class EditorEntryPoints : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(PluginModule(), nullptr);
        // The teardown of an earlier test has logged its destructors here, so the log has to be
        // emptied before use.
        calls.clear();
        liveEditors = 0;
        record.pluginModuleRef = PluginModule();
        algorithm = new EditorAlgorithm;
        algorithm->record = &record;
        algorithm->window = &window;
        record.algorithm = algorithm;
        record.window = &window;
    }
    void TearDown() override {
        // Also runs after a test that has already deleted the instance or removed its algorithm,
        // so OP_DeleteInstance() must return 0 in those cases too.
        EXPECT_EQ(OP_DeleteInstance(&record), 0);
        EXPECT_EQ(record.gui, nullptr);
        EXPECT_EQ(record.guiContainer, nullptr);
        EXPECT_EQ(liveEditors, 0);
    }
    // The cast is unchecked. It is right because EditorAlgorithm::CreateGUI() builds nothing but
    // RecordingEditor objects, and it gives null before the editor is created.
    RecordingEditor* Editor() { return static_cast<RecordingEditor*>(record.gui); }
    // An editor made and initialised, with the calls so far forgotten.
    void Open() {
        // A failing ASSERT leaves just this helper, not the test that called it, so the failure is
        // reported but the test body continues.
        ASSERT_EQ(OP_CreateGUI(&record), 0);
        ASSERT_EQ(OP_InitGUI(&record), 0);
        calls.clear();
    }

    PluginInstance record{};
    EditorAlgorithm* algorithm = nullptr;  // owned by the record, deleted by OP_DeleteInstance
    RecordingWindow window;
};

TEST_F(EditorEntryPoints, CreateOpensTheContainerAndLinksTheEditorToTheAlgorithm) {
    EXPECT_EQ(OP_CreateGUI(&record), 0);
    EXPECT_EQ(calls, (Log{"CreateGUI"}));
    ASSERT_NE(record.gui, nullptr);
    EXPECT_NE(record.guiContainer, nullptr);
    // The record and the editor refer to the same container; the editor does not open one of its
    // own.
    EXPECT_EQ(record.gui->GetPluginResourceRef(), record.guiContainer);
    EXPECT_EQ(record.gui->GetAlg(), algorithm);
    EXPECT_EQ(algorithm->GetGUI(), nullptr);  // linked the other way by OP_InitGUI
}

TEST_F(EditorEntryPoints, InitLinksTheAlgorithmThenInitialisesAndReturnsTheEditorsResult) {
    ASSERT_EQ(OP_CreateGUI(&record), 0);
    calls.clear();
    // A number other than zero shows that the caller gets the value of HostInitGUI() and not a
    // fixed success code.
    Editor()->answer = 42;
    EXPECT_EQ(OP_InitGUI(&record), 42);
    EXPECT_EQ(calls, (Log{"InitDefaultGUISelf linked", "HostInitGUI"}));
    EXPECT_EQ(algorithm->GetGUI(), record.gui);
}

TEST_F(EditorEntryPoints, AFailingDefaultInitialisationIsReturnedWithoutHostInit) {
    ASSERT_EQ(OP_CreateGUI(&record), 0);
    calls.clear();
    // The first step fails, so HostInitGUI is missing from the log and -77 comes back unchanged.
    algorithm->defaultGUIResult = -77;
    EXPECT_EQ(OP_InitGUI(&record), -77);
    EXPECT_EQ(calls, (Log{"InitDefaultGUISelf linked"}));
}

TEST_F(EditorEntryPoints, NoEditorBuiltClosesTheContainerAndReportsIt) {
    algorithm->buildsEditor = false;
    EXPECT_EQ(OP_CreateGUI(&record), kDynaraNoEditor);
    EXPECT_EQ(record.gui, nullptr);
    // The log below shows that the container was already open when the algorithm was asked, so it
    // has to be closed again once no editor comes back.
    EXPECT_EQ(record.guiContainer, nullptr);
    EXPECT_EQ(OP_InitGUI(&record), kDynaraNoEditor);
    // The second call added nothing: OP_InitGUI() stops before it reaches the algorithm.
    EXPECT_EQ(calls, (Log{"CreateGUI"}));
}

TEST_F(EditorEntryPoints, WithoutAnAlgorithmNoEditorIsMade) {
    delete algorithm;
    // The test has deleted the algorithm itself. Without this null, TearDown() would delete it a
    // second time.
    record.algorithm = nullptr;
    // Drops the "~algorithm" entry that the delete has just written.
    calls.clear();
    EXPECT_EQ(OP_CreateGUI(&record), kDynaraNoEditor);
    EXPECT_EQ(record.guiContainer, nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EditorEntryPoints, DisposeClosesTheEditorAndItsContainerOnEveryCall) {
    Open();
    RecordingEditor* editor = Editor();
    // In the second round the container is already closed and null, so this also checks that
    // closing is skipped when there is none. The editor is told both times.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(OP_DisposeGUI(&record), 0);
        EXPECT_EQ(record.gui, editor);  // the object stays
        EXPECT_EQ(record.guiContainer, nullptr);
    }
    EXPECT_EQ(calls, (Log{"HostDisposeGUI", "HostDisposeGUI"}));
}

TEST_F(EditorEntryPoints, CreateAfterDisposeClosesTheOldEditorAgainThenBuildsANewOne) {
    Open();
    ASSERT_EQ(OP_DisposeGUI(&record), 0);
    calls.clear();
    ASSERT_EQ(OP_CreateGUI(&record), 0);
    EXPECT_EQ(calls, (Log{"HostDisposeGUI", "~editor", "CreateGUI"}));
    EXPECT_NE(record.gui, nullptr);
    // Compared with the editor just built. The old address would prove nothing, since the new
    // object may be given the same memory.
    EXPECT_EQ(algorithm->lastEditor, record.gui);
    EXPECT_EQ(algorithm->GetGUI(), nullptr);  // never left pointing at the deleted editor
    EXPECT_EQ(liveEditors, 1);
}

// Without a dispose between them the container that is still attached is closed, not lost.
TEST_F(EditorEntryPoints, CreateTwiceReplacesTheEditorAndItsContainer) {
    Open();
    ASSERT_EQ(OP_CreateGUI(&record), 0);
    // The old editor is gone before the new one is asked for, so the two are not alive at the same
    // time.
    EXPECT_EQ(calls, (Log{"HostDisposeGUI", "~editor", "CreateGUI"}));
    EXPECT_NE(record.guiContainer, nullptr);
    EXPECT_EQ(algorithm->GetGUI(), nullptr);
    // Links the algorithm to the new editor, which the create call left undone on purpose of
    // order: creating and linking are separate steps.
    ASSERT_EQ(OP_InitGUI(&record), 0);
    EXPECT_EQ(liveEditors, 1);
}

TEST_F(EditorEntryPoints, DeleteInstanceDeletesTheEditorBeforeTheAlgorithmAndClosesItsContainer) {
    Open();
    ASSERT_EQ(OP_DeleteInstance(&record), 0);
    // The editor goes while the algorithm it refers to still exists. HostDisposeGUI is absent, so
    // deleting an instance does not dispose of the editor first, and the plain "~algorithm" shows
    // that the link was cleared in between.
    EXPECT_EQ(calls, (Log{"~editor", "~algorithm"}));
    EXPECT_EQ(record.algorithm, nullptr);
    EXPECT_EQ(record.guiContainer, nullptr);
}

TEST_F(EditorEntryPoints, IdleHandsOverTheRegionInEditorCoordinatesThenIdlesThenDraws) {
    // Set before Open(), because CreateGUI() copies the origin into the editor when it builds it.
    algorithm->origin = OCPoint2D<short>(10, 20);
    Open();
    EXPECT_EQ(OP_DoIdle(&record), 0);
    // The origin is 10 across and 20 down. The window's region 0 0 336 361 therefore loses 20 from
    // top and bottom, giving -20 and 316, and 10 from left and right, giving -10 and 351. The 1
    // passed to DoIdle says that the editor is visible.
    EXPECT_EQ(calls, (Log{"GetVisibleRegion", "HostSetVisibleRegion -20 -10 316 351", "DoIdle 1", "HostDraw"}));
}

TEST_F(EditorEntryPoints, AHiddenOrCoveredEditorIsDrawnWithoutTheIdleTask) {
    Open();
    // The window still shows the whole area, so the editor's own flag alone is what stops the idle
    // task. The region is handed over and the drawing happens as before.
    static_cast<CDrawable*>(record.gui)->SetVisible(false);
    EXPECT_EQ(OP_DoIdle(&record), 0);
    EXPECT_EQ(calls, (Log{"GetVisibleRegion", "HostSetVisibleRegion 0 0 336 361", "HostDraw"}));
    static_cast<CDrawable*>(record.gui)->SetVisible(true);
    // It begins at 400 in both directions, beyond the view's bottom 336 and right 361, so the two
    // do not overlap.
    window.visible = OURect<short>(400, 400, 500, 500);  // nothing of the editor can be seen
    calls.clear();
    EXPECT_EQ(OP_DoIdle(&record), 0);
    EXPECT_EQ(calls, (Log{"GetVisibleRegion", "HostSetVisibleRegion 400 400 500 500", "HostDraw"}));
}

TEST_F(EditorEntryPoints, ForcedDrawingHappensOnlyBetweenBindAndSwap) {
    Open();
    EXPECT_EQ(OP_ForceDoIdle(&record), 0);
    EXPECT_EQ(calls, (Log{"Bind", "HostDraw", "Swap"}));
    calls.clear();
    window.bindResult = -9;
    EXPECT_EQ(OP_ForceDoIdle(&record), -9);
    // The binding error is returned as it is, with no drawing and no swap. No Unbind is logged
    // here, nor after the successful call above.
    EXPECT_EQ(calls, (Log{"Bind"}));
    record.window = nullptr;
    calls.clear();
    // A missing window is reported as an argument error although the editor exists, and it is
    // found before anything is called.
    EXPECT_EQ(OP_ForceDoIdle(&record), kOrvantaNullArgument);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EditorEntryPoints, RefreshesNeedAnInitialisedGraphicManager) {
    OURect<short> rect(1, 2, 3, 4);
    // From here the obstacles are removed one at a time: no editor, no manager, a manager not
    // initialised, and a manager with an error. The answer is the same code in each case.
    EXPECT_EQ(OP_DoSetRefresh(&record), kDynaraNoEditor);
    EXPECT_EQ(OP_SetRefresh(&record, &rect), kDynaraNoEditor);
    Open();
    EXPECT_EQ(OP_DoSetRefresh(&record), kDynaraNoEditor);  // no manager
    gui_test::ProbeManager gm;
    record.gui->SetGM(&gm);
    EXPECT_EQ(OP_DoSetRefresh(&record), kDynaraNoEditor);  // not initialised
    ASSERT_EQ(gm.Initialize(&window), 0);
    // Initialize() has succeeded, but IsInitialized() also looks at the error code, so this alone
    // blocks the refresh.
    gm.SetError(-1);
    EXPECT_EQ(OP_SetRefresh(&record, &rect), kDynaraNoEditor);
    gm.SetError(0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(OP_DoSetRefresh(&record), 0);
    EXPECT_EQ(OP_SetRefresh(&record, &rect), 0);
    EXPECT_EQ(calls, (Log{"SetRefreshSelf", "SetRefresh 1 2 3 4"}));
    EXPECT_EQ(OP_SetRefresh(&record, nullptr), kOrvantaNullArgument);
    EXPECT_EQ(calls.size(), 2u);
    // The manager is a local of this test and is destroyed before TearDown() deletes the editor,
    // so the editor must let go of it here.
    record.gui->SetGM(nullptr);
}

TEST_F(EditorEntryPoints, TheViewRectangleGoesToTheCallerAndTheRecord) {
    Open();
    // Starts with numbers unlike the view rectangle, so the expectation below proves that it was
    // written.
    OURect<short> rect(9, 9, 9, 9);
    EXPECT_EQ(OP_GetViewRect(&record, &rect), 0);
    EXPECT_EQ(rect, OURect<short>(0, 0, 336, 361));
    EXPECT_EQ(record.viewRect, rect);
    EXPECT_EQ(OP_GetViewRect(&record, nullptr), kOrvantaNullArgument);
}

// One requested length with the text to copy, and how the destination bytes must look afterwards.
struct CopyCase {
    long length;
    const char* text;
    int written;    // bytes the copy may touch
    int textBytes;  // of them, taken from the text; the rest NUL
};

TEST_F(EditorEntryPoints, TranslatedTextIsCopiedAsStrncpyDoes) {
    Open();
    // Longer than the string that carries the text: of the 200 characters 127 survive, and bytes
    // 127 to 149 of the 150 requested are filled with NUL.
    const std::string longText(200, 'x');
    const CopyCase cases[] = {
        {3, "-12.5 dB", 3, 3},              // shorter than the text: no terminator
        {8, "-12.5 dB", 8, 8},              // exactly the text: no terminator
        {12, "-12.5 dB", 12, 8},            // the rest filled with NUL
        {0, "-12.5 dB", 0, 0},              // nothing written
        {150, longText.c_str(), 150, 127},  // the string holds 127 characters
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.length);
        Editor()->valueText = c.text;
        Editor()->answer = 5;
        // Filled with '#', so bytes beyond the requested length can be seen to be untouched.
        std::vector<char> destination(200, '#');
        EXPECT_EQ(OP_TranslateController(&record, 3, 0.25, destination.data(), c.length), 5);
        for (int i = 0; i < 200; ++i) {
            // For length 12 and the 8 characters of "-12.5 dB", bytes 0 to 7 come from the text, 8
            // to 11 are NUL, and from 12 on the '#' stays.
            const char expected = i < c.textBytes ? c.text[i] : (i < c.written ? '\0' : '#');
            ASSERT_EQ(destination[i], expected) << i;
        }
    }
    calls.clear();
    char untouched[4] = {'#', '#', '#', '#'};
    // A negative length has to be refused before the copy, because converted to an unsigned size
    // it would become a huge count.
    EXPECT_EQ(OP_TranslateController(&record, 3, 0.25, untouched, -1), kOrvantaBadArgument);
    EXPECT_EQ(OP_TranslateController(&record, 3, 0.25, nullptr, 4), kOrvantaNullArgument);
    EXPECT_EQ(std::string(untouched, 4), "####");
    EXPECT_TRUE(calls.empty());
}

// One entry point, the log entry it must produce first, and whether the caller gets the editor's
// answer or 0.
struct ForwardCase {
    const char* name;
    // Lambdas without captures convert to this pointer type and supply the extra arguments
    // themselves, so entry points with different parameters fit in one table.
    long (*call)(PluginInstance*);
    const char* reaches;
    bool passesResult;
};

TEST_F(EditorEntryPoints, ForwardersHandTheWordsOnAndPassTheResultsThrough) {
    const ForwardCase cases[] = {
        {"DeactivateWindow", [](PluginInstance* r) { return OP_DeactivateWindow(r); }, "HostDeactivateWindow", false},
        {"SetWindow", [](PluginInstance* r) { return OP_SetWindow(r); }, "HostSetWindow", false},
        {"ActivateWindow", [](PluginInstance* r) { return OP_ActivateWindow(r); }, "HostActivateWindow", false},
        {"InitHatch", [](PluginInstance* r) { return OP_InitHatch(r, 11); }, "HostInitHatch 11", false},
        {"MoveHatch", [](PluginInstance* r) { return OP_MoveHatch(r, -12); }, "HostMoveHatch -12", false},
        {"ResizeHatch", [](PluginInstance* r) { return OP_ResizeHatch(r, 13); }, "HostResizeHatch 13", false},
        {"DoMouseDown", [](PluginInstance* r) { return OP_DoMouseDown(r, 21); }, "HostMouseDown 21", true},
        {"DoMouseMove", [](PluginInstance* r) { return OP_DoMouseMove(r, 22); }, "HostMouseMove 22", false},
        {"DoMouseUp", [](PluginInstance* r) { return OP_DoMouseUp(r, 23); }, "HostMouseUp 23", true},
        {"DoMouseWheel", [](PluginInstance* r) { return OP_DoMouseWheel(r, -24); }, "HostMouseWheel -24", true},
        {"DoKeyDown", [](PluginInstance* r) { return OP_DoKeyDown(r, 31, 32); }, "HostKeyDown 31 32", false},
        {"SetAutomationRefCons", [](PluginInstance* r) { return OP_SetAutomationRefCons(r, 1, 2, 3); },
         "HostSetAutomationRefCons 1 2 3", true},
        {"SetControlHighlightInfo", [](PluginInstance* r) { return OP_SetControlHighlightInfo(r, 4, 5, 6); },
         "HostSetControlHighlightInfo 4 5 6", true},
        {"SetControllerValue", [](PluginInstance* r) { return OP_SetControllerValue(r, 7, 0.5); },
         "HostSetControllerValue 7 0.500000", true},
        {"GetControlNameOfLength",
         [](PluginInstance* r) {
             // Passed by pointer, but the editor receives the value: the expected entry ends in
             // 99.
             long word = 99;
             return OP_GetControlNameOfLength(r, 8, 9, &word);
         },
         "HostGetControlNameOfLength 8 9 99", true},
        {"SetSkin", [](PluginInstance* r) { return OP_SetSkin(r); }, "HostSetSkin", false},
    };
    Open();
    // Rows marked true must return this number. The others must return 0, including DoMouseMove
    // and DoKeyDown, whose editor methods do answer -123.
    Editor()->answer = -123;
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        EXPECT_EQ(c.call(&record), c.passesResult ? -123 : 0);
        ASSERT_FALSE(calls.empty());
        // Just the first entry is compared, because SetSkin goes on to call the algorithm after
        // the editor.
        EXPECT_EQ(calls.front(), c.reaches);
    }
    // Depends on SetSkin being the last row of the table: the log still holds its calls, the
    // editor's first and then the algorithm's.
    EXPECT_EQ(calls, (Log{"HostSetSkin", "SetSkin"}));
    calls.clear();
    bool immediately = false;
    EXPECT_EQ(OP_CanExecuteImmediately(&record, &immediately), 0);
    EXPECT_TRUE(immediately);
    EXPECT_EQ(OP_DoKeyUp(&record), 0);
    EXPECT_EQ(OP_SetActiveSetupType(&record, OUFourCC("setB")), 0);
    // OP_DoKeyUp() leaves no entry, and the change of setup type reaches the editor as -1, not as
    // the four-character code.
    EXPECT_EQ(calls, (Log{"HostCanExecuteImmediately", "HostSetupChanged -1"}));
}

// The entry points that need an editor answer kDynaraNoEditor without one, and a null record
// gets the argument error; nothing is called either way.
TEST_F(EditorEntryPoints, MissingEditorsAndRecordsCallNothing) {
    using Call = long (*)(PluginInstance*);
    // The other arguments are usable ones, such as a real rectangle or flag, so the missing editor
    // or record is the sole reason for the error.
    const Call needEditor[] = {
        [](PluginInstance* r) { return OP_InitGUI(r); },
        [](PluginInstance* r) { return OP_DoIdle(r); },
        [](PluginInstance* r) { return OP_ForceDoIdle(r); },
        [](PluginInstance* r) { return OP_DoSetRefresh(r); },
        [](PluginInstance* r) {
            OURect<short> rect;
            return OP_SetRefresh(r, &rect);
        },
        [](PluginInstance* r) {
            OURect<short> rect;
            return OP_GetViewRect(r, &rect);
        },
        [](PluginInstance* r) {
            char text[4];
            return OP_TranslateController(r, 0, 0.0, text, 4);
        },
        [](PluginInstance* r) { return OP_SetSkin(r); },
        [](PluginInstance* r) {
            bool b = false;
            return OP_CanExecuteImmediately(r, &b);
        },
        [](PluginInstance* r) { return OP_DeactivateWindow(r); },
        [](PluginInstance* r) { return OP_SetWindow(r); },
        [](PluginInstance* r) { return OP_InitHatch(r, 0); },
        [](PluginInstance* r) { return OP_MoveHatch(r, 0); },
        [](PluginInstance* r) { return OP_ResizeHatch(r, 0); },
        [](PluginInstance* r) { return OP_DoMouseDown(r, 0); },
        [](PluginInstance* r) { return OP_DoMouseMove(r, 0); },
        [](PluginInstance* r) { return OP_DoMouseUp(r, 0); },
        [](PluginInstance* r) { return OP_DoMouseWheel(r, 0); },
        [](PluginInstance* r) { return OP_DoKeyDown(r, 0, 0); },
        [](PluginInstance* r) { return OP_SetAutomationRefCons(r, 0, 0, 0); },
        [](PluginInstance* r) { return OP_SetControlHighlightInfo(r, 0, 0, 0); },
        [](PluginInstance* r) { return OP_SetControllerValue(r, 0, 0.0); },
        [](PluginInstance* r) {
            long word = 0;
            return OP_GetControlNameOfLength(r, 0, 0, &word);
        },
    };
    for (Call call : needEditor) {
        // The record has its algorithm and window from SetUp() but no editor, since Open() is not
        // called in this test.
        EXPECT_EQ(call(&record), kDynaraNoEditor);
        EXPECT_EQ(call(nullptr), kOrvantaNullArgument);
    }
    // These three do not answer kDynaraNoEditor for a missing editor, so they are kept out of the
    // table above and get just the null-record check here.
    for (Call call : {Call{[](PluginInstance* r) { return OP_CreateGUI(r); }},
                      Call{[](PluginInstance* r) { return OP_DisposeGUI(r); }},
                      Call{[](PluginInstance* r) { return OP_ActivateWindow(r); }}}) {
        EXPECT_EQ(call(nullptr), kOrvantaNullArgument);
    }
    // With a record but no editor, disposing and activating have nothing to do and report success.
    EXPECT_EQ(OP_DisposeGUI(&record), 0);
    EXPECT_EQ(OP_ActivateWindow(&record), 0);
    // The key-up call accepts even a null record, unlike the calls above.
    EXPECT_EQ(OP_DoKeyUp(nullptr), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EditorEntryPoints, NullPointerArgumentsReachNoEditor) {
    // The editor is open, so the null argument is the one thing that can cause the refusals below.
    Open();
    long* noWord = nullptr;
    bool* noFlag = nullptr;
    EXPECT_EQ(OP_GetControlNameOfLength(&record, 1, 2, noWord), kOrvantaNullArgument);
    EXPECT_EQ(OP_CanExecuteImmediately(&record, noFlag), kOrvantaNullArgument);
    EXPECT_EQ(OP_GetViewRect(&record, nullptr), kOrvantaNullArgument);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EditorEntryPoints, IdleAndSkinNeedTheAlgorithm) {
    Open();
    // Kept so that it can be put back at the end. TearDown() deletes the algorithm through the
    // record and would otherwise leak it.
    EditorAlgorithm* kept = algorithm;
    record.algorithm = nullptr;
    // The editor exists, so the missing algorithm gets a code of its own instead of
    // kDynaraNoEditor.
    EXPECT_EQ(OP_DoIdle(&record), kOrvantaNotInitialised);
    EXPECT_EQ(OP_SetSkin(&record), kOrvantaNotInitialised);
    EXPECT_EQ(OP_InitGUI(&record), kOrvantaNotInitialised);
    // The empty log also shows that the algorithm is checked before the editor is called:
    // OP_SetSkin() did not get as far as HostSetSkin().
    EXPECT_TRUE(calls.empty());
    record.algorithm = kept;
}

}  // namespace
