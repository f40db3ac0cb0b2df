// The per-frame step of the field map's NPCs: whether each NPC is present,
// its model kept in the object slots, the turning and movement behaviours
// its commands switched on, its animation and its scene models' pose, and
// the head and blink faces of characters.
//
// FMAP_NpcStep loads a missing model through a loader chosen by the id
// kind from a jump table of the image; each loader is a label of its own.
// Everything that lives across the loader labels is kept in guest
// registers and the step's own frame, which it opens and closes by hand:
//   s0 the NPC record, s1 the node's condition result, s2 the model id,
//   s3 the head of the area's model chain, s4 the object slot being
//   filled, s5 the area chunk.
#include <xmmintrin.h>

#include "game/dll_main_calls.h"
#include "game/fmap/field/field_records.h"
#include "game/fmap/npc/npc_records.h"
#include "game/fmap/npc/npc_rows.h"

namespace {
using N = FMAP_NpcRec;
using A = FMAP_AnimeState;
using M = FMAP_ModelRec;
using X = FMAP_NpcChunk;

// Flag bits of the record's +60.
using NF = FMAP_NpcFlag;
constexpr u16 F_TURN = NF::TURN, F_WALK = NF::WALK, F_SLIDE = NF::SLIDE, F_SHIFT = NF::SHIFT, F_SHIP = NF::SHIP_TRAVEL,
              F_HEIGHT4 = NF::HEIGHT_MODE4, F_HEIGHT10 = NF::HEIGHT_MODE10, F_ALT = NF::MOVE_MOD, F_MOVED = NF::PLACED;
constexpr u32 FACE_BUFFERS = 24;
constexpr u32 HEAD_RUNNING = 0x50100000u;
constexpr float AIM_STEP = 0.4f;             // radians per frame toward a move target
constexpr double FACING = 0.3490658503988659;  // 20 degrees
constexpr float MOTION_BLEND = 0.2f, DEFAULT_BLEND = 999.0f;
constexpr s16 PAIR_SPLIT_ID = 2154;
constexpr s32 COCKPIT_SECOND_ID = 22;

// The step's frame: scratch vectors, then the saved registers.
constexpr u32 FRAME = 0xA0, VEC_A = 0x00, VEC_B = 0x10, VEC_C = 0x20, HEIGHT = 0x30, SAVED = 0x50, RA_SAVED = 0x80;
constexpr int SAVED_REGS = 6;  // s0..s5
static_assert(SAVED + 8 * SAVED_REGS <= RA_SAVED && RA_SAVED + 8 <= FRAME);

// The loader labels, in the order of the rows.
enum Entry { E_TOP, E_FILE_BY_ID, E_FILE_25468, E_SHIP_FILE, E_BUILT, E_FILE_20179, E_FILE_20191, E_PAIRS, E_COCKPIT, E_NONE };

u32 reg(EeCtx* c, int r) { return c->r[r].w[0]; }
// fpu_div by a divisor that is never 0, inline: the same quotient, the
// zero divisor's case left out.
inline float div_nonzero(float a, float b) { return fpu_res(a / b); }
void set_reg(EeCtx* c, int r, u32 v) { c->r[r].d[0] = sext32(v); }
u32 sp(EeCtx* c) { return reg(c, R_SP); }
u32 scratch(EeCtx* c, u32 off) { return sp(c) + off; }

u32 rec(EeCtx* c) { return reg(c, R_S0); }
s16 model_id(EeCtx* c) { return (s16)reg(c, R_S2); }
u32 chain(EeCtx* c) { return reg(c, R_S3); }

// The saved registers go through one view of the frame, in order.
[[gnu::always_inline]] inline void save_regs(EeCtx* c, const GuestRec& f) {
#pragma GCC unroll 8
    for (int i = 0; i < SAVED_REGS; i++) f.store<u64>(SAVED + 8u * (u32)i, c->r[R_S0 + i].d[0]);
    f.store<u64>(RA_SAVED, c->r[R_RA].d[0]);
}
[[gnu::always_inline]] inline void restore_regs(EeCtx* c, const GuestRec& f) {
#pragma GCC unroll 8
    for (int i = 0; i < SAVED_REGS; i++) c->r[R_S0 + i].d[0] = f.load<u64>(SAVED + 8u * (u32)i);
    c->r[R_RA].d[0] = f.load<u64>(RA_SAVED);
}
void open_frame(EeCtx* c) {
    sp_lower(c, FRAME);
    save_regs(c, GuestRec(c, sp(c), FRAME));
}
void close_frame(EeCtx* c) {
    restore_regs(c, GuestRec(c, sp(c), FRAME));
    set_reg(c, R_SP, sp(c) + FRAME);
}

u32 step_self(EeCtx* c, const NpcLayout& L) { return L.at(c, L.FMAP_NpcStep); }

[[gnu::always_inline]] inline void set_flags(const GuestRec& n, u16 set, u16 clear) {
    n.set(N::flags, (u16)((n.get(N::flags) | set) & ~clear));
}
void set_flags(EeCtx* c, u32 r, u16 set, u16 clear) { set_flags(GuestRec(c, r, N::SIZE), set, clear); }

s32 id_kind(EeCtx* c, const NpcLayout& L, u32 self, s16 id) { return call<s32>(c, self, L.at(c, L.FMAP_ChkID), (s32)id); }
s16 motion_no(EeCtx* c, const NpcLayout& L, u32 self, s16 id, s32 basic) {
    return (s16)call<s32>(c, self, L.at(c, L.FMAP_getMotionNo), (s32)id, basic);
}
u32 mdl_serch(EeCtx* c, const NpcLayout& L, u32 self, u32 from, s16 id, s32 slot) {
    return call<u32>(c, self, L.at(c, L.FMAP_MdlSerch), from, -1, (s32)id, slot);
}
void set_obj_slot(EeCtx* c, const NpcLayout& L, u32 self, s32 slot, s32 file) {
    call(c, self, L.at(c, L.FMAP_setObjSlotFile), (s32)(s16)slot, file);
}
void set_npc_model2(EeCtx* c, const NpcLayout& L, u32 self, s32 slot, s32 file, s32 id) {
    call(c, self, L.at(c, L.FMAP_setObjSlotFileArg), (s32)(s16)slot, file, (s32)(s16)id);
}

// Gives back the record's object slots, from its first one upward.
void release_slots(EeCtx* c, const NpcLayout& L, u32 self, u32 r) {
    s8 first = N::slotFirst.get(c, r);
    if (first < 0) return;
    s8 n = N::slotCount.get(c, r);
    for (s32 i = 0; i < n; i++) set_obj_slot(c, L, self, first + i, -1);
    N::slotFirst.set(c, r, -1);
}

// The shown animation: the incoming one while a fade runs, else the main one.
s16 shown_motion(EeCtx* c, u32 r) {
    const GuestRec a(c, r + N::anime, A::SIZE);
    s16 next = a.get(A::nextMotion);
    return next != -1 ? next : a.get(A::motion);
}

// Shows motion m (-1 none) with a short blend; true when it was shown anew.
bool show_motion(EeCtx* c, const NpcLayout& L, u32 self, u32 r, s16 m, u32 cues) {
    if (m == -1 || shown_motion(c, r) == m) return false;
    call(c, self, L.at(c, L.FMAP_setAnimeBlend), r + N::anime, (s32)m, 0, 1.0f, MOTION_BLEND);
    A::seList.set(c, r + N::anime, cues);
    return true;
}

// ---- Targets ---------------------------------------------------------------------

// Where a behaviour heads: a point, another NPC, or an NPC that is missing.
struct Target {
    bool npc;      // the target is another NPC
    bool exists;   // the point, or an NPC found in the area
    float x, y, z;
    float radius;  // the target NPC's body radius
};

Target target_of(EeCtx* c, const NpcLayout& L, u32 self, s16 who, float px, float py, float pz) {
    if (who == -1) return {false, true, px, py, pz, 0.0f};
    u32 area = reg(c, R_S5);
    u32 other = call<u32>(c, self, L.at(c, L.FMAP_SerchChunkID), ld<u32>(c, area + 136), -1, (s32)who, -1, -1);
    if (!other) return {true, false, 0.0f, 0.0f, 0.0f, 0.0f};
    return {true, true, N::x.get(c, other), N::y.get(c, other), N::z.get(c, other), N::bodyRadius.get(c, other)};
}
// The view `n` of the record is not used after the search call.
Target move_target(EeCtx* c, const NpcLayout& L, u32 self, const GuestRec& n) {
    const s16 who = n.get(N::moveTarget);
    const float x = n.get(N::moveX), y = n.get(N::moveY), z = n.get(N::moveZ);
    return target_of(c, L, self, who, x, y, z);
}
Target move_target(EeCtx* c, const NpcLayout& L, u32 self, u32 r) { return move_target(c, L, self, GuestRec(c, r, N::SIZE)); }

// The record's x and z, read side by side.
struct Flat {
    float x, z;
};
[[gnu::always_inline]] inline Flat flat_place(EeCtx* c, u32 r) {
    const GuestRec n(c, r, N::SIZE);
    return {n.get(N::x), n.get(N::z)};
}

// On host bytes the four words go as one 16-byte store, which the vector
// load of the callee that reads them takes at once. A copy of four floats
// is not enough: the compiler makes two 8-byte stores of it, and a 16-byte
// load after two stores waits for both to reach the cache.
[[gnu::always_inline]] inline void put_vec(const GuestRec& v, u32 off, float x, float y, float z, float w) {
    if (v && off + 16 <= v.size) {
        _mm_storeu_ps(reinterpret_cast<float*>(v.h + off), _mm_setr_ps(x, y, z, w));
        return;
    }
    v.store<float>(off, x), v.store<float>(off + 4, y), v.store<float>(off + 8, z), v.store<float>(off + 12, w);
}
[[gnu::always_inline]] inline void put_vec(EeCtx* c, u32 v, float x, float y, float z, float w) { put_vec(GuestRec(c, v, 16), 0, x, y, z, w); }

// The heading from the record's position toward (x, z).
float heading_toward(EeCtx* c, const NpcLayout& L, u32 self, u32 r, float x, float z) {
    u32 v = scratch(c, VEC_A);
    const Flat p = flat_place(c, r);
    put_vec(c, v, fpu_sub(x, p.x), 0.0f, fpu_sub(z, p.z), 1.0f);
    return call<float>(c, self, L.at(c, L.FMAP_calcVectorAngle), L.at(c, L.FMAP_headingRefVec), v);
}

// Turns the record toward an existing target by the aiming step.
void aim(EeCtx* c, const NpcLayout& L, u32 self, u32 r, const Target& t) {
    if (!t.exists) return;
    float h = heading_toward(c, L, self, r, t.x, t.z);
    N::heading.set(c, r, call<float>(c, self, L.at(c, L.FMAP_AngleTurnTo), N::heading.get(c, r), h, AIM_STEP));
}

// The flat arrival measure; a missing target NPC measures 0.
[[gnu::always_inline]] inline float flat_measure(const GuestRec& n, const Target& t) {
    if (!t.exists) return 0.0f;
    float dx = fpu_sub(t.x, n.get(N::x)), dz = fpu_sub(t.z, n.get(N::z));
    float d = fpu_add(fpu_mul(dx, dx), fpu_mul(dz, dz));
    if (!t.npc) return d;
    float rs = n.get(N::bodyRadius);
    return fpu_sub(d, fpu_add(fpu_mul(t.radius, t.radius), fpu_mul(rs, rs)));
}
[[gnu::always_inline]] inline float flat_measure(EeCtx* c, u32 r, const Target& t) { return flat_measure(GuestRec(c, r, N::SIZE), t); }

// One flat step of the record's speed toward the target, corrected against
// the map collision in `mode`; the corrected end position replaces x and z,
// and y too unless `keep_height`.
// The three scratch vectors lie side by side and go through one host view
// (and the record through another), taken afresh after each call.
// `n0` is a view of the record taken since the last call.
void flat_step(EeCtx* c, const NpcLayout& L, u32 self, const GuestRec& n0, const Target& t, u32 mode, bool keep_height) {
    static_assert(VEC_B == VEC_A + 16 && VEC_C == VEC_B + 16);
    const u32 r = n0.addr();
    u32 dir = scratch(c, VEC_A), move = scratch(c, VEC_B), start = scratch(c, VEC_C);
    float s, dx = 0.0f, dz = 0.0f;
    {
        const GuestRec& n = n0;
        s = n.get(N::speed);
        if (t.exists) dx = fpu_sub(t.x, n.get(N::x));
        if (t.exists) dz = fpu_sub(t.z, n.get(N::z));
        put_vec(GuestRec(c, dir, 16), 0, dx, 0.0f, dz, 1.0f);
    }
    call(c, self, dll_main_calls.sceVu0Normalize, dir, dir);
    {
        const GuestRec v(c, dir, 48), n(c, r, N::SIZE);
        const float mx = fpu_mul(v.load<float>(0), s), mz = fpu_mul(v.load<float>(8), s), mw = v.load<float>(12);
        put_vec(v, VEC_B - VEC_A, mx, 0.0f, mz, mw);
        const float x = n.get(N::x), y = n.get(N::y), z = n.get(N::z);
        put_vec(v, VEC_C - VEC_A, x, y, z, 1.0f);
    }
    call(c, self, L.at(c, L.FMAP_IdoHosei), move, move, start, r, mode);
    const GuestRec v(c, move, 16), n(c, r, N::SIZE);
    n.set(N::x, v.load<float>(0));
    if (!keep_height) n.set(N::y, v.load<float>(4));
    n.set(N::z, v.load<float>(8));
}
void flat_step(EeCtx* c, const NpcLayout& L, u32 self, u32 r, const Target& t, u32 mode, bool keep_height) {
    flat_step(c, L, self, GuestRec(c, r, N::SIZE), t, mode, keep_height);
}

// ---- Behaviours ------------------------------------------------------------------

// Walk constants of a kind: the walk/run threshold and the two strides.
struct Gait {
    bool known;
    float threshold, walk, run;
};
Gait gait_of(s32 kind) {
    if (kind == 0) return {true, bits_float(0x3DFFAB70u), 1.9f, 3.0f};
    if (kind == 1 || kind == 10) return {true, bits_float(0x3F0BF9E5u), 6.8f, 22.0f};
    return {false, 0.0f, 0.0f, 0.0f};
}

void turn(EeCtx* c, const NpcLayout& L, u32 self, u32 r, s16 id, s32 kind) {
    set_flags(c, r, F_MOVED, 0);
    float h0 = N::heading.get(c, r);
    s16 who = N::lookTarget.get(c, r);
    float t;
    if (who == -2) {
        t = N::lookHeading.get(c, r);
    } else {
        Target g = target_of(c, L, self, who, N::lookX.get(c, r), 0.0f, N::lookZ.get(c, r));
        // A look target missing from the area ends the turn.
        if (!g.exists) return set_flags(c, r, 0, F_TURN);
        t = heading_toward(c, L, self, r, g.x, g.z);
    }
    float h = call<float>(c, self, L.at(c, L.FMAP_AngleTurnTo), h0, t, N::turnStep.get(c, r));
    N::heading.set(c, r, h);
    if (h == h0) set_flags(c, r, 0, F_TURN);
    double d = dp_widen(call<float>(c, self, L.at(c, L.FMAP_AngleDiff), h, t));
    bool facing = d > -FACING && d < FACING;
    s16 m = -1;
    if (kind == 0) {
        if (!facing) m = motion_no(c, L, self, id, 8);
        else if ((m = N::standAnim.get(c, r)) == -1 && (m = N::reqAnim.get(c, r)) == -1) m = motion_no(c, L, self, id, 2);
    } else if (kind == 1) {
        if (!facing) m = motion_no(c, L, self, id, 9);
        else if ((m = N::standAnim.get(c, r)) == -1) m = motion_no(c, L, self, id, 1);
    }
    show_motion(c, L, self, r, m, 0);
    u32 an = r + N::anime;
    if (A::nextHandle.get(c, an) != -1) A::nextSpeed.set(c, an, 1.0f);
    else if (A::handle.get(c, an) != -1) A::speed.set(c, an, 1.0f);
}

// The record goes through one view between calls.
void walk(EeCtx* c, const NpcLayout& L, u32 self, u32 r, s16 id, s32 kind, u32 model) {
    Target t;
    {
        const GuestRec n(c, r, N::SIZE);
        set_flags(n, F_MOVED, 0);
        if (!model) return;
        t = move_target(c, L, self, n);
    }
    aim(c, L, self, r, t);
    float v = 0.0f;
    {
        const GuestRec n(c, r, N::SIZE);
        float s = n.get(N::speed);
        float d = flat_measure(n, t);
        if (fpu_mul(s, s) < d) {
            flat_step(c, L, self, n, t, (n.get(N::flags) & F_ALT) ? 0 : 1, false);
            v = s;
        } else {
            if (!t.npc) n.set(N::x, n.get(N::moveX)), n.set(N::z, n.get(N::moveZ));
            set_flags(n, 0, F_WALK | F_ALT);
        }
    }
    Gait g = gait_of(kind);
    int cls = !(v > 0.0f) ? 0 : v > g.threshold ? 2 : 1;
    s16 m = -1;
    u32 cues = 0;
    if (kind == 1) {
        if (cls == 1) m = motion_no(c, L, self, id, 9), cues = L.at(c, L.FMAP_vrekWalkCues);
        else if (cls == 2) m = motion_no(c, L, self, id, 10), cues = L.at(c, L.FMAP_vrekRunCues);
        else {
            if ((m = N::standAnim.get(c, r)) == -1) m = motion_no(c, L, self, id, 1);
            call(c, self, L.at(c, L.FMAP_stopLoopSound));
        }
    } else if (kind == 0) {
        bool cued = id >= 1 && id <= 59;
        if (cls == 1) m = motion_no(c, L, self, id, 8), cues = cued ? L.at(c, L.FMAP_charaWalkCues) : 0;
        else if (cls == 2) m = motion_no(c, L, self, id, 9), cues = cued ? L.at(c, L.FMAP_charaRunCues) : 0;
        else if ((m = N::reqAnim.get(c, r)) == -1) m = N::standAnim.get(c, r);
    }
    show_motion(c, L, self, r, m, cues);
    // The feet keep pace with the ground: the animation speed follows the
    // speed, for the kinds whose strides are known.
    if (!(v > 0.0f) || !g.known) return;
    float stride = cls == 1 ? g.walk : g.run;
    u32 an = r + N::anime;
    auto paced = [&](s16 h) {
        float dur = call<float>(c, self, addr_of::B3D_GetAnimationDuration, (u32)(h & 0x7FFF));
        return div_nonzero(fpu_mul(fpu_mul(v, 30.0f), dur), stride);
    };
    const GuestRec a(c, an, A::SIZE);  // read only before the call
    if (s16 h = a.get(A::nextHandle); h != -1) A::nextSpeed.set(c, an, paced(h));
    else if (s16 h = a.get(A::handle); h != -1) A::speed.set(c, an, paced(h));
}

void slide(EeCtx* c, const NpcLayout& L, u32 self, u32 r, s16 id, s32 kind) {
    set_flags(c, r, F_MOVED, 0);
    Target t = move_target(c, L, self, r);
    aim(c, L, self, r, t);
    float s = N::speed.get(c, r), s2 = fpu_mul(s, s);
    float d = flat_measure(c, r, t);
    if (!t.npc) {
        // Toward a point the last step is a full one: it may overshoot.
        flat_step(c, L, self, r, t, 1, false);
        if (d < s2) set_flags(c, r, 0, F_SLIDE);
    } else if (s2 < d) {
        flat_step(c, L, self, r, t, 1, false);
    } else {
        set_flags(c, r, 0, F_SLIDE);
    }
    s16 m = N::reqAnim.get(c, r);
    if (m == -1) m = N::standAnim.get(c, r);
    if (m == -1) m = kind == 0 ? motion_no(c, L, self, id, 2) : kind == 1 ? motion_no(c, L, self, id, 1) : -1;
    if (show_motion(c, L, self, r, m, 0)) A::nextSpeed.set(c, r + N::anime, 1.0f);
}

void shift(EeCtx* c, const NpcLayout& L, u32 self, u32 r) {
    set_flags(c, r, F_MOVED, 0);
    Target t = move_target(c, L, self, r);
    float dx = 0.0f, dy = 0.0f, dz = 0.0f, d = 0.0f;
    if (t.exists) {
        dx = fpu_sub(t.x, N::x.get(c, r)), dy = fpu_sub(t.y, N::y.get(c, r)), dz = fpu_sub(t.z, N::z.get(c, r));
        d = fpu_add(fpu_add(fpu_mul(dx, dx), fpu_mul(dy, dy)), fpu_mul(dz, dz));
        if (t.npc) {
            float rs = N::bodyRadius.get(c, r);
            d = fpu_sub(d, fpu_add(fpu_mul(t.radius, t.radius), fpu_mul(rs, rs)));
        }
    }
    u32 u = scratch(c, VEC_A);
    put_vec(c, u, dx, dy, dz, 1.0f);
    call(c, self, dll_main_calls.sceVu0Normalize, u, u);
    float s = N::speed.get(c, r);
    N::x.set(c, r, fpu_add(N::x.get(c, r), fpu_mul(ld<float>(c, u), s)));
    N::y.set(c, r, fpu_add(N::y.get(c, r), fpu_mul(ld<float>(c, u + 4), s)));
    N::z.set(c, r, fpu_add(N::z.get(c, r), fpu_mul(ld<float>(c, u + 8), s)));
    if (!(fpu_mul(s, s) < d)) set_flags(c, r, 0, F_SHIFT);
}

void ship_travel(EeCtx* c, const NpcLayout& L, u32 self, u32 r, s16 id) {
    set_flags(c, r, F_MOVED, 0);
    call(c, self, L.at(c, L.FMAP_ShipSwayStart), (s32)id);
    Target t = move_target(c, L, self, r);
    aim(c, L, self, r, t);
    float s = N::speed.get(c, r), s2 = fpu_mul(s, s);
    float d = flat_measure(c, r, t);
    if (s2 < d) {
        flat_step(c, L, self, r, t, (N::flags.get(c, r) & F_ALT) ? 4 : 5, true);
    } else {
        if (!t.npc) N::x.set(c, r, N::moveX.get(c, r)), N::z.set(c, r, N::moveZ.get(c, r));
        set_flags(c, r, 0, F_SHIP | F_ALT);
    }
}

// Rises or sinks by at most 1.0 a frame to the surface that the collision
// test of `mode` finds under the record.
void height_change(EeCtx* c, const NpcLayout& L, u32 self, u32 r, s16 id, u16 bit, u32 mode) {
    set_flags(c, r, F_MOVED, 0);
    call(c, self, L.at(c, L.FMAP_ShipSwayStop), (s32)id);
    u32 point = scratch(c, VEC_A), hp = scratch(c, HEIGHT);
    put_vec(c, point, N::x.get(c, r), N::y.get(c, r), N::z.get(c, r), 1.0f);
    s32 hit = call<s32>(c, self, L.at(c, L.FMAP_chkMapAtari), point, r, hp, mode);
    float y = N::y.get(c, r);
    if (!hit) {
        if (bit == F_HEIGHT4) call(c, self, L.at(c, L.FMAP_ShipSwayStart), (s32)id);
        set_flags(c, r, 0, (u16)(bit | F_ALT));
        return N::y.set(c, r, y);
    }
    float h = ld<float>(c, hp);
    if (h > y) {
        y = fpu_add(y, 1.0f);
        if (y > h) y = h;
    } else if (h < y) {
        y = fpu_sub(y, 1.0f);
        if (y < h) y = h;
    }
    if (y == h) set_flags(c, r, 0, (u16)(bit | F_ALT));
    N::y.set(c, r, y);
}

// Step 4: the behaviours the flags switch on, in their fixed order; each
// reads the flags afresh.
// A record with host bytes has its flags read again only after a behaviour
// ran (nothing else comes between two tests, and a read of RAM has no
// effect); anywhere else every test reads them.
void behaviours(EeCtx* c, const NpcLayout& L, u32 self, u32 r, u32 model) {
    s16 id = model_id(c);
    u16 f = N::flags.get(c, r);
    if (!(f & 0x00FE)) return;
    s32 kind = id_kind(c, L, self, id);
    const bool host = rt_guest_range(r, N::SIZE) != nullptr;
    bool ran = true;  // the kind's call came in between
    auto flags = [&] {
        if (ran || !host) f = N::flags.get(c, r);
        ran = false;
        return f;
    };
    if ((flags() & (F_TURN | F_WALK)) == F_TURN) turn(c, L, self, r, id, kind), ran = true;
    if (flags() & F_WALK) walk(c, L, self, r, id, kind, model), ran = true;
    if (flags() & F_SLIDE) slide(c, L, self, r, id, kind), ran = true;
    if (flags() & F_SHIFT) shift(c, L, self, r), ran = true;
    if (flags() & F_SHIP) ship_travel(c, L, self, r, id), ran = true;
    if (flags() & F_HEIGHT4) height_change(c, L, self, r, id, F_HEIGHT4, 4), ran = true;
    if (flags() & F_HEIGHT10) height_change(c, L, self, r, id, F_HEIGHT10, 10);
}

// ---- Steps 1 to 5: presence, slots, scene model, behaviours, the loader's tests --

constexpr u32 ABSENT = 0, NO_LOAD = 1, NO_KIND = 2;

// Returns ABSENT, NO_LOAD (nothing to load), NO_KIND (a load for an id of
// no loader) or the loader table's word for the id's kind, with the slot in s4.
u32 step_head(EeCtx* c, const NpcLayout& L) {
    u32 self = step_self(c, L);
    u32 r = rec(c);
    s16 id = N::id.get(c, r);
    set_reg(c, R_S2, (u32)(s32)id);
    bool present = reg(c, R_S1) != 0 && call<s32>(c, self, L.at(c, L.FMAP_ChkEventCond), r + N::cond) != 0 && id != -1;
    if (!present) {
        release_slots(c, L, self, r);
        return ABSENT;
    }
    if (N::slotModel.get(c, r) != id) {
        release_slots(c, L, self, r);
        A::nextHandle.set(c, r + N::anime, -1);
        N::slotModel.set(c, r, id);
        A::motion.set(c, r + N::anime, -1);
        A::handle.set(c, r + N::anime, -1);
        A::nextMotion.set(c, r + N::anime, -1);
    }
    u32 w = fmap_task_work(c, L);
    u32 area = fmap_area_dir(c, L, self, w);
    set_reg(c, R_S5, area);
    set_reg(c, R_S3, FMAP_AreaDir::modelList.get(c, area));
    u32 m = mdl_serch(c, L, self, chain(c), id, -1);
    if ((ld<u8>(c, L.at(c, L.FMAP_fieldModeByte)) & 0x02) && m && M::modelHandle.get(c, m) != -1) {
        u32 b = call<u32>(c, self, addr_of::B3D_GetModel, (s32)M::modelHandle.get(c, m));
        u32 mtx = b ? ld<u32>(c, b + 20) : 0;
        if (mtx) {
            N::x.set(c, r, ld<float>(c, mtx + 48));
            N::y.set(c, r, ld<float>(c, mtx + 52));
            N::z.set(c, r, ld<float>(c, mtx + 56));
        }
    }
    behaviours(c, L, self, r, m);
    if (N::slotFirst.get(c, r) != -1 || mdl_serch(c, L, self, chain(c), id, -1)) return NO_LOAD;
    s16 slot = (s16)call<s32>(c, self, L.at(c, L.FMAP_getFreeObjSlots), 1);
    if (slot == -1) return NO_LOAD;
    set_reg(c, R_S4, (u32)(s32)slot);
    N::slotCount.set(c, r, 1);
    s32 kind = id_kind(c, L, self, id);
    if (kind < 0 || kind > 12) return NO_KIND;
    return jump_word(c, L.at(c, L.FMAP_npcLoaderTbl), (u32)kind);
}

// The loader label a table word names, E_TOP for a word that is none.
Entry loader_entry(EeCtx* c, const NpcLayout& L, u32 to) {
    const Off* labels[] = {&L.FMAP_NpcStep_16b8, &L.FMAP_NpcStep_16d0, &L.FMAP_NpcStep_16e8,
                           &L.FMAP_NpcStep_1714, &L.FMAP_NpcStep_1728, &L.FMAP_NpcStep_1740,
                           &L.FMAP_NpcStep_1764, &L.FMAP_NpcStep_17fc, &L.FMAP_NpcStep_18c8};
    for (int i = 0; i < 9; i++)
        if (to == L.label(c, *labels[i])) return (Entry)(E_FILE_BY_ID + i);
    return E_TOP;
}

// The pair list: the file index of the id's pair, else 1 above 2154 and 0
// up to it.
void load_pairs(EeCtx* c, const NpcLayout& L, u32 self, s16 id, s16 slot) {
    u32 p = L.at(c, L.FMAP_npcModelPairTbl);
    s16 index = id > PAIR_SPLIT_ID ? 1 : 0;
    for (s16 pid; (pid = ld<s16>(c, p)) != -1; p += 4) {
        if (pid == id) {
            index = ld<s16>(c, p + 2);
            break;
        }
        preempt(c);
    }
    s16 file = ld<s16>(c, L.at(c, L.FMAP_npcModelIdxFileTbl) + 2u * (u32)(s32)index);
    set_npc_model2(c, L, self, slot, file, id);
}

// A cockpit: one model, or two in consecutive slots (the second for id + 22).
s16 load_cockpit(EeCtx* c, const NpcLayout& L, u32 self, u32 r, s16 id, s16 slot) {
    s16 n = (s16)call<s32>(c, self, L.at(c, L.FMAP_getCokpitID), (s32)id);
    if (n < 0) return -1;  // a number below 0 names no entry
    u32 e = L.at(c, L.FMAP_cockpitModelFileTbl) + 4u * (u32)n;
    s16 first = ld<s16>(c, e), second = ld<s16>(c, e + 2);
    if (second == -1) {
        set_npc_model2(c, L, self, slot, first, id);
        return slot;
    }
    s16 s = (s16)call<s32>(c, self, L.at(c, L.FMAP_getFreeObjSlots), 2);
    if (s < 0) return -1;
    set_npc_model2(c, L, self, s, first, id);
    set_npc_model2(c, L, self, s + 1, second, id + COCKPIT_SECOND_ID);
    N::slotCount.set(c, r, 2);
    return s;
}

// The loader of a label, with the record in s0, the id in s2 and the slot
// in s4; the slot taken (or -1) goes back to s4.
void run_loader(EeCtx* c, const NpcLayout& L, Entry e) {
    u32 self = step_self(c, L);
    u32 r = rec(c);
    s16 id = model_id(c), slot = (s16)reg(c, R_S4);
    auto file_at = [&](const Off& tbl, s32 index) { return (s32)ld<s16>(c, L.at(c, tbl) + 2u * (u32)index); };
    switch (e) {
    case E_FILE_BY_ID: set_obj_slot(c, L, self, slot, file_at(L.FMAP_npcModelFileTbl, id - 1)); break;
    case E_FILE_25468: set_npc_model2(c, L, self, slot, 25468, id); break;
    case E_SHIP_FILE: set_obj_slot(c, L, self, slot, file_at(L.FMAP_shipModelFileTbl, id - 740)); break;
    case E_BUILT: call(c, self, L.at(c, L.FMAP_setObjSlotVrek), (s32)slot, (s32)id); break;
    case E_FILE_20179: set_npc_model2(c, L, self, slot, 20179, id); break;
    case E_FILE_20191: set_npc_model2(c, L, self, slot, 20191, id); break;
    case E_PAIRS: load_pairs(c, L, self, id, slot); break;
    case E_COCKPIT: slot = load_cockpit(c, L, self, r, id, slot); break;
    default: slot = -1; break;
    }
    set_reg(c, R_S4, (u32)(s32)slot);
}

// The end of step 5: the slot taken, no animation known yet.
void store_slot(EeCtx* c) {
    u32 r = rec(c);
    N::slotFirst.set(c, r, (s8)reg(c, R_S4));
    A::nextHandle.set(c, r + N::anime, -1);
    A::motion.set(c, r + N::anime, -1);
    A::handle.set(c, r + N::anime, -1);
    A::nextMotion.set(c, r + N::anime, -1);
}

// ---- Steps 6 to 9: animation, pose and faces ------------------------------------

void animation(EeCtx* c, const NpcLayout& L, u32 self, u32 r) {
    u32 an = r + N::anime;
    const GuestRec n(c, r, N::SIZE);  // read only before the first call
    s16 want = n.get(N::reqAnim);
    bool applied = n.get(N::ackAnim) != want;
    if (applied) {
        call(c, self, L.at(c, L.FMAP_setAnimeBlend), an, (s32)want, 0, 1.0f, DEFAULT_BLEND);
        A::seList.set(c, an, 0);
        N::ackAnim.set(c, r, want);
    }
    s16 stand = applied ? N::standAnim.get(c, r) : n.get(N::standAnim);
    if (stand != -1 && call<s32>(c, self, L.at(c, L.FMAP_chkNpcAnimeIsEnd), r) != 0 && stand != A::motion.get(c, an) &&
        !(A::handle.get(c, an) & 0x8000)) {
        call(c, self, L.at(c, L.FMAP_setAnimeBlend), an, (s32)stand, 1, 1.0f, DEFAULT_BLEND);
        A::seList.set(c, an, 0);
        N::ackAnim.set(c, r, stand);
        N::reqAnim.set(c, r, stand);
    }
    call(c, self, L.at(c, L.FMAP_updateAnimeState), an);
}

// The record's place goes to the scene model through one view of each.
[[gnu::always_inline]] inline void copy_place(const GuestRec& n, const GuestRec& m) {
    for (u32 k = 0; k < 6; k++) m.store<float>(48 + 4 * k, n.load<float>(24 + 4 * k));
}
[[gnu::always_inline]] inline void copy_place(EeCtx* c, u32 r, u32 m) { copy_place(GuestRec(c, r, N::SIZE), GuestRec(c, m, M::SIZE)); }
// The record's place and then its animation state go to the scene model.
[[gnu::always_inline]] inline void copy_pose_fields(const GuestRec& n, const GuestRec& mr) {
    constexpr u32 an = N::anime, ma = M::anim;
    copy_place(n, mr);
    mr.store<s16>(ma + A::handle.off, n.load<s16>(an + A::handle.off));
    mr.store<float>(ma + A::time.off, n.load<float>(an + A::time.off));
    mr.store<float>(ma + A::speed.off, 0.0f);
    mr.store<s16>(ma + A::nextHandle.off, n.load<s16>(an + A::nextHandle.off));
    mr.store<float>(ma + A::nextTime.off, n.load<float>(an + A::nextTime.off));
    mr.store<float>(ma + A::nextSpeed.off, 0.0f);
    mr.store<float>(ma + A::blendTime.off, n.load<float>(an + A::blendTime.off));
    mr.store<float>(ma + A::blendProgress.off, n.load<float>(an + A::blendProgress.off));
}
[[gnu::noinline]] void copy_pose_guest(const GuestRec& n, const GuestRec& mr) { copy_pose_fields(n, mr); }
// Two records with host bytes copy inline (the views' checks known true);
// any other pair goes out of line, so that its address tests are not made
// ready for it on every pass.
[[gnu::always_inline]] inline void copy_pose(const GuestRec& n, const GuestRec& mr) {
    static_assert(N::anime + A::SIZE <= N::SIZE && M::anim + A::SIZE <= M::SIZE && 24 + 24 <= N::SIZE && 48 + 24 <= M::SIZE);
    if (__builtin_expect(n && mr, 1)) return copy_pose_fields(n, mr);
    copy_pose_guest(n, mr);
}
void copy_pose(EeCtx* c, u32 r, u32 m) { copy_pose(GuestRec(c, r, N::SIZE), GuestRec(c, m, M::SIZE)); }

bool gate_open(EeCtx* c, u32 text, const char* code) {
    for (u32 i = 0; i < 3; i++)
        if (ld<u8>(c, text + i) != (u8)code[i]) return false;
    return true;
}

// The face buffer index of a record's field, taking the lowest free one of
// the in-use table when it has none; -1 when all are taken. An index
// outside the table counts as none.
s32 face_buffer(EeCtx* c, u32 r, const Field<s16>& f, u32 used) {
    s16 i = f.get(c, r);
    if (i >= 0 && i < (s32)FACE_BUFFERS) return i;
    for (u32 k = 0; k < FACE_BUFFERS; k++) {
        if (ld<u8>(c, used + k) == 0) {
            st<u8>(c, used + k, 1);
            f.set(c, r, (s16)k);
            return (s32)k;
        }
    }
    return -1;
}

void start_head_face(EeCtx* c, const NpcLayout& L, u32 self, u32 r, u32 buf, s16 n) {
    u32 data = L.at(c, L.FMAP_npcHeadFaceData) + ld<u32>(c, L.at(c, L.FMAP_npcHeadFaceTbl) + 4u * (u32)(s32)n);
    st<u32>(c, buf, data);
    st<float>(c, buf + 4, call<float>(c, self, L.at(c, L.HFaceAnimGetAnimDuration), data));
    st<u32>(c, buf + 28, HEAD_RUNNING);
    st<float>(c, buf + 8, 0.0f);
    N::headShown.set(c, r, n);
}

void head_face(EeCtx* c, const NpcLayout& L, u32 self, u32 r, s16 id) {
    if (!gate_open(c, L.at(c, L.FMAP_npcHeadFaceCode), "NAC")) return;
    s32 h = call<s32>(c, self, L.at(c, L.EVPF_PachiGetHandle), (s32)id);
    if (h == -1) return;
    s32 i = face_buffer(c, r, N::headBuf, L.pair(c, L.FMAP_neckSlotTbl_hi, L.FMAP_neckSlotTbl_lo));
    if (i < 0) return;
    u32 buf = call<u32>(c, self, L.at(c, L.HFaceAnimGetBuf), i);
    st<s32>(c, buf + 24, h);
    if (s16 once = N::headOnce.get(c, r); once != -1) {
        if (N::headShown.get(c, r) != once) start_head_face(c, L, self, r, buf, once);
        if (!(ld<float>(c, buf + 8) < ld<float>(c, buf + 4))) {
            st<u32>(c, buf + 28, 0);
            N::headShown.set(c, r, -1);
            N::headOnce.set(c, r, -1);
        }
        if (N::headOnce.get(c, r) != -1) return;
    }
    s16 loop = N::headLoop.get(c, r);
    if (loop != -1 && N::headShown.get(c, r) != loop) {
        start_head_face(c, L, self, r, buf, loop);
        st<s32>(c, buf + 24, h);
    }
}

void blink_face(EeCtx* c, const NpcLayout& L, u32 self, u32 r, s16 id) {
    if (!gate_open(c, L.at(c, L.FMAP_npcBlinkFaceCode), "FAC")) return;
    if (call<s32>(c, self, L.at(c, L.EVPF_PachiGetHandle), (s32)id) == -1) return;
    s32 i = face_buffer(c, r, N::blinkBuf, L.at(c, L.FMAP_npcBlinkFaceUsed));
    if (i < 0) return;
    s16 want = N::blinkReq.get(c, r);
    if (N::blinkShown.get(c, r) == want) return;
    // A face below 0 is no face: nothing starts.
    if (want >= 0) {
        u32 data = L.at(c, L.FMAP_npcBlinkFaceData) + ld<u32>(c, L.at(c, L.FMAP_npcBlinkFaceTbl) + 4u * (u32)(s32)want);
        call(c, self, L.at(c, L.EVPF_PachiCharaFaceStart), (s32)id, i, data);
    }
    N::blinkShown.set(c, r, want);
}

void pose_and_faces(EeCtx* c, const NpcLayout& L, u32 self, u32 r) {
    s16 id = model_id(c);
    if (id_kind(c, L, self, id) == 8) {
        if (u32 m = mdl_serch(c, L, self, chain(c), id, -1)) copy_pose(c, r, m);
        if (u32 m2 = mdl_serch(c, L, self, chain(c), id + COCKPIT_SECOND_ID, -1)) copy_place(c, r, m2);
        return;
    }
    s32 slot = N::slotFirst.get(c, r);
    for (u32 m = chain(c); (m = mdl_serch(c, L, self, m, id, slot)) != 0;
         m = call<u32>(c, self, L.at(c, L.FMAP_maddressNext), m)) {
        head_face(c, L, self, r, id);
        blink_face(c, L, self, r, id);
        {
            // The pose and the shadow's drive through one view of each record.
            const GuestRec n(c, r, N::SIZE), mr(c, m, M::SIZE);
            copy_pose(n, mr);
            u16 drive = (u16)mr.get(M::shadowAnchor);
            if (drive != 0xFFFF) {
                drive = (n.get(N::flags) & F_SHIFT) ? (u16)(drive | 0x4000) : (u16)(drive & ~0x4000);
                mr.set(M::shadowAnchor, (s16)drive);
            }
        }
        preempt(c);
    }
}

void step_tail(EeCtx* c, const NpcLayout& L) {
    u32 self = step_self(c, L);
    u32 r = rec(c);
    animation(c, L, self, r);
    pose_and_faces(c, L, self, r);
}

// The whole step, entered at its top or at one of its loader labels.
void npc_step(EeCtx* c, const NpcLayout& L, Entry entry) {
    u32 to;
    if (entry != E_TOP) goto load;
    open_frame(c);
    set_reg(c, R_S0, arg(c, 1));  // a0 is not read
    set_reg(c, R_S1, arg(c, 2));
    to = step_head(c, L);
    if (to == ABSENT) goto out;
    if (to == NO_LOAD) goto animate;
    if (to == NO_KIND) {
        set_reg(c, R_S4, (u32)-1);
        goto loaded;
    }
    entry = loader_entry(c, L, to);
    if (entry == E_TOP) return jump(c, to);
load:
    run_loader(c, L, entry);
loaded:
    store_slot(c);
animate:
    step_tail(c, L);
out:
    close_frame(c);
}

template <int E>
void FMAP_NpcStep_body(EeCtx* c, const NpcLayout& L) {
    npc_step(c, L, (Entry)E);
}

// ---- All NPCs of the area ---------------------------------------------------------

void FMAP_NpcStepAll_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_NpcStepAll);
    u32 a0 = arg(c, 0);
    u32 w = fmap_task_work(c, L);
    if (FMAP_TaskWork::areaHandle.get(c, w) == 0) return;
    u32 area = fmap_area_dir(c, L, self, w);
    for (u32 ref = ld<u32>(c, area + 136); ref != 0; ref = call<u32>(c, self, L.at(c, L.FMAP_maddressNext), ref)) {
        u32 node = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref);
        s32 cond = call<s32>(c, self, L.at(c, L.FMAP_ChkEventCond), node + X::cond);
        s16 n = X::count.get(c, node);
        u32 r = node + X::records;
        for (s16 k = 0; k < n; k++) {
            if (N::kind.get(c, r) < 3) call(c, self, L.at(c, L.FMAP_NpcStep), (u32)(u16)a0, r, cond);
            // A record of an unknown type cannot be stepped over: the rest
            // of the node finds it again and skips it.
            u16 t = N::kind.get(c, r);
            if (t < 3) r += N::SIZE;
            else if (t == 3) r += N::SHORT_SIZE;
            preempt(c);
        }
    }
}

