// The material-effects pipe's bridges: the dispatcher that picks a bridge
// by the material's effects number, and the environment-map bridge with the
// frame every effect bridge shares (effect matrix, texture residency, the
// effect block, the material tail, code and mesh calls, the reference on the
// mesh's instance data and the closing packet).
#include "game/main/rw/matfx/rpmatfx.h"
#include "game/main/rw/skin/rpskin.h"

using namespace rw_anim_ext;
using rw_skin_ext::put_qword;
using P = MatFXEffectPass;

namespace {

constexpr u32 MatFXBridgeTable = 0x34D614;
constexpr u32 TEX_CACHE_SPECULATE = 0x1E10D0, TEX_CACHE_ACCESS_RASTER = 0x1E0468, TEX_GET_TEX0 = 0x1E13A0,
              TEX_CALC_TEX1 = 0x1E13C0, DMA_OPEN_VIF_PKT = 0x1C6368, DMA_ADD_PU_REF = 0x1C7468;
constexpr u32 DRV_ZBUF = 0x3C9470, DRV_TEST1 = 0x3C9480, DRV_FOGCOL = 0x3C9490, DRV_CLAMP1 = 0x3C9498,
              DRV_TEX1 = 0x3C94A0, DRV_PRIM_ATTR = 0x3C94B8, DRV_LAST_CODE = 0x3C9514, DRV_CLIP_WORD = 0x3C9518,
              DRV_CLIP_SEND = 0x3C951C, DRV_CLIP_MODE0 = 0x3C9520, DRV_CLIP_MODE1 = 0x3C9524, DMA_WRITE = 0x3C9778,
              DRV_RASTER_EXT = 0x3C9810, DRV_RASTER = 0x3C9818, DRV_TEX_ALPHA = 0x3C981C, DRV_COL_ALPHA = 0x3C9820,
              DRV_CMP3 = 0x3C9824;
constexpr u32 GIF_TEMPLATE = 0x355410, CLIP_A = 0x355490, CLIP_B = 0x3554B0, ENV_CONSTANT = 0x28CC70;
constexpr u32 GEM_CONSTANTS = 0x3C89E4;  // colour, colour textured, alpha, surface

struct Packet {
    EeCtx* c;
    u32 p;
    void q(u32 w0, u32 w1, u32 w2, u32 w3) { put_qword(c, p, w0, w1, w2, w3), p += 16; }
    void q64(u64 lo, u64 hi) {
        st<u64>(c, p, lo);
        st<u64>(c, p + 8, hi);
        p += 16;
    }
    void copy(u32 src) {
        u128 v;
        rd128(c, src, &v);
        wr128(c, p, &v);
        p += 16;
    }
};

u32 cache_entry(EeCtx* c, u32 raster) { return ld<u32>(c, raster + ld<u32>(c, DRV_RASTER_EXT) + 88); }
u32 clamp_of(EeCtx* c, u32 tex) {
    u32 w = ld<u32>(c, tex + 80);
    return (((w >> 8) & 0xF) == 3 ? 1u : 0u) | (((w >> 12) & 0xF) == 3 ? 4u : 0u);
}

// The material tail every effect bridge writes (quadwords 20-34 of the
// environment bridge), with the bridge's own float constants.
void material_tail(EeCtx* c, Packet& k, u32 data, u32 consts) {
    k.q(0, 0, 0x01000404, 0x6C0103FA);
    st<u32>(c, DRV_COL_ALPHA, rd8(c, data + 71) != 255 ? 1 : 0);
    u64 prim = ld<u64>(c, DRV_PRIM_ATTR);
    prim = (ld<u32>(c, DRV_TEX_ALPHA) | ld<u32>(c, DRV_COL_ALPHA)) ? prim | 0x40 : prim & ~0x40ull;
    st<u64>(c, DRV_PRIM_ATTR, prim);
    u64 gif = (ld<u64>(c, GIF_TEMPLATE) & 0xFC007FFFFFFFFFFFull) | (((prim | rd8(c, data + 41)) << 47) & 0x03FF800000000000ull);
    st<u64>(c, GIF_TEMPLATE, gif);
    k.q64(gif, ld<u64>(c, GIF_TEMPLATE + 8));
    k.q(0, 0, 0x01000404, 0x6C0103FB);
    float scale = ld<float>(c, consts + ((prim & 0x10) ? 4 : 0));
    for (u32 i = 0; i < 3; i++) st<float>(c, k.p + 4 * i, fpu_mul(fpu_cvt_s(rd8(c, data + 68 + i)), scale));
    st<float>(c, k.p + 12, fpu_mul(fpu_cvt_s(rd8(c, data + 71)), ld<float>(c, consts + 8)));
    k.p += 16;
    k.q(0, 0, 0x01000404, 0x6C0103FC);
    u32 surf = ld<u32>(c, data + 60);
    float s = ld<float>(c, consts + 12);
    for (u32 i = 0; i < 3; i++) st<float>(c, k.p + 4 * i, fpu_mul(ld<float>(c, surf + 4 * i), s));
    st<u32>(c, k.p + 12, ld<u32>(c, data + 28));
    k.p += 16;
    k.q(0, 0, 0x01000404, 0x6C0303FD);
    u32 f = rd8(c, data + 40) & 7;
    u32 clip = CLIP_A;
    if (ld<u32>(c, (f & 4) ? DRV_CLIP_MODE1 : DRV_CLIP_MODE0)) f |= 8, clip = CLIP_B;
    k.copy(clip);
    k.copy(clip + 16);
    st<u32>(c, DRV_CLIP_WORD, ld<u32>(c, DRV_CMP3) == 3 ? 32 : 0);
    k.q(f, 0, ld<u32>(c, DRV_CLIP_WORD), ld<u32>(c, DRV_CLIP_SEND));
    if (!ld<u32>(c, data + 64)) {
        k.q(0, 0, 0, 0);
        k.q(0, 0, 0, 0);
        k.q(0, 0, 0, 0x50000002);
        k.q64(0x1000000000008001ull, 0xE);
        k.q64(ld<u64>(c, DRV_TEST1), 0x47);
    } else {
        k.q(0, 0, 0, 0x50000004);
        k.q64(0x1000000000008003ull, 0xE);
        k.q64(ld<u64>(c, DRV_TEST1), 0x47);
        k.q64(ld<u64>(c, DRV_TEX1), 0x14);
        k.q64(ld<u64>(c, DRV_CLAMP1), 0x08);
    }
}

// The code CALL when the block changed, the mesh CALL, and the reference
// on the mesh's instance data.
void code_and_mesh(EeCtx* c, u32 from, Packet& k, u32 data) {
    u32 flags = rd8(c, data + 40);
    u32 index = ((flags >> 5) & 1) | ((flags & 0x18) >> 2);
    wr8(c, data + 43, index);
    u32 priv = ld<u32>(c, data + 4);
    u32 code = ld<u32>(c, ld<u32>(c, priv + 24) + 4 * index);
    if (code != ld<u32>(c, DRV_LAST_CODE)) {
        k.q64((u64)code << 32 | 0x50000000u, 0);
        st<u32>(c, DRV_LAST_CODE, code);
    }
    u32 entry = ld<u32>(c, ld<u32>(c, data + 48));
    k.q(0x50000000u, ld<u32>(c, entry + 32), 0x03000000u, 0x02000000u | ld<u32>(c, priv + 20));
    st<u32>(c, DMA_WRITE, k.p);
    for (;;) {
        rt_di(c);
        if (!(rt_mfc0(c, 12) & 0x10000)) break;
        preempt(c);
    }
    st<u32>(c, entry + 24, ld<u32>(c, entry + 24) + 1);
    rt_ei(c);
    u32 second = ld<u32>(c, entry + 28);
    st<u32>(c, entry + 28, second + 1);
    if (second == 0) call(c, from, DMA_ADD_PU_REF, entry + 24);
}

}  // namespace

