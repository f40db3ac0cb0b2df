// Window data queries: entries of merged files, a player unit's pilot
// name, the occupied front-line, escort and enemy slots, releasing the
// window textures, and the sorted technique and charge-attack lists.
#include "game/common/window_kit/win_common.h"

namespace {

// Counts the bytes that are not 0xFF, the mark of an empty slot. Gaps do not matter: 2, 0xFF, 5
// gives 2.
u32 slots_used(EeCtx* c, u32 from, u32 n) {
    u32 k = 0;
    for (u32 i = 0; i < n; i++) k += ld<u8>(c, from + i) != 0xFF;
    return k;
}

u16 element(EeCtx* c, u32 list, s32 i) { return ld<u16>(c, list + 2 * (u32)i); }
// Both values are read before either is written, so a swap of an element with itself leaves it
// unchanged; partition relies on that when i ends at hi.
void swap(EeCtx* c, u32 list, s32 a, s32 b) {
    u16 x = element(c, list, a), y = element(c, list, b);
    st<u16>(c, list + 2 * (u32)a, y);
    st<u16>(c, list + 2 * (u32)b, x);
}
// The sort key: the number itself, or the charge attack's key byte.
u32 key(EeCtx* c, bool charge, u16 x) { return charge ? GlbChargeRec::cost.get(c, GlbChargeRec::at(x)) : x; }

// Splits lo..hi around the last element and returns where it ends up. With 5, 2, 9, 4 the pivot is
// 4: 5 and 2 change places, then 4 and 5, giving 2, 4, 9, 5 and the result 1.
s32 partition(EeCtx* c, u32 list, s32 lo, s32 hi, bool charge) {
    s32 i = sub32(lo, 1), j = hi;
    const u32 p = key(c, charge, element(c, list, hi));
    for (;;) {
        // Needs no bound: the pivot at hi is not less than itself, so the scan stops there at the
        // latest.
        do i++;
        while (key(c, charge, element(c, list, i)) < p);
        j--;
        if (i >= j) break;
        bool stop = false;
        // The low end has no such stop, so j is checked against i before the next element is read.
        while (p < key(c, charge, element(c, list, j))) {
            j--;
            if (i >= j) {
                stop = true;
                break;
            }
        }
        if (stop) break;
        swap(c, list, i, j);
        preempt(c);
    }
    // Elements before i are not above the pivot and those from i on are not below it, so this is
    // its final place.
    swap(c, list, i, hi);
    return i;
}

void quicksort(EeCtx* c, const WinLayout& L, const Off& self_row, const Off& part_row) {
    u32 list = arg(c, 0);
    s32 lo = arg<s32>(c, 1), hi = arg<s32>(c, 2);
    // Also ends the recursion, as a half may be empty, with hi one below lo.
    if (lo >= hi) return;
    u32 self = L.at(c, self_row);
    // Called through its row, like the recursion below, so a replaced table entry takes effect
    // here too.
    s32 m = call<s32>(c, self, L.at(c, part_row), list, lo, hi);
    call(c, self, L.at(c, self_row), list, lo, sub32(m, 1));
    call(c, self, L.at(c, self_row), list, add32(m, 1), hi);
}

}  // namespace

void WINCMN_GetMergeFileOfs_body(EeCtx* c, const WinLayout&) {
    u32 file = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    // The offsets are words starting at byte 12, so entry 2 is at byte 20. The caller keeps n
    // within the table.
    ret(c, ld<s32>(c, file + 12 + 4 * (u32)n));
}

void WINCMN_GetMergeFileAdr_body(EeCtx* c, const WinLayout& L) {
    u32 file = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    ret(c, file + call<u32>(c, L.at(c, L.merge_adr), L.at(c, L.merge_ofs), file, n));
}

