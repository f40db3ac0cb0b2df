// The equipment grid's benchmarks, each against a plain C++ loop doing the
// same work on host arrays, in the same run.
//
// Run:
//     ninja -C build equip_grid_bench
//     bench/run.sh equip_grid_bench     (five runs, the ratios against the goals)
//     build/bench/equip_grid_bench      (one run)
//
// BM_GetFreeSobiNum: SUBGAMEN_SobiSetUpWinGetFreeSobiNum, which the set-up
// window's task runs every frame, on the flow fixture's sub-menu image (the
// grid engine and the weapon list's use count running as built) over a
// full inventory: 983 entries holding items 0-982, every item an
// equipment piece (piece k % 440, one piece in eight without a grid shape)
// owned three times, and six battle-slot units carrying six pieces each
// (items 100-135, two of them owned as often as carried). Every shaped
// entry asks the use count over the six units. No call leaves the image's
// code (checked).
//
// BM_HostGetFreeSobiNum: the same count as plain C++ over host copies of the
// inventory, item, piece, slot, member and unit records; in set-up its
// count is compared with the guest's.
//
// BM_AutoSetSobi: SUBGAMEN_SobiSetUpWinAutoSetSobi on the same image over
// 983 candidates: items 0-982 all shaped pieces (eight shapes of one to four
// cells, pictures within the 8 x 8 grid), owned twice, in categories 1-30
// (so every list fills: list 0 holds about 390) with base values that
// repeat, the six units carrying nothing; an empty 8 x 8 grid. Each call
// gathers the 983 candidates (a use count and a unit query each), sorts the
// six lists through the image's quicksort and partition rows (983 deep at
// most), places the eight positions (trial calls at four of them) by first
// fit, and reopens the window. The calls that leave the grid code reach the
// fixture's own entries of the function table (plain functions, not the
// logging fakes): the core's query and trial answer "accepted", the piece
// choice takes the first empty record as the editing operation does, the
// reset and open put the window's work record back from its snapshot (the
// grid empty again for the next round). No call reaches a logging fake
// (checked).
//
// BM_HostAutoSetSobi: the same gathering, sort (the same partition scheme),
// placement, fit test and stamping as plain C++ on host copies of the
// records and the grid, the core's query and trials (which answer
// "accepted") a plain function it may inline; in set-up its result records
// and grid are compared with the guest's.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/sub/equipment/sobi_setup_records.h"
#include "support/game/sento/flow/battle_flow_fixture.h"

namespace {

using W = SobiSetUpWork;
using P = SobiPieceRec;
using G = SobiGridCell;

constexpr u32 TASK = 0x1C00000, WORK = 0x1C00100, RESULTS = 0x1C01800;
constexpr u32 PIECES = GlbEquipRec::COUNT;

// The sub-menu image with its windows and the equipment windows as built.
class GridMachine : public FlowFixture {
public:
    void TestBody() override {}
    std::string error;
    EeCtx* context() const { return c; }
    u32 row(const Off& o) const { return s(o); }
    void done() { TearDown(); }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
    bool logged() const { return !calls.empty(); }

protected:
    bool real_windows() const override { return true; }
    bool real_equipment() const override { return true; }
};

// ---- The count of free piece kinds -------------------------------------------

class FreeNumMachine : public GridMachine {
public:
    s32 count = 0;
    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        for (u32 k = 0; k < GLB_ITEMS; k++) {
            GlbInventoryItem.set(c, k, (u16)k);
            GlbInventoryNum.set(c, k, 3);
            GlbItemRec::itemClass.set(c, GlbItemRec::at(k), 1);
            GlbItemRec::index.set(c, GlbItemRec::at(k), (u16)(k % PIECES));
        }
        for (u32 p = 0; p < PIECES; p++) GlbEquipRec::shape.set(c, GlbEquipRec::at(p), (u8)(p % 8 == 7 ? 255 : p % 5));
        party({0, 1, 2, 3, 4, 5});
        for (u32 m = 0; m < 6; m++) {
            member(m, (u8)(m + 2), 0, 0, 100);
            for (u32 e = 0; e < 6; e++) wr16(c, GlbVrekRec::at(m + 2) + 36 + 4 * e, (u16)(100 + 6 * m + e));
        }
        GlbInventoryNum.set(c, 100, 1), GlbInventoryNum.set(c, 101, 1);
        calls.clear();
        run();
        if (logged()) fail("the count reached a fake");
    }
    void run() { count = call<s32>(c, 0, s(S.SUBGAMEN_SobiSetUpWinGetFreeSobiNum)); }
};

