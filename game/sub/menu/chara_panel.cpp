// The party panel: the column of member panels beside the command panel. The
// sub-menu places its cursor when a command needs a member and reads the
// member chosen; in change mode the panel reorders the party slot table
// itself, two picks at a time.
#include "game/common/window_kit/window_records.h"
#include "game/sub/menu/menu_funcs.h"

using W = CharaPanelWork;
using PR = ::B3D2DPrim;
using namespace chara_panel;

namespace {

u32 task_word(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.chara_panel_task); }
// The open panel's work area, 0 when no panel is open (every operation but
// Open then does nothing).
u32 panel_work(EeCtx* c, const SubMenuLayout& L) {
    u32 task = ld<u32>(c, task_word(c, L));
    return task ? bwin::task_work(c, task) : 0;
}

using bwin::sound;

// v mod n for a position count n that is not 0.
u32 wrap(EeCtx* c, u32 v, u32 n) { return (u32)div_r(c, (s32)v, (s32)n); }

u32 positions(EeCtx* c, u32 w) { return (u32)W::front.get(c, w) + W::escort.get(c, w); }

// One cursor step up or down over n positions; a step off either end wraps
// only on a fresh press. Answers whether the cursor moved.
bool step_cursor(EeCtx* c, u32 w, u32 n, u16 rep, u16 trg) {
    u32 cur = W::cursor.get(c, w), next = cur;
    if (rep & bwin::PAD_UP) {
        if (!(cur == 0 && !(trg & bwin::PAD_UP))) next = wrap(c, n + cur - 1, n);
    } else if (rep & bwin::PAD_DOWN) {
        if (!(cur == n - 1 && !(trg & bwin::PAD_DOWN))) next = wrap(c, cur + 1, n);
    }
    W::cursor.set(c, w, (u8)next);
    return next != cur;
}

void answer(EeCtx* c, u32 self, u32 w, s32 result, u16 snd) {
    W::state.set(c, w, ST_ANSWERED);
    W::result.set(c, w, result);
    sound(c, self, snd);
}

void select_step(EeCtx* c, u32 self, u32 w) {
    if (W::change.get(c, w) == 1) W::state.set(c, w, ST_PICK1);
    if (W::cursor.get(c, w) == NONE) return;
    u32 n = positions(c, w);
    u16 rep = bwin::pad_rep(c), trg = bwin::pad_trg(c);
    if (n != 0 && step_cursor(c, w, n, rep, trg)) sound(c, self, bwin::SND_CURSOR);
    if (trg & bwin::PAD_CIRCLE) answer(c, self, w, 2, bwin::SND_CANCEL);
    else if (trg & bwin::PAD_CROSS) answer(c, self, w, 1, bwin::SND_DECIDE);
}

void pick1_step(EeCtx* c, u32 self, u32 w) {
    if (W::cursor.get(c, w) == NONE) return;
    u32 n = positions(c, w);
    u16 rep = bwin::pad_rep(c), trg = bwin::pad_trg(c);
    if (rep & (bwin::PAD_UP | bwin::PAD_DOWN)) {
        if (n != 0 && step_cursor(c, w, n, rep, trg)) sound(c, self, bwin::SND_CURSOR);
        return;
    }
    if (trg & bwin::PAD_CIRCLE) {
        answer(c, self, w, 2, bwin::SND_CANCEL);
    } else if (trg & bwin::PAD_CROSS && n != 0) {
        u8 cur = W::cursor.get(c, w);
        W::first_pick.set(c, w, cur);
        W::cursor.set(c, w, (u8)wrap(c, cur + 1u, n));
        W::state.set(c, w, ST_PICK2);
        sound(c, self, bwin::SND_DECIDE);
    }
}

// The face prim of a position, or -1 when the position has no panel.
s32 face_prim(EeCtx* c, u32 w, u32 k) {
    u16 first = k < 3 ? W::front_prim.get(c, w, k) : W::escort_prim.get(c, w, k - 3);
    if (first == NO_PANEL) return -1;
    return (s32)first + (k < 3 ? FACE_FRONT : FACE_ESCORT);
}

// Exchanges the two members in the party slot table and the pictures of
// their faces; a position without a panel has no face to exchange.
void swap(EeCtx* c, u32 self, u32 w, u32 a, u32 b) {
    if (a >= GLB_SLOTS || b >= GLB_SLOTS) return;
    u8 ma = GlbBattleSlot.get(c, a), mb = GlbBattleSlot.get(c, b);
    GlbBattleSlot.set(c, a, mb);
    GlbBattleSlot.set(c, b, ma);
    s32 fa = face_prim(c, w, a), fb = face_prim(c, w, b);
    if (fa < 0 || fb < 0) return;
    u32 pa = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, fa);
    u32 pb = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, fb);
    s16 ta = PR::texture.get(c, pa), tb = PR::texture.get(c, pb);
    PR::texture.set(c, pa, tb);
    PR::texture.set(c, pb, ta);
}

