// FIFO_: the block memory. Records, lists, the public operations and their
// stops, the strategies and compaction over laid-out memories, and random
// runs over a small arena with every strategy; the structure is checked
// after every operation.
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "support/game/game_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/sys_block.h"

namespace {

using F = FIFO_Block;
constexpr u32 BASE = 0x00780000;
const u32 ALL_STRATEGIES[] = {addr_of::FIFO_FitBest,
                              addr_of::FIFO_FitOldest,
                              addr_of::FIFO_FitOldestJoined,
                              addr_of::FIFO_FitReclaimable,
                              addr_of::FIFO_FitReclaimableJoined,
                              addr_of::FIFO_FitReclaimablePair,
                              addr_of::FIFO_FitReclaimWindow,
                              addr_of::FIFO_FitCompactWindow};

class BlockTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        strategies({addr_of::FIFO_FitBest});
        sub_strategies({addr_of::FIFO_FitBest});
        // The stop messages of the executable image, stand-ins with as many
        // values as the game passes.
        for (u32 m : {0x3B6C20u, 0x3B6C70u, 0x3B6CC0u, 0x3B6CE8u, 0x3B6D10u, 0x3B6D30u, 0x3B6D58u, 0x3B6D80u,
                      0x3B6DA8u, 0x3B6DD0u, 0x3B6DF8u, 0x3B6E20u, 0x3B6E48u, 0x3B6E70u, 0x3B6E98u, 0x3B6EC0u,
                      0x3B6EE8u, 0x3B6F10u, 0x3B6F38u})
            put_text(m, "FIFO stop %d");
        put_text(0x3B6C40, "FIFO size 0 (key %d, size %d)");
        put_text(0x3B6C98, "FIFO: no record left");
        put_text(0x3B6F58, "%s:%d");  // 8 bytes before the file name
        put_text(0x3B6F60, "fifo.c");
    }

    void strategies(std::vector<u32> list) {
        for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i < list.size() ? list[i] : 0);
    }
    void sub_strategies(std::vector<u32> list) {
        for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i < list.size() ? list[i] : 0);
    }
    void init(u32 units) {
        call(c, 0, FIFO_Init, BASE, units * FIFO_UNIT);
        check();
    }

    static u32 rec(u32 id) { return fifo_record(id); }
    s16 get(s32 key, s32 size) {
        s16 id = call<s16>(c, 0, FIFO_GetMemory, key, size);
        check();
        return id;
    }
    s32 op(GuestFn fn, s32 a) {
        s32 r = call<s32>(c, 0, fn, a);
        check();
        return r;
    }
    u32 addr(s16 id) { return call<u32>(c, 0, FIFO_GetAddress, (s32)id); }
    u16 units_of(u32 r) { return F::unitCount.get(c, r); }

    // The structure: every record on the list of its state, in both
    // directions; the memory order covering all units without gap; keys
    // unique; free blocks without counts.
    void check() {
        SCOPED_TRACE("block structure");
        std::map<u32, int> list_of;
        for (u32 list = 0; list < 3; list++) {
            u32 prev = 0, r = rd32(c, fifo_list_first(list));
            for (int n = 0; r; n++) {
                ASSERT_LE(n, 2000);
                ASSERT_EQ((r - FIFO_BlockPool) % 32, 0u);
                ASSERT_LT(r, rec(FIFO_RECORDS));
                ASSERT_TRUE(list_of.emplace(r, (int)list).second) << "record on two lists " << std::hex << r;
                ASSERT_EQ(F::state.get(c, r), (s16)list);
                ASSERT_EQ(F::listPrev.get(c, r), prev);
                ASSERT_EQ(F::id.get(c, r), (r - FIFO_BlockPool) / 32);
                prev = r;
                r = F::listNext.get(c, r);
            }
            ASSERT_EQ(rd32(c, fifo_list_last(list)), prev);
        }
        ASSERT_EQ(list_of.size(), FIFO_RECORDS);
        u32 unit = 0, prev = 0, blocks = 0;
        std::set<u32> keys;
        for (u32 r = FIFO_MemTop.get(c); r; r = F::memNext.get(c, r)) {
            ASSERT_LE(++blocks, 2000u);
            ASSERT_NE(F::state.get(c, r), FIFO_SPARE) << "spare record in the memory order";
            ASSERT_EQ(F::memPrev.get(c, r), prev);
            ASSERT_EQ(F::startUnit.get(c, r), unit);
            ASSERT_GT(units_of(r), 0) << "empty block";
            unit += units_of(r);
            if (F::state.get(c, r) == FIFO_USED) {
                ASSERT_TRUE(keys.insert(F::key.get(c, r)).second) << "two used blocks hold one key";
                ASSERT_GE(F::closeCount.get(c, r), 0);
                ASSERT_GE(F::lockCount.get(c, r), 0);
            } else {
                ASSERT_EQ(F::closeCount.get(c, r), 0);
                ASSERT_EQ(F::lockCount.get(c, r), 0);
            }
            prev = r;
        }
        ASSERT_EQ(unit, FIFO_TotalUnits.get(c));
        u32 in_lists = 0;
        for (auto [r, l] : list_of) in_lists += l != FIFO_SPARE;
        ASSERT_EQ(in_lists, blocks) << "a free or used record outside the memory order";
    }

    // A memory laid out from tokens, bottom to top: F free, O open, C closed,
    // L locked, then the units, then optionally ":rank" for the used list
    // (lower ranks nearer its head; default the token order). Token i is
    // record i; a used block's key is 100 + i and its bytes are filled with
    // its id. Extra records stay spare.
    void layout(const std::string& plan) {
        std::istringstream in(plan);
        std::vector<std::tuple<char, u32, int>> toks;
        for (std::string t; in >> t;) {
            size_t colon = t.find(':');
            int rank = colon == std::string::npos ? (int)toks.size() : std::stoi(t.substr(colon + 1));
            toks.emplace_back(t[0], (u32)std::stoul(t.substr(1, colon)), rank);
        }
        u32 total = 0;
        for (auto& [k, u, r] : toks) total += u;
        call(c, 0, FIFO_Init, BASE, total * FIFO_UNIT);
        for (u32 list = 0; list < 3; list++) wr32(c, fifo_list_first(list), 0), wr32(c, fifo_list_last(list), 0);
        std::vector<std::pair<int, u32>> used;
        u32 start = 0;
        for (u32 i = 0; i < toks.size(); i++) {
            auto [k, u, rank] = toks[i];
            u32 r = rec(i);
            F::memPrev.set(c, r, i ? rec(i - 1) : 0);
            F::memNext.set(c, r, i + 1 < toks.size() ? rec(i + 1) : 0);
            F::startUnit.set(c, r, (u16)start);
            F::unitCount.set(c, r, (u16)u);
            F::closeCount.set(c, r, k == 'C' ? 1 : 0);
            F::lockCount.set(c, r, k == 'L' ? 1 : 0);
            if (k == 'F') {
                call(c, 0, FIFO_ListAppend, r, 1u);
            } else {
                F::key.set(c, r, 100 + i);
                used.emplace_back(rank, r);
                rt_fill_guest(BASE + start * FIFO_UNIT, (u8)(0x40 + i), u * FIFO_UNIT);
            }
            start += u;
        }
        std::stable_sort(used.begin(), used.end());
        for (auto& [rank, r] : used) call(c, 0, FIFO_ListAppend, r, 2u);
        for (u32 i = (u32)toks.size(); i < FIFO_RECORDS; i++) call(c, 0, FIFO_ListAppend, rec(i), 0u);
        FIFO_MemTop.set(c, rec(0));
        check();
        ASSERT_EQ(describe(), without_ranks(plan));
    }
    static std::string without_ranks(const std::string& plan) {
        std::istringstream in(plan);
        std::string out;
        u32 i = 0;
        for (std::string t; in >> t; i++) {
            t = t.substr(0, t.find(':'));
            if (!out.empty()) out += ' ';
            out += t;
            if (t[0] != 'F') out += "#" + std::to_string(i);
        }
        return out;
    }
    // The memory order as tokens; used blocks with "#id". A used block's
    // bytes must still be its original record's fill (its key says which).
    std::string describe() {
        std::string out;
        for (u32 r = FIFO_MemTop.get(c); r; r = F::memNext.get(c, r)) {
            char k = 'F';
            if (F::state.get(c, r) == FIFO_USED)
                k = F::lockCount.get(c, r) > 0 ? 'L' : F::closeCount.get(c, r) > 0 ? 'C' : 'O';
            if (!out.empty()) out += ' ';
            out += k + std::to_string(units_of(r));
            if (k != 'F') out += "#" + std::to_string(F::id.get(c, r));
            if (k == 'C' || k == 'L') {
                u32 key = F::key.get(c, r), a = BASE + F::startUnit.get(c, r) * FIFO_UNIT;
                for (u32 b = 0; b < units_of(r) * FIFO_UNIT; b += 97)
                    if (rd8(c, a + b) != (u8)(0x40 + key - 100)) return out + " (data of key " + std::to_string(key) + " lost)";
            }
        }
        return out;
    }
    u32 strategy(u32 entry, u32 units, u32 lo = 0, u32 hi = 0) {
        u32 r = call<u32>(c, 0, entry, units, lo, hi);
        check();
        return r;
    }
};

