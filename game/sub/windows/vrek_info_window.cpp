// The VREK information window: a title window with one unit's name and six
// of its values (HP, enhancement level, melee, armour, shooting, speed),
// read again every frame. Beside each value it shows the new value the
// caller hands in (SetDispVal) when that differs, after an arrow, in the
// rise or the fall colour, so that the player sees what an equipment
// change would do.
#include "game/common/window_kit/task_window.h"
#include "game/main/core/glb_data.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/windows/windows_funcs.h"

using W = VREKInfoWinWork;

namespace {

// The task moves the state from ST_NEW to ST_RUN on its first run; ST_CLOSE is only tested here,
// once that run's fade is done.
enum : u8 { ST_NEW = 0, ST_RUN = 2, ST_CLOSE = 4 };
// The prim range is used twice: Open stores FIRST_PRIM in the work record for the frame set-up,
// while the unlink passes both constants directly, so the two must agree. Texts get priority 148 +
// 3 = 151.
constexpr s32 FIRST_PRIM = 675, LAST_PRIM = 682, CAMERA = 3, FRAME_PRI = 148, TEXT_PRI_STEP = 3;
constexpr s32 WIN_W = 247, WIN_H = 117;
constexpr u32 PRINT_REGION = 0x4000, FLAG_NUMBER = 0x8000;
constexpr u32 RIGHT = 1, LEFT = 0;

// The VrekParamRec ComonNaibu_GetVrekParam fills.
struct Param {
    // Shooting comes before armour here, but after it in the new values, so an index into one is
    // no index into the other; COMPARED pairs them.
    static constexpr Field<s32> hp{0}, maxHp{4}, level{8}, melee{12}, shooting{16}, armour{20}, speed{24};
    static constexpr u32 SIZE = 28;
};

// The new values of SetDispVal, by index into the work's seven.
enum : u32 {
    // The numbers are also the argument positions of SetDispVal, so reordering them changes what
    // callers must pass.
    NEW_CUR_HP = 0, NEW_MAX_HP = 1, NEW_LEVEL = 2, NEW_MELEE = 3, NEW_ARMOUR = 4, NEW_SHOOTING = 5, NEW_SPEED = 6
};

u32 task_word(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.vrek_info_task); }
// Gives 0 when there is no window, which the callers test before touching a field.
u32 window_work(EeCtx* c, const SubMenuLayout& L) { return taskwin_work(c, task_word(c, L)); }

// The text state every print of the window goes through, at brightness b.
struct Text {
    EeCtx* c;
    u32 self;
    const SubMenuLayout& L;
    s32 b;

    // Each channel is scaled by b / 255 with the fraction dropped: at b = 128, 204 becomes 102.
    // Alpha stays 255, so the text fades by darkening.
    void colour(u32 r, u32 g, u32 bl) const {
        call(c, self, addr_of::FSF_SetFontColor, (u32)(u8)(r * (u32)b / 255), (u32)(u8)(g * (u32)b / 255),
             (u32)(u8)(bl * (u32)b / 255), 255u);
    }
    void white() const { colour(255, 255, 255); }
    void focus(s32 x, s32 y) const { call(c, self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(x), fpu_cvt_s(y)); }
    void print(const Off& text, s32 x, s32 y) const {
        focus(x, y);
        vcall(c, self, addr_of::FSF_Print, L.at(c, text));
    }
    // The region applies to this number alone: it is set to x and width for the alignment, then
    // cleared so that later prints are not confined to it.
    void number(s32 value, s32 x, s32 y, s32 width, u32 align) const {
        focus(x, y);
        call(c, self, addr_of::FSF_SetRegion, (u32)x, (u32)width, align);
        call(c, self, addr_of::FSF_PrintNum, value, PRINT_REGION);
        call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    }
    // The flag outlasts a print, so whoever turns it on has to turn it off again before the next
    // plain text.
    void flag(bool on) const { call(c, self, on ? addr_of::FSF_FlagOn : addr_of::FSF_FlagOff, FLAG_NUMBER); }
};

// A value beside its new one: where both lie and which of the work's new
// values and the parameter record's values they are.
struct Compare {
    u32 added;                // index of the new value
    // A pointer to the field descriptor, not to a value: the value is read from the record of the
    // current frame.
    const Field<s32>* shown;  // the parameter record's value
    s32 y, arrow_x, x, width;
};
// The maximum HP row has to stay first, because draw_texts leaves out index 0 by number. Each new
// value starts 16 to the right of its arrow.
const Compare COMPARED[6] = {
    {NEW_MAX_HP, &Param::maxHp, 37, 92, 108, 60},   {NEW_LEVEL, &Param::level, 37, 208, 224, 14},
    {NEW_MELEE, &Param::melee, 60, 83, 99, 21},     {NEW_ARMOUR, &Param::armour, 60, 206, 222, 21},
    {NEW_SHOOTING, &Param::shooting, 87, 83, 99, 21}, {NEW_SPEED, &Param::speed, 87, 206, 222, 21},
};

