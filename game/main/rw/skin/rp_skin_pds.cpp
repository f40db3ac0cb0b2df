// The PS2 skin pipe: the bone matrices of a skinned atomic computed on VU0
// into the skin plug-in's matrix cache, the object set-up callback that
// prepares the callback data, lights the atomic and uploads the bone
// matrices to VU1, and the instancing of the weights cluster.
#include "game/guest_memory.h"
#include "game/main/rw/skin/rpskin.h"
#include <cstring>

using K = RpSkin;
using D = ::PS2AllPipeState;

namespace {

// A 64-byte matrix as four rows of four lanes.
struct Rows {
    float v[4][4];
};
// The low four address bits are dropped, as a PS2 quadword load does, and the lanes are copied as
// raw bits.
Rows load_rows(EeCtx* c, u32 m) {
    Rows r;
    for (u32 k = 0; k < 4; k++) {
        const u128 q = ld<u128>(c, (m & ~15u) + 16 * k);
        std::memcpy(r.v[k], &q, 16);
    }
    return r;
}
void store_rows(EeCtx* c, u32 m, const Rows& r) {
    for (u32 k = 0; k < 4; k++) {
        u128 q;
        std::memcpy(&q, r.v[k], 16);
        st<u128>(c, (m & ~15u) + 16 * k, q);
    }
}

// The VU's store of a result: exponent 0 becomes a signed zero, exponent
// 255 the signed largest value.
inline float vu_res(float f) { return fpu_res(f); }

// A . B as the VU0 macro sequence computes it, lane by lane with the
// unit's rules: MULAx, MADDAy, then MADDz (rows 0-2) or MADDAz and MADDw
// with VF0's 1.0 (row 3); each product is added unrounded to the clamped
// accumulator and the sum clamped. The same results as the instructions
// through vu0_exec (a test checks them bit for bit), at the speed the skin
// pipe needs for 64 bones a frame.
Rows vu_product(const Rows& A, const Rows& B) {
    Rows d;
    for (u32 k = 0; k < 4; k++)
        for (u32 l = 0; l < 4; l++) {
            float acc = vu_res(B.v[0][l] * A.v[k][0]);
            acc = vu_res(acc + B.v[1][l] * A.v[k][1]);
            acc = vu_res(acc + B.v[2][l] * A.v[k][2]);
            // The first three rows are treated as directions and row 3 as a point, with 1.0 in
            // place of its fourth lane. A's fourth lane, where a matrix keeps its flag word,
            // therefore takes no part in the result.
            d.v[k][l] = k == 3 ? vu_res(acc + B.v[3][l] * 1.0f) : acc;
        }
    return d;
}

constexpr u32 MAX_CACHE_MATRICES = 256;
// Four quadwords a bone make 256 at this limit, the most a single VIF unpack can carry.
constexpr s32 MAX_PIPE_BONES = 64;

}  // namespace

