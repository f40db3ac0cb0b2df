// The sub-menu windows' benchmarks, each against a plain C++ loop doing the
// same work on host arrays, in the same run.
//
// Run:
//     ninja -C build sub_windows_bench
//     bench/run.sh sub_windows_bench     (five runs, the ratios against the goals)
//     build/bench/sub_windows_bench      (one run)
//
// BM_ItemSortWinSort: SUBGAMEN_ItemSortWinSort kind 7 (by name) on the
// flow fixture's sub-menu image over a full inventory of 983 items held in
// the order of their names ("ITEM0000" to "ITEM0982", all distinct): the
// compaction of the 983 slots, the name quicksort through the image's
// sortItem_Aiueo / sortItem_AiueoPartition rows (the pivot always the
// last entry, so an ordered list is the worst case: 982 partition steps,
// about 483,000 name comparisons, recursion 983 deep), and the write-back.
// The list stays ordered, so every timed run sorts the same list. No call
// leaves the image's own functions (checked).
//
// BM_HostItemSortWinSort: the same steps as plain C++ on host copies of the
// inventory, the names and the counts: compaction into a local list (item
// numbers past the item table kept aside), the same quicksort and
// partition with the same name comparison, eight bytes at a time, the
// write-back, the kept items and the free slots. In set-up one run of each
// from the same inventory, this time scrambled, is compared slot by slot.
//
// BM_SelectBusoWinOpen: SUBGAMEN_SelectBusoWinOpen of a new window on the
// flow fixture's sub-menu image (the window running as built) over a full
// inventory: 440 equipment pieces (items 100-539) in the nine weapon
// ranges, every piece owned nine times, one piece in eight without a grid
// shape, and six battle-slot units carrying six pieces each (pieces 100-135;
// 100 and 101 owned once, so they are not listed); the cursor
// memory on with a saved position past the list's end. Each round builds the
// list (a use count over the six units for every candidate), fills the
// work, corrects and saves the position, and then removes the window again
// (its Reset in state 0: the task is deleted, nothing unlinked). No call
// leaves the image's code and the landed task list (checked).
//
// BM_HostSelectBusoWinOpen: the same list, counts, rest of the list, work
// fields and position correction as plain C++ over host copies of the item,
// piece, inventory, slot, member and unit records, taken from the guest's
// memory after its set-up; in set-up its list, counts and work are compared
// with the guest's. It registers no task.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/game/sub/sub_win_fixture.h"

namespace {

constexpr u16 FREE = 0xFFFF;
constexpr u32 NAME_BYTES = 48;  // a record's 40 bytes and room for the last word read

class SortMachine : public SubWinFixture {
public:
    void TestBody() override {}
    std::string error;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        for (u32 k = 0; k < GLB_ITEMS; k++) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "ITEM%04u", k);
            put_text(GlbItemRec::name.at(GlbItemRec::at(k)), buf);
            GlbInventoryNum.set(c, k, (u8)(k % 99 + 1));
        }
        hold([](u32 k) { return (u16)(k * 389 % GLB_ITEMS); });
    }
    // Fills the inventory with item f(slot) in every slot.
    template <class Fn>
    void hold(Fn f) {
        for (u32 k = 0; k < GLB_ITEMS; k++) GlbInventoryItem.set(c, k, f(k));
    }
    void sort() { call(c, 0, s(S.SUBGAMEN_ItemSortWinSort), 7); }
    u16 slot(u32 k) const { return GlbInventoryItem.get(c, k); }
    bool logged() const { return !calls.empty(); }
    EeCtx* context() const { return c; }
    void done() { TearDown(); }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

// The sort on host arrays.
struct HostSort {
    std::array<u16, GLB_ITEMS> inventory{};
    std::array<std::array<u8, NAME_BYTES>, GLB_ITEMS> names{};
    std::array<u8, GLB_ITEMS> counts{};

