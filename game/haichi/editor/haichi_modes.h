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
};
using HaichiModeFn = HaichiStep (*)(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);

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
// The entry command menu (entry_commands.cpp).
HaichiStep haichi_mode_17(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
HaichiStep haichi_mode_18(EeCtx* c, const HaichiLayout& L, u32 self, u32 work);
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
