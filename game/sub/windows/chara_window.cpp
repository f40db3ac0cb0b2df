// The character selection window: one framed row per battle-slot member
// (unit name, status and HP, pilot name, status and TP) for choosing who
// receives an item or a technique. The target check runs for every row
// each frame; a one-member item or technique moves a cursor over the rows,
// any other takes every accepted member at once. A use plays a short
// opening effect on the chosen rows.
#include <atomic>

#include "game/common/window_kit/task_window.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/windows/windows_funcs.h"

using W = SelectCharaWinWork;
using PR = ::B3D2DPrim;

namespace {

// The first task run builds the parts and goes from ST_NEW to ST_INPUT. A use or a cancel goes to
// ST_SHOWN, in which rows are still checked and drawn but no keys are read. ST_CLOSE ends in
// Reset.
enum : u8 { ST_NEW = 0, ST_INPUT = 1, ST_SHOWN = 2, ST_CLOSE = 4 };
constexpr u32 ROWS_MAX = 6, CAMERA = 3, PRINT_REGION = 0x4000;
constexpr u16 SND_USE = 292;
// Modes below ITEM_MODES carry an item number, the others a technique number. The two down codes
// differ: 0 is down for a unit, while for a pilot it is 4.
constexpr u8 ITEM_MODES = 2, UNCHECKED = 0xFF, NO_CODE = 0xFF, VREK_DOWN_CODE = 0, PILOT_DOWN_CODE = 4;
// A row owns eleven consecutive parts. The names here are offsets within the row, which row_prim
// turns into part numbers.
constexpr s32 FIRST_PRIM = 1344, PRIMS_PER_ROW = 11, PARTS = 11, NUMBER_PART = 7, HIGHLIGHT_A = 6, HIGHLIGHT_B = 8,
              EFFECT_LEFT = 9, EFFECT_RIGHT = 10;
constexpr s32 ROW_W = 336, ROW_H = 40, ROW_PITCH = 42, WIN_PRI = 158, TEXT_PRI = 160;
constexpr s32 EFFECT_LEFT_X = 117, EFFECT_RIGHT_X = 262, EFFECT_STEP = 18, EFFECT_FRAMES = 5;
constexpr u32 AILMENT_LIST = 32;

// Record numbers read from the game data that name no record: the row is
// left empty (or the range taken as the whole party), and the first of each
// kind is logged.
std::atomic<bool> said_item{false}, said_tech{false}, said_member{false}, said_chara{false};
void log_once(std::atomic<bool>& said, const char* what, u32 value) {
    if (!said.exchange(true)) rt_log("sub", "the character selection window: %s %u names no record", what, value);
}

using bwin::sound;

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.chara_task); }
u32 work_of(EeCtx* c, const SubMenuLayout& L) { return taskwin_work(c, handle(c, L)); }

// Row 2 begins at 1344 + 22 = 1366, so its number part is 1373.
s32 row_prim(u32 k, s32 part) { return FIRST_PRIM + PRIMS_PER_ROW * (s32)k + part; }

// The rows: front line and escorts as counted at Open, at most six.
u32 row_count(EeCtx* c, u32 w) {
    // The sum is clamped at both ends, since its result bounds loops that index the per-row fields
    // and the battle slots.
    s32 n = W::front.get(c, w) + W::escort.get(c, w);
    return n < 0 ? 0 : n > (s32)ROWS_MAX ? ROWS_MAX : (u32)n;
}
bool one_member(EeCtx* c, u32 w) {
    // Ranges 2 and 3 choose a single row. Any other value, including the 0 that target_range gives
    // for a bad number, means the whole party.
    u8 r = W::range.get(c, w);
    return r == 2 || r == 3;
}

