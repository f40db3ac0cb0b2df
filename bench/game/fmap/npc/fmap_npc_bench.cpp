// The field map's NPC code against plain host code in the same run.
//
// The NPC step: one frame of FMAP_NpcStepAll over 100 characters walking
// toward far points (the map collision faked: every move goes through),
// each with its model loaded through an object slot of its own into the
// area's model chain. Every call out of the step's own code (the area
// chunk, the NPC kind, the heading, the heading step, the map collision and
// the walk's length) reaches a counting stand-in; the set-up's first frame
// runs once through the logging fakes and once through the stand-ins from
// the same start and must leave guest memory the same with the same calls,
// and the timed frames reach no logging fake (checked). Against a host
// loop doing the same presence and flag tests, model searches, heading
// steps, walks, stride speeds, animation times and pose copies on host
// structs.
//
// The NPC chain search: FMAP_SerchChunkID over a chain of 20 nodes of 10
// records each (nine NPC records and one short record a node), chained by
// chunk handles in the map data area, for a set of searches by NPC number,
// scene id, model id and object slot, against a host walk over host
// structs of the same records doing the same searches.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/fmap/field/field_records.h"
#include "game/fmap/npc/npc_records.h"
#include "game/main/lib/sce.h"
#include "runtime/ee/memory.h"
#include "bench/common/sento_bench_setup.h"
#include "support/game/fmap/field/map_data_builder.h"
#include "support/game/fmap/npc/npc_fixture.h"
#include "support/game/fmap/npc/npc_host_angles.h"

