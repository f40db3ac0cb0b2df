// The attribute instancers: colour words, texture coordinates and normals
// for each of the four vertices of every particle, copied from the tank's
// arrays or its constants. Packed arrays go through the scratchpad or the
// tank's scratchpad fill and copy routines.
#include "game/main/rw/ptank/ptank_generic.h"
#include "game/main/rw/ptank/ptank_vu0.h"

namespace {

using D = RpPTankInstanceData;

struct AttribArgs {
    u32 dst;
    s32 t, n;
    u32 d;
};
AttribArgs attrib_args(EeCtx* c) {
    u32 out = arg(c, 0);
    return {RpPTankLockRecord::data.get(c, out), RpPTankLockRecord::stride.get(c, out), arg<s32>(c, 1), arg(c, 2)};
}

}  // namespace

GAME_FUNC(rpPTankSkyInsColorPP, 0x011AA0, SIZE_UNKNOWN) {
    enter(c, 0x011AA0);
    AttribArgs a = attrib_args(c);
    u32 src = ld<u32>(c, a.d + D::colors);
    s32 sstride = ld<s32>(c, a.d + D::colors + 4);
    const u32 t = (u32)a.t;
    if (sstride != a.t) {
        ptank_unroll4(c, a.n, [&] {
            u32 w = ld<u32>(c, src);
            for (u32 k = 0; k < 4; k++) st<u32>(c, a.dst + k * t, w);
            a.dst += 4 * t;
            src += (u32)sstride;
        });
        return;
    }
    ptank_sky_flush(c, addr_of::rpPTankSkyInsColorPP);
    ptank_sky_wait_from(c);
    ptank_sky_wait_to(c);
    // Blocks of 816 while more than 816 remain, then the rest rounded down to
    // a multiple of 4; the last 0 to 3 colours go by the processor.
    PTankSprPlan plan{816, 817, PTankRest::MULTIPLE_OF_4, 1, {{src, 4, 0, 0}}, a.dst, 16, 0xCC0, 0};
    s32 r = ptank_spr_blocks(c, plan, a.n, [&](s32 m, bool) {
        for (s32 j = 0; j < m; j++) {
            u32 w = ld<u32>(c, PTANK_SPR + 4 * (u32)j);
            for (u32 k = 0; k < 4; k++) st<u32>(c, PTANK_SPR + 0xCC0 + 16 * (u32)j + 4 * k, w);
            if (j % 6 == 5) preempt(c);
        }
    });
    src = plan.in[0].madr;
    for (s32 j = 0; j < r; j++) {
        u32 w = ld<u32>(c, src + 4 * (u32)j);
        for (u32 k = 0; k < 4; k++) st<u32>(c, plan.out_madr + 16 * (u32)j + 4 * k, w);
    }
}

GAME_FUNC(rpPTankSkyInsColorPV, 0x011AB0, SIZE_UNKNOWN) {
    enter(c, 0x011AB0);
    AttribArgs a = attrib_args(c);
    u32 src = ld<u32>(c, a.d + D::vertexColors);
    s32 sstride = ld<s32>(c, a.d + D::vertexColors + 4);
    const u32 t = (u32)a.t;
    if (sstride == (s32)(4 * t)) {
        call(c, addr_of::rpPTankSkyInsColorPV, addr_of::_rptankscrMemCopy, a.dst, src, (u32)a.n * t * 4);
        return;
    }
    ptank_unroll4(c, a.n, [&] {
        for (u32 k = 0; k < 4; k++) st<u32>(c, a.dst + k * t, ld<u32>(c, src + 4 * k));
        a.dst += 4 * t;
        src += (u32)sstride;
    });
}

GAME_FUNC(rpPTankSkyInsColorPVC, 0x011AC0, SIZE_UNKNOWN) {
    enter(c, 0x011AC0);
    AttribArgs a = attrib_args(c);
    const u32 t = (u32)a.t;
    if (a.t == 4) {
        GuestFrame f(c, 32);
        for (u32 k = 0; k < 4; k++) st<u32>(c, f.addr(4 * k), D::constVertexColors.get(c, a.d, k));
        call(c, addr_of::rpPTankSkyInsColorPVC, addr_of::_rptankscrMemSet128, a.dst, (u32)a.n * 16, f.addr(0));
        return;
    }
    ptank_unroll4(c, a.n, [&] {
        for (u32 k = 0; k < 4; k++) st<u32>(c, a.dst + k * t, D::constVertexColors.get(c, a.d, k));
        a.dst += 4 * t;
    });
}

GAME_FUNC(rpPTankSkyInsColorPPC, 0x011AD0, SIZE_UNKNOWN) {
    enter(c, 0x011AD0);
    AttribArgs a = attrib_args(c);
    const u32 t = (u32)a.t;
    if (a.t == 4) {
        call(c, addr_of::rpPTankSkyInsColorPPC, addr_of::_rptankscrMemSet32, a.dst, (u32)a.n * 16, D::constColor.get(c, a.d));
        return;
    }
    ptank_unroll4(c, a.n, [&] {
        for (u32 k = 0; k < 4; k++) st<u32>(c, a.dst + k * t, D::constColor.get(c, a.d));
        a.dst += 4 * t;
    });
}

