// The title screen task over a small task list: the title task, its fades
// and the pulse run once a frame, the newest first; the card check, the
// load screen, the name entry and the new game's data set-up are scripted
// fakes, the movie player and the disc reads scripted main-executable
// fakes. The step paths, the logo and menu input, the returns to the menu,
// the movie's ends, the new game's values and the read failures.
#include "support/game/title/title_fixture.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"

namespace {
using W = TitleTaskWork;

// Carries the game's fatal message out of the emulated call as a C++ exception, so a test can
// catch the stop and read its text.
struct FatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Primitive n lies at PRIMS + 156 * n; picture 1509, for one, is at 0x1400000 + 0x3978C =
// 0x143978C. Nothing else in the fixture may be placed in that stretch.
constexpr u32 PRIMS = 0x1400000, PRIM_BYTES = 156;
constexpr u32 RECS = 0x120000;  // task records, 0x100 apart, their work at +0x80
// The camera starts 0x10000 past RECS, which leaves room for 256 task records of 0x100 bytes.
// FAKES is the first of the made-up entry addresses that main_fake hands out, 0x10 apart.
constexpr u32 CAM = 0x130000, MATRIX = 0x130400, FAKES = 0x0FF000;
constexpr u16 START = 0x0800, CROSS = 0x0040, UP = 0x1000, DOWN = 0x4000;

u32 prim_at(s32 n) { return PRIMS + PRIM_BYTES * (u32)n; }

// One registered task. `born` is the frame number at registration, which keeps the task from
// running in that same frame. `alive` is cleared on deletion while the entry itself stays in the
// list.
struct Task {
    u32 rec, entry;
    int born;
    bool alive;
};

// Drives the title task one frame at a time. The fakes read the members below when they are
// called, so a test steers the task by changing a member between two frames.
class TitleTask : public TitleFixture {
protected:
    // Entry 0 is the title's own task as long as it is registered first. Entries are not erased,
    // because the next record's address comes from the list's size and must not land on a used
    // record.
    std::vector<Task> tasks;
    int frame_no = 0;
    std::vector<std::string> log;  // main-executable calls, by name
    // The two arguments of each EvtSetHensu call, in call order.
    std::vector<std::pair<u32, u32>> hensu;
    std::deque<s32> regist = {};   // answers of _DISC_RegistReadFile, then 0
    std::deque<s32> read_end = {}; // answers of DISC_ReadEndChk, then 1
    std::deque<u32> movie = {};    // answers of MOVIE_GetStat, then movie_rest
    // What MOVIE_GetStat answers once `movie` is empty: 1 keeps the movie playing, 3 and 4 are its
    // two ends, and the MOVIE_Stop fake sets 0.
    u32 movie_rest = 1;
    // Polled states of the load screen, the name entry and the data load. 0 keeps the title
    // waiting and 1 lets it go on; for the first two, 2 means left without a result, which leads
    // back to the menu.
    s32 load_stat = 0, name_stat = 0, glb_done = 0;
    std::vector<u32> sounds, stops;

    // Points one entry of dll_main_calls at a made-up address and puts a logging fake there.
    // `next` is taken by reference and moves on 0x10, so successive calls get distinct addresses.
    // A given `fn` must set the return value itself; without one the fake answers 0.
    void main_fake(Callee& entry, u32& next, const char* name, std::function<void(EeCtx*)> fn = {}) {
        entry = Callee(next);
        // The name and `fn` are captured by value, since the fake runs long after this function's
        // parameters are gone.
        fake(next, [this, name, fn](EeCtx* c) {
            log.push_back(name);
            if (fn) fn(c);
            else ret(c, 0);
        }, name);
        next += 0x10;
    }

