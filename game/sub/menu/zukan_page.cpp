// The encyclopedia's page of one entry: a header band with the unit's name
// and values, a data column with its weapons, other equipment, charge
// attacks and techniques, small fields with two values and the items the
// unit may leave, and the full-screen frame that shows the turning model.
// The page fades in over eight frame intervals, stays until the controller
// releases it and shows another entry in place when the player browses.
// Its prims are 663-676; frames and texts are on camera 18, which the page
// makes, the model picture on camera 3.
#include <algorithm>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/menu/state_funcs.h"
#include "game/sub/menu/zukan_records.h"

using W = ZukanPageWork;

namespace {

constexpr u32 WORK_SIZE = 24, PRIORITY = 254, PICTURE_CAMERA = 3, PAGE_VALUE = 96;
constexpr s32 FIRST_PRIM = 663, LAST_PRIM = 676, FADE_STEPS = 8, FRAME_PRI = 148;
constexpr u32 TEXT_PRI = 150, BOTTOM_PRI = 254, PRINT_REGION = 0x4000;
// Upper bounds for walking the equipment slots and the pilot's two number lists; a 0xFFFF ends
// each walk earlier.
constexpr u32 SLOTS = 6, CHARGES = 14, TECHS = 28;
constexpr u16 NONE = 0xFFFF;

// The six frames: camera (-1: the work's picture camera), first prim, size,
// parts, and where they are drawn (x -1: the data window's sliding x).
struct Frame {
    s32 camera, first, w, h, parts, x, y;
};
// The index of a row also picks its part tables in frame_tables, so the rows must stay in the
// tables' order. The prims follow on without gaps: nine from 663 to 671, then one each from 672 to
// 676, the same range the release unlinks.
constexpr Frame FRAMES[6] = {
    {ZUKAN_PAGE_CAMERA, 663, 496, 60, 9, 8, 0},      {ZUKAN_PAGE_CAMERA, 672, 246, 211, 1, -1, 66},
    {ZUKAN_PAGE_CAMERA, 673, 182, 20, 1, 8, 394},    {ZUKAN_PAGE_CAMERA, 674, 182, 20, 1, 8, 394},
    {ZUKAN_PAGE_CAMERA, 675, 310, 40, 1, 194, 394}, {-1, 676, 512, 448, 1, 0, 0},
};

u32 task_word(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.zukan_page_task); }
// Gives 0 while no page task exists, which each caller handles.
u32 page_work(EeCtx* c, const SubMenuLayout& L) {
    u32 task = ld<u32>(c, task_word(c, L));
    return task ? bwin::task_work(c, task) : 0;
}
// The table holds one 32-bit text address for each ZukanPageText value, so the order of the
// enumerators is the order of the table.
u32 text(EeCtx* c, const SubMenuLayout& L, ZukanPageText t) { return ld<u32>(c, L.at(c, L.zukan_page_texts) + 4 * t); }
u32 frame_tables(EeCtx* c, const SubMenuLayout& L, u32 i) {
    return L.at(c, L.zukan_page_frames) + ZukanFrameTables::SIZE * i;
}
u32 entry_rec(EeCtx* c, const SubMenuLayout& L, u32 e) { return L.at(c, L.zukan_entries) + ZukanEntry::SIZE * e; }

