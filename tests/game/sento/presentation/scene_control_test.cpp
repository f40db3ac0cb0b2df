// The presentation scene control against the landed task list: the scene
// task's registration and reset, the play requests and their status, the
// registered animations handed to the playback slots, the action statics,
// and the end.
#include "game/main/core/sys_task.h"
#include "support/game/sento/stage/stage_fixture.h"

namespace {
// Tests the functions that start, play, poll, stop and end the scene, using the real task list and
// the scene task's work in memory. SES_MainTaskStart must run first, since scene() reaches the
// work through the record it registers. The control and the scene task talk through bytes of that
// work: +1 asks for the end, +2 is the play request and +3 the finished mark. Where a test needs
// the scene task's side, it writes those bytes itself or puts a fake in the task's place.
class SceneControlTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        fake(
            addr_of::SWEF_BlurMake, [](EeCtx* c) { ret(c, 1); }, "SWEF_BlurMake");
        // File 0xFFFF marks an empty registration, so a play loads only what a test registers
        // itself.
        for (u32 k = 0; k < 37; k++) rgst(k, 0, 0xFFFF);
    }
    u32 rec() { return rd32(c, at(S.SesSceneTaskRec)); }
    u32 scene() { return SYS_TaskRec::work.get(c, rec()); }
    // An entry is four bytes, with the unit at +0 and the file number as a halfword at +2.
    void rgst(u32 k, u8 unit, u16 file) {
        wr8(c, at(S.SesAnimRgst) + 4 * k, unit);
        wr16(c, at(S.SesAnimRgst) + 4 * k + 2, file);
    }
    u16 rgst_file(u32 k) { return rd16(c, at(S.SesAnimRgst) + 4 * k + 2); }
    u32 slot_entry(u32 i) { return rd32(c, at(S.SesAnimSlotTbl) + 4 * i); }  // unit | file << 16
};

TEST_F(SceneControlTest, StartRegistersTheSceneTaskAndResetsWhatItSharesWithThePlayback) {
    wr8(c, at(S.SesSceneEnded), 1);
    // Ten entries of eight bytes, all set to ones so that each field the start has to clear can be
    // seen.
    for (u32 i = 0; i < 80; i += 4) wr32(c, at(S.SesSoundReq) + i, 0xFFFFFFFF);
    // Each slot gets file 0x0123 and its own index as the unit, so the later check can tell a
    // cleared file from a rewritten unit.
    for (u32 i = 0; i < 70; i++) wr32(c, at(S.SesAnimSlotTbl) + 4 * i, 0x01230000u | i);
    for (const Off* b : {&S.SesPlayByte0, &S.SesPlayByte1, &S.SesPlayByte2, &S.SesPlayByte3}) wr8(c, at(*b), 9);
    for (u32 u = 0; u < 11; u++) wr32(c, at(S.SesTurnRecoverHp) + 4 * u, 500);

    EXPECT_EQ(run(S.SES_MainTaskStart), 1);
    ASSERT_NE(rec(), 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec()), fn(S.SES_SceneTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, rec()), 0);
    auto blur = calls_to(addr_of::SWEF_BlurMake);
    ASSERT_EQ(blur.size(), 1u);
    EXPECT_EQ(blur[0].a[0], 3u);
    u32 w = scene();
    EXPECT_EQ(rd32(c, w), 0x01000000u);  // +0..+2 and +4 cleared, +3 finished = 1
    EXPECT_EQ(rd8(c, w + 4), 0);
    EXPECT_EQ(rd8(c, at(S.SesSceneEnded)), 0);
    for (u32 i = 0; i < 80; i += 8) {
        EXPECT_EQ(rd8(c, at(S.SesSoundReq) + i), 0) << i;
        EXPECT_EQ(rd16(c, at(S.SesSoundReq) + i + 2), 0) << i;
        EXPECT_EQ(rd32(c, at(S.SesSoundReq) + i + 4), 0u) << i;
    }
    for (u32 i = 0; i < 70; i++) EXPECT_EQ(slot_entry(i), 0xFFFF0000u | i) << i;  // the unit bytes stay
    for (const Off* b : {&S.SesPlayByte0, &S.SesPlayByte1, &S.SesPlayByte2, &S.SesPlayByte3})
        EXPECT_EQ(rd8(c, at(*b)), 0) << b->name;
    EXPECT_EQ(ld<float>(c, at(S.SesFrameStep)), 1.0f);
    for (u32 u = 0; u < 11; u++) EXPECT_EQ(rd32(c, at(S.SesTurnRecoverHp) + 4 * u), 0u) << u;

    // Runs the task list once, to show that the registered task is really called and gets its own
    // record as argument.
    frame();
    auto ran = calls_to(fn(S.SES_SceneTask));
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].a[0], rec());
}

