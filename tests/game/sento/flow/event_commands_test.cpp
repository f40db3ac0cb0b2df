// The battle event commands over a made-up command table: sounds and their
// fades, the waiting commands and their tasks, the map-change request, the
// flags and the questions about the party and the enemies.
#include <gtest/gtest.h>

#include <map>

#include "game/dll_main_calls.h"
#include "game/main/core/evt.h"
#include "game/main/core/sys_task.h"
#include "support/game/sento/flow/battle_flow_fixture.h"

namespace {
// Guest address where command() lays out the argument words. The dispatcher gets this address
// rather than the values, and a handler sees it unchanged as its second argument.
constexpr u32 ARGS = 0x1A00000;

// Each test sends a command through the dispatcher, steps any task it started with frame(), then
// reads guest memory and the logged calls. The sound driver is answered by fakes, so fades and
// waits depend only on the values a test sets here.
class EventCommandsTest : public FlowFixture {
protected:
    // The command numbers of this table (the real table is the image's).
    enum : s32 {
        // All numbers lie within 23 to 125, the range the table covers. LEVEL and LEVEL_TOO stand
        // for the same handler.
        PLAY = 23, STOP = 24, MESSAGE = 30, SOUND_WAIT = 31, MAP_CHANGE = 40, FLAG_SET = 50, FLAG_CLEAR = 51,
        ENEMY_HP = 60, SKIP_POSE = 61, MEMBER = 70, ENEMY_KIND = 71, LEVEL = 72, LEVEL_TOO = 125, FOREIGN = 80,
    };
    std::vector<std::pair<u16, s32>> volumes;  // SNDDRV_SetVolume calls
    std::vector<u16> stopped;
    // The fakes read these when they are called, not when they are installed, so a test can change
    // the sound's state between two frames.
    s32 stat = 1, volume_now = 100;

    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        const std::map<s32, const Off*> cases = {
            {PLAY, &F.EVENT_funcS_sound_play},     {STOP, &F.EVENT_funcS_sound_stop},
            {MESSAGE, &F.EVENT_funcS_message},     {SOUND_WAIT, &F.EVENT_funcS_sound_wait},
            {MAP_CHANGE, &F.EVENT_funcS_map_change}, {FLAG_SET, &F.EVENT_funcS_flag_set},
            {FLAG_CLEAR, &F.EVENT_funcS_flag_clear}, {ENEMY_HP, &F.EVENT_funcS_enemy_hp},
            {SKIP_POSE, &F.EVENT_funcS_skip_pose}, {MEMBER, &F.EVENT_funcS_member_present},
            {ENEMY_KIND, &F.EVENT_funcS_enemy_present}, {LEVEL, &F.EVENT_funcS_pilot_level},
            {LEVEL_TOO, &F.EVENT_funcS_pilot_level},
        };
        u32 table = f(F.EVENT_funcS_table);
        // The table holds 103 words and number n sits at index n - 23, so MAP_CHANGE (40) is word
        // 17, at byte offset 68. Numbers without a case get the handler that does nothing, so no
        // word is left unset.
        for (s32 n = 23; n <= 125; n++) {
            auto it = cases.find(n);
            wr32(c, table + 4 * (u32)(n - 23), f(it == cases.end() ? F.EVENT_funcS_none : *it->second));
        }
        // A word that is none of the cases: the code it names runs.
        wr32(c, table + 4 * (FOREIGN - 23), f(F.SentoNaibu_Init));
        // Words just outside the table, which no command may reach.
        wr32(c, table - 4, f(F.SentoNaibu_Init));
        // Number 125 is index 102, so index 103 is what 126 would read, and the word before the
        // table is what 22 would read. A bound that is off by one therefore shows up as a logged
        // SentoNaibu_Init call.
        wr32(c, table + 4 * 103, f(F.SentoNaibu_Init));

