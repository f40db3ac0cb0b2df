// The pilot list of the change of ride: the battle party's pilots, one row
// each with the battle slot number, the pilot's name and the unit ridden;
// pilots who may not change their ride are drawn darker, and answered all
// the same (the caller checks). Besides full input it has a navigation
// mode and a hidden mode in which L1 and R1 step through the pilots while
// the unit display follows the one under the cursor.
#include "game/main/core/glb_data.h"
#include "game/tmap/lists/pilot_list.h"
#include "game/tmap/lists/scroll_list.h"

namespace {
namespace W = town_window;
namespace SL = scroll_list;
using Work = PilotListWork;
using B = BaseWindowWork;

constexpr s32 VISIBLE = 6, ROW_PITCH = 24, FRAME_MARGIN = 53, BAR_Y = 41, TEXT_Y = 43;
constexpr W::Box BOX{216, 56, 288, 0};
constexpr W::Bar BAR{5, BAR_Y, 278, 20};
constexpr u8 NO_MEMBER = 0xFF;
constexpr u32 BUTTONS_FULL = 1, BUTTONS_BROWSE = 2;
constexpr s32 NOT_OPEN_PILOT = 255;

u32 word(EeCtx* c, const TownLayout& L, const Off& row) { return ld<u32>(c, L.at(c, row)); }

SL::Globals globals(EeCtx* c, const TownLayout& L) {
    return {L.at(c, L.PilotList_TaskRec), L.at(c, L.PilotList_FrameRec), L.at(c, L.PilotList_State),
            L.at(c, L.PilotList_Pressed), L.at(c, L.PilotList_Count),    L.at(c, L.PilotList_Rows),
            L.at(c, L.PilotList_Top),     L.at(c, L.PilotList_Row)};
}

u32 list_work(EeCtx* c, const TownLayout& L) {
    u32 task = word(c, L, L.PilotList_TaskRec);
    return task ? W::task_work(c, task) : 0;
}

// Builds the list into the work in battle-slot order, empty slots skipped;
// the count and visible rows into their words. Slot 0 is cleared first, so
// that an empty list reads no stale pilot.
void build(EeCtx* c, const TownLayout& L, u32 self, u32 w) {
    u32 format = L.at(c, L.PilotList_NameFormat);
    Work::pilot.set(c, w, 0, 0), Work::mayChange.set(c, w, 0, 0), Work::slot.set(c, w, 0, 0);
    st<u8>(c, Work::pilot_name_at(w, 0), 0), st<u8>(c, Work::unit_name_at(w, 0), 0);
    u32 n = 0;
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 member = GlbBattleSlot.get(c, s);
        if (member == NO_MEMBER) continue;
        u8 pilot = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member));
        Work::pilot.set(c, w, n, pilot);
        Work::slot.set(c, w, n, (s8)(s + 1));
        Work::mayChange.set(c, w, n, (u8)call<u32>(c, self, L.at(c, L.TownNaibu_VrekNorikaeKanoChk), s));
        vcall(c, self, addr_of::sprintf, Work::pilot_name_at(w, n), format,
              GlbPilotRec::name.at(GlbPilotRec::at(pilot)));
        vcall(c, self, addr_of::sprintf, Work::unit_name_at(w, n), format, GlbVrekRec::name.at(GlbVrekRec::at(pilot)));
        n++;
    }
    st<u32>(c, L.at(c, L.PilotList_Count), n);
    st<u32>(c, L.at(c, L.PilotList_Rows), (u32)std::min((s32)n, VISIBLE));
}

