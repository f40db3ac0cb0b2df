// The town's rules and the hangar's set-up against plain host code in the
// same run.
//
// TopMenuSelectChk: TownNaibu_TopMenuSelectChk for a shop (kind 1) over all
// 983 item numbers: every item is held in as many copies as are in use, so
// the scan runs to its end, asking the count of the copies in use of each
// item outside the two ranges the shops never buy. The count is a stand-in
// that reads a table of guest bytes. Against a plain C++ loop doing the
// same scan on host copies of the counts, reading each count in place. The two sides' masks are compared before timing, on this
// inventory and on one with a spare copy of the last item.
//
// ItemList_Refresh: the item list's sell list rebuilt in place over a full
// party and stock: 45 stocked units (two of them with a body never bought
// back) and all 983 items owned, each with spare pieces beside those fitted
// on the five party units (equipment in their six slots, parts in their
// ten entries) and on the stocked units, so that every item takes a row
// (1028 in all) after the count of its pieces in use. The town's prices and
// that count are the game's own. Against a plain C++ loop building the same
// rows and spare counts from host copies of the records. The two sides'
// rows are compared before timing.
//
// AutoSetParts: MNMF_AutoSetParts for character 0 on a full inventory (all
// 983 entries held, 412 of them unit parts of kinds 0-12 with one to three
// copies each), five party members and 45 stocked units whose part words
// hold those parts, so that every candidate's spare-copy count scans the
// party's and the stock's part words. The part check refuses every
// seventh item; the change writes the slot's part word. Against a plain
// C++ loop doing the same release, emptying, two passes and copy counts
// on host copies of the records. The unit's part words the two sides end
// with are compared before timing.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "game/fmap/map_states/hangar_fixture.h"
#include "game/tmap/lists/item_list_fixture.h"
#include "game/main/core/glb_data.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {

constexpr u32 PART_ITEMS = 412, STOCK = 45, PARTY = 5, SLOTS = 9;
constexpr u16 NONE = 0xFFFF;

u32 word_of_slot(u32 slot) { return slot < 4 ? 6 + slot : slot - 3; }
bool refused(u32 item) { return item % 7 == 0; }

// The records both sides start from.
struct TownData {
    std::vector<u16> inventory = std::vector<u16>(GLB_ITEMS);
    std::vector<u8> count = std::vector<u8>(GLB_ITEMS);
    std::vector<u8> kind = std::vector<u8>(PART_ITEMS);
    std::vector<std::array<s16, 5>> values = std::vector<std::array<s16, 5>>(PART_ITEMS);
    std::vector<s8> charge = std::vector<s8>(PART_ITEMS);
    std::vector<s32> price = std::vector<s32>(GLB_ITEMS);
    std::array<std::array<u16, 10>, PARTY> party{};
    std::array<std::array<u16, 10>, STOCK> stock{};
    TownData() {
        std::mt19937 rng(59);
        for (u32 i = 0; i < GLB_ITEMS; i++) inventory[i] = (u16)((i * 389) % GLB_ITEMS), count[i] = (u8)(1 + rng() % 3);
        for (u32 p = 0; p < PART_ITEMS; p++) {
            kind[p] = (u8)(rng() % 13);
            for (s16& v : values[p]) v = (s16)(rng() % 200 - 50);
            charge[p] = (s8)(rng() % 7 - 3);
        }
        for (s32& v : price) v = (s32)(rng() % 5) * 100;
        for (auto& u : party)
            for (u16& k : u) k = (u16)(rng() % PART_ITEMS);
        for (auto& u : stock)
            for (u16& k : u) k = (u16)(rng() % PART_ITEMS);
    }
};

