// The sound front over fakes of the disc layer: families at their edges,
// both volume conversions over the whole scale, the handle codes of every
// family, a full handle table, the stream state switch and the callers'
// edge cases of registration, starting, stopping and volume.
#include "tests/game/main/sound/snd_fakes.h"

namespace {

using H = SNDDRV_HandleRec;

class SndFront : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        snd_fakes_install();
        for (u32 i = 0; i < 252; i++) st<u16>(c, SNDDRV_FileIdTbl + 2 * i, (u16)(2000 + i));
        for (u32 i = 0; i < SND_EFFECTS; i++) SND_VolumeTbl.set(c, i, (s8)(100 + (i % 20)));
        call(c, 0, SNDDRVN_Reset);
        snd_tables_clear(c);
    }
    void TearDown() override {
        snd_fakes_remove();
        GameFixture::TearDown();
    }
    s32 s(GuestFn fn, u32 a0) { return call<s32>(c, 0, fn, a0); }
    s32 s(GuestFn fn, u32 a0, u32 a1) { return call<s32>(c, 0, fn, a0, a1); }
};

TEST_F(SndFront, FamiliesAtTheirEdges) {
    struct K { u32 no; s32 fml, file; };
    for (K k : {K{0, 0, 2000}, K{138, 0, 2138}, K{139, 1, 2139}, K{251, 1, 2251}, K{252, 2, -1}, K{318, 2, -1},
                K{319, -1, -1}, K{0xFFFF, -1, -1}, K{0x10000 + 5, 0, 2005}}) {
        EXPECT_EQ(s(SNDDRVN_GetPlayFml, k.no), k.fml) << k.no;
        EXPECT_EQ(s(SNDDRV_GetFileId, k.no), k.file) << k.no;
    }
    // A file number that two sounds share gives the lower one.
    st<u16>(c, SNDDRV_FileIdTbl + 2 * 200, 2100);
    EXPECT_EQ(s(SNDDRV_GetSoundNo, 2100), 100);
    EXPECT_EQ(s(SNDDRV_GetSoundNo, 0x10000 + 2100), 100);
    EXPECT_EQ(s(SNDDRV_GetSoundNo, 7), -1);
}

TEST_F(SndFront, VolumeConversionsOverTheWholeScale) {
    struct K { s32 vol, stream; };
    for (K k : {K{0, -960}, K{1, -952}, K{5, -922}, K{64, -473}, K{100, -200}, K{126, -2}, K{127, 0}})
        EXPECT_EQ(s(SNDDRV_VolToStream, (u32)k.vol), k.stream) << k.vol;
    for (K k : {K{1, -952}, K{64, -473}, K{126, -2}, K{126, -1}, K{0, -960}, K{127, 0}})
        EXPECT_EQ(s(SNDDRV_StreamToVol, (u32)k.stream), k.vol) << k.stream;
    for (s32 v = 0; v <= 127; v++) {
        s32 st = s(SNDDRV_VolToStream, (u32)v);
        EXPECT_GE(st, -960);
        EXPECT_LE(st, 0);
        EXPECT_EQ(s(SNDDRV_StreamToVol, (u32)st), v) << v;
    }
}

TEST_F(SndFront, HandleCodesDecodeByFamily) {
    // Registration of each family, then the code stored and the handle given back.
    snd_fakes.regist_result = 1;
    ASSERT_EQ(s(SNDDRV_RegistSndData_SYS, 10), 0);                // BGM on slot 1
    snd_fakes.held_keys = {2140 + 26000};
    ASSERT_EQ(call<s32>(c, 0, SNDDRV_RegistSndData_USR, 140u, 0u, 0u), 0);  // ADX effect on slot 1
    ASSERT_EQ(call<s32>(c, 0, SNDDRV_RegistSndData_USR, 253u, 0x200000u, 0x210000u), 0);  // user bank 0
    ASSERT_EQ(s(SNDDRV_StartSound, 260), 0);                      // effect 8 on voice 0
    ASSERT_EQ(s(SNDDRV_StartSound, 261), 0);                      // effect 9 on voice 1
    struct K { u32 no; u16 code; s32 handle; };
    const K want[] = {{10, 1, 1}, {140, 140, 1}, {253, 252, 0}, {260, 458, 0}, {261, 459, 1}};
    for (u32 i = 0; i < 5; i++) {
        EXPECT_EQ(H::no.get(c, snddrv_handle(i)), want[i].no);
        EXPECT_EQ(H::code.get(c, snddrv_handle(i)), want[i].code) << want[i].no;
        EXPECT_EQ(s(SNDDRV_GetHandle, want[i].no), want[i].handle) << want[i].no;
    }
    EXPECT_EQ(SNDDRV_HandleNum.get(c), 5u);
    // The data address passes unchanged; 0 asks for block memory (-1).
    EXPECT_EQ(snd_fake_calls("DISC_RegistSE")[0].a, (std::vector<s32>{2140, -1}));
    EXPECT_EQ(s(SNDDRV_GetHandle, 11), -1);
}