    void SetUp() override {
        TitleFixture::SetUp();
        // Without this hook turning the notice into an exception, the read-error test would have
        // no stop to catch.
        rt_fatal_notice = [](const char* msg) { throw FatalStop(msg); };
        fake(
            addr_of::SYS_RgstTask,
            [this](EeCtx* c) {
                // The first record is 0x120000 with its work at 0x120080, the next 0x120100, and
                // so on.
                u32 rec = RECS + 0x100 * (u32)tasks.size();
                wr32(c, rec + 4, rec + 0x80);
                // The work starts as 0xAA bytes, not zeros, so a zero seen later in a field proves
                // that the title's start wrote it.
                for (u32 k = 0; k < 0x40; k++) wr8(c, rec + 0x80 + k, 0xAA);
                tasks.push_back({rec, arg(c, 0), frame_no, true});
                ret(c, rec);
            },
            "SYS_RgstTask");
        fake(
            addr_of::SYS_DelTask,
            [this](EeCtx* c) {
                // The task is only marked dead. Its record and work stay readable, so a test can
                // still ask for the step after the title has deleted itself.
                for (Task& t : tasks)
                    if (t.rec == arg(c, 0)) t.alive = false;
                ret(c, 0);
            },
            "SYS_DelTask");
        fake(
            addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) { ret(c, prim_at(arg<s32>(c, 0))); }, "B3D_Get2DDrawPrim");
        fake(
            addr_of::B3D_Link2DDrawPrim, [](EeCtx* c) { ret(c, 0); }, "B3D_Link2DDrawPrim");
        fake(
            addr_of::B3D_UnLink2DDrawPrim, [](EeCtx* c) { ret(c, 1); }, "B3D_UnLink2DDrawPrim");
        // The camera's matrix pointer has to lead somewhere known: what the title writes through
        // it is read back at MATRIX in SceneAndCamera.
        wr32(c, CAM + ::B3DCamera::rootMatrix.off, MATRIX);
        fake(
            addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, CAM); }, "B3D_GetCamera");
        fake(
            addr_of::_DISC_RegistReadFile,
            [this](EeCtx* c) {
                EXPECT_EQ(arg(c, 0), 25752u);
                EXPECT_EQ(arg(c, 1), 4u);
                EXPECT_EQ(arg<s32>(c, 2), -1);
                s32 r = 0;
                // Each request uses up one scripted answer. -1 is a refusal that the title answers
                // by asking again, -2 an error that stops the game, 0 an accepted request.
                if (!regist.empty()) r = regist.front(), regist.pop_front();
                ret(c, r);
            },
            "_DISC_RegistReadFile");
        fake(
            addr_of::DISC_ReadEndChk,
            [this](EeCtx* c) {
                // An empty script means the read is done, so tests that don't care about the disc
                // pass through without waiting.
                s32 r = 1;
                if (!read_end.empty()) r = read_end.front(), read_end.pop_front();
                ret(c, r);
            },
            "DISC_ReadEndChk");
        u32 next = FAKES;
        main_fake(dll_main_calls.B3D_MakeSceneSpace, next, "B3D_MakeSceneSpace");
        main_fake(dll_main_calls.B3D_CreateCamera, next, "B3D_CreateCamera");
        main_fake(dll_main_calls.B3D_QuatConvertToMatrix, next, "B3D_QuatConvertToMatrix");
        main_fake(dll_main_calls.B3D_DelScene, next, "B3D_DelScene");
        main_fake(dll_main_calls.B3D_DelCamera, next, "B3D_DelCamera");
        main_fake(dll_main_calls.SND_SetEffect, next, "SND_SetEffect");
        main_fake(dll_main_calls.SNDDRV_StartSound, next, "SNDDRV_StartSound",
                  [this](EeCtx* c) { sounds.push_back(arg(c, 0)), ret(c, 0); });
        main_fake(dll_main_calls.SNDDRV_StopSound, next, "SNDDRV_StopSound",
                  [this](EeCtx* c) { stops.push_back(arg(c, 0)), ret(c, 0); });
        main_fake(dll_main_calls.FIFO_Reset, next, "FIFO_Reset");
        main_fake(dll_main_calls.DISC_SetChannel, next, "DISC_SetChannel");
        main_fake(dll_main_calls.SYS_SetValResetKyokaFlag, next, "SYS_SetValResetKyokaFlag");
        main_fake(dll_main_calls.MOVIE_PlayStart, next, "MOVIE_PlayStart", [](EeCtx* c) {
            // The fourth argument points to the play parameters: 512 by 448 as halfwords at +12
            // and +14, and a word of 1 at +20.
            u32 p = arg(c, 3);
            EXPECT_EQ(arg(c, 0), 25753u);
            EXPECT_EQ(rd16(c, p + 12), 512);
            EXPECT_EQ(rd16(c, p + 14), 448);
            EXPECT_EQ(rd32(c, p + 20), 1u);
            ret(c, 0x102);  // slot 2, read back by its low byte
        });
        main_fake(dll_main_calls.MOVIE_GetStat, next, "MOVIE_GetStat", [this](EeCtx* c) {
            // The status is asked for with 2, the low byte of the 0x102 that MOVIE_PlayStart
            // returned, while MOVIE_Stop below takes the whole value.
            EXPECT_EQ(arg(c, 0), 2u);
            u32 s = movie_rest;
            if (!movie.empty()) s = movie.front(), movie.pop_front();
            ret(c, s);
        });
        main_fake(dll_main_calls.MOVIE_Stop, next, "MOVIE_Stop", [this](EeCtx* c) {
            EXPECT_EQ(arg(c, 0), 0x102u);
            // Scripted states left in the queue would make a stopped movie still look as if it
            // were playing, so both the queue and the resting answer are replaced.
            movie.clear();
            movie_rest = 0;
            ret(c, 0);
        });
        main_fake(dll_main_calls.EvtSetHensu, next, "EvtSetHensu",
                  [this](EeCtx* c) { hensu.push_back({arg(c, 0), arg(c, 1)}), ret(c, 0); });
        answer(L.TITLE_SetupImages, [](EeCtx* c) { ret(c, 0); });
        answer(L.TITLE_ReleaseImages, [](EeCtx* c) { ret(c, 0); });
        answer_value(L.MCK_StartMcCheck, 0);
        // The card check reports its end at the first question, so it adds no wait to the
        // first-start path.
        answer_value(L.MCK_McCheckIsEnd, 1);
        answer_value(L.SL_StartGameDataLoad, 0);
        answer_value(L.SL_GameDataLoadPadOn, 0);
        // The state is read at each call through `this`; answer_value is given one fixed number
        // instead, which suits the rows no test needs to change.
        answer(L.SL_GetGameDataLoadStat, [this](EeCtx* c) { ret(c, load_stat); });
        answer_value(L.SL_EndGameDataLoad, 0);
        answer_value(L.GLB_InitGlbData, 0);
        answer_value(L.GLB_LoadGlbData, 0);
        answer(L.GLB_CheckEndLoadGlbData, [this](EeCtx* c) { ret(c, glb_done); });
        answer_value(L.GLB_StartGameData, 0);
        answer(L.INPUTCHARANAME_Start, [](EeCtx* c) {
            EXPECT_EQ(arg<u8>(c, 0), 0);
            ret(c, 0);
        });
        answer(L.INPUTCHARANAME_IsEnd, [this](EeCtx* c) { ret(c, name_stat); });
    }
    void TearDown() override {
        // The call table is global, so the made-up addresses must be taken out again or they would
        // reach later tests. Tests that loop over cases call TearDown and SetUp themselves, but
        // the members keep their values across that and have to be reset by hand.
        dll_main_calls = dll_main_call_defaults;
        rt_fatal_notice = nullptr;
        TitleFixture::TearDown();
    }

    u32 title_rec() { return tasks.empty() ? 0 : tasks[0].rec; }
    // Meaningful only after a title has been started; with an empty task list this gives 0x80,
    // which is no task's work.
    u32 work() { return title_rec() + 0x80; }
    u32 step() { return W::step.get(c, work()); }
    u32 cursor() { return W::cursor.get(c, work()); }
    bool title_alive() { return !tasks.empty() && tasks[0].alive; }
    // A picture counts as shown when bit 0 of the halfword at +8 of its primitive is set.
    bool shown(s32 n) { return (rd16(c, prim_at(n) + 8) & 1) != 0; }

    void start(u32 flag) {
        call(c, 0, at(L.TITLE_StartTitle), flag);
        // Moves past the frame the title was registered in. Otherwise its `born` would equal
        // frame_no and the first frame() would skip it.
        frame_no++;
    }
    // One frame: the pad words, then every task registered before this
    // frame and not deleted, the newest first.
    void frame(u16 trg = 0, u16 rep = 0) {
        // Both pad words are rewritten every frame, so a press lasts one frame unless the caller
        // passes it again.
        SYS_PadTrg.set(c, 0, trg);
        SYS_PadRep.set(c, 0, rep);
        // Walks by index because a running task may register another, which can move the vector's
        // storage. A task added on the way lands behind the index and waits for the next frame.
        for (size_t i = tasks.size(); i-- > 0;) {
            if (!tasks[i].alive || tasks[i].born >= frame_no) continue;
            call(c, 0, tasks[i].entry, tasks[i].rec);
        }
        frame_no++;
    }
    // Frames until the title task's step is `s` at the start of a frame.
    void until(u32 s, int max = 2000) {
        // Frames run without any pad input. The loop also ends when the title dies or `max` runs
        // out, and the assertion then reports the step reached. A failed ASSERT returns from this
        // helper only; the calling test goes on.
        for (int i = 0; i < max && title_alive() && step() != s; i++) frame();
        ASSERT_EQ(step(), s);
    }
    // The title picture after a return start, and the menu on `line`.
    void to_title() {
        // Flag 1 takes the short way, steps 0, 1, 2, 10, 11, past the card check and the logos.
        start(1);
        until(11);
    }
    void to_menu(u32 line) {
        to_title();
        frame(START);
        ASSERT_EQ(step(), 16u);
        // The line is set directly instead of by a direction press, so no cursor sound is recorded
        // on the way.
        W::cursor.set(c, work(), line);
    }
    void to_movie() {
        to_menu(1);
        frame(CROSS);
        until(25);
        // Step 25 waits for the data load. With glb_done set, one frame leads to the name entry at
        // 19, and name_stat 1 then lets the title go on to the movie at 21.
        glb_done = 1;
        frame();
        name_stat = 1;
        until(21);
    }
};

