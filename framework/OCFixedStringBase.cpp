#include "OCFixedStringBase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

const int OCFixedStringBase::npos;

namespace {

// NUL terminates a set and is never one of its members.
bool inSet(const char* set, char ch)
{
    return ch != '\0' && std::strchr(set, ch) != nullptr;
}

// A missing text reads as the empty one wherever null has no meaning of its own.
const char* orEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// Emits the inline hex append in this library, so that it and its digit table are exported.
[[gnu::used]] void (OCFixedStringBase::*const exportedHexAppend)(const unsigned char*, int) =
    &OCFixedStringBase::append_hex_binary;

} // namespace

OCFixedStringBase::OCFixedStringBase(char* const buffer, int capacity)
    : bufferStart(buffer)
    , maxLength(capacity)
    , textEnd(buffer)
{
    buffer[0] = '\0';
}

// ---- access ----

// A negative index would reach before the buffer: it is read as lying beyond the capacity.
char OCFixedStringBase::operator[](int index) const
{
    return bufferStart[index < 0 ? maxLength : std::min(index, maxLength)];
}

char& OCFixedStringBase::operator[](int index)
{
    return bufferStart[index < 0 ? maxLength : std::min(index, maxLength)];
}

const char* OCFixedStringBase::c_str() const
{
    *textEnd = '\0';
    return bufferStart;
}

char* OCFixedStringBase::peek()
{
    return bufferStart;
}

int OCFixedStringBase::size() const
{
    return static_cast<int>(textEnd - bufferStart);
}

int OCFixedStringBase::length() const
{
    return size();
}

bool OCFixedStringBase::empty() const
{
    return textEnd == bufferStart;
}

int OCFixedStringBase::capacity()
{
    return maxLength;
}

int OCFixedStringBase::max_size()
{
    return maxLength;
}

// ---- editing ----

// Taking the bytes with memmove copies a source that lies in this very buffer (the string's own
// text, for instance) before any of it is overwritten.
void OCFixedStringBase::appendBytes(const char* source, int count)
{
    const int room = maxLength - size();
    const int taken = std::max(0, std::min(count, room));
    if (taken > 0) {
        std::memmove(textEnd, source, static_cast<std::size_t>(taken));
        textEnd += taken;
    }
    *textEnd = '\0';
}

// Reads no more of the source than can fit, as adding character by character would.
void OCFixedStringBase::appendText(const char* source)
{
    const int room = maxLength - size();
    appendBytes(source, static_cast<int>(strnlen(source, static_cast<std::size_t>(room))));
}

void OCFixedStringBase::clear()
{
    textEnd = bufferStart;
    *textEnd = '\0';
}

void OCFixedStringBase::append(const char* text)
{
    if (text != nullptr) {
        appendText(text);
    }
}

void OCFixedStringBase::append(char ch, int count)
{
    const int taken = std::max(0, std::min(count, maxLength - size()));
    std::memset(textEnd, ch, static_cast<std::size_t>(taken));
    textEnd += taken;
    *textEnd = '\0';
}

void OCFixedStringBase::append(const char* first, const char* last)
{
    appendBytes(first, last > first ? static_cast<int>(last - first) : 0);
}

void OCFixedStringBase::append(const char* text, int count)
{
    appendBytes(text, count);
}

// Assigning reads the source before the old text is cleared, so that a source inside this buffer
// (s = s.c_str() + 2) gives the text that copying it first would give.
void OCFixedStringBase::assign(const char* text)
{
    if (text == nullptr) {
        clear();
        return;
    }
    const int count = static_cast<int>(strnlen(text, static_cast<std::size_t>(maxLength)));
    std::memmove(bufferStart, text, static_cast<std::size_t>(count));
    textEnd = bufferStart + count;
    *textEnd = '\0';
}

void OCFixedStringBase::assign(const char* text, int count)
{
    const int taken = std::max(0, std::min(count, maxLength));
    if (taken > 0) {
        std::memmove(bufferStart, text, static_cast<std::size_t>(taken));
    }
    textEnd = bufferStart + taken;
    *textEnd = '\0';
}

