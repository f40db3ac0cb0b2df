// The top-level game task against fakes: the boot states with their waits,
// the refused read, mode switching through the call slots with the mode
// exchange and the end checks, the boot mode's texture pairs, and the
// play-time count.
#include "tests/game/main/core/core_calls_fixture.h"
// (after the fixture)
#include "game/main/core/game_boot.h"
#include "game/main/core/game_main.h"
#include "game/main/core/sys_dll.h"
#include "game/main/core/sys_task.h"

namespace {

using W = GAME_MainWork;
constexpr u32 OVL = 0x00E00000;  // where the fake overlay functions lie

// The task under test is the real GAME_Main, registered once per test. Its state byte and the
// current overlay number live in the task's work block, which tests read and overwrite directly to
// start from a chosen state.
class GameMainTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        for (const char* n : {"SYS_InitTask", "SYS_InitDLL", "SYS_AllocDLLBuf", "SYS_FreeDLLBuf",
                              "GAME_PlayTimeCountStop"})
            forward(n);
        call(c, 0, main_calls.SYS_InitTask);
        call(c, 0, main_calls.SYS_InitDLL);
        // Registration has to follow the two init calls, since it takes a record from the task
        // list they set up. The record address is what GAME_Main receives, and the work address is
        // kept because later checks use offsets into it.
        rec = call<u32>(c, 0, SYS_RgstTask, addr_of::GAME_Main, 64u, 255u);
        work = SYS_TaskRec::work.get(c, rec);
        // Each call slot points at a fake overlay function of its own.
        for (u32 i = 0; i < std::size(SLOTS); i++) {
            // Slots are told apart by target address, as every fake carries the same name
            // "overlay". Slot i leads to OVL + 8 * i, so 0x10088C, at index 11, calls 0x00E00058.
            put_jal(SLOTS[i], OVL + 8 * i);
            fake(OVL + 8 * i, {}, "overlay");
        }
        answer("SYS_GetDLLFileSize", 0x800);
        // Drops whatever the setup itself recorded, so that index 0 in a test is the first call
        // the test caused.
        calls.clear();
    }
    // One step of the game task and nothing else. The overlay manager and the vertical-blank count
    // stand still unless the test moves them itself.
    void frame() { call(c, 0, GAME_Main, rec); }
    u8 stat() { return W::stat.get(c, work); }
    void slot_answers(u32 slot, u32 v) {
        for (u32 i = 0; i < std::size(SLOTS); i++)
            if (SLOTS[i] == slot) fake(OVL + 8 * i, [v](EeCtx* c) { ret(c, v); });
    }
    // A slot missing from SLOTS gives an empty list, just like a slot that was never called. Add a
    // new slot to the table before checking that it has no calls.
    std::vector<FakeCall> slot_calls(u32 slot) {
        for (u32 i = 0; i < std::size(SLOTS); i++)
            if (SLOTS[i] == slot) return calls_to(OVL + 8 * i);
        return {};
    }
    static constexpr u32 SLOTS[19] = {0x1006E0, 0x1006E8, 0x1006FC, 0x10070C, 0x100718, 0x10078C, 0x1007A8,
                                      0x10080C, 0x100820, 0x10084C, 0x100860, 0x10088C, 0x1008A0, 0x1008CC,
                                      0x1008E0, 0x10090C, 0x100920, 0x100958, 0x10096C};
    u32 rec = 0, work = 0;
};

