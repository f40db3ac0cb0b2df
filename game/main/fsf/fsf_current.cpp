// The current text state: the selected font, sizes, colours, the display
// area and focus, the scale, region and clip settings, spacing, priority
// and layer, the option flags, and the text prim range and camera.
#include <type_traits>

#include "game/main/fsf/fsf.h"

namespace {
using C = FSFCurrent;
using S = FSFSystem;
constexpr u32 SYS = FSF_SYSTEM, CUR = FSF_CUR;

// The font header of the selected font (a font must be selected).
u32 cur_header(EeCtx* c) { return FSFFont::data.get(c, S::curFont.get(c, SYS)); }

// The one-field setters: the argument replaces the current state's field
// and the previous value is returned, widened by its own signedness.
template <class T>
void swap_current(EeCtx* c, Field<T> f) {
    T prev = f.get(c, CUR);
    f.set(c, CUR, arg<T>(c, 0));
    if constexpr (std::is_signed_v<T>) ret(c, (s32)prev);
    else ret(c, (u32)prev);
}

// The scale origin O = (areaX + originX, areaY + originY), each cut to s16.
s16 origin_x(EeCtx* c) { return (s16)(C::areaX.get(c, CUR) + C::originX.get(c, CUR)); }
s16 origin_y(EeCtx* c) { return (s16)(C::areaY.get(c, CUR) + C::originY.get(c, CUR)); }

// A point relative to the area mapped through the scale: O + (A + p - O) x scale.
float map_x(EeCtx* c, float p) {
    float o = fpu_cvt_s(origin_x(c));
    return fpu_add(o, fpu_mul(fpu_sub(fpu_add(fpu_cvt_s(C::areaX.get(c, CUR)), p), o), C::scale.get(c, CUR)));
}
float map_y(EeCtx* c, float p) {
    float o = fpu_cvt_s(origin_y(c));
    return fpu_add(o, fpu_mul(fpu_sub(fpu_add(fpu_cvt_s(C::areaY.get(c, CUR)), p), o), C::scale.get(c, CUR)));
}

void range_at_focus(EeCtx* c) {
    float fx = C::focusX.get(c, CUR), fy = C::focusY.get(c, CUR);
    S::rangeLeft.set(c, SYS, fx);
    S::rangeRight.set(c, SYS, fx);
    S::rangeTop.set(c, SYS, fy);
    S::rangeBottom.set(c, SYS, fy);
}

// A colour word from four byte arguments: R lowest.
u32 colour_args(EeCtx* c) {
    return (u32)arg<u8>(c, 0) | (u32)arg<u8>(c, 1) << 8 | (u32)arg<u8>(c, 2) << 16 | (u32)arg<u8>(c, 3) << 24;
}
}  // namespace

GAME_FUNC(FSF_GetCurrent, 0x122BD0, SIZE_UNKNOWN) {
    enter(c, 0x122BD0);
    ret(c, CUR);
}

// (mode): the font-dependent fields from the selected font; mode 1 also
// resets the colour and the character spacing.
GAME_FUNC(FSF_ResetFontParam, 0x125D60, SIZE_UNKNOWN) {
    enter(c, 0x125D60);
    s32 mode = arg<s32>(c, 0);
    u32 hdr = cur_header(c);
    u16 h = FSFFontHeader::glyphHSJ.get(c, hdr);
    C::fontScale.set(c, CUR, 1.0f);
    C::fontSize.set(c, CUR, fpu_cvt_s(h));
    if (mode != 0) C::fontColor.set(c, CUR, 0xFFFFFFFFu);
    C::lineSpace.set(c, CUR, (s16)h);
    if (mode != 0) C::canning.set(c, CUR, 0);
    C::spaceSizeAS.set(c, CUR, (u8)FSFFontHeader::glyphWAS.get(c, hdr));
    C::spaceSizeSJ.set(c, CUR, (u8)FSFFontHeader::glyphWSJ.get(c, hdr));
}

// (id) -> the previous font id (the new one when none was selected); 255
// when the font is not ready.
GAME_FUNC(FSF_SetFont, 0x122BE0, SIZE_UNKNOWN) {
    enter(c, 0x122BE0);
    u8 id = arg<u8>(c, 0);
    u32 e = call<u32>(c, addr_of::FSF_SetFont, addr_of::FSF_GetCurrentImage, (u32)id);
    if (!e || (FSFFont::state.get(c, e) & 0x0F) != FONT_READY) return ret(c, 255);
    u8 prev = C::fontId.get(c, CUR);
    S::curFont.set(c, SYS, e);
    C::fontId.set(c, CUR, id);
    call(c, addr_of::FSF_SetFont, FSF_ResetFontParam, 0);
    ret(c, (u32)(prev == FONT_NONE ? id : prev));
}

