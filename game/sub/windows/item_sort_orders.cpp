// The item sort orders: the party's inventory list reordered in place by
// one of nine kinds (an item group first and then the others, by name, or
// by name and then by count), free slots squeezed to the end. Only the
// order of the item numbers changes; the counts belong to the numbers.
// The three orders are one quicksort whose pivot is the last entry, as the
// game sorts, so equal keys end where these exact steps leave them.
#include <array>
#include <atomic>

#include "game/main/core/glb_data.h"
#include "game/sub/windows/windows_funcs.h"

namespace {

constexpr u16 FREE = 0xFFFF;

// Logs a message once per run of the game.
void log_once(std::atomic<bool>& said, const char* what, u32 item) {
    if (!said.exchange(true)) rt_log("sub", "SUBGAMEN_ItemSortWinSort: item %u: %s", item, what);
}
std::atomic<bool> said_item{false}, said_index{false};

enum class Order { NAME, COUNT, NUMBER };

u16 element(EeCtx* c, u32 list, s32 i) { return ld<u16>(c, list + 2u * (u32)i); }
void put(EeCtx* c, u32 list, s32 i, u16 v) { st<u16>(c, list + 2u * (u32)i, v); }
void swap(EeCtx* c, u32 list, s32 i, s32 j) {
    u16 a = element(c, list, i);
    put(c, list, i, element(c, list, j));
    put(c, list, j, a);
}

// Names compare byte by byte as unsigned values up to the first difference
// or the end of the shorter, which then compares below. Eight bytes are
// read at a time: equal words without a zero byte are passed over whole,
// and the bytes of the first other word decide in order.
constexpr u64 LOW_BITS = 0x0101010101010101ull, HIGH_BITS = 0x8080808080808080ull;
s32 name_cmp(EeCtx* c, u32 a, u32 b) {
    for (u32 k = 0;; k += 8) {
        u64 x = ld<u64>(c, a + k), y = ld<u64>(c, b + k);
        if (x == y) {
            if ((x - LOW_BITS) & ~x & HIGH_BITS) return 0;  // both end here
            continue;
        }
        for (u32 sh = 0; sh < 64; sh += 8) {
            u32 u = (u32)(x >> sh) & 0xFF, v = (u32)(y >> sh) & 0xFF;
            if (u != v) return u < v ? -1 : 1;
            if (u == 0) return 0;
        }
    }
}
u32 name_of(u16 x) { return GlbItemRec::name.at(GlbItemRec::at(x)); }
// The counts compare as signed bytes: a count of 128 or more reads as
// negative.
s32 count_of(EeCtx* c, u16 x) { return (s8)GlbInventoryNum.get(c, x); }

// Whether x stands before the pivot p (below 0), after it (above 0) or
// level with it; `key` is the pivot's name address or count.
template <Order O>
s32 pivot_key(EeCtx* c, u16 p) {
    if constexpr (O == Order::NAME) return (s32)name_of(p);
    else if constexpr (O == Order::COUNT) return count_of(c, p);
    else return p;
}
template <Order O>
s32 order_cmp(EeCtx* c, u16 x, s32 key) {
    if constexpr (O == Order::NAME) return name_cmp(c, name_of(x), (u32)key);
    else if constexpr (O == Order::COUNT) return key - count_of(c, x);
    else return (s32)x - key;
}

// One partition step over list[lo..hi] around the last entry; returns the
// pivot's final index. The scan up stops at the latest at the pivot itself
// or at an entry just swapped, so it needs no bound.
template <Order O>
s32 partition(EeCtx* c, u32 list, s32 lo, s32 hi) {
    s32 key = pivot_key<O>(c, element(c, list, hi));
    s32 i = lo - 1, j = hi;
    for (;;) {
        do i++;
        while (order_cmp<O>(c, element(c, list, i), key) < 0);
        bool crossed = false;
        do {
            j--;
            if (i >= j) {
                crossed = true;
                break;
            }
        } while (order_cmp<O>(c, element(c, list, j), key) > 0);
        if (crossed) break;
        swap(c, list, i, j);
        preempt(c);
    }
    swap(c, list, i, hi);
    return i;
}

void quicksort(EeCtx* c, const SubMenuLayout& L, const Off& self_row, const Off& part_row) {
    u32 list = arg(c, 0);
    s32 lo = arg<s32>(c, 1), hi = arg<s32>(c, 2);
    if (lo >= hi) return;
    u32 self = L.at(c, self_row);
    s32 p = sub_call<s32>(c, self, L, part_row, list, lo, hi);
    sub_call(c, self, L, self_row, list, lo, sub32(p, 1));
    sub_call(c, self, L, self_row, list, add32(p, 1), hi);
}

template <Order O>
void partition_body(EeCtx* c) {
    ret(c, partition<O>(c, arg(c, 0), arg<s32>(c, 1), arg<s32>(c, 2)));
}

// The group of an item for the group orders. An item of a class above 2, a
// usable item of use-effect class 8 or more, and an item whose index names
// no record of its class's table have none: they go after group 6.
u32 group_of(EeCtx* c, u16 item) {
    u32 rec = GlbItemRec::at(item);
    u32 index = GlbItemRec::index.get(c, rec);
    switch (GlbItemRec::itemClass.get(c, rec)) {
    case 0: {
        if (index >= GlbUseItemRec::COUNT) {
            log_once(said_index, "its usable-item index names no record: sorted after every group", item);
            return ITEMSORT_UNGROUPED;
        }
        u8 e = GlbUseItemRec::itemKind.get(c, GlbUseItemRec::at(index));
        if (e <= 2) return 0;
        if (e == 3) return 1;
        if (e <= 5) return 2;
        if (e <= 7) return 3;
        return ITEMSORT_UNGROUPED;
    }
    case 1: return 4;
    case 2:
        if (index >= GlbPartsRec::COUNT) {
            log_once(said_index, "its part index names no record: sorted after every group", item);
            return ITEMSORT_UNGROUPED;
        }
        return GlbPartsRec::kind.get(c, GlbPartsRec::at(index)) > 5 ? 5 : 6;
    default: return ITEMSORT_UNGROUPED;
    }
}

// The group order: the (number-sorted) list written into the inventory from
// slot 0, group `kind` first, then the other groups 0-6 in turn, then the
// ungrouped items; each group keeps ascending item number.
void regroup(EeCtx* c, u32 list, s32 n, s32 kind) {
    std::array<u16, GLB_ITEMS> items{};
    std::array<u8, GLB_ITEMS> groups{};
    std::array<u32, ITEMSORT_GROUPS + 1> count{};
    for (s32 i = 0; i < n; i++) {
        items[(u32)i] = element(c, list, i);
        groups[(u32)i] = (u8)group_of(c, items[(u32)i]);
        count[groups[(u32)i]]++;
        preempt(c);
    }
    std::array<u32, ITEMSORT_GROUPS + 1> first{};
    u32 at = 0;
    auto place = [&](u32 g) {
        first[g] = at;
        at += count[g];
    };
    if (kind >= 0 && kind < (s32)ITEMSORT_GROUPS) place((u32)kind);
    for (u32 g = 0; g < ITEMSORT_GROUPS; g++)
        if ((s32)g != kind) place(g);
    place(ITEMSORT_UNGROUPED);
    for (s32 i = 0; i < n; i++) GlbInventoryItem.set(c, first[groups[(u32)i]]++, items[(u32)i]);
}

}  // namespace

