// The enemy analysis window: a summary frame with an enemy's name, HP,
// charge, status and attribute texts over a list frame with its weapons,
// charge attacks and techniques, shown as far as the enemy counts as
// analysed; it turns the camera to the enemy, fades in and out and may
// close itself on given keys. The module also keeps the five analysis
// entries (HP, charge, status codes) the summary frame shows.
#include "game/sento/sento_records.h"
#include "game/sento/windows/analysis_window.h"

#include "game/sento/windows/window_funcs.h"

namespace {
// SntAnalyseWork, the task's work area.
struct AnaWork {
    // Task moves 0 to 1 once DrawInit has run. A close key or Close sets 2, and the step loop sets
    // 3 when openLevel reaches 0; the same Task call then deletes the task.
    static constexpr Field<u8> phase{0};  // 0 new, 1 shown, 2 closing, 3 ended
    // slideIn non-zero lets Draw take the list frame's x from the slide table; at 0 the frame
    // stands still at x 8.
    static constexpr Field<u8> unit{1}, slideIn{2};
    // Runs from 0 to 8, one per step, and drives both the alpha and the slide.
    static constexpr Field<s16> openLevel{4};
    // result is -1 until a key closes the window, then the pressed bits that matched closeMask.
    static constexpr Field<s32> result{8}, camera{12};
    static constexpr Field<u32> closeMask{16}, vsyncStamp{20};
    static constexpr u32 SIZE = 24;
};

// The two prim ranges adjoin, 663-674 and 675-690, so unlink_all can clear both frames with one
// loop up to LAST_PRIM.
constexpr s32 SUMMARY_PRIM = 663, SUMMARY_PARTS = 12, LIST_PRIM = 675, LIST_PARTS = 16;
constexpr s32 LAST_PRIM = LIST_PRIM + LIST_PARTS - 1;
constexpr s32 SUMMARY_X = 8, SUMMARY_Y = 51, SUMMARY_W = 496, SUMMARY_H = 60;
constexpr s32 LIST_Y = 114, LIST_W = 246, LIST_H = 211;
constexpr u32 PRIORITY = 254, PRIM_PRIORITY = 148, TEXT_PRIORITY = 150;
constexpr u32 ENSHUTSU_ENEMY_VIEW = 15;
constexpr u16 CLASS_HIDDEN = 8;  // from this class on the numbers and lists are hidden

// Gives the address of the handle word, not the handle, so callers can both read and clear it.
u32 handle_row(EeCtx* c, const BattleWinLayout& L) { return L.at(c, L.SNTANALYSEW_TaskHandle); }
// The work of the existing window, 0 when there is none.
u32 live_work(EeCtx* c, const BattleWinLayout& L) {
    u32 task = ld<u32>(c, handle_row(c, L));
    return task ? bwin::task_work(c, task) : 0;
}
// entry_of indexes the table by enemy number, so with fewer entries than enemies it would reach
// past the end.
static_assert(AnalyseEnemy::COUNT == SENTO_ENEMIES, "one analysis entry per enemy unit");
// The analysis entry of an enemy unit, 0 for a unit that has none.
u32 entry_of(EeCtx* c, const BattleWinLayout& L, u32 unit) {
    // The range check has to come before the unsigned subtraction. Unit 8, for example, is entry
    // 2, at byte 28 of the table.
    if (!sento_is_enemy(unit)) return 0;
    return L.at(c, L.SNTANALYSEW_EnemyTbl) + AnalyseEnemy::SIZE * (unit - SENTO_ENEMY0);
}

void move_focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, x, y); }
void region(EeCtx* c, u32 self, s32 x, u32 width) { call(c, self, addr_of::FSF_SetRegion, (u32)x, width, 1u); }
void region_off(EeCtx* c, u32 self) { call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u); }
void print(EeCtx* c, u32 self, u32 text) { call(c, self, addr_of::FSF_Print, text); }

void unlink_all(EeCtx* c, u32 self) {
    for (s32 p = SUMMARY_PRIM; p <= LAST_PRIM; p++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, p);
}

// The text state of one frame's text area, white; returns the camera it replaced.
u32 text_state(EeCtx* c, u32 self, s32 x, s32 y, s32 w, s32 h, s32 alpha, s32 camera) {
    return bwin::text_state(c, self, (u32)x, (u32)y, (u32)w, (u32)h, TEXT_PRIORITY, 255u, (u32)alpha, (u32)camera);
}
}  // namespace

