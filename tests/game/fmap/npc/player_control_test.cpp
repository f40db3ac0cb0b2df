// The player's frame on foot, on the Vrek and aboard the ship.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>

#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace {
constexpr double PI = 3.141592653589793;
constexpr float L_FOOT = std::bit_cast<float>(0x3D8EB309u), R_FOOT = std::bit_cast<float>(0x3DFFAB70u);
constexpr float H_VREK = std::bit_cast<float>(0x3FBD9616u), H_SHIP = std::bit_cast<float>(0x403D9616u);
// Animation state fields inside the record.
constexpr u32 MOTION = 86, HANDLE = 88, NEXT = 90, NEXT_HANDLE = 92, TIME = 100, SPEED = 104, NEXT_TIME = 108,
              NEXT_SPEED = 112, BLEND_TIME = 116, PROGRESS = 120, CUES = 124;
}  // namespace

class PlayerControlTest : public NpcFixture {
protected:
    static constexpr u32 AREA = MAP_DATA, REC = MAP_DATA + 0x1000;
    void SetUp() override {
        NpcFixture::SetUp();
        real_vu0();
        w = make_task();
        pw = global(R.FMAP_PlayerWork_hi), cw = global(R.FMAP_CameraWork_hi);
        wr16(c, w + 104, 5);
        wr32(c, AREA + 136, 0x77);
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        fake(fn(N.FMAP_SerchChunkID), [this](EeCtx* c) { ret(c, arg<s32>(c, 2) == rec_id ? REC : 0u); });
        // The collision moves freely.
        fake(fn(R.FMAP_IdoHosei), [](EeCtx* c) {
            for (u32 k = 0; k < 12; k += 4)
                st<float>(c, arg(c, 0) + k, ld<float>(c, arg(c, 2) + k) + ld<float>(c, arg(c, 1) + k));
            ret(c, 1u);
        });
        fake(fn(N.FMAP_ChkID), [this](EeCtx* c) { ret(c, id_kind); });
        fake(fn(R.FMAP_getMotionNo), [](EeCtx* c) { ret(c, 1000 + arg<s32>(c, 1)); });
        // Animation 100n has handle n, of duration durations[n] (1.0 unless set).
        fake(fn(R.FMAP_AnHandleSerch), [this](EeCtx* c) { ret(c, missing_handle ? -1 : arg<s32>(c, 0) - 1000); });
        fake(addr_of::B3D_GetAnimationDuration, [this](EeCtx* c) {
            auto d = durations.find(arg<s32>(c, 0));
            ret(c, d == durations.end() ? 1.0f : d->second);
        });
        fake(fn(N.FMAP_playLoopSound));
        fake(fn(N.FMAP_stopLoopSound));
        fake(fn(R.FMAP_chkMapAtari), [this](EeCtx* c) {
            auto h = ground.find(arg<u32>(c, 3));
            if (h != ground.end() && arg(c, 2)) st<float>(c, arg(c, 2), h->second);
            ret(c, h != ground.end() ? 1u : 0u);
        });
        fake(fn(R.FMAP_chkModelLoadAll), [this](EeCtx* c) { ret(c, loaded); });
        // Heading 0 looks along +Z.
        st<float>(c, at(N.FMAP_headingRefVec) + 8, 1.0f);
        for (u32 k = 0; k < 172; k += 4) wr32(c, REC + k, 0);
        for (u32 o : {MOTION, HANDLE, NEXT, NEXT_HANDLE}) wr16(c, REC + o, 0xFFFF);
        wr16(c, REC + 62, 0xFFFF);
        map_kind(1);
    }
    void map_kind(s8 kind) {
        wr8(c, AREA + 16, (u8)kind);
        rec_id = kind == 1 ? 1 : 1100;
    }
    void stick(s16 x, s16 y) { SYS_PadLX.set(c, 0, x), SYS_PadLY.set(c, 0, y); }
    void place(float x, float y, float z) { st<float>(c, pw + 32, x), st<float>(c, pw + 36, y), st<float>(c, pw + 40, z); }
    float pwf(u32 o) { return ld<float>(c, pw + o); }
    float recf(u32 o) { return ld<float>(c, REC + o); }
    s16 rec16(u32 o) { return ld<s16>(c, REC + o); }
    void frame(u32 still = 0) { run(N.FMAP_PlayerControl, {still}); }
    void unit(u16 type, u8 slot = 0) {
        GlbBattleSlot.set(c, 0, slot);
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(0), 3);
        for (u32 k = 0; k < GlbVrekRec::COUNT; k++) GlbVrekRec::parts.set(c, GlbVrekRec::at(k), 5, type);
    }
    u32 w = 0, pw = 0, cw = 0;
    s32 rec_id = 1, id_kind = 0, loaded = 1;
    bool missing_handle = false;
    std::map<s32, float> durations;
    std::map<u32, float> ground;
};