// The second pick skips the first-picked position; a step that wraps is
// taken back unless the press is fresh.
void pick2_step(EeCtx* c, u32 self, u32 w) {
    u32 n = positions(c, w);
    if (n == 0) return;
    u16 rep = bwin::pad_rep(c), trg = bwin::pad_trg(c);
    u32 first = W::first_pick.get(c, w), old = W::cursor.get(c, w), cur = old;
    if (rep & bwin::PAD_UP) {
        cur = wrap(c, n + cur - 1, n);
        if (cur == first) cur = wrap(c, n + cur - 1, n);
        if (!(trg & bwin::PAD_UP) && cur > old) cur = old;
    } else if (rep & bwin::PAD_DOWN) {
        cur = wrap(c, cur + 1, n);
        if (cur == first) cur = wrap(c, cur + 1, n);
        if (!(trg & bwin::PAD_DOWN) && cur < old) cur = old;
    } else {
        if (trg & bwin::PAD_CIRCLE) {
            W::cursor.set(c, w, (u8)first);
            W::first_pick.set(c, w, NONE);
            W::state.set(c, w, ST_PICK1);
            sound(c, self, bwin::SND_CANCEL);
        } else if (trg & bwin::PAD_CROSS) {
            swap(c, self, w, first, old);
            W::first_pick.set(c, w, NONE);
            W::state.set(c, w, ST_PICK1);
            sound(c, self, bwin::SND_DECIDE);
        }
        return;
    }
    W::cursor.set(c, w, (u8)cur);
    if (cur != old) sound(c, self, bwin::SND_CURSOR);
}

}  // namespace

void SUBGAMEN_CharaPanelInit_body(EeCtx* c, const SubMenuLayout& L) { st<u32>(c, task_word(c, L), 0); }

void SUBGAMEN_CharaPanelOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_CharaPanelOpen), word = task_word(c, L);
    if (ld<u32>(c, word) != 0) return;
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SUBGAMEN_CharaPanelTask), W::SIZE, PRIORITY);
    st<u32>(c, word, task);
    u8 front = (u8)sub_call(c, self, L, L.zenei_num);
    u8 escort = (u8)sub_call(c, self, L, L.koei_num);
    if (front > 3) front = 3;
    if (escort > 3) escort = 3;
    u32 w = bwin::task_work(c, task);
    W::state.set(c, w, ST_BUILD);
    W::suspended.set(c, w, 0);
    W::fade.set(c, w, FADE_MAX);
    W::phase.set(c, w, 0);
    W::front.set(c, w, front);
    W::escort.set(c, w, escort);
    W::first_pick.set(c, w, NONE);
    W::cursor.set(c, w, NONE);
    W::result.set(c, w, -1);
    W::camera.set(c, w, CAMERA);
    W::change.set(c, w, 0);
    for (u32 i = 0; i < 3; i++) {
        W::front_prim.set(c, w, i, i < front ? (u16)(FRONT_PRIM + FRONT_STEP * (s32)i) : NO_PANEL);
        W::escort_prim.set(c, w, i, i < escort ? (u16)(ESCORT_PRIM + ESCORT_STEP * (s32)i) : NO_PANEL);
    }
}

void SUBGAMEN_CharaPanelSelectChara_body(EeCtx* c, const SubMenuLayout& L) {
    u8 pos = arg<u8>(c, 0);
    if (u32 w = panel_work(c, L)) W::cursor.set(c, w, pos);
}

// The sub-menu itself never suspends the panel.
void SUBGAMEN_CharaPanelSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = panel_work(c, L)) W::suspended.set(c, w, 1);
}

void SUBGAMEN_CharaPanelSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = panel_work(c, L)) {
        W::result.set(c, w, -1);
        W::state.set(c, w, ST_SELECT);
        W::suspended.set(c, w, 0);
    }
}

void SUBGAMEN_CharaPanelSetChangeMode_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = panel_work(c, L)) W::change.set(c, w, 1);
}

void SUBGAMEN_CharaPanelResetChangeMode_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = panel_work(c, L)) W::change.set(c, w, 0);
}

void SUBGAMEN_CharaPanelClose_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = panel_work(c, L)) W::state.set(c, w, ST_CLOSE);
}

// The change-mode phase is written only while picking.
void SUBGAMEN_CharaPanelGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 info = arg(c, 0);
    u32 w = panel_work(c, L);
    if (!w) return;
    CharaPanelInfo::result.set(c, info, W::result.get(c, w));
    CharaPanelInfo::cursor.set(c, info, W::cursor.get(c, w));
    u8 st = W::state.get(c, w);
    if (st == ST_PICK1) CharaPanelInfo::phase.set(c, info, 0);
    else if (st == ST_PICK2) CharaPanelInfo::phase.set(c, info, 1);
}

void SUBGAMEN_CharaPanelIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, ld<u32>(c, task_word(c, L)) == 0 ? 1 : 0);
}

// Unlinks the panels' prims once they were built, and removes the task.
void SUBGAMEN_CharaPanelReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_CharaPanelReset), word = task_word(c, L);
    u32 task = ld<u32>(c, word);
    if (task == 0) return;
    if (W::state.get(c, bwin::task_work(c, task)) != ST_BUILD) sub_call(c, self, L, L.SUBGAMEN_CharaPanelDrawDataUnlinkAll);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, word, 0);
}

void SUBGAMEN_CharaPanelTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_CharaPanelTask);
    u32 w = bwin::task_work(c, task);
    switch (W::state.get(c, w)) {
    case ST_BUILD:
        for (u32 i = 0; i < W::front.get(c, w); i++)
            sub_call(c, self, L, L.SUBGAMEN_CharaPanelDrawInit, 0u, (u32)W::front_prim.get(c, w, i), 0u, i);
        for (u32 i = 0; i < W::escort.get(c, w); i++)
            sub_call(c, self, L, L.SUBGAMEN_CharaPanelDrawInit, 0u, (u32)W::escort_prim.get(c, w, i), 1u, 3 + i);
        W::state.set(c, w, ST_SELECT);
        break;
    case ST_SELECT: select_step(c, self, w); break;
    case ST_PICK1: pick1_step(c, self, w); break;
    case ST_PICK2: pick2_step(c, self, w); break;
    case ST_CLOSE: sub_call(c, self, L, L.SUBGAMEN_CharaPanelReset); return;
    default: break;
    }
    chara_panel_draw_frame(c, self, L, w);
}

SUBMENU_REGISTER(chara_panel, "the party panel", chara_panel_funcs);
