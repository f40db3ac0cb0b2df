// Delta-morph targets: the geometry's data record, creating, filling,
// removing, querying and transforming targets, and building a target from
// complete arrays (its bounding sphere, run list and deltas).
#include "game/guest_memory.h"
#include "game/main/rw/dmorph/rpdmorph.h"

using X = RpDMorphGeometryExt;
using T = RpDMorphTarget;
using G = RpGeometry;

namespace {
constexpr u32 HINT = 0x30122;

void raise_dmorph(EeCtx* c, u32 from, u32 bytes) { rw_raise_for(c, from, (s32)rpDMORPHPLUGIN, 0x80000013u, bytes); }
// The geometry must hold a record, and i must lie between 0 and the target count less one.
u32 target(EeCtx* c, u32 g, s32 i) {
    return X::dmorphTargets.get(c, ld<u32>(c, rp_dmorph_ext_slot(c, g))) + RP_DMORPH_TARGET_SIZE * (u32)i;
}
// Clears whole words, so n has to be a multiple of 4, as the record size, the target size and 68
// bytes per target are.
void zero(EeCtx* c, u32 a, u32 n) {
    for (u32 i = 0; i < n; i += 4) st<u32>(c, a + i, 0);
}
}  // namespace
// Both the stream code and RpDMorphGeometryAddDMorphTarget size a delta block with this sum.
// Positions with texture coordinates, for example, need 20 bytes per delta.
u32 rp_dmorph_point_size(u32 flags) {
    return ((flags & rpDMORPHPOSITIONS) ? 12 : 0) + ((flags & rpDMORPHNORMALS) ? 12 : 0) +
           ((flags & rpDMORPHPRELIT) ? 4 : 0) + ((flags & rpDMORPHTEXCOORDS) ? 8 : 0);
}
namespace {
u32 point_size(u32 flags) { return rp_dmorph_point_size(flags); }
// Leaves the distance squared, so the tolerances it is compared with are squared lengths too and
// no root is needed per vertex.
float sq3(EeCtx* c, u32 a, u32 b) {
    float dx = fpu_sub(ld<float>(c, a), ld<float>(c, b)), dy = fpu_sub(ld<float>(c, a + 4), ld<float>(c, b + 4)),
          dz = fpu_sub(ld<float>(c, a + 8), ld<float>(c, b + 8));
    return fpu_add(fpu_add(fpu_mul(dx, dx), fpu_mul(dy, dy)), fpu_mul(dz, dz));
}
}  // namespace

// Allocates the record and one further block that holds the targets followed by one word per
// target for currValues. For 3 targets that is 204 bytes, with the values starting at 192. Returns
// the geometry, or 0 with the slot left at 0.
GAME_FUNC(RpDMorphGeometryCreateDMorphTargets, 0x13EE28, SIZE_UNKNOWN) {
    enter(c, 0x13EE28);
    u32 g = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    u32 slot = rp_dmorph_ext_slot(c, g);
    u32 x = rp_alloc(c, addr_of::RpDMorphGeometryCreateDMorphTargets, RP_DMORPH_GEOMETRY_EXT_SIZE, HINT);
    st<u32>(c, slot, x);
    if (x == 0) return ret(c, 0);
    zero(c, x, RP_DMORPH_GEOMETRY_EXT_SIZE);
    X::numDMorphTargets.set(c, x, n);
    // 64 bytes of target plus 4 of current value each. The 64-bit product lets a count that is too
    // large fail instead of wrapping to a small block, and a negative count takes the same failure
    // path.
    u64 bytes = 68ull * (u32)n;
    u32 block = (n < 0 || bytes > 0xFFFFFFFFu)
                    ? 0
                    : rp_alloc(c, addr_of::RpDMorphGeometryCreateDMorphTargets, (u32)bytes, HINT);
    if (block == 0) {
        rp_free(c, addr_of::RpDMorphGeometryCreateDMorphTargets, x);
        st<u32>(c, slot, 0u);
        return ret(c, 0);
    }
    // Zeroed targets can be removed without ever having been filled, which destroying a partly
    // built geometry depends on.
    zero(c, block, (u32)bytes);
    X::dmorphTargets.set(c, x, block);
    X::currValues.set(c, x, block + RP_DMORPH_TARGET_SIZE * (u32)n);
    ret(c, g);
}