TEST_F(PlayerControlTest, AFullStickRunsTurningAQuarterPiAFrame) {
    durations[2] = 2.0f, durations[9] = 4.0f;
    wr16(c, REC + MOTION, 1002), wr16(c, REC + HANDLE, 2), st<float>(c, REC + TIME, 0.5f);
    stick(127, 0);
    frame();
    EXPECT_FLOAT_EQ(pwf(32), 0.18f);
    EXPECT_EQ(pwf(52), (float)(PI / 4));
    EXPECT_EQ(ld<s16>(c, pw + 8), 2);
    EXPECT_FLOAT_EQ(ld<float>(c, w + 124), 0.18f);
    EXPECT_EQ(recf(24), pwf(32));
    EXPECT_EQ(recf(40), pwf(52));
    // The run cross-fades in, taking up the standing motion's phase.
    EXPECT_EQ(rec16(NEXT), 1009);
    EXPECT_EQ(rec16(NEXT_HANDLE), 9);
    EXPECT_EQ(ld<u32>(c, REC + CUES), at(N.FMAP_charaRunCues));
    EXPECT_EQ(recf(NEXT_TIME), 0.5f * 4.0f / 2.0f);
    EXPECT_EQ(recf(BLEND_TIME), 0.2f);
    EXPECT_EQ(recf(PROGRESS), 0.0f);
    EXPECT_EQ(recf(NEXT_SPEED), 0.18f * 30.0f * 4.0f / 3.0f);
    // The heading keeps turning by at most pi/4 and then snaps.
    frame();
    EXPECT_EQ(pwf(52), (float)(PI / 2));
}

TEST_F(PlayerControlTest, LettingGoStandsAndRepressingReversesTheFade) {
    stick(127, 0);
    frame();
    wr16(c, REC + MOTION, 1009), wr16(c, REC + HANDLE, 9), wr16(c, REC + NEXT, 0xFFFF), wr16(c, REC + NEXT_HANDLE, 0xFFFF);
    st<float>(c, REC + TIME, 1.7f), st<float>(c, REC + SPEED, 2.5f);
    stick(0, 0);
    frame();
    EXPECT_EQ(ld<s16>(c, pw + 8), 0);
    EXPECT_EQ(ld<float>(c, w + 124), 0.0f);
    EXPECT_EQ(rec16(NEXT), 1002);
    EXPECT_EQ(ld<u32>(c, REC + CUES), 0u);
    // Part-way through the fade the stick comes back: main and incoming swap,
    // the old main's time kept as a whole number.
    st<float>(c, REC + PROGRESS, 0.05f), st<float>(c, REC + NEXT_TIME, 0.3f);
    stick(127, 0);
    frame();
    EXPECT_EQ(rec16(MOTION), 1002);
    EXPECT_EQ(rec16(NEXT), 1009);
    EXPECT_EQ(rec16(HANDLE), 2);
    EXPECT_EQ(rec16(NEXT_HANDLE), 9);
    EXPECT_EQ(recf(TIME), 0.3f);
    EXPECT_EQ(recf(NEXT_TIME), 1.0f);
    EXPECT_EQ(recf(PROGRESS), 0.2f - 0.05f);
    EXPECT_EQ(recf(BLEND_TIME), 0.2f);
    EXPECT_EQ(ld<u32>(c, REC + CUES), at(N.FMAP_charaRunCues));
}

