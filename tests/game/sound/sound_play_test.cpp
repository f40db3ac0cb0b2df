// The sound test's playback: the seven actions over the BGM and ADX play
// phases, the volume table's range, read errors and the stream watch.
#include "sound_fixture.h"

namespace {
using namespace sound_test;

// Drives the playback routine one call per frame and checks its result, the calls it made and the
// work it left behind. A test picks an action, which resets the work, then sets fields and scripts
// the fakes' answers before calling play. Play returns 0 while an action needs more frames and 1
// on the frame that completes it, when the pending action goes back to -1. Loops clear the call
// log each round, since the counts would otherwise add up. The stream watch is a separate routine,
// run directly on the same work.
class SoundTestPlay : public SoundFixture {
protected:
    // Resets the work through work_at, so this has to come before any other field is set.
    void action(s8 a) {
        work_at(ST_ACTION);
        W::action.set(c, WORK, a);
    }
    s32 play() { return run(L.SndTest_Play); }
    // The calls of one kind as (a0, a1) pairs.
    std::vector<std::pair<s32, s32>> args(Main m) const {
        // Arguments are cast to signed so that volumes such as -120 and markers such as -1 compare
        // as written.
        std::vector<std::pair<s32, s32>> out;
        for (const FakeCall& k : to(m)) out.push_back({(s32)k.a[0], (s32)k.a[1]});
        return out;
    }
    std::vector<s32> firsts(Main m) const {
        std::vector<s32> out;
        for (const FakeCall& k : to(m)) out.push_back((s32)k.a[0]);
        return out;
    }
    // Returns only the frame counts, but checks the two remaining arguments on the way, so each
    // test that asks for the frames also verifies those.
    std::vector<s32> fade_frames() const {
        std::vector<s32> out;
        for (const FakeCall& k : to(StreamFadeOut)) {
            EXPECT_EQ((s32)k.a[2], -300);
            EXPECT_EQ((s32)k.a[3], 1);
            out.push_back((s32)k.a[1]);
        }
        return out;
    }
};

using Pairs = std::vector<std::pair<s32, s32>>;

// Circle on a BGM while another plays: fade over 5 frames, wait for the
// slot, then the new one starts at the edited volume.
TEST_F(SoundTestPlay, BgmFadesThenStarts) {
    action(ACT_PLAY_BGM);
    // Phase 1 with slot 0 is a BGM already playing, which makes the action fade it before it
    // registers the new one.
    W::bgmPhase.set(c, WORK, 1);
    W::bgmSlot.set(c, WORK, 0);
    W::bgm.set(c, WORK, 40);
    W::bgmVol.set(c, WORK, -120);
    // The slot is polled once per frame after the fade: 3 keeps the action waiting, -1 lets it go
    // on.
    on(GetStreamStat, answers({3, -1}));
    // The first registration finds no slot and is repeated on the next frame; the second gets slot
    // 1.
    on(RegistBGM, answers({-1, 1}));
    std::vector<s32> results;
    for (int f = 0; f < 5; f++) results.push_back(play());
    EXPECT_EQ(results, (std::vector<s32>{0, 0, 0, 0, 1}));  // fade, busy, free, no slot, start
    EXPECT_EQ(fade_frames(), std::vector<s32>{5});
    EXPECT_EQ(firsts(GetStreamStat), (std::vector<s32>{0, 0}));
    ASSERT_EQ(to(RegistBGM).size(), 2u);
    // The file comes from the table, 2000 + 40 = 2040, while the volume table below is indexed by
    // the sound number itself, 40.
    EXPECT_EQ(to(RegistBGM)[1].a[0], FILE_BASE + 40u);
    EXPECT_EQ(firsts(StreamStartBGM), std::vector<s32>{1});
    EXPECT_EQ(args(SetVol), (Pairs{{1, -120}}));
    EXPECT_EQ(args(SetVolumeTbl), (Pairs{{40, -120}}));
    // The new slot replaces slot 0 of the faded BGM, so later volume changes and fades reach the
    // right stream.
    EXPECT_EQ(W::bgmSlot.get(c, WORK), 1);
    EXPECT_EQ(W::bgmPhase.get(c, WORK), 1);
    EXPECT_EQ(W::bgmLast.get(c, WORK), 40);
    EXPECT_EQ(W::bgmVolLast.get(c, WORK), -120);
    EXPECT_EQ(W::action.get(c, WORK), -1);
}

// A volume below -960 goes into the stream volume table as -960; the
// stream itself takes the edited value.
TEST_F(SoundTestPlay, VolumesBelowTheTableRangeAreStoredAsItsFloor) {
    on_value(RegistBGM, 0);
    // Reports the ADX data as ready, so the play action set to phase 3 starts its stream within
    // the single call made here.
    on_value(SeReadMachi, 1);
    struct {
        s8 action;
        u8 adxPhase;
        s32 sound;
    } actions[] = {{ACT_PLAY_BGM, 0, 7}, {ACT_BGM_VOL, 0, 7}, {ACT_PLAY_ADX, 3, 139 + 5}, {ACT_ADX_VOL, 0, 139 + 5}};
    for (auto a : actions) {
        // The pairs sit on both sides of the limit: -961 is raised to -960, while -960 and -300
        // pass unchanged.
        for (auto [vol, stored] : {std::pair<s16, s32>{-999, -960}, {-961, -960}, {-960, -960}, {-300, -300}}) {
            calls.clear();
            action(a.action);
            W::bgm.set(c, WORK, 7), W::adx.set(c, WORK, 5);
            W::bgmVol.set(c, WORK, vol), W::adxVol.set(c, WORK, vol);
            W::bgmSlot.set(c, WORK, 0), W::adxSlot.set(c, WORK, 1);
            W::adxPhase.set(c, WORK, a.adxPhase);
            EXPECT_EQ(play(), 1) << (int)a.action;
            EXPECT_EQ(args(SetVolumeTbl), (Pairs{{a.sound, stored}})) << (int)a.action << " " << vol;
            ASSERT_EQ(to(SetVol).size(), 1u) << (int)a.action;
            EXPECT_EQ((s32)to(SetVol)[0].a[1], vol) << (int)a.action;
            // Relies on both BGM actions being numbered below ACT_PLAY_ADX. The last-applied
            // volume keeps the edited value, not the raised one.
            const Field<s16>& last = a.action < ACT_PLAY_ADX ? W::bgmVolLast : W::adxVolLast;
            EXPECT_EQ(last.get(c, WORK), vol) << (int)a.action;
        }
    }
}

// The slots stay at -1 from work_at, so there is no stream to adjust. The table entry is still
// written, for ADX effect 9 at 139 + 9 = 148, and the action completes in one frame.
TEST_F(SoundTestPlay, AVolumeAppliedWithNothingPlayingIsOnlyStored) {
    for (s8 a : {ACT_BGM_VOL, ACT_ADX_VOL}) {
        calls.clear();
        action(a);
        W::bgm.set(c, WORK, 3), W::adx.set(c, WORK, 9), W::bgmVol.set(c, WORK, -10), W::adxVol.set(c, WORK, -20);
        EXPECT_EQ(play(), 1);
        EXPECT_EQ(args(SetVolumeTbl), a == ACT_BGM_VOL ? (Pairs{{3, -10}}) : (Pairs{{148, -20}}));
        EXPECT_TRUE(to(SetVol).empty());
    }
}

// An ADX effect the first time: read, register, wait for its data, start.
TEST_F(SoundTestPlay, AdxIsReadRegisteredAndStarted) {
    action(ACT_PLAY_ADX);
    W::adx.set(c, WORK, 12);
    W::adxVol.set(c, WORK, -40);
    // Each of the four scripts holds one answer that means try again and one that lets the action
    // proceed. Two frames for each of the four steps make eight, which is why the eighth result is
    // 1.
    fake(addr_of::_DISC_RegistReadFile, answers({-1, 6}), "_DISC_RegistReadFile");
    fake(addr_of::DISC_ReadEndChk, answers({0, 1}), "DISC_ReadEndChk");
    on(RegistSE, answers({-1, 1}));
    on(SeReadMachi, answers({0, 1}));
    std::vector<s32> results;
    for (int f = 0; f < 9; f++) results.push_back(play());
    EXPECT_EQ(results, (std::vector<s32>{0, 0, 0, 0, 0, 0, 0, 1, 0}));
    // Effect 12 is sound 151 and file 2151; reading and registering use the file, the volume table
    // the sound.
    const u32 file = FILE_BASE + 139 + 12;
    auto reads = to(addr_of::_DISC_RegistReadFile);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1].a[0], file);
    EXPECT_EQ(reads[1].a[1], 4u);
    EXPECT_EQ((s32)reads[1].a[2], -1);
    // The completion check must be asked about the number that the accepted read returned, 6.
    EXPECT_EQ((s32)to(addr_of::DISC_ReadEndChk)[0].a[0], 6);
    EXPECT_EQ(args(RegistSE), (Pairs{{(s32)file, -1}, {(s32)file, -1}}));
    EXPECT_EQ(firsts(StreamStartBGM), std::vector<s32>{1});
    EXPECT_EQ(args(SetVol), (Pairs{{1, -40}}));
    EXPECT_EQ(args(SetVolumeTbl), (Pairs{{151, -40}}));
    EXPECT_EQ(W::adxLast.get(c, WORK), 12);
    EXPECT_EQ(W::adxVolLast.get(c, WORK), -40);
    // The ninth frame: the action is done and none is pending.
    EXPECT_EQ(W::action.get(c, WORK), -1);
    // Phase 4 is kept after the action ends, because it marks the effect as playing for the next
    // action, a stop or the stream watch.
    EXPECT_EQ(W::adxPhase.get(c, WORK), 4);
}

