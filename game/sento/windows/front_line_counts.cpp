// The front-line window's counts and swap: a new HP or TP value rolls to
// its target over frames that grow with the size of the change, the charge
// gauge moves one cell a frame with a marker over its end while rising, and
// a swap slides the leaving panel down and the incoming unit's panel up.
#include "game/sento/windows/front_line_work.h"
#include "game/sento/windows/window_funcs.h"

using PR = ::B3D2DPrim;
using Wk = SntZeneiWork;
using Sl = SntZeneiSlot;
using Ct = SntZeneiCounter;
using In = SntZeneiIncoming;
using namespace zenei;

namespace {

// Starts the count of a shown value toward `value`; a change of 0 leaves a
// running count going to its old target.
void start_count(EeCtx* c, u32 self, const BattleWinLayout& L, u32 sl, u32 counter, const Field<s16>& shown,
                 const Field<s16>& target, s16 value) {
    s32 d = (s32)value - (s32)shown.get(c, sl);
    if (d == 0) return;
    s32 n = bwin_call(c, self, L, L.SNTZENEIW_GetCountFrames, d);
    s32 a = d < 0 ? -d : d;
    Ct::countFrames.set(c, counter, (s16)n);
    Ct::framesLeft.set(c, counter, (s16)n);
    Ct::remainder.set(c, counter, (s16)rem_trap(c, self, a, n));
    Ct::step.set(c, counter, (s16)div_trap(c, self, a, n));
    Ct::direction.set(c, counter, (s16)(d < 0 ? -1 : 1));
    target.set(c, sl, value);
    Ct::accumulator.set(c, counter, 0);
}

// 336 + 82 (1 - (20 - c)^2 / 400): the share of the way a panel has slid.
float slid(s32 frame) {
    float d = fpu_cvt_s(SWAP_FRAMES - frame);
    return fpu_mul(82.0f, fpu_sub(1.0f, fpu_div(fpu_mul(d, d), 400.0f)));
}

// The swap ends: the slot takes the incoming unit's prims, place and
// values, and the group it gave up is hidden.
void end_swap(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work) {
    s32 s = Wk::swapSlot.get(c, work);
    u32 sl = slot_at(work, s), in = incoming_at(work);
    s16 mine = Sl::firstPrim.get(c, sl), theirs = In::firstPrim.get(c, in);
    Sl::firstPrim.set(c, sl, theirs);
    In::firstPrim.set(c, in, mine);
    Sl::x.set(c, sl, In::x.get(c, in));
    Sl::y.set(c, sl, In::y.get(c, in));
    u32 kinds = L.at(c, L.zenei_part_kinds);
    s32 prim = mine;
    for (u32 p = 0; p < (u32)GROUP_PRIMS; p++) {
        if (ld<u8>(c, kinds + p) <= WIN_KIND_GT4) bwin::show_prim(c, self, prim++, false);
        preempt(c);
    }
    // The name (at most 13 characters and its end, as the name buffers hold).
    u32 i = 0;
    for (; i < WIN_NAME_MAX; i++) {
        u8 b = ld<u8>(c, in + In::name + i);
        if (b == 0) break;
        st<u8>(c, sl + Sl::name + i, b);
    }
    st<u8>(c, sl + Sl::name + i, 0);
    Sl::hp.set(c, sl, In::hp.get(c, in));
    Sl::maxHp.set(c, sl, In::maxHp.get(c, in));
    Sl::tp.set(c, sl, In::tp.get(c, in));
    Sl::maxTp.set(c, sl, In::maxTp.get(c, in));
    Sl::charge.set(c, sl, In::charge.get(c, in));
    Sl::maxCharge.set(c, sl, In::maxCharge.get(c, in));
    for (u32 k = 0; k < 4; k++) st<s8>(c, sl + Sl::charaStatus + k, ld<s8>(c, in + In::charaStatus + k));
    for (u32 k = 0; k < 6; k++) st<s8>(c, sl + Sl::vrekStatus + k, ld<s8>(c, in + In::vrekStatus + k));
    Sl::slotState.set(c, sl, 1);
    bwin_call(c, self, L, L.SNTKOEIW_UpdateCharaData, (u32)In::unit.get(c, in));
    bwin_call(c, self, L, L.SNTSTW_UpdateStatus2, (u32)s);
    Wk::swapSlot.set(c, work, -1);
}

}  // namespace

