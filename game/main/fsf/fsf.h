// The game's text system (FSF_), its boot font loader (FONT_) and the
// screen effects' colour windows and fades (SWEF_).
#pragma once
#include <cstdint>
#include <cstring>

#include "game/guest.h"
#include "game/main/b3d/b3d.h"

// A guest record of SIZE bytes at `base`, read through one checked host view.
template <u32 SIZE>
struct FsfRec : GuestRec {
    FsfRec(EeCtx* c, u32 base) : GuestRec(c, base, SIZE) {}
};

// The view of a record that a walk reaches again and again through a
// pointer it reads anew each time (the text camera through each camera
// look, the font header through the selected font): taken again only when
// the pointer names another address, so the same record costs the walk one
// translation. Guest memory never moves, so the view stands for its
// address for the whole walk and reads the record's bytes as they are at
// each use. It lives in the walk, or in a registered function's one call,
// and nowhere else.
template <u32 SIZE>
struct FsfRecMemo {
    GuestRec rec;
    bool taken = false;
    explicit FsfRecMemo(EeCtx* c) : rec(c, 0, SIZE) {}
    const GuestRec& at(u32 addr) {
        if (__builtin_expect(!taken || addr != rec.a, 0)) {
            rec = GuestRec(rec.c, addr, SIZE);
            taken = true;
        }
        return rec;
    }
};

// FSFFont: one of the two font entries, 12 bytes.
struct FSFFont {
    static constexpr Field<u16> fileNo{0};
    static constexpr Field<s16> readReq{2};
    static constexpr Field<u8> fontId{4};
    static constexpr Field<u8> state{5};
    static constexpr Field<u32> data{8};
};
constexpr u8 FONT_FREE = 0, FONT_READY = 1, FONT_LOADING = 2;
constexpr u8 FONT_TO_FIFO = 0x40, FONT_SELECT = 0x80;
constexpr u8 FONT_NONE = 255;

// FSFCurrent: the current text state, 76 bytes (also the saved states).
struct FSFCurrent {
    static constexpr u32 SIZE = 76;
    static constexpr Field<float> fontSize{0};
    static constexpr Field<float> fontScale{4};
    static constexpr Field<u32> fontColor{8};
    static constexpr Field<s16> areaX{12};
    static constexpr Field<s16> areaY{14};
    static constexpr Field<u16> areaW{16};
    static constexpr Field<u16> areaH{18};
    static constexpr Field<s16> indent{20};
    static constexpr Field<float> focusX{24};
    static constexpr Field<float> focusY{28};
    static constexpr Field<u16> clip{36};
    static constexpr Field<s16> regionX{40};
    static constexpr Field<u16> regionWidth{42};
    static constexpr Field<u8> regionAlign{44};
    static constexpr Field<u8> fontId{48};
    static constexpr Field<s8> canning{49};
    static constexpr Field<s16> lineSpace{50};
    static constexpr Field<u8> spaceSizeAS{52};
    static constexpr Field<u8> spaceSizeSJ{53};
    static constexpr Field<u8> tabSize{54};
    static constexpr Field<u8> baseLine{55};
    static constexpr Field<u16> priority{56};
    static constexpr Field<u16> timing{58};
    static constexpr Field<u16> flags{60};
    static constexpr Field<float> scale{64};
    static constexpr Field<s16> originX{68};
    static constexpr Field<s16> originY{70};
    static constexpr Field<u32> color{72};
};