    void read(EeCtx* c) {
        for (u32 k = 0; k < GLB_ITEMS; k++) {
            inventory[k] = GlbInventoryItem.get(c, k);
            counts[k] = GlbInventoryNum.get(c, k);
            for (u32 b = 0; b < NAME_BYTES; b++) names[k][b] = ld<u8>(c, GlbItemRec::name.at(GlbItemRec::at(k)) + b);
        }
    }
    // The guest's comparison: eight name bytes at a time, the bytes of the
    // first unequal word in order.
    s32 cmp(u16 x, u16 p) const {
        const u8* a = names[x].data();
        const u8* b = names[p].data();
        for (u32 k = 0;; k += 8) {
            u64 u, v;
            std::memcpy(&u, a + k, 8);
            std::memcpy(&v, b + k, 8);
            if (u == v) {
                if ((u - 0x0101010101010101ull) & ~u & 0x8080808080808080ull) return 0;
                continue;
            }
            for (u32 i = 0; i < 8; i++) {
                if (a[k + i] != b[k + i]) return a[k + i] < b[k + i] ? -1 : 1;
                if (a[k + i] == 0) return 0;
            }
        }
    }
    s32 partition(u16* list, s32 lo, s32 hi) const {
        u16 pivot = list[hi];
        s32 i = lo - 1, j = hi;
        for (;;) {
            do i++;
            while (cmp(list[i], pivot) < 0);
            bool crossed = false;
            do {
                j--;
                if (i >= j) {
                    crossed = true;
                    break;
                }
            } while (cmp(list[j], pivot) > 0);
            if (crossed) break;
            std::swap(list[i], list[j]);
        }
        std::swap(list[i], list[hi]);
        return i;
    }
    void quicksort(u16* list, s32 lo, s32 hi) const {
        if (lo >= hi) return;
        s32 p = partition(list, lo, hi);
        quicksort(list, lo, p - 1);
        quicksort(list, p + 1, hi);
    }
    void sort() {
        std::array<u16, GLB_ITEMS> list, stray;
        s32 n = 0;
        u32 strays = 0;
        for (u32 k = 0; k < GLB_ITEMS; k++) {
            if (inventory[k] == FREE) continue;
            if (inventory[k] < GLB_ITEMS) list[(u32)n++] = inventory[k];
            else stray[strays++] = inventory[k];
        }
        quicksort(list.data(), 0, n - 1);
        for (s32 i = 0; i < n; i++) inventory[(u32)i] = list[(u32)i];
        u32 k = (u32)n;
        for (u32 i = 0; i < strays; i++) inventory[k++] = stray[i];
        for (; k < GLB_ITEMS; k++) inventory[k] = FREE;
    }
};

// One run of each from the scrambled inventory must agree slot by slot;
// afterwards both hold the ordered list the timed runs sort.
bool same_result(SortMachine& m, HostSort& h) {
    h.read(m.context());
    m.sort();
    h.sort();
    for (u32 k = 0; k < GLB_ITEMS; k++)
        if (m.slot(k) != h.inventory[k]) return false;
    return true;
}

void BM_ItemSortWinSort(benchmark::State& state) {
    auto m = std::make_unique<SortMachine>();
    m->init();
    auto h = std::make_unique<HostSort>();
    if (m->error.empty() && !same_result(*m, *h)) m->fail("the host sorts otherwise");
    if (m->error.empty() && m->slot(0) != 0) m->fail("the inventory is not in name order");
    if (!m->error.empty()) state.SkipWithError(m->error.c_str());
    for (auto _ : state) m->sort();
    if (m->error.empty() && m->logged()) state.SkipWithError("a timed sort reached a fake");
    m->done();
}
BENCHMARK(BM_ItemSortWinSort)->Unit(benchmark::kMicrosecond);

