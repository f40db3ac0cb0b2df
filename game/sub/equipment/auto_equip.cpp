// The automatic equipment: chooses pieces for the unit the set-up window
// shows and a grid place for each, on the window's grid model as a scratch
// board. The free pieces the unit may take are gathered into six candidate
// lists by category, each sorted by base value, largest first; an order of
// eight positions then places at most one piece per position at the first
// free spot. The choices go into eight result records (the sub-menu core
// mounts them), and the window is opened again so that it shows the stored
// equipment.
#include <algorithm>
#include <array>
#include <atomic>

#include "game/sub/equipment/equip_funcs.h"
#include "game/sub/equipment/sobi_setup_records.h"

namespace {

using W = SobiSetUpWork;
using P = SobiPieceRec;
using R = AutoSobiResult;

constexpr u32 LISTS = 6, ORDER = 8;
constexpr s32 ACCEPTED = -1;  // SBMF_GlbQueryEquipment, SBMF_GlbAddEquipment
constexpr s32 MOUNT_POS0 = 0, MOUNT_POS1 = 1;
// The working storage on the guest stack: the six candidate lists (the sort
// works on them by address), then the trial calls' parameter block.
constexpr u32 LIST_BYTES = 2 * GLB_ITEMS, BLOCK = (LISTS * LIST_BYTES + 7) & ~7u, FRAME = BLOCK + 8;

std::atomic<bool> said_window{false}, said_order{false}, said_item{false};
void log_once(std::atomic<bool>& said, const char* what, s64 value) {
    if (!said.exchange(true)) rt_log("sub", "the automatic equipment: %s (%lld)", what, (long long)value);
}

// Whether list l takes a piece of category `cat` (GlbEquipRec +15).
bool in_list(u32 l, u8 cat) {
    switch (l) {
    case 0: return cat >= 5 && cat <= 16;
    case 1: return cat >= 1 && cat <= 4;
    case 2: return cat >= 25 && cat <= 30;
    case 3: return cat >= 21 && cat <= 22;
    case 4: return cat == 28 || cat == 30;
    case 5: return cat >= 17 && cat <= 20;
    default: return false;
    }
}

// The master tables through one host view each: the sort and the gathering
// read them for every entry. Nothing the calls made meanwhile does moves or
// writes them.
struct Tables {
    GuestRec items, pieces;
    explicit Tables(EeCtx* c)
        : items(c, GlbItemRec::BASE, GlbItemRec::SIZE * GlbItemRec::COUNT),
          pieces(c, GlbEquipRec::BASE, GlbEquipRec::SIZE * GlbEquipRec::COUNT) {}
    // The piece record of an item, 0xFFFF when it names none (logged).
    u32 piece_of(u32 item) const {
        if (item >= GlbItemRec::COUNT) return glb_record_ok<GlbItemRec>(item, "automatic equipment item"), 0xFFFF;
        u32 piece = items.load<u16>(GlbItemRec::SIZE * item + GlbItemRec::index.off);
        if (piece >= GlbEquipRec::COUNT) return glb_record_ok<GlbEquipRec>(piece, "automatic equipment piece"), 0xFFFF;
        return piece;
    }
    template <class T>
    T piece_field(u32 piece, Field<T> f) const { return pieces.load<T>(GlbEquipRec::SIZE * piece + f.off); }
    // A list entry's sort key: its piece's base value; 0 for an item naming
    // no piece.
    s16 key(u32 item) const {
        u32 piece = piece_of(item);
        return piece == 0xFFFF ? 0 : piece_field(piece, GlbEquipRec::power);
    }
};

// The entries first..last of a list, through one host view.
struct ListView {
    GuestRec v;
    s32 first;
    ListView(EeCtx* c, u32 list, s32 first, s32 last)
        : v(c, list + 2 * (u32)first, 2 * (u32)std::min<s64>((s64)last - first + 1, 0x10000)), first(first) {}
    u16 get(s32 i) const { return v.load<u16>(2 * (u32)(i - first)); }
    void set(s32 i, u16 x) const { v.store<u16>(2 * (u32)(i - first), x); }
    void swap(s32 i, s32 j) const {
        u16 a = get(i);
        set(i, get(j));
        set(j, a);
    }
};

// One partition step of list[first..last] around its last entry, larger
// values first; the pivot's final index. Entries equal to the pivot stop
// both scans and are exchanged; the scan up stops at the latest at the
// pivot itself or at an entry just exchanged.
s32 partition(EeCtx* c, u32 list, s32 first, s32 last) {
    Tables t(c);
    ListView v(c, list, first, last);
    s32 pivot = t.key(v.get(last));
    s32 i = first - 1, j = last;
    for (;;) {
        j--;
        do i++;
        while (t.key(v.get(i)) > pivot);
        if (i >= j) break;
        bool crossed = false;
        while (t.key(v.get(j)) < pivot) {
            j--;
            if (i >= j) {
                crossed = true;
                break;
            }
        }
        if (crossed || i >= j) break;
        v.swap(i, j);
        preempt(c);
    }
    v.swap(i, last);
    return i;
}

// What the gathering needs of an item before it asks the core: whether it
// is an owned piece with a grid shape (tests 1-3), its picture's size in
// cells, its category.
struct ItemFacts {
    s32 owned;
    u8 category;
    s32 columns, rows;
};

}  // namespace