// cls is written before either return, so it holds the class even when the result is false. The
// unit must be an enemy, as its slot index is taken by subtraction without a check.
bool anaw_analysed(EeCtx* c, const BattleWinLayout& L, u32 self, u32 unit, u16* cls) {
    u16 number = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(unit - SENTO_ENEMY0));
    u32 kind = GlbEnemyKindRec::at(number);
    *cls = GlbEnemyKindRec::kind.get(c, kind);
    if (GlbEnemyMet.get(c, GlbEnemyKindRec::vrekNo.get(c, kind)) == 1) return true;
    // Reached only when the mark is not 1; a single one of the three front-line units with the
    // ability is enough.
    for (u32 f = 0; f < 3; f++)
        if (bwin_callw(c, self, L, L.vrek_tokushu_jal, f, 27u) == 1) return true;
    return false;
}

void SNTANALYSE_Start_body(EeCtx* c, const BattleWinLayout& L) {
    u32 unit = arg(c, 0), self = L.at(c, L.SNTANALYSE_Start);
    bwin_call(c, self, L, L.SNTANALYSEW_Open, unit, (u32)(bwin::PAD_CIRCLE | bwin::PAD_CROSS));
    // This has to follow Open, which sets slideIn to 1 for a new window. Cleared here, the list
    // frame fades in at x 8 instead of sliding.
    if (u32 w = live_work(c, L)) AnaWork::slideIn.set(c, w, 0);
}

void SNTANALYSEW_Init_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTANALYSEW_Init);
    // Drops the handle without deleting a task, so this suits a state where no window is running;
    // Reset is the call that removes a live one.
    st<u32>(c, handle_row(c, L), 0);
    bwin_call(c, self, L, L.SNTANALYSEW_SetEnemyInfo);
}

void SNTANALYSEW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    u32 unit = arg(c, 0), mask = arg(c, 1), self = L.at(c, L.SNTANALYSEW_Open);
    using W = AnaWork;
    bwin_callw(c, self, L, L.enshutsu_camera_jal, ENSHUTSU_ENEMY_VIEW, 0u, unit, 0u, 0u);
    // A window that still exists is reused, not registered twice. Going back to phase 1 turns a
    // fade-out round from the level it has reached: one closing at level 5 climbs again through 6
    // and 7 to 8. The result returns to -1 so an earlier key press is not reported again.
    if (u32 w = live_work(c, L)) {
        W::result.set(c, w, -1);
        W::phase.set(c, w, 1);
        bwin_callw(c, self, L, L.status_position_jal, (u32)(u8)unit);
        return;
    }
    // The work area is part of the task, so its fields can be filled only after registration.
    // Phase 0 makes the first Task call link the prims before anything is drawn.
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SNTANALYSEW_Task), W::SIZE, PRIORITY);
    st<u32>(c, handle_row(c, L), task);
    u32 w = bwin::task_work(c, task);
    W::unit.set(c, w, (u8)unit);
    W::slideIn.set(c, w, 1);
    W::result.set(c, w, -1);
    W::closeMask.set(c, w, mask);
    W::camera.set(c, w, (s32)bwin::WINDOW_CAMERA);
    W::phase.set(c, w, 0);
    W::openLevel.set(c, w, 0);
}

// Removes the window at once, with no fade. The phase is read before the task is deleted because
// it lives in the task's work, and the handle is cleared last so that live_work and IsEnd see no
// window.
void SNTANALYSEW_Reset_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTANALYSEW_Reset);
    u32 task = ld<u32>(c, handle_row(c, L));
    if (!task) return;
    // A window still new has linked nothing yet.
    if (AnaWork::phase.get(c, bwin::task_work(c, task)) != 0) bwin_call(c, self, L, L.SNTANALYSEW_DrawTerm);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, handle_row(c, L), 0);
}

