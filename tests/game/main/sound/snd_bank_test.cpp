// The bank side against a recording server: the voice states through the
// frame pass, the status table, the fade's frames, the system bank read
// in two frames, banks in a row and their deletion, and an IOP heap that
// has no room for a bank.
#include "tests/game/main/sound/snd_fakes.h"
#include "tests/game/main/sound/snd_server.h"

namespace {

using V = SND_VoiceRec;

class SndBank : public SndIopFixture {
protected:
    void SetUp() override {
        SndIopFixture::SetUp();
        snd_fakes_install();
        ASSERT_EQ(call<s32>(c, 0, SND_Init, 0u), 0);
        snd_server.seen.clear();
        // Status replies: -1 ends (0), 0 asks again, 1 playing (2), 2 -> 4, 3 -> 5, 4 -> 1.
        const u32 outcome[] = {SND_STAT_0, SND_STAT_AGAIN, SND_STAT_2, SND_STAT_4, SND_STAT_5, SND_STAT_1};
        for (u32 i = 0; i < 50; i++) SND_StatTbl.set(c, i, i < 6 ? outcome[i] : SND_STAT_2);
        for (u32 i = 0; i < SND_EFFECTS; i++) SND_VolumeTbl.set(c, i, (s8)(i + 1));
    }
    void TearDown() override {
        snd_fakes_remove();
        SndIopFixture::TearDown();
    }
    // A bank image at `hd` with a body of `body` bytes at `bd`, lowest note `note`.
    void bank(u32 hd, u32 bd, u32 body, u8 note) {
        put_words(hd + 16, {0x53434549, 0x48656164, 0, 0x80, body, 0x40});
        put_words(hd + 0x44, {0x50726F67, 0, 0, 0x20});
        put_words(hd + 0x60, {8});
        put(hd + 0x68, {0, 0, note});
        for (u32 i = 0; i < body; i++) st<u8>(c, bd + i, (u8)i);
    }
    u8 state(u32 v) { return V::state.get(c, snd_voice(v)); }
    s32 stat(u32 v) { return call<s32>(c, 0, SND_GetStat, v); }
};

TEST_F(SndBank, VoiceStatesThroughTheFramePass) {
    ASSERT_EQ(call<s32>(c, 0, SND_StartSE, 5u, 5u), 0);
    ASSERT_EQ(call<s32>(c, 0, SND_StartSE, 6u, 6u), 1);
    EXPECT_EQ(V::vol.get(c, snd_voice(1)), 7);
    EXPECT_EQ(stat(0), 1);
    EXPECT_EQ(call<s32>(c, 0, SND_AllStopChk), 0);
    snd_server.replies[0x80000012u] = {1, 1};   // both playing
    call(c, 0, SND_Main);                         // 1 -> 2, notes sent
    EXPECT_EQ(state(0), VOICE_PLAY);
    EXPECT_TRUE(snd_server.seen.empty());         // no status asked in the starting pass
    snd_server.replies[0x80000012u] = {-1, 1};    // voice 0 has ended
    call(c, 0, SND_Main);
    EXPECT_EQ(state(0), VOICE_STOP);
    EXPECT_EQ(state(1), VOICE_PLAY);
    EXPECT_EQ(stat(0), 4);
    // The same effect and parameter restart the stopping voice.
    ASSERT_EQ(call<s32>(c, 0, SND_StartSE, 5u, 5u), 0);
    EXPECT_EQ(state(0), VOICE_START);
    EXPECT_EQ(V::pan.get(c, snd_voice(0)), 64);
    // Stop all: every voice stopping, freed by the next pass.
    snd_server.seen.clear();
    call(c, 0, SND_StopAllSE);
    EXPECT_EQ(fns(), (std::vector<u32>{1, 9, 2}));
    call(c, 0, SND_Main);
    for (u32 v = 0; v < SND_VOICES; v++) EXPECT_EQ(state(v), VOICE_FREE) << v;
    EXPECT_EQ(V::note.get(c, snd_voice(0)), -1);
    EXPECT_EQ(call<s32>(c, 0, SND_AllStopChk), 1);
    // Twelve voices at most.
    for (u32 e = 0; e < 12; e++) ASSERT_EQ(call<s32>(c, 0, SND_StartSE, e, 0u), (s32)e);
    EXPECT_EQ(call<s32>(c, 0, SND_StartSE, 20u, 0u), -1);
}

TEST_F(SndBank, StatusCodesAndSetters) {
    struct K { u8 state; s32 want; };
    for (K k : {K{0, 0}, K{1, 1}, K{3, 4}, K{4, 5}, K{7, -1}}) {
        V::state.set(c, snd_voice(2), k.state);
        EXPECT_EQ(stat(2), k.want) << (int)k.state;
    }
    // Playing: replies outside -1..48 and the "again" entry are asked again.
    V::state.set(c, snd_voice(2), VOICE_PLAY);
    V::param.set(c, snd_voice(2), 0x21);
    struct R { s32 reply; s32 want; };
    for (R r : {R{1, 2}, R{-1, 0}, R{4, 1}, R{2, 4}, R{3, 5}}) {
        snd_server.seen.clear();
        snd_server.replies[0x80000012u] = {-9, 49, 0, r.reply};
        EXPECT_EQ(stat(2), r.want) << r.reply;
        EXPECT_EQ(snd_server.seen.size(), 4u);
    }
    EXPECT_EQ(snd_server.seen[0].req, words({0x21, 0, 0, 0}));
    EXPECT_EQ(stat(12), -1);
    EXPECT_EQ(call<s32>(c, 0, SND_SetVolume, 12u, 5u), -1);
    EXPECT_EQ(call<s32>(c, 0, SND_SetPitch, 0xFFFFFFFFu, 1u, 2u), -1);
    EXPECT_EQ(call<s32>(c, 0, SND_SetPitch, 3u, 0x1FFu, 0x102u), 0);
    EXPECT_EQ(V::pitchA.get(c, snd_voice(3)), 0xFF);
    EXPECT_EQ(V::pitchB.get(c, snd_voice(3)), 2);
    // The volume table index is kept inside the table.
    call(c, 0, SND_SetVolumeTbl, 66u, 0x1F0u);
    EXPECT_EQ(call<s32>(c, 0, SND_GetVolumeTbl, 66u), -16);
    EXPECT_EQ(call<s32>(c, 0, SND_GetVolumeTbl, 500u), -16);
    EXPECT_EQ(call<s32>(c, 0, SND_GetVolumeTbl, 0xFFFFu), 1);   // -1: entry 0
    call(c, 0, SND_SetVolumeTbl, 67u, 9u);                     // outside: nothing written
    EXPECT_EQ(ld<s8>(c, SND_VolumeTbl.addr + 67), 0);
}

TEST_F(SndBank, FadeFramesAndTheFallbackThatNeverAnswers) {
    // A start level below the frame count: step 1, ends at level 0.
    snd_server.replies[0x80000013u] = {0, 3};
    EXPECT_EQ(call<s32>(c, 0, SND_FadeOut, 10u), 0);
    EXPECT_EQ(SND_FadeStep.get(c), 1);
    EXPECT_EQ(SND_FadeVol.get(c), 3);
    std::vector<std::vector<u32>> passes;
    for (int f = 0; f < 5; f++) {
        snd_server.seen.clear();
        call(c, 0, SND_Main);
        std::vector<u32> v;
        for (auto& s : snd_server.seen) v.push_back(s.fn == 6 ? 0x60000 | rt_load_<u32>(s.req.data()) : s.fn);
        passes.push_back(v);
    }
    using P = std::vector<std::vector<u32>>;
    EXPECT_EQ(passes, (P{{0x60002}, {0x60001}, {0x60000, 9}, {0x60300}, {}}));
    EXPECT_EQ(SND_FadeCnt.get(c), 0);
    // A module that never gives a level: the wait is bounded and the fade ends at once.
    snd_server.fade_level = 0;
    snd_server.seen.clear();
    EXPECT_EQ(call<s32>(c, 0, SND_FadeOut, 30u), 0);
    EXPECT_EQ(fns().back(), 9u);
    EXPECT_EQ(SND_FadeCnt.get(c), -1);
    // No frames to fade over: the same.
    snd_server.fade_level = 0x300;
    SND_FadeCnt.set(c, 0);
    EXPECT_EQ(call<s32>(c, 0, SND_FadeOut, 0u), 0);
    EXPECT_EQ(SND_FadeCnt.get(c), -1);
}

TEST_F(SndBank, SystemBankReadInTwoFrames) {
    put_words(SND_SysBankFileTbl, {(0x51u << 16) | 0x50u});
    snd_fakes.read_result = 4;
    ASSERT_EQ(call<s32>(c, 0, SND_RegistHDBD_SYS, 0u), 0);
    EXPECT_EQ(SND_BankStat.get(c, 0), BANK_SYS_READ);
    EXPECT_EQ(call<s32>(c, 0, SND_RegistHDBD_SYS, 0u), -2);   // slot 0 busy
    EXPECT_EQ(call<s32>(c, 0, SND_RegistHDBD_USR, 0x200000u, 0x210000u), -1);
    // The block memory fakes put file f's data at 0x300000 + 0x10000 * f.
    bank(0x300000 + 0x10000 * 0x50, 0x300000 + 0x10000 * 0x51, 32, 40);
    snd_fakes.read_end[4] = 1;
    call(c, 0, SND_Main);
    EXPECT_EQ(SND_BankStat.get(c, 0), BANK_SYS_READ);
    EXPECT_TRUE(snd_server.seen.empty());
    snd_fakes.read_end[5] = 1;
    call(c, 0, SND_Main);
    EXPECT_EQ(SND_BankStat.get(c, 0), BANK_READY);
    EXPECT_EQ(SND_NoteBase.get(c), 40);
    EXPECT_EQ(snd_fake_calls("FIFO_OpenMemory").size(), 2u);
    EXPECT_EQ(call<s32>(c, 0, SND_RegistEndChk, 2u), -1);
    EXPECT_EQ(call<s32>(c, 0, SND_RegistEndChk, 1u), 0);
}

TEST_F(SndBank, BanksInARowAndDeletion) {
    bank(0x200000, 0x210000, 100, 30);
    ASSERT_EQ(call<s32>(c, 0, SND_RegistHDBD_USR, 0x200000u, 0x210000u), 0);
    call(c, 0, SND_Main);
    u32 first_hd = SND_BankRec::hd.get(c, snd_bank(0));
    // The second bank of a run starts 16 bytes past the first one's body.
    SND_BankStat.set(c, 0, BANK_EMPTY);
    bank(0x220000, 0x230000, 50, 30);
    ASSERT_EQ(call<s32>(c, 0, SND_RegistHDBD_USR, 0x220000u, 0x230000u), 0);
    call(c, 0, SND_Main);
    EXPECT_EQ(SND_BankRec::spu.get(c, snd_bank(0)), 0x5010u + 16 + 100 + 16);
    EXPECT_EQ(SND_BankNum.get(c), 2);
    EXPECT_NE(SND_BankRec::hd.get(c, snd_bank(0)), first_hd);

    EXPECT_EQ(call<s32>(c, 0, SND_DeleteHDBD, 2u), -2);
    EXPECT_EQ(call<s32>(c, 0, SND_DeleteHDBD, 1u), -1);   // slot 1 never holds a bank
    ASSERT_EQ(call<s32>(c, 0, SND_DeleteHDBD, 0u), 0);
    snd_server.seen.clear();
    call(c, 0, SND_Main);
    EXPECT_EQ(fns(), (std::vector<u32>{1, 9, 5, 2}));
    EXPECT_EQ(SND_BankStat.get(c, 0), BANK_EMPTY);
    EXPECT_EQ(SND_SpuTop.get(c), 0);
    EXPECT_EQ(SND_BankNum.get(c), 1);
    // The header's IOP block was given back and is forgotten: a second
    // deletion is refused instead of freeing it twice.
    EXPECT_EQ(SND_BankRec::hd.get(c, snd_bank(0)), 0u);
    EXPECT_EQ(call<s32>(c, 0, SND_DeleteHDBD, 0u), -1);
    EXPECT_EQ(call<s32>(c, 0, SND_DeleteEndChk, 0u), 0);   // the pass empties to 0, not 6
    EXPECT_EQ(call<s32>(c, 0, SND_DeleteEndChk, 5u), -1);
    // The freed block is used again by the next bank.
    bank(0x200000, 0x210000, 100, 30);
    ASSERT_EQ(call<s32>(c, 0, SND_RegistHDBD_USR, 0x200000u, 0x210000u), 0);
    call(c, 0, SND_Main);
    EXPECT_EQ(SND_BankRec::spu.get(c, snd_bank(0)), 0x5020u);

    // The soft reset frees the header too and leaves the voices to the next pass.
    ASSERT_EQ(call<s32>(c, 0, SND_StartSE, 1u, 1u), 0);
    ASSERT_EQ(call<s32>(c, 0, SND_StartSE, 2u, 2u), 1);
    call(c, 0, SND_Reset);
    EXPECT_EQ(state(0), VOICE_FREE);
    EXPECT_EQ(state(1), VOICE_STOP);
    EXPECT_EQ(SND_BankNum.get(c), 0);
    EXPECT_EQ(SND_BankRec::hd.get(c, snd_bank(0)), 0u);
}

TEST_F(SndBank, NoRoomOnTheIopHeap) {
    // A body bigger than IOP memory: its staging block cannot be had, the
    // bank is not handed to the module, and the frame pass goes on.
    bank(0x200000, 0x210000, 0x40000, 30);
    put_words(0x200000 + 28, {0x900000});   // a header claiming 9 MB
    put_words(0x200000 + 32, {0x40000});
    ASSERT_EQ(call<s32>(c, 0, SND_RegistHDBD_USR, 0x200000u, 0x210000u), 0);
    for (u32 i = 0; i < 40; i++) call<u32>(c, 0, sceSifAllocIopHeap, 0x40000u);   // fill the heap
    call(c, 0, SND_Main);
    EXPECT_EQ(SND_BankStat.get(c, 0), BANK_READY);
    for (u32 f : fns()) EXPECT_NE(f, 0x4000000Bu);
}

}  // namespace