// ---- Records, lists and the public operations ------------------------------------

TEST_F(BlockTest, InitLaysOutOneFreeBlockAndTheSpareList) {
    wr32(c, FIFO_StratCount.at(3), 9);
    call(c, 0, FIFO_Init, 0x780000u, 0x9DD000u);
    check();
    EXPECT_EQ(FIFO_TotalUnits.get(c), 20200);
    EXPECT_EQ(FIFO_MemTop.get(c), rec(0));
    EXPECT_EQ(F::state.get(c, rec(0)), FIFO_FREE);
    EXPECT_EQ(units_of(rec(0)), 20200);
    EXPECT_EQ(rd32(c, fifo_list_first(0)), rec(1));
    EXPECT_EQ(rd32(c, fifo_list_last(0)), rec(1999));
    EXPECT_EQ(rd32(c, fifo_list_first(2)), 0u);
    EXPECT_EQ(call<u32>(c, 0, FIFO_KaihoKanoSize), 0x9DD000u);
    EXPECT_EQ(FIFO_StratCount.get(c, 3), 0u);
    // Only the low 16 bits of the unit count are kept.
    call(c, 0, FIFO_Init, BASE, (0x10000u + 5) * FIFO_UNIT);
    EXPECT_EQ(FIFO_TotalUnits.get(c), 5);
}

