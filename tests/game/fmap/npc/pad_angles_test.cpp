// The pad direction, the camera-relative movement matrix and its hold, and
// the heading maths and ship sway.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "game/main/core/game_pad.h"
#include "game/main/lib/sce.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace {
constexpr float PI_F = 3.14159265f;
constexpr double PI = 3.141592653589793;
// On-foot speeds of the player: low, high, ramp end.
constexpr float L_FOOT = std::bit_cast<float>(0x3D8EB309u), H_FOOT = 0.18f,
                R_FOOT = std::bit_cast<float>(0x3DFFAB70u);
}  // namespace

class PadAnglesTest : public NpcFixture {
protected:
    void SetUp() override {
        NpcFixture::SetUp();
        real_vu0();
        pw = global(R.FMAP_PlayerWork_hi), cw = global(R.FMAP_CameraWork_hi);
    }
    float runf(const Off& row, std::initializer_list<u32> args, std::initializer_list<float> fs) {
        int i = 12;
        for (float f : fs) c->f[i++] = f;
        run(row, args);
        return c->f[0];
    }
    void pad(s16 x, s16 y, u16 held = 0) {
        SYS_PadLX.set(c, 0, x), SYS_PadLY.set(c, 0, y);
        wr16(c, global(R.FMAP_padHold_hi), held);
    }
    void put_vec(u32 a, float x, float y, float z, float w = 1.0f) {
        st<float>(c, a, x), st<float>(c, a + 4, y), st<float>(c, a + 8, z), st<float>(c, a + 12, w);
    }
    void expect_vec(u32 a, float x, float y, float z, float eps = 1e-6f) {
        EXPECT_NEAR(ld<float>(c, a), x, eps);
        EXPECT_NEAR(ld<float>(c, a + 4), y, eps);
        EXPECT_NEAR(ld<float>(c, a + 8), z, eps);
    }
    float key_strength(u32 out) { return runf(N.FMAP_getHoukouKeyVector, {0, out}, {L_FOOT, H_FOOT, R_FOOT}); }
    static constexpr u32 V = 0x1B00000, M = 0x1B00100, D = 0x1B00200;
    u32 pw = 0, cw = 0;
};

TEST_F(PadAnglesTest, TheStickRampsFromTheLowStrengthToTheHighOne) {
    struct Case {
        s16 x, y;
        float s;
        u32 bits;  // the strength exactly, the ramp's fraction rounded from double
    };
    // Magnitudes 52.3259 (37, 37), 100, 110 (past the ramp's end) and 20
    // (below the low strength: there is no lower bound); at (50, 30) a
    // fraction computed in single precision would come out one ulp higher.
    const Case cases[] = {{37, 37, 0.0696774f, 0x3D8EB309u},
                          {60, -80, 0.11932f, 0x3DF45F14u},
                          {110, 0, 0.18f, std::bit_cast<u32>(H_FOOT)},
                          {0, 20, 0.036015f, 0x3D1384EBu},
                          {50, 30, 0.0759083f, 0x3D9B75D6u}};
    for (const Case& k : cases) {
        pad(k.x, k.y);
        put_vec(V, 9, 9, 9, 9);
        float s = key_strength(V);
        EXPECT_NEAR(s, k.s, 2e-6f) << k.x << "," << k.y;
        EXPECT_EQ(std::bit_cast<u32>(s), k.bits) << k.x << "," << k.y;
        float m = std::sqrt((float)(k.x * k.x + k.y * k.y));
        expect_vec(V, k.x / m * s, 0.0f, k.y / m * s);
        EXPECT_EQ(ld<float>(c, V + 12), 1.0f);
    }
}

TEST_F(PadAnglesTest, TheKeysSteerWhenTheStickRests) {
    pad(0, 0, PAD_LEFT | PAD_RIGHT);
    put_vec(V, 9, 9, 9, 9);
    EXPECT_EQ(key_strength(V), 0.0f);
    expect_vec(V, 9, 9, 9);  // opposite keys cancel and leave the vector alone
    pad(0, 0, PAD_UP | PAD_RIGHT);
    EXPECT_EQ(key_strength(V), L_FOOT);
    expect_vec(V, 0.70710677f * L_FOOT, 0.0f, -0.70710677f * L_FOOT);
    pad(0, 0, PAD_DOWN | 0x0080);  // square: the high strength
    EXPECT_EQ(key_strength(0), H_FOOT);
}

