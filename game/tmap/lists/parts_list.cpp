// The hangar's parts list: the owned parts that fit one part slot of one
// unit and have pieces to spare, in the order they were acquired, headed
// by the remove entry (take the fitted part off) or the none entry. Up to
// fourteen rows show at a time; a list of category 6 shows each part's
// icon in prims of its own. Everything lives in globals of the town
// image: the task keeps no work. Its close is asked for by state 4 and
// carried out by the task itself on its next run.
#include <atomic>
#include <cstdio>

#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/lists/parts_list.h"
#include "game/tmap/lists/scroll_list.h"
#include "game/tmap/lists/town_window.h"

namespace {
namespace tw = town_window;
namespace pl = parts_list;
using B = BaseWindowWork;
using P = B3D2DPrim;

constexpr s32 STATE_CLOSING = 4;
constexpr s32 ROW_PITCH = 24, MARGIN = 30, BAR_H = 22;
constexpr s32 CATEGORY_ICONS = 6;
constexpr u8 CLASS_PART = 2;
constexpr u16 PRIM_HIDDEN = 0x100, PRIM_SHOWN = 1;
// The part's byte at +1 is the icon kind the list shows (0 none).
constexpr Field<u8> PART_ICON = GlbPartsRec::size;

s32 get(EeCtx* c, const TownLayout& L, const Off& g) { return (s32)ld<u32>(c, L.at(c, g)); }
void put(EeCtx* c, const TownLayout& L, const Off& g, s32 v) { st<u32>(c, L.at(c, g), (u32)v); }

u32 frame_work(EeCtx* c, const TownLayout& L) {
    u32 rec = (u32)get(c, L, L.PartsList_FrameRec);
    return rec ? tw::task_work(c, rec) : 0;
}
bool is_open(EeCtx* c, const TownLayout& L) { return get(c, L, L.PartsList_TaskRec) != 0; }

u16 entry_at(EeCtx* c, const TownLayout& L, u32 n) { return ld<u16>(c, L.at(c, L.PartsList_Entries) + 2 * n); }
u8 count_at(EeCtx* c, const TownLayout& L, u32 n) { return ld<u8>(c, L.at(c, L.PartsList_Counts) + n); }
void append(EeCtx* c, const TownLayout& L, u16 entry, u8 count) {
    u32 n = (u32)get(c, L, L.PartsList_Count);
    st<u16>(c, L.at(c, L.PartsList_Entries) + 2 * n, entry);
    st<u8>(c, L.at(c, L.PartsList_Counts) + n, count);
    put(c, L, L.PartsList_Count, (s32)n + 1);
}

// Prim n of the list's first 14; 0 when the 3-D layer has no such prim,
// which is skipped (and said once).
u32 icon_prim(EeCtx* c, u32 self, u32 n) {
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
    static std::atomic<bool> said{false};
    if (p == 0 && !said.exchange(true)) std::fprintf(stderr, "parts list: no 2-D prim %u, its icon is left out\n", n);
    return p;
}
u32 first_prim(EeCtx* c, const TownLayout& L) { return ld<u16>(c, L.at(c, L.PartsList_FirstPrim)); }

// A remove entry heads the list when the slot's part may be taken off:
// always on a stock unit, and on a party unit in a slot outside categories
// 1 to 3, whose part stays.
bool may_remove(EeCtx* c, const TownLayout& L) {
    s32 cat = get(c, L, L.PartsList_Category);
    return get(c, L, L.PartsList_Stock) == 1 || cat < 1 || cat > 3;
}

// Appends every owned part that fits the slot's category: those with
// spares only (Open) or every one, a part whose pieces are all fitted with
// count 0 (a rebuild).
void walk_inventory(EeCtx* c, u32 self, const TownLayout& L, bool spares_only) {
    s32 cat = get(c, L, L.PartsList_Category);
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        u16 item = GlbInventoryItem.get(c, i);
        // A free slot, or an item number no record has.
        if (item >= GlbItemRec::COUNT) continue;
        s32 owned = ld<s8>(c, GlbInventoryNum.at(item));
        if (owned < 1) continue;
        u32 irec = GlbItemRec::at(item);
        if (GlbItemRec::itemClass.get(c, irec) != CLASS_PART) continue;
        u16 part = GlbItemRec::index.get(c, irec);
        if (part >= GlbPartsRec::COUNT) continue;
        s32 kind = GlbPartsRec::kind.get(c, GlbPartsRec::at(part));
        if (cat == CATEGORY_ICONS ? kind < CATEGORY_ICONS : kind != cat) continue;
        s32 spare = owned - call<s32>(c, self, L.at(c, L.sobiChuItemCnt), (u32)item);
        if (spare > 0 || !spares_only) append(c, L, item, (u8)std::max(spare, 0));
    }
    put(c, L, L.PartsList_Rows, std::min(get(c, L, L.PartsList_Count), (s32)pl::VISIBLE_ROWS));
}

