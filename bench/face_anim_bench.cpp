// The face animation against plain host code in the same run.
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
#include <cstring>
#include <memory>
#include <vector>

#include "game/dlls/dll_main_calls.h"
#include "game/fmap/events/event_ext.h"
#include "game/fmap/events/event_records.h"
#include "support/event_bench.h"

namespace head_anim_bench {

namespace X = event_ext;
using HS = HFaceAnimBuf;
using HB = LFaceAnimBone;

constexpr u32 SLOTS = 32, TRACKS = 21, KEYS = 4, BONES = 21;
// Guest addresses spaced so the blocks do not overlap. The animation data takes 184 bytes of
// header and track records plus 704 bytes of keys, 888 in all, inside the 0x1000 bytes between
// DATA and FRAMES.
constexpr u32 FACES = 0x1A10000, DATA = 0x1A30000, FRAMES = 0x1A31000, ARRAYS = 0x1A32000, NAMES = 0x1A32100;
constexpr u32 MODEL_BASE = 0x1A34000, MODEL_BYTES = 124;
constexpr u32 CALLBACK = 0x1A33000;
constexpr const char* EYE_NAME = "eyescale";
constexpr float SCALE[3] = {0.5f, 0.75f, 1.25f};
constexpr float START_STEP = 0.03f;

bool rotation(u32 k) { return k == 14 || k == 15 || k == 16 || k == 20; }
// Uneven key times in 1/512 units: 0, 0.25, 0.625 and 1.0. The last one matches the slots' end
// time of 1.0.
s16 key_time(u32 j) { return (s16)(j == 0 ? 0 : j == 1 ? 128 : j == 2 ? 320 : 512); }
// Word w (1..4) of key j of track k, in 2.14.
s16 key_word(u32 k, u32 j, u32 w) { return (s16)((s32)((k * 7 + j * 5 + w * 3) % 17) * 0x300 - 0x2000); }

// The 3-D layer and the user data, as plain host functions on guest memory.
void get_buf(EeCtx* c) { ret(c, FACES + LFaceAnimBuf::SIZE * arg(c, 0)); }
void get_model(EeCtx* c) { ret(c, MODEL_BASE + MODEL_BYTES * arg(c, 0)); }
// Two vertical blanks per frame; HostHead::frame has the same 2 in its clock step, so the two must
// change together or the slot times part.
void vsync(EeCtx* c) { ret(c, 2); }
void model_frame(EeCtx* c) { ret(c, FRAMES + 0x40 * arg(c, 1)); }
void array_count(EeCtx* c) { ret(c, 1); }
void get_array(EeCtx* c) { ret(c, ARRAYS); }
void array_name(EeCtx* c) { ret(c, NAMES); }
// The index is not checked: only reals 0 to 2 exist.
void array_real(EeCtx* c) { ret(c, SCALE[arg(c, 1)]); }
void str_cmp(EeCtx* c) {
    ret(c, std::strcmp(reinterpret_cast<const char*>(rt_ptr(arg(c, 0))), reinterpret_cast<const char*>(rt_ptr(arg(c, 1)))));
}

// Runs the guest side. init comes before frame, and it leaves the global rt_functab pointing into
// this object's table, so the object has to outlive every guest call.
class HeadMachine : public EventBench {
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
            {X::B3D_GetModel, get_model},
            {dll_main_calls.B3D_GetVSyncInterval.addr, vsync},
            {X::B3D_ModelGetFrame, model_frame},
            {dll_main_calls.RwFrameGetUserDataArrayCount.addr, array_count},
            {dll_main_calls.RwFrameGetUserDataArray.addr, get_array},
            {X::RpUserDataArrayGetName, array_name},
            {X::RpUserDataArrayGetReal, array_real},
            {X::strcmp, str_cmp},
        };
        // Fakes make the entries; a copy of the bench's table then holds the
        // plain functions in their place (a fake would log every call).
        for (const Plain& p : plain) fake(p.addr);
        // Copied only after the fakes are registered, since the loop below replaces functions in
        // existing entries and adds none.
        const FuncTabEntry* now = rt_functab;
        table.assign(now, now + (int)rt_functab_count);
        for (FuncTabEntry& e : table)
            for (const Plain& p : plain)
                if (e.addr == p.addr) e.fn = p.fn;
        // The global now borrows the vector's storage, so table must not grow or be reassigned
        // while guest code can run.
        rt_functab = table.data();
        rt_functab_count = (int)table.size();

        put_text(at(E.HFaceAnimEyeScaleName), EYE_NAME);
        put_text(NAMES, EYE_NAME);
        // The data: track k drives node 30 + k, mapped to bone record k.
        wr16(c, DATA + 12, TRACKS);
        wr16(c, DATA + 14, 512);
        // Byte offset of the next key from DATA. The first key follows the 16-byte header and 21
        // track records of 8 bytes, at 184; each key then adds 8 bytes for an offset track or 10
        // for a rotation.
        u32 keys = 16 + 8 * TRACKS;
        for (u32 k = 0; k < TRACKS; k++) {
            u32 tr = DATA + 16 + 8 * k;
            u8 stride = rotation(k) ? 5 : 4;
            // A track record holds the node, the key count, the offset of its first key, the kind
            // (0 for rotation, 1 for offset) and the key stride in halfwords, time included.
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
            // Start times run from 0 to 0.93, all below the end of 1.0, so the slots are spread
            // over the three key spans instead of all doing the same search.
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
    // The word of model n where the task leaves the callback's address; same_as_host compares it
    // with the host model's.
    u32 armed(u32 n) const { return ld<u32>(c, MODEL_BASE + MODEL_BYTES * n + 84); }
    void done() { TearDown(); }
    u32 task = 0, callback = 0;
};

// The same slots, data and entries on host structs.
struct HostKey {
    // w[0] is the key time and w[1] onward the values; an offset key leaves w[4] zero.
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
// Starts at zero, so a match with the guest's callback address shows that frame stored it.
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