// Fills the matrix cache for one atomic and returns its address. The cache is shared by all skins,
// so the matrices must be copied out before the next call writes over them. An atomic with no
// hierarchy gets identity matrices.
GAME_FUNC(_rpSkinMatrixUpdating, 0x14A268, 2892) {
    enter(c, 0x14A268);
    u32 atomic = arg(c, 0), skin = arg(c, 1);
    u32 h = ld<u32>(c, atomic + (u32)SkinAtomicOffset.get(c));
    u32 cache = SkinMatrixCache.get(c);
    s32 bones = K::numBones.get(c, skin);
    if (!h) {
        for (s32 i = 0; i < bones && (u32)i < MAX_CACHE_MATRICES; i++) {
            u32 m = cache + 64 * (u32)i;
            for (u32 r = 0; r < 3; r++)
                for (u32 k = 0; k < 3; k++) st<float>(c, m + 16 * r + 4 * k, r == k ? 1.0f : 0.0f);
            for (u32 k = 0; k < 3; k++) st<float>(c, m + 48 + 4 * k, 0.0f);
            // This word is the fourth lane of row 0. The bits are or-ed in, so whatever else the
            // cache word held stays; the fourth lanes of the other rows are not written.
            st<u32>(c, m + 12, ld<u32>(c, m + 12) | 0x20003u);
        }
        return ret(c, cache);
    }
    s32 n = RpHAnimHierarchy::numNodes.get(c, h);
    u32 flags = RpHAnimHierarchy::flags.get(c, h);
    u32 S = K::skinToBoneMatrices.get(c, skin);
    // The cache holds 256 matrices and the skin has a skin-to-bone matrix
    // per bone: neither is read or written past its end.
    s32 count = std::min({n, bones, (s32)MAX_CACHE_MATRICES});
    GuestFrame f(c, 64, 16);
    u32 inv = f.addr();
    // With flag 0x2 the bones come from frames as world matrices, so the atomic's own placement
    // has to be taken out again. Without it the hierarchy's matrix array is read, and 0x4000 then
    // means that the array is used as it stands.
    bool use_inverse = (flags & 0x2) || !(flags & 0x4000);
    Rows inverse{};
    if (use_inverse) {
        st<u32>(c, inv + 12, 0);
        u32 ltm = call<u32>(c, addr_of::_rpSkinMatrixUpdating, addr_of::RwFrameGetLTM, RpAtomic::frame.get(c, atomic));
        call(c, addr_of::_rpSkinMatrixUpdating, RwMatrixInvert, inv, ltm);
        inverse = load_rows(c, inv);
    }
    u32 H = RpHAnimHierarchy::pMatrixArray.get(c, h);
    for (s32 i = 0; i < count; i++) {
        // Node i of the hierarchy is paired with skin-to-bone matrix i, so both must be in the
        // same order. The node's frame is at offset 12 of its 16-byte record.
        u32 bone = (flags & 0x2) ? call<u32>(c, addr_of::_rpSkinMatrixUpdating, addr_of::RwFrameGetLTM,
                                             ld<u32>(c, RpHAnimHierarchy::pNodeInfo.get(c, h) + 16 * (u32)i + 12))
                                 : H + 64 * (u32)i;
        // A vertex goes from skin space to the bone's space, then through the bone's matrix, and
        // last through the atomic's inverse when that is wanted. Changing the order of the
        // products changes the result.
        Rows m = vu_product(load_rows(c, S + 64 * (u32)i), load_rows(c, bone));
        store_rows(c, cache + 64 * (u32)i, use_inverse ? vu_product(m, inverse) : m);
        preempt(c);
    }
    ret(c, cache);
}

