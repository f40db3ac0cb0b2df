// Map collision: where a body may stand on the field map and how far it may
// move. The area's collision blocks hold floor and blocker triangles in
// three layers; the placed characters and objects are upright cylinders.
// Everything here only reads the map data.
#include "game/fmap/field/collision.h"

#include "game/main/lib/sce.h"

using namespace field_atari;
using B = FMAP_AtariBlock;
using P = FMAP_AtariPoly;
using N = FMAP_NpcRec;

namespace {

// Subtracts or adds the span until the value lies in 0..span. A span that
// is not positive, or one too small to change the value any more, ends the
// wrap where it stands.
float wrap(EeCtx* c, float v, float span) {
    if (!(span > 0.0f)) return v;
    while (v > span) {
        float w = fpu_sub(v, span);
        if (w == v) return v;
        v = w;
        preempt(c);
    }
    while (dp_widen(v) < 0.0) {
        float w = fpu_add(v, span);
        if (w == v) return v;
        v = w;
        preempt(c);
    }
    return v;
}

}  // namespace

namespace {

// Wraps x and z of a position on an area whose coordinates wrap around.
void wrap_xz(EeCtx* c, const FieldLayout& L, float& x, float& z) {
    x = wrap(c, x, ld<float>(c, L.pair(c, L.FMAP_loopSpanX_hi, L.FMAP_loopSpanX_lo)));
    z = wrap(c, z, ld<float>(c, L.pair(c, L.FMAP_loopSpanZ_hi, L.FMAP_loopSpanZ_lo)));
}
bool wraps(EeCtx* c, u32 area) { return area && FMAP_AreaDir::areaKind.get(c, area) == 0; }

typedef float v4f __attribute__((vector_size(16)));
typedef s32 v4i __attribute__((vector_size(16)));

struct Vec {
    float x, y, z;
};
// A vector read or written through one view of its 16 bytes.
Vec load_vec(EeCtx* c, u32 a) {
    GuestRec r(c, a, 12);
    return {r.load<float>(0), r.load<float>(4), r.load<float>(8)};
}
void store_vec(EeCtx* c, u32 a, Vec v) {
    GuestRec r(c, a, 16);
    r.store<float>(0, v.x);
    r.store<float>(4, v.y);
    r.store<float>(8, v.z);
    r.store<float>(12, 1.0f);
}
inline Vec add(Vec a, Vec b) { return {fpu_add(a.x, b.x), fpu_add(a.y, b.y), fpu_add(a.z, b.z)}; }

}  // namespace

// (point, triangle) -> the height of the triangle's plane at the point.
void FMAP_getPolyHeight_body(EeCtx* c, const FieldLayout&) {
    u32 p = arg(c, 0), t = arg(c, 1);
    GuestRec tri(c, t, P::SIZE);
    float x = ld<float>(c, p), z = ld<float>(c, p + 8);
    ret(c, tri ? poly_height(x, z, RecAt<true>{tri, 0}) : poly_height(x, z, RecAt<false>{tri, 0}));
}

// (point, triangle) -> 1 when (x, z) lies inside the triangle or on an edge.
void FMAP_chkInPoly_body(EeCtx* c, const FieldLayout&) {
    u32 p = arg(c, 0), t = arg(c, 1);
    GuestRec tri(c, t, P::SIZE);
    float x = ld<float>(c, p), z = ld<float>(c, p + 8);
    ret(c, (tri ? in_poly(x, z, RecAt<true>{tri, 0}) : in_poly(x, z, RecAt<false>{tri, 0})) ? 1 : 0);
}