TEST_F(GameMainTest, BootStatesWaitForEachLoad) {
    on("sceCdReadClock", [this](EeCtx* c) {
        // The clock fields are BCD: second 59, minute 34, hour 23, a pad byte, day 31, month 12,
        // year 99, after the leading status byte.
        put(arg(c, 0), {0, 0x59, 0x34, 0x23, 0, 0x31, 0x12, 0x99});
        ret(c, 1);
    });
    // These values start dirty so that the checks after the first frame prove state 0 cleared
    // them.
    GAME_PlayTimeFlag.set(c, 1);
    GAME_PlayTimeRest.set(c, 33);
    SYS_ResetKyokaFlag.set(c, 1);
    GAME_ModeNow.set(c, 4);
    GAME_ModeNext.set(c, 5);
    GAME_ModeDllTbl.set(c, 0, 77);
    frame();
    EXPECT_EQ(stat(), 1);
    EXPECT_EQ(SYS_ResetKyokaFlag.get(c), 0u);
    EXPECT_EQ(GAME_ModeNow.get(c), 0u);
    EXPECT_EQ(GAME_ModeNext.get(c), 0u);
    // The seed takes the BCD bytes undecoded. 0x59 << 26 loses its bit 6 in 32 bits, and the
    // fields overlap: hour 0x23 << 15 reaches bit 20, the lowest bit of the minute. The parts must
    // therefore be joined with OR; adding them would give another seed.
    u32 seed = (0x59u << 26) | (0x34u << 20) | (0x23u << 15) | (0x31u << 10) | (0x12u << 6) | (0x99u & 0x3F);
    EXPECT_EQ((u32)calls_of("RND_Randomize")[0].a[0], seed);
    EXPECT_EQ(calls_of("SWEF_SwEffectReset").size(), 1u);
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(ld<u8>(c, 0x285308 + i), 0xFF);
    for (u32 i = 0; i < GAME_HANDLES; i++) EXPECT_EQ(GAME_HandleTbl.get(c, i), 0xFFFFFFFFu);
    EXPECT_EQ(GAME_PlayTimeFlag.get(c), 0u);
    EXPECT_EQ(GAME_PlayTimeRest.get(c), 0u);

    // Each wait holds its state until its answer comes.
    answer("SNDDRV_RegistSndData_SYS", 1);
    // Here 0 is the answer that moves on and 1 repeats the request next frame, the reverse of the
    // end checks below.
    frame();
    EXPECT_EQ(stat(), 1);
    answer("SNDDRV_RegistSndData_SYS", 0);
    frame();
    EXPECT_EQ(stat(), 2);
    EXPECT_EQ(calls_of("SNDDRV_RegistSndData_SYS")[0].a[0], 318u);
    frame();
    EXPECT_EQ(stat(), 2);
    answer("SNDDRV_RegistEndChk", 1);
    frame();
    EXPECT_EQ(stat(), 3);
    answer("_DISC_RegistReadFile", -1);  // no free request: again next frame
    frame();
    EXPECT_EQ(stat(), 3);
    // The low byte 0xF6 is 246, or -10 when sign-extended, which is the handle the end check must
    // be polled with. The upper bits of 0x1F6 must not reach it.
    answer("_DISC_RegistReadFile", 0x1F6);  // the low byte, sign-extended, is polled
    frame();
    EXPECT_EQ(stat(), 4);
    auto read = calls_of("_DISC_RegistReadFile").back();
    EXPECT_EQ(read.a[0], 11u);
    EXPECT_EQ(read.a[1], 4u);
    // The overlay file table is read into the task's own work block, and the same address goes to
    // SYS_MakeDLLFileInfo once the read has ended.
    EXPECT_EQ((u32)read.a[2], work + 8);
    frame();
    EXPECT_EQ(stat(), 4);
    answer("DISC_ReadEndChk", 1);
    frame();
    EXPECT_EQ(stat(), 5);
    EXPECT_EQ((s32)calls_of("DISC_ReadEndChk").back().a[0], -10);
    EXPECT_EQ((u32)calls_of("SYS_MakeDLLFileInfo")[0].a[0], work + 8);
    calls.clear();
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"LDBN_TaskStart", "LDBN_SetBone", "LDVREK_Init", "LDBA_Init",
                                                 "LDBE_Init"}));
    EXPECT_EQ(calls_of("LDBN_TaskStart")[0].a[0], 255u);
    EXPECT_EQ(calls_of("LDBN_SetBone")[0].a[0], 1u);
    frame();
    EXPECT_EQ(stat(), 6);
    answer("LDBN_IsEnd", 1);
    frame();
    EXPECT_EQ(stat(), 7);
    EXPECT_EQ(calls_of("LDBN_TaskClose").size(), 1u);
    frame();
    EXPECT_EQ(stat(), 8);
    EXPECT_EQ(calls_of("FONT_LoadStart").size(), 1u);
    frame();
    EXPECT_EQ(stat(), 8);
    // An answer of 2 ends the wait too, so the state does not insist on exactly 1.
    answer("FONT_IsEndLoad", 2);
    // A stale next mode must not survive: leaving state 8 selects mode 0, whose overlay number 77
    // comes from GAME_ModeDllTbl entry 0.
    GAME_ModeNext.set(c, 3);
    frame();
    EXPECT_EQ(stat(), 9);
    EXPECT_EQ(GAME_ModeNext.get(c), 0u);
    EXPECT_EQ(W::dllNo.get(c, work), 77u);
}

