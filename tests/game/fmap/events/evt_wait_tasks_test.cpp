#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/fmap/events/event_dispatch.h"
#include "game/fmap/events/evt_wait_tasks.h"
#include "game/main/core/evt.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {
using EL = EventLayout;

// Where a member's query goes: a row of the image, a main-executable call
// without an address, one with an address, another overlay's routine
// through its call word, or no call (the event effect table's entry).
enum QKind { Q_ROW, Q_MAIN, Q_ADDR, Q_IMPORT, Q_TABLE };
// What the member does at its end, besides the release.
enum EndKind { END_NONE, END_ROW, END_IMPORT, END_FLAG_CLEARED };

struct Query {
    QKind kind;
    const Off EL::* row = nullptr;
    Callee DllMainCalls::* main = nullptr;
    u32 addr = 0;
    s64 a0 = NO_ARG;  // the argument the query is given
    s32 busy = 1, done = 0;
    static constexpr s64 NO_ARG = 0x7FFFFFFF00LL;
};

struct Member {
    const char* name;
    const Off EL::* task;
    Query q[3];
    int queries = 1;
    EndKind end = END_NONE;
    const Off EL::* end_row = nullptr;  // called (or, for a flag, cleared) at the end
};

// The work's value at +8: 0x18005 reads as -32763 at s16, 0x8005 at u16.
constexpr u32 W8 = 0x18005;
constexpr s64 S16 = -32763, U16 = 0x8005, S32 = 0x18005;
constexpr Query row_q(const Off EL::* r, s64 a0, s32 busy, s32 done) { return {Q_ROW, r, nullptr, 0, a0, busy, done}; }

const Member MEMBERS[] = {
    {"MoveModel", &EL::EVENT_WaitMoveModelTask, {row_q(&EL::FMAP_statMoveModel, S16, 1, 0)}},
    {"TurnModel", &EL::EVENT_WaitTurnModelTask, {row_q(&EL::FMAP_statTurnModel, S16, 1, 0)}},
    {"MotionModel", &EL::EVENT_WaitMotionModelTask, {row_q(&EL::FMAP_statMotionModel, S16, 3, 0)}},
    {"NeckModel", &EL::EVENT_WaitNeckModelTask, {row_q(&EL::FMAP_statNeckModel, S16, 1, 0)}},
    {"LoadAll",
     &EL::EVENT_WaitLoadAllTask,
     {row_q(&EL::FMAP_CreateObjStatAll, Query::NO_ARG, 1, 0),
      {Q_MAIN, nullptr, &DllMainCalls::SNDDRV_ReadAdxDataEndChk, 0, Query::NO_ARG, 0, 1},
      row_q(&EL::sozai_get_stat, -1, 0, 1)},
     3,
     END_ROW,
     &EL::EVPF_PachiReset},
    {"AdxRead",
     &EL::EVENT_WaitAdxReadTask,
     {{Q_MAIN, nullptr, &DllMainCalls::SNDDRV_ReadAdxDataEndChk, 0, Query::NO_ARG, 0, 1}}},
    {"Sozai", &EL::EVENT_WaitSozaiTask, {row_q(&EL::sozai_get_stat, -1, 0, 1)}},
    {"SozaiGroup",
     &EL::EVENT_WaitSozaiGroupTask,
     {row_q(&EL::sozai_get_stat, 3, 0, 2)},
     1,
     END_FLAG_CLEARED,
     &EL::EVENT_SozaiGroupWait},
    {"SoundEnd",
     &EL::EVENT_WaitSoundEndTask,
     {{Q_ADDR, nullptr, nullptr, addr_of::SNDDRV_GetStat, U16, 2, 4}},
     1,
     END_ROW,
     &EL::EVMF_SetTrigger},
    {"Monitor", &EL::EVENT_WaitMonitorTask, {row_q(&EL::CPT_GetMonitorStat, S32, 1, 0)}},
    {"ScreenEffect", &EL::EVENT_WaitScreenEffectTask, {row_q(&EL::SeffRows::query, S32, 1, 0)}},
    {"Effect", &EL::EVENT_WaitEffectTask, {{Q_TABLE, nullptr, nullptr, 0, Query::NO_ARG, 7, -1}}},
    {"Scene",
     &EL::EVENT_WaitSceneTask,
     {row_q(&EL::EvtScene_EndChk, Query::NO_ARG, 0, 1)},
     1,
     END_ROW,
     &EL::EVPF_PachiStart},
    {"CharFace", &EL::EVENT_WaitCharFaceTask, {row_q(&EL::CHARFACE_IsEndLoad, Query::NO_ARG, 0, 1)}},
    {"Toujyo", &EL::EVENT_WaitToujyoTask, {row_q(&EL::FMAP_IventStatToujyo, S16, 0, 1)}},
    {"Ririku", &EL::EVENT_WaitRirikuTask, {row_q(&EL::FMAP_IventStatRiriku, S16, 0, 1)}},
    {"Tyakuriku", &EL::EVENT_WaitTyakurikuTask, {row_q(&EL::FMAP_IventStatTyakuriku, S16, 0, 1)}},
    {"Oriru", &EL::EVENT_WaitOriruTask, {row_q(&EL::FMAP_IventStatOriru, S16, 0, 1)}},
    {"Utyuido", &EL::EVENT_WaitUtyuidoTask, {row_q(&EL::FMAP_IventStatUtyuido, S16, 0, 1)}},
    {"VrekReload", &EL::EVENT_WaitVrekReloadTask, {row_q(&EL::FMAP_chkVrekReloadIsEnd, Query::NO_ARG, 0, 5)}},
    {"FloorList",
     &EL::EVENT_WaitFloorListTask,
     {{Q_IMPORT, &EL::EvList_GetStat_jal, nullptr, 0, Query::NO_ARG, 1, 2}},
     1,
     END_IMPORT,
     &EL::EvList_Close_jal},
};