// (self, x, y, z) -> 1 when a cylinder of self's radius at (x, y, z)
// overlaps a solid placed body of the area whose base lies within the
// area's height tolerance.
void FMAP_chkObjAtari_body(EeCtx* c, const FieldLayout& L) {
    u32 own = arg(c, 0);
    float x = farg(c, 0), y = farg(c, 1), z = farg(c, 2);
    u32 self = L.at(c, L.FMAP_chkObjAtari);
    float r = 0.0f;
    if (own && N::kind.get(c, own) <= 2) r = N::bodyRadius.get(c, own);
    u32 work = fmap_task_work(c, L);
    u32 area = area_chunk(c, L, self, work);
    if (!area) return ret(c, 0);
    float tol = FMAP_AreaDir::areaKind.get(c, area) == 1 ? 1.0f : 5.0f;
    float low = fpu_sub(y, tol), high = fpu_add(y, tol);
    // Four records in a row at once: those not of kind 0 or 1, those
    // without a radius and those out of reach by the margin test below are
    // passed over.
    const v4f xz = {x, z, x, z}, rs = {r, r, r, r};
    auto pass4 = [&](const u8* h) {
        auto row = [h](u32 k, u32 off) {
            v4f v;
            std::memcpy(&v, h + k * N::SIZE + off, 16);
            return v;
        };
        // The kind (with the condition number above it) and the radius of
        // two records: the first row of each holds both.
        static_assert(N::kind.off == 0 && N::bodyRadius.off == 12);
        auto heads = [&](u32 k) { return __builtin_shufflevector(row(k, 0), row(k + 1, 0), 0, 3, 4, 7); };
        v4f h01 = heads(0), h23 = heads(2);
        v4f hr = __builtin_shufflevector(h01, h23, 1, 3, 5, 7);
        v4i kind = (v4i)__builtin_shufflevector(h01, h23, 0, 2, 4, 6) & 0xFFFF;
        // Each record's x and z with its offsets: (x, z) of two records
        // side by side.
        auto squares = [&](u32 k) {
            v4f at = __builtin_shufflevector(row(k, N::x.off), row(k + 1, N::x.off), 0, 2, 4, 6);
            v4f off = __builtin_shufflevector(row(k, N::offX.off), row(k + 1, N::offX.off), 0, 2, 4, 6);
            v4f d = (at + off) - xz;
            return d * d;
        };
        v4f sq01 = squares(0), sq23 = squares(2);
        v4f dx2 = __builtin_shufflevector(sq01, sq23, 0, 2, 4, 6), dz2 = __builtin_shufflevector(sq01, sq23, 1, 3, 5, 7);
        v4f ss = hr + rs, far2 = dx2 + dz2, reach2 = 4.0f * (ss * ss);
        v4i pass = ((far2 > reach2) & (far2 > 0x1p-100f) & (far2 <= 0x1.fffffep127f)) | !(hr > 0.0f) | (kind > 1);
        return (u32)_mm_movemask_ps((__m128)pass) | (u32)_mm_movemask_ps((__m128)(kind > 2)) << 4;
    };
    bool hit = walk_npcs(c, L, self, work, area, [&](const auto& b, u16 kind) {
        if (kind > 1) return false;  // a short record has no body fields
        float h, ey, bx, ox, bz, oz;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(b)>, RecAt<true>>) {
            // A body whose x alone lies more than twice the reach off is out
            // of reach by the margin test below, whatever its z: it is
            // passed over before its other fields are read (from host bytes;
            // a record read through guest loads reads every field, in order).
            h = b.get(N::bodyRadius), bx = b.get(N::x), ox = b.get(N::offX);
            float ddx = (bx + ox) - x, ss = h + r, dx2 = ddx * ddx;
            if ((dx2 > 4.0f * (ss * ss)) & (dx2 > 0x1p-100f) & (dx2 <= 0x1.fffffep127f)) return false;
            ey = b.get(N::y), bz = b.get(N::z), oz = b.get(N::offZ);
        } else {
            h = b.get(N::bodyRadius), ey = b.get(N::y);
            bx = b.get(N::x), ox = b.get(N::offX), bz = b.get(N::z), oz = b.get(N::offZ);
        }
        float cx = bx + ox, cz = bz + oz, dx = cx - x, dz = cz - z, s = h + r;
        // Most bodies are far off. When the host's arithmetic finds the
        // distance more than twice the reach (and neither tiny nor infinite),
        // the console's, whose results differ from the host's only by a
        // rounding step here and there and by results below 2^-126 taken as
        // zero, finds the body out of reach too. Every test here only passes
        // a body over, so they are taken together, with one branch.
        float far2 = dx * dx + dz * dz;
        bool far = (far2 > 4.0f * (s * s)) & (far2 > 0x1p-100f) & (far2 <= 0x1.fffffep127f);
        // (h widened to double is exact)
        if ((b.addr() == own) | !(h > 0.0f) | (low > ey) | (ey > high) | far) return false;
        bool near;
        if (moderate(cx) & moderate(cz) & moderate(dx) & moderate(dz) & moderate(s)) {
            near = s * s >= far2;
        } else {
            dx = fpu_sub(fpu_add(bx, ox), x);
            dz = fpu_sub(fpu_add(bz, oz), z);
            s = fpu_add(h, r);
            near = fpu_mul(s, s) >= fpu_add(fpu_mul(dx, dx), fpu_mul(dz, dz));
        }
        return near && cond_holds(c, L, self, b.addr() + N::cond);
    }, pass4);
    ret(c, hit ? 1 : 0);
}

