#include "SampleConversion.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dynara::render {
namespace {

constexpr std::size_t lanes = 4;

__m128 magnitude(__m128 values) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), values); }

float highestOf(__m128 values) {
    float four[lanes];
    _mm_storeu_ps(four, values);
    return std::max(std::max(four[0], four[1]), std::max(four[2], four[3]));
}

float lowestOf(__m128 values) {
    float four[lanes];
    _mm_storeu_ps(four, values);
    return std::min(std::min(four[0], four[1]), std::min(four[2], four[3]));
}

// Lanes set in a comparison's mask (a table: the processor may lack a popcount instruction).
int countSet(__m128 mask) {
    static constexpr unsigned char setBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    return setBits[_mm_movemask_ps(mask)];
}

// NaN compares unordered with itself: those lanes become 0.
__m128 withoutNaN(__m128 values) { return _mm_and_ps(values, _mm_cmpord_ps(values, values)); }

// A mixed, never-zero start for each lane's generator.
std::uint32_t laneSeed(std::uint32_t seed, std::uint32_t lane) {
    std::uint32_t x = seed + 0x9E3779B9u * (lane + 1);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x != 0 ? x : 0x2545F491u;
}

__m128i nextRandom(__m128i& state) {
    state = _mm_xor_si128(state, _mm_slli_epi32(state, 13));
    state = _mm_xor_si128(state, _mm_srli_epi32(state, 17));
    state = _mm_xor_si128(state, _mm_slli_epi32(state, 5));
    return state;
}

}  // namespace

void SampleStatistics::add(const SampleStatistics& more) {
    beyondFullScale += more.beyondFullScale;
    peak = std::max(peak, more.peak);
    writtenPeak = std::max(writtenPeak, more.writtenPeak);
}

float peakOf(const float* samples, std::size_t count) {
    __m128 peak = _mm_setzero_ps();
    std::size_t i = 0;
    // maxps gives its second operand where the first is NaN: such lanes keep the peak so far.
    for (; i + lanes <= count; i += lanes) peak = _mm_max_ps(magnitude(_mm_loadu_ps(samples + i)), peak);
    float result = highestOf(peak);
    for (; i < count; ++i) {
        const float size = std::fabs(samples[i]);
        if (size > result) result = size;
    }
    return result;
}

void GainRange::add(const GainRange& more) {
    lowest = std::min(lowest, more.lowest);
    highest = std::max(highest, more.highest);
}

void measureGain(const float* output, const float* input, std::size_t count, float inputAbove, GainRange& range) {
    const __m128 level = _mm_set1_ps(inputAbove);
    const __m128 none = _mm_set1_ps(-1.0f);
    const __m128 endless = _mm_set1_ps(INFINITY);
    __m128 low = _mm_set1_ps(range.lowest);
    __m128 high = _mm_set1_ps(range.highest);
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        const __m128 in = magnitude(_mm_loadu_ps(input + i));
        const __m128 taken = _mm_cmpgt_ps(in, level);  // false for NaN
        const __m128 ratio = _mm_div_ps(magnitude(_mm_loadu_ps(output + i)), in);
        // A lane left out stands as a ratio that changes neither end; a NaN ratio (a NaN output)
        // is the first operand, which minps and maxps pass over.
        low = _mm_min_ps(_mm_or_ps(_mm_and_ps(taken, ratio), _mm_andnot_ps(taken, endless)), low);
        high = _mm_max_ps(_mm_or_ps(_mm_and_ps(taken, ratio), _mm_andnot_ps(taken, none)), high);
    }
    range.lowest = lowestOf(low);
    range.highest = highestOf(high);
    for (; i < count; ++i) {
        const float in = std::fabs(input[i]);
        if (!(in > inputAbove)) continue;
        const float ratio = std::fabs(output[i]) / in;
        if (ratio < range.lowest) range.lowest = ratio;
        if (ratio > range.highest) range.highest = ratio;
    }
}

void integersToFloats(const int* integers, float* samples, std::size_t count) {
    const __m128 step = _mm_set1_ps(0x1p-31f);
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(integers + i));
        _mm_storeu_ps(samples + i, _mm_mul_ps(_mm_cvtepi32_ps(words), step));
    }
    for (; i < count; ++i) samples[i] = static_cast<float>(integers[i]) * 0x1p-31f;
}

