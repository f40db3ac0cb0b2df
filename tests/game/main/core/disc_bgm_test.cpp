// The stream calls of the sound front over players that only hold a volume
// and a state the test sets: effect registration, the start's table volume,
// the fade records, the cross-fade's frame series and its restarts, and the
// soft reset of the disc layer with no stream and with two playing ones.
#include "support/game/main/lib/disc_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/disc.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/cri_adx.h"

namespace {

using S = DISC_StreamSlot;
using F = DISC_FadeRec;
using Q = DISC_ReadReq;
using W = DISC_XFadeWork;

constexpr u32 FILE_IDS = 0x3B3B90;
constexpr u16 MUSIC_A = 50, MUSIC_B = 51, NO_SOUND = 77;
constexpr s16 VOL_A = -100, VOL_B = -300;

struct Fade {
    s32 frames, amount, mode;
    bool operator==(const Fade&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Fade& f) {
    return o << "{" << f.frames << ", " << f.amount << ", " << f.mode << "}";
}

class DiscBgm : public DiscFixture {
protected:
    void SetUp() override {
        DiscFixture::SetUp();
        for (u32 i = 0; i < DISC_READ_REQS; i++) {
            Q::file.set(c, disc_req(i), DISC_FREE);
            Q::handle.set(c, disc_req(i), -1);
        }
        for (u32 i = 0; i < 252; i++) st<u16>(c, FILE_IDS + 2 * i, (u16)(1000 + i));
        st<u16>(c, FILE_IDS + 2 * 3, MUSIC_A);
        st<u16>(c, FILE_IDS + 2 * 9, MUSIC_B);
        DISC_VolumeTbl.set(c, 3, VOL_A);
        DISC_VolumeTbl.set(c, 9, VOL_B);
        call(c, 0, SYS_InitTask);
        call(c, 0, DISC_SoundInit);
    }
    u32 slot(u32 s) { return disc_slot(s); }
    u32 player(u32 s) { return S::player.get(c, slot(s)); }
    s32 vol(u32 s) { return call<s32>(c, 0, ADXT_GetOutVol, player(s)); }
    void set_vol(u32 s, s32 v) { call(c, 0, ADXT_SetOutVol, player(s), v); }
    // A slot whose stream plays (as the stream step leaves it).
    u32 playing(u16 file) {
        s32 s = call<s32>(c, 0, DISC_RegistBGM, file);
        EXPECT_GE(s, 0);
        S::state.set(c, slot((u32)s), DISC_ST_PLAY);
        cri_adx_test_set_state(player((u32)s), ADXT_STAT_PLAYING);
        return (u32)s;
    }
    Fade fade(u32 s) { return {F::frames.get(c, disc_fade(s)), F::amount.get(c, disc_fade(s)), F::mode.get(c, disc_fade(s))}; }
    u32 active_tasks() {
        u32 n = 0;
        for (u32 t = SYS_TaskUseTop.get(c); t != 0 && n < 50; t = SYS_TaskRec::next.get(c, t)) n += SYS_TaskRec::func.get(c, t) != 0;
        return n;
    }
};

TEST_F(DiscBgm, EffectsRegisterFromMemoryOrAnAddress) {
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistSE, MUSIC_A, 0u), -2) << "no data";
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistSE, MUSIC_A, 0xFFFFFFFFu), 0);
    EXPECT_EQ(S::source.get(c, slot(0)), DISC_SRC_FIFO);
    EXPECT_EQ(S::state.get(c, slot(0)), DISC_ST_REGIST);
    EXPECT_EQ(vol(0), VOL_A);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistSE, MUSIC_B, 0x500000u), 1);
    EXPECT_EQ(S::source.get(c, slot(1)), DISC_SRC_ADDR);
    EXPECT_EQ(S::data.get(c, slot(1)), 0x500000u);
    EXPECT_EQ(vol(1), VOL_B);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistSE, MUSIC_B, 0x500000u), -1) << "both slots taken";
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistSE, MUSIC_B, 0u), -1) << "no slot qualifies before the data is looked at";

    set_vol(0, -700);
    F::frames.set(c, disc_fade(0), 9);
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamStartBGM, 0u), 1);
    EXPECT_EQ(S::state.get(c, slot(0)), DISC_ST_START);
    EXPECT_EQ(vol(0), VOL_A);
    EXPECT_EQ(fade(0), (Fade{0, 0, 0}));
}