// The steps each frame starts in, repeats dropped, along each path.
TEST_F(TitleTask, StepPaths) {
    // `flag` goes to TITLE_StartTitle, `cursor` is the menu line confirmed in step 16, and `steps`
    // is the expected order with repeated frames folded into one.
    struct Path {
        const char* name;
        u32 flag, cursor;
        std::vector<u32> steps;
    };
    // Step 23 is shared: it comes up before each of the three logos' hold steps 4, 6 and 8, so the
    // same number is followed by a different step each time.
    const Path paths[] = {
        {"first start", 0, 0, {0, 1, 2, 3, 23, 4, 5, 23, 6, 7, 23, 8, 9, 10, 11}},
        {"return to the title", 1, 0, {0, 1, 2, 10, 11}},
        {"attract loop, cut short", 1, 0, {0, 1, 2, 10, 11, 12, 13, 14, 15, 10, 11}},
        {"load", 1, 0, {0, 1, 2, 10, 11, 16, 17, 18, 24}},
        {"new game", 1, 1, {0, 1, 2, 10, 11, 16, 17, 25, 19, 20, 21, 22, 24}},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        TearDown();
        tasks.clear();
        log.clear();
        hensu.clear();
        movie.clear();
        movie_rest = 1;
        SetUp();
        // Along every path the first request is refused once and the read then stays busy for two
        // checks, so the retry and the wait are covered as well.
        regist = {-1};  // one refused request: the read is asked for again
        read_end = {0, 0};
        load_stat = 0, name_stat = 0, glb_done = 0;
        start(p.flag);
        // A path ending in the title picture stops at its last visit.
        bool waits = p.steps.back() == 11;
        // The attract path passes through 11 twice, so the run must stop at the second visit,
        // while the paths that visit it once stop at the first.
        int elevens = (int)std::count(p.steps.begin(), p.steps.end(), 11u), seen11 = 0;
        std::vector<u32> seen;
        for (int f = 0; f < 3000 && title_alive(); f++) {
            u32 s = step();
            if (seen.empty() || seen.back() != s) {
                seen.push_back(s);
                if (s == 11) seen11++;
            }
            // Leaves before running the frame. If it went on, the title picture would time out
            // into the attract movie and add step 12 to the list.
            if (waits && seen11 == elevens) break;
            u16 trg = 0;
            // Start opens the menu only on paths that go beyond the title picture. The attract
            // path must be left alone here, and gets its Start in step 13.
            if (s == 11 && !waits) trg = START;
            if (s == 13) trg = START;
            // The line is forced in the same frame as the confirming press, so the choice does not
            // depend on where the cursor stood.
            if (s == 16) trg = CROSS, W::cursor.set(c, work(), p.cursor);
            if (s == 18) load_stat = 1;
            if (s == 25) glb_done = 1;
            if (s == 19) name_stat = 1;
            if (s == 21) movie = {1, 1}, movie_rest = 1;
            if (s == 22) movie_rest = 3;
            frame(trg);
            // One frame with the movie playing, then Start cuts it short. This extra frame is not
            // recorded itself; the step it leads to is seen at the loop's next turn.
            if (s == 21 && step() == 21) frame(START);
        }
        EXPECT_EQ(seen, p.steps);
        // One scene per run, even on the attract path, which comes back to step 10 without
        // building it again.
        EXPECT_EQ(std::count(log.begin(), log.end(), "B3D_MakeSceneSpace"), 1);
        EXPECT_EQ(row_calls(L.MCK_StartMcCheck).size(), p.flag ? 0u : 1u);
        if (p.flag) {
            EXPECT_FALSE(shown(1509) || shown(1510) || shown(1511));
        }
        if (!waits) {
            EXPECT_FALSE(title_alive());
            EXPECT_EQ(rd32(c, at(L.TitleTaskHandle)), 0u);
            EXPECT_EQ(row_calls(L.TITLE_ReleaseImages).size(), 1u);
            EXPECT_EQ(call<s32>(c, 0, at(L.TITLE_TitleIsEnd)), 1);
        }
    }
}