// The scroll bar of a list longer than its window: its place, track,
// thumb step and length.
void set_scroll(EeCtx* c, const TownLayout& L, u32 f) {
    s32 count = get(c, L, L.PartsList_Count), rows = get(c, L, L.PartsList_Rows);
    s32 track = (rows - 1) * ROW_PITCH + BAR_H;
    B::scrollOn.set(c, f, 1);
    B::scrollTop.set(c, f, ld<s16>(c, L.at(c, L.PartsList_ScrollTop)));
    B::trackLen.set(c, f, (s16)track);
    scroll_list::Thumb t = scroll_list::thumb(track, count, rows);
    st<float>(c, L.at(c, L.PartsList_ThumbStep), t.step);
    B::thumbLen.set(c, f, t.len);
}

// The fitted part of the unit's slot: party unit n's record for n >= 0,
// stock unit ~n's for a negative n. Slots 0-3 are the unit's entries 6-9,
// slots 4-8 its entries 1-5.
u16 fitted_part(EeCtx* c, u32 slot, s32 unit) {
    u32 k = slot < 4 ? slot + 6 : slot - 3;
    if (unit < 0) return GlbStockVrekRec::parts.get(c, GlbStockVrekRec::at((u32)(-1 - unit)), k);
    return GlbVrekRec::parts.get(c, GlbVrekRec::at((u32)unit), k);
}

void fill_icon(EeCtx* c, const TownLayout& L, u32 p, u32 i, u32 camera, u32 f) {
    P::flags.set(c, p, PRIM_HIDDEN);
    P::camera.set(c, p, (s8)camera);
    P::blend.set(c, p, 1);
    P::priority.set(c, p, (u8)(ld<u8>(c, L.at(c, L.PartsList_IconPriority)) + 4));
    P::layer.set(c, p, 3);
    for (u32 k = 0; k < 4; k++) st<u8>(c, p + P::rgba + k, 255);
    u32 entry = ld<u32>(c, L.at(c, L.PartsList_WindowResource) + 332);
    P::texture.set(c, p, ld<s16>(c, L.at(c, L.PartsList_TextureTable) + 4 * entry));
    P::u.set(c, p, 0), P::v.set(c, p, 0), P::w.set(c, p, 20), P::h.set(c, p, 20);
    P::pivotX.set(c, p, 0), P::pivotY.set(c, p, 0);
    P::scale.set(c, p, 1.0f);
    P::angle.set(c, p, 0.0f);
    P::x.set(c, p, (float)(B::x.get(c, f) + 6));
    P::y.set(c, p, (float)(B::y.get(c, f) + 16 + 24 * (s32)i));
    P::z.set(c, p, ld<float>(c, L.at(c, L.PartsList_WindowLayout) + 24));
}