// FSFSystem: the text system record, 240 bytes at FSF_SYSTEM.
constexpr u32 FSF_SYSTEM = 0x4431C8, FSF_SYSTEM_SIZE = 240;
struct FSFSystem {
    static constexpr u32 fonts = 0;  // FSFFont[2]
    static constexpr Field<u32> curFont{24};
    static constexpr u32 cur = 28;
    static constexpr u32 savedDefault = 104;
    static constexpr Field<float> rangeLeft{180};
    static constexpr Field<float> rangeRight{184};
    static constexpr Field<float> rangeTop{188};
    static constexpr Field<float> rangeBottom{192};
    static constexpr Field<s32> lineFirstPrim{196};
    static constexpr Field<float> lineTop{200};
    static constexpr Field<float> lineBottom{204};
    static constexpr Field<s32> charCount{208};
    static constexpr Field<u32> headerArea{216};
    static constexpr Field<s32> camera{220};
    static constexpr Field<s32> clipCamera{224};
    static constexpr Field<s32> firstPrim{228};
    static constexpr Field<s32> lastPrim{232};
    static constexpr Field<s32> primsInUse{236};
};
constexpr u32 FSF_CUR = FSF_SYSTEM + FSFSystem::cur;            // 0x4431E4
constexpr u32 FSF_SAVED = FSF_SYSTEM + FSFSystem::savedDefault;  // 0x443230
constexpr u32 fsf_font_entry(u32 i) { return FSF_SYSTEM + 12 * i; }

// Font header slots: two of 8192 bytes; the block memory's records begin
// right behind the second.
constexpr u32 FSF_HEADER_AREA = 0x443808, FSF_HEADER_SLOT = 0x2000, FSF_MAX_PAGES = 15;
// Font file header fields read here.
struct FSFFontHeader {
    static constexpr Field<u16> codeCount{2};
    static constexpr Field<u16> pagesAS{4};
    static constexpr Field<u16> pagesSJ{6};
    static constexpr Field<u16> glyphWAS{16};
    static constexpr Field<u16> glyphHAS{18};
    static constexpr Field<u16> glyphWSJ{20};
    static constexpr Field<u16> glyphHSJ{22};
    static constexpr Field<u32> pageTable{32};
};

// FSFTagStack: the saved values of the in-text tags, 80 bytes.
constexpr u32 FSF_TAG_STACK = 0x4432B8;
struct FSFTagStack {
    static constexpr Field<float> scaleSave{0};
    static constexpr u32 rgbSave = 16;  // u8[4][3]
    static constexpr Field<u8> alphaSave{28};
    static constexpr Field<u8> fontIdSave{32};
    static constexpr Field<u8> canningSave{36};
    static constexpr Field<u8> spaceASSave{40};
    static constexpr Field<u8> spaceSJSave{44};
    static constexpr Field<u8> tabSave{48};
    static constexpr Field<u8> baseLineSave{52};
    static constexpr Field<u16> prioritySave{56};
    static constexpr Field<u8> depth{64};  // [10]
    static constexpr Field<s32> tagResult{76};
};
constexpr u32 FSF_TAG_DEPTH_WORDS = 0x4432F8;  // three words: the depths and the two spare bytes
constexpr u32 FSF_TAG_ENTRIES = 4;
constexpr u32 FSF_CL_TEMPLATE = 0x3B6CF0;

// FSFGlyph: a looked-up glyph, 16 bytes.
struct FSFGlyph {
    static constexpr Field<s32> page{0};
    static constexpr Field<u16> u{4};
    static constexpr Field<u16> v{6};
    static constexpr Field<u16> w{8};
    static constexpr Field<u16> h{10};
    static constexpr Field<u32> fontEntry{12};
};
constexpr u32 FSF_FULLWIDTH_TABLE = 0x285E90;
constexpr u32 FSF_REPLACEMENT_GLYPH = 25;
// Text buffers and the measuring copies.
constexpr u32 FSF_FORMAT_BUF = 0x443308, FSF_FORMAT_MAX = 1023;
constexpr u32 FSF_LINE_BUF = 0x443708, FSF_LINE_MAX = 255;
constexpr u32 FSF_CUR_COPY = 0x443158, FSF_RANGE_COPY = 0x4431A8;
constexpr u32 FSF_NUM_FORMAT = 0x3B6BE8;

// The text walk shared by the layout engine and the measuring call: with
// `measure` no prim is made and the range box is left alone; the measured
// box comes back in the outputs. Returns maxX - minX.
struct FsfMeasure {
    float minX, maxX, minTop, maxBottom;
    s32 count;
};
float fsf_walk_text(EeCtx* c, u32 at, u32 text, u32 spacing, bool measure, FsfMeasure* out);
// Shift-JIS lead bytes take two bytes.
inline bool fsf_is_lead(u8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }

// The boot font loader's task record word.
constexpr Global<u32> FONT_LoadTaskRec{0x3C9B00};
constexpr u16 FONT_FILE_0 = 13, FONT_FILE_1 = 12;

// The screen effects' task handles and the fade camera word.
constexpr Global<u32> SWEF_SwitchHandle{0x28588C}, SWEF_EndHandle{0x285890}, SWEF_FadeInHandle{0x285894},
    SWEF_FadeOutHandle{0x285898}, SWEF_BlurHandle{0x28589C};
constexpr Global<s32> SWEF_FadeCamera{0x2858A0};
constexpr s32 SWEF_PRIM_FADE_IN = 1716, SWEF_PRIM_FADE_OUT = 1717, SWEF_EFFECT_CAMERA = 23;

// SWEFFade: the work of a fade task, 8 bytes.
struct SWEFFade {
    static constexpr Field<s16> step{0};
    static constexpr Field<u16> stepsDone{2};
    static constexpr Field<u16> flags{4};
    static constexpr Field<u16> started{6};
};
constexpr u16 SWEF_FADE_PAUSED = 0x8000;

// The B3D2DPrim fields a colour window writes.

// ---- The screen-switch effect ----------------------------------------------------

// SWEFSwParam: the layout of one effect kind, 4 bytes; six at SWEF_SW_PARAMS.
struct SWEFSwParam {
    static constexpr Field<u8> columns{0};
    static constexpr Field<u8> rows{1};
    static constexpr Field<u8> preset{2};
    static constexpr Field<u8> style{3};
};
constexpr u32 SWEF_SW_PARAMS = 0x285B68, SWEF_SW_REVEAL_PARAM = 0x285B7C;

// SWEFSwitchWork: the 504-byte work of the switch effect task.
struct SWEFSwitchWork {
    static constexpr u32 SIZE = 504;
    static constexpr Field<u32> grabPrim{0};
    static constexpr Field<u16> grabShown{52};
    static constexpr Field<u16> kind{54};
    static constexpr Field<u32> param{56};
    static constexpr Field<s16> state{60};
    static constexpr Field<u16> step{62};
    static constexpr Field<s16> status{64};
    static constexpr Field<s16> music{70};
    static constexpr Field<u16> arg{72};
    static constexpr Field<u16> musicDone{74};
    static constexpr Field<u32> grabColour{76};
    static constexpr Field<u32> lineColour{80};
    static constexpr Field<u32> pieceColour{84};
    static constexpr Field<float> tick{88};
    static constexpr Field<s16> cutX{92};
    static constexpr Field<s16> cutY{96};
    static constexpr Field<s16> moveX{100};
    static constexpr Field<s16> moveY{104};
    static constexpr Field<s16> cutterStep{108};
    static constexpr Field<s16> pieceStep{112};
    static constexpr Field<s16> imageStep{208};
    static constexpr Field<u16> imageCount{304};
    static constexpr Field<s16> frame{496};
    static constexpr Field<u16> trigger{498};
    static constexpr Field<s16> drawing{500};
    static constexpr Field<s16> phase{502};
};
constexpr u32 SWEF_SW_PIECES = 48;

// The effect's fixed prims, camera, texture slot and sound.
constexpr s32 SWEF_PRIM_COVER = 1716, SWEF_PRIM_GRAB = 1727, SWEF_PRIM_LINES = 1728, SWEF_PRIM_CUTTER = 1729,
              SWEF_PRIM_TRAIL = 1731, SWEF_PRIM_PIECE = 1737, SWEF_PRIM_IMAGE = 1785, SWEF_PRIM_LAST = 1832;
constexpr s32 SWEF_GRAB_TEXTURE = 75, SWEF_SW_SOUND = 261, SWEF_GRAB_DMA_SLOT = 4;

// SWEFSwCutter: a cutter's place on the grid, 24 bytes.
struct SWEFSwCutter {
    static constexpr Field<s32> x{0}, y{4}, prevX{8}, prevY{12}, prevDir{16}, dir{20};
};

