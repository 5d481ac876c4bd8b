// A set of flag bits held in one unsigned word W. Bits are addressed by number (0 is the least
// significant bit); a number at or beyond the word's width addresses no bit.
#pragma once

#include <climits>

template <class W>
class TBitVector {
public:
    TBitVector() : bits(0) {}
    explicit TBitVector(W word) : bits(word) {}
    TBitVector(const TBitVector& other) = default;
    TBitVector& operator=(const TBitVector& other) = default;

    static constexpr unsigned kBitCount = sizeof(W) * CHAR_BIT;

    bool Test(unsigned bit) const { return bit < kBitCount && ((bits >> bit) & W(1)) != 0; }
    void Set(unsigned bit, bool on = true) {
        if (bit >= kBitCount) return;
        if (on)
            bits = static_cast<W>(bits | (W(1) << bit));
        else
            bits = static_cast<W>(bits & ~(W(1) << bit));
    }
    void Clear(unsigned bit) { Set(bit, false); }
    // True when any bit of the mask is set.
    bool TestMask(W mask) const { return (bits & mask) != 0; }
    W Word() const { return bits; }
    void SetWord(W word) { bits = word; }

private:
    W bits;
};

static_assert(sizeof(TBitVector<unsigned long>) == 4, "32 flag bits in one word");