TEST_F(PadAnglesTest, TheCameraMatrixTurnsZOntoTheDirection) {
    for (const Off* row : {&N.FMAP_calcCameraMatrix, &N.FMAP_calcCameraMatrix2}) {
        // Pure yaw: the pad's up goes away from a camera behind at +Z... here
        // at -Z, so up comes out as +Z.
        put_vec(D, 0, 0, -5);
        EXPECT_EQ(run(*row, {M, D}), 1);
        put_vec(V, 0, 0, -1);
        call(c, 0, ::sceVu0ApplyMatrix, V, M, V);
        expect_vec(V, 0, 0, 1);
        // A tilted direction: +Z onto its unit vector, +X onto (sz, 0, -sx).
        put_vec(D, 3, 2, 4);
        EXPECT_EQ(run(*row, {M, D}), 1);
        float n = std::sqrt(29.0f);
        expect_vec(M + 32, 3 / n, 2 / n, 4 / n);
        expect_vec(M, 0.8f, 0, -0.6f);
        // Straight up: no yaw.
        put_vec(D, 0, 2, 0);
        EXPECT_EQ(run(*row, {M, D}), 1);
        expect_vec(M + 32, 0, 1, 0);
        expect_vec(M, 1, 0, 0);
        // No direction: no matrix.
        put_vec(M, 7, 7, 7, 7);
        put_vec(D, 0, 0, 0);
        EXPECT_EQ(run(*row, {M, D}), 0);
        expect_vec(M, 7, 7, 7);
    }
}

TEST_F(PadAnglesTest, TheMovementMatrixFollowsTheCameraOnlyWhenItIsOn) {
    // Camera at (10, _, 0) looking at the origin: up moves toward -X.
    st<float>(c, cw + 32, 10.0f), st<float>(c, cw + 40, 0.0f);
    st<float>(c, cw + 48, 0.0f), st<float>(c, cw + 56, 0.0f);
    pad(12, -34);
    run(N.FMAP_MoveVectorCamera_calc);
    EXPECT_EQ(ld<s16>(c, pw + 12), 12);
    EXPECT_EQ(ld<s16>(c, pw + 14), -34);
    put_vec(V, 0, 0, -1);
    wr8(c, cw + 1, 1);
    EXPECT_EQ(run(N.FMAP_MoveVectorCamera, {V + 16, V}), 1);
    expect_vec(V + 16, -1, 0, 0);
    wr8(c, cw + 1, 0);
    EXPECT_EQ(run(N.FMAP_MoveVectorCamera, {V + 16, V}), 0);
    expect_vec(V + 16, 0, 0, -1);
    // A camera straight above its look-at point keeps the old matrix.
    std::array<u32, 16> before{};
    for (u32 i = 0; i < 16; i++) before[i] = rd32(c, cw + 224 + 4 * i);
    st<float>(c, cw + 32, 0.0f);
    run(N.FMAP_MoveVectorCamera_calc);
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(rd32(c, cw + 224 + 4 * i), before[i]) << i;
}

TEST_F(PadAnglesTest, TheHoldEndsWhenTheStickTurnsAwayOrIsLetGo) {
    struct Case {
        s16 mode, bx, by, x, y, after;
    };
    const Case cases[] = {
        {1, 100, 0, 71, 71, 0},  // 45 degrees
        {1, 100, 0, 94, 34, 1},  // 20 degrees
        {1, 100, 0, 0, 0, 0},    // let go
        {1, 0, 0, 100, 0, 0},    // built while the keys steered
        {2, 0, 0, 50, 0, 2},     // another mode waits for the stick to rest
        {2, 100, 0, 0, 0, 0},
        {0, 100, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        wr16(c, pw + 10, k.mode), wr16(c, pw + 12, k.bx), wr16(c, pw + 14, k.by);
        pad(k.x, k.y);
        run(N.FMAP_MoveVectorCamera_chk);
        EXPECT_EQ(ld<s16>(c, pw + 10), k.after) << k.mode << " " << k.x << "," << k.y;
    }
}

TEST_F(PadAnglesTest, AngleDiffWrapsOnceByTheDoublePrecisionTwoPi) {
    struct Case {
        float p, q, d;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.0f},
        {PI_F, -PI_F, 1.7484555e-07f},  // single pi lies above the double one
        {-PI_F, PI_F, -1.7484555e-07f},
        {3.0f, -1.0f, (float)(4.0 - 2 * PI)},
        {-1.0f, 3.0f, (float)(-4.0 + 2 * PI)},
        {1.0f, 3.0f, -2.0f},
    };
    for (const Case& k : cases)
        EXPECT_EQ(std::bit_cast<u32>(runf(N.FMAP_AngleDiff, {}, {k.p, k.q})), std::bit_cast<u32>(k.d)) << k.p << " " << k.q;
}