// The records of an entry's unit; 0 for one its number does not name (the
// page then leaves those lines out).
struct Unit {
    // Zero means absent, so each record has to be tested before a field is read from it.
    u32 kind = 0, vrek = 0, pilot = 0;
};
// Goes from the entry's enemy number to its kind record and from there to the unit and pilot
// records. These two are checked separately, so one can be present without the other; a bad enemy
// number leaves all three at 0.
Unit unit_of(EeCtx* c, const SubMenuLayout& L, u32 e) {
    Unit u;
    u16 n = ZukanEntry::enemy.get(c, entry_rec(c, L, e));
    if (!glb_record_ok<GlbEnemyKindRec>(n, "GlbEnemyKindRec")) return u;
    u.kind = GlbEnemyKindRec::at(n);
    u16 v = GlbEnemyKindRec::vrekNo.get(c, u.kind), p = GlbEnemyKindRec::pilotNo.get(c, u.kind);
    if (glb_record_ok<GlbEnemyVrekRec>(v, "GlbEnemyVrekRec")) u.vrek = GlbEnemyVrekRec::at(v);
    if (glb_record_ok<GlbEnemyPilotRec>(p, "GlbEnemyPilotRec")) u.pilot = GlbEnemyPilotRec::at(p);
    return u;
}
// An item's record, 0 for none (0xFFFF) or a number past the table.
u32 item_rec(u16 item) {
    if (item == NONE || !glb_record_ok<GlbItemRec>(item, "GlbItemRec")) return 0;
    return GlbItemRec::at(item);
}
// The equipment piece of an item, 0 when it has none.
u32 piece_rec(EeCtx* c, u32 item) {
    u16 i = GlbItemRec::index.get(c, item);
    return glb_record_ok<GlbEquipRec>(i, "GlbEquipRec") ? GlbEquipRec::at(i) : 0;
}

void focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, x, y); }
// Prints a number inside a region of its own and then clears the region, so that texts printed
// afterwards are not held to it.
void number(EeCtx* c, u32 self, u32 rx, u32 rw, float x, float y, s32 v) {
    call(c, self, addr_of::FSF_SetRegion, rx, rw, 1u);
    focus(c, self, x, y);
    call(c, self, addr_of::FSF_PrintNum, v, PRINT_REGION);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
}

// One line of the data column: marker, name, value.
struct Column {
    // Carries the print position from section to section: weapons, equipment, charge attacks and
    // techniques share one y, so an empty section leaves no gap.
    EeCtx* c;
    u32 self;
    const SubMenuLayout& L;
    float y = 8.0f;
    void line(ZukanPageText mark, u32 name, s32 value) {
        focus(c, self, 6.0f, y);
        vcall(c, self, addr_of::FSF_Print, text(c, L, mark));
        focus(c, self, 38.0f, y);
        vcall(c, self, addr_of::FSF_Print, text(c, L, ZT_NAME_FMT), name);
        call(c, self, addr_of::FSF_SetRegion, 214u, 21u, 1u);
        focus(c, self, 214.0f, y);
        call(c, self, addr_of::FSF_PrintNum, value, PRINT_REGION);
        call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
        // Lines stand 20 apart from 8 on: the first at 8, the second at 28, the tenth at 188.
        y = fpu_add(y, 20.0f);
    }
};

// Sorts the n (key, value) pairs by value and prints a line for each key,
// the name at `name_of(key)`.
template <class NameOf>
void sorted_lines(Column& col, ZukanPageText mark, const std::vector<std::pair<s32, s32>>& pairs, NameOf name_of) {
    EeCtx* c = col.c;
    u32 n = (u32)pairs.size();
    // Leaves before a frame of size zero would be asked for.
    if (n == 0) return;
    // Three arrays of n words lie one after the other. For n = 3 that is 36 bytes: keys at 0,
    // values at 12, sorted keys at 24.
    GuestFrame f(c, 12 * n);
    u32 keys = f.addr(), values = keys + 4 * n, out = values + 4 * n;
    for (u32 i = 0; i < n; i++) {
        st<s32>(c, keys + 4 * i, pairs[i].first);
        st<s32>(c, values + 4 * i, pairs[i].second);
    }
    sub_call(c, col.self, col.L, col.L.ZUKAN_SortByValue, keys, values, out, n);
    // The values are sorted along with the keys.
    for (u32 i = 0; i < n; i++) col.line(mark, name_of(ld<s32>(c, out + 4 * i)), ld<s32>(c, values + 4 * i));
}

