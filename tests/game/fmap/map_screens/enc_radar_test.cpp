// The encounter radar: loading its pictures, opening and closing the
// gauge, the level, the pulse and the spin, and the misuse stops.
#include <gtest/gtest.h>

#include <deque>

#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_task.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

namespace {
constexpr u32 RADAR_FILE = 0x1000000, CURVES = 0x1010000;
constexpr s32 FIFO_BLOCK = 7;
using P = B3D2DPrim;
}  // namespace

class EncRadarTest : public MapScreenFixture {
protected:
    float rate = 0.0f;
    // What the read queue answers, one answer per call (the last repeats).
    std::deque<s32> regist_answers{2}, end_answers{1};

    void SetUp() override {
        MapScreenFixture::SetUp();
        b3d_fakes();
        init_tasks();
        fake(fn(R.FMAP_EncountRitsu), [this](EeCtx* c) { ret(c, rate); });
        auto next = [](std::deque<s32>& q) {
            s32 v = q.front();
            if (q.size() > 1) q.pop_front();
            return v;
        };
        fake(addr_of::_DISC_RegistReadFile, [this, next](EeCtx* c) { ret(c, next(regist_answers)); });
        fake(addr_of::DISC_ReadEndChk, [this, next](EeCtx* c) { ret(c, next(end_answers)); });
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg<s32>(c, 0) + 26000); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, arg<s32>(c, 0) == 25751 + 26000 ? FIFO_BLOCK : -1); });
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, arg<s32>(c, 0) == FIFO_BLOCK ? RADAR_FILE : 0u); });
        fake(addr_of::FIFO_OpenMemory);
        // The merged radar file: four picture entries.
        put_words(RADAR_FILE + 12, {0x20, 0x40, 0x60, 0x80});
        // Thresholds 10, 20, 30; levels 0..3 have cycles of 4, 2, 3, 3.
        put_words(at(S.ENCRADAR_RateLimit), {float_bits(10.0f), float_bits(20.0f), float_bits(30.0f)});
        put_words(at(S.ENCRADAR_CycleLen), {4, 2, 3, 3});
        put_words(at(S.ENCRADAR_PulseColor), {0x00302010, 0x00605040, 0x00908070, 0x00C0B0A0});
        put_words(at(S.ENCRADAR_PulseCurve), {CURVES, CURVES + 0x100, CURVES + 0x200, CURVES + 0x300});
        // Curve row r of level l: scale l + r / 10, alpha 10 l + r.
        for (u32 l = 0; l < 4; l++)
            for (u32 r = 0; r < 5; r++)
                put_words(CURVES + 0x100 * l + 8 * r, {float_bits((float)l + (float)r / 10.0f),
                                                       float_bits((float)(10 * l + r))});
        put_words(at(S.ENCRADAR_SpinStep), {float_bits(1.0f), float_bits(2.0f), float_bits(3.0f), float_bits(4.0f)});
        // Sprite i: x 100 i, y -i, size 16 + i by 8 + i, pivot 4, 5 + i, priority 0x130 + i, kind i.
        for (u32 i = 0; i < 4; i++)
            put_words(at(S.ENCRADAR_PartTable) + 32 * i,
                      {100 * i, (u32)-(s32)i, 16 + i, 8 + i, 4, 5 + i, 0x130 + i, i});
    }

    s32 var(const Off& row) { return (s32)rd32(c, at(row)); }
    void ready() { wr32(c, at(S.ENCRADAR_DataReady), 1); }
    float scale(u32 p) { return P::scale.get(c, prim(p)); }
    u8 alpha(u32 p) { return rd8(c, prim(p) + P::rgba + 3); }
};

