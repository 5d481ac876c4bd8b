// The processor families a piece of process code runs on.
#pragma once

enum EProcessorFamily : long {
    eProcessorFamilyUnknown = 0,
    eProcessorFamilyDSP56k = 1,  // the signal-processor family
    eProcessorFamilyPPC = 2,
    eProcessorFamilyX86 = 3,
};

static_assert(sizeof(EProcessorFamily) == 4, "held as a 32-bit value");
