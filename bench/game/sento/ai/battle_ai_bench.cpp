// The enemy AI's first pass against plain host code in the same run.
//
// BLGF_BattleLogic: one whole pass over the tests' road battle (three party
// units, five enemies), every enemy with full candidate lists: six weapons
// its gauge pays for, 28 learned techniques and 14 charge attacks, all of
// them usable. The pass evaluates both sides, builds, sorts and shuffles
// every enemy's weapon, technique and charge-attack lists, runs each
// enemy's pattern list and writes the five turn commands. It is called at
// its address in the battle image, on the same seed each time.
//
// Against a plain C++ loop building the same 5 x 29 lists on host arrays
// from host copies of the records, with the same insertion sort and the
// same shuffles drawn from a host copy of the game's generator (the same
// number of draws). Before timing, the host lists are compared item by
// item with the lists the pass left in its work area.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/sento_ai_road_fixture.h"

namespace {

constexpr u32 SEED_DRAW = 0x2468ACE1;
constexpr s8 FULL_GAUGE = 4;  // pays for every weapon and charge attack of the battle

// ---- the host side ------------------------------------------------------------

// One list as the pass lays it out: its item ids in order.
struct HostList {
    u32 n = 0;
    std::array<u16, 14> id{};
    std::array<s8, 14> key{};
};
struct HostEnemy {
    std::array<HostList, 2> weapons;
    std::array<HostList, 16> techs;
    std::array<HostList, 11> charges;
};

// The records the list builders read, copied out of guest memory once.
struct HostData {
    struct Enemy {
        s8 gauge;
        std::array<u16, 6> weapons;
        std::array<u16, 28> techs;
        std::array<u16, 14> charges;
    };
    std::array<Enemy, 5> enemies{};
    std::array<s8, 37> weapon_class{};    // 0 melee, 1 shooting, -1 none
    std::array<u8, 440> weapon_need{}, weapon_kind{};
    std::array<u16, 983> weapon_index{};  // item -> equipment record
    std::array<s8, 70> tech_group{};
    std::array<u8, 70> tech_cost{};
    std::array<s8, 111> charge_group{};
    std::array<u8, 111> charge_cost{};
    u32 seed = 0;
};

// The game's generator and the AI's draw of low..high.
struct HostRand {
    u32 seed;
    s32 draw(s32 low, s32 high) {
        if (low >= high) return low;
        seed = seed * 69069u + 1;
        return low + (s32)((seed >> 1) % (u32)(high - low + 1));
    }
};

enum class Shuffle { none, leading_run, whole };

// Descending insertion sort on the keys (equal keys end reversed), then
// the shuffle of the leading run or of the whole list.
void order(HostList& l, Shuffle how, HostRand& rnd) {
    s32 n = (s32)l.n;
    for (s32 i = 1; i < n; i++) {
        s8 k = l.key[i];
        u16 v = l.id[i];
        s32 j = i - 1;
        for (; j >= 0 && !(l.key[j] > k); j--) l.key[j + 1] = l.key[j], l.id[j + 1] = l.id[j];
        l.key[j + 1] = k, l.id[j + 1] = v;
    }
    s32 count = how == Shuffle::whole ? n : 0;
    if (how == Shuffle::leading_run && n > 0)
        for (count = 1; count < n && l.key[count] == l.key[0]; count++) {}
    for (s32 pos = 0; pos < count; pos++) {
        s32 r = rnd.draw(0, count - 1);
        std::swap(l.id[pos], l.id[r]);
        std::swap(l.key[pos], l.key[r]);
    }
}

void add(HostList& l, u16 id, s8 key, u32 room) {
    if (l.n >= room) return;
    l.id[l.n] = id, l.key[l.n] = key, l.n++;
}

struct HostLists {
    const HostData& d;
    std::array<HostEnemy, 5> out{};
    explicit HostLists(const HostData& data) : d(data) {}
    void run() {
        HostRand rnd{d.seed};
        for (u32 e = 0; e < 5; e++) {
            const HostData::Enemy& x = d.enemies[e];
            HostEnemy& h = out[e];
            h = HostEnemy{};
            for (u16 item : x.weapons) {
                if (item == 0xFFFF) continue;
                u16 q = d.weapon_index[item];
                s8 cls = d.weapon_class[d.weapon_kind[q]];
                if (cls < 0 || x.gauge < (s8)d.weapon_need[q]) continue;
                add(h.weapons[(u32)cls], item, (s8)d.weapon_need[q], 6);
            }
            for (HostList& l : h.weapons)
                if (l.n) order(l, Shuffle::leading_run, rnd);
            for (u16 t : x.techs) {
                if (t == 0xFFFF || d.tech_group[t] < 0) continue;
                add(h.techs[(u32)d.tech_group[t]], t, (s8)d.tech_cost[t], 8);
            }
            for (u32 g = 0; g < 16; g++)
                if (h.techs[g].n) order(h.techs[g], g >= 9 && g <= 13 ? Shuffle::none : Shuffle::whole, rnd);
            for (u16 a : x.charges) {
                if (a == 0xFFFF || d.charge_group[a] < 0 || x.gauge < (s8)d.charge_cost[a]) continue;
                add(h.charges[(u32)d.charge_group[a]], a, (s8)d.charge_cost[a], 14);
            }
            for (HostList& l : h.charges)
                if (l.n) order(l, Shuffle::leading_run, rnd);
        }
    }
};

// ---- the guest side -------------------------------------------------------------

class PassMachine : public AiRoadBench {
public:
    void TestBody() override {}
    u32 records = 0, classes = 0;
    void init() {
        SetUp();
        road_battle();
        for (u32 e = 0; e < ENEMIES; e++) GlbEnemySlotRec::charge.set(c, GlbEnemySlotRec::at(e), FULL_GAUGE);
        records = scratch(ENEMIES * SentoCommandRec::SIZE);
        classes = scratch(8);
    }
    // A call at the function's address, as the battle's main flow makes it.
    s32 run() {
        seed_draw(SEED_DRAW);
        s32 n = call<s32>(c, 0, fn(S.BLGF_BattleLogic), records, classes);
        calls.clear();
        return n;
    }
    void done() { TearDown(); }
    // The enemy evaluation alone, over an area of its own cleared with the
    // game's memset as the pass clears its block.
    u32 area = 0;
    void eval_area() {
        area = scratch(BlgfWork::SIZE);
        st<u32>(c, at(S.BlgfWorkPtr), area);
    }
    void eval() {
        call(c, 0, 0x26D084, area, 0u, BlgfWork::SIZE);
        seed_draw(SEED_DRAW);
        call(c, 0, fn(S.BLGF_EvalTeki));
        calls.clear();
    }

