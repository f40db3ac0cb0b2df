// The battle command menu: one window per front-line slot with the eight
// battle commands on two pages of four that turn like a drum, a pulsing bar
// over the row under the cursor, and the choice reported to the battle main
// flow through GetInfo.
#include "game/sento/windows/window_funcs.h"

using PR = ::B3D2DPrim;

namespace {

// The 68-byte work area of one menu.
struct SntCmdWork {
    // phase moves NEW, INPUT, DECIDED, CLOSING, ENDED. page and row together are the cursor:
    // command number = page * 4 + row. value has two meanings, told apart by state: the help index
    // while state is -1, the chosen command number once state is 1.
    static constexpr Field<u8> phase{0}, slot{1}, page{2}, row{3}, value{4};
    // rotStep is the drum's position, 0-13. openLevel drives both slide and fade and is full at 8,
    // lightLevel is full at 4, pulse wraps at 64, and rotDir is -1, 0 or 1, with 0 meaning the
    // drum is at rest.
    static constexpr Field<s8> rotStep{5}, openLevel{6}, lightLevel{7}, pulse{8}, rotDir{9};
    static constexpr Field<u32> suspended{12}, shown{16};
    // 0 means the command can be used. Eight words fill offsets 20-51, so firstPrim follows
    // directly at 52.
    static constexpr Field<s32> cmdChk{20};  // [8]
    static constexpr Field<s16> firstPrim{52};
    // -1 while nothing is decided, 1 for a chosen command, 2 for circle, 3 for triangle.
    static constexpr Field<s32> state{56};
    static constexpr Field<u32> camera{60}, vsyncStamp{64};
    static constexpr u32 SIZE = 68;
};
using K = SntCmdWork;

// The order matters: SNTCMD_Step treats every phase below PH_CLOSING as opening or open.
enum : u8 { PH_NEW = 0, PH_INPUT = 1, PH_DECIDED = 2, PH_CLOSING = 3, PH_ENDED = 4 };
constexpr u32 PRIORITY = 254;
// Each slot owns a run of 25 prims: slot 0 has 866-890, slot 1 has 891-915, slot 2 has 916-940.
// Within a run, parts 0-11 belong to page 0, 12-23 to page 1, and 24 is the bar.
constexpr s32 FIRST_PRIM = 866, PRIMS_PER_SLOT = 25, PAGE_PARTS = 12, PARTS = 25, BAR_PART = 24;
constexpr s32 WIN_W = 87, WIN_H = 121, HALF_W = 43, HALF_H = 60, ROW_PITCH = 23, SLIDE_Y = 178;
// Page p rests at step p * 7, so the drum stands still at steps 0 and 7 and is turning at the
// others.
constexpr s32 ROT_STEPS = 14, HALF_TURN = 7;
// The remembered cursor and the shortcut settings come from the saved
// data: a page above 1, a row above 3 or a shortcut setting above 3 would
// index past the tables, so they count as the defaults.
constexpr u8 LAST_PAGE = 1, LAST_ROW = 3, LAST_SHORTCUT = 3;

// The table has one 4-byte handle for each of slots 0-2, and slot is not checked here, so callers
// must keep to that range.
u32 handle_at(EeCtx* c, const BattleWinLayout& L, u32 slot) { return L.at(c, L.SNTCMD_TaskHandle) + 4 * slot; }
// The slot's work area, 0 when the slot has no menu.
u32 work_of(EeCtx* c, const BattleWinLayout& L, u32 slot) {
    u32 task = ld<u32>(c, handle_at(c, L, slot));
    return task ? bwin::task_work(c, task) : 0;
}
u8 member_of(EeCtx* c, u32 slot) { return GlbBattleSlot.get(c, slot); }

void sound(EeCtx* c, u32 self, const BattleWinLayout& L, u16 n) {
    bwin_callw(c, self, L, L.start_sound_jal, (u32)n);
}
// Moves state and phase together: state is what GetInfo reports, and leaving PH_INPUT stops the
// task from reading keys. For triangle and circle, value keeps the help index of the last frame.
void decide(EeCtx* c, u32 self, const BattleWinLayout& L, u32 w, s32 state, u16 snd) {
    K::state.set(c, w, state);
    K::phase.set(c, w, PH_DECIDED);
    sound(c, self, L, snd);
}
// A command chosen by ✕ or a shortcut key: taken when usable, else refused.
void choose(EeCtx* c, u32 self, const BattleWinLayout& L, u32 w, u32 cmd) {
    // A refusal leaves state at -1 and phase at PH_INPUT, so the player can simply go on choosing.
    if (K::cmdChk.get(c, w, cmd) != 0) return sound(c, self, L, bwin::SND_REFUSED);
    K::value.set(c, w, (u8)cmd);
    decide(c, self, L, w, 1, bwin::SND_DECIDE);
}

// One frame's input: the first key that matches decides what happens.
void input(EeCtx* c, u32 self, const BattleWinLayout& L, u32 w) {
    // rep also fires while a key is held, trg on a fresh press. Up and down use both, the other
    // keys just trg.
    u16 rep = bwin::pad_rep(c), trg = bwin::pad_trg(c);
    u8 row = K::row.get(c, w);
    if (rep & bwin::PAD_UP) {
        // Holding up stops at the top row; a fresh press wraps from row 0 to row 3. The return
        // also drops other keys pressed in that frame.
        if (row == 0 && !(trg & bwin::PAD_UP)) return;
        // Adding 3 steps back by one without going negative: row 0 gives 3, row 2 gives 5 % 4 = 1.
        K::row.set(c, w, (u8)((row + 3) % 4));
        return sound(c, self, L, bwin::SND_CURSOR);
    }
    if (rep & bwin::PAD_DOWN) {
        if (row == 3 && !(trg & bwin::PAD_DOWN)) return;
        K::row.set(c, w, (u8)((row + 1) % 4));
        return sound(c, self, L, bwin::SND_CURSOR);
    }
    if (trg & (bwin::PAD_LEFT | bwin::PAD_RIGHT)) {
        // Left wins when both are pressed.
        s8 dir = (trg & bwin::PAD_LEFT) ? -1 : 1;
        // A turn under way ignores a second press the same way, but the opposite key is taken: the
        // page flips back and the drum returns. Right from page 0 heads for step 7; left pressed
        // at step 3 runs 2, 1, 0 and ends at page 0 again, so page and drum still agree.
        if (K::rotDir.get(c, w) == dir) return;
        K::rotDir.set(c, w, dir);
        K::page.set(c, w, (u8)(1 - K::page.get(c, w)));
        return sound(c, self, L, bwin::SND_CURSOR);
    }
    static constexpr u16 SHORTCUT_KEYS[3] = {bwin::PAD_SQUARE, bwin::PAD_L1, bwin::PAD_R1};
    for (u32 k = 0; k < 3; k++) {
        if (!(trg & SHORTCUT_KEYS[k])) continue;
        u8 e = GlbShortcutKey.get(c, k);
        if (e > LAST_SHORTCUT) e = 0;
        // Setting 0 means no command is assigned. Returning here rather than continuing means the
        // press also hides later keys in this frame.
        if (e == 0) return;
        // The table turns the setting into a command number, so a shortcut works whichever page is
        // in front and does not move the cursor.
        return choose(c, self, L, w, ld<u8>(c, L.at(c, L.SNTCMD_ShortcutTbl) + e));
    }
    if (trg & bwin::PAD_TRIANGLE) return decide(c, self, L, w, 3, bwin::SND_DECIDE);
    if (trg & bwin::PAD_CIRCLE) return decide(c, self, L, w, 2, bwin::SND_CANCEL);
    // Page 1, row 2 gives command 6, the same numbering that cmdChk, the help table and the name
    // table use.
    if (trg & bwin::PAD_CROSS) return choose(c, self, L, w, K::page.get(c, w) * 4u + row);
}

u8 help_index(EeCtx* c, const BattleWinLayout& L, u32 w) {
    return ld<u8>(c, L.at(c, L.SNTCMD_HelpTbl) + K::page.get(c, w) * 4u + K::row.get(c, w));
}

// The prim of part i.
u32 part_prim(EeCtx* c, u32 self, u32 w, s32 i) {
    return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, add32(K::firstPrim.get(c, w), i));
}

}  // namespace

