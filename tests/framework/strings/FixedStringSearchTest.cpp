// Search, compare and the set erasures of the framework's fixed-capacity strings, and the
// comparison operators that the framework library supplies for them.
#include "GuardedBuffer.h"
#include "OCFixedString.h"
#include "OCFixedStringOperators.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace std::string_literals;

namespace {

// A string holding exactly the given bytes, NULs included (a copy would stop at the first NUL).
struct RawString : OCFixedString<31> {
    // The count is passed explicitly, because reading the text up to its NUL would cut "a\0b" to
    // "a".
    explicit RawString(const std::string& text) { append(text.data(), static_cast<int>(text.size())); }
};

// The result is built directly in the caller's object, without a copy, so NULs inside the text
// survive the return.
RawString make(const std::string& text) { return RawString(text); }

}  // namespace

// Different lengths decide at once, and the result is their difference: "b" against "aa" gives 1 -
// 2 = -1, although 'b' is the larger byte, and "" against "abc" gives -3. With equal lengths the
// first differing byte gives -1 or 1. It is compared as unsigned, which puts 0xE9 (233) above 'z'
// (122).
TEST(FixedStringSearch, CompareOrdersByLengthFirstThenByUnsignedBytes) {
    struct Case {
        std::string left;
        std::string right;
        int expected;
    };
    const Case cases[] = {
        {"abc", "abd", -1}, {"abc", "abb", 1}, {"abc", "abc", 0}, {"ab", "abcd", -2},   {"abcd", "ab", 2},
        {"b", "aa", -1},    {"", "", 0},       {"", "abc", -3},   {"ab\xE9", "abz", 1}, {"abz", "ab\xE9", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left + " / " + c.right);
        const RawString left(c.left);
        EXPECT_EQ(left.compare(c.right.c_str()), c.expected);
        EXPECT_EQ(left.compare(make(c.right)), c.expected);
        // The operators must agree with the sign of compare, since ordered containers rely on the
        // one and callers on the other.
        EXPECT_EQ(make(c.left) < make(c.right), c.expected < 0);
        EXPECT_EQ(make(c.left) == make(c.right), c.expected == 0);
        EXPECT_EQ(make(c.left) == c.right.c_str(), c.expected == 0);
    }
}