namespace {

constexpr int WALKERS = 100;
constexpr float WALK_SPEED = 0.05f, FAR = 100000.0f, DURATION = 2.0f;
using npc_host::PI;

using npc_host::angle_diff;
using npc_host::turn_to;
// The heading of (x, z) from +Z, as the angle routine measures it.
float heading_of(float x, float z) {
    float ang = (float)std::acos((double)(float)((double)z / std::sqrt((double)(x * x + z * z))));
    return x < 0 ? -ang : ang;
}
s32 kind_of(s16 id) { return id >= 1 && id <= 313 ? 0 : -1; }
// Where walker k starts and heads.
float start_x(int k) { return (float)(k % 10) * 3.0f; }
float start_z(int k) { return (float)(k / 10) * 3.0f; }
float goal_x(int k) { return (k & 1) ? FAR : -FAR; }
// The object slot that holds walker k's model.
int slot_of(int k) { return k % 64; }
// The motion set of a character id, as the image's motion-set tables hold
// it (the characters' table for ids 1 to 59, the bodies' for the others),
// and the motion numbers they give.
constexpr int CHARA_IDS = 59;
s8 motion_set_of(int id) { return (s8)(id % 3); }
constexpr s16 CHARA_SET_BASE = 5794, SET_BASE = 5020, SET_SIZE = 86;

// The calls out of the step's own code, counted: the area chunk, the NPC
// kind, the heading of a vector, the heading step, the map collision (every
// move goes through) and the walk's length.
struct Counts {
    u64 maddress = 0, chk_id = 0, vector_angle = 0, turn_to = 0, ido_hosei = 0, duration = 0;
    bool operator==(const Counts&) const = default;
};
Counts counts;
constexpr u32 AREA = 0x1D10000;
void stand_maddress(EeCtx* c) {
    counts.maddress++;
    ret(c, AREA);
}
void stand_chk_id(EeCtx* c) {
    counts.chk_id++;
    ret(c, kind_of(arg<s16>(c, 0)));
}
void stand_vector_angle(EeCtx* c) {
    counts.vector_angle++;
    u32 b = arg(c, 1);
    ret(c, heading_of(ld<float>(c, b), ld<float>(c, b + 8)));
}
void stand_turn_to(EeCtx* c) {
    counts.turn_to++;
    ret(c, turn_to(farg(c, 0), farg(c, 1), farg(c, 2)));
}
void stand_ido_hosei(EeCtx* c) {
    counts.ido_hosei++;
    u32 out = arg(c, 0), mv = arg(c, 1), st0 = arg(c, 2);
    for (u32 k = 0; k < 12; k += 4) st<float>(c, out + k, fpu_add(ld<float>(c, st0 + k), ld<float>(c, mv + k)));
}
void stand_duration(EeCtx* c) {
    counts.duration++;
    ret(c, DURATION);
}

class NpcStepMachine : public NpcFixture {
public:
    static constexpr u32 NODE = 0x1D11000, MODELS = 0x1D20000;
    std::string error;
    PlainFunctions plain;
    void TestBody() override {}
    void init() {
        SetUp();
        u32 w = make_task();
        FMAP_TaskWork::areaHandle.set(c, w, 1);
        for (u32 k = 0; k < 256; k += 4) wr32(c, AREA + k, 0);
        // Logging fakes that answer through the stand-ins, for the first
        // frame's check (first_frame).
        fake(fn(R.FMAP_maddress), stand_maddress);
        fake(fn(N.FMAP_ChkID), stand_chk_id);
        fake(fn(N.FMAP_calcVectorAngle), stand_vector_angle);
        fake(fn(N.FMAP_AngleTurnTo), stand_turn_to);
        fake(fn(R.FMAP_IdoHosei), stand_ido_hosei);
        fake(addr_of::B3D_GetAnimationDuration, stand_duration);
        dll_main_calls.sceVu0Normalize = ::sceVu0Normalize;
        put_words(at(N.FMAP_headingRefVec), {0, 0, float_bits(1.0f), 0});
        for (int id = 1; id <= WALKERS; id++) {
            if (id <= CHARA_IDS) st<s8>(c, global(R.FMAP_charaMotionSetTbl_hi) + (u32)(id - 1), motion_set_of(id));
            st<u8>(c, global(R.FMAP_motionSetTbl_hi) + (u32)(id - 1), (u8)motion_set_of(id));
        }
        // One node of 100 characters, each with its model record.
        for (u32 k = 0; k < 52; k += 4) wr32(c, NODE + k, 0);
        wr16(c, NODE + 48, WALKERS);
        wr32(c, AREA + 136, NODE);
        for (int k = 0; k < WALKERS; k++) {
            s16 id = (s16)(k + 1);
            u32 m = MODELS + 0x100 * (u32)k;
            for (u32 b = 0; b < FMAP_ModelRec::SIZE; b += 4) wr32(c, m + b, 0);
            FMAP_ModelRec::modelId.set(c, m, id), FMAP_ModelRec::owner.set(c, m, (s16)slot_of(k));
            FMAP_ModelRec::modelHandle.set(c, m, -1), FMAP_ModelRec::shadowAnchor.set(c, m, -1);
            FMAP_ModelRec::condFlags.set(c, m, 0x7FFF);
            FMAP_ModelRec::next.set(c, m, ld<u32>(c, AREA + 128));
            wr32(c, AREA + 128, m);
            u32 r = NODE + 52 + FMAP_NpcRec::SIZE * (u32)k;
            for (u32 b = 0; b < FMAP_NpcRec::SIZE; b += 4) wr32(c, r + b, 0xFFFFFFFFu);
            for (u32 b = 0; b < 60; b += 4) wr32(c, r + b, 0);
            for (u32 b = 100; b < 128; b += 4) wr32(c, r + b, 0);
            for (u32 b = 136; b < FMAP_NpcRec::SIZE; b += 4) wr32(c, r + b, 0);
            FMAP_NpcRec::id.set(c, r, id), FMAP_NpcRec::slotModel.set(c, r, id);
            FMAP_NpcRec::flags.set(c, r, 0x0004), FMAP_NpcRec::slotCount.set(c, r, 1);
            FMAP_NpcRec::slotFirst.set(c, r, (s8)slot_of(k));
            FMAP_NpcRec::x.set(c, r, start_x(k)), FMAP_NpcRec::z.set(c, r, start_z(k));
            FMAP_NpcRec::moveTarget.set(c, r, -1), FMAP_NpcRec::moveX.set(c, r, goal_x(k));
            FMAP_NpcRec::speed.set(c, r, WALK_SPEED);
            u32 an = r + FMAP_NpcRec::anime;
            FMAP_AnimeState::flags.set(c, an, 0), FMAP_AnimeState::seList.set(c, an, 0);
            // The walk already shows: the step keeps it and paces it.
            s32 walk = call<s32>(c, 0, fn(R.FMAP_getMotionNo), (s32)id, 8);
            FMAP_AnimeState::motion.set(c, an, (s16)walk), FMAP_AnimeState::handle.set(c, an, (s16)0x8003);
        }
    }
    // The first frame twice from the same start: through the logging fakes,
    // then through the counting stand-ins, which are in use from then on.
    // Both must leave guest memory the same and make the same calls.
    void first_frame() {
        std::vector<u8> start(RT_RAM_SIZE), faked(RT_RAM_SIZE);
        rt_copy_from_guest(start.data(), 0, RT_RAM_SIZE);
        counts = {};
        calls.clear();
        frame();
        Counts logged;
        for (const FakeCall& k : calls) {
            u32 a = k.addr;
            if (a == fn(R.FMAP_maddress)) logged.maddress++;
            else if (a == fn(N.FMAP_ChkID)) logged.chk_id++;
            else if (a == fn(N.FMAP_calcVectorAngle)) logged.vector_angle++;
            else if (a == fn(N.FMAP_AngleTurnTo)) logged.turn_to++;
            else if (a == fn(R.FMAP_IdoHosei)) logged.ido_hosei++;
            else if (a == addr_of::B3D_GetAnimationDuration) logged.duration++;
            else return fail("the frame called an unexpected fake");
        }
        // The fakes answer through the stand-ins, which counted each call.
        if (!(counts == logged)) return fail("the fakes' calls were not counted");
        calls.clear();
        rt_copy_from_guest(faked.data(), 0, RT_RAM_SIZE);
        rt_copy_to_guest(0, start.data(), RT_RAM_SIZE);
        plain.begin();
        plain.put(fn(R.FMAP_maddress), stand_maddress);
        plain.put(fn(N.FMAP_ChkID), stand_chk_id);
        plain.put(fn(N.FMAP_calcVectorAngle), stand_vector_angle);
        plain.put(fn(N.FMAP_AngleTurnTo), stand_turn_to);
        plain.put(fn(R.FMAP_IdoHosei), stand_ido_hosei);
        plain.put(addr_of::B3D_GetAnimationDuration, stand_duration);
        if (!plain.error.empty()) return fail(plain.error);
        plain.install();
        counts = {};
        frame();
        if (logged_calls()) return fail("the frame reached a logging fake");
        if (!(counts == logged)) return fail("the stand-ins were called otherwise than the fakes");
        std::vector<u8> now(RT_RAM_SIZE);
        rt_copy_from_guest(now.data(), 0, RT_RAM_SIZE);
        if (now != faked) return fail("the stand-ins' frame wrote otherwise than the fakes'");
    }
    void frame() { run(N.FMAP_NpcStepAll, {0}); }
    bool logged_calls() const { return !calls.empty(); }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
    u32 rec(int k) const { return NODE + 52 + FMAP_NpcRec::SIZE * (u32)k; }
    float x_of(int k) { return FMAP_NpcRec::x.get(c, rec(k)); }
    float heading_of_rec(int k) { return FMAP_NpcRec::heading.get(c, rec(k)); }
    bool walking(int k) { return FMAP_NpcRec::flags.get(c, rec(k)) & 0x0004; }
    s16 motion_of_rec(int k) { return FMAP_AnimeState::motion.get(c, rec(k) + FMAP_NpcRec::anime); }
    void done() { TearDown(); }
};

// The same NPCs on host structs.
struct HostNpc {
    u16 cond_flags = 0, flags = 0x0004;
    s16 id, slot;
    float x, y = 0, z, rot[3] = {0, 0, 0};
    float tx, tz, speed = WALK_SPEED;
    s16 motion, handle = (s16)0x8003, next_handle = -1;
    float time = 0, anim_speed = 0, next_time = 0, blend_time = 0, blend_progress = 0;
    s16 req_anim = -1, ack_anim = -1, stand_anim = -1;
};
// A model record of the game's size: the search steps over as many bytes.
struct HostModel {
    s16 id, slot;
    float pose[6];
    s16 handle, next_handle, shadow_anchor;
    float time, anim_speed, next_time, next_speed, blend_time, blend_progress;
    u8 rest[FMAP_ModelRec::SIZE - 60];
};
static_assert(sizeof(HostModel) == FMAP_ModelRec::SIZE);
// A face's gate test: its code's three letters against the open code. The
// step's gate test is compiled into it, so this is a plain function the
// compiler may inline alike.
bool host_gate(const char* text, const char* code) {
    for (int i = 0; i < 3; i++)
        if (text[i] != code[i]) return false;
    return true;
}

struct HostField {
    std::vector<HostNpc> npcs;
    std::vector<HostModel> models;
    // The motion-set tables, by id - 1.
    s8 chara_sets[CHARA_IDS];
    u8 body_sets[WALKERS];
    s16 motion_no(s16 id, s16 basic) const {
        if (id <= CHARA_IDS) return (s16)(CHARA_SET_BASE + SET_SIZE * chara_sets[id - 1] + basic);
        return (s16)(SET_BASE + SET_SIZE * body_sets[id - 1] + basic);
    }
    // The head and blink faces' gate codes, as the area leaves them (closed).
    char head_code[4] = {}, blink_code[4] = {};
    HostField() {
        benchmark::DoNotOptimize(head_code), benchmark::DoNotOptimize(blink_code);
        for (int id = 1; id <= WALKERS; id++) {
            if (id <= CHARA_IDS) chara_sets[id - 1] = motion_set_of(id);
            body_sets[id - 1] = (u8)motion_set_of(id);
        }
        benchmark::DoNotOptimize(chara_sets), benchmark::DoNotOptimize(body_sets);
        for (int k = 0; k < WALKERS; k++) {
            HostNpc n;
            n.id = (s16)(k + 1), n.slot = (s16)slot_of(k), n.x = start_x(k), n.z = start_z(k), n.tx = goal_x(k), n.tz = 0;
            n.motion = motion_no(n.id, 8);
            npcs.push_back(n);
        }
        for (int k = WALKERS; k-- > 0;) {
            HostModel m{};
            m.id = (s16)(k + 1), m.slot = (s16)slot_of(k), m.shadow_anchor = -1;
            models.push_back(m);
        }
    }
    const HostModel* find(s16 id, s16 slot = -1, size_t from = 0) const {
        for (size_t i = from; i < models.size(); i++)
            if (models[i].id == id && (slot == -1 || models[i].slot == slot)) return &models[i];
        return nullptr;
    }
    void frame() {
        for (HostNpc& n : npcs) {
            if ((n.cond_flags & 0x8000) || n.id == -1) continue;
            const HostModel* m = find(n.id);
            if (n.flags & 0x00FE && n.flags & 0x0004) {
                n.flags |= 0x0200;
                if (m && kind_of(n.id) == 0) {
                    float dx = n.tx - n.x, dz = n.tz - n.z;
                    n.rot[1] = turn_to(n.rot[1], heading_of(dx, dz), 0.4f);
                    float d = dx * dx + dz * dz, v = 0;
                    if (n.speed * n.speed < d) {
                        float f = 1.0f / std::sqrt(dx * dx + dz * dz);
                        n.x += dx * f * n.speed, n.z += dz * f * n.speed;
                        v = n.speed;
                    } else {
                        n.x = n.tx, n.z = n.tz, n.flags &= ~0x0104;
                    }
                    bool run = v > 0.12483871f;
                    s16 want = motion_no(n.id, run ? 9 : 8);
                    if (want != n.motion) n.motion = want;
                    if (v > 0) n.anim_speed = v * 30.0f * DURATION / (run ? 3.0f : 1.9f);
                }
            }
            if (n.ack_anim != n.req_anim) n.ack_anim = n.req_anim;
            if (n.stand_anim != -1 && n.stand_anim != n.motion) n.req_anim = n.ack_anim = n.stand_anim;
            n.time += n.anim_speed / 30.0f;
            while (n.time >= DURATION) n.time -= DURATION;
            for (size_t i = 0; (m = find(n.id, n.slot, i)) != nullptr; i = (size_t)(m - models.data()) + 1) {
                HostModel& hm = const_cast<HostModel&>(*m);
                if (host_gate(head_code, "NAC")) hm.handle = -1;
                if (host_gate(blink_code, "FAC")) hm.handle = -1;
                hm.pose[0] = n.x, hm.pose[1] = n.y, hm.pose[2] = n.z;
                hm.pose[3] = n.rot[0], hm.pose[4] = n.rot[1], hm.pose[5] = n.rot[2];
                hm.handle = n.handle, hm.time = n.time, hm.anim_speed = 0;
                hm.next_handle = n.next_handle, hm.next_time = n.next_time, hm.next_speed = 0;
                hm.blend_time = n.blend_time, hm.blend_progress = n.blend_progress;
                if ((u16)hm.shadow_anchor != 0xFFFF)
                    hm.shadow_anchor = (s16)((n.flags & 0x0010) ? (hm.shadow_anchor | 0x4000) : (hm.shadow_anchor & ~0x4000));
            }
        }
    }
};

void BM_NpcStepAll(benchmark::State& state) {
    auto m = std::make_unique<NpcStepMachine>();
    m->init();
    HostField host;
    m->first_frame();
    if (!m->error.empty()) {
        state.SkipWithError(m->error.c_str());
        return m->done();
    }
    host.frame();
    // Both sides walk the same way.
    for (int i = 1; i < 10; i++) m->frame(), host.frame();
    for (int k = 0; k < WALKERS; k++)
        if (std::fabs(m->x_of(k) - host.npcs[(size_t)k].x) > 1e-3f ||
            std::fabs(m->heading_of_rec(k) - host.npcs[(size_t)k].rot[1]) > 1e-4f ||
            m->motion_of_rec(k) != host.npcs[(size_t)k].motion)
            state.SkipWithError("the host loop walks elsewhere");
    for (auto _ : state) m->frame();
    if (!m->walking(0)) state.SkipWithError("the walkers arrived");
    if (m->logged_calls()) state.SkipWithError("the timed frames reached a logging fake");
    m->done();
}
BENCHMARK(BM_NpcStepAll);

void BM_HostNpcStepAll(benchmark::State& state) {
    HostField host;
    for (auto _ : state) {
        host.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostNpcStepAll);
// Measured about 2.7x: 25.9 us against 9.00 us, the median of five runs
// of five repetitions each, pinned to one core of a shared and busy machine
// (the runs' ratios spread from 2.3x to 3.2x), so at the goal but not in
// every run. The same session measured 2.6x (24.3 us against 9.24 us)
// against the earlier plain loop whose faces' gate test was out of line
// where the step's is compiled in: inline, the plain loop is about 3%
// faster. (An earlier session measured 3.5-3.6x, 40.1-40.4 us against
// 11.3-11.5 us, on another load.) The plain loop does the
// step's presence and flag tests, model searches over records of the
// game's size, heading steps, walks, stride speeds, motion numbers from the
// motion-set tables, animation times, the faces' gate tests, the whole pose
// copy and the shadow anchor's drive. Its loops are aligned (see
// CMakeLists.txt): unaligned, its time moved between 11.0 and 13.3 us with
// its place in the binary. Of the timed frames'
// time about 30% is FMAP_MdlSerch: three walks per NPC over the 100 model
// records, about 0.43 ns a record (as the plain loop's searches, about
// 0.35 ns) and about 9 ns a walk for the call, its entry and the first
// records, against the plain loop's 1-2 ns. The rest is the step's own code
// spread thinly: the task and area look-up chain of each step, about 19
// calls by address per NPC, the checks of each guest access, the register
// traffic through the context; sceVu0Normalize about 4% (its square root
// and division), the stand-ins about 10% (mostly the heading's arc cosine,
// which the plain loop computes too). Calls by address cost little: the
// three searches made direct host calls gained under 2%.
// goal: BM_NpcStepAll within 3x of BM_HostNpcStepAll

}  // namespace

namespace {

constexpr int CHAIN_NODES = 20, NODE_RECORDS = 10, SHORT_AT = 4;
// Kind 3 is the 8-byte record that is no NPC; +4 holds the NPC number in bits 0-14.
constexpr u16 CHAIN_SHORT_KIND = 3, CHAIN_NPC_NO = 0x7FFF;

// One search: the four keys, -1 matching anything.
struct ChainKeys {
    s32 no, scene, model, slot;
};

// The record j of node i: NPC number, scene id, model id and first slot,
// all distinct along the chain.
struct ChainRec {
    u16 kind;
    u16 no;
    s16 model, scene;
    s8 slot;
};
ChainRec chain_rec(int i, int j) {
    int n = i * NODE_RECORDS + j;
    if (j == SHORT_AT) return {CHAIN_SHORT_KIND, 0, 0, 0, 0};
    return {(u16)(n % 3), (u16)(0x8000 * (n % 2) + n), (s16)(750 + n), (s16)(2000 + n), (s8)(n % 60)};
}

// Mostly searches that reach the chain's far end, one that finds nothing.
const std::vector<ChainKeys>& chain_searches() {
    static const std::vector<ChainKeys> s = {
        {198, -1, -1, -1},   {-1, 2199, -1, -1}, {-1, -1, 949, -1}, {-1, 2187, 937, -1},
        {195, 2195, -1, 15}, {-1, -1, -1, 59},   {-1, 3000, -1, -1}, {150, -1, 950, -1},
    };
    return s;
}

// The chain in the map data area of the NPC fixture's image, set up outside a test.
class ChainMachine : public NpcFixture {
public:
    void TestBody() override {}
    void init() {
        SetUp();
        make_task();
        m = std::make_unique<MapDataBuilder>(c, BASE, global(R.FMAP_mapDataArea_hi), work());
        m->open();
        const s32 bytes = (s32)(FMAP_NpcChunk::records + FMAP_NpcRec::SIZE * NODE_RECORDS);
        std::vector<s32> h;
        for (int i = 0; i < CHAIN_NODES; i++) h.push_back(m->chunk(bytes));
        for (int i = 0; i < CHAIN_NODES; i++) {
            u32 node = (u32)m->address(h[(size_t)i]);
            FMAP_NpcChunk::next.set(c, node, i + 1 < CHAIN_NODES ? (u32)h[(size_t)i + 1] : 0u);
            FMAP_NpcChunk::count.set(c, node, NODE_RECORDS);
            u32 r = node + FMAP_NpcChunk::records;
            for (int j = 0; j < NODE_RECORDS; j++) {
                ChainRec k = chain_rec(i, j);
                FMAP_NpcRec::kind.set(c, r, k.kind);
                if (k.kind == CHAIN_SHORT_KIND) {
                    r += FMAP_NpcRec::SHORT_SIZE;
                    continue;
                }
                FMAP_NpcRec::condFlags.set(c, r, k.no);
                FMAP_NpcRec::id.set(c, r, k.model);
                FMAP_NpcRec::key.set(c, r, k.scene);
                FMAP_NpcRec::slotFirst.set(c, r, k.slot);
                addr_of.push_back({r, i * NODE_RECORDS + j});
                r += FMAP_NpcRec::SIZE;
            }
        }
        head = (u32)h[0];
        serch = fn(N.FMAP_SerchChunkID);
    }
    void done() { TearDown(); }
    // The record number (node x 10 + index) a guest address names, -1 for 0.
    int rec_no(u32 a) const {
        for (auto [r, n] : addr_of)
            if (r == a) return n;
        return -1;
    }
    // One pass of the searches: the records found.
    u32 pass(std::vector<int>* found = nullptr) {
        u32 sum = 0;
        for (const ChainKeys& k : chain_searches()) {
            u32 r = call<u32>(c, 0, serch, head, k.no, k.scene, k.model, k.slot);
            if (found) found->push_back(rec_no(r));
            sum += r;
        }
        return sum;
    }
    std::unique_ptr<MapDataBuilder> m;
    std::vector<std::pair<u32, int>> addr_of;
    u32 head = 0, serch = 0;
};

// ---- The same on host structs ----

// An NPC record as host code would hold it: the record's fields, not only
// the four keys.
struct HostNpcRec {
    u16 kind, cond, no;
    s16 model, scene;
    float radius, size2, pos[3], rot[3];
    u16 flags;
    s16 stand_motion, anim_req, anim_applied, head_req, head_loop, head_started, head_buf, blink_req,
        blink_started, blink_buf;
    struct {
        u16 flags;
        s16 motion, handle, next_motion, next_handle, slot, next_slot;
        float time, speed, next_time, next_speed, blend_time, blend_pos;
        u32 cues;
    } anime;
    s16 slot_model;
    s8 slot, slot_count;
    s16 look_target;
    float look[3], turn_step;
    s16 move_target;
    float move[3], move_speed;
};

struct HostChain {
    struct Node {
        s32 next;  // chunk handle of the next node, 0 at the end
        std::vector<HostNpcRec> recs;
    };
    std::vector<s32> handles;  // handle -> node index
    std::vector<Node> nodes;

