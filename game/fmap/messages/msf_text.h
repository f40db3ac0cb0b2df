// The message windows' text engine: the window record, the module layout
// its code reads every offset from, and the bodies shared by the field,
// town and third map modules (each carries the same code at its own
// offsets, with its own windows, tables and buffers).
#pragma once
#include "game/fmap/messages/msf_rows.h"

// MSF_MsgWnd: one of the two message windows, 688 bytes.
struct MSF_MsgWnd {
    static constexpr u32 SIZE = 688;
    static constexpr Field<s32> no{0};
    static constexpr Field<s32> camera{4};
    static constexpr Field<u32> text{8};  // [4]
    static constexpr Field<s32> textNum{24};
    static constexpr Field<u32> cbInsert{28};
    static constexpr Field<u32> cbSelect{32};
    static constexpr Field<u32> cbSound{36};
    static constexpr Field<u32> cbPak{40};
    static constexpr Field<u32> state{44};
    static constexpr Field<s32> msgNo{48};
    static constexpr Field<u32> msgText{52};
    static constexpr Field<u32> pageText{56};
    static constexpr Field<s16> x{60};
    static constexpr Field<s16> y{62};
    static constexpr Field<s16> offsetX{64};
    static constexpr Field<s16> offsetY{66};
    static constexpr Field<s16> lines{70};
    static constexpr Field<float> letterAcc{72};
    static constexpr Field<float> speed{76};
    static constexpr Field<u16> waitCount{80};
    static constexpr Field<u8> choiceNum{82};
    static constexpr Field<u8> pageNo{83};
    static constexpr Field<float> letterFade{84};
    static constexpr Field<float> speedStack{88};  // [4]
    static constexpr Field<u16> soundParam{104};
    static constexpr Field<float> baseSpeed{108};
    static constexpr Field<float> fadeIn{112};
    static constexpr Field<float> fadeOut{116};
    static constexpr Field<float> msgFadeOut{120};
    static constexpr Field<u16> autoTrig0Period{124};
    static constexpr Field<u16> autoTrig0Count{126};
    static constexpr Field<u16> autoTrig1Period{128};
    static constexpr Field<u16> autoTrig1Count{130};
    static constexpr Field<s16> lastFull{132};
    static constexpr Field<s16> lineSpace{134};
    static constexpr Field<s16> letterNum{136};
    static constexpr Field<s16> nameLetters{138};
    static constexpr Field<u8> choiceSel{140};
    static constexpr Field<u8> choicePos{141};  // [8]
    static constexpr Field<u16> glyphW{150};
    static constexpr Field<u16> glyphH{152};
    static constexpr Field<u16> glyphWAS{154};
    static constexpr Field<u16> fadeSteps{156};  // [4]
    static constexpr Field<u32> nextText{164};
    static constexpr Field<u32> prevText{168};
    static constexpr Field<s16> lineLen{172};
    static constexpr Field<u16> waitRec{174};  // [20][2]
    static constexpr Field<s16> waitNum{254};
    static constexpr Field<u16> skipLetters{256};
    static constexpr Field<u32> choiceText{260};
    static constexpr Field<u32> line2Text{264};
    static constexpr Field<float> line1Acc{268};
    static constexpr Field<u16> line1Letters{272};
    static constexpr Field<s16> scrollLines{274};
    static constexpr Field<u32> trigger{276};
    static constexpr u32 spkColor = 280;     // char[13]
    static constexpr u32 nameSave = 296;     // char[59]
    static constexpr u32 choiceColor = 355;  // char[13]
    static constexpr u32 defStr3 = 371;      // char[13]
    static constexpr Field<u32> option{388};
    static constexpr Field<s16> status{392};
    static constexpr Field<s16> phase{394};
    static constexpr Field<s16> regionX{396};
    static constexpr Field<s16> regionY{398};
    static constexpr Field<s16> regionW{400};
    static constexpr Field<s16> regionH{402};
    static constexpr Field<u16> regionFlag{404};
    static constexpr u32 textState = 408;  // FSFCurrent, 76 bytes
    static constexpr Field<s16> areaX{420};
    static constexpr Field<s16> areaY{422};
    static constexpr Field<u16> areaW{424};
    static constexpr Field<u16> areaH{426};
    static constexpr Field<u16> indent{428};
    static constexpr Field<u8> fontId{456};
    static constexpr Field<u16> textLineSpace{458};
    static constexpr Field<u8> spaceAS{460};
    static constexpr Field<u8> spaceSJ{461};
    static constexpr Field<u8> tabStop{462};
    static constexpr Field<u32> trig{484};  // [9]
    static constexpr u32 frame = 520;  // MSF_MsgFrameSlot
    static constexpr u32 pgCur = 556;  // MSF_MsgCursorSlot: the page cursor
    static constexpr u32 edCur = 600;  // the end cursor
    static constexpr u32 slCur = 644;  // the select cursor
};

