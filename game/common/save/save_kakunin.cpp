// The save confirmation: a dark backdrop, two thin coloured lines framing
// the question and its two choices, and a highlight bar the player moves
// between them. The answer (1 save, 2 do not save) stays in the work for
// the caller; the cursor starts on "do not save". On this screen circle
// cancels and cross decides, circle winning when both come in one frame.
#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_task.h"

namespace {
using KW = SL_KakuninWork;
using P = B3D2DPrim;
using Q = B3D2DQuad;

constexpr s32 BACK_TOP = 1727, BACK_BOTTOM = 1728, LINE_UL = 1729, LINE_LL = 1730, LINE_UR = 1731,
              LINE_LR = 1732, BAR = 1733;
constexpr u16 RECT_FLAGS = 0x0F81, LINE_FLAGS = 0x4F85, BAR_FLAGS = 0x4F84, DISPLAY = 0x0001;
constexpr s32 LINE_Y = 106, LINE_GAP = 160, BAR_Y = 200, BAR_H = 24;
constexpr u16 PAD_UP_DOWN = 0x5000, PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040;
constexpr u32 SE_MOVE = 252, SE_DECIDE = 253, SE_CANCEL = 254;
constexpr s32 ANSWER_SAVE = 1, ANSWER_NO = 2;
enum : s32 { SET_UP = 0, WAIT_PAD, ANSWERING, ANSWERED };

void mode_bytes(EeCtx* c, u32 p, u8 camera, u8 blend, u8 priority, u8 layer) {
    P::camera.set(c, p, (s8)camera);
    P::blend.set(c, p, blend);
    P::priority.set(c, p, priority);
    P::layer.set(c, p, layer);
}

// A free quad's corners: (x0, y0), (x1, y0), (x1, y1), (x0, y1), z 0.
void quad_corners(EeCtx* c, u32 p, float x0, float x1, float y0, float y1) {
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (u32 k = 0; k < 4; k++) {
        Q::px.set(c, p, k, xs[k]);
        Q::py.set(c, p, k, ys[k]);
        Q::pz.set(c, p, k, 0.0f);
    }
}

// Half the backdrop, dark and opaque.
void set_backdrop(EeCtx* c, u32 self, s32 n, float y) {
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
    P::flags.set(c, p, RECT_FLAGS);
    mode_bytes(c, p, 3, 1, 1, 3);
    const u8 rgba[4] = {5, 5, 5, 255};
    for (u32 k = 0; k < 4; k++) st<u8>(c, p + P::rgba + k, rgba[k]);
    P::texture.set(c, p, -1);
    P::u.set(c, p, 0);
    P::v.set(c, p, 0);
    P::w.set(c, p, 512);
    P::h.set(c, p, 224);
    P::pivotX.set(c, p, 0);
    P::pivotY.set(c, p, 0);
    P::scale.set(c, p, 1.0f);
    P::angle.set(c, p, 0.0f);
    P::x.set(c, p, 0.0f);
    P::y.set(c, p, y);
    P::z.set(c, p, 0.0f);
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}

// Half a line, two pixels high, its corner alphas from a table of floats.
void set_line(EeCtx* c, u32 self, s32 n, s32 x, s32 y, u32 alphas) {
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
    P::flags.set(c, p, LINE_FLAGS);
    mode_bytes(c, p, 3, 1, 2, 3);
    for (u32 k = 0; k < 4; k++) {
        u32 col = p + P::rgba + 4 * k;
        st<u8>(c, col, 0), st<u8>(c, col + 1, 92), st<u8>(c, col + 2, 205);
        st<u8>(c, col + 3, (u8)fpu_cvt_w(ld<float>(c, alphas + 4 * k)));
    }
    quad_corners(c, p, fpu_cvt_s(x), fpu_cvt_s(x + 256), fpu_cvt_s(y), fpu_cvt_s(y + 2));
    Q::texture.set(c, p, -1);
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}

// The bar over the choice under the cursor.
void place_bar(EeCtx* c, u32 p, s32 cursor) {
    float top = fpu_cvt_s(BAR_Y + BAR_H * cursor);
    quad_corners(c, p, 100.0f, 180.0f, top, fpu_add(top, (float)BAR_H));
}

void set_bar(EeCtx* c, const SaveLayout& L, u32 self, s32 cursor) {
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, BAR);
    P::flags.set(c, p, BAR_FLAGS);
    mode_bytes(c, p, 3, 2, 10, 3);
    u32 colours = L.at(c, L.SL_KakuninBarRgba);
    for (u32 k = 0; k < 16; k++) st<u8>(c, p + P::rgba + k, ld<u8>(c, colours + k));
    place_bar(c, p, cursor);
    Q::texture.set(c, p, -1);
    call(c, self, addr_of::B3D_Link2DDrawPrim, BAR);
}

