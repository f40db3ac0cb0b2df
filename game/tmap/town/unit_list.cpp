// The hangar's unit list: the party members' units in party-slot order,
// then every stocked unit, each row with its mark, name and enhancement
// total; rows the chosen service may not touch are grey. The list scrolls
// six rows at a time under a base window frame with a scroll bar; its task
// moves the cursor, answers decide and cancel and prints the rows.
#include "game/main/core/glb_data.h"
#include "game/tmap/lists/scroll_list.h"
#include "game/tmap/town/unit_list.h"

namespace {
namespace W = town_window;
namespace SL = scroll_list;
using Work = VREKListWork;
using B = BaseWindowWork;

constexpr s32 VISIBLE = 6, SCROLL_FROM = 7;
constexpr W::Box BOX{216, 56, 288, 0};
constexpr s32 ROW_PITCH = 24, FRAME_MARGIN = 53, BAR_W = 267, BAR_H = 20;
constexpr s32 MODE_RIDE = 4;
constexpr u8 NO_MEMBER = 0xFF;
constexpr u16 NO_PART = 0xFFFF;
// The part entries a unit taken for a ride must have.
constexpr u32 RIDE_PARTS[] = {3, 4, 5};
constexpr u32 BUTTONS_BROWSE = 2, BUTTONS_MOVES = 0;

u32 word(EeCtx* c, const TownLayout& L, const Off& row) { return ld<u32>(c, L.at(c, row)); }

SL::Globals globals(EeCtx* c, const TownLayout& L) {
    return {L.at(c, L.VREKList_TaskRec), L.at(c, L.VREKList_FrameRec), L.at(c, L.VREKList_State),
            L.at(c, L.VREKList_Pressed),  L.at(c, L.VREKList_Count),    L.at(c, L.VREKList_Rows),
            L.at(c, L.VREKList_Top),      L.at(c, L.VREKList_Row)};
}

// The work of the open list (0 for none) and the entry under its cursor.
u32 list_work(EeCtx* c, const TownLayout& L) {
    u32 task = word(c, L, L.VREKList_TaskRec);
    return task ? W::task_work(c, task) : 0;
}
u32 cursor_entry(EeCtx* c, const TownLayout& L) { return word(c, L, L.VREKList_Top) + word(c, L, L.VREKList_Row); }

// One entry from a unit record: its name through the name format, its
// first three enhancement levels summed.
void put_entry(EeCtx* c, const TownLayout& L, u32 self, u32 w, u32 e, u8 source, u8 selectable, s32 unit, u32 rec,
               Field<u8> name, Field<u8> levels) {
    Work::source.set(c, w, e, source);
    Work::selectable.set(c, w, e, selectable);
    Work::unit.set(c, w, e, unit);
    vcall(c, self, addr_of::sprintf, Work::name_at(w, e), L.at(c, L.VREKList_NameFormat), name.at(rec));
    u32 total = 0;
    for (u32 k = 0; k < 3; k++) total += levels.get(c, rec, k);
    Work::total.set(c, w, e, (u8)total);
}

// Builds the list into the work: the party's units (but the one left out
// for a ride), then the stocked ones; the count into its word. Entry 0 is
// cleared first, so that an empty list reads no stale unit.
void build(EeCtx* c, const TownLayout& L, u32 self, u32 w) {
    s32 mode = (s32)word(c, L, L.VREKList_ServiceMode);
    s32 excluded = (s32)word(c, L, L.VREKList_Excluded);
    Work::source.set(c, w, 0, 0), Work::selectable.set(c, w, 0, 0), Work::unit.set(c, w, 0, 0);
    Work::total.set(c, w, 0, 0), st<u8>(c, Work::name_at(w, 0), 0);
    u32 n = 0;
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 member = GlbBattleSlot.get(c, s);
        if (member == NO_MEMBER) break;
        u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member));
        if (mode == MODE_RIDE && (s32)chara == excluded) continue;
        u32 check = mode == MODE_RIDE ? L.at(c, L.TownNaibu_VrekNorikaeKanoChk)
                    : mode >= 1 && mode <= 3 ? L.at(c, L.TownNaibu_PartsColorNameChangeChk)
                                             : 0;
        u8 ok = check ? call<u32>(c, self, check, s) == 1 : 1;
        put_entry(c, L, self, w, n++, (u8)(s + 1), ok, chara, GlbVrekRec::at(chara), GlbVrekRec::name,
                  GlbVrekRec::levels);
    }
    for (u32 k = 0; k < GlbStockVrekRec::COUNT; k++) {
        u32 rec = GlbStockVrekRec::at(k);
        if (GlbStockVrekRec::parts.get(c, rec, 0) == NO_PART) continue;
        u8 source = 0;
        if (mode == MODE_RIDE)
            for (u32 p : RIDE_PARTS)
                if (GlbStockVrekRec::parts.get(c, rec, p) == NO_PART) source = Work::LACKING;
        put_entry(c, L, self, w, n++, source, 1, ~(s32)k, rec, GlbStockVrekRec::name, GlbStockVrekRec::levels);
    }
    st<u32>(c, L.at(c, L.VREKList_Count), n);
    st<u32>(c, L.at(c, L.VREKList_Rows), (u32)std::min((s32)n, VISIBLE));
}