TEST_F(EncRadarTest, LoaderRetriesABusyQueueAndMakesTheFourPicturesInTheFrameTheReadEnds) {
    regist_answers = {-1, 3};
    end_answers = {0, 0, 1};
    EXPECT_EQ(run(S.ENCRADAR_RegistData), 0);
    std::vector<s32> ready_after;
    for (int f = 0; f < 6; f++) {
        frame();
        ready_after.push_back(run(S.ENCRADAR_RegistCheck));
    }
    // Frame 0 finds the queue busy, frame 1 queues, frames 2 and 3 wait.
    EXPECT_EQ(ready_after, (std::vector<s32>{0, 0, 0, 0, 1, 1}));
    ASSERT_EQ(calls_to(addr_of::_DISC_RegistReadFile).size(), 2u);
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile)[1].a[0], 25751u);
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile)[1].a[1], 4u);
    EXPECT_EQ((s32)calls_to(addr_of::_DISC_RegistReadFile)[1].a[2], -1);
    EXPECT_EQ(calls_to(addr_of::DISC_ReadEndChk).size(), 3u);  // the loader is gone after it
    EXPECT_EQ(calls_to(addr_of::DISC_ReadEndChk)[0].a[0], 3u);
    auto images = calls_to(addr_of::B3D_SetImageTexture);
    ASSERT_EQ(images.size(), 4u);
    for (u32 i = 0; i < 4; i++) {
        EXPECT_EQ(images[i].a[0], RADAR_FILE + 0x20 * (i + 1));
        EXPECT_EQ(images[i].a[1], 1u);
        EXPECT_EQ(images[i].a[2], 1u);
        EXPECT_EQ((s32)images[i].a[3], -1);
        EXPECT_EQ(images[i].a[4], 176 + i);
    }
    EXPECT_EQ(live.textures, (std::set<s32>{176, 177, 178, 179}));
    ASSERT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory)[0].a[0], (u32)FIFO_BLOCK);
    EXPECT_EQ(var(S.ENCRADAR_LoadTaskRec), 0);

    EXPECT_EQ(run(S.ENCRADAR_DelData), 0);
    EXPECT_TRUE(live.textures.empty());
    EXPECT_EQ(run(S.ENCRADAR_RegistCheck), 0);
}

TEST_F(EncRadarTest, ReadEndChkTakesTheRequestsLowByteSignExtended) {
    regist_answers = {0x1FF};
    run(S.ENCRADAR_RegistData);
    frame();
    frame();
    EXPECT_EQ((s32)calls_to(addr_of::DISC_ReadEndChk).at(0).a[0], -1);
}

// A read that ends in an error counts as ended; the lookup of the file in
// FIFO memory then stops the game, as the game's own does.
TEST_F(EncRadarTest, AFailedReadStopsInTheFifoLookup) {
    for (s32 error : {-1, -2}) {
        init_tasks();
        wr32(c, at(S.ENCRADAR_LoadTaskRec), 0);
        end_answers = {error};
        calls.clear();
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { game_fatal(c, 0x1234, {(u32)arg<s32>(c, 0)}); });
        run(S.ENCRADAR_RegistData);
        frame();
        try {
            frame();
            ADD_FAILURE() << "no stop on " << error;
        } catch (const GameStop& s) {
            EXPECT_EQ(s.msg, 0x1234u);
            EXPECT_EQ(s.values, (std::vector<u32>{25751 + 26000}));
        }
        EXPECT_TRUE(calls_to(addr_of::B3D_SetImageTexture).empty());
    }
}

TEST_F(EncRadarTest, LevelCountsTheThresholdsTheRateReaches) {
    struct Case {
        float t0, t1, t2, rate;
        s32 level;
    } cases[] = {
        {5.0f, 5.0f, 5.0f, 5.0f, 2},       // the first is exceeded strictly, the others reached
        {10.0f, 20.0f, 30.0f, 10.0f, 0},   //
        {10.0f, 20.0f, 30.0f, 19.99f, 1},  //
        {10.0f, 20.0f, 30.0f, 20.0f, 2},   //
        {10.0f, 20.0f, 30.0f, 1e9f, 3},    //
        {10.0f, 20.0f, 30.0f, -1.0f, 0},   //
    };
    ready();
    for (const Case& k : cases) {
        put_words(at(S.ENCRADAR_RateLimit), {float_bits(k.t0), float_bits(k.t1), float_bits(k.t2)});
        rate = k.rate;
        run(S.ENCRADAR_Open);
        EXPECT_EQ(var(S.ENCRADAR_Level), k.level) << k.rate;
        run(S.ENCRADAR_Close);
    }
}