GAME_FUNC(RpPDS_G3_Matfx_PS2AllMatBridgeCallBack, 0x148950, 128) {
    enter(c, 0x148950);
    u32 data = arg(c, 0);
    u32 material = ld<u32>(c, ld<u32>(c, data + 44) + 8);
    u32 rec = matfx_record(c, material);
    u32 n = rec ? (u32)RpMatFXMaterialData::effects.get(c, rec) : 0;
    if (n > 6) n = 0;  // no bridge of its own: drawn as a material without effects
    u32 bridge = ld<u32>(c, MatFXBridgeTable + 4 * n);
    u32 priv = ld<u32>(c, data + 4);
    u32 saved = ld<u32>(c, priv + 24);
    st<u32>(c, priv + 24, saved + 16 * n);
    u32 result = call<u32>(c, 0x148950, bridge, data);
    st<u32>(c, ld<u32>(c, data + 4) + 24, saved);
    ret(c, result);
}

GAME_FUNC(RpPDS_G3_Gem_PS2AllMatBridgeCallBack, 0x1474E0, 2456) {
    enter(c, 0x1474E0);
    constexpr u32 at = 0x1474E0;
    u32 data = arg(c, 0);
    u64 T = ld<u64>(c, DRV_TEST1) & 0x70000;
    u32 material = ld<u32>(c, ld<u32>(c, data + 44) + 8);
    u32 B = ld<u32>(c, material);
    u32 D = matfx_record(c, material);
    u32 F = P::w0.get(c, D), E = P::w4.get(c, D), coef = P::w8.get(c, D);
    GuestFrame f(c, 64 + 32, 16);
    u32 M = f.addr(), base_tex0 = f.addr(64), env_tex0 = f.addr(72), env_tex1 = f.addr(80);
    for (u32 k = 64; k < 96; k += 4) wr32(c, M + k, 0);
    u64 env_clamp = 0;
    call(c, at, 0x14A138u, F, M, data);
    u32 Br = B ? ld<u32>(c, B) : 0, Er = E ? ld<u32>(c, E) : 0;
    st<u32>(c, DRV_TEX_ALPHA, 0);
    if (B) {
        call(c, at, TEX_CACHE_SPECULATE, Br);
        st<u32>(c, DRV_TEX_ALPHA, (rd8(c, Br + 35) & 0xF) == 6 ? 0 : 1);
    }
    if (E) {
        call(c, at, TEX_CACHE_SPECULATE, Er);
        call(c, at, TEX_CACHE_ACCESS_RASTER, Er, 1u);
        if (B) call(c, at, TEX_CACHE_ACCESS_RASTER, Br, 0u);
        if (cache_entry(c, Er) == 0) call(c, at, TEX_CACHE_ACCESS_RASTER, Er, 1u);
    }
    if (!B) {
        st<u64>(c, DRV_PRIM_ATTR, ld<u64>(c, DRV_PRIM_ATTR) & ~0x10ull);
        st<u32>(c, DRV_RASTER, 0);
    } else {
        if (cache_entry(c, Br) == 0) call(c, at, TEX_CACHE_ACCESS_RASTER, Br, 0u);
        st<u64>(c, DRV_PRIM_ATTR, ld<u64>(c, DRV_PRIM_ATTR) | 0x10);
        st<u32>(c, DRV_RASTER, Br);
        call(c, at, TEX_GET_TEX0, Br, base_tex0 + 4, base_tex0);
        call(c, at, TEX_CALC_TEX1, Br, DRV_TEX1, (u32)rd8(c, B + 80));
        st<u64>(c, DRV_CLAMP1, clamp_of(c, B));
    }
    st<u64>(c, DRV_TEST1, ld<u64>(c, DRV_TEST1) | 1);
    if (E) {
        call(c, at, TEX_GET_TEX0, Er, env_tex0 + 4, env_tex0);
        call(c, at, TEX_CALC_TEX1, Er, env_tex1, (u32)rd8(c, E + 80));
        env_clamp = clamp_of(c, E);
    }
    if (B && E && ld<s32>(c, Br + 20) <= 8 && ld<s32>(c, Er + 20) <= 8) st<u32>(c, DRV_RASTER, 0xFFFFFFFFu);
    call(c, at, DMA_OPEN_VIF_PKT, 0u, 40u);
    Packet k{c, ld<u32>(c, DMA_WRITE)};
    k.q(0x10000022, 0, 0, 0);
    k.q(0, 0, 0x01000101, 0x6C0B03BC);
    k.q64(0x1000000000008002ull, 0xE);
    k.q64(P::fogColour.get(c, D), 0x3D);
    k.q64(ld<u64>(c, env_tex0), 0x07);
    k.q64(0x1000000000008002ull, 0xE);
    k.q64(ld<u64>(c, DRV_FOGCOL), 0x3D);
    k.q64(ld<u64>(c, base_tex0), 0x06);
    u64 X = rd8(c, data + 41) | 0x258u | (u64)(rd8(c, data + 40) & 1) << 5;
    k.q64(((X << 15) | 0x30004000ull) << 32, 0x412);
    k.copy(M);
    k.copy(M + 16);
    k.q(ld<u32>(c, M + 32), ld<u32>(c, M + 36), ld<u32>(c, M + 40), coef);
    k.copy(ENV_CONSTANT);
    k.q(0, 0, 0, 0x50000006);
    k.q64(0x1000000000008005ull, 0xE);
    k.q64(P::alphaBlend.get(c, D), 0x43);
    k.q64(env_clamp, 0x09);
    k.q64(T | P::test.get(c, D), 0x48);
    k.q64(ld<u64>(c, env_tex1), 0x15);
    k.q64(ld<u64>(c, DRV_ZBUF), 0x4F);
    material_tail(c, k, data, GEM_CONSTANTS);
    code_and_mesh(c, at, k, data);
    call(c, at, DMA_OPEN_VIF_PKT, 0u, 3u);
    Packet z{c, ld<u32>(c, DMA_WRITE)};
    z.q(0x10000002, 0, 0, 0x50000002);
    z.q64(0x1000000000008001ull, 0xE);
    z.q64(ld<u64>(c, DRV_FOGCOL), 0x3D);
    st<u32>(c, DMA_WRITE, z.p);
    ret(c, 1);
}
