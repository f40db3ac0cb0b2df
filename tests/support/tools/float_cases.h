// Comparing floating-point results by units in the last place, bit for bit,
// and a deterministic spread of test arguments.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/ee/types.h"

// Distance in units in the last place, over the ordered bit patterns.
inline s64 ulps(float a, float b) {
    auto key = [](float f) {
        s32 i;
        std::memcpy(&i, &f, 4);
        return i < 0 ? (s64)(s32)0x80000000 - (s64)i : (s64)i;
    };
    s64 d = key(a) - key(b);
    return d < 0 ? -d : d;
}
inline s64 ulps(double a, double b) {
    auto key = [](double f) {
        s64 i;
        std::memcpy(&i, &f, 8);
        return i < 0 ? (s64)0x8000000000000000ull - i : i;
    };
    // Subtracted in unsigned arithmetic: two keys of opposite sign can be
    // further apart than a signed 64-bit value holds.
    s64 ka = key(a), kb = key(b);
    u64 d = ka > kb ? (u64)ka - (u64)kb : (u64)kb - (u64)ka;
    return d > (u64)INT64_MAX ? INT64_MAX : (s64)d;
}

inline bool same_bits(float a, float b) { return std::memcmp(&a, &b, 4) == 0; }
inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, 8) == 0; }

// n arguments spread over [lo, hi) by a fixed linear congruential sequence.
inline std::vector<float> spread(float lo, float hi, int n, u32 seed = 12345) {
    std::vector<float> v;
    for (int i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        v.push_back(lo + (hi - lo) * (float)(seed >> 8) / 16777216.0f);
    }
    return v;
}
