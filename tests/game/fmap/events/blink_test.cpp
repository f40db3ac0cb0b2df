/*
 * Checks the blinking of map characters by running the EVPF_Pachi functions of the image against
 * faked models, face buffers, random words and frame times. A start fills a table of characters
 * and gives each a face buffer; the task then takes each character's record through states 0, 4,
 * 1, 2, 3 and back to 0, writing the start, target and time of eye records 6 to 13. State 5 takes
 * the present targets as the open pose and leads to state 0. Pauses and expressions are only asked
 * for by their calls, and the task acts on them once the record is idle.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <set>
#include <vector>

#include "game/fmap/events/event_records.h"
#include "game/main/core/sys_task.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {
using W = EVPF_PachiWork;
using Ch = EVPF_PachiChara;
using R = EVPF_PachiRec;
using B = LFaceAnimBone;

constexpr u32 FACES = 0x1A10000;  // the face-animation entries
constexpr u32 EXPR = 0x1A20000, FRAME = 0x1A22000, NAME = 0x1A22200;
// 1/30 and 0.1 given as bit patterns, because the tests compare times exactly. Three steps make up
// one closing or opening.
const float STEP = std::bit_cast<float>(0x3D088889u), SHUT = std::bit_cast<float>(0x3DCCCCCDu);

// The fakes read list, handles, blind, random and scaled at the moment they are called, so a test
// can change the map between frames without installing them again.
class BlinkTest : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        init_tasks();
        b3d_fakes();
        fake(at(E.LFaceAnimGetBuf), [](EeCtx* c) { ret(c, FACES + LFaceAnimBuf::SIZE * arg(c, 0)); });
        // Writes only the buffer's first word, so the tests count these calls instead of looking
        // for a default pose.
        fake(at(E.LFaceAnimSetDefaultBuf), [](EeCtx* c) { wr32(c, FACES + LFaceAnimBuf::SIZE * arg(c, 0), 0xFFFFFFFFu); });
        // Writes one halfword per number and then the 0xFFFF end mark, so 200 numbers take 402
        // bytes of the caller's buffer.
        fake(at(E.FMAP_getCharaALL), [this](EeCtx* c) {
            u32 a = arg(c, 0);
            for (s16 n : list) wr16(c, a, (u16)n), a += 2;
            wr16(c, a, 0xFFFF);
        });
        fake(at(E.FMAP_MlHandleSerch), [this](EeCtx* c) {
            auto h = handles.find(arg<s32>(c, 0));
            ret(c, h == handles.end() ? -1 : h->second);
        });
        // A model in blind gets frame 0, which makes the code refuse its character or drop it from
        // the table; other models share one frame address.
        fake(addr_of::B3D_ModelGetFrame, [this](EeCtx* c) { ret(c, blind.count(arg<s32>(c, 0)) ? 0u : FRAME); });
        fake(addr_of::RND_Godo0, [this](EeCtx* c) { ret(c, random); });
        fake(dll_main_calls.B3D_GetVSyncInterval.addr, [](EeCtx* c) { ret(c, 2); });
        fake(dll_main_calls.RwFrameGetUserDataArrayCount.addr, [this](EeCtx* c) { ret(c, scaled ? 1 : 0); });
        fake(dll_main_calls.RwFrameGetUserDataArray.addr, [](EeCtx* c) { ret(c, 0x1A22100u); });
        fake(addr_of::RpUserDataArrayGetName, [](EeCtx* c) { ret(c, NAME); });
        fake(addr_of::RpUserDataArrayGetReal, [](EeCtx* c) { ret(c, 0.5f); });
        put_text(NAME, "eye");
        put_text(at(E.EVPF_PachiEyeScaleName), "eye");
        // The task finds each state's step through this table in guest memory, so it has to be
        // filled before the first frame.
        for (u32 s = 0; s < 6; s++) wr32(c, at(E.EVPF_PachiStateTbl) + 4 * s, at(state_label(s)));
        // The closed-eye offsets: record 6 + j closes to (-1 - j, 2, 3).
        for (u32 j = 0; j < 8; j++) put_f(at(E.EVPF_PachiCloseEyeTbl) + 96 + 12 * j, {-1.0f - (float)j, 2.0f, 3.0f});
    }
    static const Off& state_label(u32 s) {
        const Off* l[] = {&E.EVPF_PachiTask_state0, &E.EVPF_PachiTask_state1, &E.EVPF_PachiTask_state2,
                          &E.EVPF_PachiTask_state3, &E.EVPF_PachiTask_state4, &E.EVPF_PachiTask_state5};
        return *l[s];
    }
    // Characters on the map: number -> model slot (a live clump), in list order.
    void characters(std::vector<std::pair<s16, s32>> cs) {
        // Only the list is emptied. Handles and clumps of earlier characters stay, so one already
        // in the table can outlive its place in the list until its clump word is zeroed or its
        // model turns blind.
        list.clear();
        for (auto [n, h] : cs) {
            list.push_back(n);
            handles[n] = h;
            wr32(c, model(h) + 4, 0x1B00000);
        }
    }
    void start() { run(E.EVPF_PachiStart); }
    // Follows the task record's second word to the work block, so this and the helpers built on it
    // need a started system.
    u32 work() const { return rd32(c, rd32(c, at(E.EVPF_PachiTaskRec)) + 4); }
    s32 chara(u32 k) const { return Ch::chara.get(c, W::chara(work(), k)); }
    u32 rec(u32 k) const { return W::rec(work(), k); }
    u32 face(s32 f) const { return FACES + LFaceAnimBuf::SIZE * (u32)f; }
    // A face's eye records are its numbers 6 to 13, so j runs from 0 to 7.
    u32 eye(s32 f, u32 j) const { return LFaceAnimBuf::bone(face(f), 6 + j); }
    // The answer is a face index, which differs from the table position once an earlier entry has
    // left.
    s32 handle(s32 n) { return run(E.EVPF_PachiGetHandle, {(u32)n}); }
    std::vector<s32> table() const {
        std::vector<s32> v;
        for (u32 k = 0; k < 12 && chara(k) >= 0; k++) v.push_back(chara(k));
        return v;
    }

    std::vector<s16> list;
    std::map<s32, s32> handles;
    std::set<s32> blind;  // models without eye frames
    u32 random = 0;
    bool scaled = false;
};

// The word is halved as an unsigned number: 101 gives 50 + 1 = 51, 300 gives 150 mod 150 + 1 = 1,
// and 0xFFFFFFFF gives 2147483647 mod 150 + 1 = 98.
TEST_F(BlinkTest, TheWaitIsHalfTheRandomWordModulo150PlusOne) {
    characters({{3, 10}});
    start();
    struct Case {
        u32 r;
        u16 wait;
    };
    for (Case k : {Case{0, 1}, Case{1, 1}, Case{101, 51}, Case{299, 150}, Case{300, 1}, Case{0xFFFFFFFFu, 98}}) {
        // Back to state 0, so that the next frame draws a new wait from this case's word.
        R::state.set(c, rec(0), 0);
        random = k.r;
        frame();
        EXPECT_EQ(R::state.get(c, rec(0)), 4) << k.r;
        EXPECT_EQ(R::wait.get(c, rec(0)), k.wait - 1) << k.r;  // the first frame of it counted at once
    }
}

TEST_F(BlinkTest, TheStateRunsFromTheLabelItsTableWordNamesAndAnyOtherWordIsJumpedTo) {
    characters({{3, 10}});
    start();
    wr32(c, at(E.EVPF_PachiStateTbl), at(E.EVPF_PachiTask_state5));  // state 0 runs state 5's step
    // Offset 44 of an eye record is its target p1. State 5 copies it into the open pose, three
    // floats a record, so j = 2 lands at float 6.
    put_f(eye(0, 2) + 44, {0.5f, 0, 0});
    frame();
    // State 0's own step would have drawn a wait here.
    EXPECT_TRUE(calls_to(addr_of::RND_Godo0).empty());
    EXPECT_EQ(Ch::open.get(c, W::chara(work(), 0), 3 * 2), 0.5f);
    EXPECT_EQ(R::state.get(c, rec(0)), 0);

    const u32 elsewhere = 0x1A40000;
    fake(elsewhere);
    wr32(c, at(E.EVPF_PachiStateTbl), elsewhere);
    run(E.EVPF_PachiTask, {rd32(c, at(E.EVPF_PachiTaskRec))});
    EXPECT_EQ(calls_to(elsewhere).size(), 1u);
}

TEST_F(BlinkTest, ABlinkClosesAndOpensOverThreeFramesEachAfterItsWait) {
    characters({{3, 10}});
    start();
    // The open-eye offset of record 6 stays (0, 0, 0); its closed one is (-1, 2, 3).
    random = 2;  // a wait of 2
    // Values as they stand after the frame. The time restarts when the eyes begin to close and
    // again when they begin to open, and otherwise stops at SHUT.
    struct Frame {
        u16 state;
        float time;
        float p0x, p1x;  // x of record 6's ends: 0 open, -1 closed
    };
    const float s2 = fpu_add(STEP, STEP);
    const Frame frames[] = {
        {4, STEP, 0, 0}, {4, s2, 0, 0},                           // waiting: 1, then 0
        {1, STEP, 0, -1}, {1, s2, 0, -1}, {1, SHUT, 0, -1},         // closing
        {2, SHUT, 0, -1},                                          // closed
        {3, STEP, -1, 0}, {3, s2, -1, 0}, {3, SHUT, -1, 0},         // opening
        {0, SHUT, -1, 0},                                          // open
        {4, SHUT, 0, 0},                                           // the next wait
    };
    for (size_t i = 0; i < std::size(frames); i++) {
        frame();
        const Frame& f = frames[i];
        EXPECT_EQ(R::state.get(c, rec(0)), f.state) << "frame " << i + 1;
        for (u32 j : {0u, 7u}) {
            EXPECT_EQ(B::time.get(c, eye(0, j)), f.time) << "frame " << i + 1;
            EXPECT_EQ(B::duration.get(c, eye(0, j)), SHUT);
            // The factor 1 + j turns record 6's x into that of record 6 + j: closed is -1 for j =
            // 0 and -8 for j = 7, as SetUp wrote it.
            EXPECT_EQ(B::p0.get(c, eye(0, j), 0), f.p0x * (1.0f + (float)j)) << "frame " << i + 1;
            EXPECT_EQ(B::p1.get(c, eye(0, j), 0), f.p1x * (1.0f + (float)j)) << "frame " << i + 1;
        }
    }
    // One draw in frame 1 and one in frame 11, where the next wait begins.
    EXPECT_EQ(calls_to(addr_of::RND_Godo0).size(), 2u);
}

TEST_F(BlinkTest, StartFillsTheTableWithTheEyedCharactersAndClaimsTheirFaces) {
    // Twelve numbers, of which 4 has no model and 6 no eyes; 13 is past the twelve read.
    characters({{1, 20}, {2, 21}, {3, 22}, {5, 24}, {6, 25}, {7, 26}, {8, 27}, {9, 28}, {10, 29}, {11, 30}, {12, 31}});
    // The list now runs from 1 to 13 in order. 4 gets no handle, so its lookup answers -1.
    list.insert(list.begin() + 3, 4);
    list.push_back(13), handles[13] = 32;
    blind.insert(25);
    put_f(at(E.EVPF_PachiDefRot14), {1, 2, 3, 4});
    put_f(at(E.EVPF_PachiDefRotTbl), {0, 0, 0, 0, 5, 6, 7, 8, 9, 10, 11, 12});
    start();
    EXPECT_EQ(run(E.EVPF_PachiQuery), 1);
    EXPECT_EQ(table(), (std::vector<s32>{1, 2, 3, 5, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(chara(10), -1);  // the end right after the last accepted character
    u32 task = rd32(c, at(E.EVPF_PachiTaskRec));
    EXPECT_EQ(SYS_TaskRec::func.get(c, task), at(E.EVPF_PachiTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task), 1);
    for (u32 k = 0; k < 10; k++) {
        EXPECT_EQ(R::face.get(c, rec(k)), (s32)k);
        s32 m = Ch::model.get(c, W::chara(work(), k));
        EXPECT_EQ(LFaceAnimBuf::model.get(c, face((s32)k)), m);
        EXPECT_EQ(rd32(c, model(m) + 84), at(E.LFaceAnimCallbackFunc));
    }
    EXPECT_EQ(calls_to(at(E.LFaceAnimSetDefaultBuf)).size(), 10u);
    // Face 4 belongs to character 7, the fifth accepted: the refused 4 and 6 used up no face
    // index.
    EXPECT_EQ(B::flags.get(c, eye(4, 0)), 0xC0000000u);
    EXPECT_EQ(B::flags.get(c, eye(4, 7)), 0xC0000000u);
    // Record 14 has a row of its own; taken from the table's first quaternion, this would read 0.
    // Records 15 and 16 do use the table, its second and third quaternions.
    EXPECT_EQ(B::q1.get(c, LFaceAnimBuf::bone(face(4), 14), 3), 4.0f);
    EXPECT_EQ(B::q1.get(c, LFaceAnimBuf::bone(face(4), 15), 0), 5.0f);
    EXPECT_EQ(B::q1.get(c, LFaceAnimBuf::bone(face(4), 16), 3), 12.0f);

    start();  // a second start does nothing
    EXPECT_EQ(calls_to(at(E.FMAP_getCharaALL)).size(), 1u);
}

TEST_F(BlinkTest, LookupsTakeTheFirstOfTwelveEntriesAndAnswerForAStoppedSystem) {
    EXPECT_EQ(handle(3), -1);
    // 1 is the answer for a character that is not blinking, be it unknown, paused or without a
    // running system; 0 means it blinks.
    EXPECT_EQ(run(E.EVPF_PachiCharaGetStat, {3}), 1);
    EXPECT_EQ(run(E.EVPF_PachiQuery), 0);
    characters({{3, 10}, {7, 11}});
    start();
    EXPECT_EQ(handle(7), 1);
    // The search does not stop at the -1 end mark, so a zeroed entry behind it matches character 0
    // and yields its zeroed face index.
    EXPECT_EQ(handle(0), 0);  // entry 3 past the end holds character 0
    EXPECT_EQ(handle(9), -1);
    EXPECT_EQ(run(E.EVPF_PachiCharaGetStat, {7}), 0);
    EXPECT_EQ(run(E.EVPF_PachiCharaGetStat, {9}), 1);
}

TEST_F(BlinkTest, APauseWaitsForTheBlinkToFinishAndAResumeAdoptsThePose) {
    characters({{3, 10}});
    start();
    random = 0;
    frame(), frame();  // wait 1 counted down to 0; the next frame closes
    frame();
    ASSERT_EQ(R::state.get(c, rec(0)), 1);
    run(E.EVPF_PachiCharaSleep, {3, 0x1234, 1});
    EXPECT_EQ(R::flags.get(c, rec(0)), R::PAUSE_ASKED);
    EXPECT_EQ(R::pauseValue.get(c, rec(0)), 0x1234);
    // Asked for after two closing steps, the pause has six frames to wait: the last closing step,
    // the closed frame, three opening steps and the open frame.
    for (int i = 0; i < 6; i++) frame();  // the blink runs to its end
    EXPECT_EQ(R::state.get(c, rec(0)), 0);
    EXPECT_EQ(R::flags.get(c, rec(0)), R::PAUSE_ASKED);
    frame();
    // Compared as a whole, since the request bit must go when the pause takes hold.
    EXPECT_EQ(R::flags.get(c, rec(0)), R::PAUSED);
    EXPECT_EQ(run(E.EVPF_PachiCharaGetStat, {3}), 1);
    run(E.EVPF_PachiCharaSleep, {3, 0x99, 1});  // already paused: nothing changes
    EXPECT_EQ(R::pauseValue.get(c, rec(0)), 0x1234);
    float before = B::time.get(c, eye(0, 0));
    frame();
    EXPECT_EQ(B::time.get(c, eye(0, 0)), before);  // paused: no eye records written

    // A resume takes the records' targets as the open pose.
    for (u32 j = 0; j < 8; j++) put_f(eye(0, j) + 44, {0.25f * (float)j, 1, 2});
    run(E.EVPF_PachiCharaSleep, {3, 0, 0});
    // The call itself only clears the flags and sets state 5; the pose is taken over when the next
    // frame runs that state.
    EXPECT_EQ(R::state.get(c, rec(0)), 5);
    EXPECT_EQ(R::flags.get(c, rec(0)), 0);
    frame();
    EXPECT_EQ(R::state.get(c, rec(0)), 0);
    EXPECT_EQ(Ch::open.get(c, W::chara(work(), 0), 3 * 7), 1.75f);
    EXPECT_EQ(B::p0.get(c, eye(0, 7), 0), 1.75f);
    EXPECT_EQ(B::time.get(c, eye(0, 7)), STEP);

    // Mouth set -1: an idle character writes no eye records.
    R::mouthSet.set(c, rec(0), -1);
    put_f(eye(0, 0) + 32, {9, 9, 9});
    frame();
    EXPECT_EQ(B::p0.get(c, eye(0, 0), 0), 9.0f);
}

TEST_F(BlinkTest, ACharacterGoneFromTheMapLeavesAndTheLaterOnesKeepTheirFaces) {
    characters({{3, 10}, {4, 11}, {5, 12}, {6, 13}});
    start();
    wr32(c, model(11) + 4, 0);  // 4's clump is gone
    blind.insert(13);           // 6 lost its eyes
    frame();
    EXPECT_EQ(table(), (std::vector<s32>{3, 5}));
    // 5 has moved up to the second entry but still answers 2. Only the table closes up; face
    // buffers stay with their characters.
    EXPECT_EQ(handle(5), 2);
    EXPECT_EQ(R::face.get(c, rec(1)), 2);
    EXPECT_EQ(chara(2), -1);

    // A reset gives a newcomer the lowest face index the entries before it lack.
    characters({{3, 10}, {5, 12}, {8, 14}});
    run(E.EVPF_PachiReset);
    EXPECT_EQ(table(), (std::vector<s32>{3, 5, 8}));
    // 3 and 5 hold faces 0 and 2, so 8 gets 1, the face that 4 gave up.
    EXPECT_EQ(handle(8), 1);
    EXPECT_EQ(LFaceAnimBuf::model.get(c, face(1)), 14);
}

TEST_F(BlinkTest, AResetReadsAListOfUpTo256Numbers) {
    characters({{3, 10}});
    start();
    // 200 numbers on the map; only the last has a model.
    list.clear();
    for (s16 n = 100; n < 300; n++) list.push_back(n);
    handles[299] = 40;
    wr32(c, model(40) + 4, 1);
    u32 sp = c->r[R_SP].w[0];
    run(E.EVPF_PachiReset);
    // 3 stays although the new list lacks it, because its model is still there. 299 stands at
    // position 199, far beyond the twelve numbers a start reads.
    EXPECT_EQ(table(), (std::vector<s32>{3, 299}));
    // The list lies in the reset's own frame, below the caller's stack.
    auto got = calls_to(at(E.FMAP_getCharaALL));
    ASSERT_EQ(got.size(), 2u);
    // 256 halfwords take 512 bytes, which must end at or below the stack pointer taken before the
    // call, or a full list would run into the caller's frame.
    EXPECT_LE((u32)got[1].a[0] + 2 * 256, sp);
}

TEST_F(BlinkTest, TheTableIsFullAtTwelve) {
    std::vector<std::pair<s16, s32>> cs;
    for (s16 n = 0; n < 14; n++) cs.push_back({n, 20 + n});
    characters(cs);
    start();
    EXPECT_EQ(table().size(), 12u);
    EXPECT_EQ(chara(12), -1);
    // A reset reads beyond twelve numbers, so 12 and 13 are offered this time and it is the full
    // table that has to turn them away.
    run(E.EVPF_PachiReset);
    EXPECT_EQ(table().size(), 12u);
}

TEST_F(BlinkTest, AnExpressionMovesTheFaceToItsPoseAndResumesBlinking) {
    characters({{3, 10}});
    start();
    // The expression table: keys 4901 and 4903 (mouth sets 6 and 8), then the end.
    put_words(at(E.EVPF_PachiExprKeyTbl), {4901, 4903, 0xFFFF});
    put_words(at(E.EVPF_PachiExprValTbl), {6, 8});
    // Expression data of 15 tracks: track j's key 1 is (j, 0, 0, 1) or (j, 0, 0) in 2.14.
    const u32 TRACKS = 15;
    wr16(c, EXPR + 12, TRACKS);
    // The keys follow a 16-byte header and twenty 8-byte track entries, at 16 + 160 = 176. Each
    // track then takes 20 bytes, two keys of five halfwords.
    u32 keys = 16 + 8 * 20;
    for (u32 j = 0; j < 20; j++) {  // tracks 15..19 lie past the count
        u32 tr = EXPR + 16 + 8 * j;
        bool rot = j == 14 || j == 15 || j == 16;
        wr16(c, tr + 4, (u16)keys), wr8(c, tr + 6, rot ? 0 : 1), wr8(c, tr + 7, 5);
        for (u32 w = 0; w < 5; w++) wr16(c, EXPR + keys + 10 + 2 * w, 0);
        // With 0x4000 as 1.0, 0x400 * j is j / 16, so track 3 holds 3/16 and track 14 holds 14/16.
        wr16(c, EXPR + keys + 12, (u16)(0x400 * j));
        if (rot) wr16(c, EXPR + keys + 18, 0x4000);
        keys += 20;
    }
    R::flags.set(c, rec(0), R::LIP_HELD);
    // From offset 16 on lie q1, p0 and p1. The change has to start from the old targets, so 7 and
    // 9 should turn up as its start values and the old start 8 should not.
    for (u32 r = 0; r < 21; r++) put_f(LFaceAnimBuf::bone(face(0), r) + 16, {7, 7, 7, 7, 8, 8, 8, 9, 9, 9});
    // Records the arguments and leaves the offsets unscaled, which the last check of this test
    // relies on.
    fake(at(E.EVPF_PachiEyeScale), [](EeCtx* c) { ret(c, 1); });

    struct Number {
        s32 number;
        s16 mouth;
    };
    // Number 2 matches neither key and gives mouth set 0; number 3 finds the second key and gives
    // 8. The second call replaces the first before any frame has run.
    for (Number n : {Number{2, 0}, Number{3, 8}}) {
        run(E.EVPF_PachiCharaFaceStart, {3, 0x55, EXPR, (u32)n.number});
        EXPECT_EQ(R::mouthSet.get(c, rec(0)), n.mouth) << n.number;
    }
    EXPECT_EQ(R::flags.get(c, rec(0)), R::PAUSE_ASKED | R::EXPRESSION);  // the lip's hold is cleared
    EXPECT_EQ(R::expr.get(c, rec(0)), EXPR);
    R::flags.set(c, rec(0), (u16)(R::flags.get(c, rec(0)) | R::LIP_HELD));
    frame();  // idle: the pause takes
    ASSERT_EQ(R::flags.get(c, rec(0)) & R::PAUSED, R::PAUSED);
    frame();  // the first frame of the change
    u32 b3 = LFaceAnimBuf::bone(face(0), 3), b14 = LFaceAnimBuf::bone(face(0), 14);
    EXPECT_EQ(B::p0.get(c, b3, 0), 9.0f);  // from the old target
    EXPECT_EQ(B::p1.get(c, b3, 0), 3 / 16.0f);
    EXPECT_EQ(B::q0.get(c, b14, 0), 7.0f);
    EXPECT_EQ(B::q1.get(c, b14, 0), 14 / 16.0f);
    EXPECT_EQ(B::q1.get(c, b14, 3), 1.0f);
    EXPECT_EQ(B::time.get(c, b3), 0.0f);
    EXPECT_EQ(B::duration.get(c, b3), std::bit_cast<float>(0x3E888889u));
    EXPECT_EQ(B::q1.get(c, LFaceAnimBuf::bone(face(0), 15), 0), 7.0f);  // past the count
    EXPECT_EQ(B::p1.get(c, LFaceAnimBuf::bone(face(0), 17), 0), 9.0f);  // the lip-sync holds the mouth
    auto scales = calls_to(at(E.EVPF_PachiEyeScale));
    // One call for each eye record. The last two arguments ask for the target alone to be scaled,
    // as the start is the old target.
    ASSERT_EQ(scales.size(), 8u);
    EXPECT_EQ(scales[0].a[2], 12u);
    EXPECT_EQ(scales[0].a[3], 0u);
    EXPECT_EQ(scales[0].a[4], 1u);

    int frames = 1;
    while (R::flags.get(c, rec(0)) & R::EXPRESSION) {
        ASSERT_LT(frames, 20);
        frame(), frames++;
    }
    EXPECT_EQ(frames, 9);  // 8 steps of 1/30 s reach 0.2666667
    EXPECT_EQ(B::time.get(c, b3), std::bit_cast<float>(0x3E888889u));
    EXPECT_EQ(R::state.get(c, rec(0)), 5);
    EXPECT_EQ(R::flags.get(c, rec(0)) & (R::PAUSED | R::PAUSE_ASKED), 0);
    frame();
    // State 5 has taken the targets as the open pose: record 6 got track 6's 6/16, which is 3/16
    // times 2.
    EXPECT_EQ(Ch::open.get(c, W::chara(work(), 0), 0), fpu_mul(3 / 16.0f, 1.0f) * 2.0f);
}

TEST_F(BlinkTest, TheEyeScaleTouchesOnlyClosedOffsetsWithANegativeX) {
    characters({{3, 10}});
    start();
    scaled = true;
    u32 b = eye(0, 0);
    struct Case {
        s32 p0, p1;
        float x0, x1;
    };
    for (Case k : {Case{0, 1, -1.0f, -0.5f}, Case{1, 0, -0.5f, -1.0f}, Case{0, 0, -1.0f, -1.0f}}) {
        // Scaling works in place, so both ends are set again for each case. The factor 0.5 turns x
        // from -1 to -0.5 and z from 3 to 1.5.
        put_f(b + 32, {-1, 2, 3, -1, 2, 3});
        EXPECT_EQ(run(E.EVPF_PachiEyeScale, {face(0), b, 12, (u32)k.p0, (u32)k.p1}), 1);
        EXPECT_EQ(B::p0.get(c, b, 0), k.x0);
        EXPECT_EQ(B::p1.get(c, b, 0), k.x1);
        if (k.p1) {
            EXPECT_EQ(B::p1.get(c, b, 2), 1.5f);
        }
    }
    // Both ends are asked for here, yet a positive x keeps its value.
    put_f(b + 32, {1, 2, 3});
    run(E.EVPF_PachiEyeScale, {face(0), b, 12, 1, 1});
    EXPECT_EQ(B::p0.get(c, b, 0), 1.0f);
    blind.insert(10);
    EXPECT_EQ(run(E.EVPF_PachiEyeScale, {face(0), b, 12, 1, 1}), 0);
}

TEST_F(BlinkTest, StopPutsTheFacesBackAndDeletesTheTask) {
    characters({{3, 10}, {4, 11}});
    start();
    // Records the call and passes it on to the real SYS_DelTask, so that the task really goes.
    fake(addr_of::SYS_DelTask, [](EeCtx* c) { call(c, 0, SYS_DelTask, arg(c, 0)); });
    u32 task = rd32(c, at(E.EVPF_PachiTaskRec));
    run(E.EVPF_PachiStop);
    EXPECT_EQ(run(E.EVPF_PachiQuery), 0);
    // Two calls came from the start and two from the stop.
    EXPECT_EQ(calls_to(at(E.LFaceAnimSetDefaultBuf)).size(), 4u);
    EXPECT_EQ(LFaceAnimBuf::model.get(c, face(1)), 11);  // kept for its model
    EXPECT_EQ(rd32(c, model(11) + 84), 0u);
    auto dels = calls_to(addr_of::SYS_DelTask);
    ASSERT_EQ(dels.size(), 1u);
    EXPECT_EQ((u32)dels[0].a[0], task);
    // A stop without a running system must not delete the task a second time.
    run(E.EVPF_PachiStop);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
}

}  // namespace
