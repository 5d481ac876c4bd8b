// The word that fills the memory around what a process call may touch: a NaN that no call writes,
// so that a word changed outside the call's blocks and buffers shows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace GuardWords {

inline constexpr std::uint32_t guardWord = 0x7fc0dead;
inline constexpr std::size_t guardWords = 8;  // how many a block has on each side

}  // namespace GuardWords
