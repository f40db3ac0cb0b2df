// The field code's wrap of a heading difference into [-pi, pi]: whole turns
// of 2 pi taken off or added in double precision, each step rounded back to
// a float as the game's code does. A value no turn changes (a NaN, an
// infinity, a heading too large for 2 pi to move it) ends the wrap where
// it stands.
#pragma once
#include "game/guest.h"

inline float wrap_heading(float a) {
    constexpr double PI = 3.141592653589793, TWO_PI = 6.283185307179586;
    while (dp_widen(a) > PI) {
        float b = dp_round(dp_widen(a) - TWO_PI);
        if (b == a) break;
        a = b;
    }
    while (dp_widen(a) < -PI) {
        float b = dp_round(dp_widen(a) + TWO_PI);
        if (b == a) break;
        a = b;
    }
    return a;
}
