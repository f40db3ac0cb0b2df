// Bounding boxes of points.
#include <array>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/engine/rwengine.h"

namespace {

// Checks how a box is computed from points, grown point by point and tested for containment.
// points writes packed 12-byte vectors to scratch memory, the calls fill BOX from them, and box
// reads its six floats back: the maximum corner first, then the minimum. contains keeps its point
// apart from the array, so a query does not disturb the input.
class RwBBoxTest : public RwEngineFixture {
protected:
    static constexpr u32 BOX = SCRATCH, PTS = SCRATCH + 0x40, P = SCRATCH + 0x100;
    void points(std::initializer_list<std::array<float, 3>> ps) {
        u32 a = PTS;
        for (auto& p : ps)
            for (float v : p) { st<float>(c, a, v); a += 4; }
    }
    std::array<float, 6> box() {
        std::array<float, 6> b;
        for (u32 i = 0; i < 6; i++) b[i] = ld<float>(c, BOX + 4 * i);
        return b;
    }
    u32 contains(float x, float y, float z) {
        st<float>(c, P, x);
        st<float>(c, P + 4, y);
        st<float>(c, P + 8, z);
        return call<u32>(c, 0, RwBBoxContainsPoint, BOX, P);
    }
};

TEST_F(RwBBoxTest, CalculateMatchesInitializeAndAddPoint) {
    points({{1, 5, -2}, {-3, 2, 4}, {0, 7, 0}});
    EXPECT_EQ(call<u32>(c, 0, RwBBoxCalculate, BOX, PTS, 3), BOX);
    EXPECT_EQ(box(), (std::array<float, 6>{1, 7, 4, -3, 2, -2}));
    auto calculated = box();
    // Starting from the first point and adding the other two must give the same box as the single
    // call.
    call(c, 0, RwBBoxInitialize, BOX, PTS);
    call(c, 0, RwBBoxAddPoint, BOX, PTS + 12);
    call(c, 0, RwBBoxAddPoint, BOX, PTS + 24);
    EXPECT_EQ(box(), calculated);
    call(c, 0, RwBBoxCalculate, BOX, PTS + 12, 1);
    EXPECT_EQ(box(), (std::array<float, 6>{-3, 2, 4, -3, 2, 4}));
}

// With no point to start from, the box stays as it was (and nothing past
// the array is read).
TEST_F(RwBBoxTest, CountOfZeroOrLessLeavesTheBox) {
    points({{1, 2, 3}});
    for (s32 n : {0, -1, (s32)0x80000000u}) {
        for (u32 i = 0; i < 6; i++) st<float>(c, BOX + 4 * i, 42.0f);
        // If this point were read, it would pull the minimum x far below 42.
        st<float>(c, PTS + 12, -1e30f);  // a point just past the array
        EXPECT_EQ(call<u32>(c, 0, RwBBoxCalculate, BOX, PTS, n), BOX);
        EXPECT_EQ(box(), (std::array<float, 6>{42, 42, 42, 42, 42, 42})) << n;
    }
}

TEST_F(RwBBoxTest, BothFacesBelongToTheBox) {
    points({{0, 0, 0}, {1, 1, 1}});
    call(c, 0, RwBBoxCalculate, BOX, PTS, 2);
    EXPECT_EQ(contains(0, 0, 0), 1u);
    EXPECT_EQ(contains(1, 1, 1), 1u);
    EXPECT_EQ(contains(0.5f, 1, 0), 1u);
    EXPECT_EQ(contains(1.0001f, 0.5f, 0.5f), 0u);
    EXPECT_EQ(contains(0.5f, -0.0001f, 0.5f), 0u);
    // An inverted box contains nothing.
    st<float>(c, BOX + 12, 2.0f);
    // The minimum x is now 2 while the maximum is still 1, so an x of 1.5 fails on both sides.
    EXPECT_EQ(contains(1.5f, 0.5f, 0.5f), 0u);
}

}  // namespace
