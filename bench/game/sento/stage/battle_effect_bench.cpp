// The battle stage's per-frame effect step and the turn's conversion into
// playback steps, each against plain host code in the same run.
//
// BM_SEF_Main: one SEF_Main call (the effect step at its address in the
// battle image) over 100 registered, running effects of one kind with three
// elements: two animated models and a particle system of two emitter nodes,
// all on a window from frame 1 to 30000 and repeated endlessly. Every slot
// is scanned, its delay checked, its program (the real sef_effectMain) run:
// per element the timing checks of its window, the model keys, the
// animation time (elapsed, rate x elapsed), the particle nodes shown; then
// the time advance, the weapon fades and the damage numbers. The element
// pool holds 100 records, so the game never runs 300 elements: 33 effects
// are loaded from a data pack, and slots 33-99 are copies of them sharing
// their elements. After the warm-up frames the frame step is 0.0, so every
// timed call plays the same frame with the same branches and writes. The
// fixture's B3D fakes log every call; the three the step makes each frame
// (B3D_GetModel, B3D_GetParticle, B3D_ParticleSetNodeDisp) are replaced in
// this machine's function table by plain functions that do not log.
//
// Against BM_HostEffectStep: a plain C++ loop over 100 host slot structs
// doing the same scan, delay countdown, element timing checks, animation
// time and node writes, time advance and the two record scans, on host
// copies of the slots, elements, B3D records and timings. Before timing, one
// frame with step 1.0 runs on both and the slots' times, the elements'
// elapsed times and the models' animation times are compared. Measured
// 4.8x (6.3x before the slot, element, description and model records went
// through one view each); the rest is mostly the five B3D calls of each
// slot and the element timing's float steps.
//
// BM_SES_EnshutsuSaiseDataCnv: the conversion of a turn of 8 melee weapon
// attacks, each with two targets and two hits per target (64 steps, side
// relations and result codes mixed), at its address in the battle image.
// Against BM_HostConversion: a plain loop clearing 100 host step records and
// writing the same steps from host copies of the result records. Before
// timing the host steps are compared field by field with the guest table.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/sento_bench_setup.h"
#include "support/game/sento/presentation/stage_conversion_fixture.h"
#include "support/game/sento/stage/stage_effect_fixture.h"

namespace {

constexpr u16 FREE = 0xFFFF, ENDLESS = 0xFFFF, NO_ELEMENT = 0xFFFF;
constexpr u32 SLOTS = SefEffectSlot::COUNT, LOADED = SefElement::COUNT / 3, ELEMENTS = 3;
constexpr s16 WINDOW_START = 1, WINDOW_END = 30000;
constexpr u32 WARM_UP = 3;

// ---- the effect step on the host ---------------------------------------------------

struct HostSlot {
    u16 kind = FREE;
    u16 delay = 0, repeat = 0, cls = 0;
    u32 started = 0;
    float time = 0.0f;
    std::array<u16, ELEMENTS> element{};
};
struct HostElement {
    u8 type = 0, state = 0, flags = 0;
    float life = 0, elapsed = 0, rate = 0, rate2 = 0;
    s32 slot = -1;
    std::array<u8, 8> ptcl{};
};
struct HostModel {
    u16 flags = 0;
    float t1 = 0, t2 = 0, morphEnd = 0, morphTime = 0;
};
struct HostParticle {
    u16 flags = 0;
    std::array<u8, 10> shown{};  // the nodes' display flags as SetNodeDisp leaves them
};
struct HostNode {
    s16 start, end, stop;
};
struct HostDesc {
    u8 flags = 0, place = 0;
    s16 start = 0, end = 0;  // a model's window
    std::vector<HostNode> nodes;  // a particle's emitter nodes
    u32 fades = 0, commands = 0;  // the model keys' lists (none here)
};

constexpr u8 TYPE_MODEL = 1, TYPE_PARTICLE = 3;
constexpr u8 EL_TIMED = 0x01, EL_LOOP = 0x02, EL_SECOND = 0x04;
constexpr u8 WAITING = 0, STARTED = 1;

struct HostEffects {
    std::array<HostSlot, SLOTS> slots{};
    std::array<HostElement, SefElement::COUNT> elements{};
    std::array<HostModel, 512> models{};
    std::array<HostParticle, 128> particles{};
    std::array<HostDesc, ELEMENTS> descs{};
    StageFlags stage;
    u8 count = 0;
    float step = 1.0f;
    u32 unreached = 0;  // frames that took a branch the timed frames never take

