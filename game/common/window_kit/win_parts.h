// The flat parts' per-frame update, the one body of WINCMN_DrawF4 and
// WINCMN_DrawFT4, which WIN_Draw also runs in place of their calls.
#pragma once
#include "game/common/window_kit/win_common.h"

// Colour k of the prim from the part colour at byte `src` of the part:
// R, G, B by the brightness, A by the alpha factor, byte x factor / 255
// truncated. Each byte is read and its colour written before the next;
// where both colours have host bytes apart from each other the four bytes
// are read at once, which leaves the same colour.
[[gnu::always_inline]] inline void win_scale_rgba(EeCtx* c, const GuestRec& prim, u32 k, const GuestRec& part,
                                                  u32 src, s32 bright, s32 alpha) {
    using PR = ::B3D2DPrim;
    u32 dst = PR::rgba + 4 * k;
    if (prim.h && part.h && dst + 4 <= prim.size && src + 4 <= part.size &&
        host_apart(prim.h + dst, 4, part.h + src, 4)) {
        u32 in = rt_load_<u32>(part.h + src), out = 0;
        for (u32 i = 0; i < 4; i++)
            out |= (u32)(u8)div_q(c, mul32((s32)((in >> 8 * i) & 0xFF), i < 3 ? bright : alpha), 255) << 8 * i;
        rt_store_<u32>(prim.h + dst, out);
        return;
    }
    for (u32 i = 0; i < 4; i++) {
        s32 f = i < 3 ? bright : alpha;
        prim.store<u8>(dst + i, (u8)div_q(c, mul32(part.load<u8>(src + i), f), 255));
    }
}

// (request) the flat kinds' update, `self` the function's own address and
// `pri_off` the part's priority byte (12 flat, 10 flat textured): shown,
// colour 0, bucket, scale and position. Once the prim is known, the
// request, the part's colour and priority bytes and the prim each go
// through one view, field by field in the code's order.
[[gnu::always_inline]] inline void win_draw_flat(EeCtx* c, u32 self, u32 req, u32 pri_off) {
    using Q = WINDrawReq;
    using PR = ::B3D2DPrim;
    u32 part = Q::part.get(c, req);
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, Q::prim.get(c, req));
    GuestRec q(c, req, Q::SIZE), s(c, part, pri_off + 1), p(c, prim, B3D_PRIM_SIZE);
    p.set(PR::flags, (u16)(p.get(PR::flags) | 1u));
    win_scale_rgba(c, p, 0, s, 0, q.get(Q::bright), q.get(Q::alpha));
    p.set(PR::priority, (u8)(q.get(Q::pri) - s.load<u8>(pri_off)));
    p.set(PR::scale, q.get(Q::scale));
    p.set(PR::x, fpu_cvt_s(q.get(Q::cx)));
    p.set(PR::y, fpu_cvt_s(q.get(Q::cy)));
    p.set(PR::z, 65535.0f);
}