// The target range of an item (its usable-item record's) or a technique;
// a number that names no record takes the whole party.
u8 target_range(EeCtx* c, u8 mode, u16 number) {
    // An item needs two steps: its record gives the number of a usable-item record, and that one
    // holds the range. A technique's record holds it directly.
    if (mode < ITEM_MODES) {
        // The comma logs first and then returns 0. Both item tests share one flag, so a bad
        // usable-item number is not logged after a bad item number.
        if (number >= GlbItemRec::COUNT) return log_once(said_item, "item", number), 0;
        u16 use = GlbItemRec::index.get(c, GlbItemRec::at(number));
        if (use >= GlbUseItemRec::COUNT) return log_once(said_item, "usable-item record", use), 0;
        return GlbUseItemRec::targetKind.get(c, GlbUseItemRec::at(use));
    }
    if (number >= GlbTechRec::COUNT) return log_once(said_tech, "technique", number), 0;
    return GlbTechRec::targetKind.get(c, GlbTechRec::at(number));
}

// The target checks of every row (0 accepted); returns the accepted rows.
u32 check_rows(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    // Run by the task each frame, so a row can become accepted or refused while the window is
    // open, and the input, the highlights and GetInfo follow.
    u32 n = row_count(c, w), valid = 0;
    u32 number = W::number.get(c, w);
    bool item = W::mode.get(c, w) < ITEM_MODES;
    for (u32 k = 0; k < n; k++) {
        // The row index is also the battle unit number passed to the check. A technique's check
        // needs its user as well.
        s32 r = item ? sub_call<s32>(c, self, L, L.SubWinNaibu_SelectItemTaishoChk, number, k)
                     : sub_call<s32>(c, self, L, L.SubWinNaibu_SelectTechTaishoChk, (u32)W::user.get(c, w), number, k);
        W::check.set(c, w, k, (s8)r);
        // The test uses the same narrowed value that was stored, so the count matches the rows
        // that later read as 0.
        if ((s8)r == 0) valid++;
    }
    return valid;
}

// Starts the effect and reports the decision in the same step: the caller can read it while the
// effect still plays. The chosen rows must be in the used field before the next draw.
void use(EeCtx* c, u32 self, u32 w) {
    W::effect_count.set(c, w, 0);
    W::state.set(c, w, ST_SHOWN);
    W::effect.set(c, w, 1);
    W::decision.set(c, w, TASKWIN_DECIDED);
    sound(c, self, SND_USE);
}
// The sound is left to the caller, because the ways of cancelling differ in it.
void cancel(EeCtx* c, u32 w) {
    W::state.set(c, w, ST_SHOWN);
    W::decision.set(c, w, TASKWIN_CANCELLED);
}

// One member: up and down move the cursor (a held key stops at the ends,
// a fresh press wraps), decide takes the cursor's row when it is accepted.
void input_one(EeCtx* c, u32 self, u32 w, u32 n, u32 valid) {
    // The repeat bits move the cursor, and the trigger bits tell a fresh press from a held key.
    u16 rep = bwin::pad_rep(c), trg = bwin::pad_trg(c);
    // An effect still playing blocks the cursor but not the buttons. This can happen when
    // SuspendOFF gives input back early.
    bool running = W::effect.get(c, w) != 0;
    s32 cur = W::cursor.get(c, w), rows = (s32)n;
    if ((rep & bwin::PAD_UP) && !running) {
        // At the top row a repeat without a fresh press ends the frame, which stops a held key
        // from wrapping.
        if (cur == 0 && !(trg & bwin::PAD_UP)) return;
        if (rows > 1 && valid > 0) {
            // Adding rows - 1 keeps the value from going below zero: with three rows, 0 becomes 2.
            // Refused rows are not skipped, so the cursor may rest on one.
            W::cursor.set(c, w, (s8)((cur + rows - 1) % rows));
            sound(c, self, bwin::SND_CURSOR);
        }
    } else if ((rep & bwin::PAD_DOWN) && !running) {
        if (cur == rows - 1 && !(trg & bwin::PAD_DOWN)) return;
        if (rows > 1 && valid > 0) {
            // The remainder wraps the last row to the first: with three rows, 2 becomes 0.
            W::cursor.set(c, w, (s8)((cur + 1) % rows));
            sound(c, self, bwin::SND_CURSOR);
        }
    } else if (trg & bwin::PAD_CIRCLE) {
        // This is reached only when no direction was taken above, so a cursor key comes before a
        // button in the same frame.
        cancel(c, w);
        sound(c, self, bwin::SND_CANCEL);
    } else if (trg & bwin::PAD_CROSS) {
        if (valid == 0) {
            // With no row accepted there is nothing to choose, so the decide button leaves the
            // window as a cancel, though with the decide sound.
            cancel(c, w);
            sound(c, self, bwin::SND_DECIDE);
        } else if (cur < 0 || cur >= (s32)ROWS_MAX || W::check.get(c, w, (u32)cur) != 0) {
            // The row under the cursor is refused. The state does not change, so another row can
            // be tried.
            sound(c, self, bwin::SND_REFUSED);
        } else {
            // In this mode entry 0 of the used field holds the row number itself. input_all stores
            // a check result per row instead, and draw reads the field according to the range.
            W::used.set(c, w, 0, (s8)cur);
            use(c, self, w);
        }
    }
}

