// A four-character code: names an algorithm, sub-component, process type, memory space, setup or
// resource type. The first character sits in the most significant byte, so 'setA' is 0x73657441.
#pragma once

#include <cstdint>

using OCFourCC = std::uint32_t;

// Builds a code from its four characters, first character in the most significant byte. Taking the
// text as a string literal keeps multi-character literals (and their warnings) out of the code.
constexpr OCFourCC OUFourCC(const char (&code)[5]) {
    return (static_cast<OCFourCC>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<OCFourCC>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<OCFourCC>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<OCFourCC>(static_cast<unsigned char>(code[3]));
}

static_assert(sizeof(OCFourCC) == 4, "a four-character code is one 32-bit word");
static_assert(OUFourCC("setA") == 0x73657441u, "first character in the most significant byte");