GAME_FUNC(FSF_ResetFocus, 0x122E08, SIZE_UNKNOWN) {
    enter(c, 0x122E08);
    float sc = C::scale.get(c, CUR);
    s32 ox = origin_x(c), oy = origin_y(c);
    s32 dx = C::areaX.get(c, CUR) + C::indent.get(c, CUR) - ox, dy = C::areaY.get(c, CUR) - oy;
    C::focusX.set(c, CUR, fpu_add(fpu_cvt_s(ox), fpu_mul(fpu_cvt_s(dx), sc)));
    C::focusY.set(c, CUR, fpu_add(fpu_cvt_s(oy), fpu_mul(fpu_cvt_s(dy), sc)));
    S::lineFirstPrim.set(c, SYS, -1);
}

// (x, y, width, height, indent) -> 1 when a font is selected, else 0.
GAME_FUNC(FSF_SetDispArea, 0x122C60, SIZE_UNKNOWN) {
    enter(c, 0x122C60);
    s16 x = arg<s16>(c, 0), y = arg<s16>(c, 1), ind = arg<s16>(c, 4);
    u16 w = arg<u16>(c, 2), h = arg<u16>(c, 3);
    C::areaX.set(c, CUR, x);
    C::areaY.set(c, CUR, y);
    C::areaW.set(c, CUR, w);
    C::areaH.set(c, CUR, h);
    C::indent.set(c, CUR, ind);
    C::tabSize.set(c, CUR, 4);
    C::scale.set(c, CUR, 1.0f);
    C::color.set(c, CUR, 0xFFFFFFFFu);
    C::priority.set(c, CUR, 1);
    C::timing.set(c, CUR, 3);
    C::flags.set(c, CUR, 0x0800);
    C::clip.set(c, CUR, 0);
    C::regionWidth.set(c, CUR, 0);
    C::regionAlign.set(c, CUR, 0);
    C::baseLine.set(c, CUR, 0);
    C::originX.set(c, CUR, 0);
    C::originY.set(c, CUR, 0);
    call(c, addr_of::FSF_SetDispArea, FSF_ResetFocus);
    S::lineFirstPrim.set(c, SYS, -1);
    range_at_focus(c);
    if (C::fontId.get(c, CUR) == FONT_NONE) return ret(c, 0);
    call(c, addr_of::FSF_SetDispArea, FSF_ResetFontParam, 1);
    ret(c, 1);
}

// (mode, f32 x, f32 y): mode 1 relative to the area through the scale,
// else screen coordinates.
GAME_FUNC(FSF_MoveFocus, 0x122D40, SIZE_UNKNOWN) {
    enter(c, 0x122D40);
    s32 mode = arg<s32>(c, 0);
    float x = farg(c, 0), y = farg(c, 1);
    if (mode == 1) {
        x = map_x(c, x);
        y = map_y(c, y);
    }
    C::focusX.set(c, CUR, x);
    C::focusY.set(c, CUR, y);
    S::lineFirstPrim.set(c, SYS, -1);
}

GAME_FUNC(FSF_GetFocusXPos, 0x122EB8, SIZE_UNKNOWN) {
    enter(c, 0x122EB8);
    float f = C::focusX.get(c, CUR);
    if (arg<s32>(c, 0) != 1) return ret(c, f);
    float o = fpu_cvt_s(origin_x(c));
    ret(c, fpu_sub(fpu_add(fpu_div(fpu_sub(f, o), C::scale.get(c, CUR)), o), fpu_cvt_s(C::areaX.get(c, CUR))));
}

GAME_FUNC(FSF_GetFocusYPos, 0x122F28, SIZE_UNKNOWN) {
    enter(c, 0x122F28);
    float f = C::focusY.get(c, CUR);
    if (arg<s32>(c, 0) != 1) return ret(c, f);
    float o = fpu_cvt_s(origin_y(c));
    ret(c, fpu_sub(fpu_add(fpu_div(fpu_sub(f, o), C::scale.get(c, CUR)), o), fpu_cvt_s(C::areaY.get(c, CUR))));
}

