// The window common code of the battle overlay, carried as well by the
// sub-menu, title, ending-movie and battle-test overlays: window quad parts
// on 2-D draw prims, whole windows from part tables, the four frame styles
// and the fade of the window layer. One body per function, registered in
// each module through that module's layout; every image keeps its own
// module words (the draw layer, the fade's task) at its own rows.
#pragma once
#include "game/guest.h"
#include "game/main/core/glb_data.h"

// ---- Window part records-------------------------------------------------------------------

// A texture rectangle: a row of the window texture table and u, v, w, h.
struct WINUVRect {
    static constexpr Field<s16> tex{0};
    static constexpr Field<u16> u{2}, v{4}, w{6}, h{8};
    static constexpr u32 SIZE = 10;
};
// The gouraud parts list their colours top-left, bottom-left, bottom-right,
// top-right; prim colour k takes part colour WIN_CORNER[k].
constexpr u32 WIN_CORNER[4] = {0, 3, 2, 1};

struct WINF4Part {
    static constexpr u32 rgba = 0;
    static constexpr Field<u16> x{4}, y{6}, w{8}, h{10};
    static constexpr Field<u8> pri{12};
    static constexpr Field<u8> pad{13};
    static constexpr Field<u16> flags{14};
    static constexpr Field<u8> blend{16}, pass{17};
    static constexpr u32 SIZE = 18;
};
struct WING4Part {
    static constexpr u32 rgba = 0;  // four colours
    static constexpr Field<s16> x{16}, y{18}, w{20}, h{22};
    static constexpr Field<u8> pri{24};
    static constexpr Field<u8> pad{25};
    static constexpr Field<u16> flags{26};
    static constexpr Field<u8> blend{28}, pass{29};
    static constexpr u32 SIZE = 30;
};
struct WINFT4Part {
    static constexpr u32 rgba = 0;
    static constexpr Field<s16> uv{4};
    static constexpr Field<u16> x{6}, y{8};
    static constexpr Field<u8> pri{10};
    static constexpr Field<u16> flags{12};
    static constexpr Field<u8> blend{14}, pass{15};
    static constexpr u32 SIZE = 16;
};
struct WINGT4Part {
    static constexpr u32 rgba = 0;  // four colours
    static constexpr Field<s16> uv{16};
    static constexpr Field<s16> x{18}, y{20};
    static constexpr Field<u8> pri{22};
    static constexpr Field<u16> flags{24};
    static constexpr Field<u8> blend{26}, pass{27};
    static constexpr u32 SIZE = 28;
};
constexpr u16 WIN_GT4_FLIP = 0x20;

// Per-frame requests.
struct WINDrawReq {
    static constexpr Field<u32> part{0};
    static constexpr Field<s32> prim{4}, cx{8}, cy{12}, pri{16}, bright{20}, alpha{24};
    static constexpr Field<float> scale{28};
    static constexpr u32 SIZE = 32;
};
struct WINDrawReqG4 {
    static constexpr Field<u32> part{0};
    static constexpr Field<s32> prim{4}, cx{8}, cy{12}, pri{16}, bright{20}, alpha{24}, hw{28}, hh{32};
    static constexpr Field<float> scale{36};
    static constexpr u32 SIZE = 40;
};
struct WINDrawReqGT4 {
    static constexpr Field<u32> part{0}, uv{4};
    static constexpr Field<s32> prim{8}, cx{12}, cy{16}, pri{20}, bright{24}, alpha{28}, hw{32}, hh{36};
    static constexpr Field<float> scale{40};
    static constexpr u32 SIZE = 44;
};

// ---- Windows and frames ----------------------------------------------------------------

enum : u8 { WIN_KIND_F4 = 0, WIN_KIND_G4 = 1, WIN_KIND_FT4 = 2, WIN_KIND_GT4 = 3 };

struct WINDrawInfo {
    static constexpr Field<s32> layer{0}, first{4}, w{8}, h{12}, count{16};
    static constexpr Field<u32> kinds{20}, uv{24}, f4{28}, g4{32}, ft4{36}, gt4{40};
    static constexpr u32 SIZE = 44;
};
struct WINDrawParam {
    static constexpr Field<s32> first{0}, count{4}, x{8}, y{12}, w{16}, h{20}, bright{24}, alpha{28}, pri{32};
    static constexpr Field<u32> f4{36}, g4{40}, ft4{44}, gt4{48}, uv{52}, kinds{56};
    static constexpr u32 SIZE = 60;
};
struct WINFrame {
    static constexpr Field<s32> layer{0}, first{4}, x{8}, y{12}, w{16}, h{20}, bright{24}, alpha{28}, pri{32};
    static constexpr Field<s32> barY{36}, barH{40}, visible{44}, total{48}, top{52};
    static constexpr Field<u32> f4{56}, g4{60};
    static constexpr u32 SIZE = 64;
};

// ---- List cursors ------------------------------------------------------------------------

