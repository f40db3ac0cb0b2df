#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dll_main_calls.h"
#include "support/game/fmap/events/evt_scene_fixture.h"

namespace {

using P = EvtScenePlayer;
using W = EvtSceneWork;

class EvtSceneSoundTest : public EvtSceneFixture {
protected:
    void SetUp() override {
        EvtSceneFixture::SetUp();
        // Values 0..7: stop, start, fade with hand-over, fade, fade, start,
        // fade with hand-over, fade.
        kinds({&E.EvtScene_SoundCmdKind_2c, &E.EvtScene_SoundCmdKind_34, &E.EvtScene_SoundCmdKind_3c,
               &E.EvtScene_SoundCmdKind_44, &E.EvtScene_SoundCmdKind_44, &E.EvtScene_SoundCmdKind_34,
               &E.EvtScene_SoundCmdKind_3c, &E.EvtScene_SoundCmdKind_44});
        auto logged = [this](u32 addr, const char* what, int nargs, const s32* result) {
            fake(addr, [this, what, nargs, result](EeCtx* c) {
                std::string s = what;
                for (int i = 0; i < nargs; i++) s += " " + std::to_string(arg<s32>(c, i));
                log.push_back(s);
                ret(c, result ? *result : 0);
            });
        };
        logged(addr_of::SNDDRV_StartSound, "start", 1, &start_result);
        logged(addr_of::SNDDRV_StopSound, "stop", 1, &stop_result);
        logged(addr_of::SNDDRV_GetStat, "stat", 1, &stat);
        logged(dll_main_calls.SNDDRVN_StreamPause.addr, "pause", 2, &pause_result);
        logged(dll_main_calls.SNDDRV_EndSound.addr, "end", 1, nullptr);
        logged(dll_main_calls.SNDDRV_StreamFade.addr, "fade", 5, nullptr);
        logged(dll_main_calls.SNDDRV_SetVolume.addr, "volume", 2, nullptr);
        logged(dll_main_calls.SNDDRV_RegistSndData_SYS.addr, "regist", 1, &regist_result);
    }
    void kinds(std::initializer_list<const Off*> labels) {
        u32 a = at(E.EvtScene_SoundCmdTbl);
        for (const Off* l : labels) wr32(c, a, at(*l)), a += 4;
    }
    void sounds(s32 preload, s32 started, s32 map0, s32 map1) {
        P::preloadStream.set(c, player(), preload);
        P::startedSound.set(c, player(), started);
        GlbMapSound.set(c, 0, map0);
        GlbMapSound.set(c, 1, map1);
    }
    std::vector<std::string> log;
    s32 start_result = 0, stop_result = 0, stat = 0, pause_result = 0, regist_result = 0;
};

using Log = std::vector<std::string>;

TEST_F(EvtSceneSoundTest, CommandKindsComeFromTheTableForValues0To7Only) {
    kinds({&E.EvtScene_SoundCmdKind_44, &E.EvtScene_SoundCmdKind_2c, &E.EvtScene_SoundCmdKind_34,
           &E.EvtScene_SoundCmdKind_3c, &E.EvtScene_SoundCmdKind_2c, &E.EvtScene_SoundCmdKind_44,
           &E.EvtScene_SoundCmdKind_34, &E.EvtScene_SoundCmdKind_3c});
    const s32 want[] = {3, 0, 1, 2, 0, 3, 1, 2, -1};
    for (u32 v = 0; v <= 8; v++) EXPECT_EQ(run(E.EvtScene_SoundCmdKind, {v}), want[v]) << v;
    EXPECT_EQ(run(E.EvtScene_SoundCmdKind, {0xFFFFFFFFu}), -1);
    EXPECT_EQ(run(E.EvtScene_SoundCmdKind, {0x10002u}), 1);  // the low half, sign-extended
    EXPECT_EQ(run(E.EvtScene_SoundCmdKind, {0x8000u}), -1);
    // A label entered by the table's jump gives its own kind, whatever
    // value the registers still hold.
    const Off* labels[] = {&E.EvtScene_SoundCmdKind_2c, &E.EvtScene_SoundCmdKind_34, &E.EvtScene_SoundCmdKind_3c,
                           &E.EvtScene_SoundCmdKind_44};
    for (s32 k = 0; k < 4; k++) EXPECT_EQ(run(*labels[k], {0}), k) << "label of kind " << k;
}

TEST_F(EvtSceneSoundTest, StreamCommandsOfThisFrameRunInOrderAndALaterOneEndsTheWalk) {
    sounds(80, -1, -1, -1);
    u32 table = stream_cmds({{80, 4, 1}, {90, 4, 1}, {95, 4, 5}, {91, 5, 1}});
    frame_at(3);
    walk(E.EvtScene_StreamCmd);
    EXPECT_TRUE(log.empty());
    frame_at(4);
    walk(E.EvtScene_StreamCmd);
    // The preloaded stream resumes and stays the preloaded one; value 1
    // makes 90 the started sound, value 5 hands 95 to the map.
    EXPECT_EQ(log, (Log{"pause 80 0", "start 90", "start 95"}));
    EXPECT_EQ(P::preloadStream.get(c, player()), 80);
    EXPECT_EQ(P::startedSound.get(c, player()), 90);
    EXPECT_EQ(GlbMapSound.get(c, 0), 95);
    EXPECT_EQ(W::streamIdx.get(c, WORK), 3);
    EXPECT_EQ(W::streamCmd.get(c, WORK), table + 36);
}

TEST_F(EvtSceneSoundTest, StopsFadesAndTheirHolders) {
    struct Case {
        std::vector<s16> rec;  // sound, frame 0, command, from, to, time
        Log calls;
        s32 preload, started, map0;  // after the walk
    };
    const Case cases[] = {
        {{80, 0, 0}, {"stop 80"}, -1, 81, 90},   // the preloaded stream
        {{81, 0, 0}, {"stop 81"}, 80, -1, 90},   // the started sound
        {{90, 0, 0}, {"stop 90"}, 80, 81, 90},   // the map's stream: the table keeps it
        {{91, 0, 0}, {"stop 91"}, 80, 81, 90},   // the map's second stream
        {{96, 0, 2, 0, 127, 30}, {"fade 96 30 0 127 0"}, 80, 96, 90},
        {{97, 0, 6, 0, 127, 30}, {"fade 97 30 0 127 0"}, 80, 81, 97},
        {{90, 0, 3, 127, 0, 20}, {"fade 90 20 127 0 0"}, 80, 81, 90},
        {{91, 0, 4, 127, 0, 20}, {"fade 91 20 127 0 1"}, 80, 81, 90},
        {{99, 0, 7, 127, 0, 20}, {"fade 99 20 127 0 0"}, 80, 81, 90},  // no hand-over, no check
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rec[0]);
        sounds(80, 81, 90, 91);
        log.clear();
        stream_cmds({std::vector<s16>(k.rec)});
        W::streamIdx.set(c, WORK, 0);
        walk(E.EvtScene_StreamCmd);
        EXPECT_EQ(log, k.calls);
        EXPECT_EQ(P::preloadStream.get(c, player()), k.preload);
        EXPECT_EQ(P::startedSound.get(c, player()), k.started);
        EXPECT_EQ(GlbMapSound.get(c, 0), k.map0);
        EXPECT_EQ(GlbMapSound.get(c, 1), 91);
    }
}

