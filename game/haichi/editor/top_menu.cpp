// The editor top menu: the editor task's modes 19 and 20. Its rows lead
// back to the placement menu, to the save (then back here or on to the map
// choice) and to the map's environment page; opening it shows every light
// filter in use again with the parameters the editor holds for it.
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/page_records.h"

// Mode 19, open the menu with the input focus.
HaichiStep haichi_mode_19(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 menu = L.at(c, L.toppanel);
    panel_open(c, L, self, menu);
    panel_activate(c, L, self, menu);
    HaichiWork::mode.set(c, work, 20);
    st<s16>(c, L.at(c, L.mappos), haichi_map_position(c, L, self, work));
    u32 mask = ld<u32>(c, L.at(c, L.lfiltermask));
    for (u32 k = 0; k < LF_SLOTS; k++) {
        if (!(mask & (1u << k))) continue;
        haichi_call<void>(c, self, L, L.lf_set_disp, k, 1);
        haichi_call<void>(c, self, L, L.lf_set_data, lf_row(c, L, k), k);
    }
    return HaichiStep::finish;
}

// Mode 20, the menu's input: Circle by the chosen row, then Cross whatever
// Circle did.
HaichiStep haichi_mode_20(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 menu = L.at(c, L.toppanel);
    if (panel_has(c, menu, PAD_CIRCLE)) {
        switch (EditPanel::value.get(c, menu)) {
        case 1:
            panel_close(c, L, self, menu);
            HaichiWork::mode.set(c, work, 6);
            break;
        case 2:
        case 3:
            panel_deactivate(c, L, self, menu);
            HaichiWork::mapchange.set(c, work, EditPanel::value.get(c, menu) == 3 ? 1 : 0);
            HaichiWork::mode.set(c, work, 36);
            break;
        case 4:
            panel_close(c, L, self, menu);
            HaichiWork::mode.set(c, work, 23);
            break;
        default: break;
        }
    }
    if (panel_has(c, menu, PAD_CROSS)) {
        EditPanel::value.set(c, menu, 1);
        panel_close(c, L, self, menu);
        HaichiWork::mode.set(c, work, 6);
    }
    return HaichiStep::finish;
}