namespace {

// The lighting set-up of a lit atomic: global lights, then the local
// lights of the sectors it lies in that reach its bounding sphere.
void light_atomic(EeCtx* c, u32 from, u32 atomic, u32 geometry, u32 header) {
    if (!(RpGeometry::flags.get(c, geometry) & 0x20)) return;
    // The new counter value marks lights already handled for this atomic. A light can hang in
    // several sectors, and the mark keeps it from being applied twice.
    u16 counter = (u16)(rwLightCounter.get(c) + 1);
    rwLightCounter.set(c, counter);
    GuestFrame f(c, 112, 16);
    u32 block = f.addr();
    u32 first_mesh = header + 16 + ld<u32>(c, header + 12);
    // The distance at header + 12 is counted from the end of the 16-byte header. The value is
    // taken from the first mesh alone and serves the whole atomic.
    st<u32>(c, block, ld<u32>(c, first_mesh + 8) + 12);
    u32 ltm = call<u32>(c, from, addr_of::RwFrameGetLTM, RpAtomic::frame.get(c, atomic));
    call(c, from, RwMatrixInvert, block + 16, ltm);
    float scale = 1.0f, recip = 1.0f;
    // When both low type bits are set the matrix is taken as unscaled. Otherwise the length of the
    // inverse's third row stands for the scale on all axes: an atomic enlarged by 2 gives scale
    // 0.5 and reciprocal 2. A zero length is kept as its own reciprocal to avoid the division.
    if ((ld<u32>(c, ltm + 12) & 3) != 3) {
        float x = ld<float>(c, block + 48), y = ld<float>(c, block + 52), z = ld<float>(c, block + 56);
        float L = fpu_sqrt(fpu_add(fpu_add(fpu_mul(x, x), fpu_mul(y, y)), fpu_mul(z, z)));
        scale = L;
        recip = L > 0.0f ? fpu_div(1.0f, L) : L;
    }
    st<float>(c, block + 80, scale);
    st<float>(c, block + 84, recip);
    // The callback reads its set-up from the block, so the inverse matrix and both scale values
    // have to be in place before the first light.
    call(c, from, addr_of::_rpWorldForAllGlobalLights, addr_of::_rpAtomicPS2AllDoApplyLight, block);
    u32 sphere = call<u32>(c, from, addr_of::RpAtomicGetWorldBoundingSphere, atomic);
    for (u32 tie = ld<u32>(c, atomic + 100); tie; tie = ld<u32>(c, tie)) {
        u32 sector = ld<u32>(c, tie + 8);
        for (u32 lt = ld<u32>(c, sector + 64); lt; lt = ld<u32>(c, lt)) {
            u32 light = ld<u32>(c, lt + 8);
            if (ld<u16>(c, light + 60) == counter || !(ld<u8>(c, light + 2) & 1)) continue;
            // The mark is set before the distance test, so a light out of reach is not measured
            // again in the next sector.
            st<u16>(c, light + 60, counter);
            u32 lpos = call<u32>(c, from, addr_of::RwFrameGetLTM, ld<u32>(c, light + 4)) + 48;
            float d2 = 0.0f;
            for (u32 k = 0; k < 3; k++) {
                float dk = fpu_sub(ld<float>(c, sphere + 4 * k), ld<float>(c, lpos + 4 * k));
                // The vector from the light to the sphere's centre is left in the block because
                // the light callback is handed that block.
                st<float>(c, block + 96 + 4 * k, dk);
            }
            float dx = ld<float>(c, block + 96), dy = ld<float>(c, block + 100), dz = ld<float>(c, block + 104);
            d2 = fpu_add(fpu_add(fpu_mul(dx, dx), fpu_mul(dy, dy)), fpu_mul(dz, dz));
            // Light and sphere touch when their centres are closer than the sum of the radii.
            // Comparing squares saves a square root: radii 10 and 2 need a squared distance below
            // 144, and exactly 144 does not count.
            float reach = fpu_add(ld<float>(c, light + 20), ld<float>(c, sphere + 12));
            if (d2 < fpu_mul(reach, reach)) call(c, from, addr_of::_rpAtomicPS2AllDoApplyLight, light, block);
            preempt(c);
        }
    }
}

}  // namespace

