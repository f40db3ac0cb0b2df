// The sub-menu windows' benchmarks, each against a plain C++ loop doing the
// same work on host arrays, in the same run.
//
// Run:
//     ninja -C build sub_windows_bench
//     bench/run.sh sub_windows_bench     (five runs, the ratios against the goals)
//     build/bench/sub_windows_bench      (one run)
//
// BM_ItemSortWinSort: SUBGAMEN_ItemSortWinSort kind 7 (by name) on the
// flow bench's sub-menu image over a full inventory of 983 items held in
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
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "support/sub_win_bench.h"

namespace {

constexpr u16 FREE = 0xFFFF;
constexpr u32 NAME_BYTES = 48;  // a record's 40 bytes and room for the last word read

class SortMachine : public SubWinBench {
public:
    void TestBody() override {}
    std::string error;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the bench's set-up failed");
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
