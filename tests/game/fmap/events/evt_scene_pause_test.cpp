/*
 * Drives the cutscene pause control one frame at a time with a chosen pad word, then checks the
 * recorded calls and the bytes left in the emulated memory. The set-up builds a running scene with
 * sounds, a particle system and effects for the pause to act on, and replaces the engine calls
 * with fakes. The player's pause field carries the state from one press to the next: 0 is playing,
 * 1 paused, 2 skipped. Some tests reach state 1 by pressing START, which really freezes things,
 * while others write the field directly and start with everything still running.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

#include "game/dll_main_calls.h"
#include "support/game/fmap/events/evt_scene_fixture.h"

namespace {

using P = EvtScenePlayer;
using W = EvtSceneWork;

constexpr u16 START = 0x0800, CIRCLE = 0x0020, TRIANGLE = 0x0010;
constexpr s16 LENGTH = 100;

class EvtScenePauseTest : public EvtSceneFixture {
protected:
    static constexpr u32 PARTICLES = TEST_DATA + 0x3000, EFFECT_WORK = TEST_DATA + 0x4000;

    void SetUp() override {
        EvtSceneFixture::SetUp();
        b3d_fakes();
        wr16(c, ENTRY + 8, (u16)LENGTH);
        u32 p = player();
        // The map's streams 90 (playing) and 91 (paused by someone else),
        // the scene's 80 (preloaded) and 81 (started).
        GlbMapSound.set(c, 0, 90);
        GlbMapSound.set(c, 1, 91);
        P::preloadStream.set(c, p, 80);
        P::startedSound.set(c, p, 81);
        // Status 2 counts as playing. Stream 90 reports it and 91 does not, so 91 must be left
        // out. The scene's 80 and 81 also report 1 here yet are expected to be paused, so their
        // status must not decide it.
        fake(addr_of::SNDDRV_GetStat, [](EeCtx* c) { ret(c, arg(c, 0) == 90 ? 2 : 1); });
        fake(addr_of::B3D_GetParticle, [](EeCtx* c) { ret(c, PARTICLES + 64 * arg(c, 0)); });
        list_words(E.EvtScene_ParticleList, {0});
        P::particleCount.set(c, p, 1);
        // Bit 0x10 is the one the pause takes away: 0x0017 becomes 0x0007, and a resume puts it
        // back.
        wr16(c, PARTICLES + 10, 0x0017);
        // Works lie 0x100 bytes apart, so effect 2 of the first list is at +0x200 and effect 3 of
        // the second list at +0x300. Their first byte is 1 while running and 2 while paused.
        fake(at(E.get_work), [](EeCtx* c) { ret(c, EFFECT_WORK + 0x100 * arg(c, 0)); });
        list_words(E.EvtScene_EffectList, {2});
        P::effectCount.set(c, p, 1);
        list_words(E.EvtScene_EffectList2, {3});
        P::effect2Count.set(c, p, 1);
        wr8(c, EFFECT_WORK + 0x200, 1);
        wr8(c, EFFECT_WORK + 0x300, 1);
        // Screen effects 3, 18 and 19 run.
        fake(at(E.SeffRows::query), [](EeCtx* c) {
            u32 n = arg(c, 0);
            ret(c, n == 3 || n == 18 || n == 19 ? 1 : 0);
        });
        for (u32 a : {addr_of::FSF_SetDispArea, addr_of::FSF_SetFont, addr_of::FSF_FlagOn, addr_of::FSF_SetPriority,
                      addr_of::FSF_Print})
            fake(a);
        fake(addr_of::FSF_ChangeCamera, [](EeCtx* c) { ret(c, 9); });
        for (const Off* r : {&E.SeffRows::pause, &E.CPT_PauseOnEffectModelAnime, &E.CPT_PauseOffEffectModelAnime,
                             &E.EvtScene_SkipBgColor, &E.EvtScene_SeCmdFinish})
            fake(at(*r));
        // The result is read through the fixture at call time, so a test can change finish_result
        // between presses without installing the fake again.
        fake(at(E.EvtScene_StreamCmdFinish), [this](EeCtx* c) { ret(c, finish_result); });
        put_f(at(E.EvtScene_ShadeValue), {0.25f});
    }
    void press(u16 frame, u16 pad) {
        // Dropping the earlier calls makes the checks after a press cover that press alone.
        calls.clear();
        frame_at(frame);
        wr16(c, at(E.EvtScene_PadWord), pad);
        walk(E.EvtScene_PauseCtrl);
    }
    // The stream pauses and volumes, in order: "sound on".
    std::vector<std::string> sound_calls() const {
        std::vector<std::string> out;
        for (const FakeCall& k : calls) {
            if (k.addr == dll_main_calls.SNDDRVN_StreamPause.addr)
                out.push_back("pause " + std::to_string(k.a[0]) + " " + std::to_string(k.a[1]));
            if (k.addr == dll_main_calls.SNDDRV_SetVolume.addr)
                out.push_back("volume " + std::to_string(k.a[0]) + " " + std::to_string(k.a[1]));
        }
        return out;
    }
    // Packs effect and switch into one number in call order: 181 is effect 18 paused, 180 is
    // effect 18 resumed.
    std::vector<u32> effect_pauses() const {
        std::vector<u32> out;
        for (auto& k : calls_to(at(E.SeffRows::pause))) out.push_back((u32)(k.a[0] * 10 + k.a[1]));
        return out;
    }
    // 1 means the stream commands were worked off, 0 that some are left to try again.
    s32 finish_result = 1;
};

using Strs = std::vector<std::string>;

TEST_F(EvtScenePauseTest, StartOnlyOpensTheMenuFromFrame30To30FramesBeforeTheEnd) {
    struct Case {
        u16 frame;
        s8 ended;
        s32 state;
    };
    // With a length of 100 the menu opens on frames 30 to 70, both included, so 29 and 71 lie just
    // outside. Frame 50 would qualify, but the ended flag blocks it.
    for (Case k : {Case{29, 0, 0}, Case{30, 0, 1}, Case{LENGTH - 30, 0, 1}, Case{LENGTH - 29, 0, 0}, Case{50, 1, 0}}) {
        // An accepted START leaves state 1 behind, which would make the next case begin inside the
        // menu.
        P::pause.set(c, player(), 0);
        W::ended.set(c, WORK, k.ended);
        press(k.frame, START);
        EXPECT_EQ(P::pause.get(c, player()), k.state) << "frame " << k.frame << " ended " << (int)k.ended;
    }
    W::ended.set(c, WORK, 0);
    P::pause.set(c, player(), 0);
    press(50, CIRCLE | TRIANGLE);  // no START: nothing
    EXPECT_EQ(P::pause.get(c, player()), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EvtScenePauseTest, PausingFreezesSoundsParticlesFirstGroupEffectsAndShowsTheShade) {
    press(40, START);
    EXPECT_EQ(sound_calls(), (Strs{"pause 90 1", "pause 80 1", "pause 81 1"}));  // 91 is not playing
    EXPECT_EQ(rd16(c, PARTICLES + 10), 0x0007u);
    EXPECT_EQ(rd8(c, EFFECT_WORK + 0x200), 2u);
    EXPECT_EQ(rd8(c, EFFECT_WORK + 0x300), 1u);  // the second group runs on
    EXPECT_EQ(effect_pauses(), (std::vector<u32>{31, 181}));
    EXPECT_EQ(calls_to(at(E.CPT_PauseOnEffectModelAnime)).size(), 1u);
    EXPECT_EQ(P::pause.get(c, player()), 1);
    EXPECT_TRUE(calls_to(addr_of::FSF_Print).empty());
    EXPECT_TRUE(linked.count(1726));

    u32 p = prim(1726);
    EXPECT_EQ(rd16(c, p + 8), 0x0F81u);
    // The word is read low byte first, so 0x17, 0x01, 0xF0 and 0x03 are four separate byte fields.
    EXPECT_EQ(rd32(c, p + 12), 0x03F00117u);  // 23, 1, 240, 3
    EXPECT_EQ(rd32(c, p + 24), 0xDC000000u);  // black, alpha 220
    EXPECT_EQ(rd16(c, p + 40), 0xFFFFu);
    EXPECT_EQ(rd16(c, p + 46), 512u);
    EXPECT_EQ(rd16(c, p + 48), 448u);
    EXPECT_EQ(f32(p + 56), 1.0f);
    // This is the 0.25 the set-up stored in EvtScene_ShadeValue, so the value is taken from there
    // and not built in.
    EXPECT_EQ(f32(p + 72), 0.25f);
}

TEST_F(EvtScenePauseTest, APausedSceneWithoutAChoicePrintsTheMenu) {
    // Written directly, so no pause step runs first. START is held to show that it does not close
    // an open menu.
    P::pause.set(c, player(), 1);
    press(40, START);
    std::vector<u32> order;
    for (const FakeCall& k : calls) order.push_back(k.addr);
    // The whole sequence is compared because the text settings hold for the prints that follow
    // them. The first text has its own area and font, the other two share a second set-up, and
    // both blocks end by changing the camera back.
    const std::vector<u32> want = {addr_of::FSF_SetDispArea,  addr_of::FSF_SetFont,      addr_of::FSF_FlagOn,
                                   addr_of::FSF_SetPriority,  addr_of::FSF_ChangeCamera, addr_of::FSF_Print,
                                   addr_of::FSF_ChangeCamera, addr_of::FSF_SetFont,      addr_of::FSF_SetDispArea,
                                   addr_of::FSF_FlagOn,       addr_of::FSF_SetPriority,  addr_of::FSF_ChangeCamera,
                                   addr_of::FSF_Print,        addr_of::FSF_Print,        addr_of::FSF_ChangeCamera};
    EXPECT_EQ(order, want);
    auto prints = calls_to(addr_of::FSF_Print);
    EXPECT_EQ(prints[0].a[0], at(E.EvtScene_PauseText1));
    EXPECT_EQ(prints[1].a[0], at(E.EvtScene_PauseText2));
    EXPECT_EQ(prints[2].a[0], at(E.EvtScene_PauseText3));
    auto areas = calls_to(addr_of::FSF_SetDispArea);
    EXPECT_EQ(std::vector<u64>(areas[1].a, areas[1].a + 5), (std::vector<u64>{184, 240, 198, 44, 0}));
    auto cams = calls_to(addr_of::FSF_ChangeCamera);
    EXPECT_EQ(cams[0].a[0], 23u);
    // The fake's 9 stands for the camera in use before the change, so seeing 9 as an argument
    // proves the returned value was handed back.
    EXPECT_EQ(cams[1].a[0], 9u);  // the old camera back
    EXPECT_EQ(P::pause.get(c, player()), 1);
}

TEST_F(EvtScenePauseTest, SkipBeatsResumeAndLeavesTheSceneAtItsLength) {
    // Runs once with the stream commands finished and once with some left over. Only the stream
    // state may differ: 4 for finished, 3 for left over.
    for (s32 done : {1, 0}) {
        SCOPED_TRACE(done);
        finish_result = done;
        P::pause.set(c, player(), 1);
        W::stream.set(c, WORK, 2);
        press(40, TRIANGLE | CIRCLE);
        // The streams are released first, then the started sound 81 is turned down to 0. The
        // preloaded 80 gets no volume call.
        EXPECT_EQ(sound_calls(), (Strs{"pause 90 0", "pause 80 0", "pause 81 0", "volume 81 0"}));
        std::vector<u32> order;
        for (const FakeCall& k : calls)
            if (k.addr == at(E.EvtScene_SkipBgColor) || k.addr == at(E.EvtScene_StreamCmdFinish) ||
                k.addr == at(E.EvtScene_SeCmdFinish) || k.addr == at(E.CPT_PauseOffEffectModelAnime))
                order.push_back(k.addr);
        EXPECT_EQ(order, (std::vector<u32>{at(E.EvtScene_SkipBgColor), at(E.EvtScene_StreamCmdFinish),
                                           at(E.CPT_PauseOffEffectModelAnime), at(E.EvtScene_SeCmdFinish)}));
        EXPECT_EQ(calls_to(at(E.EvtScene_StreamCmdFinish))[0].a[1], WORK);
        EXPECT_EQ(W::stream.get(c, WORK), done ? 4 : 3);
        // Moving the frame from 40 to the scene's length puts the scene at its end.
        EXPECT_EQ(W::frame.get(c, WORK), (u16)LENGTH);
        EXPECT_EQ(P::pause.get(c, player()), 2);
        EXPECT_EQ(calls_to(addr_of::FSF_Print).size(), 3u);
        // State 1 was written by hand and the flags were still 0x0017 before the press, so the
        // skip itself clears bit 0x10.
        EXPECT_EQ(rd16(c, PARTICLES + 10), 0x0007u);  // the particles stay frozen for the teardown
        // Sets the bit again so the second round has something to clear.
        wr16(c, PARTICLES + 10, 0x0017);
        // Screen effects stay paused and the shade stays for the teardown.
        EXPECT_TRUE(effect_pauses().empty());
        EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
    }
    // State 2 is final for the pad: even START, which opens the menu from state 0, causes no call.
    press(40, TRIANGLE | CIRCLE | START);  // skipped: nothing more
    EXPECT_TRUE(calls.empty());
}

TEST_F(EvtScenePauseTest, ResumeRestartsWhatThePauseFroze) {
    // Pauses through the pad so that the resume has really frozen flags, effects and a linked
    // shade to undo.
    press(40, START);
    press(41, CIRCLE);
    EXPECT_EQ(sound_calls(), (Strs{"pause 90 0", "pause 80 0", "pause 81 0"}));
    EXPECT_EQ(rd16(c, PARTICLES + 10), 0x0017u);
    EXPECT_EQ(rd8(c, EFFECT_WORK + 0x200), 1u);
    EXPECT_EQ(effect_pauses(), (std::vector<u32>{30, 180}));
    EXPECT_EQ(calls_to(at(E.CPT_PauseOffEffectModelAnime)).size(), 1u);
    EXPECT_FALSE(linked.count(1726));
    EXPECT_EQ(P::pause.get(c, player()), 0);
    // The press that resumes draws no menu text, unlike the press that skips.
    EXPECT_TRUE(calls_to(addr_of::FSF_Print).empty());
}

TEST_F(EvtScenePauseTest, TheShadeGoesOnlyWhenTheSceneIsNotPlayingAndAMissingPrimStops) {
    for (s32 state : {0, 1, 2}) {
        calls.clear();
        P::pause.set(c, player(), state);
        run(E.EvtScene_HidePauseShade);
        // State 0 must not unlink. Both paused and skipped do, so the shade a skip leaves standing
        // can still be removed later.
        EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).size(), state ? 1u : 0u) << state;
    }
    // A zero primitive address must end in GameStop instead of the shade being written through it.
    fake(addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) { ret(c, 0); });
    EXPECT_THROW(run(E.EvtScene_ShowPauseShade), GameStop);
}

}  // namespace