class WaitTaskFixture : public EventFixture {
protected:
    // Guest addresses standing for the floor list's routines.
    static constexpr u32 LIST_STAT = 0x1C70000, LIST_BUTTON = 0x1C70010, LIST_FLOOR = 0x1C70020,
                         LIST_CLOSE = 0x1C70030;
    static constexpr u32 EFFECT_SLOT = 3;

    void SetUp() override {
        EventFixture::SetUp();
        init_tasks();
        put_jal(at(E.EvList_GetStat_jal), LIST_STAT);
        put_jal(at(E.EvList_GetPressButton_jal), LIST_BUTTON);
        put_jal(at(E.EvList_GetFloorNo_jal), LIST_FLOOR);
        put_jal(at(E.EvList_Close_jal), LIST_CLOSE);
        for (const Off* r : {&E.EVPF_PachiReset, &E.EVPF_PachiStart, &E.EVMF_SetTrigger}) fake(at(*r));
        fake(LIST_CLOSE);
        fake(LIST_BUTTON, [](EeCtx* c) { ret(c, 0); });
    }
    u32 addr_of(const Query& q) const {
        switch (q.kind) {
        case Q_ROW: return at(E.*q.row);
        case Q_MAIN: return (dll_main_calls.*q.main).addr;
        case Q_ADDR: return q.addr;
        case Q_IMPORT: return LIST_STAT;
        case Q_TABLE: break;
        }
        return 0;
    }
    // A task registered as its handler would: the next free entry, the
    // command 11 and the work's value at +8. Gives the task record.
    u32 wait(const Off& task, u32 w8) {
        for (u32 i = 0; i < EVTHI_WAIT_ENTRIES; i++)
            if (wait_state(i) == 0) {
                event_wait(c, E, 0, task, 11, {w8});
                return wait_word(i);
            }
        event_wait(c, E, 0, task, 11, {w8});
        return wait_word(0);
    }
    static bool deleted(EeCtx* c, u32 rec) { return rd32(c, rec + 8) == 0; }
};

class WaitMemberTest : public WaitTaskFixture, public ::testing::WithParamInterface<Member> {};