// The next ADX effect: the one playing fades over 5 frames and its file is
// given back once the slot is free.
TEST_F(SoundTestPlay, APlayingAdxFadesAndGivesBackItsFile) {
    action(ACT_PLAY_ADX);
    W::adxPhase.set(c, WORK, 4);
    W::adxSlot.set(c, WORK, 1);
    // The effect playing and the one chosen differ on purpose, so the checks below can tell whose
    // file is given back.
    W::adxLast.set(c, WORK, 30);
    W::adx.set(c, WORK, 31);
    // Frame one fades, frame two sees the slot busy, frame three sees it free and gives the file
    // back.
    on(GetStreamStat, answers({2, -1}));
    // Adding 26000 makes the id differ from the file number, so the check on FIFO_GetHandle proves
    // that the id was passed on: file 2169 gives 28169.
    fake(
        addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, (s32)arg(c, 0) + 26000); }, "DISC_GetFifoId");
    fake(
        addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, 77); }, "FIFO_GetHandle");
    for (int f = 0; f < 3; f++) EXPECT_EQ(play(), 0);
    EXPECT_EQ(fade_frames(), std::vector<s32>{5});
    EXPECT_EQ((s32)to(StreamFadeOut)[0].a[0], 1);
    ASSERT_EQ(to(addr_of::DISC_GetFifoId).size(), 1u);
    EXPECT_EQ(to(addr_of::DISC_GetFifoId)[0].a[0], FILE_BASE + 139 + 30u);
    EXPECT_EQ(to(addr_of::FIFO_GetHandle)[0].a[0], FILE_BASE + 139 + 30u + 26000);
    ASSERT_EQ(to(addr_of::FIFO_OpenMemory).size(), 1u);
    EXPECT_EQ(to(addr_of::FIFO_OpenMemory)[0].a[0], 77u);
    // Phase 0 without a slot is the starting point for reading, so effect 31 would be requested
    // from the next frame on.
    EXPECT_EQ(W::adxPhase.get(c, WORK), 0);
    EXPECT_EQ(W::adxSlot.get(c, WORK), -1);
}