TEST_F(TitleTask, StartAndEnd) {
    EXPECT_EQ(call<s32>(c, 0, at(L.TITLE_TitleIsEnd)), 1);
    // The end check just made also sets the reset flag and so is in the log; it must go before the
    // start's own calls are compared.
    log.clear();
    call(c, 0, at(L.TITLE_StartTitle), 0x101u);  // a byte: 1
    auto reg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ((u32)reg[0].a[0], at(L.TITLE_TitleTask));
    EXPECT_EQ(reg[0].a[1], 40u);
    EXPECT_EQ(reg[0].a[2], 255u);
    EXPECT_EQ(rd32(c, at(L.TitleTaskHandle)), RECS);
    u32 w = work();
    EXPECT_EQ(W::step.get(c, w), 0u);
    EXPECT_EQ(W::frames.get(c, w), 0);
    EXPECT_EQ(W::cursor.get(c, w), 0u);
    EXPECT_EQ(W::quick.get(c, w), 1);
    EXPECT_EQ(W::newGame.get(c, w), 0);
    EXPECT_EQ(log, std::vector<std::string>{"SYS_SetValResetKyokaFlag"});
    EXPECT_EQ(calls.back().a[0], 0u);
    EXPECT_EQ(call<s32>(c, 0, at(L.TITLE_TitleIsEnd)), 0);
    // Clearing the handle by hand is enough to make the end check answer 1, although the task
    // itself was not deleted.
    wr32(c, at(L.TitleTaskHandle), 0);
    EXPECT_EQ(call<s32>(c, 0, at(L.TITLE_TitleIsEnd)), 1);
    EXPECT_EQ(calls.back().a[0], 1u);  // the soft reset allowed again
}

