// The step sequencer with test routines as action handlers, and the units'
// refresh at play start with its status markers.
#include <functional>
#include <map>
#include <vector>

#include "game/sento/stage/stage_access.h"
#include "support/game/sento/playback/playback_fixture.h"

namespace {
using H = SesHandlerRec;

// Drives SES_PlayMain one call per frame over hand-built step, kind and presentation tables. Each
// handler definition gets its own fake routine that logs its run and then does what the test put
// in behaviour. A test fills the tables with kind(), step() and presentations(), starts with
// play(), advances with tick(), and then compares the log, the scene work area and the handler
// list.
class SequencerTest : public PlaybackFixture {
protected:
    static constexpr u32 ROUTINES = 0x00015000;  // the test routines, 16 bytes apart, one per definition
    u32 w = 0;
    // What each definition's routine does when run with its record index;
    // the log of (definition, record) runs.
    std::map<u32, std::function<void(u32)>> behaviour;
    // Kept in run order, so a test can check the order within a frame and across frames. It is
    // never cleared between ticks: expected lists include the runs of earlier frames.
    std::vector<std::pair<u32, u32>> runs;

    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        w = scratch(16);
        // With model -1 no unit takes part in the refresh at play start, so the sequencer tests
        // see handler work alone. The refresh tests give single units a model again.
        for (u32 u = 0; u < 11; u++) SesUnitRec::model.set(c, unit(u), -1);
        // 120 definitions are more than the 100 handler records, so the pool can be overrun while
        // each definition still has a logging routine.
        for (u32 d = 0; d < 120; d++) {
            wr32(c, at(S.SesHandlerFuncTbl) + 4 * d, ROUTINES + 16 * d);
            fake(ROUTINES + 16 * d, [this, d](EeCtx* c) {
                u32 i = arg<u8>(c, 0);
                runs.push_back({d, i});
                // Looked up when the routine runs, not when it is installed, so a test may set or
                // replace a behaviour after SetUp. A definition without an entry only logs and
                // keeps its record, which leaves its step waiting.
                auto it = behaviour.find(d);
                if (it != behaviour.end()) it->second(i);
            }, "routine");
        }
        // 0xFFFF marks an animation slot as empty, so the clean-up at the end of a presentation
        // deletes only what a test has put there.
        for (u32 e = 0; e < 70; e++) wr16(c, at(S.SesAnimSlotTbl) + 4 * e + 2, 0xFFFF);
        // Drops the calls recorded during set-up, so that tests count only those made by playback.
        calls.clear();
    }
    static u32 unit(u32 u) { return at(S.SesUnitTbl) + SesUnitRec::SIZE * u; }
    static u32 motion(u32 u) { return at(S.SesMotionTbl) + SesMotionRec::SIZE * u; }
    static u32 rec(u32 i) { return at(S.SesHandlerTbl) + H::SIZE * i; }
    // Step kind k: definitions [first, next kind's first), chained or not,
    // its start frame.
    void kind(u32 k, u8 first, u8 chain = 0, u16 frames = 0) {
        // A kind has no count of its own: its range ends where the next row begins. Tests
        // therefore also write the row after the last kind they use, as kind(3, 1) does to give
        // kind 2 the range [0, 1).
        u32 r = at(S.SesStepKindTbl) + 6 * k;
        wr8(c, r, first);
        wr8(c, r + 2, chain);
        wr16(c, r + 4, frames);
    }
    void step(u32 i, u16 kind, u8 unit = 0, u8 target = 0, u16 id = 0, u16 id2 = 0) {
        u32 s = SesStepRec::at(at(S.SesStepTbl), i);
        SesStepRec::unit.set(c, s, unit);
        SesStepRec::target.set(c, s, target);
        SesStepRec::kind.set(c, s, kind);
        SesStepRec::id.set(c, s, id);
        SesStepRec::id2.set(c, s, id2);
    }
    // Presentation n plays the steps from firsts[n] up to but not including firsts[n + 1], so the
    // list needs one entry more than there are presentations: {0, 2} is a single presentation of
    // steps 0 and 1.
    void presentations(std::initializer_list<u16> firsts) {
        u32 i = 0;
        for (u16 f : firsts) wr16(c, at(S.SesActionStepStart) + 2 * i++, f);
    }
    // Phase 0 makes the next call start presentation n afresh. That call already runs the first
    // frame, so checks right after play() see the state after one pass over the handlers.
    void play(u8 n = 0) {
        SesSceneWork::phase.set(c, w, 0);
        SesSceneWork::action.set(c, w, n);
        tick();
    }
    void tick() { run(S.SES_PlayMain, {w}); }
    u8 head() const { return rd8(c, at(S.SesHandlerHead)); }
    u8 count() const { return rd8(c, at(S.SesHandlerCount)); }
    u8 status() const { return SesSceneWork::status.get(c, w); }
    u16 current() const { return SesSceneWork::step.get(c, w); }
    // A routine that has finished frees its own record as the action
    // routines do.
    void finish(u32 i) {
        // Pushes the record on the front of the free list, then takes it out of the run list. The
        // record's own link and other fields stay as they were, so a test can still read them
        // after the record is freed.
        u32 fh = at(S.SesHandlerFreeHead), next = at(S.SesHandlerFreeNext);
        wr8(c, next + i, rd8(c, fh));
        wr8(c, fh, (u8)i);
        u8 link = H::link.get(c, rec(i));
        // The head has no predecessor, so the list head itself takes over the link. If the record
        // was the only one, the head then holds the end mark.
        if (head() == i) {
            wr8(c, at(S.SesHandlerHead), link);
        } else {
            // Record indices are below 100 and the end marks are not, so the walk stops at the end
            // of the list even if record i is not in it.
            for (u32 j = head(); j < 100; j = H::link.get(c, rec(j)))
                if (H::link.get(c, rec(j)) == i) {
                    H::link.set(c, rec(j), link);
                    break;
                }
        }
        wr8(c, at(S.SesHandlerCount), (u8)(count() - 1));
    }
    std::vector<u32> defs_run() const {
        std::vector<u32> d;
        for (auto& r : runs) d.push_back(r.first);
        return d;
    }
};