        answer_main(dll_main_calls.SNDDRV_SetVolume.addr, [this](EeCtx* c) {
            volumes.push_back({arg<u16>(c, 0), arg<s32>(c, 1)});
        });
        answer_main(dll_main_calls.SNDDRV_StopSound.addr, [this](EeCtx* c) { stopped.push_back(arg<u16>(c, 0)); });
        answer_main(dll_main_calls.SNDDRV_GetVolume.addr, [this](EeCtx* c) { ret(c, volume_now); });
        answer_main(addr_of::SNDDRV_GetStat, [this](EeCtx* c) { ret(c, stat); });
    }
    // Writes the arguments as consecutive words and passes their count as well. Words from a
    // longer earlier command stay behind the new ones, so only the count tells where the list
    // ends.
    void command(s32 n, std::initializer_list<s32> args) {
        u32 i = 0;
        for (s32 a : args) wr32(c, ARGS + 4 * i++, (u32)a);
        call(c, 0, f(F.EVENT_funcS), n, ARGS, i);
    }
    // The variables EvtSetHensu was given, in order: (number, value).
    std::vector<std::pair<u32, s32>> variables() const {
        // Rebuilt from the whole call log each time, so a test that loops has to clear the log
        // first to see one round alone.
        std::vector<std::pair<u32, s32>> out;
        for (const FakeCall& k : calls_to(dll_main_calls.EvtSetHensu.addr)) out.push_back({(u32)k.a[0], (s32)k.a[1]});
        return out;
    }
    // Entries are 8 bytes apart. Nothing checks the index, which lets a test address the place
    // just after the last entry, entry(18).
    u32 entry(u32 i) const { return EVTHI_WaitTbl + 8 * i; }
    u8 entry_state(u32 i) const { return EVTHI_WaitEntry::state.get(c, entry(i)); }
    u32 entry_task(u32 i) const { return EVTHI_WaitEntry::word.get(c, entry(i)); }
    // Walks the list of tasks in use up to the null link. A count of zero after a fade or wait
    // shows that its task took itself off the list.
    size_t tasks_listed() const {
        size_t n = 0;
        for (u32 t = SYS_TaskUseTop.get(c); t; t = SYS_TaskRec::next.get(c, t)) n++;
        return n;
    }
    using Volumes = std::vector<std::pair<u16, s32>>;
};

// ---- The command table ----

TEST_F(EventCommandsTest, OnlyNumbersOfTheTableReachACase) {
    // These cover both sides of the range. 22 and 126 are the nearest misses and would hit the
    // guard words from SetUp.
    for (s32 n : {-1, 0, 22, 126, 0x7FFFFFFF}) command(n, {1, 2, 3, 4});
    // Every number whose entry names no command.
    for (s32 n = 23; n <= 125; n++)
        if (rd32(c, f(F.EVENT_funcS_table) + 4 * (u32)(n - 23)) == f(F.EVENT_funcS_none)) command(n, {1, 2, 3, 4});
    EXPECT_EQ(called(), std::vector<std::string>{});
    EXPECT_EQ(tasks_listed(), 0u);
    EXPECT_EQ(GlbMapChangeReq.get(c), 0u);

    // The dispatcher jumps to whatever the word names, passing on the command number and the
    // argument address.
    command(FOREIGN, {1});
    auto k = row_calls(F.SentoNaibu_Init);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ((s32)k[0].a[0], FOREIGN);
    EXPECT_EQ((u32)k[0].a[1], ARGS);
}

TEST_F(EventCommandsTest, OneCaseMayHaveTwoNumbers) {
    GlbPilotRec::level.set(c, GlbPilotRec::at(4), 33);
    command(LEVEL, {4, 7});
    // Only the low 16 bits of the second argument name the variable, so 0x10008 sets variable 8.
    command(LEVEL_TOO, {4, 0x10008});
    EXPECT_EQ(variables(), (std::vector<std::pair<u32, s32>>{{7, 33}, {8, 33}}));
}

// ---- Sounds ----

TEST_F(EventCommandsTest, AFadeInRisesOverItsFramesThenEnds) {
    // The arguments are the map sound entry, the sound, the target volume and the number of
    // frames.
    command(PLAY, {1, 40, 100, 4});
    EXPECT_EQ(GlbMapSound.get(c, 1), 40);
    EXPECT_EQ(sounds, std::vector<u32>{40});
    EXPECT_EQ(volumes, (Volumes{{40, 0}}));
    frame(6);
    // The command itself sets volume 0, then the task steps by 100 / 4 = 25 from 0 up to 100. That
    // is five volumes in six frames, and the task is gone by the end.
    EXPECT_EQ(volumes, (Volumes{{40, 0}, {40, 0}, {40, 25}, {40, 50}, {40, 75}, {40, 100}}));
    EXPECT_EQ(tasks_listed(), 0u);
}

