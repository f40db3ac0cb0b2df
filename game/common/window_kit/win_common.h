// The window common code of the battle overlay, carried as well by the
// sub-menu, title, ending-movie and battle-test overlays: window quad parts
// on 2-D draw prims, whole windows from part tables, the four frame styles
// and the fade of the window layer. One body per function, registered in
// each module through that module's layout; every image keeps its own
// module words (the draw layer, the fade's task) at its own rows.
#pragma once
#include "game/guest.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"

// ---- Window part records-------------------------------------------------------------------

// A texture rectangle: a row of the window texture table and u, v, w, h.
struct WINUVRect {
    // A row number and not a texture slot: the slot is the word held in that row of the table,
    // which WINCMN_DelTexture sets to -1 once the texture is released.
    static constexpr Field<s16> tex{0};
    static constexpr Field<u16> u{2}, v{4}, w{6}, h{8};
    // The five 16-bit fields have no gap between them, so rectangle n of a packed table starts at
    // 10 * n: rectangle 3 is at byte 30.
    static constexpr u32 SIZE = 10;
};
// The gouraud parts list their colours top-left, bottom-left, bottom-right,
// top-right; prim colour k takes part colour WIN_CORNER[k].
constexpr u32 WIN_CORNER[4] = {0, 3, 2, 1};

// A single-colour part with its own width and height. Its position is unsigned here but signed in
// the gouraud parts, so a negative offset stored in this record reads back as a large positive
// number.
struct WINF4Part {
    static constexpr u32 rgba = 0;
    static constexpr Field<u16> x{4}, y{6}, w{8}, h{10};
    static constexpr Field<u8> pri{12};
    // Names the byte that keeps the 16-bit flags on an even offset. The textured records have the
    // same gap before their flags (bytes 11 and 23) but give it no name.
    static constexpr Field<u8> pad{13};
    static constexpr Field<u16> flags{14};
    static constexpr Field<u8> blend{16}, pass{17};
    // The stride is not a multiple of 4: in a packed table the second part starts at byte 18, so
    // its colour is not word-aligned and must not be read with an access that needs alignment.
    static constexpr u32 SIZE = 18;
};
// The layout of the flat part with four colours in front: the colours take 16 bytes instead of 4,
// so each later field sits 12 bytes further on, for example pri at 24 instead of 12.
struct WING4Part {
    static constexpr u32 rgba = 0;  // four colours
    static constexpr Field<s16> x{16}, y{18}, w{20}, h{22};
    static constexpr Field<u8> pri{24};
    static constexpr Field<u8> pad{25};
    static constexpr Field<u16> flags{26};
    static constexpr Field<u8> blend{28}, pass{29};
    static constexpr u32 SIZE = 30;
};
// Has a uv number where the flat part has a width and height, so the part itself holds no size.
// This makes it 16 bytes long, and a packed table of these stays word-aligned.
struct WINFT4Part {
    static constexpr u32 rgba = 0;
    static constexpr Field<s16> uv{4};
    static constexpr Field<u16> x{6}, y{8};
    static constexpr Field<u8> pri{10};
    static constexpr Field<u16> flags{12};
    static constexpr Field<u8> blend{14}, pass{15};
    static constexpr u32 SIZE = 16;
};
// The textured part with four colours in front, so uv moves from byte 4 to byte 16 and the later
// fields move by the same 12 bytes. The position is signed here, unlike in the single-colour
// textured part.
struct WINGT4Part {
    static constexpr u32 rgba = 0;  // four colours
    static constexpr Field<s16> uv{16};
    static constexpr Field<s16> x{18}, y{20};
    static constexpr Field<u8> pri{22};
    static constexpr Field<u16> flags{24};
    static constexpr Field<u8> blend{26}, pass{27};
    static constexpr u32 SIZE = 28;
};
// One bit (1 << 5), so it has to be tested with a mask; comparing a whole flags word with it would
// miss parts that have other bits set.
constexpr u16 WIN_GT4_FLIP = 0x20;

// Per-frame requests.
struct WINDrawReq {
    // This address comes first in all three request forms, but the forms are not interchangeable
    // after that. A request must be built in the form its draw function reads, since nothing in
    // the record tells which form it is.
    static constexpr Field<u32> part{0};
    static constexpr Field<s32> prim{4}, cx{8}, cy{12}, pri{16}, bright{20}, alpha{24};
    static constexpr Field<float> scale{28};
    static constexpr u32 SIZE = 32;
};
// Matches WINDrawReq up to alpha, then puts the two half sizes before the scale. Read as a flat
// request it would give hw as the scale, because byte 28 holds hw here and the float there.
struct WINDrawReqG4 {
    static constexpr Field<u32> part{0};
    static constexpr Field<s32> prim{4}, cx{8}, cy{12}, pri{16}, bright{20}, alpha{24}, hw{28}, hh{32};
    static constexpr Field<float> scale{36};
    static constexpr u32 SIZE = 40;
};
// The second address, uv, moves all the later fields 4 bytes on from the G4 form: prim is at 8 and
// scale at 40. This form has no fill helper below, so its users set the fields one by one.
struct WINDrawReqGT4 {
    static constexpr Field<u32> part{0}, uv{4};
    static constexpr Field<s32> prim{8}, cx{12}, cy{16}, pri{20}, bright{24}, alpha{28}, hw{32}, hh{36};
    static constexpr Field<float> scale{40};
    static constexpr u32 SIZE = 44;
};

