// The parts information window: the part items fitted to a character's
// unit or a stocked unit, entry 0 on the title line, up to four option
// parts in an option area four rows high (each part as many rows as it is
// large) and the five fixed parts, by name or by parameter text. In its
// interactive mode a cursor moves over the rows and the window reports the
// row's kind and part; a character's unit that fails the formation check
// raises a warning instead.
#include <algorithm>

#include "game/common/window_kit/task_window.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/windows/windows_funcs.h"

using W = PartsInfoWinWork;
using PR = ::B3D2DPrim;

namespace {

enum : u8 { ST_NEW = 0, ST_INPUT = 1, ST_IDLE = 2, ST_CLOSE = 4 };
constexpr u32 CAMERA = 3, WORK_PRI = 148, TEXT_PRI = 149;
constexpr s32 FRAME_PRIM = 683, PARTS_PRIM = 688, LAST_PRIM = 700, CURSOR_PRIM = 700;
constexpr s32 LINE_PRIM = 696, LINE_END = 699, LINE_W = 195, PARTS = 13;
constexpr s32 WIN_W = 247, WIN_H = 242, ROW_H = 24, OPTION_ROWS = 4, ROWS_TOP = 26;
constexpr u32 OPTIONS = 4, FIXED = 5, FIRST_OPTION = 6, TITLE_ENTRY = 0;
constexpr u16 EMPTY = 0xFFFF, NO_ROW = 0xFFFF, KIND_FIXED = 4, LAST_SLOT_KIND = 8;
constexpr u32 WARNING_FORMATION = 37;
constexpr s32 RESULT_START = 10;
constexpr u16 PAD_START = 0x0800, PAD_CLOSE_WARNING = bwin::PAD_CIRCLE | bwin::PAD_CROSS;

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.parts_task); }
u32 work(EeCtx* c, const SubMenuLayout& L) { return taskwin_work(c, handle(c, L)); }
using bwin::sound;

// Entry e of the unit's part list. The unit and item numbers come from the
// save data: a unit or an item that names no record reads as empty, and so
// does an option part whose part record does not exist (its size is
// unknown).
u16 part_item(EeCtx* c, s32 unit, u32 e) {
    u16 item;
    if (unit >= 0) {
        if (!glb_record_ok<GlbVrekRec>((u32)unit, "character unit")) return EMPTY;
        item = GlbVrekRec::parts.get(c, GlbVrekRec::at((u32)unit), e);
    } else {
        u32 n = ~(u32)unit;
        if (!glb_record_ok<GlbStockVrekRec>(n, "stocked unit")) return EMPTY;
        item = GlbStockVrekRec::parts.get(c, GlbStockVrekRec::at(n), e);
    }
    if (item == EMPTY || !glb_record_ok<GlbItemRec>(item, "item")) return EMPTY;
    if (e >= FIRST_OPTION) {
        u16 p = GlbItemRec::index.get(c, GlbItemRec::at(item));
        if (!glb_record_ok<GlbPartsRec>(p, "part")) return EMPTY;
    }
    return item;
}
s32 part_size(EeCtx* c, u16 item) {
    return GlbPartsRec::size.get(c, GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))));
}

// The rows of the window: the option parts up to the first empty slot,
// the empty row that fills the option area to four rows, then the five
// fixed rows.
struct Rows {
    s32 top[W::ROWS], h[W::ROWS];
    u16 kind[W::ROWS];
    s32 n = 0;
    void add(s32 t, s32 height, u16 k) {
        top[n] = t, h[n] = height, kind[n] = k;
        n++;
    }
};
Rows row_table(EeCtx* c, s32 unit) {
    Rows r;
    s32 used = 0, top = 0;
    u16 found = 0;
    for (u32 k = 0; k < OPTIONS; k++) {
        u16 item = part_item(c, unit, FIRST_OPTION + k);
        if (item == EMPTY) break;
        s32 size = part_size(c, item);
        r.add(top, ROW_H * size, (u16)k);
        used += size;
        top += ROW_H * size;
        found++;
    }
    if (used < OPTION_ROWS) {
        r.add(top, ROW_H * (OPTION_ROWS - used), found);
        top += ROW_H * (OPTION_ROWS - used);
    }
    for (u32 i = 0; i < FIXED; i++, top += ROW_H) r.add(top, ROW_H, (u16)(KIND_FIXED + i));
    return r;
}

