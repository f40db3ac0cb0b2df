// The game's arc cosine and sine of its keyframe interpolation, written on
// host arrays with the console's float rules (fpu_*), for the benchmarks'
// plain loops; the coefficients are those the game's data holds. Included
// by one file of each benchmark program.
#pragma once
#include "game/guest.h"

namespace {

const float acos_pq[10] = {3.4793309169e-05f, 7.9153501429e-04f, -4.0055535734e-02f, 7.7038154006e-02f,
                           -6.8828397989e-01f, 2.0121252537e-01f, 2.0209457874e+00f, -3.2556581497e-01f,
                           -2.4033949375e+00f, 1.6666667163e-01f};
const float sine_k[6] = {1.0f / 6227020800.0f, -1.0f / 39916800.0f, 1.0f / 362880.0f, -1.0f / 5040.0f, 1.0f / 120.0f,
                         -1.0f / 6.0f};
constexpr float ACOS_LO = 7.5497894159e-08f, ACOS_HI = 1.5707962513e+00f;

float ratio(const float* k, float z) {
    float p = fpu_mul(z, fpu_add(k[9], fpu_mul(z, fpu_add(k[7], fpu_mul(z, fpu_add(k[5], fpu_mul(z, fpu_add(k[2],
                  fpu_mul(z, fpu_add(k[1], fpu_mul(z, k[0])))))))))));
    float q = fpu_add(1.0f, fpu_mul(z, fpu_add(k[8], fpu_mul(z, fpu_add(k[6], fpu_mul(z, fpu_add(k[4], fpu_mul(z, k[3]))))))));
    return fpu_div(p, q);
}
float sine(float a) {
    float z = fpu_mul(a, a), p = fpu_add(fpu_mul(sine_k[0], z), sine_k[1]);
    for (int i = 2; i < 6; i++) p = fpu_add(fpu_mul(p, z), sine_k[i]);
    return fpu_add(fpu_mul(p, fpu_mul(z, a)), a);
}
float arc_cos(float x) {
    if (x >= 1.0f) return 0.0f;
    if (x >= 0.5f) {
        float z = fpu_mul(fpu_sub(1.0f, x), 0.5f), s = fpu_sqrt(z);
        float d = bits_float(float_bits(s) & 0xFFFFF000u);
        float e = fpu_div(fpu_sub(z, fpu_mul(d, d)), fpu_add(s, d));
        return fpu_mul(fpu_add(fpu_add(fpu_mul(ratio(acos_pq, z), s), e), d), 2.0f);
    }
    float r = ratio(acos_pq, fpu_mul(x, x));
    return fpu_sub(ACOS_HI, fpu_sub(x, fpu_sub(ACOS_LO, fpu_mul(r, x))));
}

}  // namespace