// Frees the three blocks a target owns. The vertices, normals, preLightColors and texCoords
// pointers lead into deltaBlock and go with it. The target keeps its place in the array and the
// count does not change, so other indices stay valid.
GAME_FUNC(RpDMorphGeometryRemoveDMorphTarget, 0x13EFB8, SIZE_UNKNOWN) {
    enter(c, 0x13EFB8);
    u32 g = arg(c, 0);
    s32 i = arg<s32>(c, 1);
    u32 t = target(c, g, i);
    for (auto f : {T::name, T::rleArray, T::deltaBlock})
        if (u32 b = f.get(c, t)) rp_free(c, addr_of::RpDMorphGeometryRemoveDMorphTarget, b);
    // With the pointers at 0 a second removal finds nothing to free, and with the flags at 0 the
    // transform passes the target over.
    zero(c, t, RP_DMORPH_TARGET_SIZE);
    ret(c, g);
}

// Works from the inside out: the targets' own blocks, then the target array that holds their
// addresses, then the record that holds the array's address. The geometry must hold a record.
GAME_FUNC(RpDMorphGeometryDestroyDMorphTargets, 0x13EF20, SIZE_UNKNOWN) {
    enter(c, 0x13EF20);
    u32 g = arg(c, 0);
    u32 slot = rp_dmorph_ext_slot(c, g), x = ld<u32>(c, slot);
    for (s32 i = 0, n = X::numDMorphTargets.get(c, x); i < n; i++) {
        call(c, addr_of::RpDMorphGeometryDestroyDMorphTargets, addr_of::RpDMorphGeometryRemoveDMorphTarget, g, i);
        preempt(c);
    }
    // The current values lie at the end of this block, so they need no free of their own.
    if (u32 b = X::dmorphTargets.get(c, x)) rp_free(c, addr_of::RpDMorphGeometryDestroyDMorphTargets, b);
    rp_free(c, addr_of::RpDMorphGeometryDestroyDMorphTargets, x);
    st<u32>(c, slot, 0u);
    ret(c, g);
}

// Centres the sphere on the middle of the bounding box and reaches to the farthest vertex, which
// need not give the smallest sphere. Two points at x 0 and 4 give centre 2 and radius 2 before
// scaling. A count of 0 or less gives centre and radius 0.
GAME_FUNC(_rpDMorphCalcVertexSphere, 0x13E250, SIZE_UNKNOWN) {
    enter(c, 0x13E250);
    u32 out = arg(c, 0), pos = arg(c, 1);
    s32 n = arg<s32>(c, 2);
    float centre[3] = {0, 0, 0}, radius = 0.0f;
    if (n > 0) {
        GuestFrame f(c, 24);
        call(c, addr_of::_rpDMorphCalcVertexSphere, addr_of::RwBBoxCalculate, f.addr(), pos, n);
        for (u32 k = 0; k < 3; k++)
            centre[k] = fpu_mul(fpu_add(RwBBox::inf.get(c, f.addr(), k), RwBBox::sup.get(c, f.addr(), k)), 0.5f);
        float m = 0.0f;
        for (s32 i = 0; i < n; i++) {
            u32 p = pos + 12 * (u32)i;
            float dx = fpu_sub(ld<float>(c, p), centre[0]), dy = fpu_sub(ld<float>(c, p + 4), centre[1]),
                  dz = fpu_sub(ld<float>(c, p + 8), centre[2]);
            float d = fpu_add(fpu_add(fpu_mul(dx, dx), fpu_mul(dy, dy)), fpu_mul(dz, dz));
            // Comparing squares leaves a single root to take after the loop.
            if (d > m) m = d;
            if ((i & 0xFFF) == 0) preempt(c);
        }
        radius = m > 0.0f ? fpu_sqrt(m) : 0.0f;
    }
    // The stored radius includes this scale, and the position tolerance in _rpDMorphBuildRunList
    // grows with its square.
    radius = fpu_mul(radius, rpDMorphSphereScale.get(c));
    for (u32 k = 0; k < 3; k++) st<float>(c, out + 4 * k, centre[k]);
    st<float>(c, out + 12, radius);
    ret(c, out);
}

