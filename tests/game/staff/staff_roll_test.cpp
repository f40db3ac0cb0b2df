// The staff roll over the landed task list, with the disc's read queue,
// FIFO memory, the 3-D layer's slots and the sound driver as fakes: its
// start, its set-up, the images' builds and prims, a whole roll with every
// load on time (where each image enters, the cross-fades, the music, the
// hand-back), late loads, the loaders' answers and the black fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "support/game/staff/staff_fixture.h"

namespace {

using W = StaffrollWork;
using LW = StaffLoadWork;
using BW = StaffBlackFadeWork;

struct FatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr u32 PRIMS = 0x1810000, PRIM_SIZE = 156, CAMERAS = 0x1808000, MATRIX = 0x1809000;
constexpr u32 IMAGES = 0x1900000, MAIN_FAKES = 0x000F7000;
constexpr s32 FIFO_KEY = 26000;
constexpr s32 SCROLL_FILE = 1000, STILL_FILE = 2000;

class StaffRollTest : public StaffFixture {
protected:
    // The read queue: the files asked for, and how many more polls each
    // stays pending (0: ready at its first poll); an answer in place of the
    // queue's, for the next registrations or polls.
    std::vector<s32> reads;
    std::map<s32, int> late;
    std::vector<s32> regist_answers, end_answers;
    std::map<s32, s32> request_file;  // request -> file
    std::set<s32> in_fifo;            // files whose data is held in FIFO memory
    std::map<s32, int> locks;         // FIFO block -> lock count
    s32 next_request = 0;
    // The 3-D layer and the sound driver.
    std::set<s32> textures, linked, scenes, cameras;
    struct Build {
        s32 slot, file, roll;
    };
    std::vector<Build> builds;
    std::vector<u16> started, stopped;
    std::vector<float> scene_box;

