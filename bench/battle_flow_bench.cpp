// The battle main flow's and the sub-menu core's benchmarks, each against
// a plain C++ loop doing the same work on host arrays, in the same run.
//
// Run:
//     ninja -C build battle_flow_bench
//     bench/run.sh battle_flow_bench     (five runs, the ratios against the goals)
//     build/bench/battle_flow_bench      (one run)
//
// BM_QueryEquipment: SBMF_GlbQueryEquipment on the flow bench's sub-menu
// image for a unit with six pieces (one of each category, the arm piece at
// position 3) and ten parts (kinds 0-9), the new piece and every placed
// piece selecting all 13 special lists, and every list full of items that
// name nothing: each special-list search the conditions make runs through
// all 52 places of all 13 lists, and the piece is accepted (-1). No call
// leaves the sub-menu's own functions (checked).
//
// BM_HostQueryEquipment: the same query as plain C++ over host copies of
// the item, piece and part records, the unit's entries and parts and the
// lists, taken from the guest's memory after its set-up; its answer is
// compared with the guest's.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/sub/menu/sobi_records.h"
#include "support/battle_flow_bench.h"

namespace {

// ---- the equipment query ---------------------------------------------------------------

class QueryMachine : public FlowBench {
public:
    void TestBody() override {}
    std::string error;
    static constexpr u32 SLOT = 0, CHARA = 4;
    static constexpr u16 NEW_ITEM = 150;
    // Bits 1, 3, 5, 7 and 9 to 17, thirteen in total. Bits 0, 2, 4, 6 and 8, which cat_rule and
    // cat_rev test, stay clear, so the category rules cannot end the query early.
    static constexpr u32 ALL_LISTS = 0x2 | 0x8 | 0x20 | 0x80 | 0x3FE00;

    // Must run before query() or context(). After a failed step it returns with error set, and the
    // caller has to look at error before it times anything.
    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the bench's set-up failed");
        party({1, 0xFF});
        member(1, (u8)CHARA, 0, 0, 100);
        u32 unit = GlbVrekRec::at(CHARA);
        // Pieces 100-105 of categories 0-5 at their positions, the new piece
        // of category 1.
        const u16 pos[6] = {0, 1, 2, 3, 4, 5};
        for (u16 k = 0; k < 6; k++) {
            piece((u16)(100 + k), (u16)(100 + k), (u8)k);
            st<u16>(c, SobiGrid::pos(unit, k), pos[k]);
            st<u16>(c, SobiGrid::item(unit, k), (u16)(100 + k));
        }
        piece(NEW_ITEM, NEW_ITEM, 1);
        // Items 200-209 are class 2 and point to part records 50-59, so item, record and kind
        // numbers differ while place k holds kind k.
        for (u16 k = 0; k < 10; k++) {
            u16 item = (u16)(200 + k);
            GlbItemRec::itemClass.set(c, GlbItemRec::at(item), 2);
            GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)(50 + k));
            GlbPartsRec::kind.set(c, GlbPartsRec::at(50 + k), (u8)k);
            SobiGrid::parts.set(c, unit, k, item);
        }
        // The filler runs from 400 to 699, clear of the placed pieces 100-105, the new piece 150
        // and the parts 200-209. One shared number would end a search early and change the work
        // measured.
        for (u32 k = 0; k < SobiSpcList::LISTS * SobiSpcList::PLACES; k++)
            st<u16>(c, s(S.spc_lists) + 2 * k, (u16)(400 + k % 300));
        if (query() != -1) return fail("the query refuses the piece");
        // The call log is not emptied after this, so logged() later also covers the timed queries.
        if (!calls.empty()) return fail("the query reached a fake");
    }
    s32 query() { return call<s32>(c, 0, s(S.SBMF_GlbQueryEquipment), SLOT, (u32)NEW_ITEM, 0u, 0u); }
    bool logged() const { return !calls.empty(); }
    EeCtx* context() const { return c; }
    u32 lists() const { return s(S.spc_lists); }
    void done() { TearDown(); }

