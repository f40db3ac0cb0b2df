// The enemy window: one row per enemy present (name or ailment, planned
// action mark and charge) in a small frame that fades in and out; and the
// enemy display index table that fixes the order the battle windows show
// the enemies in.
#include "game/sento/sento_records.h"
#include "game/sento/windows/window_funcs.h"

namespace {
using PR = ::B3D2DPrim;

// SntTekiWork, the task's work area.
struct TekiWork {
    static constexpr Field<u8> phase{0};  // 0 shown, 1 closing, 2 ended
    static constexpr Field<u32> suspended{4};
    // tekiNum is the number of rows, fixed when the window is created; it must not pass the 5
    // entries reserved below. lightLevel is full at 4, openLevel at 8.
    static constexpr Field<s8> tekiNum{8}, lightLevel{9}, pulse{10}, openLevel{11};
    // Five entries of 8 bytes fill offsets 12-51, right up to camera.
    static constexpr u32 entries = 12;  // TekiEntry [5]
    static constexpr Field<u32> camera{52}, vsyncStamp{56};
    static constexpr u32 SIZE = 60;
};
// SntTekiEntry: the snapshot of row k's enemy taken at open.
struct TekiEntry {
    static constexpr Field<s16> charge{0};
    // Bits 1, 2 and 4 select the ailment shown; 4 also marks the enemy as unable to act.
    static constexpr Field<u16> charaBits{2};
    // Bit 0x40 dims the row, bit 0x10 marks the enemy as unable to act.
    static constexpr Field<u32> vrekBits{4};
    static constexpr u32 SIZE = 8;
    static constexpr u32 at(u32 work, u32 k) { return work + TekiWork::entries + SIZE * k; }
};

// Two prims for each of 5 rows: row k has its bar at 1037 + 2k and its ailment icon at 1038 + 2k,
// so the last is 1046.
constexpr s32 FIRST_PRIM = 1037, PRIMS = 10, WIN_X = 311, WIN_Y = 55, WIN_W = 191, WIN_H = 102;
constexpr u32 PRIORITY = 254, PRIM_PRIORITY = 128, TEXT_PRIORITY = 132;

u32 handle_row(EeCtx* c, const BattleWinLayout& L) { return L.at(c, L.SNTTEKIW_TaskHandle); }
// The work of the existing window, 0 when there is none.
u32 live_work(EeCtx* c, const BattleWinLayout& L) {
    u32 task = ld<u32>(c, handle_row(c, L));
    return task ? bwin::task_work(c, task) : 0;
}

void move_focus(EeCtx* c, u32 self, s32 x, s32 y) { call(c, self, addr_of::FSF_MoveFocus, 1u, (float)x, (float)y); }

// The charge number in its region at x 177.
void print_charge(EeCtx* c, u32 self, s32 charge, s32 y) {
    // The region is set for this one number and cleared again at the end, so the texts that follow
    // are not laid out in it.
    call(c, self, addr_of::FSF_SetRegion, 177u, 14u, 1u);
    move_focus(c, self, 177, y);
    call(c, self, addr_of::FSF_PrintNum, charge, 0x4000u);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
}
}  // namespace

// Packs the enemies present to the front of the table, in slot order. With slots 0 and 2 filled,
// the entries are SENTO_ENEMY0 and SENTO_ENEMY0 + 2. Entries past the last one keep their old
// bytes and no count is stored, so readers must take the number of enemies from elsewhere, as Open
// does.
void MakeTekiHenkanIdxTbl_body(EeCtx* c, const BattleWinLayout& L) {
    u32 tbl = L.at(c, L.TekiHenkanIdxTbl);
    u32 n = 0;
    for (u32 i = 0; i < GlbBattleSetup::ENEMIES; i++)
        if (GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(i)) != 0xFFFF)
            st<u8>(c, tbl + n++, (u8)(SENTO_ENEMY0 + i));
}

// Just forgets the handle, without ending a task, so it belongs before the first Open.
void SNTTEKIW_Init_body(EeCtx* c, const BattleWinLayout& L) { st<u32>(c, handle_row(c, L), 0); }

