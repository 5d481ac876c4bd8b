// The meter readings printed after a render, in words: what each meter held over the whole file
// (its hold value: the highest level, or the deepest reduction), and on request the state each
// meter was left in at the end of the file, labelled as such.
#pragma once

#include "HostInstance.h"

#include <cstdio>

namespace dynara::render {

void printMeterReport(std::FILE* out, const host::HostInstance& instance, bool withEndStates);

}  // namespace dynara::render
