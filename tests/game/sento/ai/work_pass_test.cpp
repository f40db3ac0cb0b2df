// The two AI passes: the block manager's calls and the steps in their
// order, a cleared work area each pass, the handle left unchecked, the
// battle image's live table and the battle test image's unknown rows, and
// a road test of a whole seeded pass.
#include <cstring>
#include <stdexcept>

#include "game/dlls/dll_main_calls.h"
#include "game/dlls/dll_offsets.h"
#include "game/main/core/sys_block.h"
#include "runtime/ee/dll.h"
#include "support/sento_ai_pass_fixture.h"

namespace {

// Stand-ins for the block manager's entries that have no guest address.
constexpr u32 GET_MEMORY = 0x00F00000, LOCK = 0x00F00010, UNLOCK = 0x00F00020;
constexpr u32 GET_ADDRESS = 0x126430, FREE = 0x126508;

class WorkPassTest : public AiPassBench {
protected:
    u32 block = 0;         // the work area of the last pass
    s32 forced_handle = 0;  // not 0: FIFO_GetMemory answers it
    std::vector<u8> seen;   // what the first step saw of the cleared area

    void SetUp() override {
        AiPassBench::SetUp();
        dll_main_calls.FIFO_GetMemory = Callee(GET_MEMORY);
        dll_main_calls.FIFO_LockMemory = Callee(LOCK);
        dll_main_calls.FIFO_UnLockMemory = Callee(UNLOCK);
        fake(GET_MEMORY, [this](EeCtx* c) { forced_handle ? ret(c, forced_handle) : FIFO_GetMemory(c); }, "FIFO_GetMemory");
        fake(LOCK, FIFO_LockMemory, "FIFO_LockMemory");
        fake(UNLOCK, FIFO_UnLockMemory, "FIFO_UnLockMemory");
        // The block comes back holding an earlier user's bytes.
        fake(GET_ADDRESS, [this](EeCtx* c) {
            FIFO_GetAddress(c);
            block = (u32)c->r[R_V0].d[0];
            for (u32 k = 0; k < BlgfWork::SIZE; k += 4) wr32(c, block + k, 0x77777777);
        }, "FIFO_GetAddress");
        fake(FREE, FIFO_FreeMemory, "FIFO_FreeMemory");
    }
    void TearDown() override {
        dll_main_calls = dll_main_call_defaults;
        AiPassBench::TearDown();
    }
    // The other groups' steps, faked: each logs; the first looks at the
    // area it is given, the enemy evaluation makes entries for `slots`.
    void fake_steps(std::vector<u8> slots = {}) {
        fake(fn(S.BLGF_EvalMikata), [this](EeCtx* c) {
            u32 w = blgf::work(c, S);
            seen = bytes(w, BlgfWork::SIZE);
        }, "BLGF_EvalMikata");
        fake(fn(S.BLGF_EvalTeki), [this, slots](EeCtx* c) {
            u32 w = blgf::work(c, S);
            for (u32 i = 0; i < slots.size(); i++) entry(w, i, slots[i]);
        }, "BLGF_EvalTeki");
        for (const Off* row : {&S.BLGF_EvalSenkyo, &S.BLGF_AnalyzeTurnCommand, &S.BLGF_LogicReviseMain})
            fake(fn(*row), {}, row->name);
        fake(fn(S.BLGF_LogicMain), [this](EeCtx* c) {
            u32 w = blgf::work(c, S);
            for (u32 i = 0; i < BlgfWork::entryCount.get(c, w); i++) command(w, i, CMD_WEAPON, 0, 0x21, 0xFFFF, 1);
        }, "BLGF_LogicMain");
    }
    std::vector<u32> order() const {
        std::vector<u32> v;
        for (const FakeCall& k : calls) v.push_back(k.addr);
        return v;
    }
};

TEST_F(WorkPassTest, TheFirstPassRunsItsStepsOverALockedClearedBlock) {
    fake_steps({1});
    fake(fn(S.BLGF_SetSentoCommand), {}, "BLGF_SetSentoCommand");
    u32 records = scratch(90), classes = scratch(8);
    EXPECT_EQ(run(S.BLGF_BattleLogic, {records, classes}), 1);
    EXPECT_EQ(order(), (std::vector<u32>{GET_MEMORY, LOCK, GET_ADDRESS, fn(S.BLGF_EvalMikata), fn(S.BLGF_EvalTeki),
                                         fn(S.BLGF_EvalSenkyo), fn(S.BLGF_LogicMain), fn(S.BLGF_SetSentoCommand),
                                         UNLOCK, FREE}));
    EXPECT_EQ(calls[0].a[0], 0xD804u);
    EXPECT_EQ(calls[0].a[1], 0x8678u);
    s32 h = (s32)calls[1].a[0];
    for (u32 k : {2u, 8u, 9u}) EXPECT_EQ((s32)calls[k].a[0], h) << k;
    EXPECT_EQ(calls[7].a[0], records);
    EXPECT_EQ(calls[7].a[1], classes);
    // The work pointer keeps the released block.
    EXPECT_EQ(ld<u32>(c, at(S.BlgfWorkPtr)), block);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, BlgfWork::FIFO_KEY, 0), -1);  // released
    // The first step saw a cleared area with the variant set.
    std::vector<u8> want(BlgfWork::SIZE, 0);
    EXPECT_EQ(seen, want);
}

