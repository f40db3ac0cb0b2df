/*
 * Checks the event commands that load materials, start, change and end effects, switch the display
 * and set target marks. The fakes answer from fixture fields, so a test chooses an outcome by
 * setting a field before it runs a command. Started effects are reached through a handle table in
 * guest memory: a command names an index, the word there names an instance, and the instance
 * number leads to its work bytes. That table, the mark flags and the busy word for materials
 * outlive a single command, so several tests depend on the order of their steps.
 */
#include <gtest/gtest.h>

#include "game/fmap/map_effects/meffect.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/events/event_cmd_fixture.h"

namespace {
using EL = EventLayout;

class EffectCmdTest : public EventCmdFixture {
protected:
    // The instance table the fake MEFFECT_EffectGetWork computes from, as
    // the service does: instance h's work at +260h + 4.
    static constexpr u32 INSTANCES = TEST_DATA + 0x1000;
    // The fakes read these through the captured fixture when they are called, so a change takes
    // effect at the next command without faking the routine again.
    s32 sozai = 1, started = 7, npc = 1, colour = 1;
    void SetUp() override {
        EventCmdFixture::SetUp();
        if (HasFatalFailure()) return;
        watch({on(&MeffectRows::regist), on(&MeffectRows::sozai_del), on(&MeffectRows::sozai_get_stat),
               on(&MeffectRows::effect_start), on(&MeffectRows::get_work), on(&SeffRows::screen_effect_start), on(&SeffRows::screen_effect_stop),
               on(&EL::FMAP_TaskDispOff), on(&EL::FMAP_TaskDispOn), on(&SeffRows::lf_set_disp_chunk),
               on(&EL::FMAP_getNpcData), on(&EL::FMAP_getTargetColor), on_addr(dll_main_calls.EvtSetHensu.addr)});
        fake(at(E.sozai_get_stat), [this](EeCtx* c) { ret(c, sozai); });
        fake(at(E.effect_start), [this](EeCtx* c) { ret(c, started); });
        // Instance 7, for example, has its work at INSTANCES + 1824.
        fake(at(E.MeffectRows::get_work), [](EeCtx* c) { ret(c, INSTANCES + 260 * arg(c, 0) + 4); });
        fake(at(E.FMAP_getNpcData), [this](EeCtx* c) { ret(c, npc ? TEST_DATA : 0u); });
        fake(at(E.FMAP_getTargetColor), [this](EeCtx* c) { ret(c, colour); });
    }
    // One word per handle index. It holds the number of the started instance, or -1 when there is
    // none.
    u32 handle(u32 i) const { return at(E.EVENT_EffectTbl) + 4 * i; }
    // Must stay the same formula as the get_work fake. For h = -1 it gives INSTANCES - 256, which
    // is where a write through a failed handle would land.
    static u32 work(s32 h) { return INSTANCES + 260 * (u32)h + 4; }
    // Bytes of a stretch of memory, to see that nothing else was written.
    std::vector<u8> bytes(u32 a, u32 n) {
        std::vector<u8> v(n);
        for (u32 i = 0; i < n; i++) v[i] = rd8(c, a + i);
        return v;
    }
};

TEST_F(EffectCmdTest, MaterialsScreenEffectsAndDisplayAsTheirTableSays) {
    // The argument -1 asks about all kinds of material at once; the target mark further down asks
    // about kind 3 alone.
    const Call all_kinds = {on(&MeffectRows::sozai_get_stat), {-1}};
    sozai = 1;
    // Runs apart from the table because it needs the opposite answer from the material status:
    // with 1 the command asks once and registers nothing, with 0 it registers a wait.
    run_case({"materials there: no wait", &EL::EVENT_funcM_1050, {}, {all_kinds}});
    sozai = 0;
    const Case cases[] = {
        {"materials loading", &EL::EVENT_funcM_1050, {}, {all_kinds}, {{&EL::EVENT_WaitSozaiTask, true, {40, 0}}}},
        {"load materials", &EL::EVENT_funcM_1030, {5}, {{on(&MeffectRows::regist), {5}}}},
        {"release materials", &EL::EVENT_funcM_11e4, {5}, {{on(&MeffectRows::sozai_del), {5}}}},
        {"screen effect", &EL::EVENT_funcM_1648, {3}, {{on(&SeffRows::screen_effect_start), {3}}}},
        {"stop every screen effect", &EL::EVENT_funcM_1668, {-1}, {{on(&SeffRows::screen_effect_stop), {-1}}}},
        {"command 55: wait for a screen effect",
         &EL::EVENT_funcM_1688,
         {4},
         {},
         {{&EL::EVENT_WaitScreenEffectTask, true, {55, 0, 4}}}},
        {"display off",
         &EL::EVENT_funcM_14b8,
         {},
         {{on(&EL::FMAP_TaskDispOff), {}}, {on(&SeffRows::lf_set_disp_chunk), {0}}}},
        {"display on", &EL::EVENT_funcM_14dc, {}, {{on(&EL::FMAP_TaskDispOn), {}}, {on(&SeffRows::lf_set_disp_chunk), {1}}}},
    };
    for (const Case& k : cases) run_case(k);
}

TEST_F(EffectCmdTest, StartedHandlesAreKeptAndWaitedForUntilEnded) {
    started = 7;
    run_case({"start", &EL::EVENT_funcM_1084, {12, 3}, {{on(&MeffectRows::effect_start), {12}}}});
    // The start result is stored even when it is -1, so handle 4 is overwritten with a value that
    // later commands can recognise as no instance.
    started = -1;
    run_case({"no instance free", &EL::EVENT_funcM_1084, {12, 4}, {{on(&MeffectRows::effect_start), {12}}}});
    EXPECT_EQ(rd32(c, handle(3)), 7u);
    EXPECT_EQ(rd32(c, handle(4)), 0xFFFFFFFFu);
    run_case({"a failed start's handle: no wait", &EL::EVENT_funcM_1198, {4}, {}});
    // The wait keeps the handle index 3 and not instance 7, so its task has to look the instance
    // up again and can notice when the handle is freed.
    run_case({"a running effect", &EL::EVENT_funcM_1198, {3}, {}, {{&EL::EVENT_WaitEffectTask, true, {40, 0, 3}}}});
}

// Writes of 1, 2 or 4 bytes inside the 256 work bytes of a running
// effect; nothing else, and nothing at all for a handle of no instance.
TEST_F(EffectCmdTest, WritesIntoAnEffectStayInsideItsWork) {
    struct Row {
        const char* name;
        s32 h, at, size;
        std::vector<u8> want;  // the bytes from work + at, 0xAA where unchanged
    };
    // The value is 0x12345678 in little-endian order, so size 2 stores 0x78 0x56. A write must fit
    // as a whole: offset 254 with size 2 ends exactly at 256 and is done, while offset 255 would
    // reach 257 and stores not even its first byte.
    const Row rows[] = {
        {"size 1", 7, 0x10, 1, {0x78, 0xAA}},
        {"size 2", 7, 0x10, 2, {0x78, 0x56, 0xAA}},
        {"size 4", 7, 0x10, 4, {0x78, 0x56, 0x34, 0x12, 0xAA}},
        {"size 3 writes nothing", 7, 0x10, 3, {0xAA, 0xAA, 0xAA, 0xAA}},
        {"the last two bytes", 7, 254, 2, {0x78, 0x56, 0xAA}},
        {"past the work's end", 7, 255, 2, {0xAA, 0xAA, 0xAA}},
        {"before the work", 7, -1, 1, {0xAA, 0xAA}},
        {"an ended handle", -1, 0x10, 4, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
        {"a handle past the table", 20, 0x10, 4, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The fill starts below the table and runs through instance 20, so the places that handles
        // -1 and 20 would reach also hold 0xAA and a stray write there would show.
        for (u32 a = INSTANCES - 0x200; a < INSTANCES + 260 * 21; a += 4) wr32(c, a, 0xAAAAAAAA);
        wr32(c, handle(2), (u32)r.h);
        calls.clear();
        table(40, E.EVENT_funcM_10bc);
        command(40, {2, r.at, r.size, 0x12345678});
        // The expected bytes of an accepted write run one past its size, which catches a write
        // that is too wide.
        EXPECT_EQ(bytes(work(r.h) + (u32)r.at, (u32)r.want.size()), r.want);
        bool instance = r.h >= 0 && r.h < (s32)meffect::EFFECT_COUNT;
        // The handle is checked before the work is asked for, but offset and size are not: a
        // refused size 3 on instance 7 still makes one get_work call.
        EXPECT_EQ(calls_to(at(E.MeffectRows::get_work)).size(), instance ? 1u : 0u);
    }
}

TEST_F(EffectCmdTest, EndingAnEffectAsksItToEndAndStartsTheEndTaskWithoutASlot) {
    wr32(c, handle(2), 7);
    // The false marks a task started without a wait slot, so the script is not held while the
    // effect ends.
    run_case({"end", &EL::EVENT_funcM_1140, {2}, {{on(&MeffectRows::get_work), {7}}},
              {{&EL::EVENT_EffectEndTask, false, {40}}}});
    // 254 in the first work byte is the request to end. The end task leaves the effect alone while
    // that byte is 254 and deletes it at 255.
    EXPECT_EQ(rd8(c, work(7)), 254u);
    EXPECT_EQ(rd32(c, rd32(c, registered.at(0).rec + 4) + 8), 2u);  // the handle's index

    // A failed start's handle names no instance: no write before the
    // instance table, no task.
    wr32(c, handle(2), 0xFFFFFFFF);
    // A known value where instance -1 would have its work; a command that skipped the handle check
    // would turn it into 254.
    wr8(c, work(-1), 1);
    run_case({"an ended handle", &EL::EVENT_funcM_1140, {2}, {}});
    EXPECT_EQ(rd8(c, work(-1)), 1u);
}

TEST_F(EffectCmdTest, TheTargetMarkSetsItsFlagAndWaitsOnlyWhenItMust) {
    const Call npc5 = {on(&EL::FMAP_getNpcData), {-1, -1, 5}}, colour5 = {on(&EL::FMAP_getTargetColor), {5}},
               kind3 = {on(&MeffectRows::sozai_get_stat), {3}};
    struct Row {
        const char* name;
        s32 npc, colour, sozai;
        std::vector<Call> calls;
        bool waits;
    };
    // The rows must keep this order. Each of the first three stops one step later in the chain of
    // NPC, colour and materials; the fourth sets the busy word, and the fifth finds it set and so
    // registers no second wait.
    const Row rows[] = {
        {"NPC not on the map", 0, 1, 0, {npc5}, false},
        {"no target colour", 1, 0, 0, {npc5, colour5}, false},
        {"materials there", 1, 1, 1, {npc5, colour5, kind3}, false},
        {"materials loading", 1, 1, 0, {npc5, colour5, kind3}, true},
        {"a second mark while the first waits", 1, 1, 0, {npc5, colour5, kind3}, false},
    };
    for (const Row& r : rows) {
        npc = r.npc, colour = r.colour, sozai = r.sozai;
        // Cleared for each row, so the 1 read afterwards comes from this row's command. The flag
        // is set even when the NPC is not on the map.
        GlbEventMark.set(c, 5, 0);
        std::vector<Task> tasks;
        if (r.waits) tasks.push_back({&EL::EVENT_WaitSozaiGroupTask, true, {40, 0}});
        run_case({r.name, &EL::EVENT_funcM_1500, {5}, r.calls, tasks});
        EXPECT_EQ(GlbEventMark.get(c, 5), 1u) << r.name;
    }
    EXPECT_EQ(rd32(c, at(E.EVENT_SozaiGroupWait)), 1u);
}

// The busy word the target mark sets is the one its wait task clears: once
// the materials are there, the next target mark waits again.
TEST_F(EffectCmdTest, ATargetMarksWaitEndingLetsTheNextOneWait) {
    sozai = 0;
    table(40, E.EVENT_funcM_1500);
    command(40, {5});
    ASSERT_EQ(wait_state(0), 1u);
    sozai = 1;
    // The wait task asks for the material status again in this frame, ends its wait (state 2) and
    // clears the busy word.
    frame();
    EXPECT_EQ(wait_state(0), 2u);
    EXPECT_EQ(rd32(c, at(E.EVENT_SozaiGroupWait)), 0u);
    // Empties the table so that slot 0 can only show the wait of the next command.
    clear_waits();
    sozai = 0;
    command(40, {6});
    EXPECT_EQ(wait_state(0), 1u) << "a second target mark waits after the first has ended";
}

TEST_F(EffectCmdTest, MarkFlagsAreClearedAndReadIntoVariables) {
    GlbEventMark.set(c, 9, 1);
    // The variable number is taken as a halfword, so 0x10007 writes variable 7.
    run_case({"read a set flag", &EL::EVENT_funcM_15d8, {9, 0x10007},
              {{on_addr(dll_main_calls.EvtSetHensu.addr), {7, 1}}}});
    run_case({"clear", &EL::EVENT_funcM_15b0, {9}, {}});
    EXPECT_EQ(GlbEventMark.get(c, 9), 0u);
    EXPECT_EQ(GlbEventMark.get(c, 8), 0u);
}

}  // namespace