struct HostFreeNum {
    std::array<u16, GLB_ITEMS> inventory{}, index{};
    std::array<u8, GLB_ITEMS> cls{}, owned{};
    std::array<u8, PIECES> shape{};
    std::array<u8, 6> slot{}, chara{};
    std::array<std::array<u16, 6>, 11> carried{};

    void read(EeCtx* c) {
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            inventory[i] = GlbInventoryItem.get(c, i);
            cls[i] = GlbItemRec::itemClass.get(c, GlbItemRec::at(i));
            index[i] = GlbItemRec::index.get(c, GlbItemRec::at(i));
            owned[i] = GlbInventoryNum.get(c, i);
        }
        for (u32 p = 0; p < PIECES; p++) shape[p] = GlbEquipRec::shape.get(c, GlbEquipRec::at(p));
        for (u32 k = 0; k < 6; k++) {
            slot[k] = GlbBattleSlot.get(c, k);
            chara[k] = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(k));
        }
        for (u32 ch = 0; ch < 11; ch++)
            for (u32 e = 0; e < 6; e++) carried[ch][e] = ld<u16>(c, GlbVrekRec::at(ch) + 36 + 4 * e);
    }
    s32 use_num(u16 item) const {
        s32 n = 0;
        for (u32 s = 0; s < 6; s++) {
            u8 m = slot[s];
            if (m == 0xFF || m >= 6 || chara[m] >= 11) continue;
            for (u16 v : carried[chara[m]]) n += v == item;
        }
        return n;
    }
    s32 count() const {
        s32 n = 0;
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            u16 item = inventory[i];
            if (item >= GLB_ITEMS || cls[item] != 1 || index[item] >= PIECES || shape[index[item]] == 255) continue;
            if ((s8)owned[item] != use_num(item)) n++;
        }
        return n;
    }
};

void BM_GetFreeSobiNum(benchmark::State& state) {
    auto m = std::make_unique<FreeNumMachine>();
    m->init();
    if (!m->error.empty()) state.SkipWithError(m->error.c_str());
    for (auto _ : state) m->run();
    if (m->error.empty() && m->logged()) state.SkipWithError("a timed count reached a fake");
    m->done();
}
BENCHMARK(BM_GetFreeSobiNum)->Unit(benchmark::kMicrosecond);