TEST_F(PadAnglesTest, AngleTurnToStepsTheShortWayOrSnaps) {
    struct Case {
        float cur, target, step, h;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.3f, 0.3f},
        {0.0f, 0.2f, 0.3f, 0.2f},                           // snap
        {3.1f, -3.0f, 0.1f, (float)((double)(3.1f + 0.1f) - 2 * PI)},  // up through pi
        {3.0f, -3.0f, 0.5f, -3.0f},                         // the wrapped difference is small
        {0.0f, 0.3f, 0.3f, 0.3f},                           // the step, not the snap
        {1.0f, -0.5f, 0.25f, 0.75f},
        {0.5f, 0.5f, 0.0f, 0.5f},                           // no step
        {PI_F, PI_F, 0.0f, (float)((double)PI_F - 2 * PI)},  // exactly pi wraps
        {0.0f, -2.0f, 4.0f, -2.0f},                         // a step past pi snaps
    };
    for (const Case& k : cases)
        EXPECT_EQ(runf(N.FMAP_AngleTurnTo, {}, {k.cur, k.target, k.step}), k.h) << k.cur << " " << k.target;
}

TEST_F(PadAnglesTest, VectorAngleIsWithinOneUlpOfTheDoubleModel) {
    auto angle = [&](float ax, float ay, float az, float bx, float by, float bz) {
        put_vec(V, ax, ay, az), put_vec(V + 16, bx, by, bz);
        return runf(N.FMAP_calcVectorAngle, {V, V + 16}, {});
    };
    EXPECT_EQ(angle(0, 0, 1, 1, 0, 0), (float)(PI / 2));
    EXPECT_EQ(angle(0, 5, 1, -1, -7, 0), -(float)(PI / 2));  // y never matters
    EXPECT_EQ(angle(0, 0, 2, 0, 0, 3), 0.0f);
    EXPECT_EQ(angle(1, 0, 1, -2, 0, -2), PI_F);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-10.0f, 10.0f);
    for (int i = 0; i < 200; i++) {
        float ax = u(rng), az = u(rng), bx = u(rng), bz = u(rng);
        double q = (double)(float)((double)(ax * bx + az * bz) /
                                   (std::sqrt((double)(ax * ax + az * az)) * std::sqrt((double)(bx * bx + bz * bz))));
        float model = (float)std::acos(q);
        if (az * bx - ax * bz < 0) model = -model;
        float got = angle(ax, 0, az, bx, 0, bz);
        EXPECT_LE(std::abs((s64)std::bit_cast<s32>(got) - std::bit_cast<s32>(model)), 1) << got << " vs " << model;
    }
    // No length gives no angle; a cosine rounded past 1 is taken as 1.
    EXPECT_EQ(angle(0, 3, 0, 1, 0, 0), 0.0f);
    // Two nearly parallel directions whose cosine rounds to 1.0000001, and
    // to -1.0000001 turned round.
    EXPECT_EQ(angle(0x1.8d7bcp-1f, 0, 0x1.bb4728p+2f, 0x1.a6542p+1f, 0, 0x1.d6fc52p+4f), 0.0f);
    EXPECT_EQ(std::fabs(angle(0x1.8d7bcp-1f, 0, 0x1.bb4728p+2f, -0x1.a6542p+1f, 0, -0x1.d6fc52p+4f)), PI_F);
}

