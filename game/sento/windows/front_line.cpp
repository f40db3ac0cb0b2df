// The front-line window: one panel per front-line unit with its name or
// pilot condition, portrait, HP, TP and charge digits, charge gauge, status
// icons and the selection mark; lit or dimmed by who is acting.
#include "game/sento/windows/front_line_work.h"
#include "game/sento/windows/window_funcs.h"

using PR = ::B3D2DPrim;
using Wk = SntZeneiWork;
using Sl = SntZeneiSlot;
using Ct = SntZeneiCounter;
using namespace zenei;

namespace zenei {

// A NONE ends the list early, so codes stored behind one are not seen; merge_codes keeps its lists
// packed to the front for that reason.
bool has_code(EeCtx* c, u32 codes, u32 n, s8 code) {
    for (u32 i = 0; i < n; i++) {
        s8 k = ld<s8>(c, codes + i);
        if (k == NONE) break;
        if (k == code) return true;
    }
    return false;
}

u32 prim_at(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }
// Texture slot and rectangle of a prim from a UV entry and its texture table.
static void set_picture(EeCtx* c, u32 self, s32 n, u32 uv, u32 tex_table) {
    u32 p = prim_at(c, self, n);
    // The UV entry holds an index into the texture table, not a slot: an index of 2 reads the s16
    // at tex_table + 8. The sign extension keeps a negative index negative.
    PR::texture.set(c, p, ld<s16>(c, tex_table + 4 * (u32)(s32)WINUVRect::tex.get(c, uv)));
    PR::u.set(c, p, WINUVRect::u.get(c, uv));
    PR::v.set(c, p, WINUVRect::v.get(c, uv));
    PR::w.set(c, p, WINUVRect::w.get(c, uv));
    PR::h.set(c, p, WINUVRect::h.get(c, uv));
}
// Writes three of the four colour bytes; the byte at rgba + 3 stays as it was.
static void set_rgb(EeCtx* c, u32 self, s32 n, s32 r, s32 g, s32 b) {
    u32 p = prim_at(c, self, n);
    st<u8>(c, p + PR::rgba + 0, (u8)r);
    st<u8>(c, p + PR::rgba + 1, (u8)g);
    st<u8>(c, p + PR::rgba + 2, (u8)b);
}

// Passes a whole prim group to the common window draw through a parameter record in guest memory.
// Both callers run this before the helpers that hide, retexture or tint single parts, because
// those adjust what is set up here.
void draw_panel(EeCtx* c, u32 self, const BattleWinLayout& L, s32 first, float x, float y, s32 light, s32 alpha,
                s32 pri) {
    using D = WINDrawParam;
    GuestFrame f(c, D::SIZE);
    u32 p = f.addr();
    win_fill_draw_param(c, p, {.first = first, .count = GROUP_PRIMS, .x = fpu_cvt_w(x), .y = fpu_cvt_w(y),
                               .w = PANEL_W, .h = PANEL_H, .bright = light, .alpha = alpha, .pri = pri,
                               .f4 = L.at(c, L.zenei_f4), .g4 = L.at(c, L.zenei_g4), .ft4 = L.at(c, L.zenei_ft4),
                               .uv = L.at(c, L.zenei_uv), .kinds = L.at(c, L.zenei_part_kinds)});
    bwin_call(c, self, L, L.win_draw, p);
}

// Only hides: the callers have to skip it when the mark should stay visible, as with hide_cells
// and vrek_mark.
void hide_select_mark(EeCtx* c, u32 self, s32 first) {
    for (s32 k = P_SELECT; k < P_SELECT_END; k++) bwin::show_prim(c, self, add32(first, k), false);
}

void status_icons(EeCtx* c, u32 self, const BattleWinLayout& L, s32 first, u32 codes) {
    for (u32 i = 0; i < 4; i++) {
        s32 n = add32(first, P_STATUS + (s32)i);
        s8 code = ld<s8>(c, codes + i);
        // Unlike in has_code, a NONE does not end the list here: it blanks its own position and
        // the later ones are still looked at. Icon i therefore stands for entry i.
        if (code == NONE) {
            bwin::show_prim(c, self, n, false);
            continue;
        }
        bwin::show_prim(c, self, n, true);
        set_picture(c, self, n, L.at(c, L.zenei_status_uv) + WINUVRect::SIZE * (u32)(s32)code,
                    L.at(c, L.zenei_status_tex));
    }
}

// The cells from index `charge` on are hidden; a negative charge hides no
// more than the gauge's own ten cells.
void hide_cells(EeCtx* c, u32 self, s32 first, s32 charge) {
    // A charge of 7 hides cells 7, 8 and 9; a charge of 10 or more hides none.
    for (s32 i = charge < 0 ? 0 : charge; i < 10; i++) bwin::show_prim(c, self, add32(first, P_CELLS + i), false);
}

void vrek_mark(EeCtx* c, u32 self, s32 first, u32 codes) {
    if (!has_code(c, codes, 6, 2)) bwin::show_prim(c, self, add32(first, P_VREK_MARK), false);
}

void charge_pivot(EeCtx* c, u32 self, s32 first, s32 charge) {
    // The pivot changes with the second digit: a charge of 9 gives 23, a charge of 10 gives 18.
    PR::pivotX.set(c, prim_at(c, self, add32(first, P_CHARGE)), (s16)(charge < 10 ? 23 : 18));
}

s16 portrait_texture(EeCtx* c, const BattleWinLayout& L, u32 member, bool down) {
    // Entries are 4 bytes, with the down portraits six entries further on: member 2 reads byte 8
    // when up and byte 32 when down.
    return ld<s16>(c, L.at(c, L.zenei_portraits) + 4 * (member + (down ? 6u : 0u)));
}

// The name, or with a pilot condition its icon and word in the name's place
// and the portrait tinted; the texts go through the name format, so a '%'
// in a name prints as written.
void name_and_condition(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, s32 first, float x, float y,
                        s32 light, s32 alpha, s32 pri, u32 chara_status, u32 name) {
    s32 condition = -1;
    // Tried from 2 down to 0, so the highest condition wins whatever its place in the list: codes
    // 0 and 2 together give 2. Other codes leave the condition at -1, and the name is printed.
    for (s32 k : {2, 1, 0})
        if (condition < 0)
            for (u32 i = 0; i < 4; i++)
                if (ld<s8>(c, chara_status + i) == k) condition = k;
    u32 camera = Wk::camera.get(c, work);
    s32 ix = fpu_cvt_w(x), iy = fpu_cvt_w(y);
    call(c, self, addr_of::FSF_SetDispArea, ix, iy, PANEL_W, 20, 0);
    call(c, self, addr_of::FSF_SetFont, 1);
    call(c, self, addr_of::FSF_SetCanning, -1);
    call(c, self, addr_of::FSF_SetPriority, pri);
    // The text must go to the window's own camera; the previous one is kept and put back at the
    // end, so that later text of others is not redirected.
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, camera);
    call(c, self, addr_of::FSF_SetFontColor, light & 0xFF, light & 0xFF, light & 0xFF, alpha & 0xFF);
    call(c, self, addr_of::FSF_SetFont, 1);
    u32 fmt = L.at(c, L.zenei_name_fmt);
    if (condition < 0) {
        bwin::show_prim(c, self, add32(first, P_CONDITION), false);
        call(c, self, addr_of::FSF_MoveFocus, 0, fpu_add(x, 3.0f), fpu_add(y, 2.0f));
        call(c, self, addr_of::FSF_Print, fmt, name);
    } else {
        s32 icon = add32(first, P_CONDITION);
        bwin::show_prim(c, self, icon, true);
        set_picture(c, self, icon, L.at(c, L.zenei_cond_uv) + WINUVRect::SIZE * (u32)condition,
                    L.at(c, L.zenei_cond_tex));
        const Off* words[3] = {&L.zenei_cond_word0, &L.zenei_cond_word1, &L.zenei_cond_word2};
        // Starts 21 further right than a name would, which leaves the left end of the line to the
        // icon.
        call(c, self, addr_of::FSF_MoveFocus, 0, fpu_add(x, 24.0f), fpu_add(y, 2.0f));
        call(c, self, addr_of::FSF_Print, fmt, L.at(c, *words[condition]));
        // A fixed colour that ignores `light`, so a tinted portrait does not dim with its panel.
        // It has to come after draw_panel.
        set_rgb(c, self, add32(first, P_PORTRAIT), 250, 73, 63);
    }
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

}  // namespace zenei