OCFixedStringBase& OCFixedStringBase::operator=(const OCFixedStringBase& other)
{
    if (&other != this) {
        assign(other.c_str());
    }
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator=(const char* text)
{
    assign(text);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator=(char ch)
{
    clear();
    return *this << ch;
}

// A negative count would move the end before the buffer: it empties the string instead.
int OCFixedStringBase::resize(int count)
{
    textEnd = bufferStart + std::clamp(count, 0, maxLength);
    *textEnd = '\0';
    return size();
}

// A negative position changes nothing, as one past the text does.
void OCFixedStringBase::erase(int position, int count)
{
    const int textLength = size();
    if (position < 0 || position >= textLength || count <= 0) {
        return;
    }
    count = std::min(count, textLength - position);
    std::memmove(bufferStart + position, bufferStart + position + count,
                 static_cast<std::size_t>(textLength - position - count));
    textEnd -= count;
    *textEnd = '\0';
}

void OCFixedStringBase::reverse()
{
    std::reverse(bufferStart, textEnd);
}

void OCFixedStringBase::reverse(char* first, char* last)
{
    if (first < last) {
        std::reverse(first, last);
    }
}

void OCFixedStringBase::to_lower()
{
    for (char* p = bufferStart; p < textEnd; ++p) {
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
}

void OCFixedStringBase::to_upper()
{
    for (char* p = bufferStart; p < textEnd; ++p) {
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
}

// ---- formatting ----

OCFixedStringBase& OCFixedStringBase::operator<<(char ch)
{
    if (textEnd < bufferStart + maxLength) {
        *textEnd++ = ch;
    }
    *textEnd = '\0';
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(const char* const text)
{
    append(text);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(const OCFixedStringBase& other)
{
    appendText(other.c_str());
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(bool value)
{
    appendText(value ? "true" : "false");
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(unsigned char value)
{
    append_uint(value, 10);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(unsigned short value)
{
    append_uint(value, 10);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(unsigned int value)
{
    append_uint(value, 10);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(unsigned long value)
{
    append_uint(value, 10);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(unsigned long long value)
{
    append_uint(value, 10);
    return *this;
}

// The magnitude is taken in unsigned 64 bits, which holds that of the most negative values too.
void OCFixedStringBase::appendSigned(long long value)
{
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    if (value < 0) {
        *this << '-';
        magnitude = 0ULL - magnitude;
    }
    append_uint(magnitude, 10);
}

OCFixedStringBase& OCFixedStringBase::operator<<(short value)
{
    appendSigned(value);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(int value)
{
    appendSigned(value);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(long value)
{
    appendSigned(value);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(long long value)
{
    appendSigned(value);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(double value)
{
    append_double_with_precision(value, 10);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(float value)
{
    append_double_with_precision(static_cast<double>(value), 5);
    return *this;
}

// The digits come out least significant first and are put in order by one reversal at the end,
// so a number cut by the capacity keeps the digits that fitted: its trailing ones.
void OCFixedStringBase::append_uint(unsigned long long value, int radix)
{
    // The radix is widened with its sign; 0 and 1 would never end, and append nothing.
    const auto divisor = static_cast<unsigned long long>(static_cast<long long>(radix));
    if (divisor < 2) {
        return;
    }
    char* const numberStart = textEnd;
    do {
        const auto digit = static_cast<unsigned char>(value % divisor);
        value /= divisor;
        *this << static_cast<char>(static_cast<signed char>(digit) < 10 ? '0' + digit
                                                                          : 'A' + (digit - 10));
    } while (value != 0);
    reverse(numberStart, textEnd);
}

void OCFixedStringBase::append_double_with_precision(double value, int precision)
{
    char work[32];
    std::snprintf(work, sizeof work, "%.*f", precision, value);
    appendText(work);
}

// ---- search and compare ----

namespace {

// -1 or 1 at the first differing byte (as unsigned values), else 0.
int compareBytes(const char* left, const char* right, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto a = static_cast<unsigned char>(left[i]);
        const auto b = static_cast<unsigned char>(right[i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

int OCFixedStringBase::compare(const char* text) const
{
    if (text == nullptr) {
        return 1;
    }
    const int textLength = size();
    const int otherLength = static_cast<int>(std::strlen(text));
    if (textLength != otherLength) {
        return textLength - otherLength;
    }
    return compareBytes(bufferStart, text, textLength);
}

int OCFixedStringBase::compare(const OCFixedStringBase& other) const
{
    const int textLength = size();
    const int otherLength = other.size();
    if (textLength != otherLength) {
        return textLength - otherLength;
    }
    return compareBytes(bufferStart, other.bufferStart, textLength);
}

int OCFixedStringBase::find(char ch) const
{
    const int textLength = size();
    for (int p = 0; p < textLength; ++p) {
        if (bufferStart[p] == ch) {
            return p;
        }
    }
    return npos;
}

int OCFixedStringBase::find(const char* needle) const
{
    needle = orEmpty(needle);
    const int needleLength = static_cast<int>(std::strlen(needle));
    const int textLength = size();
    if (needleLength == 0 || textLength < needleLength) {
        return npos;
    }
    for (int p = 0; p <= textLength - needleLength; ++p) {
        if (std::memcmp(bufferStart + p, needle, static_cast<std::size_t>(needleLength)) == 0) {
            return p;
        }
    }
    return npos;
}

// The set searches scan from start up to the first NUL. They never look past the end of the
// text, which holds that NUL unless a write through peek removed it; a negative start searches
// from the first character.
int OCFixedStringBase::find_first_of(const char* set, int start) const
{
    set = orEmpty(set);
    const int textLength = size();
    for (int p = std::max(start, 0); p < textLength && bufferStart[p] != '\0'; ++p) {
        if (inSet(set, bufferStart[p])) {
            return p;
        }
    }
    return npos;
}

int OCFixedStringBase::find_last_of(const char* set, int start) const
{
    set = orEmpty(set);
    const int textLength = size();
    int last = npos;
    for (int p = std::max(start, 0); p < textLength && bufferStart[p] != '\0'; ++p) {
        if (inSet(set, bufferStart[p])) {
            last = p;
        }
    }
    return last;
}

// A NUL inside the text is a character outside every set.
int OCFixedStringBase::find_first_not_of(const char* set, int start) const
{
    set = orEmpty(set);
    const int textLength = size();
    for (int p = std::max(start, 0); p < textLength; ++p) {
        if (!inSet(set, bufferStart[p])) {
            return p;
        }
    }
    return npos;
}

int OCFixedStringBase::find_last_not_of(const char* set, int start) const
{
    set = orEmpty(set);
    const int textLength = size();
    int last = npos;
    for (int p = std::max(start, 0); p < textLength; ++p) {
        if (!inSet(set, bufferStart[p])) {
            last = p;
        }
    }
    return last;
}

void OCFixedStringBase::erase_all_of(const char* set)
{
    for (int p = find_first_of(set, 0); p != npos; p = find_first_of(set, p)) {
        erase(p, 1);
    }
}

void OCFixedStringBase::erase_all_not_of(const char* set)
{
    for (int p = find_first_not_of(set, 0); p != npos; p = find_first_not_of(set, p)) {
        erase(p, 1);
    }
}