private:
    // Class 1 makes index refer to an equipment record. The host copy reads mountKind as cat and
    // category as sub; the 1 written to category keeps sub nonzero, which the rules for category 0
    // depend on.
    void piece(u16 item, u16 index, u8 cat) {
        GlbItemRec::itemClass.set(c, GlbItemRec::at(item), 1);
        GlbItemRec::index.set(c, GlbItemRec::at(item), index);
        u32 q = GlbEquipRec::at(index);
        GlbEquipRec::mountKind.set(c, q, cat);
        GlbEquipRec::category.set(c, q, 1);
        GlbEquipRec::pieceWord.set(c, q, ALL_LISTS);
    }
    // Keeps the first error, since later ones may only follow from it.
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

// The query on host arrays.
struct HostQuery {
    // cls selects the table that index points into: 1 for pieces, 2 for part_kind.
    struct Item {
        u8 cls;
        u16 index;
    };
    struct Piece {
        u8 cat, sub;
        u32 bits;
    };
    std::vector<Item> items;
    std::vector<Piece> pieces;
    std::vector<u8> part_kind;
    std::array<std::array<u16, SobiSpcList::PLACES>, SobiSpcList::LISTS> lists{};
    std::array<u16, 6> pos{}, item{};
    std::array<u16, 10> parts{};

