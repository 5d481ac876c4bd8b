// The binary sizes of the editor's records on 32-bit x86, checked when this file compiles (the
// headers check the others beside their declarations).
#include <gtest/gtest.h>

#include "CDrawable.h"
#include "CGraphicManagerAbs.h"
#include "CORImage.h"
#include "CORImageContainer.h"
#include "CORImagesVector.h"
#include "CSelectable.h"
#include "OCEventData.h"
#include "OCFontInfo.h"
#include "OCImage.h"
#include "OCLinePattern.h"
#include "OCMouseHover.h"
#include "OCNeighborable.h"
#include "OCOGLArrays.h"
#include "OCSystemBarBroadcaster.h"
#include "OCSystemBarListener.h"

static_assert(sizeof(OCNeighborable<CSelectable*>) == 20);  // table pointer and four links
static_assert(sizeof(CDrawable) == 16);
static_assert(sizeof(OCMouseHover) == 20);
static_assert(sizeof(OCImage) == 16);
static_assert(sizeof(CORImage) == 100);
static_assert(sizeof(CORImagesVector) == 28);
static_assert(sizeof(CORImageContainer) == 12);  // one vector
static_assert(sizeof(OCOGLArrays) == 92);
static_assert(sizeof(OCEventMessage) == 4);
static_assert(sizeof(OCEventData) == 68);
static_assert(sizeof(OCFontInfo) == 92);
static_assert(sizeof(OCLinePattern) == 12);
static_assert(sizeof(OCSystemBarListener) == 4);
static_assert(sizeof(OCSystemBarBroadcaster) == 16);  // table pointer and the list
static_assert(sizeof(CGraphicManagerAbs) == 16);

TEST(GuiRecordLayout, SizesAreCheckedAtCompileTime) { SUCCEED(); }