TEST_F(TitleTask, SceneAndCamera) {
    start(0);
    frame();
    EXPECT_EQ(::B3DCamera::scene.get(c, CAM), 0);
    EXPECT_EQ(::B3DCamera::targetTexture.get(c, CAM), -1);
    EXPECT_EQ(::B3DCamera::flags.get(c, CAM) & 7, 7);
    EXPECT_EQ(::B3DCamera::anim.get(c, CAM), -1);
    EXPECT_EQ(::B3DCamera::nearClip.get(c, CAM), 1.0f);
    EXPECT_EQ(::B3DCamera::farClip.get(c, CAM), 1000.0f);
    // The tangent of a 10 degree half angle, about 0.1763, with the height a 4:3 share of it,
    // about 0.1322. The comparisons are exact, so the tangent must be rounded to float before the
    // division.
    float vx = (float)std::tan(0.1745329350233078);
    EXPECT_EQ(::B3DCamera::viewWindowX.get(c, CAM), vx);
    EXPECT_EQ(::B3DCamera::viewWindowY.get(c, CAM), vx / 1.3333334f);
    auto q = calls_to(dll_main_calls.B3D_QuatConvertToMatrix.addr);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ((u32)q[0].a[0], MATRIX);
    EXPECT_EQ(q[0].f[0], 0.0f);
    EXPECT_EQ(q[0].f[1], -1.0f);
    EXPECT_EQ(q[0].f[2], 0.0f);
    EXPECT_EQ(q[0].f[3], 0.0f);
    EXPECT_EQ(ld<float>(c, MATRIX + 56), 12.0f);
    auto scene = calls_to(dll_main_calls.B3D_MakeSceneSpace.addr);
    ASSERT_EQ(scene.size(), 1u);
    // The fake kept only the vectors' addresses; their values are read from memory here, after the
    // frame has ended.
    EXPECT_EQ(ld<float>(c, (u32)scene[0].a[0]), 500.0f);
    EXPECT_EQ(ld<float>(c, (u32)scene[0].a[1] + 8), -500.0f);
    EXPECT_EQ(scene[0].a[2], 0u);
}