// (position, self, height out or 0, flags) -> 1 when the position may be
// stood on; the floor height found (the position's own height when none)
// goes to the height out. The caller's position is not written.
void FMAP_chkMapAtari_body(EeCtx* c, const FieldLayout& L) {
    u32 pos = arg(c, 0), own = arg(c, 1), hout = arg(c, 2);
    u8 flags = arg<u8>(c, 3);
    u32 self = L.at(c, L.FMAP_chkMapAtari);
    Vec p = load_vec(c, pos);
    u32 work = fmap_task_work(c, L);
    u32 area = area_chunk(c, L, self, work);
    if (wraps(c, area)) wrap_xz(c, L, p.x, p.z);
    if (hout) st<float>(c, hout, p.y);
    float best = NO_FLOOR;
    s32 result = 0;
    if (area) {
        s16 xi = grid(p.x), zi = grid(p.z);
        auto walk = [&](auto&& visit) { return walk_under(c, L, self, work, area, p.x, p.y, p.z, xi, zi, visit); };
        if (flags & 0x02) {
            bool free = walk([&](const auto& u) {
                if (u.layer != 0) return true;
                if (u.kind == P::FLOOR) {
                    if (u.step <= 2.0f && u.h > best) best = u.h;
                } else if (u.kind == P::BLOCKER && u.step <= 2.0f && u.step >= -2.0f) {
                    return best > fpu_sub(u.h, p.y);
                }
                return true;
            });
            if (free && best != NO_FLOOR) result = 1;
        }
        if (flags & 0x04) {
            bool free = walk([&](const auto& u) {
                if (u.layer != 2) return true;
                if (u.kind == P::FLOOR && u.h > best) best = u.h;
                return u.kind != P::BLOCKER;
            });
            if (free && best != NO_FLOOR) result = 1;
        }
        if (flags & 0x08) {
            walk([&](const auto& u) {
                if (u.layer == 1 && u.h > best) best = u.h;
                return true;
            });
            if (best != NO_FLOOR) result = 1;
        }
        if (!(flags & 0x0E)) {
            result = 1;
            walk([&](const auto& u) {
                if (u.kind == P::FLOOR && u.step <= 2.0f && u.h > best) best = u.h;
                return true;
            });
        }
    }
    if (best == NO_FLOOR) best = p.y;
    if ((flags & 0x01) && call<s32>(c, self, L.at(c, L.FMAP_chkObjAtari), own, p.x, best, p.z) == 1) result = 0;
    if (hout) st<float>(c, hout, best);
    ret(c, result);
}

// (out, displacement, start, self, flags) -> 0 moved the whole way, 1
// corrected.
void FMAP_IdoHosei_body(EeCtx* c, const FieldLayout& L) {
    u32 out = arg(c, 0), d = arg(c, 1), s = arg(c, 2), own = arg(c, 3);
    u32 flags = arg<u8>(c, 4);
    ret(c, call<s32>(c, L.at(c, L.FMAP_IdoHosei), L.at(c, L.FMAP_IdoHoseiSub), out, d, s, own, flags, 0u));
}