void shortsToFloats(const std::int16_t* integers, float* samples, std::size_t count) {
    const __m128 step = _mm_set1_ps(0x1p-15f);
    std::size_t i = 0;
    for (; i + 2 * lanes <= count; i += 2 * lanes) {
        const __m128i shorts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(integers + i));
        // Each 16-bit value into the top half of a 32-bit lane, then down with its sign.
        const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(shorts, shorts), 16);
        const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(shorts, shorts), 16);
        _mm_storeu_ps(samples + i, _mm_mul_ps(_mm_cvtepi32_ps(low), step));
        _mm_storeu_ps(samples + i + lanes, _mm_mul_ps(_mm_cvtepi32_ps(high), step));
    }
    for (; i < count; ++i) samples[i] = static_cast<float>(integers[i]) * 0x1p-15f;
}

SampleStatistics floatStatistics(const float* samples, std::size_t count) {
    SampleStatistics statistics;
    __m128 peak = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        const __m128 size = magnitude(_mm_loadu_ps(samples + i));
        peak = _mm_max_ps(peak, size);
        statistics.beyondFullScale += countSet(_mm_cmpgt_ps(size, one));
    }
    statistics.peak = highestOf(peak);
    for (; i < count; ++i) {
        const float size = std::fabs(samples[i]);
        statistics.peak = std::max(statistics.peak, size);
        if (size > 1.0f) ++statistics.beyondFullScale;
    }
    statistics.writtenPeak = statistics.peak;  // float samples are stored as they are
    return statistics;
}

IntegerQuantiser::IntegerQuantiser(int bits, bool dither, std::uint32_t seed) : bits_(bits), dither_(dither) {
    for (std::uint32_t lane = 0; lane < lanes; ++lane) lanes_[lane] = laneSeed(seed, lane);
}

void IntegerQuantiser::convert(const float* samples, int* integers, std::size_t count, SampleStatistics& statistics) {
    convertTo(samples, integers, count, statistics);
}

void IntegerQuantiser::convert(const float* samples, std::int16_t* integers, std::size_t count,
                               SampleStatistics& statistics) {
    convertTo(samples, integers, count, statistics);
}

// The loop made for each way of rounding, so that no step asks which it is.
template <typename Integer>
void IntegerQuantiser::convertTo(const float* samples, Integer* integers, std::size_t count,
                                 SampleStatistics& statistics) {
    if (bits_ > 24) {
        convertWith<Integer, false, true>(samples, integers, count, statistics);
    } else if (dither_) {
        convertWith<Integer, true, false>(samples, integers, count, statistics);
    } else {
        convertWith<Integer, false, false>(samples, integers, count, statistics);
    }
}