TEST_F(EventCommandsTest, AFadeOutFallsFromTheSoundsVolumeThenStops) {
    GlbMapSound.set(c, 0, 0x10041);  // the low 16 bits are the sound
    command(STOP, {0, 4});
    EXPECT_TRUE(stopped.empty());
    frame(4);
    // The fade starts at the 100 the driver reports and drops by 100 / 4 = 25 a frame. Volume 0 is
    // never set: the sound is stopped instead.
    EXPECT_EQ(volumes, (Volumes{{0x41, 100}, {0x41, 75}, {0x41, 50}, {0x41, 25}}));
    EXPECT_TRUE(stopped.empty());
    frame(2);
    EXPECT_EQ(stopped, std::vector<u16>{0x41});
    EXPECT_EQ(volumes.size(), 4u);
    EXPECT_EQ(tasks_listed(), 0u);
}

TEST_F(EventCommandsTest, ZeroFramesActAtOnceWithoutATask) {
    command(PLAY, {0, 40, 90, 0});
    EXPECT_EQ(volumes, (Volumes{{40, 90}}));
    command(STOP, {0, 0});
    EXPECT_EQ(stopped, std::vector<u16>{40});
    EXPECT_EQ(tasks_listed(), 0u);
    // With no fade there is no starting volume to ask the driver for.
    EXPECT_TRUE(calls_to(dll_main_calls.SNDDRV_GetVolume.addr).empty());
}

TEST_F(EventCommandsTest, PlayingSoundMinusOneRestartsTheEntrysSound) {
    command(PLAY, {3, 40, 90, 0});
    command(PLAY, {3, -1, 60, 0});
    // The -1 must not be stored, or the entry would lose its sound. The volume still comes from
    // the new command, here 60.
    EXPECT_EQ(GlbMapSound.get(c, 3), 40);
    EXPECT_EQ(sounds, (std::vector<u32>{40, 40}));
    EXPECT_EQ(volumes, (Volumes{{40, 90}, {40, 60}}));
}

// ---- Waiting commands ----

TEST_F(EventCommandsTest, AMessageHoldsItsEntryUntilItCloses) {
    s32 shown = 1;
    // Captured by reference, so setting shown to 0 later closes the message for the running task.
    answer_jal(F.EVMF_SetMsg_jal, [&](EeCtx* c) { ret(c, shown); });
    EVTHI_WaitEntry::state.set(c, entry(0), EVT_WAIT_END);  // finished, not yet freed: taken
    command(MESSAGE, {99});
    EXPECT_EQ(entry_state(1), EVT_WAIT_RUN);
    u32 task = entry_task(1);
    ASSERT_NE(task, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, task), f(F.EVENT_MessageWaitTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task), 255u);
    // The task's work area holds the command number, the index of the wait entry to finish, then
    // the command's argument.
    u32 work = SYS_TaskRec::work.get(c, task);
    EXPECT_EQ(rd32(c, work), (u32)MESSAGE);
    EXPECT_EQ(rd32(c, work + 4), 1u);
    EXPECT_EQ(rd32(c, work + 8), 99u);
    // The command only registers the wait; the message is first set when the task runs.
    EXPECT_TRUE(jal_calls(F.EVMF_SetMsg_jal).empty());

    frame(3);
    EXPECT_EQ(entry_state(1), EVT_WAIT_RUN);
    shown = 0;
    frame(1);
    EXPECT_EQ(entry_state(1), EVT_WAIT_END);
    EXPECT_EQ(entry_task(1), 0u);
    EXPECT_EQ(tasks_listed(), 0u);
    auto k = jal_calls(F.EVMF_SetMsg_jal);
    // The task sets the message again on each frame until the answer is 0: three frames while
    // shown and one that closes it.
    ASSERT_EQ(k.size(), 4u);
    EXPECT_EQ((u32)k[3].a[0], 99u);
}