template <const NpcLayout& L>
constexpr LayoutFunc npc_step_funcs[] = {
    {&L.FMAP_NpcStep, 7700, layout_entry<L, FMAP_NpcStep_body<E_TOP>>},
    {&L.FMAP_NpcStep_16b8, 0, layout_entry<L, FMAP_NpcStep_body<E_FILE_BY_ID>>},
    {&L.FMAP_NpcStep_16d0, 0, layout_entry<L, FMAP_NpcStep_body<E_FILE_25468>>},
    {&L.FMAP_NpcStep_16e8, 0, layout_entry<L, FMAP_NpcStep_body<E_SHIP_FILE>>},
    {&L.FMAP_NpcStep_1714, 0, layout_entry<L, FMAP_NpcStep_body<E_BUILT>>},
    {&L.FMAP_NpcStep_1728, 0, layout_entry<L, FMAP_NpcStep_body<E_FILE_20179>>},
    {&L.FMAP_NpcStep_1740, 0, layout_entry<L, FMAP_NpcStep_body<E_FILE_20191>>},
    {&L.FMAP_NpcStep_1764, 0, layout_entry<L, FMAP_NpcStep_body<E_PAIRS>>},
    {&L.FMAP_NpcStep_17fc, 0, layout_entry<L, FMAP_NpcStep_body<E_COCKPIT>>},
    {&L.FMAP_NpcStep_18c8, 0, layout_entry<L, FMAP_NpcStep_body<E_NONE>>},
    {&L.FMAP_NpcStepAll, 312, layout_entry<L, FMAP_NpcStepAll_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(npc_step, "the NPC step", npc_step_funcs, npc);
