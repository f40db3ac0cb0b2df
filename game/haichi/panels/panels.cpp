// The panel toolkit's list of open panels and its task: opening, closing,
// the input focus, and the once-a-frame pass that advances a new panel,
// hands the frame's pad words to the panel that takes the input, runs the
// input routine of its kind and then the kind's body.
#include "game/fmap/fmap.h"
#include "game/haichi/editor/haichi_records.h"
#include "game/haichi/panels/toolkit_funcs.h"
#include "game/main/core/game_pad.h"

namespace {

using P = EditPanel;
constexpr u32 PANEL_TASK_PRIO = 25;  // the editor task's own: registered later, it runs first
constexpr u32 KINDS = 5;
constexpr u32 DIRECTIONS = 0xF000, BUTTONS = 0x0FFF;

// The table word of kind k (1 to 5) of a kind table; `ok` is false for another kind.
bool kind_word(EeCtx* c, const HaichiLayout& L, const Off& table, u32 panel, u32& word) {
    u32 k = (u32)P::kind.get(c, panel) - 1;
    if (k >= KINDS) return false;
    word = ld<u32>(c, L.at(c, table) + 4 * k);
    return true;
}

// Takes the panel out of the open-panel list and marks it closed.
void unlink_panel(EeCtx* c, const HaichiLayout& L, u32 p) {
    u32 next = P::next.get(c, p), prev = P::prev.get(c, p);
    if (prev == 0) st<u32>(c, L.at(c, L.panellist), next);
    else P::next.set(c, prev, next);
    if (next != 0) P::prev.set(c, next, prev);
    P::prev.set(c, p, 0u);
    P::next.set(c, p, 0u);
    P::state.set(c, p, (s8)0);
}

// execpanel from `entry`: its start, or one of the labels of its state
// table, entered with the panel in a0.
void execpanel_run(EeCtx* c, const HaichiLayout& L, u32 entry) {
    u32 self = L.at(c, L.execpanel);
    u32 p = arg(c, 0);
    if (entry == self) {
        s8 s = P::state.get(c, p);
        if (s < 0 || s > 4) return;
        entry = jump_word(c, L.at(c, L.execpanel_states), (u32)s);
    }
    if (entry == L.label(c, L.execpanel_closed)) return;
    if (entry == L.label(c, L.execpanel_opened)) {
        // The pass after the open only makes the panel open: nothing is read or drawn.
        P::state.set(c, p, (s8)2);
        return;
    }
    if (entry == L.label(c, L.execpanel_open)) {
        u32 fn = 0;
        if (P::inactive.get(c, p) == 0) {
            u32 trg = SYS_PadTrg.get(c, 0), rep = SYS_PadRep.get(c, 0);
            P::padtrg.set(c, p, trg);
            P::padrep.set(c, p, (rep & DIRECTIONS) | (trg & BUTTONS));
            if (kind_word(c, L, L.kindinputs, p, fn)) call(c, self, fn, p);
        }
        if (kind_word(c, L, L.kindbodies, p, fn)) call(c, self, fn, p);
        return;
    }
    if (entry == L.label(c, L.execpanel_release)) {
        call(c, self, L.at(c, L.freepanelprim), p);
        unlink_panel(c, L, p);
        return;
    }
    if (entry == L.label(c, L.execpanel_unlink)) {
        unlink_panel(c, L, p);
        return;
    }
    return jump(c, entry);
}

}  // namespace

// (panel): registers the panel task on the first call; a closed panel gets
// its prims and becomes the head of the open-panel list, waiting for the
// task's next pass. An open panel stays as it is.
void openpanel_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.openpanel);
    u32 p = arg(c, 0);
    u32 task_at = L.at(c, L.paneltask);
    if (ld<u32>(c, task_at) == 0) {
        u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.execpanels), 0u, PANEL_TASK_PRIO);
        st<u32>(c, task_at, rec);
    }
    if (P::state.get(c, p) != 0) return;
    call(c, self, L.at(c, L.makepanelprim), p);
    P::padtrg.set(c, p, 0u);
    P::state.set(c, p, (s8)1);
    u32 list_at = L.at(c, L.panellist);
    u32 head = ld<u32>(c, list_at);
    P::prev.set(c, p, 0u);
    P::next.set(c, p, head);
    if (head != 0) P::prev.set(c, head, p);
    st<u32>(c, list_at, p);
}

// (panel): an open panel in any state releases its prims and leaves the list at once.
void closepanel_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.closepanel);
    u32 p = arg(c, 0);
    if (P::state.get(c, p) == 0) return;
    call(c, self, L.at(c, L.freepanelprim), p);
    unlink_panel(c, L, p);
}

// (panel): from the next pass on the panel takes no input and is drawn dimmed.
void deactivatepanel_body(EeCtx* c, const HaichiLayout&) { P::inactive.set(c, arg(c, 0), (s8)1); }

// (panel): from the next pass on the panel takes the input.
void activatepanel_body(EeCtx* c, const HaichiLayout&) { P::inactive.set(c, arg(c, 0), (s8)0); }

// (task record): the panel task, once a frame: every open panel from the
// newest to the oldest. The next link is read before the panel's pass, so
// a panel leaving the list in its own pass does not end the walk.
void execpanels_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.execpanels);
    u32 p = ld<u32>(c, L.at(c, L.panellist));
    while (p != 0) {
        u32 next = P::next.get(c, p);
        call(c, self, L.at(c, L.execpanel), p);
        p = next;
        preempt(c);
    }
}

// (panel): one panel's pass, by its state through the state table.
void execpanel_body(EeCtx* c, const HaichiLayout& L) { execpanel_run(c, L, L.at(c, L.execpanel)); }
void execpanel_closed_body(EeCtx* c, const HaichiLayout& L) { execpanel_run(c, L, L.label(c, L.execpanel_closed)); }
void execpanel_opened_body(EeCtx* c, const HaichiLayout& L) { execpanel_run(c, L, L.label(c, L.execpanel_opened)); }
void execpanel_open_body(EeCtx* c, const HaichiLayout& L) { execpanel_run(c, L, L.label(c, L.execpanel_open)); }
void execpanel_release_body(EeCtx* c, const HaichiLayout& L) {
    execpanel_run(c, L, L.label(c, L.execpanel_release));
}
void execpanel_unlink_body(EeCtx* c, const HaichiLayout& L) { execpanel_run(c, L, L.label(c, L.execpanel_unlink)); }

HAICHI_REGISTER(panels, "the panel list and the panel task", panels_funcs);
