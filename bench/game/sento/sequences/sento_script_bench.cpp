// One frame of the charge sequence's script interpreter against a plain C++
// loop doing the same work, in the same run.
//
// Run:
//     ninja -C build sento_script_bench
//     bench/run.sh sento_script_bench     (five runs, the ratio against the goal)
//     build/bench/sento_script_bench      (one run)
// The goal (the line at the end): BM_SES_PlayChargeSeq within 3x of
// BM_HostChargeScript.
//
// BM_SES_PlayChargeSeq: one SES_PlayChargeSeq call (at its address in the
// battle image) on a charge record whose script is 200 `Wait` 0 commands
// and an `End`: the clock, then per command the random unit orders made
// anew (the units on the stage, 4 party units and 3 enemies, then 20
// counted swaps of two RND_Godo0 draws each on the game's generator: with
// the game's own RND_Godo0 at its address the draws run its body in place,
// seed, ra and v0 as the calls leave them), the opcode read, the dispatch
// through the command table (the 25 command words in the order of their
// code: Wait is opcode 23, End 24) and the Wait body storing 0.0 into the wait; then the frame end (no
// movement, no light fade, no motion watched) and the finish that End
// asks for. Each iteration puts the script pointer, the wait, the clock,
// the generator's seed and the engine's pool as End found them back before
// the call, so every timed call plays the same 201 commands with the same
// draws. The call reaches no logging fake of the fixture (checked).
//
// Against BM_HostChargeScript: a plain C++ loop over a host copy of the
// script, the presence bytes and the seed: the clock, then per command the
// same unit-order rebuild with its 20 swaps over the same generator (seed *
// 69069 + 1, index ((r >> 8) * 11) >> 24, a pair of one index twice not
// counted), the opcode read and a switch dispatch to a Wait that stores
// 0.0f. Before timing, one call runs on both: the seed after the draws,
// the script position, the wait, the clock and the end are compared, and
// the host's unit orders of every command are compared with the game's
// helper run on the same seed.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/sento/sequences/charge_commands.h"
#include "bench/common/sento_bench_setup.h"
#include "support/game/sento/sequences/sequence_fixture.h"

namespace {

constexpr u32 COMMANDS = 200, UNITS = SENTO_UNITS;
constexpr u8 WAIT = 23, END = 24, NONE = SEQ_NONE;
constexpr u32 SEED = 0x2468ACE1u;
// The units on the stage (presence bit 0 clear): party units 0-3, enemies 6-8.
constexpr std::array<u8, UNITS> PRESENCE{0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1};

// ---- the script on the host ------------------------------------------------------------

struct HostOrders {
    std::array<u8, UNITS> all{};
    std::array<u8, 6> friends{};
    std::array<u8, 5> enemies{};
};

struct HostScript {
    u32 seed = SEED;
    std::array<u8, UNITS> presence = PRESENCE;
    std::vector<u8> bytes;
    u32 pos = 0;
    float wait = 0.0f, clock = 0.0f, step = 1.0f;
    bool end = false;
    HostOrders orders;
    u32 draws = 0, unknown = 0;
    // Every command's orders while tracing (the check's call only).
    bool tracing = false;
    std::vector<HostOrders> trace;

    u32 draw() {
        seed = seed * 69069u + 1;
        draws++;
        return seed;
    }
    static u32 index(u32 r) { return ((r >> 8) * UNITS) >> 24; }
    void unit_orders() {
        HostOrders& o = orders;
        o.all.fill(NONE);
        u32 n = 0;
        for (u32 u = 0; u < UNITS; u++)
            if (!(presence[u] & 1)) o.all[n++] = (u8)u;
        for (u32 swaps = 0; swaps < 20;) {
            u32 i = index(draw()), j = index(draw());
            if (i == j) continue;
            std::swap(o.all[i], o.all[j]);
            swaps++;
        }
        o.friends.fill(NONE);
        o.enemies.fill(NONE);
        u32 f = 0, e = 0;
        for (u8 u : o.all) {
            if (u == NONE) continue;
            if (u < SENTO_ENEMY0) o.friends[f++] = u;
            else o.enemies[e++] = u;
        }
        if (tracing) trace.push_back(o);
    }
    void frame() {
        clock = fpu_add(clock, step);
        if (wait > 0.0f) wait = fpu_sub(wait, step);
        while (!(wait > 0.0f) && !end) {
            unit_orders();
            u8 op = bytes[pos++];
            switch (op) {
            case WAIT:
                wait = (float)bytes[pos++];
                break;
            case END:
                end = true;
                break;
            default:
                unknown++;
                end = true;
                break;
            }
        }
    }
    void rearm() {
        tracing = false;
        seed = SEED;
        draws = 0;
        pos = 0;
        wait = clock = 0.0f;
        end = false;
    }
};

std::vector<u8> script_bytes() {
    std::vector<u8> b;
    for (u32 k = 0; k < COMMANDS; k++) b.insert(b.end(), {WAIT, 0});
    b.push_back(END);
    return b;
}

// ---- the script in the battle image ----------------------------------------------------

class ScriptMachine : public SequenceFixture {
public:
    void TestBody() override {}
    std::string error;
    u32 script = 0;
    u8 index = 0;
    // The engine's pool as End's finish finds it: the chain's head, the
    // free list's head, the record's free-list link and the count.
    u8 head = 0, free_head = 0, free_next = 0, count = 0;

