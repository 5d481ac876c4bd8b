// The revision of the fixed-capacity string that the process-code libraries export: unsigned
// sizes and positions, byte-order comparison and the case-insensitive comparison.
#include "GuardedBuffer.h"
#include "OCFixedString.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using namespace std::string_literals;

namespace {

// The revision's base can only be destroyed as part of a derived string.
struct OnBuffer : OCFixedStringBase {
    // Position capacity must be addressable too, since the terminator of a full string goes there,
    // so the buffer needs capacity + 1 bytes.
    OnBuffer(char* buffer, unsigned capacity) : OCFixedStringBase(buffer, capacity) {}
};

// A string of capacity 15 holding exactly the given bytes.
struct Text : OCFixedStringBase {
    // The base is constructed before storage, so it receives the address of an array that has no
    // initializer. Giving storage one would run after the base constructor and overwrite what that
    // had set up. The explicit count in the body keeps NULs inside the text, which a copy up to
    // the first NUL would lose.
    explicit Text(const std::string& text = "") : OCFixedStringBase(storage, 15) {
        append(text.data(), static_cast<unsigned>(text.size()));
    }
    // Fifteen characters plus the terminator. The size must stay one above the capacity passed to
    // the base.
    char storage[16];
};

// This is 2^32 - 1, the value that -1 takes when converted to a 32-bit unsigned.
constexpr unsigned notFound = 4294967295u;

}  // namespace

// The base alone cannot be destroyed from outside, so a local of the base type or a delete through
// a base pointer does not compile. The tests here therefore go through OnBuffer, Text or
// OCFixedString.
static_assert(!std::is_destructible_v<OCFixedStringBase>);
static_assert(std::is_destructible_v<OCFixedString<4>>);
static_assert(OCFixedStringBase::npos == notFound);

// The first differing byte decides, whatever the lengths: "aa" is below "b" although it is longer.
// A proper prefix is the smaller text, and the result is exactly -1, 0 or 1, so "ab" against
// "abcd" gives -1 and not the length difference. Bytes count as unsigned: 0xE9 is 233 and beats
// 'z' at 122, while as a signed char it would be -23 and lose.
TEST(FixedStringRevision, CompareFollowsByteOrderUpToTheTerminator) {
    struct Case {
        std::string left;
        std::string right;
        int expected;
    };
    const Case cases[] = {
        {"aa", "b", -1},
        {"b", "aa", 1},
        {"ab", "abcd", -1},
        {"abcd", "ab", 1},
        {"abc", "abd", -1},
        {"abc", "abc", 0},
        {"", "", 0},
        {"", "a", -1},
        {"ab\xE9", "abz", 1},
        // Characters after a NUL inside the text take no part.
        {"ab\0x"s, "ab\0y"s, 0},
        {"ab\0x"s, "ab", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left + " / " + c.right);
        const Text left(c.left);
        EXPECT_EQ(left.compare(Text(c.right)), c.expected);
        // The temporary lives until the end of the full expression, so the pointer stays valid
        // during the comparison.
        EXPECT_EQ(left.compare(Text(c.right).c_str()), c.expected);
    }
    // A null text compares as smaller. The cast gives the argument the type of the text form.
    EXPECT_EQ(Text("abc").compare(static_cast<const char*>(nullptr)), 1);

    // Both forms write the terminators they read up to.
    Text mine("ab");
    Text other("ab");
    // Position 2 holds the terminator of "ab", and overwriting it through peek leaves the stored
    // length at 2. Without rewriting both terminators, the comparison would run on into 'x' and
    // 'y' and would not give 0.
    mine.peek()[2] = 'x';
    other.peek()[2] = 'y';
    EXPECT_EQ(mine.compare(other), 0);
    EXPECT_EQ(mine.peek()[2], '\0');
    EXPECT_EQ(other.peek()[2], '\0');
}

// The result is a byte difference, not just a sign. Letters are folded to lower case: "ab" against
// "abx" ends at the terminator and gives 0 - 120 = -120, where upper case would give -88. The pair
// "[" and "a" checks the same choice, since 91 - 97 is -6 but 91 - 65 would be 26.
TEST(FixedStringRevision, CaseInsensitiveCompareGivesTheDifferenceOfTheFoldedBytes) {
    struct Case {
        const char* left;
        const char* right;
        int expected;
    };
    const Case cases[] = {
        {"ABX", "abx", 0},      {"a", "D", -3}, {"ab", "abx", -120},   {"abx", "ab", 'x'},
        {"Zebra", "apple", 25}, {"", "", 0},    {"[", "a", '[' - 'a'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " / " + c.right);
        const Text left(c.left);
        EXPECT_EQ(left.case_insensitive_compare(c.right), c.expected);
        EXPECT_EQ(left.case_insensitive_compare(Text(c.right)), c.expected);
    }
    EXPECT_EQ(Text("abc").case_insensitive_compare(static_cast<const char*>(nullptr)), 1);
    // Null is not treated as an empty text, since even an empty string compares greater than it.
    EXPECT_EQ(Text().case_insensitive_compare(static_cast<const char*>(nullptr)), 1);
}