TEST_F(BlockTest, GetMemoryRoundsToUnitsAndReturnsOpenBlocksByKey) {
    init(64);
    struct Case { s32 size; u16 units; };
    const Case cases[] = {{1, 1}, {512, 1}, {513, 2}, {1024, 2}, {5000, 10}};
    s32 key = 1;
    for (const Case& k : cases) {
        s16 id = get(key++, k.size);
        ASSERT_GE(id, 0);
        EXPECT_EQ(units_of(rec((u32)id)), k.units) << k.size;
        EXPECT_EQ(rd32(c, fifo_list_last(2)), rec((u32)id));  // the most recently used
    }
    EXPECT_EQ(FIFO_StratCount.get(c, 0), 5u);
    EXPECT_EQ(FIFO_LastStrat.get(c), 0u);
    // The same key again, any size: the same open block, not moved on the list.
    s16 first = call<s16>(c, 0, FIFO_GetHandle, 1);
    EXPECT_EQ(get(1, 9000), first);
    EXPECT_EQ(rd32(c, fifo_list_first(2)), rec((u32)first));
    EXPECT_EQ(addr(first), BASE);
    EXPECT_EQ(call<u32>(c, 0, FIFO_GetSize, 5), 5120u);
    EXPECT_EQ(call<u32>(c, 0, FIFO_GetSize, 77), 0u);
    // Refused sizes: more than there is, and negative ones (no block of no units).
    EXPECT_EQ(get(50, 65 * 512), -1);
    EXPECT_EQ(get(51, -1), -1);
    EXPECT_EQ(get(52, 0x7FFFFFFF), -1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 50, 0), -1);
}

// Key -1 is "no key": FIFO_CheckID answers -1 at once, even when a record
// (laid out here by hand) carries the key word 0xFFFFFFFF, and touches no list.
TEST_F(BlockTest, CheckIdOfMinusOneAnswersAtOnce) {
    init(64);
    s16 a = get(7, 100);
    get(8, 100);
    F::key.set(c, rec((u32)a), 0xFFFFFFFFu);
    u32 head = rd32(c, fifo_list_first(FIFO_USED));
    ASSERT_EQ(head, rec((u32)a));
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, -1, 1), -1);
    EXPECT_EQ(rd32(c, fifo_list_first(FIFO_USED)), head);  // not made the most recently used
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 8, 1), 1);      // the search itself works
}

