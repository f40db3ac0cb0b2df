// The light-filter list and the filter file save: the editor task's modes
// 44, 45, 51 and 52. The list shows which of the seven filters are in use;
// Square switches one on or off, Circle picks one to place and tune (or, on
// the last row, writes the map's filter file), Cross returns to the
// environment page.
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/page_records.h"

namespace {
constexpr s16 FILE_ROW = 7;
constexpr s32 MESSAGE_FRAMES = 15;

s16 origin(EeCtx* c, const HaichiLayout& L, u32 k) { return ld<s16>(c, L.at(c, L.lflistorigin) + 2 * k); }
void disp_area(EeCtx* c, const HaichiLayout& L, u32 self) {
    call(c, self, addr_of::FSF_SetDispArea, (s32)origin(c, L, 0), (s32)origin(c, L, 1), 512u, 512u, 0u);
}
}  // namespace

// Mode 44, open the list.
HaichiStep haichi_mode_44(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    panel_open(c, L, self, L.at(c, L.lflistpanel));
    HaichiWork::mode.set(c, work, 45);
    return HaichiStep::finish;
}

// Mode 45, the list: the in-use marks of the seven slots, then the first
// of Circle, Square and Cross in the list panel's input word.
HaichiStep haichi_mode_45(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    disp_area(c, L, self);
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_SetPriority, 254u);
    call(c, self, addr_of::FSF_SetTiming, 3u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 0.0f, 23.0f);
    call(c, self, addr_of::FSF_SetLineSpace, 23u);
    call(c, self, addr_of::FSF_SetRegion, 0u, 108u, 1u);
    call(c, self, addr_of::FSF_SetFontColor, 0u, 0u, 0u, 255u);
    u32 mask_at = L.at(c, L.lfiltermask);
    for (u32 i = 0; i < LF_SLOTS; i++) {
        bool used = ld<u32>(c, mask_at) & (1u << i);
        vcall(c, self, addr_of::FSF_PrintRegion, L.at(c, L.lflistformat),
              L.at(c, used ? L.lfinusemark : L.lfunusedmark));
    }
    u32 list = L.at(c, L.lflistpanel), env = L.at(c, L.envpanel);
    s16 row = (s16)EditPanel::value.get(c, list);
    bool slot_row = row >= 0 && row < (s16)LF_SLOTS;
    if (panel_has(c, list, PAD_CIRCLE)) {
        if (row == FILE_ROW) {
            s32 r = haichi_call<s32>(c, self, L, L.writelfilterfile);
            st<s32>(c, L.at(c, L.lfmsgtimer), MESSAGE_FRAMES);
            HaichiWork::mode.set(c, work, r == 1 ? 51 : 52);
        } else if (slot_row) {
            st<s32>(c, L.at(c, L.lfcurslot), row);
            st<u32>(c, mask_at, ld<u32>(c, mask_at) | (1u << row));
            panel_close(c, L, self, list);
            panel_close(c, L, self, env);
            HaichiWork::mode.set(c, work, 46);
        }
    } else if (panel_has(c, list, PAD_SQUARE)) {
        // The file row has no slot: Square does nothing there.
        if (slot_row) {
            u32 mask = ld<u32>(c, mask_at) ^ (1u << row);
            st<u32>(c, mask_at, mask);
            haichi_call<void>(c, self, L, L.lf_set_disp, (s32)row, (mask >> row) & 1);
        }
    } else if (panel_has(c, list, PAD_CROSS)) {
        panel_close(c, L, self, list);
        panel_activate(c, L, self, env);
        HaichiWork::mode.set(c, work, 25);
    }
    return HaichiStep::finish;
}

// Modes 51 and 52, the file message after a written (51) or failed (52)
// file, printed over the list until the timer runs out.
HaichiStep haichi_mode_51(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 timer = L.at(c, L.lfmsgtimer);
    st<s32>(c, timer, sub32(ld<s32>(c, timer), 1));
    if (ld<s32>(c, timer) == 0) {
        HaichiWork::mode.set(c, work, 45);
        return HaichiStep::finish;
    }
    disp_area(c, L, self);
    call(c, self, addr_of::FSF_SetPriority, 254u);
    call(c, self, addr_of::FSF_SetTiming, 3u);
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 112.0f, 184.0f);
    call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, 255u);
    call(c, self, addr_of::FSF_FlagOn, 1024u);
    bool written = HaichiWork::mode.get(c, work) == 51;
    vcall(c, self, addr_of::FSF_Print, L.at(c, written ? L.lfsavedtext : L.lffailedtext));
    return HaichiStep::finish;
}
HaichiStep haichi_mode_52(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) { return haichi_mode_51(c, L, self, work); }