// Takes base and new arrays in pairs, compares them vertex by vertex, and packs the outcome into
// runs of one byte: the top bit says changed, the low 7 bits give the length. Arrays whose flag is
// not set are not read. Returns 1, or 0 when an allocation fails.
GAME_FUNC(_rpDMorphBuildRunList, 0x13E448, SIZE_UNKNOWN) {
    enter(c, 0x13E448);
    u32 bp = arg(c, 0), np = arg(c, 1), bn = arg(c, 2), nn = arg(c, 3), bc = arg(c, 4), nc = arg(c, 5),
        bt = arg(c, 6), nt = arg(c, 7);
    float r = farg(c, 0);
    s32 n = arg<s32>(c, 8);
    u32 flags = arg(c, 9), field = arg(c, 10);
    u32 un = n < 0 ? 0 : (u32)n;
    // One byte per vertex is the worst case, reached when changed and unchanged vertices
    // alternate.
    u32 scratch = rp_alloc(c, addr_of::_rpDMorphBuildRunList, un, 0x10122u);
    if (scratch == 0) {
        raise_dmorph(c, addr_of::_rpDMorphBuildRunList, un);
        return ret(c, 0);
    }
    // The position tolerance is relative to the model's size: at radius 10 it is 100 times the
    // global. The vector tolerance is absolute and serves both normals and texture coordinates.
    float pos_tol = fpu_mul(fpu_mul(r, r), rpDMorphPositionTolerance.get(c)), vec_tol = rpDMorphVectorTolerance.get(c);
    auto changed = [&](u32 v) {
        if ((flags & rpDMORPHPOSITIONS) && sq3(c, np + 12 * v, bp + 12 * v) > pos_tol) return true;
        if ((flags & rpDMORPHNORMALS) && sq3(c, nn + 12 * v, bn + 12 * v) > vec_tol) return true;
        // Compares all four colour bytes as one word, so a difference of 1 in one byte already
        // counts.
        if ((flags & rpDMORPHPRELIT) && ld<u32>(c, nc + 4 * v) != ld<u32>(c, bc + 4 * v)) return true;
        if (flags & rpDMORPHTEXCOORDS) {
            float du = fpu_sub(ld<float>(c, nt + 8 * v), ld<float>(c, bt + 8 * v)),
                  dv = fpu_sub(ld<float>(c, nt + 8 * v + 4), ld<float>(c, bt + 8 * v + 4));
            if (fpu_add(fpu_mul(du, du), fpu_mul(dv, dv)) > vec_tol) return true;
        }
        return false;
    };
    u32 v = 0, runs = 0, deltas = 0;
    // A run ends where the state flips or at 127 vertices, the most 7 bits can hold. 300 unchanged
    // vertices and then 2 changed ones give 0x7F 0x7F 0x2E 0x82, which is 4 runs and 2 deltas.
    while (v < un) {
        u32 len = 0;
        bool kind = changed(v);
        while (true) {
            if (changed(v) != kind) break;
            len++;
            if (kind) deltas++;
            v++;
            // Leaving here at the last vertex keeps changed from reading past the ends of the
            // arrays.
            if (v == un || len == 127) break;
        }
        st<u8>(c, scratch + runs++, (kind ? 0x80 : 0) | len);
        preempt(c);
    }
    // The kept list gets its exact size, now that the number of runs is known.
    u32 list = rp_alloc(c, addr_of::_rpDMorphBuildRunList, runs, HINT);
    st<u32>(c, field, list);
    if (list == 0) {
        rp_free(c, addr_of::_rpDMorphBuildRunList, scratch);
        raise_dmorph(c, addr_of::_rpDMorphBuildRunList, runs);
        return ret(c, 0);
    }
    // field is the address of a target's rleArray, so these offsets land on numDeltas and rleSize.
    // The three fields must stay next to each other in RpDMorphTarget.
    st<u32>(c, field + 8, deltas);
    st<u32>(c, field + 4, runs);
    for (u32 i = 0; i < runs; i++) st<u8>(c, list + i, ld<u8>(c, scratch + i));
    rp_free(c, addr_of::_rpDMorphBuildRunList, scratch);
    ret(c, 1);
}