TEST_F(SceneControlTest, TaskStatGetReadsTheRequestThenTheFinishedByte) {
    run(S.SES_MainTaskStart);
    EXPECT_EQ(run(S.SES_TaskStatGet), 0);  // finished is 1, but nothing is requested
    struct Case {
        u8 request, finished;
        s32 stat;
    };
    // Requests 0 and 1 are returned as they are, whatever the finished byte says. From 2 up the
    // answer is 3 if finished is exactly 1, otherwise 2: so 2/2 gives 2 and 7/1 gives 3.
    for (Case k : {Case{0, 0, 0}, {0, 1, 0}, {1, 1, 1}, {1, 0, 1}, {2, 0, 2}, {2, 1, 3}, {2, 2, 2}, {7, 1, 3}}) {
        wr8(c, scene() + 2, k.request);
        wr8(c, scene() + 3, k.finished);
        EXPECT_EQ(run(S.SES_TaskStatGet), k.stat) << int(k.request) << "/" << int(k.finished);
    }
}

TEST_F(SceneControlTest, APlayIsRequestedPolledAndStopped) {
    run(S.SES_MainTaskStart);
    u32 w = scene();
    wr8(c, w + 5, 3);
    wr8(c, w + 6, 4);
    run(S.SES_PlayStart);
    // In a little-endian word, byte 2 is the request and byte 3 the finished mark, so one read
    // checks that both were written and that +0 and +1 are still 0.
    EXPECT_EQ(rd32(c, w), 0x00010000u);  // request 1, finished 0
    EXPECT_EQ(rd8(c, w + 5), 0);
    EXPECT_EQ(rd8(c, w + 6), 0);
    EXPECT_EQ(run(S.SES_TaskStatGet), 1);
    // The scene task begins and ends the action.
    wr8(c, w + 2, 2);
    wr8(c, w + 10, 4);
    wr8(c, w + 3, 1);
    EXPECT_EQ(run(S.SES_TaskStatGet), 3);
    // The second call shows that polling does not use up the finished state.
    EXPECT_EQ(run(S.SES_TaskStatGet), 3);
    EXPECT_EQ(run(S.SES_ActionStatGet), 4);
    run(S.SES_PlayStop);
    EXPECT_EQ(rd8(c, w + 2), 0);
    EXPECT_EQ(run(S.SES_TaskStatGet), 0);
    run(S.SES_PlayStartBattle, {0x105});
    EXPECT_EQ(rd8(c, w + 6), 5);  // the low byte is the action
}

