// The selection list engine: the per-kind control and query operations of
// the four battle lists over their common routines, the cursor set-up with
// the remembered cursor, the fade and dimming animation in whole frame
// steps, and the release of a list.
//
// A routine that reaches a list through SELLIST_TaskTbl does nothing when
// the kind has no list (IsEnd answers 1), so a late call after the list has
// released itself never writes through a zero handle.
#include "game/sento/windows/select_list.h"
#include "game/sento/windows/window_funcs.h"

using W = sellist::Work;
using namespace sellist;

namespace {

// A wrapper: the common routine with its kind.
void wrap(EeCtx* c, const BattleWinLayout& L, const Off& own, const Off& cmn, u32 kind) {
    bwin_call(c, L.at(c, own), L, cmn, kind);
}
void wrap_is_end(EeCtx* c, const BattleWinLayout& L, const Off& own, u32 kind) {
    ret(c, bwin_call<s32>(c, L.at(c, own), L, L.SELLIST_CmnIsEnd, kind));
}
void wrap_info(EeCtx* c, const BattleWinLayout& L, const Off& own, u32 kind) {
    u32 info = arg(c, 0);
    bwin_call(c, L.at(c, own), L, L.SELLIST_CmnGetInfo, kind, info);
}

}  // namespace

void SELLIST_BukiSuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_BukiSuspendON, L.SELLIST_CmnSuspendON, KIND_WEAPON);
}
void SELLIST_BukiSuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_BukiSuspendOFF, L.SELLIST_CmnSuspendOFF, KIND_WEAPON);
}
void SELLIST_BukiDispON_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_BukiDispON, L.SELLIST_CmnDispON, KIND_WEAPON);
}
void SELLIST_BukiDispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_BukiDispOFF, L.SELLIST_CmnDispOFF, KIND_WEAPON);
}
void SELLIST_BukiClose_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_BukiClose, L.SELLIST_CmnClose, KIND_WEAPON);
}
void SELLIST_BukiIsEnd_body(EeCtx* c, const BattleWinLayout& L) { wrap_is_end(c, L, L.SELLIST_BukiIsEnd, KIND_WEAPON); }

// The weapon list's result also marks a weapon of mount kind 4 with bit
// 0x8000 of the id.
void SELLIST_BukiGetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    u32 info = arg(c, 0), self = L.at(c, L.SELLIST_BukiGetInfo);
    bwin_call(c, self, L, L.SELLIST_CmnGetInfo, (u32)KIND_WEAPON, info);
    u32 work = work_of(c, L, KIND_WEAPON);
    if (!work) return;
    u32 e = (u32)add32(W::top.get(c, work), W::cursor.get(c, work));
    if (ld<s16>(c, L.at(c, L.SELLIST_BukiKindTbl) + 2 * e) == 4)
        SntWinInfo::value.set(c, info, SntWinInfo::value.get(c, info) | 0x8000);
}

void SELLIST_ItemSuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_ItemSuspendON, L.SELLIST_CmnSuspendON, KIND_ITEM);
}
void SELLIST_ItemSuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_ItemSuspendOFF, L.SELLIST_CmnSuspendOFF, KIND_ITEM);
}
void SELLIST_ItemDispON_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_ItemDispON, L.SELLIST_CmnDispON, KIND_ITEM);
}
void SELLIST_ItemDispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_ItemDispOFF, L.SELLIST_CmnDispOFF, KIND_ITEM);
}
void SELLIST_ItemClose_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_ItemClose, L.SELLIST_CmnClose, KIND_ITEM);
}
void SELLIST_ItemIsEnd_body(EeCtx* c, const BattleWinLayout& L) { wrap_is_end(c, L, L.SELLIST_ItemIsEnd, KIND_ITEM); }
void SELLIST_ItemGetInfo_body(EeCtx* c, const BattleWinLayout& L) { wrap_info(c, L, L.SELLIST_ItemGetInfo, KIND_ITEM); }

void SELLIST_TechnicSuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_TechnicSuspendON, L.SELLIST_CmnSuspendON, KIND_TECHNIC);
}
void SELLIST_TechnicSuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_TechnicSuspendOFF, L.SELLIST_CmnSuspendOFF, KIND_TECHNIC);
}
void SELLIST_TechnicDispON_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_TechnicDispON, L.SELLIST_CmnDispON, KIND_TECHNIC);
}
void SELLIST_TechnicDispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_TechnicDispOFF, L.SELLIST_CmnDispOFF, KIND_TECHNIC);
}
void SELLIST_TechnicClose_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_TechnicClose, L.SELLIST_CmnClose, KIND_TECHNIC);
}
void SELLIST_TechnicIsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    wrap_is_end(c, L, L.SELLIST_TechnicIsEnd, KIND_TECHNIC);
}
void SELLIST_TechnicGetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    wrap_info(c, L, L.SELLIST_TechnicGetInfo, KIND_TECHNIC);
}