void PartsList_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.PartsList_Open);
    u32 slot = arg<u32>(c, 0);
    s32 unit = (s16)arg<u32>(c, 1);
    u32 camera = arg<u32>(c, 2);
    put(c, L, L.PartsList_Category, ld<u8>(c, L.at(c, L.PartsList_SlotCategory) + slot));
    put(c, L, L.PartsList_Stock, unit < 0 ? 1 : 0);
    put(c, L, L.PartsList_State, tw::STATE_OPENED);
    put(c, L, L.PartsList_Top, 0);
    put(c, L, L.PartsList_Cursor, 0);
    u16 prio = ld<u16>(c, L.at(c, L.PartsList_WindowPriority));
    put(c, L, L.PartsList_TaskRec, call<s32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.PartsList_Task), 1u, (u32)prio));
    put(c, L, L.PartsList_Count, 0);

    bool remove = may_remove(c, L) && fitted_part(c, slot, unit) != pl::ENTRY_REMOVE;
    append(c, L, remove ? pl::ENTRY_REMOVE : pl::ENTRY_NONE, 1);
    walk_inventory(c, self, L, true);
    s32 count = get(c, L, L.PartsList_Count), rows = get(c, L, L.PartsList_Rows);

    u32 frec = tw::open_frame(c, self, L, L.PartsList_Open_BaseWindowOpen_jal, prio);
    put(c, L, L.PartsList_FrameRec, (s32)frec);
    u32 f = tw::task_work(c, frec);
    u16 first = (u16)first_prim(c, L);
    tw::fill_frame(c, f, {257, 56, 247, rows * ROW_PITCH + MARGIN}, {6, 16, 230, BAR_H}, 1, camera,
                   ld<u32>(c, L.at(c, L.PartsList_FramePriority)), (u16)(first + pl::ICON_PRIMS));
    B::scrollPieces.set(c, f, 1);
    if (count > (s32)pl::VISIBLE_ROWS) set_scroll(c, L, f);

    for (u32 i = 0; i < pl::ICON_PRIMS; i++) {
        u32 p = icon_prim(c, self, first + i);
        if (p == 0) continue;
        fill_icon(c, L, p, i, camera, f);
        call(c, self, addr_of::B3D_Link2DDrawPrim, first + i);
    }
    ret(c, 0);
}

void PartsList_GetStat_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.PartsList_State)); }
void PartsList_GetPressButton_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.PartsList_Result)); }

void PartsList_GetSelectItem_body(EeCtx* c, const TownLayout& L) {
    if (!is_open(c, L)) return ret(c, -1);
    u16 e = entry_at(c, L, (u32)(get(c, L, L.PartsList_Top) + get(c, L, L.PartsList_Cursor)));
    ret(c, e == pl::ENTRY_NONE ? -2 : (s32)e);
}

void PartsInfoPanel_Suspend_body(EeCtx* c, const TownLayout& L) {
    if (!is_open(c, L)) return ret(c, -1);
    put(c, L, L.PartsList_State, arg<s32>(c, 0) != 0 ? tw::STATE_DECIDED : tw::STATE_ACTIVE);
    ret(c, 0);
}

void PartsList_SetBright_body(EeCtx* c, const TownLayout& L) {
    u32 f = frame_work(c, L);
    if (!is_open(c, L) || f == 0) return ret(c, -1);
    B::bright.set(c, f, (u8)arg<u32>(c, 0));
    ret(c, 0);
}

void PartsList_Refresh_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.PartsList_Refresh);
    u32 f = frame_work(c, L);
    if (!is_open(c, L) || f == 0) return ret(c, -1);
    // Entry 0 is cleared to the none entry with nothing to decide on, so
    // that an empty list answers for it.
    st<u16>(c, L.at(c, L.PartsList_Entries), pl::ENTRY_NONE);
    st<u8>(c, L.at(c, L.PartsList_Counts), 0);
    put(c, L, L.PartsList_Count, 0);
    if (may_remove(c, L)) append(c, L, pl::ENTRY_REMOVE, 1);
    walk_inventory(c, self, L, false);
    s32 count = get(c, L, L.PartsList_Count), rows = get(c, L, L.PartsList_Rows);
    B::h.set(c, f, (u16)(rows * ROW_PITCH + MARGIN));
    if (count > (s32)pl::VISIBLE_ROWS) {
        set_scroll(c, L, f);
        if (get(c, L, L.PartsList_Top) + rows > count) put(c, L, L.PartsList_Top, count - rows);
    } else {
        put(c, L, L.PartsList_Top, 0);
        B::scrollOn.set(c, f, 0);
    }
    if (count == 0) {
        B::barOn.set(c, f, 0);
        put(c, L, L.PartsList_Cursor, 0);
    } else if (get(c, L, L.PartsList_Cursor) >= count) {
        put(c, L, L.PartsList_Cursor, count - 1);
    }
    ret(c, 0);
}