TEST_F(BlockTest, OperationsStopOnMisuse) {
    init(64);
    s16 id = get(7, 100);
    s16 other = get(8, 100);
    call(c, 0, FIFO_CloseMemory, (s32)other);
    struct Case { const char* what; std::function<void()> run; u32 msg; std::vector<u32> values; };
    const u32 spare = 1999;
    const Case cases[] = {
        {"negative key", [&] { call(c, 0, FIFO_GetMemory, -5, 10); }, 0x3B6C20, {(u32)-5}},
        {"size 0", [&] { call(c, 0, FIFO_GetMemory, 9, 0); }, 0x3B6C40, {9, 0}},
        {"key of a closed block", [&] { call(c, 0, FIFO_GetMemory, 8, 10); }, 0x3B6C70, {8}},
        {"address of id 2000", [&] { call(c, 0, FIFO_GetAddress, 2000); }, 0x3B6CC0, {2000}},
        {"address of id -1", [&] { call(c, 0, FIFO_GetAddress, -1); }, 0x3B6CC0, {0xFFFFFFFF}},
        {"address of a spare record", [&] { call(c, 0, FIFO_GetAddress, (s32)spare); }, 0x3B6CE8, {spare}},
        {"handle of no key", [&] { call(c, 0, FIFO_GetHandle, 99); }, 0x3B6D10, {99}},
        {"free of a bad id", [&] { call(c, 0, FIFO_FreeMemory, 4000); }, 0x3B6D30, {4000}},
        {"free of a spare record", [&] { call(c, 0, FIFO_FreeMemory, (s32)spare); }, 0x3B6D58, {spare}},
        {"free of a closed block", [&] { call(c, 0, FIFO_FreeMemory, (s32)other); }, 0x3B6D80, {(u32)other}},
        {"lock of a bad id", [&] { call(c, 0, FIFO_LockMemory, 2000); }, 0x3B6DD0, {2000}},
        {"lock of a spare record", [&] { call(c, 0, FIFO_LockMemory, (s32)spare); }, 0x3B6DF8, {spare}},
        {"unlock of a bad id", [&] { call(c, 0, FIFO_UnLockMemory, 2000); }, 0x3B6E20, {2000}},
        {"unlock of a spare record", [&] { call(c, 0, FIFO_UnLockMemory, (s32)spare); }, 0x3B6E48, {spare}},
        {"close of a bad id", [&] { call(c, 0, FIFO_CloseMemory, 2000); }, 0x3B6E70, {2000}},
        {"close of a spare record", [&] { call(c, 0, FIFO_CloseMemory, (s32)spare); }, 0x3B6E98, {spare}},
        {"open of a bad id", [&] { call(c, 0, FIFO_OpenMemory, 2000); }, 0x3B6EC0, {2000}},
        {"open of a spare record", [&] { call(c, 0, FIFO_OpenMemory, (s32)spare); }, 0x3B6EE8, {spare}},
        {"close count of a negative key", [&] { call(c, 0, FIFO_CheckIDClose, -1); }, 0x3B6F10, {0xFFFFFFFF}},
        {"lock count of a negative key", [&] { call(c, 0, FIFO_CheckIDLock, -2); }, 0x3B6F38, {0xFFFFFFFE}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        try {
            k.run();
            ADD_FAILURE() << "returned";
        } catch (const GameStop& s) {
            EXPECT_EQ(s.msg, k.msg);
            EXPECT_EQ(s.values, k.values);
        }
        check();
    }
    // A locked block cannot be freed either, nor its key taken again.
    call(c, 0, FIFO_LockMemory, (s32)id);
    try {
        call(c, 0, FIFO_FreeMemory, (s32)id);
        ADD_FAILURE() << "freed a locked block";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.msg, 0x3B6DA8u);
    }
    EXPECT_THROW(call(c, 0, FIFO_GetMemory, 7, 10), GameStop);
}

TEST_F(BlockTest, CountsAndQueries) {
    init(64);
    s16 a = get(10, 512 * 3), b = get(11, 512 * 5), d = get(12, 512 * 7);
    EXPECT_EQ(call<s32>(c, 0, FIFO_UnLockMemory, (s32)a), 0);  // stays 0
    EXPECT_EQ(call<s32>(c, 0, FIFO_OpenMemory, (s32)a), 0);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckLock), -1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckClose), -1);
    EXPECT_EQ(op(FIFO_CloseMemory, b), 1);
    EXPECT_EQ(op(FIFO_CloseMemory, b), 1);
    EXPECT_EQ(op(FIFO_LockMemory, d), 1);
    EXPECT_EQ(op(FIFO_CloseMemory, d), 1);
    EXPECT_EQ(call<u32>(c, 0, FIFO_KaihoKanoSize), (64u - 12) * 512);
    EXPECT_EQ(call<u32>(c, 0, FIFO_CloseSize), 5u * 512);
    EXPECT_EQ(call<u32>(c, 0, FIFO_LockSize), 7u * 512);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckLock), 12);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckClose), 11);  // the lowest closed block
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckIDClose, 11), 2);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckIDLock, 12), 1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckIDLock, 99), -1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckIDClose, 99), -1);
    EXPECT_EQ(op(FIFO_OpenMemory, b), 1);
    EXPECT_EQ(op(FIFO_UnLockMemory, d), 0);
    // Counts saturate at 127: a block kept 128 times stays kept.
    for (int i = 0; i < 130; i++) op(FIFO_CloseMemory, a);
    for (int i = 0; i < 130; i++) op(FIFO_LockMemory, a);
    EXPECT_EQ(F::closeCount.get(c, rec((u32)a)), 127);
    EXPECT_EQ(F::lockCount.get(c, rec((u32)a)), 127);
    EXPECT_EQ(call<u32>(c, 0, FIFO_KaihoKanoSize), 49u * 512);  // a, b and d all held now
    EXPECT_EQ(op(FIFO_OpenMemory, a), 126);
    EXPECT_EQ(op(FIFO_UnLockMemory, a), 126);
}

