// The message windows' setters: the text list, the owner's callbacks, the
// position and placement, colour, speed, priority, camera, option bits,
// fade times and the trigger masks. One body per function over each map
// module's layout.
#pragma once
#include "game/fmap/messages/msf_text.h"

struct MsfSettingsLayout : DllLayout {
    // functions
    Off add, set_insert_cb, set_select_cb, set_sound_cb, set_pak_cb, set_anim_cb_wnd, set_anim_cb_pgcur,
        set_anim_cb_edcur, set_anim_cb_slcur, set_position, set_offset, set_region, set_region_flag,
        set_color, set_spk_color, set_space_size, set_speed, set_priority, set_camera, get_camera, set_flag,
        set_fade, trigger_assign, get_trigger, trigger_on, trigger_auto_on;
    // called in the module (built with their own topics)
    Off get_context, update_form;
    // module data
    Off def_trig;   // u32[9]: the default trigger masks
    Off def_color;  // 4 bytes R, G, B, A: the colour answered without a window
};

struct MsfSettingsOffsets {
    u32 add, set_insert_cb, set_select_cb, set_sound_cb, set_pak_cb, set_anim_cb_wnd, set_anim_cb_pgcur,
        set_anim_cb_edcur, set_anim_cb_slcur, set_position, set_offset, set_region, set_region_flag,
        set_color, set_spk_color, set_space_size, set_speed, set_priority, set_camera, get_camera, set_flag,
        set_fade, trigger_assign, get_trigger, trigger_on, trigger_auto_on;
    u32 get_context, update_form, def_trig, def_color;
};
constexpr MsfSettingsLayout msf_settings_layout(const char* module, const u32* base, const MsfSettingsOffsets& o) {
    return MsfSettingsLayout{{module, base},
                             {"MSF_MsgAdd", o.add},
                             {"MSF_MsgSetInsertCallBack", o.set_insert_cb},
                             {"MSF_MsgSetSelectCallBack", o.set_select_cb},
                             {"MSF_MsgSetSoundCallBack", o.set_sound_cb},
                             {"MSF_MsgSetPakCallBack", o.set_pak_cb},
                             {"MSF_MsgSetAnimCallBack_Wnd", o.set_anim_cb_wnd},
                             {"MSF_MsgSetAnimCallBack_Pgcur", o.set_anim_cb_pgcur},
                             {"MSF_MsgSetAnimCallBack_Edcur", o.set_anim_cb_edcur},
                             {"MSF_MsgSetAnimCallBack_Slcur", o.set_anim_cb_slcur},
                             {"MSF_MsgSetPosition", o.set_position},
                             {"MSF_MsgSetOffset", o.set_offset},
                             {"MSF_MsgSetRegion", o.set_region},
                             {"MSF_MsgSetRegionFlag", o.set_region_flag},
                             {"MSF_MsgSetColor", o.set_color},
                             {"MSF_MsgSetSpkColor", o.set_spk_color},
                             {"MSF_MsgSetSpaceSize", o.set_space_size},
                             {"MSF_MsgSetSpeed", o.set_speed},
                             {"MSF_MsgSetPriority", o.set_priority},
                             {"MSF_MsgSetCamera", o.set_camera},
                             {"MSF_MsgGetCamera", o.get_camera},
                             {"MSF_MsgSetFlag", o.set_flag},
                             {"MSF_MsgSetFade", o.set_fade},
                             {"MSF_MsgTriggerAssign", o.trigger_assign},
                             {"MSF_MsgGetTrigger", o.get_trigger},
                             {"MSF_MsgTriggerOn", o.trigger_on},
                             {"MSF_MsgTriggerAutoOn", o.trigger_auto_on},
                             {"MSF_MsgGetContext", o.get_context},
                             {"MSF_UpdateForm", o.update_form},
                             {"MSF default trigger table", o.def_trig},
                             {"MSF default colour", o.def_color}};
}

#define MSF_SETTINGS_FUNCS(X)                                                                                  \
    X(MSF_MsgAdd, add) X(MSF_MsgSetInsertCallBack, set_insert_cb) X(MSF_MsgSetSelectCallBack, set_select_cb) \
    X(MSF_MsgSetSoundCallBack, set_sound_cb) X(MSF_MsgSetPakCallBack, set_pak_cb)                            \
    X(MSF_MsgSetAnimCallBack_Wnd, set_anim_cb_wnd) X(MSF_MsgSetAnimCallBack_Pgcur, set_anim_cb_pgcur)        \
    X(MSF_MsgSetAnimCallBack_Edcur, set_anim_cb_edcur) X(MSF_MsgSetAnimCallBack_Slcur, set_anim_cb_slcur)    \
    X(MSF_MsgSetPosition, set_position) X(MSF_MsgSetOffset, set_offset) X(MSF_MsgSetRegion, set_region)      \
    X(MSF_MsgSetRegionFlag, set_region_flag) X(MSF_MsgSetColor, set_color)                                   \
    X(MSF_MsgSetSpkColor, set_spk_color) X(MSF_MsgSetSpaceSize, set_space_size)                              \
    X(MSF_MsgSetSpeed, set_speed) X(MSF_MsgSetPriority, set_priority) X(MSF_MsgSetCamera, set_camera)        \
    X(MSF_MsgGetCamera, get_camera) X(MSF_MsgSetFlag, set_flag) X(MSF_MsgSetFade, set_fade)                  \
    X(MSF_MsgTriggerAssign, trigger_assign) X(MSF_MsgGetTrigger, get_trigger)                                \
    X(MSF_MsgTriggerOn, trigger_on) X(MSF_MsgTriggerAutoOn, trigger_auto_on)

#define MSF_SETTINGS_DECL(NAME, FIELD) void NAME##_body(EeCtx* c, const MsfSettingsLayout& L);
MSF_SETTINGS_FUNCS(MSF_SETTINGS_DECL)
#undef MSF_SETTINGS_DECL

// The function table rows of one module's setters: an entry point per
// function that runs its body over that module's layout.
constexpr int MSF_SETTINGS_ROW_COUNT = 26;
template <const MsfSettingsLayout& L>
struct MsfSettingsRows {
#define MSF_SETTINGS_ROW(NAME, FIELD) {&L.FIELD, SIZE_UNKNOWN, [](EeCtx* c) { NAME##_body(c, L); }},
    static constexpr LayoutFunc rows[MSF_SETTINGS_ROW_COUNT] = {MSF_SETTINGS_FUNCS(MSF_SETTINGS_ROW)};
#undef MSF_SETTINGS_ROW
};

extern const MsfSettingsLayout fmap_msf_settings, tmap_msf_settings, bmap_msf_settings;