class AutoSetMachine : public HangarFixture {
public:
    void TestBody() override {}
    void init(const TownData& d) {
        SetUp();
        const MapStateLayout& L = M;
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            held(i, d.inventory[i], d.count[d.inventory[i]]);
            u32 rec = GlbItemRec::at(i);
            GlbItemRec::itemClass.set(c, rec, i < PART_ITEMS ? 2 : 0);
            GlbItemRec::index.set(c, rec, (u16)(i < PART_ITEMS ? i : 0));
            GlbItemRec::price.set(c, rec, d.price[i]);
        }
        for (u32 p = 0; p < PART_ITEMS; p++) {
            u32 r = GlbPartsRec::at(p);
            GlbPartsRec::kind.set(c, r, d.kind[p]);
            GlbPartsRec::hp.set(c, r, d.values[p][0]);
            GlbPartsRec::melee.set(c, r, d.values[p][1]);
            GlbPartsRec::shooting.set(c, r, d.values[p][2]);
            GlbPartsRec::armour.set(c, r, d.values[p][3]);
            GlbPartsRec::speed.set(c, r, d.values[p][4]);
            GlbPartsRec::charge.set(c, r, (u8)d.charge[p]);
        }
        for (u32 m = 0; m < PARTY; m++) {
            member(m, m, m);
            for (u32 k = 0; k < 10; k++) wr16(c, parts_at((s32)m) + 2 * k, d.party[m][k]);
        }
        for (u32 s = 0; s < STOCK; s++)
            for (u32 k = 0; k < 10; k++) wr16(c, parts_at(~(s32)s) + 2 * k, d.stock[s][k]);
        fake(at_in(L, L.MNMF_PartsHenko), [](EeCtx* c) {
            wr16(c, parts_at((s32)arg(c, 1)) + 2 * word_of_slot(arg(c, 2)), (u16)arg(c, 3));
            ret(c, -1);
        });
        fake(at_in(L, L.MNMF_PartsHenkoChk), [](EeCtx* c) { ret(c, refused(arg(c, 2)) ? 25 : -1); });
        fake(at_in(L, L.MNMF_GetCharaSlot), [](EeCtx* c) { ret(c, 0); });
        on(L, L.hangar_VREKDispWindow_Refresh_jal);
        hook(L, L.MNMF_AutoSetParts_SobiRelease_jal);
        state_table(L, L.MNMF_AutoSetParts_table,
                    {&L.MNMF_AutoSetParts_280, &L.MNMF_AutoSetParts_288, &L.MNMF_AutoSetParts_290,
                     &L.MNMF_AutoSetParts_298, &L.MNMF_AutoSetParts_2a0});
        work = menu_work();
    }
    void run() {
        call(c, 0, at_in(M, M.MNMF_AutoSetParts), work);
        calls.clear();
    }
    std::array<u16, 10> result() {
        std::array<u16, 10> v{};
        for (u32 k = 0; k < 10; k++) v[k] = word(0, k);
        return v;
    }
    void done() { TearDown(); }
    u32 work = 0;
};

// The same set-up on host copies of the records.
struct HostAutoSet {
    TownData d;
    std::array<std::array<u16, 10>, PARTY> party = d.party;

    s32 sum(u32 p) const {
        s32 s = 0;
        for (s16 v : d.values[p]) s += v;
        return s;
    }
    u32 in_use(u32 item) const {
        u32 n = 0;
        for (const auto& u : party)
            for (u16 k : u) n += k == item;
        for (const auto& u : d.stock)
            if (u[0] != NONE)
                for (u16 k : u) n += k == item;
        return n;
    }
    bool spare(u32 item) const { return (s32)in_use(item) < (s32)(s8)d.count[item]; }
    void run() {
        auto& u = party[0];
        for (u32 s = SLOTS; s-- > 0;) u[word_of_slot(s)] = NONE;
        struct Best {
            s32 score = (s32)0x80000000;
            u32 item = NONE, slot = 0;
            s32 price = 0;
        } best[6];
        static const u32 slot_of[] = {8, 6, 7, 4, 5};
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            u32 item = d.inventory[i];
            if (item >= PART_ITEMS) continue;
            u32 k = d.kind[item];
            if (k < 1 || k > 5) continue;
            s32 score = sum(item);
            Best& b = best[k];
            if (score < b.score || (score == b.score && b.price >= d.price[item])) continue;
            if (!spare(item)) continue;
            b = {score, item, slot_of[k - 1], d.price[item]};
        }
        for (u32 k = 1; k <= 5; k++)
            if (best[k].item != NONE) u[word_of_slot(best[k].slot)] = (u16)best[k].item;
        for (u32 slot = 0; slot < 4; slot++) {
            s32 top = (s32)0x80000000;
            for (u32 i = 0; i < GLB_ITEMS; i++) {
                u32 item = d.inventory[i];
                if (item >= PART_ITEMS || d.kind[item] <= 5 || !spare(item)) continue;
                s32 score = sum(item) + 50 * d.charge[item];
                if (score <= top || refused(item)) continue;
                u[word_of_slot(slot)] = (u16)item;
                top = score;
            }
        }
    }
};