// ---- Windows and frames ----------------------------------------------------------------

enum : u8 { WIN_KIND_F4 = 0, WIN_KIND_G4 = 1, WIN_KIND_FT4 = 2, WIN_KIND_GT4 = 3 };

// The set-up request. The kinds address and the five table addresses follow the count, with uv
// ahead of the four part tables. WINDrawParam has the same six addresses in another order, so one
// record cannot be passed for the other.
struct WINDrawInfo {
    static constexpr Field<s32> layer{0}, first{4}, w{8}, h{12}, count{16};
    static constexpr Field<u32> kinds{20}, uv{24}, f4{28}, g4{32}, ft4{36}, gt4{40};
    static constexpr u32 SIZE = 44;
};
// The per-frame request. It has no layer field, which belongs to set-up, and adds position,
// brightness, alpha and priority. Here the four part tables come first and uv and kinds last, at
// 52 and 56 against 24 and 20 in WINDrawInfo.
struct WINDrawParam {
    static constexpr Field<s32> first{0}, count{4}, x{8}, y{12}, w{16}, h{20}, bright{24}, alpha{28}, pri{32};
    static constexpr Field<u32> f4{36}, g4{40}, ft4{44}, gt4{48}, uv{52}, kinds{56};
    static constexpr u32 SIZE = 60;
};
// A part's draw request filled whole, in its field order (the flat and
// textured parts' form, and the gouraud parts' with the half sizes).
struct WINDrawReqVals {
    // Callers name the values they need and the rest stay 0. That includes brightness, alpha and
    // scale, so these have to be given on purpose: a scale left out is 0.0, not 1.0.
    u32 part = 0;
    s32 prim = 0, cx = 0, cy = 0, pri = 0, bright = 0, alpha = 0;
    float scale = 0.0f;
};
// Stores eight words, 8 * 4 = 32 bytes, which is the whole of WINDrawReq::SIZE. The caller
// provides that much guest memory at req; since no word is skipped, nothing left there by earlier
// use reaches the draw.
inline void win_fill_draw_req(EeCtx* c, u32 req, const WINDrawReqVals& v) {
    using Q = WINDrawReq;
    Q::part.set(c, req, v.part);
    Q::prim.set(c, req, v.prim);
    Q::cx.set(c, req, v.cx);
    Q::cy.set(c, req, v.cy);
    Q::pri.set(c, req, v.pri);
    Q::bright.set(c, req, v.bright);
    Q::alpha.set(c, req, v.alpha);
    Q::scale.set(c, req, v.scale);
}
// The flat values plus the half width and half height. The scale stays the last member, in line
// with the record, so designated initialisers can follow the record's order, as C++ requires them
// to follow the declaration.
struct WINDrawReqG4Vals {
    u32 part = 0;
    s32 prim = 0, cx = 0, cy = 0, pri = 0, bright = 0, alpha = 0, hw = 0, hh = 0;
    float scale = 0.0f;
};
// Stores ten words, the full 40 bytes of WINDrawReqG4. A buffer sized for the flat request is 8
// bytes too short and would have the memory behind it overwritten.
inline void win_fill_draw_req_g4(EeCtx* c, u32 req, const WINDrawReqG4Vals& v) {
    using Q = WINDrawReqG4;
    Q::part.set(c, req, v.part);
    Q::prim.set(c, req, v.prim);
    Q::cx.set(c, req, v.cx);
    Q::cy.set(c, req, v.cy);
    Q::pri.set(c, req, v.pri);
    Q::bright.set(c, req, v.bright);
    Q::alpha.set(c, req, v.alpha);
    // The half sizes are passed through as given; nothing here derives them from the part's width
    // and height, so the caller works them out.
    Q::hw.set(c, req, v.hw);
    Q::hh.set(c, req, v.hh);
    Q::scale.set(c, req, v.scale);
}

