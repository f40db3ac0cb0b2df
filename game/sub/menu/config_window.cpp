// The options window: nine rows (seven settings of the global game data, a
// row restoring the defaults and a row leaving) on a base window. It loads
// the settings when it opens, lets each row's value be changed and
// confirmed, and writes the confirmed values back once it has faded out;
// the sound output takes effect as soon as it is confirmed.
#include "game/dll_main_calls.h"
#include "game/main/core/game_pad.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/menu/menu_funcs.h"

namespace {

using Wk = ConfigWindowWork;
using B = BaseWindowWork;
using PR = ::B3D2DPrim;

// The text layer's second colour, by its address in the main executable.

constexpr u32 WORK_PRIORITY = 110, BASE_PRIORITY = 109, PRIORITY_BASE = 148;
constexpr s32 FIRST_ROW_PRIM = 1461, LAST_PRIM = 1507, BAR_PRIM = 1506, BOX_PRIM = 1507, ROW_PARTS = 5;
constexpr s32 WIN_X = 8, WIN_Y = 72, WIN_W = 496, WIN_H = 349, FIRST_BASE_PRIM = 1449, ROW_TOP = 53, ROW_H = 30;
constexpr s32 ROW_DEFAULTS = 7, ROW_LEAVE = 8, ROW_SOUND = 6, LAST_ROW = 8;
constexpr u16 SND_MOVE = 252, SND_DECIDE = 253, SND_CANCEL = 254, SND_SAME = 255;
constexpr u16 PAD_CROSS = 0x0040, PAD_CIRCLE = 0x0020;
constexpr u32 BAR_COLOURS = 4 * ROW_PARTS, BOX_COLOURS = BAR_COLOURS + 4;

u32 status_word(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.Config_status); }
using bwin::sound;
u32 prim_at(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }

// A row's number of values, 1-4 (four value boxes and texts exist).
s32 value_count(EeCtx* c, const SubMenuLayout& L, s32 row) {
    s32 n = ld<u8>(c, L.at(c, L.Config_counts) + (u32)row);
    return n < 1 ? 1 : n > 4 ? 4 : n;
}
struct Box {
    s32 x, y, w, h;
};
Box rect_at(EeCtx* c, u32 table, u32 i) {
    u32 r = table + 8 * i;
    return {ld<s16>(c, r), ld<s16>(c, r + 2), ld<s16>(c, r + 4), ld<s16>(c, r + 6)};
}
u32 colour_entry(EeCtx* c, const SubMenuLayout& L, u32 index) {
    return L.at(c, L.Config_colours) + 4u * ld<u8>(c, L.at(c, L.Config_colour_index) + index);
}
void place(EeCtx* c, u32 prim, s32 x, s32 y, s32 w, s32 h) {
    const float xs[4] = {(float)x, (float)(x + w), (float)(x + w), (float)x};
    const float ys[4] = {(float)y, (float)y, (float)(y + h), (float)(y + h)};
    for (u32 k = 0; k < 4; k++) {
        B3D2DQuad::px.set(c, prim, k, xs[k]);
        B3D2DQuad::py.set(c, prim, k, ys[k]);
    }
}
// Sets up and links one quad of the window.
void build(EeCtx* c, const SubMenuLayout& L, u32 self, u32 work, s32 n, u16 flags, u8 blend, u8 priority, Box r,
           u32 colours) {
    u32 prim = prim_at(c, self, n);
    PR::flags.set(c, prim, (u16)(PR::flags.get(c, prim) | flags));
    B3D2DQuad::texture.set(c, prim, -1);
    PR::camera.set(c, prim, (u8)Wk::camera.get(c, work));
    PR::blend.set(c, prim, blend);
    PR::layer.set(c, prim, 3);
    PR::priority.set(c, prim, priority);
    place(c, prim, r.x, r.y, r.w, r.h);
    float depth = ld<float>(c, L.at(c, L.Config_depth));
    for (u32 k = 0; k < 4; k++) {
        st<u32>(c, prim + PR::rgba + 4 * k, ld<u32>(c, colour_entry(c, L, colours + k)));
        B3D2DQuad::pz.set(c, prim, k, depth);
    }
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}
// The row parts' alphas of rows 0 .. last: their colour entries' alpha
// scaled by the fade.
void fade_rows(EeCtx* c, const SubMenuLayout& L, u32 self, s32 last, u32 fade) {
    for (s32 row = 0; row <= last; row++)
        for (s32 part = 0; part < ROW_PARTS; part++) {
            u32 prim = prim_at(c, self, FIRST_ROW_PRIM + ROW_PARTS * row + part);
            for (u32 k = 0; k < 4; k++) {
                u32 a = ld<u8>(c, colour_entry(c, L, 4u * (u32)part + k) + 3);
                st<u8>(c, prim + PR::rgba + 4 * k + 3, (u8)(a * fade / 100u));
            }
        }
}
// A cursor prim's colours: its colour entries with R, G and B scaled by the
// pulse level.
void pulse_colours(EeCtx* c, const SubMenuLayout& L, u32 prim, u32 colours, u32 level) {
    for (u32 k = 0; k < 4; k++) {
        u32 e = colour_entry(c, L, colours + k);
        for (u32 i = 0; i < 3; i++) st<u8>(c, prim + PR::rgba + 4 * k + i, (u8)(ld<u8>(c, e + i) * level / 100u));
        st<u8>(c, prim + PR::rgba + 4 * k + 3, ld<u8>(c, e + 3));
    }
}
void pulse(EeCtx* c, u32 work, const Field<u8>& level, const Field<u8>& rising, s32 n) {
    s32 v = level.get(c, work);
    if (rising.get(c, work) == 0) {
        v -= n;
        if (v <= 0) v = 0, rising.set(c, work, 1);
    } else {
        v += n;
        if (v >= 100) v = 100, rising.set(c, work, 0);
    }
    level.set(c, work, (u8)v);
}