void BM_MNMF_AutoSetParts(benchmark::State& state) {
    auto m = std::make_unique<AutoSetMachine>();
    TownData d;
    m->init(d);
    HostAutoSet host;
    m->run();
    host.run();
    if (m->result() != host.party[0]) state.SkipWithError("the host set-up chooses other parts");
    for (auto _ : state) m->run();
    m->done();
}
BENCHMARK(BM_MNMF_AutoSetParts)->Unit(benchmark::kMicrosecond);

void BM_HostAutoSetParts(benchmark::State& state) {
    HostAutoSet host;
    for (auto _ : state) {
        host.run();
        benchmark::DoNotOptimize(host.party[0].data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostAutoSetParts)->Unit(benchmark::kMicrosecond);
// Measured 1.15x (1.04-1.58x in seven pinned runs, busy machine).
// goal: BM_MNMF_AutoSetParts within 3x of BM_HostAutoSetParts

}  // namespace

namespace {

constexpr u32 SHOWN = 0x1ECA000, ENABLED = 0x1ECA004, IN_USE = 0x1ECB000, IN_USE_FN = 0x1ECC000;

void in_use(EeCtx* c) { ret(c, rd8(c, IN_USE + arg(c, 0))); }

// Held and in-use counts: the same for every item.
std::vector<u8> counts() {
    std::vector<u8> v(GLB_ITEMS);
    for (u32 i = 0; i < GLB_ITEMS; i++) v[i] = (u8)(i * 7 % 100);
    return v;
}

class SelectMachine : public TownFixture {
public:
    void TestBody() override {}
    void init(const std::vector<u8>& held, const std::vector<u8>& used) {
        SetUp();
        jump_table(T, T.TopMenuSelectTable_hi,
                   {&T.TownNaibu_TopMenuSelectChk_70, &T.TownNaibu_TopMenuSelectChk_1a4,
                    &T.TownNaibu_TopMenuSelectChk_210, &T.TownNaibu_TopMenuSelectChk_298,
                    &T.TownNaibu_TopMenuSelectChk_6ac, &T.TownNaibu_TopMenuSelectChk_600});
        // The count stands in a module of its own, unlogged.
        FakeModule& count = fake_module("in use", 0x100, {{0, SIZE_UNKNOWN, in_use, "sobiChuItemCnt"}});
        load_module(count, IN_USE_FN);
        tmap_town.sobiChuItemCnt.off = IN_USE_FN - TMAP_BASE;
        set(held, used);
    }
    void set(const std::vector<u8>& held, const std::vector<u8>& used) {
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryNum.set(c, i, held[i]), wr8(c, IN_USE + i, used[i]);
    }
    u32 select() {
        run_in(T, T.TownNaibu_TopMenuSelectChk, {1, 0, SHOWN, ENABLED});
        calls.clear();
        return rd8(c, SHOWN) << 8 | rd8(c, ENABLED);
    }
    void done() { TearDown(); }
};

// The same scan on host bytes, each item's count in use read from them
// through a plain function the loop may inline.
s32 host_in_use(const std::vector<u8>& used, u32 item) { return used[item]; }

struct HostSelect {
    std::vector<u8> held, used;
    u32 select() const {
        u32 shown = 0x07, enabled = 0x05;
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            if ((i >= 268 && i <= 350) || (i >= 573 && i <= 851)) continue;
            if ((s8)held[i] != host_in_use(used, i)) {
                enabled |= 0x02;
                break;
            }
        }
        return shown << 8 | enabled;
    }
};

bool sides_agree(SelectMachine& m, HostSelect& host) {
    if (m.select() != host.select() || host.select() != 0x0705) return false;
    std::vector<u8> spare = host.held;
    spare[GLB_ITEMS - 1]++;
    m.set(spare, host.used);
    HostSelect other{spare, host.used};
    bool agree = m.select() == other.select() && other.select() == 0x0707;
    m.set(host.held, host.used);
    return agree;
}

void BM_TownNaibu_TopMenuSelectChk(benchmark::State& state) {
    auto m = std::make_unique<SelectMachine>();
    HostSelect host{counts(), counts()};
    m->init(host.held, host.used);
    if (!sides_agree(*m, host)) state.SkipWithError("the host scan gives other masks");
    for (auto _ : state) benchmark::DoNotOptimize(m->select());
    m->done();
}
BENCHMARK(BM_TownNaibu_TopMenuSelectChk)->Unit(benchmark::kMicrosecond);

void BM_HostTopMenuSelectChk(benchmark::State& state) {
    HostSelect host{counts(), counts()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(host.held.data());
        benchmark::DoNotOptimize(host.select());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostTopMenuSelectChk)->Unit(benchmark::kMicrosecond);
// Measured 2.28x (1.48-2.77x in seven pinned runs, busy machine), each count in use read in place
// (1.02 us); 1.45x while the plain loop called a function for it (1.93 us).
// goal: BM_TownNaibu_TopMenuSelectChk within 3x of BM_HostTopMenuSelectChk

}  // namespace

namespace {

constexpr u32 EQUIP_ITEMS = 440, FIRST_EQUIP = PART_ITEMS, MEMBERS = 5, ENTRIES = 6;

// The records both sides of the item list's benchmark start from.
struct SellData {
    std::vector<u8> cls = std::vector<u8>(GLB_ITEMS), extra = std::vector<u8>(GLB_ITEMS);
    std::vector<u16> index = std::vector<u16>(GLB_ITEMS);
    std::vector<s32> price = std::vector<s32>(GLB_ITEMS);
    std::array<std::array<u16, 10>, MEMBERS> parts{};
    std::array<std::array<u16, ENTRIES>, MEMBERS> equip{};
    std::array<std::array<u16, 10>, STOCK> stock{};
    SellData() {
        std::mt19937 rng(60);
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            cls[i] = i < PART_ITEMS ? 2 : i < FIRST_EQUIP + EQUIP_ITEMS ? 1 : 0;
            index[i] = (u16)(cls[i] == 2 ? i : cls[i] == 1 ? i - FIRST_EQUIP : 0);
            price[i] = rng() % 11 == 0 ? -1 : (s32)(rng() % 500) * 10;
            extra[i] = (u8)(1 + rng() % 3);
        }
        for (auto& u : parts)
            for (u16& k : u) k = (u16)(rng() % PART_ITEMS);
        for (auto& u : equip)
            for (u16& k : u) k = (u16)(FIRST_EQUIP + rng() % EQUIP_ITEMS);
        for (u32 s = 0; s < STOCK; s++)
            for (u16& k : stock[s]) k = (u16)(rng() % PART_ITEMS);
        stock[7][0] = 4, stock[30][0] = 17;
        for (u32 s = 0; s < STOCK; s++)
            if (price[stock[s][0]] < 0) price[stock[s][0]] = 100;
    }
    // The pieces of an item fitted on the party's units and in the stock.
    u32 in_use(u32 i) const {
        u32 n = 0;
        if (cls[i] == 1) {
            for (const auto& u : equip)
                for (u16 k : u) n += k == i;
        } else if (cls[i] == 2) {
            for (const auto& u : parts)
                for (u16 k : u) n += k == index[i];
            for (const auto& u : stock)
                if (u[0] != NONE)
                    for (u16 k : u) n += k == index[i];
        }
        return n;
    }
};

class SellListMachine : public ItemListFixture {
public:
    void TestBody() override {}
    void init(const SellData& d) {
        SetUp();
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            item(i, d.cls[i], d.index[i], d.price[i]);
            own(i, (u8)(d.in_use(i) + d.extra[i]));
        }
        for (u32 m = 0; m < MEMBERS; m++) {
            member(m, (u8)m);
            for (u32 k = 0; k < 10; k++) GlbVrekRec::parts.set(c, GlbVrekRec::at(m), k, d.parts[m][k]);
            for (u32 e = 0; e < ENTRIES; e++) fit(m, e, d.equip[m][e]);
        }
        for (u32 s = 0; s < STOCK; s++)
            for (u32 k = 0; k < 10; k++) GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(s), k, d.stock[s][k]);
        GlbMoney.set(c, 5000);
        open(1, 0);
        calls.clear();
    }
    s32 refresh() {
        s32 n = call<s32>(c, 0, at(T.ItemList_Refresh));
        calls.clear();
        return n;
    }
    std::vector<ItemListRow> rows_now() const { return list(); }
    void done() { TearDown(); }
};

