/*
 * Supplies the start values for the state words and the work buffer, for native and
 * signal-processor runs alike. Both functions hold no state and derive from the same block sizes,
 * so natively the integrators and the gain delay line agree: each integrator equals the product of
 * the two boxcar lengths times one delay-line word.
 */
#include "DynaraInitialStates.h"

#include "DynaraTimeConstant.h"

std::array<DynaraWord, kDynaraInitialStateEntries> ComputeInitialStateWords(const DynaraStateInputs& inputs,
                                                                            const DynaraBlockSizes& sizes,
                                                                            std::int32_t sampleRate, bool native) {
    // The cast makes the multiplication a double one, so long boxcars cannot overflow an integer.
    const double product = static_cast<double>(sizes.boxcarLength2) * sizes.boxcarLength1;
    double integrator = product / std::ldexp(1.0, sizes.gainShift);
    // Native words carry a further factor of 2^31: with gainShift 10, a product of 1024 gives 1
    // before this step and 2^31 after it.
    if (native) {
        integrator *= 2147483648.0;
    }
    // A time constant of 1 ms: at 48000 Hz the exponent is 1/48.
    const double releaseFactor = std::pow(kDynaraTimeConstantBase, 1.0 / (sampleRate * 0.001));
    // Order decides the state word. Past the double fractions index and word number differ:
    // minGain is entry 18 but word 20.
    return {
        DynaraWord::Integer(inputs.ditherSeed),                      // 0 ditherSeed
        DynaraWord::Fraction(0.0),                                   // 1 ditherValue0
        DynaraWord::Fraction(0.0),                                   // 2 ditherValue1
        DynaraWord::Fraction(0.0),                                   // 3 envelope
        DynaraWord::Fraction(0.0),                                   // 4
        DynaraWord::Fraction(1.0),                                   // 5 levelerGain
        DynaraWord::Fraction(0.0),                                   // 6
        DynaraWord::Integer(native ? 0 : inputs.workBufferAddress),  // 7 ringPos
        DynaraWord::Fraction(0.0),                                   // 8 gateHold
        DynaraWord::Fraction(0.0),                                   // 9
        DynaraWord::Fraction(1.0),                                   // 10 smoothedMin
        DynaraWord::Fraction(0.0),                                   // 11
        DynaraWord::Fraction(releaseFactor),                         // 12 releaseFactor
        DynaraWord::Fraction(1.0),                                   // 13 heldGain
        DynaraWord::Fraction(0.0),                                   // 14
        DynaraWord::Integer(native ? 0 : inputs.tablesAddress),      // 15 dspAuxAddress
        DynaraWord::DoubleFraction(integrator),                      // 16-17 boxcarOut2
        DynaraWord::DoubleFraction(integrator),                      // 18-19 boxcarOut1
        DynaraWord::Fraction(1.0),                                   // 20 minGain
    };
}

double DynaraWorkBufferStartValue(long position, const DynaraBlockSizes& sizes, bool native) {
    const long t = sizes.blockSize;
    if (position < t) {
        return 1.0;
    }
    // Both ends are included, so this stretch is blockSize + 1 words: for 64, positions 64 to 128.
    if (position <= 2 * t) {
        return native ? 2147483648.0 / std::ldexp(1.0, sizes.gainShift) : 1.0;
    }
    return 0.0;
}