namespace {

// Gives the address of the handle word, not the handle: callers load or store through it.
u32 handle_word(EeCtx* c, const BattleWinLayout& L) { return L.at(c, L.SNTZENEIW_TaskHandle); }

// One slot panel of this frame (a slot that is closed was skipped before).
void draw_slot(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, s32 s, s32 lit, s32 dim, s32 stat) {
    u32 sl = slot_at(work, s);
    // The leaving slot's own draw advances the swap, before the frame is read below and by
    // draw_incoming. Both panels thus use the same frame, and the first one drawn is 1, not 0.
    if (Sl::slotState.get(c, sl) == 2) swap_frame_step(c, work);
    // The counts step before anything is read, so the digits, tint and gauge below all show this
    // frame's values.
    count_step(c, sl, sl + Sl::hpCount, Sl::hp, Sl::hpTarget);
    count_step(c, sl, sl + Sl::tpCount, Sl::tp, Sl::tpTarget);
    charge_step(c, sl);

    // Eight open steps make full opacity: step 8 gives 255, step 4 would give 127.
    s32 alpha = div_q(c, mul32(Sl::openStep.get(c, sl), 255), 8) & 255;
    s32 hp = Sl::hp.get(c, sl);
    s32 light;
    // With a stat of 0 only the active slot and the marked ones are lit, so an activeSlot of -1
    // with no marks dims every panel. With another stat a panel is lit unless its HP is 0 or its
    // list holds code 4.
    if (stat == 0)
        light = (s == Wk::activeSlot.get(c, work) || Sl::selectMark.get(c, sl) == 1) ? lit : dim;
    else
        light = (hp == 0 || has_code(c, sl + Sl::vrekStatus, 6, 4)) ? dim : lit;
    s32 swap_slot = Wk::swapSlot.get(c, work);
    if (s == swap_slot) {
        s32 frame = Wk::swapFrame.get(c, work);
        Sl::y.set(c, sl, bwin_call<float>(c, self, L, L.SNTZENEIW_GetOutPosY, frame));
        // The leaving panel fades out as the incoming one fades in: at frame 10 of 20 it has 255 -
        // 127 = 128, and on the last frame 0.
        alpha = 255 - div_q(c, mul32(frame, 255), SWAP_FRAMES);
    }
    // Read from the slot and not computed from `s`: end_swap exchanges prim groups with the
    // incoming panel, so after a swap a slot may own any of the groups.
    s32 first = Sl::firstPrim.get(c, sl);
    float x = Sl::x.get(c, sl), y = Sl::y.get(c, sl);
    draw_panel(c, self, L, first, x, y, light, alpha, SLOT_PRI);

    vrek_mark(c, self, first, sl + Sl::vrekStatus);
    if (Sl::selectMark.get(c, sl) == 0) hide_select_mark(c, self, first);
    status_icons(c, self, L, first, sl + Sl::charaStatus);
    s32 charge = Sl::charge.get(c, sl);
    hide_cells(c, self, first, charge);

    bwin_call(c, self, L, L.SNTZENEIW_SetNumber, add32(first, P_HP), hp, 4);
    s32 max_hp = bwin_callw(c, self, L, L.max_hp_jal, (u32)s);
    // Up to a third of the maximum counts as low: with a maximum of 1000, 333 is tinted and 334 is
    // not. At light 255 the half is 128, so low HP gets (255, 128, 0) and zero HP a grey of 128.
    // Scaling by `light` lets the tint dim with the panel.
    if (hp == 0 || (hp > 0 && hp <= div_q(c, max_hp, 3))) {
        s32 half = div_q(c, mul32(light, 128), 255);
        for (s32 k = P_HP_TINT; k < P_HP + 4; k++)
            if (hp == 0) set_rgb(c, self, add32(first, k), half, half, half);
            else set_rgb(c, self, add32(first, k), light, half, 0);
    }
    // Held back for all slots during a swap: the battle data may already name the incoming unit
    // for this slot, and the leaving panel would take on its portrait.
    if (Wk::swapSlot.get(c, work) == -1) {
        u32 member = GlbBattleSlot.get(c, (u32)s);
        PR::texture.set(c, prim_at(c, self, add32(first, P_PORTRAIT)), portrait_texture(c, L, member, hp == 0));
    }
    bwin_call(c, self, L, L.SNTZENEIW_SetNumber, add32(first, P_TP), (s32)Sl::tp.get(c, sl), 3);
    charge = Sl::charge.get(c, sl);
    bwin_call(c, self, L, L.SNTZENEIW_SetNumber, add32(first, P_CHARGE), charge, 2);
    charge_pivot(c, self, first, charge);
    // Must follow charge_step, since this call counts chargeDelta down. A delta of 3 moves the
    // gauge on three frames; with the order reversed the last of them would find 0 and the gauge
    // would stop one short.
    charge_marker(c, self, L, sl);
    name_and_condition(c, self, L, work, first, x, y, light, alpha, TEXT_PRI, sl + Sl::charaStatus, sl + Sl::name);
}

// The shown list keeps its codes that are still among the new ones, in
// order, then takes the remaining new codes in theirs.
void merge_codes(EeCtx* c, u32 shown, u32 fresh, u32 n) {
    // Room for six codes, so n must not exceed 6. Both lists are copied first because the result
    // is written over `shown`. Shown 3, 1, 5 with new 5, 2, 3 becomes 3, 5, 2: code 1 is dropped,
    // 3 and 5 keep their order, 2 is appended.
    s8 have[6], add[6], out[6];
    for (u32 i = 0; i < n; i++) {
        have[i] = ld<s8>(c, shown + i);
        add[i] = ld<s8>(c, fresh + i);
        out[i] = NONE;
    }
    u32 k = 0;
    for (u32 i = 0; i < n; i++) {
        if (have[i] == NONE) continue;
        for (u32 j = 0; j < n; j++)
            if (add[j] == have[i]) {
                out[k++] = have[i];
                // A matched code is used up, so it is not appended again below, and duplicates
                // pair off one to one.
                add[j] = NONE;
                break;
            }
    }
    for (u32 j = 0; j < n && k < n; j++)
        if (add[j] != NONE) out[k++] = add[j];
    for (u32 i = 0; i < n; i++) st<s8>(c, shown + i, out[i]);
}

}  // namespace