    bool run_model(HostSlot& s, u32 i, HostElement& el, const HostDesc& d, float time, bool& finished) {
        (void)i;
        float fs = (float)d.start, fe = (float)d.end;
        HostModel& m = models[(u32)el.slot];
        if (time >= fs && el.state == WAITING) unreached++;  // the start: placed before the timed frames
        if (fs <= time && time <= fe) {
            if (time == fs) unreached++;  // the first frame's colours
            if (d.fades || d.commands) unreached++;
            if (s.cls == 3 && (d.place & 0x80)) unreached++;
        }
        if (time >= fe && el.state == STARTED) {
            m.flags &= 0xFFFE;
            m.t2 = 0.0f;
        }
        if (time >= fe) finished = true;
        if (el.type == TYPE_MODEL && (el.flags & (EL_TIMED | EL_SECOND))) {
            el.elapsed = fpu_add(el.elapsed, step);
            bool second = el.flags & EL_SECOND;
            if (el.life > el.elapsed) {
                m.t2 = fpu_mul(el.rate, el.elapsed);
                if (second) m.morphTime = fpu_mul(el.rate2, el.elapsed);
            } else if (!(el.flags & EL_LOOP)) {
                m.t2 = m.t1;
                if (second) m.morphTime = m.morphEnd;
            } else {
                el.elapsed = 0.0f;
                m.t2 = 0.0f;
                if (second) m.morphTime = 0.0f;
            }
        }
        return true;
    }
    bool run_particle(HostSlot& s, HostElement& el, const HostDesc& d, float time) {
        HostParticle& p = particles[(u32)el.slot];
        bool all_ended = true;
        for (u32 k = 0; k < d.nodes.size(); k++) {
            const HostNode& n = d.nodes[k];
            float fs = (float)n.start, fe = (float)n.end;
            u8& st = el.ptcl[k];
            if (time >= fs && st == 0) {
                p.flags |= 0x11;
                st = 1;
                unreached++;
            }
            if (fs <= time && time <= fe) p.shown[k + 2] = 0;
            if (n.stop != -1 && time >= (float)n.stop && !(st & 0x80)) st |= 0x80;
            if (time >= fe && (st & 0x7F) == 1 && s.repeat != ENDLESS) {
                p.shown[k + 2] = 1;
                st = (u8)(2 | (st & 0x80));
            }
            if (!(time >= fe)) all_ended = false;
        }
        if (!all_ended) return false;
        if (s.repeat != ENDLESS) p.flags &= 0xFFEE;
        return true;
    }
    // One slot's program: true when the effect has ended.
    bool run(HostSlot& s) {
        if (s.started != 1) return false;
        float time = s.time;
        u32 finished = 0;
        for (u32 i = 0; i < ELEMENTS; i++) {
            u16 h = s.element[i];
            if (h == NO_ELEMENT) {
                finished++;
                continue;
            }
            HostElement& el = elements[h];
            bool ended = false;
            if (el.type == TYPE_MODEL) run_model(s, i, el, descs[i], time, ended);
            else if (el.type == TYPE_PARTICLE) ended = run_particle(s, el, descs[i], time);
            if (ended) finished++;
        }
        if (finished == ELEMENTS) {
            if (s.repeat == ENDLESS) {
                time = 1.0f;
            } else {
                s.repeat = (u16)(s.repeat - 1);
                if (s.repeat == 0) return true;
                time = 0.0f;
            }
        }
        s.time = fpu_add(time, step);
        return false;
    }
    void frame() {
        if (count != 0) {
            for (HostSlot& s : slots) {
                if (s.kind == FREE) continue;
                if (s.delay != 0) {
                    s.delay--;
                    continue;
                }
                if (!run(s)) continue;
                s.kind = FREE;
                if (--count == 0) break;
            }
        }
        unreached += stage.live();
    }
};

// ---- the effect step in the battle image ---------------------------------------------

class EffectMachine : public StageEffectFixture {
public:
    void TestBody() override {}
    std::string error;

