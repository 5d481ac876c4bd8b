// The editor's accessors and the graphic manager's initialisation test.
#include <gtest/gtest.h>

#include "CStandardGUI_X.h"
#include "GuiProbes.h"
#include "X_CToolbarButton.h"

namespace {

using gui_test::ControlProbe;
using gui_test::ProbeManager;

// An editor made with a null resource container, with a few inner members opened to the tests.
class EditorProbe : public CStandardGUI_X {
public:
    EditorProbe() : CStandardGUI_X(nullptr) {}
    using CStandardGUI_X::controllers;
    using CStandardGUI_X::embeddedManager;
    using CStandardGUI_X::pressedToolbarButton;
};

TEST(GraphicManager, InitialisedOnlyWhenValidWithoutErrorAndFlagged) {
    struct Case {
        bool valid;
        long error;
        bool flag;
        bool initialised;
    };
    // The first row meets all three conditions and each of the others breaks exactly one, so
    // leaving out a condition makes one row fail.
    for (const Case& c : {Case{true, 0, true, true}, Case{true, -3, true, false}, Case{true, 0, false, false},
                          Case{false, 0, true, false}}) {
        ProbeManager gm;
        gm.valid = c.valid;
        gm.SetError(c.error);
        gm.initialized = c.flag;
        EXPECT_EQ(gm.IsInitialized(), c.initialised);
        EXPECT_EQ(gm.validityAsked, 1);  // the hook comes first, once
    }
}

TEST(GraphicManager, InitializeBindsTheWindowAndTerminateLetsGo) {
    ProbeManager gm;
    EXPECT_FALSE(gm.IsInitialized());
    // A null window is refused with a non-zero result, and the manager stays uninitialised.
    EXPECT_NE(gm.Initialize(nullptr), 0);
    EXPECT_FALSE(gm.IsInitialized());
    OCWindow* window = reinterpret_cast<OCWindow*>(&gm);  // only stored, never called
    EXPECT_EQ(gm.Initialize(window), 0);
    EXPECT_TRUE(gm.IsInitialized());
    EXPECT_EQ(gm.GetWindow(), window);
    // Undoes both effects of Initialize(): the manager reads as uninitialised and the window
    // pointer is dropped.
    gm.Terminate();
    EXPECT_FALSE(gm.IsInitialized());
    EXPECT_EQ(gm.GetWindow(), nullptr);
}

TEST(EditorAccessors, TheTwoEmbeddedFlagsAreIndependent) {
    EditorProbe editor;
    ProbeManager gm;
    // The manager is linked first, because a setter that wrongly passed its flag on to the manager
    // would go unnoticed without one.
    editor.SetGM(&gm);
    EXPECT_EQ(editor.GetGM(), &gm);
    editor.SetEmbededGraphicManager(true);
    EXPECT_TRUE(editor.embeddedManager);
    EXPECT_FALSE(gm.embedded);
    gm.SetEmbededGraphicManager(true);
    // Now the two values are crossed the other way, so a single shared flag would fail in one of
    // the two rounds.
    editor.SetEmbededGraphicManager(false);
    EXPECT_TRUE(gm.embedded);
    EXPECT_FALSE(editor.embeddedManager);
}

TEST(EditorAccessors, ControllersAreCountedAndOwned) {
    EditorProbe editor;
    EXPECT_EQ(editor.GetNumControllers(), 0u);
    // The probes are handed over here and the test does not delete them.
    for (int i = 0; i < 3; ++i) editor.AddController(new ControlProbe(&editor));
    // An owner that listed the same pointer twice would also delete it twice.
    editor.AddController(editor.GetController(0));  // already held: not taken twice
    editor.AddController(nullptr);
    EXPECT_EQ(editor.GetNumControllers(), 3u);
    // The list of selectables is built by this call, after the controllers are in. Three
    // controllers give three entries, and index 2 names the same control in both lists.
    editor.BuildSelectableList();
    EXPECT_EQ(editor.GetNumSelectables(), 3u);
    EXPECT_EQ(editor.GetSelectable(2), editor.GetController(2));
}

TEST(EditorAccessors, PlainStateReadsBackAsSet) {
    EditorProbe editor;
    X_CToolbarButton button(&editor);
    editor.pressedToolbarButton = &button;
    EXPECT_EQ(editor.GetPressedToolbarButton(), &button);
    // Forgets the pointer without touching the button, which is a local of this test.
    editor.ResetPressedToolbarButtonMember();
    EXPECT_EQ(editor.GetPressedToolbarButton(), nullptr);
    editor.SetIsDirectText(true);
    EXPECT_TRUE(editor.IsDirectText());
    OCWindow* window = reinterpret_cast<OCWindow*>(&editor);  // only stored
    editor.SetPluginWindow(window);
    EXPECT_EQ(editor.GetPluginWindow(), window);
    // Asking twice gives the same address, so the image is not made anew for each call.
    EXPECT_EQ(editor.GetAboutImage(), editor.GetAboutImage());
    EXPECT_FALSE(editor.GetAboutImage()->IsValid());
    EXPECT_EQ(editor.GetCurrentBasePictIndex(), 0u);
    EXPECT_FALSE(editor.IsFinishCreateDone());
    EXPECT_EQ(editor.GetUndoManagerRef(), nullptr);
    EXPECT_EQ(editor.GetPluginResourceRef(), nullptr);
    EXPECT_EQ(editor.GetAlg(), nullptr);
    editor.SetDragSelect(true);
    // No graphic manager has been set on this editor, so the call has to cope without one.
    editor.SetRefreshSelf();
}

}  // namespace