// Prints the column from top to bottom. A missing unit record drops the equipment lines and a
// missing pilot record the charge attacks and techniques, each without affecting the other.
void data_column(EeCtx* c, u32 self, const SubMenuLayout& L, const Unit& u) {
    Column col{c, self, L};
    if (u.vrek) {
        // The leading slots in use, then the weapons in slot order and the
        // other pieces by value.
        u32 k = 0;
        // Counting stops at the first free slot, so a piece behind a gap is not listed.
        while (k < SLOTS && GlbEquipEntry::pos.get(c, GlbEquipEntry::at(u.vrek + GlbEnemyVrekRec::equip, k)) != NONE)
            k++;
        std::vector<std::pair<s32, s32>> others;
        for (u32 s = 0; s < k; s++) {
            u16 item = GlbEquipEntry::item.get(c, GlbEquipEntry::at(u.vrek + GlbEnemyVrekRec::equip, s));
            u32 ir = item_rec(item), piece = ir ? piece_rec(c, ir) : 0;
            if (!piece) continue;
            u8 kind = GlbEquipRec::category.get(c, piece);
            // Weapons are printed straight away in slot order, which is why they need a pass of
            // their own before the sorted pieces.
            if (kind < 5 || kind == 35) col.line(ZT_MARK_WEAPON, GlbItemRec::name.at(ir), GlbEquipRec::chargeNeed.get(c, piece));
        }
        for (u32 s = 0; s < k; s++) {
            u16 item = GlbEquipEntry::item.get(c, GlbEquipEntry::at(u.vrek + GlbEnemyVrekRec::equip, s));
            u32 ir = item_rec(item), piece = ir ? piece_rec(c, ir) : 0;
            if (!piece) continue;
            u8 kind = GlbEquipRec::category.get(c, piece);
            // Kinds 27-30 and those above 36 match neither this test nor the weapon test and get
            // no line. The item number is kept as the key because the name is looked up from it
            // after sorting.
            if ((kind >= 5 && kind <= 26) || (kind >= 31 && kind <= 34) || kind == 36)
                others.push_back({item, GlbEquipRec::chargeNeed.get(c, piece)});
        }
        // The name lookup needs no check of its own: only items whose records were found above are
        // in the list.
        sorted_lines(col, ZT_MARK_EQUIP, others, [](s32 item) { return GlbItemRec::name.at(GlbItemRec::at((u32)item)); });
    }
    if (!u.pilot) return;
    std::vector<std::pair<s32, s32>> charges, techs;
    for (u32 i = 0; i < CHARGES; i++) {
        u16 n = GlbEnemyPilotRec::charges.get(c, u.pilot, i);
        // 0xFFFF ends the list, while a number without a record is only skipped and the walk goes
        // on.
        if (n == NONE) break;
        if (glb_record_ok<GlbChargeRec>(n, "GlbChargeRec")) charges.push_back({n, GlbChargeRec::cost.get(c, GlbChargeRec::at(n))});
    }
    sorted_lines(col, ZT_MARK_CHARGE, charges, [](s32 n) { return GlbChargeRec::name.at(GlbChargeRec::at((u32)n)); });
    for (u32 i = 0; i < TECHS; i++) {
        u16 n = GlbEnemyPilotRec::techs.get(c, u.pilot, i);
        if (n == NONE) break;
        if (glb_record_ok<GlbTechRec>(n, "GlbTechRec")) techs.push_back({n, GlbTechRec::tpCost.get(c, GlbTechRec::at(n))});
    }
    sorted_lines(col, ZT_MARK_TECH, techs, [](s32 n) { return GlbTechRec::name.at(GlbTechRec::at((u32)n)); });
}

void area(EeCtx* c, u32 self, u32 x, u32 y, u32 w, u32 h) { call(c, self, addr_of::FSF_SetDispArea, x, y, w, h, 0u); }

