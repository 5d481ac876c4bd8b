#include "OCFixedStringBase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

const unsigned OCFixedStringBase::npos;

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
[[gnu::used]] void (OCFixedStringBase::*const exportedHexAppend)(const unsigned char*, unsigned) =
    &OCFixedStringBase::append_hex_binary;

} // namespace

OCFixedStringBase::OCFixedStringBase(char* const buffer, unsigned capacity)
    : bufferStart(buffer)
    , maxLength(capacity)
    , textEnd(buffer)
{
    buffer[0] = '\0';
}

OCFixedStringBase::~OCFixedStringBase()
{
}

// ---- access ----

char OCFixedStringBase::operator[](unsigned index) const
{
    return bufferStart[std::min(index, maxLength)];
}

char& OCFixedStringBase::operator[](unsigned index)
{
    return bufferStart[std::min(index, maxLength)];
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

unsigned OCFixedStringBase::size() const
{
    return static_cast<unsigned>(textEnd - bufferStart);
}

unsigned OCFixedStringBase::length() const
{
    return size();
}

bool OCFixedStringBase::empty() const
{
    return textEnd == bufferStart;
}

unsigned OCFixedStringBase::capacity()
{
    return maxLength;
}

unsigned OCFixedStringBase::max_size()
{
    return maxLength;
}

// ---- editing ----

// Taking the bytes with memmove copies a source that lies in this very buffer (the string's own
// text, for instance) before any of it is overwritten.
void OCFixedStringBase::appendBytes(const char* source, unsigned count)
{
    const unsigned taken = std::min(count, maxLength - size());
    if (taken > 0) {
        std::memmove(textEnd, source, taken);
        textEnd += taken;
    }
    *textEnd = '\0';
}

// Reads no more of the source than can fit, as adding character by character would.
void OCFixedStringBase::appendText(const char* source)
{
    appendBytes(source, static_cast<unsigned>(strnlen(source, maxLength - size())));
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

void OCFixedStringBase::append(char ch, unsigned count)
{
    const unsigned taken = std::min(count, maxLength - size());
    std::memset(textEnd, ch, taken);
    textEnd += taken;
    *textEnd = '\0';
}

void OCFixedStringBase::append(const char* first, const char* last)
{
    appendBytes(first, last > first ? static_cast<unsigned>(last - first) : 0u);
}

void OCFixedStringBase::append(const char* text, unsigned count)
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
    assign(text, static_cast<unsigned>(strnlen(text, maxLength)));
}

void OCFixedStringBase::assign(const char* text, unsigned count)
{
    const unsigned taken = std::min(count, maxLength);
    if (taken > 0) {
        std::memmove(bufferStart, text, taken);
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

unsigned OCFixedStringBase::resize(unsigned count)
{
    textEnd = bufferStart + std::min(count, maxLength);
    *textEnd = '\0';
    return size();
}

void OCFixedStringBase::erase(unsigned position, unsigned count)
{
    const unsigned textLength = size();
    if (position >= textLength || count == 0) {
        return;
    }
    count = std::min(count, textLength - position);
    std::memmove(bufferStart + position, bufferStart + position + count,
                 textLength - position - count);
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

int foldCase(unsigned char byte)
{
    return std::tolower(byte);
}

// Byte order of two NUL-terminated texts: -1 or 1 at the first differing byte, 0 when both end
// together.
int compareTexts(const char* left, const char* right)
{
    for (;; ++left, ++right) {
        const auto a = static_cast<unsigned char>(*left);
        const auto b = static_cast<unsigned char>(*right);
        if (a != b) {
            return a < b ? -1 : 1;
        }
        if (a == 0) {
            return 0;
        }
    }
}

// The difference of the first lower-cased bytes that differ, taken where this text ends at the
// latest.
int compareTextsIgnoringCase(const char* left, const char* right)
{
    for (;; ++left, ++right) {
        const int a = foldCase(static_cast<unsigned char>(*left));
        const int b = foldCase(static_cast<unsigned char>(*right));
        if (a != b || a == 0) {
            return a - b;
        }
    }
}

} // namespace

int OCFixedStringBase::compare(const char* text) const
{
    if (text == nullptr) {
        return 1;
    }
    return compareTexts(c_str(), text);
}

int OCFixedStringBase::compare(const OCFixedStringBase& other) const
{
    const char* const otherText = other.c_str();
    return compareTexts(c_str(), otherText);
}

int OCFixedStringBase::case_insensitive_compare(const char* text) const
{
    if (text == nullptr) {
        return 1;
    }
    return compareTextsIgnoringCase(c_str(), text);
}

int OCFixedStringBase::case_insensitive_compare(const OCFixedStringBase& other) const
{
    const char* const otherText = other.c_str();
    return compareTextsIgnoringCase(c_str(), otherText);
}

unsigned OCFixedStringBase::find(char ch) const
{
    const unsigned textLength = size();
    for (unsigned p = 0; p < textLength; ++p) {
        if (bufferStart[p] == ch) {
            return p;
        }
    }
    return npos;
}

unsigned OCFixedStringBase::find(const char* needle) const
{
    needle = orEmpty(needle);
    const unsigned needleLength = static_cast<unsigned>(std::strlen(needle));
    const unsigned textLength = size();
    if (needleLength == 0 || textLength < needleLength) {
        return npos;
    }
    for (unsigned p = 0; p <= textLength - needleLength; ++p) {
        if (std::memcmp(bufferStart + p, needle, needleLength) == 0) {
            return p;
        }
    }
    return npos;
}

// The set searches scan from start up to the first NUL. They never look past the end of the
// text, which holds that NUL unless a write through peek removed it.
unsigned OCFixedStringBase::find_first_of(const char* set, unsigned start) const
{
    set = orEmpty(set);
    const unsigned textLength = size();
    for (unsigned p = start; p < textLength && bufferStart[p] != '\0'; ++p) {
        if (inSet(set, bufferStart[p])) {
            return p;
        }
    }
    return npos;
}

unsigned OCFixedStringBase::find_last_of(const char* set, unsigned start) const
{
    set = orEmpty(set);
    const unsigned textLength = size();
    unsigned last = npos;
    for (unsigned p = start; p < textLength && bufferStart[p] != '\0'; ++p) {
        if (inSet(set, bufferStart[p])) {
            last = p;
        }
    }
    return last;
}

// A NUL inside the text is a character outside every set.
unsigned OCFixedStringBase::find_first_not_of(const char* set, unsigned start) const
{
    set = orEmpty(set);
    const unsigned textLength = size();
    for (unsigned p = start; p < textLength; ++p) {
        if (!inSet(set, bufferStart[p])) {
            return p;
        }
    }
    return npos;
}

unsigned OCFixedStringBase::find_last_not_of(const char* set, unsigned start) const
{
    set = orEmpty(set);
    const unsigned textLength = size();
    unsigned last = npos;
    for (unsigned p = start; p < textLength; ++p) {
        if (!inSet(set, bufferStart[p])) {
            last = p;
        }
    }
    return last;
}

void OCFixedStringBase::erase_all_of(const char* set)
{
    for (unsigned p = find_first_of(set, 0); p != npos; p = find_first_of(set, p)) {
        erase(p, 1);
    }
}

void OCFixedStringBase::erase_all_not_of(const char* set)
{
    for (unsigned p = find_first_not_of(set, 0); p != npos; p = find_first_not_of(set, p)) {
        erase(p, 1);
    }
}