// Returns 0 when there is nothing to draw and 1 once the bone matrices are in the DMA packet. On
// the way it fills the callback data that later stages read, and writes the atomic-to-camera
// product to the matrix argument.
GAME_FUNC(RpPDS_G3_Skin_PS2AllObjectSetupCallBack, 0x1489D0, 2088) {
    enter(c, 0x1489D0);
    u32 data = arg(c, 0), matrix = arg(c, 1);
    u32 atomic = D::object.get(c, data);
    u32 geometry = RpAtomic::geometry.get(c, atomic);
    u32 skin = rpskin_geometry_skin(c, geometry);
    // The VU1 code takes 1 to 64 bones: anything else draws nothing.
    s32 n = skin ? K::numBones.get(c, skin) : 0;
    if (n < 1 || n > MAX_PIPE_BONES) return ret(c, 0);
    u32 header = RpGeometry::mesh.get(c, geometry);
    D::meshHeader.set(c, data, header);
    s32 targets = RpGeometry::numMorphTargets.get(c, geometry);
    // With one morph target the instanced data depends on the geometry alone and is cached there,
    // shared by its atomics. With more targets the cache word belongs to the atomic, as each may
    // stand at another point of the blend.
    u32 word = targets == 1 ? geometry + (u32)ps2allGeometryCacheOffset.get(c)
                            : atomic + (u32)ps2allAtomicCacheOffset.get(c);
    u16 meshes = ld<u16>(c, header + 4);
    if (ld<u32>(c, word) == 0 || ld<u32>(c, ld<u32>(c, word)) != meshes)
        call(c, addr_of::RpPDS_G3_Skin_PS2AllObjectSetupCallBack, addr_of::rpObjectGetMeshCacheResize, word,
             (u32)meshes);
    // The word is read again because the resize call may have put another cache there.
    u32 cache = ld<u32>(c, word);
    D::meshCache.set(c, data, cache);
    if (meshes == 0) return ret(c, 0);
    D::numMorphTargets.set(c, data, targets);
    if (targets >= 2) D::morphWeight.set(c, data, float_bits(fpu_mul(ld<float>(c, atomic + 88), ld<float>(c, atomic + 92))));
    u32 gflags = RpGeometry::flags.get(c, geometry);
    if (!(gflags & RPSKIN_GEOMETRY_NATIVE)) {
        // The key joins the morph target count, the geometry flags without bits 5 and 6, and the
        // mesh header's halfword at offset 6. One target, flags 0x74 and 3 in the header give
        // 0x01140003.
        u32 key = ((u32)targets & 0xFF) << 24 | ((gflags & 0xFF) & 0x9F) << 16 | ld<u16>(c, header + 6);
        u32 iflags = D::objInstance.get(c, data) & ~1u;
        D::objIdentifier.set(c, data, key);
        u32 entry = ld<u32>(c, cache + 4);
        u32 d = entry + 24;
        if (entry) {
            u32 old = ld<u32>(c, d + 16);
            // A change in the low half alone asks for 4, a change in the target count or flags for
            // 8: going from 0x01140003 to 0x01140004 gives 4, to 0x02140003 gives 8.
            if (old != key) iflags |= ((old ^ key) & 0xFFFF0000u) == 0 ? 4 : 8;
        }
        u16 lock = ld<u16>(c, geometry + 12);
        // Lock bit 0 stands for everything and gives 8. Other lock bits move up by three places
        // with 2 added, so a lock of 2 becomes 18.
        if (lock) iflags |= (lock & 1) ? 8u : ((u32)lock * 8) | 2;
        // The entry has to be tested first, since without one d is no valid address. The cached
        // data is stale when the atomic's two morph target numbers differ from those stored with
        // the entry.
        if (entry && (ld<u32>(c, atomic + 76) & 1) &&
            ((s32)ld<s16>(c, atomic + 82) != ld<s32>(c, d + 40) || (s32)ld<s16>(c, atomic + 80) != ld<s32>(c, d + 36)))
            iflags |= 4;
        D::objInstance.set(c, data, iflags);
    }
    // Both change marks are cleared here, after they have gone into the instance flags. Clearing
    // them sooner would lose the change and leave old data in use.
    st<u32>(c, atomic + 76, ld<u32>(c, atomic + 76) & ~1u);
    st<u16>(c, geometry + 12, 0);
    u32 camera = rwCurrentCamera.get(c);
    u32 ltm = call<u32>(c, addr_of::RpPDS_G3_Skin_PS2AllObjectSetupCallBack, addr_of::RwFrameGetLTM,
                        RpAtomic::frame.get(c, atomic));
    call(c, addr_of::RpPDS_G3_Skin_PS2AllObjectSetupCallBack, addr_of::RwMatrixMultiply, matrix, ltm, camera + 32);
    // Starts as 2, wholly inside, and drops to 1 at the first plane the sphere reaches. For a
    // radius of 2, a plane distance of -3 is clear of the plane while -1 touches or crosses it.
    u32 clip = 2;
    u32 sphere =
        call<u32>(c, addr_of::RpPDS_G3_Skin_PS2AllObjectSetupCallBack, addr_of::RpAtomicGetWorldBoundingSphere, atomic);
    u32 planes = camera + (u32)skyCameraExtOffset.get(c) + 96;  // the camera extension's frustum planes
    float radius = ld<float>(c, sphere + 12);
    for (u32 p = 0; p < 6; p++) {
        u32 pl = planes + 20 * p;
        float dd = fpu_add(fpu_mul(ld<float>(c, pl), ld<float>(c, sphere)), fpu_mul(ld<float>(c, pl + 4), ld<float>(c, sphere + 4)));
        dd = fpu_sub(fpu_add(dd, fpu_mul(ld<float>(c, pl + 8), ld<float>(c, sphere + 8))), ld<float>(c, pl + 12));
        if (dd > -radius) {
            clip = 1;
            break;
        }
    }
    // The bits are tested in order and the first match wins: 0x09 gives type 4 because of bit 0,
    // while 0x08 alone gives type 2.
    u32 hf = ld<u32>(c, header);
    u8 base = skyRenderFlags.get(c);
    u8 prim, xform;
    if (hf & 1) prim = 4, xform = base;
    else if ((hf & 0xFF) == 0 || (hf & 2)) prim = 3, xform = base | 4;
    else if (hf & 0x10) prim = 4, xform = base;
    else if (hf & 0x8) prim = 2, xform = base | 0x10;
    else prim = 1, xform = base | 0x14;
    if (clip != 2) xform |= 2;
    D::primType.set(c, data, prim);
    D::transType.set(c, data, xform);
    D::matModulate.set(c, data, (u8)((gflags >> 6) & 1));
    // A hook replaces the whole of light_atomic, so it has to see to global and local lights
    // itself.
    if (u32 hook = SkinLightingHook.get(c)) call(c, addr_of::RpPDS_G3_Skin_PS2AllObjectSetupCallBack, hook, 1u, atomic);
    else light_atomic(c, addr_of::RpPDS_G3_Skin_PS2AllObjectSetupCallBack, atomic, geometry, header);
    u32 matrices = call<u32>(c, addr_of::RpPDS_G3_Skin_PS2AllObjectSetupCallBack, _rpSkinMatrixUpdating, atomic, skin);
    u32 qw = 4 * (u32)n;
    // The count is a multiple of 4, so or-ing in 2 adds 2: 30 bones give 120 quadwords and ask for
    // 122.
    call(c, addr_of::RpPDS_G3_Skin_PS2AllObjectSetupCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, qw | 2);
    u32 p = dmaWritePtr.get(c);
    // One quadword carries the DMA tag and the VIF codes. The unpack count has eight bits; 64
    // bones need 256 quadwords, which is stored as 0, and the VIF reads 0 as 256.
    put_qw(c, p, 0x10000000u | qw, 0, 0x01000101u, 0x6C0002BCu | ((qw & 0xFF) << 16));
    for (u32 k = 0; k < qw; k++) copy_qw(c, p + 16 + 16 * k, matrices + 16 * k);
    // The write pointer moves past the tag quadword and the matrices, 121 quadwords for 30 bones.
    dmaWritePtr.set(c, p + 16 * (qw + 1));
    ret(c, 1);
}

