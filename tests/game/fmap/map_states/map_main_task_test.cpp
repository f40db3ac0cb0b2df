/*
 * Runs the map's main task, its boot and query entries, the random number routine and the visit
 * flag routine against emulated memory, with fakes for some of the routines they reach. The state
 * tests build a task record and fill the state table, then run the task for one frame and look at
 * which states ran. Boot and query share a cell that holds the task record, so a test can write
 * that cell by hand to play a running or an ended task. The town image has entries of its own, and
 * they must follow a different cell.
 */
#include <gtest/gtest.h>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "runtime/ee/dll.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {

// Everything lives in the TEST_DATA area: the two-word record at its start, the fake state
// routines from 0x100 on, 0x10 apart. State 5, for example, gets its routine at TEST_DATA + 0x150,
// and the word at byte 20 of the table points there.
class MapMainTaskTest : public MapStateFixture {
protected:
    // A task record whose second word is the work.
    u32 task(u32 work) {
        constexpr u32 REC = TEST_DATA;
        put_words(REC, {0, work});
        return REC;
    }
    // State n's routine: `fn` in the state table's word n.
    void state(u32 n, std::function<void(EeCtx*)> fn) {
        u32 at_fn = TEST_DATA + 0x100 + 0x10 * n;
        wr32(c, at(M.CMMF_StateTable) + 4 * n, at_fn);
        fake(at_fn, std::move(fn));
    }
};

TEST_F(MapMainTaskTest, AStateThatHandsOverRunsTheNewStateInTheSameFrame) {
    u32 w = main_work();
    std::vector<int> ran;
    // The result steers the task: 0 makes it look up the state again at once, 1 ends the frame.
    state(2, [&](EeCtx* c) {
        ran.push_back(2);
        CMMF_MainWork::state.set(c, arg(c, 0), 5);
        ret(c, 0u);
    });
    state(5, [&](EeCtx* c) {
        ran.push_back(5);
        ret(c, 1u);
    });
    CMMF_MainWork::state.set(c, w, 2);
    run(M.CMMF_MapMainTask, {task(w)});
    EXPECT_EQ(ran, (std::vector<int>{2, 5}));
}

TEST_F(MapMainTaskTest, AStateOutsideTheTableOrEndlessHandOversStop) {
    u32 w = main_work();
    // One index above the table and one below zero: the state is a signed half, so both ends need
    // a check.
    for (s16 bad : {(s16)14, (s16)-1}) {
        CMMF_MainWork::state.set(c, w, bad);
        EXPECT_THROW(run(M.CMMF_MapMainTask, {task(w)}), GameStop) << bad;
    }
    // This state hands over to itself without end. The task gives up after 64 passes, so a frame
    // cannot hang.
    int n = 0;
    state(3, [&](EeCtx* c) { n++, ret(c, 0u); });
    CMMF_MainWork::state.set(c, w, 3);
    EXPECT_THROW(run(M.CMMF_MapMainTask, {task(w)}), GameStop);
    EXPECT_EQ(n, 64);
}

TEST_F(MapMainTaskTest, BootRegistersOnceAndQueryFollowsTheTaskCell) {
    init_tasks();
    EXPECT_EQ(run(M.FMMF_FMapMainQuery), 0);
    run(M.FMMF_FMapMainBoot);
    u32 rec = rd32(c, at(M.CMMF_MainTaskRec));
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(rd32(c, at(M.CMMF_MapKind)), 0u);
    EXPECT_EQ(run(M.FMMF_FMapMainQuery), 1);
    run(M.FMMF_FMapMainBoot);  // a second boot starts nothing
    EXPECT_EQ(rd32(c, at(M.CMMF_MainTaskRec)), rec);
    // Query goes by the cell alone: emptying it is enough for a 0, although nobody deleted the
    // task.
    wr32(c, at(M.CMMF_MainTaskRec), 0);
    EXPECT_EQ(run(M.FMMF_FMapMainQuery), 0);
}

