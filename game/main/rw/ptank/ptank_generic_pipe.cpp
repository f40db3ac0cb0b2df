// The generic tank pipe: creation of the quad geometry, the instancer
// selection, the instance step with its set-up and ending, the kill step
// and the render callback that puts the tank's blend states around the draw.
#include "game/guest_memory.h"
#include "game/main/rw/ptank/ptank_generic.h"
#include "game/main/rw/ptank/ptank_vu0.h"

using D = RpPTankData;
using I = RpPTankInstancerSet;
using R = RpPTankGENInstanceSetup;
using namespace rw_ptank_gen_ext;

namespace {

constexpr u32 BLK = 80;               // record offset of the format block
constexpr s32 GEN_MAX_PARTICLES = 16383;  // 4 vertices each within 65535

// Moves the four vertices of particles [first, end) onto the kill position.
void kill_range(EeCtx* c, u32 verts, s32 first, s32 end) {
    float kx = ld<float>(c, rpPTankGENKillPosition), ky = ld<float>(c, rpPTankGENKillPosition + 4),
          kz = ld<float>(c, rpPTankGENKillPosition + 8);
    for (s32 k = first; k < end; k++) {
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
    constexpr u32 F = 0x17A958;
    u32 a = arg(c, 0), flags = arg(c, 2);
    s32 n = arg<s32>(c, 1);
    // A tank needs at least one particle (the sphere is computed over its
    // vertices) and at most as many as 65535 vertices hold.
    if (n <= 0 || n > GEN_MAX_PARTICLES) return ret(c, 0);
    u32 format = (flags & ptankNormal) ? 0x76u : 0x0Eu;
    if (flags & ptankGENPrelitBits) format |= 0x8;
    u32 g = call<u32>(c, F, RP_GEOMETRY_CREATE, 4 * n, 2 * n, format);
    if (g == 0) return ret(c, 0);
    u32 m = call<u32>(c, F, RP_MATERIAL_CREATE);
    if (m == 0) {
        call(c, F, RP_GEOMETRY_DESTROY, g);
        return ret(c, 0);
    }
    ptank_pipe_material_props(c, m, rpPTankGENMaterialAmbient);

    u32 mt = RpGeometry::morphTarget.get(c, g);
    u32 verts = RpMorphTarget::verts.get(c, mt), normals = RpMorphTarget::normals.get(c, mt);
    u32 uvs = RpGeometry::texCoords.get(c, g), prelit = RpGeometry::preLitLum.get(c, g);
    u32 tris = RpGeometry::triangles.get(c, g);
    static constexpr float UV[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (u32 k = 0; k < (u32)n; k++) {
        for (u32 j = 0; j < 4; j++) {
            u32 v = 4 * k + j;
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
        u32 t0 = tris + 16 * k, t1 = t0 + 8, b = 4 * k;
        call(c, F, RP_GEOMETRY_TRIANGLE_SET_VERTEX_INDICES, g, t0, b + 2, b + 1, b);
        call(c, F, RP_GEOMETRY_TRIANGLE_SET_MATERIAL, g, t0, m);
        call(c, F, RP_GEOMETRY_TRIANGLE_SET_VERTEX_INDICES, g, t1, b + 3, b + 2, b);
        call(c, F, RP_GEOMETRY_TRIANGLE_SET_MATERIAL, g, t1, m);
        preempt(c);
    }
    {
        GuestFrame f(c, 16);
        u32 sphere = f.addr();
        call(c, F, RP_MORPH_TARGET_CALC_BOUNDING_SPHERE, mt, sphere);
        st<float>(c, sphere + 12, 1.0f);
        copy_words(c, mt + RpMorphTarget::boundingSphere, sphere, 16);
    }
    call(c, F, RP_GEOMETRY_UNLOCK, g);
    call(c, F, RP_ATOMIC_SET_GEOMETRY, a, g, 0u);
    call(c, F, RP_GEOMETRY_DESTROY, g);
    call(c, F, RP_MATERIAL_DESTROY, m);
    call(c, F, RPPTANK_GEN_INSTANCE_SELECT, a);
    ret(c, 1);
}

// The plain pipe's instancers for the selection shared with the Sky pipe;
// a tank without normals gets 0 in its normal slot.
static const PTankInstancerTable ptank_gen_instancers = {
    {RPPTANK_GEN_INS_POS_NCCSNR, RPPTANK_GEN_INS_POS_CCCSNR, RPPTANK_GEN_INS_POS_NCCSPR, RPPTANK_GEN_INS_POS_CCCSPR,
     RPPTANK_GEN_INS_POS_NCPSNR, RPPTANK_GEN_INS_POS_CCPSNR, RPPTANK_GEN_INS_POS_NCPSPR, RPPTANK_GEN_INS_POS_CCPSPR,
     RPPTANK_GEN_INS_POS_NCPM, RPPTANK_GEN_INS_POS_CCPM},
    {RPPTANK_GEN_INS_UV2, RPPTANK_GEN_INS_UV4, RPPTANK_GEN_INS_UV2C, RPPTANK_GEN_INS_UV4C},
    {RPPTANK_GEN_INS_COLOR_PP, RPPTANK_GEN_INS_COLOR_PV, RPPTANK_GEN_INS_COLOR_PVC, RPPTANK_GEN_INS_COLOR_PPC},
    RPPTANK_GEN_INS_NORMALS,
    RPPTANK_GEN_INS_SETUP,
    RPPTANK_GEN_INS_ENDING,
    true,
};

GAME_FUNC(_rpPTankGENInstanceSelectCB, 0x17AD70, 504) {
    enter(c, 0x17AD70);
    ptank_instance_select(c, arg(c, 0), ptank_gen_instancers);
}

GAME_FUNC(rpPTankGENInsSetup, 0x17C840, 1568) {
    enter(c, 0x17C840);
    constexpr u32 F = 0x17C840;
    u32 r = arg(c, 0), a = arg(c, 1), block = arg(c, 2), iflags = arg(c, 4);
    s32 n = arg<s32>(c, 3);
    u32 d = block - BLK;
    u32 g = RpAtomic::geometry.get(c, a), mt = RpGeometry::morphTarget.get(c, g);
    s32 max = D::maxParticles.get(c, d);
    if (iflags & ptankDirtyParticleSet) {
        call(c, F, RP_GEOMETRY_LOCK, g, 2u);
        kill_range(c, RpMorphTarget::verts.get(c, mt), n < 0 ? 0 : n, max);
    }
    // The axes follow the camera being rendered; without one they stay 0
    // (every quad collapses onto its particle) unless a constant matrix
    // gives them.
    ptank_pipe_sprite_axes(c, F, r, d);
    R::instancePositions.set(c, r, 1);
    R::instanceTexCoords.set(c, r, (iflags & ptankGENTexCoordBits) ? 1u : 0u);
    R::instanceColors.set(c, r, (iflags & ptankGENColorBits) ? 1u : 0u);
    R::instanceNormals.set(c, r, (iflags >> 4) & 1);
    call(c, F, RP_GEOMETRY_LOCK, g, 2u);
    R::vertexPositions.set(c, r, RpMorphTarget::verts.get(c, mt));
    R::vertexStride.set(c, r, 12);
    if (R::instanceColors.get(c, r) == 1) {
        call(c, F, RP_GEOMETRY_LOCK, g, 8u);
        R::colorStride.set(c, r, 4);
        R::vertexColors.set(c, r, RpGeometry::preLitLum.get(c, g));
    }
    if (R::instanceTexCoords.get(c, r) == 1) {
        call(c, F, RP_GEOMETRY_LOCK, g, 16u);
        R::texCoordStride.set(c, r, 8);
        R::vertexTexCoords.set(c, r, RpGeometry::texCoords.get(c, g));
    }
    if (R::instanceNormals.get(c, r) == 1) {
        call(c, F, RP_GEOMETRY_LOCK, g, 4u);
        R::normalStride.set(c, r, 12);
        R::vertexNormals.set(c, r, RpMorphTarget::normals.get(c, mt));
    }
}

GAME_FUNC(_rpPTankGENInstance, 0x17CE60, 352) {
    enter(c, 0x17CE60);
    constexpr u32 F = 0x17CE60;
    u32 a = arg(c, 0), block = arg(c, 1), iflags = arg(c, 3);
    s32 count = arg<s32>(c, 2);
    u32 d = block - BLK, set = d + D::instancers;
    s32 max = D::maxParticles.get(c, d);
    // The count never goes past the geometry's quads.
    s32 n = clamp_count((iflags & ptankGENInstanceAll) ? max : count, max);
    GuestFrame f(c, R::SIZE);
    u32 r = f.addr();
    call(c, F, LIBC_MEMSET, r, 0u, R::SIZE);
    if (u32 cb = I::insSetUpCallBack.get(c, set)) call(c, F, cb, r, a, block, n, iflags);
    if (u32 cb = I::insPositionCallBack.get(c, set); cb && R::vertexPositions.get(c, r))
        call(c, F, cb, r + R::positions, R::axisA.at(r), R::axisB.at(r), n, block);
    if (u32 cb = I::insUVCallBack.get(c, set); cb && R::vertexTexCoords.get(c, r))
        call(c, F, cb, r + R::texCoords, n, block);
    if (u32 cb = I::insColorCallBack.get(c, set); cb && R::vertexColors.get(c, r))
        call(c, F, cb, r + R::colors, n, block);
    if (u32 cb = I::insSizeNormalCallBack.get(c, set); cb && R::vertexNormals.get(c, r))
        call(c, F, cb, r + R::normals, n, block);
    if (u32 cb = I::insEndCallBack.get(c, set)) call(c, F, cb, r, a, block, n, iflags);
    ret(c, 1);
}

GAME_FUNC(_rpPTankGENKill, 0x17CFC0, 904) {
    enter(c, 0x17CFC0);
    u32 a = arg(c, 0);
    s32 first = arg<s32>(c, 1), end = arg<s32>(c, 2);
    u32 g = RpAtomic::geometry.get(c, a);
    call(c, 0x17CFC0, RP_GEOMETRY_LOCK, g, 2u);
    // The range is kept within the tank's quads.
    s32 max = D::maxParticles.get(c, ptank_data(c, a));
    first = clamp_count(first, max);
    end = clamp_count(end, max);
    if (first < end) kill_range(c, RpMorphTarget::verts.get(c, RpGeometry::morphTarget.get(c, g)), first, end);
}

GAME_FUNC(rpPTankGENInsEnding, 0x17DF48, 28) {
    enter(c, 0x17DF48);
    u32 a = arg(c, 1);
    ret(c, call<u32>(c, 0x17DF48, RP_GEOMETRY_UNLOCK, RpAtomic::geometry.get(c, a)));
}

GAME_FUNC(_rpPTankGENRenderCallBack, 0x17DF68, 200) {
    enter(c, 0x17DF68);
    constexpr u32 F = 0x17DF68;
    u32 a = arg(c, 0), block = arg(c, 1), d = block - BLK;
    GuestFrame f(c, 16);
    u32 s11 = f.addr(0), s10 = f.addr(4);
    u32 get = ld<u32>(c, RW_ENGINE_RENDERSTATE_GET);
    call(c, F, get, 11u, s11);
    call(c, F, get, 10u, s10);
    if (D::vertexAlphaEnable.get(c, d) == 0) return ret(c, 1);
    u32 set = ld<u32>(c, RW_ENGINE_RENDERSTATE_SET);
    call(c, F, set, 11u, D::destBlendMode.get(c, d));
    call(c, F, set, 10u, D::srcBlendMode.get(c, d));
    call(c, F, D::defaultRenderCallBack.get(c, d), a);
    call(c, F, ld<u32>(c, RW_ENGINE_RENDERSTATE_SET), 11u, ld<u32>(c, s11));
    call(c, F, ld<u32>(c, RW_ENGINE_RENDERSTATE_SET), 10u, ld<u32>(c, s10));
    ret(c, 0);
}