// Native geometry is left alone and reported as done. For the rest the standard instancing runs
// first, then the weights go to the address in the first cluster's first word.
GAME_FUNC(RpPDS_G3_Skin_PS2AllInstanceCallBack, 0x1491F8, 124) {
    enter(c, 0x1491F8);
    u32 data = arg(c, 0), clusters = arg(c, 1);
    u32 geometry = RpAtomic::geometry.get(c, D::object.get(c, data));
    if (RpGeometry::flags.get(c, geometry) & RPSKIN_GEOMETRY_NATIVE) return ret(c, 1);
    u32 skin = rpskin_geometry_skin(c, geometry);
    call(c, addr_of::RpPDS_G3_Skin_PS2AllInstanceCallBack, addr_of::RpAtomicPS2AllInstance, data);
    call(c, addr_of::RpPDS_G3_Skin_PS2AllInstanceCallBack, _rpSkinWeightsInstancing, D::mesh.get(c, data), skin,
         ld<u32>(c, clusters));
    ret(c, 1);
}

// Copies the weights in index order, so a vertex named twice is written twice: indices 5, 2, 5
// give the weights of vertices 5, 2 and 5. The words are copied unchanged, so the bone places that
// _rpSkinInitialize puts in their low bits must be there already. dst needs 16 bytes per index.
GAME_FUNC(_rpSkinWeightsInstancing, 0x14ADB8, 348) {
    enter(c, 0x14ADB8);
    u32 mesh = arg(c, 0), skin = arg(c, 1), dst = arg(c, 2);
    u32 indices = ld<u32>(c, mesh);
    s32 count = ld<s32>(c, mesh + 4);
    u32 weights = K::vertexBoneWeights.get(c, skin);
    for (s32 k = 0; k < count; k++) {
        u32 src = weights + 16 * (u32)ld<u16>(c, indices + 2 * (u32)k);
        copy_words(c, dst + 16 * (u32)k, src, 16);
        // Other threads get a turn once per 64 vertices, as a yield for each short copy would cost
        // too much.
        if ((k & 63) == 63) preempt(c);
    }
}