    void SetUp() override {
        StaffFixture::SetUp();
        if (HasFatalFailure()) return;
        call(c, 0, SYS_InitTask);
        rt_fatal_notice = [](const char* msg) { throw FatalStop(msg); };
        // The credits: files 1000-1034 and 2000-2040, the last entry of
        // each table only loaded ahead and -1.
        for (u32 i = 0; i < 36; i++) wr32(c, at(L.StaffScrollFileTable) + 4 * i, i < 35 ? SCROLL_FILE + i : ~0u);
        for (u32 i = 0; i < 42; i++) wr32(c, at(L.StaffFadeFileTable) + 4 * i, i < 41 ? STILL_FILE + i : ~0u);

        fake(
            addr_of::_DISC_RegistReadFile,
            [this](EeCtx* c) {
                s32 file = arg<s32>(c, 0);
                EXPECT_EQ(arg<s32>(c, 1), 4);
                EXPECT_EQ(arg<s32>(c, 2), -1);
                reads.push_back(file);
                s32 r = next_request++ % 10;
                if (!regist_answers.empty()) r = regist_answers.front(), regist_answers.erase(regist_answers.begin());
                if (r >= 0) request_file[r] = file;
                ret(c, r);
            },
            "_DISC_RegistReadFile");
        fake(
            addr_of::DISC_ReadEndChk,
            [this](EeCtx* c) {
                s32 r = arg<s8>(c, 0);
                if (!end_answers.empty()) {
                    s32 a = end_answers.front();
                    end_answers.erase(end_answers.begin());
                    return ret(c, a);
                }
                if (!request_file.count(r)) return ret(c, -1);  // no such request
                s32 file = request_file.at(r);
                if (late[file] > 0) return late[file]--, ret(c, 0);
                in_fifo.insert(file);
                ret(c, 1);
            },
            "DISC_ReadEndChk");
        fake(
            addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg<s32>(c, 0) + FIFO_KEY); }, "DISC_GetFifoId");
        fake(
            addr_of::FIFO_GetHandle,
            [this](EeCtx* c) {
                s32 file = arg<s32>(c, 0) - FIFO_KEY;
                if (!in_fifo.count(file)) throw FatalStop("file " + std::to_string(file) + " is not in FIFO memory");
                ret(c, file);
            },
            "FIFO_GetHandle");
        fake(
            addr_of::FIFO_GetAddress,
            [this](EeCtx* c) {
                EXPECT_GT(locks[arg<s32>(c, 0)], 0) << "the block's address taken unlocked";
                ret(c, IMAGES + 0x10 * arg(c, 0));
            },
            "FIFO_GetAddress");
        fake(addr_of::FIFO_OpenMemory, {}, "FIFO_OpenMemory");
        fake(
            addr_of::B3D_SetImageTexture,
            [this](EeCtx* c) {
                s32 slot = arg<s32>(c, 4);
                EXPECT_EQ(arg<s32>(c, 1), 1);
                EXPECT_EQ(arg<s32>(c, 2), 0);
                EXPECT_EQ(arg<s32>(c, 3), -1);
                EXPECT_TRUE(textures.insert(slot).second) << "slot " << slot << " made twice";
                builds.push_back({slot, (s32)((arg(c, 0) - IMAGES) / 0x10), roll()});
                ret(c, slot);
            },
            "B3D_SetImageTexture");
        fake(
            addr_of::B3D_DelTexture, [this](EeCtx* c) { ret(c, textures.erase(arg<s32>(c, 0)) ? 1 : -1); },
            "B3D_DelTexture");
        fake(
            addr_of::B3D_Get2DDrawPrim,
            [](EeCtx* c) {
                s32 n = arg<s32>(c, 0);
                ret(c, n >= 0 && n < 1833 ? PRIMS + PRIM_SIZE * (u32)n : 0u);
            },
            "B3D_Get2DDrawPrim");
        fake(
            addr_of::B3D_Link2DDrawPrim, [this](EeCtx* c) { ret(c, linked.insert(arg<s32>(c, 0)).second ? 1 : -1); },
            "B3D_Link2DDrawPrim");
        fake(
            addr_of::B3D_UnLink2DDrawPrim, [this](EeCtx* c) { ret(c, linked.erase(arg<s32>(c, 0)) ? 1 : -1); },
            "B3D_UnLink2DDrawPrim");
        fake(
            addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, arg<s32>(c, 0) == 3 ? CAMERAS : 0u); }, "B3D_GetCamera");
        fake(
            addr_of::SNDDRV_StartSound, [this](EeCtx* c) { started.push_back(arg<u16>(c, 0)); }, "SNDDRV_StartSound");
        fake(
            addr_of::SNDDRV_StopSound, [this](EeCtx* c) { stopped.push_back(arg<u16>(c, 0)); }, "SNDDRV_StopSound");

        // The main executable's functions reached through the call table.
        u32 m = MAIN_FAKES;
        auto main = [&](Callee DllMainCalls::*entry, std::function<void(EeCtx*)> fn, const char* name) {
            dll_main_calls.*entry = m;
            fake(m, std::move(fn), name);
            m += 0x10;
        };
        main(&DllMainCalls::FIFO_LockMemory, [this](EeCtx* c) { locks[arg<s32>(c, 0)]++; }, "FIFO_LockMemory");
        main(&DllMainCalls::FIFO_UnLockMemory, [this](EeCtx* c) { locks[arg<s32>(c, 0)]--; }, "FIFO_UnLockMemory");
        main(&DllMainCalls::B3D_MakeSceneSpace, [this](EeCtx* c) {
            for (u32 k = 0; k < 3; k++) scene_box.push_back(ld<float>(c, arg(c, 0) + 4 * k));
            for (u32 k = 0; k < 3; k++) scene_box.push_back(ld<float>(c, arg(c, 1) + 4 * k));
            scenes.insert(arg<s32>(c, 2));
            ret(c, arg<s32>(c, 2));
        }, "B3D_MakeSceneSpace");
        main(&DllMainCalls::B3D_DelScene, [this](EeCtx* c) { scenes.erase(arg<s32>(c, 0)); }, "B3D_DelScene");
        main(&DllMainCalls::B3D_CreateCamera, [this](EeCtx* c) {
            // The layer's defaults: flags with another bit set, a matrix.
            for (u32 k = 0; k < 128; k += 4) wr32(c, CAMERAS + k, 0x11111111);
            wr16(c, CAMERAS + 32, 0x0010);
            wr32(c, CAMERAS + 20, MATRIX);
            cameras.insert(arg<s32>(c, 0));
            ret(c, arg<s32>(c, 0));
        }, "B3D_CreateCamera");
        main(&DllMainCalls::B3D_DelCamera, [this](EeCtx* c) { cameras.erase(arg<s32>(c, 0)); }, "B3D_DelCamera");
        main(&DllMainCalls::B3D_QuatConvertToMatrix, [](EeCtx* c) {
            for (u32 k = 0; k < 64; k += 4) st<float>(c, arg(c, 0) + k, 7.0f);
        }, "B3D_QuatConvertToMatrix");
    }
    void TearDown() override {
        rt_fatal_notice = nullptr;
        dll_main_calls = dll_main_call_defaults;
        StaffFixture::TearDown();
    }

    s32 run(const Off& row, std::initializer_list<s32> args = {}) {
        std::vector<s32> a(args);
        a.resize(3, 0);
        return call<s32>(c, 0, at(row), a[0], a[1], a[2]);
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; i++) call(c, 0, SYS_TaskExec);
    }
    u32 global(const Off& row) { return ld<u32>(c, at(row)); }
    u32 work() { return SYS_TaskRec::work.get(c, global(L.StaffrollHandle)); }
    u32 load_work(const Off& handle) { return SYS_TaskRec::work.get(c, global(handle)); }
    s32 state() { return W::state.get(c, work()); }
    // The roll frame while the roll runs (state 7), else -1.
    s32 roll() {
        if (global(L.StaffrollHandle) == 0 || state() != 7) return -1;
        return W::frame.get(c, work());
    }
    // Frames until the roll is running (state 7).
    void to_roll() {
        run(L.STAFF_StartStaffroll);
        for (int i = 0; i < 200 && state() != 7; i++) frame();
        ASSERT_EQ(state(), 7);
    }
    // Frames until the roll frame is `f`.
    void to_roll_frame(s32 f) {
        while (roll() >= 0 && roll() < f) frame();
        ASSERT_EQ(roll(), f);
    }
    u32 prim(s32 n) const { return PRIMS + PRIM_SIZE * (u32)n; }
    float y(s32 n, u32 k = 0) const { return ld<float>(c, prim(n) + 120 + 4 * k); }
    u8 alpha(s32 n) const { return rd8(c, prim(n) + 27); }
    // The builds of one texture slot range, as their files.
    std::vector<s32> built_files(s32 first, s32 last) const {
        std::vector<s32> out;
        for (const Build& b : builds)
            if (b.slot >= first && b.slot <= last) out.push_back(b.file);
        return out;
    }
    std::string stop_text(std::function<void()> fn) {
        try {
            fn();
        } catch (const FatalStop& s) {
            return s.what();
        }
        return "";
    }
};