// The scroll bar's track, step and thumb for the built list; its step into
// the list's word.
void set_scroll_bar(EeCtx* c, const TownLayout& L, u32 f, s32 count, s32 rows) {
    s32 track = (rows - 1) * ROW_PITCH + BAR_H;
    SL::Thumb t = SL::thumb(track, count, rows);
    B::scrollOn.set(c, f, 1);
    B::trackLen.set(c, f, (s16)track);
    B::thumbLen.set(c, f, t.len);
    st<float>(c, L.at(c, L.VREKList_ScrollStep), t.step);
}

// (mode, character left out or -1, camera): builds the list and opens its
// task and frame; 0.
void VREKList_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.VREKList_Open);
    s32 mode = arg<s32>(c, 0), excluded = arg<s32>(c, 1);
    u32 camera = arg<u32>(c, 2);
    u32 prio = ld<u16>(c, L.at(c, L.VREKList_WindowPriority));
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.VREKList_Task), Work::SIZE, prio);
    st<u32>(c, L.at(c, L.VREKList_TaskRec), task);
    st<u32>(c, L.at(c, L.VREKList_ButtonModeWord), 1);
    st<u32>(c, L.at(c, L.VREKList_State), (u32)W::STATE_OPENED);
    st<u32>(c, L.at(c, L.VREKList_Top), 0), st<u32>(c, L.at(c, L.VREKList_Row), 0);
    st<u32>(c, L.at(c, L.VREKList_Excluded), (u32)excluded);
    st<u32>(c, L.at(c, L.VREKList_ServiceMode), (u32)mode);
    st<u32>(c, L.at(c, L.VREKList_BlinkDir), 0);
    build(c, L, self, W::task_work(c, task));
    s32 count = (s32)word(c, L, L.VREKList_Count), rows = (s32)word(c, L, L.VREKList_Rows);

    u32 frame = W::open_frame(c, self, L, L.VREKList_Open_BaseWindowOpen_jal, prio);
    st<u32>(c, L.at(c, L.VREKList_FrameRec), frame);
    u32 f = W::task_work(c, frame);
    u32 bar = L.at(c, L.VREKList_BarTable);
    W::Box box = BOX;
    box.h = rows * ROW_PITCH + FRAME_MARGIN;
    W::fill_frame(c, f, box, {(s32)ld<u16>(c, bar), (s32)ld<u16>(c, bar + 2), BAR_W, BAR_H}, 0, camera,
                  word(c, L, L.VREKList_FramePriority), ld<u16>(c, L.at(c, L.VREKList_FirstPrim)));
    B::barOn.set(c, f, count >= 1);
    B::scrollPieces.set(c, f, 1);
    if (count >= SCROLL_FROM) {
        B::scrollTop.set(c, f, (s16)ld<u16>(c, L.at(c, L.VREKList_ScrollTop)));
        B::thumbPos.set(c, f, 0.0f);
        set_scroll_bar(c, L, f, count, rows);
    }
    ret(c, 0);
}