// (not read, camera): opens the list unless it is open; 0 either way.
void PilotList_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.PilotList_Open);
    if (word(c, L, L.PilotList_TaskRec) != 0) return ret(c, 0);
    u32 camera = arg<u32>(c, 1);
    u32 prio = ld<u16>(c, L.at(c, L.PilotList_WindowPriority));
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.PilotList_Task), Work::SIZE, prio);
    st<u32>(c, L.at(c, L.PilotList_TaskRec), task);
    build(c, L, self, W::task_work(c, task));
    s32 rows = (s32)word(c, L, L.PilotList_Rows);

    u32 frame = W::open_frame(c, self, L, L.PilotList_Open_BaseWindowOpen_jal, prio);
    st<u32>(c, L.at(c, L.PilotList_FrameRec), frame);
    u32 f = W::task_work(c, frame);
    W::Box box = BOX;
    box.h = rows * ROW_PITCH + FRAME_MARGIN;
    W::fill_frame(c, f, box, BAR, 0, camera, word(c, L, L.PilotList_FramePriority),
                  ld<u16>(c, L.at(c, L.PilotList_FirstPrim)));
    B::barOn.set(c, f, rows > 0);

    st<u32>(c, L.at(c, L.PilotList_ButtonModeWord), BUTTONS_FULL);
    st<u32>(c, L.at(c, L.PilotList_Row), 0), st<u32>(c, L.at(c, L.PilotList_Top), 0);
    st<u32>(c, L.at(c, L.PilotList_State), (u32)W::STATE_OPENED);
    ret(c, 0);
}

// Rebuilds the open list after the party changed: the frame follows the
// rows and the cursor a row that is gone; 0, or -1 (nothing written)
// without a list.
void PilotList_Refresh_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.PilotList_Refresh);
    u32 w = list_work(c, L), frame = word(c, L, L.PilotList_FrameRec);
    if (w == 0 || frame == 0) return ret(c, -1);
    u32 f = W::task_work(c, frame);
    build(c, L, self, w);
    s32 rows = (s32)word(c, L, L.PilotList_Rows);
    B::h.set(c, f, (u16)(rows * ROW_PITCH + FRAME_MARGIN));
    SL::rebuilt_cursor(c, f, rows, L.at(c, L.PilotList_Row));
    ret(c, 0);
}

void PilotList_GetSata_body(EeCtx* c, const TownLayout& L) { ret(c, word(c, L, L.PilotList_State)); }
void PilotList_GetPressButton_body(EeCtx* c, const TownLayout& L) { ret(c, word(c, L, L.PilotList_Pressed)); }

// The pilot on the cursor row (the first row stays 0 with six pilots at
// most); 255 without a list.
void PilotList_GetCharNo_body(EeCtx* c, const TownLayout& L) {
    u32 w = list_work(c, L);
    ret(c, w ? (s32)Work::pilot.get(c, w, word(c, L, L.PilotList_Row)) : NOT_OPEN_PILOT);
}
// Whether the pilot on the cursor row may change ride; 0 without a list.
void PilotList_IsSelect_body(EeCtx* c, const TownLayout& L) {
    u32 w = list_work(c, L);
    ret(c, w ? (u32)Work::mayChange.get(c, w, word(c, L, L.PilotList_Row)) : 0u);
}

void PilotList_ButtonMode_body(EeCtx* c, const TownLayout& L) {
    st<u32>(c, L.at(c, L.PilotList_ButtonModeWord), arg<u32>(c, 0));
    ret(c, 0);
}

// (on): holds the list (2) or gives it the pad again (1); -1 when closed.
void PilotList_Suspend_body(EeCtx* c, const TownLayout& L) {
    if (word(c, L, L.PilotList_TaskRec) == 0) return ret(c, -1);
    st<u32>(c, L.at(c, L.PilotList_State), (u32)(arg<u32>(c, 0) != 0 ? W::STATE_DECIDED : W::STATE_ACTIVE));
    ret(c, 0);
}
void PilotList_Disp_body(EeCtx* c, const TownLayout& L) {
    ret(c, SL::set_frame_byte(c, globals(c, L), B::disp, arg<u8>(c, 0)));
}
void PilotList_Bright_body(EeCtx* c, const TownLayout& L) {
    ret(c, SL::set_frame_byte(c, globals(c, L), B::bright, arg<u8>(c, 0)));
}
void PilotList_Close_body(EeCtx* c, const TownLayout& L) {
    ret(c, SL::close(c, L.at(c, L.PilotList_Close), globals(c, L)));
}

