// The message windows' setters: the text list, the owner's callbacks, the
// position and placement, colour, speed, priority, camera, option bits,
// fade times and the trigger masks. One body per function over each map
// module's layout.
#pragma once
#include "game/fmap/messages/msf_text.h"

// The bodies, over one image's layout.
void MSF_MsgAdd_body(EeCtx* c, const MsfLayout& L);
// The window record holds separate u32 slots for the insert, select, sound and pak callbacks, at
// +28, +32, +36 and +40.
void MSF_MsgSetInsertCallBack_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetSelectCallBack_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetSoundCallBack_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetPakCallBack_body(EeCtx* c, const MsfLayout& L);
// The frame and the three cursors each have their own animation callback slot, 0 meaning none. The
// frame's is +4 in its slot (520 + 4 = 524 in the window), while a cursor's is +12 (556 + 12 = 568
// for the page cursor), so the frame's offset can't be reused for a cursor.
void MSF_MsgSetAnimCallBack_Wnd_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetAnimCallBack_Pgcur_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetAnimCallBack_Edcur_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetAnimCallBack_Slcur_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetPosition_body(EeCtx* c, const MsfLayout& L);
// The offset is the margin between the frame's corner and the text area: MSF_MsgStart_body adds it
// twice to the size and once to the position.
void MSF_MsgSetOffset_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetRegion_body(EeCtx* c, const MsfLayout& L);
// With a flag word of 0, MSF_MsgStart_body leaves the text area where it is. Otherwise it
// overwrites areaX and areaY, unless the frame is already open.
void MSF_MsgSetRegionFlag_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetColor_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetSpkColor_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetSpaceSize_body(EeCtx* c, const MsfLayout& L);
// The record has two speeds: a full MSF_MsgResetText_body copies baseSpeed over speed, while the
// reset for a new page keeps the current speed.
void MSF_MsgSetSpeed_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetPriority_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgSetCamera_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgGetCamera_body(EeCtx* c, const MsfLayout& L);
// The top option bit matters at the start of a message: with it set, MSF_MsgStart_body doesn't
// show the frame's form and takes the size from the measured text, not from areaW and areaH.
void MSF_MsgSetFlag_body(EeCtx* c, const MsfLayout& L);
// The fade-in time reaches letterFade through the full reset, so a change to fadeIn alone isn't
// picked up by a mere page reset.
void MSF_MsgSetFade_body(EeCtx* c, const MsfLayout& L);
// The trig array has nine u32 entries from +484, and they end exactly where the frame slot begins
// (484 + 36 = 520), so an index above 8 would hit the frame.
void MSF_MsgTriggerAssign_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgGetTrigger_body(EeCtx* c, const MsfLayout& L);
// MSF_MsgTask_body zeroes the trigger word of each window in use at the end of its pass, so bits
// raised between passes last for one pass.
void MSF_MsgTriggerOn_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgTriggerAutoOn_body(EeCtx* c, const MsfLayout& L);

// The function and label rows of one image's copy: each body over the layout L.
template <const MsfLayout& L>
constexpr LayoutFunc msf_settings_funcs[] = {
    {&L.add, SIZE_UNKNOWN, layout_entry<L, MSF_MsgAdd_body>},
    {&L.set_insert_cb, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetInsertCallBack_body>},
    {&L.set_select_cb, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetSelectCallBack_body>},
    {&L.set_sound_cb, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetSoundCallBack_body>},
    {&L.set_pak_cb, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetPakCallBack_body>},
    {&L.set_anim_cb_wnd, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetAnimCallBack_Wnd_body>},
    {&L.set_anim_cb_pgcur, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetAnimCallBack_Pgcur_body>},
    {&L.set_anim_cb_edcur, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetAnimCallBack_Edcur_body>},
    {&L.set_anim_cb_slcur, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetAnimCallBack_Slcur_body>},
    {&L.set_position, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetPosition_body>},
    {&L.set_offset, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetOffset_body>},
    {&L.set_region, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetRegion_body>},
    {&L.set_region_flag, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetRegionFlag_body>},
    {&L.set_color, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetColor_body>},
    {&L.set_spk_color, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetSpkColor_body>},
    {&L.set_space_size, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetSpaceSize_body>},
    {&L.set_speed, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetSpeed_body>},
    {&L.set_priority, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetPriority_body>},
    {&L.set_camera, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetCamera_body>},
    {&L.get_camera, SIZE_UNKNOWN, layout_entry<L, MSF_MsgGetCamera_body>},
    {&L.set_flag, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetFlag_body>},
    {&L.set_fade, SIZE_UNKNOWN, layout_entry<L, MSF_MsgSetFade_body>},
    {&L.trigger_assign, SIZE_UNKNOWN, layout_entry<L, MSF_MsgTriggerAssign_body>},
    {&L.get_trigger, SIZE_UNKNOWN, layout_entry<L, MSF_MsgGetTrigger_body>},
    {&L.trigger_on, SIZE_UNKNOWN, layout_entry<L, MSF_MsgTriggerOn_body>},
    {&L.trigger_auto_on, SIZE_UNKNOWN, layout_entry<L, MSF_MsgTriggerAutoOn_body>},
};