// A step with no definitions is set up and passed in the same call, but the step after it waits
// for the next call. So play() ends with status 3 on step 1 while the actor is still step 0's unit
// 4; only the tick sets the actor to 5 and runs definition 0.
TEST_F(SequencerTest, AStepWithoutHandlersAdvancesInItsSetUpCall) {
    kind(1, 0), kind(2, 0), kind(3, 1);  // kind 1: none; kind 2: definition 0
    step(0, 1, 4), step(1, 2, 5);
    presentations({0, 2});
    play();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(status(), 3);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(SesSceneWork::actor.get(c, w), 4);
    tick();
    EXPECT_EQ(defs_run(), (std::vector<u32>{0}));
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(SesSceneWork::actor.get(c, w), 5);
}

// Kind 6 covers [3, 5), so step 1 takes records 0 and 1 for definitions 3 and 4. Steps 0 and 2
// have the same kind, so playing a step outside presentation 1 would show up as extra runs.
TEST_F(SequencerTest, HandlersAreFilledFromTheirStepAndPresentationNPlaysOnlyItsSteps) {
    kind(6, 3, 0, 12), kind(7, 5);  // kind 6: definitions 3 and 4
    wr16(c, at(S.SesStepKindParam) + 2 * 6, 0x1234);
    wr8(c, at(S.SesHandlerTimeBase), 5);
    step(0, 6), step(1, 6, 2, 9, 700, 701), step(2, 6);
    presentations({0, 1, 2, 3});
    behaviour[3] = behaviour[4] = [this](u32 i) { finish(i); };
    play(1);
    EXPECT_EQ(runs, (std::vector<std::pair<u32, u32>>{{3, 0}, {4, 1}}));
    // Both routines have already finished here; record 1 is read after its release, which works
    // because finish() leaves these fields alone.
    u32 h = rec(1);
    EXPECT_EQ(H::phase.get(c, h), 0);
    EXPECT_EQ(H::unit.get(c, h), 2);
    EXPECT_EQ(H::target.get(c, h), 9);
    EXPECT_EQ(H::kind.get(c, h), 6);
    EXPECT_EQ(H::id.get(c, h), 700);
    EXPECT_EQ(H::id2.get(c, h), 701);
    EXPECT_EQ(H::step.get(c, h), 1);
    EXPECT_EQ(H::def.get(c, h), 4);
    // The time base 5 plus the 12 frames of kind 6.
    EXPECT_EQ(H::start.get(c, h), 17.0f);
    EXPECT_EQ(H::routine.get(c, h), ROUTINES + 16 * 4);
    EXPECT_EQ(SesSceneWork::kindParam.get(c, w), 0x1234);
    tick();  // both gone: step 2 belongs to presentation 2
    EXPECT_EQ(status(), 4);
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(SequencerTest, StartFramesOfTheKindsThatLookAtThePreviousStep) {
    wr8(c, at(S.SesHandlerTimeBase), 10);
    wr8(c, at(S.SesHandlerTimeBaseB), 20);
    // Gives all 40 kinds a known row first, so that no frames or definitions from the loaded image
    // leak into the cases. Kinds 23 and 29 then get one definition each through the rows 24 and
    // 30.
    for (u32 k = 0; k < 40; k++) kind(k, 0);
    kind(18, 0, 0, 100), kind(19, 0, 0, 200), kind(23, 0, 0, 400), kind(24, 1);
    kind(29, 0, 0, 300), kind(30, 1);
    struct Case {
        u16 prev, kind;
        float start;
    };
    // Kind 29 after kind 4 takes the second base and kind 18's frames, 20 + 100 = 120; after kind
    // 5 it takes kind 19's, 20 + 200 = 220. Kind 23 after kind 5 gives 10 + 200 = 210. The other
    // cases use the first base and the kind's own frames, such as 10 + 400 = 410 for kind 23 after
    // kind 4.
    const Case cases[] = {{4, 29, 120}, {5, 29, 220}, {5, 23, 210}, {4, 23, 410}, {7, 29, 310}, {0xFFFF, 29, 310}};
    for (const Case& k : cases) {
        u32 at_step = k.prev == 0xFFFF ? 0 : 1;  // 0xFFFF: the first step of the table, no step before it
        if (at_step) step(0, k.prev);
        step(at_step, k.kind);
        // The presentation starts at the tested step, so the previous step lies outside it: the
        // rule looks at the step table, not at what has been played.
        presentations({(u16)at_step, (u16)(at_step + 1)});
        play();
        // No routine frees its record, so finding each case's handler in record 0 also relies on
        // play() starting with a fresh pool.
        EXPECT_EQ(H::start.get(c, rec(0)), k.start) << k.prev << " " << k.kind;
    }
}

TEST_F(SequencerTest, ChainedStepsStartTogetherAndTheLastStopsTheChain) {
    kind(3, 0, 1), kind(4, 1, 1), kind(5, 2);  // kinds 3 and 4 chained, one definition each
    step(0, 3), step(1, 4), step(2, 3);
    presentations({0, 2});
    // The two runs of the first frame count down to 1 and 0 and keep their records; the two of the
    // second frame go below zero and finish. Both chained handlers thus live for exactly two
    // frames.
    int left = 2;
    behaviour[0] = behaviour[1] = [&](u32 i) {
        if (--left < 0) finish(i);
    };
    play();
    EXPECT_EQ(defs_run(), (std::vector<u32>{0, 1}));
    EXPECT_EQ(current(), 2);  // left at the end value
    EXPECT_EQ(count(), 2);
    tick();
    // The frame in which the last handlers free themselves still reports status 2. The empty list
    // is acted on one call later, when the status becomes 4.
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(count(), 0);
    tick();
    EXPECT_EQ(status(), 4);
    EXPECT_EQ(runs.size(), 4u);  // step 2 (another presentation's) never set up
}

// LAST_RELEASING in the last handler's link lets the sequencer go on while that handler keeps
// running. The mark is turned back into LAST, so step 1's handler can be appended behind record 0,
// and from the next frame both run, the older one first.
TEST_F(SequencerTest, AReleasingLastHandlerAdvancesAndTheNextStepRunsBehindIt) {
    kind(1, 0), kind(2, 1), kind(3, 2);
    step(0, 1), step(1, 2);
    presentations({0, 2});
    int calls_a = 0;
    behaviour[0] = [&](u32 i) {
        // Releases on the first run only; a second release would come when record 1 already
        // follows and would overwrite the link to it.
        if (++calls_a == 1) H::link.set(c, rec(i), H::LAST_RELEASING);
    };
    play();
    EXPECT_EQ(status(), 3);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(H::link.get(c, rec(0)), H::LAST);
    tick();
    EXPECT_EQ(defs_run(), (std::vector<u32>{0, 0, 1}));
    EXPECT_EQ(H::link.get(c, rec(0)), 1);
    EXPECT_EQ(status(), 2);
}

// Only the last handler of the list may release the step. Record 0 overwrites its link to record
// 1, so the old link has to be put back, or record 1 would drop out of the list. The step does not
// advance either: current stays 0, and the same two handlers run again in the next frame.
TEST_F(SequencerTest, AReleaseByAHandlerThatOthersFollowIsUndone) {
    kind(1, 0), kind(2, 2);  // definitions 0 and 1
    step(0, 1), step(1, 1);
    presentations({0, 2});
    behaviour[0] = [&](u32 i) { H::link.set(c, rec(i), H::LAST_RELEASING); };
    play();
    EXPECT_EQ(H::link.get(c, rec(0)), 1);
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(current(), 0);
    tick();
    EXPECT_EQ(defs_run(), (std::vector<u32>{0, 1, 0, 1}));
}

TEST_F(SequencerTest, AHandlerAppendedDuringAPassFirstRunsNextFrame) {
    kind(1, 0), kind(2, 1);
    step(0, 1);
    presentations({0, 1});
    bool added = false;
    // Does by hand what a routine does to start another handler: pops a record from the free list,
    // links it behind its own and counts it. Since definition 9 is not in the run log until the
    // second frame, a pass must not follow a link that was written while the routine ran.
    behaviour[0] = [&](u32 i) {
        if (added) return;
        added = true;
        u32 fh = at(S.SesHandlerFreeHead), r = rd8(c, fh);
        wr8(c, fh, rd8(c, at(S.SesHandlerFreeNext) + r));
        H::link.set(c, rec(i), (u8)r);
        H::link.set(c, rec(r), H::LAST);
        H::routine.set(c, rec(r), ROUTINES + 16 * 9);
        wr8(c, at(S.SesHandlerCount), (u8)(count() + 1));
    };
    play();
    EXPECT_EQ(defs_run(), (std::vector<u32>{0}));
    tick();
    EXPECT_EQ(defs_run(), (std::vector<u32>{0, 0, 9}));
}

// The slots checked lie on both sides of the limit: 35 is kept, while 36 and 72, the last entry of
// the table, are deleted. Slot numbers start at 3, hence the s - 3 in the table address.
TEST_F(SequencerTest, TheEndDeletesThePresentationsAnimationsAndStaysFinished) {
    kind(1, 0), kind(2, 0);
    step(0, 1);
    presentations({0, 1});
    for (u32 s : {35u, 36u, 50u, 72u}) wr16(c, at(S.SesAnimSlotTbl) + 4 * (s - 3) + 2, (u16)(900 + s));
    play();
    EXPECT_EQ(status(), 4);
    std::vector<u32> deleted;
    // The delete call gets the slot number, not the animation number stored in the slot: 36, not
    // 936.
    for (auto& f : main_calls_to(&DllMainCalls::B3D_DelAnimation)) deleted.push_back((u32)f.a[0]);
    EXPECT_EQ(deleted, (std::vector<u32>{36, 50, 72}));
    for (u32 s : {36u, 50u, 72u}) EXPECT_EQ(rd16(c, at(S.SesAnimSlotTbl) + 4 * (s - 3) + 2), 0xFFFF) << s;
    EXPECT_EQ(rd16(c, at(S.SesAnimSlotTbl) + 4 * (35 - 3) + 2), 935);
    tick();
    EXPECT_EQ(status(), 4);
    EXPECT_EQ(current(), 2);  // past the end, once more each call
}

// Definitions 0 to 99 use up records 0 to 99 and definition 100 finds the free list empty. It must
// be left out without a trace: the count stays 100, record 99 stays the end of the list, and the
// memory behind the pool stays zero.
TEST_F(SequencerTest, TheHundredAndFirstHandlerIsDroppedNotWrittenPastThePool) {
    kind(1, 0), kind(2, 101);  // one step of 101 definitions
    step(0, 1);
    presentations({0, 1});
    play();
    EXPECT_EQ(count(), 100);
    EXPECT_EQ(runs.size(), 100u);
    EXPECT_EQ(rd8(c, at(S.SesHandlerFreeNext) + 99), 255);
    EXPECT_EQ(rd8(c, at(S.SesHandlerFreeHead)), 255);
    EXPECT_EQ(H::link.get(c, rec(99)), H::LAST);
    for (u32 k = 0; k < H::SIZE; k++) EXPECT_EQ(rd8(c, rec(100) + k), 0) << k;  // no record 100
}

// The start 150 is brought down before any step is read, so the index ends at 101 after one call
// instead of moving on from 150. The status is 4 at once because there is nothing to wait for.
TEST_F(SequencerTest, AFirstStepPastTheStepTableIsClampedAndPlaysNothing) {
    kind(0, 0), kind(1, 1);  // a kind-0 step would run definition 0
    presentations({150, 160});
    play();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(status(), 4);
    EXPECT_EQ(current(), 101);
}

// A step kind past the rows of the step-kind tables reads as empty: no
// handlers, no chain, parameter 0. Kind 7 is the first past the rows here;
// its bytes in the image would run definitions 4 and 5 and chain step 1.
TEST_F(SequencerTest, AStepKindPastTheKindTablesReadsAsEmpty) {
    kind(2, 0), kind(3, 1), kind(7, 4, 1, 30), kind(8, 6);
    wr16(c, at(S.SesStepKindParam) + 2 * 7, 0x77);
    step(0, 7), step(1, 2);
    presentations({0, 2});
    Off& rows = const_cast<Off&>(S.SesStepKindRows);
    u32 keep = rows.off;
    // Lowers the row limit for this test only. S is shared by the static helpers and not rebuilt
    // per test, so the old value has to go back once the last tick has run, or later tests would
    // read kinds from 7 up as empty.
    rows.off = 7;
    play();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(status(), 3);  // set up without handlers, then advanced
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(SesSceneWork::kindParam.get(c, w), 0);
    tick();
    rows.off = keep;
    EXPECT_EQ(defs_run(), (std::vector<u32>{0}));  // step 1 (kind 2) plays as usual
}

// The refresh passes over units with models.
class PlayRefreshTest : public SequencerTest {
protected:
    std::map<u32, u32> model_kind, kakuto;
    std::vector<std::pair<u16, s16>> weapons;  // SentoNaibu_GetSobiBuki's list
    // Effect handles count up from 40, so each registered marker can be told apart; the callback
    // slot is the same 7 for each call.
    s32 next_effect = 40, next_callback = 7;

    void SetUp() override {
        SequencerTest::SetUp();
        if (HasFatalFailure()) return;
        kind(0, 0), kind(1, 0);
        presentations({0, 1});
        // Units and items missing from the maps answer 0, so a test lists only the exceptions.
        fake(fn(S.SES_GetEnemyModelKind), [this](EeCtx* c) { ret(c, model_kind[arg<u8>(c, 0)]); }, "kind");
        fake(fn(S.SES_KakutoFileLoadCheck), [this](EeCtx* c) { ret(c, kakuto[arg<u16>(c, 0)]); }, "kakuto");
        fake(fn(S.SentoNaibu_GetSobiBuki), [this](EeCtx* c) {
            u32 ids = arg(c, 1), pos = arg(c, 2);
            for (u32 i = 0; i < weapons.size(); i++) {
                wr16(c, ids + 2 * i, weapons[i].first);
                wr16(c, pos + 2 * i, (u16)weapons[i].second);
            }
            ret(c, (s32)weapons.size());
        }, "GetSobiBuki");
        fake(fn(S.SEF_FuncRgst), [this](EeCtx* c) { ret(c, next_effect++); }, "SEF_FuncRgst");
        fake(fn(S.SES_SetModelCallback), [this](EeCtx* c) { ret(c, next_callback); }, "SetModelCallback");
        fake(fn(S.SES_GetModelPosition), [](EeCtx* c) {
            u32 out = arg(c, 1);
            st<float>(c, out, 1.5f), st<float>(c, out + 4, 2.5f), st<float>(c, out + 8, 3.5f);
        }, "GetModelPosition");
        // These fakes do nothing but record their arguments.
        for (const Off* row : {&S.SES_ChangeHandModel, &S.SEF_WeaponDispChange, &S.SEF_WeaponEraseCustomVREK,
                               &S.SEF_FuncDelete, &S.SES_ClearModelCallback})
            fake(fn(*row), {}, row->name);
        fake(addr_of::B3D_MatrixUpdate);
        fake(addr_of::B3D_SetMatrixLookAt);
        calls.clear();
    }
    // Unit u with model slot 10 + u (shown or not), common model 93 + u,
    // standing at (u, 2u, 3u), markers and callback free.
    void with_model(u32 u, bool shown, u8 state = 0, u8 status = 0) {
        SesUnitRec::model.set(c, unit(u), (s32)(10 + u));
        B3DModel::flags.set(c, model((s32)(10 + u)), shown ? 1 : 0);
        wr32(c, at(S.SesUnitCommonModelSlot) + 4 * u, 93 + u);
        wr8(c, at(S.SesUnitStateTbl) + u, state);
        u32 sp = at(S.SesStandPosTbl) + 12 * u;
        st<float>(c, sp, (float)u), st<float>(c, sp + 4, 2.0f * (float)u), st<float>(c, sp + 8, 3.0f * (float)u);
        u32 m = motion(u);
        // Bytes 3 to 5 hold the effect handles of the markers for status bits 0 to 2; 0xFF means
        // none is registered.
        for (u32 k = 3; k < 6; k++) wr8(c, m + k, 0xFF);
        SesMotionRec::shown.set(c, m, status);
        SesMotionRec::lookAtSlot.set(c, m, 0xFF);
    }
    // The translation of a 4x4 float matrix starts at byte 48, after three rows of 16 bytes; k
    // picks x, y or z.
    float pos(s32 slot, u32 k) const { return ld<float>(c, model_matrix(slot) + 48 + 4 * k); }
    // Joins the first n arguments of each call into one flat list, so comparing with a single
    // call's arguments also proves that there was just one call.
    std::vector<u32> args_of(const Off& row, u32 n) const {
        std::vector<u32> out;
        for (auto& f : calls_to(fn(row)))
            for (u32 k = 0; k < n; k++) out.push_back((u32)f.a[k]);
        return out;
    }
};

// Unit 7 in state 1 gets its position and one turn, and nothing else. It stands at (7, 14, 21) and
// looks at (7, 14, 0): the target keeps its own x and y with z set to 0, so it faces straight
// towards the line.
TEST_F(PlayRefreshTest, AFixedPoseEnemyIsOnlyPlacedAndTurnedToTheBattleLine) {
    with_model(7, false, 1, 0x01);
    SesMotionRec::lookAtSlot.set(c, motion(7), 4);
    play();
    for (u32 k = 0; k < 3; k++) {
        EXPECT_EQ(pos(17, k), 7.0f * (float)(k + 1)) << k;
        EXPECT_EQ(SesMotionRec::standPos.get(c, motion(7), k), 7.0f * (float)(k + 1)) << k;
    }
    auto look = calls_to(addr_of::B3D_SetMatrixLookAt);
    ASSERT_EQ(look.size(), 1u);
    EXPECT_EQ(look[0].a[0], model_matrix(17));
    u32 target = (u32)look[0].a[1];
    EXPECT_EQ(ld<float>(c, target), 7.0f);
    EXPECT_EQ(ld<float>(c, target + 4), 14.0f);
    EXPECT_EQ(ld<float>(c, target + 8), 0.0f);
    EXPECT_EQ(look[0].a[2], at(S.SesStandUpVec));
    // Still hidden, no motion models, weapon, markers or callbacks touched.
    EXPECT_EQ(B3DModel::flags.get(c, model(17)), 0);
    for (const Off* row : {&S.SES_ChangeHandModel, &S.SEF_WeaponDispChange, &S.SEF_WeaponEraseCustomVREK,
                           &S.SEF_FuncDelete, &S.SES_ClearModelCallback, &S.SES_SetModelCallback})
        EXPECT_TRUE(calls_to(fn(*row)).empty()) << row->name;
    EXPECT_EQ(SesMotionRec::lookAtSlot.get(c, motion(7)), 4);
}

// The mode passed on depends on unit, state and enemy model kind together. Unit 9 in state 3 gets
// mode 0 with kind 0 but mode 1 with kind 1. State 1 does not hide unit 1, unlike the enemies 7
// and 8 of the neighbouring tests.
TEST_F(PlayRefreshTest, AHiddenModelIsShownWithTheMotionModelSetOfItsState) {
    struct Case {
        u32 unit;
        u8 state;
        u32 enemy_kind;
        u32 mode;
    };
    const Case cases[] = {{0, 0, 0, 1}, {1, 1, 0, 0}, {6, 2, 0, 1}, {9, 3, 0, 0}, {9, 3, 1, 1}, {10, 0, 0, 1}};
    for (const Case& k : cases) {
        // Takes the unit of the previous case off the stage, so that its calls do not mix with
        // those of this case.
        for (u32 u = 0; u < 11; u++) SesUnitRec::model.set(c, unit(u), -1);
        with_model(k.unit, false, k.state);
        model_kind[k.unit] = k.enemy_kind;
        calls.clear();
        play();
        EXPECT_EQ(args_of(S.SES_ChangeHandModel, 2), (std::vector<u32>{k.unit, k.mode})) << k.unit << " " << (int)k.state;
        EXPECT_EQ(B3DModel::flags.get(c, model((s32)(10 + k.unit))), 1);
        EXPECT_EQ(B3DModel::flags.get(c, model((s32)(93 + k.unit))), 1);
    }
    // A shown model keeps its motion models.
    with_model(0, true);
    calls.clear();
    play();
    EXPECT_TRUE(calls_to(fn(S.SES_ChangeHandModel)).empty());
}

TEST_F(PlayRefreshTest, TheHandWeaponIsTheFirstHeldOneNeedingTheMeleeFileUnlessLocked) {
    with_model(2, true);
    u32 item = GlbItemRec::at(502);
    GlbItemRec::index.set(c, item, 77);
    // Item 500 needs the file but is at position 1, and 501 is at position 0 but needs no file.
    // 502 is the first to meet both conditions, and 503 would too but comes later. The display
    // call gets the item's index 77, not its number 502.
    weapons = {{500, 1}, {501, 0}, {502, 0}, {503, 0}};
    kakuto = {{500, 1}, {502, 1}, {503, 1}};
    play();
    EXPECT_EQ(args_of(S.SEF_WeaponDispChange, 5), (std::vector<u32>{2, 77, 1, 0, 1}));
    EXPECT_TRUE(calls_to(fn(S.SEF_WeaponEraseCustomVREK)).empty());

    weapons = {{501, 0}};  // none needs the file: the display is taken off
    calls.clear();
    play();
    EXPECT_TRUE(calls_to(fn(S.SEF_WeaponDispChange)).empty());
    EXPECT_EQ(args_of(S.SEF_WeaponEraseCustomVREK, 2), (std::vector<u32>{2, 1}));

    // The lock stops the whole weapon pass: not even the weapon list is asked for, and a weapon
    // already on display is not taken off.
    wr8(c, at(S.SesWeaponDispLock), 1);
    calls.clear();
    play();
    EXPECT_TRUE(calls_to(fn(S.SEF_WeaponDispChange)).empty());
    EXPECT_TRUE(calls_to(fn(S.SEF_WeaponEraseCustomVREK)).empty());
    EXPECT_TRUE(calls_to(fn(S.SentoNaibu_GetSobiBuki)).empty());

    // An enemy of model class 2 holds no hand weapon either.
    wr8(c, at(S.SesWeaponDispLock), 0);
    // Unit 2 has to leave the stage, or its own weapon calls would hide the result for unit 8.
    SesUnitRec::model.set(c, unit(2), -1);
    with_model(8, true);
    model_kind[8] = 2;
    calls.clear();
    play();
    EXPECT_TRUE(calls_to(fn(S.SentoNaibu_GetSobiBuki)).empty());
    EXPECT_TRUE(calls_to(fn(S.SEF_WeaponEraseCustomVREK)).empty());
}

TEST_F(PlayRefreshTest, PlacementLookAtCallbackAndTheCommonModel) {
    with_model(4, true);
    SesMotionRec::lookAtSlot.set(c, motion(4), 5);
    SesMotionRec::faceUnit.set(c, motion(4), 9);
    play();
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(pos(14, k), 4.0f * (float)(k + 1)) << k;
    // The old look-at callback in slot 5 is cleared, and the slot returned for the new one, 7, is
    // stored in its place. The unit to face goes from 9 back to the unit itself.
    EXPECT_EQ(args_of(S.SES_ClearModelCallback, 2), (std::vector<u32>{4, 5}));
    EXPECT_EQ(args_of(S.SES_SetModelCallback, 2), (std::vector<u32>{4, fn(S.SES_LookAtCB)}));
    EXPECT_EQ(SesMotionRec::lookAtSlot.get(c, motion(4)), 7);
    EXPECT_EQ(SesMotionRec::faceUnit.get(c, motion(4)), 4);
    EXPECT_EQ(pos(97, 0), 1.5f);
    EXPECT_EQ(pos(97, 1), 2.5f);
    EXPECT_EQ(pos(97, 2), 3.5f);
    EXPECT_TRUE(calls_to(addr_of::B3D_SetMatrixLookAt).empty());  // its turn comes at its next draw
}

TEST_F(PlayRefreshTest, MarkersAreRebuiltOncePerSetBitAndBitTwoYieldsToBitOne) {
    struct Case {
        u8 bits;
        std::vector<u32> kinds;
    };
    // Bits 0, 1 and 2 stand for the marker effects 30, 31 and 32, and bit 2 is dropped when bit 1
    // is set: 0x07 gives 30 and 31, while 0x05 gives 30 and 32.
    const Case cases[] = {{0x06, {31}}, {0x05, {30, 32}}, {0x07, {30, 31}}, {0x00, {}}};
    for (const Case& k : cases) {
        with_model(3, true, 0, k.bits);
        wr8(c, motion(3) + 3, 12);  // an old marker of bit 0
        calls.clear();
        play();
        std::vector<u32> kinds;
        for (auto& f : calls_to(fn(S.SEF_FuncRgst))) {
            EXPECT_EQ(f.a[1], 3u);
            EXPECT_EQ(f.a[2], 3u);
            EXPECT_EQ((s16)f.a[6], -1);
            kinds.push_back((u32)f.a[0]);
        }
        EXPECT_EQ(kinds, k.kinds) << (int)k.bits;
        // An old marker is deleted only while its status bit is set, since it is then replaced;
        // for 0x06 and 0x00 handle 12 is not passed to the delete call.
        EXPECT_EQ(args_of(S.SEF_FuncDelete, 1), (k.bits & 1) ? std::vector<u32>{12} : std::vector<u32>{}) << (int)k.bits;
        EXPECT_EQ(SesMotionRec::shown.get(c, motion(3)), k.bits) << (int)k.bits;  // bit 7 cleared again
    }
    // The marker stays registered: the next set-up adds none.
    calls.clear();
    SesSceneWork::phase.set(c, w, 1);
    SesSceneWork::step.set(c, w, 0);
    tick();
    EXPECT_TRUE(calls_to(fn(S.SEF_FuncRgst)).empty());
}

TEST_F(PlayRefreshTest, AHiddenUnitGetsNoMarkerUntilShown) {
    with_model(8, false, 1, 0x01);  // fixed pose: stays hidden
    // Bit 7 asks for the markers to be rebuilt. It must survive while the model is hidden, because
    // the later set-up, which no longer goes through play start, relies on it to register the
    // marker.
    SesMotionRec::shown.set(c, motion(8), 0x81);
    play();
    EXPECT_TRUE(calls_to(fn(S.SEF_FuncRgst)).empty());
    EXPECT_EQ(SesMotionRec::shown.get(c, motion(8)), 0x81);
    B3DModel::flags.set(c, model(18), 1);
    SesSceneWork::phase.set(c, w, 1);
    SesSceneWork::step.set(c, w, 0);
    tick();
    EXPECT_EQ(args_of(S.SEF_FuncRgst, 1), (std::vector<u32>{30}));
    // 40 is the first handle the fake gives out, so no marker was registered before this one.
    EXPECT_EQ(rd8(c, motion(8) + 3), 40);
}
// The unit is otherwise one that would be shown, placed and given a marker, so each expectation
// would fail if the refresh went on without a model record. The presentation itself still runs to
// its end.
TEST_F(PlayRefreshTest, AModelSlotWithoutARecordIsLeftAlone) {
    with_model(5, false, 0, 0x01);
    SesUnitRec::model.set(c, unit(5), 600);  // past the 3-D layer's table: B3D_GetModel answers 0
    play();
    EXPECT_TRUE(calls_to(addr_of::B3D_MatrixUpdate).empty());
    EXPECT_TRUE(calls_to(fn(S.SES_ChangeHandModel)).empty());
    EXPECT_TRUE(calls_to(fn(S.SEF_FuncRgst)).empty());
    EXPECT_EQ(status(), 4);
}
}  // namespace
