// The card screens' backdrop (three pictures of one packed picture file, a
// full-screen picture with a dark band and a thin line at the top and the
// bottom) and their full-screen black fade.
#include "game/common/save/card_draw.h"
#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_task.h"

namespace {
using P = B3D2DPrim;
using Q = B3D2DQuad;
using W = SL_FadeWork;

// SL_CloseBgPicture unlinks from PRIM_BACKDROP up to PRIM_LINE_BOTTOM in one loop, so these five
// numbers must stay consecutive. The fade's number lies outside that run and is unlinked by
// SL_FadeIsEnd.
constexpr s32 PRIM_BACKDROP = 1738, PRIM_BAND_TOP = 1739, PRIM_BAND_BOTTOM = 1740, PRIM_LINE_TOP = 1741,
              PRIM_LINE_BOTTOM = 1742, PRIM_FADE = 1820;
// The pictures take textures 64, 65 and 66, and closing deletes the same run.
constexpr s32 TEXTURE_FIRST = 64, PICTURES = 3;
// Serves both as the fade task's priority and as the priority byte of its rectangle.
constexpr u32 FADE_PRIORITY = 255;
constexpr s32 FADE_STEP = 50;

// Entry i's offset is the word at base + 12 + 4 * i, counted from base, with its two low bits
// dropped. For i = 2 the word at base + 20 is read, and 0x1003 there gives base + 0x1000. The
// index is not checked, so it must lie within the file's table.
void SL_GetMergeEntry_body(EeCtx* c, const SaveLayout&) {
    u32 base = arg(c, 0), i = arg<u8>(c, 1);
    ret(c, base + (ld<u32>(c, base + 12 + 4 * i) & ~3u));
}

void SL_OpenBgPicture_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_OpenBgPicture);
    u32 file = arg<u16>(c, 0);
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, file);
    s32 block = call<s32>(c, self, addr_of::FIFO_GetHandle, key);
    // Locked before its address is taken and until the last texture is made, because base and the
    // picture addresses point into this block.
    call(c, self, dll_main_calls.FIFO_LockMemory, block);
    u32 base = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
    for (s32 i = 0; i < PICTURES; i++) {
        u32 picture = call<u32>(c, self, L.at(c, L.SL_GetMergeEntry), base, (u32)i);
        call(c, self, addr_of::B3D_SetImageTexture, picture, 1, 0, -1, TEXTURE_FIRST + i);
    }
    // The textures hold the pictures now: the file's block may go.
    call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, self, addr_of::FIFO_OpenMemory, block);

    u32 p = sl_prim(c, self, PRIM_BACKDROP);
    sl_quad(c, p, 0x4F81, 1, 0, L.at(c, L.SL_BgColorTable));
    // Has to follow sl_quad, which writes -1 as the texture.
    Q::texture.set(c, p, (s16)TEXTURE_FIRST);
    P::scale.set(c, p, 1.0f);
    sl_quad_box(c, p, 0.0f, 512.0f, 0.0f, 448.0f);
    // Same corner order as sl_quad_box, so the 512 x 448 picture maps one texel to one pixel.
    const u16 us[4] = {0, 512, 512, 0}, vs[4] = {0, 0, 448, 448};
    for (u32 k = 0; k < 4; k++) Q::us.set(c, p, k, us[k]), Q::vs.set(c, p, k, vs[k]);
    call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_BACKDROP);
    // The bands start one pixel right of the edge, the lines at the edge.
    const u32 band = sl_rgba(5, 5, 5, 255), line = sl_rgba(95, 50, 43, 255);
    sl_rect(c, sl_prim(c, self, PRIM_BAND_TOP), 0xF81, 1, 1, 1, 0, 512, 69, band);
    call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_BAND_TOP);
    sl_rect(c, sl_prim(c, self, PRIM_BAND_BOTTOM), 0xF81, 1, 1, 1, 411, 512, 69, band);
    call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_BAND_BOTTOM);
    sl_rect(c, sl_prim(c, self, PRIM_LINE_TOP), 0xF81, 1, 2, 0, 60, 512, 2, line);
    call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_LINE_TOP);
    sl_rect(c, sl_prim(c, self, PRIM_LINE_BOTTOM), 0xF81, 1, 2, 0, 430, 512, 2, line);
    call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_LINE_BOTTOM);
}

