/*
 * Gives the bounded base string a buffer inside the object itself.
 */
#include "OCFixedString.h"

template <unsigned N>
OCFixedString<N>::OCFixedString() : OCFixedStringBase(storage, N) {}

template <unsigned N>
OCFixedString<N>::OCFixedString(const OCFixedString& other) : OCFixedStringBase(storage, N) {
    OCFixedStringBase::operator=(other);
}

template <unsigned N>
OCFixedString<N>::~OCFixedString() {}

template <unsigned N>
OCFixedString<N>& OCFixedString<N>::operator=(const OCFixedString& other) {
    OCFixedStringBase::operator=(other);
    if (this != &other) {
        for (unsigned i = 0; i <= N; ++i) {
            storage[i] = other.storage[i];
        }
    }
    return *this;
}

template class OCFixedString<4>;

// With 4-byte pointers the base takes 12 bytes and the 5 storage bytes make 17, which alignment to
// 4 rounds up to 20.
static_assert(sizeof(OCFixedString<4>) == 20);
