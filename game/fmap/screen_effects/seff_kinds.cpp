// The screen-effect kinds drawn with 2-D elements of the form layer: the
// colour fades, the freeze-frame fade, the letterbox bars and the gradient
// filters.
#include "game/fmap/screen_effects/seff.h"

#include "game/main/b3d/b3d.h"
using E = ESEFWork;
using Elem = MSF_2DElem;
using P = ::B3D2DPrim;

namespace {
// Runs four screen effects as step routines, each taking the guest address of an effect record and
// returning 1. The first call finds state 0, stops rival effects where a kind has them, picks a
// camera layer and sets up the record's 2-D elements; later calls fade alphas or leave the picture
// as it is. The fades and gradients take their height from the letterbox at setup only, so they
// keep it if the bars come or go afterwards. Of the four, just the colour fade reads ESEF_PAUSED.
constexpr s32 LETTERBOX = 27, EFFECT_LAYER = 23, MAP_CAMERA = 3, FREEZE_TEXTURE = 75, FREEZE_DMA = 5;
constexpr s32 SCREEN_W = 512, SCREEN_H = 448, BAR_H = 52;

// Top edge and height in screen lines; callers pass SCREEN_W for the width.
struct Area {
    s32 y, h;
};
// The whole screen, or the band between the bars while the letterbox runs.
Area area(EeCtx* c, const SeffLayout& L, u32 self) {
    if (call<u32>(c, self, L.at(c, L.find_effect), LETTERBOX) != 0) return {BAR_H, SCREEN_H - 2 * BAR_H};
    return {0, SCREEN_H};
}

// An element has four vertex colours of 4 bytes each, with alpha in the last byte. The colour
// bytes are left as setup made them.
void set_alphas(EeCtx* c, u32 col, u8 a) {
    for (u32 v = 0; v < 4; v++) st<u8>(c, col + 4 * v + 3, a);
}

void stop(EeCtx* c, const SeffLayout& L, u32 self, s32 n) { call(c, self, L.at(c, L.screen_effect_stop), n); }
}  // namespace

// (work) -> 1. Numbers 0-10 fade a colour away, 11-19 fade one in and hold it.
void seff_color_fade_step_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.color_fade_step);
    s32 n = E::number.get(c, w);
    bool fade_out = n <= 10;
    if (E::state.get(c, w) == 0) {
        // One colour fade runs at a time. The own number is skipped, or the effect would stop
        // itself.
        for (s32 m = 0; m <= 19; m++)
            if (m != n && call<u32>(c, self, L.at(c, L.find_effect), m) != 0) stop(c, L, self, m);
        // A fade out also replaces the freeze-frame fade, which in turn stops numbers 0-10 when it
        // starts.
        if (fade_out && call<u32>(c, self, L.at(c, L.find_effect), 20) != 0) stop(c, L, self, 20);
        s32 cam = EFFECT_LAYER;
        u32 prio = 2;
        if (n == 8 || n == 19) {
            cam = call<s32>(c, self, L.at(c, L.evmf_get_camera));
            prio = 1;
        }
        E::camera.set(c, w, cam);
        // A row is 4 bytes: the alpha step per call, then the three colour bytes.
        u32 row = L.at(c, L.color_fade_rows) + 4 * (u32)n;
        E::row.set(c, w, row);
        E::prim.set(c, w, fade_out ? 1716 : 1717);
        call(c, self, L.at(c, L.use_camera), cam);
        // Starting alpha: opaque for 0-8, 180 for 9 and 10, and 0 for the fades in, which climb
        // from there.
        u32 alpha = n <= 8 ? 255u : n <= 10 ? 180u : 0u;
        // Alpha goes in the top byte, which is byte 3 in little-endian memory. Row bytes 8, 10h,
        // 20h, 30h with number 9 give B4302010h.
        u32 colour = ld<u8>(c, row + 1) | (u32)ld<u8>(c, row + 2) << 8 | (u32)ld<u8>(c, row + 3) << 16 | alpha << 24;
        Area a = area(c, L, self);
        call(c, self, L.at(c, L.setup_col_wnd), w + E::elem0, E::prim.get(c, w), (u32)(u8)cam, (u32)SCREEN_W,
             (u32)a.h, colour, 0u, (u32)a.y, prio, 0u);
        E::state.set(c, w, 1);
        return ret(c, 1);
    }
    // The test comes after setup, so an effect paused from the start still gets its element and
    // then holds its first alpha.
    if (E::flags.get(c, w) & ESEF_PAUSED) return ret(c, 1);
    u32 col = Elem::colors.get(c, w + E::elem0);
    if (col == 0) {
        // An element that could not be set up has no colour to fade: a fade
        // out ends at once, a fade in holds.
        if (fade_out) stop(c, L, self, n);
        return ret(c, 1);
    }
    s32 step = ld<u8>(c, E::row.get(c, w));
    s32 cur = ld<u8>(c, col + 3);
    s32 target = fade_out ? 0 : 255;
    s32 dist = cur > target ? cur - target : target - cur;
    // The last step may be a short one. With step 50, a fade out from 180 goes 130, 80, 30 and
    // then stops, since 30 is within one step of 0.
    if (dist <= step) {
        if (fade_out) {
            stop(c, L, self, n);
            return ret(c, 1);
        }
        // The effect is not stopped here: later calls find distance 0 and write 255 again, which
        // holds the colour until something else stops it.
        set_alphas(c, col, 255);
        return ret(c, 1);
    }
    s32 a = fade_out ? cur - step : cur + step;
    set_alphas(c, col, (u8)(a < 0 ? 0 : a > 255 ? 255 : a));
    ret(c, 1);
}

