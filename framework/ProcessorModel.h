// Names a processor: its family and its model within the family.
#pragma once

#include "OrvantaExport.h"

struct OR_EXPORT SProcessorSpec {
    long family = 0;  // EProcessorFamily
    long model = 0;   // ProcessorType within the family

    SProcessorSpec() = default;
    SProcessorSpec(const SProcessorSpec& other) = default;
    SProcessorSpec& operator=(const SProcessorSpec& other) {
        family = other.family;
        model = other.model;
        return *this;
    }
};

static_assert(sizeof(SProcessorSpec) == 8, "two 32-bit words");