    // The host copy of what the list builders read; the generator's seed
    // as the pass starts.
    HostData host_data() {
        HostData d;
        seed_draw(SEED_DRAW);
        d.seed = rd32(c, RND_SEED);
        for (u32 e = 0; e < ENEMIES; e++) {
            HostData::Enemy& x = d.enemies[e];
            u32 kind = GlbEnemyKindRec::at(GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(e)));
            u32 v = GlbEnemyVrekRec::at(GlbEnemyKindRec::vrekNo.get(c, kind));
            u32 p = GlbEnemyPilotRec::at(GlbEnemyKindRec::pilotNo.get(c, kind));
            x.gauge = GlbEnemySlotRec::charge.get(c, GlbEnemySlotRec::at(e));
            for (u32 k = 0; k < 6; k++) x.weapons[k] = GlbEquipEntry::item.get(c, GlbEquipEntry::at(v + GlbEnemyVrekRec::equip, k));
            for (u32 k = 0; k < 28; k++) x.techs[k] = GlbEnemyPilotRec::techs.get(c, p, k);
            for (u32 k = 0; k < 14; k++) x.charges[k] = GlbEnemyPilotRec::charges.get(c, p, k);
        }
        for (u32 k = 0; k < 37; k++) d.weapon_class[k] = (s8)call<s32>(c, 0, fn(S.BLGF_QueryWeapon), k);
        for (u32 i = 0; i < 983; i++) d.weapon_index[i] = GlbItemRec::index.get(c, GlbItemRec::at(i));
        for (u32 q = 0; q < 440; q++) {
            d.weapon_need[q] = GlbEquipRec::chargeNeed.get(c, GlbEquipRec::at(q));
            d.weapon_kind[q] = GlbEquipRec::category.get(c, GlbEquipRec::at(q));
        }
        GuestFrame f(c, 8);
        for (u32 t = 0; t < 70; t++) {
            d.tech_group[t] = (s8)call<s32>(c, 0, fn(S.BLGF_QueryTechnicGroup), t, f.addr(0));
            d.tech_cost[t] = GlbTechRec::tpCost.get(c, GlbTechRec::at(t));
        }
        for (u32 a = 0; a < 111; a++) {
            s32 g = call<s32>(c, 0, fn(S.BLGF_QueryChargeGroup), a, f.addr(0), f.addr(4));
            d.charge_group[a] = (s8)(g > 10 ? -1 : g);
            d.charge_cost[a] = GlbChargeRec::cost.get(c, GlbChargeRec::at(a));
        }
        calls.clear();
        return d;
    }
    // The lists the last pass left in its (released) work area.
    std::array<HostEnemy, 5> lists() {
        std::array<HostEnemy, 5> out{};
        u32 w = blgf::work(c, S);
        auto read = [&](HostList& l, u32 list, u32 item_bytes, u32 room) {
            l.n = std::min<u32>((u32)ld<s32>(c, list), room);
            for (u32 k = 0; k < l.n; k++) {
                l.id[k] = ld<u16>(c, list + 4 + item_bytes * k);
                l.key[k] = ld<s8>(c, list + 6 + item_bytes * k);
            }
        };
        for (u32 i = 0; i < BlgfWork::entryCount.get(c, w); i++) {
            u32 e = BlgfWork::entry(w, i);
            HostEnemy& h = out[BlgfLogicData::slot.get(c, e)];
            for (u32 l = 0; l < 2; l++) read(h.weapons[l], BlgfLogicData::weapons(e, l), BlgfWeaponList::ITEM, 6);
            for (u32 g = 0; g < 16; g++) read(h.techs[g], BlgfLogicData::techs(e, g), BlgfTechList::ITEM, 8);
            for (u32 g = 0; g < 11; g++) read(h.charges[g], BlgfLogicData::charges(e, g), BlgfChargeList::ITEM, 14);
        }
        return out;
    }
};

