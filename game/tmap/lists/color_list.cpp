// The colour list of the hangar: 38 colours in twelve rows with a scroll
// bar, each row the colour's name and, but for colour 0, a swatch prim of
// the list's own in that colour. Its place (cursor row and first entry)
// lives in the game data between openings, so it survives a save.
#include <atomic>

#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/lists/color_list.h"
#include "game/tmap/lists/scroll_list.h"

namespace {
using namespace town_window;
using B = BaseWindowWork;
using P = B3D2DPrim;
using color_list::ITEMS;
using color_list::ROWS;

constexpr u32 WORK_SIZE = 4;
constexpr s32 ROW_PITCH = 24, BAR_HEIGHT = 20;
constexpr u16 PRIM_SHOWN = 0x0001;

s32 get(EeCtx* c, const TownLayout& L, const Off& row) { return ld<s32>(c, L.at(c, row)); }
void put(EeCtx* c, const TownLayout& L, const Off& row, s32 v) { st<s32>(c, L.at(c, row), v); }

// The swatch prim of a visible row; 0 for a number the 3-D layer has no
// prim for, which is then left alone (said once).
u32 swatch(EeCtx* c, u32 self, const TownLayout& L, u32 row) {
    u32 n = ((u32)ld<u16>(c, L.at(c, L.ColorList_FirstPrim)) + row) & 0xFFFF;
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
    static std::atomic<bool> told{false};
    if (prim == 0 && !told.exchange(true)) rt_log("tmap", "the colour list has no 2-D prim %u: its swatch is not drawn", n);
    return prim;
}

void ColorList_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ColorList_Open);
    u32 camera = arg<u32>(c, 0);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.ColorList_Task), WORK_SIZE,
                        (u32)ld<u16>(c, L.at(c, L.ColorList_TaskPriority)));
    st<u32>(c, L.at(c, L.ColorList_TaskRec), rec);
    put(c, L, L.ColorList_State, STATE_OPENED);
    // A saved place from outside the list's range (two fields swapped, a
    // damaged save) is brought inside it, so that no row reaches past the
    // tables of the twelve rows or the 38 colours.
    put(c, L, L.ColorList_Cursor, std::clamp<s32>(GlbColorListCursor.get(c), 0, ROWS - 1));
    put(c, L, L.ColorList_Top, std::clamp<s32>(GlbColorListTop.get(c), 0, ITEMS - ROWS));
    put(c, L, L.ColorList_ItemCount, ITEMS);
    put(c, L, L.ColorList_RowCount, ROWS);
    put(c, L, L.ColorList_PulseDir, 0);

    u32 frame_rec = open_frame(c, self, L, L.ColorList_Open_BaseWindowOpen_jal, (u32)get(c, L, L.ColorList_FramePriority));
    st<u32>(c, L.at(c, L.ColorList_FrameRec), frame_rec);
    u32 f = task_work(c, frame_rec);
    s32 track_top = ld<u16>(c, L.at(c, L.ColorList_TrackOffset));
    u16 first = ld<u16>(c, L.at(c, L.ColorList_FirstPrim));
    fill_frame(c, f, {63, 86, 245, 298}, {5, track_top, 179, BAR_HEIGHT}, 1, camera,
               ld<u32>(c, L.at(c, L.ColorList_FramePrimPriority)), (u16)(first + ITEMS));
    s32 track = (ROWS - 1) * ROW_PITCH + BAR_HEIGHT;
    scroll_list::Thumb thumb = scroll_list::thumb(track, ITEMS, ROWS);
    B::scrollPieces.set(c, f, 1);
    B::scrollOn.set(c, f, 1);
    B::scrollTop.set(c, f, (s16)track_top);
    B::trackLen.set(c, f, (s16)track);
    B::thumbPos.set(c, f, 0.0f);
    B::thumbLen.set(c, f, thumb.len);
    st<float>(c, L.at(c, L.ColorList_Step), thumb.step);

    // The swatches start hidden: the task shows those of colours 1..37.
    u8 priority = (u8)(ld<u8>(c, L.at(c, L.ColorList_SwatchPriority)) + 4);
    float x = fpu_cvt_s(B::x.get(c, f) + 191), z = ld<float>(c, L.at(c, L.ColorList_SwatchZ));
    for (u32 r = 0; r < (u32)ROWS; r++) {
        u32 p = swatch(c, self, L, r);
        if (p == 0) continue;
        P::flags.set(c, p, 0x0100);
        P::camera.set(c, p, (s8)camera);
        P::blend.set(c, p, 1);
        P::layer.set(c, p, 3);
        P::priority.set(c, p, priority);
        for (u32 k = 0; k < 4; k++) st<u8>(c, p + P::rgba + k, 255);
        P::texture.set(c, p, -1);
        P::u.set(c, p, 0), P::v.set(c, p, 0), P::w.set(c, p, 32), P::h.set(c, p, 16);
        P::pivotX.set(c, p, 0), P::pivotY.set(c, p, 0);
        P::scale.set(c, p, 1.0f);
        P::angle.set(c, p, 0.0f);
        P::x.set(c, p, x);
        P::y.set(c, p, fpu_cvt_s(B::y.get(c, f) + 8 + ROW_PITCH * (s32)r));
        P::z.set(c, p, z);
        call(c, self, addr_of::B3D_Link2DDrawPrim, (first + r) & 0xFFFF);
    }
    ret(c, 1);
}