TEST_F(StaffRollTest, StartRegistersTheTaskAndClearsTheLoaderHandles) {
    EXPECT_EQ(run(L.STAFF_StaffrollIsEnd), 1);
    wr32(c, at(L.StaffScrollLoadHandle), 0x1234);
    wr32(c, at(L.StaffFadeLoadHandle), 0x5678);
    run(L.STAFF_StartStaffroll);
    EXPECT_EQ(run(L.STAFF_StaffrollIsEnd), 0);
    u32 rec = global(L.StaffrollHandle);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec), at(L.STAFF_StaffrollTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, rec), 255);
    u32 w = work();
    EXPECT_EQ(W::state.get(c, w), 0);
    EXPECT_EQ(W::unused.get(c, w), -1);
    for (const Field<s32>& f : {W::frame, W::fadeNext, W::scrollNext}) EXPECT_EQ(f.get(c, w), 0);
    EXPECT_EQ(W::level0.get(c, w), 0);
    EXPECT_EQ(W::level1.get(c, w), 0);
    EXPECT_EQ(W::fading.get(c, w), 0);
    EXPECT_EQ(W::showing.get(c, w), 0);
    EXPECT_EQ(global(L.StaffScrollLoadHandle), 0u);
    EXPECT_EQ(global(L.StaffFadeLoadHandle), 0u);
}