void SNTANALYSEW_SetEnemyInfo_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTANALYSEW_SetEnemyInfo);
    for (u32 i = 0; i < AnalyseEnemy::COUNT; i++) {
        // An empty enemy slot is skipped and its entry keeps its old contents.
        if (GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(i)) == 0xFFFF) continue;
        u32 u = SENTO_ENEMY0 + i, e = entry_of(c, L, u);
        // 0xFF is the code at which DrawEnemyInfo stops, so positions that the status calls below
        // leave unwritten read as the end of the list.
        for (u32 k = 0; k < 6; k++) st<u8>(c, e + AnalyseEnemy::vrekStatus + k, 0xFF);
        for (u32 k = 0; k < 4; k++) st<u8>(c, e + AnalyseEnemy::charaStatus + k, 0xFF);
        AnalyseEnemy::hp.set(c, e, (s16)bwin_callw(c, self, L, L.now_hp_jal, u));
        AnalyseEnemy::charge.set(c, e, (s8)bwin_callw(c, self, L, L.now_charge_jal, u));
        bwin_call(c, self, L, L.get_vrek_status, u, e + AnalyseEnemy::vrekStatus);
        bwin_call(c, self, L, L.get_chara_status, u, e + AnalyseEnemy::charaStatus);
        preempt(c);
    }
}

// The setters take enemy units 6-10; any other unit has no entry and is
// ignored.
void SNTANALYSEW_SetEnemyHP_body(EeCtx* c, const BattleWinLayout& L) {
    u32 unit = arg(c, 0), hp = arg(c, 1);
    if (u32 e = entry_of(c, L, unit)) AnalyseEnemy::hp.set(c, e, (s16)hp);  // the low 16 bits
}

void SNTANALYSEW_SetEnemyEN_body(EeCtx* c, const BattleWinLayout& L) {
    u32 unit = arg(c, 0), charge = arg(c, 1);
    // Keeps the low 8 bits as a signed value: 100 stays 100, but 200 would read back as -56.
    if (u32 e = entry_of(c, L, unit)) AnalyseEnemy::charge.set(c, e, (s8)charge);
}

void SNTANALYSEW_SetVREKStatus_body(EeCtx* c, const BattleWinLayout& L) {
    u32 unit = arg(c, 0), codes = arg(c, 1), self = L.at(c, L.SNTANALYSEW_SetVREKStatus);
    if (u32 e = entry_of(c, L, unit)) bwin_call(c, self, L, L.set_vrek_status, e + AnalyseEnemy::vrekStatus, codes);
}

void SNTANALYSEW_SetCharaStatus_body(EeCtx* c, const BattleWinLayout& L) {
    u32 unit = arg(c, 0), codes = arg(c, 1), self = L.at(c, L.SNTANALYSEW_SetCharaStatus);
    if (u32 e = entry_of(c, L, unit)) bwin_call(c, self, L, L.set_chara_status, e + AnalyseEnemy::charaStatus, codes);
}

// Updata, GetPaddata: with no window there is no work to read or change
// (the zero handle's work word would be guest address 4); Updata then does
// nothing and GetPaddata gives -1, the result of an undecided window.
void SNTANALYSEW_Updata_body(EeCtx* c, const BattleWinLayout& L) {
    // Switches the open window to another enemy without touching phase or level, so there is no
    // new fade; the next Draw picks up the stored unit.
    u32 unit = arg(c, 0), self = L.at(c, L.SNTANALYSEW_Updata);
    u32 w = live_work(c, L);
    if (!w) return;
    AnaWork::unit.set(c, w, (u8)unit);
    bwin_callw(c, self, L, L.status_position_jal, (u32)(u8)unit);
}

void SNTANALYSEW_GetPaddata_body(EeCtx* c, const BattleWinLayout& L) {
    // The key bits can be read only while the window fades out. Once Task has cleared the handle
    // the answer is -1 again.
    u32 w = live_work(c, L);
    ret(c, w ? AnaWork::result.get(c, w) : -1);
}

// Also 1 when no window was ever opened; during the fade-out it is still 0.
void SNTANALYSEW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) { ret(c, ld<u32>(c, handle_row(c, L)) == 0 ? 1 : 0); }

// Only starts the closing; Task runs the fade and deletes the task. The result is left alone, so a
// window closed this way without a key press still reports -1.
void SNTANALYSEW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTANALYSEW_Close);
    u32 w = live_work(c, L);
    if (!w) return;
    AnaWork::phase.set(c, w, 2);
    // The list frame then fades out in place at x 8. A close by key leaves slideIn as it is, so a
    // sliding frame goes back through the slide table as the level falls.
    AnaWork::slideIn.set(c, w, 0);
    bwin_call(c, self, L, L.INFOW_ChangeMessage, (u32)-1, 0u);
}