// The settings in the global game data: row 0 the message speed, rows 1-3
// the command shortcuts (stored per button: SQUARE, L1, R1 hold the number
// of the command row they serve), 4 cursor memory, 5 the small map, 6 the
// sound output.
void load(EeCtx* c, u32 work) {
    u8 v[Wk::VALUE_ROWS] = {GlbMsgSpeed.get(c), 0, 0, 0, GlbCursorMemory.get(c), GlbSmallMapOn.get(c), GlbSoundMode.get(c)};
    for (u8 r = 1; r <= 3; r++)
        for (u32 b = 0; b < 3; b++)
            if (GlbShortcutKey.get(c, b) == r) {
                v[r] = (u8)(b + 1);
                break;
            }
    // The bytes load as they are: one past its row's values shows no value
    // box and is written back unchanged unless the row is confirmed anew.
    for (u32 r = 0; r < Wk::VALUE_ROWS; r++) Wk::confirmed.set(c, work, r, v[r]);
    Wk::confirmed.set(c, work, ROW_DEFAULTS, 0);
    Wk::confirmed.set(c, work, ROW_LEAVE, 0);
}
void write_back(EeCtx* c, u32 work) {
    GlbMsgSpeed.set(c, Wk::confirmed.get(c, work, 0));
    GlbCursorMemory.set(c, Wk::confirmed.get(c, work, 4));
    GlbSmallMapOn.set(c, Wk::confirmed.get(c, work, 5));
    GlbSoundMode.set(c, Wk::confirmed.get(c, work, 6));
    for (u32 b = 0; b < 3; b++) GlbShortcutKey.set(c, b, 0);
    for (u8 r = 1; r <= 3; r++) {
        u8 button = Wk::confirmed.get(c, work, r);
        if (button >= 1 && button <= 3) GlbShortcutKey.set(c, button - 1u, r);
    }
}

void confirm(EeCtx* c, u32 self, u32 work, s32 row) {
    u8 prev = Wk::confirmed.get(c, work, (u32)row);
    u8 sel = (u8)Wk::selection.get(c, work, (u32)row);
    // A button stays on one command: the row that held it takes this row's
    // previous button.
    if (row >= 1 && row <= 3)
        for (u32 r = 1; r <= 3; r++)
            if ((s32)r != row && Wk::confirmed.get(c, work, r) == sel && sel != 0) Wk::confirmed.set(c, work, r, prev);
    if (row == ROW_SOUND) call(c, self, dll_main_calls.DISC_SetChannel, (u32)sel);
    sound(c, self, sel == prev ? SND_SAME : SND_DECIDE);
    Wk::confirmed.set(c, work, (u32)row, sel);
}