TEST(FixedStringRevision, UnsignedPositionsNeverLeaveTheBuffer) {
    GuardedBuffer<4> guarded;
    OnBuffer s(guarded.buffer(), 4);
    s.assign("ab");
    // An index beyond the capacity is clipped to the capacity, here position 4, the last byte that
    // belongs to the string. Comparing addresses shows where the reference points without
    // depending on the byte there.
    EXPECT_EQ(&s[4294967295u], s.peek() + 4);
    EXPECT_EQ(&s[4], s.peek() + 4);
    EXPECT_EQ(static_cast<const OCFixedStringBase&>(s)[1], 'b');
    // The write lands on position 4, behind the text "ab" and its terminator, so neither the text
    // nor the guards change.
    s[4294967295u] = 'Q';

    // The return value is the length actually set, so a caller can see that the request was cut to
    // the capacity.
    EXPECT_EQ(s.resize(4294967295u), 4u);
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(s.resize(1), 1u);
    EXPECT_EQ(s.capacity(), 4u);
    EXPECT_EQ(s.max_size(), 4u);
    EXPECT_TRUE(guarded.guardsIntact());
}

// The start is the lowest position considered, in the searches for the last match too. In "banana"
// the set "an" from 0 therefore gives 5, whereas the position argument of std::string's
// find_last_of is an upper limit.
TEST(FixedStringRevision, SearchesAnswerNposWhenNothingIsFound) {
    const Text empty;
    const Text banana("banana");
    EXPECT_EQ(empty.find('a'), notFound);
    EXPECT_EQ(empty.find("a"), notFound);
    EXPECT_EQ(banana.find("na"), 2u);
    EXPECT_EQ(banana.find(""), notFound);
    EXPECT_EQ(banana.find(static_cast<const char*>(nullptr)), notFound);
    EXPECT_EQ(banana.find('a'), 1u);
    EXPECT_EQ(banana.find_first_of("xn", 3), 4u);
    EXPECT_EQ(banana.find_last_of("an", 0), 5u);
    EXPECT_EQ(banana.find_first_not_of("ban", 0), notFound);
    EXPECT_EQ(banana.find_last_not_of("a", 0), 4u);
    // Length 6 is the first start with nothing left to search, and the largest unsigned value must
    // not wrap back into the text.
    for (unsigned start : {6u, 7u, 4294967295u}) {
        EXPECT_EQ(banana.find_first_of("a", start), notFound);
        EXPECT_EQ(banana.find_last_of("a", start), notFound);
        EXPECT_EQ(banana.find_first_not_of("x", start), notFound);
        EXPECT_EQ(banana.find_last_not_of("x", start), notFound);
    }
    EXPECT_EQ(banana.find_first_of(nullptr, 0), notFound);
    // A null set has no members, so the character at the start position is itself the first
    // non-member.
    EXPECT_EQ(banana.find_first_not_of(nullptr, 1), 1u);
    // The NUL at position 2 ends the search before the 'x' at 3, yet the next check counts that
    // same NUL as a non-member.
    EXPECT_EQ(Text("ab\0xy"s).find_first_of("x", 0), notFound);
    EXPECT_EQ(Text("ab\0xy"s).find_first_not_of("ab", 0), 2u);
}

TEST(FixedStringRevision, ZeroCountsChangeNothingButTheTerminator) {
    const unsigned char bytes[] = {0x12, 0xAB};
    Text s("abcd");
    s.peek()[4] = 'Q';
    s.append('x', 0);
    EXPECT_EQ(rawText(s), "abcd");
    EXPECT_EQ(s.peek()[4], '\0');

    s.erase(0, 0);
    s.erase(4, 1);
    // In 32 bits this position plus this count wraps to 4294967294, so a bounds check cannot rest
    // on the sum. In the next erase 1 + 4294967295 wraps to 0, yet the three characters behind the
    // 'a' must go.
    s.erase(4294967295u, 4294967295u);
    EXPECT_EQ(rawText(s), "abcd");
    s.erase(1, 4294967295u);
    EXPECT_EQ(rawText(s), "a");

    // An unsigned count of 0 ends at once.
    s.append_hex_binary(bytes, 0);
    EXPECT_EQ(rawText(s), "a");
    // The bytes are written from the last to the first, as for a little-endian number: 0x12, 0xAB
    // becomes "AB12".
    s.append_hex_binary(bytes, 2);
    EXPECT_EQ(rawText(s), "aAB12");
}