TEST_F(DiscBgm, FadeRecords) {
    u32 s = playing(MUSIC_A);
    // Fade-in: a start of -960 begins at -400; the step's size toward the target.
    struct In { s32 frames, start, level, cur; s32 want_vol; Fade want; } ins[] = {
        {10, -960, 1, 0, -400, {10, 30, 1}},    // to the table volume -100
        {0, -200, 1, 0, -200, {1, 100, 1}},     // 0 frames count as 1
        {4, -900, -500, 0, -400, {4, 37, 1}},   // level -500: halfway from -1000 to -100 = -550
        {5, 10, 0, -250, -250, {5, 30, 1}},     // a start above 0 takes the present volume
        {3, -401, 1, 0, -400, {3, 100, 1}},
        {3, -400, 1, 0, -400, {3, 100, 1}},
    };
    for (const In& k : ins) {
        F::frames.set(c, disc_fade(s), 0);
        set_vol(s, k.cur);
        EXPECT_EQ(call<s32>(c, 0, DISC_StreamFadeIn, s, k.frames, k.start, k.level), 0);
        EXPECT_EQ(vol(s), k.want_vol) << k.start;
        EXPECT_EQ(fade(s), k.want) << k.start << " " << k.level;
    }
    // A fade-in while a fade runs is refused and changes nothing.
    set_vol(s, -123);
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamFadeIn, s, 7, -960, 1), -1);
    EXPECT_EQ(vol(s), -123);
    EXPECT_EQ(fade(s), (Fade{3, 100, 1}));
    // A fade-out replaces it: the weighted distance over the frames.
    set_vol(s, 0);
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamFadeOut, s, 5, -960, 1), 0);
    EXPECT_EQ(fade(s), (Fade{5, 50, 3}));
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamFadeOut, s, 0, -30, 0), 0);
    EXPECT_EQ(fade(s), (Fade{1, 30, 2}));
    set_vol(s, -500);
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamFadeOut, s, 2, 5, 0), 0) << "a target above 0 is the table volume";
    EXPECT_EQ(fade(s), (Fade{2, 40, 2}));
    // Not playing: refused.
    s32 reg = call<s32>(c, 0, DISC_RegistBGM, MUSIC_B);
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamFadeOut, (u32)reg, 5, -960, 1), -1);
    EXPECT_EQ(fade((u32)reg), (Fade{0, 0, 0}));

    // Set levels: 0 is the table volume, -1000 below the player's floor.
    EXPECT_EQ(call<s32>(c, 0, DISC_SetVol, s, 0), 0);
    EXPECT_EQ(vol(s), VOL_A);
    EXPECT_EQ(call<s32>(c, 0, DISC_SetVol, s, -1000), 0);
    EXPECT_EQ(vol(s), DISC_VOL_MIN);
    S::number.set(c, slot((u32)reg), NO_SOUND);
    EXPECT_EQ(call<s32>(c, 0, DISC_SetVol, (u32)reg, 0), -1) << "a file without a sound number";
}

TEST_F(DiscBgm, TheDiscPassStepsOnlyFadesWithFramesLeft) {
    u32 s = playing(MUSIC_A);
    // A fade-in over -3 frames is stored as it is and never runs.
    ASSERT_EQ(call<s32>(c, 0, DISC_StreamFadeIn, s, -3, -300, 1), 0);
    for (int k = 0; k < 4; k++) call(c, 0, DISC_Main);
    EXPECT_EQ(vol(s), -300);
    EXPECT_EQ(fade(s).frames, -3);
    // One over 2 frames runs twice, up toward the table volume.
    F::frames.set(c, disc_fade(s), 0);
    ASSERT_EQ(call<s32>(c, 0, DISC_StreamFadeIn, s, 2, -300, 1), 0);
    call(c, 0, DISC_Main);
    s32 mid = vol(s);
    call(c, 0, DISC_Main);
    s32 end = vol(s);
    call(c, 0, DISC_Main);
    EXPECT_GT(mid, -300);
    EXPECT_GT(end, mid);
    EXPECT_EQ(vol(s), end);
    EXPECT_EQ(fade(s).frames, 0);
}

