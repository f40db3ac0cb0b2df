// The rows of the game-system menu's states, one struct per area, and their
// offsets in the field-map image at delta 0 (the town and third map images
// hold the same code `delta` bytes away, as dll_offsets.h enters it).
#pragma once
#include "game/guest.h"

// Game-system menu states.
struct MenuGSysRows {
    Off MNMF_GSysMenuTask{"MNMF_GSysMenuTask"};
    Off MNMF_GSysStart{"MNMF_GSysStart"};
    Off MNMF_GSysEnd{"MNMF_GSysEnd"};
    Off MNMF_GSysBuild{"MNMF_GSysBuild"};
    Off MNMF_GSysBuild_38{"MNMF_GSysBuild+0x38"};
    Off MNMF_GSysBuild_68{"MNMF_GSysBuild+0x68"};
    Off MNMF_GSysBuild_bc{"MNMF_GSysBuild+0xbc"};
    Off MNMF_GSysBuild_17c{"MNMF_GSysBuild+0x17c"};
    Off MNMF_GSysBuild_240{"MNMF_GSysBuild+0x240"};
    Off MNMF_GSysBuild_288{"MNMF_GSysBuild+0x288"};
    Off MNMF_GSysBuild_304{"MNMF_GSysBuild+0x304"};
    Off MNMF_GSysExchange{"MNMF_GSysExchange"};
    Off MNMF_GSysExchange_40{"MNMF_GSysExchange+0x40"};
    Off MNMF_GSysExchange_94{"MNMF_GSysExchange+0x94"};
    Off MNMF_GSysExchange_e8{"MNMF_GSysExchange+0xe8"};
    Off MNMF_GSysExchange_1c4{"MNMF_GSysExchange+0x1c4"};
    Off MNMF_GSysExchange_2b8{"MNMF_GSysExchange+0x2b8"};
    Off MNMF_GSysExchange_300{"MNMF_GSysExchange+0x300"};
    Off MNMF_GSysExchange_33c{"MNMF_GSysExchange+0x33c"};
    Off MNMF_GSysExchange_38c{"MNMF_GSysExchange+0x38c"};
    Off MNMF_GSysExchange_3b4{"MNMF_GSysExchange+0x3b4"};
    Off MNMF_GSysWindows{"MNMF_GSysWindows"};
    Off MNMF_GSysBuildStockUnit{"MNMF_GSysBuildStockUnit"};
    Off MNMF_GSysCreateStockVREK{"MNMF_GSysCreateStockVREK"};
};
constexpr void menu_gsys_offsets(MenuGSysRows& r, s32 delta) {
    r.MNMF_GSysMenuTask.off = shifted(0x0510F0, delta);
    r.MNMF_GSysStart.off = shifted(0x051150, delta);
    r.MNMF_GSysEnd.off = shifted(0x0511D8, delta);
    r.MNMF_GSysBuild.off = shifted(0x051210, delta);
    r.MNMF_GSysBuild_38.off = shifted(0x051248, delta);
    r.MNMF_GSysBuild_68.off = shifted(0x051278, delta);
    r.MNMF_GSysBuild_bc.off = shifted(0x0512CC, delta);
    r.MNMF_GSysBuild_17c.off = shifted(0x05138C, delta);
    r.MNMF_GSysBuild_240.off = shifted(0x051450, delta);
    r.MNMF_GSysBuild_288.off = shifted(0x051498, delta);
    r.MNMF_GSysBuild_304.off = shifted(0x051514, delta);
    r.MNMF_GSysExchange.off = shifted(0x051550, delta);
    r.MNMF_GSysExchange_40.off = shifted(0x051590, delta);
    r.MNMF_GSysExchange_94.off = shifted(0x0515E4, delta);
    r.MNMF_GSysExchange_e8.off = shifted(0x051638, delta);
    r.MNMF_GSysExchange_1c4.off = shifted(0x051714, delta);
    r.MNMF_GSysExchange_2b8.off = shifted(0x051808, delta);
    r.MNMF_GSysExchange_300.off = shifted(0x051850, delta);
    r.MNMF_GSysExchange_33c.off = shifted(0x05188C, delta);
    r.MNMF_GSysExchange_38c.off = shifted(0x0518DC, delta);
    r.MNMF_GSysExchange_3b4.off = shifted(0x051904, delta);
    r.MNMF_GSysWindows.off = shifted(0x051930, delta);
    r.MNMF_GSysBuildStockUnit.off = shifted(0x051A48, delta);
    r.MNMF_GSysCreateStockVREK.off = shifted(0x051CD0, delta);
}
