// The members of the bounded string whose bodies are the same in both of its revisions: the
// framework's (int sizes) and the process-code libraries' (unsigned sizes).
//
// Not a header of its own: each revision's OCFixedStringBase.cpp includes it once, right after
// its own OCFixedStringBase.h, and these bodies become members of that revision's class. Members
// whose behaviour depends on the sign of the size type (indexing, cutting counts, comparing, the
// set searches) stay in each revision's source.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// The revision's type of sizes, positions and counts.
using Size = decltype(std::declval<const OCFixedStringBase&>().size());

// NUL terminates a set and is never one of its members.
bool inSet(const char* set, char ch) { return ch != '\0' && std::strchr(set, ch) != nullptr; }

// A missing text reads as the empty one wherever null has no meaning of its own.
const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

// Emits the inline hex append in this library, so that it and its digit table are exported.
[[gnu::used]] void (OCFixedStringBase::*const exportedHexAppend)(const unsigned char*,
                                                                 Size) = &OCFixedStringBase::append_hex_binary;

}  // namespace

OCFixedStringBase::OCFixedStringBase(char* const buffer, Size capacity)
    : bufferStart(buffer), maxLength(capacity), textEnd(buffer) {
    buffer[0] = '\0';
}

// ---- access ----

const char* OCFixedStringBase::c_str() const {
    *textEnd = '\0';
    return bufferStart;
}

char* OCFixedStringBase::peek() { return bufferStart; }

Size OCFixedStringBase::size() const { return static_cast<Size>(textEnd - bufferStart); }

Size OCFixedStringBase::length() const { return size(); }

bool OCFixedStringBase::empty() const { return textEnd == bufferStart; }

Size OCFixedStringBase::capacity() { return maxLength; }

Size OCFixedStringBase::max_size() { return maxLength; }

// ---- editing ----

void OCFixedStringBase::clear() {
    textEnd = bufferStart;
    *textEnd = '\0';
}

void OCFixedStringBase::append(const char* text) {
    if (text != nullptr) {
        appendText(text);
    }
}

void OCFixedStringBase::append(const char* first, const char* last) {
    appendBytes(first, last > first ? static_cast<Size>(last - first) : Size{0});
}

void OCFixedStringBase::append(const char* text, Size count) { appendBytes(text, count); }

OCFixedStringBase& OCFixedStringBase::operator=(const OCFixedStringBase& other) {
    if (&other != this) {
        assign(other.c_str());
    }
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator=(const char* text) {
    assign(text);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator=(char ch) {
    clear();
    return *this << ch;
}

void OCFixedStringBase::reverse() { std::reverse(bufferStart, textEnd); }

void OCFixedStringBase::reverse(char* first, char* last) {
    if (first < last) {
        std::reverse(first, last);
    }
}

void OCFixedStringBase::to_lower() {
    for (char* p = bufferStart; p < textEnd; ++p) {
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
}

void OCFixedStringBase::to_upper() {
    for (char* p = bufferStart; p < textEnd; ++p) {
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
}

// ---- formatting ----

OCFixedStringBase& OCFixedStringBase::operator<<(char ch) {
    if (textEnd < bufferStart + maxLength) {
        *textEnd++ = ch;
    }
    *textEnd = '\0';
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(const char* const text) {
    append(text);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(const OCFixedStringBase& other) {
    appendText(other.c_str());
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(bool value) {
    appendText(value ? "true" : "false");
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(unsigned int value) {
    append_uint(value, 10);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(unsigned long value) {
    append_uint(value, 10);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(unsigned long long value) {
    append_uint(value, 10);
    return *this;
}

// The magnitude is taken in unsigned 64 bits, which holds that of the most negative values too.
void OCFixedStringBase::appendSigned(long long value) {
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    if (value < 0) {
        *this << '-';
        magnitude = 0ULL - magnitude;
    }
    append_uint(magnitude, 10);
}

OCFixedStringBase& OCFixedStringBase::operator<<(short value) {
    appendSigned(value);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(int value) {
    appendSigned(value);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(long value) {
    appendSigned(value);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(long long value) {
    appendSigned(value);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(double value) {
    append_double_with_precision(value, 10);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(float value) {
    append_double_with_precision(static_cast<double>(value), 5);
    return *this;
}

// The digits come out least significant first and are put in order by one reversal at the end,
// so a number cut by the capacity keeps the digits that fitted: its trailing ones.
void OCFixedStringBase::append_uint(unsigned long long value, int radix) {
    // The radix is widened with its sign; 0 and 1 would never end, and append nothing.
    const auto divisor = static_cast<unsigned long long>(static_cast<long long>(radix));
    if (divisor < 2) {
        return;
    }
    char* const numberStart = textEnd;
    do {
        const auto digit = static_cast<unsigned char>(value % divisor);
        value /= divisor;
        *this << static_cast<char>(static_cast<signed char>(digit) < 10 ? '0' + digit : 'A' + (digit - 10));
    } while (value != 0);
    reverse(numberStart, textEnd);
}

void OCFixedStringBase::append_double_with_precision(double value, int precision) {
    char work[32];
    std::snprintf(work, sizeof work, "%.*f", precision, value);
    appendText(work);
}

// ---- search ----

Size OCFixedStringBase::find(char ch) const {
    const Size textLength = size();
    for (Size p = 0; p < textLength; ++p) {
        if (bufferStart[p] == ch) {
            return p;
        }
    }
    return npos;
}

Size OCFixedStringBase::find(const char* needle) const {
    needle = orEmpty(needle);
    const auto needleLength = static_cast<Size>(std::strlen(needle));
    const Size textLength = size();
    if (needleLength == 0 || textLength < needleLength) {
        return npos;
    }
    for (Size p = 0; p <= textLength - needleLength; ++p) {
        if (std::memcmp(bufferStart + p, needle, static_cast<std::size_t>(needleLength)) == 0) {
            return p;
        }
    }
    return npos;
}

void OCFixedStringBase::erase_all_of(const char* set) {
    for (Size p = find_first_of(set, 0); p != npos; p = find_first_of(set, p)) {
        erase(p, 1);
    }
}

void OCFixedStringBase::erase_all_not_of(const char* set) {
    for (Size p = find_first_not_of(set, 0); p != npos; p = find_first_not_of(set, p)) {
        erase(p, 1);
    }
}