// Runs one frame of the window: it takes a close key or links the prims, advances the open level
// by the steps due, then either ends the window or draws it.
void SNTANALYSEW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SNTANALYSEW_Task);
    using W = AnaWork;
    u32 w = bwin::task_work(c, task);
    u8 phase = W::phase.get(c, w);
    if (phase == 1) {
        // Only newly triggered buttons that are in the mask count; with a mask of 0 no key closes
        // the window.
        u32 bits = bwin::pad_trg(c) & W::closeMask.get(c, w);
        if (bits) {
            W::phase.set(c, w, 2);
            W::result.set(c, w, (s32)bits);
            bwin_callw(c, self, L, L.start_sound_jal, (u32)bwin::SND_CANCEL);
        }
    } else if (phase == 0) {
        // The prims must be linked before the first Draw, and the stamp is taken afterwards so
        // that the step count starts from a finished set-up.
        bwin_call(c, self, L, L.SNTANALYSEW_DrawInit, w);
        W::vsyncStamp.set(c, w, bwin::vsync_cnt(c, self));
        W::phase.set(c, w, 1);
    }
    s32 n = bwin_call(c, self, L, L.SNTANALYSEW_GetStepNum, w);
    // Several steps may fall due in one call, so the level follows the vsync count and not the
    // number of calls.
    for (s32 i = 0; i < n; i++) {
        s16 open = W::openLevel.get(c, w);
        u8 ph = W::phase.get(c, w);
        if (ph == 0 || ph == 1) {
            // The cap of 8 also keeps Draw's index, level - 1, inside the eight entries of the
            // slide table.
            if (open < 8) W::openLevel.set(c, w, (s16)(open + 1));
        } else if (ph == 2) {
            // The lowered level is stored and tested in the same step. With level 2 and three
            // steps due, the first gives 1, the second gives 0 and sets phase 3, and the loop
            // breaks before the third.
            if (open > 0) W::openLevel.set(c, w, --open);
            if (open == 0) W::phase.set(c, w, 3);
        }
        if (W::phase.get(c, w) == 3) break;
        preempt(c);
    }
    W::vsyncStamp.set(c, w, bwin::restamp(c, self, W::vsyncStamp.get(c, w)));
    // Nothing may touch the work after the task is deleted, hence the return before Draw, whose
    // prims are unlinked here as well.
    if (W::phase.get(c, w) == 3) {
        call(c, self, addr_of::SYS_DelTask, task);
        bwin_call(c, self, L, L.SNTANALYSEW_DrawTerm);
        st<u32>(c, handle_row(c, L), 0);
        return;
    }
    bwin_call(c, self, L, L.SNTANALYSEW_Draw, w);
}

void SNTANALYSEW_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SNTANALYSEW_DrawInit);
    s32 camera = AnaWork::camera.get(c, w);
    GuestFrame gf(c, WINDrawInfo::SIZE);
    u32 info = gf.addr();
    win_fill_draw_info(c, info, {.layer = camera, .first = SUMMARY_PRIM, .w = SUMMARY_W, .h = SUMMARY_H,
                                 .count = SUMMARY_PARTS, .kinds = L.at(c, L.anaw_kinds), .uv = L.at(c, L.anaw_uv),
                                 .f4 = L.at(c, L.anaw_f4), .ft4 = L.at(c, L.anaw_ft4)});
    bwin_call(c, self, L, L.draw_init, info);

    // The list frame shares the tables of the summary frame but starts further in: its kinds
    // follow the first 12, its F4 parts the first 10. Draw has to use the same offsets, or prims
    // and parts would no longer match.
    win_fill_draw_info(c, info, {.layer = camera, .first = LIST_PRIM, .w = LIST_W, .h = LIST_H,
                                 .count = LIST_PARTS, .kinds = L.at(c, L.anaw_kinds) + (u32)SUMMARY_PARTS,
                                 .uv = L.at(c, L.anaw_uv), .f4 = L.at(c, L.anaw_f4) + 10 * WINF4Part::SIZE});
    bwin_call(c, self, L, L.draw_init, info);
}

void SNTANALYSEW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L) { unlink_all(c, L.at(c, L.SNTANALYSEW_DrawTerm)); }