TEST_F(PadAnglesTest, TheShipSwayEasesInAndOutOfItsTarget) {
    u32 phase = at(N.FMAP_shipSwayPhase), period = at(N.FMAP_shipSwayPeriod);
    u32 amp = at(N.FMAP_shipSwayAmp), target = at(N.FMAP_shipSwayTarget);
    st<float>(c, period, 60.0f), st<float>(c, period + 4, 60.0f);
    auto offset = [&](u32 id) { return runf(N.FMAP_ShipSwayOffset, {id}, {}); };
    // At rest the offset is exactly 0 and the phase still runs, wrapping by the period.
    for (int i = 0; i < 61; i++) EXPECT_EQ(offset(740), 0.0f);
    EXPECT_EQ(ld<float>(c, phase), 1.0f);
    run(N.FMAP_ShipSwayStart, {740});
    run(N.FMAP_ShipSwayStart, {741});
    EXPECT_EQ(ld<float>(c, target), 0.5f);
    EXPECT_EQ(ld<float>(c, target + 4), 1.0f);
    float last = 0.0f;
    for (int i = 0; i < 30; i++) {
        float o = offset(740);
        float a = ld<float>(c, amp);
        EXPECT_LE(a, 0.5f);
        EXPECT_GE(a, last);
        EXPECT_NEAR(o, a * std::sin((float)(ld<float>(c, phase) * 2 * PI / 60.0)), 1e-6f);
        last = a;
    }
    EXPECT_EQ(last, 0.5f);
    run(N.FMAP_ShipSwayStop, {740});
    for (int i = 0; i < 6; i++) {
        offset(740);
        EXPECT_GE(ld<float>(c, amp), 0.0f);
    }
    EXPECT_EQ(ld<float>(c, amp), 0.0f);
    EXPECT_EQ(offset(740), 0.0f);
    // Ids of no ship touch nothing outside the two entries.
    run(N.FMAP_ShipSwayStart, {742});
    run(N.FMAP_ShipSwayStop, {739});
    EXPECT_EQ(offset(742), 0.0f);
    EXPECT_EQ(rd32(c, target + 8), 0u);
    EXPECT_EQ(rd32(c, phase + 8), 0u);
    EXPECT_EQ(rd32(c, amp - 4), 0u);
    EXPECT_EQ(ld<float>(c, target + 4), 1.0f);
}

// The phase wrap ends on any phase and period: a period of 0 or less has no
// cycle (the phase keeps its step, the amplitude moves on, the offset is
// 0), and a phase no period step can change stays as it is.
TEST_F(PadAnglesTest, TheShipSwayEndsOnPhasesAndPeriodsItCannotWrap) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN(), INF = std::numeric_limits<float>::infinity();
    constexpr float MAX = std::numeric_limits<float>::max();
    u32 phase = at(N.FMAP_shipSwayPhase), period = at(N.FMAP_shipSwayPeriod);
    u32 amp = at(N.FMAP_shipSwayAmp), target = at(N.FMAP_shipSwayTarget);
    struct Case {
        float period, phase, phase_after;
        bool zero;  // the offset is exactly 0
    } cases[] = {
        {0.0f, 5.0f, 6.0f, true},     {-1.0f, 5.0f, 6.0f, true},    {-INF, 5.0f, 6.0f, true},
        {60.0f, NaN, MAX, false},     {60.0f, INF, MAX, false},     {60.0f, 1e30f, 1e30f, false},
        {1e-30f, 1.0f, 2.0f, false},  {60.0f, 600.5f, 1.5f, false},  // ten whole periods come off
    };
    for (const Case& k : cases) {
        st<float>(c, period, k.period);
        st<float>(c, phase, k.phase);
        st<float>(c, amp, 0.3f);
        st<float>(c, target, 0.5f);
        float o = runf(N.FMAP_ShipSwayOffset, {740}, {});
        EXPECT_EQ(ld<float>(c, phase), k.phase_after) << k.period << " " << k.phase;
        EXPECT_EQ(ld<float>(c, amp), (float)(0.3f + 0.02)) << k.period << " " << k.phase;
        if (k.zero) EXPECT_EQ(float_bits(o), 0u) << k.period << " " << k.phase;
        else EXPECT_LE(std::fabs(o), 0.33f) << k.period << " " << k.phase;
    }
}