// The first difference between two sets of lists, or "" when they agree;
// the item count of the pass's lists goes to `items`.
std::string compare(const std::array<HostEnemy, 5>& g, const std::array<HostEnemy, 5>& h, u32& items) {
    items = 0;
    auto same = [&](const HostList& a, const HostList& b, const char* what, u32 e, u32 l) -> std::string {
        items += a.n;
        bool eq = a.n == b.n;
        for (u32 k = 0; eq && k < a.n; k++) eq = a.id[k] == b.id[k];
        if (eq) return "";
        return std::string("enemy ") + std::to_string(e) + " " + what + " list " + std::to_string(l) + ": " +
               std::to_string(a.n) + " items in the pass, " + std::to_string(b.n) + " on the host";
    };
    std::string bad;
    for (u32 e = 0; e < 5; e++) {
        for (u32 l = 0; l < 2; l++)
            if (std::string s = same(g[e].weapons[l], h[e].weapons[l], "weapon", e, l); bad.empty()) bad = s;
        for (u32 l = 0; l < 16; l++)
            if (std::string s = same(g[e].techs[l], h[e].techs[l], "technique", e, l); bad.empty()) bad = s;
        for (u32 l = 0; l < 11; l++)
            if (std::string s = same(g[e].charges[l], h[e].charges[l], "charge", e, l); bad.empty()) bad = s;
    }
    return bad;
}

void BM_BLGF_BattleLogic(benchmark::State& state) {
    auto m = std::make_unique<PassMachine>();
    m->init();
    HostData d = m->host_data();
    HostLists host(d);
    if (m->run() != 5) state.SkipWithError("the pass does not make five entries");
    host.run();
    u32 items = 0;
    if (std::string bad = compare(m->lists(), host.out, items); !bad.empty()) state.SkipWithError(bad.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(m->run());
    state.counters["list items"] = items;
    m->done();
}
BENCHMARK(BM_BLGF_BattleLogic)->Unit(benchmark::kMicrosecond);

// The pass's enemy evaluation alone (BLGF_EvalTeki over a cleared work
// area): the five entries with their lists, the part of the pass that the
// plain loop below does on host arrays.
void BM_BLGF_EvalTeki(benchmark::State& state) {
    auto m = std::make_unique<PassMachine>();
    m->init();
    m->eval_area();
    for (auto _ : state) m->eval();
    m->done();
}
BENCHMARK(BM_BLGF_EvalTeki)->Unit(benchmark::kMicrosecond);

void BM_HostBattleLogicLists(benchmark::State& state) {
    auto m = std::make_unique<PassMachine>();
    m->init();
    HostData d = m->host_data();
    m->done();
    HostLists host(d);
    for (auto _ : state) {
        host.run();
        benchmark::DoNotOptimize(host.out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostBattleLogicLists)->Unit(benchmark::kMicrosecond);
// goal: BM_BLGF_BattleLogic within 3x of BM_HostBattleLogicLists

}  // namespace
