// ADX effect data held in memory over fakes of the disc layer and block
// memory: the record states from queued to held and back, the release of a
// playing effect, the cancel of a read in flight, a rejected file number
// and a failed read.
#include "tests/game/main/sound/snd_fakes.h"

namespace {

using A = SNDDRV_AdxRec;

class SndAdx : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        snd_fakes_install();
        for (u32 i = 0; i < 252; i++) st<u16>(c, SNDDRV_FileIdTbl + 2 * i, (u16)(2000 + i));
        call(c, 0, SNDDRVN_Reset);
    }
    void TearDown() override {
        snd_fakes_remove();
        GameFixture::TearDown();
    }
    void steps() {
        call(c, 0, SNDDRV_ReadAdxIssue);
        call(c, 0, SNDDRV_ReadAdxCheck);
        call(c, 0, SNDDRV_DelAdxWait);
    }
    u16 state(u32 i) { return A::state.get(c, snddrv_adx(i)); }
    s32 end_chk() { return call<s32>(c, 0, SNDDRV_ReadAdxDataEndChk); }
    s32 read(u32 no) { return call<s32>(c, 0, SNDDRV_ReadAdxData, no); }
    // Registers and "plays" effect `no` on stream slot 0.
    void playing(u32 no) {
        snd_fakes.held_keys.push_back(2000 + (s32)no + 26000);
        ASSERT_EQ(call<s32>(c, 0, SNDDRV_RegistSndData_USR, no, 0u, 0u), 0);
        snd_fakes.stream_stat[0] = 4;
    }
};

TEST_F(SndAdx, RecordStateWalk) {
    EXPECT_EQ(end_chk(), 1);
    EXPECT_EQ(read(10), -1);     // a BGM number
    EXPECT_EQ(read(252), -1);    // a bank effect
    EXPECT_EQ(state(0), ADX_EMPTY);
    ASSERT_EQ(read(150), 1);
    EXPECT_EQ(state(0), ADX_QUEUED);
    EXPECT_EQ(end_chk(), 0);

    // All ten disc requests busy: still queued, offered again each frame.
    snd_fakes.read_result = -1;
    steps();
    steps();
    EXPECT_EQ(state(0), ADX_QUEUED);
    EXPECT_EQ(snd_fake_calls("_DISC_RegistReadFile").size(), 2u);
    EXPECT_EQ(snd_fake_calls("_DISC_RegistReadFile")[0].a, (std::vector<s32>{2150, 4, -1}));

    snd_fakes.read_result = 7;
    steps();                      // issued, and still pending
    EXPECT_EQ(state(0), ADX_READING);
    EXPECT_EQ(A::req.get(c, snddrv_adx(0)), 7);
    EXPECT_EQ(end_chk(), 0);
    snd_fakes.read_end[7] = 1;
    steps();
    EXPECT_EQ(state(0), ADX_HELD);
    EXPECT_EQ(A::req.get(c, snddrv_adx(0)), SNDDRV_FREE);
    EXPECT_EQ(end_chk(), 1);

    // Released while stopped: one lock and one close given back, record emptied.
    snd_fakes.held_keys = {2150 + 26000};
    call(c, 0, SNDDRV_DelAdxData, 150u);
    EXPECT_EQ(snd_fake_calls("FIFO_UnLockMemory")[0].a[0], 2150 + 100);
    EXPECT_EQ(snd_fake_calls("FIFO_OpenMemory")[0].a[0], 2150 + 100);
    EXPECT_EQ(A::no.get(c, snddrv_adx(0)), SNDDRV_FREE);
    EXPECT_EQ(state(0), ADX_EMPTY);

    // Five records at most.
    for (u32 i = 0; i < 5; i++) ASSERT_EQ(read(140 + i), 1);
    EXPECT_EQ(read(149), -1);
}