// The two requests filled whole, in their field order: a window's set-up
// (WIN_DrawInit) and draw (WIN_Draw) requests. A field left out is 0.
struct WINDrawInfoVals {
    // The numbers and the guest addresses are kept in separate groups with their own types, which
    // lets the addresses be unsigned 32-bit values and the layer, sizes and counts signed.
    s32 layer = 0, first = 0, w = 0, h = 0, count = 0;
    u32 kinds = 0, uv = 0, f4 = 0, g4 = 0, ft4 = 0, gt4 = 0;
};
// Stores eleven words, the full 44 bytes of WINDrawInfo. A table address that is left out is
// written as 0, so a part kind listed in the kinds table needs its own part table filled in as
// well.
inline void win_fill_draw_info(EeCtx* c, u32 info, const WINDrawInfoVals& v) {
    using I = WINDrawInfo;
    I::layer.set(c, info, v.layer);
    I::first.set(c, info, v.first);
    I::w.set(c, info, v.w);
    I::h.set(c, info, v.h);
    I::count.set(c, info, v.count);
    // The kinds table holds the kind of each part (WIN_KIND_F4 to WIN_KIND_GT4), so its entries
    // must agree with count and with the part tables given below.
    I::kinds.set(c, info, v.kinds);
    I::uv.set(c, info, v.uv);
    I::f4.set(c, info, v.f4);
    I::g4.set(c, info, v.g4);
    I::ft4.set(c, info, v.ft4);
    I::gt4.set(c, info, v.gt4);
}
struct WINDrawParamVals {
    // Zero for brightness and alpha holds here too, so a window drawn from a partly filled set of
    // values has to name both. The first prim and the count should be those used at set-up, as
    // both requests carry them separately.
    s32 first = 0, count = 0, x = 0, y = 0, w = 0, h = 0, bright = 0, alpha = 0, pri = 0;
    u32 f4 = 0, g4 = 0, ft4 = 0, gt4 = 0, uv = 0, kinds = 0;
};
// Stores fifteen words, the full 60 bytes of WINDrawParam: nine numbers and then six addresses.
inline void win_fill_draw_param(EeCtx* c, u32 p, const WINDrawParamVals& v) {
    using D = WINDrawParam;
    D::first.set(c, p, v.first);
    D::count.set(c, p, v.count);
    D::x.set(c, p, v.x);
    D::y.set(c, p, v.y);
    D::w.set(c, p, v.w);
    D::h.set(c, p, v.h);
    D::bright.set(c, p, v.bright);
    D::alpha.set(c, p, v.alpha);
    D::pri.set(c, p, v.pri);
    D::f4.set(c, p, v.f4);
    D::g4.set(c, p, v.g4);
    D::ft4.set(c, p, v.ft4);
    D::gt4.set(c, p, v.gt4);
    // uv and kinds follow the part tables in this record. Going by field name keeps the difference
    // from WINDrawInfo out of the callers' sight, so do not turn these stores into a block copy
    // between the two.
    D::uv.set(c, p, v.uv);
    D::kinds.set(c, p, v.kinds);
}
// The frame's request carries tables for flat and gouraud parts alone, with no uv or textured
// table. The five words from 36 to 52 describe the scroll bar and the list position, between the
// common window values and the two addresses.
struct WINFrame {
    static constexpr Field<s32> layer{0}, first{4}, x{8}, y{12}, w{16}, h{20}, bright{24}, alpha{28}, pri{32};
    static constexpr Field<s32> barY{36}, barH{40}, visible{44}, total{48}, top{52};
    static constexpr Field<u32> f4{56}, g4{60};
    static constexpr u32 SIZE = 64;
};
// A scrolling frame's request (WIN_DrawFrame) filled whole, in its field
// order. A field left out is 0.
struct WINFrameVals {
    // These nine have the names used in the window requests, with both layer and first present, so
    // one record serves where a plain window splits them between set-up and draw.
    s32 layer = 0, first = 0, x = 0, y = 0, w = 0, h = 0, bright = 0, alpha = 0, pri = 0;
    // The bar's place and height, then the list's visible rows, its total and the top row. A total
    // left out is 0, so callers with a scrolling list should give it along with visible.
    s32 barY = 0, barH = 0, visible = 0, total = 0, top = 0;
    u32 f4 = 0, g4 = 0;
};
// Stores sixteen words, the full 64 bytes of WINFrame, so the caller's buffer needs no clearing
// first.
inline void win_fill_frame(EeCtx* c, u32 frame, const WINFrameVals& v) {
    using F = WINFrame;
    F::layer.set(c, frame, v.layer);
    F::first.set(c, frame, v.first);
    F::x.set(c, frame, v.x);
    F::y.set(c, frame, v.y);
    F::w.set(c, frame, v.w);
    F::h.set(c, frame, v.h);
    F::bright.set(c, frame, v.bright);
    F::alpha.set(c, frame, v.alpha);
    F::pri.set(c, frame, v.pri);
    F::barY.set(c, frame, v.barY);
    F::barH.set(c, frame, v.barH);
    F::visible.set(c, frame, v.visible);
    F::total.set(c, frame, v.total);
    F::top.set(c, frame, v.top);
    F::f4.set(c, frame, v.f4);
    F::g4.set(c, frame, v.g4);
}

// ---- List cursors ------------------------------------------------------------------------

