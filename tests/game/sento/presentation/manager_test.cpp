// The presentation manager against the landed task list: its operations,
// the frames of its task from the start of the scene through the
// presentations to the end, the battle-data load task, the turn's playback
// data, the unit-swap record and the forced end. The stage, the camera and
// the scene task are fakes at their rows; the four presentation tasks are
// stand-ins that behave as the manager expects of them: the opening ends by
// itself two frames after it starts, the command input and the battle end
// end on a stop, the turn playback pauses at once and ends on a resume.
#include <map>
#include <string>

#include "game/main/core/sys_task.h"
#include "support/game/sento/playback/playback_fixture.h"

namespace {
class ManagerTest : public PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const Off* r : {&S.SEB_InitBg, &S.SEB_DrawBg, &S.SEB_EndBg, &S.SEB_KyoseiEndBg, &S.SEC_InitCamera,
                             &S.SEC_EndCamera, &S.SEC_SetCameraNoScene, &S.SEC_KyoseiEndCamera,
                             &S.SEC_ClearRgstCamera})
            fake(fn(*r), {}, r->name);
        // The scene task tears down and deletes itself once asked to end.
        fake(fn(S.SES_SceneTask), [this](EeCtx* c) {
            u32 rec = arg(c, 0);
            if (rd8(c, SYS_TaskRec::work.get(c, rec) + 1) != 3) return;
            wr8(c, at(S.SesSceneEnded), 1);
            call(c, 0, SYS_DelTask, rec);
        }, "SES_SceneTask");
        present(S.SEM_OpeningEnshutsuTask, [](u8 frames, u8) { return frames == 2; });
        present(S.SEM_CommandEnshutsuTask, [](u8, u8 play) { return play == 5; });
        present(S.SEM_SentoEndEnshutsuTask, [](u8, u8 play) { return play == 5; });
        fake(fn(S.SEM_TurnKodoEnshutsuTask), [this](EeCtx* c) {
            u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
            if (rd8(c, w) == 0) wr8(c, w, 1), wr8(c, manager() + 2, 4);
            else if (rd8(c, manager() + 2) == 2) finish(w);
        }, "SEM_TurnKodoEnshutsuTask");
        for (auto [row, name] : std::initializer_list<std::pair<const Off*, const char*>>{
                 {&S.SEM_EnshutsuMainTask, "manager"}, {&S.SES_SceneTask, "scene"},
                 {&S.SEM_OpeningEnshutsuTask, "opening"}, {&S.SEM_CommandEnshutsuTask, "command"},
                 {&S.SEM_TurnKodoEnshutsuTask, "turn"}, {&S.SEM_SentoEndEnshutsuTask, "end"},
                 {&S.SEM_LoadSentoDataTask, "load"}})
            task_names[fn(*row)] = name;
        calls.clear();
    }
    // A presentation stand-in: work +0 counts its frames; it finishes when
    // done(frames, play state) says so.
    void present(const Off& row, bool (*done)(u8, u8)) {
        fake(fn(row), [this, done](EeCtx* c) {
            u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
            wr8(c, w, (u8)(rd8(c, w) + 1));
            if (done(rd8(c, w), rd8(c, manager() + 2))) finish(w);
        }, row.name);
    }
    void finish(u32 w) {
        wr8(c, w + 1, 1);
        wr8(c, manager() + 2, 6);
    }
    u32 manager() { return SYS_TaskRec::work.get(c, rd32(c, at(S.SemMainTask))); }
    // The live tasks in the order they run.
    std::string live() {
        std::string s;
        for (u32 r = SYS_TaskUseTop.get(c); r != 0; r = SYS_TaskRec::next.get(c, r)) {
            auto it = task_names.find(SYS_TaskRec::func.get(c, r));
            s += (s.empty() ? "" : " ") + (it == task_names.end() ? std::string("?") : it->second);
        }
        return s;
    }
    std::map<u32, std::string> task_names;

    // One frame of the battle: the flow's requests, one pass of the task
    // list, then what the flow sees.
    struct Frame {
        std::vector<std::pair<const Off*, std::vector<u32>>> requests;
        u8 play, kind;
        int state;  // the manager task's state; -1 once it has ended
        std::string tasks;
        int ended = 0;
    };
    void play(const std::vector<Frame>& frames) {
        for (size_t i = 0; i < frames.size(); i++) {
            const Frame& f = frames[i];
            SCOPED_TRACE("frame " + std::to_string(i));
            for (auto& [row, args] : f.requests) {
                std::initializer_list<u32> none{};
                if (args.empty()) run(*row, none);
                else if (args.size() == 1) run(*row, {args[0]});
                else run(*row, {args[0], args[1]});
            }
            frame();
            EXPECT_EQ(run(S.SEM_GetSentoEnshutsuPlayStat), f.play);
            EXPECT_EQ(run(S.SEM_GetSentoEnshutsuPlayKomoku), f.kind);
            EXPECT_EQ(rd32(c, at(S.SemMainTask)) ? (int)rd8(c, manager()) : -1, f.state);
            EXPECT_EQ(live(), f.tasks);
            EXPECT_EQ(run(S.SEM_CheckEndSentoEnshutsu), f.ended);
        }
    }
    void start() {
        run(S.SEM_InitSentoEnshutsu);
        run(S.SEM_StartSentoEnshutsu);
    }
    size_t ran(const Off& row) { return calls_to(fn(row)).size(); }
};