TEST(FixedStringSearch, CompareSeesNulsInsideTheTextAndNullTexts) {
    // The string form compares every byte of both texts, NULs inside them included.
    EXPECT_EQ(make("a\0b"s).compare(make("a\0c"s)), -1);
    EXPECT_EQ(make("a\0b"s).compare(make("a\0b"s)), 0);
    EXPECT_FALSE(make("a\0b"s) == make("a\0c"s));
    EXPECT_TRUE(make("a\0b"s) < make("a\0c"s));
    // The text form reads the text up to its NUL.
    EXPECT_EQ(make("a\0b"s).compare("a"), 2);

    EXPECT_EQ(make("abc").compare(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(make("").compare(static_cast<const char*>(nullptr)), 1);
    // Null differs from an empty text: compare gives 1, so equality is false.
    EXPECT_FALSE(make("") == static_cast<const char*>(nullptr));

    // Comparing writes no terminator.
    OCFixedString<15> s("abc");
    // The length stays 3, so the comparison has to stop by count and not by looking for the
    // terminator. The 'Q' still being there afterwards shows that comparing leaves both operands
    // as they were.
    s.peek()[3] = 'Q';
    EXPECT_EQ(s.compare("abc"), 0);
    EXPECT_EQ(s.compare(make("abc")), 0);
    EXPECT_EQ(s.peek()[3], 'Q');
}

// std::map needs a strict, consistent order and takes two keys as equal when neither is less. The
// names mix lengths with shared beginnings, such as "a", "aa" and "aaa", so an order that confused
// them would lose entries and fail the size check.
TEST(FixedStringSearch, NamesAreFoundAgainInMapsKeyedByStrings) {
    std::map<OCFixedString<127>, int> byName;
    const char* const names[] = {"DynaraScale", "DisplayRLSType", "b", "aa", "aaa", "a"};
    for (int i = 0; i < 6; ++i) {
        byName[OCFixedString<127>(names[i])] = i;
    }
    ASSERT_EQ(byName.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(byName.at(OCFixedString<127>(names[i])), i);
    }
    // A leading part of a stored name is a different key, because the lengths differ.
    EXPECT_EQ(byName.count(OCFixedString<127>("Dynara")), 0u);
    EXPECT_TRUE(OCFixedString<127>("SliderToggle") == "SliderToggle");
    EXPECT_FALSE(OCFixedString<127>("SliderToggl") == "SliderToggle");
}

TEST(FixedStringSearch, FindCharactersAndNeedles) {
    const OCFixedString<31> banana("banana");
    const OCFixedString<31> empty;
    struct Case {
        const char* needle;
        int expected;
    };
    // "ana" occurs at 1 and at 3, and the first is reported. An empty or null needle is never
    // found, not even at position 0 or in an empty string.
    const Case needles[] = {{"na", 2},     {"ban", 0},      {"ana", 1}, {"nab", -1},
                            {"banana", 0}, {"bananas", -1}, {"", -1},   {nullptr, -1}};
    for (const Case& c : needles) {
        // Streaming a null const char* is undefined, so the trace replaces it with a visible word.
        SCOPED_TRACE(c.needle != nullptr ? c.needle : "(null)");
        EXPECT_EQ(banana.find(c.needle), c.expected);
        EXPECT_EQ(empty.find(c.needle), -1);
    }
    EXPECT_EQ(banana.find('a'), 1);
    EXPECT_EQ(banana.find('b'), 0);
    EXPECT_EQ(banana.find('z'), OCFixedStringBase::npos);
    EXPECT_EQ(empty.find('a'), -1);
    // NUL inside the text is found, the terminator never.
    EXPECT_EQ(banana.find('\0'), -1);
    EXPECT_EQ(make("ab\0xy"s).find('\0'), 2);
    EXPECT_EQ(make("ab\0xy"s).find('x'), 3);
    // Searching for a needle runs on past a NUL inside the text, unlike the set searches for
    // members.
    EXPECT_EQ(make("ab\0xy"s).find("xy"), 3);
}

// The start is a lower bound in the four searches: the last 'b' of "banana" is found from 0 but
// not from 1, because it lies before the start. The searches for the last match still report the
// highest position.
TEST(FixedStringSearch, SetSearchesFromAStart) {
    const OCFixedString<31> banana("banana");
    const RawString withNul("ab\0xy"s);
    enum Kind { firstOf, lastOf, firstNotOf, lastNotOf };
    struct Case {
        // Held by reference, because a copy would stop at the first NUL and spoil the cases on
        // withNul. The strings must outlive the table.
        const OCFixedStringBase& text;
        Kind kind;
        const char* set;
        int start;
        int expected;
    };
    // In withNul, 'a' and 'b' stand at 0 and 1, the NUL at 2, 'x' and 'y' at 3 and 4. The last
    // member of "abxy" from 0 is therefore 1, since the search ends at the NUL. Starting at 3,
    // behind the NUL, finds the 'x'.
    const Case cases[] = {
        {banana, firstOf, "xn", 3, 4},
        {banana, firstOf, "xn", 0, 2},
        {banana, firstOf, "xyz", 0, -1},
        {banana, lastOf, "an", 0, 5},
        {banana, lastOf, "b", 0, 0},
        {banana, lastOf, "b", 1, -1},
        {banana, firstNotOf, "ban", 0, -1},
        {banana, firstNotOf, "b", 0, 1},
        {banana, lastNotOf, "a", 0, 4},
        {banana, lastNotOf, "ban", 0, -1},
        // A start at or beyond the length finds nothing.
        {banana, firstOf, "a", 6, -1},
        {banana, lastOf, "a", 6, -1},
        {banana, firstNotOf, "x", 6, -1},
        {banana, lastNotOf, "x", 6, -1},
        {banana, firstNotOf, "x", 100, -1},
        // A negative start searches from the first character.
        {banana, firstOf, "b", -1, 0},
        {banana, lastOf, "a", -100, 5},
        {banana, firstNotOf, "x", -3, 0},
        {banana, lastNotOf, "x", -2147483647 - 1, 5},
        // A null set is the empty set.
        {banana, firstOf, nullptr, 0, -1},
        {banana, lastOf, nullptr, 0, -1},
        {banana, firstNotOf, nullptr, 2, 2},
        {banana, lastNotOf, nullptr, 0, 5},
        // A NUL inside the text ends the searches for members and is a non-member.
        {withNul, firstOf, "x", 0, -1},
        {withNul, lastOf, "abxy", 0, 1},
        {withNul, firstOf, "x", 3, 3},
        {withNul, firstNotOf, "ab", 0, 2},
        {withNul, lastNotOf, "xy", 0, 2},
        {withNul, lastNotOf, "ab", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " set " << (c.set ? c.set : "(null)") << " start "
                                        << c.start);
        int found = 0;
        switch (c.kind) {
            case firstOf:
                found = c.text.find_first_of(c.set, c.start);
                break;
            case lastOf:
                found = c.text.find_last_of(c.set, c.start);
                break;
            case firstNotOf:
                found = c.text.find_first_not_of(c.set, c.start);
                break;
            case lastNotOf:
                found = c.text.find_last_not_of(c.set, c.start);
                break;
        }
        EXPECT_EQ(found, c.expected);
    }
}

TEST(FixedStringSearch, SetSearchesNeverReadPastTheText) {
    // A terminator overwritten through peek does not send the searches past the buffer.
    GuardedBuffer<3> guarded;
    // The buffer is filled to its capacity, so position 3 is the last byte the string owns and the
    // guards follow it.
    OCFixedStringBase s(guarded.buffer(), 3);
    s = "abc";
    // A search that relied on the terminator would return 3 for the set "x" and for the
    // non-members of "abc", and then read on into the guards. Giving -1 shows that the length
    // bounds it.
    s.peek()[3] = 'x';
    EXPECT_EQ(s.find_first_of("x", 0), -1);
    EXPECT_EQ(s.find_last_of("x", 0), -1);
    EXPECT_EQ(s.find_first_not_of("abc", 0), -1);
    EXPECT_EQ(s.find_last_not_of("abc", 0), -1);
}

TEST(FixedStringSearch, EraseAllOfAndNotOfASet) {
    struct Case {
        std::string text;
        bool keepMembers;
        const char* set;
        std::string expected;
    };
    // For "aa\0a" the two leading characters go, and the erasure stops at the NUL, leaving the NUL
    // and the last 'a'. A null set is empty: erasing its members changes nothing, erasing the rest
    // removes the whole text.
    const Case cases[] = {
        {"banana", false, "a", "bnn"},
        {"banana", true, "a", "aaa"},
        {"banana", false, "ban", ""},
        {"banana", true, "xyz", ""},
        {"banana", false, "xyz", "banana"},
        {"", false, "a", ""},
        {"banana", false, nullptr, "banana"},
        {"banana", true, nullptr, ""},
        // Erasing members stops at a NUL inside the text; erasing non-members removes it.
        {"aa\0a"s, false, "a", "\0a"s},
        {"ab\0ab"s, true, "a", "aa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RawString s(c.text);
        if (c.keepMembers) {
            s.erase_all_not_of(c.set);
        } else {
            s.erase_all_of(c.set);
        }
        EXPECT_EQ(rawText(s), c.expected);
        // After characters are removed, the terminator has to move to the new length, or c_str
        // would show leftovers of the old text.
        EXPECT_EQ(s.peek()[s.size()], '\0');
    }
}
