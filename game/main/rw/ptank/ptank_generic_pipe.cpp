// The generic tank pipe: creation of the quad geometry, the instancer
// selection, the instance step with its set-up and ending, the kill step
// and the render callback that puts the tank's blend states around the draw.
#include "game/guest_memory.h"
#include "game/main/rw/ptank/ptank_generic.h"
#include "game/main/rw/ptank/ptank_vu0.h"

using D = RpPTankData;
using I = RpPTankInstancerSet;
using R = RpPTankGENInstanceSetup;

namespace {

constexpr u32 BLK = 80;               // record offset of the format block
// 16383 particles need 65532 vertices; one more would need 65536.
constexpr s32 GEN_MAX_PARTICLES = 16383;  // 4 vertices each within 65535

// Moves the four vertices of particles [first, end) onto the kill position.
void kill_range(EeCtx* c, u32 verts, s32 first, s32 end) {
    // The position is read from the game's data on every call. All four corners get the same
    // point, so a killed quad has no area and draws nothing.
    float kx = ld<float>(c, rpPTankGENKillPosition), ky = ld<float>(c, rpPTankGENKillPosition + 4),
          kz = ld<float>(c, rpPTankGENKillPosition + 8);
    for (s32 k = first; k < end; k++) {
        // A quad takes 48 bytes, four positions of 12 bytes each. The range excludes end, and one
        // with first >= end writes nothing.
        u32 v = verts + 48u * (u32)k;
        for (u32 j = 0; j < 4; j++) {
            st<float>(c, v + 12 * j, kx);
            st<float>(c, v + 12 * j + 4, ky);
            st<float>(c, v + 12 * j + 8, kz);
        }
        preempt(c);
    }
}

s32 clamp_count(s32 n, s32 max) { return n < 0 ? 0 : n > max ? max : n; }

}  // namespace