void PartsList_Close_body(EeCtx* c, const TownLayout& L) {
    // A closed list stays closed: its task is gone and would never clear
    // the close request.
    if (!is_open(c, L)) return ret(c, -1);
    put(c, L, L.PartsList_State, STATE_CLOSING);
    ret(c, 0);
}

void handle_pad(EeCtx* c, u32 self, const TownLayout& L) {
    namespace S = scroll_list;
    u16 trg = tw::pad_trigger(c), rep = tw::pad_repeat(c);
    S::Shape shape{get(c, L, L.PartsList_Count), get(c, L, L.PartsList_Rows), true};
    S::Words words{L.at(c, L.PartsList_Top), L.at(c, L.PartsList_Cursor)};
    if (trg & tw::PAD_CROSS) {
        // An empty list refuses too: it has no entry to answer with.
        u32 e = (u32)(get(c, L, L.PartsList_Top) + get(c, L, L.PartsList_Cursor));
        if (S::empty(shape) || count_at(c, L, e) < 1) return tw::sound(c, self, tw::SND_REFUSE);
        tw::sound(c, self, tw::SND_DECIDE);
        put(c, L, L.PartsList_Result, 1);
        put(c, L, L.PartsList_State, tw::STATE_DECIDED);
        return;
    }
    if (trg & tw::PAD_CIRCLE) {
        tw::sound(c, self, tw::SND_CANCEL);
        put(c, L, L.PartsList_Result, 0);
        put(c, L, L.PartsList_State, tw::STATE_DECIDED);
        return;
    }
    S::move(c, self, words, [&](S::Pos& p) { return S::navigate(p, shape, trg, rep); });
}

void print_rows(EeCtx* c, u32 self, const TownLayout& L, u32 f) {
    tw::begin_text(c, self, f, ld<u16>(c, L.at(c, L.PartsList_TextPriority)),
                   {.fifth = 0, .font = 1, .white_first = true});
    s32 rows = get(c, L, L.PartsList_Rows), top = get(c, L, L.PartsList_Top);
    u32 prefixes = L.at(c, L.PartsList_Prefixes);
    for (s32 r = 0; r < rows; r++) {
        u32 e = (u32)(top + r);
        u16 item = entry_at(c, L, e);
        s32 n = count_at(c, L, e);
        float y = (float)ld<s16>(c, L.at(c, L.PartsList_RowTextYTable) + 2 * (u32)r);
        call(c, self, addr_of::FSF_MoveFocus, 1u, 29.0f, y);
        if (item == pl::ENTRY_NONE) {
            vcall(c, self, addr_of::FSF_Print, L.at(c, L.PartsList_NoneText));
        } else if (item == pl::ENTRY_REMOVE) {
            vcall(c, self, addr_of::FSF_Print, L.at(c, L.PartsList_RemoveText));
        } else {
            vcall(c, self, addr_of::FSF_Print, L.at(c, L.PartsList_RowFormat), ld<u32>(c, prefixes + (n > 0 ? 4 : 0)),
                  GlbItemRec::at(item));
            call(c, self, addr_of::FSF_MoveFocus, 1u, 200.0f, y);
            call(c, self, addr_of::FSF_FlagOn, 0x8000);
            vcall(c, self, addr_of::FSF_Print, L.at(c, n > 0 ? L.PartsList_CountFormat : L.PartsList_NoCountFormat),
                  (u32)n);
            call(c, self, addr_of::FSF_FlagOff, 0x8000);
        }
    }
}