TEST_F(EvtSceneSoundTest, DataErrorsOfTheStreamListStopTheGame) {
    struct Case {
        std::vector<s16> rec;
        s32* fails;  // a driver result made negative, or none
    };
    const Case cases[] = {
        {{99, 0, 0}, nullptr},          // a stop of a sound nobody holds
        {{80, 0, 0}, &stop_result},     // a failed stop
        {{99, 0, 1}, &start_result},    // a failed start
        {{80, 0, 1}, &pause_result},    // a failed resume
        {{99, 0, 3, 0, 0, 0}, nullptr}, // a command-3 fade of a sound not the map's
        {{99, 0, 8}, nullptr},          // a value outside 0..7
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.rec[0] << " command " << k.rec[2]);
        sounds(80, -1, 90, 91);
        start_result = stop_result = pause_result = 0;
        if (k.fails) *k.fails = -1;
        stream_cmds({std::vector<s16>(k.rec)});
        W::streamIdx.set(c, WORK, 0);
        EXPECT_THROW(walk(E.EvtScene_StreamCmd), GameStop);
    }
}

TEST_F(EvtSceneSoundTest, TheSkipWalkAppliesOnlyWhatOutlivesTheSceneAndRetriesAFailedStart) {
    sounds(80, 81, 90, 91);
    frame_at(0);
    u32 table = stream_cmds({
        {80, 500, 0},            // a scene sound: ended at once, forgotten
        {91, 500, 0},            // a map stream: ended, the table keeps it
        {92, 500, 1},            // a scene start: dropped
        {93, 500, 2},            // a scene fade: dropped
        {94, 500, 6, 0, 100, 9}, // a fade to the map: at once
        {95, 500, 5},            // a start for the map: fails the first time
        {96, 500, 7, 100, 0, 9}, // a map fade: at once
        {95, 500, 3},            // a scene fade of the map's entry 0: ended
        {81, 500, 4},            // of a scene sound: ended, forgotten
    });
    start_result = -1;
    EXPECT_EQ(walk(E.EvtScene_StreamCmdFinish), 0);
    EXPECT_EQ(log, (Log{"end 80", "end 91", "fade 94 0 0 100 0", "start 95"}));
    EXPECT_EQ(W::streamIdx.get(c, WORK), 5);  // the failed start stays
    EXPECT_EQ(W::streamCmd.get(c, WORK), table + 60);
    EXPECT_EQ(GlbMapSound.get(c, 0), 94);
    EXPECT_EQ(P::preloadStream.get(c, player()), -1);

    log.clear();
    start_result = 0;
    EXPECT_EQ(walk(E.EvtScene_StreamCmdFinish), 1);
    EXPECT_EQ(log, (Log{"start 95", "fade 96 0 100 0 0", "end 95", "end 81"}));
    EXPECT_EQ(GlbMapSound.get(c, 0), 95);
    EXPECT_EQ(GlbMapSound.get(c, 1), 91);
    EXPECT_EQ(P::startedSound.get(c, player()), -1);
    EXPECT_EQ(W::streamIdx.get(c, WORK), 9);
}