void SELLIST_ChargeSuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_ChargeSuspendON, L.SELLIST_CmnSuspendON, KIND_CHARGE);
}
void SELLIST_ChargeSuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_ChargeSuspendOFF, L.SELLIST_CmnSuspendOFF, KIND_CHARGE);
}
void SELLIST_ChargeDispON_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_ChargeDispON, L.SELLIST_CmnDispON, KIND_CHARGE);
}
void SELLIST_ChargeDispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_ChargeDispOFF, L.SELLIST_CmnDispOFF, KIND_CHARGE);
}
void SELLIST_ChargeClose_body(EeCtx* c, const BattleWinLayout& L) {
    wrap(c, L, L.SELLIST_ChargeClose, L.SELLIST_CmnClose, KIND_CHARGE);
}
void SELLIST_ChargeIsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    wrap_is_end(c, L, L.SELLIST_ChargeIsEnd, KIND_CHARGE);
}
void SELLIST_ChargeGetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    wrap_info(c, L, L.SELLIST_ChargeGetInfo, KIND_CHARGE);
}

// Dims the list; its input keeps running.
void SELLIST_CmnSuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = work_of(c, L, arg<u8>(c, 0));
    if (work) W::suspended.set(c, work, 1);
}

// Undims the list and takes input again.
void SELLIST_CmnSuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = work_of(c, L, arg<u8>(c, 0));
    if (!work) return;
    W::result.set(c, work, -1);
    W::state.set(c, work, 1);
    W::suspended.set(c, work, 0);
}

// Shows the list again; a list that is not suspended takes input again.
void SELLIST_CmnDispON_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = work_of(c, L, arg<u8>(c, 0));
    if (!work) return;
    W::shown.set(c, work, 1);
    if (W::suspended.get(c, work) == 0) {
        W::state.set(c, work, 1);
        W::result.set(c, work, -1);
    }
}

void SELLIST_CmnDispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = work_of(c, L, arg<u8>(c, 0));
    if (work) W::shown.set(c, work, 0);
}

// Starts the closing fade (a hidden list ends on its next animation step)
// and, with the remember-cursor setting on, keeps the position for the
// unit's party member.
void SELLIST_CmnClose_body(EeCtx* c, const BattleWinLayout& L) {
    u32 kind = arg<u8>(c, 0);
    u32 work = work_of(c, L, kind);
    if (!work) return;
    W::state.set(c, work, 3);
    if (W::shown.get(c, work) == 0) W::fade.set(c, work, 0);
    if (GlbCursorMemory.get(c) != 0) {
        u32 rec = remembered(kind, GlbBattleSlot.get(c, W::unit.get(c, work)));
        st<s16>(c, rec, (s16)W::top.get(c, work));
        st<s16>(c, rec + 2, (s16)W::cursor.get(c, work));
    }
}

void SELLIST_CmnIsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    u32 kind = arg<u8>(c, 0);
    ret(c, work_of(c, L, kind) == 0 ? 1 : 0);
}

// The list's result and the id under the cursor (EMPTY_ID on an empty
// cell, also the one past an odd 131st item).
void SELLIST_CmnGetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    u32 kind = arg<u8>(c, 0), info = arg(c, 1);
    u32 work = work_of(c, L, kind);
    if (!work) return;
    u32 e = (u32)add32(W::top.get(c, work), W::cursor.get(c, work));
    SntWinInfo::state.set(c, info, W::result.get(c, work));
    SntWinInfo::value.set(c, info, entry_id(c, L, kind, e));
}

void SELLIST_Init_body(EeCtx* c, const BattleWinLayout& L) {
    for (u32 k = 0; k < KINDS; k++) st<u32>(c, task_slot(c, L, k), 0);
}