TEST_F(GameMainTest, ARefusedOverlayTableReadStops) {
    W::stat.set(c, work, 3);
    // Unlike -1, which keeps state 3 for another try, -2 ends the run through GameStop with a
    // message on stderr.
    answer("_DISC_RegistReadFile", -2);
    ::testing::internal::CaptureStderr();
    bool stopped = false;
    try {
        frame();
    } catch (const GameStop&) {
        stopped = true;
    }
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(stopped);
    EXPECT_NE(log.find("the read queue refused the overlay file table"), std::string::npos) << log;
}

// A mode of kind 15..19: its overlay requested, linked, started with the
// modes exchanged, polled from the next frame on, left with the next one.
TEST_F(GameMainTest, ModeSwitchingThroughTheCallSlots) {
    answer("_DISC_RegistReadFile", 0);
    answer("DISC_ReadEndChk", 1);
    GAME_ModeDllTbl.set(c, 2, 40);
    GAME_ModeDllTbl.set(c, 6, 41);
    GAME_ModeStatTbl.set(c, 2, 16);
    GAME_ModeNow.set(c, 6);
    GAME_ModeNext.set(c, 2);
    W::stat.set(c, work, 9);
    // State 9 requests the overlay already named in dllNo. It is set by hand here because the test
    // skips the state that would have chosen it.
    W::dllNo.set(c, work, 40);
    frame();
    EXPECT_EQ(stat(), 10);
    // The manager needs two passes, one to queue the read and one to find it ended and link. State
    // 10 holds until the second, then takes 16 from GAME_ModeStatTbl entry 2.
    call(c, 0, SYS_DLLMain);  // read queued
    frame();
    EXPECT_EQ(stat(), 10);
    call(c, 0, SYS_DLLMain);  // linked
    frame();
    EXPECT_EQ(stat(), 16);
    frame();  // the start call; no end check in the same frame
    EXPECT_EQ(stat(), 23);
    EXPECT_EQ(GAME_ModeNow.get(c), 2u);
    // The exchange leaves the mode just left as the next one. An overlay that writes no choice of
    // its own therefore returns to mode 6, and so to overlay 41.
    EXPECT_EQ(GAME_ModeNext.get(c), 6u);
    EXPECT_EQ(slot_calls(0x10088C).size(), 1u);
    EXPECT_EQ(slot_calls(0x1008A0).size(), 0u);
    slot_answers(0x1008A0, 1);  // states 22 to 24 end on 0
    frame();
    EXPECT_EQ(stat(), 23);
    slot_answers(0x1008A0, 0);
    frame();  // the mode ends without choosing: back to mode 6's overlay
    EXPECT_EQ(stat(), 9);
    EXPECT_EQ(W::dllNo.get(c, work), 41u);
    u32 top = SYS_DllUseTop.get(c);
    EXPECT_EQ(SYS_DllRec::delFlag.get(c, top), 1u) << "the finished overlay is marked for unloading";
}

// Each kind has its own rule for leaving. States 20 and 21 leave on the nonzero results tried, 22
// and 24 on 0, 25 on 1 to 3, and 26 on 1 but not on 2. The result 0x102 fits the range of state 25
// only through its low byte, 2.
TEST_F(GameMainTest, EndChecksOfEachKind) {
    struct Case {
        u8 state;
        u32 slot;
        u32 result;
        bool leaves;
    } cases[] = {
        {21, 0x100820, 0, false}, {21, 0x100820, 5, true},   {22, 0x100860, 0, true},
        {22, 0x100860, 1, false}, {24, 0x1008E0, 0, true},   {25, 0x100920, 0, false},
        {25, 0x100920, 1, true},  {25, 0x100920, 3, true},   {25, 0x100920, 4, false},
        {25, 0x100920, 0x102, true}, {26, 0x10096C, 1, true}, {26, 0x10096C, 2, false},
        {20, 0x1007A8, 0, false}, {20, 0x1007A8, 1, true},
    };
    GAME_ModeDllTbl.set(c, 1, 50);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "state " << (int)k.state << " result " << k.result);
        call(c, 0, main_calls.SYS_InitDLL);
        // Every case starts from an emptied overlay list with one overlay registered, so that a
        // state which leaves has something to mark for unloading. The first argument is the
        // address of the file number, not the number itself.
        call(c, 0, SYS_RgstDLL, W::dllNo.at(work), 1u, 0u);
        W::stat.set(c, work, k.state);
        GAME_ModeNext.set(c, 1);
        GAME_PlayTimeFlag.set(c, 0);
        slot_answers(k.slot, k.result);
        frame();
        EXPECT_EQ(stat(), k.leaves ? 9 : k.state);
        EXPECT_EQ(W::dllNo.get(c, work), k.leaves ? 50u : 0u);
        // Only the title's end starts the play-time count.
        EXPECT_EQ(GAME_PlayTimeFlag.get(c), k.leaves && k.state == 20 ? 1u : 0u);
        // Back to 0, so that a following case that stays is seen to leave dllNo alone, and 50 can
        // only come from its own mode change.
        W::dllNo.set(c, work, 0);
    }
}