// A unit that is not the player's gives an empty name; a name without its
// zero within 13 bytes is cut there, so the 14-byte buffer always ends.
void WINCMN_GetCharaName_body(EeCtx* c, const WinLayout& L) {
    u32 unit = arg<u8>(c, 0), buf = arg(c, 1), self = L.at(c, L.chara_name);
    GuestFrame f(c, 12);
    u32 recs = f.addr();
    // The 12-byte guest frame receives the record addresses; the first is used below.
    if (call<s32>(c, self, L.call_target(c, L.mikata_jal), unit, recs) != 0) {
        st<u8>(c, buf, 0);
        return;
    }
    u32 name = GlbPilotRec::name.at(GlbPilotRec::at(GlbPartyMemberRec::chara.get(c, ld<u32>(c, recs))));
    u32 i = 0;
    for (; i < WIN_NAME_MAX; i++) {
        u8 b = ld<u8>(c, name + i);
        if (b == 0) break;
        st<u8>(c, buf + i, b);
    }
    st<u8>(c, buf + i, 0);
}

// Bytes 0 to 2 of the battle slots are this group, and 3 to 5 the next one.
void WINCMN_GetZeneiNum_body(EeCtx* c, const WinLayout&) { ret(c, slots_used(c, GlbBattleSlot.at(0), 3)); }
void WINCMN_GetKoeiNum_body(EeCtx* c, const WinLayout&) { ret(c, slots_used(c, GlbBattleSlot.at(3), 3)); }
void WINCMN_GetTekiNum_body(EeCtx* c, const WinLayout&) {
    u32 k = 0;
    // Enemy slots hold 16-bit numbers, so here empty is 0xFFFF.
    for (u32 e = 0; e < 5; e++) k += GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(e)) != 0xFFFF;
    ret(c, k);
}

void WINCMN_DelTexture_body(EeCtx* c, const WinLayout& L) {
    u32 self = L.at(c, L.del_texture), table = L.at(c, L.tex_table);
    for (u32 i = 0; i < WIN_TEXTURE_ROWS; i++) {
        s32 slot = ld<s32>(c, table + 4 * i);
        if (slot == -1) continue;
        call(c, self, addr_of::B3D_DelTexture, slot);
        // Marks the row as released, so that a second call skips it and does not delete the slot
        // twice.
        st<s32>(c, table + 4 * i, -1);
    }
    u32 beside = L.at(c, L.tex_beside);
    for (u32 i = 0; i < WIN_TEX_BESIDE_BYTES; i++) st<u8>(c, beside + i, 0xFF);
}

void WINCMN_GetTechnicSortList_body(EeCtx* c, const WinLayout& L) {
    u32 list = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    // Covers zero and negative counts too; the sort takes an inclusive last index, hence n - 1.
    if (n < 2) return;
    call(c, L.at(c, L.technic_sort), L.at(c, L.technic_qsort), list, 0, sub32(n, 1));
}

void WINCMN_GetBstSortList_body(EeCtx* c, const WinLayout& L) {
    u32 list = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    if (n < 2) return;
    call(c, L.at(c, L.bst_sort), L.at(c, L.bst_qsort), list, 0, sub32(n, 1));
    // One pass orders equal-key neighbours by number.
    for (s32 k = 0; k + 1 < n; k++) {
        u16 a = element(c, list, k), b = element(c, list, k + 1);
        // The keys are equal, so the swap cannot disturb the key order: 9, 7 with one key becomes
        // 7, 9.
        if (key(c, true, b) == key(c, true, a) && b < a) swap(c, list, k, k + 1);
    }
}

// The part row decides the key: this one sorts by number, the next by the charge attack's key
// byte.
void WINCMN_TechnicQSort_body(EeCtx* c, const WinLayout& L) { quicksort(c, L, L.technic_qsort, L.technic_part); }
void WINCMN_BstQSort_body(EeCtx* c, const WinLayout& L) { quicksort(c, L, L.bst_qsort, L.bst_part); }
void WINCMN_TechnicQSortPart_body(EeCtx* c, const WinLayout&) {
    ret(c, partition(c, arg(c, 0), arg<s32>(c, 1), arg<s32>(c, 2), false));
}
void WINCMN_BstQSortPart_body(EeCtx* c, const WinLayout&) {
    ret(c, partition(c, arg(c, 0), arg<s32>(c, 1), arg<s32>(c, 2), true));
}