struct WINList {
    static constexpr Field<s16> rows{0}, count{2}, prevTop{4}, top{6}, prevCursor{8}, cursor{10};
    static constexpr u32 SIZE = 12;
};
struct WINCursorReq {
    static constexpr Field<s32> x{0}, y{4}, bright{16}, cursor{20}, pitch{24}, prim{28}, phase{32};
    static constexpr Field<u32> part{36};
    static constexpr u32 SIZE = 40;
};

// The global game data the windows read (the battle slots, the pilot names,
// the charge attacks' sort keys, the enemy slots) is in glb_data.h.
constexpr u32 WIN_TEXTURE_ROWS = 79, WIN_TEX_BESIDE_BYTES = 6, WIN_NAME_MAX = 13;

// ---- The window-layer fade -----------------------------------------------------------

struct FADEWork {
    static constexpr Field<u16> count{0};
    static constexpr Field<u16> prim{2};
    static constexpr Field<s32> texture{4}, camera{8}, duration{12}, run{16}, end{20};
    static constexpr u32 SIZE = 24;
};
constexpr s32 FADE_PRIM = 609, FADE_CAMERA = 4, FADE_TEXTURE = 160, FADE_W = 512, FADE_H = 448;
constexpr u32 FADE_WORK_SIZE = 24, FADE_PRIORITY = 254;

// The fields of other areas' records that this code reads and writes, by
// the offsets it uses.
namespace win_ext {
struct B3D2DPrim {
    static constexpr Field<u16> flags{8};
    static constexpr Field<u8> layer{12}, blend{13}, bucket{14}, pass{15};
    static constexpr u32 rgba = 24;
    static constexpr Field<s16> texture{40};
    static constexpr Field<u16> u{42}, v{44}, w{46}, h{48};
    static constexpr Field<s16> pivotX{50}, pivotY{52};
    static constexpr Field<float> scale{56}, rot{60}, x{64}, y{68}, z{72};
    static constexpr Field<u16> qu{88}, qv{96};  // [4]
    static constexpr Field<float> qx{104}, qy{120}, qz{136};  // [4]
    static constexpr Field<s16> qtexture{152};
};
struct B3DCamera {
    static constexpr Field<s16> target{18};
    static constexpr Field<u16> flags{32};
    static constexpr Field<u8> clear{76};  // R, G, B, A by index
};
struct SYS_TaskRec {
    static constexpr Field<u32> work{4};
};
constexpr u32 B3D_Get2DDrawPrim = 0x11A220, B3D_Link2DDrawPrim = 0x11A278, B3D_UnLink2DDrawPrim = 0x11A350,
              B3D_GetCamera = 0x119CD0, B3D_DelTexture = 0x1165C8, SYS_RgstTask = 0x10F330, SYS_DelTask = 0x10F468;
}  // namespace win_ext

// ---- The layout of one module's copy --------------------------------------------------

// The function rows: member, name.
#define WIN_FUNC_ROWS(X)                                                                                          \
    X(link_f4, WINCMN_drawLinkF4) X(link_g4, WINCMN_drawLinkG4) X(link_ft4, WINCMN_drawLinkFT4)                   \
    X(link_gt4, WINCMN_drawLinkGT4) X(draw_f4, WINCMN_DrawF4) X(draw_ft4, WINCMN_DrawFT4) X(draw_g4, WINCMN_DrawG4) \
    X(draw_gt4, WINCMN_DrawGT4) X(draw_init, WIN_DrawInit) X(draw, WIN_Draw) X(normal_init, WIN_NormalDrawInit)     \
    X(title_init, WIN_TitleDrawInit) X(scroll_init, WIN_ScrollDrawInit)                                           \
    X(title_scroll_init, WIN_TitleScrollDrawInit) X(normal_draw, WIN_NormalDraw) X(title_draw, WIN_TitleDraw)     \
    X(scroll_draw, WIN_ScrollDraw) X(title_scroll_draw, WIN_TitleScrollDraw)                                      \
    X(normal_disp, WIN_NormalDispON_OFF) X(title_scroll_disp, WIN_TitleScrollDispON_OFF)                          \
    X(normal_end, WIN_NormalDrawEnd) X(set_frame_parts, WIN_SetFrameParts) X(set_title_parts, WIN_SetTitleParts)  \
    X(set_scroll_parts, WIN_SetScrollParts) X(fadein_start, FADEIN_Start) X(fadeout_start, FADEOUT_Start)         \
    X(fade_set_flag, FADE_SetFlag) X(fadein_is_end, FADEIN_IsEnd) X(fadeout_is_end, FADEOUT_IsEnd)                \
    X(fade_reset, FADE_Reset) X(fade_release, FADE_Release) X(fade_setup, FADE_Setup)                             \
    X(fadein_task, FADEIN_Task) X(fadeout_task, FADEOUT_Task) X(pad1, WIN_PadNyuryoku1) X(pad2, WIN_PadNyuryoku2) \
    X(pos_fix1, WINCMN_CursorPosShusei1) X(pos_fix2, WINCMN_CursorPosShusei2) X(draw_cursor1, WIN_DrawCursor1)    \
    X(draw_cursor2, WIN_DrawCursor2) X(cursor_anim, WIN_CursorAnim) X(get_ketasu, WINCMN_GetKetasu)                \
    X(set_digits, WINCMN_SetUVWH_NO) X(set_digits_left, WINCMN_SetUVWH_NO_LeftShift)                               \
    X(get_vrek_status, WINCMN_GetVREKStatus) X(get_chara_status, WINCMN_GetCharaStatus)                            \
    X(set_vrek_status, WINCMN_SetVREKStatus) X(set_chara_status, WINCMN_SetCharaStatus)                            \
    X(merge_adr, WINCMN_GetMergeFileAdr) X(merge_ofs, WINCMN_GetMergeFileOfs) X(chara_name, WINCMN_GetCharaName)   \
    X(zenei_num, WINCMN_GetZeneiNum) X(koei_num, WINCMN_GetKoeiNum) X(teki_num, WINCMN_GetTekiNum)                 \
    X(del_texture, WINCMN_DelTexture) X(technic_sort, WINCMN_GetTechnicSortList) X(bst_sort, WINCMN_GetBstSortList) \
    X(technic_qsort, WINCMN_TechnicQSort) X(bst_qsort, WINCMN_BstQSort) X(technic_part, WINCMN_TechnicQSortPart)   \
    X(bst_part, WINCMN_BstQSortPart)