void SNTANALYSEW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0);
    ret(c, bwin::step_count(c, L.at(c, L.SNTANALYSEW_GetStepNum), AnaWork::vsyncStamp.get(c, w)));
}

void SNTANALYSEW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SNTANALYSEW_Draw);
    using W = AnaWork;
    s16 open = W::openLevel.get(c, w);
    s32 alpha = bwin::open_alpha(open);
    // The list frame slides in with the open level; before the first step
    // (level 0, which the slide table has no entry for) it stands at x 8.
    s32 xb = SUMMARY_X;
    // The table holds x + 240, so an entry of 248 puts the frame at x 8. Level 1 reads entry 0 and
    // level 8 reads entry 7.
    if (W::slideIn.get(c, w) != 0 && open > 0)
        xb = ld<s16>(c, L.at(c, L.anaw_slide) + 2 * (u32)(open - 1)) - 240;
    {
        GuestFrame gf(c, WINDrawParam::SIZE);
        u32 p = gf.addr();
        win_fill_draw_param(c, p, {.first = SUMMARY_PRIM, .count = SUMMARY_PARTS, .x = SUMMARY_X, .y = SUMMARY_Y,
                                   .w = SUMMARY_W, .h = SUMMARY_H, .bright = 255, .alpha = alpha,
                                   .pri = (s32)PRIM_PRIORITY, .f4 = L.at(c, L.anaw_f4), .ft4 = L.at(c, L.anaw_ft4),
                                   .uv = L.at(c, L.anaw_uv), .kinds = L.at(c, L.anaw_kinds)});
        bwin_call(c, self, L, L.win_draw, p);

        win_fill_draw_param(c, p, {.first = LIST_PRIM, .count = LIST_PARTS, .x = xb, .y = LIST_Y, .w = LIST_W,
                                   .h = LIST_H, .bright = 255, .alpha = alpha, .pri = (s32)PRIM_PRIORITY,
                                   .f4 = L.at(c, L.anaw_f4) + 10 * WINF4Part::SIZE, .uv = L.at(c, L.anaw_uv),
                                   .kinds = L.at(c, L.anaw_kinds) + (u32)SUMMARY_PARTS});
        bwin_call(c, self, L, L.win_draw, p);
    }
    u32 unit = W::unit.get(c, w);
    s32 camera = W::camera.get(c, w);
    // text_state switches the camera and returns the former one, which must be put back after each
    // frame's text.
    u32 prev = text_state(c, self, SUMMARY_X, SUMMARY_Y, SUMMARY_W, SUMMARY_H, alpha, camera);
    bwin_call(c, self, L, L.SNTANALYSEW_DrawEnemyInfo, unit, 2.0f, 16.0f);
    call(c, self, addr_of::FSF_ChangeCamera, prev);

    // The text area uses the same xb as the frame, so the lists slide along with it.
    prev = text_state(c, self, xb, LIST_Y, LIST_W, LIST_H, alpha, camera);
    anaw_draw_lists(c, L, self, unit);
    call(c, self, addr_of::FSF_ChangeCamera, prev);
}

