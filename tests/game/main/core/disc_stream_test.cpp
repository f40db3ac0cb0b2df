// DISC_: the stream slots over our ADX layer, with an ffmpeg-made ADX file
// as an AFS entry of an ISO image: the fade curve and its weights, a
// stream's life from registration to release, fades that end a stream,
// errors that restart it, and the caller errors that stop.
#include "support/game/main/lib/disc_fixture.h"
#include "support/tools/iso_image.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/disc.h"
#include "game/main/core/sys_block.h"
#include "game/main/lib/cri_adx.h"

namespace {

using S = DISC_StreamSlot;
using F = DISC_FadeRec;

struct Disc {
    TempDir dir;
    std::string iso;
};
Disc* disc = nullptr;

constexpr u32 BGM = 0, NOT_ADX = 1;

class DiscStream : public DiscFixture {
protected:
    static void SetUpTestSuite() {
        if (disc || !have_iso_tools() || !have_tool("ffmpeg")) return;
        disc = new Disc;
        std::string adx = adx_by_ffmpeg(disc->dir, "bgm", "sine=frequency=220:duration=2.5", 2, 48000);
        ASSERT_FALSE(adx.empty());
        std::string log;
        ASSERT_TRUE(disc_image(disc->dir, {adx, std::string(5000, 'z')}, {}, &disc->iso, &log)) << log;
    }
    void SetUp() override {
        DiscFixture::SetUp();
        if (!disc) GTEST_SKIP() << "xorriso or ffmpeg is missing";
        start(disc->iso);
    }
    s32 stat(u32 s) { return call<s32>(c, 0, DISC_GetStreamStat, s); }
    u32 state(u32 s) { return S::state.get(c, disc_slot(s)); }
    u32 player(u32 s) { return S::player.get(c, disc_slot(s)); }
    s32 vol(u32 s) { return call<s32>(c, 0, ADXT_GetOutVol, player(s)); }
    // Registers and asks for the start, as the sound driver does.
    u32 play(u32 number) {
        s32 s = call<s32>(c, 0, DISC_RegistBGM, number);
        EXPECT_GE(s, 0);
        S::state.set(c, disc_slot((u32)s), DISC_ST_START);
        return (u32)s;
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) vblanks(1), frame();
    }
};

TEST(DiscFade, TheStepFollowsTheThreeBands) {
    struct Case { s32 v, n, d, want; } cases[] = {
        {-10, 5, 0, -5},   {-40, 4, 0, -37}, {-20, 3, 1, -23},   {-70, 3, 0, -60},
        {-1000, 5, 1, -1000}, {0, 1, 1, -1},  {-5, 10, 0, 5},    // band A up has no upper limit
        {-29, 5, 1, -33},  // two steps of 1, then three of 4/3 use 5 up (1 + 1 + 4)
        {-50, 2, 1, -52},  {-59, 2, 1, -64},  // band B down runs on into band C
        {-999, 3, 1, -999}, {-998, 1, 1, -999}, {10, 1, 0, 11}, {-10, 5, 2, -10},
    };
    EeCtx ctx{};
    for (auto& k : cases) {
        ctx.r[R_A0].d[0] = (u64)(s64)k.v, ctx.r[R_A1].d[0] = (u64)(s64)k.n, ctx.r[R_A2].d[0] = (u64)(s64)k.d;
        DISC_FadeVolStep(&ctx);
        EXPECT_EQ((s32)ctx.r[R_V0].w[0], k.want) << k.v << " " << k.n << " " << k.d;
    }
    struct W { s32 a, b, want; } weights[] = {
        {0, -30, 30}, {0, -60, 68}, {-60, -960, 180}, {0, -960, 250}, {-960, 0, 250},
        {-40, -50, 13}, {-10, -10, 0}, {-100, -200, 20}, {5, -5, 2},
    };
    for (auto& w : weights) {
        ctx.r[R_A0].d[0] = (u64)(s64)w.a, ctx.r[R_A1].d[0] = (u64)(s64)w.b;
        DISC_GetFadeWeight(&ctx);
        EXPECT_EQ((s32)ctx.r[R_V0].w[0], w.want) << w.a << " " << w.b;
    }
}