void SNTZENEIW_Init_body(EeCtx* c, const BattleWinLayout& L) { st<u32>(c, handle_word(c, L), 0); }

void SNTZENEIW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTZENEIW_Open);
    // A second open registers no second task and reloads no slot; it only sets the phase.
    if (ld<u32>(c, handle_word(c, L)) != 0) {
        Wk::phase.set(c, work_of(c, L), 1);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SNTZENEIW_Task), WORK_BYTES, PRIORITY);
    st<u32>(c, handle_word(c, L), task);
    u32 work = bwin::task_work(c, task);
    // Phase 0 makes the task's first run call DrawInit; the prims are not set up here.
    Wk::phase.set(c, work, 0);
    // 4 is the top of the light range the task moves through, so the window starts fully lit.
    Wk::lightLevel.set(c, work, 4);
    Wk::activeSlot.set(c, work, -1);
    Wk::swapSlot.set(c, work, -1);
    Wk::camera.set(c, work, CAMERA);
    s16 count = (s16)bwin_call(c, self, L, L.zenei_num);
    Wk::slotCount.set(c, work, count);
    Wk::suspended.set(c, work, 0);
    Wk::pulse.set(c, work, 0);
    // The group after those of slots 0 to 2 is the spare one for an incoming unit. Each swap
    // exchanges it with the leaving slot's group.
    SntZeneiIncoming::firstPrim.set(c, incoming_at(work), (s16)(FIRST_PRIM + 3 * GROUP_PRIMS));
    GuestFrame f(c, 7 * 4);
    u32 param = f.addr();
    for (s32 s = count - 1; s >= 0; s--) {
        u32 sl = slot_at(work, s);
        u32 member = GlbBattleSlot.get(c, (u32)s);
        u32 chara = ld<u8>(c, GlbPartyMemberRec::at(member) + GlbPartyMemberRec::chara.off);
        bwin_callw(c, self, L, L.vrek_param_jal, chara, param, 0u);
        // Of the seven words filled in, only the first two are used: HP and maximum HP.
        Sl::hp.set(c, sl, (s16)ld<s32>(c, param));
        Sl::maxHp.set(c, sl, (s16)ld<s32>(c, param + 4));
        Sl::tp.set(c, sl, (s16)bwin_callw(c, self, L, L.now_tp_jal, (u32)s));
        Sl::maxTp.set(c, sl, (s16)bwin_callw(c, self, L, L.max_tp_jal, (u32)s));
        Sl::charge.set(c, sl, (s16)bwin_callw(c, self, L, L.now_charge_jal, (u32)s));
        Sl::maxCharge.set(c, sl, (s16)bwin_callw(c, self, L, L.max_charge_jal, (u32)s));
        Sl::slotState.set(c, sl, 0);
        Sl::selectMark.set(c, sl, 0);
        Sl::slot.set(c, sl, (u8)s);
        Sl::openStep.set(c, sl, 0);
        // With framesLeft at 0 count_step returns at once, so the targets and directions need no
        // start value; start_count sets them before they are read.
        for (u32 counter : {sl + Sl::hpCount, sl + Sl::tpCount}) {
            Ct::countFrames.set(c, counter, 0);
            Ct::remainder.set(c, counter, 0);
            Ct::step.set(c, counter, 0);
            Ct::accumulator.set(c, counter, 0);
            Ct::framesLeft.set(c, counter, 0);
        }
        Sl::chargeDelta.set(c, sl, 0);
        Sl::firstPrim.set(c, sl, (s16)(FIRST_PRIM + GROUP_PRIMS * s));
        // Slots 0, 1 and 2 stand at x 5, 171 and 337.
        Sl::x.set(c, sl, fpu_cvt_s(5 + 166 * s));
        Sl::y.set(c, sl, SHOWN_Y);
        bwin_call(c, self, L, L.get_chara_status, (u32)s, sl + Sl::charaStatus);
        bwin_call(c, self, L, L.chara_name, (u32)s, sl + Sl::name);
        bwin_call(c, self, L, L.get_vrek_status, (u32)s, sl + Sl::vrekStatus);
    }
}