// The headers, then every pilot from the first: slot number and name, and
// the unit ridden; darker for a pilot who may not change ride.
void print_rows(EeCtx* c, const TownLayout& L, u32 self, u32 w, u32 f) {
    SL::begin_rows(c, self, f, ld<u16>(c, L.at(c, L.PilotList_TextPriority)), L.at(c, L.PilotList_Header1), 108.0f,
                   L.at(c, L.PilotList_Header2));
    s32 n = (s32)word(c, L, L.PilotList_Count);
    for (s32 i = 0; i < n; i++) {
        float y = (float)(TEXT_Y + ROW_PITCH * i);
        u32 v = Work::mayChange.get(c, w, (u32)i) ? 255 : 128;
        call(c, self, addr_of::FSF_SetFontColor, v, v, v, 255);
        call(c, self, addr_of::FSF_MoveFocus, 1, 9.0f, y);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.PilotList_RowFormat), (s32)Work::slot.get(c, w, (u32)i),
              Work::pilot_name_at(w, (u32)i));
        call(c, self, addr_of::FSF_MoveFocus, 1, 150.0f, y);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.PilotList_UnitFormat), Work::unit_name_at(w, (u32)i));
    }
}

void PilotList_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.PilotList_Task);
    u32 w = W::task_work(c, arg<u32>(c, 0));
    u32 f = W::task_work(c, word(c, L, L.PilotList_FrameRec));
    u32 state = L.at(c, L.PilotList_State);
    s32 s = (s32)ld<u32>(c, state);
    if (s == W::STATE_OPENED) {
        st<u32>(c, state, (u32)W::STATE_ACTIVE);
    } else if (s == W::STATE_ACTIVE) {
        // Browse wraps silently with one pilot; the other modes sound
        // every wrap.
        u32 mode = word(c, L, L.PilotList_ButtonModeWord);
        SL::Keys keys = mode == BUTTONS_BROWSE ? SL::Keys::browse
                        : mode == BUTTONS_FULL ? SL::Keys::full
                                               : SL::Keys::moves;
        SL::input(c, self, globals(c, L), keys, keys == SL::Keys::browse,
                  [&](u32 e) { return Work::mayChange.get(c, w, e) != 0; });
    }
    W::pulse_bar(c, self, f, ld<u32>(c, state) == (u32)W::STATE_DECIDED, L.at(c, L.PilotList_BlinkDir));
    B::barY.set(c, f, (s16)((s32)word(c, L, L.PilotList_Row) * ROW_PITCH + BAR_Y));
    if (B::disp.get(c, f) != 0) print_rows(c, L, self, w, f);
}

template <const TownLayout& L>
constexpr LayoutFunc pilot_list_funcs[] = {
    {&L.PilotList_Open, SIZE_UNKNOWN, layout_entry<L, PilotList_Open_body>},
    {&L.PilotList_Task, SIZE_UNKNOWN, layout_entry<L, PilotList_Task_body>},
    {&L.PilotList_GetSata, SIZE_UNKNOWN, layout_entry<L, PilotList_GetSata_body>},
    {&L.PilotList_GetPressButton, SIZE_UNKNOWN, layout_entry<L, PilotList_GetPressButton_body>},
    {&L.PilotList_GetCharNo, SIZE_UNKNOWN, layout_entry<L, PilotList_GetCharNo_body>},
    {&L.PilotList_IsSelect, SIZE_UNKNOWN, layout_entry<L, PilotList_IsSelect_body>},
    {&L.PilotList_ButtonMode, SIZE_UNKNOWN, layout_entry<L, PilotList_ButtonMode_body>},
    {&L.PilotList_Suspend, SIZE_UNKNOWN, layout_entry<L, PilotList_Suspend_body>},
    {&L.PilotList_Disp, SIZE_UNKNOWN, layout_entry<L, PilotList_Disp_body>},
    {&L.PilotList_Bright, SIZE_UNKNOWN, layout_entry<L, PilotList_Bright_body>},
    {&L.PilotList_Refresh, SIZE_UNKNOWN, layout_entry<L, PilotList_Refresh_body>},
    {&L.PilotList_Close, SIZE_UNKNOWN, layout_entry<L, PilotList_Close_body>},
};
}  // namespace

TOWN_REGISTER(pilot_list, "the change of ride's pilot list", pilot_list_funcs);