// The whole party: decide takes every accepted row at once.
void input_all(EeCtx* c, u32 self, u32 w, u32 n, u32 valid) {
    u16 trg = bwin::pad_trg(c);
    if (trg & bwin::PAD_CIRCLE) {
        cancel(c, w);
        sound(c, self, bwin::SND_CANCEL);
    } else if (trg & bwin::PAD_CROSS) {
        // This cancel is silent, unlike the one on the circle button.
        if (valid == 0) return cancel(c, w);
        // The results are copied because check_rows goes on rewriting them each frame. The effect
        // must stay on the rows accepted at the moment of the decision, even if the use changes
        // what is accepted.
        for (u32 k = 0; k < n; k++) W::used.set(c, w, k, W::check.get(c, w, k));
        use(c, self, w);
    }
}

void colour(EeCtx* c, u32 self, s32 grey, u32 r, u32 g, u32 b) {
    // Each colour is scaled by the fade: 252 at a grey of 128 becomes 126.
    call(c, self, addr_of::FSF_SetFontColor, (u32)div_q(c, (s32)r * grey, 255) & 0xFF,
         (u32)div_q(c, (s32)g * grey, 255) & 0xFF, (u32)div_q(c, (s32)b * grey, 255) & 0xFF, 255u);
}
void text(EeCtx* c, u32 self, float x, float y, u32 t) {
    call(c, self, addr_of::FSF_MoveFocus, 1u, x, y);
    call(c, self, addr_of::FSF_Print, t);
}
void name(EeCtx* c, u32 self, float x, float y, u32 fmt, u32 name_at) {
    call(c, self, addr_of::FSF_MoveFocus, 1u, x, y);
    call(c, self, addr_of::FSF_Print, fmt, name_at);
}
// The region set for the number is reset to zeros at the end, so the separator and the texts
// printed next are not bound by it.
void number(EeCtx* c, u32 self, s32 x, float y, s32 value) {
    call(c, self, addr_of::FSF_SetRegion, (u32)x, 30u, 1u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(x), y);
    call(c, self, addr_of::FSF_PrintNum, value, PRINT_REGION);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
}

// The first code of a 0xFF-ended ailment list, 0xFF when there is none.
u8 first_ailment(EeCtx* c, s32 count, u32 list) { return count > 0 ? ld<u8>(c, list) : NO_CODE; }

// The first unit and pilot ailment of battle unit k.
struct Ailments {
    // Either code is 0xFF when there is no ailment. Code 0 is a real one for a unit, so a plain
    // test for zero would misread it.
    u8 vrek, pilot;
};
Ailments row_ailments(EeCtx* c, u32 self, const SubMenuLayout& L, u32 k) {
    // One frame holds both lists, the unit's at byte 0 and the pilot's at byte 32. Only the two
    // codes are returned, so nothing points into the frame after it ends.
    GuestFrame f(c, 2 * AILMENT_LIST);
    u32 vrek_list = f.addr(0), pilot_list = f.addr(AILMENT_LIST);
    u8 vrek = first_ailment(c, sub_call<s32>(c, self, L, L.Naibu_GetVrekJyotaiIjyo, k, vrek_list), vrek_list);
    u8 pilot = first_ailment(c, sub_call<s32>(c, self, L, L.Naibu_GetCharJyotaiIjyo, k, pilot_list), pilot_list);
    return {vrek, pilot};
}

