// The presentation tasks, frame by frame: the calls each frame makes into
// the scene control, the load tasks and the cameras (all faked at their
// rows), the task's state and the manager's play state after it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/game/sento/playback/playback_fixture.h"

namespace {
using Calls = std::vector<std::string>;

// Runs the four presentation tasks one frame at a time by calling their entry functions directly,
// with the functions they call replaced by fakes. A fake logs its name and arguments and returns a
// settable answer. SetUp links a manager record and a task record to their work by hand, and
// frames() then walks a table: apply the input, clear the log, run the task, compare log, state
// and play state. Answers, task work and the play state all outlast a frame, so an input stays in
// force for the later rows until another row or the task changes it.
class PresentationTasksTest : public PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // code below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // The manager task's record with its work, reached by the handle.
        u32 manager = scratch(16);
        mwork = scratch(SemMainWork::SIZE);
        // The work is found in two steps: the handle holds the record's address, and the record
        // holds the work's address at +4. The task record below has the same layout.
        wr32(c, manager + 4, mwork);
        wr32(c, at(S.SemMainTask), manager);
        // 3 is the neutral play state of these tests: a row that expects 3 shows that the task has
        // not written one.
        SemMainWork::play.set(c, mwork, 3);
        task = scratch(16);
        twork = scratch(8);
        wr32(c, task + 4, twork);

        struct Row {
            const Off* row;
            // How many arguments the log shows. With 0 the bare name is logged, with 2 it reads
            // like "SES_KotaiEnshutsuDataCnv(1, 4)".
            int args;
        };
        for (Row r : {Row{&S.SES_OpeningEnshutsuDataMake, 0}, {&S.SES_CommandEnshutsuDataMake, 0},
                      {&S.SES_WinningEnshutsuDataMake, 0}, {&S.SES_PlayStart, 0}, {&S.SES_PlayStartBattle, 1},
                      {&S.SES_PlayStop, 0}, {&S.SES_TaskStatGet, 0}, {&S.SES_KotaiEnshutsuDataCnv, 2},
                      {&S.SES_KotaiDataLoadTaskStart, 1}, {&S.SES_KotaiDataLoadEndCheck, 0},
                      {&S.SES_KotaiDataLoadTaskEnd, 0}, {&S.SES_EnshutsuSaiseDataLoadTaskStart, 1},
                      {&S.SES_EnshutsuSaiseDataLoadEndCheck, 0}, {&S.SES_EnshutsuSaiseDataLoadTaskEnd, 0},
                      {&S.SES_EnshutsuDataAnalysis, 1}, {&S.SES_GetLastTurnActionPlayer, 0},
                      {&S.SES_SetModelStatusPosition, 1}, {&S.SEC_StartOpeningCamera, 0},
                      {&S.SEC_JikkoIsEndCamera, 0}, {&S.SEC_SetChangeCamera, 0}, {&S.SEC_SetCommandCamera, 0},
                      {&S.SEC_ClearRgstCamera, 0}, {&S.SEC_LoadSentoEndCamera, 1},
                      {&S.SEC_LoadIsEndCameraData, 0}, {&S.SEC_SetSentoEndCamera, 2},
                      {&S.Sento_GetSentoKekka, 0}}) {
            // The name and the row go into the fake by value, because the fake is called long
            // after this loop has ended.
            std::string name = r.row->name;
            fake(fn(*r.row), [this, name, r](EeCtx* c) {
                std::string s = name;
                // Arguments are printed as unsigned words, so the width a task passes shows: a
                // unit of -1 handed over as a byte reads 255, not 4294967295.
                for (int i = 0; i < r.args; i++) s += (i ? ", " : "(") + std::to_string(arg<u32>(c, i));
                log.push_back(r.args ? s + ")" : s);
                // This fake answers by item and not by name, so one test can have item 1 need data
                // and item 2 none. An item missing from the map gives 0.
                if (name == "SES_EnshutsuDataAnalysis") return ret(c, analysis[arg<u8>(c, 0)]);
                ret(c, answer[name]);
            }, r.row->name);
        }
    }

    u32 mwork = 0, task = 0, twork = 0;
    Calls log;
    std::map<std::string, s32> answer;  // each fake's result by name (0 unless set)
    std::map<u32, s32> analysis;        // SES_EnshutsuDataAnalysis by item

    u8 play() { return SemMainWork::play.get(c, mwork); }
    u8 state() { return rd8(c, twork); }
    u8 done() { return rd8(c, twork + 1); }
    // Three bytes: a request flag, then the front and the escort numbers. A test writes 1 in the
    // flag to ask for a swap; the task leaves 2 there while the swap plays and 3 once it has
    // played.
    u32 swap() { return at(S.SemCharaChangeRec); }
    std::vector<u32> swap_rec() { return {rd8(c, swap()), rd8(c, swap() + 1), rd8(c, swap() + 2)}; }

    // One frame of a task: what the battle main flow and the other tasks
    // leave before it, the calls it makes, its state and the play state
    // after it.
    struct Frame {
        // Runs before the task in the same frame. Left empty, it changes nothing and the frame
        // sees what the previous one left.
        std::function<void()> input;
        Calls calls;
        u8 state, play;
    };
    // Nothing is reset between frames or between calls of this function, so a second call goes on
    // from the state the first one ended in. The whole log is compared, so an extra, missing or
    // reordered call fails the frame.
    void frames(const Off& row, const std::vector<Frame>& fs) {
        for (size_t i = 0; i < fs.size(); i++) {
            // Calling an empty std::function throws, hence the test before the call.
            if (fs[i].input) fs[i].input();
            log.clear();
            run(row, {task});
            EXPECT_EQ(log, fs[i].calls) << "frame " << i + 1;
            EXPECT_EQ(state(), fs[i].state) << "frame " << i + 1;
            EXPECT_EQ(play(), fs[i].play) << "frame " << i + 1;
        }
    }
    // Makes an input that changes one fake's answer. The answer holds from that frame on, not for
    // that frame alone.
    std::function<void()> set(const char* name, s32 v) {
        return [this, name, v] { answer[name] = v; };
    }
    // Makes an input that writes the play state as the battle main flow would. The row's expected
    // play value then tells whether the task kept or replaced it.
    std::function<void()> set_play(u8 v) {
        return [this, v] { SemMainWork::play.set(c, mwork, v); };
    }
    static std::function<void()> both(std::function<void()> a, std::function<void()> b) {
        return [a, b] { a(), b(); };
    }
};