    HostChain() {
        handles.assign(CHAIN_NODES + 2, -1);
        for (int i = 0; i < CHAIN_NODES; i++) {
            handles[(size_t)i + 1] = i;
            Node n{i + 1 < CHAIN_NODES ? i + 2 : 0, {}};
            for (int j = 0; j < NODE_RECORDS; j++) {
                ChainRec k = chain_rec(i, j);
                HostNpcRec r{};
                r.kind = k.kind, r.no = k.no, r.model = k.model, r.scene = k.scene, r.slot = k.slot;
                n.recs.push_back(r);
            }
            nodes.push_back(n);
        }
    }
    static bool key(s32 k, s32 v) { return k == -1 || k == v; }
    // The record number found, -1 for none.
    int search(s32 ref, const ChainKeys& k) const {
        while (ref != 0) {
            int ni = handles[(size_t)ref];
            const Node& n = nodes[(size_t)ni];
            for (size_t j = 0; j < n.recs.size(); j++) {
                const HostNpcRec& r = n.recs[j];
                if (r.kind == CHAIN_SHORT_KIND) continue;
                if (r.kind > CHAIN_SHORT_KIND) break;
                if (key(k.no, r.no & CHAIN_NPC_NO) && key(k.scene, r.scene) && key(k.model, r.model) &&
                    key(k.slot, r.slot))
                    return ni * NODE_RECORDS + (int)j;
            }
            ref = n.next;
        }
        return -1;
    }
    u32 pass(std::vector<int>* found = nullptr) const {
        u32 sum = 0;
        for (const ChainKeys& k : chain_searches()) {
            int r = search(1, k);
            if (found) found->push_back(r);
            sum += (u32)r;
        }
        return sum;
    }
};

void BM_SerchChunkID(benchmark::State& state) {
    auto m = std::make_unique<ChainMachine>();
    m->init();
    // Both sides must find the same records.
    std::vector<int> g, h;
    m->pass(&g);
    HostChain host;
    host.pass(&h);
    if (g != h) state.SkipWithError("the host walk finds other records");
    for (auto _ : state) benchmark::DoNotOptimize(m->pass());
    m->done();
}
BENCHMARK(BM_SerchChunkID);

void BM_HostSerchChunkID(benchmark::State& state) {
    HostChain host;
    for (auto _ : state) {
        benchmark::DoNotOptimize(host.pass());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostSerchChunkID);
// Measured 1.3-1.9x (medians, loaded machine; 2.1-2.2x in two runs of
// twenty under the heaviest load). About half of the time is the records'
// key tests, as on the host; most of the rest is the call of
// FMAP_maddressChk once per node and its handle look-up.
// goal: BM_SerchChunkID within 2x of BM_HostSerchChunkID

}  // namespace