// The texts of row k: the member in battle slot k and its character.
void row_texts(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, Ailments a, u32 member, u32 ch, s32 x, s32 y,
               s32 grey) {
    using namespace bwin;
    // The frame gives GetVrekParam seven words to fill. Only the first two are printed, on either
    // side of the separator.
    GuestFrame f(c, 7 * 4);
    u32 values = f.addr(0);
    u8 vrek = a.vrek, pilot = a.pilot;

    call(c, self, addr_of::FSF_SetDispArea, x, y, ROW_W, ROW_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRI);
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));
    sub_call(c, self, L, L.ComonNaibu_GetVrekParam, ch, values, 0u);
    u32 fmt = L.at(c, L.chara_name_fmt), sep = L.at(c, L.chara_separator);
    // The same character number picks both the unit and the pilot record. draw has already tested
    // it against the unit table.
    u32 pilot_rec = GlbPilotRec::at(ch);

    colour(c, self, grey, 255, 255, 255);
    name(c, self, 46.0f, 4.0f, fmt, GlbVrekRec::name.at(GlbVrekRec::at(ch)));
    colour(c, self, grey, 109, 207, 246);
    name(c, self, 46.0f, 24.0f, fmt, GlbPilotRec::name.at(pilot_rec));

    // Green when the unit has no ailment, red for any code. The text below also sets the down
    // state apart from the others.
    if (vrek == NO_CODE) colour(c, self, grey, 122, 212, 123);
    else colour(c, self, grey, 252, 57, 57);
    text(c, self, 173.0f, 4.0f,
         L.at(c, vrek == NO_CODE ? L.chara_vrek_ok : vrek == VREK_DOWN_CODE ? L.chara_vrek_down : L.chara_vrek_bad));
    colour(c, self, grey, 255, 255, 255);
    number(c, self, 241, 4.0f, ld<s32>(c, values));
    text(c, self, 281.0f, 4.0f, sep);
    number(c, self, 297, 4.0f, ld<s32>(c, values + 4));

    if (pilot == NO_CODE) colour(c, self, grey, 120, 173, 201);
    else colour(c, self, grey, 252, 57, 57);
    // The chain picks the row of the call table, and the text address is looked up from it
    // afterwards.
    const Off& pilot_label = pilot == NO_CODE           ? L.chara_pilot_ok
                             : pilot == PILOT_DOWN_CODE ? L.chara_pilot_down
                                                        : L.chara_pilot_bad;
    text(c, self, 173.0f, 24.0f, L.at(c, pilot_label));
    colour(c, self, grey, 255, 255, 255);
    // The two TP numbers have different sources: the current value belongs to the party member,
    // the maximum to the pilot record of its character.
    number(c, self, 241, 24.0f, GlbPartyMemberRec::tp.get(c, GlbPartyMemberRec::at(member)));
    text(c, self, 281.0f, 24.0f, sep);
    number(c, self, 297, 24.0f, GlbPilotRec::maxTp.get(c, pilot_rec));
    // Each row sets the camera for itself, so it is restored here once per row.
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

void show(EeCtx* c, u32 self, s32 n, bool on) { bwin::show_prim(c, self, n, on); }