const Off* PLAY = &SentoFixture::S.SEM_PlaySentoEnshutsu;
const Off* RESTART = &SentoFixture::S.SEM_RestartPlaySentoEnshutsu;
const Off* STOP = &SentoFixture::S.SEM_StopSentoEnshutsu;
const Off* END = &SentoFixture::S.SEM_EndSentoEnshutsu;

// The opening plays to its camera end; a request made while it runs is
// lost; kind 5 is never served; the command input ends on a stop; a turn
// playback paused after an item waits for a resume through a stop and an
// end request; the end is taken once it has finished and waits for the
// scene task's tear-down.
TEST_F(ManagerTest, FramesFromTheOpeningToTheEnd) {
    start();
    play({
        {{{PLAY, {1}}}, 1, 1, 1, "manager scene"},  // the scene task starts first
        {{}, 3, 1, 2, "opening manager scene"},
        {{{PLAY, {2}}}, 0, 0, 1, "manager scene"},  // the camera has ended: the kind-2 request is lost
        {{}, 0, 0, 1, "manager scene"},
        {{{PLAY, {5}}}, 1, 5, 1, "manager scene"},
        {{}, 1, 5, 1, "manager scene"},             // kind 5 stays pending
        {{{PLAY, {2}}}, 3, 2, 3, "command manager scene"},
        {{}, 3, 2, 3, "command manager scene"},
        {{{STOP, {}}}, 0, 0, 1, "manager scene"},   // the stop is served in the frame it is made
        {{{PLAY, {3}}}, 4, 3, 4, "turn manager scene"},
        {{{STOP, {}}}, 5, 3, 4, "turn manager scene"},  // paused: the stop is not looked at
        {{{END, {}}}, 5, 3, 4, "turn manager scene"},   // nor the end
        {{{RESTART, {}}}, 0, 0, 1, "manager scene"},
        {{}, 0, 0, 6, "manager scene"},
        {{}, 0, 0, 7, "manager"},                   // the scene task has torn down
        {{}, 0, 0, -1, "", 1},
        {{}, 0, 0, -1, "", 1},
    });
    EXPECT_EQ(ran(S.SEB_InitBg), 1u);
    EXPECT_EQ(ran(S.SEC_InitCamera), 1u);
    EXPECT_EQ(ran(S.SEB_DrawBg), 1u);
    EXPECT_EQ(ran(S.SEB_EndBg), 1u);
    EXPECT_EQ(ran(S.SEC_SetCameraNoScene), 1u);
    EXPECT_EQ(rd32(c, at(S.SemPresentTask)), 0u);
}

// The battle end plays until it is stopped; an end asked while idle is
// taken in the same frame, before a play request made with it.
TEST_F(ManagerTest, TheBattleEndAndAnEndWhileIdle) {
    start();
    play({
        {{}, 0, 0, 1, "manager scene"},
        {{{PLAY, {4}}}, 3, 4, 5, "end manager scene"},
        {{}, 3, 4, 5, "end manager scene"},
        {{{STOP, {}}}, 0, 0, 1, "manager scene"},
        {{{END, {}}, {PLAY, {2}}}, 1, 2, 6, "manager scene"},
        {{}, 1, 2, 7, "manager"},
        {{}, 0, 0, -1, "", 1},
    });
}