// The stop (5) arrives in frame 2 while the camera still runs, and the task only polls. Frame 3
// sees the camera's end and writes 6 over the 5; frame 4 makes no more calls.
TEST_F(PresentationTasksTest, TheOpeningRunsToTheCameraEndWhateverThePlayState) {
    const Calls poll{"SEC_JikkoIsEndCamera"};
    frames(S.SEM_OpeningEnshutsuTask,
           {{{}, {"SES_OpeningEnshutsuDataMake", "SES_PlayStart", "SEC_StartOpeningCamera"}, 1, 3},
            {set_play(5), poll, 1, 5},  // a stop does not shorten it
            {set("SEC_JikkoIsEndCamera", 1), poll, 2, 6},
            {{}, {}, 2, 6}});
    EXPECT_EQ(done(), 1);
}

// The first two frames show the early request dropped, since no conversion call follows it. The
// stop comes in while the swap loads, yet the load, the swap's play and the return to the command
// scene all go on with the play state at 5. Only the frame after that return calls SES_PlayStop
// and writes 6.
TEST_F(PresentationTasksTest, CommandInputDropsAnEarlySwapAndDefersAStopUntilTheSwapHasPlayed) {
    // The flag is already 1 when the task first runs, so a task that did not clear it would
    // convert (0, 3) in its second frame.
    wr8(c, swap(), 1), wr8(c, swap() + 1, 0), wr8(c, swap() + 2, 3);  // asked for before the task began
    auto request = [this](u8 front, u8 escort) {
        return [this, front, escort] { wr8(c, swap(), 1), wr8(c, swap() + 1, front), wr8(c, swap() + 2, escort); };
    };
    frames(S.SEM_CommandEnshutsuTask,
           {{{}, {"SES_CommandEnshutsuDataMake", "SES_PlayStart"}, 1, 3},
            {{}, {}, 1, 3},
            {request(1, 4), {"SES_KotaiEnshutsuDataCnv(1, 4)", "SES_KotaiDataLoadTaskStart(0)"}, 2, 3},
            {set_play(5), {"SES_KotaiDataLoadEndCheck"}, 2, 5},
            {set("SES_KotaiDataLoadEndCheck", 1),
             {"SES_KotaiDataLoadEndCheck", "SES_KotaiDataLoadTaskEnd", "SES_PlayStart", "SEC_SetChangeCamera"}, 3, 5},
            {set("SES_TaskStatGet", 2), {"SES_TaskStatGet"}, 3, 5},
            {set("SES_TaskStatGet", 3),
             {"SES_TaskStatGet", "SES_CommandEnshutsuDataMake", "SES_PlayStart", "SEC_SetCommandCamera"}, 1, 5},
            {{}, {"SES_PlayStop"}, 4, 6},
            {{}, {}, 4, 6}});
    EXPECT_EQ(done(), 1);
    // The flag is 3, for a swap played to its end, and the numbers are still those of the request
    // that was served.
    EXPECT_EQ(swap_rec(), (std::vector<u32>{3, 1, 4}));
}

