// The binary sizes of the framework records on 32-bit x86, checked when this file compiles.
// Records holding doubles are left out: their alignment differs between compilers.
#include <cstddef>

#include <gtest/gtest.h>

#include "BUFFER_HEADER.h"
#include "CXMLable.h"
#include "EPluginSetup.h"
#include "OCAlgorithmListener.h"
#include "OCAtomicLock.h"
#include "OCDelayInfo.h"
#include "OCFourCC.h"
#include "OCMeterManager.h"
#include "OCParamExtension.h"
#include "OCParamRegistrationData.h"
#include "OCPoint2D.h"
#include "OCPoint3D.h"
#include "OCVersion.h"
#include "OURect.h"
#include "OUValidatable.h"
#include "OrvantaMidiEvent.h"
#include "ProcessorModel.h"
#include "TRanged.h"
#include "ThreadMutexInited.h"

// Three longs of 4 bytes each, so this holds only where long has 32 bits.
static_assert(sizeof(TRanged<long>) == 12);
// Fixes the order top, left, bottom, right. The size alone would not reveal two swapped fields.
static_assert(offsetof(OURect<short>, top) == 0 && offsetof(OURect<short>, left) == 2 &&
              offsetof(OURect<short>, bottom) == 4 && offsetof(OURect<short>, right) == 6);
static_assert(sizeof(OURect<short>) == 8);
static_assert(sizeof(OCPoint2D<short>) == 4 && offsetof(OCPoint2D<short>, y) == 2);
static_assert(sizeof(OCPoint2D<float>) == 8);
// Three shorts take 6 bytes, with no padding up to 8.
static_assert(sizeof(OCPoint3D<short>) == 6 && sizeof(OCPoint3D<float>) == 12);
static_assert(sizeof(OUValidatable) == 8);  // table pointer and the error code
static_assert(sizeof(CXMLable) == 4);       // only its table pointer
static_assert(sizeof(OCVersion) == 20);
static_assert(sizeof(orThread::ThreadMutexInited) == 4);
static_assert(sizeof(orThread::OCAtomicLock) == 4);
static_assert(sizeof(orMIDI::OrvantaMidiEvent) == 24);
static_assert(sizeof(OCDelayInfo) == 12);
static_assert(sizeof(OCMeterManager::sMeter) == 32);
static_assert(sizeof(OCMeterManager::Listener) == 4);
static_assert(sizeof(OCAlgorithmListener) == 4);
static_assert(sizeof(OCParamExtension) == 8);
static_assert(sizeof(OCParamExtension::Data) == 4);
static_assert(sizeof(OCRegisterInfo) == 12);
static_assert(sizeof(SProcessorSpec) == 8);
// The enumeration has to occupy a full 4 bytes, since a narrower underlying type would shift the
// fields after it in a record.
static_assert(sizeof(OCFourCC) == 4 && sizeof(EPluginSetup) == 4);
// The data member must come first, so that its address is also the address of the header.
static_assert(sizeof(BUFFER_HEADER) == 32 && offsetof(BUFFER_HEADER, data) == 0);
// The first character goes into the highest byte: s is 0x73, e 0x65, t 0x74 and B 0x42.
static_assert(OUFourCC("setB") == 0x73657442u);

// The assertions above stop the build when they fail, so there is nothing left to check at run
// time. The test only makes them visible in the test list.
TEST(RecordLayout, SizesAreCheckedAtCompileTime) { SUCCEED(); }