TEST_F(PlayerControlTest, TheWorldMapLimitUndoesTheStepAndPostsItsEvent) {
    wr8(c, w + 245, 1);
    st<float>(c, w + 256, 50.0f);
    place(49.9f, 1.0f, 0.0f);
    stick(127, 0);
    frame();
    EXPECT_EQ(pwf(32), 49.9f);
    EXPECT_EQ(ld<s16>(c, w + 72), 4743);
    EXPECT_EQ(rd8(c, w + 24) & 0x02, 0x02);
    EXPECT_EQ(ld<s16>(c, pw + 8), 0);
    EXPECT_EQ(ld<float>(c, w + 124), 0.0f);
    // Not while the player work's +4 is set.
    wr16(c, pw + 4, 1);
    frame();
    EXPECT_FLOAT_EQ(pwf(32), 50.08f);
}

TEST_F(PlayerControlTest, AWheeledVrekRunsWithTheLoopingSoundAndNoPhase) {
    map_kind(2);
    id_kind = 1;
    wr16(c, REC + HANDLE, 1), st<float>(c, REC + TIME, 0.5f);
    durations[11] = 3.0f;
    struct Case {
        u16 type;
        u8 slot;
        s16 motion;
        u32 loop_calls;
        float next_time;
    };
    // An empty battle slot has no unit type: an ordinary run.
    const Case cases[] = {{55, 0, 1011, 1, 0.0f}, {20, 0, 1010, 0, 0.5f}, {55, 0xFF, 1010, 0, 0.5f}};
    for (const Case& k : cases) {
        unit(k.type, k.slot);
        calls.clear();
        wr16(c, pw + 8, 0);
        stick(127, 0);
        frame();
        EXPECT_EQ(rec16(NEXT), k.motion) << k.type;
        EXPECT_EQ(calls_to(fn(N.FMAP_playLoopSound)).size(), k.loop_calls) << k.type;
        EXPECT_EQ(recf(NEXT_TIME), k.next_time) << k.type;
    }
    // Walking again stops the looping sound.
    unit(55);
    calls.clear();
    stick(40, 0);
    frame();
    EXPECT_EQ(ld<s16>(c, pw + 8), 1);
    EXPECT_EQ(rec16(NEXT), 1009);
    EXPECT_EQ(ld<u32>(c, REC + CUES), at(N.FMAP_vrekWalkCues));
    EXPECT_EQ(calls_to(fn(N.FMAP_stopLoopSound)).size(), 1u);
    // Standing takes the record's own standing motion when it has one.
    wr16(c, REC + 62, 1234);
    stick(0, 0);
    frame();
    EXPECT_EQ(rec16(NEXT), 1234);
    EXPECT_EQ(calls_to(fn(N.FMAP_stopLoopSound)).size(), 2u);
    // A main or incoming animation of no (or a negative) duration has no
    // phase to take up: the run starts at 0.
    unit(20);
    const std::pair<float, float> no_phase[] = {{0.0f, 3.0f}, {1.0f, -2.0f}, {1.0f, 0.0f}};
    for (auto [main_d, next_d] : no_phase) {
        durations[1] = main_d, durations[10] = next_d;
        wr16(c, REC + MOTION, 0xFFFF), wr16(c, REC + HANDLE, 1), st<float>(c, REC + TIME, 0.5f);
        stick(0, 0);
        frame();
        stick(127, 0);
        frame();
        EXPECT_EQ(rec16(NEXT), 1010) << main_d << " " << next_d;
        EXPECT_EQ(recf(NEXT_TIME), 0.0f) << main_d << " " << next_d;
    }
}