TEST_F(BlockTest, CheckIdTouchesAndFreedKeysAreGone) {
    init(64);
    s16 a = get(1, 512), b = get(2, 512);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, -1, 1), -1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 1, 0), 1);
    EXPECT_EQ(rd32(c, fifo_list_first(2)), rec((u32)a));
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 1, 1), 1);
    check();
    EXPECT_EQ(rd32(c, fifo_list_first(2)), rec((u32)b));
    EXPECT_EQ(rd32(c, fifo_list_last(2)), rec((u32)a));
    EXPECT_EQ(op(FIFO_FreeMemory, a), 1);
    EXPECT_EQ(F::key.get(c, rec((u32)a)), 1u);  // the record still holds the key...
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 1, 0), -1);  // ...but no used block does
    EXPECT_EQ(rd32(c, fifo_list_last(1)), rec((u32)a));
}

TEST_F(BlockTest, ResetDropsEveryBlockAndKeepsTheStatistics) {
    init(64);
    call(c, 0, FIFO_CloseMemory, (s32)get(1, 512));
    get(2, 512);
    call(c, 0, FIFO_Reset);
    check();
    EXPECT_EQ(FIFO_StratCount.get(c, 0), 2u);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 1, 0), -1);
    EXPECT_EQ(call<u32>(c, 0, FIFO_KaihoKanoSize), 64u * 512);
    EXPECT_EQ(units_of(rec(0)), 64);
}

TEST_F(BlockTest, DriverReclaimsOldestWhenSparesRunLowAndStopsWithoutAny) {
    init(64);
    for (s32 k = 0; k < 4; k++) get(k, 512);
    // Leave only two spare records: the oldest open blocks are reclaimed
    // (and joined) until three are spare, before the strategies run.
    u32 n = call<u32>(c, 0, FIFO_ListCount, 0u);
    for (u32 i = 0; i + 2 < n; i++) {
        u32 s = rd32(c, fifo_list_first(0));
        call(c, 0, FIFO_ListRemove, s);
        F::state.set(c, s, 3);  // parked outside every list for the test
    }
    EXPECT_EQ(call<s32>(c, 0, FIFO_ListCount, 0u), 2);
    s16 id = call<s16>(c, 0, FIFO_GetMemory, 9, 512);
    EXPECT_GE(id, 0);
    // Key 0 went first, but its record found no free neighbour to join;
    // key 1 went next and the two joined, freeing a record.
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 0, 0), -1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 1, 0), -1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 2, 0), 1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_ListCount, 0u), 2);
    // With every block closed nothing can be reclaimed: a stop.
    for (s32 k : {2, 3, 9}) call(c, 0, FIFO_CloseMemory, (s32)call<s16>(c, 0, FIFO_GetHandle, k));
    while (call<s32>(c, 0, FIFO_ListCount, 0u) >= 3) {
        u32 s = rd32(c, fifo_list_first(0));
        call(c, 0, FIFO_ListRemove, s);
        F::state.set(c, s, 3);
    }
    try {
        call(c, 0, FIFO_GetMemory, 20, 512);
        ADD_FAILURE() << "returned";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.msg, 0x3B6C98u);
    }
}

TEST_F(BlockTest, DriverTriesTheTableInOrderAndCountsTheWinner) {
    layout("O4 C2 F3");
    fake(0x1C00000, [](EeCtx* cc) { ret(cc, 0u); });
    strategies({0x1C00000, addr_of::FIFO_FitOldest, addr_of::FIFO_FitBest});
    EXPECT_EQ(get(50, 4 * 512), 0);  // the oldest open block, re-keyed
    EXPECT_EQ(FIFO_LastStrat.get(c), 1u);
    EXPECT_EQ(FIFO_StratCount.get(c, 1), 1u);
    EXPECT_EQ(calls_to(0x1C00000).size(), 1u);
    EXPECT_EQ(calls_to(0x1C00000)[0].a[0], 4u);
    EXPECT_EQ(calls_to(0x1C00000)[0].a[1], 0u);
    EXPECT_EQ(describe(), "O4#0 C2#1 F3");
    EXPECT_EQ(F::key.get(c, rec(0)), 50u);
    // Best fit with a split: the rest becomes a free block above.
    EXPECT_EQ(get(51, 512), 2);
    EXPECT_EQ(describe(), "O4#0 C2#1 O1#2 F2");
    // Nothing fits: -1, and nothing holds the key.
    strategies({addr_of::FIFO_FitBest});
    EXPECT_EQ(get(52, 5 * 512), -1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 52, 0), -1);
    strategies({});
    EXPECT_EQ(get(53, 512), -1);
    // A strategy that hands back no block is a stop, not a write elsewhere.
    fake(0x1C00000, [](EeCtx* cc) { ret(cc, 0x00100000u); });
    strategies({0x1C00000});
    EXPECT_THROW(get(54, 512), GameStop);
}