void BM_HostGetFreeSobiNum(benchmark::State& state) {
    auto m = std::make_unique<FreeNumMachine>();
    m->init();
    if (!m->error.empty()) state.SkipWithError(m->error.c_str());
    auto h = std::make_unique<HostFreeNum>();
    h->read(m->context());
    if (m->error.empty() && h->count() != m->count) state.SkipWithError("the host counts otherwise");
    m->done();
    for (auto _ : state) {
        benchmark::DoNotOptimize(h->inventory.data());
        s32 n = h->count();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_HostGetFreeSobiNum)->Unit(benchmark::kMicrosecond);
// Measured 1.51x (1.36-1.71x in seven pinned runs, busy machine).
// goal: BM_GetFreeSobiNum within 3x of BM_HostGetFreeSobiNum

// ---- The automatic equipment ---------------------------------------------------

// Eight shapes: dot, bar, square, L, column, step, T, long bar.
constexpr u8 SHAPES[8][3] = {{0x80}, {0xC0}, {0xC0, 0xC0}, {0x80, 0x80, 0xC0}, {0x80, 0x80},
                             {0x80, 0xC0, 0x40}, {0xE0, 0x40}, {0xF0}};
constexpr s16 SHAPE_W[8] = {29, 58, 58, 58, 29, 58, 87, 116}, SHAPE_H[8] = {29, 29, 58, 87, 58, 87, 58, 29};
constexpr std::array<s32, 8> ORDER_TABLE = {0, 0, 2, 3, 4, 5, 2, 5};
constexpr u8 SLOT = 0;

class AutoMachine;
AutoMachine* the_machine = nullptr;

class AutoMachine : public GridMachine {
public:
    using GridMachine::calls;
    std::array<u8, W::SIZE> snapshot{};
    std::vector<FuncTabEntry> table;
    u32 handle_at = 0;
    std::array<u16, 3 * G::COUNT> grid{};  // the cells as the call left them (with `keep`)
    bool keep = false;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        for (u32 k = 0; k < GLB_ITEMS; k++) {
            GlbInventoryNum.set(c, k, 2);
            GlbItemRec::itemClass.set(c, GlbItemRec::at(k), 1);
            GlbItemRec::index.set(c, GlbItemRec::at(k), (u16)(k % PIECES));
        }
        for (u32 p = 0; p < PIECES; p++) {
            u32 e = GlbEquipRec::at(p);
            GlbEquipRec::shape.set(c, e, (u8)(p % 8));
            GlbEquipRec::category.set(c, e, (u8)(1 + p % 30));
            GlbEquipRec::power.set(c, e, (s16)(p * 37 % 50));
        }
        for (u8 sh = 0; sh < 8; sh++) {
            for (u32 dy = 0; dy < 3; dy++) st<u8>(c, SobiShapeTable::at(s(S.SobiShapeTable), sh) + dy, SHAPES[sh][dy]);
            u32 r = SobiPieceUVWH::at(s(S.piece_uvwh), sh);
            SobiPieceUVWH::width.set(c, r, SHAPE_W[sh]);
            SobiPieceUVWH::height.set(c, r, SHAPE_H[sh]);
        }
        for (u32 n = 0; n < 8; n++) st<s32>(c, s(S.auto_order) + 4 * n, ORDER_TABLE[n]);
        party({0});
        member(0, 0, 0, 0, 100);
        // The window: an empty 8 x 8 grid, nothing held.
        st<u32>(c, s(S.SobiSetUpWinHandle), TASK);
        st<u32>(c, TASK + 4, WORK);
        W::grid_w.set(c, WORK, 8);
        W::grid_h.set(c, WORK, 8);
        W::held.set(c, WORK, SOBI_NONE);
        W::placed.set(c, WORK, SOBI_NONE);
        W::read_req.set(c, WORK, -1);
        for (u32 k = 0; k < P::COUNT; k++) {
            u32 r = W::piece(WORK, k);
            P::texture.set(c, r, -1);
            P::prim.set(c, r, 0xFFFF);
            P::item.set(c, r, 0xFFFF);
            P::column.set(c, r, 255);
            P::row.set(c, r, 255);
        }
        for (u32 k = 0; k < G::COUNT; k++) {
            u32 a = W::cell(WORK, k % 8, k / 8);
            G::item.set(c, a, 0xFFFF);
            G::column.set(c, a, 255);
            G::row.set(c, a, 255);
        }
        for (u32 i = 0; i < W::SIZE; i++) snapshot[i] = ld<u8>(c, WORK + i);

        // The calls that leave the grid code: plain entries of the function
        // table in place of the fixture's logging fakes.
        the_machine = this;
        handle_at = s(S.SobiSetUpWinHandle);
        const std::pair<const Off*, GuestFn> own[] = {
            {&S.SBMF_GlbQueryEquipment, accept},
            {&S.SBMF_GlbAddEquipment, accept},
            {&S.SUBGAMEN_SobiSetUpWinChangeSelectPiece, choose},
            {&S.SUBGAMEN_SobiSetUpWinReset, reset},
            {&S.SUBGAMEN_SobiSetUpWinOpen, open},
        };
        for (auto [row, fn] : own) fake(s(*row));
        const FuncTabEntry* in_use = rt_functab;
        table.assign(in_use, in_use + (int)rt_functab_count);
        for (auto [row, fn] : own)
            for (FuncTabEntry& e : table)
                if (e.addr == s(*row)) e.fn = fn;
        rt_functab = table.data();
        rt_functab_count = (int)table.size();
    }
    void run() { call(c, 0, s(S.SUBGAMEN_SobiSetUpWinAutoSetSobi), 1u, (u32)SLOT, RESULTS); }

    // The core's query and trial: accepted.
    static void accept(EeCtx* c) { ret(c, -1); }
    // The piece choice as the editing operation makes it: the first empty
    // record takes the item, held and not placed.
    static void choose(EeCtx* c) {
        u16 item = arg<u16>(c, 0);
        for (u32 k = 0; k < P::COUNT; k++) {
            u32 r = W::piece(WORK, k);
            if (P::item.get(c, r) != 0xFFFF) continue;
            P::texture.set(c, r, -1);
            P::prim.set(c, r, (u16)(SOBI_PIECE_PRIM + k));
            P::item.set(c, r, item);
            P::column.set(c, r, 255);
            P::row.set(c, r, 255);
            W::held.set(c, WORK, (u8)k);
            return;
        }
    }
    // The reset keeps the cells when asked (the set-up's comparison), the
    // open puts the work record back from its snapshot.
    static void reset(EeCtx* c) {
        AutoMachine& m = *the_machine;
        if (m.keep)
            for (u32 k = 0; k < G::COUNT; k++)
                for (u32 f = 0; f < 3; f++) m.grid[3 * k + f] = ld<u16>(c, W::cell(WORK, k % 8, k / 8) + 2 * f);
        st<u32>(c, m.handle_at, 0);
    }
    static void open(EeCtx* c) {
        AutoMachine& m = *the_machine;
        for (u32 i = 0; i < W::SIZE; i += 4) {
            u32 v;
            std::memcpy(&v, &m.snapshot[i], 4);
            st<u32>(c, WORK + i, v);
        }
        st<u32>(c, m.handle_at, TASK);
    }
    std::array<u16, 3 * AutoSobiResult::COUNT> results() const {
        std::array<u16, 3 * AutoSobiResult::COUNT> r{};
        for (u32 i = 0; i < r.size(); i++) r[i] = ld<u16>(c, RESULTS + 2 * i);
        return r;
    }
};

