// Test support for the fixed-capacity strings: a caller buffer fenced by guard bytes, so that a
// test sees any write outside it, and the raw text of a string, NULs inside it included.
#pragma once

#include <cstring>
#include <string>

template <int Capacity>
class GuardedBuffer {
public:
    GuardedBuffer() { std::memset(bytes, fill, sizeof bytes); }

    // The capacity + 1 characters that a string may use.
    char* buffer() { return bytes + guard; }

    bool guardsIntact() const {
        for (int i = 0; i < guard; ++i) {
            if (bytes[i] != fill || bytes[guard + Capacity + 1 + i] != fill) {
                return false;
            }
        }
        return true;
    }

private:
    static constexpr int guard = 16;
    static constexpr char fill = 0x5A;
    char bytes[guard + Capacity + 1 + guard];
};

template <class String>
std::string rawText(String& s) {
    return std::string(s.peek(), static_cast<std::size_t>(s.size()));
}
