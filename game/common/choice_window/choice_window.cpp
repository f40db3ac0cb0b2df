// The choice window: a framed message centred on the screen with up to
// three choice lines and a cursor, or a message alone that is only
// acknowledged. Names of items, units and pilots are put into the message
// at display time where it holds one of the eight tags. One task behind one
// handle; a second Open replaces the open window at once.
#include <atomic>

#include "game/common/choice_window/choice_records.h"
#include "game/common/choice_window/choice_window.h"
#include "game/common/window_kit/task_window.h"
#include "game/dll_main_calls.h"
#include "game/main/core/game_pad.h"

namespace {

using Wk = KakuninWinWork;
using P = KakuninWinParam;

enum : u8 { ST_OPENED = 0, ST_INPUT = 1, ST_DONE = 2 };
constexpr s32 CAMERA = 3, FRAME_PRIM = 615, CURSOR_PRIM = 620, LAST_PRIM = 620;
constexpr s32 WIN_X = 112, WIN_Y = 89, WIN_W = 288, WIN_H = 195, WIN_PRI = 178, FRAME_ROWS = 9;
constexpr s32 ROW_H = 24, LINE_DROP = 2, CURSOR_PHASE = 32, TEXT_PRI = 180, TEXT_FONT = 1;
constexpr float TEXT_X = 15.0f, MESSAGE_Y = 19.0f;
constexpr u16 PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040;
constexpr u16 SND_MOVE = 252, SND_DECIDE = 253, SND_CANCEL = 254;
constexpr u32 TAGS = 8, TAG_UNIT = 6, TAG_PILOT = 7;
// The expansion buffer: 511 characters and the terminator.
constexpr u32 TEXT_BYTES = 512, TEXT_MAX = TEXT_BYTES - 1;
// WIN_DrawCursor1's request: the area's width and height between y and the
// brightness (fields the toolkit's record does not name).

u32 handle(EeCtx* c, const ChoiceWinLayout& L) { return L.at(c, L.kakunin_task); }
template <class R = s32, class... A>
R own_call(EeCtx* c, u32 self, const ChoiceWinLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}
void sound(EeCtx* c, u32 self, u16 n) { call(c, self, dll_main_calls.SNDDRV_StartSound, (u32)n); }

// Copies a tag-value list (u16 or u32 entries) into the work, up to its
// 0xFFFF end or eight values, and marks the end after the last one.
template <class T>
void copy_values(EeCtx* c, u32 w, u32 list) {
    u32 n = 0;
    for (; n < Wk::VALUES; n++) {
        T v = ld<T>(c, list + (u32)sizeof(T) * n);
        if (v == (T)0xFFFF) break;
        Wk::value.set(c, w, n, (s32)v);
    }
    Wk::value.set(c, w, n, Wk::VALUE_END);
}

// A record number named in a message that no record has (a value from a
// damaged save) prints no name; each kind is reported once.
std::atomic<bool> said_item{false}, said_unit{false}, said_stock{false}, said_pilot{false};
u32 no_record(std::atomic<bool>& said, const char* what, s32 v) {
    if (!said.exchange(true))
        rt_log("sub", "the choice window's message names %s %d, which has no record: no name", what, v);
    return 0;
}
// The address of the name a tag with value v stands for, 0 for none.
u32 name_of(u32 tag, s32 v) {
    if (tag == TAG_UNIT) {
        if (v >= 0)
            return (u32)v < GlbVrekRec::COUNT ? GlbVrekRec::at((u32)v) : no_record(said_unit, "unit", v);
        u32 stock = (u32)(-(s64)v - 1);
        return stock < GlbStockVrekRec::COUNT ? GlbStockVrekRec::at(stock) : no_record(said_stock, "stock unit", v);
    }
    if (tag == TAG_PILOT)
        return (u32)v < GlbPilotRec::COUNT ? GlbPilotRec::at((u32)v) : no_record(said_pilot, "pilot", v);
    return (u32)v < GlbItemRec::COUNT ? GlbItemRec::at((u32)v) : no_record(said_item, "item", v);
}

// The message with every tag replaced by the name its next value names,
// into `out` (512 bytes, zero-terminated). Copying stops at 511 characters;
// a tag after the last value stands for nothing.
void expand(EeCtx* c, const ChoiceWinLayout& L, u32 w, u32 out) {
    u32 tags = L.at(c, L.kakunin_tags);
    u32 tag_at[TAGS], tag_len[TAGS];
    for (u32 k = 0; k < TAGS; k++) {
        tag_at[k] = ld<u32>(c, tags + 4 * k);
        u32 n = 0;
        while (ld<u8>(c, tag_at[k] + n) != 0) n++;
        tag_len[k] = n;
    }
    auto matches = [&](u32 at, u32 k) {
        // An empty tag matches nothing (it would match everywhere and
        // never move on).
        if (tag_len[k] == 0) return false;
        for (u32 i = 0; i < tag_len[k]; i++)
            if (ld<u8>(c, at + i) != ld<u8>(c, tag_at[k] + i)) return false;
        return true;
    };
    u32 msg = Wk::message.get(c, w), pos = 0, n = 0, next = 0;
    while (n < TEXT_MAX) {
        preempt(c);
        u8 ch = ld<u8>(c, msg + pos);
        if (ch == 0) break;
        u32 k = 0;
        while (k < TAGS && !matches(msg + pos, k)) k++;
        if (k == TAGS) {
            st<u8>(c, out + n++, ch);
            pos++;
            continue;
        }
        pos += tag_len[k];
        s32 v = next < Wk::VALUES ? Wk::value.get(c, w, next) : Wk::VALUE_END;
        if (v == Wk::VALUE_END) continue;
        next++;
        u32 name = name_of(k, v);
        if (name == 0) continue;
        for (u32 i = 0; n < TEXT_MAX; i++) {
            u8 b = ld<u8>(c, name + i);
            if (b == 0) break;
            st<u8>(c, out + n++, b);
        }
    }
    st<u8>(c, out + n, 0);
}

void text_setup(EeCtx* c, u32 self) {
    call(c, self, addr_of::FSF_SetDispArea, (u32)WIN_X, (u32)WIN_Y, (u32)WIN_W, (u32)WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, (u32)TEXT_FONT);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRI);
    call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, 255u);
}