    void init() {
        SetUp();
        SefKindInfo::file.set(c, at(S.SefKindInfo) + SefKindInfo::SIZE * KIND, FILE);
        u32 m = element(0, 0, model_timing(WINDOW_START, WINDOW_END));
        u32 p = element(2, 0, particle_timing({{WINDOW_START, WINDOW_END, -1}, {WINDOW_START, WINDOW_END, -1}}),
                        0, true, false);
        kind(KIND, {m, m, p});
        run(S.SEF_Init);
        for (u32 s = 0; s < LOADED; s++)
            if ((u32)run(S.SEF_FuncRgst, {KIND, 6 + s % 5, 0, 0, 0, 0, ENDLESS}) != s) error = "a slot was refused";
        for (u32 f = 0; f < WARM_UP; f++) run(S.SEF_Main);
        // The copies share the loaded effects' elements.
        for (u32 s = LOADED; s < SLOTS; s++) {
            u32 from = slot_rec(s % LOADED), to = slot_rec(s);
            for (u32 b = 0; b < SefEffectSlot::SIZE; b += 4) wr32(c, to + b, rd32(c, from + b));
            wr16(c, at(S.SefSlotKind) + 2 * s, KIND);
        }
        wr8(c, at(S.SefEffectCount), (u8)SLOTS);
        cheap_fakes();
        calls.clear();
    }
    void set_step(float step) { wr32(c, at(S.SefTimeStep), float_bits(step)); }
    void frame() { call(c, 0, fn(S.SEF_Main)); }
    void done() { TearDown(); }
    u32 effects() { return rd8(c, at(S.SefEffectCount)); }

    static u32 slot_rec(u32 s) { return at(S.SefEffectSlot) + SefEffectSlot::SIZE * s; }