TEST_F(WorkPassTest, TheRevisionPassWritesBackFromUnitSix) {
    fake_steps({0});
    fake(fn(S.BLGF_SetSentoCommand), {}, "BLGF_SetSentoCommand");
    u32 table = scratch(12 * SentoCommandRec::SIZE);
    run(S.BLGF_BattleLogic2, {table});
    EXPECT_EQ(order(), (std::vector<u32>{GET_MEMORY, LOCK, GET_ADDRESS, fn(S.BLGF_EvalMikata), fn(S.BLGF_EvalTeki),
                                         fn(S.BLGF_EvalSenkyo), fn(S.BLGF_AnalyzeTurnCommand),
                                         fn(S.BLGF_LogicReviseMain), fn(S.BLGF_SetSentoCommand), UNLOCK, FREE}));
    EXPECT_EQ(calls[6].a[0], table);
    EXPECT_EQ(calls[8].a[0], table + 108);
    EXPECT_EQ(calls[8].a[1], 0u);
    std::vector<u8> want(BlgfWork::SIZE, 0);
    want[BlgfWork::variant.off] = 1;
    EXPECT_EQ(seen, want);
}

// A command written in one pass reads 0 in the next until a step writes it.
TEST_F(WorkPassTest, TwoPassesInARowStartFromAClearedArea) {
    fake_steps({0, 3});
    u32 records = scratch(90), classes = scratch(8);
    run(S.BLGF_BattleLogic, {records, classes});
    fake(fn(S.BLGF_LogicMain), {}, "BLGF_LogicMain");
    fake(fn(S.BLGF_EvalTeki), {}, "BLGF_EvalTeki");
    EXPECT_EQ(run(S.BLGF_BattleLogic, {records, classes}), 0);
    EXPECT_EQ(seen, std::vector<u8>(BlgfWork::SIZE, 0));
    EXPECT_EQ(BlgfLogicCommand::kind.get(c, BlgfWork::command(block, 0)), 0u);
    EXPECT_EQ(SentoCommandRec::unit.get(c, records), 0xFFu);
}

TEST_F(WorkPassTest, EnemiesInSlotsZeroAndThreeWriteTwoRecords) {
    fake_steps({0, 3});
    u32 records = scratch(90), classes = scratch(8);
    EXPECT_EQ(run(S.BLGF_BattleLogic, {records, classes}), 2);
    for (u32 s = 0; s < 5; s++) {
        bool mine = s == 0 || s == 3;
        EXPECT_EQ(SentoCommandRec::unit.get(c, records + SentoCommandRec::SIZE * s), mine ? s + 6 : 0xFFu) << s;
        EXPECT_EQ(rd8(c, classes + s), mine ? 1u : 0xFFu) << s;
    }
}

// The handle is not checked: the manager's lock of -1 stops the game
// before any step runs.
TEST_F(WorkPassTest, AMissingBlockStopsInTheManager) {
    fake_steps();
    forced_handle = -1;
    u32 records = scratch(90), classes = scratch(8);
    EXPECT_THROW(run(S.BLGF_BattleLogic, {records, classes}), GameStop);
    EXPECT_TRUE(calls_to(fn(S.BLGF_EvalMikata)).empty());
}