void draw_texts(EeCtx* c, u32 self, const ChoiceWinLayout& L, u32 task) {
    u32 w = ::SYS_TaskRec::work.get(c, task);
    text_setup(c, self);
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, Wk::camera.get(c, w));
    {
        GuestFrame f(c, TEXT_BYTES);
        expand(c, L, w, f.addr());
        call(c, self, addr_of::FSF_MoveFocus, 1u, TEXT_X, MESSAGE_Y);
        call(c, self, addr_of::FSF_Print, L.at(c, L.kakunin_message_format), f.addr());
    }
    call(c, self, addr_of::FSF_ChangeCamera, previous);

    w = ::SYS_TaskRec::work.get(c, task);
    text_setup(c, self);
    previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, Wk::camera.get(c, w));
    s32 count = Wk::count.get(c, w), first = Wk::first_line.get(c, w);
    for (s32 i = 0; i < count && i < (s32)P::CHOICES; i++) {
        w = ::SYS_TaskRec::work.get(c, task);
        call(c, self, addr_of::FSF_MoveFocus, 1u, TEXT_X, fpu_cvt_s(add32(first, LINE_DROP + ROW_H * i)));
        call(c, self, addr_of::FSF_Print, L.at(c, L.kakunin_choice_format), Wk::choice.get(c, w, (u32)i));
    }
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