// The icons of the rows shown: only a list of category 6 on a shown frame
// has them, and only for parts with an icon kind.
void show_icons(EeCtx* c, u32 self, const TownLayout& L, u32 f) {
    s32 rows = get(c, L, L.PartsList_Rows), top = get(c, L, L.PartsList_Top);
    bool icons = B::disp.get(c, f) != 0 && get(c, L, L.PartsList_Category) == CATEGORY_ICONS;
    u32 first = first_prim(c, L);
    for (s32 r = 0; r < rows && r < (s32)pl::ICON_PRIMS; r++) {
        u32 p = icon_prim(c, self, first + (u32)r);
        if (p == 0) continue;
        u16 flags = P::flags.get(c, p);
        u8 kind = 0;
        if (icons) {
            u16 item = entry_at(c, L, (u32)(top + r));
            if (item < GlbItemRec::COUNT) {
                u16 part = GlbItemRec::index.get(c, GlbItemRec::at(item));
                if (part < GlbPartsRec::COUNT) kind = PART_ICON.get(c, GlbPartsRec::at(part));
            }
        }
        if (kind == 0) {
            P::flags.set(c, p, (u16)(flags & ~PRIM_SHOWN));
            continue;
        }
        P::flags.set(c, p, (u16)(flags | PRIM_SHOWN));
        u32 icon = L.at(c, L.PartsList_IconTable) + 4 * (u32)kind;
        P::u.set(c, p, ld<u16>(c, icon));
        P::v.set(c, p, ld<u16>(c, icon + 2));
    }
}

// The close asked for by state 4: the task, the frame and the icons go.
void close_list(EeCtx* c, u32 self, const TownLayout& L) {
    call(c, self, addr_of::SYS_DelTask, (u32)get(c, L, L.PartsList_TaskRec));
    tw::close_frame(c, (u32)get(c, L, L.PartsList_FrameRec));
    put(c, L, L.PartsList_State, tw::STATE_CLOSED);
    put(c, L, L.PartsList_TaskRec, 0);
    put(c, L, L.PartsList_FrameRec, 0);
    u32 first = first_prim(c, L);
    for (u32 i = 0; i < pl::ICON_PRIMS; i++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, first + i);
}

void PartsList_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.PartsList_Task);
    s32 state = get(c, L, L.PartsList_State);
    if (state == STATE_CLOSING) return close_list(c, self, L);
    if (state == tw::STATE_OPENED)
        put(c, L, L.PartsList_State, tw::STATE_ACTIVE);
    else if (state == tw::STATE_ACTIVE)
        handle_pad(c, self, L);
    u32 f = frame_work(c, L);
    if (f == 0) return;
    tw::pulse_bar(c, self, f, get(c, L, L.PartsList_State) == tw::STATE_DECIDED, L.at(c, L.PartsList_Blink));
    B::barY.set(c, f, (s16)ld<u16>(c, L.at(c, L.PartsList_BarYTable) + 2 * (u32)get(c, L, L.PartsList_Cursor)));
    if (B::scrollOn.get(c, f) != 0) {
        B::thumbPos.set(c, f, scroll_list::thumb_pos(ld<float>(c, L.at(c, L.PartsList_ThumbStep)),
                                                     get(c, L, L.PartsList_Top), B::thumbLen.get(c, f),
                                                     B::trackLen.get(c, f)));
    }
    if (B::disp.get(c, f) != 0) print_rows(c, self, L, f);
    show_icons(c, self, L, f);
}

template <const TownLayout& L>
constexpr LayoutFunc parts_list_funcs[] = {
    {&L.PartsList_Open, SIZE_UNKNOWN, layout_entry<L, PartsList_Open_body>},
    {&L.PartsList_Task, SIZE_UNKNOWN, layout_entry<L, PartsList_Task_body>},
    {&L.PartsList_GetStat, SIZE_UNKNOWN, layout_entry<L, PartsList_GetStat_body>},
    {&L.PartsList_GetPressButton, SIZE_UNKNOWN, layout_entry<L, PartsList_GetPressButton_body>},
    {&L.PartsList_GetSelectItem, SIZE_UNKNOWN, layout_entry<L, PartsList_GetSelectItem_body>},
    {&L.PartsInfoPanel_Suspend, SIZE_UNKNOWN, layout_entry<L, PartsInfoPanel_Suspend_body>},
    {&L.PartsList_SetBright, SIZE_UNKNOWN, layout_entry<L, PartsList_SetBright_body>},
    {&L.PartsList_Refresh, SIZE_UNKNOWN, layout_entry<L, PartsList_Refresh_body>},
    {&L.PartsList_Close, SIZE_UNKNOWN, layout_entry<L, PartsList_Close_body>},
};
}  // namespace

TOWN_REGISTER(parts_list, "the parts list", parts_list_funcs);