TEST_F(EncRadarTest, OpenWritesTheFourSpritesFromTheirRowsAndCloseUnlinksThem) {
    ready();
    for (u32 i = 0; i < 4; i++) {  // what a last opening left
        P::scale.set(c, prim(1722 + i), 3.0f);
        P::angle.set(c, prim(1722 + i), 90.0f);
        wr32(c, prim(1722 + i) + P::rgba, 0x01020304);
    }
    wr32(c, at(S.ENCRADAR_Count), 2);
    EXPECT_EQ(run(S.ENCRADAR_Open), 0);
    EXPECT_EQ(linked, (std::set<s32>{1722, 1723, 1724, 1725}));
    for (u32 i = 0; i < 4; i++) {
        u32 p = prim(1722 + i);
        EXPECT_EQ(P::flags.get(c, p), (u16)(0x0809 | (i << 8) | (i << 6))) << i;
        EXPECT_EQ(P::camera.get(c, p), 3);
        EXPECT_EQ(P::blend.get(c, p), 1);
        EXPECT_EQ(P::priority.get(c, p), 0x30 + i);
        EXPECT_EQ(P::layer.get(c, p), 3);
        EXPECT_EQ(rd32(c, p + P::rgba), 0xFFFFFFFFu);
        EXPECT_EQ(P::texture.get(c, p), (s16)(176 + i));
        EXPECT_EQ(P::u.get(c, p), 0);
        EXPECT_EQ(P::v.get(c, p), 0);
        EXPECT_EQ(P::w.get(c, p), 16 + i);
        EXPECT_EQ(P::h.get(c, p), 8 + i);
        EXPECT_EQ(P::pivotX.get(c, p), 4);
        EXPECT_EQ(P::pivotY.get(c, p), (s16)(5 + i));
        EXPECT_EQ(P::scale.get(c, p), 1.0f);
        EXPECT_EQ(P::angle.get(c, p), 0.0f);
        EXPECT_EQ(P::x.get(c, p), (float)(4 + 21 + 100 * i));
        EXPECT_EQ(P::y.get(c, p), (float)(5 + i + 21 - i));
        EXPECT_EQ(P::z.get(c, p), 65535.0f);
    }
    EXPECT_EQ(var(S.ENCRADAR_Count), 2);  // opening keeps the count
    u32 task = (u32)var(S.ENCRADAR_DispTaskRec);
    EXPECT_EQ(SYS_TaskRec::func.get(c, task), at(S.ENCRADAR_DispTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task), 10);
    EXPECT_EQ(SYS_TaskHeapBlock::size.get(c, SYS_TaskRec::work.get(c, task) - 16), 64u + 16);

    EXPECT_EQ(run(S.ENCRADAR_Close), 0);
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(var(S.ENCRADAR_DispTaskRec), 0);
    EXPECT_EQ(SYS_TaskRec::func.get(c, task), 0u);
    frame();  // the task is gone: the gauge stands still
    EXPECT_EQ(scale(1724), 1.0f);
    EXPECT_EQ(var(S.ENCRADAR_Count), 2);
}

TEST_F(EncRadarTest, PulsePlaysWholeCyclesAtOneLevel) {
    ready();
    rate = 15.0f;  // level 1: a cycle of 2
    run(S.ENCRADAR_Open);
    frame();
    EXPECT_EQ(rd32(c, prim(1724) + P::rgba) & 0xFFFFFF, 0x605040u);
    EXPECT_FLOAT_EQ(scale(1724), 1.0f);
    EXPECT_EQ(alpha(1724), 10);
    rate = 25.0f;  // mid-cycle: shown only from the next cycle on
    EXPECT_EQ(var(S.ENCRADAR_Level), 1);
    frame();
    EXPECT_FLOAT_EQ(scale(1724), 1.1f);
    EXPECT_EQ(alpha(1724), 11);
    EXPECT_EQ(var(S.ENCRADAR_Level), 2);  // worked out at the cycle's end
    EXPECT_EQ(var(S.ENCRADAR_Count), 0);
    frame();
    EXPECT_EQ(rd32(c, prim(1724) + P::rgba) & 0xFFFFFF, 0x908070u);
    EXPECT_FLOAT_EQ(scale(1724), 2.0f);
    EXPECT_EQ(var(S.ENCRADAR_Count), 1);
}