// Draws panels and texts first, then hides and shows the effect and highlight parts. That order
// matters because win_draw is given all eleven parts of a row, including those that must end the
// frame hidden.
void draw(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 grey, u32 valid) {
    u32 n = row_count(c, w), mode = W::mode.get(c, w);
    // Each mode has its own place on the screen. The tables have four bytes per mode, with the
    // coordinate in the first two.
    s32 x = ld<s16>(c, L.at(c, L.chara_row_x) + 4 * mode), y0 = ld<s16>(c, L.at(c, L.chara_row_y) + 4 * mode);
    for (u32 k = 0; k < n; k++) {
        // The rows are 40 high and 42 apart, which leaves a gap of two.
        s32 y = y0 + ROW_PITCH * (s32)k;
        Ailments a = row_ailments(c, self, L, k);
        {
            GuestFrame f(c, WINDrawParam::SIZE);
            win_fill_draw_param(c, f.addr(), {.first = row_prim(k, 0), .count = PARTS, .x = x, .y = y, .w = ROW_W,
                                              .h = ROW_H, .bright = grey, .alpha = 255, .pri = WIN_PRI,
                                              .f4 = L.at(c, L.chara_f4), .g4 = L.at(c, L.chara_g4),
                                              .ft4 = L.at(c, L.chara_ft4), .gt4 = 0, .uv = L.at(c, L.chara_digits),
                                              .kinds = L.at(c, L.chara_kinds)});
            sub_call(c, self, L, L.win_draw, f.addr());
        }
        u8 member = GlbBattleSlot.get(c, k);
        if (member >= GlbPartyMemberRec::COUNT) {
            log_once(said_member, "the party member of battle slot", member);
            // The panel above is already drawn, so a row with a bad record appears without texts
            // and the rows after it are still handled.
            continue;
        }
        u8 ch = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member));
        if (ch >= GlbVrekRec::COUNT) {
            log_once(said_chara, "the character of party member", ch);
            continue;
        }
        row_texts(c, self, L, w, a, member, ch, x, y, grey);
    }

    for (u32 k = 0; k < ROWS_MAX; k++) {
        // The effect parts are hidden first in each frame, and the block below shows those of the
        // chosen rows again.
        show(c, self, row_prim(k, EFFECT_LEFT), false);
        show(c, self, row_prim(k, EFFECT_RIGHT), false);
    }
    bool effect = W::effect.get(c, w) == 1;
    if (effect) {
        s32 base = ld<s16>(c, L.at(c, L.chara_effect_x) + 4 * mode), t = W::effect_count.get(c, w);
        // The edges move outwards by 18 a frame. Counted from the base, the left one goes from 117
        // at t = 0 to 45 at t = 4, and the right one from 262 to 334.
        float left = fpu_cvt_s(base + EFFECT_LEFT_X - EFFECT_STEP * t);
        float right = fpu_cvt_s(base + EFFECT_RIGHT_X + EFFECT_STEP * t);
        bool one = one_member(c, w);
        for (u32 k = 0; k < n; k++) {
            u32 lq = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, row_prim(k, EFFECT_LEFT));
            // Only corners 0 and 3 are moved here, and corners 1 and 2 on the right part. The
            // opposite edges stay, so the parts stretch rather than slide.
            B3D2DQuad::px.set(c, lq, 0, left);
            B3D2DQuad::px.set(c, lq, 3, left);
            u32 rq = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, row_prim(k, EFFECT_RIGHT));
            B3D2DQuad::px.set(c, rq, 1, right);
            B3D2DQuad::px.set(c, rq, 2, right);
            // For one member entry 0 names the row; for the whole party a 0 in the row's own entry
            // means it was accepted.
            bool chosen = one ? W::used.get(c, w, 0) == (s8)k : W::used.get(c, w, k) == 0;
            if (chosen) {
                prim_show(c, lq, true);
                prim_show(c, rq, true);
            }
        }
        W::effect_count.set(c, w, (s8)(t + 1));
    }
    if (valid == 0 || effect) {
        for (u32 k = 0; k < n; k++) {
            // Nothing is highlighted while the effect plays or when no row can be chosen.
            show(c, self, row_prim(k, HIGHLIGHT_A), false);
            show(c, self, row_prim(k, HIGHLIGHT_B), false);
        }
    } else {
        bool one = one_member(c, w);
        s32 cur = W::cursor.get(c, w);
        for (u32 k = 0; k < n; k++) {
            // The animation step runs for each row before the hiding, so a row that must not be
            // highlighted still ends the frame hidden.
            sub_call(c, self, L, L.cursor_anim, row_prim(k, HIGHLIGHT_A), L.at(c, L.chara_cursor_colours),
                     (s32)W::anim.get(c, w), grey);
            // One member: the cursor's row alone is lit, even if it is refused. Whole party: each
            // accepted row is lit.
            bool hidden = one ? (s32)k != cur : W::check.get(c, w, k) != 0;
            if (hidden) {
                show(c, self, row_prim(k, HIGHLIGHT_A), false);
                show(c, self, row_prim(k, HIGHLIGHT_B), false);
            }
        }
    }
    // The count was raised above, so it reaches 5 after the frames t = 0 to 4 and the effect
    // stops. It stays at 5 until use sets it back to 0.
    if (W::effect_count.get(c, w) == EFFECT_FRAMES) W::effect.set(c, w, 0);
}

}  // namespace