void SNTZENEIW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 work = work_of(c, L)) Wk::suspended.set(c, work, 1);
}

void SNTZENEIW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 work = work_of(c, L)) Wk::suspended.set(c, work, 0);
}

void SNTZENEIW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = work_of(c, L);
    if (work == 0) return;
    Wk::phase.set(c, work, 2);
    // Closing takes two more task runs: in the first, Draw turns each 3 into 4 without drawing the
    // slot; the next finds all slots at 4 and deletes the task. Until then the handle stays set
    // and IsEnd returns 0.
    for (s32 s = 0; s < Wk::slotCount.get(c, work); s++) Sl::slotState.set(c, slot_at(work, s), 3);
}

void SNTZENEIW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    ret(c, ld<u32>(c, handle_word(c, L)) == 0 ? 1 : 0);
}

void SNTZENEIW_SetActive_body(EeCtx* c, const BattleWinLayout& L) {
    u8 slot = arg<u8>(c, 0);
    // The byte is stored signed, so 0xFF becomes -1, which matches no slot.
    if (u32 work = work_of(c, L)) Wk::activeSlot.set(c, work, (s8)slot);
}

// At most slotCount marks; an entry that is not a shown slot marks nothing.
void SNTZENEIW_SetSelectMark_body(EeCtx* c, const BattleWinLayout& L) {
    u32 list = arg(c, 0);
    u32 work = work_of(c, L);
    if (work == 0) return;
    s32 count = Wk::slotCount.get(c, work);
    // Old marks go first: the list replaces the selection and does not add to it.
    for (s32 s = 0; s < count; s++) Sl::selectMark.set(c, slot_at(work, s), 0);
    for (s32 k = 0; k < count; k++) {
        s8 s = ld<s8>(c, list + (u32)k);
        if (s == NONE) break;
        if (s >= 0 && s < count) Sl::selectMark.set(c, slot_at(work, s), 1);
    }
}