// Prints the four small fields and up to two items the unit may leave. Without a kind record just
// the labels appear.
void bottom_fields(EeCtx* c, u32 self, const SubMenuLayout& L, const Unit& u) {
    using namespace bwin;
    call(c, self, addr_of::FSF_SetPriority, BOTTOM_PRI);
    call(c, self, addr_of::FSF_SetFont, 1u);
    // The label is printed in either case; `has` decides whether a value follows it.
    auto value_field = [&](u32 x, u32 y, ZukanPageText label, bool has, s32 v) {
        area(c, self, x, y, 200, 32);
        vcall(c, self, addr_of::FSF_Print, text(c, L, label));
        if (!has) return;
        // The region stays set after the value (the labels and names that
        // follow print without it).
        call(c, self, addr_of::FSF_SetRegion, 92u, 48u, 1u);
        vcall(c, self, addr_of::FSF_PrintRegion, text(c, L, ZT_VALUE_FMT), v);
    };
    bool has = u.kind != 0;
    // The argument is evaluated before value_field can look at `has`, so the condition is needed
    // here too, or a field would be read through record address 0.
    value_field(14, 396, ZT_BOTTOM1, has, has ? GlbEnemyKindRec::exp.get(c, u.kind) : 0);
    value_field(160, 396, ZT_BOTTOM2, false, 0);
    value_field(14, 416, ZT_BOTTOM3, has, has ? GlbEnemyKindRec::money.get(c, u.kind) : 0);
    value_field(160, 416, ZT_BOTTOM4, false, 0);
    area(c, self, 200, 396, 200, 16);
    vcall(c, self, addr_of::FSF_Print, text(c, L, ZT_DROP_LABEL));
    // An entry whose first item is 0xFFFF shows no items at all, even if the second is set. `has`
    // is tested first so that record 0 is never read.
    if (!has || GlbEnemyKindRec::dropA.get(c, u.kind) == NONE) return;
    // Three 16-bit items and, from byte 6, three 16-bit counts. ZUKAN_MergeDropItems works on
    // three slots, so the third must exist and hold 0xFFFF although the record supplies only two.
    GuestFrame f(c, 12);
    u32 items = f.addr(), counts = items + 6;
    const u16 first[3] = {GlbEnemyKindRec::dropA.get(c, u.kind), GlbEnemyKindRec::dropB.get(c, u.kind), NONE};
    const u16 start[3] = {1, 1, 0};
    for (u32 j = 0; j < 3; j++) {
        st<u16>(c, items + 2 * j, first[j]);
        st<u16>(c, counts + 2 * j, start[j]);
    }
    sub_call(c, self, L, L.ZUKAN_MergeDropItems, items, counts);
    // Two slots are enough, since the third went in empty and merging can't fill it. Counts serve
    // only to skip an emptied slot; they are not printed. The names stand at y 396 and 416.
    for (u32 j = 0; j < 2; j++) {
        u16 item = ld<u16>(c, items + 2 * j);
        if (item == NONE || ld<u16>(c, counts + 2 * j) == 0) continue;
        u32 ir = item_rec(item);
        if (!ir) continue;
        area(c, self, 266, 396 + 20 * j, 200, 16);
        vcall(c, self, addr_of::FSF_Print, text(c, L, ZT_NAME_FMT), GlbItemRec::name.at(ir));
    }
}

}  // namespace

void ZUKAN_OpenPage_body(EeCtx* c, const SubMenuLayout& L) {
    s32 e = arg<s32>(c, 0);
    u32 self = L.at(c, L.ZUKAN_OpenPage);
    // The unsigned comparison also catches a negative entry, which becomes a very large number.
    if ((u32)e >= ZUKAN_ENTRIES) sys_error2(c, self, L.at(c, L.zukan_page_entry_error), e);
    // Must come before the slide flag is cleared, because opening a new page sets that flag to 1.
    sub_call(c, self, L, L.ZUKAN_PageWinOpen, e, PAGE_VALUE);
    // The data window stays in place: no slide-in.
    if (u32 w = page_work(c, L)) W::slide.set(c, w, 0);
}