void SNTCMD_Init_body(EeCtx* c, const BattleWinLayout& L) {
    // Forgets the handles without ending any task, so it belongs before the first Open, which
    // takes a nonzero handle as a living menu.
    for (u32 s = 0; s < 3; s++) st<u32>(c, handle_at(c, L, s), 0);
}

void SNTCMD_Open_body(EeCtx* c, const BattleWinLayout& L) {
    u32 slot = arg<u8>(c, 0), self = L.at(c, L.SNTCMD_Open);
    u32 h = handle_at(c, L, slot);
    // A slot that already has a menu is put back to choosing: cursor, usability results and drum
    // stay as they are, and a menu on its way out slides in again from its current level.
    if (ld<u32>(c, h) != 0) {
        u32 w = work_of(c, L, slot);
        K::state.set(c, w, -1);
        K::phase.set(c, w, PH_INPUT);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SNTCMD_Task), K::SIZE, PRIORITY);
    st<u32>(c, h, task);
    u32 w = bwin::task_work(c, task);
    u8 page = 0, row = 0;
    // SNTCMD_Close stores the cursor per member rather than per slot, as two bytes: page at 2 * m
    // and row at 2 * m + 1. If either is out of range both are reset, so no half-valid pair is
    // used.
    if (GlbCursorMemory.get(c) != 0) {
        u32 m = member_of(c, slot);
        page = GlbBattleCmdCursor.get(c, 2 * m);
        row = GlbBattleCmdCursor.get(c, 2 * m + 1);
        if (page > LAST_PAGE || row > LAST_ROW) page = row = 0;
    }
    K::phase.set(c, w, PH_NEW);
    K::slot.set(c, w, (u8)slot);
    K::page.set(c, w, page);
    K::row.set(c, w, row);
    // Starts the drum at rest on the remembered page: page 1 gives step 7. Any other step would
    // show the drum out of line with the cursor, as rotDir is 0 and nothing would turn it.
    K::rotStep.set(c, w, (s8)(page * HALF_TURN));
    K::openLevel.set(c, w, 0);
    K::lightLevel.set(c, w, 4);
    K::pulse.set(c, w, 0);
    K::rotDir.set(c, w, 0);
    K::suspended.set(c, w, 0);
    K::shown.set(c, w, 1);
    K::firstPrim.set(c, w, (s16)(FIRST_PRIM + PRIMS_PER_SLOT * (s32)slot));
    K::state.set(c, w, -1);
    // GetInfo may be asked before the task's first frame sets the help
    // index: it reports the index of the opening cursor, not stale bytes.
    K::value.set(c, w, help_index(c, L, w));
    // The order is the command number, so entry i must match row i % 4 of page i / 4 and the name
    // table.
    const Off* checks[8] = {&L.kogeki_chk_jal, &L.charge_chk_jal, &L.tech_chk_jal,   &L.item_chk_jal,
                            &L.bogyo_chk_jal,  &L.tameru_chk_jal, &L.kotai_chk_jal, &L.nigeru_chk_jal};
    for (u32 i = 0; i < 8; i++) {
        // The checks run once per new menu. A change in what the member can do while the menu
        // lives is not picked up, not even by reopening through the branch above.
        s32 r = bwin_callw(c, self, L, *checks[i], slot);
        K::cmdChk.set(c, w, i, r);
    }
    K::camera.set(c, w, bwin::WINDOW_CAMERA);
}