void ColorList_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ColorList_Task);
    u32 frame = task_work(c, ld<u32>(c, L.at(c, L.ColorList_FrameRec)));
    // Just opened: active from now on, the pad read from the next run.
    s32 state = get(c, L, L.ColorList_State);
    bool opened = state == STATE_OPENED;
    if (opened) put(c, L, L.ColorList_State, state = STATE_ACTIVE);

    scroll_list::Words place{L.at(c, L.ColorList_Top), L.at(c, L.ColorList_Cursor)};
    if (!opened && state == STATE_ACTIVE) {
        scroll_list::Shape shape{get(c, L, L.ColorList_ItemCount), get(c, L, L.ColorList_RowCount)};
        u16 trg = pad_trigger(c), rep = pad_repeat(c);
        auto decide = [&](s32 result) {
            put(c, L, L.ColorList_PressButton, result);
            put(c, L, L.ColorList_State, state = STATE_DECIDED);
        };
        if (trg & PAD_CROSS) {
            sound(c, self, SND_DECIDE);
            decide(1);
        } else {
            // The page and direction keys come before cancel here.
            auto keys = [&](scroll_list::Pos& q) { return scroll_list::navigate(q, shape, trg, rep); };
            if (!scroll_list::move(c, self, place, keys).key && (trg & PAD_CIRCLE)) {
                sound(c, self, SND_CANCEL);
                decide(0);
            }
        }
    }

    pulse_bar(c, self, frame, state == STATE_DECIDED, L.at(c, L.ColorList_PulseDir));
    scroll_list::Pos p = scroll_list::load(c, place);
    B::barY.set(c, frame, (s16)ld<u16>(c, L.at(c, L.ColorList_BarTable) + 2u * (u32)p.row));
    if (B::scrollOn.get(c, frame) != 0) {
        B::thumbPos.set(c, frame, scroll_list::thumb_pos(ld<float>(c, L.at(c, L.ColorList_Step)), p.top,
                                                         B::thumbLen.get(c, frame), B::trackLen.get(c, frame)));
    }

    if (B::disp.get(c, frame) == 0) {
        for (u32 r = 0; r < (u32)ROWS; r++)
            if (u32 prim = swatch(c, self, L, r)) P::flags.set(c, prim, P::flags.get(c, prim) & ~PRIM_SHOWN);
        return;
    }
    begin_text(c, self, frame, ld<u16>(c, L.at(c, L.ColorList_TextPriority)), {.fifth = 0, .font = 1});
    call(c, self, addr_of::FSF_SetFontColor, 255, 255, 255, 255);
    u32 names = L.at(c, L.ColorList_NameTable), colours = L.at(c, L.ColorList_SwatchColours);
    for (u32 r = 0; r < (u32)ROWS; r++) {
        u32 n = (u32)p.top + r;
        call(c, self, addr_of::FSF_MoveFocus, 1, 12.0f,
             fpu_cvt_s(ld<s16>(c, L.at(c, L.ColorList_RowTextTable) + 2 * r)));
        call(c, self, addr_of::FSF_Print, ld<u32>(c, names + 4 * n));
        u32 prim = swatch(c, self, L, r);
        if (prim == 0) continue;
        u16 flags = P::flags.get(c, prim);
        if (n == 0) {
            P::flags.set(c, prim, flags & ~PRIM_SHOWN);
            continue;
        }
        P::flags.set(c, prim, flags | PRIM_SHOWN);
        st<u32>(c, prim + P::rgba, ld<u32>(c, colours + 4 * (n - 1)));
    }
}

void ColorList_GetStat_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.ColorList_State)); }
void ColorList_GetPressButton_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.ColorList_PressButton)); }
// The colour number under the cursor.
void ColorList_GetCursorPos_body(EeCtx* c, const TownLayout& L) {
    ret(c, add32(get(c, L, L.ColorList_Top), get(c, L, L.ColorList_Cursor)));
}

color_list::Words words(EeCtx* c, const TownLayout& L) {
    return {L.at(c, L.ColorList_TaskRec), L.at(c, L.ColorList_FrameRec), L.at(c, L.ColorList_State)};
}

void ColorList_Suspend_body(EeCtx* c, const TownLayout& L) {
    ret(c, color_list::suspend(c, words(c, L), arg<u32>(c, 0)));
}

// Keeps the place for the next opening, ends the task at once and takes the
// swatches out; the frame goes on its next run.
void ColorList_Close_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ColorList_Close);
    if (get(c, L, L.ColorList_State) == STATE_CLOSED) return ret(c, 0);
    GlbColorListCursor.set(c, (s16)get(c, L, L.ColorList_Cursor));
    GlbColorListTop.set(c, (s16)get(c, L, L.ColorList_Top));
    color_list::end(c, self, words(c, L));
    u32 first = ld<u16>(c, L.at(c, L.ColorList_FirstPrim));
    for (u32 r = 0; r < (u32)ROWS; r++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, (first + r) & 0xFFFF);
    ret(c, 1);
}

template <const TownLayout& L>
constexpr LayoutFunc color_list_funcs[] = {
    {&L.ColorList_Open, SIZE_UNKNOWN, layout_entry<L, ColorList_Open_body>},
    {&L.ColorList_Task, SIZE_UNKNOWN, layout_entry<L, ColorList_Task_body>},
    {&L.ColorList_GetStat, SIZE_UNKNOWN, layout_entry<L, ColorList_GetStat_body>},
    {&L.ColorList_GetPressButton, SIZE_UNKNOWN, layout_entry<L, ColorList_GetPressButton_body>},
    {&L.ColorList_GetCursorPos, SIZE_UNKNOWN, layout_entry<L, ColorList_GetCursorPos_body>},
    {&L.ColorList_Suspend, SIZE_UNKNOWN, layout_entry<L, ColorList_Suspend_body>},
    {&L.ColorList_Close, SIZE_UNKNOWN, layout_entry<L, ColorList_Close_body>},
};
}  // namespace

TOWN_REGISTER(color_list, "the colour list", color_list_funcs);