    void init() {
        SetUp();
        if (HasFatalFailure()) {
            error = "the fixture's set-up failed";
            return;
        }
        // The command table in the order of the bodies' code.
        const Off* bodies[] = {
            &S.ChargeSeqCmdSetup, &S.ChargeSeqCmdFinish, &S.ChargeSeqCmdUnitMotion, &S.ChargeSeqCmdEffect,
            &S.ChargeSeqCmdCamera, &S.ChargeSeqCmdHideUnits, &S.ChargeSeqCmdShowUnits, &S.ChargeSeqCmdSound,
            &S.ChargeSeqCmdSetModelLight, &S.ChargeSeqCmdFadeModelLight, &S.ChargeSeqCmdRestoreModelLight,
            &S.ChargeSeqCmdFadeBgLight, &S.ChargeSeqCmdRestoreBgLight, &S.ChargeSeqCmdBlurStart,
            &S.ChargeSeqCmdBlurStop, &S.ChargeSeqCmdApplyDamage, &S.ChargeSeqCmdMoveUnits, &S.ChargeSeqCmdHitEffect,
            &S.ChargeSeqCmdCameraSpeed, &S.ChargeSeqCmdNodeDisp, &S.ChargeSeqCmdMotionActive,
            &S.ChargeSeqCmdPlayMotion, &S.ChargeSeqCmdNextMotion, &S.ChargeSeqCmdWait, &S.ChargeSeqCmdEnd};
        static_assert(sizeof bodies / sizeof bodies[0] == 25);
        for (u32 b = 0; b < 25; b++) wr32(c, at(S.ChargeSeqCmdTbl) + 4 * b, at(*bodies[b]));
        if (rd32(c, at(S.ChargeSeqCmdTbl) + 4 * WAIT) != at(S.ChargeSeqCmdWait) ||
            rd32(c, at(S.ChargeSeqCmdTbl) + 4 * END) != at(S.ChargeSeqCmdEnd))
            error = "the command table's Wait and End words";

        // The stage: the units of PRESENCE, no movement, no light fade, no
        // motion watched.
        for (u32 u = 0; u < UNITS; u++) {
            wr8(c, at(S.SesUnitPresence) + u, PRESENCE[u]);
            wr8(c, at(S.SesActionUnitFlags) + u, 0);
            wr8(c, at(S.ChargeSeqWork) + ChargeSeqWorkRec::moveUnit.off + u, NONE);
        }
        ChargeSeqWorkRec::modelLightFrames.set(c, at(S.ChargeSeqWork), 0.0f);
        ChargeSeqWorkRec::bgLightFrames.set(c, at(S.ChargeSeqWork), 0.0f);

        // A party unit's charge on an enemy: step 0, its result record and
        // the routine's record.
        step(0, 0, 6, 42, 5);
        kekka(0, 0);
        index = seq_start(S.SES_PlayChargeSeq, {.unit = 0, .second = 6, .kind = 42, .a = 5});
        std::vector<u8> b = script_bytes();
        script = scratch((u32)b.size() + 16);
        for (u32 k = 0; k < b.size(); k++) wr8(c, script + k, b[k]);
        head = seq_head();
        free_head = rd8(c, at(S.SesHandlerFreeHead));
        free_next = rd8(c, at(S.SesHandlerFreeNext) + index);
        count = seq_count();
        rearm();
        calls.clear();
    }
    void rearm() {
        wr32(c, at(S.SesActionParam), script);
        st<float>(c, at(S.SesActionValueA), 0.0f);
        st<float>(c, at(S.SesActionValueB), 0.0f);
        wr32(c, RND_SEED, SEED);
        wr8(c, at(S.SesHandlerHead), head);
        wr8(c, at(S.SesHandlerFreeHead), free_head);
        wr8(c, at(S.SesHandlerFreeNext) + index, free_next);
        wr8(c, at(S.SesHandlerCount), count);
    }
    void frame() { call(c, 0, fn(S.SES_PlayChargeSeq), (u32)index); }
    void done() { TearDown(); }
    bool logged() const { return !calls.empty(); }