// Fills one target from complete arrays in a fixed order: the sphere, the run list that depends on
// its radius, one block sized by the delta count, then the differences from the base arrays. On
// failure it returns 0 and leaves what was built on the target, where the removal frees it.
GAME_FUNC(RpDMorphGeometryAddDMorphTarget, 0x13E8F0, SIZE_UNKNOWN) {
    enter(c, 0x13E8F0);
    u32 g = arg(c, 0);
    s32 idx = arg<s32>(c, 1);
    u32 P = arg(c, 2), Nn = arg(c, 3), C = arg(c, 4), Tc = arg(c, 5), flags = arg(c, 6);
    u32 t = target(c, g, idx);
    T::flags.set(c, t, flags);
    T::geometry.set(c, t, g);
    u32 mt = G::morphTarget.get(c, g);
    s32 nv = G::numVertices.get(c, g);
    u32 bp = RpMorphTarget::verts.get(c, mt), bn = RpMorphTarget::normals.get(c, mt), bc = G::preLitLum.get(c, g),
        bt = G::texCoords.get(c, g, 0);
    // Without new positions the shape keeps the base morph target's sphere. Either way the radius
    // must be in place before the run list call below reads it.
    if (flags & rpDMORPHPOSITIONS)
        call(c, addr_of::RpDMorphGeometryAddDMorphTarget, addr_of::_rpDMorphCalcVertexSphere, T::boundingSphere.at(t),
             P, nv);
    else
        copy_words(c, T::boundingSphere.at(t), RpMorphTarget::sphere.at(mt), 16);
    if (call<s32>(c, addr_of::RpDMorphGeometryAddDMorphTarget, addr_of::_rpDMorphBuildRunList, bp, P, bn, Nn, bc, C, bt,
                  Tc, T::boundingSphere.get(c, t, 3), nv, flags, T::rleArray.at(t)) == 0)
        return ret(c, 0);
    u32 nd = (u32)T::numDeltas.get(c, t);
    u32 bytes = nd * point_size(flags);
    u32 block = rp_alloc(c, addr_of::RpDMorphGeometryAddDMorphTarget, bytes, HINT);
    T::deltaBlock.set(c, t, block);
    if (block == 0) {
        raise_dmorph(c, addr_of::RpDMorphGeometryAddDMorphTarget, bytes);
        return ret(c, 0);
    }
    // Lock bits are numbered apart from the target flags: normals have flag 0x10 but lock bit
    // 0x04, and texture coordinates have flag 0x04 but lock bit 0x10. The arrays are laid out in
    // the order the stream code uses.
    u32 lock = 0, cur = block;
    if (flags & rpDMORPHPOSITIONS) {
        T::vertices.set(c, t, cur);
        lock = 0x02;
        cur += 12 * nd;
    }
    if (flags & rpDMORPHNORMALS) {
        T::normals.set(c, t, cur);
        lock |= 0x04;
        cur += 12 * nd;
    }
    if (flags & rpDMORPHPRELIT) {
        T::preLightColors.set(c, t, cur);
        lock |= 0x08;
        cur += 4 * nd;
    }
    if (flags & rpDMORPHTEXCOORDS) {
        T::texCoords.set(c, t, cur);
        lock |= 0x10;
    }
    T::lockFlags.set(c, t, lock);
    // v walks all vertices while d counts only the changed ones, so the delta arrays are packed.
    // The runs 0x05 0x82 put the differences of vertices 5 and 6 at deltas 0 and 1.
    u32 v = 0, d = 0, rle = T::rleArray.get(c, t);
    for (s32 i = 0, n = T::rleSize.get(c, t); i < n; i++) {
        u8 b = ld<u8>(c, rle + (u32)i);
        u32 len = b & 0x7F;
        if (!(b & 0x80)) {
            v += len;
            continue;
        }
        for (u32 k = 0; k < len; k++, v++, d++) {
            if (flags & rpDMORPHPOSITIONS)
                for (u32 j = 0; j < 3; j++)
                    st<float>(c, T::vertices.get(c, t) + 12 * d + 4 * j,
                              fpu_sub(ld<float>(c, P + 12 * v + 4 * j), ld<float>(c, bp + 12 * v + 4 * j)));
            if (flags & rpDMORPHNORMALS)
                for (u32 j = 0; j < 3; j++)
                    st<float>(c, T::normals.get(c, t) + 12 * d + 4 * j,
                              fpu_sub(ld<float>(c, Nn + 12 * v + 4 * j), ld<float>(c, bn + 12 * v + 4 * j)));
            // Colour differences wrap within a byte: from base 200 to target 10 the delta is 66,
            // and 200 + 66 gives 10 again modulo 256.
            if (flags & rpDMORPHPRELIT)
                for (u32 j = 0; j < 4; j++)
                    st<u8>(c, T::preLightColors.get(c, t) + 4 * d + j, ((u32)ld<u8>(c, C + 4 * v + j) - (u32)ld<u8>(c, bc + 4 * v + j)) & 0xFF);
            if (flags & rpDMORPHTEXCOORDS)
                for (u32 j = 0; j < 2; j++)
                    st<float>(c, T::texCoords.get(c, t) + 8 * d + 4 * j,
                              fpu_sub(ld<float>(c, Tc + 8 * v + 4 * j), ld<float>(c, bt + 8 * v + 4 * j)));
        }
        preempt(c);
    }
    ret(c, g);
}

