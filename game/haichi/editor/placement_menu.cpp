// The placement menu: the editor task's modes 6, 7. Mode 6 refills the map's
// label rows, opens the menu and gives the placement list the input; mode 7
// waits for a face button on the list's input word and hands over to the
// camera view, the command menu, the top menu or the marker walk.
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/haichi_records.h"

namespace {
constexpr u32 PAD_TRIANGLE = 0x0010, PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040, PAD_SQUARE = 0x0080;
}

HaichiStep haichi_mode_6(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    haichi_call(c, self, L, L.makelabellist);
    haichi_call(c, self, L, L.openpanel, L.at(c, L.menupanel));
    haichi_call(c, self, L, L.activatepanel, L.at(c, L.listpanel));
    HaichiWork::mode.set(c, work, 7);
    return HaichiStep::finish;
}

HaichiStep haichi_mode_7(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 in = EditPanel::padtrg.get(c, L.at(c, L.listpanel));
    u32 menu = L.at(c, L.menupanel);
    if (in & PAD_CIRCLE) {
        haichi_call(c, self, L, L.closepanel, menu);
        u32 e = HaichiTable::entry(L.at(c, L.haichitbl), ld<u32>(c, L.at(c, L.haichisel)));
        haichi_call(c, self, L, L.setlistcursor, (s32)HaichiEntry::labelno.get(c, e),
                    (s32)HaichiEntry::labelno2.get(c, e));
        HaichiWork::mode.set(c, work, 8);
    } else if (in & PAD_SQUARE) {
        // The command menu opens over the menu, which stays open.
        haichi_call(c, self, L, L.deactivatepanel, L.at(c, L.listpanel));
        HaichiWork::mode.set(c, work, 17);
    } else if (in & PAD_CROSS) {
        haichi_call(c, self, L, L.closepanel, menu);
        HaichiWork::mode.set(c, work, 19);
    } else if (in & PAD_TRIANGLE) {
        haichi_call(c, self, L, L.closepanel, menu);
        HaichiWork::mode.set(c, work, 21);
    }
    return HaichiStep::finish;
}