// The data rows: member, name.
#define WIN_DATA_ROWS(X)                                                                                    \
    X(draw_layer, "WINCMN_DrawLayer") X(tex_table, "window texture table")                                  \
    X(normal_kinds, "Normal frame part kinds") X(title_kinds, "Title frame part kinds")                      \
    X(scroll_kinds, "Scroll frame part kinds") X(title_scroll_kinds, "TitleScroll frame part kinds")         \
    X(fade_handle, "FADE_TaskHandle") X(fade_kinds, "fade part kinds") X(fade_part, "fade F4 part")         \
    X(make_sub_raster_jal, "B3D_MakeSubRaster call word") X(start_sound_jal, "SNDDRV_StartSound call word")    \
    X(tex_beside, "texture loader's six-byte table") X(mikata_jal, "RpgNaibu_GetMikataData call word")       \
    X(vrek_ijyo_jal, "Naibu_GetVrekJyotaiIjyo call word") X(vrek_chk_jal, "Naibu_VrekJyotaiChk call word")     \
    X(vrek_tokushu_jal, "Naibu_GetVrekTokushu call word") X(char_ijyo_jal, "Naibu_GetCharJyotaiIjyo call word") \
    X(char_chk_jal, "Naibu_CharJyotaiChk call word")

struct WinLayout : DllLayout {
#define WIN_OFF_MEMBER(m, ...) Off m;
    WIN_FUNC_ROWS(WIN_OFF_MEMBER)
    WIN_DATA_ROWS(WIN_OFF_MEMBER)
#undef WIN_OFF_MEMBER
};
struct WinOffsets {
#define WIN_U32_MEMBER(m, ...) u32 m = OFF_UNKNOWN;
    WIN_FUNC_ROWS(WIN_U32_MEMBER)
    WIN_DATA_ROWS(WIN_U32_MEMBER)
#undef WIN_U32_MEMBER
};
constexpr WinLayout win_layout(const char* module, const u32* base, const WinOffsets& o) {
#define WIN_FUNC_INIT(m, name) Off{#name, o.m},
#define WIN_DATA_INIT(m, name) Off{name, o.m},
    return WinLayout{{module, base}, WIN_FUNC_ROWS(WIN_FUNC_INIT) WIN_DATA_ROWS(WIN_DATA_INIT)};
#undef WIN_FUNC_INIT
#undef WIN_DATA_INIT
}

#define WIN_BODY_DECL(m, name) void name##_body(EeCtx* c, const WinLayout& L);
WIN_FUNC_ROWS(WIN_BODY_DECL)
#undef WIN_BODY_DECL

#define WIN_COUNT_ROW(m, name) +1
constexpr int WIN_ROW_COUNT = 0 WIN_FUNC_ROWS(WIN_COUNT_ROW);
#undef WIN_COUNT_ROW

// Each module's entry points, in namespace NS, and its table rows,
// NS::win_rows, over the layout L.
#define WIN_ENTRY_FN(m, name) \
    static void name(EeCtx* c) { name##_body(c, LAY); }
#define WIN_ENTRY_ROW(m, name) {&LAY.m, SIZE_UNKNOWN, name},
#define WIN_ENTRIES(NS, L)                                                       \
    namespace NS {                                                               \
    static const WinLayout& LAY = L;                                             \
    WIN_FUNC_ROWS(WIN_ENTRY_FN)                                                  \
    static const LayoutFunc win_rows[WIN_ROW_COUNT] = {WIN_FUNC_ROWS(WIN_ENTRY_ROW)}; \
    }

extern const WinLayout sento_win, sub_win, title_win, emov_win, stest_win;
