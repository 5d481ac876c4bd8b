/*
 * Supplies the compiled members behind the header's extern template declarations, so the two lists
 * must change together.
 */
#include "OURect.h"

// The members of the editor's rectangle that the library exports.
template OR_EXPORT OURect<short>::OURect();
template OR_EXPORT OURect<short>::OURect(const OURect<short>&);
template OR_EXPORT OURect<short>& OURect<short>::operator=(const OURect<short>&);
template OR_EXPORT void OURect<short>::Set(const OURect<short>&);
template OR_EXPORT bool OURect<short>::IsEmpty() const;
// A left edge of -20000 and a right edge of 20000 give -25536, not 40000.
template OR_EXPORT short OURect<short>::Width() const;
template OR_EXPORT short OURect<short>::Height() const;
template OR_EXPORT OCPoint2D<short> OURect<short>::TopLeft() const;