    // The B3D calls of each frame as plain functions in the function table
    // (the fixture's fakes log each call).
    PlainFunctions plain;
    void cheap_fakes() {
        plain.begin();
        plain.put(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, model(arg<s32>(c, 0))); });
        plain.put(addr_of::B3D_GetParticle, [](EeCtx* c) { ret(c, particle(arg<s32>(c, 0))); });
        plain.put(main_call(&DllMainCalls::B3D_ParticleSetNodeDisp), [](EeCtx*) {});
        plain.install();
        if (error.empty()) error = plain.error;
    }

    // Host copies of what the step reads.
    HostEffects host() {
        HostEffects h;
        h.count = rd8(c, at(S.SefEffectCount));
        h.step = ld<float>(c, at(S.SefTimeStep));
        u32 kd = at(S.SefKindDesc) + SefKindDesc::SIZE * KIND, descs = SefKindDesc::elements.get(c, kd);
        for (u32 i = 0; i < ELEMENTS; i++) {
            u32 d = descs + SefElementDesc::SIZE * i;
            HostDesc& x = h.descs[i];
            x.flags = SefElementDesc::flags.get(c, d);
            x.place = SefElementDesc::place.get(c, d);
            u32 t = SefElementDesc::timing.get(c, d);
            if ((x.flags & 0x1F) == 2) {
                for (u32 a = t; ld<s16>(c, a) != -1; a += 6) x.nodes.push_back({ld<s16>(c, a), ld<s16>(c, a + 2), ld<s16>(c, a + 4)});
            } else {
                x.start = ld<s16>(c, t), x.end = ld<s16>(c, t + 2);
            }
            u32 keys = SefElementDesc::keys.get(c, d);
            x.fades = ld<u32>(c, keys + 8), x.commands = ld<u32>(c, keys + 12);
        }
        for (u32 s = 0; s < SLOTS; s++) {
            u32 r = slot_rec(s);
            HostSlot& x = h.slots[s];
            x.kind = rd16(c, at(S.SefSlotKind) + 2 * s);
            x.delay = SefEffectSlot::delay.get(c, r);
            x.repeat = SefEffectSlot::repeat.get(c, r);
            x.cls = SefEffectSlot::cls.get(c, r);
            x.started = SefEffectSlot::started.get(c, r);
            x.time = SefEffectSlot::time.get(c, r);
            for (u32 i = 0; i < ELEMENTS; i++) x.element[i] = SefEffectSlot::element.get(c, r, i);
        }
        for (u32 e = 0; e < SefElement::COUNT; e++) {
            u32 r = el(e);
            HostElement& x = h.elements[e];
            x.type = SefElement::type.get(c, r), x.state = SefElement::state.get(c, r);
            x.flags = SefElement::flags.get(c, r);
            x.life = SefElement::life.get(c, r), x.elapsed = SefElement::elapsed.get(c, r);
            x.rate = SefElement::rate.get(c, r), x.rate2 = SefElement::rate2.get(c, r);
            x.slot = SefElement::slot.get(c, r);
            for (u32 k = 0; k < 8; k++) x.ptcl[k] = SefElement::ptclState.get(c, r, k);
            if (x.type == TYPE_MODEL) {
                u32 m = model(x.slot);
                h.models[(u32)x.slot] = {B3DModel::flags.get(c, m), B3DModel::t1.get(c, m), B3DModel::t2.get(c, m),
                                         B3DModel::morphEnd.get(c, m), B3DModel::morphTime.get(c, m)};
            } else if (x.type == TYPE_PARTICLE) {
                h.particles[(u32)x.slot].flags = B3DParticle::flags.get(c, particle(x.slot));
            }
        }
        h.stage.read(c, at(S.SefWeaponRec), at(S.SefDamageGlyph));
        return h;
    }
    // The first difference between the guest's state and the host's, or "".
    std::string compare(const HostEffects& h) {
        for (u32 s = 0; s < SLOTS; s++)
            if (SefEffectSlot::time.get(c, slot_rec(s)) != h.slots[s].time) return "slot " + std::to_string(s) + " time";
        for (u32 e = 0; e < SefElement::COUNT; e++) {
            const HostElement& x = h.elements[e];
            if (SefElement::elapsed.get(c, el(e)) != x.elapsed) return "element " + std::to_string(e) + " elapsed";
            if (x.type == TYPE_MODEL && B3DModel::t2.get(c, model(x.slot)) != h.models[(u32)x.slot].t2)
                return "element " + std::to_string(e) + " animation time";
            for (u32 k = 0; k < 8; k++)
                if (SefElement::ptclState.get(c, el(e), k) != x.ptcl[k]) return "element " + std::to_string(e) + " node";
        }
        return "";
    }
};

void BM_SEF_Main(benchmark::State& state) {
    auto m = std::make_unique<EffectMachine>();
    HostEffects h;
    std::string bad = check_frame(*m, h);
    if (h.unreached) bad = "the host took a branch of the loading frames";
    if (m->effects() != SLOTS) bad = "an effect ended";
    if (!bad.empty()) state.SkipWithError(bad.c_str());
    m->set_step(0.0f);
    for (auto _ : state) m->frame();
    state.counters["effects"] = SLOTS;
    m->done();
}
BENCHMARK(BM_SEF_Main)->Unit(benchmark::kMicrosecond);

void BM_HostEffectStep(benchmark::State& state) {
    host_frames<EffectMachine, HostEffects>(state, [](HostEffects& h) {
        h.frame();
        benchmark::DoNotOptimize(h.slots.data());
    });
}
BENCHMARK(BM_HostEffectStep)->Unit(benchmark::kMicrosecond);
// goal: BM_SEF_Main within 3x of BM_HostEffectStep

// ---- the conversion on the host --------------------------------------------------------

constexpr u32 ACTIONS = 8, TARGETS = 2, HITS = 2, UNITS = 11;

