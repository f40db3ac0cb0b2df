// The placement file save choice: the editor task's modes 36, 39 and 40,
// which ask whether the placement table goes to its host text file and
// write it, then return to the top menu or, for a map change, go on to the
// map choice; and modes 37, 38 and 41, which no step enters: a second
// choice, the empty command before the write, and the wait for the end of a
// memory-card access.
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/page_records.h"

namespace {
// Where a save goes on: the map choice for a map change, else the top menu.
u8 after_save(EeCtx* c, u32 work) { return HaichiWork::mapchange.get(c, work) == 1 ? 42 : 19; }
}  // namespace

// Mode 36, ask.
HaichiStep haichi_mode_36(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    panel_open(c, L, self, L.at(c, L.savepanel));
    HaichiWork::mode.set(c, work, 39);
    return HaichiStep::finish;
}

// Mode 39, the choice: Circle by the chosen line (1 write, 2 skip the
// write), then Cross, which wins over it, back to the top menu.
HaichiStep haichi_mode_39(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 panel = L.at(c, L.savepanel);
    if (panel_has(c, panel, PAD_CIRCLE)) {
        s32 choice = EditPanel::value.get(c, panel);
        panel_close(c, L, self, panel);
        HaichiWork::mode.set(c, work, choice == 1 ? 40 : choice == 2 ? after_save(c, work) : 19);
    }
    if (panel_has(c, panel, PAD_CROSS)) {
        EditPanel::value.set(c, panel, 1);  // the next choice opens on its first line
        panel_close(c, L, self, panel);
        HaichiWork::mode.set(c, work, 19);
    }
    return HaichiStep::finish;
}

// Mode 40, write. When the file was not written a map change is not made:
// loading a map fills the table anew from the old file (or the map data),
// which would lose the placements. The top menu follows instead, with the
// table as edited, and the log says so (the step has no message line).
HaichiStep haichi_mode_40(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    bool written = haichi_call<s32>(c, self, L, L.writehaichitxt) == 1;
    u8 next = after_save(c, work);
    if (!written && next == 42) {
        rt_log("haichi", "the placements did not reach their file: the map is not changed, so that the editor keeps "
                         "them; choose not to write to change the map without them");
        next = 19;
    }
    HaichiWork::mode.set(c, work, next);
    return HaichiStep::finish;
}

// Mode 37, a second choice: Circle or Cross closes it, back to the top menu.
HaichiStep haichi_mode_37(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 panel = L.at(c, L.savepanel2);
    if (panel_has(c, panel, PAD_CIRCLE | PAD_CROSS)) {
        panel_close(c, L, self, panel);
        HaichiWork::mode.set(c, work, 19);
    }
    return HaichiStep::finish;
}

// Mode 38, the empty command; on its 0 the write follows.
HaichiStep haichi_mode_38(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    if (haichi_call<s32>(c, self, L, L.haichinop) == 0) HaichiWork::mode.set(c, work, 40);
    return HaichiStep::finish;
}

// Mode 41, the end of a memory-card access: while it runs the frame ends
// without the markers; a success closes the choice, a failure leaves it.
HaichiStep haichi_mode_41(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    s32 end = haichi_call<s32>(c, self, L, L.mcaccessendchk);
    if (end == 0) return HaichiStep::return_now;
    if (end == 1) panel_close(c, L, self, L.at(c, L.savepanel));
    HaichiWork::mode.set(c, work, after_save(c, work));
    return HaichiStep::finish;
}