// (work, kind, unit): the state, cursor, window place and scroll bar of a
// list whose Open has set its visible rows and row count.
void SELLIST_InitCursor_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), kind = arg<u8>(c, 1), unit = arg<u8>(c, 2);
    u32 self = L.at(c, L.SELLIST_InitCursor);
    W::state.set(c, work, 0);
    u32 desc = win_desc(c, L, kind);
    s32 vis = W::visRows.get(c, work), rows = W::rowCount.get(c, work);
    s32 top = 0, cur = 0;
    u32 rec = remembered(kind, GlbBattleSlot.get(c, unit));
    if (GlbCursorMemory.get(c) != 0 && rec) {
        // The remembered pair, corrected for this list's length and written
        // back corrected.
        GuestFrame f(c, 8);
        st<s32>(c, f.addr(0), ld<s16>(c, rec));
        st<s32>(c, f.addr(4), ld<s16>(c, rec + 2));
        bwin_call(c, self, L, one_column(kind) ? L.pos_fix1 : L.pos_fix2, f.addr(0), f.addr(4), vis, rows);
        top = ld<s32>(c, f.addr(0));
        cur = ld<s32>(c, f.addr(4));
        st<s16>(c, rec, (s16)top);
        st<s16>(c, rec + 2, (s16)cur);
    }
    W::top.set(c, work, top);
    W::prevTop.set(c, work, top);
    W::cursor.set(c, work, cur);
    W::prevCursor.set(c, work, cur);

    W::kind.set(c, work, (u8)kind);
    W::cursorPhase.set(c, work, 0);
    W::fade.set(c, work, 0);
    W::bright.set(c, work, 4);
    W::suspended.set(c, work, 0);
    W::shown.set(c, work, 1);
    W::result.set(c, work, -1);
    W::unit.set(c, work, (u8)unit);
    W::camera.set(c, work, (s32)bwin::WINDOW_CAMERA);

    // A list with fewer visible rows than its kind is laid out for gets a
    // window shorter by 24 pixels a row.
    W::x.set(c, work, WinDesc::x.get(c, desc));
    W::y.set(c, work, WinDesc::y.get(c, desc));
    W::width.set(c, work, WinDesc::w.get(c, desc));
    s32 cut = mul32(sub32(max_rows(c, L, kind), vis), ROW_PITCH);
    W::height.set(c, work, (u16)sub32(WinDesc::h.get(c, desc), cut));

    // The scroll track is flat part 5 less its two edge pixels; the thumb,
    // flat part 7, takes the visible share of it.
    s32 track = (s16)(WINF4Part::h.get(c, f4_part(c, L, kind, 5)) - 2);
    s32 thumb = div_trap(c, self, mul32(track, vis), rows);
    W::trackLen.set(c, work, (s16)track);
    W::thumbLen.set(c, work, (s16)thumb);
    WINF4Part::h.set(c, f4_part(c, L, kind, 7), (u16)thumb);
}

// The whole frame intervals since the last step; none while the count
// lies before the stamp.
void SELLIST_GetAnimSteps_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SELLIST_GetAnimSteps);
    ret(c, bwin::step_count(c, self, W::lastTick.get(c, work)));
}

// The animation steps due: the light level follows the suspension, the
// cursor pulses while not suspended, the open level rises until the list
// closes and then falls until it ends (state 4). The vsyncs short of a
// whole step carry over.
void SELLIST_UpdateAnim_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SELLIST_UpdateAnim);
    s32 n = bwin_call<s32>(c, self, L, L.SELLIST_GetAnimSteps, work);
    for (s32 i = 0; i < n && W::state.get(c, work) != 4; i++) {
        s8 bright = W::bright.get(c, work);
        if (W::suspended.get(c, work) == 1) {
            if (bright > 0) W::bright.set(c, work, (s8)(bright - 1));
            W::cursorPhase.set(c, work, 32);
        } else {
            if (bright < 4) W::bright.set(c, work, (s8)(bright + 1));
            W::cursorPhase.set(c, work, (s8)((W::cursorPhase.get(c, work) + 1) & 63));
        }
        u8 state = W::state.get(c, work);
        s8 fade = W::fade.get(c, work);
        if (state == 3) {
            if (fade > 0) W::fade.set(c, work, --fade);
            if (fade == 0) W::state.set(c, work, 4);
        } else if (state <= 2) {
            if (fade < 8) W::fade.set(c, work, (s8)(fade + 1));
        }
    }
    u32 interval = bwin::vsync_val(c, self);
    u32 r = remu_trap(c, self, bwin::vsync_cnt(c, self) - W::lastTick.get(c, work), interval);
    W::lastTick.set(c, work, bwin::vsync_cnt(c, self) - r);
}

// Unlinks the kind's 30 prims and ends its task.
void SELLIST_Release_body(EeCtx* c, const BattleWinLayout& L) {
    u32 kind = arg<u8>(c, 0), self = L.at(c, L.SELLIST_Release);
    if (kind >= KINDS) return;
    u32 t = task(c, L, kind);
    if (!t) return;
    s32 first = first_prim(c, L, kind);
    for (u32 s = 0; s < PRIMS; s++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, add32(first, (s32)s));
    call(c, self, addr_of::SYS_DelTask, t);
    st<u32>(c, task_slot(c, L, kind), 0);
}

BWIN_REGISTER(select_list, "the selection list engine", select_list_funcs);