void SUBGAMEN_ItemSortWinSort_body(EeCtx* c, const SubMenuLayout& L) {
    s32 kind = arg<s32>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_ItemSortWinSort);
    GuestFrame f(c, 2 * GLB_ITEMS);
    u32 list = f.addr();
    // The items held, free slots left out. An item number past the item
    // table names nothing the orders could read: it stays in the inventory,
    // after the sorted items, in its slot order.
    s32 n = 0;
    u32 strays = 0;
    std::array<u16, GLB_ITEMS> stray{};
    for (u32 slot = 0; slot < GLB_ITEMS; slot++) {
        u16 item = GlbInventoryItem.get(c, slot);
        if (item == FREE) continue;
        if (item >= GLB_ITEMS) {
            log_once(said_item, "an inventory item number past the item table: kept after the sorted items", item);
            stray[strays++] = item;
            continue;
        }
        put(c, list, n++, item);
        preempt(c);
    }
    if (kind == ITEMSORT_BY_NAME || kind == ITEMSORT_BY_COUNT) {
        sub_call(c, self, L, L.sortItem_Aiueo, list, 0, n - 1);
        if (kind == ITEMSORT_BY_COUNT) sub_call(c, self, L, L.sortItem_Count, list, 0, n - 1);
        sub_call(c, self, L, L.sortItem_WriteBack, list, 0, n);
    } else {
        sub_call(c, self, L, L.sortItem_Number, list, 0, n - 1);
        regroup(c, list, n, kind);
    }
    u32 slot = (u32)n;
    for (u32 k = 0; k < strays; k++) GlbInventoryItem.set(c, slot++, stray[k]);
    for (; slot < GLB_ITEMS; slot++) GlbInventoryItem.set(c, slot, FREE);
}

void sortItem_Aiueo_body(EeCtx* c, const SubMenuLayout& L) { quicksort(c, L, L.sortItem_Aiueo, L.sortItem_AiueoPartition); }
void sortItem_Count_body(EeCtx* c, const SubMenuLayout& L) { quicksort(c, L, L.sortItem_Count, L.sortItem_CountPartition); }
void sortItem_Number_body(EeCtx* c, const SubMenuLayout& L) {
    quicksort(c, L, L.sortItem_Number, L.sortItem_NumberPartition);
}
void sortItem_AiueoPartition_body(EeCtx* c, const SubMenuLayout&) { partition_body<Order::NAME>(c); }
void sortItem_CountPartition_body(EeCtx* c, const SubMenuLayout&) { partition_body<Order::COUNT>(c); }
void sortItem_NumberPartition_body(EeCtx* c, const SubMenuLayout&) { partition_body<Order::NUMBER>(c); }

// (list, first, n): list[0..n-1] into inventory slots first..first+n-1;
// slots past the list's 983 are not written.
void sortItem_WriteBack_body(EeCtx* c, const SubMenuLayout&) {
    u32 list = arg(c, 0);
    s32 first = arg<s32>(c, 1), n = arg<s32>(c, 2);
    for (s32 i = 0; i < n; i++) {
        s32 slot = add32(first, i);
        if (slot < 0 || slot >= (s32)GLB_ITEMS) continue;
        GlbInventoryItem.set(c, (u32)slot, element(c, list, i));
        preempt(c);
    }
}

SUBMENU_REGISTER(item_sort_orders, "the item sort orders", item_sort_orders_funcs);