TEST_F(BlockTest, Primitives) {
    layout("F2 F3 O1 F4 F1");
    // Splitting a block to its own size takes no spare record.
    u32 spares = call<u32>(c, 0, FIFO_ListCount, 0u);
    call(c, 0, FIFO_SplitBlock, rec(1), 3u);
    EXPECT_EQ(call<u32>(c, 0, FIFO_ListCount, 0u), spares);
    EXPECT_THROW(call(c, 0, FIFO_SplitBlock, rec(1), 4u), GameStop);  // line 1353
    call(c, 0, FIFO_MergeFreeBlocks);
    check();
    EXPECT_EQ(describe(), "F5 O1#2 F5");
    EXPECT_EQ(call<u32>(c, 0, FIFO_FindBlockAtUnit, 5), rec(2));
    EXPECT_EQ(call<u32>(c, 0, FIFO_FindBlockAtUnit, 10), rec(3));
    try {
        call(c, 0, FIFO_FindBlockAtUnit, 11);
        ADD_FAILURE();
    } catch (const GameStop& s) {
        EXPECT_EQ(s.msg, 0x3B6F58u);
        EXPECT_EQ(s.values, (std::vector<u32>{0x3B6F60, 1108}));
    }
    EXPECT_EQ(call<s32>(c, 0, FIFO_IsBetween, rec(2), rec(0), rec(3)), 1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_IsBetween, rec(3), rec(0), 0u), 1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_IsBetween, rec(0), rec(0), 0u), 0);
    EXPECT_EQ(call<s32>(c, 0, FIFO_GapUnits, rec(0), rec(3)), 1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_GapUnits, 0u, 0u), 11);
    EXPECT_THROW(call(c, 0, FIFO_AbsorbSpare, rec(0), rec(2)), GameStop);  // neither spare: line 1200
    EXPECT_THROW(call(c, 0, FIFO_ListAppend, 0u, 1u), GameStop);          // line 1040
    EXPECT_THROW(call(c, 0, FIFO_ListRemove, 0u), GameStop);              // line 1067
}

// ---- Strategies and compaction over laid-out memories -------------------------------

struct StratCase {
    const char* name;
    u32 entry;
    const char* before;
    u32 units;
    int lo, hi;      // record ids, -1 for none
    int result;      // record id, -1 for 0
    const char* after;
};

const StratCase strat_cases[] = {
    {"best fit: the smallest that fits, first of equals", addr_of::FIFO_FitBest, "F5 O1 F3 O1 F3 O1 F2", 3, -1, -1, 2,
     "F5 O1#1 F3 O1#3 F3 O1#5 F2"},
    {"best fit within a range", addr_of::FIFO_FitBest, "F5 O1 F3 O1 F3 O1 F2", 3, 1, -1, 2,
     "F5 O1#1 F3 O1#3 F3 O1#5 F2"},
    {"best fit: range excludes", addr_of::FIFO_FitBest, "F5 O1 F3 O1 F3 O1 F2", 4, 1, -1, -1,
     "F5 O1#1 F3 O1#3 F3 O1#5 F2"},
    {"oldest: the head when open and large enough", addr_of::FIFO_FitOldest, "O3:1 O2:0 F4", 2, -1, -1, 1,
     "O3#0 O2#1 F4"},
    {"oldest: a closed head gives 0", addr_of::FIFO_FitOldest, "C3 O3 F1", 2, -1, -1, -1, "C3#0 O3#1 F1"},
    {"oldest: a small head gives 0", addr_of::FIFO_FitOldest, "O1 O3", 2, -1, -1, -1, "O1#0 O3#1"},
    {"oldest joined: both free neighbours", addr_of::FIFO_FitOldestJoined, "F1 O2 F1 C1", 3, -1, -1, 1, "F4 C1#3"},
    {"oldest joined: no free neighbour gives 0", addr_of::FIFO_FitOldestJoined, "C1:1 O5:0 C1:2", 2, -1, -1, -1,
     "C1#0 O5#1 C1#2"},
    {"oldest joined: too small together", addr_of::FIFO_FitOldestJoined, "F1 O2 C1", 4, -1, -1, -1, "F1 O2#1 C1#2"},
    // A joined strategy takes free neighbours only: an open used neighbour
    // keeps its data and its record, even when it would make the size.
    {"oldest joined: an open used neighbour stays", addr_of::FIFO_FitOldestJoined, "O2:1 O2:0 F1", 3, -1, -1, 1,
     "O2#0 F3"},
    {"oldest joined: an open used neighbour does not count", addr_of::FIFO_FitOldestJoined, "O2:1 O2:0 F1", 4, -1, -1,
     -1, "O2#0 O2#1 F1"},
    {"reclaimable joined: open used neighbours do not count", addr_of::FIFO_FitReclaimableJoined, "O3:1 O1:0 F1", 4, -1,
     -1, -1, "O3#0 O1#1 F1"},
    {"reclaimable: first from the head that fits", addr_of::FIFO_FitReclaimable, "O1:0 C4:1 O3:2 O4:3", 3, -1, -1, 2,
     "O1#0 C4#1 O3#2 O4#3"},
    {"reclaimable joined: the first that joins large enough", addr_of::FIFO_FitReclaimableJoined, "O2:0 C1 F1 O2:1 F2",
     5, -1, -1, 3, "O2#0 C1#1 F5"},
    {"pair: the less recently used neighbour", addr_of::FIFO_FitReclaimablePair, "O2:1 O2:0 O2:2", 4, -1, -1, 1,
     "F4 O2#2"},
    {"pair: the same, upper", addr_of::FIFO_FitReclaimablePair, "O2:2 O2:0 O2:1", 4, -1, -1, 1, "O2#0 F4"},
    {"pair: equal ages take the upper one", addr_of::FIFO_FitReclaimablePair, "F2 O2:0 F2", 4, -1, -1, 1, "F2 F4"},
    {"pair: an open neighbour's data is discarded", addr_of::FIFO_FitReclaimablePair, "C2 O2:0 O2:1", 4, -1, -1, 1,
     "C2#0 F4"},
    {"pair: neither neighbour qualifies", addr_of::FIFO_FitReclaimablePair, "C2 O2 C2", 3, -1, -1, -1,
     "C2#0 O2#1 C2#2"},
    {"reclaim window: oldest open blocks of the first large window", addr_of::FIFO_FitReclaimWindow,
     "O1:2 F1 C1 O2:0 O2:1 F1 L1 O9:3", 4, -1, -1, 3, "O1#0 F1 C1#2 F5 L1#6 O9#7"},
    {"reclaim window: a window smaller than the request is passed over", addr_of::FIFO_FitReclaimWindow, "O2:0 C1 O4:1",
     3, -1, -1, 2, "O2#0 C1#1 F4"},
    {"compact window: closed blocks moved out, locked ones kept", addr_of::FIFO_FitCompactWindow, "F2 C1 F2 L1 F3", 4,
     -1, -1, 0, "F5 L1#3 C1#4 F2"},
    {"compact window: a window smaller than the request is passed over", addr_of::FIFO_FitCompactWindow, "F1 C1 L1 F3",
     3, -1, -1, 3, "F1 C1#1 L1#2 F3"},
};

