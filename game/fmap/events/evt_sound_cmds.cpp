// The sound and ADX commands of the map events: sounds started, stopped and
// set in volume, faded in and out by tasks of their own, ADX data read
// ahead and released, and waits for a sound's end or for the ADX reads.
// Sounds the script starts by table index are kept in the event sound
// table, whose index the script owns.
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_dispatch.h"
#include "game/fmap/events/event_records.h"
#include "game/main/core/glb_data.h"

namespace {
using EL = EventLayout;

constexpr s32 SOUND_STOPPED = 4;  // SNDDRV_GetStat of a sound no longer playing
constexpr s32 FAMILY_ADX_SE = 1;  // SNDDRVN_GetPlayFml of an ADX sound effect

constexpr EvtSimple sound_cmds[] = {
    // Command 27: waits for the sound's end unless it has ended.
    {.label = &EL::EVENT_funcM_b4c,
     .check = {ev_addr(addr_of::SNDDRV_GetStat), {{EA_U16, 0}}, EC_SKIP_IF_EQ, SOUND_STOPPED},
     .task = &EL::EVENT_WaitSoundEndTask,
     .command = 27,
     .work = {{EA_S32, 0}}},
    {.label = &EL::EVENT_funcM_b2c, .service = ev_addr(addr_of::SNDDRV_StopSound), .args = {{EA_U16, 0}}},
    {.label = &EL::EVENT_funcM_bf8,
     .service = ev_main(&DllMainCalls::SNDDRV_SetVolume),
     .args = {{EA_U16, 1}, {EA_S32, 2}}},
    {.label = &EL::EVENT_funcM_a98, .service = ev_main(&DllMainCalls::SNDDRV_ReadAdxData), .args = {{EA_U16, 0}}},
    // Waits for the queued ADX reads unless they are done.
    {.label = &EL::EVENT_funcM_ab8,
     .check = {ev_main(&DllMainCalls::SNDDRV_ReadAdxDataEndChk), {}, EC_SKIP_IF_NE, 0},
     .task = &EL::EVENT_WaitAdxReadTask},
    {.label = &EL::EVENT_funcM_bd8, .service = ev_main(&DllMainCalls::SNDDRV_DelAdxData), .args = {{EA_U16, 0}}},
    {.label = &EL::EVENT_funcM_bbc, .service = ev_main(&DllMainCalls::SNDDRV_DelAdxData_All)},
};

// Command 23: the sound (the default one for a negative number) into the
// table entry and started; at its volume at once, or from 0 up to it over
// the fade frames by the fade-in task, which takes no wait slot.
void EVENT_SoundStart_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_870);
    s32 index = evt_s32(c, k, 0), sound = evt_s32(c, k, 1), volume = evt_s32(c, k, 2), frames = evt_s32(c, k, 3);
    event_debug_print(c, L, self, {(u32)index, (u32)sound, (u32)volume, (u32)frames});
    GlbMapSound.set(c, (u32)index, sound < 0 ? ld<s32>(c, L.at(c, L.EVENT_DefaultSound)) : sound);
    u32 started = (u32)GlbMapSound.get(c, (u32)index);
    call(c, self, addr_of::SNDDRV_StartSound, (u16)started);
    if (frames == 0) return call(c, self, dll_main_calls.SNDDRV_SetVolume, (u16)started, volume);
    call(c, self, dll_main_calls.SNDDRV_SetVolume, (u16)started, 0);
    event_task(c, L, self, L.EVENT_SoundFadeInTask, {23, 0, started, (u32)volume, (u32)frames, 0});
}

// Command 24: the table entry's sound stopped at once, or faded out from
// its present volume over the frames by the fade-out task (no wait slot).
void EVENT_SoundStop_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_948);
    s32 index = evt_s32(c, k, 0), frames = evt_s32(c, k, 1);
    event_debug_print(c, L, self, {(u32)index, (u32)frames});
    u32 sound = (u32)GlbMapSound.get(c, (u32)index);
    if (frames == 0) return call(c, self, addr_of::SNDDRV_StopSound, (u16)sound);
    u32 work = event_task(c, L, self, L.EVENT_SoundFadeOutTask, {24, 0, sound, (u32)frames});
    EVENT_WaitWork::w16.set(c, work, call<u32>(c, self, dll_main_calls.SNDDRV_GetVolume, (u16)sound));
}

// Waits for the end of the table entry's sound unless it has ended.
void EVENT_SoundEndWait_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_9ec);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0)});
    u32 sound = (u32)GlbMapSound.get(c, (u32)evt_s32(c, k, 0));
    if (call<s32>(c, self, addr_of::SNDDRV_GetStat, (u16)sound) == SOUND_STOPPED) return;
    event_wait(c, L, self, L.EVENT_WaitSoundEndTask, k.command, {sound});
}

// An ADX sound effect has its data registered before it starts.
void EVENT_SoundPlay_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_aec);
    u16 sound = evt_u16(c, k, 0);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0)});
    if (call<s32>(c, self, dll_main_calls.SNDDRVN_GetPlayFml, sound) == FAMILY_ADX_SE)
        call(c, self, dll_main_calls.SNDDRV_RegistSndData_USR, sound, 0, 0);
    call(c, self, addr_of::SNDDRV_StartSound, sound);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_sound_cmds_funcs[] = {
    {&L.EVENT_funcM_870, 0, event_label<L, EVENT_SoundStart_body>},
    {&L.EVENT_funcM_948, 0, event_label<L, EVENT_SoundStop_body>},
    {&L.EVENT_funcM_9ec, 0, event_label<L, EVENT_SoundEndWait_body>},
    {&L.EVENT_funcM_a98, 0, event_simple<L, sound_cmds, 3>},
    {&L.EVENT_funcM_ab8, 0, event_simple<L, sound_cmds, 4>},
    {&L.EVENT_funcM_aec, 0, event_label<L, EVENT_SoundPlay_body>},
    {&L.EVENT_funcM_b2c, 0, event_simple<L, sound_cmds, 1>},
    {&L.EVENT_funcM_b4c, 0, event_simple<L, sound_cmds, 0>},
    {&L.EVENT_funcM_bbc, 0, event_simple<L, sound_cmds, 6>},
    {&L.EVENT_funcM_bd8, 0, event_simple<L, sound_cmds, 5>},
    {&L.EVENT_funcM_bf8, 0, event_simple<L, sound_cmds, 2>},
};
}  // namespace

EVENT_REGISTER(evt_sound_cmds, "the sound and ADX commands", evt_sound_cmds_funcs);