TEST_F(StaffRollTest, TheFirstFrameSetsUpTheViewAndStartsTheFirstScrollLoad) {
    run(L.STAFF_StartStaffroll);
    frame();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(W::scrollNext.get(c, work()), 1);
    EXPECT_NE(global(L.StaffScrollLoadHandle), 0u);
    EXPECT_EQ(global(L.StaffFadeLoadHandle), 0u);
    EXPECT_EQ(scene_box, (std::vector<float>{500, 500, 500, -500, -500, -500}));
    EXPECT_EQ(scenes, std::set<s32>{0});
    EXPECT_EQ(cameras, std::set<s32>{3});
    EXPECT_EQ(ld<s8>(c, CAMERAS + 17), 0);
    EXPECT_EQ(ld<s16>(c, CAMERAS + 18), -1);
    EXPECT_EQ(rd32(c, CAMERAS + 24), 0u);
    EXPECT_EQ(rd32(c, CAMERAS + 28), 0u);
    EXPECT_EQ(rd16(c, CAMERAS + 32), 0x0017);
    EXPECT_EQ(ld<s16>(c, CAMERAS + 34), -1);
    EXPECT_EQ(ld<float>(c, CAMERAS + 52), 1.0f);
    EXPECT_EQ(ld<float>(c, CAMERAS + 56), 1000.0f);
    // The view window: the double tangent rounded once to single, then /4:3.
    float vx = (float)std::tan(0.4750088224411011);
    EXPECT_EQ(rd32(c, CAMERAS + 60), std::bit_cast<u32>(vx));
    EXPECT_EQ(ld<float>(c, CAMERAS + 60), 0.51428324f);
    EXPECT_EQ(ld<float>(c, CAMERAS + 64), 0.38571241f);
    EXPECT_EQ(rd32(c, CAMERAS + 76), 0u);
    // No rotation, at the origin.
    std::vector<FakeCall> q = calls_to(dll_main_calls.B3D_QuatConvertToMatrix.addr);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].a[0], MATRIX);
    EXPECT_EQ((std::vector<float>{q[0].f[0], q[0].f[1], q[0].f[2], q[0].f[3]}), (std::vector<float>{0, 0, 0, 1}));
    for (u32 k = 48; k < 60; k += 4) EXPECT_EQ(ld<float>(c, MATRIX + k), 0.0f);
    frame();
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.front(), SCROLL_FILE);
}