// (work) -> 1. Number 20: a copy of the picture shown full-screen, fading away.
void seff_freeze_fade_step_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.freeze_fade_step);
    s16 state = E::state.get(c, w);
    // State 0 runs on into state 1 within the same call. The next call enters at state 2, undoes
    // the DMA hook and takes the first fade step, and from then on state is 3.
    if (state == 0) {
        for (s32 m = 0; m <= 10; m++)
            if (call<u32>(c, self, L.at(c, L.find_effect), m) != 0) stop(c, L, self, m);
        E::camera.set(c, w, EFFECT_LAYER);
        E::prim.set(c, w, 1716);
        E::row.set(c, w, L.at(c, L.freeze_rows) + 4 * (u32)(s32)E::number.get(c, w));
        call(c, self, dll_main_calls.B3D_MakeNullTexture, 24u, (u32)SCREEN_W, (u32)SCREEN_H, 1u, 1u, (u32)FREEZE_TEXTURE);
        call(c, self, L.at(c, L.use_camera), EFFECT_LAYER);
        u32 d = call<u32>(c, self, addr_of::B3D_GetDmaData, FREEZE_DMA);
        if (d != 0) {
            // These three flag bits are the ones state 2 clears again with 0xFFF8; the two masks
            // must stay in step.
            B3DDmaData::flags.set(c, d, (u16)(B3DDmaData::flags.get(c, d) | 7));
            B3DDmaData::camera.set(c, d, MAP_CAMERA);
            B3DDmaData::preCB.set(c, d, L.at(c, L.freeze_callback));
            B3DDmaData::postCB.set(c, d, 0);
            B3DDmaData::pktKind.set(c, d, 258);
            B3DDmaData::pkt.set(c, d, L.at(c, L.freeze_packet));
            // The grab goes to the texture made above, and the sprite below shows that same
            // number.
            B3DDmaData::grabTexture.set(c, d, (u32)FREEZE_TEXTURE);
        }
        call(c, self, addr_of::B3D_LinkDmaData, FREEZE_DMA);
        E::state.set(c, w, 1);
        state = 1;
    }
    if (state == 1) {
        Area a = area(c, L, self);
        {
            // The source rectangle (x, y, width, height) is passed by address, so it has to lie in
            // guest memory. The frame is gone after the call.
            GuestFrame f(c, 16);
            st<s32>(c, f.addr(0), 0);
            st<s32>(c, f.addr(4), a.y);
            st<s32>(c, f.addr(8), SCREEN_W);
            st<s32>(c, f.addr(12), a.h);
            call(c, self, L.at(c, L.setup_sprite), w + E::elem0, 1716u, (u32)EFFECT_LAYER, (u32)FREEZE_TEXTURE, 0u,
                 f.addr(0), 0u, (u32)a.y, 1u, 0u);
        }
        // Texel centres on pixel centres.
        u32 p = Elem::prim.get(c, w + E::elem0);
        // Zero means the sprite was not set up; the fade below then ends the effect.
        if (p != 0) {
            const float xs[4] = {-0.5f, 511.5f, 511.5f, -0.5f};
            // Without bars the edges are -0.5 and 447.5; with them 51.5 and 395.5. Corners run top
            // left, top right, bottom right, bottom left.
            float top = fpu_sub((float)a.y, 0.5f), bottom = fpu_add((float)(a.y + a.h - 1), 0.5f);
            const float ys[4] = {top, top, bottom, bottom};
            for (u32 v = 0; v < 4; v++) {
                st<float>(c, p + B3D2DQuad::px.off + 4 * v, xs[v]);
                st<float>(c, p + B3D2DQuad::py.off + 4 * v, ys[v]);
            }
            P::blend.set(c, p, 1);
        }
        E::state.set(c, w, 2);
        return ret(c, 1);
    }
    // The callback and the link last from the first call to the second, and are removed before
    // fading begins.
    if (state == 2) {
        u32 d = call<u32>(c, self, addr_of::B3D_GetDmaData, FREEZE_DMA);
        if (d != 0) {
            B3DDmaData::flags.set(c, d, (u16)(B3DDmaData::flags.get(c, d) & 0xFFF8));
            B3DDmaData::postCB.set(c, d, 0);
            B3DDmaData::preCB.set(c, d, 0);
        }
        call(c, self, addr_of::B3D_UnLinkDmaData, FREEZE_DMA);
        E::state.set(c, w, 3);
    }
    u32 col = Elem::colors.get(c, w + E::elem0);
    if (col == 0) {  // the sprite could not be set up: nothing to fade
        stop(c, L, self, 20);
        return ret(c, 1);
    }
    u8 step = ld<u8>(c, E::row.get(c, w));
    u8 cur = ld<u8>(c, col + 3);
    // Tested before subtracting because the alpha is unsigned: 10 - 16 would wrap to 250 and flash
    // the picture back.
    if (step >= cur) {
        stop(c, L, self, 20);
        return ret(c, 1);
    }
    set_alphas(c, col, (u8)(cur - step));
    ret(c, 1);
}