// The second request lands in the very frame the first swap ends. The task writes 3 over its flag
// of 1, so the next frame finds nothing to serve, although the numbers 2 and 5 remain in the
// record.
TEST_F(PresentationTasksTest, ASwapAskedForWhileOneLoadsOrPlaysIsLost) {
    auto request = [this](u8 front, u8 escort) {
        return [this, front, escort] { wr8(c, swap(), 1), wr8(c, swap() + 1, front), wr8(c, swap() + 2, escort); };
    };
    const Calls loaded{"SES_KotaiDataLoadEndCheck", "SES_KotaiDataLoadTaskEnd", "SES_PlayStart",
                       "SEC_SetChangeCamera"};
    const Calls played{"SES_TaskStatGet", "SES_CommandEnshutsuDataMake", "SES_PlayStart", "SEC_SetCommandCamera"};
    // The load reports its end from the start, so the loading state lasts a single frame here.
    answer["SES_KotaiDataLoadEndCheck"] = 1;
    frames(S.SEM_CommandEnshutsuTask,
           {{{}, {"SES_CommandEnshutsuDataMake", "SES_PlayStart"}, 1, 3},
            {request(0, 3), {"SES_KotaiEnshutsuDataCnv(0, 3)", "SES_KotaiDataLoadTaskStart(0)"}, 2, 3},
            {{}, loaded, 3, 3},
            {both(request(2, 5), set("SES_TaskStatGet", 3)), played, 1, 3},
            {{}, {}, 1, 3}});
    // Flag 3 comes from the first swap and the numbers from the lost request, which shows that the
    // task rewrites the flag alone.
    EXPECT_EQ(swap_rec(), (std::vector<u32>{3, 2, 5}));
    // Once the battle main flow has acknowledged the swap, the next is served.
    frames(S.SEM_CommandEnshutsuTask,
           {{request(2, 5), {"SES_KotaiEnshutsuDataCnv(2, 5)", "SES_KotaiDataLoadTaskStart(0)"}, 2, 3},
            {{}, loaded, 3, 3}});
    // The flag is 2 because the second swap is still playing when the frames end.
    EXPECT_EQ(swap_rec(), (std::vector<u32>{2, 2, 5}));
}