    HostScript host() {
        HostScript h;
        h.seed = rd32(c, RND_SEED);
        for (u32 u = 0; u < UNITS; u++) h.presence[u] = rd8(c, at(S.SesUnitPresence) + u);
        u32 n = (u32)script_bytes().size();
        for (u32 k = 0; k < n; k++) h.bytes.push_back(rd8(c, script + k));
        h.step = ld<float>(c, at(S.SesFrameStep));
        h.tracing = true;
        return h;
    }
    // The first difference between the call's results and the host's
    // (the state after the call, then the unit orders of every command), or "".
    std::string compare(const HostScript& h) {
        if (h.trace.size() != COMMANDS + 1) return "the host ran " + std::to_string(h.trace.size()) + " commands";
        if (rd32(c, RND_SEED) != h.seed) return "the generator's seed (the number of draws)";
        if (rd32(c, at(S.SesActionParam)) != script + h.pos) return "the script pointer";
        if (ld<float>(c, at(S.SesActionValueA)) != h.wait) return "the wait";
        if (ld<float>(c, at(S.SesActionValueB)) != h.clock) return "the clock";
        if (!h.end || h.unknown) return "the host's script did not end on End";
        if (seq_count() != 0 || seq_head() != H::LAST) return "the routine did not finish";
        if (logged()) return "the call reached a logging fake";
        return compare_orders(h.trace);
    }
    // The host's unit orders of each command against the game's helper
    // from the same seed.
    std::string compare_orders(const std::vector<HostOrders>& trace) {
        wr32(c, RND_SEED, SEED);
        u32 self = fn(S.SES_PlayChargeSeq);
        for (u32 k = 0; k < trace.size(); k++) {
            SeqUnitOrders o{};
            seq_unit_orders(c, self, S, o);
            const HostOrders& h = trace[k];
            for (u32 u = 0; u < UNITS; u++)
                if (o.all[u] != h.all[u]) return "command " + std::to_string(k) + ": the unit order";
            for (u32 u = 0; u < 6; u++)
                if (o.friends[u] != h.friends[u]) return "command " + std::to_string(k) + ": the party order";
            for (u32 u = 0; u < 5; u++)
                if (o.enemies[u] != h.enemies[u]) return "command " + std::to_string(k) + ": the enemy order";
        }
        return "";
    }
};

void BM_SES_PlayChargeSeq(benchmark::State& state) {
    auto m = std::make_unique<ScriptMachine>();
    HostScript h;
    std::string bad = check_frame(*m, h);
    if (!bad.empty()) state.SkipWithError(bad.c_str());
    for (auto _ : state) {
        m->rearm();
        m->frame();
    }
    if (bad.empty() && m->logged()) state.SkipWithError("a timed call reached a logging fake");
    state.counters["commands"] = COMMANDS + 1;
    state.counters["draws"] = h.draws;
    m->done();
}
BENCHMARK(BM_SES_PlayChargeSeq)->Unit(benchmark::kMicrosecond);

void BM_HostChargeScript(benchmark::State& state) {
    auto m = std::make_unique<ScriptMachine>();
    HostScript h;
    std::string bad = check_frame(*m, h);
    if (!bad.empty()) state.SkipWithError(bad.c_str());
    u32 draws = h.draws;
    m->done();
    for (auto _ : state) {
        h.rearm();
        h.frame();
        benchmark::DoNotOptimize(h.orders);
        benchmark::ClobberMemory();
    }
    state.counters["commands"] = COMMANDS + 1;
    state.counters["draws"] = draws;
}
BENCHMARK(BM_HostChargeScript)->Unit(benchmark::kMicrosecond);
// goal: BM_SES_PlayChargeSeq within 3x of BM_HostChargeScript

}  // namespace
