// The face animation against plain host code in the same run.
//
// The render callback: one pass of LFaceAnimCallbackFunc over an active
// face-animation entry of 21 bone records (offsets, rotations and both, at
// times between their ends) on a model with a 21-node hierarchy, the 3-D
// layer's frames and the quaternion routines kept by small host functions
// on guest memory, against a host loop doing the same offset and slerp
// interpolations, frame moves and matrix hand-over on host structs with the
// same host functions.
//
// The head animation: one frame of HFaceAnimTask over 32 active looping
// slots, each playing 21 tracks (17 offsets, 4 rotations, four keys each)
// into a face-animation entry of its own, the eight eye offsets scaled by
// the eye bones' user data, with the 3-D layer's models, frames and user
// data kept by small host functions, against a host loop doing the same key
// searches, interpolation spans, fixed-point conversions, eye scales and
// clock steps on host structs.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/common/slerp_host.h"
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_records.h"
#include "game/main/b3d/b3d.h"
#include "game/main/rw/engine/rwengine.h"
#include "support/game/fmap/events/event_fixture.h"

namespace face_callback_bench {

constexpr u32 BONES = LFaceAnimBuf::BONES, FIRST_ID = 40;
constexpr s32 MODEL = 9;
constexpr u32 SLOT = 5;  // the entry that drives the model

// The bone records both sides play: kind by index, times between the ends.
u32 bone_flags(u32 i) {
    return i % 3 == 0 ? LFaceAnimBone::OFFSET_RECORD : i % 3 == 1 ? LFaceAnimBone::ROTATION_RECORD
                                                                  : LFaceAnimBone::OFFSET_RECORD | LFaceAnimBone::ROTATE;
}
void bone_values(u32 i, float q0[4], float q1[4], float p0[3], float p1[3], float& duration, float& time) {
    float a = 0.1f + 0.05f * (float)i, b = 0.9f - 0.03f * (float)i;
    float sa = std::sin(a), sb = std::sin(b);
    float q0v[4] = {0.48f * sa, 0.6f * sa, 0.64f * sa, std::cos(a)}, q1v[4] = {0.6f * sb, -0.64f * sb, 0.48f * sb, std::cos(b)};
    std::memcpy(q0, q0v, 16), std::memcpy(q1, q1v, 16);
    for (u32 k = 0; k < 3; k++) p0[k] = 0.01f * (float)(i + k), p1[k] = 0.2f - 0.01f * (float)(i * k % 7);
    duration = 0.5f + 0.125f * (float)(i % 4);
    time = 0.3f * duration + 0.01f * (float)i;
}

// The 3-D layer and quaternion routines, one host function each, on float
// arrays; the guest side reaches them through wrappers on guest memory, the
// host loop calls them as plain functions the compiler may inline.
void setup_cache(const float* q0, const float* q1, float* cache) {
    float dot = fpu_add(fpu_add(fpu_mul(q0[0], q1[0]), fpu_mul(q0[1], q1[1])),
                        fpu_add(fpu_mul(q0[2], q1[2]), fpu_mul(q0[3], q1[3])));
    float sign = dot < 0.0f ? -1.0f : 1.0f, cosine = std::fmin(std::fabs(dot), 1.0f);
    float omega = arc_cos(cosine);
    s32 near = cosine >= 0.9995f;
    float k = near ? 1.0f : fpu_div(1.0f, sine(omega));
    for (u32 n = 0; n < 4; n++) cache[n] = fpu_mul(q0[n], k), cache[4 + n] = fpu_mul(fpu_mul(q1[n], sign), k);
    cache[8] = omega;
    std::memcpy(cache + 9, &near, 4);
}
void query_rotate(const float* q, float* axis, float* angle) {
    float l = fpu_sqrt(fpu_add(fpu_add(fpu_mul(q[0], q[0]), fpu_mul(q[1], q[1])), fpu_mul(q[2], q[2])));
    float r = l > 0.0f ? fpu_div(1.0f, l) : 0.0f;
    for (u32 k = 0; k < 3; k++) axis[k] = fpu_mul(q[k], r);
    *angle = fpu_mul(114.59156f, std::atan2(l, q[3]));
}
// Pre-concatenations on a frame matrix (right, up, at, pos rows of 4).
void translate(float* m, const float* v) {
    for (u32 k = 0; k < 3; k++)
        m[12 + k] = fpu_add(m[12 + k], fpu_add(fpu_add(fpu_mul(v[0], m[k]), fpu_mul(v[1], m[4 + k])), fpu_mul(v[2], m[8 + k])));
}
void rotate(float* m, const float* axis, float degrees) {
    float a = fpu_mul(degrees, 0.017453292f), s = std::sin(a), c = std::cos(a), t = fpu_sub(1.0f, c);
    float x = axis[0], y = axis[1], z = axis[2];
    float r[9] = {fpu_add(fpu_mul(t, fpu_mul(x, x)), c),      fpu_add(fpu_mul(t, fpu_mul(x, y)), fpu_mul(s, z)),
                  fpu_sub(fpu_mul(t, fpu_mul(x, z)), fpu_mul(s, y)), fpu_sub(fpu_mul(t, fpu_mul(x, y)), fpu_mul(s, z)),
                  fpu_add(fpu_mul(t, fpu_mul(y, y)), c),      fpu_add(fpu_mul(t, fpu_mul(y, z)), fpu_mul(s, x)),
                  fpu_add(fpu_mul(t, fpu_mul(x, z)), fpu_mul(s, y)), fpu_sub(fpu_mul(t, fpu_mul(y, z)), fpu_mul(s, x)),
                  fpu_add(fpu_mul(t, fpu_mul(z, z)), c)};
    float o[9];
    for (u32 i = 0; i < 3; i++)
        for (u32 k = 0; k < 3; k++)
            o[3 * i + k] = fpu_add(fpu_add(fpu_mul(r[3 * i], m[k]), fpu_mul(r[3 * i + 1], m[4 + k])), fpu_mul(r[3 * i + 2], m[8 + k]));
    for (u32 i = 0; i < 3; i++)
        for (u32 k = 0; k < 3; k++) m[4 * i + k] = o[3 * i + k];
}
void unit_matrix(float* m) {
    std::memset(m, 0, 64);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// The model's frames (their LTMs, which the moves change in place), its
// hierarchy and the matrix array, in guest memory.
constexpr u32 FRAMES = 0x1E80000, CLUMP = 0x1E84000, HIER = 0x1E84100, NODE_INFO = 0x1E84200, MATS = 0x1E86000;
u32 frame_of(u32 id) { return FRAMES + 0x80 * (id - FIRST_ID); }

template <size_t N>
void load(float (&to)[N], u32 a) { std::memcpy(to, rt_ptr(a), 4 * N); }
template <size_t N>
void store(u32 a, const float (&from)[N]) { std::memcpy(rt_ptr(a), from, 4 * N); }

u32 model_rec = 0;  // the record of the one model the callback drives
void g_get_model(EeCtx* c) { ret(c, arg<s32>(c, 0) == MODEL ? model_rec : 0u); }
void g_model_frame(EeCtx* c) { ret(c, frame_of(arg(c, 1))); }
void g_id_index(EeCtx* c) { ret(c, arg<s32>(c, 1) - (s32)FIRST_ID); }
void g_get_ltm(EeCtx* c) { ret(c, arg(c, 0)); }
void g_setup_cache(EeCtx* c) {
    float q0[4], q1[4], cache[10];
    load(q0, arg(c, 0)), load(q1, arg(c, 1));
    setup_cache(q0, q1, cache);
    store(arg(c, 2), cache);
    ret(c, 0);
}
void g_query_rotate(EeCtx* c) {
    float q[4], axis[3], angle;
    load(q, arg(c, 0));
    query_rotate(q, axis, &angle);
    store(arg(c, 1), axis);
    std::memcpy(rt_ptr(arg(c, 2)), &angle, 4);
    ret(c, arg(c, 0));
}
void g_translate(EeCtx* c) {
    float m[16], v[3];
    u32 f = arg(c, 0) + RwFrame::ltm;
    load(m, f), load(v, arg(c, 1));
    translate(m, v);
    store(f, m);
    ret(c, arg(c, 0));
}
void g_rotate(EeCtx* c) {
    float m[16], axis[3];
    u32 f = arg(c, 0) + RwFrame::ltm;
    load(m, f), load(axis, arg(c, 1));
    rotate(m, axis, farg(c, 0));
    store(f, m);
    ret(c, arg(c, 0));
}

class FaceMachine : public EventFixture {
    std::vector<FuncTabEntry> table;

public:
    void TestBody() override {}
    void init() {
        SetUp();
        b3d_fakes();
        const FuncTabEntry* now = rt_functab;
        table.assign(now, now + (int)rt_functab_count);
        struct {
            u32 addr;
            GuestFn fn;
        } plain[] = {{addr_of::B3D_GetModel, g_get_model},
                     {addr_of::B3D_ModelGetFrame, g_model_frame},
                     {addr_of::RpHAnimIDGetIndex, g_id_index},
                     {addr_of::RwFrameGetLTM, g_get_ltm},
                     {addr_of::RtQuatSetupSlerpCache, g_setup_cache},
                     {addr_of::RtQuatQueryRotate, g_query_rotate},
                     {addr_of::RwFrameTranslate, g_translate},
                     {addr_of::RwFrameRotate, g_rotate}};
        for (FuncTabEntry& e : table)
            for (auto& p : plain)
                if (e.addr == p.addr) e.fn = p.fn;
        rt_functab = table.data();
        rt_functab_count = (int)table.size();

        call(c, 0, at(E.LFaceAnimInit));
        call(c, 0, at(E.LFaceAnimSetDefaultBuf), SLOT);
        u32 e = LFaceAnimBuf::at(at(E.LFaceAnimBuf), SLOT);
        LFaceAnimBuf::model.set(c, e, MODEL);
        for (u32 i = 0; i < BONES; i++) {
            wr32(c, at(E.LFaceAnimNodeTbl) + 4 * i, FIRST_ID + i);
            float q0[4], q1[4], p0[3], p1[3], d, t;
            bone_values(i, q0, q1, p0, p1, d, t);
            u32 r = LFaceAnimBuf::bone(e, i);
            store(LFaceAnimBone::q0.at(r), q0), store(LFaceAnimBone::q1.at(r), q1);
            store(LFaceAnimBone::p0.at(r), p0), store(LFaceAnimBone::p1.at(r), p1);
            LFaceAnimBone::duration.set(c, r, d), LFaceAnimBone::time.set(c, r, t);
            LFaceAnimBone::flags.set(c, r, bone_flags(i));
            put_words(NODE_INFO + 16 * i, {FIRST_ID + i, i, 0, frame_of(FIRST_ID + i)});
        }
        u32 m = model_rec = model(MODEL);
        B3DModel::clump.set(c, m, CLUMP);
        wr32(c, CLUMP + 4, frame_of(FIRST_ID));
        B3DModel::hierarchy.set(c, m, HIER);
        put_words(HIER, {0, BONES, MATS, 0, NODE_INFO});
        callback = at(E.LFaceAnimCallbackFunc);
    }
    void frame() {
        float u[16];
        unit_matrix(u);
        for (u32 i = 0; i < BONES; i++) store(frame_of(FIRST_ID + i) + RwFrame::ltm, u);
        call(c, 0, callback, (u32)MODEL);
    }
    float matrix(u32 n, u32 k) const { return ld<float>(c, MATS + 64 * n + 4 * k); }
    void done() { TearDown(); }
    u32 callback = 0;
};

// The same entry and model on host structs.
struct HostBone {
    float q0[4], q1[4], p0[3], p1[3], duration, time;
    u32 flags;
};
struct HostFace {
    HostBone bones[BONES];
    s32 nodes[BONES];
    float frames[BONES][16], matrices[BONES][16] = {};
    HostFace() {
        for (u32 i = 0; i < BONES; i++) {
            HostBone& b = bones[i];
            bone_values(i, b.q0, b.q1, b.p0, b.p1, b.duration, b.time);
            b.flags = bone_flags(i);
            nodes[i] = (s32)(FIRST_ID + i);
        }
    }
    float* frame_of(s32 id) { return frames[id - (s32)FIRST_ID]; }
    static s32 index_of(s32 id) { return id - (s32)FIRST_ID; }
    static float slerp_sine(float x) {
        float x2 = fpu_mul(x, x);
        float p = fpu_add(-2.5050760e-08f, fpu_mul(x2, 1.5896910e-10f));
        p = fpu_add(2.7557314e-06f, fpu_mul(x2, p));
        p = fpu_add(-1.9841270e-04f, fpu_mul(x2, p));
        p = fpu_add(8.3333338e-03f, fpu_mul(x2, p));
        p = fpu_add(-0.16666667f, fpu_mul(x2, p));
        return fpu_add(x, fpu_mul(fpu_mul(x2, x), p));
    }
    void step() {
        for (auto& f : frames) unit_matrix(f);
        for (u32 i = 0; i < BONES; i++) {
            const HostBone& b = bones[i];
            float* f = frame_of(nodes[i]);
            if (b.flags & LFaceAnimBone::OFFSET) {
                float t = fpu_div(b.time, b.duration), v[3];
                for (u32 k = 0; k < 3; k++) v[k] = fpu_add(b.p0[k], fpu_mul(fpu_sub(b.p1[k], b.p0[k]), t));
                translate(f, v);
            }
            if (b.flags & LFaceAnimBone::ROTATE) {
                float t = fpu_div(b.time, b.duration), q[4], cache[10], axis[3], angle;
                if (t <= 0.0f) std::memcpy(q, b.q0, 16);
                else if (t >= 1.0f) std::memcpy(q, b.q1, 16);
                else {
                    setup_cache(b.q0, b.q1, cache);
                    s32 near;
                    std::memcpy(&near, cache + 9, 4);
                    float wa = fpu_sub(1.0f, t), wb = t;
                    if (!near) wa = slerp_sine(fpu_mul(wa, cache[8])), wb = slerp_sine(fpu_mul(t, cache[8]));
                    for (u32 k = 0; k < 4; k++) q[k] = fpu_add(fpu_mul(cache[k], wa), fpu_mul(cache[4 + k], wb));
                }
                query_rotate(q, axis, &angle);
                rotate(f, axis, angle);
            }
        }
        for (u32 n = 0; n < BONES; n++) std::memcpy(matrices[index_of(nodes[n])], frames[n], 64);
    }
};

void BM_LFaceAnimCallbackFunc(benchmark::State& state) {
    auto m = std::make_unique<FaceMachine>();
    m->init();
    HostFace host;
    m->frame(), host.step();
    for (u32 n = 0; n < BONES; n++)
        for (u32 k = 0; k < 16; k++)
            if (m->matrix(n, k) != host.matrices[n][k]) state.SkipWithError("the host loop moves the face elsewhere");
    for (auto _ : state) m->frame();
    m->done();
}
BENCHMARK(BM_LFaceAnimCallbackFunc);

void BM_HostLFaceAnimCallbackFunc(benchmark::State& state) {
    HostFace host;
    for (auto _ : state) {
        host.step();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostLFaceAnimCallbackFunc);
// Measured 1.47x (1.13-1.60x in seven pinned runs, busy machine), the plain loop's quaternion and
// frame routines inlined (3.4 us); 1.46x with them out of line (3.6 us).
// goal: BM_LFaceAnimCallbackFunc within 3x of BM_HostLFaceAnimCallbackFunc

}  // namespace face_callback_bench

namespace head_anim_bench {

using HS = HFaceAnimBuf;
using HB = LFaceAnimBone;

constexpr u32 SLOTS = 32, TRACKS = 21, KEYS = 4, BONES = 21;
constexpr u32 FACES = 0x1A10000, DATA = 0x1A30000, FRAMES = 0x1A31000, ARRAYS = 0x1A32000, NAMES = 0x1A32100;
constexpr u32 MODEL_BASE = 0x1A34000, MODEL_BYTES = 124;
constexpr u32 CALLBACK = 0x1A33000;
constexpr const char* EYE_NAME = "eyescale";
constexpr float SCALE[3] = {0.5f, 0.75f, 1.25f};
constexpr float START_STEP = 0.03f;

bool rotation(u32 k) { return k == 14 || k == 15 || k == 16 || k == 20; }
s16 key_time(u32 j) { return (s16)(j == 0 ? 0 : j == 1 ? 128 : j == 2 ? 320 : 512); }
// Word w (1..4) of key j of track k, in 2.14.
s16 key_word(u32 k, u32 j, u32 w) { return (s16)((s32)((k * 7 + j * 5 + w * 3) % 17) * 0x300 - 0x2000); }

// The 3-D layer and the user data, as plain host functions on guest memory.
void get_buf(EeCtx* c) { ret(c, FACES + LFaceAnimBuf::SIZE * arg(c, 0)); }
void get_model(EeCtx* c) { ret(c, MODEL_BASE + MODEL_BYTES * arg(c, 0)); }
void vsync(EeCtx* c) { ret(c, 2); }
void model_frame(EeCtx* c) { ret(c, FRAMES + 0x40 * arg(c, 1)); }
void array_count(EeCtx* c) { ret(c, 1); }
void get_array(EeCtx* c) { ret(c, ARRAYS); }
void array_name(EeCtx* c) { ret(c, NAMES); }
void array_real(EeCtx* c) { ret(c, SCALE[arg(c, 1)]); }
void str_cmp(EeCtx* c) {
    ret(c, std::strcmp(reinterpret_cast<const char*>(rt_ptr(arg(c, 0))), reinterpret_cast<const char*>(rt_ptr(arg(c, 1)))));
}

class HeadMachine : public EventFixture {
    std::vector<FuncTabEntry> table;

public:
    void TestBody() override {}
    void init() {
        SetUp();
        struct Plain {
            u32 addr;
            GuestFn fn;
        };
        const Plain plain[] = {
            {at(E.LFaceAnimGetBuf), get_buf},
            {addr_of::B3D_GetModel, get_model},
            {dll_main_calls.B3D_GetVSyncInterval.addr, vsync},
            {addr_of::B3D_ModelGetFrame, model_frame},
            {dll_main_calls.RwFrameGetUserDataArrayCount.addr, array_count},
            {dll_main_calls.RwFrameGetUserDataArray.addr, get_array},
            {addr_of::RpUserDataArrayGetName, array_name},
            {addr_of::RpUserDataArrayGetReal, array_real},
            {addr_of::strcmp, str_cmp},
        };
        // Fakes make the entries; a copy of the fixture's table then holds the
        // plain functions in their place (a fake would log every call).
        for (const Plain& p : plain) fake(p.addr);
        const FuncTabEntry* now = rt_functab;
        table.assign(now, now + (int)rt_functab_count);
        for (FuncTabEntry& e : table)
            for (const Plain& p : plain)
                if (e.addr == p.addr) e.fn = p.fn;
        rt_functab = table.data();
        rt_functab_count = (int)table.size();

        put_text(at(E.HFaceAnimEyeScaleName), EYE_NAME);
        put_text(NAMES, EYE_NAME);
        // The data: track k drives node 30 + k, mapped to bone record k.
        wr16(c, DATA + 12, TRACKS);
        wr16(c, DATA + 14, 512);
        u32 keys = 16 + 8 * TRACKS;
        for (u32 k = 0; k < TRACKS; k++) {
            u32 tr = DATA + 16 + 8 * k;
            u8 stride = rotation(k) ? 5 : 4;
            wr16(c, tr, (u16)(30 + k)), wr16(c, tr + 2, KEYS), wr16(c, tr + 4, (u16)keys);
            wr8(c, tr + 6, rotation(k) ? 0 : 1), wr8(c, tr + 7, stride);
            for (u32 j = 0; j < KEYS; j++) {
                wr16(c, DATA + keys, (u16)key_time(j));
                for (u32 w = 1; w < stride; w++) wr16(c, DATA + keys + 2 * w, (u16)key_word(k, j, w));
                keys += 2 * stride;
            }
            wr32(c, at(E.HFaceAnimRecordTbl) + 4 * (30 + k), k);
        }
        for (u32 n = 0; n < SLOTS; n++) {
            u32 s = at(E.HFaceAnimBufTbl) + HS::SIZE * n;
            HS::data.set(c, s, DATA), HS::end.set(c, s, 1.0f), HS::time.set(c, s, START_STEP * (float)n);
            HS::face.set(c, s, (s32)n), HS::flags.set(c, s, HS::ACTIVE | HS::CLOCK | HS::LOOP | HS::RECORDS);
            LFaceAnimBuf::model.set(c, FACES + LFaceAnimBuf::SIZE * n, (s32)n);
        }
        // The callback's address as the task installs it.
        task = at(E.HFaceAnimTask);
        callback = at(E.LFaceAnimCallbackFunc);
    }
    void frame() { call(c, 0, task, 0u); }
    float bone(u32 n, u32 r, u32 k) const { return ld<float>(c, LFaceAnimBuf::bone(FACES + LFaceAnimBuf::SIZE * n, r) + 4 * k); }
    float slot_time(u32 n) const { return HS::time.get(c, at(E.HFaceAnimBufTbl) + HS::SIZE * n); }
    u32 armed(u32 n) const { return ld<u32>(c, MODEL_BASE + MODEL_BYTES * n + 84); }
    void done() { TearDown(); }
    u32 task = 0, callback = 0;
};

// The same slots, data and entries on host structs.
struct HostKey {
    s16 w[5];
};
struct HostTrack {
    u16 node;
    u8 kind, stride;
    std::vector<HostKey> keys;
};
struct HostBone {
    float q0[4], q1[4], p0[3], p1[3], duration, time;
    u32 flags;
};
struct HostSlot {
    float end, time;
    s32 face;
    u32 flags;
};
struct HostModel {
    u32 callback = 0;
};
struct HostArray {
    const char* name;
    float reals[3];
};

struct HostHead {
    std::vector<HostTrack> tracks;
    std::array<s32, 64> records{};
    std::array<HostSlot, SLOTS> slots;
    std::array<std::array<HostBone, BONES>, SLOTS> faces{};
    std::array<s32, SLOTS> face_model{};
    std::array<HostModel, SLOTS> models{};
    HostArray array{EYE_NAME, {SCALE[0], SCALE[1], SCALE[2]}};
    u32 callback;

    explicit HostHead(u32 cb) : callback(cb) {
        for (u32 k = 0; k < TRACKS; k++) {
            HostTrack t{(u16)(30 + k), (u8)(rotation(k) ? 0 : 1), (u8)(rotation(k) ? 5 : 4), {}};
            for (u32 j = 0; j < KEYS; j++) {
                HostKey key{{key_time(j), 0, 0, 0, 0}};
                for (u32 w = 1; w < t.stride; w++) key.w[w] = key_word(k, j, w);
                t.keys.push_back(key);
            }
            tracks.push_back(t);
            records[30 + k] = (s32)k;
        }
        for (u32 n = 0; n < SLOTS; n++) {
            slots[n] = {1.0f, START_STEP * (float)n, (s32)n, HS::ACTIVE | HS::CLOCK | HS::LOOP | HS::RECORDS};
            face_model[n] = (s32)n;
        }
    }
    // The 3-D layer's and the user data's entries: the entry and model look-ups
    // and the eye bone's user data, plain functions the loop may inline.
    std::array<HostBone, BONES>* get_buf(s32 face) { return &faces[(u32)face]; }
    HostModel* get_model(s32 m) { return &models[(u32)m]; }
    const HostArray* frame_array(s32, u32) { return &array; }
    static s32 array_count(const HostArray*) { return 1; }
    static float array_real(const HostArray* a, u32 i) { return a->reals[i]; }

    static float time_of(const HostKey& k) { return fpu_mul(fpu_cvt_s(k.w[0]), 1.0f / 512.0f); }
    static float fixed(s16 w) { return fpu_mul(fpu_cvt_s(w), 1.0f / 16384.0f); }

    void eye_scale(s32 model, u16 node, HostBone& b) {
        const HostArray* a = frame_array(model, node);
        for (s32 i = 0; i < array_count(a); i++) {
            if (std::strcmp(a->name, EYE_NAME) != 0) continue;
            float s[3] = {array_real(a, 0), array_real(a, 1), array_real(a, 2)};
            if (b.p0[0] < 0.0f)
                for (u32 k = 0; k < 3; k++) b.p0[k] = fpu_mul(b.p0[k], s[k]);
            if (b.p1[0] < 0.0f)
                for (u32 k = 0; k < 3; k++) b.p1[k] = fpu_mul(b.p1[k], s[k]);
        }
    }
    void frame() {
        for (HostSlot& s : slots) {
            if (!(s.flags & HS::ACTIVE)) continue;
            std::array<HostBone, BONES>& face = *get_buf(s.face);
            s32 model = face_model[(u32)s.face];
            get_model(model)->callback = callback;
            for (const HostTrack& t : tracks) {
                s32 r = records[t.node];
                if (r < 0 || r >= (s32)BONES || !(s.flags & (1u << r)) || t.keys.size() < 2) continue;
                u32 n = (u32)t.keys.size(), seg = 0;
                if (s.end <= s.time) seg = n - 2;
                else if (time_of(t.keys[0]) < s.time)
                    for (u32 j = 1; j < n && time_of(t.keys[j]) < s.time; j++) seg = j;
                const HostKey &a = t.keys[seg], &b = t.keys[seg + 1];
                HostBone& rec = face[(u32)r];
                float ta = time_of(a);
                rec.duration = fpu_sub(time_of(b), ta);
                rec.time = fpu_sub(s.time, ta);
                if (t.kind == 0) {
                    for (u32 k = 0; k < 4; k++) rec.q0[k] = fixed(a.w[1 + k]), rec.q1[k] = fixed(b.w[1 + k]);
                    continue;
                }
                for (u32 k = 0; k < 3; k++) rec.p0[k] = fixed(a.w[1 + k]), rec.p1[k] = fixed(b.w[1 + k]);
                if (r >= 6 && r <= 13) eye_scale(model, t.node, rec);
            }
        }
        float dt = fpu_div(fpu_cvt_s(2), 60.0f);
        for (HostSlot& s : slots) {
            if ((s.flags & (HS::ACTIVE | HS::CLOCK)) != (HS::ACTIVE | HS::CLOCK)) continue;
            float t = fpu_add(s.time, dt);
            if (s.end < t) {
                if (!(s.flags & HS::LOOP)) t = s.end;
                else
                    while (s.end < t) t = fpu_sub(t, s.end);
            }
            s.time = t;
        }
    }
};

bool same_as_host(HeadMachine& m, const HostHead& h) {
    for (u32 n = 0; n < SLOTS; n++) {
        if (m.slot_time(n) != h.slots[n].time || m.armed(n) != h.models[n].callback) return false;
        for (u32 r = 0; r < BONES; r++) {
            const HostBone& b = h.faces[n][r];
            const float want[16] = {b.q0[0], b.q0[1], b.q0[2], b.q0[3], b.q1[0], b.q1[1], b.q1[2], b.q1[3],
                                    b.p0[0], b.p0[1], b.p0[2], b.p1[0], b.p1[1], b.p1[2], b.duration, b.time};
            for (u32 k = 0; k < 16; k++)
                if (m.bone(n, r, k) != want[k]) return false;
        }
    }
    return true;
}

void BM_HFaceAnimTask(benchmark::State& state) {
    auto m = std::make_unique<HeadMachine>();
    m->init();
    HostHead host(m->callback);
    // Both sides play the same frames, across the loops' wrap.
    for (int f = 0; f < 40; f++) m->frame(), host.frame();
    if (!same_as_host(*m, host)) state.SkipWithError("the host loop animates elsewhere");
    for (auto _ : state) m->frame();
    m->done();
}
BENCHMARK(BM_HFaceAnimTask);

void BM_HostHFaceAnimTask(benchmark::State& state) {
    HostHead host(0x1234);
    for (auto _ : state) {
        host.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostHFaceAnimTask);
// Measured 1.74x (1.67-3.29x in seven pinned runs, busy machine), the plain loop's look-ups and user
// data reads inlined (12.0 us); 1.89x with them out of line (13.0 us).
// goal: BM_HFaceAnimTask within 3x of BM_HostHFaceAnimTask

}  // namespace head_anim_bench