// Prints the summary text relative to the given origin. With Draw's 2 and 16 the two lines lie at
// y 18 and 38.
void SNTANALYSEW_DrawEnemyInfo_body(EeCtx* c, const BattleWinLayout& L) {
    u32 unit = arg(c, 0), self = L.at(c, L.SNTANALYSEW_DrawEnemyInfo);
    float x0 = farg(c, 0), y0 = farg(c, 1);
    auto X = [&](float dx) { return fpu_add(x0, dx); };
    float line1 = fpu_add(y0, 2.0f), line2 = fpu_add(y0, 22.0f);
    // The unit must be an enemy unit, 6 to 10; unlike in the setters, the index is not checked
    // here.
    u32 e = L.at(c, L.SNTANALYSEW_EnemyTbl) + AnalyseEnemy::SIZE * (unit - SENTO_ENEMY0);
    u32 vrek_rec;
    {
        GuestFrame gf(c, 12);
        bwin_callw(c, self, L, L.teki_data_jal, unit, gf.addr());
        // The third of the three words teki_data fills in; it is read before the guest frame is
        // released.
        vrek_rec = ld<u32>(c, gf.addr() + 8);
    }
    u16 cls = 0;
    bool known = anaw_analysed(c, L, self, unit, &cls);

    call(c, self, addr_of::FSF_SetFont, 1u);
    move_focus(c, self, X(6.0f), line1);
    call(c, self, addr_of::FSF_Print, L.at(c, L.anaw_name_fmt), vrek_rec);
    move_focus(c, self, X(125.0f), line1);
    print(c, self, L.at(c, L.anaw_hp_label));

    // Three cases: current and maximum HP for an analysed enemy below class 8, the hidden text in
    // both places from class 8 on, and a single unknown text without separator for an enemy not
    // analysed.
    if (known) {
        if (cls < CLASS_HIDDEN) {
            region(c, self, 147, 32);
            move_focus(c, self, X(147.0f), line1);
            call(c, self, addr_of::FSF_PrintNum, (s32)AnalyseEnemy::hp.get(c, e), 0x4000u);
            region_off(c, self);
            s32 max_hp = bwin_callw(c, self, L, L.max_hp_jal, unit);
            region(c, self, 198, 32);
            move_focus(c, self, X(198.0f), line1);
            call(c, self, addr_of::FSF_PrintNum, max_hp, 0x4000u);
            region_off(c, self);
        } else {
            for (s32 x : {147, 198}) {
                region(c, self, x, 32);
                move_focus(c, self, X((float)x), line1);
                print(c, self, L.at(c, L.anaw_hidden_value));
                region_off(c, self);
            }
        }
        move_focus(c, self, X(184.0f), line1);
        print(c, self, L.at(c, L.anaw_separator));
    } else {
        region(c, self, 147, 32);
        move_focus(c, self, X(147.0f), line1);
        print(c, self, L.at(c, L.anaw_unknown_value));
        region_off(c, self);
    }

    move_focus(c, self, X(466.0f), line1);
    print(c, self, L.at(c, L.anaw_charge_label));
    region(c, self, 466, 16);
    move_focus(c, self, X(466.0f), line2);
    // Charge is printed in all cases, whether or not the enemy is analysed or of a hidden class.
    call(c, self, addr_of::FSF_PrintNum, (s32)AnalyseEnemy::charge.get(c, e), 0x4000u);
    region_off(c, self);

    // The status texts follow one another from their line's focus.
    struct Status {
        u32 codes, count;
        float y;
        const Off &fmt, &texts;
    };
    // The pilot's codes go on the lower line and the Vrek's on the upper one, both from x 238.
    const Status lists[2] = {
        {e + AnalyseEnemy::charaStatus, 4, line2, L.anaw_chara_status_fmt, L.anaw_chara_status_texts},
        {e + AnalyseEnemy::vrekStatus, 6, line1, L.anaw_vrek_status_fmt, L.anaw_vrek_status_texts},
    };
    for (const Status& s : lists) {
        move_focus(c, self, X(238.0f), s.y);
        for (u32 k = 0; k < s.count; k++) {
            u8 code = ld<u8>(c, s.codes + k);
            // A full list has no 0xFF and ends by its count instead. The test must precede the
            // lookup, since the code indexes the text table.
            if (code == 0xFF) break;
            call(c, self, addr_of::FSF_Print, L.at(c, s.fmt), ld<u32>(c, L.at(c, s.texts) + 4 * (u32)code));
            preempt(c);
        }
    }

    move_focus(c, self, X(6.0f), line2);
    print(c, self, L.at(c, L.anaw_line2_label));
    move_focus(c, self, X(53.0f), line2);
    // Only the analysed state matters here: an enemy of class 8 or more still shows its
    // attributes, though its HP is hidden.
    if (!known) {
        print(c, self, L.at(c, L.anaw_unknown_attr));
        return;
    }
    u32 flags = GlbEnemyVrekRec::unitWord.get(c, vrek_rec);
    // Mask k selects text k. The last mask spans three bits, any of which prints its text once.
    // Flags of 0x0450, for example, match 0x10, 0x40 and 0x1C00 and print texts 0, 2 and 3.
    const u32 bits[4] = {0x10, 0x20, 0x40, 0x1C00};
    for (u32 k = 0; k < 4; k++)
        if (flags & bits[k]) print(c, self, ld<u32>(c, L.at(c, L.anaw_attr_texts) + 4 * k));
}

BWIN_REGISTER(analysis_window, "the enemy analysis window", analysis_window_funcs);