TEST_F(PlayerControlTest, FramesThatMoveNothing) {
    stick(127, 0);
    // A command moves the record: the player work follows it, the pad waits.
    wr16(c, REC + 60, 0x0201);
    st<float>(c, REC + 24, 7.0f), st<float>(c, REC + 40, 1.5f);
    frame();
    EXPECT_EQ(pwf(32), 7.0f);
    EXPECT_EQ(pwf(52), 1.5f);
    EXPECT_EQ(rd16(c, REC + 60), 0x0001);
    wr16(c, REC + 60, 0);
    // Suspended: no movement, standing, no distance.
    frame(1);
    EXPECT_EQ(pwf(32), 7.0f);
    EXPECT_EQ(ld<float>(c, w + 124), 0.0f);
    // No handle for the motion: the animation stays, the state is kept.
    missing_handle = true;
    frame();
    EXPECT_EQ(ld<s16>(c, pw + 8), 2);
    EXPECT_EQ(rec16(NEXT), -1);
    // Asleep: nothing moves.
    wr8(c, at(N.FMAP_TaskSleepFlags), 0x02);
    float x = pwf(32);
    frame();
    EXPECT_EQ(pwf(32), x);
    wr8(c, at(N.FMAP_TaskSleepFlags), 0);
    // No area: the work has no area handle (the chunk look-up never gives 0).
    wr16(c, w + 104, 0);
    calls.clear();
    frame();
    EXPECT_EQ(pwf(32), x);
    EXPECT_TRUE(calls_to(fn(N.FMAP_SerchChunkID)).empty());
    // The world map with the party aboard hands the frame to ship control.
    wr16(c, w + 104, 5);
    map_kind(0);
    GlbVehicle.set(c, 0x81);
    fake(fn(N.FMAP_ShipControl));
    frame(1);
    ASSERT_EQ(calls_to(fn(N.FMAP_ShipControl)).size(), 1u);
    EXPECT_EQ(calls_to(fn(N.FMAP_ShipControl))[0].a[0], 1u);
}

TEST_F(PlayerControlTest, TheKeptEventIsLetGoOnceTheHeadingTurns160Degrees) {
    const std::pair<float, bool> cases[] = {{170.0f, true}, {150.0f, false}, {-170.0f, true}, {210.0f, false}};
    for (auto [deg, released] : cases) {
        wr16(c, w + 144, 5);
        st<float>(c, w + 148, 0.5f);
        st<float>(c, pw + 52, (float)(0.5 + deg * PI / 180));
        frame(0);
        EXPECT_EQ(ld<s16>(c, w + 144), released ? -1 : 5) << deg;
        EXPECT_EQ(ld<float>(c, w + 148), released ? -4.0f : 0.5f) << deg;
    }
}

// Headings no turn can bring back end the wrap and let the event go (the
// difference is beyond any turn); a heading whole turns away from a case
// above keeps that case's answer.
TEST_F(PlayerControlTest, AHeadingNoTurnCanWrapEndsTheReleaseCheck) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN(), INF = std::numeric_limits<float>::infinity();
    const std::pair<float, bool> cases[] = {
        {NaN, true}, {INF, true}, {-INF, true}, {1e30f, true}, {-1e30f, true},
        {(float)(0.5 + 170 * PI / 180 + 8 * PI), true}, {(float)(0.5 + 150 * PI / 180 - 8 * PI), false},
    };
    for (auto [heading, released] : cases) {
        wr16(c, w + 144, 5);
        st<float>(c, w + 148, 0.5f);
        st<float>(c, pw + 52, heading);
        frame(0);
        EXPECT_EQ(ld<s16>(c, w + 144), released ? -1 : 5) << heading;
        EXPECT_EQ(ld<float>(c, w + 148), released ? -4.0f : 0.5f) << heading;
    }
}