struct WINList {
    // Six signed 16-bit values, so each row number must stay below 32768. The previous top and
    // cursor each sit directly before the current one, which makes the order easy to confuse: top
    // is at 6, not at 4.
    static constexpr Field<s16> rows{0}, count{2}, prevTop{4}, top{6}, prevCursor{8}, cursor{10};
    static constexpr u32 SIZE = 12;
};
// Bytes 8 to 15 belong to the record although no field names them: bright starts at 16, not at 8.
// They hold the rectangle's width and height, which win_fill_cursor_req stores by raw offset.
struct WINCursorReq {
    static constexpr Field<s32> x{0}, y{4}, bright{16}, cursor{20}, pitch{24}, prim{28}, phase{32};
    static constexpr Field<u32> part{36};
    static constexpr u32 SIZE = 40;
};
// A list cursor's request (WIN_DrawCursor) filled whole: the window's
// rectangle (its size in the two words after x and y), the brightness,
// the cursor row and row pitch, the prim, the blink phase and the part.
// A field left out is 0.
struct WINCursorReqVals {
    // Width and height are members here although WINCursorReq has no such fields, so that a caller
    // can give the full rectangle in one place.
    s32 x = 0, y = 0, w = 0, h = 0, bright = 0, cursor = 0, pitch = 0, prim = 0, phase = 0;
    u32 part = 0;
};
// Stores ten words, the full 40 bytes of the request, including the two unnamed ones.
inline void win_fill_cursor_req(EeCtx* c, u32 req, const WINCursorReqVals& v) {
    using CR = WINCursorReq;
    CR::x.set(c, req, v.x);
    CR::y.set(c, req, v.y);
    // Written by offset because the record has no named field for it. Without this store and the
    // next, the two words would keep whatever the guest memory held before.
    st<s32>(c, req + 8, v.w);
    st<s32>(c, req + 12, v.h);
    CR::bright.set(c, req, v.bright);
    CR::cursor.set(c, req, v.cursor);
    CR::pitch.set(c, req, v.pitch);
    CR::prim.set(c, req, v.prim);
    CR::phase.set(c, req, v.phase);
    CR::part.set(c, req, v.part);
}

// The global game data the windows read (the battle slots, the pilot names,
// the charge attacks' sort keys, the enemy slots) is in glb_data.h.
constexpr u32 WIN_TEXTURE_ROWS = 79, WIN_TEX_BESIDE_BYTES = 6, WIN_NAME_MAX = 13;

// ---- The window-layer fade -----------------------------------------------------------

struct FADEWork {
    // Two 16-bit values share the first word and five 32-bit ones follow, 4 + 5 * 4 = 24 bytes. A
    // prim number such as FADE_PRIM (609) needs the 16 bits, as it does not fit in a byte.
    static constexpr Field<u16> count{0};
    static constexpr Field<u16> prim{2};
    static constexpr Field<s32> texture{4}, camera{8}, duration{12}, run{16}, end{20};
    static constexpr u32 SIZE = 24;
};
// Fixed numbers for the layer's fade: one prim, one camera and one texture number, so two fades at
// once would use the same prim. The last two give a size of 512 by 448.
constexpr s32 FADE_PRIM = 609, FADE_CAMERA = 4, FADE_TEXTURE = 160, FADE_W = 512, FADE_H = 448;
// The work size repeats FADEWork::SIZE as a number of its own, so a field added to the work has to
// be counted in both places.
constexpr u32 FADE_WORK_SIZE = 24, FADE_PRIORITY = 254;

// A prim's display bit (flags bit 0): set to show it, clear to hide it.
inline void prim_show(EeCtx* c, u32 prim, bool on) {
    // The flags are read first so that the other fifteen bits survive the change: 0x0021 becomes
    // 0x0020 when hidden and 0x0021 again when shown.
    u16 f = B3D2DPrim::flags.get(c, prim);
    // The masks are 32-bit unsigned, so the result is cut back to the 16 bits of the field.
    // Setting a bit that is already set, or clearing a clear one, changes nothing, so repeated
    // calls do no harm.
    B3D2DPrim::flags.set(c, prim, (u16)(on ? f | 1u : f & ~1u));
}

// ---- The toolkit's rows in an image that carries it ------------------------------------