// (work) -> 1. Number 27: two bars, and the event message window on their layer.
void seff_letterbox_step_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.letterbox_step);
    // All the work is done once. A second pass would also overwrite savedCamera with a later
    // result of evmf_set_camera.
    if (E::state.get(c, w) != 0) return ret(c, 1);
    E::prim.set(c, w, 1718);
    E::camera.set(c, w, EFFECT_LAYER);
    call(c, self, L.at(c, L.use_camera), EFFECT_LAYER);
    u32 colour = ld<u32>(c, L.at(c, L.bar_colour));
    // The 52 in the element address is the size of an element record, not the bar height. The bars
    // use prims 1718 and 1719, at y 0 and 448 - 52 = 396.
    for (u32 i = 0; i < 2; i++)
        call(c, self, L.at(c, L.setup_col_wnd), w + E::elem0 + 52 * i, 1718 + i, (u32)EFFECT_LAYER, (u32)SCREEN_W,
             (u32)BAR_H, colour, 0u, i == 0 ? 0u : (u32)(SCREEN_H - BAR_H), 0u, 0u);
    E::savedCamera.set(c, w, call<s32>(c, self, L.at(c, L.evmf_set_camera), EFFECT_LAYER));
    E::state.set(c, w, 1);
    ret(c, 1);
}

// (work) -> 1. Numbers 31-50: a full-screen gradient on the map camera's layer.
void seff_gradient_step_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.gradient_step);
    if (E::state.get(c, w) != 0) return ret(c, 1);
    s32 n = E::number.get(c, w);
    for (s32 m = 31; m <= 50; m++)
        if (m != n && call<u32>(c, self, L.at(c, L.find_effect), m) != 0) stop(c, L, self, m);
    E::camera.set(c, w, MAP_CAMERA);
    E::prim.set(c, w, 1509);
    // Rows are 20 bytes and indexed by the effect number itself, so number 31 reads at offset 620.
    u32 row = L.at(c, L.gradient_rows) + 20 * (u32)n;
    E::row.set(c, w, row);
    call(c, self, L.at(c, L.use_camera), MAP_CAMERA);
    Area a = area(c, L, self);
    call(c, self, L.at(c, L.setup_grd_wnd), w + E::elem0, 1509u, (u32)MAP_CAMERA, (u32)SCREEN_W, (u32)a.h, row, 0u,
         (u32)a.y, 0u, 0u);
    u32 p = Elem::prim.get(c, w + E::elem0);
    // The row's fifth word selects blend 3 when it is not zero; otherwise the blend stays as setup
    // left it.
    if (ld<u32>(c, row + 16) != 0 && p != 0) P::blend.set(c, p, 3);
    E::state.set(c, w, 1);
    ret(c, 1);
}
