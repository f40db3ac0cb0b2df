// The steps of the placement editor task's modes 1 to 55. Each runs the
// work of its mode for this frame over the task's work record `work` and
// says how the frame goes on; `self` is haichitask's own address, the
// caller of everything a step calls.
#pragma once
#include "game/haichi/editor/haichi_funcs.h"

enum class HaichiStep {
    finish,      // the frame goes on to the marker drawing
    return_now,  // the frame ends at once, without the marker drawing
    go_on,       // the step wrote a new mode whose step runs in this frame too
    left,        // a table word named no label: the jump went elsewhere, the body returns at once
};
using HaichiModeFn = HaichiStep (*)(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);

// The body's computed jump (editor_task.cpp), for the state table and the
// steps' inner tables alike: the label whose address the table word `word`
// is runs as if jumped to, and its step is the result. Any other word goes
// to `jump`, whose fatal stop names the address.
HaichiStep haichi_jump(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u32 word);
// The word at index i of the inner table at row `table`.
inline u32 haichi_table_word(EeCtx* c, const HaichiLayout& L, const Off& table, u32 i) {
    return jump_word(c, L.at(c, table), i);
}

// The label (1 to 117, haichitask_labels) at which each state 1 to 55
// begins, by state - 1: the word the image's state table holds for the
// state is that label's address. States 51 and 52 share one step and its
// label. The other labels are the choices of the steps' inner tables.
inline constexpr u8 haichi_state_labels[55] = {
    1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13, 14, 19, 20, 21, 22, 40, 41, 49, 50, 10, 9,  51, 52, 53, 62, 63, 64,
    65, 66, 67, 68, 69, 70, 71, 72, 75, 74, 73, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 97, 97, 98, 99, 100,
};

// Mode 1, the start-up (editor_task.cpp).
HaichiStep haichi_mode_1(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// The map load steps (map_load.cpp).
HaichiStep haichi_mode_2(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_3(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_4(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_5(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// The placement menu (placement_menu.cpp).
HaichiStep haichi_mode_6(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_7(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// The entry camera view (entry_view.cpp).
HaichiStep haichi_mode_8(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_22(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// The marker walk and the placement entry (marker_walk.cpp).
HaichiStep haichi_mode_21(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_9(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_10(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// The entry edit page (entry_edit.cpp).
HaichiStep haichi_mode_11(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_12(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_13(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_14(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_15(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_16(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// Choices of mode 12's inner table: the page made inactive and mode `next`
// written (labels 15 to 17), each going on into the page's Cross (label 18:
// on Cross the page made inactive and mode 8), which also takes the rows
// without an action and the rows outside the table.
HaichiStep haichi_page_choice(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u8 next);
HaichiStep haichi_page_cross(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// Choices of mode 16's inner table: write-back wb (1 the character to 13
// the switch, the order of the page's write-back kinds) of the current
// row's value panel, the panel closed (labels 23, 28 to 39); and of the
// character write's table of kind defaults: kind default d (0 none, 1 no
// second label, 2 the reference centre) on the selected entry, the panel
// closed (labels 24 to 27), which the character write reaches through its
// own inner table by the character's kind.
HaichiStep haichi_entry_write(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u8 wb);
HaichiStep haichi_entry_kind_default(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u8 d);
// The map environment page (environment_page.cpp).
HaichiStep haichi_mode_23(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_24(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_25(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_26(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_27(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_28(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_29(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_30(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_31(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_32(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_33(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_34(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_35(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// Choices of mode 25's inner table: the rows stored into the current map's
// record, then the table to its text file and back, the page closed and
// loaded again (label 58); the current map's record deleted first (label 59).
// The value entries, the light filters and the other lines (labels 54 to 57,
// 60, 61) write their mode and end the frame.
HaichiStep haichi_env_store(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_env_rewrite(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_env_delete(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// The entry command menu (entry_commands.cpp).
HaichiStep haichi_mode_17(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_18(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// Command cmd (1 view to 7 insert) of the menu on the selected entry: the
// choices of mode 18's inner table (labels 42 to 48).
HaichiStep haichi_entry_command(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, s32 cmd);
// The editor top menu (top_menu.cpp).
HaichiStep haichi_mode_19(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_20(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// The light-filter list and the filter file save (lfilter_list.cpp).
HaichiStep haichi_mode_44(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_45(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_51(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_52(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// The light-filter placement with markers (lfilter_place.cpp).
HaichiStep haichi_mode_46(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_47(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// The light-filter parameter pages and byte entry (lfilter_params.cpp).
HaichiStep haichi_mode_48(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_49(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_50(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_53(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_54(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_55(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// Choices of modes 50's and 55's inner tables: the byte entry of page row
// r of the placed filter's page (labels 87 to 96) or the screen filter's
// (labels 101 to 117); a row outside the page stores no byte.
HaichiStep haichi_lfilter_placed_entry(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, s16 r);
HaichiStep haichi_lfilter_screen_entry(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, s16 r);
// The placement file save choice (save_choice.cpp).
HaichiStep haichi_mode_36(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_39(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_40(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_37(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_38(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_41(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
// The map choice and the map change (map_choice.cpp).
HaichiStep haichi_mode_42(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_43(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