// Three items whose data all have to be loaded.
TEST_F(PresentationTasksTest, ATurnOfThreeItemsLoadsEachWhileThePreviousPlaysAndPausesBetweenThem) {
    // Byte 0 says that item 0 needs its data loaded first, and byte 1 is the number of items. With
    // byte 0 at 0 the first frame would start item 0 at once.
    wr8(c, at(S.SemTurnKodoInfo), 1), wr8(c, at(S.SemTurnKodoInfo) + 1, 3);
    analysis = {{1, 1}, {2, 1}};
    const char* loaded = "SES_EnshutsuSaiseDataLoadEndCheck";
    // The calls of the frame in which a load has ended: the load task is closed before the item's
    // play starts.
    auto started = [loaded](int item) {
        return Calls{loaded, "SES_EnshutsuSaiseDataLoadTaskEnd", "SES_PlayStartBattle(" + std::to_string(item) + ")"};
    };
    const Calls ended{"SES_TaskStatGet", "SES_PlayStop"};
    // The calls of the first frame after an item starts: the next item is analysed and its load
    // begun while the current one plays, and the status is polled in that same frame.
    auto analysed = [](int item) {
        return Calls{"SES_EnshutsuDataAnalysis(" + std::to_string(item) + ")", "SES_EnshutsuSaiseDataLoadTaskStart(0)",
                     "SES_TaskStatGet"};
    };
    // Sets both answers together because each one lasts: the 1 that ended item 0's load has to be
    // 0 again before item 1's wait is polled.
    auto playing = [this](s32 load, s32 stat) {
        return [this, load, stat] { answer["SES_EnshutsuSaiseDataLoadEndCheck"] = load, answer["SES_TaskStatGet"] = stat; };
    };
    // Item 0 goes through states 1, 3, 4 and 5, then waits with play state 4 until a 2 from
    // outside resumes it in state 2. Item 1 ends in the frame that analyses item 2, so it goes
    // from 3 straight to 5. After item 2 there is nothing to analyse or to pause for: the state
    // goes to 6, and a frame later to 7 with play state 6.
    frames(S.SEM_TurnKodoEnshutsuTask,
           {{{}, {}, 1, 3},
            {{}, {loaded}, 1, 3},
            {playing(1, 2), started(0), 3, 3},
            {playing(0, 2), analysed(1), 4, 3},
            {playing(0, 3), ended, 5, 4},
            {{}, {}, 5, 4},
            {set_play(2), {}, 2, 2},
            {playing(0, 2), {loaded}, 2, 2},
            {playing(1, 2), started(1), 3, 2},
            {playing(0, 3), [&] { Calls v = analysed(2); v.push_back("SES_PlayStop"); return v; }(), 5, 4},
            {set_play(2), {}, 2, 2},
            {playing(1, 2), started(2), 3, 2},
            {playing(0, 3), ended, 6, 2},
            {{}, {}, 7, 6},
            {{}, {}, 7, 6}});
    EXPECT_EQ(done(), 1);
    // Byte 2 has counted up to the number of items.
    EXPECT_EQ(rd8(c, twork + 2), 3);
}

// With byte 0 at 0 and a count of 1, item 0 starts in the first frame. Its end leads straight to
// state 6, and the play state never shows the pause value 4.
TEST_F(PresentationTasksTest, ATurnOfOneItemNeitherAnalysesNorPauses) {
    wr8(c, at(S.SemTurnKodoInfo), 0), wr8(c, at(S.SemTurnKodoInfo) + 1, 1);
    answer["SES_TaskStatGet"] = 3;
    frames(S.SEM_TurnKodoEnshutsuTask, {{{}, {"SES_PlayStartBattle(0)"}, 3, 3},
                                        {{}, {"SES_TaskStatGet", "SES_PlayStop"}, 6, 3},
                                        {{}, {}, 7, 6}});
    EXPECT_EQ(done(), 1);
    EXPECT_TRUE(calls_to(fn(S.SES_EnshutsuDataAnalysis)).empty());
}

// Item 1 needs data, item 2 none: the flag item 0's analysis set must not
// send item 2's resume to the data wait.
TEST_F(PresentationTasksTest, AnItemThatNeedsNoDataStartsAtTheResumeDespiteThePreviousLoadFlag) {
    wr8(c, at(S.SemTurnKodoInfo), 0), wr8(c, at(S.SemTurnKodoInfo) + 1, 3);
    // Item 1's analysis asks for a load and item 2's does not, so the two resumes must take
    // different ways: the first through state 2, the second directly to state 3.
    analysis = {{1, 1}, {2, 0}};
    // A status of 3 from the outset ends each item in the frame after it starts, so analysis and
    // stop share a frame.
    answer["SES_TaskStatGet"] = 3;
    answer["SES_EnshutsuSaiseDataLoadEndCheck"] = 1;
    frames(S.SEM_TurnKodoEnshutsuTask,
           {{{}, {"SES_PlayStartBattle(0)"}, 3, 3},
            {{}, {"SES_EnshutsuDataAnalysis(1)", "SES_EnshutsuSaiseDataLoadTaskStart(0)", "SES_TaskStatGet",
                  "SES_PlayStop"}, 5, 4},
            {set_play(2), {}, 2, 2},
            {{}, {"SES_EnshutsuSaiseDataLoadEndCheck", "SES_EnshutsuSaiseDataLoadTaskEnd", "SES_PlayStartBattle(1)"},
             3, 2},
            {{}, {"SES_EnshutsuDataAnalysis(2)", "SES_TaskStatGet", "SES_PlayStop"}, 5, 4},
            {set_play(2), {"SES_PlayStartBattle(2)"}, 3, 2}});
    EXPECT_EQ(rd8(c, twork + 5), 0);
}