namespace zenei {

// The marker's record in the FT4 part table: the table holds the FT4 parts
// in part order, so it is the entry after those of the FT4 parts before it.
static u32 marker_part(EeCtx* c, const BattleWinLayout& L) {
    u32 kinds = L.at(c, L.zenei_part_kinds), n = 0;
    for (u32 p = 0; p < (u32)P_MARKER; p++)
        if (ld<u8>(c, kinds + p) == WIN_KIND_FT4) n++;
    return L.at(c, L.zenei_ft4) + WINFT4Part::SIZE * n;
}

void count_step(EeCtx* c, u32 slot, u32 counter, const Field<s16>& value, const Field<s16>& target) {
    if (Ct::framesLeft.get(c, counter) <= 0) return;
    s32 n = Ct::countFrames.get(c, counter), dir = Ct::direction.get(c, counter), step = Ct::step.get(c, counter);
    s32 acc = Ct::accumulator.get(c, counter) + Ct::remainder.get(c, counter);
    if (acc >= n) {
        acc -= n;
        step += 1;
    }
    Ct::accumulator.set(c, counter, (s16)acc);
    s16 shown = (s16)(value.get(c, slot) + dir * step);
    value.set(c, slot, shown);
    Ct::framesLeft.set(c, counter, (s16)(Ct::framesLeft.get(c, counter) - 1));
    s16 goal = target.get(c, slot);
    if ((dir > 0 && shown > goal) || (dir < 0 && shown < goal)) {
        value.set(c, slot, goal);
        Ct::framesLeft.set(c, counter, 0);
    }
}

void charge_step(EeCtx* c, u32 slot) {
    s8 delta = Sl::chargeDelta.get(c, slot);
    s16 charge = Sl::charge.get(c, slot);
    if (delta >= 1 && charge < Sl::maxCharge.get(c, slot)) Sl::charge.set(c, slot, (s16)(charge + 1));
    if (delta <= -1 && charge > 0) Sl::charge.set(c, slot, (s16)(charge - 1));
}

// While the charge rises the marker stands over the gauge's end (8 pixels a
// point) for as many frames as the change counted.
void charge_marker(EeCtx* c, u32 self, const BattleWinLayout& L, u32 slot) {
    s32 n = add32(Sl::firstPrim.get(c, slot), P_MARKER);
    s8 delta = Sl::chargeDelta.get(c, slot);
    if (delta >= 1) {
        bwin::show_prim(c, self, n, true);
        s32 part_x = ld<s16>(c, marker_part(c, L) + WINFT4Part::x.off);
        PR::pivotX.set(c, prim_at(c, self, n), (s16)(91 - 8 * Sl::charge.get(c, slot) - part_x));
        Sl::chargeDelta.set(c, slot, (s8)(delta - 1));
        return;
    }
    bwin::show_prim(c, self, n, false);
    if (delta < 0) Sl::chargeDelta.set(c, slot, (s8)(delta + 1));
}

void swap_frame_step(EeCtx* c, u32 work) {
    s16 f = Wk::swapFrame.get(c, work);
    if (f < SWAP_FRAMES) Wk::swapFrame.set(c, work, (s16)(f + 1));
}

// The incoming unit's panel rises dimmed and fading in; no selection mark,
// low-HP colours or portrait refresh. On the swap's last frame the swap ends.
void draw_incoming(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, s32 dim) {
    u32 in = incoming_at(work);
    s32 frame = Wk::swapFrame.get(c, work);
    In::y.set(c, in, bwin_call<float>(c, self, L, L.SNTZENEIW_GetInPosY, frame));
    s32 alpha = div_q(c, mul32(frame, 255), SWAP_FRAMES);
    s32 first = In::firstPrim.get(c, in);
    float x = In::x.get(c, in), y = In::y.get(c, in);
    draw_panel(c, self, L, first, x, y, dim, alpha, IN_SLOT_PRI);
    hide_select_mark(c, self, first);
    name_and_condition(c, self, L, work, first, x, y, dim, alpha, IN_TEXT_PRI, in + In::charaStatus, in + In::name);
    status_icons(c, self, L, first, in + In::charaStatus);
    s32 charge = In::charge.get(c, in);
    hide_cells(c, self, first, charge);
    bwin::show_prim(c, self, add32(first, P_MARKER), false);
    vrek_mark(c, self, first, in + In::vrekStatus);
    bwin_call(c, self, L, L.SNTZENEIW_SetNumber, add32(first, P_HP), (s32)In::hp.get(c, in), 4);
    bwin_call(c, self, L, L.SNTZENEIW_SetNumber, add32(first, P_TP), (s32)In::tp.get(c, in), 3);
    charge_pivot(c, self, first, charge);
    bwin_call(c, self, L, L.SNTZENEIW_SetNumber, add32(first, P_CHARGE), charge, 2);
    if (Wk::swapFrame.get(c, work) == SWAP_FRAMES) end_swap(c, self, L, work);
}

}  // namespace zenei

void SNTZENEIW_ChangeHP_body(EeCtx* c, const BattleWinLayout& L) {
    s32 s = arg<u8>(c, 0);
    s16 value = arg<s16>(c, 1);
    if (u32 sl = slot_of(c, L, s))
        start_count(c, L.at(c, L.SNTZENEIW_ChangeHP), L, sl, sl + Sl::hpCount, Sl::hp, Sl::hpTarget, value);
}

