/*
 * Drives the mouth animation of a speaking character, by text or by sound, and checks the keys it
 * writes into a face entry. A start needs the hand-built blink work, which maps a character to its
 * face entry, mouth set and key data; it creates or reuses one task. Running frame advances that
 * task, which writes records 16 to 19 of the entry, the first a rotation and the others offsets.
 * Stopping lets the mouth close over some frames or ends it at once.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/events/event_records.h"
#include "game/main/core/sys_task.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {

using W = EVPF_PakWork;
using R = LFaceAnimBone;

class LipSyncTest : public EventFixture {
protected:
    static constexpr u32 BLINK_REC = 0x1A04000, BLINK_WORK = 0x1A04100, LIP = 0x1A06000, TEMPLATE = 0x1A06800,
                         TEXT = 0x1A07000, BANK = 0x1A08000, FACE_DATA = 0x1A09000;
    // Characters 5 (face entry 2, mouth set 1), 8 (entry 3, no mouth) and
    // 6 (entry 4, mouth set 0, with face key data).
    static constexpr s32 SPEAKER = 5, MUTE = 8, KEYED = 6, FACE = 2, KEYED_FACE = 4, SET = 1;

    void SetUp() override {
        EventFixture::SetUp();
        init_tasks();
        wr32(c, at(E.EVPF_PachiTaskRec), BLINK_REC);
        wr32(c, BLINK_REC + 4, BLINK_WORK);
        for (u32 k = 0; k < 13; k++) wr32(c, EVPF_PachiWork::chara(BLINK_WORK, k), 0xFFFFFFFFu);
        blink(0, SPEAKER, FACE, SET, 0);
        blink(1, MUTE, 3, -1, 0);
        blink(2, KEYED, KEYED_FACE, 0, FACE_DATA);
        // Rest keys of the keyed speaker: track 16 a rotation, 17..19 offsets.
        for (u32 t = 16; t < 20; t++) {
            u32 keys = 0x100 + 0x20 * (t - 16);
            wr16(c, HFaceAnimData::track(FACE_DATA, t) + 4, (u16)keys);
            wr8(c, HFaceAnimData::track(FACE_DATA, t) + 6, t == 16 ? 0 : 1);
            wr8(c, HFaceAnimData::track(FACE_DATA, t) + 7, 5);
            // The + 10 steps over the first key and the + 2 over the leading halfword of the
            // second. Track 16 gets -8192, -4096, 0, 4096, which divided by 16384 are -0.5, -0.25,
            // 0, 0.25; each later track starts one step of 0.25 higher.
            for (u32 k = 0; k < 4; k++) wr16(c, FACE_DATA + keys + 10 + 2 + 2 * k, (u16)(s16)(4096 * (s32)(k + t - 16) - 8192));
        }
        // Shape s of set m: start (m + s, 0, 0, 1), target (0, m + s, 0, 1);
        // offset j of entry i: (10 i + j, 0, 0).
        for (u32 i = 0; i < 16; i++) {
            // The entry number sits in x of a start and in y of a target, so a test can read off
            // which table and which entry a key came from.
            put_f(at(E.EVPF_PakStartRotTbl) + 16 * i, {(float)i, 0, 0, 1});
            put_f(at(E.EVPF_PakTargetRotTbl) + 16 * i, {0, (float)i, 0, 1});
            for (u32 j = 0; j < 3; j++) put_f(at(E.EVPF_PakOffsetTbl) + 36 * i + 12 * j, {(float)(10 * i + j), 0, 0});
        }
        put_f(at(E.EVPF_PakCloseRot), {0, 0, 0.5f, 0.5f});
        // Seventeen floats: the two rotation keys, then one vector for each of the three offset
        // records.
        put_f(at(E.EVPF_PakPausePose), {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 8, 8, 8, 7, 7, 7});
        // A quarter second a frame.
        fake(dll_main_calls.B3D_GetVSyncInterval.addr, [](EeCtx* c) { ret(c, 15); });
        // Text starts write their shapes into this record, so a test must fill in its rate, length
        // and key times beforehand.
        wr32(c, at(E.EVPF_PakTextRec), TEMPLATE);
    }
    void blink(u32 k, s32 chara, s32 face, s16 set, u32 data) {
        wr32(c, EVPF_PachiWork::chara(BLINK_WORK, k), (u32)chara);
        u32 r = EVPF_PachiWork::rec(BLINK_WORK, k);
        EVPF_PachiRec::face.set(c, r, face);
        EVPF_PachiRec::mouthSet.set(c, r, set);
        EVPF_PachiRec::expr.set(c, r, data);
    }
    // A lip data record: rate, length, key times and shapes.
    void lip(u32 at_, float rate, u16 length, std::vector<u16> times, std::vector<u8> shapes) {
        put_f(at_ + 8, {rate});
        wr16(c, at_ + 12, length);
        wr16(c, at_ + 14, (u16)times.size());
        for (size_t i = 0; i < times.size(); i++) wr16(c, at_ + 16 + 2 * (u32)i, times[i]);
        for (size_t i = 0; i < shapes.size(); i++) {
            // Two shapes share a byte, low nibble first, and start right after the key times. An
            // even index overwrites the byte and the odd one ORs into it, so {1, 2, 3} becomes
            // 0x21, 0x03 and the order of the loop matters.
            u32 b = EVPF_PakRec::shapes(at_, (u32)times.size()) + (u32)i / 2;
            wr8(c, b, (u8)(i & 1 ? rd8(c, b) | shapes[i] << 4 : shapes[i]));
        }
    }
    u32 task() const { return rd32(c, at(E.EVPF_PakTaskRec)); }
    u32 work() const { return SYS_TaskRec::work.get(c, task()); }
    u32 bone(s32 face, u32 i) const { return LFaceAnimBuf::bone(LFaceAnimBuf::at(at(E.LFaceAnimBuf), (u32)face), i); }
    std::array<float, 4> q0(s32 face) const { return quat(R::q0.at(bone(face, 16))); }
    std::array<float, 4> q1(s32 face) const { return quat(R::q1.at(bone(face, 16))); }
    std::array<float, 4> quat(u32 a) const { return {f32(a), f32(a + 4), f32(a + 8), f32(a + 12)}; }
    float p0x(s32 face, u32 j) const { return f32(R::p0.at(bone(face, 17 + j))); }
    float p1x(s32 face, u32 j) const { return f32(R::p1.at(bone(face, 17 + j))); }
    // The 0xFFFF goes in as the tag and reads back as -1.
    s32 regist(s32 chara, u32 rec, u32 loop = 0) { return run(E.EVPF_PakRegist, {(u32)chara, rec, loop, 0xFFFFu}); }
    std::vector<u32> shapes_of(u32 rec) {
        std::vector<u32> s;
        u32 n = rd16(c, rec + 14);
        for (u32 k = 0; k < n; k++) s.push_back((rd8(c, EVPF_PakRec::shapes(rec, n) + k / 2) >> (k & 1 ? 4 : 0)) & 0xF);
        return s;
    }
};

TEST_F(LipSyncTest, ATextGivesTwoShapesAByteAfterItsMarker) {
    struct Case {
        const char* name;
        std::vector<u8> text;
        std::vector<u32> shapes;
    };
    std::vector<u8> unmarked(66, 0x01);
    // Bytes 0 to 63 hold no marker, and reading then begins at byte 65: 0x13 gives 3, 1, while the
    // 0x02 at 64 is passed over like a marker.
    unmarked[64] = 0x02, unmarked[65] = 0x13;
    // A byte gives its low nibble first. 0x24 yields 4, which becomes shape 0, and then a 1, since
    // a 0 is followed by a 1; 0x31 yields 1, 3 and 0x13 yields 3, 1. In the second case 0x42 gives
    // 1, 0 after the 0 that ended 0x41.
    for (const Case& k : {Case{"leading marker", {0xFE, 0x24, 0x31, 0x13}, {0, 1, 1, 3, 3, 1}},
                          Case{"marker at byte 1", {0x00, 0xFF, 0x41, 0x42, 0x00}, {1, 0, 1, 0, 1, 0}},
                          Case{"no marker", unmarked, {3, 1, 0, 0, 0, 0}}}) {
        lip(TEMPLATE, 30.0f, 30, {0, 5, 10, 15, 20, 25}, {});
        std::vector<u8> text = k.text;
        text.resize(80, 0x00);
        for (size_t i = 0; i < text.size(); i++) wr8(c, TEXT + (u32)i, text[i]);
        if (k.text.size() == 66) wr8(c, TEXT + 66, 0x00), wr8(c, TEXT + 67, 0x00);
        run(E.EVPF_PakStart, {(u32)SPEAKER, TEXT, 0xFFFFFFFFu});
        std::vector<u32> want = k.shapes;
        if (k.text.size() == 66) want = {3, 1, 0, 1, 0, 1};  // 0x00 bytes after: a 0 forces a 1
        EXPECT_EQ(shapes_of(TEMPLATE), want) << k.name;
        ASSERT_NE(task(), 0u) << k.name;
        EXPECT_EQ(W::rec.get(c, work()), TEMPLATE);
        EXPECT_EQ(W::flags.get(c, work()), W::ACTIVE | W::LOOP);
    }
}

TEST_F(LipSyncTest, NoStartWithoutASpeakerOrText) {
    lip(TEMPLATE, 30.0f, 30, {0, 5}, {2, 2});
    put(TEXT, {0xFE, 0x11});
    run(E.EVPF_PakStart, {0xFFFFFFFFu, TEXT, 0});
    run(E.EVPF_PakStart, {(u32)SPEAKER, 0, 0});
    EXPECT_EQ(shapes_of(TEMPLATE), (std::vector<u32>{2, 2}));
    EXPECT_EQ(task(), 0u);
    EXPECT_EQ(run(E.EVPF_PakQuery), 0);
    // With no task there is nothing to stop or pause, and both calls must simply return.
    run(E.EVPF_PakStop, {1});
    run(E.EVPF_PakPause, {1});
}

TEST_F(LipSyncTest, ARegistrationNeedsABlinkEntryWithAMouthAndTwoKeys) {
    lip(LIP, 10.0f, 20, {0, 10}, {1, 2});
    lip(LIP + 0x100, 10.0f, 20, {0}, {1});
    struct Case {
        const char* name;
        s32 chara;
        u32 rec;
        bool blink;
        s32 result;
    };
    // The speaker comes last because it creates the task, and the cases before it check that there
    // is none yet. Its result is the record's length, 20 ticks, which at 10 ticks a second make
    // the 2.0 seconds checked below.
    for (Case k : {Case{"no blink task", SPEAKER, LIP, false, 0}, Case{"not a blink character", 9, LIP, true, 0},
                   Case{"no mouth", MUTE, LIP, true, 0}, Case{"one key", SPEAKER, LIP + 0x100, true, 0},
                   Case{"speaker", SPEAKER, LIP, true, 20}}) {
        wr32(c, at(E.EVPF_PachiTaskRec), k.blink ? BLINK_REC : 0);
        EXPECT_EQ(regist(k.chara, k.rec), k.result) << k.name;
        EXPECT_EQ(task() != 0, k.result != 0) << k.name;
    }
    u32 w = work();
    EXPECT_EQ(W::face.get(c, w), FACE);
    EXPECT_EQ(W::chara.get(c, w), SPEAKER);
    EXPECT_EQ(W::tag.get(c, w), -1);
    EXPECT_EQ(W::duration.get(c, w), 2.0f);
    EXPECT_EQ(R::flags.get(c, bone(FACE, 16)), 0xA0000000u);
    for (u32 j = 0; j < 3; j++) EXPECT_EQ(R::flags.get(c, bone(FACE, 17 + j)), 0xC0000000u);
    // A second start takes the task over with its flags reset.
    run(E.EVPF_PakPause, {1});
    u32 rec = task();
    EXPECT_EQ(regist(KEYED, LIP, 1), 20);
    EXPECT_EQ(task(), rec);
    EXPECT_EQ(W::flags.get(c, w), W::ACTIVE | W::LOOP);
    EXPECT_EQ(W::face.get(c, w), KEYED_FACE);
}

TEST_F(LipSyncTest, ASoundStartsItsBanksRecord) {
    // Two records, for sounds 100 and 200.
    put_words(BANK, {0});
    // The count sits at + 2, followed by one offset per record, relative to the bank, and then one
    // sound number per record in the same order.
    wr16(c, BANK + 2, 2);
    wr16(c, BANK + 4, 0x40), wr16(c, BANK + 6, 0x80);
    wr16(c, BANK + 8, 100), wr16(c, BANK + 10, 200);
    lip(BANK + 0x40, 10.0f, 11, {0, 11}, {1, 1});
    lip(BANK + 0x80, 10.0f, 22, {0, 22}, {1, 1});
    EXPECT_EQ(run(E.EVPF_PakStartSnd, {(u32)SPEAKER, BANK, 150}), 0);
    EXPECT_EQ(run(E.EVPF_PakStartSnd, {0xFFFFFFFFu, BANK, 200}), 0);
    EXPECT_EQ(task(), 0u);
    // 0x100C8 has 200 in its low 16 bits, and the high part does not take part in the match. The
    // result 22 is the length of the second record.
    EXPECT_EQ(run(E.EVPF_PakStartSnd, {(u32)SPEAKER, BANK, 0x100C8}), 22);
    EXPECT_EQ(W::rec.get(c, work()), BANK + 0x80);
    EXPECT_EQ(W::flags.get(c, work()), W::ACTIVE);
}

TEST_F(LipSyncTest, ASoundTimelinePlaysStopsAndClosesOverFiveTicks) {
    // 4 ticks a second, a quarter second a frame: one tick a frame.
    lip(LIP, 4.0f, 4, {0, 2, 4}, {1, 2, 3});
    ASSERT_EQ(regist(SPEAKER, LIP), 4);
    struct Step {
        float time, duration;
        u32 from, to;  // shapes of the interval
    };
    // Keys at ticks 0, 2 and 4 make two intervals of 0.5 seconds. Elapsed runs 0, 0.25, 0.5, 0.75,
    // 1.0; at 0.5 the first interval still holds, and at 0.75 the time counts 0.25 from the second
    // interval's start.
    for (Step s : {Step{0.0f, 0.5f, 1, 2}, Step{0.25f, 0.5f, 1, 2}, Step{0.5f, 0.5f, 1, 2}, Step{0.25f, 0.5f, 2, 3},
                   Step{0.5f, 0.5f, 2, 3}}) {
        frame();
        EXPECT_EQ(q0(FACE), (std::array<float, 4>{(float)(SET + s.from), 0, 0, 1})) << s.time;
        EXPECT_EQ(q1(FACE), (std::array<float, 4>{0, (float)(SET + s.to), 0, 1})) << s.time;
        EXPECT_EQ(p0x(FACE, 2), (float)(10 * (SET + s.from) + 2));
        EXPECT_EQ(p1x(FACE, 2), (float)(10 * (SET + s.to) + 2));
        EXPECT_EQ(R::time.get(c, bone(FACE, 16)), s.time);
        EXPECT_EQ(R::duration.get(c, bone(FACE, 19)), s.duration);
    }
    // Elapsed equal to the duration kept the last interval; past it a stop
    // is requested, the next frame remembers the pose and begins closing.
    EXPECT_EQ(W::flags.get(c, work()) & (W::STOP | W::CLOSING), W::STOP);
    EXPECT_EQ(EVPF_PachiRec::flags.get(c, EVPF_PachiWork::rec(BLINK_WORK, 0)), EVPF_PachiRec::LIP_HELD);
    frame();
    EXPECT_EQ(W::flags.get(c, work()) & (W::STOP | W::CLOSING), W::CLOSING);
    EXPECT_EQ(W::duration.get(c, work()), 1.25f);  // 5 ticks
    EXPECT_EQ(W::elapsed.get(c, work()), 0.0f);
    // Argument 0 asks for a closing stop, as opposed to the 1 that ends the task at once; a repeat
    // here must not start the closing again.
    run(E.EVPF_PakStop, {0});  // during closing: nothing
    EXPECT_EQ(W::flags.get(c, work()) & W::STOP, 0u);
    frame();
    // From the remembered pose (the last target) to the rest pose.
    EXPECT_EQ(q0(FACE), (std::array<float, 4>{0, (float)(SET + 3), 0, 1}));
    EXPECT_EQ(q1(FACE), (std::array<float, 4>{0, 0, 0.5f, 0.5f}));
    EXPECT_EQ(p0x(FACE, 1), (float)(10 * (SET + 3) + 1));
    EXPECT_EQ(p1x(FACE, 1), 1.0f);  // offset entry 0
    EXPECT_EQ(R::duration.get(c, bone(FACE, 16)), 1.25f);
    // The count starts at 1 for the closing frame already run above. Six frames at 0.25 seconds
    // cover 0 to 1.25, and the limit of 20 keeps a mouth that never ends from hanging the test.
    int frames = 1;
    while (run(E.EVPF_PakQuery) == 1 && frames < 20) frame(), frames++;
    EXPECT_EQ(frames, 6);  // closing times 0 .. 1.25, then past the end
    for (u32 i = 16; i < 20; i++) EXPECT_EQ(R::flags.get(c, bone(FACE, i)), 0u) << i;
}

TEST_F(LipSyncTest, ATextTimelineLoops) {
    lip(TEMPLATE, 4.0f, 2, {0, 2}, {});
    put(TEXT, {0xFE, 0x21});
    run(E.EVPF_PakStart, {(u32)SPEAKER, TEXT, 0xFFFFFFFFu});
    for (int f = 0; f < 3; f++) frame();  // elapsed 0, 0.25, 0.5: past the end
    // Two ticks at 4 a second last 0.5, and the third frame passes that with 0.75. The loop
    // restarts at exactly 0 and does not carry over the 0.25.
    EXPECT_EQ(W::elapsed.get(c, work()), 0.0f);
    EXPECT_EQ(W::flags.get(c, work()) & (W::STOP | W::CLOSING), 0u);
    EXPECT_EQ(run(E.EVPF_PakQuery), 1);
}

TEST_F(LipSyncTest, APausedMouthShowsThePausedPoseAndKeepsItsTime) {
    lip(LIP, 4.0f, 8, {0, 8}, {1, 2});
    regist(SPEAKER, LIP);
    frame();
    run(E.EVPF_PakPause, {1});
    frame();
    frame();
    // The frame before the pause moved elapsed to 0.25, and two paused frames leave it there; the
    // frame after the release draws at 0.25 and then moves on to 0.5.
    EXPECT_EQ(W::elapsed.get(c, work()), 0.25f);
    EXPECT_EQ(q0(FACE), (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(q1(FACE), (std::array<float, 4>{5, 6, 7, 8}));
    EXPECT_EQ(p0x(FACE, 2), 7.0f);
    EXPECT_EQ(p1x(FACE, 2), 7.0f);
    EXPECT_EQ(R::time.get(c, bone(FACE, 18)), 1.0f);
    run(E.EVPF_PakPause, {0});
    frame();
    EXPECT_EQ(W::elapsed.get(c, work()), 0.5f);
    EXPECT_EQ(R::time.get(c, bone(FACE, 16)), 0.25f);
    run(E.EVPF_PakStop, {1});
    EXPECT_EQ(task(), 0u);
    for (u32 i = 16; i < 20; i++) EXPECT_EQ(R::flags.get(c, bone(FACE, i)), 0u) << i;
}

TEST_F(LipSyncTest, AKeyedSpeakerStartsFromItsPoseAndRestsOnItsKeys) {
    // The second key of each track, scaled by 2^-14.
    u32 q = (u32)run(E.EVPF_PakGetFaceKey, {(u32)KEYED, 16});
    // A rotation track returns the address of a quaternion buffer and an offset track that of a
    // vector buffer; the result is 0 for a character without key data or without a blink entry.
    ASSERT_EQ(q, at(E.EVPF_PakKeyQuat));
    EXPECT_EQ(quat(q), (std::array<float, 4>{-0.5f, -0.25f, 0.0f, 0.25f}));
    u32 v = (u32)run(E.EVPF_PakGetFaceKey, {(u32)KEYED, 18});
    ASSERT_EQ(v, at(E.EVPF_PakKeyVec));
    EXPECT_EQ(f32(v), 0.0f);
    EXPECT_EQ(f32(v + 8), 0.5f);
    EXPECT_EQ(run(E.EVPF_PakGetFaceKey, {(u32)SPEAKER, 16}), 0);
    EXPECT_EQ(run(E.EVPF_PakGetFaceKey, {9u, 16}), 0);

    // The mouth's pose now: rotation record 16 at its end, offsets halfway.
    run(E.LFaceAnimSetDefaultBuf, {(u32)KEYED_FACE});
    put_f(R::q1.at(bone(KEYED_FACE, 16)), {0, 0, 1, 0});
    put_f(R::duration.at(bone(KEYED_FACE, 16)), {1.0f, 1.0f});
    put_f(R::p1.at(bone(KEYED_FACE, 17)), {4, 0, 0});
    put_f(R::duration.at(bone(KEYED_FACE, 17)), {1.0f, 0.5f});
    lip(LIP, 4.0f, 2, {0, 2}, {1, 2});
    regist(KEYED, LIP);
    frame();
    EXPECT_EQ(q0(KEYED_FACE), (std::array<float, 4>{0, 0, 1, 0}));
    EXPECT_EQ(p0x(KEYED_FACE, 0), 2.0f);
    EXPECT_EQ(q1(KEYED_FACE), (std::array<float, 4>{0, 2, 0, 1}));
    frame();  // later intervals start from the table
    // Elapsed 0.25 still lies in the first interval, so the captured pose serves for one frame;
    // after it the start is entry 1, set 0 plus shape 1.
    EXPECT_EQ(q0(KEYED_FACE), (std::array<float, 4>{1, 0, 0, 1}));
    run(E.EVPF_PakStop, {0});
    // One frame takes the stop request and begins the closing, the next writes the keys that lead
    // to the rest pose; the x of track 17 is -4096 / 16384 = -0.25.
    frame();
    frame();
    EXPECT_EQ(q1(KEYED_FACE), (std::array<float, 4>{-0.5f, -0.25f, 0.0f, 0.25f}));
    EXPECT_EQ(p1x(KEYED_FACE, 0), -0.25f);
    while (run(E.EVPF_PakQuery) == 1) frame();
    // With key data the mouth stays on at its rest pose.
    EXPECT_EQ(R::flags.get(c, bone(KEYED_FACE, 16)), 0xA0000000u);
}

}  // namespace