// Start in a logo's fade-in does nothing; in the first frame of the hold it
// starts the fade-out at once.
TEST_F(TitleTask, StartCutsALogoOnlyOnceItIsIn) {
    start(0);
    until(23);
    int fading = 0;
    while (step() == 23) frame(START), fading++;
    // Start was held down in each of the 17 frames and none of them was cut.
    EXPECT_EQ(fading, 17);
    EXPECT_EQ(step(), 4u);
    EXPECT_TRUE(shown(1509));
    frame(START);
    EXPECT_EQ(step(), 5u);
    // The press and the fade-out's first count fall in the same frame, so the counter already
    // stands at 1.
    EXPECT_EQ(W::frames.get(c, work()), 1);
    until(23);
    EXPECT_FALSE(shown(1509));
    EXPECT_TRUE(shown(1510));
}

// D-pad, L3 and R3 neither open the menu nor hold off the attract movie.
TEST_F(TitleTask, DirectionsAndStickButtonsIgnoredOnTheTitle) {
    to_title();
    // The mask 0xF600 holds the four directions and the two stick buttons but not Start, 0x0800.
    // It is given as both pressed and repeating in every frame, the strongest input that must
    // still be ignored.
    int frames = 0;
    while (step() == 11 && frames < 1000) frame(0xF600, 0xF600), frames++;
    EXPECT_EQ(frames, 529);  // the frame that ended the fade-in counted the first
    EXPECT_EQ(step(), 12u);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 253u), 0);
}