struct HostStep {
    u8 flags = 0, unit = 0, target = 0, action = 0;
    u16 kind = 0, id = 0, id2 = 0;
    u32 word1 = 0;
    u16 half1 = 0;
    u8 byte1 = 0;
    u32 word2 = 0;
    u16 half2 = 0;
    u8 byte2 = 0;
    u32 word3 = 0, word4 = 0, unitWord = 0;
};
struct HostValues {
    u32 amount = 0, hp = 0, ailments = 0, cures = 0;
    u16 tp = 0, tpAfter = 0;
    u8 charge = 0, gauge = 0;
};
struct HostResult {
    u8 actor = 0xFF, kind = 0, flags = 0, counters = 0;
    u16 id = 0;
    bool melee = false;
    std::array<u8, UNITS + 1> targets{};
    std::array<u8, UNITS> hits{};
    std::array<std::array<u8, HITS>, UNITS> code{};
    std::array<std::array<HostValues, HITS>, UNITS> values{};
    std::array<u32, UNITS> status{};
    u32 actorHpChange = 0, actorHp = 0;
    u16 actorTpChange = 0, actorTp = 0;
    u8 actorCharge = 0, actorGauge = 0;
};

struct HostConversion {
    std::array<HostResult, ACTIONS> results{};
    std::array<HostStep, SesStepRec::COUNT> steps{};
    std::array<u16, ACTIONS + 1> start{};
    std::array<u16, SesAnimEntry::RGST> anim{};
    u32 count = 0;
    u32 unreached = 0;

    HostStep* cur() { return count < SesStepRec::COUNT ? &steps[count] : nullptr; }
    void write() {
        if (count < SesStepRec::COUNT) count++;
    }
    void actor_values(const HostResult& q) {
        if (HostStep* s = cur())
            s->word1 = q.actorHpChange, s->half1 = q.actorTpChange, s->byte1 = q.actorCharge, s->word2 = q.actorHp,
            s->half2 = q.actorTp, s->byte2 = q.actorGauge;
    }
    void unit_values(const HostResult& q, u8 u, u32 h) {
        const HostValues& v = q.values[u][h];
        if (HostStep* s = cur())
            s->word1 = v.amount, s->half1 = v.tp, s->byte1 = v.charge, s->word2 = v.hp, s->half2 = v.tpAfter,
            s->byte2 = v.gauge, s->word3 = v.ailments, s->word4 = v.cures, s->unitWord = q.status[u];
    }
    void melee(const HostResult& q, u32 ti, u8 t) {
        static constexpr u16 ATTACK[3] = {4, 111, 112}, HEAVY[3] = {23, 69, 120}, PLAIN[3] = {18, 19, 116};
        for (u32 h = 0; h < q.hits[ti]; h++) {
            u32 side = (q.actor < 6) != (t < 6) ? 0 : t == q.actor ? 2 : 1;
            u8 code = q.code[t][h];
            bool heavy = code == 18 || code == 19;
            u16 weapon = 0;
            if (HostStep* s = cur()) {
                s->unit = q.actor, s->target = t, s->action = q.flags, s->kind = ATTACK[side];
                weapon = s->id;
                if (code == 14 || code == 19) s->flags |= 0x01;
                if (heavy) s->flags |= 0x02;
            }
            actor_values(q);
            write();
            if (HostStep* s = cur()) {
                s->unit = t, s->target = t;
                if (code == 20) {
                    s->kind = 29;
                } else if (code == 15 || code == 12) {
                    s->kind = 40;
                } else if (heavy) {
                    s->kind = HEAVY[side];
                    s->flags |= code == 19 ? 0x03 : 0x02;
                } else {
                    s->kind = PLAIN[side];
                    if (code == 14) s->flags |= 0x01;
                }
                s->id = weapon;
            }
            unit_values(q, t, h);
            write();
        }
        if (q.counters != 0) unreached++;  // no counter attacks in this turn
    }
    void run() {
        for (HostStep& s : steps) s = HostStep{}, s.unitWord = 0xFFFFFFFFu;
        start[0] = 0;
        count = 0;
        u32 a = 0;
        for (; a < ACTIONS && results[a].actor != 0xFF; a++) {
            const HostResult& q = results[a];
            if (q.kind != 1 || !q.melee) {
                unreached++;
            } else {
                if (HostStep* s = cur()) s->id = q.id, s->id2 = 0;
                if (q.code[q.targets[0]][0] == 31) unreached++;
                for (u32 ti = 0; ti < UNITS && q.targets[ti] != 0xFF; ti++) melee(q, ti, q.targets[ti]);
            }
            if (q.code[q.actor][1] == 32) unreached++;
            start[a + 1] = (u16)count;
        }
        for (u16& f : anim) f = 0xFFFF;
    }
};