void BM_HostItemSortWinSort(benchmark::State& state) {
    auto m = std::make_unique<SortMachine>();
    m->init();
    auto h = std::make_unique<HostSort>();
    if (m->error.empty() && !same_result(*m, *h)) m->fail("the host sorts otherwise");
    if (!m->error.empty()) state.SkipWithError(m->error.c_str());
    m->done();
    for (auto _ : state) {
        h->sort();
        benchmark::DoNotOptimize(h->inventory.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostItemSortWinSort)->Unit(benchmark::kMicrosecond);
// goal: BM_ItemSortWinSort within 3x of BM_HostItemSortWinSort

}  // namespace

namespace {

constexpr u16 FIRST = 100, PIECES = 440;
constexpr s16 SAVED_TOP = 500, SAVED_CURSOR = 7;

class BusoMachine : public SubWinFixture {
public:
    void TestBody() override {}
    std::string error;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        // Nine ranges over items 100-539.
        for (u32 r = 0; r < 9; r++) {
            u16 top = (u16)(FIRST + 49 * r), end = (u16)(r == 8 ? FIRST + PIECES - 1 : top + 48);
            wr16(c, s(S.buso_range_top) + 2 * r, top);
            wr16(c, s(S.buso_range_end) + 2 * r, end);
        }
        for (u16 k = 0; k < PIECES; k++) {
            u16 item = (u16)(FIRST + k);
            GlbItemRec::itemClass.set(c, GlbItemRec::at(item), 1);
            GlbItemRec::index.set(c, GlbItemRec::at(item), k);
            GlbEquipRec::shape.set(c, GlbEquipRec::at(k), (u8)(k % 8 == 7 ? 255 : k % 5));
        }
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryNum.set(c, i, 9);
        party({0, 1, 2, 3, 4, 5});
        for (u32 m = 0; m < 6; m++) {
            member(m, (u8)(m + 2), 0, 0, 100);
            for (u32 e = 0; e < 6; e++) wr16(c, GlbVrekRec::at(m + 2) + 36 + 4 * e, (u16)(FIRST + 6 * m + e));
        }
        // Pieces 100 and 101 owned once and carried: no free copy.
        GlbInventoryNum.set(c, FIRST, 1), GlbInventoryNum.set(c, FIRST + 1, 1);
        GlbCursorMemory.set(c, 1);
        call(c, 0, s(S.SUBGAMEN_SelectBusoWinInit));
        calls.clear();
        open(true);
        if (!calls.empty()) return fail("the opening reached a fake");
        if (ld<u32>(c, s(S.buso_task)) != 0) return fail("the window was not removed");
    }
    // One opening from the saved position, and the window removed again;
    // `keep` copies its work first.
    void open(bool keep = false) {
        st<s16>(c, 0x1FFFD08, SAVED_TOP);
        st<s16>(c, 0x1FFFD0A, SAVED_CURSOR);
        call(c, 0, s(S.SUBGAMEN_SelectBusoWinOpen));
        if (keep) {
            u32 w = ld<u32>(c, ld<u32>(c, s(S.buso_task)) + 4);
            for (u32 i = 0; i < work.size(); i++) work[i] = ld<u8>(c, w + i);
        }
        call(c, 0, s(S.SUBGAMEN_SelectBusoWinReset));
    }
    bool logged() const { return !calls.empty(); }
    EeCtx* context() const { return c; }
    u32 row(const Off& o) const { return s(o); }
    void done() { TearDown(); }
    std::array<u8, 32> work{};

private:
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

// The opening on host arrays.
struct HostBuso {
    std::array<u8, GLB_ITEMS> cls{}, owned{};
    std::array<u16, GLB_ITEMS> index{};
    std::array<u8, GlbEquipRec::COUNT> shape{};
    std::array<u8, 6> slot{}, chara{};
    std::array<std::array<u16, 6>, 11> carried{};
    std::array<u16, 9> top{}, end{};
    u8 memory = 0;
    s16 saved_top = 0, saved_cursor = 0;
    // The results.
    std::array<u16, GLB_ITEMS> list{};
    std::array<u8, GLB_ITEMS> free{};
    struct Work {
        u8 state;
        s8 fade, suspended, anim;
        s16 x, y;
        s32 load_wait;
        s16 rows, count, prev_top, top, prev_cursor, cursor;
        s32 decision;
        u32 camera;
    } w{};

    void read(EeCtx* c, u32 tops, u32 ends) {
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            cls[i] = GlbItemRec::itemClass.get(c, GlbItemRec::at(i));
            index[i] = GlbItemRec::index.get(c, GlbItemRec::at(i));
            owned[i] = GlbInventoryNum.get(c, i);
        }
        for (u32 i = 0; i < GlbEquipRec::COUNT; i++) shape[i] = GlbEquipRec::shape.get(c, GlbEquipRec::at(i));
        for (u32 k = 0; k < 6; k++) {
            slot[k] = GlbBattleSlot.get(c, k);
            chara[k] = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(k));
        }
        for (u32 ch = 0; ch < 11; ch++)
            for (u32 e = 0; e < 6; e++) carried[ch][e] = ld<u16>(c, GlbVrekRec::at(ch) + 36 + 4 * e);
        for (u32 r = 0; r < 9; r++) top[r] = ld<u16>(c, tops + 2 * r), end[r] = ld<u16>(c, ends + 2 * r);
        memory = GlbCursorMemory.get(c);
    }
    u32 use_num(u16 item) const {
        if (item == 0xFFFF) return 0;
        u32 n = 0;
        for (u32 s = 0; s < 6; s++) {
            u8 m = slot[s];
            if (m == 0xFF || m >= 6 || chara[m] >= 11) continue;
            for (u16 v : carried[chara[m]]) n += v == item;
        }
        return n;
    }
    void open(s16 from_top, s16 from_cursor) {
        u32 n = 0;
        for (u32 r = 0; r < 9 && n < GLB_ITEMS; r++)
            for (u32 i = top[r]; i <= end[r] && n < GLB_ITEMS; i++) {
                if (i >= GLB_ITEMS) break;
                if (cls[i] != 1 || index[i] >= GlbEquipRec::COUNT || shape[index[i]] == 255) continue;
                u8 k = (u8)(owned[i] - use_num((u16)i));
                if (k != 0) list[n] = (u16)i, free[n] = k, n++;
            }
        for (u32 k = n; k < GLB_ITEMS; k++) list[k] = 0xFFFF, free[k] = 0;
        w = {};
        w.rows = (s16)(n == 0 ? 1 : n < 10 ? n : 10);
        w.count = (s16)(n == 0 ? 1 : n);
        w.fade = 4, w.x = 257, w.y = 56, w.decision = -1, w.camera = 3;
        s32 t = 0, cur = 0;
        if (memory) {
            t = from_top, cur = from_cursor;
            s32 rows = w.rows, count = w.count, item = t + cur;
            if (rows == count) {
                t = 0;
                if (item > rows - 1) cur = rows - 1;
            } else if (t + rows > count) {
                t = count - rows;
                s32 k = item - t;
                cur = k < rows ? k : rows - 1;
            }
            saved_top = (s16)t, saved_cursor = (s16)cur;
        }
        w.prev_top = w.top = (s16)t;
        w.prev_cursor = w.cursor = (s16)cur;
    }
};