void SUBGAMEN_SelectCharaWinInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, handle(c, L)); }

// (mode, user, item or technique): a new window takes all three; an open
// one only forgets its decision and waits drawn, without input.
void SUBGAMEN_SelectCharaWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u8 mode = arg<u8>(c, 0), user = arg<u8>(c, 1);
    u16 number = arg<u16>(c, 2);
    u32 self = L.at(c, L.SUBGAMEN_SelectCharaWinOpen);
    bool fresh = false;
    u32 w = taskwin_open(c, self, TW_SELECT_CHARA, handle(c, L), L.at(c, L.SUBGAMEN_SelectCharaWinTask), &fresh);
    // Nothing below runs for a window already open, so its mode, user, number and rows remain
    // those of the first call.
    if (!fresh) return;
    W::mode.set(c, w, mode);
    W::state.set(c, w, ST_NEW);
    W::suspended.set(c, w, 0);
    W::anim.set(c, w, 0);
    W::reserved.set(c, w, 0);
    W::fade.set(c, w, (s8)TASKWIN_FADE_FULL);
    // The party is counted once. DrawInit and DrawDataUnlink then work with the same number of
    // rows, even if the party changes in between.
    W::front.set(c, w, (s8)sub_call<s32>(c, self, L, L.zenei_num));
    W::escort.set(c, w, (s8)sub_call<s32>(c, self, L, L.koei_num));
    W::user.set(c, w, user);
    W::decision.set(c, w, TASKWIN_NO_DECISION);
    W::number.set(c, w, number);
    W::effect_count.set(c, w, 0);
    W::effect.set(c, w, 0);
    W::cursor.set(c, w, 0);
    // As a signed byte this is -1, which is not 0, so no row reads as accepted before the first
    // check.
    for (u32 k = 0; k < ROWS_MAX; k++) W::check.set(c, w, k, (s8)UNCHECKED);
    W::range.set(c, w, target_range(c, mode, number));
    W::camera.set(c, w, CAMERA);
}

void SUBGAMEN_SelectCharaWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_SelectCharaWinTask);
    u32 w = bwin::task_work(c, task);
    // The checks come before the input, so a decision is judged by this frame's results and not by
    // those of the last one.
    u32 valid = check_rows(c, self, L, w), n = row_count(c, w);
    switch (W::state.get(c, w)) {
    case ST_INPUT:
        if (one_member(c, w)) input_one(c, self, w, n, valid);
        else input_all(c, self, w, n, valid);
        break;
    case ST_NEW:
        sub_call(c, self, L, L.SUBGAMEN_SelectCharaWinDrawInit, n);
        // The parts must exist before anything is drawn. This first run goes on to draw, and keys
        // are read from the next one.
        W::state.set(c, w, ST_INPUT);
        break;
    default: break;
    }
    s32 grey = taskwin_fade(c, TW_SELECT_CHARA, w);
    W::anim.set(c, w, (s8)taskwin_anim(W::anim.get(c, w), taskwin_suspended(c, TW_SELECT_CHARA, w)));
    // Closing is tested after the fade step and ahead of draw. Reset deletes the task, so the work
    // must not be used after it.
    if (W::state.get(c, w) == ST_CLOSE) return (void)sub_call(c, self, L, L.SUBGAMEN_SelectCharaWinReset);
    draw(c, self, L, w, grey, valid);
}

void SUBGAMEN_SelectCharaWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TW_SELECT_CHARA, handle(c, L), true);
}

