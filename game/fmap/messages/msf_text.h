// The message windows' text engine: the window record, the module layout
// its code reads every offset from, and the bodies shared by the field,
// town and third map modules (each carries the same code at its own
// offsets, with its own windows, tables and buffers).
#pragma once
#include "game/guest.h"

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

// The text engine of one module image. Function and label rows, the
// window records, the code tables (as their relocated label words), the
// break-letter list variables, the code conversion table, the number
// format and buffer.
struct MsfTextLayout : DllLayout {
    // functions
    Off get_context, find_text, copy_letter, measure_letter, glyph_width, is_break_char, word_over,
        next_line, layout, get_size_max, get_letter_num, interpret, insert_text;
    // called in the module, built with the message start
    Off reset_text;
    // MSF_MsgInterpret's labels, one per role of its code table
    Off in_end, in_newline, in_page, in_open, in_close, in_speed, in_speed_back, in_wait, in_insert,
        in_item, in_choice, in_name, in_fade, in_fade_back, in_fade_out, in_fade_clear, in_sound,
        in_sound_wait, in_lip, in_nothing;
    // MSF_MsgWordOver's labels: skip 12, 5, 4, insertion, skip 2, 1, nothing, result 0
    Off wo_skip12, wo_skip5, wo_skip4, wo_insert, wo_skip2, wo_skip1, wo_nothing, wo_result0;
    // MSF_MsgLayout's labels
    Off ly_skip12, ly_skip5, ly_skip4, ly_insert, ly_choice, ly_newline, ly_newline_cols, ly_name,
        ly_name_off, ly_skip2, ly_skip1, ly_nothing;
    // MSF_MsgGetLetterNum's labels
    Off gl_skip12, gl_skip5, gl_skip4, gl_insert, gl_count_off, gl_count_on, gl_skip2, gl_skip1,
        gl_nothing;
    // module data
    Off windows;        // MSF_MsgWnd[2]
    Off wo_table;       // 21 label words, codes 0xEA-0xFE
    Off ly_table;       // 21 label words, codes 0xEA-0xFE
    Off gl_table;       // 19 label words, codes 0xEA-0xFC
    Off sb_break_var;   // u32: address of the single-byte break letters (0-ended)
    Off db_break_var;   // u32: address of the double-byte break pairs (0 first byte ends)
    Off as_to_sj;       // u16[160]: double-byte code per single-byte letter index
    Off num_format;     // the number format of insertions
    Off num_buffer;     // receives an inserted number while measuring
    Off in_table;       // 23 label words, codes 0xE9-0xFF
    Off page_buffer;    // the interpreter's output
    Off page_buffer_end;  // the first byte after it
    Off close_seq;      // the closing printer sequence, 5 characters and a zero
    Off key_word;       // u16: the map's held keys
};

// A label row: its function's offset plus the label's distance from the
// function's start, unknown while the function's offset is.
constexpr Off msf_label(const char* name, u32 func_off, u32 delta) {
    return {name, func_off == OFF_UNKNOWN ? OFF_UNKNOWN : func_off + delta};
}

// The bodies, over one module's layout.
void MSF_MsgGetContext_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgFindText_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgCopyLetter_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgMeasureLetter_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgGlyphWidth_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgIsBreakChar_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgWordOver_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgNextLine_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgLayout_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgGetSizeMax_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgGetLetterNum_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgInterpret_body(EeCtx* c, const MsfTextLayout& L);
void MSF_MsgInsertText_body(EeCtx* c, const MsfTextLayout& L);