TEST_F(EvtSceneSoundTest, SoundEffectCommandsTakeTheirLengthFromTheFadeBit) {
    frame_at(7);
    u32 table = se_cmds({
        {300, 7, 0x000A, 10, 100, 60},  // start at 127, then fade: 12 bytes
        {301, 7, 0x0004, 90},           // set the volume: 8 bytes
        {302, 7, 0, 0},                 // stop
        {303, 7, 0x0002, 0},            // start
        {304, 8, 0, 0},                 // a later frame
    });
    walk(E.EvtScene_SeCmd);
    EXPECT_EQ(log, (Log{"start 300", "volume 300 127", "fade 300 60 10 100 0", "volume 301 90", "stop 302",
                        "start 303", "volume 303 127"}));
    EXPECT_EQ(W::seIdx.get(c, WORK), 4);
    EXPECT_EQ(W::seCmd.get(c, WORK), table + 36);

    for (s32* fails : {&start_result, &stop_result}) {
        start_result = stop_result = 0;
        *fails = -1;
        se_cmds({{302, 7, 0, 0}, {303, 7, 0x0002, 0}});
        W::seIdx.set(c, WORK, fails == &start_result ? 1 : 0);
        W::seCmd.set(c, WORK, TABLES + 0x400 + (fails == &start_result ? 8 : 0));
        EXPECT_THROW(walk(E.EvtScene_SeCmd), GameStop);
    }
}

TEST_F(EvtSceneSoundTest, AWalkPlaysAtMost127RecordsOfATable) {
    // 130 volume records on frame 0, then one on a later frame: the byte
    // index stops at 127 instead of wrapping on into the table.
    u32 a = TABLES + 0x400;
    for (u32 i = 0; i < 131; i++, a += 8) put_words(a, {(u32)i | (i < 130 ? 0u : 99u << 16), 4u | (50u << 16)});
    wr16(c, ENTRY + 24, 131);
    W::seCmd.set(c, WORK, TABLES + 0x400);
    frame_at(0);
    walk(E.EvtScene_SeCmd);
    EXPECT_EQ(log.size(), 127u);
    EXPECT_EQ(W::seIdx.get(c, WORK), 127);
    walk(E.EvtScene_SeCmdFinish);
    EXPECT_EQ(W::seIdx.get(c, WORK), 127);
}

TEST_F(EvtSceneSoundTest, TheSkipWalkOfSoundEffectsStopsOnlyPlayingSounds) {
    stat = 2;
    se_cmds({{300, 900, 0x000A, 10, 100, 60}, {301, 900, 0, 0}, {302, 900, 0x0004, 90}});
    walk(E.EvtScene_SeCmdFinish);
    EXPECT_EQ(log, (Log{"stat 301", "stop 301"}));
    EXPECT_EQ(W::seIdx.get(c, WORK), 3);
    EXPECT_EQ(W::seCmd.get(c, WORK), TABLES + 0x400 + 28);

    stat = 4;
    log.clear();
    se_cmds({{301, 900, 0, 0}});
    W::seIdx.set(c, WORK, 0);
    walk(E.EvtScene_SeCmdFinish);
    EXPECT_EQ(log, (Log{"stat 301"}));
}

TEST_F(EvtSceneSoundTest, APreloadRegistersPausesAndStartsTheStream) {
    struct Case {
        s32 regist, pause, start;
        s32 result;
        Log calls;
    };
    const Case cases[] = {
        {0, 0, 0, 1, {"regist 100", "pause 100 1", "start 100"}},
        {-1, 0, 0, 0, {"regist 100"}},
        {0, -1, 0, 0, {"regist 100", "pause 100 1"}},
        {0, 0, -1, 0, {"regist 100", "pause 100 1", "start 100"}},
    };
    for (const Case& k : cases) {
        log.clear();
        regist_result = k.regist, pause_result = k.pause, start_result = k.start;
        EXPECT_EQ(run(E.EvtScene_PreloadStream, {0x10064u}), k.result);
        EXPECT_EQ(log, k.calls);
    }
}

}  // namespace
