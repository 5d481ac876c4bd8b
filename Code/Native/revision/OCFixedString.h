// The revision's fixed-capacity string with its own buffer; only the capacity 4 exists.
#pragma once

#include "OCFixedStringBase.h"

template <unsigned N>
class OR_REVISION_EXPORT OCFixedString : public OCFixedStringBase {
public:
    OCFixedString();
    // Every copy points at its own storage, never at the source's.
    OCFixedString(const OCFixedString& other);
    ~OCFixedString();
    // The base assignment places the end of the text, then all N + 1 bytes of the storage follow.
    OCFixedString& operator=(const OCFixedString& other);

protected:
    char storage[N + 1];
};

extern template class OCFixedString<4>;