// The 5 written while item 0 plays is left alone until the item ends, when the pause writes 4 over
// it. A 5 written during the pause stays but moves nothing; only the 2 starts item 1.
TEST_F(PresentationTasksTest, TurnPlaybackIgnoresAStopWhilePlayingAndWhilePaused) {
    wr8(c, at(S.SemTurnKodoInfo), 0), wr8(c, at(S.SemTurnKodoInfo) + 1, 2);
    answer["SES_TaskStatGet"] = 2;
    frames(S.SEM_TurnKodoEnshutsuTask,
           {{{}, {"SES_PlayStartBattle(0)"}, 3, 3},
            {set_play(5), {"SES_EnshutsuDataAnalysis(1)", "SES_TaskStatGet"}, 4, 5},
            {set("SES_TaskStatGet", 3), {"SES_TaskStatGet", "SES_PlayStop"}, 5, 4},
            {set_play(5), {}, 5, 5},
            {{}, {}, 5, 5},
            {set_play(2), {"SES_PlayStartBattle(1)"}, 3, 2}});
    // The task is still running, since neither stop ended it.
    EXPECT_EQ(done(), 0);
}

// The battle's end, from the unit the last action left and the party's
// front line: the end camera each result loads and starts.
TEST_F(PresentationTasksTest, TheEndCameraOfEachResultAndTheUnitItFollows) {
    struct Member {
        u8 slot;
        s16 hp;
    };
    struct Case {
        const char* what;
        s32 last, result;
        std::vector<Member> party;
        s8 chosen;     // the focus after the first frame
        Calls second;  // the calls of the frame the camera data has loaded in
    };
    const Case cases[] = {
        {"the unit that acted last", 4, 1, {{0, 10}}, 4,
         {"SEC_LoadIsEndCameraData", "SES_PlayStart", "SEC_SetSentoEndCamera(8, 4)"}},
        {"slot 0 down, slot 1 standing", -1, 1, {{0, 0}, {1, 5}, {2, 9}}, 1,
         {"SEC_LoadIsEndCameraData", "SES_PlayStart", "SEC_SetSentoEndCamera(8, 1)"}},
        {"slot 0 empty, slot 1 below 0", -1, 1, {{1, -3}, {2, 1}}, 2,
         {"SEC_LoadIsEndCameraData", "SES_PlayStart", "SEC_SetSentoEndCamera(8, 2)"}},
        {"won with nobody standing", -1, 1, {{0, 0}}, -1,
         {"SEC_LoadIsEndCameraData", "SES_PlayStart", "SEC_SetSentoEndCamera(8, 255)"}},
        {"lost, the last actor kept", 3, 2, {{1, 0}}, 3,
         {"SEC_LoadIsEndCameraData", "SEC_SetSentoEndCamera(9, 3)", "SES_SetModelStatusPosition(255)"}},
        {"lost, all down, slot 1 empty", -1, 2, {{0, 0}, {2, 0}}, -1,
         {"SEC_LoadIsEndCameraData", "SEC_SetSentoEndCamera(9, 0)", "SES_SetModelStatusPosition(255)"}},
        {"lost, all down, slot 1 held", -1, 2, {{0, 0}, {1, 0}}, -1,
         {"SEC_LoadIsEndCameraData", "SEC_SetSentoEndCamera(9, 1)", "SES_SetModelStatusPosition(255)"}},
        {"the third ending", 2, 3, {{0, 10}}, 13, {"SEC_LoadIsEndCameraData", "SEC_SetSentoEndCamera(10, 13)"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Empties all six slots so that no member of the previous case can be picked in this one.
        for (u32 s = 0; s < 6; s++) GlbBattleSlot.set(c, s, 0xFF);
        // An empty slot's byte would index member 255: give that one HP so
        // that picking an empty slot shows.
        GlbPartyMemberRec::hp.set(c, GlbPartyMemberRec::at(0xFF), 50);
        for (const Member& m : k.party) party(m.slot, m.slot, (u8)m.slot, m.hp);
        // The cases share one task work; zeroing its first four bytes starts the task over from
        // state 0.
        for (u32 b = 0; b < 4; b++) wr8(c, twork + b, 0);
        SemMainWork::play.set(c, mwork, 3);
        // Replacing the whole map also drops the loaded answer of the previous case. Without that,
        // the camera data would seem ready in the frame that is meant to wait.
        answer = {{"SES_GetLastTurnActionPlayer", k.last}, {"Sento_GetSentoKekka", k.result}};
        const char* camera = k.result == 1 ? "8" : k.result == 2 ? "9" : "10";
        Calls first{"SES_GetLastTurnActionPlayer", "SEC_ClearRgstCamera", "Sento_GetSentoKekka"};
        // Only a win builds scene data, and it does so before the camera load is requested.
        if (k.result == 1) first.push_back("SES_WinningEnshutsuDataMake");
        first.push_back(std::string("SEC_LoadSentoEndCamera(") + camera + ")");
        frames(S.SEM_SentoEndEnshutsuTask, {{{}, first, (u8)k.result, 3}});
        // Read as signed, so that a stored 0xFF compares equal to -1.
        EXPECT_EQ((s8)rd8(c, twork + 2), k.chosen);
        // Goes on from the frame above: the state stays equal to the result while the data loads,
        // then becomes 4 in the frame that sets the camera.
        frames(S.SEM_SentoEndEnshutsuTask, {{{}, {"SEC_LoadIsEndCameraData"}, (u8)k.result, 3},
                                            {set("SEC_LoadIsEndCameraData", 1), k.second, 4, 3},
                                            {{}, {}, 4, 3}});
    }
}

// The stop is already there while the camera data loads, yet the camera is still set and the play
// state stays 5. The stop is served a frame later, with state 5 and play state 6.
TEST_F(PresentationTasksTest, TheBattleEndWaitsForTheCameraBeforeItServesAStop) {
    answer = {{"SES_GetLastTurnActionPlayer", 0}, {"Sento_GetSentoKekka", 3}};
    frames(S.SEM_SentoEndEnshutsuTask,
           {{{}, {"SES_GetLastTurnActionPlayer", "SEC_ClearRgstCamera", "Sento_GetSentoKekka",
                  "SEC_LoadSentoEndCamera(10)"}, 3, 3},
            {set_play(5), {"SEC_LoadIsEndCameraData"}, 3, 5},
            {set("SEC_LoadIsEndCameraData", 1), {"SEC_LoadIsEndCameraData", "SEC_SetSentoEndCamera(10, 13)"}, 4, 5},
            {{}, {}, 5, 6},
            {{}, {}, 5, 6}});
    EXPECT_EQ(done(), 1);
}

TEST_F(PresentationTasksTest, AnUnknownBattleResultStopsTheGame) {
    // The values just below and above the known results 1 to 3, and a negative one.
    for (s32 result : {0, 4, -1}) {
        SCOPED_TRACE(result);
        for (u32 b = 0; b < 4; b++) wr8(c, twork + b, 0);
        answer = {{"SES_GetLastTurnActionPlayer", 0}, {"Sento_GetSentoKekka", result}};
        try {
            run(S.SEM_SentoEndEnshutsuTask, {task});
            // Reached only if the task returns normally, so a missing stop fails the test instead
            // of passing unnoticed.
            ADD_FAILURE() << "no stop";
        } catch (const GameStop& stop) {
            EXPECT_EQ(stop.msg, at(S.SemSentoEndKekkaMessage));
            EXPECT_EQ(stop.values, (std::vector<u32>{0, 0, 0, 0}));
        }
        // The stop comes before any camera load is requested.
        EXPECT_TRUE(calls_to(fn(S.SEC_LoadSentoEndCamera)).empty());
    }
}
}  // namespace