// Rebuilds the open list after its units changed, pulling the first row
// and the cursor back onto listed entries; 0, or -1 (nothing written)
// without a list.
void VREKList_Refresh_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.VREKList_Refresh);
    u32 w = list_work(c, L), frame = word(c, L, L.VREKList_FrameRec);
    if (w == 0 || frame == 0) return ret(c, -1);
    u32 f = W::task_work(c, frame);
    build(c, L, self, w);
    s32 count = (s32)word(c, L, L.VREKList_Count), rows = (s32)word(c, L, L.VREKList_Rows);
    B::h.set(c, f, (u16)(rows * ROW_PITCH + FRAME_MARGIN));
    u32 top = L.at(c, L.VREKList_Top), row = L.at(c, L.VREKList_Row);
    if (count >= SCROLL_FROM) {
        set_scroll_bar(c, L, f, count, rows);
        if (count < (s32)ld<u32>(c, top) + rows) st<u32>(c, top, (u32)(count - rows));
    } else {
        st<u32>(c, top, 0);
        B::scrollOn.set(c, f, 0);
    }
    SL::rebuilt_cursor(c, f, rows, row);
    ret(c, 0);
}

void VREKList_GetSata_body(EeCtx* c, const TownLayout& L) { ret(c, word(c, L, L.VREKList_State)); }
void VREKList_GetPressButton_body(EeCtx* c, const TownLayout& L) { ret(c, word(c, L, L.VREKList_Pressed)); }

// The unit number of the entry under the cursor; -1 without a list.
void VREKList_GetVREKNo_body(EeCtx* c, const TownLayout& L) {
    u32 w = list_work(c, L);
    ret(c, w ? Work::unit.get(c, w, cursor_entry(c, L)) : -1);
}
// Whether the service may use the entry under the cursor; 0 without a list.
void VREKList_IsSelect_body(EeCtx* c, const TownLayout& L) {
    u32 w = list_work(c, L);
    ret(c, w ? (u32)Work::selectable.get(c, w, cursor_entry(c, L)) : 0u);
}

void VREKList_ButtonMode_body(EeCtx* c, const TownLayout& L) {
    st<u32>(c, L.at(c, L.VREKList_ButtonModeWord), arg<u32>(c, 0));
    ret(c, 0);
}

// (on): holds the list (2) or gives it the pad again (1); -1 when closed.
void VREKList_Suspend_body(EeCtx* c, const TownLayout& L) {
    u32 state = L.at(c, L.VREKList_State);
    if (ld<u32>(c, state) == 0) return ret(c, -1);
    st<u32>(c, state, (u32)(arg<u32>(c, 0) != 0 ? W::STATE_DECIDED : W::STATE_ACTIVE));
    ret(c, 0);
}
void VREKList_Disp_body(EeCtx* c, const TownLayout& L) {
    ret(c, SL::set_frame_byte(c, globals(c, L), B::disp, arg<u8>(c, 0)));
}
void VREKList_Bright_body(EeCtx* c, const TownLayout& L) {
    ret(c, SL::set_frame_byte(c, globals(c, L), B::bright, arg<u8>(c, 0)));
}
void VREKList_Close_body(EeCtx* c, const TownLayout& L) {
    ret(c, SL::close(c, L.at(c, L.VREKList_Close), globals(c, L)));
}

// The rows' texts: the titles, then per visible row its mark, name and
// total, grey for a unit the service may not use.
void print_rows(EeCtx* c, const TownLayout& L, u32 self, u32 w, u32 f) {
    SL::begin_rows(c, self, f, ld<u16>(c, L.at(c, L.VREKList_TextPriority)), L.at(c, L.VREKList_Title1), 108.0f,
                   L.at(c, L.VREKList_Title2));
    s32 rows = (s32)word(c, L, L.VREKList_Rows);
    u32 top = word(c, L, L.VREKList_Top), ys = L.at(c, L.VREKList_TextRowTable);
    for (s32 i = 0; i < rows; i++) {
        u32 e = top + (u32)i;
        float y = (float)(s16)ld<u16>(c, ys + 2 * (u32)i);
        u32 v = Work::selectable.get(c, w, e) ? 255 : 128;
        call(c, self, addr_of::FSF_SetFontColor, v, v, v, 255);
        u8 source = Work::source.get(c, w, e);
        if (source != 0) {
            call(c, self, addr_of::FSF_MoveFocus, 1, 9.0f, y);
            if (source == Work::LACKING) vcall(c, self, addr_of::FSF_Print, L.at(c, L.VREKList_LackMark));
            else vcall(c, self, addr_of::FSF_Print, L.at(c, L.VREKList_SlotMark), (u32)source);
        }
        call(c, self, addr_of::FSF_MoveFocus, 1, 30.0f, y);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.VREKList_NameFormat), Work::name_at(w, e));
        call(c, self, addr_of::FSF_MoveFocus, 1, 197.0f, y);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.VREKList_TotalFormat), (s32)(s8)Work::total.get(c, w, e));
    }
}