TEST_F(GameMainTest, TheBootModeAndTheTitleStart) {
    W::stat.set(c, work, 11);
    GAME_PlayTimeFlag.set(c, 1);
    frame();
    EXPECT_EQ(stat(), 12);
    EXPECT_EQ(SYS_VsyncVal.get(c), 2) << "a game frame every two vertical blanks";
    EXPECT_EQ(calls_of("B3D_VsyncCntSet")[0].a[0], 2u);
    EXPECT_EQ((u32)calls_of("EvtInit")[0].a[0], 0x2854A0u);
    EXPECT_EQ((u32)calls_of("EvtInit")[0].a[1], 0x1FFF5B4u);
    EXPECT_EQ(slot_calls(0x1006E0).size(), 1u);
    EXPECT_EQ(slot_calls(0x1006E8).size(), 1u);
    EXPECT_EQ(GAME_PlayTimeFlag.get(c), 0u);

    // Pairs 1 and 4 hold textures.
    for (u32 i = 0; i < GAME_HANDLES; i++) GAME_HandleTbl.set(c, i, 0xFFFFFFFFu);
    for (u32 i : {1u, 4u}) {
        // A texture pair is split over two places, the first handle in GAME_HandleTbl and the
        // second at the same index from GAME_TexPairSecond. Pair 1 holds 11 and 21, pair 4 holds
        // 14 and 24.
        GAME_HandleTbl.set(c, i, 10 + i);
        st<u32>(c, GAME_TexPairSecond + 4 * i, 20 + i);
    }
    frame();  // the end check answers 0
    EXPECT_EQ(stat(), 12);
    slot_answers(0x1006FC, 1);
    calls.clear();
    frame();
    EXPECT_EQ(stat(), 13);
    EXPECT_EQ(slot_calls(0x10070C).size(), 1u);
    ASSERT_EQ(slot_calls(0x100718).size(), 1u);
    EXPECT_EQ(slot_calls(0x100718)[0].a[0], 0u);
    std::vector<u32> freed;
    for (const FakeCall& k : calls_of("B3D_DelTexture")) freed.push_back((u32)k.a[0]);
    // Freed pair by pair, the first handle before the second. Entries of 0xFFFFFFFF are empty and
    // must not reach B3D_DelTexture.
    EXPECT_EQ(freed, (std::vector<u32>{11, 21, 14, 24}));
    for (u32 i = 0; i < 12; i++) EXPECT_EQ(GAME_HandleTbl.get(c, i), 0xFFFFFFFFu);

    // The title start receives the flag's old value, and 1 from then on.
    GAME_TitleFlag.set(c, 0);
    GAME_ModeNow.set(c, 0);
    GAME_ModeNext.set(c, 1);
    frame();
    EXPECT_EQ(stat(), 20);
    EXPECT_EQ(SYS_ResetKyokaFlag.get(c), 1u);
    EXPECT_EQ(GAME_ModeNow.get(c), 1u);
    EXPECT_EQ(GAME_ModeNext.get(c), 0u);
    EXPECT_EQ(slot_calls(0x10078C)[0].a[0], 0u);
    // Winding the state back to 13 starts the title a second time. The recorded calls are not
    // cleared in between, so index 1 is this second start.
    W::stat.set(c, work, 13);
    frame();
    EXPECT_EQ(slot_calls(0x10078C)[1].a[0], 1u);

    // Unknown states run no step, but the play time still counts.
    W::stat.set(c, work, 27);
    GAME_PlayTimeFlag.set(c, 1);
    GAME_PlayTimeLast.set(c, 0);
    SYS_VsyncCnt.set(c, 7);
    calls.clear();
    frame();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(GAME_PlayTimeRest.get(c), 7u);
}