// What each operation does to the stage, the camera and the manager's
// statics.
TEST_F(ManagerTest, TheStageTheCameraAndTheTaskRecords) {
    wr8(c, GlbBattleSetup::ADDR, 0x2C);
    wr32(c, at(S.SemMainTask), 0x1234);
    wr32(c, at(S.SemPresentTask), 0x5678);
    run(S.SEM_InitSentoEnshutsu);
    auto bg = calls_to(fn(S.SEB_InitBg));
    ASSERT_EQ(bg.size(), 1u);
    EXPECT_EQ(bg[0].a[0], 0x2Cu);
    EXPECT_EQ(ran(S.SEC_InitCamera), 1u);
    EXPECT_EQ(rd32(c, at(S.SemMainTask)), 0u);
    EXPECT_EQ(rd32(c, at(S.SemPresentTask)), 0u);

    wr8(c, at(S.SemEndState), 2);
    run(S.SEM_StartSentoEnshutsu);
    u32 rec = rd32(c, at(S.SemMainTask));
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec), fn(S.SEM_EnshutsuMainTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, rec), 1);
    EXPECT_EQ(rd32(c, manager()), 0u);
    EXPECT_EQ(rd32(c, manager() + 4), 0u);
    EXPECT_EQ(run(S.SEM_CheckEndSentoEnshutsu), 0);

    run(S.SEM_EndSentoEnshutsuCamera);
    EXPECT_EQ(ran(S.SEC_EndCamera), 1u);
}

// The presentation tasks get their kind's work, priority 2 and cleared
// bytes; the bytes past them are the heap's.
TEST_F(ManagerTest, EachKindRegistersItsTask) {
    struct Case {
        u8 kind;
        const Off* task;
        u32 cleared;
    };
    for (Case k : {Case{1, &S.SEM_OpeningEnshutsuTask, 4}, {2, &S.SEM_CommandEnshutsuTask, 2},
                   {3, &S.SEM_TurnKodoEnshutsuTask, 6}, {4, &S.SEM_SentoEndEnshutsuTask, 2}}) {
        SCOPED_TRACE(int(k.kind));
        fake(fn(*k.task), {}, k.task->name);  // the task only runs
        start();
        frame();
        run(S.SEM_PlaySentoEnshutsu, {k.kind});
        frame();
        u32 t = rd32(c, at(S.SemPresentTask));
        ASSERT_NE(t, 0u);
        EXPECT_EQ(SYS_TaskRec::func.get(c, t), fn(*k.task));
        EXPECT_EQ(SYS_TaskRec::prio.get(c, t), 2);
        u32 w = SYS_TaskRec::work.get(c, t);
        for (u32 b = 0; b < k.cleared; b++) EXPECT_EQ(rd8(c, w + b), 0) << b;
        EXPECT_EQ(rd8(c, manager()), k.kind + 1);
        run(S.SEM_KyoseiEndSentoEnshutsu);
        EXPECT_EQ(live(), "scene");
        call(c, 0, SYS_DelTask, rd32(c, at(S.SesSceneTaskRec)));
    }
}

// The forced end deletes the manager's tasks at once, whichever are
// registered, and reports no end; the scene task is left as it is.
TEST_F(ManagerTest, TheForcedEnd) {
    for (bool presenting : {true, false}) {
        SCOPED_TRACE(presenting);
        calls.clear();
        start();
        frame();
        if (presenting) {
            run(S.SEM_PlaySentoEnshutsu, {2});
            frame();
            ASSERT_EQ(live(), "command manager scene");
        }
        run(S.SEM_KyoseiEndSentoEnshutsu);
        EXPECT_EQ(ran(S.SEB_KyoseiEndBg), 1u);
        EXPECT_EQ(ran(S.SEC_KyoseiEndCamera), 1u);
        EXPECT_EQ(live(), "scene");
        EXPECT_EQ(rd32(c, at(S.SemMainTask)), 0u);
        EXPECT_EQ(rd32(c, at(S.SemPresentTask)), 0u);
        EXPECT_EQ(run(S.SEM_CheckEndSentoEnshutsu), 0);
        EXPECT_EQ(ran(S.SES_MainTaskEnd), 0u);
        frame();
        EXPECT_EQ(live(), "scene");
        call(c, 0, SYS_DelTask, rd32(c, at(S.SesSceneTaskRec)));
    }
}

// Without a manager task the requests write nothing and the queries answer
// 0 (the record of 0 would put the work at the word at address 4).
TEST_F(ManagerTest, RequestsWithoutAManagerTaskAreIgnored) {
    u32 w = scratch(8);
    u32 low = rd32(c, 4);
    wr32(c, 4, w);
    wr32(c, w, 0x07030401);
    for (auto [row, arg] : std::initializer_list<std::pair<const Off*, u32>>{
             {PLAY, 2}, {RESTART, 0}, {STOP, 0}, {END, 0}})
        run(*row, {arg});
    EXPECT_EQ(rd32(c, w), 0x07030401u);
    EXPECT_EQ(run(S.SEM_GetSentoEnshutsuPlayStat), 0);
    EXPECT_EQ(run(S.SEM_GetSentoEnshutsuPlayKomoku), 0);
    EXPECT_EQ(rd8(c, at(S.SemEndState)), 1);  // the end request is still recorded
    wr32(c, 4, low);
}