// Both values are compared as unsigned numbers after sign extension, so a
// negative new value counts as a rise.
void compare(const Text& t, u32 w, u32 prm, const Compare& k, bool flagged) {
    EeCtx* c = t.c;
    u32 added = (u32)(s32)W::shown.get(c, w, k.added), shown = (u32)k.shown->get(c, prm);
    // Equal values draw nothing at all, not even the arrow.
    if (added == shown) return;
    t.white();
    t.print(t.L.vrek_info_arrow, k.arrow_x, k.y);
    // The first three bytes are the rise colour, the next three the fall colour: with 20 shown, a
    // new 25 reads bytes 0-2 and a new 15 reads bytes 3-5.
    u32 colours = t.L.at(c, t.L.vrek_info_colours) + (shown < added ? 0 : 3);
    t.colour(ld<u8>(c, colours), ld<u8>(c, colours + 1), ld<u8>(c, colours + 2));
    if (flagged) t.flag(true);
    t.number((s32)added, k.x, k.y, k.width, LEFT);
    if (flagged) t.flag(false);
}

// Needs an n that names an existing record, since the name is taken from it without a further
// check; the task makes that check first.
void draw_texts(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 b, u32 n, bool stocked) {
    GuestFrame pf(c, Param::SIZE);
    u32 prm = pf.addr();
    sub_call(c, self, L, L.ComonNaibu_GetVrekParam, n & 0xFFFF, prm, stocked ? 1u : 0u);
    s32 x = W::x.get(c, w), y = W::y.get(c, w), camera = W::camera.get(c, w);
    // The window's position enters the texts only here; all positions below are constants within
    // the 247 by 117 area.
    call(c, self, addr_of::FSF_SetDispArea, x, y, WIN_W, WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)(W::pri.get(c, w) + TEXT_PRI_STEP));
    call(c, self, addr_of::FSF_ChangeCamera, camera);

    const Text t{c, self, L, b};
    t.white();
    t.print(L.vrek_info_title, 17, 9);
    u32 name = stocked ? GlbStockVrekRec::name.at(GlbStockVrekRec::at(n)) : GlbVrekRec::name.at(GlbVrekRec::at(n));
    t.focus(79, 9);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.vrek_info_name_fmt), name);

    t.colour(118, 204, 110);
    t.print(L.vrek_info_hp_label, 8, 37);
    t.white();
    u8 mode = W::mode.get(c, w);
    t.flag(true);
    if (mode == 0) {
        // A stocked unit shows its record's maximum HP on the left instead of the current HP
        // handed in. The right-hand number is the new maximum, drawn even when both are equal.
        s32 now = stocked ? Param::maxHp.get(c, prm) : W::shown.get(c, w, NEW_CUR_HP);
        t.number(now, 32, 37, 60, RIGHT);
        t.number(W::shown.get(c, w, NEW_MAX_HP), 100, 37, 60, LEFT);
        t.flag(false);
        t.print(L.vrek_info_separator, 92, 37);
    } else {
        // The number ends at 32 + 60 = 92, where mode 1 puts the arrow and mode 0 the separator.
        t.number(Param::maxHp.get(c, prm), 32, 37, 60, RIGHT);
        t.flag(false);
    }

    struct Row {
        const Off* label;
        s32 label_x, y;
        u32 r, g, bl;
        const Field<s32>* value;
        s32 x, width;
    };
    // Each value is right-aligned and ends at or just before its arrow: melee at 62 + 21 = 83,
    // level at 192 + 14 = 206 with the arrow at 208.
    const Row rows[5] = {
        {&L.vrek_info_level_label, 170, 37, 237, 70, 76, &Param::level, 192, 14},
        {&L.vrek_info_melee_label, 10, 60, 255, 250, 128, &Param::melee, 62, 21},
        {&L.vrek_info_armour_label, 133, 60, 255, 250, 128, &Param::armour, 185, 21},
        {&L.vrek_info_shooting_label, 10, 87, 255, 250, 128, &Param::shooting, 62, 21},
        {&L.vrek_info_speed_label, 133, 87, 255, 250, 128, &Param::speed, 185, 21},
    };
    for (const Row& r : rows) {
        t.colour(r.r, r.g, r.bl);
        t.print(*r.label, r.label_x, r.y);
        t.white();
        t.number(r.value->get(c, prm), r.x, r.y, r.width, RIGHT);
    }

    // Only mode 1 compares maximum HP. In mode 0 the arrow and new value would land on the
    // separator and the second HP number.
    for (u32 k = mode == 1 ? 0 : 1; k < 6; k++) compare(t, w, prm, COMPARED[k], k == 0);
    call(c, self, addr_of::FSF_ChangeCamera, camera);
}

}  // namespace

void SUBGAMEN_VREKInfoWinInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, task_word(c, L)); }