TEST_F(StaffRollTest, ImagesAreBuiltFromTheirFifoBlocksOnTheirPrims) {
    wr32(c, at(L.StaffScrollFileTable), 0x000103E8);  // file 1000 in the low half
    to_roll();
    // Scroll images 0-2, stills 0 and 1, each block locked only around its use.
    EXPECT_EQ(built_files(165, 167), (std::vector<s32>{1000, 1001, 1002}));
    EXPECT_EQ(built_files(168, 169), (std::vector<s32>{2000, 2001}));
    for (auto [block, n] : locks) EXPECT_EQ(n, 0) << block;
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), builds.size());
    EXPECT_EQ(linked, (std::set<s32>{1509, 1510, 1511, 1512, 1513}));
    EXPECT_EQ(started, std::vector<u16>{42});

    auto u16_at = [&](s32 n, u32 off) { return rd16(c, prim(n) + off); };
    auto f32_at = [&](s32 n, u32 off) { return ld<float>(c, prim(n) + off); };
    const u16 us[4] = {0, 256, 256, 0}, vs[4] = {0, 0, 256, 256};
    const float xs[4] = {0, 256, 256, 0};
    for (s32 i = 0; i < 3; i++) {
        s32 n = 1509 + i;
        EXPECT_EQ(u16_at(n, 8), 0x4E89);
        EXPECT_EQ(rd32(c, prim(n) + 12), 0x030A0103u);  // camera 3, mode 1, priority 10, draw mode 3
        for (u32 k = 0; k < 16; k++) EXPECT_EQ(rd8(c, prim(n) + 24 + k), 255);
        EXPECT_EQ(ld<s16>(c, prim(n) + 152), 165 + i);
        for (u32 k = 0; k < 4; k++) {
            EXPECT_EQ(u16_at(n, 88 + 2 * k), us[k]);
            EXPECT_EQ(u16_at(n, 96 + 2 * k), vs[k]);
            EXPECT_EQ(f32_at(n, 104 + 4 * k), xs[k]);
            EXPECT_EQ(f32_at(n, 136 + 4 * k), 0.0f);
        }
    }
    // The quads wait at 512, 768 and 1024 until the roll moves them.
    EXPECT_EQ(y(1509), 512.0f);
    EXPECT_EQ(y(1510, 3), 768.0f + 256.0f);
    EXPECT_EQ(y(1511), 1024.0f);
    for (s32 n : {1512, 1513}) {
        EXPECT_EQ(u16_at(n, 8), 0x0F81);
        EXPECT_EQ(rd32(c, prim(n) + 12), 0x03050103u);
        EXPECT_EQ(rd32(c, prim(n) + 24) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(ld<s16>(c, prim(n) + 40), n - 1512 + 168);
        for (u32 k : {42u, 44u}) EXPECT_EQ(u16_at(n, k), 0);
        for (u32 k : {46u, 48u}) EXPECT_EQ(u16_at(n, k), 256);
        for (u32 k : {50u, 52u}) EXPECT_EQ(u16_at(n, k), 0);
        EXPECT_EQ(f32_at(n, 56), 1.0f);
        EXPECT_EQ(f32_at(n, 60), 0.0f);
        EXPECT_EQ(f32_at(n, 64), 256.0f);
        EXPECT_EQ(f32_at(n, 68), 128.0f);
        EXPECT_EQ(f32_at(n, 72), 0.0f);
    }
    EXPECT_EQ(alpha(1512), 255);  // faded in
    EXPECT_EQ(alpha(1513), 0);    // waiting
}

TEST_F(StaffRollTest, TheFirstStillFadesInOverTwentySixFramesAndWaitsForTheSecond) {
    late[STILL_FILE + 1] = 40;
    run(L.STAFF_StartStaffroll);
    while (state() != 6) frame();
    std::vector<int> levels;
    for (int i = 0; i < 30; i++) {
        frame();
        levels.push_back(alpha(1512));
    }
    std::vector<int> want;
    for (int l = 10; l <= 250; l += 10) want.push_back(l);
    want.resize(30, 255);
    EXPECT_EQ(levels, want);
    EXPECT_EQ(state(), 6);  // opaque, the second still not in memory yet
    EXPECT_TRUE(started.empty());
    while (state() == 6) frame();
    EXPECT_EQ(started, std::vector<u16>{42});
    EXPECT_EQ(W::frame.get(c, work()), 0);
    EXPECT_EQ(built_files(169, 169), std::vector<s32>{STILL_FILE + 1});
}