    // Copies everything the query reads, so the machine can be torn down afterwards. It has to run
    // after init(), while guest memory still holds the set-up.
    void read(EeCtx* c, u32 lists_at, u32 unit) {
        items.resize(GlbItemRec::COUNT);
        for (u32 i = 0; i < GlbItemRec::COUNT; i++)
            items[i] = {GlbItemRec::itemClass.get(c, GlbItemRec::at(i)), GlbItemRec::index.get(c, GlbItemRec::at(i))};
        pieces.resize(GlbEquipRec::COUNT);
        for (u32 i = 0; i < GlbEquipRec::COUNT; i++) {
            u32 q = GlbEquipRec::at(i);
            pieces[i] = {GlbEquipRec::mountKind.get(c, q), GlbEquipRec::category.get(c, q), GlbEquipRec::pieceWord.get(c, q)};
        }
        part_kind.resize(GlbPartsRec::COUNT);
        for (u32 i = 0; i < GlbPartsRec::COUNT; i++) part_kind[i] = GlbPartsRec::kind.get(c, GlbPartsRec::at(i));
        for (u32 n = 0; n < SobiSpcList::LISTS; n++)
            for (u32 k = 0; k < SobiSpcList::PLACES; k++) lists[n][k] = ld<u16>(c, lists_at + SobiSpcList::SIZE * n + 2 * k);
        for (u32 e = 0; e < 6; e++) pos[e] = ld<u16>(c, SobiGrid::pos(unit, e)), item[e] = ld<u16>(c, SobiGrid::item(unit, e));
        for (u32 i = 0; i < 10; i++) parts[i] = SobiGrid::parts.get(c, unit, i);
    }
    // The item must be of class 1, because index is used on the piece table without looking at
    // cls.
    const Piece& piece(u16 i) const { return pieces[items[i].index]; }
    // Gives the refusal code for a list hit on item a at position p, or -1 when such a hit does
    // not count. For the benched piece side is 0, so the category 3 piece at position 3 gives 12;
    // at position 4 it would give -1.
    s32 code(u16 a, u16 p, s32 side) const {
        const Item& it = items[a];
        if (it.cls == 1) {
            switch (pieces[it.index].cat) {
            case 0: return 8;
            case 1: return 10;
            case 2: return 18;
            case 3: return p == 3 && side == 0 ? 12 : p == 4 && side == 1 ? 14 : -1;
            case 4: return 16;
            default: return -1;
            }
        }
        if (it.cls == 2) {
            u8 k = part_kind[it.index];
            if (k == 0) return 22;
            // Kind 1 counts only with side 0 and kind 2 only with side 1; kinds 3 and 4 split the
            // same way below. With side -1 none of the four gives a code.
            if (k == 1 || k == 2) return side == (k == 1 ? 0 : 1) ? 21 : -1;
            if (k == 3 || k == 4) return side == (k == 3 ? 0 : 1) ? 20 : -1;
            return k == 5 ? -1 : 19;
        }
        return -1;
    }
    // Looks for item b in the lists selected by bits, and answers with the code of item a, which
    // may be another item. The code is worked out first, so an item without one costs no search.
    s32 spc(u32 bits, u16 a, u16 p, u16 b, s32 side) const {
        s32 k = code(a, p, side);
        if (k < 0 || b == 0xFFFF) return -1;
        for (u32 bit = 0; bit < 20; bit++) {
            int n = SobiSpcList::list_of(bit);
            if (n < 0 || !(bits & (1u << bit))) continue;
            for (u16 v : lists[(u32)n])
                if (v == b) return k;
        }
        return -1;
    }
    // Tests the new piece's bits against a placed piece's category. The answers are odd codes,
    // while cat_rev, the opposite direction, gives even ones. For bit 0, item 612 and pieces with
    // sub 0 are exempt.
    s32 cat_rule(u32 bits, u8 cat, u16 placed, u16 p) const {
        if (items[placed].cls != 1) return -1;
        const Piece& q = piece(placed);
        if ((bits & 0x1) && q.cat == 0 && q.sub != 0 && placed != 612) return 7;
        if ((bits & 0x4) && q.cat == 1) return 9;
        if ((bits & 0x100) && q.cat == 2) return 17;
        if ((bits & 0x10) && q.cat == 3) return p == 3 ? 11 : p == 4 ? 13 : -1;
        if ((bits & 0x40) && q.cat == 4) return 15;
        (void)cat;
        return -1;
    }
    // Here placed is the category of the placed piece, not its item number, and bits are that
    // piece's own. The bits must name the new piece's category cat before a code is chosen.
    s32 cat_rev(u8 cat, u32 bits, u8 placed, u16 p) const {
        bool f = ((bits & 0x1) && cat == 0) || ((bits & 0x4) && cat == 1) || ((bits & 0x100) && cat == 2) ||
                 ((bits & 0x10) && cat == 3) || ((bits & 0x40) && cat == 4);
        if (!f) return -1;
        switch (placed) {
        case 0: return 8;
        case 1: return 10;
        case 2: return 18;
        case 3: return p == 3 ? 12 : p == 4 && cat >= 2 ? 14 : -1;
        case 4: return 16;
        default: return -1;
        }
    }
    // The first hit is the answer, so the order of the passes decides which code comes back. With
    // the bench's data 17 searches run in full: five placed pieces, seven parts, then the five
    // pieces again, each over 13 * 52 = 676 places.
    s32 query(u16 it) const {
        u16 count[10] = {};
        u32 pos3 = 0, pos4 = 0;
        bool zero_sub = false, open0 = false;
        for (u32 e = 0; e < 6; e++) {
            if (item[e] == 0xFFFF) continue;
            const Piece& q = piece(item[e]);
            // The bound keeps a category of 10 or more from writing past count.
            if (q.cat < 10) count[q.cat]++;
            if (q.cat != 5) pos3 += pos[e] == 3, pos4 += pos[e] == 4;
            zero_sub |= q.sub == 0;
            open0 |= (q.cat == 5 && pos[e] == 0) || item[e] == 612;
        }
        const Piece& n = piece(it);
        // Categories 0 and 1 take side 0, category 4 takes side 1 and the others have none. code()
        // uses it to tell apart positions 3 and 4 and the paired part kinds.
        s32 side = n.cat <= 1 ? 0 : n.cat == 4 ? 1 : -1;
        auto skipped = [&](u16 placed) { return side == -1 && n.cat == 3 && piece(placed).cat == 3; };
        for (u32 e = 0; e < 6; e++)
            if (item[e] != 0xFFFF && !skipped(item[e]))
                if (s32 k = spc(n.bits, item[e], pos[e], item[e], side); k >= 0) return k;
        // Places in the parts array, not kinds. If places 0 and 6 both hit, place 6 gives the
        // answer.
        static constexpr u32 order[10] = {6, 7, 8, 9, 1, 2, 3, 4, 5, 0};
        for (u32 i : order) {
            u16 p = parts[i];
            if (p == 0xFFFF) continue;
            u8 kind = part_kind[items[p].index];
            if (side == -1 && n.cat == 3 && (kind == 2 || kind == 3)) continue;
            if (s32 k = spc(n.bits, p, 0xFFFF, p, side); k >= 0) return k;
        }
        // The reverse of the first pass: each placed piece's own bits select the lists, and the
        // new item is searched for in them.
        for (u32 e = 0; e < 6; e++)
            if (item[e] != 0xFFFF && !skipped(item[e]))
                if (s32 k = spc(piece(item[e]).bits, item[e], pos[e], it, side); k >= 0) return k;
        for (u32 e = 0; e < 6; e++)
            if (item[e] != 0xFFFF)
                if (s32 k = cat_rule(n.bits, n.cat, item[e], pos[e]); k >= 0) return k;
        for (u32 e = 0; e < 6; e++)
            if (item[e] != 0xFFFF) {
                const Piece& q = piece(item[e]);
                if (s32 k = cat_rev(n.cat, q.bits, q.cat, pos[e]); k >= 0) return k;
            }
        // Reached only when no list or category rule refused the piece. The benched piece is of
        // category 1 and one such piece is placed, so count[1] is 1, below the limit of 2, and the
        // answer is -1.
        switch (n.cat) {
        case 0: return count[0] >= 1 && !zero_sub && !open0 ? 2 : -1;
        case 1: return count[1] >= 2 ? 3 : -1;
        case 2: return count[2] >= 1 ? 4 : -1;
        case 3: return pos3 + pos4 >= 2 ? 5 : -1;
        case 4: return pos4 != 0 || count[4] != 0 ? 6 : -1;
        default: return -1;
        }
    }
};