// The members shared with the plug-in library's string behave as there.
TEST(FixedStringRevision, SharedWritersFormatAndCutAsThePlugInsString) {
    struct Case {
        const char* name;
        std::function<void(OCFixedStringBase&)> write;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"integers", [](OCFixedStringBase& s) { s << LLONG_MIN; }, "-372036854775808"},
        {"unsigned", [](OCFixedStringBase& s) { s << ULLONG_MAX; }, "6744073709551615"},
        {"small", [](OCFixedStringBase& s) { s << static_cast<short>(-7) << 8u << true; }, "-78true"},
        {"double", [](OCFixedStringBase& s) { s << 1.5; }, "1.5000000000"},
        {"float", [](OCFixedStringBase& s) { s << 1.5f; }, "1.50000"},
        {"radix",
         [](OCFixedStringBase& s) {
             s.append_uint(255, 16);
             // Bases 0 and 1 cannot represent a number and add nothing, so "FF" from base 16 stays
             // as it is.
             s.append_uint(9, 0);
             s.append_uint(9, 1);
         },
         "FF"},
        {"precision", [](OCFixedStringBase& s) { s.append_double_with_precision(0.5, 40); },
         "0.5" + std::string(13, '0')},
        {"text",
         [](OCFixedStringBase& s) {
             s << "0123456789"
               << "abcdefgh";
         },
         "0123456789abcdef"},
        {"chars", [](OCFixedStringBase& s) { s.append('z', 20); }, std::string(16, 'z')},
        {"own text",
         [](OCFixedStringBase& s) {
             s = "abc";
             // The source grows while it is being appended, so the amount to copy has to be that
             // of the text before the call: 3 characters become 6, and the next append makes 12.
             s << s;
             s.append(s.c_str());
         },
         "abcabcabcabc"},
        {"own tail",
         [](OCFixedStringBase& s) {
             s = "abcd";
             // Source and destination overlap by all but one character, and the result must still
             // be the tail as it was before the assignment.
             s = s.c_str() + 1;
         },
         "bcd"},
        {"case",
         [](OCFixedStringBase& s) {
             s = "MiXeD";
             s.to_lower();
         },
         "mixed"},
        {"erase sets",
         [](OCFixedStringBase& s) {
             s = "banana";
             s.erase_all_of("a");
             // The first erasure leaves "bnn". With a null set no character is a member, so
             // erasing the non-members empties the string.
             s.erase_all_not_of(nullptr);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedBuffer<16> guarded;
        OnBuffer s(guarded.buffer(), 16);
        c.write(s);
        EXPECT_EQ(rawText(s), c.expected);
        EXPECT_TRUE(guarded.guardsIntact());
    }
}

TEST(FixedStringRevision, FourCharacterStringsKeepTheirOwnStorage) {
    OCFixedString<4> source;
    source.assign("abcdef");
    EXPECT_EQ(rawText(source), "abcd");

    OCFixedString<4> copy(source);
    OCFixedString<4> assigned;
    assigned = source;
    // Five bytes are the whole storage of a capacity of 4, terminator included.
    EXPECT_EQ(std::string(assigned.peek(), 5), std::string(source.peek(), 5));
    // The copy is full, so 'x' is dropped, and then it is shortened. If both objects pointed at
    // one buffer, the source would change as well.
    copy << 'x';
    copy.resize(1);
    EXPECT_EQ(rawText(source), "abcd");
    EXPECT_EQ(rawText(copy), "a");

    std::vector<OCFixedString<4>> codes;
    for (unsigned i = 0; i < 20; ++i) {
        OCFixedString<4> code;
        code << i;
        codes.push_back(code);
    }
    for (unsigned i = 0; i < 20; ++i) {
        const char* const object = reinterpret_cast<const char*>(&codes[i]);
        // Growing the vector moves elements to new addresses. A copied pointer would still refer
        // to the old storage, so the text has to lie inside the element itself.
        EXPECT_TRUE(codes[i].peek() > object && codes[i].peek() < object + sizeof codes[i]);
        OCFixedString<4> expected;
        expected << i;
        EXPECT_EQ(codes[i].compare(expected), 0);
    }
}
