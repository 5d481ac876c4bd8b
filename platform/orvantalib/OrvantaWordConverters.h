// The word converters of the two processing types. Each stores one value at the destination in
// the process code's word form and returns the bytes it stored; a null destination stores
// nothing and returns 0, so that a caller that asked for a word outside the blocks (and got a
// null address) writes nothing.
//
// Native processing (words of 4 bytes, as the process functions read them):
//   fraction        IEEE single-precision float (4 bytes)
//   integer         two's-complement 32-bit integer (4 bytes)
//   double fraction IEEE double over two words, low half first (8 bytes)
//   fixed           the value rounded to the nearest 32-bit integer (4 bytes)
//
// Signal-processor processing (one 24-bit word in the low three bytes of each 32-bit word, the
// top byte 0, as the OS56 programs take them):
//   fraction        round(value * 2^23) in 24-bit two's complement. The range is [-1, 1): 1.0
//                   and everything above it become 0x7FFFFF (1 - 2^-23), the largest fraction;
//                   -1.0 is 0x800000, -0.5 is 0xC00000, and values below -1 become 0x800000.
//                   A value that is not a number becomes 0.
//   integer         the value in 24-bit two's complement, saturated to -2^23 .. 2^23 - 1.
//   double fraction round(value * 2^47) as a 48-bit fraction over two words, the upper 24 bits
//                   first; saturated to [-1, 1) like the fraction.
//   fixed           the value rounded to an integer, as the integer converter stores it.
#pragma once

#include <cstdint>

namespace orvanta {

long NativeFracConverter(double value, char* destination);
long NativeIntConverter(long value, char* destination);
long NativeDFracConverter(double value, char* destination, long);
long NativeFixConverter(double value, char* destination);

long DspFracConverter(double value, char* destination);
long DspIntConverter(long value, char* destination);
long DspDFracConverter(double value, char* destination, long);
long DspFixConverter(double value, char* destination);

// Reading words back (the meters): a native float word, or a 24-bit signal-processor fraction
// or integer held in a 32-bit word (sign taken from bit 23).
double NativeWordToDouble(std::uint32_t word);
double DspFractionToDouble(std::uint32_t word);
long DspWordToLong(std::uint32_t word);

}  // namespace orvanta