GAME_FUNC(RpDMorphGeometryGetDMorphTarget, 0x13F058, SIZE_UNKNOWN) {
    enter(c, 0x13F058);
    ret(c, target(c, arg(c, 0), arg<s32>(c, 1)));
}

// Answers 0 for a geometry without a record, so callers can use it to find out whether there are
// targets at all.
GAME_FUNC(RpDMorphGeometryGetNumDMorphTargets, 0x13F078, SIZE_UNKNOWN) {
    enter(c, 0x13F078);
    u32 x = ld<u32>(c, rp_dmorph_ext_slot(c, arg(c, 0)));
    ret(c, x ? X::numDMorphTargets.get(c, x) : 0);
}

// Transforms the deltas in place. They are differences between points, so the vector transform,
// which leaves out the matrix's translation, is the one that fits them.
GAME_FUNC(RpDMorphGeometryTransformDMorphTargets, 0x13F0A0, SIZE_UNKNOWN) {
    enter(c, 0x13F0A0);
    u32 g = arg(c, 0), m = arg(c, 1);
    u32 x = ld<u32>(c, rp_dmorph_ext_slot(c, g));
    for (s32 i = 0, n = X::numDMorphTargets.get(c, x); i < n; i++) {
        u32 t = target(c, g, i);
        s32 nd = T::numDeltas.get(c, t);
        if (T::flags.get(c, t) & rpDMORPHPOSITIONS)
            call(c, addr_of::RpDMorphGeometryTransformDMorphTargets, addr_of::RwV3dTransformVectors,
                 T::vertices.get(c, t), T::vertices.get(c, t), nd, m);
        if (T::flags.get(c, t) & rpDMORPHNORMALS)
            call(c, addr_of::RpDMorphGeometryTransformDMorphTargets, addr_of::RwV3dTransformVectors,
                 T::normals.get(c, t), T::normals.get(c, t), nd, m);
        preempt(c);
    }
    ret(c, g);
}

// Returns the address inside the target, not a copy, so it is valid only as long as the target
// array.
GAME_FUNC(RpDMorphTargetGetBoundingSphere, 0x13F170, SIZE_UNKNOWN) {
    enter(c, 0x13F170);
    ret(c, T::boundingSphere.at(arg(c, 0)));
}

// Gives the target its own copy of the string. A null name, or a failed allocation, leaves the
// name at 0, and the target is returned in each case.
GAME_FUNC(RpDMorphTargetSetName, 0x13F178, SIZE_UNKNOWN) {
    enter(c, 0x13F178);
    u32 t = arg(c, 0), name = arg(c, 1);
    T::name.set(c, t, 0);
    if (name) {
        u32 len = call<u32>(c, addr_of::RpDMorphTargetSetName, rwStringSlot.get(c, RW_STR_LEN), name);
        u32 a = rp_alloc(c, addr_of::RpDMorphTargetSetName, len + 1, 0x30002u);
        T::name.set(c, t, a);
        if (a) call(c, addr_of::RpDMorphTargetSetName, rwStringSlot.get(c, RW_STR_CPY), a, name);
    }
    ret(c, t);
}

// The string still belongs to the target and is freed when the target is removed.
GAME_FUNC(RpDMorphTargetGetName, 0x13F200, SIZE_UNKNOWN) {
    enter(c, 0x13F200);
    ret(c, T::name.get(c, arg(c, 0)));
}

GAME_FUNC(RpDMorphTargetGetFlags, 0x13F208, SIZE_UNKNOWN) {
    enter(c, 0x13F208);
    ret(c, T::flags.get(c, arg(c, 0)));
}