// One frame's input: the cursor moves on the repeat word but wraps past
// either end only on a fresh press; cancel is tested before decide.
void input(EeCtx* c, u32 self, u32 w) {
    u16 rep = SYS_PadRep.get(c), trg = SYS_PadTrg.get(c);
    s32 count = Wk::count.get(c, w);
    if (count >= 2) {
        s32 cur = Wk::cursor.get(c, w);
        auto move = [&](s32 to) {
            Wk::cursor.set(c, w, (u8)to);
            sound(c, self, SND_MOVE);
        };
        if (rep & PAD_UP) {
            if (cur != 0 || (trg & PAD_UP)) move((count + cur - 1) % count);
        } else if (rep & PAD_DOWN) {
            if (cur != count - 1 || (trg & PAD_DOWN)) move((cur + 1) % count);
        }
    }
    if (trg & PAD_CIRCLE) {
        Wk::state.set(c, w, ST_DONE);
        Wk::decision.set(c, w, TASKWIN_CANCELLED);
        sound(c, self, SND_CANCEL);
    } else if (trg & PAD_CROSS) {
        Wk::state.set(c, w, ST_DONE);
        Wk::decision.set(c, w, TASKWIN_DECIDED);
        sound(c, self, SND_DECIDE);
    }
}

void draw_cursor(EeCtx* c, u32 self, const ChoiceWinLayout& L, u32 cursor) {
    u32 g4 = L.at(c, L.kakunin_cursor_g4);
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = CURSOR_PRIM, .count = 1, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                                          .h = WIN_H, .bright = 255, .alpha = 255, .pri = WIN_PRI, .g4 = g4,
                                          .kinds = L.at(c, L.kakunin_cursor_kinds)});
        own_call(c, self, L, L.win_draw, f.addr());
    }
    GuestFrame f(c, WINCursorReq::SIZE);
    u32 r = f.addr();
    win_fill_cursor_req(c, r, {.x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H, .bright = 255, .cursor = (s32)cursor,
                               .pitch = ROW_H, .prim = CURSOR_PRIM, .phase = CURSOR_PHASE, .part = g4});
    own_call(c, self, L, L.draw_cursor1, r);
}

}  // namespace

void SUBGAMEN_KakuninWinInit_body(EeCtx* c, const ChoiceWinLayout& L) { taskwin_init(c, handle(c, L)); }

void SUBGAMEN_KakuninWinOpen_body(EeCtx* c, const ChoiceWinLayout& L) {
    u32 param = arg(c, 0), self = L.at(c, L.SUBGAMEN_KakuninWinOpen), h = handle(c, L);
    s32 first_line[4];
    for (u32 i = 0; i < 4; i++) first_line[i] = ld<s32>(c, L.at(c, L.kakunin_first_line) + 4 * i);
    if (taskwin_task(c, h) != 0) own_call(c, self, L, L.SUBGAMEN_KakuninWinReset);
    bool fresh = false;
    u32 w = taskwin_open(c, self, TW_KAKUNIN, h, L.at(c, L.SUBGAMEN_KakuninWinTask), &fresh);
    // Three choice slots and a four-entry offset table: a count outside
    // 0-3 is taken as the nearest of them.
    s32 count = P::count.get(c, param);
    if (count < 0 || count > (s32)P::CHOICES) {
        rt_log("sub", "SUBGAMEN_KakuninWinOpen: %d choice lines asked for, %d shown", count, count < 0 ? 0 : 3);
        count = count < 0 ? 0 : (s32)P::CHOICES;
    }
    Wk::cursor.set(c, w, P::cursor.get(c, param));
    Wk::message.set(c, w, P::message.get(c, param));
    Wk::count.set(c, w, count);
    Wk::first_line.set(c, w, first_line[count]);
    // No list gives no values: a tag then stands for nothing rather than
    // for what an earlier window left in the work.
    Wk::value.set(c, w, 0, Wk::VALUE_END);
    if (u32 list = P::tags16.get(c, param)) copy_values<u16>(c, w, list);
    if (u32 list = P::tags32.get(c, param)) copy_values<u32>(c, w, list);
    Wk::camera.set(c, w, CAMERA);
    for (u32 i = 0; i < (u32)count; i++) Wk::choice.set(c, w, i, P::choice.get(c, param, i));
    own_call(c, self, L, L.SUBGAMEN_KakuninWinDrawInit);
}

