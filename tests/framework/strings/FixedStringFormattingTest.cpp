// Number and text formatting of the framework's fixed-capacity strings.
#include "GuardedBuffer.h"
#include "OCFixedString.h"
#include "PDoubleWithPrecision.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Checks the exact text that the fixed strings' stream operators and append functions produce, for
// ordinary values, extremes and text too long to fit. A table row pairs a label and an expected
// text with a callable that writes through the base class, so one callable suits any capacity.
// expectFormats runs each row on a new 63-character string. The capacity test has its own loop
// instead, because it must set the free room exactly and watch the memory around the buffer.
struct FormatCase {
    const char* name;
    std::function<void(OCFixedStringBase&)> write;
    std::string expected;
};

// Applies each case to an empty string with room for 63 characters.
void expectFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new string for each row keeps text from leaking between them. Its 63 places also
        // explain expected texts that are cut, such as 64 binary digits showing as 63.
        OCFixedString<63> s;
        c.write(s);
        // EXPECT lets the remaining rows run after a mismatch. The comparison is between whole
        // std::string values, so a zero character inside the text counts and does not end it.
        EXPECT_EQ(rawText(s), c.expected);
    }
}

}  // namespace

TEST(FixedStringFormatting, IntegersOfEveryWidthIncludingTheExtremes) {
    // The casts choose the overload under test: unsigned char prints as a number, while plain char
    // prints as a character and bool as a word. The minimum values matter because their magnitude
    // does not fit the same signed type. LONG_MIN and ULONG_MAX are expected as 32-bit limits, so
    // these rows belong to a build whose long has 32 bits. The "a\0b"s suffix keeps the expected
    // text at three characters.
    expectFormats({
        {"short 0", [](OCFixedStringBase& s) { s << static_cast<short>(0); }, "0"},
        {"int 0", [](OCFixedStringBase& s) { s << 0; }, "0"},
        {"long 0", [](OCFixedStringBase& s) { s << 0L; }, "0"},
        {"int64 0", [](OCFixedStringBase& s) { s << 0LL; }, "0"},
        {"uchar 0", [](OCFixedStringBase& s) { s << static_cast<unsigned char>(0); }, "0"},
        {"ushort 0", [](OCFixedStringBase& s) { s << static_cast<unsigned short>(0); }, "0"},
        {"uint 0", [](OCFixedStringBase& s) { s << 0u; }, "0"},
        {"ulong 0", [](OCFixedStringBase& s) { s << 0UL; }, "0"},
        {"uint64 0", [](OCFixedStringBase& s) { s << 0ULL; }, "0"},
        {"int -5", [](OCFixedStringBase& s) { s << -5; }, "-5"},
        {"short min", [](OCFixedStringBase& s) { s << static_cast<short>(SHRT_MIN); }, "-32768"},
        {"short max", [](OCFixedStringBase& s) { s << static_cast<short>(SHRT_MAX); }, "32767"},
        {"int min", [](OCFixedStringBase& s) { s << INT_MIN; }, "-2147483648"},
        {"long min", [](OCFixedStringBase& s) { s << LONG_MIN; }, "-2147483648"},
        {"int64 min", [](OCFixedStringBase& s) { s << LLONG_MIN; }, "-9223372036854775808"},
        {"int64 max", [](OCFixedStringBase& s) { s << LLONG_MAX; }, "9223372036854775807"},
        {"uchar 255 is a number", [](OCFixedStringBase& s) { s << static_cast<unsigned char>(255); }, "255"},
        {"ushort max", [](OCFixedStringBase& s) { s << static_cast<unsigned short>(65535); }, "65535"},
        {"uint max", [](OCFixedStringBase& s) { s << UINT_MAX; }, "4294967295"},
        {"ulong max", [](OCFixedStringBase& s) { s << ULONG_MAX; }, "4294967295"},
        {"uint64 max", [](OCFixedStringBase& s) { s << ULLONG_MAX; }, "18446744073709551615"},
        {"chained", [](OCFixedStringBase& s) { s << "n=" << 12 << ',' << -3LL << true; }, "n=12,-3true"},
        {"bools", [](OCFixedStringBase& s) { s << true << ' ' << false; }, "true false"},
        {"char 0 lies inside the text", [](OCFixedStringBase& s) { s << 'a' << '\0' << 'b'; }, "a\0b"s},
        {"null text", [](OCFixedStringBase& s) { s << static_cast<const char*>(nullptr); }, ""},
    });
}

