// The battle calculation's turn set-up and status word against plain host
// code in the same run.
//
// KekkaInit: SK_KekkaInit over the turn's result tables (8 main records, 8
// rows of 8 follow-up records), the per-turn bytes, the follow-up counts
// and the counter weapons; no unit has a special state to end, so each of
// the 132 state checks (12 per unit, the unit data's own) answers no. It is
// called at its address in the battle image. Against a plain C++ loop
// writing the same fields to a host copy of the tables. The two sides'
// bytes are compared before timing.
//
// JyotaiFlagMake: SK_JyotaiFlagMake for the eleven units (six party slots,
// five enemies), each with a mix of unit and pilot ailments and special
// abilities, asked of the unit data's own listings and ability test.
// Against a plain C++ loop doing the same listing and table ORs on host
// records. The two sides' words are compared before timing. The status
// word runs the unit data's bodies in place of their calls while the table
// holds the image's own: measured 3.2x (5.2x with the calls).
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "support/game/sento/sento_fixture.h"

namespace {

using K = SentoKekkaRec;
constexpr u32 CELLS = 11 * 12;

// ---- SK_KekkaInit ---------------------------------------------------------------

// The host copy: the two tables, then the bytes, counts and weapons.
struct HostKekka {
    std::vector<u8> main = std::vector<u8>(K::SIZE * SENTO_KEKKA_MAIN, 0xAB);
    std::vector<u8> follow = std::vector<u8>(K::SIZE * SENTO_KEKKA_FOLLOW, 0xAB);
    u8 cancel = 0xAB, charge = 0xAB;
    std::array<u8, 8> counts{};
    std::array<u16, 11> weapons{};

