// Storage, access and editing of the framework's fixed-capacity strings.
#include "GuardedBuffer.h"
#include "OCFixedString.h"
#include "PDoubleWithPrecision.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// True when the string's text lies inside the string object itself.
template <int N>
bool usesOwnStorage(OCFixedString<N>& s) {
    // The address of the object is compared as bytes with the address of the text. A string whose
    // buffer pointer had been copied from another object would fall outside this range.
    const char* const object = reinterpret_cast<const char*>(&s);
    // peek() + N is the place of the terminator in a full string, so the test covers the whole
    // storage and not just its beginning.
    return s.peek() > object && s.peek() + N < object + sizeof s;
}

}  // namespace

TEST(FixedStringStorage, ConstructionCutsAtTheCapacityAndTreatsNullAsEmpty) {
    OCFixedString<4> cut("abcdef");
    EXPECT_EQ(rawText(cut), "abcd");
    EXPECT_EQ(cut.size(), 4);
    EXPECT_EQ(cut.peek()[4], '\0');
    EXPECT_EQ(cut.capacity(), 4);
    EXPECT_EQ(cut.max_size(), 4);

    // A null text gives a usable empty string, with c_str returning a terminated text.
    OCFixedString<15> fromNull(nullptr);
    EXPECT_TRUE(fromNull.empty());
    EXPECT_STREQ(fromNull.c_str(), "");

    OCFixedString<127> wide("abc");
    // The cast selects construction from the base type, which knows nothing of the source's
    // capacity at compile time. Five characters go into a capacity of 4, so the last one is cut.
    OCFixedString<4> narrowed(static_cast<const OCFixedStringBase&>(OCFixedString<15>("vwxyz")));
    EXPECT_EQ(rawText(narrowed), "vwxy");
    EXPECT_EQ(wide.length(), 3);
}

// Every writer on a caller buffer of capacity 5 that already holds abc: what fits is kept, the
// rest is cut, the terminator follows the text and nothing outside the buffer changes.
TEST(FixedStringStorage, EveryWriterStopsAtTheCapacity) {
    // The bytes are written from the last to the first, so the hex text is "AB12" and the two free
    // places take "AB".
    const unsigned char bytes[] = {0x12, 0xAB};
    struct Case {
        const char* name;
        std::function<void(OCFixedStringBase&)> write;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"append text", [](OCFixedStringBase& s) { s.append("defgh"); }, "abcde"},
        {"append repeated char", [](OCFixedStringBase& s) { s.append('x', 9); }, "abcxx"},
        {"append range",
         [](OCFixedStringBase& s) {
             // The literal is split because "\0234" would be read as the octal escape \023
             // followed by '4'. The range holds five bytes, of which '1' and the NUL fit, so a NUL
             // counts like any other character.
             const char r[] =
                 "1\0"
                 "234";
             s.append(r, r + 5);
         },
         "abc1\0"s},
        {"append counted", [](OCFixedStringBase& s) { s.append("zzzz", 4); }, "abczz"},
        {"assign text", [](OCFixedStringBase& s) { s.assign("0123456789"); }, "01234"},
        {"assign counted", [](OCFixedStringBase& s) { s.assign("0123456789", 8); }, "01234"},
        {"assign from text", [](OCFixedStringBase& s) { s = "klmnopq"; }, "klmno"},
        {"assign from string", [](OCFixedStringBase& s) { s = OCFixedString<15>("klmnopq"); }, "klmno"},
        {"assign a char", [](OCFixedStringBase& s) { s = 'q'; }, "q"},
        {"stream chars", [](OCFixedStringBase& s) { s << 'd' << 'e' << 'f'; }, "abcde"},
        {"stream text", [](OCFixedStringBase& s) { s << "defg"; }, "abcde"},
        {"stream string", [](OCFixedStringBase& s) { s << OCFixedString<15>("0123"); }, "abc01"},
        {"stream bool", [](OCFixedStringBase& s) { s << false; }, "abcfa"},
        {"stream signed", [](OCFixedStringBase& s) { s << -98765; }, "abc-5"},
        {"stream unsigned", [](OCFixedStringBase& s) { s << 98765u; }, "abc65"},
        {"stream double", [](OCFixedStringBase& s) { s << 2.5; }, "abc2."},
        {"stream float", [](OCFixedStringBase& s) { s << 2.5f; }, "abc2."},
        {"append uint", [](OCFixedStringBase& s) { s.append_uint(0xABCDEF, 16); }, "abcEF"},
        {"append hex", [&](OCFixedStringBase& s) { s.append_hex_binary(bytes, 2); }, "abcAB"},
        {"append double", [](OCFixedStringBase& s) { s.append_double_with_precision(3.25, 2); }, "abc3."},
        {"precision object", [](OCFixedStringBase& s) { PDoubleWithPrecision(7.5, 3)(s); }, "abc7."},
        {"resize", [](OCFixedStringBase& s) { s.resize(100); }, "abc\0Z"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new buffer for each case keeps damage by one writer from showing up in the next.
        GuardedBuffer<5> guarded;
        OCFixedStringBase s(guarded.buffer(), 5);
        s.append("abc");
        c.write(s);
        // rawText is compared by length, so NULs count. The resize case shows this: the old
        // terminator at 3 and the byte at 4, which the string did not write, become part of the
        // text.
        EXPECT_EQ(rawText(s), c.expected);
        EXPECT_EQ(s.peek()[s.size()], '\0');
        EXPECT_TRUE(guarded.guardsIntact());
    }
}