// A number cut by the capacity keeps its trailing digits; the sign stays in front.
TEST(FixedStringFormatting, NumbersCutByTheCapacityKeepTheirTrailingDigits) {
    // Here room is the number of free characters before the write, and appended is what must
    // follow the filler.
    struct Case {
        int room;
        std::function<void(OCFixedStringBase&)> write;
        std::string appended;
    };
    // The sign takes its place first: -123 with room 2 leaves one place for the last digit, giving
    // "-3", and with room 1 only "-" remains. With no room, nothing is added, not even the sign.
    const std::vector<Case> cases = {
        {4, [](OCFixedStringBase& s) { s << 123456; }, "3456"},
        {2, [](OCFixedStringBase& s) { s << -123; }, "-3"},
        {1, [](OCFixedStringBase& s) { s << -123; }, "-"},
        {3, [](OCFixedStringBase& s) { s << ULLONG_MAX; }, "615"},
        {2, [](OCFixedStringBase& s) { s.append_uint(255, 2); }, "11"},
        {0, [](OCFixedStringBase& s) { s << 123456; }, ""},
        {0, [](OCFixedStringBase& s) { s << -1; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        GuardedBuffer<8> guarded;
        OCFixedStringBase s(guarded.buffer(), 8);
        // Dots fill all but c.room of the 8 places; room 2 gives six dots. The expected text
        // includes them, so a number that overwrites earlier text fails too.
        s.append('.', 8 - c.room);
        c.write(s);
        EXPECT_EQ(rawText(s), std::string(8 - c.room, '.') + c.appended);
        // The text alone could look right after a write outside the buffer; the guards around it
        // reveal that.
        EXPECT_TRUE(guarded.guardsIntact());
    }
}

TEST(FixedStringFormatting, RadixesAndTheDegenerateOnes) {
    // In base 36, 255 is 7 * 36 + 3, hence "73". The largest value needs 64 binary digits and
    // loses one to the 63-character string. Zero prints "0" in a valid radix but nothing in radix
    // 0, so an unusable radix takes priority over the special case of zero.
    expectFormats({
        {"255 hex", [](OCFixedStringBase& s) { s.append_uint(255, 16); }, "FF"},
        {"255 binary", [](OCFixedStringBase& s) { s.append_uint(255, 2); }, "11111111"},
        {"255 base 36", [](OCFixedStringBase& s) { s.append_uint(255, 36); }, "73"},
        {"35 base 36", [](OCFixedStringBase& s) { s.append_uint(35, 36); }, "Z"},
        {"0 binary", [](OCFixedStringBase& s) { s.append_uint(0, 2); }, "0"},
        {"0 base 36", [](OCFixedStringBase& s) { s.append_uint(0, 36); }, "0"},
        {"max hex", [](OCFixedStringBase& s) { s.append_uint(ULLONG_MAX, 16); }, "FFFFFFFFFFFFFFFF"},
        {"max binary", [](OCFixedStringBase& s) { s.append_uint(ULLONG_MAX, 2); }, std::string(63, '1')},
        // Radixes that could never finish append nothing at all.
        {"radix 0", [](OCFixedStringBase& s) { s.append_uint(255, 0); }, ""},
        {"radix 1", [](OCFixedStringBase& s) { s.append_uint(255, 1); }, ""},
        {"radix 0 of 0", [](OCFixedStringBase& s) { s.append_uint(0, 0); }, ""},
        // A negative radix reads as a huge divisor: one digit, and the call ends.
        {"radix -1 of 7", [](OCFixedStringBase& s) { s.append_uint(7, -1); }, "7"},
    });
}

TEST(FixedStringFormatting, HexOfBytesReadsThemAsOneLittleEndianNumber) {
    const unsigned char bytes[] = {0x12, 0xAB};
    const unsigned char low = 0x0F;
    // The last byte is written first, so 0x12, 0xAB becomes "AB12", and each byte takes two
    // digits, so 0x0F keeps its leading zero. The callables hold references to the local bytes,
    // which is sound because expectFormats runs them before it returns.
    expectFormats({
        {"two bytes", [&](OCFixedStringBase& s) { s.append_hex_binary(bytes, 2); }, "AB12"},
        {"one byte", [&](OCFixedStringBase& s) { s.append_hex_binary(&low, 1); }, "0F"},
        {"count 0", [&](OCFixedStringBase& s) { s.append_hex_binary(bytes, 0); }, ""},
        {"count -1", [&](OCFixedStringBase& s) { s.append_hex_binary(bytes, -1); }, ""},
    });

    // A count of 0 writes nothing, not even the terminator.
    OCFixedString<15> s("ab");
    // Index 2 is the terminator of "ab". With 'Q' there, a call that rewrote the terminator would
    // show. The text has no end mark from here on, so only the single character is examined.
    s.peek()[2] = 'Q';
    s.append_hex_binary(bytes, 0);
    EXPECT_EQ(s.peek()[2], 'Q');
}

TEST(FixedStringFormatting, DoublesAndFloatsInFixedNotation) {
    // A double gets ten decimals and a float five; at ten, 0.1f would show its rounding as
    // 0.1000000015. The limit of 31 counts the whole text, not the decimals: "0.5" and 28 zeros.
    // Unlike integers, a cut number here keeps its leading characters, so 1e40, with 41 digits
    // before the point, shows only the first 31. The value 2.26 becomes "2.3" because the last
    // decimal is rounded.
    expectFormats({
        {"double 1.5", [](OCFixedStringBase& s) { s << 1.5; }, "1.5000000000"},
        {"float 1.5", [](OCFixedStringBase& s) { s << 1.5f; }, "1.50000"},
        {"negative double", [](OCFixedStringBase& s) { s << -0.25; }, "-0.2500000000"},
        {"float widened", [](OCFixedStringBase& s) { s << 0.1f; }, "0.10000"},
        {"precision 2", [](OCFixedStringBase& s) { s.append_double_with_precision(3.14159, 2); }, "3.14"},
        {"precision 0", [](OCFixedStringBase& s) { s.append_double_with_precision(3.14159, 0); }, "3"},
        {"negative precision is 6", [](OCFixedStringBase& s) { s.append_double_with_precision(2.5, -1); }, "2.500000"},
        {"precision 40 is cut to 31", [](OCFixedStringBase& s) { s.append_double_with_precision(0.5, 40); },
         "0.5" + std::string(28, '0')},
        {"large values lose the point to the cut", [](OCFixedStringBase& s) { s << 1e40; },
         "1000000000000000030378602842700"},
        {"precision object", [](OCFixedStringBase& s) { PDoubleWithPrecision(2.26, 1)(s); }, "2.3"},
    });

    OCFixedString<31> target;
    const PDoubleWithPrecision precise(2.26, 1);
    // Comparing addresses shows that the call returns the very string it wrote to, so further
    // output can be chained onto it. The object is const, so writing must not need to change it.
    EXPECT_EQ(&precise(target), &target);
}