void SNTZENEIW_ChangeTP_body(EeCtx* c, const BattleWinLayout& L) {
    s32 s = arg<u8>(c, 0);
    s16 value = arg<s16>(c, 1);
    if (u32 sl = slot_of(c, L, s))
        start_count(c, L.at(c, L.SNTZENEIW_ChangeTP), L, sl, sl + Sl::tpCount, Sl::tp, Sl::tpTarget, value);
}

// A new delta replaces a pending one, so the shown charge stops the gauge.
void SNTZENEIW_ChangeCharge_body(EeCtx* c, const BattleWinLayout& L) {
    s32 s = arg<u8>(c, 0);
    s16 value = arg<s16>(c, 1);
    if (u32 sl = slot_of(c, L, s))
        Sl::chargeDelta.set(c, sl, (s8)((s32)value - (s32)(u8)Sl::charge.get(c, sl)));
}

// With no window (or no such slot) nothing is pending.
void SNTZENEIW_IsEndChangeParam_body(EeCtx* c, const BattleWinLayout& L) {
    s32 s = arg<u8>(c, 0);
    u32 sl = slot_of(c, L, s);
    if (sl == 0) return ret(c, 1);
    bool idle = Ct::framesLeft.get(c, sl + Sl::hpCount) <= 0 && Ct::framesLeft.get(c, sl + Sl::tpCount) <= 0 &&
                Sl::chargeDelta.get(c, sl) == 0;
    ret(c, idle ? 1 : 0);
}

// The escort's values are read now, before the battle data exchanges the
// two units.
void SNTZENEIW_Kotai_body(EeCtx* c, const BattleWinLayout& L) {
    s32 s = arg<u8>(c, 0);
    u8 unit = arg<u8>(c, 1);
    u32 self = L.at(c, L.SNTZENEIW_Kotai);
    u32 work = work_of(c, L);
    if (slot_of(c, L, s) == 0) return;
    bwin_call(c, self, L, L.SNTSTW_HideStatus, (u32)s);
    u32 sl = slot_at(work, s), in = incoming_at(work);
    Wk::swapSlot.set(c, work, (s16)s);
    Wk::swapFrame.set(c, work, 0);
    Sl::slotState.set(c, sl, 2);
    In::unit.set(c, in, unit);
    In::hp.set(c, in, (s16)bwin_callw(c, self, L, L.now_hp_jal, (u32)unit));
    In::maxHp.set(c, in, (s16)bwin_callw(c, self, L, L.max_hp_jal, (u32)unit));
    In::tp.set(c, in, (s16)bwin_callw(c, self, L, L.now_tp_jal, (u32)unit));
    In::maxTp.set(c, in, (s16)bwin_callw(c, self, L, L.max_tp_jal, (u32)unit));
    In::charge.set(c, in, (s16)bwin_callw(c, self, L, L.now_charge_jal, (u32)unit));
    In::maxCharge.set(c, in, (s16)bwin_callw(c, self, L, L.max_charge_jal, (u32)unit));
    bwin_call(c, self, L, L.get_chara_status, (u32)unit, in + In::charaStatus);
    bwin_call(c, self, L, L.chara_name, (u32)unit, in + In::name);
    bwin_call(c, self, L, L.get_vrek_status, (u32)unit, in + In::vrekStatus);
    u32 member = GlbBattleSlot.get(c, unit);
    s32 portrait = add32(In::firstPrim.get(c, in), P_PORTRAIT);
    PR::texture.set(c, prim_at(c, self, portrait), portrait_texture(c, L, member, In::hp.get(c, in) == 0));
    In::x.set(c, in, Sl::x.get(c, sl));
    In::y.set(c, in, BELOW_Y);
}

void SNTZENEIW_IsEndKotai_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = work_of(c, L);
    ret(c, work == 0 || Wk::swapSlot.get(c, work) == -1 ? 1 : 0);
}

// The leading digit plus 9 for each further digit; 0 from 100000 on.
void SNTZENEIW_GetCountFrames_body(EeCtx* c, const BattleWinLayout&) {
    s32 d = arg<s32>(c, 0);
    u32 a = d < 0 ? 0u - (u32)d : (u32)d;
    u32 n = 0;
    if (a < 10) n = a;
    else if (a < 100) n = divu_q(c, a, 10) + 9;
    else if (a < 1000) n = divu_q(c, a, 100) + 18;
    else if (a < 10000) n = divu_q(c, a, 1000) + 27;
    else if (a < 100000) n = divu_q(c, a, 10000) + 36;
    ret(c, (s32)n);
}

void SNTZENEIW_GetOutPosY_body(EeCtx* c, const BattleWinLayout&) {
    s32 frame = arg<s32>(c, 0);
    ret(c, fpu_add(SHOWN_Y, slid(frame)));
}

void SNTZENEIW_GetInPosY_body(EeCtx* c, const BattleWinLayout&) {
    s32 frame = arg<s32>(c, 0);
    ret(c, fpu_sub(BELOW_Y, slid(frame)));
}

BWIN_REGISTER(front_line_counts, "the front-line window's counts and swap", front_line_counts_funcs);