TEST_F(EventCommandsTest, ASoundWaitRunsUntilTheSoundEnds) {
    GlbMapSound.set(c, 2, 77);
    // A sound already in state 4 counts as ended, so there is nothing to wait for and no entry is
    // taken.
    stat = 4;
    command(SOUND_WAIT, {2});
    EXPECT_EQ(entry_state(0), EVT_WAIT_FREE);
    EXPECT_EQ(tasks_listed(), 0u);

    for (s32 ending : {4, 0}) {
        stat = 2;
        command(SOUND_WAIT, {2});
        ASSERT_EQ(entry_state(0), EVT_WAIT_RUN);
        // The work area keeps sound 77 itself, looked up from map sound entry 2 when the command
        // ran.
        EXPECT_EQ(rd32(c, SYS_TaskRec::work.get(c, entry_task(0)) + 8), 77u);
        frame(2);
        EXPECT_EQ(entry_state(0), EVT_WAIT_RUN);
        stat = ending;
        frame(1);
        EXPECT_EQ(entry_state(0), EVT_WAIT_END) << "state " << ending;
        EXPECT_EQ(tasks_listed(), 0u);
        // Without this the second round would take entry 1, since a finished entry still counts as
        // taken, and the check on entry 0 would fail.
        EVTHI_WaitEntry::state.set(c, entry(0), EVT_WAIT_FREE);  // as the driver frees it
    }
    for (const FakeCall& k : calls_to(addr_of::SNDDRV_GetStat)) EXPECT_EQ((u16)k.a[0], 77u);
}

TEST_F(EventCommandsTest, WithEveryEntryTakenAWaitRegistersNothing) {
    // Running and finished entries alternate, as both count as taken. The words 0x1000 + i are
    // markers that show whether an entry was overwritten.
    for (u32 i = 0; i < 18; i++) {
        EVTHI_WaitEntry::state.set(c, entry(i), i % 2 ? EVT_WAIT_RUN : EVT_WAIT_END);
        EVTHI_WaitEntry::word.set(c, entry(i), 0x1000 + i);
    }
    // The bytes after the table are the driver's: nothing may be marked there.
    wr32(c, entry(18), 0x12345678);
    wr8(c, entry(18) + 4, 0);
    // The sound must be playing, or the sound wait would register nothing even with a free entry.
    stat = 2;
    command(MESSAGE, {99});
    command(SOUND_WAIT, {0});
    EXPECT_EQ(tasks_listed(), 0u);
    EXPECT_EQ(rd32(c, entry(18)), 0x12345678u);
    EXPECT_EQ(rd8(c, entry(18) + 4), 0u);
    for (u32 i = 0; i < 18; i++) EXPECT_EQ(entry_task(i), 0x1000 + i);
    EXPECT_EQ(call<s32>(c, 0, f(F.EVENT_SearchWaitSlot)), -1);

    // The last entry freed is found.
    EVTHI_WaitEntry::state.set(c, entry(17), EVT_WAIT_FREE);
    EXPECT_EQ(call<s32>(c, 0, f(F.EVENT_SearchWaitSlot)), 17);
    command(MESSAGE, {99});
    EXPECT_EQ(entry_state(17), EVT_WAIT_RUN);
    EXPECT_EQ(tasks_listed(), 1u);
}

// ---- Map change and flags ----

TEST_F(EventCommandsTest, AMapChangeAskedForAndFlagsSet) {
    // The map number keeps its low 16 bits (0x10203 gives 0x0203) and the next mode its low 8 bits
    // (0x1FF gives 0xFF).
    command(MAP_CHANGE, {0x10203, 0x1234, 0x1FF});
    EXPECT_EQ(GlbMapNo.get(c), 0x0203u);
    EXPECT_EQ(GlbMapEntryNo.get(c), 0x1234u);
    EXPECT_EQ(GAME_ModeNext.get(c), 0xFFu);
    EXPECT_EQ(GlbMapChangeReq.get(c), 1u);
    EXPECT_EQ(GlbMapChangeKind.get(c), 2u);

    command(FLAG_SET, {9});
    EXPECT_EQ(GlbEventMark.get(c, 9), 1u);
    // The neighbours are checked too, so a write wider than one flag would be noticed.
    EXPECT_EQ(GlbEventMark.get(c, 8) + GlbEventMark.get(c, 10), 0u);
    command(FLAG_CLEAR, {9});
    EXPECT_EQ(GlbEventMark.get(c, 9), 0u);

    // Starting from 1 rather than 0 shows that the bit already set survives: 1 becomes 3.
    wr8(c, f(F.result), 1);
    command(SKIP_POSE, {});
    EXPECT_EQ(rd8(c, f(F.result)), 3u);
}