void VREKList_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.VREKList_Task);
    u32 w = W::task_work(c, arg<u32>(c, 0));
    u32 f = W::task_work(c, word(c, L, L.VREKList_FrameRec));
    u32 state = L.at(c, L.VREKList_State);
    s32 s = (s32)ld<u32>(c, state);
    if (s == W::STATE_OPENED) {
        st<u32>(c, state, (u32)W::STATE_ACTIVE);
    } else if (s == W::STATE_ACTIVE) {
        u32 mode = word(c, L, L.VREKList_ButtonModeWord);
        SL::Keys keys = mode == BUTTONS_BROWSE ? SL::Keys::browse
                        : mode == BUTTONS_MOVES ? SL::Keys::moves
                                                : SL::Keys::full;
        SL::input(c, self, globals(c, L), keys, true, [&](u32 e) { return Work::selectable.get(c, w, e) != 0; });
    }
    W::pulse_bar(c, self, f, ld<u32>(c, state) == (u32)W::STATE_DECIDED, L.at(c, L.VREKList_BlinkDir));
    B::barY.set(c, f, (s16)ld<u16>(c, L.at(c, L.VREKList_BarTable) + 4 * word(c, L, L.VREKList_Row) + 2));
    if (B::scrollOn.get(c, f) != 0) {
        float step = ld<float>(c, L.at(c, L.VREKList_ScrollStep));
        B::thumbPos.set(c, f, SL::thumb_pos(step, (s32)word(c, L, L.VREKList_Top), B::thumbLen.get(c, f),
                                            B::trackLen.get(c, f)));
    }
    if (B::disp.get(c, f) != 0) print_rows(c, L, self, w, f);
}

template <const TownLayout& L>
constexpr LayoutFunc unit_list_funcs[] = {
    {&L.VREKList_Open, SIZE_UNKNOWN, layout_entry<L, VREKList_Open_body>},
    {&L.VREKList_Task, SIZE_UNKNOWN, layout_entry<L, VREKList_Task_body>},
    {&L.VREKList_GetSata, SIZE_UNKNOWN, layout_entry<L, VREKList_GetSata_body>},
    {&L.VREKList_GetPressButton, SIZE_UNKNOWN, layout_entry<L, VREKList_GetPressButton_body>},
    {&L.VREKList_GetVREKNo, SIZE_UNKNOWN, layout_entry<L, VREKList_GetVREKNo_body>},
    {&L.VREKList_IsSelect, SIZE_UNKNOWN, layout_entry<L, VREKList_IsSelect_body>},
    {&L.VREKList_ButtonMode, SIZE_UNKNOWN, layout_entry<L, VREKList_ButtonMode_body>},
    {&L.VREKList_Suspend, SIZE_UNKNOWN, layout_entry<L, VREKList_Suspend_body>},
    {&L.VREKList_Disp, SIZE_UNKNOWN, layout_entry<L, VREKList_Disp_body>},
    {&L.VREKList_Bright, SIZE_UNKNOWN, layout_entry<L, VREKList_Bright_body>},
    {&L.VREKList_Refresh, SIZE_UNKNOWN, layout_entry<L, VREKList_Refresh_body>},
    {&L.VREKList_Close, SIZE_UNKNOWN, layout_entry<L, VREKList_Close_body>},
};
}  // namespace

TOWN_REGISTER(unit_list, "the hangar's unit list", unit_list_funcs);
