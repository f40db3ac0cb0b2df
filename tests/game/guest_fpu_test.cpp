// The register-keeping FPU forms give the guest ABI's results bit for bit:
// every pair of a table of edge values (zeros, denormals, the normal range's
// ends, infinities, NaNs) and a run of pseudo-random patterns, through each
// of the four operations.
#include <gtest/gtest.h>

#include <vector>

#include "game/guest_fpu.h"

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
}  // namespace

TEST(GuestFpuTest, EachOperationGivesTheGuestAbisBits) {
    const std::vector<u32> ops = operands();
    int wrong = 0;
    for (u32 a : ops)
        for (u32 b : ops) {
            float x = bits_float(a), y = bits_float(b);
            const struct {
                const char* op;
                float want, got;
            } r[] = {{"add", fpu_add(x, y), fpu_fast_add(x, y)},
                     {"sub", fpu_sub(x, y), fpu_fast_sub(x, y)},
                     {"mul", fpu_mul(x, y), fpu_fast_mul(x, y)},
                     {"div", fpu_div(x, y), fpu_fast_div(x, y)}};
            for (const auto& k : r)
                if (float_bits(k.want) != float_bits(k.got) && wrong++ < 10)
                    ADD_FAILURE() << k.op << " " << std::hex << a << " " << b << ": " << float_bits(k.got)
                                  << " instead of " << float_bits(k.want);
        }
    EXPECT_EQ(wrong, 0);
}