// ---- Texture coordinates ---------------------------------------------------------

namespace {

// The twice-unrolled loop: one item first when n is odd, then two per pass.
template <class Step>
void unroll2(EeCtx* c, s32 n, Step step) {
    if (n <= 0) return;
    if (n & 1) step();
    for (s32 left = n & ~1; left > 0; left -= 2) {
        preempt(c);
        step(), step();
    }
}

// Vertex k's (u, v) from a two-pair element: word offsets of u and v.
constexpr u32 UV2_U[4] = {0, 8, 8, 0}, UV2_V[4] = {12, 12, 4, 4};

}  // namespace

GAME_FUNC(rpPTankSkyInsUV2, 0x011AE0, SIZE_UNKNOWN) {
    enter(c, 0x011AE0);
    AttribArgs a = attrib_args(c);
    u32 src = ld<u32>(c, a.d + D::uv2);
    s32 sstride = ld<s32>(c, a.d + D::uv2 + 4);
    const u32 t = (u32)a.t;
    auto spread = [&](u32 from, u32 to, u32 step) {
        for (u32 k = 0; k < 4; k++) {
            st<u32>(c, to + k * step, ld<u32>(c, from + UV2_U[k]));
            st<u32>(c, to + k * step + 4, ld<u32>(c, from + UV2_V[k]));
        }
    };
    if (sstride != (s32)(2 * t)) {
        unroll2(c, a.n, [&] {
            spread(src, a.dst, t);
            a.dst += 4 * t;
            src += (u32)sstride;
        });
        return;
    }
    ptank_sky_flush(c, addr_of::rpPTankSkyInsUV2);
    ptank_sky_wait_from(c);
    ptank_sky_wait_to(c);
    PTankSprPlan plan{341, 342, PTankRest::ALL, 1, {{src, 16, 0, 0}}, a.dst, 32, 0x1550, 0};
    ptank_spr_blocks(c, plan, a.n, [&](s32 k, bool) {
        u32 j = 0;
        unroll2(c, k, [&] {
            spread(PTANK_SPR + 16 * j, PTANK_SPR + 0x1550 + 32 * j, 8);
            j++;
        });
    });
}

GAME_FUNC(rpPTankSkyInsUV4, 0x011AF0, SIZE_UNKNOWN) {
    enter(c, 0x011AF0);
    AttribArgs a = attrib_args(c);
    u32 src = ld<u32>(c, a.d + D::uv4);
    s32 sstride = ld<s32>(c, a.d + D::uv4 + 4);
    const u32 t = (u32)a.t;
    if (sstride == (s32)(4 * t)) {
        call(c, addr_of::rpPTankSkyInsUV4, addr_of::_rptankscrMemCopy, a.dst, src, (u32)a.n * t * 4);
        return;
    }
    unroll2(c, a.n, [&] {
        for (u32 k = 0; k < 4; k++) {
            st<u32>(c, a.dst, ld<u32>(c, src + 8 * k));
            st<u32>(c, a.dst + 4, ld<u32>(c, src + 8 * k + 4));
            a.dst += t;
        }
        src += (u32)sstride;
    });
}

namespace {

// The constant forms: the words of constant pair p for vertex k.
void uv_const(EeCtx* c, u32 F, bool four) {
    AttribArgs a = attrib_args(c);
    const u32 t = (u32)a.t;
    auto word = [&](u32 k, u32 half) {  // half 0: u, 1: v
        u32 off = four ? 8 * k + 4 * half : (half ? UV2_V[k] : UV2_U[k]);
        return D::constUVs.get(c, a.d, off / 4);
    };
    if (a.t == 8) {
        GuestFrame f(c, 48);
        for (u32 k = 0; k < 4; k++) {
            st<u32>(c, f.addr(8 * k), word(k, 0));
            st<u32>(c, f.addr(8 * k + 4), word(k, 1));
        }
        call(c, F, addr_of::_rptankscrMemSet256, a.dst, (u32)a.n * 32, f.addr(0));
        return;
    }
    unroll2(c, a.n, [&] {
        for (u32 k = 0; k < 4; k++) {
            st<u32>(c, a.dst, word(k, 0));
            st<u32>(c, a.dst + 4, word(k, 1));
            a.dst += t;
        }
    });
}

}  // namespace

GAME_FUNC(rpPTankSkyInsUV2C, 0x011B00, SIZE_UNKNOWN) {
    enter(c, 0x011B00);
    uv_const(c, addr_of::rpPTankSkyInsUV2C, false);
}
GAME_FUNC(rpPTankSkyInsUV4C, 0x011B10, SIZE_UNKNOWN) {
    enter(c, 0x011B10);
    uv_const(c, addr_of::rpPTankSkyInsUV4C, true);
}

// ---- Normals ------------------------------------------------------------------

// The normal instancer is the plain pipe's routine: one body, registered a
// second time at the Sky pipe's own address, serves the normal slot of both.
static FuncRecord rpPTankSkyInsNormals_rec_(&rt_game_registry, addr_of::rpPTankSkyInsNormals, SIZE_UNKNOWN,
                                            rpPTankGENInsNormals, "rpPTankSkyInsNormals");