void SNTZENEIW_SetVREKStatus_body(EeCtx* c, const BattleWinLayout& L) {
    s32 s = arg<u8>(c, 0);
    u32 codes = arg(c, 1), self = L.at(c, L.SNTZENEIW_SetVREKStatus);
    if (u32 sl = slot_of(c, L, s)) bwin_call(c, self, L, L.set_vrek_status, sl + Sl::vrekStatus, codes);
}

void SNTZENEIW_SetCharaStatus_body(EeCtx* c, const BattleWinLayout& L) {
    s32 s = arg<u8>(c, 0);
    u32 codes = arg(c, 1), self = L.at(c, L.SNTZENEIW_SetCharaStatus);
    if (u32 sl = slot_of(c, L, s)) bwin_call(c, self, L, L.set_chara_status, sl + Sl::charaStatus, codes);
}

void SNTZENEIW_UpdateStatus_body(EeCtx* c, const BattleWinLayout& L) {
    s32 s = arg<u8>(c, 0);
    u32 self = L.at(c, L.SNTZENEIW_UpdateStatus);
    u32 sl = slot_of(c, L, s);
    if (sl == 0) return;
    // The four status codes lie at offset 0 and the six others at offset 4, ten bytes in use.
    GuestFrame f(c, 16);
    u32 new4 = f.addr(), new6 = new4 + 4;
    bwin_call(c, self, L, L.get_chara_status, (u32)s, new4);
    bwin_call(c, self, L, L.get_vrek_status, (u32)s, new6);
    // Merged and not copied, because an icon's place on the panel is its index in the list: codes
    // that remain keep their order instead of being reshuffled.
    merge_codes(c, sl + Sl::charaStatus, new4, 4);
    merge_codes(c, sl + Sl::vrekStatus, new6, 6);
}