TEST_F(SndAdx, ReleaseOfAPlayingEffectWaitsForItsEnd) {
    snd_fakes.read_end[0] = 1;
    ASSERT_EQ(read(160), 1);
    steps();
    playing(160);
    call(c, 0, SNDDRV_DelAdxData, 160u);
    EXPECT_EQ(state(0), ADX_RELEASING);
    EXPECT_EQ(snd_fake_calls("DISC_StreamFadeOut").size(), 1u);
    EXPECT_EQ(end_chk(), 0);
    steps();
    EXPECT_EQ(state(0), ADX_RELEASING);
    snd_fakes.stream_stat[0] = 7;   // ended
    EXPECT_EQ(call<s32>(c, 0, SNDDRV_EndChkAllStopADXSE), 1);
    steps();
    EXPECT_EQ(state(0), ADX_EMPTY);
    EXPECT_EQ(end_chk(), 1);
    EXPECT_EQ(snd_fake_calls("FIFO_OpenMemory").size(), 1u);
}

TEST_F(SndAdx, StopAllAndTwoRecordsOfOneEffect) {
    EXPECT_EQ(call<s32>(c, 0, SNDDRV_EndChkAllStopADXSE), 1);
    ASSERT_EQ(read(170), 1);
    ASSERT_EQ(read(170), 1);
    playing(170);
    EXPECT_EQ(call<s32>(c, 0, SNDDRV_EndChkAllStopADXSE), 0);
    call(c, 0, SNDDRV_AllStopADXSE);
    EXPECT_EQ(snd_fake_calls("DISC_StreamFadeOut").size(), 2u);   // once per record
    EXPECT_EQ(state(0), ADX_QUEUED);
    // While it plays, both calls of the release reach the first record.
    call(c, 0, SNDDRV_DelAdxData_All);
    EXPECT_EQ(state(0), ADX_RELEASING);
    EXPECT_EQ(state(1), ADX_QUEUED);
    snd_fakes.stream_stat[0] = 0;
    call(c, 0, SNDDRV_DelAdxData_All);
    EXPECT_EQ(state(0), ADX_EMPTY);
    EXPECT_EQ(state(1), ADX_EMPTY);
    call(c, 0, SNDDRV_DelAdxData, 171u);   // held by no record: nothing
    EXPECT_TRUE(snd_fake_calls("DISC_ReadCancel").empty());
}

TEST_F(SndAdx, ReleasingAReadInFlightCancelsIt) {
    snd_fakes.read_result = 3;
    ASSERT_EQ(read(180), 1);
    ASSERT_EQ(read(181), 1);
    steps();
    ASSERT_EQ(state(0), ADX_READING);
    call(c, 0, SNDDRV_DelAdxData, 180u);
    EXPECT_EQ(state(0), ADX_EMPTY);
    EXPECT_EQ(snd_fake_calls("DISC_ReadCancel"), (std::vector<SndFakeCall>{{"DISC_ReadCancel", {3}}}));
    // A queued record has no request to cancel.
    snd_fakes.read_result = -1;
    ASSERT_EQ(read(182), 1);
    call(c, 0, SNDDRV_DelAdxData, 182u);
    EXPECT_EQ(snd_fake_calls("DISC_ReadCancel").size(), 1u);
}

TEST_F(SndAdx, RejectedFilesAndFailedReads) {
    // A file number the disc layer rejects keeps the record queued.
    snd_fakes.read_result = -2;
    ASSERT_EQ(read(190), 1);
    for (int f = 0; f < 3; f++) steps();
    EXPECT_EQ(state(0), ADX_QUEUED);
    EXPECT_EQ(end_chk(), 0);
    call(c, 0, SNDDRV_DelAdxData, 190u);
    EXPECT_EQ(end_chk(), 1);

    // A read that fails still ends the wait; the effect cannot then be
    // registered to play from the block that never arrived.
    snd_fakes.read_result = 0;
    snd_fakes.read_end[0] = -1;
    ASSERT_EQ(read(191), 1);
    steps();
    EXPECT_EQ(state(0), ADX_HELD);
    EXPECT_EQ(end_chk(), 1);
    EXPECT_EQ(call<s32>(c, 0, SNDDRV_RegistSndData_USR, 191u, 0u, 0u), -1);
    EXPECT_EQ(call<s32>(c, 0, SNDDRV_StartSound, 191u), -1);
    call(c, 0, SNDDRV_DelAdxData, 191u);   // no block under the key: only emptied
    EXPECT_EQ(state(0), ADX_EMPTY);
    EXPECT_TRUE(snd_fake_calls("FIFO_OpenMemory").empty());
}

}  // namespace
