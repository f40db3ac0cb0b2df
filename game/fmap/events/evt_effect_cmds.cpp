// The effect, screen-effect and display commands of the map events: map
// effect materials loaded and released, effects started with their handles
// kept by index, written into and ended; screen effects started, stopped
// and waited for; the field display and its light filters hidden and
// shown; and the event mark flags, with the target mark that waits for its
// effect materials.
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_dispatch.h"
#include "game/fmap/events/event_records.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/main/core/glb_data.h"

namespace {
using EL = EventLayout;

constexpr s32 NO_EFFECT = -1;
constexpr s32 ALL_KINDS = -1, TARGET_MARK_KIND = 3;  // material kinds of MEFFECT_SozaiGetStat
constexpr u8 END_REQUESTED = 254;                    // an effect's state byte: the event asks it to end
constexpr u32 EFFECT_WORK = MEFFECT_EffectRec::SIZE - MEFFECT_EffectRec::work;  // bytes of an instance's work

constexpr EvtSimple effect_cmds[] = {
    {.label = &EL::EVENT_funcM_1030, .service = ev_row(&MeffectRows::regist), .args = {{EA_S32, 0}}},
    {.label = &EL::EVENT_funcM_11e4, .service = ev_row(&MeffectRows::sozai_del), .args = {{EA_S32, 0}}},
    // Waits for every kind's materials unless they are there.
    {.label = &EL::EVENT_funcM_1050, .check = {ev_row(&MeffectRows::sozai_get_stat), {{EA_INT, (u32)ALL_KINDS}}, EC_SKIP_IF_NE, 0},
     .task = &EL::EVENT_WaitSozaiTask},
    {.label = &EL::EVENT_funcM_1648, .service = ev_row(&SeffRows::screen_effect_start), .args = {{EA_S32, 0}}},
    {.label = &EL::EVENT_funcM_1668, .service = ev_row(&SeffRows::screen_effect_stop), .args = {{EA_S32, 0}}},
    // Command 55: waits for the screen effect.
    {.label = &EL::EVENT_funcM_1688, .task = &EL::EVENT_WaitScreenEffectTask, .command = 55, .work = {{EA_S32, 0}}},
};

u32 handle_at(EeCtx* c, const EventLayout& L, s32 index) { return L.at(c, L.EVENT_EffectTbl) + 4u * (u32)index; }
// The work of the effect whose handle the table keeps at `index`, 0 when the
// handle names no instance (-1 after a failed start or the effect's end):
// the instance table has no record before its first or past its last.
u32 effect_work(EeCtx* c, const EventLayout& L, u32 self, s32 index) {
    s32 h = ld<s32>(c, handle_at(c, L, index));
    if (h < 0 || h >= (s32)meffect::EFFECT_COUNT) return 0;
    return call<u32>(c, self, L.at(c, L.MeffectRows::get_work), h);
}

void EVENT_EffectStart_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_1084);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1)});
    s32 h = call<s32>(c, self, L.at(c, L.effect_start), evt_s32(c, k, 0));
    st<s32>(c, handle_at(c, L, evt_s32(c, k, 1)), h);
}

// Writes 1, 2 or 4 bytes of the value at a byte offset into a running
// effect's work; any other size, an offset whose bytes leave the work, or a
// handle of no instance writes nothing.
void EVENT_EffectPoke_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_10bc);
    s32 index = evt_s32(c, k, 0), at = evt_s32(c, k, 1), size = evt_s32(c, k, 2), value = evt_s32(c, k, 3);
    event_debug_print(c, L, self, {(u32)index, (u32)at, (u32)size, (u32)value});
    u32 w = effect_work(c, L, self, index);
    if (!w || (size != 1 && size != 2 && size != 4)) return;
    if (at < 0 || (s64)at + size > (s64)EFFECT_WORK) return;
    u32 a = w + (u32)at;
    if (size == 1) st<u8>(c, a, (u8)value);
    else if (size == 2) st<u16>(c, a, (u16)value);
    else st<s32>(c, a, value);
}

// Asks the effect to end; the effect-end task, which takes no wait slot,
// deletes it when it has finished and marks its handle ended.
void EVENT_EffectEnd_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_1140);
    s32 index = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)index});
    u32 w = effect_work(c, L, self, index);
    if (!w) return;
    st<u8>(c, w, END_REQUESTED);
    u32 work = event_task(c, L, self, L.EVENT_EffectEndTask, {k.command});
    EVENT_WaitWork::w8.set(c, work, (u32)index);
}