// The count survives a close; reopened at a shorter cycle it is held at the
// cycle length for one frame, which shows the curve's last row (a row past
// it is not part of the curve), and then a new cycle starts at row 0.
TEST_F(EncRadarTest, ACountPastAShorterCycleShowsTheLastRowOnceThenStartsAgain) {
    ready();
    rate = 0.0f;  // level 0: a cycle of 4
    run(S.ENCRADAR_Open);
    for (int f = 0; f < 3; f++) frame();
    run(S.ENCRADAR_Close);
    EXPECT_EQ(var(S.ENCRADAR_Count), 3);
    rate = 15.0f;  // level 1: a cycle of 2
    put_words(CURVES + 0x100 + 16, {float_bits(9.0f), float_bits(99.0f)});  // one past the curve
    run(S.ENCRADAR_Open);
    frame();
    EXPECT_FLOAT_EQ(scale(1724), 1.1f);
    EXPECT_EQ(alpha(1724), 11);
    EXPECT_EQ(var(S.ENCRADAR_Count), 0);
    frame();
    EXPECT_FLOAT_EQ(scale(1724), 1.0f);
    EXPECT_EQ(var(S.ENCRADAR_Count), 1);
}

TEST_F(EncRadarTest, AlphaIsTheLowByteOfTheTruncatedCurveValue) {
    struct Case {
        float value;
        u8 alpha;
    } cases[] = {{255.9f, 255}, {300.0f, 44}, {-1.0f, 255}, {0.99f, 0}, {3e9f, 255}};
    ready();
    run(S.ENCRADAR_Open);
    for (const Case& k : cases) {
        put_words(CURVES, {float_bits(1.0f), float_bits(k.value)});
        wr32(c, at(S.ENCRADAR_Count), 0);
        frame();
        EXPECT_EQ(alpha(1724), k.alpha) << k.value;
    }
}

TEST_F(EncRadarTest, SpinWrapsPast360) {
    struct Case {
        float angle, step, after;
    } cases[] = {{359.5f, 1.0f, 0.5f}, {359.0f, 1.0f, 0.0f}, {10.0f, 2.5f, 12.5f}, {358.0f, 1.5f, 359.5f}};
    ready();
    run(S.ENCRADAR_Open);
    for (const Case& k : cases) {
        put_words(at(S.ENCRADAR_SpinStep), {float_bits(k.step)});
        P::angle.set(c, prim(1725), k.angle);
        frame();
        EXPECT_EQ(P::angle.get(c, prim(1725)), k.after) << k.angle << " + " << k.step;
    }
}

TEST_F(EncRadarTest, EachMisuseStopsWithItsRoutinesMessage) {
    auto stops = [this](const Off& row, const Off& msg, std::initializer_list<u32> args = {}) {
        try {
            run(row, args);
            ADD_FAILURE() << row.name << " did not stop";
        } catch (const GameStop& s) {
            EXPECT_EQ(s.msg, at(msg)) << row.name;
        }
    };
    // Registering while a load is registered.
    run(S.ENCRADAR_RegistData);
    stops(S.ENCRADAR_RegistData, S.ENCRADAR_RegistDataMsg);
    // Deleting, opening and animating without data, closing a closed radar.
    stops(S.ENCRADAR_DelData, S.ENCRADAR_DelDataMsg);
    stops(S.ENCRADAR_Open, S.ENCRADAR_OpenMsg);
    stops(S.ENCRADAR_DispTask, S.ENCRADAR_DispTaskMsg, {0});
    stops(S.ENCRADAR_Close, S.ENCRADAR_CloseMsg);
    ready();
    run(S.ENCRADAR_Open);
    run(S.ENCRADAR_Close);
    stops(S.ENCRADAR_Close, S.ENCRADAR_CloseMsg);
    EXPECT_TRUE(linked.empty());
}