// One frame runs in a fixed order: input, the reported value, the animation steps, then either
// teardown or drawing. A choice made in this frame is therefore already in the work area when the
// steps and the drawing follow.
void SNTCMD_Task_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SNTCMD_Task);
    u32 w = bwin::task_work(c, task);
    // This copy keeps the first frame free of input. The later tests read the phase afresh,
    // because input and SNTCMD_Step can change it.
    u8 phase = K::phase.get(c, w);
    if (phase == PH_NEW) {
        bwin_call(c, self, L, L.SNTCMD_DrawInit, w);
        K::phase.set(c, w, PH_INPUT);
        K::vsyncStamp.set(c, w, bwin::vsync_cnt(c, self));
    } else if (phase == PH_INPUT && K::shown.get(c, w) != 0) {
        input(c, self, L, w);
    }
    // Skipped once a choice is made, otherwise the help index would overwrite the command number
    // stored by choose.
    if (K::state.get(c, w) == -1) K::value.set(c, w, help_index(c, L, w));
    if (K::phase.get(c, w) != PH_ENDED) {
        // The count comes from the vsync stamp, so one frame may run several steps, or none and
        // draw the same picture again.
        s32 n = bwin_call(c, self, L, L.SNTCMD_GetStepNum, w);
        for (s32 i = 0; i < n; i++) {
            bwin_call(c, self, L, L.SNTCMD_Step, w);
            if (K::phase.get(c, w) == PH_ENDED) break;
            preempt(c);
        }
    }
    if (K::phase.get(c, w) == PH_ENDED) {
        // The slot is read and the prims are unlinked while the work area still belongs to a live
        // task. Clearing the handle comes last and is what SNTCMD_IsEnd reports.
        u32 slot = K::slot.get(c, w);
        bwin_call(c, self, L, L.SNTCMD_DrawTerm, w);
        call(c, self, addr_of::SYS_DelTask, task);
        st<u32>(c, handle_at(c, L, slot), 0);
        return;
    }
    bwin_call(c, self, L, L.SNTCMD_Draw, w);
    // The next frame's step count is taken from this renewed stamp.
    K::vsyncStamp.set(c, w, bwin::restamp_recount(c, self, K::vsyncStamp.get(c, w)));
}