// Every function, global, table and call word of the toolkit, each named
// once; an image's table (game/<module>/<module>_offsets.h) gives the offsets it knows.
struct WinRows {
    // Each row starts with just its label; the offset comes from the image's own table. The row is
    // used both to register a function and to call it, since bodies reach each other through L.at
    // and not by a direct C++ call.
    Off link_f4{"WINCMN_drawLinkF4"};
    Off link_g4{"WINCMN_drawLinkG4"};
    Off link_ft4{"WINCMN_drawLinkFT4"};
    Off link_gt4{"WINCMN_drawLinkGT4"};
    Off draw_f4{"WINCMN_DrawF4"};
    Off draw_ft4{"WINCMN_DrawFT4"};
    Off draw_g4{"WINCMN_DrawG4"};
    Off draw_gt4{"WINCMN_DrawGT4"};
    Off draw_init{"WIN_DrawInit"};
    Off win_draw{"WIN_Draw"};
    Off normal_init{"WIN_NormalDrawInit"};
    Off title_init{"WIN_TitleDrawInit"};
    Off scroll_init{"WIN_ScrollDrawInit"};
    Off title_scroll_init{"WIN_TitleScrollDrawInit"};
    Off normal_draw{"WIN_NormalDraw"};
    Off title_draw{"WIN_TitleDraw"};
    Off scroll_draw{"WIN_ScrollDraw"};
    Off title_scroll_draw{"WIN_TitleScrollDraw"};
    Off normal_disp{"WIN_NormalDispON_OFF"};
    Off title_scroll_disp{"WIN_TitleScrollDispON_OFF"};
    Off normal_end{"WIN_NormalDrawEnd"};
    Off set_frame_parts{"WIN_SetFrameParts"};
    Off set_title_parts{"WIN_SetTitleParts"};
    Off set_scroll_parts{"WIN_SetScrollParts"};
    Off fadein_start{"FADEIN_Start"};
    Off fadeout_start{"FADEOUT_Start"};
    Off fade_set_flag{"FADE_SetFlag"};
    Off fadein_is_end{"FADEIN_IsEnd"};
    Off fadeout_is_end{"FADEOUT_IsEnd"};
    Off fade_reset{"FADE_Reset"};
    Off fade_release{"FADE_Release"};
    Off fade_setup{"FADE_Setup"};
    Off fadein_task{"FADEIN_Task"};
    Off fadeout_task{"FADEOUT_Task"};
    Off pad1{"WIN_PadNyuryoku1"};
    Off pad2{"WIN_PadNyuryoku2"};
    Off pos_fix1{"WINCMN_CursorPosShusei1"};
    Off pos_fix2{"WINCMN_CursorPosShusei2"};
    // The two cursor draws have separate rows and bodies, as do the two pad and the two position
    // functions with the same endings.
    Off draw_cursor1{"WIN_DrawCursor1"};
    Off draw_cursor2{"WIN_DrawCursor2"};
    Off cursor_anim{"WIN_CursorAnim"};
    Off get_ketasu{"WINCMN_GetKetasu"};
    Off set_digits{"WINCMN_SetUVWH_NO"};
    Off set_digits_left{"WINCMN_SetUVWH_NO_LeftShift"};
    Off get_vrek_status{"WINCMN_GetVREKStatus"};
    Off get_chara_status{"WINCMN_GetCharaStatus"};
    Off set_vrek_status{"WINCMN_SetVREKStatus"};
    Off set_chara_status{"WINCMN_SetCharaStatus"};
    Off merge_adr{"WINCMN_GetMergeFileAdr"};
    Off merge_ofs{"WINCMN_GetMergeFileOfs"};
    Off chara_name{"WINCMN_GetCharaName"};
    Off zenei_num{"WINCMN_GetZeneiNum"};
    Off koei_num{"WINCMN_GetKoeiNum"};
    Off teki_num{"WINCMN_GetTekiNum"};
    Off del_texture{"WINCMN_DelTexture"};
    Off technic_sort{"WINCMN_GetTechnicSortList"};
    Off bst_sort{"WINCMN_GetBstSortList"};
    // The sorts call themselves and their part function through these rows, so a list sort depends
    // on three rows: the list entry, the QSort and the QSortPart.
    Off technic_qsort{"WINCMN_TechnicQSort"};
    Off bst_qsort{"WINCMN_BstQSort"};
    Off technic_part{"WINCMN_TechnicQSortPart"};
    Off bst_part{"WINCMN_BstQSortPart"};
    // From here the rows name module data and call words, not functions. They have no entry in
    // win_funcs and are used by the bodies directly.
    Off draw_layer{"WINCMN_DrawLayer"};
    // WIN_TEXTURE_ROWS signed words, each a texture slot or -1 for none.
    Off tex_table{"window texture table"};
    Off normal_kinds{"Normal frame part kinds"};
    Off title_kinds{"Title frame part kinds"};
    Off scroll_kinds{"Scroll frame part kinds"};
    Off title_scroll_kinds{"TitleScroll frame part kinds"};
    // One handle word for the fade, although fade-in and fade-out have separate start, end and
    // task functions.
    Off fade_handle{"FADE_TaskHandle"};
    Off fade_kinds{"fade part kinds"};
    Off fade_part{"fade F4 part"};
    // A call word is a place in the image's code, not a function address. The bodies get the
    // callee from it with L.call_target, as WINCMN_GetCharaName does for mikata_jal, so it must
    // not be passed to L.at as if it were the function.
    Off make_sub_raster_jal{"B3D_MakeSubRaster call word"};
    Off start_sound_jal{"SNDDRV_StartSound call word"};
    // WIN_TEX_BESIDE_BYTES bytes, which WINCMN_DelTexture sets to 0xFF together with the texture
    // table, so the two are reset as a pair.
    Off tex_beside{"texture loader's six-byte table"};
    // The callee's first word of output is taken as a party member record, and a result other than
    // 0 means that there is none for the unit.
    Off mikata_jal{"RpgNaibu_GetMikataData call word"};
    Off vrek_ijyo_jal{"Naibu_GetVrekJyotaiIjyo call word"};
    Off vrek_chk_jal{"Naibu_VrekJyotaiChk call word"};
    Off vrek_tokushu_jal{"Naibu_GetVrekTokushu call word"};
    Off char_ijyo_jal{"Naibu_GetCharJyotaiIjyo call word"};
    Off char_chk_jal{"Naibu_CharJyotaiChk call word"};
};
// What the toolkit's bodies read: the module and the rows.
struct WinLayout : DllLayout, WinRows {};