// The core's query and trial as the host loop asks them, a plain function
// the loop may inline: accepted.
s32 host_accept(u32, u32, s32) { return -1; }

struct HostAuto {
    std::array<u8, GLB_ITEMS> cls{};
    std::array<s8, GLB_ITEMS> owned{};
    std::array<u16, GLB_ITEMS> index{};
    std::array<u8, PIECES> shape{}, category{};
    std::array<s16, PIECES> value{};
    std::array<std::array<u8, 8>, 8> rows{};
    std::array<s16, 8> pw{}, ph{};
    std::array<s32, 8> order_table{};
    std::array<u8, 6> slot{}, chara{};
    std::array<std::array<u16, 6>, 11> carried{};
    u8 gw = 0, gh = 0;
    // The grid model and the results.
    struct Cell {
        u16 item, column, row;
    };
    std::array<Cell, 64> cells{};
    struct Rec {
        u16 item, column, row;
    };
    std::array<Rec, 7> recs{};
    int held = -1;
    std::array<u16, 24> results{};
    // The working storage.
    std::array<std::array<u16, GLB_ITEMS>, 6> lists{};
    std::array<u32, 6> count{};
    std::array<u8, GLB_ITEMS> spare{};

    void read(EeCtx* c, u32 shapes, u32 rects, u32 order) {
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            cls[i] = GlbItemRec::itemClass.get(c, GlbItemRec::at(i));
            index[i] = GlbItemRec::index.get(c, GlbItemRec::at(i));
            owned[i] = (s8)GlbInventoryNum.get(c, i);
        }
        for (u32 p = 0; p < PIECES; p++) {
            shape[p] = GlbEquipRec::shape.get(c, GlbEquipRec::at(p));
            category[p] = GlbEquipRec::category.get(c, GlbEquipRec::at(p));
            value[p] = GlbEquipRec::power.get(c, GlbEquipRec::at(p));
        }
        for (u32 sh = 0; sh < 8; sh++) {
            for (u32 dy = 0; dy < 8; dy++) rows[sh][dy] = ld<u8>(c, SobiShapeTable::at(shapes, sh) + dy);
            pw[sh] = SobiPieceUVWH::width.get(c, SobiPieceUVWH::at(rects, sh));
            ph[sh] = SobiPieceUVWH::height.get(c, SobiPieceUVWH::at(rects, sh));
        }
        for (u32 n = 0; n < 8; n++) order_table[n] = ld<s32>(c, order + 4 * n);
        for (u32 k = 0; k < 6; k++) {
            slot[k] = GlbBattleSlot.get(c, k);
            chara[k] = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(k));
        }
        for (u32 ch = 0; ch < 11; ch++)
            for (u32 e = 0; e < 6; e++) carried[ch][e] = ld<u16>(c, GlbVrekRec::at(ch) + 36 + 4 * e);
        gw = W::grid_w.get(c, WORK), gh = W::grid_h.get(c, WORK);
    }
    s32 use_num(u16 item) const {
        s32 n = 0;
        for (u32 s = 0; s < 6; s++) {
            u8 m = slot[s];
            if (m == 0xFF || m >= 6 || chara[m] >= 11) continue;
            for (u16 v : carried[chara[m]]) n += v == item;
        }
        return n;
    }
    static bool in_list(u32 l, u8 cat) {
        switch (l) {
        case 0: return cat >= 5 && cat <= 16;
        case 1: return cat >= 1 && cat <= 4;
        case 2: return cat >= 25 && cat <= 30;
        case 3: return cat >= 21 && cat <= 22;
        case 4: return cat == 28 || cat == 30;
        default: return cat >= 17 && cat <= 20;
        }
    }
    s16 key(u16 item) const { return value[index[item]]; }
    s32 partition(u16* v, s32 first, s32 last) const {
        s16 pivot = key(v[last]);
        s32 i = first - 1, j = last;
        for (;;) {
            j--;
            do i++;
            while (key(v[i]) > pivot);
            if (i >= j) break;
            bool crossed = false;
            while (key(v[j]) < pivot) {
                j--;
                if (i >= j) {
                    crossed = true;
                    break;
                }
            }
            if (crossed || i >= j) break;
            std::swap(v[i], v[j]);
        }
        std::swap(v[i], v[last]);
        return i;
    }
    void sort(u16* v, s32 first, s32 last) const {
        if (first >= last) return;
        s32 p = partition(v, first, last);
        sort(v, first, p - 1);
        sort(v, p + 1, last);
    }
    u8 shape_of(u16 item) const { return shape[index[item]]; }
    bool fits(u16 item, s32 column, s32 row) const {
        const auto& r = rows[shape_of(item)];
        for (s32 dy = 0; dy < 8; dy++)
            for (s32 dx = 0; r[dy] && dx < 8; dx++) {
                if (!((r[dy] >> (7 - dx)) & 1)) continue;
                s32 x = column + dx, y = row + dy;
                if (x > gw - 1 || y > gh - 1 || cells[8 * y + x].item != 0xFFFF) return false;
            }
        return true;
    }
    void put(u16 item, u16 column, u16 row) {
        const auto& r = rows[shape_of(item)];
        for (u32 dy = 0; row + dy < 8; dy++)
            for (u32 dx = 0; column + dx < 8; dx++)
                if ((r[dy] >> (7 - dx)) & 1) cells[8 * (row + dy) + column + dx] = {item, column, row};
        if (held >= 0) recs[held].column = column, recs[held].row = row;
        held = -1;
    }
    void run(u8 choice) {
        for (Cell& k : cells) k = {0xFFFF, 255, 255};
        for (Rec& r : recs) r = {0xFFFF, 255, 255};
        held = -1;
        std::array<s32, 8> order = order_table;
        order[0] = choice == 0 ? 1 : 0, order[1] = choice == 0 ? 0 : 1;
        results.fill(0xFFFF);
        count.fill(0);
        spare.fill(0);
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            if (owned[i] == 0 || cls[i] != 1 || index[i] >= PIECES) continue;
            u8 sh = shape[index[i]];
            if (sh == 255) continue;
            s32 free = owned[i] - use_num((u16)i);
            if (free == 0 || pw[sh] / 29 > gw || ph[sh] / 29 > gh) continue;
            if (host_accept(SLOT, i, -1) != -1) continue;
            u8 cat = category[index[i]];
            for (u32 l = 0; l < 6; l++)
                if (in_list(l, cat)) lists[l][count[l]++] = (u16)i;
            spare[i] = (u8)free;
        }
        for (u32 l = 0; l < 6; l++)
            if (count[l] >= 2) sort(lists[l].data(), 0, (s32)count[l] - 1);
        for (u32 n = 0; n < 8; n++) {
            u32 l = (u32)order[n];
            for (u32 m = 0; m < count[l]; m++) {
                u16 item = lists[l][m];
                if (spare[item] == 0) continue;
                if ((n == 2 || n == 5 || n == 4 || n == 6) && host_accept(SLOT, item, n == 2 || n == 5) != -1) continue;
                if ((n == 5 && results[3 * 2] != 0xFFFF) || (n == 6 && results[3 * 4] != 0xFFFF)) continue;
                held = -1;
                for (u32 k = 0; k < 7 && held < 0; k++)
                    if (recs[k].item == 0xFFFF) recs[k] = {item, 255, 255}, held = (int)k;
                if (held < 0) continue;
                bool placed = false;
                for (u16 r = 0; r < gh && !placed; r++)
                    for (u16 col = 0; col < gw && !placed; col++)
                        if (fits(item, col, r)) {
                            put(recs[held].item, col, r);
                            spare[item]--;
                            results[3 * n] = item, results[3 * n + 1] = col, results[3 * n + 2] = r;
                            placed = true;
                        }
                if (placed) break;
                recs[held] = {0xFFFF, 255, 255};
                held = -1;
            }
        }
    }
};