TEST_F(DiscBgm, SlotIndicesAreCheckedEverywhere) {
    EXPECT_THROW(call(c, 0, DISC_StreamStartBGM, 2u), GameStop);
    EXPECT_THROW(call(c, 0, DISC_StreamFadeIn, 2u, 5, 0, 0), GameStop);
    EXPECT_THROW(call(c, 0, DISC_StreamFadeOut, 0xFFFFFFFFu, 5, 0, 0), GameStop);
    EXPECT_THROW(call(c, 0, DISC_SetVol, 7u, 0), GameStop);
    // A cross-fade work whose slot word is damaged.
    playing(MUSIC_A);
    ASSERT_EQ(call<s32>(c, 0, DISC_CrossFadeBGM, MUSIC_B), 1);
    W::oldSlot.set(c, SYS_TaskRec::work.get(c, DISC_XFadeTaskWord.get(c)), 5);
    EXPECT_THROW(call(c, 0, SYS_TaskExec), GameStop);
}

TEST_F(DiscBgm, CrossFadeFrameSeries) {
    u32 old_s = playing(MUSIC_A);
    set_vol(old_s, 0);
    s32 s = call<s32>(c, 0, DISC_CrossFadeBGM, MUSIC_B);
    ASSERT_EQ(s, 1);
    EXPECT_EQ(S::state.get(c, slot(1)), DISC_ST_START);
    EXPECT_EQ(S::number.get(c, slot(1)), MUSIC_B);
    u32 task = DISC_XFadeTaskWord.get(c);
    ASSERT_NE(task, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, task), addr_of::DISC_XFadeTask);
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task), 255);
    for (s32 k = 1; k <= 50; k++) {
        EXPECT_EQ(DISC_XFadeTaskWord.get(c), task) << k;
        call(c, 0, SYS_TaskExec);
        ASSERT_EQ(vol(1), -500 + 10 * k) << k;
        ASSERT_EQ(vol(old_s), -2 * k) << k;
        if (k < 50) ASSERT_EQ(S::state.get(c, slot(old_s)), DISC_ST_PLAY) << k;
    }
    // The new music at the master volume: the old one is cut, the task gone.
    EXPECT_EQ(S::state.get(c, slot(old_s)), DISC_ST_STOPPED);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetStat, player(old_s)), ADXT_STAT_STOP);
    EXPECT_EQ(DISC_XFadeTaskWord.get(c), 0u);
    EXPECT_EQ(active_tasks(), 0u);
    EXPECT_EQ(call<s32>(c, 0, DISC_CrossFadeBGM, MUSIC_A), -1) << "both slots hold files";
    EXPECT_EQ(active_tasks(), 0u);
}

TEST_F(DiscBgm, ACrossFadeDuringAnotherStartsAfresh) {
    u32 a = playing(MUSIC_A);
    ASSERT_EQ(call<s32>(c, 0, DISC_CrossFadeBGM, MUSIC_B), 1);
    for (int k = 0; k < 5; k++) call(c, 0, SYS_TaskExec);
    // Slot 0's music is released; a new cross-fade onto it starts afresh.
    call(c, 0, ADXT_Destroy, player(a));
    S::number.set(c, slot(a), DISC_FREE);
    S::player.set(c, slot(a), 0);
    call(c, 0, DISC_SetMasterVolume, -50);
    ASSERT_EQ(call<s32>(c, 0, DISC_CrossFadeBGM, MUSIC_A), 0);
    EXPECT_EQ(active_tasks(), 1u);
    u32 w = SYS_TaskRec::work.get(c, DISC_XFadeTaskWord.get(c));
    EXPECT_NE(DISC_XFadeTaskWord.get(c), 0u);
    EXPECT_EQ(W::oldSlot.get(c, w), 1u);
    EXPECT_EQ(W::newSlot.get(c, w), 0u);
    EXPECT_EQ(W::oldVol.get(c, w), -50);
    EXPECT_EQ(W::newVol.get(c, w), -500);
}

