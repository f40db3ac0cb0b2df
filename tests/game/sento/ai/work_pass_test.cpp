// The two AI passes: the block manager's calls and the steps in their
// order, a cleared work area each pass, the handle left unchecked, the
// battle image's live table and the battle test image's unknown rows, and
// a road test of a whole seeded pass.
#include <algorithm>
#include <stdexcept>

#include "game/dll_main_calls.h"
#include "game/sento/sento_offsets.h"
#include "game/main/core/sys_block.h"
#include "runtime/ee/dll.h"
#include "support/game/sento/ai/sento_ai_pass_fixture.h"
#include "support/game/sento/ai/sento_ai_road_fixture.h"

namespace {

// Stand-ins for the block manager's entries that have no guest address.
constexpr u32 GET_MEMORY = 0x00F00000, LOCK = 0x00F00010, UNLOCK = 0x00F00020;

class WorkPassTest : public AiPassFixture {
protected:
    u32 block = 0;         // the work area of the last pass
    s32 forced_handle = 0;  // not 0: FIFO_GetMemory answers it
    std::vector<u8> seen;   // what the first step saw of the cleared area

    void SetUp() override {
        AiPassFixture::SetUp();
        dll_main_calls.FIFO_GetMemory = Callee(GET_MEMORY);
        dll_main_calls.FIFO_LockMemory = Callee(LOCK);
        dll_main_calls.FIFO_UnLockMemory = Callee(UNLOCK);
        fake(GET_MEMORY, [this](EeCtx* c) { forced_handle ? ret(c, forced_handle) : FIFO_GetMemory(c); }, "FIFO_GetMemory");
        fake(LOCK, FIFO_LockMemory, "FIFO_LockMemory");
        fake(UNLOCK, FIFO_UnLockMemory, "FIFO_UnLockMemory");
        // The block comes back holding an earlier user's bytes.
        fake(addr_of::FIFO_GetAddress, [this](EeCtx* c) {
            FIFO_GetAddress(c);
            block = (u32)c->r[R_V0].d[0];
            for (u32 k = 0; k < BlgfWork::SIZE; k += 4) wr32(c, block + k, 0x77777777);
        }, "FIFO_GetAddress");
        fake(addr_of::FIFO_FreeMemory, FIFO_FreeMemory, "FIFO_FreeMemory");
    }
    void TearDown() override {
        dll_main_calls = dll_main_call_defaults;
        AiPassFixture::TearDown();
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
    EXPECT_EQ(order(), (std::vector<u32>{GET_MEMORY, LOCK, addr_of::FIFO_GetAddress, fn(S.BLGF_EvalMikata),
                                         fn(S.BLGF_EvalTeki), fn(S.BLGF_EvalSenkyo), fn(S.BLGF_LogicMain),
                                         fn(S.BLGF_SetSentoCommand), UNLOCK, addr_of::FIFO_FreeMemory}));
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
    EXPECT_EQ(order(),
              (std::vector<u32>{GET_MEMORY, LOCK, addr_of::FIFO_GetAddress, fn(S.BLGF_EvalMikata), fn(S.BLGF_EvalTeki),
                                fn(S.BLGF_EvalSenkyo), fn(S.BLGF_AnalyzeTurnCommand), fn(S.BLGF_LogicReviseMain),
                                fn(S.BLGF_SetSentoCommand), UNLOCK, addr_of::FIFO_FreeMemory}));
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

// ROAD TEST over the real bodies of every group of the AI, on a battle of
// three party units and five enemies with realistic data and every table
// a pass reads: a seeded BLGF_BattleLogic pass gives the same commands
// twice, the enemies get real commands aimed at real units, other seeds
// give other commands, and the revision pass runs over the result.
struct FatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WorkPassRoadTest : public AiRoadFixture {
protected:
    void SetUp() override {
        AiRoadFixture::SetUp();
        road_battle();
        rt_fatal_notice = [](const char* msg) { throw FatalStop(msg); };
    }
    void TearDown() override {
        rt_fatal_notice = nullptr;
        AiRoadFixture::TearDown();
    }
    u32 records = 0, classes = 0;
    // One seeded pass: the five enemy records and the five class bytes.
    std::vector<u8> pass(u32 seed) {
        seed_draw(seed);
        records = scratch(ENEMIES * SentoCommandRec::SIZE), classes = scratch(8);
        EXPECT_EQ(run(S.BLGF_BattleLogic, {records, classes}), (s32)ENEMIES);
        std::vector<u8> v;
        for (u32 k = 0; k < ENEMIES * SentoCommandRec::SIZE; k++) v.push_back((u8)rd8(c, records + k));
        for (u32 k = 0; k < ENEMIES; k++) v.push_back((u8)rd8(c, classes + k));
        return v;
    }
    // Every record a command of a kind the turn knows, by its own unit, at
    // party units 0-2 or enemy units 6-10 (none for defend and charge up),
    // with its class reported.
    void expect_real_commands(u32 table) {
        for (u32 s = 0; s < ENEMIES; s++) {
            SCOPED_TRACE(::testing::Message() << "enemy slot " << s);
            u32 r = table + SentoCommandRec::SIZE * s;
            u8 kind = SentoCommandRec::kind.get(c, r);
            EXPECT_EQ(SentoCommandRec::unit.get(c, r), 6 + s);
            EXPECT_TRUE(kind == CMD_WEAPON || kind == CMD_TECH || kind == CMD_CHARGE || kind == 5 || kind == 6) << +kind;
            u32 n = 0;
            while (n < 12 && SentoCommandRec::targets.get(c, r, n) != SENTO_NO_UNIT) {
                u8 t = SentoCommandRec::targets.get(c, r, n++);
                EXPECT_TRUE(t < PARTY || (t >= 6 && t < 6 + ENEMIES)) << +t;
            }
            EXPECT_LT(n, 12u);
            if (kind == 5 || kind == 6) {
                EXPECT_EQ(n, 0u);
            } else {
                EXPECT_GE(n, 1u);
                EXPECT_NE(SentoCommandRec::id.get(c, r), NONE);
            }
        }
    }
};

TEST_F(WorkPassRoadTest, ASeededPassGivesTheSameCommandsTwice) {
    try {
        std::vector<u8> first = pass(0x2468ACE1);
        expect_real_commands(records);
        for (u32 s = 0; s < ENEMIES; s++) EXPECT_LE(rd8(c, classes + s), 4u) << s;
        EXPECT_EQ(pass(0x2468ACE1), first);
        // The draws steer the choice: some other seed gives other commands.
        bool other = false;
        for (u32 seed = 1; seed <= 8 && !other; seed++) other = pass(seed * 0x9E3779B9u) != first;
        EXPECT_TRUE(other);
    } catch (const FatalStop& s) {
        FAIL() << s.what();
    }
}

TEST_F(WorkPassRoadTest, TheRevisionPassRunsOverTheFirstPassCommands) {
    try {
        pass(0x13579BDF);
        u32 table = turn_table(records);
        constexpr u32 SIZE = SentoCommandRec::SIZE;
        std::vector<u8> before = bytes(table, 12 * SIZE);
        seed_draw(0x0BADF00D);
        run(S.BLGF_BattleLogic2, {table});
        u32 enemies = table + SENTO_ENEMY0 * SIZE;
        expect_real_commands(enemies);
        // Only the enemies' charge attacks are rewritten: the party's
        // records, the rest of the table and every other enemy command stay.
        std::vector<u8> after = bytes(table, 12 * SIZE);
        for (u32 u = 0; u < 12; u++) {
            bool charge = u >= SENTO_ENEMY0 && u < SENTO_ENEMY0 + ENEMIES &&
                          before[SIZE * u + SentoCommandRec::kind.off] == CMD_CHARGE;
            if (charge) continue;
            EXPECT_TRUE(std::equal(&before[SIZE * u], &before[SIZE * (u + 1)], &after[SIZE * u])) << "unit " << u;
        }
    } catch (const FatalStop& s) {
        FAIL() << s.what();
    }
}

}  // namespace