// Defines the per-module entry points of a text-engine layout and its
// function table rows, `PREFIX_msf_text_rows` (MSF_TEXT_ROW_COUNT rows).
constexpr int MSF_TEXT_ROW_COUNT = 62;
#define MSF_TEXT_ENTRIES(PREFIX, L)                                                                          \
    static void PREFIX##_MSF_MsgGetContext(EeCtx* c) { MSF_MsgGetContext_body(c, L); }                     \
    static void PREFIX##_MSF_MsgFindText(EeCtx* c) { MSF_MsgFindText_body(c, L); }                         \
    static void PREFIX##_MSF_MsgCopyLetter(EeCtx* c) { MSF_MsgCopyLetter_body(c, L); }                     \
    static void PREFIX##_MSF_MsgMeasureLetter(EeCtx* c) { MSF_MsgMeasureLetter_body(c, L); }               \
    static void PREFIX##_MSF_MsgGlyphWidth(EeCtx* c) { MSF_MsgGlyphWidth_body(c, L); }                     \
    static void PREFIX##_MSF_MsgIsBreakChar(EeCtx* c) { MSF_MsgIsBreakChar_body(c, L); }                   \
    static void PREFIX##_MSF_MsgWordOver(EeCtx* c) { MSF_MsgWordOver_body(c, L); }                         \
    static void PREFIX##_MSF_MsgNextLine(EeCtx* c) { MSF_MsgNextLine_body(c, L); }                         \
    static void PREFIX##_MSF_MsgLayout(EeCtx* c) { MSF_MsgLayout_body(c, L); }                             \
    static void PREFIX##_MSF_MsgGetSizeMax(EeCtx* c) { MSF_MsgGetSizeMax_body(c, L); }                     \
    static void PREFIX##_MSF_MsgGetLetterNum(EeCtx* c) { MSF_MsgGetLetterNum_body(c, L); }                 \
    static void PREFIX##_MSF_MsgInterpret(EeCtx* c) { MSF_MsgInterpret_body(c, L); }                       \
    static void PREFIX##_MSF_MsgInsertText(EeCtx* c) { MSF_MsgInsertText_body(c, L); }                     \
    static const LayoutFunc PREFIX##_msf_text_rows[MSF_TEXT_ROW_COUNT] = {                                   \
        {&L.get_context, SIZE_UNKNOWN, PREFIX##_MSF_MsgGetContext},                                          \
        {&L.find_text, SIZE_UNKNOWN, PREFIX##_MSF_MsgFindText},                                              \
        {&L.copy_letter, SIZE_UNKNOWN, PREFIX##_MSF_MsgCopyLetter},                                          \
        {&L.measure_letter, SIZE_UNKNOWN, PREFIX##_MSF_MsgMeasureLetter},                                    \
        {&L.glyph_width, SIZE_UNKNOWN, PREFIX##_MSF_MsgGlyphWidth},                                          \
        {&L.is_break_char, SIZE_UNKNOWN, PREFIX##_MSF_MsgIsBreakChar},                                       \
        {&L.word_over, SIZE_UNKNOWN, PREFIX##_MSF_MsgWordOver},                                              \
        {&L.next_line, SIZE_UNKNOWN, PREFIX##_MSF_MsgNextLine},                                              \
        {&L.layout, SIZE_UNKNOWN, PREFIX##_MSF_MsgLayout},                                                   \
        {&L.get_size_max, SIZE_UNKNOWN, PREFIX##_MSF_MsgGetSizeMax},                                         \
        {&L.get_letter_num, SIZE_UNKNOWN, PREFIX##_MSF_MsgGetLetterNum},                                     \
        {&L.interpret, SIZE_UNKNOWN, PREFIX##_MSF_MsgInterpret},                                             \
        {&L.insert_text, SIZE_UNKNOWN, PREFIX##_MSF_MsgInsertText},                                          \
        {&L.in_end, 0, PREFIX##_MSF_MsgInterpret}, {&L.in_newline, 0, PREFIX##_MSF_MsgInterpret},            \
        {&L.in_page, 0, PREFIX##_MSF_MsgInterpret}, {&L.in_open, 0, PREFIX##_MSF_MsgInterpret},              \
        {&L.in_close, 0, PREFIX##_MSF_MsgInterpret}, {&L.in_speed, 0, PREFIX##_MSF_MsgInterpret},            \
        {&L.in_speed_back, 0, PREFIX##_MSF_MsgInterpret}, {&L.in_wait, 0, PREFIX##_MSF_MsgInterpret},        \
        {&L.in_insert, 0, PREFIX##_MSF_MsgInterpret}, {&L.in_item, 0, PREFIX##_MSF_MsgInterpret},            \
        {&L.in_choice, 0, PREFIX##_MSF_MsgInterpret}, {&L.in_name, 0, PREFIX##_MSF_MsgInterpret},            \
        {&L.in_fade, 0, PREFIX##_MSF_MsgInterpret}, {&L.in_fade_back, 0, PREFIX##_MSF_MsgInterpret},         \
        {&L.in_fade_out, 0, PREFIX##_MSF_MsgInterpret}, {&L.in_fade_clear, 0, PREFIX##_MSF_MsgInterpret},    \
        {&L.in_sound, 0, PREFIX##_MSF_MsgInterpret}, {&L.in_sound_wait, 0, PREFIX##_MSF_MsgInterpret},       \
        {&L.in_lip, 0, PREFIX##_MSF_MsgInterpret}, {&L.in_nothing, 0, PREFIX##_MSF_MsgInterpret},            \
        {&L.wo_skip12, 0, PREFIX##_MSF_MsgWordOver}, {&L.wo_skip5, 0, PREFIX##_MSF_MsgWordOver},             \
        {&L.wo_skip4, 0, PREFIX##_MSF_MsgWordOver}, {&L.wo_insert, 0, PREFIX##_MSF_MsgWordOver},             \
        {&L.wo_skip2, 0, PREFIX##_MSF_MsgWordOver}, {&L.wo_skip1, 0, PREFIX##_MSF_MsgWordOver},              \
        {&L.wo_nothing, 0, PREFIX##_MSF_MsgWordOver}, {&L.wo_result0, 0, PREFIX##_MSF_MsgWordOver},          \
        {&L.ly_skip12, 0, PREFIX##_MSF_MsgLayout}, {&L.ly_skip5, 0, PREFIX##_MSF_MsgLayout},                 \
        {&L.ly_skip4, 0, PREFIX##_MSF_MsgLayout}, {&L.ly_insert, 0, PREFIX##_MSF_MsgLayout},                 \
        {&L.ly_choice, 0, PREFIX##_MSF_MsgLayout}, {&L.ly_newline, 0, PREFIX##_MSF_MsgLayout},               \
        {&L.ly_newline_cols, 0, PREFIX##_MSF_MsgLayout}, {&L.ly_name, 0, PREFIX##_MSF_MsgLayout},            \
        {&L.ly_name_off, 0, PREFIX##_MSF_MsgLayout}, {&L.ly_skip2, 0, PREFIX##_MSF_MsgLayout},               \
        {&L.ly_skip1, 0, PREFIX##_MSF_MsgLayout}, {&L.ly_nothing, 0, PREFIX##_MSF_MsgLayout},                \
        {&L.gl_skip12, 0, PREFIX##_MSF_MsgGetLetterNum}, {&L.gl_skip5, 0, PREFIX##_MSF_MsgGetLetterNum},     \
        {&L.gl_skip4, 0, PREFIX##_MSF_MsgGetLetterNum}, {&L.gl_insert, 0, PREFIX##_MSF_MsgGetLetterNum},     \
        {&L.gl_count_off, 0, PREFIX##_MSF_MsgGetLetterNum},                                                  \
        {&L.gl_count_on, 0, PREFIX##_MSF_MsgGetLetterNum}, {&L.gl_skip2, 0, PREFIX##_MSF_MsgGetLetterNum},   \
        {&L.gl_skip1, 0, PREFIX##_MSF_MsgGetLetterNum}, {&L.gl_nothing, 0, PREFIX##_MSF_MsgGetLetterNum},    \
    }

// The layout of a module whose text engine starts at the given function
// offsets (OFF_UNKNOWN where not known); the labels follow from them.
// Data rows are given directly.
struct MsfTextOffsets {
    u32 get_context, find_text, copy_letter, measure_letter, glyph_width, is_break_char, word_over,
        next_line, layout, get_size_max, get_letter_num, interpret, insert_text, reset_text;
    u32 windows, wo_table, ly_table, gl_table, sb_break_var, db_break_var, as_to_sj, num_format,
        num_buffer, in_table, page_buffer, page_buffer_end, close_seq, key_word;
};
constexpr MsfTextLayout msf_text_layout(const char* module, const u32* base, const MsfTextOffsets& o) {
    return MsfTextLayout{
        {module, base},
        {"MSF_MsgGetContext", o.get_context},
        {"MSF_MsgFindText", o.find_text},
        {"MSF_MsgCopyLetter", o.copy_letter},
        {"MSF_MsgMeasureLetter", o.measure_letter},
        {"MSF_MsgGlyphWidth", o.glyph_width},
        {"MSF_MsgIsBreakChar", o.is_break_char},
        {"MSF_MsgWordOver", o.word_over},
        {"MSF_MsgNextLine", o.next_line},
        {"MSF_MsgLayout", o.layout},
        {"MSF_MsgGetSizeMax", o.get_size_max},
        {"MSF_MsgGetLetterNum", o.get_letter_num},
        {"MSF_MsgInterpret", o.interpret},
        {"MSF_MsgInsertText", o.insert_text},
        {"MSF_MsgResetText", o.reset_text},
        msf_label("MSF_MsgInterpret+0x1e8", o.interpret, 0x1E8),
        msf_label("MSF_MsgInterpret+0x224", o.interpret, 0x224),
        msf_label("MSF_MsgInterpret+0x254", o.interpret, 0x254),
        msf_label("MSF_MsgInterpret+0x2d8", o.interpret, 0x2D8),
        msf_label("MSF_MsgInterpret+0x318", o.interpret, 0x318),
        msf_label("MSF_MsgInterpret+0x364", o.interpret, 0x364),
        msf_label("MSF_MsgInterpret+0x3d8", o.interpret, 0x3D8),
        msf_label("MSF_MsgInterpret+0x410", o.interpret, 0x410),
        msf_label("MSF_MsgInterpret+0x4cc", o.interpret, 0x4CC),
        msf_label("MSF_MsgInterpret+0x528", o.interpret, 0x528),
        msf_label("MSF_MsgInterpret+0x76c", o.interpret, 0x76C),
        msf_label("MSF_MsgInterpret+0x8a4", o.interpret, 0x8A4),
        msf_label("MSF_MsgInterpret+0xa14", o.interpret, 0xA14),
        msf_label("MSF_MsgInterpret+0xa60", o.interpret, 0xA60),
        msf_label("MSF_MsgInterpret+0xa8c", o.interpret, 0xA8C),
        msf_label("MSF_MsgInterpret+0xaec", o.interpret, 0xAEC),
        msf_label("MSF_MsgInterpret+0xb14", o.interpret, 0xB14),
        msf_label("MSF_MsgInterpret+0xbe0", o.interpret, 0xBE0),
        msf_label("MSF_MsgInterpret+0xc30", o.interpret, 0xC30),
        msf_label("MSF_MsgInterpret+0xc5c", o.interpret, 0xC5C),
        msf_label("MSF_MsgWordOver+0x88", o.word_over, 0x88),
        msf_label("MSF_MsgWordOver+0x90", o.word_over, 0x90),
        msf_label("MSF_MsgWordOver+0x98", o.word_over, 0x98),
        msf_label("MSF_MsgWordOver+0xa0", o.word_over, 0xA0),
        msf_label("MSF_MsgWordOver+0x1ac", o.word_over, 0x1AC),
        msf_label("MSF_MsgWordOver+0x1b4", o.word_over, 0x1B4),
        msf_label("MSF_MsgWordOver+0x240", o.word_over, 0x240),
        msf_label("MSF_MsgWordOver+0x25c", o.word_over, 0x25C),
        msf_label("MSF_MsgLayout+0xac", o.layout, 0xAC),
        msf_label("MSF_MsgLayout+0xb4", o.layout, 0xB4),
        msf_label("MSF_MsgLayout+0xbc", o.layout, 0xBC),
        msf_label("MSF_MsgLayout+0xc4", o.layout, 0xC4),
        msf_label("MSF_MsgLayout+0x30c", o.layout, 0x30C),
        msf_label("MSF_MsgLayout+0x31c", o.layout, 0x31C),
        msf_label("MSF_MsgLayout+0x320", o.layout, 0x320),
        msf_label("MSF_MsgLayout+0x32c", o.layout, 0x32C),
        msf_label("MSF_MsgLayout+0x348", o.layout, 0x348),
        msf_label("MSF_MsgLayout+0x350", o.layout, 0x350),
        msf_label("MSF_MsgLayout+0x358", o.layout, 0x358),
        msf_label("MSF_MsgLayout+0x4e8", o.layout, 0x4E8),
        msf_label("MSF_MsgGetLetterNum+0x78", o.get_letter_num, 0x78),
        msf_label("MSF_MsgGetLetterNum+0x80", o.get_letter_num, 0x80),
        msf_label("MSF_MsgGetLetterNum+0x88", o.get_letter_num, 0x88),
        msf_label("MSF_MsgGetLetterNum+0x90", o.get_letter_num, 0x90),
        msf_label("MSF_MsgGetLetterNum+0x15c", o.get_letter_num, 0x15C),
        msf_label("MSF_MsgGetLetterNum+0x164", o.get_letter_num, 0x164),
        msf_label("MSF_MsgGetLetterNum+0x16c", o.get_letter_num, 0x16C),
        msf_label("MSF_MsgGetLetterNum+0x174", o.get_letter_num, 0x174),
        msf_label("MSF_MsgGetLetterNum+0x1a4", o.get_letter_num, 0x1A4),
        {"MSF message windows", o.windows},
        {"MSF_MsgWordOver code table", o.wo_table},
        {"MSF_MsgLayout code table", o.ly_table},
        {"MSF_MsgGetLetterNum code table", o.gl_table},
        {"MSF single-byte break list", o.sb_break_var},
        {"MSF double-byte break list", o.db_break_var},
        {"MSF double-byte code table", o.as_to_sj},
        {"MSF number format", o.num_format},
        {"MSF number buffer", o.num_buffer},
        {"MSF_MsgInterpret code table", o.in_table},
        {"MSF page buffer", o.page_buffer},
        {"MSF page buffer end", o.page_buffer_end},
        {"MSF closing sequence", o.close_seq},
        {"MSF map key word", o.key_word},
    };
}

// The images' layouts (every offset still unknown).
extern const MsfTextLayout fmap_msf_text, tmap_msf_text, bmap_msf_text;
