// Words for the process code, computed apart from the form they take in its memory. The framework's
// converters decide the form (float, integer and double natively; fixed-point words on a signal
// processor) and say how many bytes each word took; writers advance by that count and assume no
// word width.
#pragma once

#include <cstddef>

enum class DynaraWordForm : unsigned char {
    fraction,        // through the fraction converter
    integer,         // through the integer converter
    doubleFraction,  // through the double-fraction converter (two words natively)
};

struct DynaraWord {
    DynaraWordForm form = DynaraWordForm::fraction;
    double value = 0.0;  // integer words hold a whole number, exactly representable

    static constexpr DynaraWord Fraction(double v) { return {DynaraWordForm::fraction, v}; }
    static constexpr DynaraWord Integer(long v) { return {DynaraWordForm::integer, static_cast<double>(v)}; }
    static constexpr DynaraWord DoubleFraction(double v) { return {DynaraWordForm::doubleFraction, v}; }
};

// The framework's converters for the current processing type, each storing one value at the
// destination and returning the number of bytes it stored.
struct DynaraWordConverters {
    long (*fraction)(double value, char* destination) = nullptr;
    long (*integer)(long value, char* destination) = nullptr;
    long (*doubleFraction)(double value, char* destination, long unused) = nullptr;
};

// Stores one word at `destination`; returns the address behind it.
char* WriteDynaraWord(const DynaraWord& word, const DynaraWordConverters& converters, char* destination);

// Stores `count` words one after the other from `destination`; returns the address behind the last.
char* WriteDynaraWords(const DynaraWord* words, std::size_t count, const DynaraWordConverters& converters,
                       char* destination);
