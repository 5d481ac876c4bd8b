// The editor classes' inline members as symbols of the plug-in library: this file is compiled with
// -fkeep-inline-functions (see CMakeLists.txt), so each inline member defined in these headers is
// emitted here, whether or not the library itself calls it.
#include "CButton_X.h"
#include "CDrawable.h"
#include "CGraphicManagerAbs.h"
#include "CORImage.h"
#include "CORImageContainer.h"
#include "CORImagesVector.h"
#include "CSelectable.h"
#include "CSelectableHome.h"
#include "CSlider_X.h"
#include "CStandardGUI_X.h"
#include "ETranslateTextRetType.h"
#include "OCEventData.h"
#include "OCEventMessage.h"
#include "OCFontInfo.h"
#include "OCGraphData.h"
#include "OCImage.h"
#include "OCLinePattern.h"
#include "OCMouseHover.h"
#include "OCNeighborable.h"
#include "OCOGLArrays.h"
#include "OCSliderToggle.h"
#include "OCSystemBarBroadcaster.h"
#include "OCSystemBarListener.h"
#include "X_CToolbarButton.h"
#include "cControl_X.h"

// The neighbour links of the selectable controls, the one template the editor classes use.
template class OCNeighborable<CSelectable*>;
