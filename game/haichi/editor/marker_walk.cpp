// The marker walk and the placement entry: the editor task's modes 21, 9,
// 10. Mode 21 puts the player on the selected entry (or gives a new entry
// the marker's character) and opens the walk panel; mode 9 wakes the field
// task; mode 10 writes the player's position and facing into the entry
// every frame and shows it, until Circle (to the edit page), Cross (to the
// placement menu) or Triangle (start again) ends the walk.
//
// The entry's floats: pos (x, y, z) follows the player, rot y is the
// facing, rot x the second direction, and rot z is held at 0.0 while
// walking. Circle and Cross are read from the game's newly pressed word,
// Triangle from the walk panel's input word.
#include "game/fmap/fmap.h"
#include "game/haichi/editor/entry_kit.h"
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/haichi_records.h"
#include "game/main/core/game_pad.h"

namespace {
constexpr u32 PAD_TRIANGLE = 0x0010, PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040;

void show(EeCtx* c, const HaichiLayout& L, u32 k, s32 v) { haichi_show_value(c, L.at(c, L.walkvalues), k, v); }
// The walk ends: the field task sleeps, the entry stays used and gets its
// held float back.
void end_walk(EeCtx* c, const HaichiLayout& L, u32 self, u32 e, bool close) {
    haichi_call(c, self, L, L.FMAP_TaskSuspend);
    if (close) haichi_call(c, self, L, L.closepanel, L.at(c, L.walkpanel));
    HaichiEntry::status.set(c, e, HaichiEntry::status.get(c, e) & (u16)~HaichiEntry::EMPTY);
    HaichiEntry::rot.set(c, e, 2, ld<float>(c, L.at(c, L.walksaved)));
}
}  // namespace

HaichiStep haichi_mode_21(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 e = haichi_selected_entry(c, L);
    u32 m = haichi_find_marker(c, L, self);
    if (!(HaichiEntry::status.get(c, e) & HaichiEntry::EMPTY)) {
        u32 pw = fmap_player_work(c, L);
        for (u32 i = 0; i < 3; i++) FMAP_PlayerWork::pos.set(c, pw, i, HaichiEntry::pos.get(c, e, i));
        FMAP_PlayerWork::rot.set(c, pw, 1, HaichiEntry::rot.get(c, e, 1));
        FMAP_PlayerWork::entranceNo.set(c, pw, -1);  // the start is the position given
        if (m) HaichiEntry::labelno.set(c, m, HaichiEntry::labelno.get(c, e));
    } else if (m) {
        HaichiEntry::labelno.set(c, e, HaichiEntry::labelno.get(c, m));
    }
    HaichiEntry::status.set(c, e, HaichiEntry::status.get(c, e) & (u16)~HaichiEntry::EMPTY);
    haichi_call(c, self, L, L.openpanel, L.at(c, L.walkpanel));
    // The placement list keeps still while the player walks.
    haichi_call(c, self, L, L.deactivatepanel, L.at(c, L.listpanel));
    HaichiWork::mode.set(c, work, 9);
    return HaichiStep::finish;
}

HaichiStep haichi_mode_9(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    if (haichi_call(c, self, L, L.FMAP_TaskWakeup) != FMAP_TaskWork::STATUS_RUNNING) return HaichiStep::finish;
    st<float>(c, L.at(c, L.walksaved), HaichiEntry::rot.get(c, haichi_selected_entry(c, L), 2));
    HaichiWork::mode.set(c, work, 10);
    return HaichiStep::go_on;
}

HaichiStep haichi_mode_10(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 e = haichi_selected_entry(c, L);
    u32 pw = fmap_player_work(c, L);
    HaichiEntry::rot.set(c, e, 2, 0.0f);
    for (u32 i = 0; i < 3; i++) HaichiEntry::pos.set(c, e, i, FMAP_PlayerWork::pos.get(c, pw, i));
    HaichiEntry::rot.set(c, e, 1, FMAP_PlayerWork::rot.get(c, pw, 1));

    haichi_show_entry_head(c, L, self, L.at(c, L.walkvalues), e);
    const float further[6] = {HaichiEntry::radius1.get(c, e),    HaichiEntry::radius2.get(c, e),
                              HaichiEntry::extra.get(c, e),      HaichiEntry::posofs.get(c, e, 0),
                              HaichiEntry::posofs.get(c, e, 1), HaichiEntry::posofs.get(c, e, 2)};
    for (u32 i = 0; i < 6; i++) show(c, L, 11 + i, haichi_tenths(further[i]));

    haichi_find_marker(c, L, self);
    u32 t = SYS_PadTrg.get(c, 0);
    if (t & PAD_CIRCLE) {
        end_walk(c, L, self, e, false);
        HaichiWork::mode.set(c, work, 11);
    } else if (EditPanel::padtrg.get(c, L.at(c, L.walkpanel)) & PAD_TRIANGLE) {
        haichi_call(c, self, L, L.closepanel, L.at(c, L.walkpanel));
        HaichiWork::mode.set(c, work, 21);
    } else if (t & PAD_CROSS) {
        end_walk(c, L, self, e, true);
        HaichiWork::mode.set(c, work, 6);
    }
    return HaichiStep::finish;
}