// The battle slot whose member rides the character's unit is checked; a
// failed check raises the formation warning and holds the window.
void formation_check(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    if (W::warning.get(c, w)) {
        call(c, self, L.at(c, L.SUBGAMEN_WarningWinClose));
        call(c, self, L.at(c, L.SUBGAMEN_PartsInfoWinSuspendOFF));
        W::warning.set(c, w, 0);
    }
    s32 unit = W::unit.get(c, w);
    if (unit < 0) return;
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 m = GlbBattleSlot.get(c, s);
        if (m == 0xFF) continue;
        if ((s32)GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m)) != unit) continue;
        if (call<s32>(c, self, L.call_target(c, L.parts_formation_jal), s) == 0) {
            GuestFrame f(c, 4);
            st<u16>(c, f.addr(0), (u16)unit);
            st<u16>(c, f.addr(2), EMPTY);
            call(c, self, L.at(c, L.SUBGAMEN_WarningWinOpen), WARNING_FORMATION, f.addr());
            W::state.set(c, w, ST_IDLE);
            W::warning.set(c, w, 1);
            W::suspended.set(c, w, 1);
        }
        return;
    }
}

// Input: a direction moves the cursor (wrapping only on a fresh press), a
// button decides; only the first bit found set counts.
void input(EeCtx* c, u32 self, u32 w, s32 n) {
    u16 rep = bwin::pad_rep(c), trg = bwin::pad_trg(c);
    s32 cur = W::cursor.get(c, w);
    auto move = [&](s32 to) {
        W::cursor.set(c, w, (s8)to);
        sound(c, self, bwin::SND_CURSOR);
    };
    auto decide = [&](s32 result, u16 snd) {
        W::result.set(c, w, result);
        W::state.set(c, w, ST_IDLE);
        sound(c, self, snd);
    };
    if (rep & bwin::PAD_UP) {
        if (cur > 0 || (trg & bwin::PAD_UP)) move(rem_trap(c, self, cur + n - 1, n));
    } else if (rep & bwin::PAD_DOWN) {
        if (cur < n - 1 || (trg & bwin::PAD_DOWN)) move(rem_trap(c, self, cur + 1, n));
    } else if (trg & bwin::PAD_CIRCLE) {
        decide(TASKWIN_CANCELLED, bwin::SND_CANCEL);
    } else if (trg & bwin::PAD_CROSS) {
        decide(TASKWIN_DECIDED, bwin::SND_DECIDE);
    } else if ((trg & PAD_START) && W::warning.get(c, w) == 0) {
        decide(RESULT_START, bwin::SND_DECIDE);
    }
}

void focus(EeCtx* c, u32 self, s32 x, s32 y) { call(c, self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(x), fpu_cvt_s(y)); }
// A part by its name or its parameter text; an empty entry prints nothing.
void print_part(EeCtx* c, u32 self, const SubMenuLayout& L, u16 item, bool param, s32 x, s32 y) {
    if (item == EMPTY) return;
    focus(c, self, x, y);
    if (!param) {
        call(c, self, addr_of::FSF_Print, L.at(c, L.parts_name_fmt), GlbItemRec::at(item));
        return;
    }
    s32 mes = call<s32>(c, self, L.at(c, L.SUBGAMEN_PartsInfoWinGetParamMesNo), (u32)item);
    u32 text = ld<u32>(c, L.at(c, L.parts_param_texts) + 4 * (u32)mes);
    call(c, self, addr_of::FSF_Print, L.at(c, L.parts_param_fmt), text);
}