template <typename Integer, bool dither, bool wide>
void IntegerQuantiser::convertWith(const float* samples, Integer* integers, std::size_t count,
                                   SampleStatistics& statistics) {
    __m128 peak = _mm_set1_ps(statistics.peak);
    std::int64_t beyond = 0;
    const __m128i shift = _mm_cvtsi32_si128(32 - bits_);
    __m128i random = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes_));
    // Up to 24 bits every value and bound is exact in float, and scaling by a power of two is
    // exact too: cvtps2dq rounds the true product. Values are held one step beyond the range,
    // where rounding cannot overflow, and then clipped as integers.
    const float top = std::ldexp(1.0f, std::min(bits_, 24) - 1);
    const __m128 scale = _mm_set1_ps(top);
    const __m128 lowestHeld = _mm_set1_ps(-top - 1.0f);
    const __m128 highestHeld = _mm_set1_ps(top);
    const __m128i highestWord = _mm_set1_epi32(static_cast<int>(top) - 1);
    const __m128i lowestWord = _mm_set1_epi32(-static_cast<int>(top));
    const __m128 ditherStep = _mm_set1_ps(dither_ ? 0x1p-32f : 0.0f);
    // More than 24 bits: in double, two at a time (2^31 - 1 is not a float). A value rounds
    // beyond the range from half a step beyond it on (the upper tie rounds to the even 2^31).
    const double wideTop = std::ldexp(1.0, bits_ - 1);
    const __m128d wideScale = _mm_set1_pd(wideTop);
    const __m128d highestValue = _mm_set1_pd(wideTop - 1.0);
    const __m128d lowestValue = _mm_set1_pd(-wideTop);
    const __m128d overFrom = _mm_set1_pd(wideTop - 0.5);
    const __m128d underBelow = _mm_set1_pd(-wideTop - 0.5);
    // The extremes of the values about to be rounded: rounding and clipping keep the order of
    // values, so the stored extremes are these, rounded and clipped, once at the end.
    __m128 highestScaled = _mm_setzero_ps();
    __m128 lowestScaled = _mm_setzero_ps();
    __m128d highestWide = _mm_setzero_pd();
    __m128d lowestWide = _mm_setzero_pd();

    // Four samples rounded and clipped at the file's depth.
    auto quantise = [&](const float* in) __attribute__((always_inline)) {
        const __m128 values = withoutNaN(_mm_loadu_ps(in));
        peak = _mm_max_ps(peak, magnitude(values));
        if constexpr (!wide) {
            __m128 scaled = _mm_mul_ps(values, scale);
            if constexpr (dither) {
                // Two uniform values of one step each, [-0.5, 0.5): triangular over [-1, 1).
                const __m128 first = _mm_cvtepi32_ps(nextRandom(random));
                const __m128 second = _mm_cvtepi32_ps(nextRandom(random));
                scaled = _mm_add_ps(scaled, _mm_mul_ps(_mm_add_ps(first, second), ditherStep));
            }
            scaled = _mm_min_ps(_mm_max_ps(scaled, lowestHeld), highestHeld);
            highestScaled = _mm_max_ps(highestScaled, scaled);
            lowestScaled = _mm_min_ps(lowestScaled, scaled);
            __m128i rounded = _mm_cvtps_epi32(scaled);
            const __m128i over = _mm_cmpgt_epi32(rounded, highestWord);
            const __m128i under = _mm_cmplt_epi32(rounded, lowestWord);
            rounded = _mm_or_si128(_mm_andnot_si128(over, rounded), _mm_and_si128(over, highestWord));
            rounded = _mm_or_si128(_mm_andnot_si128(under, rounded), _mm_and_si128(under, lowestWord));
            beyond += countSet(_mm_castsi128_ps(_mm_or_si128(over, under)));
            return rounded;
        } else {
            __m128i halves[2];
            for (int half = 0; half < 2; ++half) {
                const __m128 pair = half == 0 ? values : _mm_movehl_ps(values, values);
                const __m128d scaled = _mm_mul_pd(_mm_cvtps_pd(pair), wideScale);
                const __m128d outside = _mm_or_pd(_mm_cmpge_pd(scaled, overFrom), _mm_cmplt_pd(scaled, underBelow));
                beyond += countSet(_mm_castpd_ps(outside)) / 2;
                const __m128d held = _mm_min_pd(_mm_max_pd(scaled, lowestValue), highestValue);
                highestWide = _mm_max_pd(highestWide, held);
                lowestWide = _mm_min_pd(lowestWide, held);
                halves[half] = _mm_cvtpd_epi32(held);
            }
            return _mm_unpacklo_epi64(halves[0], halves[1]);
        }
    };
    auto step = [&](const float* in, Integer* out) __attribute__((always_inline)) {
        const __m128i words = quantise(in);
        if constexpr (sizeof(Integer) == 2) {
            // Already within 16 bits: the saturating pack only narrows them.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(words, words));
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_sll_epi32(words, shift));
        }
    };
    // The last few samples go through the same step padded with silence, so that they are
    // rounded exactly as the others.
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) step(samples + i, integers + i);
    if (i < count) {
        float in[lanes] = {};
        Integer out[lanes];
        std::memcpy(in, samples + i, (count - i) * sizeof(float));
        step(in, out);
        std::memcpy(integers + i, out, (count - i) * sizeof(Integer));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes_), random);
    statistics.beyondFullScale += beyond;
    statistics.peak = highestOf(peak);
    float written = 0.0f;
    if constexpr (!wide) {
        // Rounded as cvtps2dq rounds (to nearest, ties to even), then clipped as above.
        const double full = top;
        const double high = std::min(static_cast<double>(std::nearbyint(highestOf(highestScaled))), full - 1.0);
        const double low = std::max(static_cast<double>(std::nearbyint(lowestOf(lowestScaled))), -full);
        written = static_cast<float>(std::max(high, -low) / full);
    } else {
        double two[2];
        _mm_storeu_pd(two, highestWide);
        const double high = std::nearbyint(std::max(two[0], two[1]));
        _mm_storeu_pd(two, lowestWide);
        const double low = std::nearbyint(std::min(two[0], two[1]));
        written = static_cast<float>(std::max(high, -low) / wideTop);
    }
    statistics.writtenPeak = std::max(statistics.writtenPeak, written);
}

}  // namespace dynara::render
