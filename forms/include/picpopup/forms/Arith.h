#pragma once

#include <picpopup/Error.h>
#include <picpopup/forms/Error.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace picpopup::forms {

// 32-bit signed sum that fails with Overflow instead of wrapping.
inline int32_t Add32(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_add_overflow(a, b, &r))
        Raise(ErrOverflow);
    return r;
}

// Narrows a 32-bit value to a 16-bit element index; values outside 16 bits fail with Overflow.
inline int16_t ToInt16(int32_t v)
{
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        Raise(ErrOverflow);
    return static_cast<int16_t>(v);
}

// Floating point to 32-bit integer: nearest, halves to even; out of range (or NaN) fails.
inline int32_t RoundToInt32(double v)
{
    const double r = std::nearbyint(v);  // default rounding mode: to nearest, ties to even
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        Raise(ErrOverflow);
    return static_cast<int32_t>(r);
}

}  // namespace picpopup::forms