// Registers the page task and fills its work area; prims and camera are made later by the task
// itself. If a page is still there, both arguments are ignored and it is set back to shown, which
// also withdraws a release not yet carried out.
void ZUKAN_PageWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    s32 e = arg<s32>(c, 0), v = arg<s32>(c, 1);
    u32 self = L.at(c, L.ZUKAN_PageWinOpen), word = task_word(c, L);
    if (u32 task = ld<u32>(c, word)) {
        u32 w = bwin::task_work(c, task);
        W::w8.set(c, w, -1);
        W::state.set(c, w, ZP_SHOWN);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.ZUKAN_PageWinTask), WORK_SIZE, PRIORITY);
    st<u32>(c, word, task);
    u32 w = bwin::task_work(c, task);
    W::entry.set(c, w, (u16)e);
    W::slide.set(c, w, 1);
    W::w8.set(c, w, -1);
    W::value.set(c, w, v);
    W::camera.set(c, w, (s32)PICTURE_CAMERA);
    W::state.set(c, w, ZP_BUILD);
    W::fade.set(c, w, 0);
}

// The controller polls this and starts the model view only once it reads ZP_SHOWN. Without a page
// the result is 0.
void ZUKAN_PageWinGetState_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = page_work(c, L);
    ret(c, w ? (s32)W::state.get(c, w) : 0);
}

// Only marks the page; its task does the clearing up on its next run.
void ZUKAN_PageWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = page_work(c, L)) W::state.set(c, w, ZP_RELEASE);
}

// Each run takes one state step, advances the fade by the time passed, renews the time stamp and
// then either deletes the page or draws it.
void ZUKAN_PageWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.ZUKAN_PageWinTask);
    u32 w = bwin::task_work(c, task);
    switch (W::state.get(c, w)) {
    case ZP_BUILD: {
        sub_call(c, self, L, L.ZUKAN_PageWinDrawInit);
        // Timing starts here and not when the task was registered, so a wait before the first run
        // does not shorten the fade.
        W::stamp.set(c, w, bwin::vsync_cnt(c, self));
        W::state.set(c, w, ZP_FADING);
        // The camera has to exist before the first ZUKAN_PageWinDraw at the end of this same run,
        // which prints through it.
        call(c, self, dll_main_calls.B3D_CreateCamera, ZUKAN_PAGE_CAMERA);
        u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, ZUKAN_PAGE_CAMERA);
        ::B3DCamera::flags.set(c, cam, (u16)(::B3DCamera::flags.get(c, cam) | 3));
        break;
    }
    case ZP_FADING:
        // Tested before this run's fade steps are added, so the page counts as shown only in the
        // run after the one that drew it at full alpha.
        if (W::fade.get(c, w) >= FADE_STEPS) W::state.set(c, w, ZP_SHOWN);
        break;
    case ZP_RELEASE:
        // The prims are unlinked first; the task and camera go further down, after the switch.
        for (s32 n = FIRST_PRIM; n <= LAST_PRIM; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
        break;
    default:
        break;
    }
    // One fade step per whole frame interval passed; a part of an interval
    // carries over to the next frame.
    s32 steps = sub_call(c, self, L, L.ZUKAN_GetElapsedFrames, w);
    for (s32 i = 0; i < steps && W::state.get(c, w) != ZP_RELEASE; i++) {
        // Steps beyond the eighth are dropped: at fade 5, a delay of 20 intervals adds only 3.
        if (W::state.get(c, w) >= 3 || W::fade.get(c, w) >= FADE_STEPS) break;
        W::fade.set(c, w, (s16)(W::fade.get(c, w) + 1));
    }
    // Has to follow the count above, which ZUKAN_GetElapsedFrames takes from the old stamp.
    W::stamp.set(c, w, bwin::restamp(c, self, W::stamp.get(c, w)));
    // Gives back what registering and ZP_BUILD made. Clearing the handle lets the next open start
    // a new page, and the return is needed because drawing would use the deleted work area and
    // camera.
    if (W::state.get(c, w) == ZP_RELEASE) {
        call(c, self, addr_of::SYS_DelTask, task);
        call(c, self, dll_main_calls.B3D_DelCamera, ZUKAN_PAGE_CAMERA);
        st<u32>(c, task_word(c, L), 0);
        return;
    }
    sub_call(c, self, L, L.ZUKAN_PageWinDraw, w);
}