void SL_CloseBgPicture_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_CloseBgPicture);
    // The prims are unlinked before the textures go, so no linked prim is left naming a deleted
    // texture.
    for (s32 n = PRIM_BACKDROP; n <= PRIM_LINE_BOTTOM; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
    for (s32 i = 0; i < PICTURES; i++) call(c, self, addr_of::B3D_DelTexture, TEXTURE_FIRST + i);
}

// Direction 0 darkens a clear screen; any other clears a black one.
void SL_StartFade_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_StartFade);
    s8 direction = arg<s8>(c, 0);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SL_FadeTask), W::SIZE, FADE_PRIORITY);
    // Kept for SL_FadeIsEnd, which finds the work through it and deletes the task.
    st<u32>(c, L.at(c, L.SL_FadeTaskRec), rec);
    u32 work = SYS_TaskRec::work.get(c, rec);
    W::done.set(c, work, 0);
    s32 alpha = direction == 0 ? 0 : 255;
    W::alpha.set(c, work, alpha);
    W::step.set(c, work, direction == 0 ? W::DARKENING : W::CLEARING);
    // The rectangle starts at the same alpha as the work, so the screen does not jump before the
    // task's first step.
    sl_rect(c, sl_prim(c, self, PRIM_FADE), 3, 1, (u8)FADE_PRIORITY, 0, 0, 512, 448, sl_rgba(0, 0, 0, (u32)alpha));
    call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_FADE);
}

// 50 of alpha a frame, to 0 or 255: six frames a fade.
void SL_FadeTask_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_FadeTask);
    u32 work = SYS_TaskRec::work.get(c, arg(c, 0));
    s32 step = W::step.get(c, work), alpha = W::alpha.get(c, work);
    if (step == W::CLEARING) {
        alpha -= FADE_STEP;
        // Clamped before it is stored as a byte: 255, 205, 155, 105, 55, 5, then -45 becomes 0.
        if (alpha <= 0) alpha = 0, W::step.set(c, work, W::FINISHED), W::done.set(c, work, 1);
    } else if (step == W::DARKENING) {
        alpha += FADE_STEP;
        if (alpha > 254) alpha = 255, W::step.set(c, work, W::FINISHED), W::done.set(c, work, 1);
    } else {
        // A finished fade keeps its task and its last alpha until SL_FadeIsEnd removes both.
        return;
    }
    W::alpha.set(c, work, alpha);
    // Alpha is the top byte of the little-endian colour word, so black stays untouched below it.
    st<u8>(c, sl_prim(c, self, PRIM_FADE) + P::rgba + 3, (u8)alpha);
}

// Answers 0 while the fade runs. The first call after its end removes the rectangle and the task,
// clears the record and answers 1. It needs a started fade and must not be called again after the
// 1, as the record is then 0; the screens' closing step remembers the answer for this reason.
void SL_FadeIsEnd_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_FadeIsEnd);
    u32 var = L.at(c, L.SL_FadeTaskRec), rec = ld<u32>(c, var);
    if (W::done.get(c, SYS_TaskRec::work.get(c, rec)) != 1) return ret(c, 0u);
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, PRIM_FADE);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, var, 0);
    ret(c, 1u);
}

template <const SaveLayout& L>
constexpr LayoutFunc card_bg_funcs[] = {
    {&L.SL_OpenBgPicture, SIZE_UNKNOWN, layout_entry<L, SL_OpenBgPicture_body>},
    {&L.SL_CloseBgPicture, SIZE_UNKNOWN, layout_entry<L, SL_CloseBgPicture_body>},
    {&L.SL_GetMergeEntry, SIZE_UNKNOWN, layout_entry<L, SL_GetMergeEntry_body>},
    {&L.SL_StartFade, SIZE_UNKNOWN, layout_entry<L, SL_StartFade_body>},
    {&L.SL_FadeIsEnd, SIZE_UNKNOWN, layout_entry<L, SL_FadeIsEnd_body>},
    {&L.SL_FadeTask, SIZE_UNKNOWN, layout_entry<L, SL_FadeTask_body>},
};
}  // namespace

SAVE_REGISTER(card_bg, "the card screens' backdrop and fade", card_bg_funcs);
