// The last result of a costly function kept with the bits of its arguments, so that a call with the
// very same arguments gives it back without computing it again: what it gives is always exactly
// what the function would give.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

template <typename Result, std::size_t N>
class DynaraLastResult {
public:
    template <typename Function>
    Result operator()(const std::array<double, N>& arguments, Function&& function) {
        std::array<std::uint64_t, N> bits;
        for (std::size_t i = 0; i < N; ++i) {
            bits[i] = std::bit_cast<std::uint64_t>(arguments[i]);
        }
        if (!valid_ || bits != bits_) {
            result_ = function();
            bits_ = bits;
            valid_ = true;
        }
        return result_;
    }

private:
    std::array<std::uint64_t, N> bits_{};
    Result result_{};
    bool valid_ = false;
};