// Prepares the prims of all six frames once. The picture camera comes from the page's work area,
// or is 3 when there is no page.
void ZUKAN_PageWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.ZUKAN_PageWinDrawInit), w = page_work(c, L);
    s32 picture = w ? W::camera.get(c, w) : (s32)PICTURE_CAMERA;
    using T = ZukanFrameTables;
    for (u32 i = 0; i < 6; i++) {
        const Frame& fr = FRAMES[i];
        u32 t = frame_tables(c, L, i);
        GuestFrame f(c, WINDrawInfo::SIZE);
        // Any negative camera in the table stands for the picture camera; here that is the last
        // frame, which shows the model.
        win_fill_draw_info(c, f.addr(), {.layer = fr.camera < 0 ? picture : fr.camera, .first = fr.first, .w = fr.w,
                                         .h = fr.h, .count = fr.parts, .kinds = T::kinds.get(c, t),
                                         .uv = T::uv.get(c, t), .f4 = T::f4.get(c, t), .g4 = T::g4.get(c, t),
                                         .ft4 = T::ft4.get(c, t), .gt4 = T::gt4.get(c, t)});
        sub_call(c, self, L, L.draw_init, f.addr());
    }
}

// Draws the frames first and then the texts, all with the same fade. The entry is read from the
// work area each time, so a number the controller writes there shows at the next draw without
// reopening the page.
void ZUKAN_PageWinDraw_body(EeCtx* c, const SubMenuLayout& L) {
    using namespace bwin;
    u32 w = arg(c, 0), self = L.at(c, L.ZUKAN_PageWinDraw);
    s16 fade = W::fade.get(c, w);
    // Fade 0 gives alpha 0, fade 4 gives 1020 / 8 = 127 and fade 8 the full 255.
    s32 alpha = div_q(c, fade * 255, FADE_STEPS);
    // The data window slides in by the table while the flag is set (its
    // first value also stands for fade counter 0).
    s32 data_x = 8;
    if (W::slide.get(c, w) != 0) {
        // Fade 1 uses the first table value and fade 8 the eighth; the upper limit keeps the index
        // from passing 7.
        u32 i = fade <= 0 ? 0u : (u32)std::min<s32>(fade - 1, FADE_STEPS - 1);
        data_x = ld<s16>(c, L.at(c, L.zukan_page_slide) + 2 * i) - 240;
    }
    using T = ZukanFrameTables;
    for (u32 i = 0; i < 6; i++) {
        const Frame& fr = FRAMES[i];
        u32 t = frame_tables(c, L, i);
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = fr.first, .count = fr.parts, .x = fr.x < 0 ? data_x : fr.x,
                                          .y = fr.y, .w = fr.w, .h = fr.h, .bright = 255, .alpha = alpha,
                                          .pri = FRAME_PRI, .f4 = T::f4.get(c, t), .g4 = T::g4.get(c, t),
                                          .ft4 = T::ft4.get(c, t), .gt4 = T::gt4.get(c, t), .uv = T::uv.get(c, t),
                                          .kinds = T::kinds.get(c, t)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }

    u32 grey = ld<u8>(c, L.at(c, L.zukan_page_grey));
    u32 entry = W::entry.get(c, w);
    area(c, self, 8, 0, 496, 60);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, TEXT_PRI);
    call(c, self, addr_of::FSF_SetFontColor, grey, grey, grey, (u32)alpha);
    // The camera in use before is kept for both text blocks: it is put back after the header and
    // again at the end, so the second switch needs no copy of its own.
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, ZUKAN_PAGE_CAMERA);
    sub_call(c, self, L, L.ZUKAN_PageWinPrintHeader, entry, 2.0f, 16.0f);
    call(c, self, addr_of::FSF_ChangeCamera, previous);

    // The text area takes the same x as the data window's frame, so the texts move along with it
    // while it slides.
    area(c, self, (u32)data_x, 66, 246, 211);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, TEXT_PRI);
    call(c, self, addr_of::FSF_SetFontColor, grey, grey, grey, (u32)alpha);
    call(c, self, addr_of::FSF_ChangeCamera, ZUKAN_PAGE_CAMERA);
    // An entry outside the table yields an empty unit: the data column stays blank and the fields
    // below show only their labels.
    Unit u = entry < ZUKAN_ENTRIES ? unit_of(c, L, entry) : Unit{};
    data_column(c, self, L, u);
    // Comes last because it changes the priority and the display area, which the data column
    // relies on.
    bottom_fields(c, self, L, u);
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