TEST(FixedStringStorage, FullAndZeroCapacityStringsIgnoreAdditions) {
    OCFixedString<4> full("abcd");
    // A full string drops further input without an error, and its terminator at position 4 has to
    // survive.
    full << 'e' << "fg" << 12;
    full.append('h', 3);
    EXPECT_EQ(rawText(full), "abcd");
    EXPECT_EQ(full.peek()[4], '\0');

    // With capacity 0 the buffer has room for the terminator alone, so even assigning one
    // character must leave it empty.
    GuardedBuffer<0> guarded;
    OCFixedStringBase none(guarded.buffer(), 0);
    none << "abc" << 'x' << 123 << 1.5;
    none.append('y', 4);
    none = "text";
    none = 'z';
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(guarded.buffer()[0], '\0');
    EXPECT_TRUE(guarded.guardsIntact());
}

TEST(FixedStringStorage, IndexIsClippedToTheCapacity) {
    GuardedBuffer<15> guarded;
    OCFixedStringBase s(guarded.buffer(), 15);
    s = "abcdef";
    // Shortening writes a terminator at 3 and leaves the characters behind it, which is why index
    // 4 still reads 'e' below.
    s.resize(3);
    // A const reference makes the following checks use the const form of the index operator.
    const OCFixedStringBase& view = s;
    EXPECT_EQ(view[1], 'b');
    EXPECT_EQ(view[3], '\0');  // the terminator at the length
    EXPECT_EQ(view[4], 'e');   // older characters beyond it
    EXPECT_EQ(view[15], view[400]);
    // Index 400 is clipped to 15, the terminator position of a full string.
    EXPECT_EQ(&s[400], s.peek() + 15);

    // A negative index stays inside the buffer, at the capacity position.
    EXPECT_EQ(&s[-1], s.peek() + 15);
    // The smallest int is written as a difference because 2147483648 does not fit into an int.
    // Negating it would overflow, so the bounds check must cope without that.
    EXPECT_EQ(&s[-2147483647 - 1], s.peek() + 15);
    // This writes position 15, far behind the text, so the visible result is that of the next line
    // alone.
    s[-7] = '\0';
    s[1] = 'B';
    EXPECT_EQ(rawText(s), "aBc");
    EXPECT_TRUE(guarded.guardsIntact());
}

TEST(FixedStringStorage, CountedAppendsTakeRawBytesAndCountsBelowOneOnlyTerminate) {
    OCFixedString<15> s("ab");
    // With a count the bytes are taken as they are: 2 + 5 = 7 characters, although c_str appears
    // to end at the NUL after "abxy".
    s.append("xy\0zw", 5);
    EXPECT_EQ(s.size(), 7);
    EXPECT_STREQ(s.c_str(), "abxy");
    EXPECT_EQ(rawText(s), "abxy\0zw"s);

    for (int count : {0, -3}) {
        OCFixedString<15> t("ab");
        // The length is still 2, so the appends below have nothing to add but must put the
        // terminator back at position 2.
        t.peek()[2] = 'Q';  // a terminator overwritten through peek
        t.append('x', count);
        t.append("zz", count);
        EXPECT_EQ(rawText(t), "ab");
        EXPECT_EQ(t.peek()[2], '\0');
    }

    OCFixedString<15> range("ab");
    const char* text = "cd";
    // The end lies before the beginning. Such a range is treated as empty and not as a huge count.
    range.append(text + 2, text);
    EXPECT_EQ(rawText(range), "ab");
}