void SNTCMD_GetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    u32 slot = arg<u8>(c, 0), info = arg(c, 1);
    u32 w = work_of(c, L, slot);
    // Without a menu, info is left untouched, so the caller must not rely on it being filled.
    if (!w) return;
    SntWinInfo::state.set(c, info, K::state.get(c, w));
    SntWinInfo::value.set(c, info, K::value.get(c, w));
}

void SNTCMD_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 w = work_of(c, L, arg<u8>(c, 0))) K::suspended.set(c, w, 1);
}

void SNTCMD_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 w = work_of(c, L, arg<u8>(c, 0))) {
        // Resuming also discards the earlier choice and reopens input, so the task goes back to
        // reporting the help index. The phase is set whatever it was, which also calls back a
        // closing menu.
        K::state.set(c, w, -1);
        K::phase.set(c, w, PH_INPUT);
        K::suspended.set(c, w, 0);
    }
}

void SNTCMD_DispON_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 w = work_of(c, L, arg<u8>(c, 0))) K::shown.set(c, w, 1);
}

void SNTCMD_DispOFF_body(EeCtx* c, const BattleWinLayout& L) {
    // Hiding stops input and drawing, but the steps still run, so a hidden menu can finish
    // closing.
    if (u32 w = work_of(c, L, arg<u8>(c, 0))) K::shown.set(c, w, 0);
}

void SNTCMD_Close_body(EeCtx* c, const BattleWinLayout& L) {
    u32 slot = arg<u8>(c, 0);
    u32 w = work_of(c, L, slot);
    if (!w) return;
    // Close just starts the slide out. A fully open menu needs 8 steps before the task ends
    // itself, so the caller has to wait on SNTCMD_IsEnd.
    K::phase.set(c, w, PH_CLOSING);
    if (GlbCursorMemory.get(c) != 0) {
        u32 m = member_of(c, slot);
        GlbBattleCmdCursor.set(c, 2 * m, K::page.get(c, w));
        GlbBattleCmdCursor.set(c, 2 * m + 1, K::row.get(c, w));
    }
}

void SNTCMD_IsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    // Also 1 for a slot that was never opened since Init.
    ret(c, ld<u32>(c, handle_at(c, L, arg<u8>(c, 0))) == 0 ? 1 : 0);
}

void SNTCMD_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SNTCMD_DrawInit);
    GuestFrame f(c, WINDrawInfo::SIZE);
    u32 info = f.addr();
    // All 25 prims are set up at once, with the same first number and count that SNTCMD_DrawTerm
    // later unlinks.
    win_fill_draw_info(c, info, {.layer = (s32)K::camera.get(c, w), .first = K::firstPrim.get(c, w), .w = WIN_W,
                                 .h = WIN_H, .count = PARTS, .kinds = L.at(c, L.SNTCMD_PartKindTbl),
                                 .uv = L.at(c, L.SNTCMD_UVTbl), .f4 = L.at(c, L.SNTCMD_F4PartTbl),
                                 .g4 = L.at(c, L.SNTCMD_G4PartTbl), .ft4 = L.at(c, L.SNTCMD_FT4PartTbl)});
    bwin_call(c, self, L, L.draw_init, info);
}

