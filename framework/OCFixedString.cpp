/*
 * Instantiates chosen members of the fixed-capacity string once, so that other code links to these
 * copies. Each line pairs with an extern template declaration in the header, which stops users
 * from instantiating that member themselves; change both lists together, or a use may fail to
 * link. The size checks at the end pin the layout at compile time.
 */
#include "OCFixedString.h"

// The members of each capacity that the library exports.
template OR_EXPORT OCFixedString<3>& OCFixedString<3>::operator=(const OCFixedString<3>&);

template OR_EXPORT OCFixedString<4>::OCFixedString();
template OR_EXPORT OCFixedString<4>::OCFixedString(const OCFixedString<4>&);
template OR_EXPORT OCFixedString<4>& OCFixedString<4>::operator=(const OCFixedString<4>&);

template OR_EXPORT OCFixedString<15>::OCFixedString(const char* const);
template OR_EXPORT OCFixedString<15>::OCFixedString(const OCFixedString<15>&);
template OR_EXPORT OCFixedString<15>& OCFixedString<15>::operator=(const OCFixedString<15>&);

template OR_EXPORT OCFixedString<31>::OCFixedString();
template OR_EXPORT OCFixedString<31>::OCFixedString(const char* const);
template OR_EXPORT OCFixedString<31>::OCFixedString(const OCFixedString<31>&);
template OR_EXPORT OCFixedString<31>& OCFixedString<31>::operator=(const OCFixedString<31>&);

template OR_EXPORT OCFixedString<63>::OCFixedString();
template OR_EXPORT OCFixedString<63>::OCFixedString(const char* const);
template OR_EXPORT OCFixedString<63>::OCFixedString(const OCFixedString<63>&);
template OR_EXPORT OCFixedString<63>& OCFixedString<63>::operator=(const OCFixedString<63>&);

template OR_EXPORT OCFixedString<127>::OCFixedString();
template OR_EXPORT OCFixedString<127>::OCFixedString(const char* const);
template OR_EXPORT OCFixedString<127>::OCFixedString(const OCFixedString<127>&);
// Takes a source of any capacity through the base: 200 characters held in an OCFixedString<255>
// arrive as their first 127. A source of capacity 127 picks the copy constructor instead.
template OR_EXPORT OCFixedString<127>::OCFixedString(const OCFixedStringBase&);
template OR_EXPORT OCFixedString<127>& OCFixedString<127>::operator=(const OCFixedString<127>&);

template OR_EXPORT OCFixedString<255>::OCFixedString(const char* const);
template OR_EXPORT OCFixedString<255>::OCFixedString(const OCFixedString<255>&);
template OR_EXPORT OCFixedString<255>& OCFixedString<255>::operator=(const OCFixedString<255>&);

// Copy construction is not in the list for this capacity, so code that needs it instantiates it
// itself.
template OR_EXPORT OCFixedString<511>::OCFixedString(const char* const);
template OR_EXPORT OCFixedString<511>& OCFixedString<511>::operator=(const OCFixedString<511>&);

template OR_EXPORT OCFixedString<1023>& OCFixedString<1023>::operator=(const OCFixedString<1023>&);

// The storage follows the base's three fields; records that embed these strings rely on the sizes.
static_assert(sizeof(OCFixedString<3>) == 16);
// Three 4-byte fields and 5 bytes of storage make 17, padded to 20 for pointer alignment. The
// other capacities fill whole words and need no padding.
static_assert(sizeof(OCFixedString<4>) == 20);
static_assert(sizeof(OCFixedString<15>) == 28);
static_assert(sizeof(OCFixedString<31>) == 44);
static_assert(sizeof(OCFixedString<63>) == 76);
static_assert(sizeof(OCFixedString<127>) == 140);
static_assert(sizeof(OCFixedString<255>) == 268);
static_assert(sizeof(OCFixedString<511>) == 524);
// 12 + 1024 bytes; with 8-byte pointers the base alone would take 24 and these checks would stop
// the build.
static_assert(sizeof(OCFixedString<1023>) == 1036);