// A file that cannot be read ends the action, back to the screen with
// nothing playing; a busy read queue is tried again.
TEST_F(SoundTestPlay, AReadErrorEndsTheAction) {
    // The first two cases accept the read and fail while waiting for it; the third is refused at
    // once with -2, so its end_chk is never consulted.
    struct {
        s32 regist, end_chk;
    } cases[] = {{2, -2}, {2, -1}, {-2, 0}};
    for (auto k : cases) {
        calls.clear();
        action(ACT_PLAY_ADX);
        fake(
            addr_of::_DISC_RegistReadFile, [k](EeCtx* c) { ret(c, k.regist); }, "_DISC_RegistReadFile");
        fake(
            addr_of::DISC_ReadEndChk, [k](EeCtx* c) { ret(c, k.end_chk); }, "DISC_ReadEndChk");
        s32 r = play();
        // An accepted read uses up one frame before its result is checked, so those cases need a
        // second call.
        if (k.regist >= 0) {
            EXPECT_EQ(r, 0);
            r = play();
        }
        EXPECT_EQ(r, 1) << k.regist << " " << k.end_chk;
        // The work returns to idle, so the next ADX action begins with a new read and not in the
        // middle of the failed one.
        EXPECT_EQ(W::adxPhase.get(c, WORK), 0);
        EXPECT_EQ(W::adxSlot.get(c, WORK), -1);
        EXPECT_EQ(W::action.get(c, WORK), -1);
        EXPECT_TRUE(to(addr_of::DISC_ReadCancel).empty());  // nothing cancelled
        EXPECT_TRUE(to(RegistSE).empty());
    }
    calls.clear();
    action(ACT_PLAY_ADX);
    // Unlike -2, an answer of -1 is no error: the phase stays 0 and each frame asks again, giving
    // two requests in two frames.
    fake(
        addr_of::_DISC_RegistReadFile, [](EeCtx* c) { ret(c, -1); }, "_DISC_RegistReadFile");
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(to(addr_of::_DISC_RegistReadFile).size(), 2u);
    EXPECT_EQ(W::adxPhase.get(c, WORK), 0);
}