class ShipControlTest : public PlayerControlTest {
protected:
    void SetUp() override {
        PlayerControlTest::SetUp();
        map_kind(0);
        GlbVehicle.set(c, 130);  // ship 2, model 740, aboard
        rec_id = 740;
        id_kind = 1;
        const Off* labels[] = {&N.FMAP_ShipControl_140, &N.FMAP_ShipControl_1f4, &N.FMAP_ShipControl_4c0,
                               &N.FMAP_ShipControl_5f0, &N.FMAP_ShipControl_6e0, &N.FMAP_ShipControl_778};
        for (u32 i = 0; i < 6; i++) wr32(c, at(N.FMAP_shipStateTbl) + 4 * i, fn(*labels[i]));
    }
    void state(u16 s) { wr16(c, pw + 2, s); }
    u16 state() { return rd16(c, pw + 2); }
    void ship_frame(u32 still = 0) { run(N.FMAP_ShipControl, {still}); }
    void press(u16 b) { wr32(c, w + 16, b); }
};

TEST_F(ShipControlTest, RisingToTheCruisingHeightStartsTheSway) {
    ground[4] = 10.0f;
    state(1);
    place(0, 12.5f, 0);
    for (float y : {11.5f, 10.5f}) {
        ship_frame();
        EXPECT_EQ(pwf(36), y);
        EXPECT_EQ(state(), 1);
    }
    ship_frame();
    EXPECT_EQ(pwf(36), 10.0f);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(ld<float>(c, at(N.FMAP_shipSwayTarget)), 0.5f);
    EXPECT_EQ(recf(28), 10.0f);
    // No surface: the state waits.
    ground.clear();
    state(1);
    ship_frame();
    EXPECT_EQ(state(), 1);
}

TEST_F(ShipControlTest, LandingWaitsForTheModelsThenStoresThePose) {
    ground[10] = 3.0f;
    state(3);
    place(5.0f, 4.5f, 6.0f);
    st<float>(c, pw + 52, 1.0f);
    st<float>(c, at(N.FMAP_shipSwayTarget), 0.5f);
    loaded = 0;
    for (int i = 0; i < 3; i++) ship_frame();
    EXPECT_EQ(pwf(36), 3.0f);
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(ld<float>(c, at(N.FMAP_shipSwayTarget)), 0.0f);
    EXPECT_NEAR(pwf(52), 1.0f - 3 * 0.083f, 1e-6f);
    loaded = 1;
    ship_frame();
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(GlbShipPlace.get(c, 0), 5.0f);
    EXPECT_EQ(GlbShipPlace.get(c, 1), 3.0f);
    EXPECT_EQ(GlbShipPlace.get(c, 4), pwf(52));
    // Landed, cross takes off again; the pose follows every frame.
    place(8.0f, 3.0f, 6.0f);
    press(0x0040);
    ship_frame();
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(GlbShipPlace.get(c, 0), 8.0f);
    // Cross during the approach goes back to cruising.
    state(3);
    place(8.0f, 9.0f, 6.0f);
    ship_frame();
    EXPECT_EQ(state(), 2);
}

TEST_F(ShipControlTest, CrossAndCirclePostTheirRequestsWhileCruising) {
    struct Case {
        u8 vehicle;
        u16 pressed;
        bool spot;
        s16 ev72, ev64;
    };
    const Case cases[] = {
        {129, 0x0040, false, 4796, -1}, {130, 0x0040, false, -1, 4795}, {130, 0x0020, false, 4794, -1},
        {130, 0x0020, true, -1, 4793},  {130, 0x0060, true, -1, 4793},  {130, 0, true, -1, -1},
    };
    for (const Case& k : cases) {
        GlbVehicle.set(c, k.vehicle);
        rec_id = k.vehicle == 129 ? 741 : 740;
        ground.clear();
        if (k.spot) ground[8] = 0.0f;
        wr16(c, w + 72, 0xFFFF), wr16(c, w + 64, 0xFFFF), wr8(c, w + 24, 0);
        state(2);
        press(k.pressed);
        wr32(c, w + 12, 0x0060);  // held buttons post nothing
        ship_frame(1);  // also in a suspended frame
        EXPECT_EQ(ld<s16>(c, w + 72), k.ev72) << (int)k.vehicle << " " << k.pressed;
        EXPECT_EQ(ld<s16>(c, w + 64), k.ev64) << (int)k.vehicle << " " << k.pressed;
        EXPECT_EQ(rd8(c, w + 24), k.pressed ? 0x04 : 0) << k.pressed;
    }
}