// The bodies have no C++ parameters for their guest arguments: these come from the context through
// arg, and results go back through ret. Calling a body directly therefore means setting up the
// context first. A body must take module addresses from L, since the same code runs for several
// images.
void WINCMN_drawLinkF4_body(EeCtx* c, const WinLayout& L);
void WINCMN_drawLinkG4_body(EeCtx* c, const WinLayout& L);
void WINCMN_drawLinkFT4_body(EeCtx* c, const WinLayout& L);
void WINCMN_drawLinkGT4_body(EeCtx* c, const WinLayout& L);
void WINCMN_DrawF4_body(EeCtx* c, const WinLayout& L);
void WINCMN_DrawFT4_body(EeCtx* c, const WinLayout& L);
void WINCMN_DrawG4_body(EeCtx* c, const WinLayout& L);
void WINCMN_DrawGT4_body(EeCtx* c, const WinLayout& L);
// Reads a WINDrawInfo, the set-up half of the pair whose other half is the WINDrawParam of
// WIN_Draw.
void WIN_DrawInit_body(EeCtx* c, const WinLayout& L);
// The window draw is given the image's own flat part updates, the entries
// its table holds at their rows unless a test or a patch put others there:
// while the table holds them, their body runs in place of the calls.
void WIN_Draw_body(EeCtx* c, const WinLayout& L, GuestFn own_f4, GuestFn own_ft4);
// The four frame styles have an init and a draw each, and the two are meant to be used in the same
// style, as each style has its own table of part kinds in WinRows.
void WIN_NormalDrawInit_body(EeCtx* c, const WinLayout& L);
void WIN_TitleDrawInit_body(EeCtx* c, const WinLayout& L);
void WIN_ScrollDrawInit_body(EeCtx* c, const WinLayout& L);
void WIN_TitleScrollDrawInit_body(EeCtx* c, const WinLayout& L);
void WIN_NormalDraw_body(EeCtx* c, const WinLayout& L);
void WIN_TitleDraw_body(EeCtx* c, const WinLayout& L);
void WIN_ScrollDraw_body(EeCtx* c, const WinLayout& L);
void WIN_TitleScrollDraw_body(EeCtx* c, const WinLayout& L);
// Display switches are declared for two of the four styles, normal and title-scroll, and an end
// function for the normal style.
void WIN_NormalDispON_OFF_body(EeCtx* c, const WinLayout& L);
void WIN_TitleScrollDispON_OFF_body(EeCtx* c, const WinLayout& L);
void WIN_NormalDrawEnd_body(EeCtx* c, const WinLayout& L);
void WIN_SetFrameParts_body(EeCtx* c, const WinLayout& L);
void WIN_SetTitleParts_body(EeCtx* c, const WinLayout& L);
void WIN_SetScrollParts_body(EeCtx* c, const WinLayout& L);
void FADEIN_Start_body(EeCtx* c, const WinLayout& L);
void FADEOUT_Start_body(EeCtx* c, const WinLayout& L);
void FADE_SetFlag_body(EeCtx* c, const WinLayout& L);
void FADEIN_IsEnd_body(EeCtx* c, const WinLayout& L);
void FADEOUT_IsEnd_body(EeCtx* c, const WinLayout& L);
void FADE_Reset_body(EeCtx* c, const WinLayout& L);
void FADE_Release_body(EeCtx* c, const WinLayout& L);
void FADE_Setup_body(EeCtx* c, const WinLayout& L);
// The two task bodies run as tasks and are not called like the rest; their rows give the guest
// addresses under which they can be registered.
void FADEIN_Task_body(EeCtx* c, const WinLayout& L);
void FADEOUT_Task_body(EeCtx* c, const WinLayout& L);
void WIN_PadNyuryoku1_body(EeCtx* c, const WinLayout& L);
void WIN_PadNyuryoku2_body(EeCtx* c, const WinLayout& L);
void WINCMN_CursorPosShusei1_body(EeCtx* c, const WinLayout& L);
void WINCMN_CursorPosShusei2_body(EeCtx* c, const WinLayout& L);
void WIN_DrawCursor1_body(EeCtx* c, const WinLayout& L);
void WIN_DrawCursor2_body(EeCtx* c, const WinLayout& L);
void WIN_CursorAnim_body(EeCtx* c, const WinLayout& L);
void WINCMN_GetKetasu_body(EeCtx* c, const WinLayout& L);
void WINCMN_SetUVWH_NO_body(EeCtx* c, const WinLayout& L);
void WINCMN_SetUVWH_NO_LeftShift_body(EeCtx* c, const WinLayout& L);
void WINCMN_GetVREKStatus_body(EeCtx* c, const WinLayout& L);
void WINCMN_GetCharaStatus_body(EeCtx* c, const WinLayout& L);
void WINCMN_SetVREKStatus_body(EeCtx* c, const WinLayout& L);
void WINCMN_SetCharaStatus_body(EeCtx* c, const WinLayout& L);
// Depends on the offset function: it calls that one through its row and adds the file address, so
// an image that uses this needs the merge_ofs row as well.
void WINCMN_GetMergeFileAdr_body(EeCtx* c, const WinLayout& L);
void WINCMN_GetMergeFileOfs_body(EeCtx* c, const WinLayout& L);
// Needs a buffer of WIN_NAME_MAX + 1 bytes, since a name of full length is followed by its zero.
void WINCMN_GetCharaName_body(EeCtx* c, const WinLayout& L);
void WINCMN_GetZeneiNum_body(EeCtx* c, const WinLayout& L);
void WINCMN_GetKoeiNum_body(EeCtx* c, const WinLayout& L);
void WINCMN_GetTekiNum_body(EeCtx* c, const WinLayout& L);
void WINCMN_DelTexture_body(EeCtx* c, const WinLayout& L);
// Takes a list of 16-bit numbers and their count and sorts it in place. The QSort functions below
// take first and last index instead, both inclusive, so a count must not be passed to them.
void WINCMN_GetTechnicSortList_body(EeCtx* c, const WinLayout& L);
void WINCMN_GetBstSortList_body(EeCtx* c, const WinLayout& L);
void WINCMN_TechnicQSort_body(EeCtx* c, const WinLayout& L);
void WINCMN_BstQSort_body(EeCtx* c, const WinLayout& L);
// Returns the final index of the pivot, which the QSort then leaves out of both halves.
void WINCMN_TechnicQSortPart_body(EeCtx* c, const WinLayout& L);
void WINCMN_BstQSortPart_body(EeCtx* c, const WinLayout& L);