// With every load on time: image k enters at the bottom on roll frame
// 384 + 128 (k - 3), the last comes to rest with its top at 136, a
// cross-fade starts every 111 frames, and the roll hands back map 228 with
// next step 3, the credits music left playing.
TEST_F(StaffRollTest, AWholeRollOnTime) {
    to_roll();
    std::vector<s32> fade_starts;
    std::vector<float> rest;  // the quads' tops once scrolling has stopped
    int prev0 = alpha(1512), prev1 = alpha(1513);
    bool moving = false;
    while (roll() >= 0 && roll() < 4889) {
        frame();
        s32 f = roll();
        if (f == 383) {
            EXPECT_EQ(y(1509), -254.0f);
        }
        if (f == 384) {
            // 1509 parked and re-entered at once, just under 1511.
            EXPECT_EQ(y(1509), 512.0f);
            EXPECT_EQ(y(1509, 2), 768.0f);
            EXPECT_EQ(y(1511), 256.0f);
        }
        if (f == 4541)
            for (s32 n : {1509, 1510, 1511}) rest.push_back(y(n));
        bool now = alpha(1512) != prev0 || alpha(1513) != prev1;
        if (now && !moving) fade_starts.push_back(f);
        moving = now;
        prev0 = alpha(1512), prev1 = alpha(1513);
    }
    ASSERT_EQ(roll(), 4889);

    std::vector<s32> want_files, want_frames, got_frames;
    for (s32 k = 3; k <= 34; k++) want_files.push_back(SCROLL_FILE + k), want_frames.push_back(384 + 128 * (k - 3));
    std::vector<s32> files = built_files(165, 167);
    files.erase(files.begin(), files.begin() + 3);
    EXPECT_EQ(files, want_files);
    for (const Build& b : builds)
        if (b.slot <= 167 && b.roll >= 0) got_frames.push_back(b.roll);
    EXPECT_EQ(got_frames, want_frames);
    // Image 34 went into slot 165 + 31 % 3: its quad rests with its top at 136.
    EXPECT_EQ(y(1510), 136.0f);
    EXPECT_EQ(rest, (std::vector<float>{y(1509), y(1510), y(1511)}));

    std::vector<s32> want_starts;
    for (s32 k = 1; k <= 40; k++) want_starts.push_back(111 * k);
    EXPECT_EQ(fade_starts, want_starts);
    std::vector<s32> stills = built_files(168, 169), want_stills;
    for (s32 k = 0; k <= 40; k++) want_stills.push_back(STILL_FILE + k);
    EXPECT_EQ(stills, want_stills);
    EXPECT_EQ(alpha(1512), 255);  // still 40
    EXPECT_EQ(alpha(1513), 0);
    EXPECT_EQ(W::fading.get(c, work()), 1);
    EXPECT_EQ(W::fadeNext.get(c, work()), 41);

    // The black fade's 26 levels; the roll leaves state 8 on the frame the
    // sprite is black, and ends six frames later.
    frame();
    EXPECT_EQ(state(), 8);
    EXPECT_EQ(linked.count(1514), 1u);
    std::vector<int> black{alpha(1514)}, want_black;
    while (state() == 8 && black.size() < 40) frame(), black.push_back(alpha(1514));
    for (int l = 10; l <= 250; l += 10) want_black.push_back(l);
    want_black.push_back(255);
    EXPECT_EQ(black, want_black);
    EXPECT_EQ(state(), 9);
    int frames = 0;
    EXPECT_EQ(stopped, std::vector<u16>{66});  // the music (42) plays on
    EXPECT_TRUE(linked.empty());
    EXPECT_TRUE(textures.empty());
    EXPECT_EQ(global(L.StaffBlackFadeHandle), 0u);
    GlbMapNo.set(c, 7);
    for (frames = 0; run(L.STAFF_StaffrollIsEnd) == 0; frames++) frame();
    EXPECT_EQ(frames, 6);
    EXPECT_TRUE(scenes.empty());
    EXPECT_TRUE(cameras.empty());
    EXPECT_EQ(GlbMapNo.get(c), 228);
    EXPECT_EQ(GAME_ModeNext.get(c), 3);
    EXPECT_EQ(GlbMapEntryNo.get(c), 0xFFFE);
    EXPECT_EQ(SYS_TaskUseTop.get(c), 0u);
    EXPECT_EQ(started, std::vector<u16>{42});
    for (auto [block, n] : locks) EXPECT_EQ(n, 0) << block;
}