// Budgets that a step of 1 or 0.2 no longer lowers end the walks that no
// volume bounds where the bounded walks left the volume; a budget just
// below that still spends every step.
TEST(DiscFade, ABudgetNoStepCanLowerEndsTheWalk) {
    struct Case { s32 v, n, d, want; } cases[] = {
        {-40, 1 << 30, 0, -31}, {-100, 1 << 30, 0, -31}, {-40, 1 << 30, 1, -60}, {-40, 1 << 23, 1, -60},
        {-40, 1 << 25, 0, -30},  // the first step of 1 still takes 2 off, the second nothing
        {-40, (1 << 24) - 12, 0, (1 << 24) - 52},  // nine steps of 4/3 round to 1 each, then every 1 is spent
    };
    EeCtx ctx{};
    for (auto& k : cases) {
        ctx.r[R_A0].d[0] = (u64)(s64)k.v, ctx.r[R_A1].d[0] = (u64)(s64)k.n, ctx.r[R_A2].d[0] = (u64)(s64)k.d;
        DISC_FadeVolStep(&ctx);
        EXPECT_EQ((s32)ctx.r[R_V0].w[0], k.want) << k.v << " " << k.n << " " << k.d;
    }
}

TEST_F(DiscStream, AStreamLivesFromRegistrationToRelease) {
    u32 s = play(BGM);
    EXPECT_EQ(s, 0u);
    ASSERT_NE(player(s), 0u);
    EXPECT_EQ(S::source.get(c, disc_slot(s)), DISC_SRC_DISC);
    EXPECT_EQ(stat(s), 3);
    frame();  // the stream pass starts the player
    EXPECT_EQ(state(s), DISC_ST_PLAY);
    EXPECT_EQ(stat(s), 2);  // preparing
    frames(2);
    EXPECT_EQ(stat(s), 4);  // playing
    EXPECT_NE(call<s32>(c, 0, DISC_IsReadyPlayStart, s), 0);
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamPause, s, 1), 1);
    EXPECT_EQ(stat(s), 5);
    frames(10);
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamPause, s, 0), 1);
    EXPECT_EQ(stat(s), 4);
    // The clock: 1.5 seconds after the start (the two frames before the
    // player played count nothing).
    frames(89);
    EXPECT_EQ(call<float>(c, 0, DISC_GetPlayTime, s), 150.0f);
    // The player reaches its end: muted in the end pass, freed the frame after.
    for (int i = 0; i < 80 && state(s) == DISC_ST_PLAY; i++) frames(1);
    EXPECT_EQ(state(s), DISC_ST_STOPPED);
    EXPECT_EQ(vol(s), -960);
    frames(1);
    EXPECT_EQ(state(s), DISC_ST_NONE);
    EXPECT_EQ(S::number.get(c, disc_slot(s)), DISC_FREE);
    EXPECT_EQ(player(s), 0u);
    EXPECT_EQ(stat(s), -1);
    // A new registration finds the slot free and makes a new player.
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistBGM, BGM), 0);
    EXPECT_NE(player(0), 0u);
    EXPECT_EQ(stat(0), 2);
}

TEST_F(DiscStream, BothSlotsThenNone) {
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistBGM, BGM), 0);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistBGM, BGM), 1);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistBGM, BGM), -1);
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamStartSE, BGM), -1);  // no free slot with a player
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamEnd, 1), 1);
    EXPECT_EQ(stat(1), 6);
    frames(1);
    EXPECT_EQ(stat(1), 7);
    EXPECT_EQ(vol(1), -960);
    frames(1);
    EXPECT_EQ(stat(1), -1);
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamEnd, 1), 0);  // no player
}

TEST_F(DiscStream, AFadeDownInModeThreeEndsTheStream) {
    u32 s = play(BGM);
    frames(3);
    ASSERT_EQ(stat(s), 4);
    // A fade record as the fade-out set-up writes it: 3 frames to -960.
    s32 w = call<s32>(c, 0, DISC_GetFadeWeight, 0, -960);
    F::frames.set(c, disc_fade(s), 3);
    F::amount.set(c, disc_fade(s), w / 3);
    F::mode.set(c, disc_fade(s), 3);
    s32 last = vol(s);
    for (int i = 0; i < 2; i++) {
        frames(1);
        EXPECT_LT(vol(s), last);
        last = vol(s);
        EXPECT_EQ(state(s), DISC_ST_PLAY);
    }
    frames(1);  // the last step: state 6, and the end pass of the same frame mutes
    EXPECT_EQ(state(s), DISC_ST_STOPPED);
    EXPECT_EQ(F::mode.get(c, disc_fade(s)), 0);
    frames(1);
    EXPECT_EQ(state(s), DISC_ST_NONE);
}