// The cut grid: sizes, edge grids (7 rows of 9 signed bytes), cell marks,
// the two cutters, the segment arrays (110 {from, to} pairs each), the
// enclosure list and the two piece masks.
constexpr Global<s8> SWEF_GridW{0x3C9CA0}, SWEF_GridH{0x3C9CA1}, SWEF_CellW{0x3C9CA2}, SWEF_CellH{0x3C9CA3},
    SWEF_PieceCount{0x3C9CA4};
constexpr u32 SWEF_EDGES_H = 0x3C9B40, SWEF_EDGES_V = 0x3C9B80, SWEF_CELL_MARKS = 0x3C9BC0,
              SWEF_EDGES_H_COPY = 0x3C9C08, SWEF_EDGES_V_COPY = 0x3C9C48, SWEF_CUTTER0 = 0x3C9BF0,
              SWEF_CUTTER1 = 0x3C9C88, SWEF_SEG_X = 0x3C9CA8, SWEF_SEG_Y = 0x3CA018, SWEF_SEG_Z = 0x3CA388,
              SWEF_ENCLOSE_LIST = 0x3CA6F8, SWEF_GRID_PRESETS = 0x285858;
constexpr u32 SWEF_EDGE_ROW = 9, SWEF_EDGE_BYTES = 63, SWEF_MAX_W = 8, SWEF_MAX_H = 6;
constexpr Global<s32> SWEF_SegCount{0x285870};
constexpr Global<u64> SWEF_EnclosedMask{0x285878}, SWEF_DoneMask{0x285880};
constexpr Global<u8> SWEF_EnclosedCount{0x285888};
constexpr u32 SWEF_CUTTER_COLOUR = 0x3B3480;

// Guest addresses of the switch effect's functions.
// Tables from the executable: the effect task's state table, the main
// step table and the two piece step tables.
constexpr u32 SWEF_SW_STATES = 0x285B80, SWEF_SW_STEPS = 0x3B3450, SWEF_PIECE_STEPS = 0x3B3490,
              SWEF_IMAGE_STEPS = 0x3B34B0;
// The layout a grid is built with once clamped into the grid's limits.
struct SwefLayout {
    s32 w, h;
    bool clamped;
};
SwefLayout swef_clamp_layout(s32 w, s32 h);
// The event-array read the grab makes for its follow-up sound (the event
// layer's EvtGetHairetsu, which has no guest address); tests put a fake here.
extern GuestFn swef_get_hairetsu;

// The frame of a switch-effect body with entry points: ra and s0..s2 saved
// in 32 bytes of guest stack, opened at the function's entry and closed at
// its one exit, so that a block entered by its label finds it open.
constexpr u32 SWEF_BODY_FRAME = 0x20;
inline void swef_frame_open(EeCtx* c) {
    const u32 sp = sp_lower(c, SWEF_BODY_FRAME);
    st<u64>(c, sp, c->r[R_RA].d[0]);
    for (u32 i = 0; i < 3; i++) st<u64>(c, sp + 8 + 8 * i, c->r[R_S0 + i].d[0]);
}
inline void swef_frame_close(EeCtx* c) {
    u32 sp = c->r[R_SP].w[0];
    c->r[R_RA].d[0] = ld<u64>(c, sp);
    for (u32 i = 0; i < 3; i++) c->r[R_S0 + i].d[0] = ld<u64>(c, sp + 8 + 8 * i);
    c->r[R_SP].d[0] = sext32(sp + SWEF_BODY_FRAME);
}
inline u32 swef_s(EeCtx* c, int i) { return c->r[R_S0 + i].w[0]; }
inline void swef_set_s(EeCtx* c, int i, u32 v) { c->r[R_S0 + i].d[0] = sext32(v); }

void FSF_Init(EeCtx* c);
void FSF_Exit(EeCtx* c);
void FSF_Man(EeCtx* c);
void FONT_LoadStart(EeCtx* c);
void FONT_IsEndLoad(EeCtx* c);
void FONT_Remove(EeCtx* c);
void SWEF_SwEffectReset(EeCtx* c);
