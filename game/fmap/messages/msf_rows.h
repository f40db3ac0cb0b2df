// The message windows' rows in an image that carries them (the field, town
// and third map images): every function, label, global and table of their
// code, each named once and grouped by the file whose code owns it, and the
// layout every one of their bodies reads. An image's table
// (game/<module>/<module>_offsets.h) gives the offsets it knows.
#pragma once
#include "game/fmap/map_images.h"
#include "game/guest.h"

// The text engine.
struct MsfTextRows {
    Off get_context{"MSF_MsgGetContext"};
    Off find_text{"MSF_MsgFindText"};
    Off copy_letter{"MSF_MsgCopyLetter"};
    Off measure_letter{"MSF_MsgMeasureLetter"};
    Off glyph_width{"MSF_MsgGlyphWidth"};
    Off is_break_char{"MSF_MsgIsBreakChar"};
    Off word_over{"MSF_MsgWordOver"};
    Off next_line{"MSF_MsgNextLine"};
    Off layout{"MSF_MsgLayout"};
    Off get_size_max{"MSF_MsgGetSizeMax"};
    Off get_letter_num{"MSF_MsgGetLetterNum"};
    Off interpret{"MSF_MsgInterpret"};
    Off insert_text{"MSF_MsgInsertText"};
    Off in_end{"MSF_MsgInterpret+0x1e8"};
    Off in_newline{"MSF_MsgInterpret+0x224"};
    Off in_page{"MSF_MsgInterpret+0x254"};
    Off in_open{"MSF_MsgInterpret+0x2d8"};
    Off in_close{"MSF_MsgInterpret+0x318"};
    Off in_speed{"MSF_MsgInterpret+0x364"};
    Off in_speed_back{"MSF_MsgInterpret+0x3d8"};
    Off in_wait{"MSF_MsgInterpret+0x410"};
    Off in_insert{"MSF_MsgInterpret+0x4cc"};
    Off in_item{"MSF_MsgInterpret+0x528"};
    Off in_choice{"MSF_MsgInterpret+0x76c"};
    Off in_name{"MSF_MsgInterpret+0x8a4"};
    Off in_fade{"MSF_MsgInterpret+0xa14"};
    Off in_fade_back{"MSF_MsgInterpret+0xa60"};
    Off in_fade_out{"MSF_MsgInterpret+0xa8c"};
    Off in_fade_clear{"MSF_MsgInterpret+0xaec"};
    Off in_sound{"MSF_MsgInterpret+0xb14"};
    Off in_sound_wait{"MSF_MsgInterpret+0xbe0"};
    Off in_lip{"MSF_MsgInterpret+0xc30"};
    Off in_nothing{"MSF_MsgInterpret+0xc5c"};
    Off wo_skip12{"MSF_MsgWordOver+0x88"};
    Off wo_skip5{"MSF_MsgWordOver+0x90"};
    Off wo_skip4{"MSF_MsgWordOver+0x98"};
    Off wo_insert{"MSF_MsgWordOver+0xa0"};
    Off wo_skip2{"MSF_MsgWordOver+0x1ac"};
    Off wo_skip1{"MSF_MsgWordOver+0x1b4"};
    Off wo_nothing{"MSF_MsgWordOver+0x240"};
    Off wo_result0{"MSF_MsgWordOver+0x25c"};
    Off ly_skip12{"MSF_MsgLayout+0xac"};
    Off ly_skip5{"MSF_MsgLayout+0xb4"};
    Off ly_skip4{"MSF_MsgLayout+0xbc"};
    Off ly_insert{"MSF_MsgLayout+0xc4"};
    Off ly_choice{"MSF_MsgLayout+0x30c"};
    Off ly_newline{"MSF_MsgLayout+0x31c"};
    Off ly_newline_cols{"MSF_MsgLayout+0x320"};
    Off ly_name{"MSF_MsgLayout+0x32c"};
    Off ly_name_off{"MSF_MsgLayout+0x348"};
    Off ly_skip2{"MSF_MsgLayout+0x350"};
    Off ly_skip1{"MSF_MsgLayout+0x358"};
    Off ly_nothing{"MSF_MsgLayout+0x4e8"};
    Off gl_skip12{"MSF_MsgGetLetterNum+0x78"};
    Off gl_skip5{"MSF_MsgGetLetterNum+0x80"};
    Off gl_skip4{"MSF_MsgGetLetterNum+0x88"};
    Off gl_insert{"MSF_MsgGetLetterNum+0x90"};
    Off gl_count_off{"MSF_MsgGetLetterNum+0x15c"};
    Off gl_count_on{"MSF_MsgGetLetterNum+0x164"};
    Off gl_skip2{"MSF_MsgGetLetterNum+0x16c"};
    Off gl_skip1{"MSF_MsgGetLetterNum+0x174"};
    Off gl_nothing{"MSF_MsgGetLetterNum+0x1a4"};
    Off windows{"MSF message windows"};  // MSF_MsgWnd[2]
    Off wo_table{"MSF_MsgWordOver code table"};  // 21 label words, codes 0xEA-0xFE
    Off ly_table{"MSF_MsgLayout code table"};  // 21 label words, codes 0xEA-0xFE
    Off gl_table{"MSF_MsgGetLetterNum code table"};  // 19 label words, codes 0xEA-0xFC
    Off sb_break_var{"MSF single-byte break list"};  // u32: address of the single-byte break letters (0-ended)
    Off db_break_var{"MSF double-byte break list"};  // u32: address of the double-byte break pairs (0 first byte ends)
    Off as_to_sj{"MSF double-byte code table"};  // u16[160]: double-byte code per single-byte letter index
    Off num_format{"MSF number format"};  // the number format of insertions
    Off num_buffer{"MSF number buffer"};  // receives an inserted number while measuring
    Off in_table{"MSF_MsgInterpret code table"};  // 23 label words, codes 0xE9-0xFF
    Off page_buffer{"MSF page buffer"};  // the interpreter's output, printed as it stands
    Off page_buffer_end{"MSF page buffer end"};  // the first byte after it
    Off close_seq{"MSF closing sequence"};  // the closing printer sequence, 5 characters and a zero
    Off key_word{"MSF map key word"};  // u16: the map's held keys
};
// The window records.
struct MsfWindowRows {
    Off msf_init{"MSF_Init"};
    Off msf_exit{"MSF_Exit"};
    Off create{"MSF_MsgCreate"};
    Off destroy{"MSF_MsgDestroy"};
    Off msg_on{"MSF_MsgOn"};
    Off msg_off{"MSF_MsgOff"};
    Off req_off{"MSF_MsgReqOff"};
    Off get_status{"MSF_MsgGetStatus"};
    Off ge_busy{"MSF_MsgGeBusy"};
    Off get_wnd_status{"MSF_MsgGetWndStatus"};
    Off task_word{"MSF module record"};  // the module record: +0 the task record, +4 a word cleared at start
    Off table_var{"MSF window table variable"};  // u32: the window table's address
    Off def_str1{"MSF default string 1"};
    Off def_str2{"MSF default string 2"};
    Off def_str3{"MSF default string 3"};
    Off frame_table0{"MSF frame items of window 0"};
    Off frame_table1{"MSF frame items of window 1"};
    Off frame_elems0{"MSF frame elements of window 0"};
    Off frame_elems1{"MSF frame elements of window 1"};
    Off select_table0{"MSF select items of window 0"};
    Off select_table1{"MSF select items of window 1"};
    Off select_elems0{"MSF select elements of window 0"};
    Off select_elems1{"MSF select elements of window 1"};
};
// The setters.
struct MsfSettingsRows {
    Off add{"MSF_MsgAdd"};
    Off set_insert_cb{"MSF_MsgSetInsertCallBack"};
    Off set_select_cb{"MSF_MsgSetSelectCallBack"};
    Off set_sound_cb{"MSF_MsgSetSoundCallBack"};
    Off set_pak_cb{"MSF_MsgSetPakCallBack"};
    Off set_anim_cb_wnd{"MSF_MsgSetAnimCallBack_Wnd"};
    Off set_anim_cb_pgcur{"MSF_MsgSetAnimCallBack_Pgcur"};
    Off set_anim_cb_edcur{"MSF_MsgSetAnimCallBack_Edcur"};
    Off set_anim_cb_slcur{"MSF_MsgSetAnimCallBack_Slcur"};
    Off set_position{"MSF_MsgSetPosition"};
    Off set_offset{"MSF_MsgSetOffset"};
    Off set_region{"MSF_MsgSetRegion"};
    Off set_region_flag{"MSF_MsgSetRegionFlag"};
    Off set_color{"MSF_MsgSetColor"};
    Off set_spk_color{"MSF_MsgSetSpkColor"};
    Off set_space_size{"MSF_MsgSetSpaceSize"};
    Off set_speed{"MSF_MsgSetSpeed"};
    Off set_priority{"MSF_MsgSetPriority"};
    Off set_camera{"MSF_MsgSetCamera"};
    Off get_camera{"MSF_MsgGetCamera"};
    Off set_flag{"MSF_MsgSetFlag"};
    Off set_fade{"MSF_MsgSetFade"};
    Off trigger_assign{"MSF_MsgTriggerAssign"};
    Off get_trigger{"MSF_MsgGetTrigger"};
    Off trigger_on{"MSF_MsgTriggerOn"};
    Off trigger_auto_on{"MSF_MsgTriggerAutoOn"};
    Off def_trig{"MSF default trigger table"};  // u32[9]: the default trigger masks
    Off def_color{"MSF default colour"};  // 4 bytes R, G, B, A: the colour answered without a window
};
// The message task.
struct MsfTaskRows {
    Off msg_task{"MSF_MsgTask"};
    Off msg_start{"MSF_MsgStart"};
    Off reset_text{"MSF_MsgResetText"};
};
// The frame and input steps.
struct MsfFrameRows {
    Off wnd_step{"MSF_MsgWndStep"};
    Off anim_default_wnd{"MSF_MsgAnimDefault_Wnd"};
    Off input{"MSF_MsgInput"};
    Off fade_out_start{"MSF_MsgFadeOutStart"};
    Off key_a{"MSF key word A"};  // u16: keys tested for skip, page, close and confirm
    Off key_b{"MSF key word B"};  // u16: keys tested for the choice movement
    Off sound_var{"MSF sound call word"};  // u32: the address the module calls to start a sound
};
// The drawing.
struct MsfDrawRows {
    Off msg_draw{"MSF_MsgDraw"};
    Off anim_pgcur{"MSF_MsgAnimDefault_Pgcur"};
    Off anim_edcur{"MSF_MsgAnimDefault_Edcur"};
    Off anim_slcur{"MSF_MsgAnimDefault_Slcur"};
};
// The form layer.
struct MsfFormRows {
    Off setup_form{"MSF_SetupForm"};
    Off update_form{"MSF_UpdateForm"};
    Off remove_form{"MSF_RemoveForm"};
    Off attr_form{"MSM_AttrForm"};
    Off setup_col_wnd{"MSF_Setup2DColWnd"};
    Off setup_grd_wnd{"MSF_Setup2DGrdWnd"};
    Off setup_sprite{"MSF_Setup2DSprite"};
    Off setup_2d{"MSF_Setup2D"};
    Off update_2d{"MSF_Update2D"};
    Off remove_2d{"MSF_Remove2D"};
    Off sprite_colors{"MSF default sprite colours"};  // four colours: the default vertex colours of a sprite
};
struct MsfRows : MsfTextRows, MsfWindowRows, MsfSettingsRows, MsfTaskRows, MsfFrameRows, MsfDrawRows, MsfFormRows {};

// What the message windows' bodies read: the module and the rows.
struct MsfLayout : DllLayout, MsfRows {};

extern MsfLayout fmap_msf;
extern MsfLayout sento_msf, sub_msf, tmap_msf;
extern const MsfLayout bmap_msf, haichi_msf, stest_msf;
