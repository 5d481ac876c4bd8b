// The processors and operating systems for which the framework hands out process code.
#pragma once

enum ProcessorType : long {
    eProcessorGeneric = 0,  // any x86 processor with SSE2
    eProcessorAthlon = 1,
    eProcessorAthlon4 = 2,
    eProcessorPentium4 = 3,
    eProcessorMulticore = 4,
    eProcessorPM = 5,      // Linux-only target
    eProcessorPP = 6,      // Linux-only target
    eProcessorDSP56k = 7,  // signal processor of the DSP56300 family
};

enum EOSType : long {
    eOSWindows = 0,
    eOSLinux = 1,
};
