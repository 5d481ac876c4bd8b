#include "DynaraEditorLink.h"

// Only a framework that ships an editor can have put one into the record; without the editor's
// class no editor exists, and the record's editor field stays null.
#if __has_include("CStandardGUI_X.h")
#include "CStandardGUI_X.h"

void DynaraDeleteEditor(CStandardGUI_X* editor) { delete editor; }
void DynaraEditorSetupChanged(CStandardGUI_X* editor) { editor->HostSetupChanged(-1); }
#else
void DynaraDeleteEditor(CStandardGUI_X* /*editor*/) {}
void DynaraEditorSetupChanged(CStandardGUI_X* /*editor*/) {}
#endif