// A bank effect: effects 17, 58 and 60 are stopped before the next start.
TEST_F(SoundTestPlay, BankEffectStopsOnlyTheHeldOnes) {
    on_value(StartSE, 9);
    // Both actions are expected to do exactly the same, because a changed volume is heard by
    // starting the effect again.
    for (s8 a : {ACT_PLAY_SE, ACT_SE_VOL}) {
        // Effect 59 lies between two held ones and must not be stopped, which shows that the
        // numbers are matched singly and not as a range.
        for (auto [last, stops] : {std::pair<s16, bool>{17, true}, {58, true}, {60, true}, {5, false}, {59, false}}) {
            calls.clear();
            action(a);
            W::seLast.set(c, WORK, last);
            W::seVoice.set(c, WORK, 2);
            W::se.set(c, WORK, 300);  // the tag is the low byte
            W::seVol.set(c, WORK, 200);
            EXPECT_EQ(play(), 1);
            EXPECT_EQ(firsts(StopSE), stops ? std::vector<s32>{2} : std::vector<s32>{}) << last;
            // 300 & 0xFF is 44, so the effect goes out whole and its tag is cut to a byte.
            EXPECT_EQ(args(StartSE), (Pairs{{300, 300 & 0xFF}}));
            EXPECT_EQ(args(SetVolume), (Pairs{{9, 200}}));
            EXPECT_EQ(args(SndSetVolumeTbl), (Pairs{{300, 200 & 0xFF}}));
            // The voice returned by the start replaces the old one, so a later stop reaches the
            // sound now playing.
            EXPECT_EQ(W::seVoice.get(c, WORK), 9);
            EXPECT_EQ(W::seLast.get(c, WORK), 300);
            EXPECT_EQ(W::seVolLast.get(c, WORK), 200);
            EXPECT_EQ(W::action.get(c, WORK), -1);
        }
    }
    // The stop comes before the start.
    calls.clear();
    action(ACT_PLAY_SE);
    // The voice is still -1 from work_at, so here the number of the last effect alone brings about
    // the stop.
    W::seLast.set(c, WORK, 58);
    play();
    // Must be fatal, since the next line indexes the log.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].addr, main_at(StopSE));
}