GAME_FUNC(_rpPTankGenCreate, 0x17A958, 1044) {
    enter(c, 0x17A958);
    u32 a = arg(c, 0), flags = arg(c, 2);
    s32 n = arg<s32>(c, 1);
    // A tank needs at least one particle (the sphere is computed over its
    // vertices) and at most as many as 65535 vertices hold.
    if (n <= 0 || n > GEN_MAX_PARTICLES) return ret(c, 0);
    // Geometry format bits: 0x76 is positions, texture coordinates, normals, lighting and material
    // modulation; 0x0E is positions, texture coordinates and prelit colours. A tank with normals
    // gets prelit colours only if its flags ask for them.
    u32 format = (flags & ptankNormal) ? 0x76u : 0x0Eu;
    if (flags & ptankGENPrelitBits) format |= 0x8;
    u32 g = call<u32>(c, addr_of::_rpPTankGenCreate, addr_of::RpGeometryCreate, 4 * n, 2 * n, format);
    if (g == 0) return ret(c, 0);
    u32 m = call<u32>(c, addr_of::_rpPTankGenCreate, addr_of::RpMaterialCreate);
    // The geometry already exists at this point, so it has to be released before reporting
    // failure.
    if (m == 0) {
        call(c, addr_of::_rpPTankGenCreate, addr_of::RpGeometryDestroy, g);
        return ret(c, 0);
    }
    ptank_pipe_material_props(c, m, rpPTankGENMaterialAmbient);

    u32 mt = RpGeometry::morphTarget.get(c, g);
    u32 verts = RpMorphTarget::verts.get(c, mt), normals = RpMorphTarget::normals.get(c, mt);
    // The prelit array is absent when the format lacks it, as are the normals, hence the null
    // tests in the loop.
    u32 uvs = RpGeometry::texCoords.get(c, g), prelit = RpGeometry::preLitLum.get(c, g);
    u32 tris = RpGeometry::triangles.get(c, g);
    static constexpr float UV[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (u32 k = 0; k < (u32)n; k++) {
        for (u32 j = 0; j < 4; j++) {
            u32 v = 4 * k + j;
            // All corners start at the origin, so the quads stay invisible until the position
            // instancer writes them.
            for (u32 i = 0; i < 3; i++) st<float>(c, verts + 12 * v + 4 * i, 0.0f);
            st<float>(c, uvs + 8 * v, UV[j][0]);
            st<float>(c, uvs + 8 * v + 4, UV[j][1]);
            if (prelit) st<u32>(c, prelit + 4 * v, 0xFF000000u);  // 0, 0, 0, 255
            if (normals) {
                st<float>(c, normals + 12 * v, 1.0f);
                st<float>(c, normals + 12 * v + 4, 0.0f);
                st<float>(c, normals + 12 * v + 8, 0.0f);
            }
        }
        // Two 8-byte triangles per particle. For k = 3 the base vertex is 12 and the triangles are
        // (14, 13, 12) and (15, 14, 12), sharing the edge from 12 to 14.
        u32 t0 = tris + 16 * k, t1 = t0 + 8, b = 4 * k;
        call(c, addr_of::_rpPTankGenCreate, addr_of::RpGeometryTriangleSetVertexIndices, g, t0, b + 2, b + 1, b);
        call(c, addr_of::_rpPTankGenCreate, addr_of::RpGeometryTriangleSetMaterial, g, t0, m);
        call(c, addr_of::_rpPTankGenCreate, addr_of::RpGeometryTriangleSetVertexIndices, g, t1, b + 3, b + 2, b);
        call(c, addr_of::_rpPTankGenCreate, addr_of::RpGeometryTriangleSetMaterial, g, t1, m);
        preempt(c);
    }
    {
        GuestFrame f(c, 16);
        u32 sphere = f.addr();
        call(c, addr_of::_rpPTankGenCreate, addr_of::RpMorphTargetCalcBoundingSphere, mt, sphere);
        // With every vertex at the origin the computed radius says nothing about the later
        // particles, so it is replaced by 1 before the sphere is stored in the morph target.
        st<float>(c, sphere + 12, 1.0f);
        copy_words(c, mt + RpMorphTarget::sphere.off, sphere, 16);
    }
    call(c, addr_of::_rpPTankGenCreate, addr_of::RpGeometryUnlock, g);
    call(c, addr_of::_rpPTankGenCreate, addr_of::RpAtomicSetGeometry, a, g, 0u);
    // The atomic and the triangles' material list hold their own references by now, so these two
    // calls only drop the ones taken at creation. They must not come before the geometry is handed
    // to the atomic.
    call(c, addr_of::_rpPTankGenCreate, addr_of::RpGeometryDestroy, g);
    call(c, addr_of::_rpPTankGenCreate, addr_of::RpMaterialDestroy, m);
    // Runs last, once the atomic has its geometry.
    call(c, addr_of::_rpPTankGenCreate, addr_of::_rpPTankGENInstanceSelectCB, a);
    ret(c, 1);
}

// The plain pipe's instancers for the selection shared with the Sky pipe;
// a tank without normals gets 0 in its normal slot.
static const PTankInstancerTable ptank_gen_instancers = {
    {addr_of::rpPTankGENInsPosNCCSNR, addr_of::rpPTankGENInsPosCCCSNR, addr_of::rpPTankGENInsPosNCCSPR,
     addr_of::rpPTankGENInsPosCCCSPR, addr_of::rpPTankGENInsPosNCPSNR, addr_of::rpPTankGENInsPosCCPSNR,
     addr_of::rpPTankGENInsPosNCPSPR, addr_of::rpPTankGENInsPosCCPSPR, addr_of::rpPTankGENInsPosNCPM,
     addr_of::rpPTankGENInsPosCCPM},
    {addr_of::rpPTankGENInsUV2, addr_of::rpPTankGENInsUV4, addr_of::rpPTankGENInsUV2C, addr_of::rpPTankGENInsUV4C},
    {addr_of::rpPTankGENInsColorPP, addr_of::rpPTankGENInsColorPV, addr_of::rpPTankGENInsColorPVC,
     addr_of::rpPTankGENInsColorPPC},
    addr_of::rpPTankGENInsNormals,
    addr_of::rpPTankGENInsSetup,
    addr_of::rpPTankGENInsEnding,
    true,
};

GAME_FUNC(_rpPTankGENInstanceSelectCB, 0x17AD70, 504) {
    enter(c, 0x17AD70);
    ptank_instance_select(c, arg(c, 0), ptank_gen_instancers);
}

GAME_FUNC(rpPTankGENInsSetup, 0x17C840, 1568) {
    enter(c, 0x17C840);
    u32 r = arg(c, 0), a = arg(c, 1), block = arg(c, 2), iflags = arg(c, 4);
    s32 n = arg<s32>(c, 3);
    u32 d = block - BLK;
    u32 g = RpAtomic::geometry.get(c, a), mt = RpGeometry::morphTarget.get(c, g);
    s32 max = D::maxParticles.get(c, d);
    // When the set of particles changed, the quads from n up to max still show old particles. With
    // n = 60 and max = 100, quads 60 to 99 are moved away; with n equal to max nothing is.
    if (iflags & ptankDirtyParticleSet) {
        call(c, addr_of::rpPTankGENInsSetup, addr_of::RpGeometryLock, g, 2u);
        kill_range(c, RpMorphTarget::verts.get(c, mt), n < 0 ? 0 : n, max);
    }
    // The axes follow the camera being rendered; without one they stay 0
    // (every quad collapses onto its particle) unless a constant matrix
    // gives them.
    ptank_pipe_sprite_axes(c, addr_of::rpPTankGENInsSetup, r, d);
    // Positions are rewritten on every instancing, whatever the flags say, because the quads' axes
    // depend on the camera.
    R::instancePositions.set(c, r, 1);
    R::instanceTexCoords.set(c, r, (iflags & ptankGENTexCoordBits) ? 1u : 0u);
    R::instanceColors.set(c, r, (iflags & ptankGENColorBits) ? 1u : 0u);
    R::instanceNormals.set(c, r, (iflags >> 4) & 1);
    // The lock bits tell the geometry what is about to change: 2 positions, 4 normals, 8 prelit
    // colours, 16 texture coordinates. Each lock is taken before the array's address is fetched.
    call(c, addr_of::rpPTankGENInsSetup, addr_of::RpGeometryLock, g, 2u);
    R::vertexPositions.set(c, r, RpMorphTarget::verts.get(c, mt));
    R::vertexStride.set(c, r, 12);
    // An output pointer is filled in only for an attribute that is to be written. The others keep
    // the 0 from the caller's memset, and that 0 is how _rpPTankGENInstance knows to skip their
    // instancers.
    if (R::instanceColors.get(c, r) == 1) {
        call(c, addr_of::rpPTankGENInsSetup, addr_of::RpGeometryLock, g, 8u);
        R::colorStride.set(c, r, 4);
        R::vertexColors.set(c, r, RpGeometry::preLitLum.get(c, g));
    }
    if (R::instanceTexCoords.get(c, r) == 1) {
        call(c, addr_of::rpPTankGENInsSetup, addr_of::RpGeometryLock, g, 16u);
        R::texCoordStride.set(c, r, 8);
        R::vertexTexCoords.set(c, r, RpGeometry::texCoords.get(c, g));
    }
    if (R::instanceNormals.get(c, r) == 1) {
        call(c, addr_of::rpPTankGENInsSetup, addr_of::RpGeometryLock, g, 4u);
        R::normalStride.set(c, r, 12);
        R::vertexNormals.set(c, r, RpMorphTarget::normals.get(c, mt));
    }
}

GAME_FUNC(_rpPTankGENInstance, 0x17CE60, 352) {
    enter(c, 0x17CE60);
    u32 a = arg(c, 0), block = arg(c, 1), iflags = arg(c, 3);
    s32 count = arg<s32>(c, 2);
    u32 d = block - BLK, set = d + D::instancers;
    s32 max = D::maxParticles.get(c, d);
    // The count never goes past the geometry's quads.
    s32 n = clamp_count((iflags & ptankGENInstanceAll) ? max : count, max);
    GuestFrame f(c, R::SIZE);
    u32 r = f.addr();
    // The record must start as zeros, since the set-up leaves the pointers of unchanged attributes
    // alone.
    call(c, addr_of::_rpPTankGENInstance, addr_of::memset, r, 0u, R::SIZE);
    // The set-up has to run first: it locks the geometry and supplies the axes and output pointers
    // that the tests below rely on.
    if (u32 cb = I::insSetUpCallBack.get(c, set)) call(c, addr_of::_rpPTankGENInstance, cb, r, a, block, n, iflags);
    // The position instancer also takes the two axes, so its count and block come fourth and
    // fifth; the other instancers take just pair, count and block.
    if (u32 cb = I::insPositionCallBack.get(c, set); cb && R::vertexPositions.get(c, r))
        call(c, addr_of::_rpPTankGENInstance, cb, r + R::positions, R::axisA.at(r), R::axisB.at(r), n, block);
    if (u32 cb = I::insUVCallBack.get(c, set); cb && R::vertexTexCoords.get(c, r))
        call(c, addr_of::_rpPTankGENInstance, cb, r + R::texCoords, n, block);
    if (u32 cb = I::insColorCallBack.get(c, set); cb && R::vertexColors.get(c, r))
        call(c, addr_of::_rpPTankGENInstance, cb, r + R::colors, n, block);
    if (u32 cb = I::insSizeNormalCallBack.get(c, set); cb && R::vertexNormals.get(c, r))
        call(c, addr_of::_rpPTankGENInstance, cb, r + R::normals, n, block);
    // Runs after all the writes, since the ending unlocks the geometry. It gets the same arguments
    // as the set-up.
    if (u32 cb = I::insEndCallBack.get(c, set)) call(c, addr_of::_rpPTankGENInstance, cb, r, a, block, n, iflags);
    ret(c, 1);
}

GAME_FUNC(_rpPTankGENKill, 0x17CFC0, 904) {
    enter(c, 0x17CFC0);
    u32 a = arg(c, 0);
    s32 first = arg<s32>(c, 1), end = arg<s32>(c, 2);
    u32 g = RpAtomic::geometry.get(c, a);
    call(c, addr_of::_rpPTankGENKill, addr_of::RpGeometryLock, g, 2u);
    // The range is kept within the tank's quads.
    s32 max = D::maxParticles.get(c, ptank_data(c, a));
    // Both ends are clamped separately: with max = 100 the range -5 to 120 becomes 0 to 100. A
    // reversed or empty range leaves the vertices as they are.
    first = clamp_count(first, max);
    end = clamp_count(end, max);
    if (first < end) kill_range(c, RpMorphTarget::verts.get(c, RpGeometry::morphTarget.get(c, g)), first, end);
}

GAME_FUNC(rpPTankGENInsEnding, 0x17DF48, 28) {
    enter(c, 0x17DF48);
    u32 a = arg(c, 1);
    // Ends the locks that rpPTankGENInsSetup took, so the two callbacks belong together in an
    // instancer set.
    ret(c, call<u32>(c, addr_of::rpPTankGENInsEnding, addr_of::RpGeometryUnlock, RpAtomic::geometry.get(c, a)));
}

GAME_FUNC(_rpPTankGENRenderCallBack, 0x17DF68, 200) {
    enter(c, 0x17DF68);
    u32 a = arg(c, 0), block = arg(c, 1), d = block - BLK;
    GuestFrame f(c, 16);
    u32 s11 = f.addr(0), s10 = f.addr(4);
    u32 get = ld<u32>(c, RW_DEVICE_GET_RENDER_STATE_SLOT);
    // State 11 is the destination blend and 10 the source blend. Both are read into guest memory
    // before anything is set.
    call(c, addr_of::_rpPTankGENRenderCallBack, get, 11u, s11);
    call(c, addr_of::_rpPTankGENRenderCallBack, get, 10u, s10);
    // Without vertex alpha this returns 1, with no state changed and nothing drawn here; the 0 at
    // the end means that the tank has been drawn.
    if (D::vertexAlphaEnable.get(c, d) == 0) return ret(c, 1);
    u32 set = ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT);
    call(c, addr_of::_rpPTankGENRenderCallBack, set, 11u, D::destBlendMode.get(c, d));
    call(c, addr_of::_rpPTankGENRenderCallBack, set, 10u, D::srcBlendMode.get(c, d));
    // The tank's default render callback does the actual drawing, so it has to run between setting
    // the blend modes and restoring them.
    call(c, addr_of::_rpPTankGENRenderCallBack, D::defaultRenderCallBack.get(c, d), a);
    call(c, addr_of::_rpPTankGENRenderCallBack, ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), 11u, ld<u32>(c, s11));
    call(c, addr_of::_rpPTankGENRenderCallBack, ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), 10u, ld<u32>(c, s10));
    ret(c, 0);
}