// ---- the conversion in the battle image ------------------------------------------------

class ConversionMachine : public ConversionFixture {
public:
    void TestBody() override {}
    static constexpr u16 MELEE = 500;
    struct Action {
        u8 actor;
        std::array<u8, TARGETS> target;
        std::array<std::array<u8, HITS>, TARGETS> code;
    };
    // Party units 0-5 against enemies 6-10, one on its own side and one on
    // itself; plain, special, heavy, heavy special, dodge, guard and
    // critical codes.
    static constexpr Action TURN[ACTIONS] = {
        {0, {6, 7}, {{{0, 14}, {18, 0}}}},  {1, {8, 9}, {{{20, 15}, {12, 19}}}},
        {2, {6, 10}, {{{14, 14}, {0, 18}}}}, {3, {7, 8}, {{{19, 0}, {20, 0}}}},
        {6, {0, 1}, {{{0, 0}, {14, 18}}}},  {7, {2, 3}, {{{15, 20}, {0, 19}}}},
        {8, {4, 5}, {{{18, 12}, {0, 14}}}}, {5, {1, 5}, {{{0, 18}, {14, 0}}}},
    };

    void init() {
        SetUp();
        weapon(MELEE, 1, 0);
        for (u32 a = 0; a < ACTIONS; a++) {
            const Action& x = TURN[a];
            u32 q = action(a, x.actor, {x.target[0], x.target[1]}, {HITS, HITS}, CMD_WEAPON, MELEE);
            wr8(c, q + SentoKekkaRec::flags.off, (u8)(0x50 + a));
            actor_values(q, 1000 * a);
            for (u32 t = 0; t < TARGETS; t++)
                for (u32 h = 0; h < HITS; h++) {
                    code(q, x.target[t], h, x.code[t][h]);
                    values(q, x.target[t], h, 1000 * a + 100 * t + 10 * h + 100000);
                }
        }
        calls.clear();
    }
    s32 run() { return convert(); }
    void done() { TearDown(); }