TEST(FixedStringStorage, ResizeMovesTheEndWithoutFilling) {
    struct Case {
        int count;
        int length;
        std::string visible;
    };
    // Growing to 10 leaves the old terminator at 2, so c_str still shows "ab" while size reports
    // 10. A count of 20 is cut to the capacity of 15, and a negative count is taken as 0.
    const Case cases[] = {{10, 10, "ab"}, {20, 15, "ab"}, {1, 1, "a"}, {0, 0, ""}, {-5, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        GuardedBuffer<15> guarded;
        OCFixedStringBase s(guarded.buffer(), 15);
        s = "ab";
        EXPECT_EQ(s.resize(c.count), c.length);
        EXPECT_EQ(s.size(), c.length);
        // One side is a std::string, so the texts are compared and not the pointers.
        EXPECT_EQ(s.c_str(), c.visible);
        EXPECT_EQ(s.peek()[c.length], '\0');
        EXPECT_TRUE(guarded.guardsIntact());
    }
}

TEST(FixedStringStorage, EraseRemovesWhatLiesInsideTheText) {
    struct Case {
        int position;
        int count;
        std::string expected;
    };
    // A count that runs past the end is cut: 100 characters from 1 leaves "a". A negative position
    // is not moved to 0 but makes the call do nothing, so even -100 with 200, a range that spans
    // the whole text, leaves "abcd".
    const Case cases[] = {
        {1, 100, "a"},  {1, 2, "ad"},    {0, 4, ""},      {3, 1, "abc"},       {4, 1, "abcd"},
        {0, 0, "abcd"}, {2, -1, "abcd"}, {-1, 2, "abcd"}, {-100, 200, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << ", " << c.count);
        OCFixedString<15> s("abcd");
        s.erase(c.position, c.count);
        EXPECT_EQ(rawText(s), c.expected);
        EXPECT_EQ(s.peek()[s.size()], '\0');
    }
}

TEST(FixedStringStorage, ReverseAndCaseChangeWorkOnTheTextOnly) {
    OCFixedString<15> s("Hello, World 9");
    s.to_upper();
    EXPECT_EQ(rawText(s), "HELLO, WORLD 9");
    s.to_lower();
    EXPECT_EQ(rawText(s), "hello, world 9");
    s.reverse();
    EXPECT_EQ(rawText(s), "9 dlrow ,olleh");

    char range[] = "abcdef";
    // The end is exclusive, so "bcd" at 1 to 3 turns into "dcb". This form works on the given
    // range and leaves the string itself alone, as the check on its text confirms.
    s.reverse(range + 1, range + 4);
    EXPECT_STREQ(range, "adcbef");
    // With the end before the beginning nothing is swapped. A loop that waited for the two
    // pointers to meet would run out of the array.
    s.reverse(range + 4, range + 1);
    EXPECT_STREQ(range, "adcbef");
    EXPECT_EQ(rawText(s), "9 dlrow ,olleh");

    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.peek()[0], '\0');
}

TEST(FixedStringStorage, CopiesStopAtTheSourcesFirstNul) {
    OCFixedString<15> withNul("a");
    // This makes four characters: 'a', NUL, 'b' and 'c'. Copying reads the text up to its first
    // NUL, so the copies below have length 1 while the source keeps 4.
    withNul << '\0' << "bc";
    ASSERT_EQ(withNul.size(), 4);

    OCFixedString<15> copy(withNul);
    EXPECT_EQ(copy.size(), 1);
    OCFixedString<127> fromBase(static_cast<const OCFixedStringBase&>(withNul));
    EXPECT_EQ(fromBase.size(), 1);

    // The source's terminator is written again before it is read.
    OCFixedString<15> source("abc");
    // The copy reads up to a NUL, so with the terminator gone it would run on behind "abc". The
    // source is therefore changed by being read: its position 3 is NUL again afterwards.
    source.peek()[3] = 'X';
    OCFixedString<31> target;
    target = source;
    EXPECT_EQ(rawText(target), "abc");
    EXPECT_EQ(source.peek()[3], '\0');
}

