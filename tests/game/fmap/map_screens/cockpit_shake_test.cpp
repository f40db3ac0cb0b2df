// The cockpit's shake: switching it, the five patterns on the game's own
// generator, and the choice of pattern by kind.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <vector>

#include "game/fmap/map_screens/map_screen_records.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

namespace {

using R = CPT_SlotRec;

constexpr u32 GODO_SEED = 0x437DD0;
constexpr s32 SLOT = 1, PILOT = 1005, COCKPIT = 1150;
using Pos = std::array<float, 3>;

// The game's generator and the draw, on the host.
struct HostDraw {
    u32 seed;
    s32 x, y, z;
    float sign = 1.0f;
    u32 next() { return seed = seed * 69069u + 1; }
    Pos draw() {
        float px = (float)(next() % (u32)x) / 100000.0f - (float)x / 200000.0f;
        float py = sign * (float)(next() % (u32)y) / 100000.0f;
        float pz = (float)(next() % (u32)z) / 100000.0f - (float)z / 200000.0f;
        sign = -sign;
        return {px, py, pz};
    }
};

class CockpitShakeTest : public MapScreenFixture {
protected:
    u32 r = 0, locate = 0;
    void SetUp() override {
        MapScreenFixture::SetUp();
        make_cockpit();
        r = slot_rec(SLOT);
        R::state.set(c, r, 0);
        R::pilotId.set(c, r, 0x00010000 + PILOT);  // the low half is the model id
        R::cockpitId.set(c, r, COCKPIT);
        locate = at(S.FMAP_setLocateModelXYZ);
        fake(locate);
        fake(addr_of::SNDDRV_StartSound);
        wr32(c, GODO_SEED, 0x2468ACE);
    }
    void ranges(s32 x, s32 y, s32 z) {
        wr32(c, at(S.CPT_ShindoRangeX), (u32)x), wr32(c, at(S.CPT_ShindoRangeY), (u32)y);
        wr32(c, at(S.CPT_ShindoRangeZ), (u32)z);
    }
    std::array<s32, 3> ranges() {
        return {(s32)rd32(c, at(S.CPT_ShindoRangeX)), (s32)rd32(c, at(S.CPT_ShindoRangeY)),
                (s32)rd32(c, at(S.CPT_ShindoRangeZ))};
    }
    HostDraw host() { return HostDraw{rd32(c, GODO_SEED), 0, 0, 0}; }
    // One frame of a pattern; the placement it made (both models at one
    // position, the pilot first).
    Pos frame(const Off& pattern) {
        calls.clear();
        run(pattern, {(u32)SLOT});
        std::vector<FakeCall> l = calls_to(locate);
        EXPECT_EQ(l.size(), 2u);
        if (l.size() != 2) return {};
        EXPECT_EQ((s16)l[0].a[0], PILOT);
        EXPECT_EQ((s16)l[1].a[0], COCKPIT);
        for (int k = 0; k < 3; k++) EXPECT_EQ(l[0].f[k], l[1].f[k]);
        return {l[0].f[0], l[0].f[1], l[0].f[2]};
    }
    s16 count() { return R::shakeFrame.get(c, r); }
    s8 sign() { return R::shakeSign.get(c, r); }
};

TEST_F(CockpitShakeTest, StartingRestartsThePatternAndEndingPutsTheModelsBack) {
    R::shakeSign.set(c, r, -1), R::shakeFrame.set(c, r, 9), R::shakeAmp.set(c, r, 0.75f);
    run(S.CPT_StartShindoCockpit, {SLOT, 0x104});
    EXPECT_EQ(R::shakeKind.get(c, r), 4);  // the low byte
    EXPECT_EQ(sign(), 1);
    EXPECT_EQ(R::shakeOn.get(c, r), 1);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(R::shakeAmp.get(c, r), 0.75f);
    R::shakeSign.set(c, r, -1), R::shakeFrame.set(c, r, 5);
    EXPECT_EQ(frame(S.CPT_EndShindoCockpit), (Pos{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(R::shakeOn.get(c, r), 0);
    EXPECT_EQ(R::shakeKind.get(c, r), 4);
    EXPECT_EQ(sign(), -1);
    EXPECT_EQ(count(), 5);
}

// Nothing is written while the cockpit screen is closed, nor for a slot
// whose record would lie past the task's work.
TEST_F(CockpitShakeTest, ASlotThatDoesNotExistIsLeftAlone) {
    const u32 past = COCKPIT_WORK + 688;
    for (u32 k = 0; k < 136; k++) wr8(c, past + k, 0x5A);
    ranges(100, 100, 100);
    for (s32 slot : {5, -1}) {
        run(S.CPT_StartShindoCockpit, {(u32)slot, 0});
        run(S.CPT_EndShindoCockpit, {(u32)slot});
        for (const Off* o : {&S.CPT_ShindoRandom, &S.CPT_ShindoBounce, &S.CPT_ShindoJolt, &S.CPT_ShindoGrow,
                             &S.CPT_ShindoRumble})
            run(*o, {(u32)slot});
    }
    for (u32 k = 0; k < 136; k++) ASSERT_EQ(rd8(c, past + k), 0x5A) << k;
    wr32(c, at(S.CPT_TaskRec), 0);
    run(S.CPT_StartShindoCockpit, {SLOT, 0});
    run(S.CPT_EndShindoCockpit, {SLOT});
    run(S.CPT_ShindoRandom, {SLOT});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(R::shakeOn.get(c, r), 0);
}

TEST_F(CockpitShakeTest, RandomDrawsOnceAFrameWithTheRangesAsTheyStand) {
    ranges(3000, 7000, 5000);
    run(S.CPT_StartShindoCockpit, {SLOT, 0});
    HostDraw h = host();
    h.x = 3000, h.y = 7000, h.z = 5000;
    for (int f = 0; f < 4; f++) EXPECT_EQ(frame(S.CPT_ShindoRandom), h.draw()) << f;
    EXPECT_EQ(sign(), 1);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(ranges(), (std::array<s32, 3>{3000, 7000, 5000}));
}

TEST_F(CockpitShakeTest, GrowWidensTheRangesForSixteenFramesThenHolds) {
    ranges(1, 1, 1);
    run(S.CPT_StartShindoCockpit, {SLOT, 3});
    HostDraw h = host();
    h.x = 100, h.y = 500, h.z = 100;
    std::vector<s32> xs, ys;
    for (int f = 0; f < 20; f++) {
        EXPECT_EQ(frame(S.CPT_ShindoGrow), h.draw()) << f;
        if (f < 16) h.x = (s32)((float)h.x * 1.2f), h.y = (s32)((float)h.y * 1.2f), h.z = h.x;
        xs.push_back(ranges()[0]), ys.push_back(ranges()[1]);
    }
    EXPECT_EQ(std::vector<s32>(xs.begin(), xs.begin() + 4), std::vector<s32>({120, 144, 172, 206}));
    EXPECT_EQ(std::vector<s32>(ys.begin(), ys.begin() + 3), std::vector<s32>({600, 720, 864}));
    EXPECT_EQ(ranges(), (std::array<s32, 3>{1826, 9223, 1826}));
    EXPECT_EQ(count(), 16);
}

// The jolt: 12 opening frames at 5000/10000/5000, a calm phase of 60..123
// frames, then jolts of 2..9 frames at 2500/5000/2500 between calm phases.
TEST_F(CockpitShakeTest, JoltOpensWithTwelveStrongFramesThenAlternatesCalmAndJolts) {
    run(S.CPT_StartShindoCockpit, {SLOT, 2});
    HostDraw h = host();
    h.x = 5000, h.y = 10000, h.z = 5000;
    for (int f = 1; f <= 12; f++) {
        EXPECT_EQ(frame(S.CPT_ShindoJolt), h.draw()) << f;
        EXPECT_EQ(ranges(), (std::array<s32, 3>{5000, 10000, 5000}));
        if (f < 12) EXPECT_EQ(count(), -12 + f);
    }
    s16 calm = (s16)(60 + (h.next() & 63));
    EXPECT_EQ(count(), calm);
    for (int f = 1; f <= calm; f++) EXPECT_EQ(frame(S.CPT_ShindoJolt), h.draw()) << "calm " << f;
    s16 jolt = (s16)(-2 - (s32)(h.next() & 7));
    EXPECT_EQ(count(), jolt);
    EXPECT_EQ(ranges(), (std::array<s32, 3>{2500, 5000, 2500}));
    h.x = 2500, h.y = 5000, h.z = 2500;
    ranges(1, 1, 1);  // a later switch to a jolt writes them again
    for (int f = 0; f < -jolt; f++) frame(S.CPT_ShindoJolt);
    ASSERT_GT(count(), 0);
    while (count() > 1) frame(S.CPT_ShindoJolt);
    frame(S.CPT_ShindoJolt);
    EXPECT_LT(count(), -1);
    EXPECT_EQ(ranges(), (std::array<s32, 3>{2500, 5000, 2500}));
}

// The rumble draws its first calm phase before the frame's draw and keeps
// the ranges as they stand.
TEST_F(CockpitShakeTest, RumbleStartsWithACalmPhase) {
    ranges(300, 400, 500);
    run(S.CPT_StartShindoCockpit, {SLOT, 4});
    HostDraw h = host();
    h.x = 300, h.y = 400, h.z = 500;
    s16 calm = (s16)(60 + (h.next() & 63));
    EXPECT_EQ(frame(S.CPT_ShindoRumble), h.draw());
    EXPECT_EQ(count(), calm - 1);
    for (int f = 2; f <= calm; f++) EXPECT_EQ(frame(S.CPT_ShindoRumble), h.draw()) << f;
    EXPECT_EQ(count(), (s16)(-2 - (s32)(h.next() & 7)));
    EXPECT_EQ(ranges(), (std::array<s32, 3>{300, 400, 500}));
}

TEST_F(CockpitShakeTest, BounceHalvesItsHeightAndStartsAgainWithItsSoundEachPeriod) {
    wr32(c, at(S.CPT_BounceStartAmp), float_bits(0.5f));
    wr32(c, at(S.CPT_BounceDivisor), float_bits(2.0f));
    wr32(c, at(S.CPT_BouncePeriod), 30);
    run(S.CPT_StartShindoCockpit, {SLOT, 1});
    std::vector<int> sounds;
    std::vector<float> ys;
    for (int f = 1; f <= 62; f++) {
        Pos p = frame(S.CPT_ShindoBounce);
        EXPECT_EQ(p[0], 0.0f);
        EXPECT_EQ(p[2], 0.0f);
        ys.push_back(p[1]);
        for (const FakeCall& s : calls_to(addr_of::SNDDRV_StartSound)) {
            EXPECT_EQ(s.a[0], 268u);
            sounds.push_back(f);
        }
    }
    EXPECT_EQ(sounds, std::vector<int>({1, 31, 61}));
    EXPECT_EQ(std::vector<float>(ys.begin(), ys.begin() + 4), std::vector<float>({0.5f, -0.25f, 0.125f, -0.0625f}));
    EXPECT_EQ(ys[30], 0.5f);  // frame 31: up again from the start height
    EXPECT_EQ(ys[31], -0.25f);
    EXPECT_EQ(count(), 2);

    // A divisor of 0 gives the largest finite height, as the console divides.
    wr32(c, at(S.CPT_BounceDivisor), 0);
    run(S.CPT_StartShindoCockpit, {SLOT, 1});
    frame(S.CPT_ShindoBounce);
    EXPECT_EQ(frame(S.CPT_ShindoBounce)[1], -FLT_MAX);
}

// A slot that two view entries show runs its pattern twice a frame: the
// counter advances twice, the sign ends where it began and the second
// placement is the one that stays.
TEST_F(CockpitShakeTest, APatternRunTwiceAFrameAdvancesTwice) {
    run(S.CPT_StartShindoCockpit, {SLOT, 2});
    HostDraw h = host();
    h.x = 5000, h.y = 10000, h.z = 5000;
    h.draw();
    Pos second = h.draw();
    calls.clear();
    run(S.CPT_ShindoJolt, {SLOT});
    run(S.CPT_ShindoJolt, {SLOT});
    std::vector<FakeCall> l = calls_to(locate);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ((Pos{l[3].f[0], l[3].f[1], l[3].f[2]}), second);
    EXPECT_EQ(count(), -10);
    EXPECT_EQ(sign(), 1);
}

using CockpitShakeDeathTest = CockpitShakeTest;
TEST_F(CockpitShakeDeathTest, AZeroRangeStopsAtTheGuardedDivision) {
    ranges(0, 100, 100);
    run(S.CPT_StartShindoCockpit, {SLOT, 0});
    EXPECT_EXIT(run(S.CPT_ShindoRandom, {SLOT}), ::testing::ExitedWithCode(1), "break at .*CPT_ShindoRandom");
}

}  // namespace