void SUBGAMEN_KakuninWinClose_body(EeCtx* c, const ChoiceWinLayout& L) { taskwin_close(c, TW_KAKUNIN, handle(c, L)); }

void SUBGAMEN_KakuninWinIsEnd_body(EeCtx* c, const ChoiceWinLayout& L) { ret(c, taskwin_is_end(c, handle(c, L))); }

void SUBGAMEN_KakuninWinReset_body(EeCtx* c, const ChoiceWinLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_KakuninWinReset), h = handle(c, L);
    if (taskwin_task(c, h) == 0) return;
    // The prims were built in Open: they go in every state.
    own_call(c, self, L, L.SUBGAMEN_KakuninWinDrawDataUnlink);
    taskwin_delete(c, self, h);
}

// The decision and the cursor into the caller's record; the result is the
// cursor.
void SUBGAMEN_KakuninWinGetInfo_body(EeCtx* c, const ChoiceWinLayout& L) {
    u32 info = arg(c, 0);
    u32 w = taskwin_work(c, handle(c, L));
    if (w == 0) return ret(c, 0);
    s32 cursor = Wk::cursor.get(c, w);
    taskwin_info(c, info, Wk::decision.get(c, w), cursor);
    ret(c, cursor);
}

void SUBGAMEN_KakuninWinTask_body(EeCtx* c, const ChoiceWinLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_KakuninWinTask);
    u32 w = ::SYS_TaskRec::work.get(c, task);
    u8 state = Wk::state.get(c, w);
    if (state == ST_OPENED) Wk::state.set(c, w, ST_INPUT);
    else if (state == ST_INPUT) input(c, self, w);

    s32 count = Wk::count.get(c, w);
    u32 cursor = Wk::cursor.get(c, w);
    own_call(c, self, L, L.normal_draw, L.at(c, L.kakunin_frame));
    if (count >= 2) draw_cursor(c, self, L, cursor);
    w = ::SYS_TaskRec::work.get(c, task);
    if (Wk::state.get(c, w) == task_windows[TW_KAKUNIN].close_value) {
        own_call(c, self, L, L.SUBGAMEN_KakuninWinReset);
        return;
    }
    draw_texts(c, self, L, task);
}

void SUBGAMEN_KakuninWinDrawInit_body(EeCtx* c, const ChoiceWinLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_KakuninWinDrawInit);
    u32 w = taskwin_work(c, handle(c, L));
    s32 first_line = w ? Wk::first_line.get(c, w) : 0;
    u32 fr = L.at(c, L.kakunin_frame);
    win_fill_frame(c, fr, {.layer = CAMERA, .first = FRAME_PRIM, .x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H,
                           .bright = 255, .alpha = 255, .pri = WIN_PRI, .visible = FRAME_ROWS, .total = FRAME_ROWS,
                           .f4 = L.at(c, L.kakunin_frame_f4), .g4 = L.at(c, L.kakunin_frame_g4)});
    own_call(c, self, L, L.normal_init, fr);

    u32 g4 = L.at(c, L.kakunin_cursor_g4);
    WING4Part::y.set(c, g4, (s16)first_line);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = CAMERA, .first = CURSOR_PRIM, .w = WIN_W, .h = WIN_H, .count = 1,
                                     .kinds = L.at(c, L.kakunin_cursor_kinds), .g4 = g4});
    own_call(c, self, L, L.draw_init, f.addr());
}

void SUBGAMEN_KakuninWinDrawDataUnlink_body(EeCtx* c, const ChoiceWinLayout& L) {
    taskwin_unlink(c, L.at(c, L.SUBGAMEN_KakuninWinDrawDataUnlink), FRAME_PRIM, LAST_PRIM);
}