// MSF_MsgFrameSlot: the window's frame, 36 bytes at MSF_MsgWnd +520.
struct MSF_MsgFrameSlot {
    static constexpr u32 SIZE = 36;
    static constexpr Field<s8> kind{0};      // the description's kind byte; -1 = no frame
    static constexpr Field<s8> animKind{1};  // 0 = the task's built-in opening and closing
    static constexpr Field<s8> animPhase{2};
    static constexpr Field<u32> animCb{4};     // animation callback, 0 = none
    static constexpr Field<u32> formAddr{8};   // the slot's own form (+12)
    static constexpr u32 form = 12;            // MSF_Form, 16 bytes
    static constexpr Field<u16> width{28};     // 2 x offsetX + text area width
    static constexpr Field<u16> height{30};    // 2 x offsetY + text area height
    static constexpr Field<float> openFactor{32};  // of the built-in animation
};

// MSF_MsgCursorSlot: a cursor of the window, 44 bytes at MSF_MsgWnd +556,
// +600 and +644.
struct MSF_MsgCursorSlot {
    static constexpr u32 SIZE = 44;
    static constexpr u32 text = 0;  // 4 bytes: a text cursor's letter, ended by the kind byte at the latest
    static constexpr Field<s8> kind{4};  // -1 no cursor, 0 text cursor, else a form cursor
    static constexpr Field<s8> animKind{5};  // 0 = the built-in animation
    static constexpr Field<s8> animPhase{6};
    static constexpr u32 color = 8;  // R, G, B, A of a text cursor (the select cursor: always)
    static constexpr Field<u32> animCb{12};
    static constexpr Field<u32> formAddr{16};  // the slot's own form (+20)
    static constexpr u32 form = 20;            // MSF_Form, 16 bytes
    static constexpr Field<float> angleStep{36};  // of the built-in animation
    static constexpr Field<s16> amplitude{40};
    static constexpr Field<u16> frameCount{42};
};

// MSF_MsgCreateParam: the third argument of MSF_MsgCreate, 32 bytes.
struct MSF_MsgCreateParam {
    static constexpr u32 SIZE = 32;
    static constexpr Field<s16> x{0};
    static constexpr Field<s16> y{2};
    static constexpr Field<s16> offsetX{4};
    static constexpr Field<s16> offsetY{6};
    static constexpr Field<s16> lineLen{8};  // characters per line (double-byte)
    static constexpr Field<s8> lines{10};
    static constexpr Field<s8> lineSpace{11};
    static constexpr Field<u32> option{12};
    static constexpr Field<u32> frameDesc{16};  // MSF_MsgFormDesc of the frame, 0 = no frame
    static constexpr Field<u32> pgCurDesc{20};  // cursor descriptions, 0 = none
    static constexpr Field<u32> edCurDesc{24};
    static constexpr Field<u32> slCurDesc{28};
};

// MSF_MsgFormDesc: how MSF_MsgCreate sets up the frame or a cursor, 20 bytes.
struct MSF_MsgFormDesc {
    static constexpr u32 SIZE = 20;
    static constexpr u32 text = 0;        // 4 bytes: the built-in item's prim number, or a text cursor's text
    static constexpr Field<u8> kind{4};
    static constexpr Field<s16> kindTest{4};  // the kind test reads +4 and +5: 0 = a text cursor
    static constexpr Field<u8> animKind{6};
    static constexpr u32 color = 8;       // R, G, B, A
    static constexpr Field<u32> items{12};  // MSF_FormItem table, 0 = the window's built-in one
    static constexpr Field<u32> elems{16};  // MSF_2DElem array for that table
};

// Option bits read by the measuring walks.
constexpr u32 MSF_OPT_NAME_EVERY_PAGE = 0x00001000, MSF_OPT_SCROLL_HOLD = 0x00004000,
              MSF_OPT_WHOLE_WORDS = 0x00020000, MSF_OPT_PROPORTIONAL = 0x00040000,
              MSF_OPT_AS_DOUBLE = 0x01000000, MSF_OPT_SCROLL = 0x04000000, MSF_OPT_WRAP = 0x10000000;

// The bodies, over one image's layout.
void MSF_MsgGetContext_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgFindText_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgCopyLetter_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgMeasureLetter_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgGlyphWidth_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgIsBreakChar_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgWordOver_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgNextLine_body(EeCtx* c, const MsfLayout& L);
// The layout walk is given the image's own letter helpers, the entries its
// table holds for them unless a test or a patch put others there: while the
// table holds them, their bodies run in place of the calls.
void MSF_MsgLayout_body(EeCtx* c, const MsfLayout& L, GuestFn own_copy_letter, GuestFn own_measure_letter);
void MSF_MsgGetSizeMax_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgGetLetterNum_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgInterpret_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgInsertText_body(EeCtx* c, const MsfLayout& L);