void SNTCMD_GetStepNum_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SNTCMD_GetStepNum);
    ret(c, bwin::step_count(c, self, K::vsyncStamp.get(c, w)));
}

void SNTCMD_Step_body(EeCtx* c, const BattleWinLayout&) {
    u32 w = arg(c, 0);
    s8 light = K::lightLevel.get(c, w);
    if (K::suspended.get(c, w) == 0) {
        K::lightLevel.set(c, w, (s8)std::min<s32>(light + 1, 4));
        K::pulse.set(c, w, (s8)((K::pulse.get(c, w) + 1) & 63));
    } else {
        K::lightLevel.set(c, w, (s8)std::max<s32>(light - 1, 0));
        // 32 is the peak of the pulse, so the bar of a suspended menu stays at its brightest phase
        // instead of freezing wherever it was.
        K::pulse.set(c, w, 32);
    }
    s8 dir = K::rotDir.get(c, w);
    s32 step = K::rotStep.get(c, w);
    // Adding 13 modulo 14 is one step back: step 0 goes to 13.
    if (dir > 0) step = (step + 1) % ROT_STEPS;
    else if (dir < 0) step = (step + ROT_STEPS - 1) % ROT_STEPS;
    K::rotStep.set(c, w, (s8)step);
    // Tested after the move, so a turn that starts at rest on 0 is not stopped at once; it runs 7
    // steps to the other page.
    if (step == 0 || step == HALF_TURN) K::rotDir.set(c, w, 0);
    s8 open = K::openLevel.get(c, w);
    if (K::phase.get(c, w) < PH_CLOSING) {
        K::openLevel.set(c, w, (s8)std::min<s32>(open + 1, 8));
    } else if (K::phase.get(c, w) == PH_CLOSING) {
        open = (s8)(open - 1);
        K::openLevel.set(c, w, open);
        if (open == 0) K::phase.set(c, w, PH_ENDED);
    }
}

void SNTCMD_DrawTerm_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SNTCMD_DrawTerm);
    s32 first = K::firstPrim.get(c, w);
    for (s32 i = 0; i < PARTS; i++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, add32(first, i));
}

// (work, s32* x, s32* y): the window's place as it slides in with the open
// level, (1 - (8 - level)^2 / 64) x 94 - 87 in single precision.
void SNTCMD_GetSlidePos_body(EeCtx* c, const BattleWinLayout&) {
    u32 w = arg(c, 0), xo = arg(c, 1), yo = arg(c, 2);
    // Fast at first, slow at the end: level 0 gives 0 x 94 - 87 = -87, a full window width to the
    // left; level 4 gives 0.75 x 94 - 87 = -16.5; level 8 gives 94 - 87 = 7.
    s32 d = 8 - K::openLevel.get(c, w);
    float t = fpu_div(fpu_cvt_s(d * d), 64.0f);
    float x = fpu_sub(fpu_mul(fpu_sub(1.0f, t), 94.0f), 87.0f);
    st<s32>(c, xo, fpu_cvt_w(x));
    st<s32>(c, yo, SLIDE_Y);
}

// (work, page, s32* x, s32* y, s32* priority, s32* alpha): a page's place
// on the drum at the current rotation step.
void SNTCMD_GetPagePos_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), page = arg(c, 1), xo = arg(c, 2), yo = arg(c, 3), po = arg(c, 4), ao = arg(c, 5);
    // Each page has its own 14 entries: page 1 at step 7 reads entry 21.
    u32 j = ld<u8>(c, L.at(c, L.SNTCMD_RotTbl) + page * ROT_STEPS + (u32)(s32)K::rotStep.get(c, w));
    u32 xt = L.at(c, L.SNTCMD_PosXTbl);
    // Measured from row 0, so a page on that row sits exactly at the slide position.
    float dx = fpu_sub(ld<float>(c, xt + 4 * j), ld<float>(c, xt));
    st<s32>(c, xo, fpu_cvt_w(fpu_mul(dx, 30.0f)));
    st<s32>(c, yo, ld<u8>(c, L.at(c, L.SNTCMD_PosYTbl) + j));
    st<s32>(c, po, ld<u8>(c, L.at(c, L.SNTCMD_PriTbl) + j) + 128);
    st<s32>(c, ao, ld<u8>(c, L.at(c, L.SNTCMD_AlphaTbl) + j));
}