// The same rows from host copies of the records.
struct HostSellList {
    SellData d;
    std::vector<u8> owned = std::vector<u8>(GLB_ITEMS);
    std::vector<ItemListRow> rows;
    s32 money = 5000;
    HostSellList() {
        for (u32 i = 0; i < GLB_ITEMS; i++) owned[i] = (u8)(d.in_use(i) + d.extra[i]);
        rows.reserve(item_list::ROWS_MAX);
    }
    s32 unit_price(u32 s) const {
        s32 p = d.price[d.stock[s][0]];
        if (p < 0) return -1;
        s32 t = p + 3 * (p / 40);
        return 3 * t / 4;
    }
    void run() {
        rows.clear();
        for (u32 s = 0; s < STOCK; s++) {
            u16 body = d.stock[s][0];
            if (body == NONE) continue;
            u16 item = NONE;
            for (u32 i = 0; i < GLB_ITEMS; i++)
                if (d.cls[i] == 2 && d.index[i] == body) {
                    item = (u16)i;
                    break;
                }
            bool kept = body == 4 || body == 17;
            rows.push_back({item, (s8)s, kept ? -1 : unit_price(s), (u8)kept});
        }
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            s32 have = (s8)owned[i];
            if (have == 0 || have - (s32)d.in_use(i) <= 0) continue;
            bool refused = d.price[i] == -1 || money >= 999999;
            rows.push_back({(u16)i, -1, refused ? -1 : d.price[i] / 2, (u8)refused});
        }
    }
};

void BM_ItemList_Refresh(benchmark::State& state) {
    auto m = std::make_unique<SellListMachine>();
    HostSellList host;
    m->init(host.d);
    host.run();
    if (m->refresh() != (s32)item_list::ROWS_MAX || m->rows_now() != host.rows)
        state.SkipWithError("the host loop builds other rows");
    for (auto _ : state) benchmark::DoNotOptimize(m->refresh());
    m->done();
}
BENCHMARK(BM_ItemList_Refresh)->Unit(benchmark::kMicrosecond);

void BM_HostItemListRefresh(benchmark::State& state) {
    HostSellList host;
    for (auto _ : state) {
        host.run();
        benchmark::DoNotOptimize(host.rows.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostItemListRefresh)->Unit(benchmark::kMicrosecond);
// Measured 1.23x (1.05-1.53x in seven pinned runs, busy machine).
// goal: BM_ItemList_Refresh within 3x of BM_HostItemListRefresh

}  // namespace
