// A fixed-capacity string that carries its own buffer of N characters and the terminator.
#pragma once

#include "OCFixedStringBase.h"

// Only the members instantiated below belong to the library's interface; every other use is
// compiled where it is made and stays inside.
template <int N>
class OCFixedString : public OCFixedStringBase {
public:
    OCFixedString() : OCFixedStringBase(storage, N) {}

    // At most N characters of text; a null text gives the empty string.
    OCFixedString(const char* const text) : OCFixedStringBase(storage, N) { append(text); }

    // Every copy points at its own storage, never at the source's.
    OCFixedString(const OCFixedString& other) : OCFixedStringBase(storage, N) { OCFixedStringBase::operator=(other); }

    // From a string of any capacity, its text cut at N characters.
    OCFixedString(const OCFixedStringBase& other) : OCFixedStringBase(storage, N) {
        OCFixedStringBase::operator=(other);
    }

    // Memberwise: the base assignment places the end of the text, then all N + 1 bytes of the
    // storage follow, so both buffers are equal byte for byte.
    OCFixedString& operator=(const OCFixedString& other) {
        OCFixedStringBase::operator=(other);
        if (this != &other) {
            for (int i = 0; i <= N; ++i) {
                storage[i] = other.storage[i];
            }
        }
        return *this;
    }

protected:
    char storage[N + 1];
};

// The members the library exports.
extern template OR_EXPORT OCFixedString<3>& OCFixedString<3>::operator=(const OCFixedString<3>&);

extern template OR_EXPORT OCFixedString<4>::OCFixedString();
extern template OR_EXPORT OCFixedString<4>::OCFixedString(const OCFixedString<4>&);
extern template OR_EXPORT OCFixedString<4>& OCFixedString<4>::operator=(const OCFixedString<4>&);

extern template OR_EXPORT OCFixedString<15>::OCFixedString(const char* const);
extern template OR_EXPORT OCFixedString<15>::OCFixedString(const OCFixedString<15>&);
extern template OR_EXPORT OCFixedString<15>& OCFixedString<15>::operator=(const OCFixedString<15>&);

extern template OR_EXPORT OCFixedString<31>::OCFixedString();
extern template OR_EXPORT OCFixedString<31>::OCFixedString(const char* const);
extern template OR_EXPORT OCFixedString<31>::OCFixedString(const OCFixedString<31>&);
extern template OR_EXPORT OCFixedString<31>& OCFixedString<31>::operator=(const OCFixedString<31>&);

extern template OR_EXPORT OCFixedString<63>::OCFixedString();
extern template OR_EXPORT OCFixedString<63>::OCFixedString(const char* const);
extern template OR_EXPORT OCFixedString<63>::OCFixedString(const OCFixedString<63>&);
extern template OR_EXPORT OCFixedString<63>& OCFixedString<63>::operator=(const OCFixedString<63>&);

extern template OR_EXPORT OCFixedString<127>::OCFixedString();
extern template OR_EXPORT OCFixedString<127>::OCFixedString(const char* const);
extern template OR_EXPORT OCFixedString<127>::OCFixedString(const OCFixedString<127>&);
extern template OR_EXPORT OCFixedString<127>::OCFixedString(const OCFixedStringBase&);
extern template OR_EXPORT OCFixedString<127>& OCFixedString<127>::operator=(const OCFixedString<127>&);

extern template OR_EXPORT OCFixedString<255>::OCFixedString(const char* const);
extern template OR_EXPORT OCFixedString<255>::OCFixedString(const OCFixedString<255>&);
extern template OR_EXPORT OCFixedString<255>& OCFixedString<255>::operator=(const OCFixedString<255>&);

extern template OR_EXPORT OCFixedString<511>::OCFixedString(const char* const);
extern template OR_EXPORT OCFixedString<511>& OCFixedString<511>::operator=(const OCFixedString<511>&);

extern template OR_EXPORT OCFixedString<1023>& OCFixedString<1023>::operator=(const OCFixedString<1023>&);