TEST_F(SndFront, SystemBankAndEffect318ShareOneRecord) {
    ASSERT_EQ(s(SNDDRV_RegistSndData_SYS, 318), 0);
    EXPECT_EQ(H::code.get(c, snddrv_handle(0)), 318);
    EXPECT_EQ(snd_fake_calls("_DISC_RegistReadFile").size(), 2u);
    // Playing effect 66 finds the number already in the table: nothing new is recorded.
    EXPECT_EQ(s(SNDDRV_StartSound, 318), 0);
    EXPECT_EQ(SNDDRV_HandleNum.get(c), 1u);
    EXPECT_EQ(SND_VoiceRec::state.get(c, snd_voice(0)), VOICE_START);
    EXPECT_EQ(SND_VoiceRec::note.get(c, snd_voice(0)), 66);
}

TEST_F(SndFront, EighteenthRegistrationFails) {
    for (u32 n = 0; n < 17; n++) ASSERT_EQ(s(SNDDRV_RegistSndData_SYS, n), 0) << n;
    EXPECT_EQ(s(SNDDRV_IsHandleSpace, 0), 0);
    EXPECT_EQ(s(SNDDRV_RegistSndData_SYS, 17), -1);
    EXPECT_EQ(s(SNDDRV_StartSound, 300), -1);                     // refused before anything plays
    EXPECT_EQ(SND_VoiceRec::state.get(c, snd_voice(0)), VOICE_FREE);
    EXPECT_EQ(s(SNDDRV_RegistSndData_SYS, 5), 0);                  // already there
    EXPECT_EQ(s(SNDDRV_DelHandle, 4), 0);
    EXPECT_EQ(s(SNDDRV_DelHandle, 4), -1);
    EXPECT_EQ(s(SNDDRV_RegistSndData_SYS, 17), 0);
    EXPECT_EQ(H::no.get(c, snddrv_handle(4)), 17);                // the first free record
    EXPECT_EQ(SNDDRV_HandleNum.get(c), 17u);
}

TEST_F(SndFront, StreamStateSwitch) {
    ASSERT_EQ(s(SNDDRV_RegistSndData_SYS, 3), 0);
    struct K { u32 disc; s32 front; };
    for (K k : {K{0, 0}, K{1, 1}, K{2, 0}, K{3, 1}, K{4, 2}, K{5, 2}, K{6, 2}, K{7, 4}, K{8, 5}, K{9, 5},
                K{0xFFFFFFFF, 5}}) {
        snd_fakes.stream_stat[0] = k.disc;
        EXPECT_EQ(s(SNDDRV_GetStat, 3), k.front) << k.disc;
    }
    // Registration state from the stream state.
    for (K k : {K{2, 1}, K{8, -1}, K{4, 0}}) {
        snd_fakes.stream_stat[0] = k.disc;
        EXPECT_EQ(s(SNDDRV_RegistEndChk, 3), k.front) << k.disc;
    }
    // Never registered: 0, whatever the family; no family while registered: 5.
    EXPECT_EQ(s(SNDDRV_GetStat, 4), 0);
    EXPECT_EQ(s(SNDDRV_GetStat, 400), 0);
    EXPECT_EQ(s(SNDDRV_RegistEndChk, 4), -1);
    // The frame pass frees an ended stream and keeps a playing one.
    snd_fakes.stream_stat[0] = 7;
    call(c, 0, SNDDRV_ClearEndHandle);
    EXPECT_EQ(s(SNDDRV_GetHandle, 3), -1);
    EXPECT_EQ(SNDDRV_HandleNum.get(c), 0u);
}