TEST_F(SceneControlTest, TheBattlePlayConsumesTheRegisteredAnimationsThePlainPlayKeepsThem) {
    u32 a100 = put_file(100, {1, 2, 3}), a200 = put_file(200, {4, 5});
    u32 b100 = key_block[100 + FIFO_KEY_BASE], b200 = key_block[200 + FIFO_KEY_BASE];
    auto load = [&](const Off& play, std::initializer_list<u32> args) {
        // Fills the 37 slots that plays write to with a file no test entry uses, so a slot that
        // was skipped still shows 555.
        for (u32 i = 33; i < 70; i++) wr32(c, at(S.SesAnimSlotTbl) + 4 * i, 0x022B0009);  // file 555, unit 9
        // Registration k belongs to slot 33 + k: the first and last entries fill slots 33 and 69,
        // and the empty one at 5 reaches slot 38.
        rgst(0, 2, 100);
        rgst(5, 3, 0xFFFF);
        rgst(36, 7, 200);
        // Drops the calls made so far, so that uses() sees this play alone.
        calls.clear();
        run(play, args);
    };
    // Reduces the calls to pairs in call order: an animation's address with its number, 1 with an
    // unlocked key, or 2 with an opened key.
    auto uses = [&]() {
        std::vector<std::pair<u32, u32>> seen;  // (the call, its a0 or the slot)
        for (const FakeCall& k : calls) {
            if (k.addr == main_call(&DllMainCalls::B3D_SetAnimation)) seen.push_back({(u32)k.a[0], (u32)k.a[1]});
            if (k.addr == main_call(&DllMainCalls::FIFO_UnLockMemory)) seen.push_back({1, (u32)k.a[0]});
            if (k.addr == addr_of::FIFO_OpenMemory) seen.push_back({2, (u32)k.a[0]});
        }
        return seen;
    };
    // Each file is set, unlocked and opened before the next one is touched. The animation number
    // is the slot plus 3, so slots 33 and 69 give 36 and 72.
    const std::vector<std::pair<u32, u32>> both = {{a100, 36}, {1, b100}, {2, b100}, {a200, 72}, {1, b200}, {2, b200}};
    run(S.SES_MainTaskStart);

    load(S.SES_PlayStart, {});
    EXPECT_EQ(uses(), both);
    // 0x64 is file 100 in the upper half, and the low byte is unit 2.
    EXPECT_EQ(slot_entry(33), 0x00640002u);
    EXPECT_EQ(slot_entry(38), 0xFFFF0003u);  // an empty entry still marks its slot empty
    EXPECT_EQ(slot_entry(69), 0x00C80007u);
    EXPECT_EQ(slot_entry(34), 0xFFFF0000u);
    // The plain play leaves the registrations in place, so playing again would load the same
    // files.
    EXPECT_EQ(rgst_file(0), 100);
    EXPECT_EQ(rgst_file(36), 200);

    load(S.SES_PlayStartBattle, {0});
    EXPECT_EQ(uses(), both);
    EXPECT_EQ(slot_entry(33), 0x00640002u);
    EXPECT_EQ(slot_entry(69), 0x00C80007u);
    // The battle play resets every file number, which is why the third play below finds nothing to
    // load.
    for (u32 k = 0; k < 37; k++) EXPECT_EQ(rgst_file(k), 0xFFFF) << k;
    EXPECT_EQ(rd8(c, at(S.SesAnimRgst) + 4 * 36), 7);  // the unit bytes stay

    // Without a new registration the next play loads nothing and empties
    // the slots.
    calls.clear();
    run(S.SES_PlayStartBattle, {1});
    EXPECT_TRUE(uses().empty());
    EXPECT_EQ(slot_entry(33), 0xFFFF0002u);
    EXPECT_EQ(slot_entry(69), 0xFFFF0007u);
}