// Each step adds now - last to the rest, and a rest above 60 gives up 60 for one second. From 600
// vertical blanks, one step makes one second and leaves 540. The subtraction is unsigned, so 0x10
// - 0xFFFFFFF0 is still 0x20.
TEST_F(GameMainTest, PlayTimeCount) {
    struct Case {
        const char* what;
        u8 flag, h, m, s;
        u32 rest, last, now;
        u8 wh, wm, ws;
        u32 wrest;
    } cases[] = {
        {"stopped", 0, 1, 2, 3, 100, 0, 500, 1, 2, 3, 100},
        {"60 vertical blanks are not yet a second", 1, 0, 0, 0, 0, 100, 160, 0, 0, 0, 60},
        {"61 are", 1, 0, 0, 0, 0, 100, 161, 0, 0, 1, 1},
        {"at most one second per step", 1, 0, 0, 0, 0, 0, 600, 0, 0, 1, 540},
        {"a minute", 1, 0, 4, 59, 60, 0, 2, 0, 5, 0, 2},
        {"an hour", 1, 7, 59, 59, 61, 0, 0, 8, 0, 0, 1},
        {"the counter wraps", 1, 0, 0, 0, 0, 0xFFFFFFF0u, 0x10, 0, 0, 0, 0x20},
        {"99:59 stops it", 1, 99, 59, 10, 200, 0, 100, 99, 59, 10, 200},
        {"99:58 does not", 1, 99, 58, 59, 100, 0, 0, 99, 59, 0, 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // State 27 has no step of its own, which leaves the play-time count as the only thing the
        // frame does.
        W::stat.set(c, work, 27);
        GAME_PlayTimeFlag.set(c, k.flag);
        GlbPlayHour.set(c, k.h);
        GlbPlayMin.set(c, k.m);
        GlbPlaySec.set(c, k.s);
        GAME_PlayTimeRest.set(c, k.rest);
        GAME_PlayTimeLast.set(c, k.last);
        SYS_VsyncCnt.set(c, (s32)k.now);
        frame();
        EXPECT_EQ(GlbPlayHour.get(c), k.wh);
        EXPECT_EQ(GlbPlayMin.get(c), k.wm);
        EXPECT_EQ(GlbPlaySec.get(c), k.ws);
        EXPECT_EQ(GAME_PlayTimeRest.get(c), k.wrest);
        // The last count is checked only where the rest moved, which leaves out the stopped count
        // and the one held at 99:59.
        if (k.flag && k.wrest != k.rest) {
            EXPECT_EQ(GAME_PlayTimeLast.get(c), k.now);
        }
    }

    // Two vertical blanks a frame: after the first second, one every 30 frames.
    GlbPlayHour.set(c, 0);
    GlbPlayMin.set(c, 0);
    GlbPlaySec.set(c, 0);
    GAME_PlayTimeRest.set(c, 0);
    // The counter must be set before the start call, which takes its starting point from it.
    SYS_VsyncCnt.set(c, 1000);
    call(c, 0, GAME_PlayTimeCountStart);
    EXPECT_EQ(GAME_PlayTimeFlag.get(c), 1u);
    EXPECT_EQ(GAME_PlayTimeStart.get(c), 1000u);
    std::vector<int> ticks;
    for (int f = 1; f <= 100; f++) {
        SYS_VsyncCnt.set(c, 1000 + 2 * f);
        u8 before = GlbPlaySec.get(c);
        frame();
        if (GlbPlaySec.get(c) != before) ticks.push_back(f);
    }
    // Frame 30 brings the rest to exactly 60, which is not enough; frame 31 makes 62, ticks and
    // leaves 2. With those 2 carried over, 30 more frames reach 62 again, hence 61 and 91.
    EXPECT_EQ(ticks, (std::vector<int>{31, 61, 91}));
}

}  // namespace