void SUBGAMEN_SelectCharaWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    // The old decision is cleared together with the return to input, so the caller does not read
    // it again as a new one.
    W::decision.set(c, w, TASKWIN_NO_DECISION);
    W::state.set(c, w, ST_INPUT);
    taskwin_suspend(c, TW_SELECT_CHARA, handle(c, L), false);
}

void SUBGAMEN_SelectCharaWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_close(c, TW_SELECT_CHARA, handle(c, L));
}

void SUBGAMEN_SelectCharaWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) { ret(c, taskwin_is_end(c, handle(c, L))); }

// (SelectCharaWinInfo*): the decision, then the cursor row (one member) or
// every row now accepted (the whole party), ended by -1.
void SUBGAMEN_SelectCharaWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    using I = SelectCharaWinInfo;
    u32 info = arg(c, 0);
    u32 w = work_of(c, L);
    if (!w) return;
    // With no window the caller's record is left untouched.
    I::decision.set(c, info, W::decision.get(c, w));
    u32 out = 0;
    if (one_member(c, w)) {
        // The cursor's row is given whatever the decision is, so after a cancel it does not name a
        // chosen member. The decision has to be read first.
        I::rows.set(c, info, out++, W::cursor.get(c, w));
    } else {
        // The rows come from the latest checks and not from the used field, so they may differ
        // from the rows that showed the effect.
        u32 n = row_count(c, w);
        for (u32 k = 0; k < n; k++)
            if (W::check.get(c, w, k) == 0) I::rows.set(c, info, out++, (s32)k);
    }
    // The end mark takes one more entry, so six accepted rows fill seven. With none accepted the
    // list is just -1.
    I::rows.set(c, info, out, -1);
}

void SUBGAMEN_SelectCharaWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectCharaWinReset);
    u32 w = work_of(c, L);
    if (!w) return;
    // Before the first task run no parts have been made. The unlink has to come before the delete
    // because it takes the row count from the work.
    if (W::state.get(c, w) != ST_NEW) sub_call(c, self, L, L.SUBGAMEN_SelectCharaWinDrawDataUnlink);
    taskwin_delete(c, self, handle(c, L));
}

void SUBGAMEN_SelectCharaWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectCharaWinDrawDataUnlink);
    u32 w = work_of(c, L);
    if (!w) return;
    u32 n = row_count(c, w);
    // Row 1, for example, releases 1355 to 1365.
    for (u32 k = 0; k < n; k++) taskwin_unlink(c, self, row_prim(k, 0), row_prim(k, PRIMS_PER_ROW - 1));
}

// (rows): each row's parts, its number counted from 1 on its digit part.
void SUBGAMEN_SelectCharaWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 n = arg(c, 0), self = L.at(c, L.SUBGAMEN_SelectCharaWinDrawInit);
    u32 w = work_of(c, L);
    // Without a window the camera falls back to the constant that Open would have stored.
    s32 camera = w ? (s32)W::camera.get(c, w) : (s32)CAMERA;
    // The count comes from the caller, so it is limited here: a seventh row would run past the
    // numbers set aside for the window.
    if (n > ROWS_MAX) n = ROWS_MAX;
    for (u32 k = 0; k < n; k++) {
        {
            GuestFrame f(c, WINDrawInfo::SIZE);
            win_fill_draw_info(c, f.addr(), {.layer = camera, .first = row_prim(k, 0), .w = ROW_W, .h = ROW_H,
                                             .count = PARTS, .kinds = L.at(c, L.chara_kinds),
                                             .uv = L.at(c, L.chara_digits), .f4 = L.at(c, L.chara_f4),
                                             .g4 = L.at(c, L.chara_g4), .ft4 = L.at(c, L.chara_ft4), .gt4 = 0});
            sub_call(c, self, L, L.draw_init, f.addr());
        }
        // This follows draw_init for the same row, whose range includes the number part. Row 0
        // gets the digit 1 on part 1351.
        sub_call(c, self, L, L.set_digits, L.at(c, L.chara_digits), row_prim(k, NUMBER_PART), (s32)k + 1, 1);
    }
}

SUBMENU_REGISTER(chara_window, "the character selection window", chara_window_funcs);