TEST_F(TitleTask, MenuWrapsOnlyOnAFreshPress) {
    // `trg` holds the newly pressed buttons and `rep` the repeating ones. A repeat without a fresh
    // press must not carry the cursor over either end of the two-line menu.
    struct Move {
        u32 from;
        u16 trg, rep;
        u32 to;
        bool sound;
    };
    const Move moves[] = {
        {1, UP, UP, 0, true},  {0, 0, UP, 0, false},      {0, UP, UP, 1, true},      // Up: held stops at 0
        {0, DOWN, DOWN, 1, true}, {1, 0, DOWN, 1, false}, {1, DOWN, DOWN, 0, true},  // Down: held stops at 1
        {0, 0, UP | DOWN, 0, false},                                                   // Up tested first
        {1, UP, UP | DOWN, 0, true}, {0, START | 0x0F, 0, 0, false},
    };
    to_menu(0);
    for (const Move& m : moves) {
        // Each row starts from its own line, so no row depends on the result of the one before.
        W::cursor.set(c, work(), m.from);
        sounds.clear();
        frame(m.trg, m.rep);
        EXPECT_EQ(cursor(), m.to) << m.from << " " << m.trg << " " << m.rep;
        EXPECT_EQ(sounds, m.sound ? std::vector<u32>{252} : std::vector<u32>{}) << m.from << " " << m.trg;
        EXPECT_EQ(step(), 16u);
        bool line0 = m.to == 0;
        for (s32 n : {1515, 1516, 1517, 1522}) EXPECT_EQ(shown(n), line0) << n;
        for (s32 n : {1518, 1519, 1520, 1521}) EXPECT_EQ(shown(n), !line0) << n;
    }
    sounds.clear();
    frame(CROSS);
    EXPECT_EQ(sounds, std::vector<u32>{253});
    EXPECT_EQ(step(), 17u);
}

// Leaving the load screen without a game shows the menu on line 0; leaving
// the name entry without a name shows it on line 1.
TEST_F(TitleTask, BackToTheMenuKeepsTheLine) {
    for (u32 line : {0u, 1u}) {
        SCOPED_TRACE(line);
        TearDown();
        tasks.clear();
        log.clear();
        SetUp();
        load_stat = name_stat = glb_done = 0;
        to_menu(line);
        frame(CROSS);
        until(line == 0 ? 18 : 25);
        glb_done = 1;
        if (line == 1) until(19);
        for (s32 n = 1512; n <= 1522; n++) EXPECT_FALSE(shown(n)) << n;
        // Cleared here so that the counts below cover the single frame that leaves the sub-screen.
        log.clear();
        (line == 0 ? load_stat : name_stat) = 2;
        frame();
        (line == 0 ? load_stat : name_stat) = 0;
        EXPECT_EQ(step(), 23u);
        EXPECT_EQ(std::count(log.begin(), log.end(), "SYS_SetValResetKyokaFlag"), line == 0 ? 1 : 0);
        EXPECT_EQ(row_calls(L.SL_EndGameDataLoad).size(), line == 0 ? 1u : 0u);
        until(16);
        EXPECT_EQ(cursor(), line);
        EXPECT_TRUE(shown(1512));
        for (s32 n : {1515, 1516, 1517, 1522}) EXPECT_EQ(shown(n), line == 0) << n;
        for (s32 n : {1518, 1519, 1520, 1521}) EXPECT_EQ(shown(n), line == 1) << n;
        EXPECT_TRUE(title_alive());
        EXPECT_TRUE(stops.empty());  // the title music plays on
    }
}

// A new game's data is set up before the name entry opens and not touched
// after it, so the entered name is kept.
TEST_F(TitleTask, NewGameDataBeforeTheName) {
    to_menu(1);
    frame(CROSS);
    until(17);
    size_t from = calls.size();
    until(25);
    // With glb_done still 0 the load check is polled again in each of these frames, and the title
    // must not move on.
    for (int i = 0; i < 3; i++) frame();
    EXPECT_EQ(step(), 25u);
    glb_done = 1;
    frame();
    EXPECT_EQ(step(), 19u);
    name_stat = 1;
    until(21);
    movie_rest = 3;
    until(24);
    frame();
    const Off* rows[] = {&L.GLB_InitGlbData, &L.GLB_LoadGlbData, &L.GLB_CheckEndLoadGlbData, &L.GLB_StartGameData,
                         &L.INPUTCHARANAME_Start};
    // Only neighbouring repeats are folded. The polling shrinks to one entry, but a set-up call
    // made after the name entry opened would show up as an extra one and fail the comparison.
    std::vector<std::string> order;
    for (size_t i = from; i < calls.size(); i++)
        for (const Off* r : rows)
            if (calls[i].addr == at(*r) && (order.empty() || order.back() != r->name)) order.push_back(r->name);
    EXPECT_EQ(order, (std::vector<std::string>{"GLB_InitGlbData", "GLB_LoadGlbData", "GLB_CheckEndLoadGlbData",
                                               "GLB_StartGameData", "INPUTCHARANAME_Start"}));
    EXPECT_EQ(stops, std::vector<u32>{41});
    EXPECT_FALSE(title_alive());
}