TEST(FixedStringStorage, AssignmentCopiesTheWholeStorageAndKeepsItsOwnBuffer) {
    OCFixedString<15> source("abcdefghij");
    source.resize(4);
    // Filling the target with 'z' makes a byte that was not copied show up in the comparison of
    // the 16 bytes.
    OCFixedString<15> target("zzzzzzzzzzzzzzz");
    target = source;
    // Between equal capacities the bytes behind the new end are copied as well. After the resize
    // the source holds "abcd", a NUL and then "fghij", and the target must match that.
    EXPECT_EQ(std::string(target.peek(), 16), std::string(source.peek(), 16));
    EXPECT_EQ(target.size(), source.size());
    // The bytes are copied but the buffer pointer is not, or both strings would share the source's
    // storage.
    EXPECT_TRUE(usesOwnStorage(target));
    EXPECT_TRUE(usesOwnStorage(source));

    target = target;
    EXPECT_EQ(rawText(target), "abcd");
    // The same self-assignment through the base type, so that the base's operator is exercised
    // too.
    static_cast<OCFixedStringBase&>(target) = static_cast<const OCFixedStringBase&>(target);
    EXPECT_EQ(rawText(target), "abcd");

    OCFixedString<4> narrow;
    // Between different capacities the text is copied and cut to the target's capacity.
    narrow = OCFixedString<15>("longer text");
    EXPECT_EQ(rawText(narrow), "long");
}

TEST(FixedStringStorage, EveryCopyPointsAtItsOwnStorage) {
    OCFixedString<31> original("original");
    OCFixedString<31> copied(original);
    OCFixedString<127> fromBase(static_cast<const OCFixedStringBase&>(original));
    // Writing to the copy and finding the original unchanged shows that the two do not share a
    // buffer.
    copied << '!';
    EXPECT_EQ(rawText(original), "original");
    EXPECT_TRUE(usesOwnStorage(copied));
    EXPECT_TRUE(usesOwnStorage(fromBase));

    // Growing a vector copies every element into new storage.
    std::vector<OCFixedString<15>> names;
    for (int i = 0; i < 40; ++i) {
        OCFixedString<15> name("name ");
        name << i;
        // Pushing may reallocate, so the inner loop checks the elements from the first to the
        // newest after each step and not just once at the end.
        names.push_back(name);
        for (int j = 0; j <= i; ++j) {
            ASSERT_TRUE(usesOwnStorage(names[j])) << j;
        }
    }
    for (int i = 0; i < 40; ++i) {
        OCFixedString<15> expected("name ");
        expected << i;
        EXPECT_EQ(rawText(names[i]), rawText(expected));
    }
    // Appending to one element must not reach its neighbour, which a wrong buffer pointer would
    // allow.
    names[0] << "x";
    EXPECT_EQ(rawText(names[0]), "name 0x");
    EXPECT_EQ(rawText(names[1]), "name 1");
}

// A string used as its own source gives the text that copying it first would give.
TEST(FixedStringStorage, OwnTextAsSourceActsAsACopy) {
    struct Case {
        const char* name;
        std::function<void(OCFixedString<6>&)> write;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"assign own text", [](OCFixedString<6>& s) { s = s.c_str(); }, "abcd"},
        {"assign own tail", [](OCFixedString<6>& s) { s = s.c_str() + 2; }, "cd"},
        {"assign own counted", [](OCFixedString<6>& s) { s.assign(s.c_str() + 1, 2); }, "bc"},
        {"assign through method", [](OCFixedString<6>& s) { s.assign(s.c_str()); }, "abcd"},
        {"stream itself", [](OCFixedString<6>& s) { s << s; }, "abcdab"},
        {"append own text", [](OCFixedString<6>& s) { s.append(s.c_str()); }, "abcdab"},
        {"append own range", [](OCFixedString<6>& s) { s.append(s.peek() + 1, s.peek() + 3); }, "abcdbc"},
        {"append own counted", [](OCFixedString<6>& s) { s.append(s.peek(), 1); }, "abcda"},
        {"construct from own text", [](OCFixedString<6>& s) { s = OCFixedString<6>(s.c_str()); }, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OCFixedString<6> s("abcd");
        c.write(s);
        EXPECT_EQ(rawText(s), c.expected);
    }
}