// The entry of one image's layout walk.
template <const MsfLayout& L>
void msf_layout_entry(EeCtx* c) {
    MSF_MsgLayout_body(c, L, layout_entry<L, MSF_MsgCopyLetter_body>, layout_entry<L, MSF_MsgMeasureLetter_body>);
}

// The function and label rows of one image's copy: each body over the layout L.
template <const MsfLayout& L>
constexpr LayoutFunc msf_text_funcs[] = {
    {&L.get_context, SIZE_UNKNOWN, layout_entry<L, MSF_MsgGetContext_body>},
    {&L.find_text, SIZE_UNKNOWN, layout_entry<L, MSF_MsgFindText_body>},
    {&L.copy_letter, SIZE_UNKNOWN, layout_entry<L, MSF_MsgCopyLetter_body>},
    {&L.measure_letter, SIZE_UNKNOWN, layout_entry<L, MSF_MsgMeasureLetter_body>},
    {&L.glyph_width, SIZE_UNKNOWN, layout_entry<L, MSF_MsgGlyphWidth_body>},
    {&L.is_break_char, SIZE_UNKNOWN, layout_entry<L, MSF_MsgIsBreakChar_body>},
    {&L.word_over, SIZE_UNKNOWN, layout_entry<L, MSF_MsgWordOver_body>},
    {&L.next_line, SIZE_UNKNOWN, layout_entry<L, MSF_MsgNextLine_body>},
    {&L.layout, SIZE_UNKNOWN, msf_layout_entry<L>},
    {&L.get_size_max, SIZE_UNKNOWN, layout_entry<L, MSF_MsgGetSizeMax_body>},
    {&L.get_letter_num, SIZE_UNKNOWN, layout_entry<L, MSF_MsgGetLetterNum_body>},
    {&L.interpret, SIZE_UNKNOWN, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.insert_text, SIZE_UNKNOWN, layout_entry<L, MSF_MsgInsertText_body>},
    {&L.in_end, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_newline, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_page, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_open, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_close, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_speed, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_speed_back, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_wait, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_insert, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_item, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_choice, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_name, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_fade, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_fade_back, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_fade_out, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_fade_clear, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_sound, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_sound_wait, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_lip, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.in_nothing, 0, layout_entry<L, MSF_MsgInterpret_body>},
    {&L.wo_skip12, 0, layout_entry<L, MSF_MsgWordOver_body>},
    {&L.wo_skip5, 0, layout_entry<L, MSF_MsgWordOver_body>},
    {&L.wo_skip4, 0, layout_entry<L, MSF_MsgWordOver_body>},
    {&L.wo_insert, 0, layout_entry<L, MSF_MsgWordOver_body>},
    {&L.wo_skip2, 0, layout_entry<L, MSF_MsgWordOver_body>},
    {&L.wo_skip1, 0, layout_entry<L, MSF_MsgWordOver_body>},
    {&L.wo_nothing, 0, layout_entry<L, MSF_MsgWordOver_body>},
    {&L.wo_result0, 0, layout_entry<L, MSF_MsgWordOver_body>},
    {&L.ly_skip12, 0, msf_layout_entry<L>},
    {&L.ly_skip5, 0, msf_layout_entry<L>},
    {&L.ly_skip4, 0, msf_layout_entry<L>},
    {&L.ly_insert, 0, msf_layout_entry<L>},
    {&L.ly_choice, 0, msf_layout_entry<L>},
    {&L.ly_newline, 0, msf_layout_entry<L>},
    {&L.ly_newline_cols, 0, msf_layout_entry<L>},
    {&L.ly_name, 0, msf_layout_entry<L>},
    {&L.ly_name_off, 0, msf_layout_entry<L>},
    {&L.ly_skip2, 0, msf_layout_entry<L>},
    {&L.ly_skip1, 0, msf_layout_entry<L>},
    {&L.ly_nothing, 0, msf_layout_entry<L>},
    {&L.gl_skip12, 0, layout_entry<L, MSF_MsgGetLetterNum_body>},
    {&L.gl_skip5, 0, layout_entry<L, MSF_MsgGetLetterNum_body>},
    {&L.gl_skip4, 0, layout_entry<L, MSF_MsgGetLetterNum_body>},
    {&L.gl_insert, 0, layout_entry<L, MSF_MsgGetLetterNum_body>},
    {&L.gl_count_off, 0, layout_entry<L, MSF_MsgGetLetterNum_body>},
    {&L.gl_count_on, 0, layout_entry<L, MSF_MsgGetLetterNum_body>},
    {&L.gl_skip2, 0, layout_entry<L, MSF_MsgGetLetterNum_body>},
    {&L.gl_skip1, 0, layout_entry<L, MSF_MsgGetLetterNum_body>},
    {&L.gl_nothing, 0, layout_entry<L, MSF_MsgGetLetterNum_body>},
};