// The new game's values, set when the movie ends, even when Start is pressed
// in the very frame it ends, and when Start cuts it short.
TEST_F(TitleTask, NewGameValuesAtTheMovieEnd) {
    struct Case {
        const char* name;
        u32 stat;
        u16 trg;
    };
    for (Case k : {Case{"ends", 3, 0}, Case{"ends with Start", 3, START}, Case{"ends as 4", 4, 0},
                   Case{"cut short", 1, START}}) {
        SCOPED_TRACE(k.name);
        TearDown();
        tasks.clear();
        hensu.clear();
        movie.clear();
        movie_rest = 1;
        SetUp();
        load_stat = name_stat = glb_done = 0;
        to_movie();
        // The three values start different from the expected ones, so a match proves that they
        // were written when the movie ended.
        GlbMapNo.set(c, 1);
        GAME_ModeNext.set(c, 0);
        GlbMapEntryNo.set(c, 0);
        movie_rest = k.stat;
        frame(k.trg);
        // Some endings pass through step 22 and take one frame more; the others are already at 24.
        if (step() == 22) frame();
        EXPECT_EQ(step(), 24u);
        frame();
        EXPECT_FALSE(title_alive());
        EXPECT_EQ(GlbMapNo.get(c), 722);
        EXPECT_EQ(GAME_ModeNext.get(c), 4);
        EXPECT_EQ(GlbMapEntryNo.get(c), 0xFFFE);
        ASSERT_GE(hensu.size(), 2u);
        EXPECT_EQ(hensu[0], (std::pair<u32, u32>{6, 0}));
        EXPECT_EQ(hensu[1], (std::pair<u32, u32>{22, 0}));
    }
}

// A movie that never reaches its end keeps the title waiting; a loaded game
// leaves no new-game values behind.
TEST_F(TitleTask, LoadedGameSetsTheSoundNotTheNewGame) {
    to_menu(0);
    frame(CROSS);
    until(18);
    // The sound mode must arrive as DISC_SetChannel's argument, and map number 33 stands for the
    // loaded game's place, which must survive the title's end.
    GlbSoundMode.set(c, 1);
    GlbMapNo.set(c, 33);
    load_stat = 1;
    frame();
    EXPECT_EQ(step(), 24u);
    auto ch = calls_to(dll_main_calls.DISC_SetChannel.addr);
    ASSERT_EQ(ch.size(), 1u);
    EXPECT_EQ(ch[0].a[0], 1u);
    EXPECT_EQ(stops, std::vector<u32>{41});
    frame();
    EXPECT_FALSE(title_alive());
    EXPECT_EQ(GlbMapNo.get(c), 33);
    EXPECT_TRUE(hensu.empty());
    for (const char* n : {"B3D_DelScene", "B3D_DelCamera"})
        EXPECT_EQ(std::count(log.begin(), log.end(), n), 1) << n;
}

// A failed read of the picture file stops the game naming the file instead
// of leaving a black screen waiting for ever.
TEST_F(TitleTask, PictureFileReadErrorsStop) {
    struct Case {
        std::deque<s32> regist, read_end;
    };
    // A failed request, a read failing at its first check, and a read that is busy once before it
    // fails. -1 is fatal from the end check, though from the request it only means asking again.
    for (const Case& k : {Case{{-2}, {}}, Case{{0}, {-1}}, Case{{0}, {0, -2}}}) {
        TearDown();
        tasks.clear();
        SetUp();
        regist = k.regist;
        read_end = k.read_end;
        start(0);
        try {
            for (int i = 0; i < 5; i++) frame();
            // Reached only when five frames went by without the fatal notice being raised.
            ADD_FAILURE() << "no stop";
        } catch (const FatalStop& stop) {
            EXPECT_NE(std::string(stop.what()).find("25752"), std::string::npos) << stop.what();
        }
    }
}
}  // namespace