void draw_texts(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 b) {
    using namespace bwin;
    s32 unit = W::unit.get(c, w);
    bool param = W::param.get(c, w) != 0;
    call(c, self, addr_of::FSF_SetDispArea, (s32)(s16)W::x.get(c, w), (s32)(s16)W::y.get(c, w), WIN_W, WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, TEXT_PRI);
    call(c, self, addr_of::FSF_SetFontColor, b, b, b, 255u);
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));

    focus(c, self, 8, 5);
    call(c, self, addr_of::FSF_Print, L.at(c, param ? L.parts_title_on : L.parts_title_off));
    for (u32 i = 0; i < FIXED; i++) {
        focus(c, self, 8, 125 + ROW_H * (s32)i);
        call(c, self, addr_of::FSF_Print, ld<u32>(c, L.at(c, L.parts_labels) + 4 * i));
    }
    if (param) {
        focus(c, self, 56, 5);
        call(c, self, addr_of::FSF_Print, L.at(c, L.parts_header));
    } else {
        print_part(c, self, L, part_item(c, unit, TITLE_ENTRY), false, 66, 5);
    }
    for (u32 i = 0; i < FIXED; i++) print_part(c, self, L, part_item(c, unit, 1 + i), param, 56, 125 + ROW_H * (s32)i);

    // The option parts, an empty slot skipped: a line under each part (the
    // lines inside a part of several rows stay hidden), its text in the
    // middle of its rows.
    for (s32 p = LINE_PRIM; p < LINE_END; p++) PR::w.set(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, p), 0);
    s32 line = LINE_PRIM, used = 0;
    for (u32 k = 0; k < OPTIONS; k++) {
        u16 item = part_item(c, unit, FIRST_OPTION + k);
        if (item == EMPTY) continue;
        s32 size = part_size(c, item);
        s32 y = 29 + ROW_H * used + 12 * (size - 1);
        if (size >= 2) line = std::min(line + size - 1, LINE_END);
        if (line < LINE_END) {
            PR::w.set(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, line), (u16)LINE_W);
            line++;
        }
        print_part(c, self, L, item, param, 56, y);
        used += size;
    }
    focus(c, self, 10, 54);
    call(c, self, addr_of::FSF_Print, L.at(c, L.parts_used_label));
    focus(c, self, 2, 79);
    call(c, self, addr_of::FSF_Print, L.at(c, L.parts_used_fmt), used);
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

}  // namespace

void SUBGAMEN_PartsInfoWinInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, handle(c, L)); }

// (unit, x, y, interactive): a window already open is removed first.
void SUBGAMEN_PartsInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    s32 unit = arg<s32>(c, 0), x = arg<s32>(c, 1), y = arg<s32>(c, 2);
    u8 interactive = arg<u8>(c, 3);
    u32 self = L.at(c, L.SUBGAMEN_PartsInfoWinOpen);
    call(c, self, L.at(c, L.SUBGAMEN_PartsInfoWinReset));
    bool fresh = false;
    u32 w = taskwin_open(c, self, TW_PARTS_INFO, handle(c, L), L.at(c, L.SUBGAMEN_PartsInfoWinTask), &fresh);
    W::unit.set(c, w, unit);
    W::x.set(c, w, x);
    W::y.set(c, w, y);
    W::interactive.set(c, w, (s8)interactive);
    W::camera.set(c, w, (s32)CAMERA);
    W::priority.set(c, w, (s32)WORK_PRI);
    W::refresh.set(c, w, 1);
    W::param.set(c, w, 0);
    W::cursor.set(c, w, 0);
    W::warning.set(c, w, 0);
    W::phase.set(c, w, 0);
    call(c, self, L.at(c, L.SUBGAMEN_PartsInfoWinDrawInit));
}