    // Builds the same tracks, node map and slots as HeadMachine::init. A change to the data on one
    // side has to be made on the other, or same_as_host fails.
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
    // The 3-D layer's and the user data's entries, out of line as another
    // module's functions are.
    [[gnu::noinline]] std::array<HostBone, BONES>* get_buf(s32 face) { return &faces[(u32)face]; }
    [[gnu::noinline]] HostModel* get_model(s32 m) { return &models[(u32)m]; }
    [[gnu::noinline]] const HostArray* frame_array(s32, u32) { return &array; }
    [[gnu::noinline]] static s32 array_count(const HostArray*) { return 1; }
    [[gnu::noinline]] static float array_real(const HostArray* a, u32 i) { return a->reals[i]; }

    static float time_of(const HostKey& k) { return fpu_mul(fpu_cvt_s(k.w[0]), 1.0f / 512.0f); }
    // 2.14 fixed point to float: -8192 becomes -0.5 and 4096 becomes 0.25, the two ends of what
    // key_word yields.
    static float fixed(s16 w) { return fpu_mul(fpu_cvt_s(w), 1.0f / 16384.0f); }

    void eye_scale(s32 model, u16 node, HostBone& b) {
        const HostArray* a = frame_array(model, node);
        for (s32 i = 0; i < array_count(a); i++) {
            if (std::strcmp(a->name, EYE_NAME) != 0) continue;
            float s[3] = {array_real(a, 0), array_real(a, 1), array_real(a, 2)};
            // The sign of x alone decides whether all three components are scaled, and each end of
            // the span is tested by itself. Track 6 has x words of 256 at key 0 and a negative one
            // at key 2, so both outcomes occur.
            if (b.p0[0] < 0.0f)
                for (u32 k = 0; k < 3; k++) b.p0[k] = fpu_mul(b.p0[k], s[k]);
            if (b.p1[0] < 0.0f)
                for (u32 k = 0; k < 3; k++) b.p1[k] = fpu_mul(b.p1[k], s[k]);
        }
    }
    // Two passes: every active slot is sampled at its current time first, and only then do the
    // clocks advance, so the bones show the time before the step.
    void frame() {
        for (HostSlot& s : slots) {
            if (!(s.flags & HS::ACTIVE)) continue;
            std::array<HostBone, BONES>& face = *get_buf(s.face);
            s32 model = face_model[(u32)s.face];
            get_model(model)->callback = callback;
            for (const HostTrack& t : tracks) {
                s32 r = records[t.node];
                // Bit r of the slot's flags enables record r. A track needs two keys because the
                // span below reads seg + 1.
                if (r < 0 || r >= (s32)BONES || !(s.flags & (1u << r)) || t.keys.size() < 2) continue;
                u32 n = (u32)t.keys.size(), seg = 0;
                // Finds the last key strictly before the slot's time. At 0.3, key 1 (0.25) passes
                // and key 2 (0.625) stops the search, so seg is 1, the duration 0.375 and the time
                // within the span 0.05. A time exactly on a key stays in the span that ends there;
                // at or past the end the last span is used.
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
                // Records 6 to 13 are the eight eye offsets. Rotations have already left through
                // the continue above.
                if (r >= 6 && r <= 13) eye_scale(model, t.node, rec);
            }
        }
        float dt = fpu_div(fpu_cvt_s(2), 60.0f);
        for (HostSlot& s : slots) {
            if ((s.flags & (HS::ACTIVE | HS::CLOCK)) != (HS::ACTIVE | HS::CLOCK)) continue;
            float t = fpu_add(s.time, dt);
            // A time equal to the end is kept and wraps on the next step. Slot 31 goes from 0.93
            // to about 1.03 in three frames and wraps to about 0.03. The loop subtracts
            // repeatedly, so a looping slot needs an end above zero.
            if (s.end < t) {
                if (!(s.flags & HS::LOOP)) t = s.end;
                else
                    while (s.end < t) t = fpu_sub(t, s.end);
            }
            s.time = t;
        }
    }
};

// Floats are compared exactly, with no tolerance, so the host must keep the guest's order of
// operations and its fpu_ helpers, not just come close.
bool same_as_host(HeadMachine& m, const HostHead& h) {
    for (u32 n = 0; n < SLOTS; n++) {
        if (m.slot_time(n) != h.slots[n].time || m.armed(n) != h.models[n].callback) return false;
        for (u32 r = 0; r < BONES; r++) {
            const HostBone& b = h.faces[n][r];
            // The order of the sixteen floats in a guest bone record: both quaternions, both
            // offsets, duration, then time.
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
    // The callback address is known only after init, so the host is built after it.
    HostHead host(m->callback);
    // Both sides play the same frames, across the loops' wrap.
    for (int f = 0; f < 40; f++) m->frame(), host.frame();
    if (!same_as_host(*m, host)) state.SkipWithError("the host loop animates elsewhere");
    for (auto _ : state) m->frame();
    m->done();
}
BENCHMARK(BM_HFaceAnimTask);

void BM_HostHFaceAnimTask(benchmark::State& state) {
    // The host only stores this value and never calls it, so any number serves.
    HostHead host(0x1234);
    for (auto _ : state) {
        host.frame();
        // Makes the compiler treat memory as read here, so the frame's stores are not dropped as
        // unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostHFaceAnimTask);
// goal: BM_HFaceAnimTask within 3x of BM_HostHFaceAnimTask

}  // namespace head_anim_bench