void SNTZENEIW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SNTZENEIW_Task);
    u32 work = bwin::task_work(c, task);
    if (Wk::phase.get(c, work) == 0) {
        bwin_call(c, self, L, L.SNTZENEIW_DrawInit);
        Wk::phase.set(c, work, 1);
    }
    // The level moves one step a run between 0 and 4, so suspending dims the window over four runs
    // and resuming lights it again at the same pace. The pulse wraps from 63 to 0 and stands still
    // while suspended.
    s16 level = Wk::lightLevel.get(c, work);
    if (Wk::suspended.get(c, work) == 1) {
        if (level > 0) Wk::lightLevel.set(c, work, (s16)(level - 1));
    } else {
        if (level < 4) Wk::lightLevel.set(c, work, (s16)(level + 1));
        Wk::pulse.set(c, work, (s16)((Wk::pulse.get(c, work) + 1) & 63));
    }
    s32 count = Wk::slotCount.get(c, work);
    // A window with no slots counts as closed and ends on its first run.
    bool closed = true;
    for (s32 s = 0; s < count; s++)
        if (Sl::slotState.get(c, slot_at(work, s)) != 4) closed = false;
    if (closed) {
        // The prims are unlinked and the handle cleared before the task goes. The return then
        // skips Draw, whose work belongs to that task.
        bwin_call(c, self, L, L.SNTZENEIW_DrawTerm);
        call(c, self, addr_of::SYS_DelTask, task);
        return;
    }
    bwin_call(c, self, L, L.SNTZENEIW_Draw, work);
}