void SUBGAMEN_VREKInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    s32 unit = arg<s32>(c, 0), x = arg<s32>(c, 1), y = arg<s32>(c, 2);
    u8 mode = arg<u8>(c, 3);
    u32 self = L.at(c, L.SUBGAMEN_VREKInfoWinOpen);
    bool fresh = false;
    u32 w = taskwin_open(c, self, TW_VREK_INFO, task_word(c, L), L.at(c, L.SUBGAMEN_VREKInfoWinTask), &fresh);
    // With a window already open the arguments are ignored, and it keeps its unit, place and mode.
    if (!fresh) return;
    W::mode.set(c, w, mode);
    W::unit.set(c, w, unit);
    W::x.set(c, w, x);
    W::y.set(c, w, y);
    W::first.set(c, w, FIRST_PRIM);
    W::camera.set(c, w, CAMERA);
    W::pri.set(c, w, FRAME_PRI);
}

void SUBGAMEN_VREKInfoWinSetDispVal_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = window_work(c, L);
    if (!w) return;
    // Arguments are cut to 16 signed bits, so 40000 would be kept as -25536. Without a window the
    // values are dropped, so Open has to come first.
    for (u32 i = 0; i < 7; i++) W::shown.set(c, w, i, arg<s16>(c, (int)i));
}

void SUBGAMEN_VREKInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    // The next task run picks the unit up, as it reads everything again. The new values stay as
    // they were, so they are compared with the new unit until SetDispVal is called.
    if (u32 w = window_work(c, L)) W::unit.set(c, w, arg<s32>(c, 0));
}
void SUBGAMEN_VREKInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TW_VREK_INFO, task_word(c, L), true);
}
void SUBGAMEN_VREKInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TW_VREK_INFO, task_word(c, L), false);
}
void SUBGAMEN_VREKInfoWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_close(c, TW_VREK_INFO, task_word(c, L));
}
void SUBGAMEN_VREKInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, taskwin_is_end(c, task_word(c, L)));
}

void SUBGAMEN_VREKInfoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_VREKInfoWinReset), word = task_word(c, L);
    u32 w = taskwin_work(c, word);
    if (!w) return;
    // The prims are set up in the task's first run, so a window still in ST_NEW has none to
    // unlink.
    if (W::state.get(c, w) != ST_NEW) sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinDrawDataUnlink);
    taskwin_delete(c, self, word);
}

void SUBGAMEN_VREKInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_unlink(c, L.at(c, L.SUBGAMEN_VREKInfoWinDrawDataUnlink), FIRST_PRIM, LAST_PRIM);
}

void SUBGAMEN_VREKInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_VREKInfoWinDrawInit);
    u32 w = window_work(c, L);
    if (!w) return;
    u32 fr = L.at(c, L.vrek_info_frame);
    // Place, camera and priority are copied once, so later changes to the work record would not
    // move the frame. Brightness is the exception: the task overwrites it every run.
    win_fill_frame(c, fr, {.layer = W::camera.get(c, w), .first = W::first.get(c, w), .x = W::x.get(c, w),
                           .y = W::y.get(c, w), .w = WIN_W, .h = WIN_H, .bright = 255, .alpha = 255,
                           .pri = W::pri.get(c, w), .f4 = L.at(c, L.vrek_info_frame_f4),
                           .g4 = L.at(c, L.vrek_info_frame_g4)});
    sub_call(c, self, L, L.title_init, fr);
}

void SUBGAMEN_VREKInfoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_VREKInfoWinTask);
    u32 w = ld<u32>(c, task + ::SYS_TaskRec::work.off);
    s32 unit = W::unit.get(c, w);
    bool stocked = unit < 0;
    // The complement maps negative units to stock indices from 0: -1 gives 0 and -3 gives 2.
    u32 n = stocked ? ~(u32)unit : (u32)unit;
    if (W::state.get(c, w) == ST_NEW) {
        sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinDrawInit);
        W::state.set(c, w, ST_RUN);
    }
    s32 b = taskwin_fade(c, TW_VREK_INFO, w);
    u32 fr = L.at(c, L.vrek_info_frame);
    // Frame and texts take the same b, so they fade together.
    WINFrame::bright.set(c, fr, b);
    sub_call(c, self, L, L.title_draw, fr);
    if (W::state.get(c, w) == ST_CLOSE) {
        // Reset deletes the task, so the run ends here without reading w again.
        sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinReset);
        return;
    }
    // A unit number that names no record shows the frame alone.
    bool known =
        stocked ? glb_record_ok<GlbStockVrekRec>(n, "GlbStockVrekRec") : glb_record_ok<GlbVrekRec>(n, "GlbVrekRec");
    if (known) draw_texts(c, self, L, w, b, n, stocked);
}

SUBMENU_REGISTER(vrek_info_window, "the VREK information window", vrek_info_window_funcs);