// (f32 height) -> the previous size (h when it was 0.0); 0.0 without a font.
GAME_FUNC(FSF_SetFontSize, 0x122F98, SIZE_UNKNOWN) {
    enter(c, 0x122F98);
    float h = farg(c, 0);
    if (C::fontId.get(c, CUR) == FONT_NONE) return ret(c, 0.0f);
    float prev = C::fontSize.get(c, CUR);
    C::fontSize.set(c, CUR, h);
    C::fontScale.set(c, CUR, fpu_div(h, fpu_cvt_s(FSFFontHeader::glyphHSJ.get(c, cur_header(c)))));
    ret(c, prev == 0.0f ? h : prev);
}

// (f32 scale) -> the previous scale (s when it was 0.0); 0.0 without a font.
GAME_FUNC(FSF_SetFontScale, 0x122FF8, SIZE_UNKNOWN) {
    enter(c, 0x122FF8);
    float s = farg(c, 0);
    if (C::fontId.get(c, CUR) == FONT_NONE) return ret(c, 0.0f);
    float prev = C::fontScale.get(c, CUR);
    C::fontScale.set(c, CUR, s);
    C::fontSize.set(c, CUR, fpu_mul(fpu_cvt_s(FSFFontHeader::glyphHSJ.get(c, cur_header(c))), s));
    ret(c, prev == 0.0f ? s : prev);
}

GAME_FUNC(FSF_SetFontColor, 0x123198, SIZE_UNKNOWN) {
    enter(c, 0x123198);
    u32 prev = C::fontColor.get(c, CUR);
    C::fontColor.set(c, CUR, colour_args(c));
    ret(c, prev);
}

GAME_FUNC(FSF_SetColor, 0x123458, SIZE_UNKNOWN) {
    enter(c, 0x123458);
    u32 prev = C::color.get(c, CUR);
    C::color.set(c, CUR, colour_args(c));
    ret(c, prev);
}

GAME_FUNC(FSF_BeginClip, 0x123240, SIZE_UNKNOWN) {
    enter(c, 0x123240);
    C::clip.set(c, CUR, 1);
    S::clipCamera.set(c, SYS, arg<s32>(c, 0));
}

GAME_FUNC(FSF_EndClip, 0x123258, SIZE_UNKNOWN) {
    enter(c, 0x123258);
    C::clip.set(c, CUR, 0);
}

GAME_FUNC(FSF_SetRegion, 0x123268, SIZE_UNKNOWN) {
    enter(c, 0x123268);
    u8 prev = C::regionAlign.get(c, CUR);
    C::regionX.set(c, CUR, arg<s16>(c, 0));
    C::regionWidth.set(c, CUR, arg<u16>(c, 1));
    C::regionAlign.set(c, CUR, arg<u8>(c, 2));
    ret(c, (u32)prev);
}

// (origin x, origin y, f32 scale) -> the previous scale; the focus is
// scaled about the new origin, compounding with the scale in force.
GAME_FUNC(FSF_SetScale, 0x123348, SIZE_UNKNOWN) {
    enter(c, 0x123348);
    s16 x = arg<s16>(c, 0), y = arg<s16>(c, 1);
    float s = farg(c, 0);
    float ox = fpu_cvt_s((s16)(C::areaX.get(c, CUR) + x)), oy = fpu_cvt_s((s16)(C::areaY.get(c, CUR) + y));
    C::focusX.set(c, CUR, fpu_add(ox, fpu_mul(fpu_sub(C::focusX.get(c, CUR), ox), s)));
    C::focusY.set(c, CUR, fpu_add(oy, fpu_mul(fpu_sub(C::focusY.get(c, CUR), oy), s)));
    if (S::lineFirstPrim.get(c, SYS) < 0) range_at_focus(c);
    float prev = C::scale.get(c, CUR);
    C::originY.set(c, CUR, y);
    C::scale.set(c, CUR, s);
    C::originX.set(c, CUR, x);
    ret(c, prev);
}

GAME_FUNC(FSF_SaveCurrent, 0x123500, SIZE_UNKNOWN) {
    enter(c, 0x123500);
    u32 buf = arg(c, 0);
    if (!buf) buf = FSF_SAVED;
    for (u32 i = 0; i < FSFCurrent::SIZE; i++) st<u8>(c, buf + i, ld<u8>(c, CUR + i));
}

GAME_FUNC(FSF_LoadCurrent, 0x1235C0, SIZE_UNKNOWN) {
    enter(c, 0x1235C0);
    u32 buf = arg(c, 0);
    if (!buf) buf = FSF_SAVED;
    for (u32 i = 0; i < FSFCurrent::SIZE; i++) st<u8>(c, CUR + i, ld<u8>(c, buf + i));
    u32 e = call<u32>(c, addr_of::FSF_LoadCurrent, addr_of::FSF_GetCurrentImage, (u32)C::fontId.get(c, CUR));
    if (!e) return;
    S::curFont.set(c, SYS, e);
    call(c, addr_of::FSF_LoadCurrent, FSF_ResetFocus);
}

