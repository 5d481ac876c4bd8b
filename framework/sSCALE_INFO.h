// The scale of a parameter: the data handed to its scale functions, which convert between a state
// (0 to 1000) and a real-world value, and the function types the framework registers by name.
#pragma once

#include <vector>

#include "OCFixedString.h"
#include "OrvantaExport.h"

struct sSCALE_INFO;

// Converts a state to a real-world value or back, given the parameter's scale data.
using ScaleFunction = double (*)(double value, sSCALE_INFO* scale);
// Writes the text of a value: state, real-world value, string to write into.
using DisplayFunction = void (*)(double state, double realWorld, OCFixedStringBase& text);

struct OR_EXPORT sSCALE_INFO {
    double minimum = 0.0;            // scale minimum in real-world units
    double maximum = 0.0;            // scale maximum
    double var = 0.0;                // reference value of a scale law
    double resolution = 0.0;         // real-world step
    double invResolution = 0.0;      // 1 / resolution
    std::vector<double> auxValues1;  // the framework's own per-scale values
    std::vector<double> auxValues2;

    sSCALE_INFO() = default;
    // The five values, then the two vectors.
    sSCALE_INFO(const sSCALE_INFO& other);
    sSCALE_INFO& operator=(const sSCALE_INFO& other);
    ~sSCALE_INFO();
};

// Defined out of the class so that the library carries them as members of their own.
inline sSCALE_INFO::sSCALE_INFO(const sSCALE_INFO& other) = default;
inline sSCALE_INFO& sSCALE_INFO::operator=(const sSCALE_INFO& other) = default;
inline sSCALE_INFO::~sSCALE_INFO() = default;

// The pair of scale functions registered under a scale-type name.
struct sUserScaleFunctions {
    ScaleFunction stateToRealWorld = nullptr;
    ScaleFunction realWorldToState = nullptr;
};