void SNTTEKIW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTTEKIW_Open);
    using W = TekiWork;
    // A living window is kept, and one that is closing fades back in from its current level. The
    // row count and the snapshot are not taken again.
    if (u32 w = live_work(c, L)) {
        W::phase.set(c, w, 0);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SNTTEKIW_Task), W::SIZE, PRIORITY);
    st<u32>(c, handle_row(c, L), task);
    u32 w = bwin::task_work(c, task);
    W::phase.set(c, w, 0);
    W::lightLevel.set(c, w, 4);
    W::camera.set(c, w, bwin::WINDOW_CAMERA);
    // This count and the index table must describe the same enemies, since rows 0 to count - 1
    // index straight into the table.
    W::tekiNum.set(c, w, (s8)bwin_call(c, self, L, L.teki_num));
    W::pulse.set(c, w, 0);
    W::openLevel.set(c, w, 0);
    W::suspended.set(c, w, 0);
    u32 tbl = L.at(c, L.TekiHenkanIdxTbl);
    // Charge and condition bits are copied now, and Draw reads the copies, so the rows do not
    // follow later changes to them while the window is up.
    for (s32 k = W::tekiNum.get(c, w) - 1; k >= 0; k--) {
        u32 u = ld<u8>(c, tbl + (u32)k);
        s32 charge = bwin_callw(c, self, L, L.now_charge_jal, u);
        TekiEntry::charge.set(c, TekiEntry::at(w, (u32)k), (s16)charge);
        GuestFrame gf(c, 12);
        bwin_callw(c, self, L, L.teki_data_jal, u, gf.addr());
        // The first word of the 12-byte result is the address of a record, from which the two bit
        // fields are copied. Draw uses the third word, at offset 8, for the name.
        u32 slot = ld<u32>(c, gf.addr());
        u32 e = TekiEntry::at(w, (u32)k);
        TekiEntry::charaBits.set(c, e, ld<u16>(c, slot + 10));
        TekiEntry::vrekBits.set(c, e, ld<u32>(c, slot + 12));
        preempt(c);
    }
    {
        GuestFrame gf(c, WINDrawInfo::SIZE);
        u32 info = gf.addr();
        // All 10 prims are set up however many enemies there are, which matches the fixed range
        // the task unlinks at the end.
        win_fill_draw_info(c, info, {.layer = (s32)bwin::WINDOW_CAMERA, .first = FIRST_PRIM, .w = WIN_W,
                                     .h = WIN_H, .count = PRIMS, .kinds = L.at(c, L.tekiw_kinds),
                                     .uv = L.at(c, L.tekiw_uv), .g4 = L.at(c, L.tekiw_g4),
                                     .ft4 = L.at(c, L.tekiw_ft4)});
        bwin_call(c, self, L, L.draw_init, info);
    }
    // Stamped last, so the first step count does not include the time spent in the setup above.
    W::vsyncStamp.set(c, w, bwin::vsync_cnt(c, self));
}

// Suspend, Close: with no window there is no work to change, so the call
// does nothing (reading the work word of a zero handle would write through
// whatever guest address 4 holds).
void SNTEKIW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 w = live_work(c, L)) TekiWork::suspended.set(c, w, 1);
}

void SNTTEKIW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 w = live_work(c, L)) TekiWork::suspended.set(c, w, 0);
}

void SNTTEKIW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    // Just starts the fade. The task removes the window when the level reaches 0, so callers wait
    // on SNTTEKIW_IsEnd.
    if (u32 w = live_work(c, L)) TekiWork::phase.set(c, w, 1);
}

// A cleared handle also means 1 before any window has been opened.
void SNTTEKIW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) { ret(c, ld<u32>(c, handle_row(c, L)) == 0 ? 1 : 0); }