// The town image's entries, at their own offsets in that image, reach the
// task cell through their own relocated pairs, wherever the image is loaded.
TEST_F(MapMainTaskTest, TheTownEntriesFollowTheCellTheirPairsName) {
    constexpr u32 CELL = TEST_DATA + 0x40, BOOT = 0x04F528, QUERY = 0x04F550;
    FakeModule& tmap = fake_module("tmap", 0x50000, dll_registry_entries(&tmap_registry));
    const u32 saved = dll_tmap_base;
    // The image is 0x50000 bytes long, so the two load addresses do not overlap.
    for (u32 base : {0x1B00000u, 0x1B60000u}) {
        load_module(tmap, base);
        dll_tmap_base = base;
        put_pair(base + BOOT, base + BOOT + 8, CELL);
        put_pair(base + QUERY, base + QUERY + 4, CELL);
        wr32(c, CELL, 0);
        // The two cells get opposite contents here and below, so an entry reading the wrong one
        // would give the opposite answer.
        wr32(c, at(M.CMMF_MainTaskRec), 0x1234);  // the field image's cell is not the town's
        EXPECT_EQ(call<u32>(c, 0, base + QUERY), 0u) << std::hex << base;
        wr32(c, CELL, 0x5678);
        wr32(c, at(M.CMMF_MainTaskRec), 0);
        EXPECT_EQ(call<u32>(c, 0, base + QUERY), 1u) << std::hex << base;
        calls.clear();
        call(c, 0, base + BOOT);  // a task runs: no second one
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(rd32(c, CELL), 0x5678u);
        rt_dll_unregister(base);
    }
    dll_tmap_base = saved;
}

TEST_F(MapMainTaskTest, RandomNumbersFallInTheirRange) {
    u32 r = 0;
    fake(addr_of::RND_Godo0, [&](EeCtx* c) { ret(c, r); });
    // The draw is halved, then reduced by the size of the range: 0x2 gives 1 % 2 = 1, 0x5 gives 2
    // % 2 = 0, and 0xFFFFFFFF over -3..3 gives 0x7FFFFFFF % 7 = 1, hence -2. A size of 0 cannot
    // divide, so there the halved draw is added to lo as it is.
    struct Case {
        u32 rnd;
        s32 lo, hi, want;
    } cases[] = {{0xFFFFFFFF, 5, 5, 5}, {0x2, 0, 1, 1}, {0x5, 0, 1, 0}, {0xFFFFFFFF, -3, 3, -3 + (0x7FFFFFFF % 7)},
                   // the whole range: its size wraps to 0
                   {0x12345678, INT32_MIN, INT32_MAX, INT32_MIN + 0x091A2B3C}};
    for (const Case& k : cases) {
        r = k.rnd;
        EXPECT_EQ(run(M.CMMF_Rand, {(u32)k.lo, (u32)k.hi}), k.want) << k.rnd;
    }
}

TEST_F(MapMainTaskTest, VisitFlagsOfTownsAndDungeonMaps) {
    u16 area = 0, map = 0, kind = 0;
    fake(at(M.FMAP_getMapAreaNo), [&](EeCtx* c) {
        wr16(c, arg(c, 1), area), wr16(c, arg(c, 2), map), wr16(c, arg(c, 3), kind);
    });
    auto clear = [&] {
        GlbTownSelectBits.set(c, 0), GlbFGMapMarkBits.set(c, 0), GlbFGMapPlaceBits.set(c, 0);
        // Each of the 27 areas has twelve bytes of visit bits.
        for (u32 k = 0; k < 27 * 12; k += 4) wr32(c, GlbMapVisitBits.addr + k, 0);
    };
    clear();
    area = 14, map = 1, kind = 1;
    EXPECT_EQ(run(M.CMMF_CMapMainSetVisitFlag), 1);
    EXPECT_EQ(GlbTownSelectBits.get(c), 1u << 13);
    EXPECT_EQ(GlbFGMapMarkBits.get(c), 1u << 13);

    clear();
    // Area 27 begins at byte 12 * 26. Map 40 is bit 39 of the area, which is bit 7 of its second
    // word.
    area = 27, map = 40, kind = 2;
    EXPECT_EQ(run(M.CMMF_CMapMainSetVisitFlag), 1);
    EXPECT_EQ(GlbFGMapPlaceBits.get(c), 1u << 26);
    EXPECT_EQ(rd32(c, GlbMapVisitBits.addr + 12 * 26 + 4), 1u << 7);

    // Refused are a dungeon area past the 27th, a town one past the 14 accepted above, and kind 0.
    for (auto [a, k] : {std::pair<u16, u16>{28, 2}, {15, 1}, {1, 0}}) {
        clear();
        area = a, map = 1, kind = k;
        EXPECT_EQ(run(M.CMMF_CMapMainSetVisitFlag), 0) << a << " " << k;
        EXPECT_EQ(GlbTownSelectBits.get(c) | GlbFGMapPlaceBits.get(c) | rd32(c, GlbMapVisitBits.addr), 0u);
    }
}

}  // namespace