// Prints the name and, when the unit record exists, its values. Positions are offsets from the two
// float arguments, so the whole header can be moved by changing them at the call.
void ZUKAN_PageWinPrintHeader_body(EeCtx* c, const SubMenuLayout& L) {
    using namespace bwin;
    s32 e = arg<s32>(c, 0);
    float x0 = farg(c, 0), y0 = farg(c, 1);
    u32 self = L.at(c, L.ZUKAN_PageWinPrintHeader);
    if ((u32)e >= ZUKAN_ENTRIES) sys_error2(c, self, L.at(c, L.zukan_page_entry_error), e);
    call(c, self, addr_of::FSF_SetFont, 1u);
    auto at = [&](float dx, float dy) { focus(c, self, fpu_add(x0, dx), fpu_add(y0, dy)); };
    at(5.0f, 2.0f);
    vcall(c, self, addr_of::FSF_Print, text(c, L, ZT_NAME_FMT), ZukanEntry::name.get(c, entry_rec(c, L, (u32)e)));
    Unit u = unit_of(c, L, (u32)e);
    // Everything below reads the unit record, so without one the header holds the name alone.
    if (!u.vrek) return;
    // The same maximum is printed in both fields that follow.
    s32 hp = (s32)GlbEnemyVrekRec::maxHp.get(c, u.vrek);
    at(245.0f, 2.0f);
    vcall(c, self, addr_of::FSF_Print, text(c, L, ZT_LABEL1));
    number(c, self, 267, 32, fpu_add(x0, 267.0f), fpu_add(y0, 2.0f), hp);
    at(304.0f, 2.0f);
    vcall(c, self, addr_of::FSF_Print, text(c, L, ZT_LABEL2));
    number(c, self, 318, 32, fpu_add(x0, 318.0f), fpu_add(y0, 2.0f), hp);
    at(466.0f, 2.0f);
    vcall(c, self, addr_of::FSF_Print, text(c, L, ZT_LABEL3));
    // This value stands below its label, at offset 22 instead of 2, unlike the two before it.
    number(c, self, 466, 16, fpu_add(x0, 466.0f), fpu_add(y0, 22.0f), GlbEnemyVrekRec::startCharge.get(c, u.vrek));

    at(352.0f, 22.0f);
    u32 abilities = GlbEnemyVrekRec::abilities.get(c, u.vrek);
    // The masks tested are 0x02, 0x08 and 0x20. The focus is set once for the group, and each bit
    // that is set prints its text in this order.
    const std::pair<u32, ZukanPageText> ability[3] = {{1, ZT_ABILITY1}, {3, ZT_ABILITY3}, {5, ZT_ABILITY5}};
    for (auto [bit, t] : ability)
        if (abilities & (1u << bit)) vcall(c, self, addr_of::FSF_Print, text(c, L, ZT_NAME_FMT), text(c, L, t));
    at(6.0f, 22.0f);
    vcall(c, self, addr_of::FSF_Print, text(c, L, ZT_LABEL4));
    at(53.0f, 22.0f);
    u32 word = GlbEnemyVrekRec::unitWord.get(c, u.vrek);
    const std::pair<u32, ZukanPageText> kinds[3] = {{4, ZT_UNIT4}, {5, ZT_UNIT5}, {6, ZT_UNIT6}};
    for (auto [bit, t] : kinds)
        if (word & (1u << bit)) vcall(c, self, addr_of::FSF_Print, text(c, L, ZT_NAME_FMT), text(c, L, t));
    // The mask covers bits 10, 11 and 12; any of them, or several together, print one and the same
    // text.
    if (word & 0x1C00u) vcall(c, self, addr_of::FSF_Print, text(c, L, ZT_NAME_FMT), text(c, L, ZT_UNIT_1C00));
}

