// The two things the instance entry points do to an editor: delete it and tell it that the active
// setup changed. The editor class is the framework's.
#pragma once

#include "OrvantaForward.h"

void DynaraDeleteEditor(CStandardGUI_X* editor);
void DynaraEditorSetupChanged(CStandardGUI_X* editor);