// The battle image's live table reaches a known function by its address.
TEST_F(WorkPassTest, TheBattleImageRunsAKnownFunctionAtItsAddress) {
    constexpr u32 BASE = 0xA00000;
    FakeModule& m = fake_module("sento", 0x50000, dll_registry_entries(&sento_registry));
    load_module(m, BASE);
    u32 saved = dll_sento_base;
    dll_sento_base = BASE;
    script_draws({rand_draw(2)});
    EXPECT_EQ(sento_offsets.BLGF_Rand.off, 0x00E9D8u);
    EXPECT_EQ(run_at(BASE + 0x00E9D8, {5, 9}), 7);
    dll_sento_base = saved;
}

using WorkPassDeathTest = WorkPassTest;
TEST_F(WorkPassDeathTest, ABattleTestRowStopsNamingItsLayout) {
    EXPECT_DEATH(BLGF_BattleLogic_body(c, stest_units), "the stest layout lacks the offset of BLGF_BattleLogic");
}

// ROAD TEST over the real bodies of every group of the AI: a seeded
// BLGF_BattleLogic pass gives the same commands twice. It skips while any
// group's body is still the "not built yet" stub; once all groups are
// merged it runs (the other groups' table fixtures, where their bodies
// need filled tables, belong in this test's set-up).
struct FatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WorkPassRoadTest : public AiPassBench {
protected:
    void TearDown() override {
        rt_fatal_notice = nullptr;
        AiPassBench::TearDown();
    }
    std::vector<u8> pass(u32 seed) {
        seed_draw(seed);
        u32 records = scratch(90), classes = scratch(8);
        run(S.BLGF_BattleLogic, {records, classes});
        std::vector<u8> v;
        for (u32 k = 0; k < 90; k++) v.push_back((u8)rd8(c, records + k));
        for (u32 k = 0; k < 5; k++) v.push_back((u8)rd8(c, classes + k));
        return v;
    }
};

TEST_F(WorkPassRoadTest, ASeededPassGivesTheSameCommandsTwice) {
    party(0, 0, 1, 120, 40, 3);
    party(1, 1, 2, 90, 20, 5);
    party(2, 2, 3, 60, 10, 0);
    for (u32 chara = 1; chara <= 3; chara++) {
        GlbPilotRec::reaction.set(c, GlbPilotRec::at(chara), (s16)(10 * chara));
        for (u32 e = 0; e < 6; e++) GlbEquipEntry::item.set(c, GlbEquipEntry::at(GlbVrekRec::at(chara) + GlbVrekRec::equip, e), 0xFFFF);
    }
    const u16 kinds[] = {10, 11, 12};
    const u32 slots[] = {0, 2, 4};
    for (u32 k = 0; k < 3; k++) {
        enemy(slots[k], kinds[k], 400 + 100 * (s32)k, (u16)(k + 1), (u16)(k + 1), 30, (s8)k);
        GlbEnemyVrekRec::maxHp.set(c, GlbEnemyVrekRec::at(k + 1), 900);
        GlbEnemyPilotRec::maxTp.set(c, GlbEnemyPilotRec::at(k + 1), 60);
        for (u32 e = 0; e < 6; e++)
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(GlbEnemyVrekRec::at(k + 1) + GlbEnemyVrekRec::equip, e), 0xFFFF);
        // The enemy's logic bytes +16..+19: logic kind, charge mode, target rule, behaviour.
        u32 rec = GlbEnemyKindRec::at(kinds[k]);
        put(rec + 16, {(u8)(k % 3), 0, (u8)k, 0});
    }
    rt_fatal_notice = [](const char* msg) { throw FatalStop(msg); };
    try {
        std::vector<u8> first = pass(0x2468ACE1);
        std::vector<u8> second = pass(0x2468ACE1);
        EXPECT_EQ(first, second);
    } catch (const FatalStop& s) {
        if (std::strstr(s.what(), "is not built yet")) GTEST_SKIP() << "waits for every group's bodies: " << s.what();
        FAIL() << s.what();
    }
}

}  // namespace