class StrategyCase : public BlockTest, public ::testing::WithParamInterface<StratCase> {};

TEST_P(StrategyCase, LayoutAfter) {
    const StratCase& k = GetParam();
    layout(k.before);
    sub_strategies({addr_of::FIFO_FitBest});
    u32 lo = k.lo < 0 ? 0 : rec((u32)k.lo), hi = k.hi < 0 ? 0 : rec((u32)k.hi);
    u32 r = strategy(k.entry, k.units, lo, hi);
    EXPECT_EQ(r, k.result < 0 ? 0u : rec((u32)k.result));
    if (r) {
        EXPECT_GE(units_of(r), k.units);
    }
    EXPECT_EQ(describe(), k.after);
}

INSTANTIATE_TEST_SUITE_P(Layouts, StrategyCase, ::testing::ValuesIn(strat_cases),
                         [](const ::testing::TestParamInfo<StratCase>& p) { return "case" + std::to_string(p.index); });

TEST_F(BlockTest, CompactRangeSinksFreeSpaceAndKeepsRecords) {
    layout("F4 C2 F3 C1");
    EXPECT_NE(call<u32>(c, 0, FIFO_CompactRange, 0u, 0u), 0u);
    check();
    EXPECT_EQ(describe(), "F7 C2#1 C1#3");
    // Open blocks are reclaimed, closed ones keep their order; a locked
    // block bounds the stretch.
    layout("C1 O2 F1 C2 L1 F1 C1");
    call(c, 0, FIFO_CompactRange, 0u, rec(4));
    check();
    EXPECT_EQ(describe(), "F3 C1#0 C2#3 L1#4 F1 C1#6");
    // The whole memory with a locked block under free space: the stop of line 1471.
    layout("L1 F2 C1");
    try {
        call(c, 0, FIFO_GarbageCollect);
        ADD_FAILURE();
    } catch (const GameStop& s) {
        EXPECT_EQ(s.values, (std::vector<u32>{0x3B6F60, 1471}));
    }
    layout("C1 O1 F2 C2");
    EXPECT_EQ(call<s32>(c, 0, FIFO_GarbageCollect), 0);
    check();
    EXPECT_EQ(describe(), "F3 C1#0 C2#3");
}

TEST_F(BlockTest, MoveBlockCarriesKeyCountsAndData) {
    layout("C2 O1 F2");
    call(c, 0, FIFO_CloseMemory, 0);
    call(c, 0, FIFO_MoveBlock, rec(2), rec(0));
    check();
    EXPECT_EQ(describe(), "F2 O1#1 C2#2");
    EXPECT_EQ(F::key.get(c, rec(2)), 100u);
    EXPECT_EQ(F::closeCount.get(c, rec(2)), 2);
    EXPECT_EQ(F::key.get(c, rec(0)), 0xFFFFu);
    EXPECT_EQ(rd32(c, fifo_list_last(2)), rec(2));
    EXPECT_EQ(rd32(c, fifo_list_last(1)), rec(0));
    EXPECT_THROW(call(c, 0, FIFO_MoveBlock, rec(2), rec(2)), GameStop);  // line 1395
    EXPECT_THROW(call(c, 0, FIFO_MoveBlock, rec(0), rec(1)), GameStop);  // line 1398
}