// The entry of one image's window draw.
template <const WinLayout& L>
void win_draw_entry(EeCtx* c) {
    // These two pointers must be the same instantiations that win_funcs registers for draw_f4 and
    // draw_ft4. If one of those rows got a different wrapper, the comparison in WIN_Draw_body
    // would no longer match and the draw would go through the calls.
    WIN_Draw_body(c, L, layout_entry<L, WINCMN_DrawF4_body>, layout_entry<L, WINCMN_DrawFT4_body>);
}

// The function rows of one image's copy: each body over the layout L.
template <const WinLayout& L>
constexpr LayoutFunc win_funcs[] = {
    {&L.link_f4, SIZE_UNKNOWN, layout_entry<L, WINCMN_drawLinkF4_body>},
    {&L.link_g4, SIZE_UNKNOWN, layout_entry<L, WINCMN_drawLinkG4_body>},
    {&L.link_ft4, SIZE_UNKNOWN, layout_entry<L, WINCMN_drawLinkFT4_body>},
    {&L.link_gt4, SIZE_UNKNOWN, layout_entry<L, WINCMN_drawLinkGT4_body>},
    {&L.draw_f4, SIZE_UNKNOWN, layout_entry<L, WINCMN_DrawF4_body>},
    {&L.draw_ft4, SIZE_UNKNOWN, layout_entry<L, WINCMN_DrawFT4_body>},
    {&L.draw_g4, SIZE_UNKNOWN, layout_entry<L, WINCMN_DrawG4_body>},
    {&L.draw_gt4, SIZE_UNKNOWN, layout_entry<L, WINCMN_DrawGT4_body>},
    {&L.draw_init, SIZE_UNKNOWN, layout_entry<L, WIN_DrawInit_body>},
    {&L.win_draw, SIZE_UNKNOWN, win_draw_entry<L>},
    {&L.normal_init, SIZE_UNKNOWN, layout_entry<L, WIN_NormalDrawInit_body>},
    {&L.title_init, SIZE_UNKNOWN, layout_entry<L, WIN_TitleDrawInit_body>},
    {&L.scroll_init, SIZE_UNKNOWN, layout_entry<L, WIN_ScrollDrawInit_body>},
    {&L.title_scroll_init, SIZE_UNKNOWN, layout_entry<L, WIN_TitleScrollDrawInit_body>},
    {&L.normal_draw, SIZE_UNKNOWN, layout_entry<L, WIN_NormalDraw_body>},
    {&L.title_draw, SIZE_UNKNOWN, layout_entry<L, WIN_TitleDraw_body>},
    {&L.scroll_draw, SIZE_UNKNOWN, layout_entry<L, WIN_ScrollDraw_body>},
    {&L.title_scroll_draw, SIZE_UNKNOWN, layout_entry<L, WIN_TitleScrollDraw_body>},
    {&L.normal_disp, SIZE_UNKNOWN, layout_entry<L, WIN_NormalDispON_OFF_body>},
    {&L.title_scroll_disp, SIZE_UNKNOWN, layout_entry<L, WIN_TitleScrollDispON_OFF_body>},
    {&L.normal_end, SIZE_UNKNOWN, layout_entry<L, WIN_NormalDrawEnd_body>},
    {&L.set_frame_parts, SIZE_UNKNOWN, layout_entry<L, WIN_SetFrameParts_body>},
    {&L.set_title_parts, SIZE_UNKNOWN, layout_entry<L, WIN_SetTitleParts_body>},
    {&L.set_scroll_parts, SIZE_UNKNOWN, layout_entry<L, WIN_SetScrollParts_body>},
    {&L.fadein_start, SIZE_UNKNOWN, layout_entry<L, FADEIN_Start_body>},
    {&L.fadeout_start, SIZE_UNKNOWN, layout_entry<L, FADEOUT_Start_body>},
    {&L.fade_set_flag, SIZE_UNKNOWN, layout_entry<L, FADE_SetFlag_body>},
    {&L.fadein_is_end, SIZE_UNKNOWN, layout_entry<L, FADEIN_IsEnd_body>},
    {&L.fadeout_is_end, SIZE_UNKNOWN, layout_entry<L, FADEOUT_IsEnd_body>},
    {&L.fade_reset, SIZE_UNKNOWN, layout_entry<L, FADE_Reset_body>},
    {&L.fade_release, SIZE_UNKNOWN, layout_entry<L, FADE_Release_body>},
    {&L.fade_setup, SIZE_UNKNOWN, layout_entry<L, FADE_Setup_body>},
    {&L.fadein_task, SIZE_UNKNOWN, layout_entry<L, FADEIN_Task_body>},
    {&L.fadeout_task, SIZE_UNKNOWN, layout_entry<L, FADEOUT_Task_body>},
    {&L.pad1, SIZE_UNKNOWN, layout_entry<L, WIN_PadNyuryoku1_body>},
    {&L.pad2, SIZE_UNKNOWN, layout_entry<L, WIN_PadNyuryoku2_body>},
    {&L.pos_fix1, SIZE_UNKNOWN, layout_entry<L, WINCMN_CursorPosShusei1_body>},
    {&L.pos_fix2, SIZE_UNKNOWN, layout_entry<L, WINCMN_CursorPosShusei2_body>},
    {&L.draw_cursor1, SIZE_UNKNOWN, layout_entry<L, WIN_DrawCursor1_body>},
    {&L.draw_cursor2, SIZE_UNKNOWN, layout_entry<L, WIN_DrawCursor2_body>},
    {&L.cursor_anim, SIZE_UNKNOWN, layout_entry<L, WIN_CursorAnim_body>},
    {&L.get_ketasu, SIZE_UNKNOWN, layout_entry<L, WINCMN_GetKetasu_body>},
    {&L.set_digits, SIZE_UNKNOWN, layout_entry<L, WINCMN_SetUVWH_NO_body>},
    {&L.set_digits_left, SIZE_UNKNOWN, layout_entry<L, WINCMN_SetUVWH_NO_LeftShift_body>},
    {&L.get_vrek_status, SIZE_UNKNOWN, layout_entry<L, WINCMN_GetVREKStatus_body>},
    {&L.get_chara_status, SIZE_UNKNOWN, layout_entry<L, WINCMN_GetCharaStatus_body>},
    {&L.set_vrek_status, SIZE_UNKNOWN, layout_entry<L, WINCMN_SetVREKStatus_body>},
    {&L.set_chara_status, SIZE_UNKNOWN, layout_entry<L, WINCMN_SetCharaStatus_body>},
    {&L.merge_adr, SIZE_UNKNOWN, layout_entry<L, WINCMN_GetMergeFileAdr_body>},
    {&L.merge_ofs, SIZE_UNKNOWN, layout_entry<L, WINCMN_GetMergeFileOfs_body>},
    {&L.chara_name, SIZE_UNKNOWN, layout_entry<L, WINCMN_GetCharaName_body>},
    {&L.zenei_num, SIZE_UNKNOWN, layout_entry<L, WINCMN_GetZeneiNum_body>},
    {&L.koei_num, SIZE_UNKNOWN, layout_entry<L, WINCMN_GetKoeiNum_body>},
    {&L.teki_num, SIZE_UNKNOWN, layout_entry<L, WINCMN_GetTekiNum_body>},
    {&L.del_texture, SIZE_UNKNOWN, layout_entry<L, WINCMN_DelTexture_body>},
    {&L.technic_sort, SIZE_UNKNOWN, layout_entry<L, WINCMN_GetTechnicSortList_body>},
    {&L.bst_sort, SIZE_UNKNOWN, layout_entry<L, WINCMN_GetBstSortList_body>},
    {&L.technic_qsort, SIZE_UNKNOWN, layout_entry<L, WINCMN_TechnicQSort_body>},
    {&L.bst_qsort, SIZE_UNKNOWN, layout_entry<L, WINCMN_BstQSort_body>},
    {&L.technic_part, SIZE_UNKNOWN, layout_entry<L, WINCMN_TechnicQSortPart_body>},
    {&L.bst_part, SIZE_UNKNOWN, layout_entry<L, WINCMN_BstQSortPart_body>},
};

// Not const, so their offsets can be filled in at run time. win_funcs takes the address of each
// row and not its value, so it still refers to the right row after such a change.
extern WinLayout sento_win, sub_win;
extern const WinLayout emov_win, stest_win;
// The title image's is a variable, as the title layout is (title_layout.h).
extern WinLayout title_win;