TEST_F(DiscStream, FadesMoveTheVolumeAndStayWithinItsRange) {
    u32 s = play(BGM);
    frames(3);
    call(c, 0, ADXT_SetOutVol, player(s), -900);
    // Mode 1 raises the volume each frame; a big amount stops at 0.
    F::frames.set(c, disc_fade(s), 4);
    F::amount.set(c, disc_fade(s), 100);
    F::mode.set(c, disc_fade(s), 1);
    std::vector<s32> seen;
    for (int i = 0; i < 4; i++) frames(1), seen.push_back(vol(s));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen[0], -900);
    EXPECT_EQ(seen.back(), 0);
    // Mode 2 lowers it and keeps playing at the volume reached.
    F::frames.set(c, disc_fade(s), 2);
    F::amount.set(c, disc_fade(s), 20);
    F::mode.set(c, disc_fade(s), 2);
    frames(2);
    EXPECT_EQ(vol(s), -38);  // 20 of band A, then 10 of band A and 8 steps of 4/3
    EXPECT_EQ(state(s), DISC_ST_PLAY);
}

TEST_F(DiscStream, APlayerErrorStartsTheStreamAgain) {
    u32 s = play(NOT_ADX);
    frames(1);  // started; the player finds no ADX stream
    EXPECT_EQ(stat(s), 8);
    frames(1);
    EXPECT_EQ(state(s), DISC_ST_START);  // the end pass asks for a new start
    frames(1);
    EXPECT_EQ(state(s), DISC_ST_PLAY);  // which the stream pass makes
}

TEST_F(DiscStream, TheSmallOperations) {
    EXPECT_EQ(call<s32>(c, 0, DISC_StreamPause, 0, 1), -1);  // free: the player is not asked
    EXPECT_EQ(call<s32>(c, 0, DISC_GetVol, 1), -1);
    EXPECT_EQ(call<s32>(c, 0, DISC_SetPan, 1, 5, 0), -1);
    EXPECT_EQ(stat(5), -1);
    u32 s = play(BGM);
    frames(3);
    EXPECT_EQ(call<s32>(c, 0, DISC_SetPan, s, -15, 1), 0);
    EXPECT_EQ(call<s32>(c, 0, DISC_GetSePlayNum), 1);
    call(c, 0, DISC_SeAllStop);
    EXPECT_EQ(vol(s), -960);
    EXPECT_EQ(call<s32>(c, 0, DISC_GetSePlayNum), 0);
    call(c, 0, DISC_SetVolumeTbl, 7, -480);
    EXPECT_EQ(call<s32>(c, 0, DISC_GetVolumeTbl, 7), -480);
    call(c, 0, DISC_SetMasterVolume, -100);
    call(c, 0, DISC_SetMaxStreamNo, 1);
    EXPECT_EQ(DISC_MasterVolume.get(c), -100);
    EXPECT_EQ(DISC_MaxStreamNo.get(c), 1);
    // Sound-effect data held in block memory: waiting for the start, and
    // deleted with its player.
    s32 id = call<s32>(c, 0, FIFO_GetMemory, 40 + DISC_FINAL_KEY, 2048);
    call(c, 0, FIFO_CloseMemory, id);
    call(c, 0, FIFO_LockMemory, id);
    u32 other = 1 - s;
    ASSERT_EQ(call<s32>(c, 0, DISC_RegistBGM, 40), (s32)other);
    S::source.set(c, disc_slot(other), DISC_SRC_FIFO);
    EXPECT_EQ(call<s32>(c, 0, DISC_SeReadMachi, 40), 1);
    EXPECT_EQ(call<s32>(c, 0, DISC_SeReadMachi, 41), 0);
    call(c, 0, DISC_DelSeData, 40);
    EXPECT_EQ(S::number.get(c, disc_slot(other)), DISC_FREE);
    EXPECT_EQ(player(other), 0u);
    EXPECT_EQ(FIFO_Block::lockCount.get(c, fifo_record((u32)id)), 0);
    EXPECT_EQ(FIFO_Block::closeCount.get(c, fifo_record((u32)id)), 0);
}

TEST_F(DiscStream, CallerErrorsStop) {
    for (GuestFn fn : {DISC_StreamPause, DISC_StreamEnd, DISC_GetVol, DISC_SetPan, DISC_GetPlayTime}) {
        EXPECT_THROW(call(c, 0, fn, 2, 0, 0), GameStop);
        EXPECT_THROW(call(c, 0, fn, -1, 0, 0), GameStop);
    }
    EXPECT_THROW(call(c, 0, DISC_SetVolumeTbl, 3, 1), GameStop);
    EXPECT_THROW(call(c, 0, DISC_SetVolumeTbl, 3, -961), GameStop);
    // A disc stream of a number beyond the archive.
    play(99);
    EXPECT_THROW(frame(), GameStop);
}

}  // namespace