TEST_F(ShipControlTest, CruisingSteersAtTheShipSpeedsUnlessSuspended) {
    ground[4] = 20.0f;
    state(2);
    stick(127, 0);
    ship_frame(1);
    EXPECT_EQ(pwf(32), 0.0f);
    EXPECT_EQ(pwf(36), 20.0f);
    EXPECT_EQ(ld<float>(c, w + 124), 0.0f);
    ship_frame();
    EXPECT_FLOAT_EQ(pwf(32), H_SHIP);
    EXPECT_EQ(pwf(52), (float)(PI / 4));
    EXPECT_FLOAT_EQ(ld<float>(c, w + 124), H_SHIP);
    EXPECT_EQ(recf(24), pwf(32));
    // The keys steer at the low strength.
    stick(0, 0);
    wr16(c, global(R.FMAP_padHold_hi), PAD_DOWN);
    ship_frame();
    EXPECT_FLOAT_EQ(pwf(40), H_VREK);
}

TEST_F(ShipControlTest, TheSlowClimbHandsOverInFrame51) {
    state(5);
    place(0, 40.0f, 0);
    for (int i = 0; i < 50; i++) ship_frame();
    EXPECT_EQ(state(), 5);
    EXPECT_FLOAT_EQ(pwf(36), 44.99992f);
    EXPECT_EQ(pwf(36) < 45.0f, true);
    ship_frame();
    EXPECT_EQ(state(), 6);
    EXPECT_EQ(ld<s8>(c, cw + 0), -1);
    EXPECT_FLOAT_EQ(pwf(32), 51 * 0.5f);
    float y = pwf(36);
    ship_frame();
    EXPECT_EQ(pwf(36), y + 1.0f);
    EXPECT_EQ(state(), 6);
    EXPECT_NEAR(pwf(48), -52 * 0.008f, 1e-5f);
    EXPECT_EQ(pwf(52), std::bit_cast<float>(0x3FC8F5C3u));  // 1.57 reached and held
}

// A jump to a state's label runs that state's body, whatever state the
// player work holds, and the record follows the player work.
TEST_F(ShipControlTest, AStateLabelRunsItsOwnBody) {
    state(0);
    place(0, 40.0f, 0);
    run(N.FMAP_ShipControl_6e0, {0u});
    EXPECT_EQ(pwf(36), 40.0f + 0.1f);
    EXPECT_EQ(pwf(32), 0.5f);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(recf(28), pwf(36));
}

TEST_F(ShipControlTest, NoShipNoFrame) {
    GlbVehicle.set(c, 0x83);
    state(5);
    place(0, 40.0f, 0);
    ship_frame();
    EXPECT_EQ(pwf(36), 40.0f);
    EXPECT_TRUE(calls_to(fn(N.FMAP_SerchChunkID)).empty());
    // Without its record the ship still moves and the pose is still kept.
    GlbVehicle.set(c, 130);
    rec_id = 999;
    state(4);
    ground[10] = 35.0f;
    ship_frame();
    EXPECT_EQ(pwf(36), 39.0f);
    EXPECT_EQ(GlbShipPlace.get(c, 1), 39.0f);
    // No area: the work has no area handle.
    wr16(c, w + 104, 0);
    ship_frame();
    EXPECT_EQ(pwf(36), 39.0f);
    // A table word that is no state label goes on at that address.
    wr16(c, w + 104, 5);
    fake(0x1B10000);
    wr32(c, at(N.FMAP_shipStateTbl) + 4 * 5, 0x1B10000);
    state(6);
    ship_frame();
    EXPECT_EQ(calls_to(0x1B10000).size(), 1u);
    EXPECT_EQ(pwf(36), 39.0f);
}
