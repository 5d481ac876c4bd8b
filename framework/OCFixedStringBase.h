// A bounded character string working on a buffer that it does not own.
//
// The buffer holds maxLength characters and a terminator. Nothing is ever allocated and nothing
// is written past bufferStart + maxLength: whatever would not fit is cut off silently, and the
// text stays NUL-terminated. Characters are bytes; a NUL inside the text counts towards the
// length, while the members that read the text as NUL-terminated text stop at it.
#pragma once

#include "OrvantaExport.h"

class OR_EXPORT OCFixedStringBase {
public:
    // The not-found result of the searches.
    static const int npos = -1;

    // The buffer belongs to the caller and holds capacity + 1 characters.
    OCFixedStringBase(char* const buffer, int capacity);

    // ---- access ----

    // The character at min(index, capacity): past the length this is whatever the buffer holds.
    char operator[](int index) const;
    // Writing through the reference never moves the end of the text.
    char& operator[](int index);
    // Writes the terminator again (a write through peek may have replaced it) and returns the text.
    const char* c_str() const;
    char* peek();
    int size() const;
    int length() const;
    bool empty() const;
    int capacity();
    int max_size();

    // ---- editing ----

    void clear();
    // Appends up to the text's NUL; a null text appends and writes nothing.
    void append(const char* text);
    // Appends ch count times; a count of 0 or less appends nothing.
    void append(char ch, int count);
    // Appends the raw bytes of [first, last), NULs included.
    void append(const char* first, const char* last);
    // Appends exactly count raw bytes from text.
    void append(const char* text, int count);
    void assign(const char* text);
    void assign(const char* text, int count);
    // Copies other's text up to its first NUL (writing other's terminator first).
    OCFixedStringBase& operator=(const OCFixedStringBase& other);
    OCFixedStringBase& operator=(const char* text);
    OCFixedStringBase& operator=(char ch);
    // Moves the end of the text to min(count, capacity) without filling anything in; returns the
    // new length.
    int resize(int count);
    void erase(int position, int count);
    void reverse();
    // Reverses any range in place; the string's fields are not touched.
    void reverse(char* first, char* last);
    void to_lower();
    void to_upper();

    // ---- formatting ----

    OCFixedStringBase& operator<<(char ch);
    OCFixedStringBase& operator<<(const char* const text);
    OCFixedStringBase& operator<<(const OCFixedStringBase& other);
    OCFixedStringBase& operator<<(bool value);
    OCFixedStringBase& operator<<(unsigned char value);
    OCFixedStringBase& operator<<(unsigned short value);
    OCFixedStringBase& operator<<(unsigned int value);
    OCFixedStringBase& operator<<(unsigned long value);
    OCFixedStringBase& operator<<(unsigned long long value);
    OCFixedStringBase& operator<<(short value);
    OCFixedStringBase& operator<<(int value);
    OCFixedStringBase& operator<<(long value);
    OCFixedStringBase& operator<<(long long value);
    // Ten digits after the point.
    OCFixedStringBase& operator<<(double value);
    // Five digits after the point.
    OCFixedStringBase& operator<<(float value);

    // The value's digits in the radix; a number cut by the capacity keeps its trailing digits.
    void append_uint(unsigned long long value, int radix);
    // Two upper-case hex digits per byte, from the last byte to the first. Inline so that its digit
    // table is one shared, exported object; marked on its own so that it stays exported wherever
    // inline members are hidden.
    OR_EXPORT inline void append_hex_binary(const unsigned char* bytes, int count);
    // "%.*f" into a 32-byte work area (at most 31 characters), then appended.
    void append_double_with_precision(double value, int precision);

    // ---- search and compare ----

    // Length first, then the bytes as unsigned values: the difference of the lengths when they
    // differ, else -1, 0 or 1. A null text gives 1.
    int compare(const char* text) const;
    int compare(const OCFixedStringBase& other) const;
    int find(char ch) const;
    int find(const char* needle) const;
    // The set searches read the text from start up to its first NUL.
    int find_first_of(const char* set, int start) const;
    int find_last_of(const char* set, int start) const;
    int find_first_not_of(const char* set, int start) const;
    int find_last_not_of(const char* set, int start) const;
    void erase_all_of(const char* set);
    void erase_all_not_of(const char* set);

protected:
    char* bufferStart;  // first character of the caller's buffer
    int maxLength;      // capacity, not counting the terminator
    char* textEnd;      // one past the last character of the text

private:
    // Helpers of this library only: kept out of the dynamic interface.
    // Appends count bytes read from source, which may lie in this very buffer.
    OR_INTERNAL void appendBytes(const char* source, int count);
    // Appends source up to its NUL, reading no more than fits.
    OR_INTERNAL void appendText(const char* source);
    OR_INTERNAL void appendSigned(long long value);
};

static_assert(sizeof(OCFixedStringBase) == 3 * sizeof(void*));

inline void OCFixedStringBase::append_hex_binary(const unsigned char* bytes, int count) {
    static const char hexdigits[17] = "0123456789ABCDEF";
    for (int i = count - 1; i >= 0; --i) {
        *this << hexdigits[bytes[i] / 16] << hexdigits[bytes[i] % 16];
    }
}
