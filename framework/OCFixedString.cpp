#include "OCFixedString.h"

// The members of each capacity that the library exports.
template OCFixedString<3>& OCFixedString<3>::operator=(const OCFixedString<3>&);

template OCFixedString<4>::OCFixedString();
template OCFixedString<4>::OCFixedString(const OCFixedString<4>&);
template OCFixedString<4>& OCFixedString<4>::operator=(const OCFixedString<4>&);

template OCFixedString<15>::OCFixedString(const char* const);
template OCFixedString<15>::OCFixedString(const OCFixedString<15>&);
template OCFixedString<15>& OCFixedString<15>::operator=(const OCFixedString<15>&);

template OCFixedString<31>::OCFixedString();
template OCFixedString<31>::OCFixedString(const char* const);
template OCFixedString<31>::OCFixedString(const OCFixedString<31>&);
template OCFixedString<31>& OCFixedString<31>::operator=(const OCFixedString<31>&);

template OCFixedString<63>::OCFixedString();
template OCFixedString<63>::OCFixedString(const char* const);
template OCFixedString<63>::OCFixedString(const OCFixedString<63>&);
template OCFixedString<63>& OCFixedString<63>::operator=(const OCFixedString<63>&);

template OCFixedString<127>::OCFixedString();
template OCFixedString<127>::OCFixedString(const char* const);
template OCFixedString<127>::OCFixedString(const OCFixedString<127>&);
template OCFixedString<127>::OCFixedString(const OCFixedStringBase&);
template OCFixedString<127>& OCFixedString<127>::operator=(const OCFixedString<127>&);

template OCFixedString<255>::OCFixedString(const char* const);
template OCFixedString<255>::OCFixedString(const OCFixedString<255>&);
template OCFixedString<255>& OCFixedString<255>::operator=(const OCFixedString<255>&);

template OCFixedString<511>::OCFixedString(const char* const);
template OCFixedString<511>& OCFixedString<511>::operator=(const OCFixedString<511>&);

template OCFixedString<1023>& OCFixedString<1023>::operator=(const OCFixedString<1023>&);

// The storage follows the base's three fields; records that embed these strings rely on the sizes.
static_assert(sizeof(OCFixedString<3>) == 16);
static_assert(sizeof(OCFixedString<4>) == 20);
static_assert(sizeof(OCFixedString<15>) == 28);
static_assert(sizeof(OCFixedString<31>) == 44);
static_assert(sizeof(OCFixedString<63>) == 76);
static_assert(sizeof(OCFixedString<127>) == 140);
static_assert(sizeof(OCFixedString<255>) == 268);
static_assert(sizeof(OCFixedString<511>) == 524);
static_assert(sizeof(OCFixedString<1023>) == 1036);