void SNTCMD_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SNTCMD_Draw);
    u32 kinds = L.at(c, L.SNTCMD_PartKindTbl);
    if (K::shown.get(c, w) == 0) {
        for (s32 i = 0; i < PARTS; i++) {
            // Kinds above WIN_KIND_FT4 are passed over here just as in the drawing loop below.
            if (ld<u8>(c, kinds + (u32)i) > WIN_KIND_FT4) continue;
            u32 prim = part_prim(c, self, w, i);
            prim_show(c, prim, false);
        }
        return;
    }
    s32 open = K::openLevel.get(c, w);
    // Level 4 gives 1020 / 8 = 127, level 8 gives 255.
    s32 alpha = div_q(c, mul32(open, 255), 8);
    // Light 0 gives 128, 2 gives 191 and 4 gives 255, so a suspended menu falls to about half
    // brightness.
    s32 bright = 128 + (mul32(K::lightLevel.get(c, w), 127) >> 2);
    bool closing = K::phase.get(c, w) == PH_CLOSING;

    // Positions: the slide, then each page's place on the drum.
    GuestFrame f(c, 8 + 2 * 16 + WINDrawReqG4::SIZE);
    u32 slide = f.addr(), pos = slide + 8, req = pos + 32;
    bwin_call(c, self, L, L.SNTCMD_GetSlidePos, w, slide, slide + 4);
    s32 sx = ld<s32>(c, slide), sy = ld<s32>(c, slide + 4);
    s32 px[2], py[2], pri[2], pa[2];
    for (u32 p = 0; p < 2; p++) {
        u32 o = pos + 16 * p;
        bwin_call(c, self, L, L.SNTCMD_GetPagePos, w, p, o, o + 4, o + 8, o + 12);
        // Positions are for the window's centre; the text below takes the half sizes off again to
        // find the corner.
        px[p] = add32(add32(sx, ld<s32>(c, o)), HALF_W);
        py[p] = add32(add32(sy, ld<s32>(c, o + 4)), HALF_H);
        pri[p] = ld<s32>(c, o + 8);
        // The page's own alpha is scaled by the opening fade: 127 with a page alpha of 128 gives
        // 63.
        pa[p] = div_q(c, mul32(alpha, ld<s32>(c, o + 12)), 255);
    }

    // The pages' parts, each from the next record of its kind's table.
    const u32 tables[3] = {L.at(c, L.SNTCMD_F4PartTbl), L.at(c, L.SNTCMD_G4PartTbl), L.at(c, L.SNTCMD_FT4PartTbl)};
    const u32 sizes[3] = {WINF4Part::SIZE, WING4Part::SIZE, WINFT4Part::SIZE};
    u32 used[3] = {0, 0, 0};
    for (u32 p = 0; p < 2; p++) {
        // A closing menu drops its parts by 20 and its text to pri - 16, which keeps the text 4
        // above the parts, as when open.
        s32 ppri = closing ? pri[p] - 20 : pri[p];
        for (s32 k = 0; k < PAGE_PARTS; k++) {
            s32 i = (s32)p * PAGE_PARTS + k;
            u8 kind = ld<u8>(c, kinds + (u32)i);
            if (kind > WIN_KIND_FT4) continue;
            // The counters run on across both pages, so the records must lie in part order. A
            // skipped kind uses up no record but keeps its prim number.
            u32 part = tables[kind] + sizes[kind] * used[kind]++;
            s32 prim = add32(K::firstPrim.get(c, w), i);
            if (kind == WIN_KIND_G4) {
                win_fill_draw_req_g4(c, req, {.part = part, .prim = prim, .cx = px[p], .cy = py[p], .pri = ppri,
                                              .bright = bright, .alpha = pa[p], .hw = -HALF_W, .hh = -HALF_H,
                                              .scale = 1.0f});
                bwin_call(c, self, L, L.draw_g4, req);
            } else {
                win_fill_draw_req(c, req, {.part = part, .prim = prim, .cx = px[p], .cy = py[p], .pri = ppri,
                                           .bright = bright, .alpha = pa[p], .scale = 1.0f});
                bwin_call(c, self, L, kind == WIN_KIND_F4 ? L.draw_f4 : L.draw_ft4, req);
            }
            preempt(c);
        }
    }

    // The bar on the cursor's page and row, pulsing.
    {
        u32 cp = K::page.get(c, w) & 1;
        // After both pages the flat counter stands on the record that follows theirs, which is the
        // bar's.
        u32 part = tables[WIN_KIND_F4] + WINF4Part::SIZE * used[WIN_KIND_F4];
        s32 prim_no = add32(K::firstPrim.get(c, w), BAR_PART);
        win_fill_draw_req(c, req, {.part = part, .prim = prim_no, .cx = px[cp], .cy = py[cp], .pri = pri[cp],
                                   .bright = bright, .alpha = alpha, .scale = 1.0f});
        bwin_call(c, self, L, L.draw_f4, req);
        u32 prim = part_prim(c, self, w, BAR_PART);
        s32 row = K::row.get(c, w);
        // Each row takes 23 off the pivot, the same pitch as the names: with a record y of 0, row
        // 0 gives 60 and row 2 gives 14.
        PR::pivotY.set(c, prim, (s16)(HALF_H - ROW_PITCH * row - (s16)WINF4Part::y.get(c, part)));
        s32 pulse = K::pulse.get(c, w);
        // Turns the counter into a rise and fall: 0 to 32 counts up, then 48 gives 16 and 63 gives
        // 1.
        s32 k = pulse <= 32 ? pulse : 64 - pulse;
        for (u32 i = 0; i < 3; i++) {
            // The record's colour is scaled by the pulse, then by the opening fade: 200 at pulse
            // 48 gives 100, and alpha 127 makes that 49. At pulse 0 the bar's colour is black.
            s32 v = div_q(c, mul32(ld<u8>(c, part + WINF4Part::rgba + i), k), 32);
            st<u8>(c, prim + PR::rgba + i, (u8)div_q(c, mul32(alpha, v), 255));
        }
        st<u8>(c, prim + PR::rgba + 3, (u8)alpha);
    }

    // The command names, dimmed where the command cannot be used.
    u32 names = L.at(c, L.SNTCMD_NameTbl), fmt = L.at(c, L.SNTCMD_NameFmt), text_x = L.at(c, L.SNTCMD_TextXTbl);
    u32 camera = K::camera.get(c, w);
    for (u32 p = 0; p < 2; p++) {
        call(c, self, addr_of::FSF_SetDispArea, (u32)(u16)(px[p] - HALF_W), (u32)(u16)(py[p] - HALF_H), (u32)WIN_W,
             (u32)WIN_H, 0u);
        call(c, self, addr_of::FSF_SetFont, 1u);
        call(c, self, addr_of::FSF_SetCanning, (u32)(u8)-1);
        call(c, self, addr_of::FSF_SetPriority, (u32)(u16)(closing ? pri[p] - 16 : pri[p] + 4));
        // The previous camera is put back after each page, so text printed by others is not left
        // on the menu's camera.
        u32 prev = call<u32>(c, self, addr_of::FSF_ChangeCamera, camera);
        for (u32 r = 0; r < 4; r++) {
            u32 cmd = p * 4 + r;
            // An unusable command gets half the brightness: 255 becomes 127, or 64 while
            // suspended.
            s32 g = K::cmdChk.get(c, w, cmd) == 0 ? bright : bright >> 1;
            call(c, self, addr_of::FSF_SetFontColor, (u32)(u8)g, (u32)(u8)g, (u32)(u8)g, (u32)(u8)pa[p]);
            // Rows stand at y 30, 53, 76 and 99 within the page's display area.
            call(c, self, addr_of::FSF_MoveFocus, 1u, ld<float>(c, text_x + 4 * cmd), (float)(30 + ROW_PITCH * (s32)r));
            call(c, self, addr_of::FSF_Print, fmt, ld<u32>(c, names + 4 * cmd));
            preempt(c);
        }
        call(c, self, addr_of::FSF_ChangeCamera, prev);
    }
}

BWIN_REGISTER(command_menu, "the battle command menu", command_menu_funcs);
