// The map choice and the map change: the editor task's modes 42 and 43.
// The map panel opens on the edited map's row; Circle takes the editor's
// marker out of the current area and loads the chosen map, Cross keeps the
// current one and returns to the top menu.
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/page_records.h"

// Mode 42, open the map choice.
HaichiStep haichi_mode_42(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    panel_open(c, L, self, L.at(c, L.mappanel));
    st<s16>(c, L.at(c, L.mappos), haichi_map_position(c, L, self, work));
    HaichiWork::mode.set(c, work, 43);
    return HaichiStep::finish;
}

// Mode 43, the choice, Cross first. The marker leaves the area's list only
// when there is a field task with an area to take it from; a chosen map
// that the map list lacks keeps the edited map's index, so mode 2 loads the
// edited map again.
HaichiStep haichi_mode_43(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 panel = L.at(c, L.mappanel);
    if (panel_has(c, panel, PAD_CROSS)) {
        panel_close(c, L, self, panel);
        HaichiWork::mode.set(c, work, 19);
        return HaichiStep::finish;
    }
    if (!panel_has(c, panel, PAD_CIRCLE)) return HaichiStep::finish;
    u32 marker = L.at(c, L.haichimarker);
    if (u32 area = haichi_area(c, L, self)) {
        haichi_call<void>(c, self, L, L.removemref, FMAP_AreaDir::npcList.at(area), marker);
        haichi_call<void>(c, self, L, L.FMAP_NpcDelete, marker);
    }
    panel_close(c, L, self, panel);
    s16 idx = haichi_call<s16>(c, self, L, L.getnum2idx, (s32)(s16)EditPanel::value.get(c, panel));
    if (idx != -1) HaichiWork::curmapno.set(c, work, idx);
    HaichiWork::mode.set(c, work, 2);
    return HaichiStep::finish;
}