void SNTZENEIW_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTZENEIW_DrawInit);
    u32 work = work_of(c, L);
    if (work == 0) return;
    using I = WINDrawInfo;
    GuestFrame f(c, I::SIZE);
    u32 info = f.addr();
    // Covers the incoming panel's group as well as the slots' own, so a swap needs no setup of its
    // own.
    for (s32 g = 0; g < GROUPS; g++) {
        s32 first = FIRST_PRIM + GROUP_PRIMS * g;
        win_fill_draw_info(c, info, {.layer = (s32)Wk::camera.get(c, work), .first = first, .w = PANEL_W,
                                     .h = PANEL_H, .count = GROUP_PRIMS, .kinds = L.at(c, L.zenei_part_kinds),
                                     .uv = L.at(c, L.zenei_uv), .f4 = L.at(c, L.zenei_f4),
                                     .g4 = L.at(c, L.zenei_g4), .ft4 = L.at(c, L.zenei_ft4)});
        bwin_call(c, self, L, L.draw_init, info);
        u32 member = GlbBattleSlot.get(c, (u32)g);
        // 0xFF marks a place without a unit. It must not reach portrait_texture, whose table has
        // only 12 entries.
        s16 tex = member == 0xFF ? (s16)-1 : portrait_texture(c, L, member, false);
        PR::texture.set(c, prim_at(c, self, first + P_PORTRAIT), tex);
    }
}

void SNTZENEIW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SNTZENEIW_Draw);
    s32 lit = bwin::light_bright(Wk::lightLevel.get(c, work));
    s32 dim = lit / 3;
    s32 stat = bwin_callw(c, self, L, L.sento_stat_jal);
    for (s32 s = 0; s < Wk::slotCount.get(c, work); s++) {
        u32 sl = slot_at(work, s);
        u8 state = Sl::slotState.get(c, sl);
        // A new slot goes from 0 to 1 and gets its full open step in the same pass, so it is
        // opaque from its first frame. State 2, a swap, keeps the open step it had.
        if (state == 0) Sl::slotState.set(c, sl, state = 1);
        if (state == 1) Sl::openStep.set(c, sl, 8);
        else if (state == 3) {
            Sl::slotState.set(c, sl, state = 4);
            Sl::openStep.set(c, sl, 0);
        }
        if (state == 4) continue;
        draw_slot(c, self, L, work, s, lit, dim, stat);
        preempt(c);
    }
    // Comes after the slots, since the leaving slot's draw advances the frame. On the last frame
    // this call also ends the swap, after the old panel's final draw.
    if (Wk::swapSlot.get(c, work) != -1) draw_incoming(c, self, L, work, dim);
}

void SNTZENEIW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTZENEIW_DrawTerm);
    for (s32 n = FIRST_PRIM; n < FIRST_PRIM + GROUPS * GROUP_PRIMS; n++) {
        call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
        preempt(c);
    }
    // Cleared last: a zero handle tells IsEnd that the window is gone and lets Open register a new
    // task.
    st<u32>(c, handle_word(c, L), 0);
}

// The value's digits, ones first, on the field's prims; a value longer than
// the field shows its lowest digits, so no prim past the field is written.
void SNTZENEIW_SetNumber_body(EeCtx* c, const BattleWinLayout& L) {
    s32 first = arg<s32>(c, 0), value = arg<s32>(c, 1), count = arg<s32>(c, 2);
    u32 self = L.at(c, L.SNTZENEIW_SetNumber);
    s32 n = bwin_call(c, self, L, L.get_ketasu, value);
    // Negated as unsigned, so even the lowest s32 has a valid magnitude. No sign is drawn.
    u32 mag = value < 0 ? 0u - (u32)value : (u32)value;
    u32 table = L.at(c, L.zenei_digit_uv), tex = L.at(c, L.zenei_digit_tex);
    // 120 in a field of 4 puts 0, 2 and 1 on the first three prims and the fourth is hidden below;
    // 12345 puts 5, 4, 3 and 2.
    for (s32 i = 0; i < n && i < count; i++) {
        set_picture(c, self, add32(first, i), table + WINUVRect::SIZE * divu_r(c, mag, 10), tex);
        mag = divu_q(c, mag, 10);
    }
    for (s32 i = n; i < count; i++) bwin::show_prim(c, self, add32(first, i), false);
}

BWIN_REGISTER(front_line, "the front-line window", front_line_funcs);