void input(EeCtx* c, const SubMenuLayout& L, u32 self, u32 work) {
    u16 trg = SYS_PadTrg.get(c), rep = SYS_PadRep.get(c);
    s32 cur = Wk::cursor.get(c, work);
    bool value_row = cur >= 0 && cur < (s32)Wk::VALUE_ROWS;
    s32 sel = value_row ? Wk::selection.get(c, work, (u32)cur) : 0;
    s32 count = value_row ? value_count(c, L, cur) : 1;
    auto move = [&](s32 to, bool act) {
        if (act) {
            sound(c, self, SND_MOVE);
            Wk::cursor.set(c, work, (s8)to);
        }
        // The row the cursor is on shows its confirmed value.
        s32 now = Wk::cursor.get(c, work);
        if (now >= 0 && now < (s32)Wk::ROWS)
            Wk::selection.set(c, work, (u32)now, (s8)Wk::confirmed.get(c, work, (u32)now));
    };
    auto select = [&](s32 to, bool act) {
        if (!value_row || !act) return;
        sound(c, self, SND_MOVE);
        Wk::selection.set(c, work, (u32)cur, (s8)to);
    };
    if (trg & PAD_DOWN) move(cur >= LAST_ROW ? 0 : cur + 1, true);
    else if (rep & PAD_DOWN) move(cur + 1, cur < LAST_ROW);
    else if (trg & PAD_UP) move(cur <= 0 ? LAST_ROW : cur - 1, true);
    else if (rep & PAD_UP) move(cur - 1, cur > 0);
    else if (trg & PAD_LEFT) select(sel <= 0 ? count - 1 : sel - 1, true);
    else if (rep & PAD_LEFT) select(sel - 1, sel > 0);
    else if (trg & PAD_RIGHT) select(sel >= count - 1 ? 0 : sel + 1, true);
    else if (rep & PAD_RIGHT) select(sel + 1, sel < count - 1);
    else if (trg & PAD_CROSS) {
        if (cur == ROW_DEFAULTS) {
            sound(c, self, SND_DECIDE);
            u32 defaults = L.at(c, L.Config_defaults);
            for (u32 r = 0; r < Wk::VALUE_ROWS; r++) Wk::confirmed.set(c, work, r, ld<u8>(c, defaults + r));
            call(c, self, dll_main_calls.DISC_SetChannel, (u32)ld<u8>(c, defaults + ROW_SOUND));
        } else if (cur == ROW_LEAVE) {
            sound(c, self, SND_DECIDE);
            Wk::input.set(c, work, 0);
            Wk::phase.set(c, work, 2);
        } else if (value_row) {
            confirm(c, self, work, cur);
        }
    } else if (trg & PAD_CIRCLE) {
        sound(c, self, SND_CANCEL);
        Wk::input.set(c, work, 0);
        Wk::phase.set(c, work, 2);
    }
}

}  // namespace

void ConfigWindowOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 camera = arg(c, 0), self = L.at(c, L.ConfigWindowOpen);
    if (ld<u32>(c, status_word(c, L)) != 0) return ret(c, 0);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.ConfigWindowTask), Wk::SIZE, WORK_PRIORITY);
    st<u32>(c, L.at(c, L.Config_task), task);
    u32 work = SYS_TaskRec::work.get(c, task);
    Wk::fade.set(c, work, 0);
    Wk::setup.set(c, work, 1);
    Wk::input.set(c, work, 0);
    Wk::phase.set(c, work, 1);
    Wk::camera.set(c, work, camera);
    Wk::priority.set(c, work, PRIORITY_BASE);
    st<u32>(c, status_word(c, L), 1);
    ret(c, 1);
}

void ConfigWindowGetStat_body(EeCtx* c, const SubMenuLayout& L) { ret(c, ld<u32>(c, status_word(c, L))); }

void ConfigWindowGetCursorPos_body(EeCtx* c, const SubMenuLayout& L) {
    // Only a running window has a cursor: once closed its task record is gone.
    u32 task = ld<u32>(c, L.at(c, L.Config_task));
    if (ld<u32>(c, status_word(c, L)) == 0 || task == 0) return ret(c, 0);
    ret(c, (s32)Wk::cursor.get(c, SYS_TaskRec::work.get(c, task)));
}

void ConfigWindowTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.ConfigWindowTask);
    u32 work = SYS_TaskRec::work.get(c, task);
    if (Wk::setup.get(c, work)) {
        u32 base = sub_call<u32>(c, self, L, L.BaseWindowOpen, BASE_PRIORITY);
        work = SYS_TaskRec::work.get(c, task);  // the task list may have moved it
        Wk::base_task.set(c, work, base);
        u32 bw = SYS_TaskRec::work.get(c, base);
        B::bright.set(c, bw, 100);
        B::disp.set(c, bw, 1);
        B::x.set(c, bw, WIN_X);
        B::y.set(c, bw, WIN_Y);
        B::w.set(c, bw, WIN_W);
        B::h.set(c, bw, WIN_H);
        B::alpha.set(c, bw, 0);
        B::title.set(c, bw, 0);
        B::firstPrim.set(c, bw, FIRST_BASE_PRIM);
        B::camera.set(c, bw, Wk::camera.get(c, work));
        B::barOn.set(c, bw, 0);
        B::scrollOn.set(c, bw, 0);
        B::pri.set(c, bw, Wk::priority.get(c, work) + 1);

        load(c, work);
        for (u32 r = 0; r < Wk::ROWS; r++) Wk::selection.set(c, work, r, 0);
        Wk::cursor.set(c, work, 0);
        Wk::selection.set(c, work, 0, (s8)Wk::confirmed.get(c, work, 0));

        u8 row_priority = (u8)(Wk::priority.get(c, work) + 1), cursor_priority = (u8)(Wk::priority.get(c, work) + 2);
        u32 rects = L.at(c, L.Config_part_rects), columns = L.at(c, L.Config_columns);
        for (s32 row = 0; row < (s32)Wk::ROWS; row++)
            for (u32 part = 0; part < (u32)ROW_PARTS; part++) {
                Box r = rect_at(c, rects, part);
                u16 flags = ld<u16>(c, L.at(c, L.Config_flags) + 2u * ld<u8>(c, L.at(c, L.Config_part_flag_index) + part));
                build(c, L, self, work, FIRST_ROW_PRIM + ROW_PARTS * row + (s32)part, (u16)(flags | 1), 1, row_priority,
                      {WIN_X + r.x + 7, WIN_Y + ROW_TOP + r.y + ROW_H * row, r.w, r.h}, 4 * part);
            }
        u16 cursor_flags = ld<u16>(c, L.at(c, L.Config_cursor_flags));
        for (u32 k = 0; k < 2; k++) {
            Box r = rect_at(c, columns, k);
            build(c, L, self, work, k ? BOX_PRIM : BAR_PRIM, cursor_flags, 3, cursor_priority,
                  {WIN_X + r.x + 7, WIN_Y + ROW_TOP + r.y, r.w, r.h}, k ? BOX_COLOURS : BAR_COLOURS);
        }
        Wk::bar_rising.set(c, work, 0);
        Wk::bar_level.set(c, work, 75);
        Wk::box_rising.set(c, work, 1);
        Wk::box_level.set(c, work, 25);
        Wk::setup.set(c, work, 0);
    }
    u32 bw = SYS_TaskRec::work.get(c, Wk::base_task.get(c, work));
    s32 wx = B::x.get(c, bw), wy = B::y.get(c, bw);
    bool on = Wk::input.get(c, work) != 0;
    if (on) {
        input(c, L, self, work);
        for (int k = 0; k < 2; k++) {
            s32 n = call<s32>(c, self, dll_main_calls.B3D_GetVSyncInterval);
            if (k == 0) pulse(c, work, Wk::bar_level, Wk::bar_rising, n);
            else pulse(c, work, Wk::box_level, Wk::box_rising, n);
        }
    }

    // The cursor bar over the cursor's row and the value box over its
    // selection; neither while input is off.
    on = Wk::input.get(c, work) != 0;
    s32 cur = Wk::cursor.get(c, work);
    u32 bar = prim_at(c, self, BAR_PRIM), box = prim_at(c, self, BOX_PRIM);
    u32 columns = L.at(c, L.Config_columns);
    prim_show(c, bar, on);
    if (on) {
        Box r = rect_at(c, columns, 0);
        s32 top = wy + ROW_TOP + r.y + ROW_H * cur;
        for (u32 k = 0; k < 4; k++) B3D2DQuad::py.set(c, bar, k, (float)(k < 2 ? top : top + r.h));
        pulse_colours(c, L, bar, BAR_COLOURS, Wk::bar_level.get(c, work));
    }
    s32 sel = cur >= 0 && cur < (s32)Wk::VALUE_ROWS ? Wk::selection.get(c, work, (u32)cur) : -1;
    bool box_on = on && sel >= 0 && sel < 4;
    prim_show(c, box, box_on);
    if (box_on) {
        Box r = rect_at(c, columns, (u32)sel + 1);
        place(c, box, wx + r.x + 7, wy + ROW_TOP + r.y + ROW_H * cur, r.w, r.h);
        pulse_colours(c, L, box, BOX_COLOURS, Wk::box_level.get(c, work));
    }

    // The text.
    u32 a = Wk::fade.get(c, work) * 255u / 100u;
    u32 grey = B::bright.get(c, bw) * 255u / 100u;
    call(c, self, addr_of::FSF_SetDispArea, wx, wy, (u32)WIN_W, (u32)WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, 255u);
    call(c, self, addr_of::FSF_SetColor, grey, grey, grey, 255u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_ChangeCamera, Wk::camera.get(c, work));
    call(c, self, addr_of::FSF_SetPriority, (u32)(Wk::priority.get(c, work) + 3));
    call(c, self, addr_of::FSF_SetFont, 1u);
    u32 print_format = L.at(c, L.Config_print_format), region_format = L.at(c, L.Config_region_format);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 30.0f, 9.0f);
    call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, a);
    call(c, self, addr_of::FSF_Print, print_format, L.at(c, L.Config_title));
    u32 texts = L.at(c, L.Config_row_texts);
    for (u32 row = 0; row < Wk::ROWS; row++) {
        u32 rec = texts + 20 * row;
        call(c, self, addr_of::FSF_MoveFocus, 1u, 8.0f, (float)(56 + ROW_H * (s32)row));
        call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, a);
        call(c, self, addr_of::FSF_Print, print_format, ld<u32>(c, rec));
        for (u32 v = 0; v < 4; v++) {
            Box r = rect_at(c, columns, v + 1);
            call(c, self, addr_of::FSF_SetRegion, r.x + 7, r.w, 2u);
            u32 g = v == Wk::confirmed.get(c, work, row) ? 255u : 142u;
            call(c, self, addr_of::FSF_SetFontColor, g, g, g, a);
            call(c, self, addr_of::FSF_PrintRegion, region_format, ld<u32>(c, rec + 4 + 4 * v));
        }
    }

    // The fade of the frame, the text and the row parts.
    s32 fade = Wk::fade.get(c, work), alpha = B::alpha.get(c, bw);
    if (Wk::phase.get(c, work) == 1) {
        fade += 20, alpha += 20;
        if (fade > 99) {
            fade = alpha = 100;
            Wk::input.set(c, work, 1);
            Wk::phase.set(c, work, 0);
        }
        Wk::fade.set(c, work, (u8)fade);
        B::alpha.set(c, bw, (u8)alpha);
        fade_rows(c, L, self, 6, (u32)fade);
    } else if (Wk::phase.get(c, work) == 2) {
        fade = fade > 20 ? fade - 20 : 0;
        alpha = alpha > 20 ? alpha - 20 : 0;
        Wk::fade.set(c, work, (u8)fade);
        B::alpha.set(c, bw, (u8)alpha);
        if (fade > 0) {
            fade_rows(c, L, self, 7, (u32)fade);
        } else {
            for (s32 n = FIRST_ROW_PRIM; n <= LAST_PRIM; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
            // The base window closes itself on its run later in this frame.
            B::closeReq.set(c, bw, 1);
            st<u32>(c, status_word(c, L), 0);
            write_back(c, work);
            call(c, self, addr_of::SYS_DelTask, task);
        }
    }
}

SUBMENU_REGISTER(config_window, "the options window", config_window_funcs);