TEST_F(SceneControlTest, AnActionOpeningWithAChargeOrASpecialTechniqueGetsItsParameter) {
    // Each table gets its own range of values, so the result tells both the table and the index it
    // came from.
    for (u32 id = 0; id < 100; id++) wr32(c, at(S.SesActionParamTbl) + 4 * id, 0x1000 + id);
    for (u32 r = 0; r < 30; r++) wr32(c, at(S.SesActionParamRows) + 8 * r, 0x2000 + r);
    wr32(c, at(S.SesActionParamDefault), 0x3333);
    struct Case {
        u16 kind, id;
        u32 param;  // 0: the statics stay as they were
    };
    const u32 first = 3;  // action 1 begins at step 3
    // The start table holds halfwords, so +2 is action 1's entry.
    wr16(c, at(S.SesActionStepStart) + 2, first);
    run(S.SES_MainTaskStart);
    // Kinds 42 and 76 look up the id directly. Kind 94 uses the rows, counted from id 40, so id 41
    // gives row 1 and 0x2001, while id 66 gets the default. Other kinds leave the parameter alone.
    for (Case k : {Case{42, 5, 0x1005}, {76, 7, 0x1007}, {94, 66, 0x3333}, {94, 41, 0x2001}, {94, 40, 0x2000},
                   {43, 5, 0}, {93, 66, 0}, {0, 0, 0}}) {
        u32 step = at(S.SesStepTbl) + 40 * first;
        wr16(c, step + 4, k.kind);
        wr16(c, step + 6, k.id);
        // Marker values are written before each play, so a case that must not touch the statics
        // can be told from one that clears them.
        wr32(c, at(S.SesActionParam), 0xDEAD);
        st<float>(c, at(S.SesActionValueA), 1.5f);
        st<float>(c, at(S.SesActionValueB), 2.5f);
        for (u32 u = 0; u < 11; u++) wr8(c, at(S.SesActionUnitFlags) + u, 1);
        run(S.SES_PlayStartBattle, {1});
        bool set = k.param != 0;
        EXPECT_EQ(rd32(c, at(S.SesActionParam)), set ? k.param : 0xDEADu) << k.kind << "/" << k.id;
        EXPECT_EQ(ld<float>(c, at(S.SesActionValueA)), set ? 0.0f : 1.5f) << k.kind;
        EXPECT_EQ(ld<float>(c, at(S.SesActionValueB)), set ? 0.0f : 2.5f) << k.kind;
        for (u32 u = 0; u < 11; u++) EXPECT_EQ(rd8(c, at(S.SesActionUnitFlags) + u), set ? 0 : 1) << k.kind;
    }
}

TEST_F(SceneControlTest, TheEndIsSeenOnceTheSceneTaskHasTornItselfDown) {
    // The scene task's teardown as far as the control sees it: it deletes
    // itself and marks the scene ended.
    fake(fn(S.SES_SceneTask), [](EeCtx* c) {
        u32 task = arg(c, 0);
        // Until the end is requested, the fake does nothing and the task stays in the list.
        if (rd8(c, SYS_TaskRec::work.get(c, task) + 1) != 3) return;
        call(c, 0, addr_of::SYS_DelTask, task);
        wr8(c, at(S.SesSceneEnded), 1);
    }, "SES_SceneTask");
    run(S.SES_MainTaskStart);
    frame();
    EXPECT_EQ(run(S.SES_MainTaskEndCheck), 0);
    calls.clear();
    run(S.SES_MainTaskEnd);
    EXPECT_EQ(calls_to(addr_of::SWEF_BlurRemove).size(), 1u);
    // The end call only leaves a request in the work; the task itself acts on it the next time the
    // list runs.
    EXPECT_EQ(rd8(c, scene() + 1), 3);
    EXPECT_EQ(run(S.SES_MainTaskEndCheck), 0);  // not before the task has run
    frame();
    EXPECT_EQ(run(S.SES_MainTaskEndCheck), 1);
    calls.clear();
    frame();
    // The task is out of the list, so a further frame does not call it, and the ended mark stays
    // set.
    EXPECT_TRUE(calls_to(fn(S.SES_SceneTask)).empty());
    EXPECT_EQ(run(S.SES_MainTaskEndCheck), 1);
    run(S.SES_MainTaskStart);
    // A new start clears the ended mark; otherwise the next scene would look finished at once.
    EXPECT_EQ(run(S.SES_MainTaskEndCheck), 0);
}
}  // namespace