TEST_F(StaffRollTest, ALateLoadDelaysOnlyWhatNeedsIt) {
    // Image 3's load runs until after 1509 has scrolled off: the quad stays
    // parked above the top and enters at 512 once the image is in memory.
    late[SCROLL_FILE + 3] = 420;
    // Still 4's load (asked for when cross-fade 2 ends) is late for
    // cross-fade 3: it waits with its levels where they are.
    late[STILL_FILE + 4] = 150;
    to_roll();
    to_roll_frame(333);
    u8 a0 = alpha(1512), a1 = alpha(1513);
    EXPECT_EQ(W::fading.get(c, work()), 1);
    frame(10);
    EXPECT_EQ(alpha(1512), a0);
    EXPECT_EQ(alpha(1513), a1);

    to_roll_frame(384);
    EXPECT_EQ(y(1509), -256.0f);
    EXPECT_EQ(y(1509, 2), 0.0f);
    while (built_files(165, 165).size() < 2) frame();
    s32 entered = roll();
    EXPECT_GT(entered, 384);
    EXPECT_EQ(y(1509), 512.0f);
    EXPECT_EQ(y(1511), 1024.0f - 2.0f * (float)entered);
    // Image 4's load, asked for then, is in time for its turn.
    to_roll_frame(512);
    EXPECT_EQ(builds.back().file, SCROLL_FILE + 4);
    EXPECT_EQ(builds.back().roll, 512);
    // Cross-fade 3 ran once still 4 was in memory, and ended putting it up.
    auto still4 = std::find_if(builds.begin(), builds.end(), [](const Build& b) { return b.file == STILL_FILE + 4; });
    ASSERT_NE(still4, builds.end());
    EXPECT_GT(still4->roll, 343 + 25);
}

TEST_F(StaffRollTest, AnEntryOfMinusOneRegistersNoLoad) {
    wr32(c, at(L.StaffScrollFileTable) + 4 * 5, ~0u);
    wr32(c, at(L.StaffScrollLoadHandle), 0x1234);
    run(L.STAFF_StartScrollLoad, {5});
    EXPECT_EQ(global(L.StaffScrollLoadHandle), 0x1234u);
    EXPECT_EQ(SYS_TaskUseTop.get(c), 0u);
    wr32(c, at(L.StaffFadeLoadHandle), 0);
    run(L.STAFF_StartFadeLoad, {41});
    EXPECT_EQ(run(L.STAFF_FadeLoadIsEnd), 1);
}