TEST_P(WaitMemberTest, PollsUntilDoneThenReleasesItsEntryAndEnds) {
    const Member& m = GetParam();
    s32 answer[3];
    for (int i = 0; i < m.queries; i++) {
        answer[i] = m.q[i].busy;
        if (m.q[i].kind == Q_TABLE) continue;
        fake(addr_of(m.q[i]), [&answer, i](EeCtx* c) { ret(c, answer[i]); });
    }
    u32 table = at(E.EVENT_EffectTbl) + 4 * EFFECT_SLOT;
    wr32(c, table, (u32)m.q[0].busy);
    if (m.end == END_FLAG_CLEARED) wr32(c, at(E.*m.end_row), 1);
    u32 end_addr = m.end == END_ROW ? at(E.*m.end_row) : m.end == END_IMPORT ? LIST_CLOSE : 0;

    u32 rec = wait(E.*m.task, m.q[0].kind == Q_TABLE ? EFFECT_SLOT : W8);
    for (int pass = 0; pass < 2; pass++) {  // busy, then busy in the last query only
        frame();
        EXPECT_EQ(wait_state(0), 1u) << m.name;
        EXPECT_EQ(wait_word(0), rec) << m.name;
        EXPECT_FALSE(deleted(c, rec)) << m.name;
        if (end_addr) {
            EXPECT_TRUE(calls_to(end_addr).empty()) << m.name;
        }
        for (int i = 0; i + 1 < m.queries; i++) answer[i] = m.q[i].done;
    }
    for (int i = 0; i < m.queries; i++) {
        if (m.q[i].kind == Q_TABLE) continue;
        auto seen = calls_to(addr_of(m.q[i]));
        ASSERT_FALSE(seen.empty()) << m.name << " query " << i;
        if (m.q[i].a0 != Query::NO_ARG) {
            EXPECT_EQ((s64)seen[0].a[0], m.q[i].a0) << m.name << " query " << i;
        }
    }

    for (int i = 0; i < m.queries; i++) answer[i] = m.q[i].done;
    wr32(c, table, (u32)m.q[0].done);
    frame();
    EXPECT_EQ(wait_word(0), 0u) << m.name;
    EXPECT_EQ(wait_state(0), 2u) << m.name;
    EXPECT_TRUE(deleted(c, rec)) << m.name;
    if (end_addr) {
        EXPECT_EQ(calls_to(end_addr).size(), 1u) << m.name;
    }
    if (m.end == END_FLAG_CLEARED) {
        EXPECT_EQ(rd32(c, at(E.*m.end_row)), 0u) << m.name;
    }

    size_t before = calls.size();
    frame();
    EXPECT_EQ(calls.size(), before) << m.name << " ran after its end";
}

INSTANTIATE_TEST_SUITE_P(EveryMember, WaitMemberTest, ::testing::ValuesIn(MEMBERS),
                         [](const auto& info) { return std::string(info.param.name); });

using WaitTaskTest = WaitTaskFixture;

// With all 18 entries busy a second wait shares entry 0: the entry is freed
// by the task whose record it names, not by the first one to end.
TEST_F(WaitTaskTest, ASharedEntryStaysBusyUntilItsOwnTaskEnds) {
    std::map<s32, s32> moving{{1, 1}, {2, 1}};
    fake(at(E.FMAP_statMoveModel), [&moving](EeCtx* c) { ret(c, moving[arg<s32>(c, 0)]); });
    u32 first = wait(E.EVENT_WaitMoveModelTask, 1);
    for (u32 i = 1; i < EVTHI_WAIT_ENTRIES; i++) wr8(c, EVTHI_WaitTbl + 8 * i + 4, 1);
    u32 second = wait(E.EVENT_WaitMoveModelTask, 2);
    ASSERT_EQ(wait_word(0), second);

    moving[1] = 0;
    frame();
    EXPECT_TRUE(deleted(c, first));
    EXPECT_EQ(wait_state(0), 1u);
    EXPECT_EQ(wait_word(0), second);

    moving[2] = 0;
    frame();
    EXPECT_TRUE(deleted(c, second));
    EXPECT_EQ(wait_state(0), 2u);
    EXPECT_EQ(wait_word(0), 0u);
}