TEST_F(SndFront, StartStopAndVolumeOfStreams) {
    ASSERT_EQ(s(SNDDRV_StartSound, 3), 0);
    ASSERT_EQ(s(SNDDRV_StartSound, 3), 0);   // the same slot again, no second record
    EXPECT_EQ(snd_fake_calls("DISC_RegistBGM").size(), 1u);
    EXPECT_EQ(snd_fake_calls("DISC_StreamStartBGM").size(), 2u);
    EXPECT_EQ(SNDDRV_HandleNum.get(c), 1u);
    // An ADX effect that was never registered has nothing to start.
    EXPECT_EQ(s(SNDDRV_StartSound, 150), -1);

    EXPECT_EQ(s(SNDDRV_SetVolume, 3, 128), -1);
    EXPECT_EQ(s(SNDDRV_SetVolume, 3, 0xFFFFFFFF), -1);
    EXPECT_TRUE(snd_fake_calls("DISC_SetVol").empty());
    for (u32 v : {0u, 127u, 64u}) EXPECT_EQ(s(SNDDRV_SetVolume, 3, v), 0);
    auto sv = snd_fake_calls("DISC_SetVol");
    ASSERT_EQ(sv.size(), 3u);
    EXPECT_EQ(sv[0].a[1], -960);
    EXPECT_EQ(sv[1].a[1], 0);
    EXPECT_EQ(sv[2].a[1], -473);
    snd_fakes.stream_vol[0] = -960;
    EXPECT_EQ(s(SNDDRV_GetVolume, 3), 0);
    snd_fakes.stream_vol[0] = 0;
    EXPECT_EQ(s(SNDDRV_GetVolume, 3), 127);
    EXPECT_EQ(s(SNDDRV_GetVolume, 9), 64);  // not in the table: the sound's table volume

    EXPECT_EQ(s(SNDDRV_StopSound, 3), 1);
    EXPECT_EQ(snd_fake_calls("DISC_StreamFadeOut")[0].a, (std::vector<s32>{0, 15, -300, 1}));
    snd_fakes.fade_result = -1;
    EXPECT_EQ(s(SNDDRV_StopSound, 3), -1);
    EXPECT_EQ(call<float>(c, 0, SNDDRV_GetPlayTime, 3u), 60.0f);
    EXPECT_EQ(call<float>(c, 0, SNDDRV_GetPlayTime, 300u), -1.0f);
    EXPECT_EQ(s(SNDDRV_EndSound, 3), 0);
    EXPECT_EQ(s(SNDDRV_GetHandle, 3), -1);
    EXPECT_EQ(s(SNDDRV_EndSound, 3), -1);
}

TEST_F(SndFront, WrongFamiliesAndBankEdges) {
    EXPECT_EQ(s(SNDDRV_RegistSndData_SYS, 150), -2);
    EXPECT_EQ(call<s32>(c, 0, SNDDRV_RegistSndData_USR, 10u, 0u, 0u), -2);
    EXPECT_EQ(call<s32>(c, 0, SNDDRV_RegistSndData_USR, 400u, 0u, 0u), -2);
    EXPECT_EQ(s(SNDDRV_DelSndData, 400), -1);
    // A bank number not in the table: nothing deleted.
    EXPECT_EQ(s(SNDDRV_DelSndData, 253), 0);
    EXPECT_EQ(SND_BankStat.get(c, 0), BANK_EMPTY);
    // An ADX effect whose data is not held in block memory is refused
    // instead of being handed to a player that would stop on the missing block.
    EXPECT_EQ(call<s32>(c, 0, SNDDRV_RegistSndData_USR, 150u, 0u, 0u), -1);
    EXPECT_TRUE(snd_fake_calls("DISC_RegistSE").empty());
    EXPECT_EQ(call<s32>(c, 0, SNDDRV_RegistSndData_USR, 150u, 0x250000u, 0u), 0);  // data at an address

    // A bank effect that is started again keeps the first voice's code.
    ASSERT_EQ(s(SNDDRV_StartSound, 260), 0);
    SND_VoiceRec::state.set(c, snd_voice(0), VOICE_STOP);
    ASSERT_EQ(s(SNDDRV_StartSound, 260), 0);
    EXPECT_EQ(s(SNDDRV_GetHandle, 260), 0);
    EXPECT_EQ(s(SNDDRV_StopSound, 260), 0);
    // Bank volume: the effect's table entry, the index kept inside the table.
    EXPECT_EQ(s(SNDDRV_GetVolume, 252), 100);
    EXPECT_EQ(s(SNDDRV_GetVolume, 318), 100 + 66 % 20);
    EXPECT_EQ(s(SNDDRV_GetVolume, 5000), 100 + 66 % 20);
    EXPECT_EQ(s(SNDDRV_GetVolume, 0xFFFF), 100);
}

}  // namespace
