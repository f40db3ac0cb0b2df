// The cockpit commands of the map events: the cockpit models, camera, view,
// shake and monitor of the map screens, forwarded with their operands as
// whole words; the view takes its form from the operand count and the
// monitor may hold the script until it has opened or closed.
#include "game/fmap/events/event_dispatch.h"

namespace {
using EL = EventLayout;

constexpr EvtSimple cockpit_cmds[] = {
    {.label = &EL::EVENT_funcM_c20, .service = ev_row(&EL::CPT_SetModel), .args = {{EA_S32, 0}, {EA_S32, 1}, {EA_S32, 2}}},
    {.label = &EL::EVENT_funcM_e2c, .service = ev_row(&EL::CPT_RemoveModel), .args = {{EA_S32, 0}}},
    {.label = &EL::EVENT_funcM_e4c, .service = ev_row(&EL::CPT_SetCameraParam),
     .args = {{EA_S32, 0}, {EA_S32, 1}, {EA_S32, 2}}},
    {.label = &EL::EVENT_funcM_cdc, .service = ev_row(&EL::CPT_CloseCockpitGamen)},
    {.label = &EL::EVENT_funcM_cf8, .service = ev_row(&EL::CPT_StartShindoCockpit), .args = {{EA_S32, 0}, {EA_S32, 1}}},
    {.label = &EL::EVENT_funcM_d18, .service = ev_row(&EL::CPT_EndShindoCockpit), .args = {{EA_S32, 0}}},
};

// The cockpit view from 2, 3 or 4 operands: the slot and the further
// arguments, -1 for those not given, the style always last; any other
// count opens nothing.
void EVENT_OpenCockpit_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_c50);
    if (k.count < 2 || k.count > 4) return event_debug_print(c, L, self, {});
    s32 a[4] = {-1, -1, -1, -1};
    for (int i = 0; i < k.count; i++) a[i] = evt_s32(c, k, i);
    event_debug_print(c, L, self, {(u32)a[0], (u32)a[1], (u32)a[2], (u32)a[3]});
    call(c, self, L.at(c, L.CPT_OpenCockpitGamen), a[1], a[2], a[3], a[0]);
}

// Commands 31 and 32: the monitor opens (monitor, argument, wait flag) or
// closes (monitor, wait flag); a wait flag of exactly 1 holds the script
// until the monitor has done so. The flag is the service's last argument.
void monitor(EeCtx* c, const EventLayout& L, const EventCmd& k, u32 self, u32 command, const Off& service, int flag) {
    s32 mon = evt_s32(c, k, 0), arg1 = evt_s32(c, k, 1), wait = evt_s32(c, k, flag);
    if (flag == 2) {
        event_debug_print(c, L, self, {(u32)mon, (u32)arg1, (u32)wait});
        call(c, self, L.at(c, service), mon, arg1, wait);
    } else {
        event_debug_print(c, L, self, {(u32)mon, (u32)wait});
        call(c, self, L.at(c, service), mon, wait);
    }
    if (wait == 1) event_wait(c, L, self, L.EVENT_WaitMonitorTask, command, {(u32)mon});
}
void EVENT_OpenMonitor_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    monitor(c, L, k, L.at(c, L.EVENT_funcM_d34), 31, L.CPT_OpenMonitor, 2);
}
void EVENT_CloseMonitor_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    monitor(c, L, k, L.at(c, L.EVENT_funcM_db4), 32, L.CPT_CloseMonitor, 1);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_cockpit_cmds_funcs[] = {
    {&L.EVENT_funcM_c20, 0, event_simple<L, cockpit_cmds, 0>},
    {&L.EVENT_funcM_c50, 0, event_label<L, EVENT_OpenCockpit_body>},
    {&L.EVENT_funcM_cdc, 0, event_simple<L, cockpit_cmds, 3>},
    {&L.EVENT_funcM_cf8, 0, event_simple<L, cockpit_cmds, 4>},
    {&L.EVENT_funcM_d18, 0, event_simple<L, cockpit_cmds, 5>},
    {&L.EVENT_funcM_d34, 0, event_label<L, EVENT_OpenMonitor_body>},
    {&L.EVENT_funcM_db4, 0, event_label<L, EVENT_CloseMonitor_body>},
    {&L.EVENT_funcM_e2c, 0, event_simple<L, cockpit_cmds, 1>},
    {&L.EVENT_funcM_e4c, 0, event_simple<L, cockpit_cmds, 2>},
};
}  // namespace

EVENT_REGISTER(evt_cockpit_cmds, "the cockpit commands", evt_cockpit_cmds_funcs);