// Each test of the load wait is made only in a frame in which the one
// before it passed; the blink reset runs once, at the end.
TEST_F(WaitTaskTest, LoadAllAsksInOrderAndResetsTheBlinkingOnce) {
    s32 objects = 1, adx = 0, sozai = 0;
    std::vector<char> order;
    fake(at(E.FMAP_CreateObjStatAll), [&](EeCtx* c) { order.push_back('o'), ret(c, objects); });
    fake(dll_main_calls.SNDDRV_ReadAdxDataEndChk.addr, [&](EeCtx* c) { order.push_back('a'), ret(c, adx); });
    fake(at(E.sozai_get_stat), [&](EeCtx* c) { order.push_back('s'), ret(c, sozai); });
    u32 rec = wait(E.EVENT_WaitLoadAllTask, 0);
    frame();
    objects = 0;
    frame();
    adx = 1;
    frame();
    sozai = 1;
    frame();
    frame();
    EXPECT_EQ(std::string(order.begin(), order.end()), "ooaoasoas");
    EXPECT_TRUE(deleted(c, rec));
    EXPECT_EQ(calls_to(at(E.EVPF_PachiReset)).size(), 1u);
}

// State 0 (not playing) ends a sound wait as state 4 does; two sound waits
// ending in one frame set the message trigger once.
TEST_F(WaitTaskTest, TwoSoundEndsInOneFrameTriggerTheMessageOnce) {
    fake(addr_of::SNDDRV_GetStat, [](EeCtx* c) { ret(c, arg(c, 0) == 5 ? 0 : 4); });
    wait(E.EVENT_WaitSoundEndTask, 5);
    wait(E.EVENT_WaitSoundEndTask, 6);
    frame();
    EXPECT_EQ(wait_state(0), 2u);
    EXPECT_EQ(wait_state(1), 2u);
    auto triggers = calls_to(at(E.EVMF_SetTrigger));
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0].a[0], 0u);
    EXPECT_EQ(triggers[0].a[1], 1u);
    EXPECT_EQ(rd32(c, at(E.EVENT_MsgTriggerReq)), 0xFFFFFFFFu);
}

// The target mark waits for its materials only while no other mark waits:
// the end of its wait lifts the word the command set, so the next mark
// waits again.
TEST_F(WaitTaskTest, AnEndedTargetMarkWaitLetsTheNextMarkWait) {
    constexpr u32 MARK_COMMAND = 40;
    s32 loaded = 0;
    fake(at(E.FMAP_getNpcData), [](EeCtx* c) { ret(c, TEST_DATA); });
    fake(at(E.FMAP_getTargetColor), [](EeCtx* c) { ret(c, 1); });
    fake(at(E.sozai_get_stat), [&loaded](EeCtx* c) { ret(c, loaded); });
    table(MARK_COMMAND, E.EVENT_funcM_1500);
    command(MARK_COMMAND, {5});
    ASSERT_EQ(wait_state(0), 1u);
    loaded = 1;
    frame();
    ASSERT_EQ(wait_state(0), 2u);
    EXPECT_EQ(rd32(c, at(E.EVENT_SozaiGroupWait)), 0u);

    clear_waits();
    loaded = 0;
    command(MARK_COMMAND, {6});
    EXPECT_EQ(wait_state(0), 1u) << "the second mark waits for its materials";
}

TEST_F(WaitTaskTest, TheFloorListsAnswerGoesToVariableSeven) {
    struct Case {
        s32 button, floor, stored;
    };
    for (Case k : {Case{1, 12, 12}, Case{2, 12, 0}, Case{0, 3, 0}}) {
        event_vars();
        clear_waits();
        call(c, 0, dll_main_calls.EvtSetHensu.addr, 7u, 0x55u);
        calls.clear();
        fake(LIST_STAT, [](EeCtx* c) { ret(c, 2); });
        fake(LIST_BUTTON, [k](EeCtx* c) { ret(c, k.button); });
        fake(LIST_FLOOR, [k](EeCtx* c) { ret(c, k.floor); });
        wait(E.EVENT_WaitFloorListTask, 0);
        frame();
        EXPECT_EQ((s32)var(7), k.stored) << "button " << k.button;
        EXPECT_EQ(calls_to(LIST_FLOOR).size(), k.button == 1 ? 1u : 0u);
        // The variable is set once, before the list closes.
        std::string order;
        for (const FakeCall& f : calls) {
            if (f.addr == dll_main_calls.EvtSetHensu.addr) order += 'v';
            if (f.addr == LIST_CLOSE) order += 'c';
        }
        EXPECT_EQ(order, "vc");
        EXPECT_EQ(wait_state(0), 2u);
    }
}

}  // namespace
