// The sound module client against a recording server: the start-up's
// calls and SPU2 set-up, the call buffer's request bytes, the exact trace
// of a bank transfer, the MIDI bytes of a play as they reach IOP memory,
// and the core-1 forms.
#include "tests/game/main/sound/snd_server.h"

namespace {

class SndClient : public SndIopFixture {
protected:
    // A bank: HD image at HD (program 0's first split starts at note 36),
    // a body of `body` pattern bytes at BD.
    static constexpr u32 HD = 0x200000, BD = 0x210000, HD_SIZE = 0x80;
    void bank(u32 body) {
        put_words(HD + 16, {0x53434549, 0x48656164, 0, HD_SIZE, body, 0x40});
        put_words(HD + 0x44, {0x50726F67, 0, 0, 0x20});
        put_words(HD + 0x60, {8});
        put(HD + 0x68, {0, 0, 36});
        for (u32 i = 0; i < body; i++) st<u8>(c, BD + i, (u8)(i * 7 + 1));
    }
};

TEST_F(SndClient, StartUpCallsInOrder) {
    // The first query answers 0 twice: it is asked until nonzero.
    snd_server.replies[0x80000000u] = {0, 0, 5};
    snd_server.reply_tail[0x8000000Eu] = {0xA1, 0xA2, 0xA3, 0xA4, 0xB1, 0xB2, 0xB3, 0xB4, 0xC1, 0xC2, 0xC3, 0xC4};
    ASSERT_EQ(call<s32>(c, 0, SND_Init, 0u), 0);
    EXPECT_EQ(fns(), (std::vector<u32>{0x80000000u, 0x80000000u, 0x80000000u, 0x8000000Eu, 10, 6, 9, 6}));
    EXPECT_EQ(SND_ServerId.get(c), 0x7073u);
    EXPECT_EQ(SND_MidiBufIop.get(c), SND_TEST_MIDI_IOP);
    for (auto& s : snd_server.seen) {
        EXPECT_EQ(s.req.size(), 16u);
        EXPECT_EQ(s.reply_size, (s.fn & 0x80000000u) ? 64u : 0u);
    }
    // The set-up word travels with the last 12 bytes of the previous reply.
    std::vector<u8> want = words({0x2018});
    want.insert(want.end(), snd_server.reply_tail[0x8000000Eu].begin(), snd_server.reply_tail[0x8000000Eu].end());
    EXPECT_EQ(snd_server.seen[4].req, want);
    EXPECT_EQ(std::vector<u8>(snd_server.seen[5].req.begin(), snd_server.seen[5].req.begin() + 4), words({0x300}));

    // SPU2 set-up, then the reverb of effect 0.
    std::vector<std::pair<u32, std::vector<u8>>> sd;
    for (auto& s : snd_server.sd) sd.push_back({s.fn, s.req});
    ASSERT_EQ(sd.size(), 10u);
    EXPECT_EQ(sd[0].first, 0x8000u);
    EXPECT_EQ(sd[1], (std::pair<u32, std::vector<u8>>{0x8010u, words({0x0980, 0x3FFF})}));
    EXPECT_EQ(sd[4], (std::pair<u32, std::vector<u8>>{0x8010u, words({0x0A81, 0x3FFF})}));
    EXPECT_EQ(sd[6], (std::pair<u32, std::vector<u8>>{0x8010u, words({0x0E81, 0x7FFF})}));
    EXPECT_EQ(sd[7], (std::pair<u32, std::vector<u8>>{0x8050u, words({0x1D00, 0x1FFFFF})}));
    EXPECT_EQ(sd[8].first, 0x8130u);
    EXPECT_EQ(sd[9], (std::pair<u32, std::vector<u8>>{0x8070u, words({2, 1})}));

    // The MIDI descriptor and the program message queued, not yet sent.
    EXPECT_EQ(ld<u32>(c, SND_MidiIn), 2u);
    EXPECT_EQ(ld<u32>(c, SND_MidiIn + 4), SND_MidiPort);
    EXPECT_EQ(ld<u32>(c, SND_MidiList + 4), SND_MidiBuf);
    EXPECT_EQ(ld<u32>(c, SND_MidiBuf + 4), 2u);
    EXPECT_EQ(ld<u16>(c, SND_MidiBuf + 8), 0x00C0);
    EXPECT_EQ(ld<u32>(c, SND_MidiBuf + 252), 1u);
    EXPECT_EQ(SND_VoiceRec::note.get(c, snd_voice(11)), -1);
    EXPECT_EQ(SND_VoiceRec::param.get(c, snd_voice(11)), 0xFF);
}

TEST_F(SndClient, BadCoreChangesNothing) {
    SND_Core.set(c, 0x55);
    EXPECT_EQ(call<s32>(c, 0, SND_Init, 2u), -1);
    EXPECT_EQ(call<s32>(c, 0, SND_Init, 0xFFFFFFFFu), -1);
    EXPECT_EQ(SND_Core.get(c), 0x55u);
    EXPECT_TRUE(snd_server.seen.empty());
}

TEST_F(SndClient, ReplyValuesAndBlocks) {
    ASSERT_EQ(call<s32>(c, 0, SND_Init, 0u), 0);
    snd_server.seen.clear();
    // No reply bit: 1 whatever the module does; with it, the reply's first word.
    EXPECT_EQ(call<s32>(c, 0, SND_ExecRPC, SND_RpcClient, 5u, 0x1234u), 1);
    snd_server.replies[0x80000012u] = {-7, 0};
    EXPECT_EQ(call<s32>(c, 0, SND_ExecRPC, SND_RpcClient, 0x80000012u, 3u), -7);
    EXPECT_EQ(call<s32>(c, 0, SND_ExecRPC, SND_RpcClient, 0x80000012u, 3u), 0);
    // A block is sent unchanged, 64 bytes, and the call buffer is left alone.
    for (u32 i = 0; i < 64; i++) st<u8>(c, 0x230000 + i, (u8)(0x40 + i));
    st<u32>(c, SND_RpcClient + 64, 0xDEADBEEF);
    EXPECT_EQ(call<s32>(c, 0, SND_ExecRPC, SND_RpcClient, 0x4000000Bu, 0x230000u), 1);
    ASSERT_EQ(snd_server.seen.size(), 4u);
    EXPECT_EQ(snd_server.seen[0].req, words({0x1234, 0, 0, 0}));
    EXPECT_EQ(snd_server.seen[3].req.size(), 64u);
    EXPECT_EQ(snd_server.seen[3].req[63], 0x40 + 63);
    EXPECT_EQ(ld<u32>(c, SND_RpcClient + 64), 0xDEADBEEFu);
}

TEST_F(SndClient, BankTransferTrace) {
    ASSERT_EQ(call<s32>(c, 0, SND_Init, 0u), 0);
    snd_server.seen.clear();
    bank(100);
    ASSERT_EQ(call<s32>(c, 0, SND_RegistHDBD_USR, HD, BD), 0);
    EXPECT_EQ(call<s32>(c, 0, SND_RegistEndChk, 0u), 0);
    call(c, 0, SND_Main);
    EXPECT_EQ(call<s32>(c, 0, SND_RegistEndChk, 0u), 1);
    EXPECT_EQ(SND_NoteBase.get(c), 36);
    EXPECT_EQ(SND_BankNum.get(c), 1);
    EXPECT_EQ(SND_SpuTop.get(c), 116);
    u32 iop_hd = SND_BankRec::hd.get(c, snd_bank(0));
    EXPECT_NE(iop_hd, 0u);
    EXPECT_EQ(SND_BankRec::spu.get(c, snd_bank(0)), 0x5020u);

    ASSERT_EQ(fns(), (std::vector<u32>{1, 9, 0xC0000010u, 0x4000000Bu, 2}));
    auto& s = snd_server.seen;
    EXPECT_EQ(s[0].req, words({0, 0, 0, 0}));
    EXPECT_EQ(s[1].req, words({0, 0, 0, 0}));
    // The piece record: staging block, SPU2 destination, 100 rounded to 128.
    ASSERT_EQ(s[2].req.size(), 64u);
    u32 stage = rt_load_<u32>(s[2].req.data() + 4);
    std::vector<u8> piece = words({0, stage, 0x5020, 128});
    piece.resize(64, 0);
    EXPECT_EQ(s[2].req, piece);
    EXPECT_EQ(s[2].reply_size, 64u);
    // The bank record as the module gets it: the 64 bytes from the slot's record.
    std::vector<u8> rec(64);
    for (u32 i = 0; i < 64; i++) rec[i] = ld<u8>(c, SND_BankTbl + i);
    EXPECT_EQ(s[3].req, rec);
    EXPECT_EQ(std::vector<u8>(rec.begin(), rec.begin() + 16), words({iop_hd, BD, 0x5020, 0}));
    EXPECT_EQ(s[3].reply_size, 0u);
    // The body went through the staging block and the header to its copy.
    std::vector<u8> body(100), head(HD_SIZE);
    for (u32 i = 0; i < 100; i++) body[i] = ld<u8>(c, BD + i);
    for (u32 i = 0; i < HD_SIZE; i++) head[i] = ld<u8>(c, HD + i);
    EXPECT_EQ(iop_bytes(stage, 100), body);
    EXPECT_EQ(iop_bytes(iop_hd, HD_SIZE), head);
}

TEST_F(SndClient, PlayReachesTheModuleAsMidiBytes) {
    ASSERT_EQ(call<s32>(c, 0, SND_Init, 0u), 0);
    bank(64);
    ASSERT_EQ(call<s32>(c, 0, SND_RegistHDBD_USR, HD, BD), 0);
    call(c, 0, SND_Main);
    SND_VolumeTbl.set(c, 3, 90);
    snd_server.seen.clear();
    ASSERT_EQ(call<s32>(c, 0, SND_StartSE, 3u, 3u), 0);
    ASSERT_EQ(call<s32>(c, 0, SND_SetPanpot, 0u, 0x120u), 0);
    EXPECT_TRUE(snd_server.seen.empty());   // nothing is sent before the frame pass
    call(c, 0, SND_Main);
    EXPECT_TRUE(snd_server.seen.empty());
    EXPECT_EQ(SND_VoiceRec::state.get(c, snd_voice(0)), VOICE_PLAY);
    // The program message of the start-up travels with the first flush.
    std::vector<u8> want = {0xC0, 0x00, 0xC0, 0x00, 0xF9, 0x01, 0x00, 0x20, 0x00,
                            0xFD, 0x10, 0x00, 39, 3, 90, 0x00};
    std::vector<u8> buf = iop_bytes(SND_TEST_MIDI_IOP, 256);
    ASSERT_EQ(buf.size(), 256u);
    EXPECT_EQ(rt_load_<u32>(buf.data()), 0xF4u);
    EXPECT_EQ(rt_load_<u32>(buf.data() + 4), (u32)want.size());
    EXPECT_EQ(std::vector<u8>(buf.begin() + 8, buf.begin() + 8 + want.size()), want);
    EXPECT_EQ(rt_load_<u32>(buf.data() + 252), 1u);
    EXPECT_EQ(ld<u32>(c, SND_MidiBuf + 4), 0u);   // emptied after the flush

    // Stopping sends the note with velocity 0 at once; the voice stays playing.
    call(c, 0, SND_StopSE, 0u);
    buf = iop_bytes(SND_TEST_MIDI_IOP, 16);
    EXPECT_EQ(std::vector<u8>(buf.begin() + 4, buf.begin() + 15),
              (std::vector<u8>{7, 0, 0, 0, 0xFD, 0x10, 0x00, 39, 3, 0, 0x00}));
    EXPECT_EQ(SND_VoiceRec::state.get(c, snd_voice(0)), VOICE_PLAY);
}

TEST_F(SndClient, CoreOneForms) {
    ASSERT_EQ(call<s32>(c, 0, SND_Init, 1u), 0);
    EXPECT_EQ(SND_Core.get(c), 1u);
    EXPECT_EQ(ld<u16>(c, SND_MidiBuf + 8), 0x00C1);
    EXPECT_EQ(snd_server.sd[7].req, words({0x1D01, 0x1DFFFF}));
    snd_server.seen.clear();
    bank(0x40010);   // two pieces: 0x40000 and 0x10
    ASSERT_EQ(call<s32>(c, 0, SND_RegistHDBD_USR, HD, BD), 0);
    call(c, 0, SND_Main);
    ASSERT_EQ(fns(), (std::vector<u32>{1, 9, 0xC0000011u, 0xC0000011u, 0x4000000Bu, 2}));
    // An exact multiple of 64 still sends one block more; the top moves by the exact size.
    EXPECT_EQ(rt_load_<u32>(snd_server.seen[2].req.data() + 12), 0x40040u);
    EXPECT_EQ(rt_load_<u32>(snd_server.seen[3].req.data() + 8), 0x5020u + 0x40000u);
    EXPECT_EQ(rt_load_<u32>(snd_server.seen[3].req.data() + 12), 64u);
    EXPECT_EQ(SND_SpuTop.get(c), 16 + 0x40010);
}

}  // namespace
