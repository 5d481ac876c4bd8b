// The revision of the bounded character string that the process-code libraries export.
//
// It works on a buffer that it does not own, never allocates and never writes past
// bufferStart + maxLength: whatever would not fit is cut off silently and the text stays
// NUL-terminated. Sizes, positions and counts are unsigned, so no index reaches outside the
// buffer; comparisons follow byte order up to the terminator.
#pragma once

#include "RevisionExport.h"

class OR_REVISION_EXPORT OCFixedStringBase {
public:
    // The not-found result of the searches.
    static const unsigned npos = 0xFFFFFFFFu;

    // The buffer belongs to the caller and holds capacity + 1 characters.
    OCFixedStringBase(char* const buffer, unsigned capacity);

    // ---- access ----

    // Any index at or above the capacity gives the capacity position.
    char operator[](unsigned index) const;
    char& operator[](unsigned index);
    // Writes the terminator again (a write through peek may have replaced it) and returns the text.
    const char* c_str() const;
    char* peek();
    unsigned size() const;
    unsigned length() const;
    bool empty() const;
    unsigned capacity();
    unsigned max_size();

    // ---- editing ----

    void clear();
    // Appends up to the text's NUL; a null text appends and writes nothing.
    void append(const char* text);
    void append(char ch, unsigned count);
    // Appends the raw bytes of [first, last), NULs included.
    void append(const char* first, const char* last);
    void append(const char* text, unsigned count);
    void assign(const char* text);
    void assign(const char* text, unsigned count);
    // Copies other's text up to its first NUL (writing other's terminator first).
    OCFixedStringBase& operator=(const OCFixedStringBase& other);
    OCFixedStringBase& operator=(const char* text);
    OCFixedStringBase& operator=(char ch);
    // Moves the end of the text to min(count, capacity) without filling anything in.
    unsigned resize(unsigned count);
    void erase(unsigned position, unsigned count);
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
    // table is one shared, exported object; marked on its own so that it stays exported where
    // inline members are hidden.
    OR_REVISION_EXPORT inline void append_hex_binary(const unsigned char* bytes, unsigned count);
    // "%.*f" into a 32-byte work area (at most 31 characters), then appended.
    void append_double_with_precision(double value, int precision);

    // ---- search and compare ----

    // Byte order up to the terminators: -1, 0 or 1. A null text gives 1.
    int compare(const char* text) const;
    int compare(const OCFixedStringBase& other) const;
    // The difference of the first lower-cased bytes that differ (0 when equal but for case).
    int case_insensitive_compare(const char* text) const;
    int case_insensitive_compare(const OCFixedStringBase& other) const;
    unsigned find(char ch) const;
    unsigned find(const char* needle) const;
    // The set searches read the text from start up to its first NUL.
    unsigned find_first_of(const char* set, unsigned start) const;
    unsigned find_last_of(const char* set, unsigned start) const;
    unsigned find_first_not_of(const char* set, unsigned start) const;
    unsigned find_last_not_of(const char* set, unsigned start) const;
    void erase_all_of(const char* set);
    void erase_all_not_of(const char* set);

protected:
    // A bare base string is only ever destroyed as part of a derived string.
    ~OCFixedStringBase();

    char* bufferStart;   // first character of the caller's buffer
    unsigned maxLength;  // capacity, not counting the terminator
    char* textEnd;       // one past the last character of the text

private:
    // Helpers of this library only: kept out of the dynamic interface.
    [[gnu::visibility("hidden")]] void appendBytes(const char* source, unsigned count);
    [[gnu::visibility("hidden")]] void appendText(const char* source);
    [[gnu::visibility("hidden")]] void appendSigned(long long value);
};

static_assert(sizeof(OCFixedStringBase) == 3 * sizeof(void*));

inline void OCFixedStringBase::append_hex_binary(const unsigned char* bytes, unsigned count) {
    static const char hexdigits[17] = "0123456789ABCDEF";
    // Counting down an unsigned index: test before the step, so a count of 0 ends at once.
    for (unsigned i = count; i-- > 0;) {
        *this << hexdigits[bytes[i] / 16] << hexdigits[bytes[i] % 16];
    }
}