// (choice, battle slot, results): fills the eight result records with the
// pieces chosen for the slot's unit and their places (0xFFFF where none),
// then opens the window again with its sound request set. The choice 0
// tries list 1 (categories 1-4) first, any other list 0 (5-16).
void SUBGAMEN_SobiSetUpWinAutoSetSobi_body(EeCtx* c, const SubMenuLayout& L) {
    u8 choice = arg<u8>(c, 0), slot = arg<u8>(c, 1);
    u32 results = arg(c, 2);
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinAutoSetSobi);

    std::array<s32, ORDER> order{};
    for (u32 n = 0; n < ORDER; n++) order[n] = ld<s32>(c, L.at(c, L.auto_order) + 4 * n);
    order[0] = choice == 0 ? 1 : 0;
    order[1] = choice == 0 ? 0 : 1;
    for (u32 n = 0; n < ORDER; n++) {
        u32 r = R::at(results, n);
        R::item.set(c, r, 0xFFFF);
        R::column.set(c, r, 0xFFFF);
        R::row.set(c, r, 0xFFFF);
    }
    u32 handle_at = L.at(c, L.SobiSetUpWinHandle);
    u32 w = sobi_setup_work(c, handle_at);
    if (!w) return log_once(said_window, "called with no set-up window: nothing chosen", slot);

    GuestFrame f(c, FRAME);
    auto list_at = [&](u32 l) { return f.addr(l * LIST_BYTES); };
    u32 block = f.addr(BLOCK);
    std::array<u32, LISTS> count{};
    std::array<u8, GLB_ITEMS> free{};

    // The candidates, in ascending item order.
    u32 use_num = L.at(c, L.SUBGAMEN_SelectBusoGetBusoUseNum), query = L.at(c, L.SBMF_GlbQueryEquipment);
    u32 rects = L.at(c, L.piece_uvwh);
    s32 grid_w = W::grid_w.get(c, w), grid_h = W::grid_h.get(c, w);
    // The table reads of each item first (the calls below write none of the
    // records read), then the calls in ascending item order, the tests in
    // the game's order: owned, a piece, shaped, free, the picture within
    // the grid, the unit takes it.
    Tables t(c);
    GuestRec owned_view(c, GlbInventoryNum.addr, GLB_ITEMS);
    std::array<ItemFacts, GLB_ITEMS> facts;
    std::array<u16, GLB_ITEMS> shaped;
    u32 n_shaped = 0;
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        s32 owned = (s8)owned_view.load<u8>(i);
        if (owned == 0) continue;
        if (t.items.load<u8>(GlbItemRec::SIZE * i + GlbItemRec::itemClass.off) != SOBI_CLASS_PIECE) continue;
        u32 piece = t.piece_of(i);
        if (piece == 0xFFFF) continue;
        u8 shape = t.piece_field(piece, GlbEquipRec::shape);
        if (shape == SOBI_NO_SHAPE) continue;
        u32 rect = SobiPieceUVWH::at(rects, shape);
        facts[i] = {owned, t.piece_field(piece, GlbEquipRec::category),
                    div_q(c, SobiPieceUVWH::width.get(c, rect), SobiGridArea::CELL),
                    div_q(c, SobiPieceUVWH::height.get(c, rect), SobiGridArea::CELL)};
        shaped[n_shaped++] = (u16)i;
    }
    for (u32 s = 0; s < n_shaped; s++) {
        u32 i = shaped[s];
        const ItemFacts& k = facts[i];
        s32 spare = sub32(k.owned, call<s32>(c, self, use_num, i));
        if (spare == 0) continue;
        if (k.columns > grid_w || k.rows > grid_h) continue;
        if (call<s32>(c, self, query, (u32)slot, i, 0u, 0u) != ACCEPTED) continue;
        for (u32 l = 0; l < LISTS; l++)
            if (in_list(l, k.category)) st<u16>(c, list_at(l) + 2 * count[l]++, (u16)i);
        free[i] = (u8)spare;
        preempt(c);
    }
    for (u32 l = 0; l < LISTS; l++)
        if (count[l] >= 2) sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinQSort, list_at(l), 0, (s32)count[l] - 1);

    // The positions in order, each placing at most one piece.
    u32 add = L.at(c, L.SBMF_GlbAddEquipment), check = L.at(c, L.SUBGAMEN_SobiSetUpWinCheckPlace);
    u32 gw = sobi_grid_w(c, w), gh = sobi_grid_h(c, w);
    for (u32 n = 0; n < ORDER; n++) {
        s32 l = order[n];
        if (l < 0 || l >= (s32)LISTS) {
            log_once(said_order, "an order entry names no candidate list: the position is skipped", l);
            continue;
        }
        for (u32 m = 0; m < count[(u32)l]; m++) {
            u16 item = ld<u16>(c, list_at((u32)l) + 2 * m);
            if (item >= GLB_ITEMS) {
                log_once(said_item, "a sorted list holds an item past the item table: skipped", item);
                continue;
            }
            if (free[item] == 0) continue;
            if (n == 2 || n == 5 || n == 4 || n == 6) {
                // The trial form: whether the piece can go at mounting position 1 (0).
                s32 pos = n == 2 || n == 5 ? MOUNT_POS1 : MOUNT_POS0;
                st<u8>(c, block + 1, 0xFF);
                if (call<s32>(c, self, add, (u32)slot, (u32)item, 0u, 0u, pos, 0u, block, 0u, 1) != ACCEPTED) continue;
            }
            if (n == 5 && R::item.get(c, R::at(results, 2)) != 0xFFFF) continue;
            if (n == 6 && R::item.get(c, R::at(results, 4)) != 0xFFFF) continue;
            sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinChangeSelectPiece, (u32)item);
            w = sobi_setup_work(c, handle_at);
            u8 k = w ? W::held.get(c, w) : SOBI_NONE;
            if (k >= P::COUNT) continue;  // no free record took the piece
            bool placed = false;
            for (u32 r = 0; r < gh && !placed; r++)
                for (u32 col = 0; col < gw && !placed; col++) {
                    if (call<s32>(c, self, check, (u32)item, col, r) != 1) continue;
                    sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinPutPiece, (u32)P::item.get(c, W::piece(w, k)), col, r);
                    free[item]--;
                    u32 res = R::at(results, n);
                    R::item.set(c, res, item);
                    R::column.set(c, res, (u16)col);
                    R::row.set(c, res, (u16)r);
                    placed = true;
                }
            if (placed) break;
            sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinFreeHoldPiece);
            preempt(c);
        }
    }

    sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinReset);
    sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinOpen, (u32)slot);
    if (u32 fresh = sobi_setup_work(c, handle_at)) W::sound_req.set(c, fresh, 1);
}

// (list, first, last): sorts list[first..last] in place, largest base value
// first.
void SUBGAMEN_SobiSetUpWinQSort_body(EeCtx* c, const SubMenuLayout& L) {
    u32 list = arg(c, 0);
    s32 first = arg<s32>(c, 1), last = arg<s32>(c, 2);
    if (first >= last) return;
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinQSort);
    s32 p = sub_call<s32>(c, self, L, L.SUBGAMEN_SobiSetUpWinQSortPartition, list, first, last);
    sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinQSort, list, first, sub32(p, 1));
    sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinQSort, list, add32(p, 1), last);
}

// (list, first, last) -> the pivot's final index.
void SUBGAMEN_SobiSetUpWinQSortPartition_body(EeCtx* c, const SubMenuLayout&) {
    ret(c, partition(c, arg(c, 0), arg<s32>(c, 1), arg<s32>(c, 2)));
}

SUBMENU_REGISTER(auto_equip, "the automatic equipment", auto_equip_funcs);