// Runs the due steps first, then either tears the window down or draws it. Once the phase is 2,
// the remaining steps of the frame no longer touch the open level.
void SNTTEKIW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SNTTEKIW_Task);
    using W = TekiWork;
    u32 w = bwin::task_work(c, task);
    s32 n = bwin_call(c, self, L, L.SNTTEKIW_GetStepNum, w);
    for (s32 i = 0; i < n; i++) {
        s8 light = W::lightLevel.get(c, w);
        // Suspending fades the light down one level per step and resuming brings it back the same
        // way, so a full change takes 4 steps.
        if (W::suspended.get(c, w) == 1) {
            if (light > 0) W::lightLevel.set(c, w, (s8)(light - 1));
            W::pulse.set(c, w, 32);
        } else {
            if (light < 4) W::lightLevel.set(c, w, (s8)(light + 1));
            W::pulse.set(c, w, (s8)((W::pulse.get(c, w) + 1) & 63));
        }
        s8 open = W::openLevel.get(c, w);
        switch (W::phase.get(c, w)) {
        case 0:
            if (open < 8) W::openLevel.set(c, w, (s8)(open + 1));
            break;
        case 1:
            if (open > 0) W::openLevel.set(c, w, --open);
            // Tests the level after lowering it, and also catches a window closed before it began
            // to open, which ends on its first step.
            if (open == 0) W::phase.set(c, w, 2);
            break;
        default: break;
        }
        preempt(c);
    }
    if (W::phase.get(c, w) == 2) {
        // Prims go first, then the task that owns the work area, and last the handle, so IsEnd
        // reports 1 when nothing is left to remove. The return keeps Draw away from the released
        // work.
        for (s32 p = FIRST_PRIM; p < FIRST_PRIM + PRIMS; p++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, p);
        call(c, self, addr_of::SYS_DelTask, task);
        st<u32>(c, handle_row(c, L), 0);
        return;
    }
    bwin_call(c, self, L, L.SNTTEKIW_Draw, w);
    W::vsyncStamp.set(c, w, bwin::restamp(c, self, W::vsyncStamp.get(c, w)));
}