    HostConversion host() {
        HostConversion h;
        for (u32 a = 0; a < ACTIONS; a++) {
            u32 q = rec(a);
            HostResult& r = h.results[a];
            r.actor = rd8(c, q);
            r.kind = SentoKekkaRec::kind.get(c, q);
            r.flags = SentoKekkaRec::flags.get(c, q);
            r.id = SentoKekkaRec::id.get(c, q);
            r.counters = rd8(c, at(S.SentoHangekiCnt) + a);
            u32 e = GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(r.id & 0x7FFF)));
            u8 k = GlbEquipRec::category.get(c, e);
            r.melee = k <= 4 || k == 27 || k == 28 || k == 35;
            for (u32 t = 0; t <= UNITS; t++) r.targets[t] = t < UNITS ? rd8(c, q + 1 + t) : 0xFF;
            for (u32 t = 0; t < UNITS; t++) r.hits[t] = rd8(c, q + 18 + t);
            for (u32 u = 0; u < UNITS; u++) {
                r.status[u] = SentoKekkaRec::status.get(c, q, u);
                for (u32 s = 0; s < HITS; s++) {
                    r.code[u][s] = rd8(c, SentoKekkaRec::outcome_at(q, u, s));
                    HostValues& v = r.values[u][s];
                    v.amount = ld<u32>(c, SentoKekkaRec::amount_at(q, u, s));
                    v.tp = ld<u16>(c, SentoKekkaRec::tp_at(q, u, s));
                    v.charge = rd8(c, SentoKekkaRec::charge_at(q, u, s));
                    v.hp = ld<u32>(c, SentoKekkaRec::hp_at(q, u, s));
                    v.tpAfter = ld<u16>(c, SentoKekkaRec::tp_after_at(q, u, s));
                    v.gauge = rd8(c, SentoKekkaRec::gauge_at(q, u, s));
                    v.ailments = ld<u32>(c, SentoKekkaRec::ailments_at(q, u, s));
                    v.cures = ld<u32>(c, SentoKekkaRec::cures_at(q, u, s));
                }
            }
            r.actorHpChange = ld<u32>(c, q + SentoKekkaRec::actorHpChange.off);
            r.actorTpChange = ld<u16>(c, q + SentoKekkaRec::actorTpChange.off);
            r.actorCharge = rd8(c, q + SentoKekkaRec::actorCharge.off);
            r.actorHp = ld<u32>(c, q + SentoKekkaRec::actorHp.off);
            r.actorTp = ld<u16>(c, q + SentoKekkaRec::actorTp.off);
            r.actorGauge = rd8(c, q + SentoKekkaRec::actorGauge.off);
        }
        return h;
    }
    // The first difference between the guest's step table and the host's.
    std::string compare(const HostConversion& h) {
        for (u32 i = 0; i < SesStepRec::COUNT; i++) {
            u32 r = step(i);
            const HostStep& s = h.steps[i];
            bool same = SesStepRec::flags.get(c, r) == s.flags && SesStepRec::unit.get(c, r) == s.unit &&
                        SesStepRec::target.get(c, r) == s.target && SesStepRec::action.get(c, r) == s.action &&
                        SesStepRec::kind.get(c, r) == s.kind && SesStepRec::id.get(c, r) == s.id &&
                        SesStepRec::id2.get(c, r) == s.id2 && SesStepRec::word1.get(c, r) == s.word1 &&
                        SesStepRec::half1.get(c, r) == s.half1 && SesStepRec::byte1.get(c, r) == s.byte1 &&
                        SesStepRec::word2.get(c, r) == s.word2 && SesStepRec::half2.get(c, r) == s.half2 &&
                        SesStepRec::byte2.get(c, r) == s.byte2 && SesStepRec::word3.get(c, r) == s.word3 &&
                        SesStepRec::word4.get(c, r) == s.word4 && SesStepRec::unitWord.get(c, r) == s.unitWord;
            if (!same) return "step " + std::to_string(i);
        }
        for (u32 a = 0; a <= ACTIONS; a++)
            if (start(a) != h.start[a]) return "the start of action " + std::to_string(a);
        return "";
    }
};

void BM_SES_EnshutsuSaiseDataCnv(benchmark::State& state) {
    auto m = std::make_unique<ConversionMachine>();
    m->init();
    HostConversion h = m->host();
    std::string bad;
    if (m->run() != (s32)ACTIONS) bad = "the conversion does not convert eight actions";
    h.run();
    if (bad.empty()) bad = m->compare(h);
    if (bad.empty() && h.unreached) bad = "the host took a path the turn never takes";
    if (bad.empty() && h.count != ACTIONS * TARGETS * HITS * 2) bad = "the turn does not give 64 steps";
    if (!bad.empty()) state.SkipWithError(bad.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(m->run());
    state.counters["steps"] = h.count;
    m->done();
}
BENCHMARK(BM_SES_EnshutsuSaiseDataCnv)->Unit(benchmark::kMicrosecond);

void BM_HostConversion(benchmark::State& state) {
    auto m = std::make_unique<ConversionMachine>();
    m->init();
    HostConversion h = m->host();
    m->done();
    for (auto _ : state) {
        h.run();
        benchmark::DoNotOptimize(h.steps.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostConversion)->Unit(benchmark::kMicrosecond);
// goal: BM_SES_EnshutsuSaiseDataCnv within 3x of BM_HostConversion

}  // namespace