    template <class T>
    static void fill(u8* r, u32 off, u32 n, T v) {
        for (u32 k = 0; k < n; k++) std::memcpy(r + off + sizeof(T) * k, &v, sizeof(T));
    }
    static void reset(u8* r, bool is_main) {
        r[0] = 0xFF;
        fill<u8>(r, 1, 12, 0xFF);
        r[13] = 0;
        fill<u16>(r, 14, 2, 0);
        fill<u8>(r, 18, 11, 0);
        if (is_main) fill<u8>(r, 29, 11, 0xFF);
        r[40] = 0;
        fill<u32>(r, 44, 1, 0);
        fill<u16>(r, 48, 1, 0);
        r[50] = 0;
        fill<u32>(r, 52, 1, 0);
        fill<u16>(r, 56, 1, 0);
        r[104] = 0;
        fill<u8>(r, K::outcome, CELLS, 0xFF);
        fill<u8>(r, K::charge, CELLS, 0);
        fill<u32>(r, K::amount, CELLS, 0);
        fill<u16>(r, K::tp, CELLS, 0);
        fill<u8>(r, K::gauge, CELLS, 0);
        fill<u32>(r, K::hp, CELLS, 0);
        fill<u16>(r, K::tpAfter, CELLS, 0);
        fill<u32>(r, K::ailments, CELLS, 0);
        fill<u32>(r, K::cures, CELLS, 0);
    }
    void run() {
        cancel = 0, charge = 0;
        for (u32 i = 0; i < SENTO_KEKKA_MAIN; i++) {
            reset(main.data() + K::SIZE * i, true);
            for (u32 j = 0; j < SENTO_KEKKA_MAIN; j++) reset(follow.data() + K::SIZE * (8 * i + j), false);
        }
        for (u32 k = 8; k-- > 0;) counts[k] = 0;
        for (u16& w : weapons) w = 0xFFFF;
    }
};

class KekkaMachine : public SentoFixture {
public:
    void TestBody() override {}
    void init() {
        SetUp();
        for (u32 s = 0; s < 6; s++) party(s, s, (u8)s);
        for (u32 k = 0; k < K::SIZE * SENTO_KEKKA_MAIN; k++) wr8(c, at(S.SentoKekkaTbl) + k, 0xAB);
        for (u32 k = 0; k < K::SIZE * SENTO_KEKKA_FOLLOW; k++) wr8(c, at(S.SentoHangekiKekkaTbl) + k, 0xAB);
        wr8(c, at(S.SK_CancelEnemy), 0xAB), wr8(c, at(S.SK_ChargeEnemy), 0xAB);
        for (u32 k = 0; k < 8; k++) wr8(c, at(S.SentoHangekiCnt) + k, 0xAB);
        for (u32 u = 0; u < 11; u++) wr16(c, at(S.SK_CounterWeapon) + 2 * u, 0xABAB);
    }
    // The tables as the host copy lays them out.
    HostKekka snapshot() {
        HostKekka h;
        for (u32 k = 0; k < h.main.size(); k++) h.main[k] = rd8(c, at(S.SentoKekkaTbl) + k);
        for (u32 k = 0; k < h.follow.size(); k++) h.follow[k] = rd8(c, at(S.SentoHangekiKekkaTbl) + k);
        h.cancel = rd8(c, at(S.SK_CancelEnemy)), h.charge = rd8(c, at(S.SK_ChargeEnemy));
        for (u32 k = 0; k < 8; k++) h.counts[k] = rd8(c, at(S.SentoHangekiCnt) + k);
        for (u32 u = 0; u < 11; u++) h.weapons[u] = rd16(c, at(S.SK_CounterWeapon) + 2 * u);
        return h;
    }
    // A call at the function's address, as the turn's calculation makes it.
    void run() {
        call(c, 0, fn(S.SK_KekkaInit));
        calls.clear();
    }
    void done() { TearDown(); }
};

void BM_SK_KekkaInit(benchmark::State& state) {
    auto m = std::make_unique<KekkaMachine>();
    m->init();
    HostKekka host;
    m->run();
    host.run();
    HostKekka g = m->snapshot();
    if (g.main != host.main || g.follow != host.follow || g.cancel != host.cancel || g.charge != host.charge ||
        g.counts != host.counts || g.weapons != host.weapons)
        state.SkipWithError("the host reset writes other bytes");
    for (auto _ : state) m->run();
    m->done();
}
BENCHMARK(BM_SK_KekkaInit)->Unit(benchmark::kMicrosecond);

void BM_HostKekkaInit(benchmark::State& state) {
    HostKekka host;
    for (auto _ : state) {
        host.run();
        benchmark::DoNotOptimize(host.main.data());
        benchmark::DoNotOptimize(host.follow.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostKekkaInit)->Unit(benchmark::kMicrosecond);
// goal: BM_SK_KekkaInit within 2x of BM_HostKekkaInit

// ---- SK_JyotaiFlagMake --------------------------------------------------------------

// Each unit's Vrek and pilot ailment bits and ability word, and the two
// flag tables.
struct FlagData {
    std::array<u32, 11> vrek{}, ability{};
    std::array<u16, 11> pilot{};
    std::array<u32, 19> vrek_flags{};
    std::array<u32, 9> pilot_flags{};
    FlagData() {
        std::mt19937 rng(24);
        for (u32 u = 0; u < 11; u++) {
            vrek[u] = (u32)rng() & 0x7FFFF & (u32)rng();
            pilot[u] = (u16)((u32)rng() & 0x1FF & (u32)rng());
            ability[u] = (u32)rng();
        }
        for (u32& f : vrek_flags) f = 1u << (rng() % 32);
        for (u32& f : pilot_flags) f = 1u << (rng() % 32);
    }
};

// The listing of the unit data: ascending codes, at most `max` of them.
template <class F>
u32 list_codes(u32 bits, u32 codes, u32 max, F f) {
    u32 n = 0;
    for (u32 k = 0; k < codes && n < max; k++)
        if (bits & (1u << k)) f(k), n++;
    return n;
}

struct HostFlags {
    const FlagData& d;
    std::array<u32, 11> words{};
    explicit HostFlags(const FlagData& data) : d(data) {}
    void run() {
        for (u32 u = 0; u < 11; u++) {
            u32 w = 0;
            list_codes(d.vrek[u], 19, 6, [&](u32 k) { w |= d.vrek_flags[k]; });
            auto ability = [&](u32 a, u32 bit) {
                if ((d.ability[u] >> a) & 1) w |= bit;
            };
            ability(1, 0x08), ability(5, 0x20), ability(3, 0x10);
            list_codes(d.pilot[u], 9, 4, [&](u32 k) { w |= d.pilot_flags[k]; });
            ability(7, 0x20000000), ability(9, 0x10000000);
            words[u] = w;
        }
    }
};

class FlagMachine : public SentoFixture {
public:
    void TestBody() override {}
    void init(const FlagData& d) {
        SetUp();
        const SentoLayout& L = S;
        for (u32 s = 0; s < 6; s++) {
            party(s, s, (u8)s);
            GlbPartyMemberRec::vrekJyotai.set(c, GlbPartyMemberRec::at(s), d.vrek[s]);
            GlbPartyMemberRec::charJyotai.set(c, GlbPartyMemberRec::at(s), d.pilot[s]);
            GlbVrekRec::abilities.set(c, GlbVrekRec::at(s), d.ability[s]);
        }
        for (u32 e = 0; e < 5; e++) {
            enemy(e, (u16)e, 1000, (u16)e);
            GlbEnemySlotRec::vrekJyotai.set(c, GlbEnemySlotRec::at(e), d.vrek[6 + e]);
            GlbEnemySlotRec::charJyotai.set(c, GlbEnemySlotRec::at(e), d.pilot[6 + e]);
            GlbEnemyVrekRec::abilities.set(c, GlbEnemyVrekRec::at(e), d.ability[6 + e]);
        }
        for (u32 k = 0; k < 19; k++) wr32(c, at(L.SK_VrekJyotaiFlagTbl) + 4 * k, d.vrek_flags[k]);
        for (u32 k = 0; k < 9; k++) wr32(c, at(L.SK_CharJyotaiFlagTbl) + 4 * k, d.pilot_flags[k]);
    }
    std::array<u32, 11> words{};
    void run() {
        for (u32 u = 0; u < 11; u++) words[u] = call<u32>(c, 0, fn(S.SK_JyotaiFlagMake), u);
        calls.clear();
    }
    void done() { TearDown(); }
};

void BM_SK_JyotaiFlagMake(benchmark::State& state) {
    FlagData d;
    auto m = std::make_unique<FlagMachine>();
    m->init(d);
    HostFlags host(d);
    m->run();
    host.run();
    if (m->words != host.words) state.SkipWithError("the host words differ");
    for (auto _ : state) m->run();
    m->done();
}
BENCHMARK(BM_SK_JyotaiFlagMake)->Unit(benchmark::kMicrosecond);

void BM_HostJyotaiFlagMake(benchmark::State& state) {
    FlagData d;
    HostFlags host(d);
    for (auto _ : state) {
        host.run();
        benchmark::DoNotOptimize(host.words.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostJyotaiFlagMake)->Unit(benchmark::kMicrosecond);
// goal: BM_SK_JyotaiFlagMake within 3x of BM_HostJyotaiFlagMake

}  // namespace