// Only reads the stamp. The caller has to renew it afterwards, or the same intervals would be
// counted again.
void ZUKAN_GetElapsedFrames_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.ZUKAN_GetElapsedFrames);
    ret(c, bwin::step_count(c, self, W::stamp.get(c, w)));
}

// Sorts both input arrays in place by ascending value and then copies the keys to the output. Keys
// 7, 8, 9 with values 30, 10, 20 end as keys 8, 9, 7 and values 10, 20, 30. A single pair is just
// copied.
void ZUKAN_SortByValue_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    u32 keys = arg(c, 0), values = arg(c, 1), out = arg(c, 2);
    s32 n = arg<s32>(c, 3);
    auto swap = [&](u32 base, s32 a, s32 b) {
        s32 t = ld<s32>(c, base + 4 * (u32)a);
        st<s32>(c, base + 4 * (u32)a, ld<s32>(c, base + 4 * (u32)b));
        st<s32>(c, base + 4 * (u32)b, t);
    };
    // Insertion sort: equal values keep their order.
    for (s32 i = 1; i < n; i++) {
        // The strict comparison is what leaves equal values alone. Testing j > 0 first prevents a
        // read before the start of the array.
        for (s32 j = i; j > 0 && ld<s32>(c, values + 4 * (u32)j) < ld<s32>(c, values + 4 * (u32)(j - 1)); j--) {
            swap(values, j, j - 1);
            // Keys move with every exchange of values, so each pair stays together.
            swap(keys, j, j - 1);
        }
        preempt(c);
    }
    for (s32 i = 0; i < n; i++) st<s32>(c, out + 4 * (u32)i, ld<s32>(c, keys + 4 * (u32)i));
}

// Works in place on three slots of item and count: it converts certain items, adds up equal ones
// and closes the gap this may leave. Items 950 and 899 become 899 five times and 899 once, then a
// single slot of 899 with count 6.
void ZUKAN_MergeDropItems_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    u32 items = arg(c, 0), counts = arg(c, 1);
    auto item = [&](u32 j) { return ld<u16>(c, items + 2 * j); };
    auto count = [&](u32 j) { return ld<u16>(c, counts + 2 * j); };
    auto set = [&](u32 j, u16 i, u16 n) {
        st<u16>(c, items + 2 * j, i);
        st<u16>(c, counts + 2 * j, n);
    };
    // Entry `from` joins entry `to` when they are the same item.
    auto merge = [&](u32 from, u32 to) {
        // The slot that gave up its count is emptied to 0xFFFF and 0, so nothing is counted twice.
        if (item(from) != item(to)) return;
        st<u16>(c, counts + 2 * to, (u16)(count(to) + count(from)));
        set(from, NONE, 0);
    };
    u32 n = 0;
    while (n < 3 && item(n) != NONE) n++;
    // The items 944-982 are handed over as five of item - 51.
    for (u32 j = 0; j < n; j++) {
        // Conversion has to precede merging, since an item may equal another only afterwards. The
        // results lie in 893-931, outside the tested range. For slots in use, the counts passed in
        // are replaced by 1 or 5.
        u16 i = item(j);
        if (i >= 944 && i <= 982) set(j, (u16)(i - 51), 5);
        else st<u16>(c, counts + 2 * j, 1);
    }
    if (n == 2) merge(1, 0);
    // All three pairs are compared. A, B, A becomes two of A and one B. The last pair is tried
    // only if slot 1 still holds an item, as the first merge may have emptied it.
    if (n == 3) {
        merge(1, 0);
        merge(2, 0);
        if (item(2) == item(1) && item(1) != NONE) merge(2, 1);
    }
    // A, A, B leaves slot 1 empty between two items; B moves up so that the used slots stay at the
    // front.
    if (item(1) == NONE && item(2) != NONE) {
        set(1, item(2), count(2));
        set(2, NONE, 0);
    }
}

SUBMENU_REGISTER(zukan_page, "the encyclopedia page window", zukan_page_funcs);
