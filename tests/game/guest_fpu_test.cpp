// The guest ABI's FPU forms give the console FPU's results bit for bit:
// every pair of a table of edge values (zeros, denormals, the normal range's
// ends, infinities, NaNs) and a run of pseudo-random patterns, through each
// of the four operations, against the rule written out step by step.
#include <gtest/gtest.h>

#include <vector>

#include "game/guest.h"

namespace {
std::vector<u32> operands() {
    std::vector<u32> v = {0x00000000, 0x80000000, 0x00000001, 0x807FFFFF, 0x00800000, 0x80800000, 0x00FFFFFF,
                          0x3F800000, 0xBF800000, 0x3F7FFFFF, 0x40000000, 0x3F000000, 0x7F7FFFFF, 0xFF7FFFFF,
                          0x7F000000, 0x01000000, 0x1F800000, 0x5F800000, 0x7F800000, 0xFF800000, 0x7FC00000,
                          0xFFC00001, 0x7F800001, 0x42C80000, 0xC2C80000, 0x3DCCCCCD, 0x477FFF00};
    u32 x = 0x12345678;
    for (int i = 0; i < 200; i++) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v.push_back(x);
    }
    return v;
}

// The host's rounded result, then: exponent field 0 gives a zero of its
// sign, 255 the largest finite value of its sign.
float ruled(float r) {
    u32 b = float_bits(r), e = (b >> 23) & 0xFF;
    if (e == 0) return bits_float(b & 0x80000000u);
    if (e == 255) return bits_float((b & 0x80000000u) | 0x7F7FFFFFu);
    return r;
}
// A zero divisor (of either sign) gives the largest finite value with the
// sign of a XOR b.
float ruled_div(float a, float b) {
    if ((float_bits(b) & 0x7FFFFFFFu) == 0)
        return bits_float(((float_bits(a) ^ float_bits(b)) & 0x80000000u) | 0x7F7FFFFFu);
    return ruled(a / b);
}
}  // namespace

TEST(GuestFpuTest, EachOperationFollowsTheConsoleRule) {
    const std::vector<u32> ops = operands();
    int wrong = 0;
    for (u32 a : ops)
        for (u32 b : ops) {
            float x = bits_float(a), y = bits_float(b);
            const struct {
                const char* op;
                float want, got;
            } r[] = {{"add", ruled(x + y), fpu_add(x, y)},
                     {"sub", ruled(x - y), fpu_sub(x, y)},
                     {"mul", ruled(x * y), fpu_mul(x, y)},
                     {"div", ruled_div(x, y), fpu_div(x, y)}};
            for (const auto& k : r)
                if (float_bits(k.want) != float_bits(k.got) && wrong++ < 10)
                    ADD_FAILURE() << k.op << " " << std::hex << a << " " << b << ": " << float_bits(k.got)
                                  << " instead of " << float_bits(k.want);
        }
    EXPECT_EQ(wrong, 0);
}