// ---- Questions ----

class EventQueryTest : public EventCommandsTest {
protected:
    void SetUp() override {
        EventCommandsTest::SetUp();
        if (HasFatalFailure()) return;
        no_enemies();
        // Enemy kinds 30 and 31 are Vrek 5, kind 32 Vrek 6 (1000 HP each).
        for (u16 e : {30, 31, 32}) GlbEnemyKindRec::vrekNo.set(c, GlbEnemyKindRec::at(e), e == 32 ? 6 : 5);
        for (u16 v : {5, 6}) GlbEnemyVrekRec::maxHp.set(c, GlbEnemyVrekRec::at(v), 1000);
    }
};

TEST_F(EventQueryTest, EnemyHpIsAPercentRoundedUp) {
    // 999 of 1000 is 99.9 percent and gives 100, while 1 of 1000 is 0.1 percent and gives 1. An
    // enemy with any HP left thus never reads as 0, and exact values such as 990 are not raised.
    for (auto [hp, pct] : {std::pair{1u, 1}, {1000u, 100}, {999u, 100}, {990u, 99}, {500u, 50}, {0u, 0}}) {
        enemy(2, 32, hp);
        calls.clear();
        command(ENEMY_HP, {6, 3});
        EXPECT_EQ(variables(), (std::vector<std::pair<u32, s32>>{{3, pct}})) << hp << " of 1000";
    }
}

TEST_F(EventQueryTest, EnemyHpTakesTheFirstFilledSlotOfTheVrek) {
    // Both enemies are Vrek 5. Slot 1 has 200 of 1000 HP and gives 20; taking slot 3 instead would
    // give 90.
    enemy(1, 31, 200);
    enemy(3, 30, 900);
    command(ENEMY_HP, {5, 4});
    command(ENEMY_HP, {6, 4});  // no enemy of Vrek 6: the variable is left alone
    EXPECT_EQ(variables(), (std::vector<std::pair<u32, s32>>{{4, 20}}));
}

TEST_F(EventQueryTest, PresenceQuestionsSetZeroThenOne) {
    // The slots name members 0, 1 and 2, with 0xFF for an empty slot, so the search has to pass
    // over gaps to reach the last one.
    party({0, 0xFF, 1, 0xFF, 2, 0xFF});
    member(0, 1, 0, 0, 0);
    member(1, 2, 0, 0, 0);
    member(2, 7, 0, 0, 0);  // character 7 is an escort
    member(3, 9, 0, 0, 0);  // a member outside the slots
    enemy(4, 32, 10);
    using Vars = std::vector<std::pair<u32, s32>>;
    // The handler first sets the variable to 0 and then to 1 if it finds a match, so one logged 0
    // means absent and the pair 0, 1 means present.
    struct Case {
        s32 n, what;
        Vars want;
    };
    const Case cases[] = {
        {MEMBER, 7, {{11, 0}, {11, 1}}},
        {MEMBER, 1, {{11, 0}, {11, 1}}},
        {MEMBER, 9, {{11, 0}}},
        {ENEMY_KIND, 6, {{11, 0}, {11, 1}}},
        {ENEMY_KIND, 5, {{11, 0}}},
    };
    for (const Case& k : cases) {
        calls.clear();
        // The low 16 bits of 0x7000B are 11, the variable each case expects.
        command(k.n, {k.what, 0x7000B});
        EXPECT_EQ(variables(), k.want) << "command " << k.n << " of " << k.what;
    }
}
}  // namespace