TEST_F(SoundTestPlay, StopFadesBothStreamsAndTheVoice) {
    fake(
        addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, 5); }, "FIFO_GetHandle");
    for (bool playing : {true, false}) {
        calls.clear();
        action(ACT_STOP);
        // Only BGM phase 1 and ADX phase 4 count as playing. Phases 2 and 3 belong to a start
        // still under way, and there the slots alone must not cause a fade.
        W::bgmPhase.set(c, WORK, playing ? 1 : 2);
        W::adxPhase.set(c, WORK, playing ? 4 : 3);
        W::bgmSlot.set(c, WORK, 0), W::adxSlot.set(c, WORK, 1);
        W::seVoice.set(c, WORK, playing ? 3 : -1);
        W::adxLast.set(c, WORK, 2);
        EXPECT_EQ(play(), 1);
        if (!playing) {
            EXPECT_TRUE(to(StreamFadeOut).empty());
            EXPECT_TRUE(to(StopSE).empty());
            EXPECT_TRUE(to(addr_of::FIFO_OpenMemory).empty());
            continue;
        }
        // Stopping fades over 30 frames where a change of sound takes 5, and the action completes
        // at once without waiting for the slots to come free.
        EXPECT_EQ(fade_frames(), (std::vector<s32>{30, 30}));
        EXPECT_EQ((s32)to(StreamFadeOut)[0].a[0], 0);
        EXPECT_EQ((s32)to(StreamFadeOut)[1].a[0], 1);
        // The file given back is that of the last effect started: 2000 + 139 + 2 = 2141.
        EXPECT_EQ(to(addr_of::DISC_GetFifoId)[0].a[0], FILE_BASE + 141u);
        EXPECT_EQ(to(addr_of::FIFO_OpenMemory)[0].a[0], 5u);
        EXPECT_EQ(firsts(StopSE), std::vector<s32>{3});
        EXPECT_EQ(W::bgmPhase.get(c, WORK), 0);
        EXPECT_EQ(W::adxPhase.get(c, WORK), 0);
        EXPECT_EQ(W::bgmSlot.get(c, WORK), -1);
        EXPECT_EQ(W::adxSlot.get(c, WORK), -1);
    }
}

TEST_F(SoundTestPlay, AnActionOutsideTheSevenDoesNothing) {
    // -1 is the value for no action, 7 the first past the table's seven entries and -128 the
    // lowest an s8 holds; none may be used as an index into the jump table.
    for (s8 a : {(s8)-1, (s8)7, (s8)-128}) {
        calls.clear();
        action(a);
        EXPECT_EQ(play(), 0);
        // Not one faked function was reached, which is a stronger check than the result of 0
        // alone.
        EXPECT_TRUE(calls.empty());
    }
}

// A stream that played to its end is forgotten; the ADX effect's file is
// given back.
TEST_F(SoundTestPlay, WatchForgetsStreamsThatEnded) {
    fake(
        addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, 8); }, "FIFO_GetHandle");
    // Only 7 counts as played to the end. The watch leaves a stream alone on -1, although the fade
    // of a play action takes that same answer as a free slot.
    for (s32 stat : {7, 4, -1}) {
        calls.clear();
        work_at(ST_SEL_BGM);
        W::bgmPhase.set(c, WORK, 1), W::bgmSlot.set(c, WORK, 0);
        W::adxPhase.set(c, WORK, 4), W::adxSlot.set(c, WORK, 1), W::adxLast.set(c, WORK, 3);
        on_value(GetStreamStat, stat);
        run(L.SndTest_WatchStream);
        bool ended = stat == 7;
        EXPECT_EQ(W::bgmPhase.get(c, WORK), ended ? 0 : 1) << stat;
        EXPECT_EQ(W::bgmSlot.get(c, WORK), ended ? -1 : 0) << stat;
        EXPECT_EQ(W::adxPhase.get(c, WORK), ended ? 0 : 4) << stat;
        EXPECT_EQ(W::adxSlot.get(c, WORK), ended ? -1 : 1) << stat;
        // Only the ADX effect holds a file to give back, so two ended streams still make just one
        // call.
        EXPECT_EQ(to(addr_of::FIFO_OpenMemory).size(), ended ? 1u : 0u) << stat;
        if (ended) EXPECT_EQ(to(addr_of::DISC_GetFifoId)[0].a[0], FILE_BASE + 142u);
    }
    // Idle phases ask nothing.
    calls.clear();
    // work_at leaves both phases at 0, so the watch has no stream to ask about.
    work_at(ST_MENU);
    run(L.SndTest_WatchStream);
    EXPECT_TRUE(to(GetStreamStat).empty());
}

}  // namespace