TEST_F(DiscBgm, AQuietMasterEndsTheCrossFadeOnItsFirstRun) {
    u32 old_s = playing(MUSIC_A);
    call(c, 0, DISC_SetMasterVolume, -600);
    ASSERT_EQ(call<s32>(c, 0, DISC_CrossFadeBGM, MUSIC_B), 1);
    call(c, 0, SYS_TaskExec);
    EXPECT_EQ(vol(1), -600);
    EXPECT_EQ(S::state.get(c, slot(old_s)), DISC_ST_STOPPED);
    EXPECT_EQ(DISC_XFadeTaskWord.get(c), 0u);
    EXPECT_EQ(active_tasks(), 0u);
}

TEST_F(DiscBgm, ResetWithNothingLoadedCompletesOnItsSecondCall) {
    DISC_MaxReadNum.set(c, 3);
    DISC_ReqChanged.set(c, 1);
    DISC_HandleTbl.set(c, 4, 1);
    EXPECT_EQ(call<s32>(c, 0, DISC_Reset), 0);
    EXPECT_EQ(call<s32>(c, 0, DISC_Reset), 1);
    EXPECT_EQ(DISC_MaxReadNum.get(c), 10);
    EXPECT_EQ(DISC_ReqChanged.get(c), 0);
    EXPECT_EQ(DISC_HandleTbl.get(c, 4), 0);
    EXPECT_EQ(DISC_HeldSrcRec::file.get(c, disc_held(19)), DISC_FREE);
    EXPECT_EQ(DISC_ResetPhaseRead.get(c), 0);
    EXPECT_EQ(DISC_ResetPhaseStream.get(c), 0);
    // And again from the start.
    EXPECT_EQ(call<s32>(c, 0, DISC_Reset), 0);
    EXPECT_EQ(call<s32>(c, 0, DISC_Reset), 1);
}

TEST_F(DiscBgm, ResetFadesTwoPlayingStreamsOutAndWaitsForTheirRelease) {
    u32 a = playing(MUSIC_A), b = playing(MUSIC_B);
    set_vol(a, 0);
    set_vol(b, -300);
    ASSERT_EQ(call<s32>(c, 0, DISC_CrossFadeBGM, MUSIC_A), -1);
    call(c, 0, DISC_SetMasterVolume, -20);
    // A read request in use gets its cancel mark.
    Q::file.set(c, disc_req(0), 700);
    Q::handle.set(c, disc_req(0), 0);
    Q::refs.set(c, disc_req(0), 3);
    Q::readStat.set(c, disc_req(0), DISC_RD_WAIT);

    // The frame loop during a reset: the disc pass, then the reset call.
    std::vector<s32> va, vb;
    int done_at = 0;
    for (int frame = 1; frame <= 12 && !done_at; frame++) {
        call(c, 0, DISC_Main);
        if (player(a)) va.push_back(vol(a));
        if (player(b)) vb.push_back(vol(b));
        if (call<s32>(c, 0, DISC_Reset) == 1) done_at = frame;
        if (frame == 1) {
            EXPECT_EQ(fade(a), (Fade{5, 50, 3}));
            EXPECT_EQ(fade(b).frames, 5);
            EXPECT_EQ(Q::cancelStat.get(c, disc_req(0)), DISC_CN_ASKED);
            EXPECT_EQ(Q::refs.get(c, disc_req(0)), 1);
        }
    }
    // Five frames of fading, the stop and the release, then the reset ends.
    EXPECT_EQ(done_at, 7);
    ASSERT_GE(va.size(), 6u);
    for (size_t k = 1; k < 6; k++) EXPECT_LT(va[k], va[k - 1]) << k;
    EXPECT_EQ(va[5], DISC_VOL_MIN);
    EXPECT_EQ(vb[5], DISC_VOL_MIN);
    for (u32 s : {a, b}) {
        EXPECT_EQ(S::number.get(c, slot(s)), DISC_FREE);
        EXPECT_EQ(player(s), 0u);
        EXPECT_EQ(fade(s), (Fade{0, 0, 0}));
    }
    EXPECT_EQ(Q::file.get(c, disc_req(0)), DISC_FREE);
    EXPECT_EQ(DISC_MasterVolume.get(c), 0);
    EXPECT_EQ(DISC_MaxStreamNo.get(c), 2);
}

}  // namespace