void SUBGAMEN_PartsInfoWinClose_body(EeCtx* c, const SubMenuLayout& L) { taskwin_close(c, TW_PARTS_INFO, handle(c, L)); }

void SUBGAMEN_PartsInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) { ret(c, taskwin_is_end(c, handle(c, L))); }

void SUBGAMEN_PartsInfoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_PartsInfoWinReset);
    if (taskwin_task(c, handle(c, L)) == 0) return;
    call(c, self, L.at(c, L.SUBGAMEN_PartsInfoWinDrawDataUnlink));
    taskwin_delete(c, self, handle(c, L));
}

void SUBGAMEN_PartsInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_unlink(c, L.at(c, L.SUBGAMEN_PartsInfoWinDrawDataUnlink), FRAME_PRIM, LAST_PRIM);
}

// Another unit puts the cursor on the first row; the formation check runs
// again in the next frame either way.
void SUBGAMEN_PartsInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    s32 unit = arg<s32>(c, 0);
    u32 w = work(c, L);
    if (!w) return;
    if (W::unit.get(c, w) != unit) W::cursor.set(c, w, 0);
    W::unit.set(c, w, unit);
    W::refresh.set(c, w, 1);
}

void SUBGAMEN_PartsInfoWinParamDispON_OFF_body(EeCtx* c, const SubMenuLayout& L) {
    u8 on = arg<u8>(c, 0);
    if (u32 w = work(c, L)) W::param.set(c, w, on);
}

void SUBGAMEN_PartsInfoWinSetCursor_body(EeCtx* c, const SubMenuLayout& L) {
    u8 row = arg<u8>(c, 0);
    if (u32 w = work(c, L)) W::cursor.set(c, w, (s8)row);
}

// (record): the decision, the cursor row's kind and, for a slot kind, the
// part item in it. A cursor off the rows leaves the kind and item words as
// they were.
void SUBGAMEN_PartsInfoWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 info = arg(c, 0);
    u32 w = work(c, L);
    if (!w) return;
    PartsInfoWinInfo::decision.set(c, info, W::result.get(c, w));
    s32 cur = W::cursor.get(c, w);
    if (cur < 0 || cur >= (s32)W::ROWS) return;
    u16 kind = W::kinds.get(c, w, (u32)cur);
    if (kind == NO_ROW) return;
    PartsInfoWinInfo::kind.set(c, info, kind);
    if (kind > LAST_SLOT_KIND) return;
    u32 entry = kind < KIND_FIXED ? FIRST_OPTION + kind : (u32)kind - 3;
    PartsInfoWinInfo::item.set(c, info, part_item(c, W::unit.get(c, w), entry));
}

void SUBGAMEN_PartsInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TW_PARTS_INFO, handle(c, L), true);
}

void SUBGAMEN_PartsInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work(c, L);
    if (!w) return;
    W::suspended.set(c, w, 0);
    if (W::interactive.get(c, w) != 0) W::state.set(c, w, ST_INPUT);
    W::result.set(c, w, TASKWIN_NO_DECISION);
}