bool same_auto(AutoMachine& m, HostAuto& h) {
    m.calls.clear();
    m.keep = true;
    m.run();
    m.keep = false;
    h.run(1);
    auto r = m.results();
    for (u32 i = 0; i < r.size(); i++)
        if (r[i] != h.results[i]) return false;
    for (u32 k = 0; k < G::COUNT; k++)
        if (m.grid[3 * k] != h.cells[k].item || m.grid[3 * k + 1] != h.cells[k].column ||
            m.grid[3 * k + 2] != h.cells[k].row)
            return false;
    for (u32 n : {0u, 1u, 2u, 3u, 4u, 7u})
        if (r[3 * n] == 0xFFFF) return false;  // every position not blocked placed a piece
    return !m.logged();                        // and no call reached a logging fake
}

// The set-up of both benchmarks: the machine, its host copy read from the
// machine's tables, and one placement of each compared.
std::unique_ptr<HostAuto> auto_pair(benchmark::State& state, AutoMachine& m) {
    m.init();
    auto h = std::make_unique<HostAuto>();
    if (m.error.empty()) {
        h->read(m.context(), m.row(FlowFixture::S.SobiShapeTable), m.row(FlowFixture::S.piece_uvwh),
                m.row(FlowFixture::S.auto_order));
        if (!same_auto(m, *h)) m.fail("the host chooses otherwise");
    }
    if (!m.error.empty()) state.SkipWithError(m.error.c_str());
    return h;
}

void BM_AutoSetSobi(benchmark::State& state) {
    auto m = std::make_unique<AutoMachine>();
    auto h = auto_pair(state, *m);
    for (auto _ : state) m->run();
    m->done();
}
BENCHMARK(BM_AutoSetSobi)->Unit(benchmark::kMicrosecond);

void BM_HostAutoSetSobi(benchmark::State& state) {
    auto m = std::make_unique<AutoMachine>();
    auto h = auto_pair(state, *m);
    m->done();
    u8 choice = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(choice);
        h->run(choice);
        benchmark::DoNotOptimize(h->results.data());
        benchmark::DoNotOptimize(h->cells.data());
    }
}
BENCHMARK(BM_HostAutoSetSobi)->Unit(benchmark::kMicrosecond);
// Measured 2.83x (1.78-4.35x in seven pinned runs, busy machine), the core's query and trial inlined
// into the plain loop; 2.31x with them an opaque call. The plain loop's own
// time hardly moved (19.4 us against 19.5 us): most of the spread is the
// translated side's. Met at the median, not in every run.
// goal: BM_AutoSetSobi within 3x of BM_HostAutoSetSobi

}  // namespace
