#include "OCFixedStringBase.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// The members that both revisions of the string share (the framework holds them); what follows
// depends on unsigned sizes.
#include "../../../framework/internal/OCFixedStringBaseBodies.h"

const unsigned OCFixedStringBase::npos;

OCFixedStringBase::~OCFixedStringBase() {}

// ---- access ----

char OCFixedStringBase::operator[](unsigned index) const { return bufferStart[std::min(index, maxLength)]; }

char& OCFixedStringBase::operator[](unsigned index) { return bufferStart[std::min(index, maxLength)]; }

// ---- editing ----

// Taking the bytes with memmove copies a source that lies in this very buffer (the string's own
// text, for instance) before any of it is overwritten.
void OCFixedStringBase::appendBytes(const char* source, unsigned count) {
    const unsigned taken = std::min(count, maxLength - size());
    if (taken > 0) {
        std::memmove(textEnd, source, taken);
        textEnd += taken;
    }
    *textEnd = '\0';
}

// Reads no more of the source than can fit, as adding character by character would.
void OCFixedStringBase::appendText(const char* source) {
    appendBytes(source, static_cast<unsigned>(strnlen(source, maxLength - size())));
}

void OCFixedStringBase::append(char ch, unsigned count) {
    const unsigned taken = std::min(count, maxLength - size());
    std::memset(textEnd, ch, taken);
    textEnd += taken;
    *textEnd = '\0';
}

// Assigning reads the source before the old text is cleared, so that a source inside this buffer
// (s = s.c_str() + 2) gives the text that copying it first would give.
void OCFixedStringBase::assign(const char* text) {
    if (text == nullptr) {
        clear();
        return;
    }
    assign(text, static_cast<unsigned>(strnlen(text, maxLength)));
}

void OCFixedStringBase::assign(const char* text, unsigned count) {
    const unsigned taken = std::min(count, maxLength);
    if (taken > 0) {
        std::memmove(bufferStart, text, taken);
    }
    textEnd = bufferStart + taken;
    *textEnd = '\0';
}

unsigned OCFixedStringBase::resize(unsigned count) {
    textEnd = bufferStart + std::min(count, maxLength);
    *textEnd = '\0';
    return size();
}

void OCFixedStringBase::erase(unsigned position, unsigned count) {
    const unsigned textLength = size();
    if (position >= textLength || count == 0) {
        return;
    }
    count = std::min(count, textLength - position);
    std::memmove(bufferStart + position, bufferStart + position + count, textLength - position - count);
    textEnd -= count;
    *textEnd = '\0';
}

// ---- search and compare ----

namespace {

int foldCase(unsigned char byte) { return std::tolower(byte); }

// Byte order of two NUL-terminated texts: -1 or 1 at the first differing byte, 0 when both end
// together.
int compareTexts(const char* left, const char* right) {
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
int compareTextsIgnoringCase(const char* left, const char* right) {
    for (;; ++left, ++right) {
        const int a = foldCase(static_cast<unsigned char>(*left));
        const int b = foldCase(static_cast<unsigned char>(*right));
        if (a != b || a == 0) {
            return a - b;
        }
    }
}

}  // namespace

int OCFixedStringBase::compare(const char* text) const {
    if (text == nullptr) {
        return 1;
    }
    return compareTexts(c_str(), text);
}

int OCFixedStringBase::compare(const OCFixedStringBase& other) const {
    const char* const otherText = other.c_str();
    return compareTexts(c_str(), otherText);
}

int OCFixedStringBase::case_insensitive_compare(const char* text) const {
    if (text == nullptr) {
        return 1;
    }
    return compareTextsIgnoringCase(c_str(), text);
}

int OCFixedStringBase::case_insensitive_compare(const OCFixedStringBase& other) const {
    const char* const otherText = other.c_str();
    return compareTextsIgnoringCase(c_str(), otherText);
}

// The set searches scan from start up to the first NUL. They never look past the end of the
// text, which holds that NUL unless a write through peek removed it.
unsigned OCFixedStringBase::find_first_of(const char* set, unsigned start) const {
    set = orEmpty(set);
    const unsigned textLength = size();
    for (unsigned p = start; p < textLength && bufferStart[p] != '\0'; ++p) {
        if (inSet(set, bufferStart[p])) {
            return p;
        }
    }
    return npos;
}

unsigned OCFixedStringBase::find_last_of(const char* set, unsigned start) const {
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
unsigned OCFixedStringBase::find_first_not_of(const char* set, unsigned start) const {
    set = orEmpty(set);
    const unsigned textLength = size();
    for (unsigned p = start; p < textLength; ++p) {
        if (!inSet(set, bufferStart[p])) {
            return p;
        }
    }
    return npos;
}

unsigned OCFixedStringBase::find_last_not_of(const char* set, unsigned start) const {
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
