// Runs a test body once for every kernel target, with its library loaded, and names the three
// call paths that every target is checked on.
#pragma once

#include "DynaraKernelLibrary.h"
#include "KernelHarness.h"

#include <gtest/gtest.h>

namespace KernelTargets {

inline constexpr KernelHarness::Path allPaths[] = {KernelHarness::Path::mono, KernelHarness::Path::stereoOneChannel,
                                                   KernelHarness::Path::stereoTwoChannels};

template <typename Body>
void forEachTarget(Body body) {
    for (const DynaraFixture::Target& target : DynaraFixture::targets()) {
        SCOPED_TRACE(target.name);
        DynaraFixture::KernelLibrary library(target.name);
        ASSERT_TRUE(library.loaded()) << library.error();
        body(target, library);
    }
}

}  // namespace KernelTargets