void BM_QueryEquipment(benchmark::State& state) {
    auto m = std::make_unique<QueryMachine>();
    m->init();
    // After SkipWithError the timing loop runs no iterations, so control still reaches done() and
    // the fixture is taken down.
    if (!m->error.empty()) state.SkipWithError(m->error.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(m->query());
    if (m->error.empty() && m->logged()) state.SkipWithError("a timed query reached a fake");
    m->done();
}
BENCHMARK(BM_QueryEquipment)->Unit(benchmark::kMicrosecond);

void BM_HostQueryEquipment(benchmark::State& state) {
    auto m = std::make_unique<QueryMachine>();
    m->init();
    if (!m->error.empty()) state.SkipWithError(m->error.c_str());
    auto h = std::make_unique<HostQuery>();
    h->read(m->context(), m->lists(), GlbVrekRec::at(QueryMachine::CHARA));
    // Both answers are compared before timing and before done(), because the guest's query needs
    // the live machine.
    if (m->error.empty() && h->query(QueryMachine::NEW_ITEM) != m->query()) state.SkipWithError("the host answers otherwise");
    m->done();
    const HostQuery& q = *h;
    u16 it = QueryMachine::NEW_ITEM;
    for (auto _ : state) {
        // Makes the compiler treat the item number as changed on each pass, so it cannot compute
        // the answer once and reuse it.
        benchmark::DoNotOptimize(it);
        benchmark::DoNotOptimize(q.query(it));
    }
}
BENCHMARK(BM_HostQueryEquipment)->Unit(benchmark::kMicrosecond);
// goal: BM_QueryEquipment within 3x of BM_HostQueryEquipment

}  // namespace