bool same(const BusoMachine& m, const HostBuso& h) {
    EeCtx* c = m.context();
    for (u32 k = 0; k < GLB_ITEMS; k++)
        if (ld<u16>(c, m.row(FlowFixture::S.buso_items) + 2 * k) != h.list[k] ||
            ld<u8>(c, m.row(FlowFixture::S.buso_free) + k) != h.free[k])
            return false;
    auto s16_at = [&](u32 o) { return (s16)(m.work[o] | m.work[o + 1] << 8); };
    auto s32_at = [&](u32 o) { return (s32)((u32)(u16)s16_at(o) | (u32)(u16)s16_at(o + 2) << 16); };
    return s16_at(12) == h.w.rows && s16_at(14) == h.w.count && s16_at(18) == h.w.top && s16_at(22) == h.w.cursor &&
           s16_at(16) == h.w.prev_top && s16_at(20) == h.w.prev_cursor && s16_at(4) == h.w.x &&
           s16_at(6) == h.w.y && m.work[0] == h.w.state && m.work[1] == (u8)h.w.fade &&
           m.work[2] == (u8)h.w.suspended && m.work[3] == (u8)h.w.anim && s32_at(8) == h.w.load_wait &&
           s32_at(24) == h.w.decision && (u32)s32_at(28) == h.w.camera && ld<s16>(c, 0x1FFFD08) == h.saved_top &&
           ld<s16>(c, 0x1FFFD0A) == h.saved_cursor;
}

void BM_SelectBusoWinOpen(benchmark::State& state) {
    auto m = std::make_unique<BusoMachine>();
    m->init();
    if (!m->error.empty()) state.SkipWithError(m->error.c_str());
    for (auto _ : state) m->open();
    if (m->error.empty() && m->logged()) state.SkipWithError("a timed opening reached a fake");
    m->done();
}
BENCHMARK(BM_SelectBusoWinOpen)->Unit(benchmark::kMicrosecond);

void BM_HostSelectBusoWinOpen(benchmark::State& state) {
    auto m = std::make_unique<BusoMachine>();
    m->init();
    if (!m->error.empty()) state.SkipWithError(m->error.c_str());
    auto h = std::make_unique<HostBuso>();
    h->read(m->context(), m->row(FlowFixture::S.buso_range_top), m->row(FlowFixture::S.buso_range_end));
    h->open(SAVED_TOP, SAVED_CURSOR);
    if (m->error.empty() && !same(*m, *h)) state.SkipWithError("the host's list or work differs");
    m->done();
    s16 from_top = SAVED_TOP, from_cursor = SAVED_CURSOR;
    for (auto _ : state) {
        benchmark::DoNotOptimize(from_top);
        h->open(from_top, from_cursor);
        benchmark::DoNotOptimize(h->list.data());
        benchmark::DoNotOptimize(h->w);
    }
}
BENCHMARK(BM_HostSelectBusoWinOpen)->Unit(benchmark::kMicrosecond);
// goal: BM_SelectBusoWinOpen within 3x of BM_HostSelectBusoWinOpen

}  // namespace