void SUBGAMEN_PartsInfoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_PartsInfoWinTask);
    u32 w = bwin::task_work(c, task);
    bool interactive = W::interactive.get(c, w) != 0;

    Rows r = row_table(c, W::unit.get(c, w));
    for (u32 i = 0; i < W::ROWS; i++) W::kinds.set(c, w, i, i < (u32)r.n ? r.kind[i] : NO_ROW);

    if (W::refresh.get(c, w)) {
        if (interactive) formation_check(c, self, L, w);
        W::refresh.set(c, w, 0);
    }

    switch (W::state.get(c, w)) {
    case ST_NEW: W::state.set(c, w, interactive ? ST_INPUT : ST_IDLE); break;
    case ST_INPUT: input(c, self, w, r.n); break;
    case ST_IDLE:
        if (W::warning.get(c, w) && (bwin::pad_trg(c) & PAD_CLOSE_WARNING)) {
            call(c, self, L.at(c, L.SUBGAMEN_WarningWinClose));
            W::result.set(c, w, TASKWIN_CANCELLED);
            W::suspended.set(c, w, 0);
            W::warning.set(c, w, 0);
        }
        break;
    default: break;
    }

    s32 b = taskwin_fade(c, TW_PARTS_INFO, w);
    s32 phase = taskwin_anim(W::phase.get(c, w), taskwin_suspended(c, TW_PARTS_INFO, w));
    if (W::state.get(c, w) == ST_IDLE) phase = TASKWIN_ANIM_HELD;
    W::phase.set(c, w, (s8)phase);

    s32 x = W::x.get(c, w), y = W::y.get(c, w);
    u32 fr = L.at(c, L.parts_frame);
    WINFrame::bright.set(c, fr, b);
    call(c, self, L.at(c, L.normal_draw), fr);
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = PARTS_PRIM, .count = PARTS, .x = x, .y = y, .w = WIN_W,
                                          .h = WIN_H, .bright = b, .alpha = 255, .pri = (s32)WORK_PRI,
                                          .f4 = L.at(c, L.parts_f4), .g4 = L.at(c, L.parts_g4),
                                          .kinds = L.at(c, L.parts_kinds)});
        call(c, self, L.at(c, L.win_draw), f.addr());
    }
    if (W::state.get(c, w) == ST_CLOSE) {
        call(c, self, L.at(c, L.SUBGAMEN_PartsInfoWinReset));
        return;
    }

    u32 quad = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, CURSOR_PRIM);
    if (!interactive) {
        prim_show(c, quad, false);
    } else {
        s32 cur = W::cursor.get(c, w);
        if (cur >= 0 && cur < r.n) {
            s32 top = y + ROWS_TOP + r.top[cur];
            float t = fpu_cvt_s(top), bottom = fpu_cvt_s(top + r.h[cur]);
            B3D2DQuad::py.set(c, quad, 0, t);
            B3D2DQuad::py.set(c, quad, 1, t);
            B3D2DQuad::py.set(c, quad, 2, bottom);
            B3D2DQuad::py.set(c, quad, 3, bottom);
        }
        call(c, self, L.at(c, L.cursor_anim), CURSOR_PRIM, L.at(c, L.parts_cursor_colour), phase, b);
    }
    draw_texts(c, self, L, w, b);
}

void SUBGAMEN_PartsInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_PartsInfoWinDrawInit);
    u32 w = work(c, L);
    u32 fr = L.at(c, L.parts_frame);
    win_fill_frame(c, fr, {.layer = (s32)CAMERA, .first = FRAME_PRIM, .x = w ? W::x.get(c, w) : 0,
                           .y = w ? W::y.get(c, w) : 0, .w = WIN_W, .h = WIN_H, .bright = 255, .alpha = 255,
                           .pri = (s32)WORK_PRI, .f4 = L.at(c, L.parts_frame_f4), .g4 = L.at(c, L.parts_frame_g4)});
    call(c, self, L.at(c, L.normal_init), fr);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = (s32)CAMERA, .first = PARTS_PRIM, .w = WIN_W, .h = WIN_H,
                                     .count = PARTS, .kinds = L.at(c, L.parts_kinds), .f4 = L.at(c, L.parts_f4),
                                     .g4 = L.at(c, L.parts_g4)});
    call(c, self, L.at(c, L.draw_init), f.addr());
}

// (part item) -> the index of its parameter text.
void SUBGAMEN_PartsInfoWinGetParamMesNo_body(EeCtx* c, const SubMenuLayout&) {
    u16 item = arg<u16>(c, 0);
    ret(c, item <= 350 ? (s32)item - 39 : (s32)item - 122);
}

SUBMENU_REGISTER(parts_info_window, "the parts information window", parts_info_window_funcs);