// The loaders: a busy queue is asked again next frame and a pending read
// waited for; a refused file number or a failed read (each of which the
// loader would wait on for ever) stops the game naming the file.
TEST_F(StaffRollTest, TheLoadersRetryABusyQueueAndStopOnAReadThatCannotEnd) {
    struct Case {
        std::vector<s32> regist, end;
        const char* stop;  // "" none
    } cases[] = {
        {{-1, -1, 4}, {}, ""},
        {{2}, {0, 0}, ""},
        {{-2}, {}, "disc file 1007 is no file"},
        {{3}, {0, -1}, "disc file 1007 failed (-1)"},
        {{3}, {-2}, "disc file 1007 failed (-2)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stop);
        call(c, 0, SYS_InitTask);
        reads.clear();
        regist_answers = k.regist;
        end_answers = k.end;
        for (s32 r : {2, 3, 4}) request_file[r] = SCROLL_FILE + 7;
        run(L.STAFF_StartScrollLoad, {7});
        ASSERT_NE(global(L.StaffScrollLoadHandle), 0u);
        std::string text = stop_text([&] { frame(4); });
        if (*k.stop) {
            EXPECT_NE(text.find(k.stop), std::string::npos) << text;
            continue;
        }
        EXPECT_EQ(text, "");
        EXPECT_EQ(reads.size(), k.regist.size());
        // The busy answers were retried; the pending read ended once ready.
        EXPECT_EQ(global(L.StaffScrollLoadHandle), 0u);
        EXPECT_EQ(SYS_TaskUseTop.get(c), 0u);
    }
}

TEST_F(StaffRollTest, TheStillLoaderIsTheSame) {
    run(L.STAFF_StartFadeLoad, {3});
    u32 w = load_work(L.StaffFadeLoadHandle);
    EXPECT_EQ(LW::state.get(c, w), 0);
    EXPECT_EQ(LW::request.get(c, w), -1);
    EXPECT_EQ(LW::entry.get(c, w), STILL_FILE + 3);
    EXPECT_EQ(run(L.STAFF_FadeLoadIsEnd), 0);
    late[STILL_FILE + 3] = 1;
    frame(2);
    EXPECT_EQ(run(L.STAFF_FadeLoadIsEnd), 0);
    frame();
    EXPECT_EQ(run(L.STAFF_FadeLoadIsEnd), 1);
    EXPECT_EQ(reads, std::vector<s32>{STILL_FILE + 3});
    regist_answers = {-2};
    run(L.STAFF_StartFadeLoad, {4});
    EXPECT_NE(stop_text([&] { frame(); }).find("disc file 2004"), std::string::npos);
}

TEST_F(StaffRollTest, TheBlackFadeStepsTenAFrameEitherWay) {
    struct Case {
        s32 mode;
        u8 first;
        s32 state;
        std::vector<int> levels;
    };
    std::vector<int> up, down;
    for (int l = 10; l <= 250; l += 10) up.push_back(l);
    up.push_back(255);
    for (int l = 245; l >= 5; l -= 10) down.push_back(l);
    down.push_back(0);
    const Case cases[] = {{0, 0, 1, up}, {0x100, 0, 1, up}, {1, 255, 0, down}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        call(c, 0, SYS_InitTask);
        run(L.STAFF_StartBlackFade, {k.mode});
        u32 p = prim(1514);
        EXPECT_EQ(rd16(c, p + 8), 0x0F81);
        EXPECT_EQ(rd32(c, p + 12), 0x03FF0103u);
        EXPECT_EQ(rd32(c, p + 24), (u32)k.first << 24);
        EXPECT_EQ(ld<s16>(c, p + 40), -1);
        EXPECT_EQ(rd16(c, p + 46), 512);
        EXPECT_EQ(rd16(c, p + 48), 512);
        EXPECT_EQ(ld<float>(c, p + 56), 1.0f);
        for (u32 off : {60u, 64u, 68u, 72u}) EXPECT_EQ(ld<float>(c, p + off), 0.0f);
        EXPECT_EQ(linked.count(1514), 1u);
        u32 w = load_work(L.StaffBlackFadeHandle);
        EXPECT_EQ(BW::state.get(c, w), k.state);
        EXPECT_EQ(BW::level.get(c, w), k.first);
        std::vector<int> levels;
        while (run(L.STAFF_BlackFadeIsEnd) == 0 && levels.size() < 40) frame(), levels.push_back(alpha(1514));
        EXPECT_EQ(levels, k.levels);
        frame(3);  // finished: the task stays, the sprite keeps its level
        EXPECT_EQ(alpha(1514), k.levels.back());
        EXPECT_NE(SYS_TaskUseTop.get(c), 0u);
        run(L.STAFF_EndBlackFade);
        EXPECT_EQ(global(L.StaffBlackFadeHandle), 0u);
        EXPECT_EQ(SYS_TaskUseTop.get(c), 0u);
        EXPECT_TRUE(linked.empty());
    }
}

TEST_F(StaffRollTest, ReleaseUnlinksThePrimsAndDeletesTheTexturesInOrder) {
    to_roll();
    size_t from = calls.size();
    run(L.STAFF_ReleaseImages);
    std::vector<std::pair<char, s32>> got;
    for (size_t i = from; i < calls.size(); i++)
        got.push_back({calls[i].addr == addr_of::B3D_DelTexture ? 'd' : 'u', (s32)calls[i].a[0]});
    std::vector<std::pair<char, s32>> want = {{'u', 1509}, {'u', 1510}, {'u', 1511}, {'d', 165}, {'d', 166},
                                              {'d', 167},  {'u', 1512}, {'u', 1513}, {'d', 168}, {'d', 169}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(textures.empty());
    EXPECT_TRUE(linked.empty());
}

TEST_F(StaffRollTest, AStateOfTenOrMoreDoesNothing) {
    run(L.STAFF_StartStaffroll);
    for (s32 s : {10, 77, -1}) {
        W::state.set(c, work(), s);
        size_t from = calls.size();
        frame();
        EXPECT_EQ(calls.size(), from) << s;
        EXPECT_EQ(state(), s);
    }
}

}  // namespace