// Waits for the effect's end unless its handle is ended already.
void EVENT_EffectWait_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_1198);
    s32 index = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)index});
    if (ld<s32>(c, handle_at(c, L, index)) == NO_EFFECT) return;
    event_wait(c, L, self, L.EVENT_WaitEffectTask, k.command, {(u32)index});
}

// The field display and every light filter off or on.
void display(EeCtx* c, const EventLayout& L, u32 self, const Off& task, u32 on) {
    event_debug_print(c, L, self, {});
    call(c, self, L.at(c, task));
    call(c, self, L.at(c, L.SeffRows::lf_set_disp_chunk), on);
}
void EVENT_DispOff_body(EeCtx* c, const EventLayout& L, const EventCmd&) {
    display(c, L, L.at(c, L.EVENT_funcM_14b8), L.FMAP_TaskDispOff, 0);
}
void EVENT_DispOn_body(EeCtx* c, const EventLayout& L, const EventCmd&) {
    display(c, L, L.at(c, L.EVENT_funcM_14dc), L.FMAP_TaskDispOn, 1);
}

// The target mark: its flag is set whatever follows; for an NPC on the map
// with a target colour, while the mark's materials are not there and no
// other target mark waits, the script waits for them.
void EVENT_TargetMark_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_1500);
    s32 mark = evt_s32(c, k, 0);
    s16 npc = evt_s16(c, k, 0);
    event_debug_print(c, L, self, {(u32)mark});
    GlbEventMark.set(c, (u32)mark, 1);
    if (call<u32>(c, self, L.at(c, L.FMAP_getNpcData), -1, -1, npc) == 0) return;
    if (call<s32>(c, self, L.at(c, L.FMAP_getTargetColor), npc) == 0) return;
    if (call<s32>(c, self, L.at(c, L.sozai_get_stat), TARGET_MARK_KIND) != 0) return;
    u32 busy = L.at(c, L.EVENT_SozaiGroupWait);  // its wait task clears it
    if (ld<s32>(c, busy) != 0) return;
    st<s32>(c, busy, 1);
    event_wait(c, L, self, L.EVENT_WaitSozaiGroupTask, k.command, {});
}

void EVENT_MarkClear_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    s32 mark = evt_s32(c, k, 0);
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_15b0), {(u32)mark});
    GlbEventMark.set(c, (u32)mark, 0);
}
void EVENT_MarkGet_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_15d8);
    s32 mark = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)mark, (u32)evt_s32(c, k, 1)});
    call(c, self, dll_main_calls.EvtSetHensu, evt_u16(c, k, 1), (u32)GlbEventMark.get(c, (u32)mark));
}

template <const EventLayout& L>
constexpr LayoutFunc evt_effect_cmds_funcs[] = {
    {&L.EVENT_funcM_1030, 0, event_simple<L, effect_cmds, 0>},
    {&L.EVENT_funcM_1050, 0, event_simple<L, effect_cmds, 2>},
    {&L.EVENT_funcM_1084, 0, event_label<L, EVENT_EffectStart_body>},
    {&L.EVENT_funcM_10bc, 0, event_label<L, EVENT_EffectPoke_body>},
    {&L.EVENT_funcM_1140, 0, event_label<L, EVENT_EffectEnd_body>},
    {&L.EVENT_funcM_1198, 0, event_label<L, EVENT_EffectWait_body>},
    {&L.EVENT_funcM_11e4, 0, event_simple<L, effect_cmds, 1>},
    {&L.EVENT_funcM_14b8, 0, event_label<L, EVENT_DispOff_body>},
    {&L.EVENT_funcM_14dc, 0, event_label<L, EVENT_DispOn_body>},
    {&L.EVENT_funcM_1500, 0, event_label<L, EVENT_TargetMark_body>},
    {&L.EVENT_funcM_15b0, 0, event_label<L, EVENT_MarkClear_body>},
    {&L.EVENT_funcM_15d8, 0, event_label<L, EVENT_MarkGet_body>},
    {&L.EVENT_funcM_1648, 0, event_simple<L, effect_cmds, 3>},
    {&L.EVENT_funcM_1668, 0, event_simple<L, effect_cmds, 4>},
    {&L.EVENT_funcM_1688, 0, event_simple<L, effect_cmds, 5>},
};
}  // namespace

EVENT_REGISTER(evt_effect_cmds, "the effect, screen-effect and display commands", evt_effect_cmds_funcs);