void SNTTEKIW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SNTTEKIW_Draw);
    using W = TekiWork;
    s32 bright = bwin::light_bright(W::lightLevel.get(c, w));
    s32 alpha = bwin::open_alpha(W::openLevel.get(c, w));
    s32 rows = W::tekiNum.get(c, w);
    {
        GuestFrame gf(c, WINDrawParam::SIZE);
        u32 p = gf.addr();
        // Two prims per row present; those of the unused rows are left out. This call comes before
        // the row loop, which then recolours the bars and sets the icons.
        win_fill_draw_param(c, p, {.first = FIRST_PRIM, .count = 2 * rows, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                                   .h = WIN_H, .bright = bright, .alpha = alpha, .pri = (s32)PRIM_PRIORITY,
                                   .g4 = L.at(c, L.tekiw_g4), .ft4 = L.at(c, L.tekiw_ft4),
                                   .uv = L.at(c, L.tekiw_uv), .kinds = L.at(c, L.tekiw_kinds)});
        bwin_call(c, self, L, L.win_draw, p);
    }
    u32 tbl = L.at(c, L.TekiHenkanIdxTbl);
    for (s32 k = 0; k < rows; k++) {
        // Row k pairs the table's current entry with the snapshot taken at open, so rebuilding the
        // table while the window is up would mix two enemies in one row.
        u32 u = ld<u8>(c, tbl + (u32)k);
        u32 e = TekiEntry::at(w, (u32)k);
        s32 charge = TekiEntry::charge.get(c, e);
        u16 chara = TekiEntry::charaBits.get(c, e);
        u32 vrek = TekiEntry::vrekBits.get(c, e);
        // Rows are 20 apart: y 3, 23, 43, 63 and 83.
        s32 y = 3 + 20 * k;
        // A charge above 10 shows in the colours of 10; a negative one in
        // those of 0.
        u32 level = charge > 10 ? 10u : charge < 0 ? 0u : (u32)charge;
        bool down = (vrek & 0x40) != 0;
        bool stopped = (vrek & 0x10) != 0 || (chara & 4) != 0;
        // The highest bit wins: bits 4 and 2 together show ailment 2. With none set, -1 means the
        // name is shown instead.
        s32 ailment = (chara & 4) ? 2 : (chara & 2) ? 1 : (chara & 1) ? 0 : -1;

        // The bar's left-hand vertices (0 and 3) in the colour of its level.
        u32 bar = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, FIRST_PRIM + 2 * k);
        // A row with bit 0x40 takes the bar colour of level 0 whatever its charge.
        u32 bl = down ? 0u : level;
        const Off* bar_tbl[3] = {&L.tekiw_bar_r, &L.tekiw_bar_g, &L.tekiw_bar_b};
        for (u32 ch = 0; ch < 3; ch++) {
            // The table colour is scaled by the window's light: 200 at brightness 128 gives 100.
            u8 v = (u8)(bright * ld<u8>(c, L.at(c, *bar_tbl[ch]) + bl) / 255);
            st<u8>(c, bar + PR::rgba + ch, v);
            // Vertex 3 lies 12 bytes on, at 4 bytes per vertex colour. The fourth byte of each is
            // left as it was.
            st<u8>(c, bar + PR::rgba + 12 + ch, v);
        }

        // The planned action is asked for afresh on each draw, by enemy slot, hence the
        // subtraction. The cast keeps a negative answer negative.
        s32 code = (s8)bwin_callw(c, self, L, L.teki_kodo_jal, u - SENTO_ENEMY0);
        u32 vrek_rec;
        {
            GuestFrame gf(c, 12);
            bwin_callw(c, self, L, L.teki_data_jal, u, gf.addr());
            vrek_rec = ld<u32>(c, gf.addr() + 8);
        }

        u32 g = (u32)(down ? bright / 2 : bright);
        // Sets up the text area and the row's grey, and returns the previous camera, which is
        // restored at the end of the row.
        u32 prev = bwin::text_state(c, self, (u32)WIN_X, (u32)WIN_Y, (u32)WIN_W, (u32)(20 * rows + 2), TEXT_PRIORITY, g,
                                    (u32)alpha, (u32)W::camera.get(c, w));

        u32 icon = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, FIRST_PRIM + 2 * k + 1);
        if (ailment < 0) {
            // Clearing bit 0 hides the icon, and the name takes its place further left, at x 13.
            PR::flags.set(c, icon, (u16)(PR::flags.get(c, icon) & 0xFFFE));
            move_focus(c, self, 13, y);
            call(c, self, addr_of::FSF_Print, L.at(c, L.tekiw_name_fmt), vrek_rec);
        } else {
            u32 uv = L.at(c, L.tekiw_ailment_uv) + WINUVRect::SIZE * (u32)ailment;
            // The UV entry holds an index, not the texture itself; the texture number is the low
            // half of that 4-byte table entry.
            u32 tex = L.at(c, L.tex_table) + 4 * (u32)(s32)WINUVRect::tex.get(c, uv);
            PR::texture.set(c, icon, (s16)ld<u16>(c, tex));
            PR::u.set(c, icon, WINUVRect::u.get(c, uv));
            PR::v.set(c, icon, WINUVRect::v.get(c, uv));
            PR::w.set(c, icon, WINUVRect::w.get(c, uv));
            PR::h.set(c, icon, WINUVRect::h.get(c, uv));
            prim_show(c, icon, true);
            // Starts at 34 instead of 13 to leave room for the icon.
            move_focus(c, self, 34, y);
            call(c, self, addr_of::FSF_Print, ld<u32>(c, L.at(c, L.tekiw_ailment_words) + 4 * (u32)ailment));
        }

        // As an unsigned value a negative code becomes huge, so this one test accepts exactly 0 to
        // 4.
        if ((u32)code <= 4) {
            // These colours depend on the charge level and are not scaled by the light or halved
            // for a dimmed row; just the alpha follows the window. The charge number below is
            // printed in the same colour.
            call(c, self, addr_of::FSF_SetFontColor, (u32)ld<u8>(c, L.at(c, L.tekiw_act_r) + level),
                 (u32)ld<u8>(c, L.at(c, L.tekiw_act_g) + level), (u32)ld<u8>(c, L.at(c, L.tekiw_act_b) + level),
                 (u32)alpha);
            move_focus(c, self, 147, y);
            call(c, self, addr_of::FSF_Print, L.at(c, L.tekiw_action_fmt),
                 L.at(c, L.tekiw_action_marks) + 4 * (u32)code);
            print_charge(c, self, charge, y);
        } else if (stopped) {
            // An enemy with no action code from 0 to 4 gets here if it is unable to act; otherwise
            // its row shows neither mark nor charge.
            move_focus(c, self, 151, y);
            call(c, self, addr_of::FSF_Print, L.at(c, L.tekiw_cannot_act));
            // Set after the words are printed, so they keep the row's grey and just the charge
            // number takes this colour.
            call(c, self, addr_of::FSF_SetFontColor, (u32)ld<u8>(c, L.at(c, L.tekiw_stop_r) + level),
                 (u32)ld<u8>(c, L.at(c, L.tekiw_stop_g) + level), (u32)ld<u8>(c, L.at(c, L.tekiw_stop_b) + level),
                 (u32)alpha);
            print_charge(c, self, charge, y);
        }
        call(c, self, addr_of::FSF_ChangeCamera, prev);
        preempt(c);
    }
}

void SNTTEKIW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SNTTEKIW_GetStepNum);
    // Counts from the stamp that Open sets and the task renews after each draw.
    ret(c, bwin::step_count(c, self, TekiWork::vsyncStamp.get(c, w)));
}

BWIN_REGISTER(enemy_window, "the enemy window", enemy_window_funcs);
