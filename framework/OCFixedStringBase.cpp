#include "OCFixedStringBase.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// The members that both revisions of the string share; what follows depends on int sizes.
#include "internal/OCFixedStringBaseBodies.h"

const int OCFixedStringBase::npos;

// ---- access ----

// A negative index would reach before the buffer: it is read as lying beyond the capacity.
char OCFixedStringBase::operator[](int index) const {
    return bufferStart[index < 0 ? maxLength : std::min(index, maxLength)];
}

char& OCFixedStringBase::operator[](int index) {
    return bufferStart[index < 0 ? maxLength : std::min(index, maxLength)];
}

// ---- editing ----

// Taking the bytes with memmove copies a source that lies in this very buffer (the string's own
// text, for instance) before any of it is overwritten.
void OCFixedStringBase::appendBytes(const char* source, int count) {
    const int room = maxLength - size();
    const int taken = std::max(0, std::min(count, room));
    if (taken > 0) {
        std::memmove(textEnd, source, static_cast<std::size_t>(taken));
        textEnd += taken;
    }
    *textEnd = '\0';
}

// Reads no more of the source than can fit, as adding character by character would.
void OCFixedStringBase::appendText(const char* source) {
    const int room = maxLength - size();
    appendBytes(source, static_cast<int>(strnlen(source, static_cast<std::size_t>(room))));
}

void OCFixedStringBase::append(char ch, int count) {
    const int taken = std::max(0, std::min(count, maxLength - size()));
    std::memset(textEnd, ch, static_cast<std::size_t>(taken));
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
    const int count = static_cast<int>(strnlen(text, static_cast<std::size_t>(maxLength)));
    std::memmove(bufferStart, text, static_cast<std::size_t>(count));
    textEnd = bufferStart + count;
    *textEnd = '\0';
}

void OCFixedStringBase::assign(const char* text, int count) {
    const int taken = std::max(0, std::min(count, maxLength));
    if (taken > 0) {
        std::memmove(bufferStart, text, static_cast<std::size_t>(taken));
    }
    textEnd = bufferStart + taken;
    *textEnd = '\0';
}

// A negative count would move the end before the buffer: it empties the string instead.
int OCFixedStringBase::resize(int count) {
    textEnd = bufferStart + std::clamp(count, 0, maxLength);
    *textEnd = '\0';
    return size();
}

// A negative position changes nothing, as one past the text does.
void OCFixedStringBase::erase(int position, int count) {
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

// ---- formatting ----

OCFixedStringBase& OCFixedStringBase::operator<<(unsigned char value) {
    append_uint(value, 10);
    return *this;
}

OCFixedStringBase& OCFixedStringBase::operator<<(unsigned short value) {
    append_uint(value, 10);
    return *this;
}

// ---- search and compare ----

namespace {

// -1 or 1 at the first differing byte (as unsigned values), else 0.
int compareBytes(const char* left, const char* right, int count) {
    for (int i = 0; i < count; ++i) {
        const auto a = static_cast<unsigned char>(left[i]);
        const auto b = static_cast<unsigned char>(right[i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

int OCFixedStringBase::compare(const char* text) const {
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

int OCFixedStringBase::compare(const OCFixedStringBase& other) const {
    const int textLength = size();
    const int otherLength = other.size();
    if (textLength != otherLength) {
        return textLength - otherLength;
    }
    return compareBytes(bufferStart, other.bufferStart, textLength);
}

// The set searches scan from start up to the first NUL. They never look past the end of the
// text, which holds that NUL unless a write through peek removed it; a negative start searches
// from the first character.
int OCFixedStringBase::find_first_of(const char* set, int start) const {
    set = orEmpty(set);
    const int textLength = size();
    for (int p = std::max(start, 0); p < textLength && bufferStart[p] != '\0'; ++p) {
        if (inSet(set, bufferStart[p])) {
            return p;
        }
    }
    return npos;
}

int OCFixedStringBase::find_last_of(const char* set, int start) const {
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
int OCFixedStringBase::find_first_not_of(const char* set, int start) const {
    set = orEmpty(set);
    const int textLength = size();
    for (int p = std::max(start, 0); p < textLength; ++p) {
        if (!inSet(set, bufferStart[p])) {
            return p;
        }
    }
    return npos;
}

int OCFixedStringBase::find_last_not_of(const char* set, int start) const {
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