void answer(EeCtx* c, u32 self, u32 w, s32 a) {
    KW::answer.set(c, w, a);
    call(c, self, addr_of::SNDDRV_StartSound, a == ANSWER_SAVE ? SE_DECIDE : SE_CANCEL);
}

void SL_SaveKakuninTask_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_SaveKakuninTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    switch (KW::phase.get(c, w)) {
    case SET_UP: {
        set_backdrop(c, self, BACK_TOP, 0.0f);
        set_backdrop(c, self, BACK_BOTTOM, 224.0f);
        u32 left = L.at(c, L.SL_KakuninLineAlphaL), right = L.at(c, L.SL_KakuninLineAlphaR);
        for (s32 k = 0; k < 2; k++) {
            set_line(c, self, LINE_UL + k, 0, LINE_Y + LINE_GAP * k, left);
            set_line(c, self, LINE_UR + k, 256, LINE_Y + LINE_GAP * k, right);
        }
        set_bar(c, L, self, KW::cursor.get(c, w));
        KW::phase.set(c, w, WAIT_PAD);
        break;
    }
    case WAIT_PAD:
        if (KW::padOn.get(c, w) == 1) {
            u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, BAR);
            P::flags.set(c, p, (u16)(P::flags.get(c, p) | DISPLAY));
            KW::phase.set(c, w, ANSWERING);
        }
        break;
    case ANSWERING: {
        // A direction and a button in one frame: the cursor moves first and
        // the button answers for the new choice.
        if (SYS_PadTrg.get(c) & PAD_UP_DOWN) {
            s32 cursor = (KW::cursor.get(c, w) + 1) & 1;
            KW::cursor.set(c, w, cursor);
            place_bar(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, BAR), cursor);
            call(c, self, addr_of::SNDDRV_StartSound, SE_MOVE);
        }
        u16 pad = SYS_PadTrg.get(c);
        if (pad & PAD_CIRCLE) {
            answer(c, self, w, ANSWER_NO);
            KW::phase.set(c, w, ANSWERED);
        } else if (pad & PAD_CROSS) {
            answer(c, self, w, KW::cursor.get(c, w) == 0 ? ANSWER_SAVE : ANSWER_NO);
            KW::phase.set(c, w, ANSWERED);
        }
        break;
    }
    default:
        break;  // answered: the answer stays
    }

    // The question and its choices, every frame.
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_SetDispArea, 100u, 132u, 512u, 448u, 0u);
    call(c, self, addr_of::FSF_SetPriority, 5u);
    call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, 255u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 0.0f, 0.0f);
    u32 space = call<u32>(c, self, addr_of::FSF_SetLineSpace, 24u);
    call(c, self, addr_of::FSF_Print, L.at(c, L.SL_KakuninText));
    call(c, self, addr_of::FSF_SetLineSpace, space);
}

template <const SaveLayout& L>
constexpr LayoutFunc save_kakunin_funcs[] = {
    {&L.SL_SaveKakuninTask, SIZE_UNKNOWN, layout_entry<L, SL_SaveKakuninTask_body>},
};
}  // namespace

SAVE_REGISTER(save_kakunin, "the save confirmation", save_kakunin_funcs);