// The movement correction: the target when it is free; else the farthest
// free point of the straight path, slid sideways by the smallest turn of the
// rest of the way that one side finds free.
void FMAP_IdoHoseiSub_body(EeCtx* c, const FieldLayout& L) {
    u32 out = arg(c, 0), dv = arg(c, 1), sv = arg(c, 2), own = arg(c, 3);
    u8 flags = arg<u8>(c, 4);
    s8 depth = arg<s8>(c, 5);
    u32 self = L.at(c, L.FMAP_IdoHoseiSub);
    u32 chk = L.at(c, L.FMAP_chkMapAtari);
    u32 area = area_chunk(c, L, self, fmap_task_work(c, L));
    // The vectors the searches read, the slide matrix and the height out.
    GuestFrame f(c, 0x80);
    const u32 mat = f.addr(0), vec = f.addr(64), arm = f.addr(80), hv = f.addr(96);
    auto free_at = [&](Vec v, float& h) {
        store_vec(c, vec, v);
        s32 ok = call<s32>(c, self, chk, vec, own, hv, (u32)flags);
        h = ld<float>(c, hv);
        return ok == 1;
    };
    auto finish = [&](Vec o, s32 result) {
        if (wraps(c, area)) wrap_xz(c, L, o.x, o.z);
        store_vec(c, out, o);
        ret(c, result);
    };

    Vec start = load_vec(c, sv), disp = load_vec(c, dv);
    if ((flags & 0x01) && depth == 0 &&
        call<s32>(c, self, L.at(c, L.FMAP_chkObjAtari), own, start.x, start.y, start.z) == 1)
        flags &= (u8)~0x01;
    Vec target = add(start, disp);
    float h;
    if (free_at(target, h)) return finish({target.x, h, target.z}, 0);

    // Four halvings of the straight path.
    Vec a = start, b = target;
    for (int i = 0; i < 4; i++) {
        Vec m{fpu_mul(fpu_add(a.x, b.x), 0.5f), fpu_mul(fpu_add(a.y, b.y), 0.5f), fpu_mul(fpu_add(a.z, b.z), 0.5f)};
        (free_at(m, h) ? a : b) = m;
    }

    // The slide: the arm from the centre turned by the table's angles, to
    // the left (side 0) and to the right (side 1), each side halving its
    // range of angle entries.
    target = add(start, disp);
    auto centre_of = [](float t, float v) { return fpu_mul(fpu_add(fpu_mul(0.9f, t), fpu_mul(1.1f, v)), 0.5f); };
    Vec centre{centre_of(target.x, a.x), centre_of(target.y, a.y), centre_of(target.z, a.z)};
    store_vec(c, arm,
              {fpu_mul(fpu_sub(target.x, a.x), 0.5f), fpu_mul(fpu_sub(target.y, a.y), 0.5f),
               fpu_mul(fpu_sub(target.z, a.z), 0.5f)});
    const u32 angles = L.pair(c, L.FMAP_slideAngleTbl_hi, L.FMAP_slideAngleTbl_lo);
    auto candidate = [&](int side, int entry) {
        float co = ld<float>(c, angles + 8u * (u32)entry), si = ld<float>(c, angles + 8u * (u32)entry + 4);
        call(c, self, sceVu0UnitMatrix, mat);
        st<float>(c, mat + 0, co);
        st<float>(c, mat + 8, side == 0 ? -si : si);
        st<float>(c, mat + 32, side == 0 ? si : -si);
        st<float>(c, mat + 40, co);
        call(c, self, sceVu0ApplyMatrix, vec, mat, arm);
        store_vec(c, hv, centre);
        call(c, self, sceVu0AddVector, vec, vec, hv);
        return load_vec(c, vec);
    };
    int lo[2] = {0, 0}, hi[2] = {15, 15}, state[2] = {0, 0};
    float side_h[2] = {0.0f, 0.0f};
    for (int pass = 0; pass < 4; pass++) {
        for (int side = 0; side < 2; side++) {
            if (state[side] == 2) continue;
            int m = (lo[side] + hi[side]) / 2;
            Vec v = candidate(side, m);
            if (free_at(v, h)) state[side] = 1, hi[side] = m, side_h[side] = h;
            else lo[side] = m;
        }
        if (state[0] == 1 && state[1] == 1) state[0] = state[1] = 0;
        else if (state[0] == 1) state[1] = 2;
        else if (state[1] == 1) state[0] = 2;
    }
    for (int side = 0; side < 2; side++) {
        if (state[side] != 1) continue;
        a = candidate(side, hi[side]);
        a.y = side_h[side];
        break;
    }
    finish(a, 1);
}

template <const FieldLayout& L>
constexpr LayoutFunc field_collision_funcs[] = {
    {&L.FMAP_chkObjAtari, 572, layout_entry<L, FMAP_chkObjAtari_body>},
    {&L.FMAP_getPolyHeight, 56, layout_entry<L, FMAP_getPolyHeight_body>},
    {&L.FMAP_chkInPoly, 248, layout_entry<L, FMAP_chkInPoly_body>},
    {&L.FMAP_chkMapAtari, 2884, layout_entry<L, FMAP_chkMapAtari_body>},
    {&L.FMAP_IdoHosei, 32, layout_entry<L, FMAP_IdoHosei_body>},
    {&L.FMAP_IdoHoseiSub, 2188, layout_entry<L, FMAP_IdoHoseiSub_body>},
};
MAP_IMAGES_REGISTER(field_collision, "the map collision", field_collision_funcs, field);