// (f32* x, f32* y, f32* width, f32* height) -> 1, 0 without a font.
GAME_FUNC(FSF_GetDispRange, 0x1236B8, SIZE_UNKNOWN) {
    enter(c, 0x1236B8);
    u32 px = arg(c, 0), py = arg(c, 1), pw = arg(c, 2), ph = arg(c, 3);
    if (C::fontId.get(c, CUR) == FONT_NONE) return ret(c, 0);
    bool any = S::primsInUse.get(c, SYS) != 0;
    float l = S::rangeLeft.get(c, SYS), r = S::rangeRight.get(c, SYS);
    float t = S::rangeTop.get(c, SYS), b = S::rangeBottom.get(c, SYS);
    if (px) st<float>(c, px, any ? l : 0.0f);
    if (py) st<float>(c, py, any ? t : 0.0f);
    if (pw) st<float>(c, pw, any ? fpu_sub(r, l) : 0.0f);
    if (ph) st<float>(c, ph, any ? fpu_sub(b, t) : 0.0f);
    ret(c, 1);
}

GAME_FUNC(FSF_FlagOn, 0x124080, SIZE_UNKNOWN) {
    enter(c, 0x124080);
    u16 f = (u16)(C::flags.get(c, CUR) | arg<u16>(c, 0));
    C::flags.set(c, CUR, f);
    ret(c, (u32)f);
}

GAME_FUNC(FSF_FlagOff, 0x124098, SIZE_UNKNOWN) {
    enter(c, 0x124098);
    u16 f = (u16)(C::flags.get(c, CUR) & ~arg<u16>(c, 0));
    C::flags.set(c, CUR, f);
    ret(c, (u32)f);
}

GAME_FUNC(FSF_Change2DPrimID, 0x122300, SIZE_UNKNOWN) {
    enter(c, 0x122300);
    if (S::primsInUse.get(c, SYS) != 0) return ret(c, 0);
    S::firstPrim.set(c, SYS, arg<s32>(c, 0));
    S::lastPrim.set(c, SYS, arg<s32>(c, 1));
    ret(c, 1);
}

GAME_FUNC(FSF_Get2DPrimNum, 0x122328, SIZE_UNKNOWN) {
    enter(c, 0x122328);
    u32 pf = arg(c, 0), pl = arg(c, 1);
    if (pf) st<s32>(c, pf, S::firstPrim.get(c, SYS));
    if (pl) st<s32>(c, pl, S::lastPrim.get(c, SYS));
    ret(c, S::primsInUse.get(c, SYS));
}

GAME_FUNC(FSF_ChangeCamera, 0x122358, SIZE_UNKNOWN) {
    enter(c, 0x122358);
    s32 prev = S::camera.get(c, SYS);
    S::camera.set(c, SYS, arg<s32>(c, 0));
    ret(c, prev);
}

// Setters of one field: each stores its argument and returns the previous value.
GAME_FUNC(FSF_SetLineSpace, 0x123288, SIZE_UNKNOWN) {
    enter(c, 0x123288);
    swap_current(c, C::lineSpace);
}
GAME_FUNC(FSF_SetCanning, 0x1232A0, SIZE_UNKNOWN) {
    enter(c, 0x1232A0);
    swap_current(c, C::canning);
}
GAME_FUNC(FSF_SetSpaceSizeAS, 0x1232B8, SIZE_UNKNOWN) {
    enter(c, 0x1232B8);
    swap_current(c, C::spaceSizeAS);
}
GAME_FUNC(FSF_SetSpaceSizeSJ, 0x1232D0, SIZE_UNKNOWN) {
    enter(c, 0x1232D0);
    swap_current(c, C::spaceSizeSJ);
}
GAME_FUNC(FSF_SetTabSize, 0x1232E8, SIZE_UNKNOWN) {
    enter(c, 0x1232E8);
    swap_current(c, C::tabSize);
}
GAME_FUNC(FSF_SetBaseLine, 0x123300, SIZE_UNKNOWN) {
    enter(c, 0x123300);
    swap_current(c, C::baseLine);
}
GAME_FUNC(FSF_SetPriority, 0x123318, SIZE_UNKNOWN) {
    enter(c, 0x123318);
    swap_current(c, C::priority);
}
GAME_FUNC(FSF_SetTiming, 0x123330, SIZE_UNKNOWN) {
    enter(c, 0x123330);
    swap_current(c, C::timing);
}