TEST_F(BlockTest, TryOutsideRangeSkipsEmptyRanges) {
    layout("F2 C1 F3");
    fake(0x1C00000, [](EeCtx* cc) { ret(cc, 0u); });
    sub_strategies({0x1C00000, addr_of::FIFO_FitBest});
    EXPECT_EQ(call<u32>(c, 0, FIFO_TryOutsideRange, 1u, 0u, 0u), 0u);
    EXPECT_TRUE(calls.empty());
    // Below record 1, then above it; the fake first each time.
    EXPECT_EQ(call<u32>(c, 0, FIFO_TryOutsideRange, 3u, rec(1), rec(1)), rec(2));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].a[1], 0u);
    EXPECT_EQ(calls[0].a[2], sext32(rec(1)));
    EXPECT_EQ(calls[1].a[1], sext32(rec(1)));
    EXPECT_EQ(calls[1].a[2], 0u);
}

// ---- Random runs -------------------------------------------------------------------------

// Random get/lock/keep/free/touch runs over a 48-unit arena with each
// strategy first in the table and with all of them; kept and locked data must survive
// every allocation, locked blocks must not move.
class RandomRun : public BlockTest, public ::testing::WithParamInterface<int> {};

TEST_P(RandomRun, KeepsTheStructureAndTheKeptData) {
    int which = GetParam();
    // The strategy under test first, best fit behind it to fill the arena.
    if (which == 0) strategies({addr_of::FIFO_FitBest});
    else if (which < 8) strategies({ALL_STRATEGIES[which], addr_of::FIFO_FitBest});
    else strategies(std::vector<u32>(std::begin(ALL_STRATEGIES), std::end(ALL_STRATEGIES)));
    sub_strategies({addr_of::FIFO_FitBest, addr_of::FIFO_FitReclaimable, addr_of::FIFO_FitOldestJoined});
    init(48);
    std::mt19937 rng(1000 + which);
    struct Kept { u8 fill; u32 units; bool locked; u32 addr; s16 id; };
    std::map<s32, Kept> kept;  // key -> what must survive
    auto verify = [&]() {
        for (auto& [key, k] : kept) {
            s16 id = call<s16>(c, 0, FIFO_GetHandle, key);
            u32 a = addr(id);
            if (k.locked) {
                ASSERT_EQ(id, k.id) << "a locked block changed its record";
                ASSERT_EQ(a, k.addr) << "a locked block moved";
            }
            ASSERT_EQ(units_of(rec((u32)id)), k.units);
            for (u32 b = 0; b < k.units * FIFO_UNIT; b += 61) ASSERT_EQ(rd8(c, a + b), k.fill) << "key " << key;
        }
    };
    for (int step = 0; step < 600; step++) {
        s32 key = (s32)(rng() % 40);
        u32 what = rng() % 10;
        auto it = kept.find(key);
        if (what < 5) {
            if (it != kept.end()) continue;  // a held key is a stop
            s32 size = (s32)(rng() % (8 * FIFO_UNIT)) + 1;
            s16 id = get(key, size);
            if (id < 0) continue;
            if (rng() % 2) {
                bool lock = rng() % 3 == 0;
                op(lock ? FIFO_LockMemory : FIFO_CloseMemory, id);
                u8 fill = (u8)rng();
                u32 a = addr(id);
                rt_fill_guest(a, fill, units_of(rec((u32)id)) * FIFO_UNIT);
                kept[key] = Kept{fill, units_of(rec((u32)id)), lock, a, id};
            }
        } else if (what < 8 && !kept.empty()) {
            it = std::next(kept.begin(), (long)(rng() % kept.size()));
            key = it->first;
            s16 id = call<s16>(c, 0, FIFO_GetHandle, key);
            if (it->second.locked) op(FIFO_UnLockMemory, id);
            else op(FIFO_OpenMemory, id);
            if (rng() % 2) op(FIFO_FreeMemory, id);
            kept.erase(it);
        } else if (what == 8) {
            call(c, 0, FIFO_CheckID, key, 1);
            check();
        } else if (call<s32>(c, 0, FIFO_CheckLock) == -1) {
            call(c, 0, FIFO_GarbageCollect);
            check();
        }
        verify();
        if (HasFatalFailure()) return;
    }
    // The strategy under test must have served allocations itself.
    EXPECT_GT(FIFO_StratCount.get(c, 0), 10u);
}

INSTANTIATE_TEST_SUITE_P(EachStrategy, RandomRun, ::testing::Range(0, 9));

}  // namespace