// The battle-data load task starts the battle-start load, polls it in the
// same frame and deletes itself once it is done.
TEST_F(ManagerTest, TheBattleDataLoadTask) {
    int checks = 0, ready_after = 0;
    fake(fn(S.SES_BattleStartDataLoadTaskStart), {}, "start");
    fake(fn(S.SES_BattleStartDataLoadEndCheck), [&](EeCtx* c) { ret(c, ++checks > ready_after ? 1 : 0); }, "check");
    fake(fn(S.SES_BattleStartDataLoadTaskEnd), {}, "end");
    for (int wait : {0, 2}) {
        SCOPED_TRACE(wait);
        calls.clear();
        checks = 0;
        ready_after = wait;
        wr8(c, at(S.SemLoadDone), 1);
        run(S.SEM_LoadSentoData);
        u32 rec = rd32(c, at(S.SemLoadTask));
        ASSERT_NE(rec, 0u);
        EXPECT_EQ(SYS_TaskRec::prio.get(c, rec), 1);
        EXPECT_EQ(run(S.SEM_CheckEndLoadSentoData), 0);
        for (int f = 0; f <= wait; f++) {
            EXPECT_EQ(live(), "load");
            frame();
        }
        EXPECT_EQ(live(), "");
        EXPECT_EQ(run(S.SEM_CheckEndLoadSentoData), 1);
        EXPECT_EQ(rd32(c, at(S.SemLoadTask)), 0u);
        auto started = calls_to(fn(S.SES_BattleStartDataLoadTaskStart));
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].a[0], 0u);
        EXPECT_EQ(checks, wait + 1);
        EXPECT_EQ(ran(S.SES_BattleStartDataLoadTaskEnd), 1u);
    }
}

// The turn's playback data: the item count is the conversion's low byte;
// item 0's load starts only when its analysis lists files.
TEST_F(ManagerTest, TheTurnsPlaybackData) {
    std::vector<std::string> order;
    fake(fn(S.SEC_ClearRgstCamera), [&](EeCtx*) { order.push_back("cameras"); }, "SEC_ClearRgstCamera");
    fake(fn(S.SES_EnshutsuSaiseDataCnv), [&](EeCtx* c) { order.push_back("convert"), ret(c, 0x103); }, "cnv");
    fake(fn(S.SES_EnshutsuSaiseDataLoadTaskStart), {}, "load");
    for (s32 analysis : {1, 0}) {
        SCOPED_TRACE(analysis);
        calls.clear();
        order.clear();
        fake(fn(S.SES_EnshutsuDataAnalysis), [analysis](EeCtx* c) { ret(c, analysis); }, "analysis");
        wr16(c, at(S.SemTurnKodoInfo), 0xFFFF);
        run(S.SEM_LoadTurnKodo1Data);
        EXPECT_EQ(order, (std::vector<std::string>{"cameras", "convert"}));
        auto analysed = calls_to(fn(S.SES_EnshutsuDataAnalysis));
        ASSERT_EQ(analysed.size(), 1u);
        EXPECT_EQ(analysed[0].a[0], 0u);
        EXPECT_EQ(rd8(c, at(S.SemTurnKodoInfo) + 1), 3);
        EXPECT_EQ(rd8(c, at(S.SemTurnKodoInfo)), analysis);
        auto loads = calls_to(fn(S.SES_EnshutsuSaiseDataLoadTaskStart));
        ASSERT_EQ(loads.size(), (size_t)analysis);
        if (analysis) {
            EXPECT_EQ(loads[0].a[0], 0u);
        }
    }
}

// A swap request is acknowledged once, after it has played.
TEST_F(ManagerTest, TheSwapIsAcknowledgedOnce) {
    run(S.SEM_StartCharaChange, {0x102, 0x104});
    u32 r = at(S.SemCharaChangeRec);
    EXPECT_EQ(rd8(c, r), 1);
    EXPECT_EQ(rd8(c, r + 1), 2);
    EXPECT_EQ(rd8(c, r + 2), 4);
    for (u8 state : {1, 2}) {
        wr8(c, r, state);
        EXPECT_EQ(run(S.SEM_CheckEndCharaChange), 0);
        EXPECT_EQ(rd8(c, r), state);
    }
    wr8(c, r, 3);
    EXPECT_EQ(run(S.SEM_CheckEndCharaChange), 1);
    EXPECT_EQ(rd8(c, r), 0);
    EXPECT_EQ(run(S.SEM_CheckEndCharaChange), 0);
    EXPECT_EQ(rd8(c, r + 1), 2);  // the units stay
}
}  // namespace
