// The laws that the chain applies both one sample at a time, inside a recursion, and four samples
// at a time, in a pass: each is written once over the lane types of DynaraScratch.h (LowFloat for
// the recursion, FourFloats for the pass), so that both forms perform the same operations.
#pragma once

#include "DynaraChain.h"
#include "DynaraScratch.h"

#include <emmintrin.h>

namespace DynaraChain {
inline namespace DYNARA_CHAIN_BUILD {

// The leveler gain law, g1 = to float(k / (widened(envelope) * (1 - k) + k)); 0 when muted. Step 3.
template <typename Floats>
struct LevelerGainLaw {
    using Doubles = decltype(widen(Floats{}));
    Doubles k;
    Doubles kComplement;
    __m128 keep;

    explicit LevelerGainLaw(const Constants& c)
        : k(Doubles::all(c.leveler)),
          kComplement(Doubles::all(c.levelerComplement)),
          keep(_mm_set1_ps(c.levelerKeep)) {}

    [[gnu::always_inline]] __m128 operator()(Floats envelope) const {
        return _mm_and_ps(narrow(k / (widen(envelope) * kComplement + k)).v, keep);
    }
};

// The release-table indices of step 12 before their truncation, each limited to the index scale
// from above: to float((2 * widened(sm) - widened(v)) * Sd) + 0.5, and Sf * v + 0.5.
template <typename Floats>
struct ReleaseIndices {
    using Doubles = decltype(widen(Floats{}));
    Doubles two;
    Doubles scaleWide;
    Floats scale;
    Floats half;

    explicit ReleaseIndices(const Constants& c)
        : two(Doubles::all(2.0)),
          scaleWide(Doubles::all(c.indexScaleWide)),
          scale(Floats::all(c.indexScale)),
          half(Floats::all(0.5f)) {}

    [[gnu::always_inline]] Floats first(Floats smoothedMin, Floats heldGain) const {
        return minimum(narrow((two * widen(smoothedMin) - widen(heldGain)) * scaleWide) + half, scale);
    }
    [[gnu::always_inline]] Floats second(Floats heldGain) const { return minimum(scale * heldGain + half, scale); }
};

}  // namespace DYNARA_CHAIN_BUILD
}  // namespace DynaraChain
