// The hangar's automatic parts set-up: the unit lets go of the pieces that
// hang on its parts, its nine changeable slots are emptied and refilled
// with the best spare parts of the inventory; and the count of a part's
// copies installed on the party's and the stocked units.
#include "game/fmap/map_states/menu_hangar_steps.h"

namespace {
using namespace hangar;

constexpr u32 PART_CLASS = 2;
constexpr u32 BASE_KINDS = 5;      // kinds 1-5 go to the outer slots
constexpr u32 INTERNAL_SLOTS = 4;  // slots 0-3 take the internal parts
constexpr u32 SLOTS = 9;
constexpr s32 NO_SCORE = (s32)0x80000000;
constexpr s32 CHARGE_WEIGHT = 50;
constexpr u32 NO_SLOT = 0xFF;

s32 five_value_sum(EeCtx* c, u32 p) {
    return (s32)GlbPartsRec::hp.get(c, p) + GlbPartsRec::melee.get(c, p) + GlbPartsRec::shooting.get(c, p) +
           GlbPartsRec::armour.get(c, p) + GlbPartsRec::speed.get(c, p);
}

u32 parts_rec(EeCtx* c, u32 item) { return GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))); }

u32 count_words(EeCtx* c, u32 words, u32 item) {
    u32 n = 0;
    for (u32 k = 0; k < PART_WORDS; k++) n += ld<u16>(c, words + 2 * k) == item;
    return n;
}

void MNMF_CountPartsInUse_body(EeCtx* c, const MapStateLayout&) {
    u32 item = arg(c, 0) & 0xFFFF;
    u32 count = 0;
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u32 member = GlbBattleSlot.get(c, s);
        if (member == 0xFF) continue;
        u32 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member));
        if (chara != 0xFF) count += count_words(c, GlbVrekRec::parts.at(GlbVrekRec::at(chara)), item);
    }
    for (u32 r = 0; r < GlbStockVrekRec::COUNT; r++) {
        u32 rec = GlbStockVrekRec::at(r);
        if (GlbStockVrekRec::parts.get(c, rec) != NO_ITEM) count += count_words(c, GlbStockVrekRec::parts.at(rec), item);
    }
    ret(c, count);
}

// The slot a kind's label gives, when the set-up is entered there on its
// own: the label's case is the slot it sets.
template <u32 Slot>
void MNMF_AutoSetParts_slot_body(EeCtx* c, const MapStateLayout&) {
    ret(c, Slot);
}

struct Best {
    s32 score = NO_SCORE;
    u32 item = NO_ITEM;
    u32 slot = 0;
    s32 price = 0;
};

void MNMF_AutoSetParts_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_AutoSetParts);
    u32 w = arg(c, 0);
    s32 u = W::unit.get(c, w);
    auto henko = [&](u32 slot, u32 item, u32 force) {
        return call<s32>(c, self, L.at(c, L.MNMF_PartsHenko), w, (u32)u, slot, item, 0u, 0u, force, 0u);
    };
    auto spare = [&](u32 item) {
        s32 installed = call<s32>(c, self, L.at(c, L.MNMF_CountPartsInUse), item);
        return installed < (s32)(s8)GlbInventoryNum.get(c, item);
    };

    // The pieces hanging on the character's parts go first, last entry
    // first. A character outside the party has no battle slot to name, and
    // its pieces stay where they are.
    if (u >= 0) {
        for (s32 e = GlbEquipEntry::COUNT - 1; e >= 0; e--) {
            u32 item = GlbEquipEntry::item.get(c, equip_entry((u32)u, (u32)e));
            if (!counted_piece(c, item)) continue;
            s32 slot = call<s32>(c, self, L.at(c, L.MNMF_GetCharaSlot), (u32)u);
            if (slot < 0) continue;
            call(c, self, L.call_target(c, L.MNMF_AutoSetParts_SobiRelease_jal), (u32)slot & NO_SLOT, (u32)e);
        }
    }
    for (s32 slot = SLOTS - 1; slot >= 0; slot--) henko((u32)slot, NO_ITEM, 1);

    // Kinds 1-5: the highest sum of the five values, the dearer part on a
    // tie, the first met on a tie of both; only a spare copy counts.
    Best best[BASE_KINDS + 1];
    const Off* labels[] = {&L.MNMF_AutoSetParts_280, &L.MNMF_AutoSetParts_288, &L.MNMF_AutoSetParts_290,
                           &L.MNMF_AutoSetParts_298, &L.MNMF_AutoSetParts_2a0};
    const u32 slot_of[] = {8, 6, 7, 4, 5};
    u32 table = L.at(c, L.MNMF_AutoSetParts_table);
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        u32 item = GlbInventoryItem.get(c, i);
        if (item == NO_ITEM || GlbItemRec::itemClass.get(c, GlbItemRec::at(item)) != PART_CLASS) continue;
        u32 p = parts_rec(c, item);
        u32 k = GlbPartsRec::kind.get(c, p);
        if (k < 1 || k > BASE_KINDS) continue;
        s32 score = five_value_sum(c, p);
        s32 price = GlbItemRec::price.get(c, GlbItemRec::at(item));
        Best& b = best[k];
        if (score < b.score || (score == b.score && b.price >= price)) continue;
        if (!spare(item)) continue;
        u32 to = jump_word(c, table, k - 1);
        u32 slot = NO_SLOT;
        for (u32 j = 0; j < BASE_KINDS; j++)
            if (to == L.label(c, *labels[j])) slot = slot_of[j];
        if (slot == NO_SLOT) return jump(c, to);
        b = {score, item, slot, price};
    }
    for (u32 k = 1; k <= BASE_KINDS; k++)
        if (best[k].item != NO_ITEM) henko(best[k].slot, best[k].item, 0);

    // The internal slots one after the other, each with the best part the
    // checks let in; a copy used in one slot is no longer spare for the
    // next. Every better candidate goes in, so the last one in is the best.
    for (u32 slot = 0; slot < INTERNAL_SLOTS; slot++) {
        s32 top = NO_SCORE;
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            u32 item = GlbInventoryItem.get(c, i);
            if (item == NO_ITEM || GlbItemRec::itemClass.get(c, GlbItemRec::at(item)) != PART_CLASS) continue;
            u32 p = parts_rec(c, item);
            if (GlbPartsRec::kind.get(c, p) <= BASE_KINDS || !spare(item)) continue;
            s32 score = five_value_sum(c, p) + CHARGE_WEIGHT * (s8)GlbPartsRec::charge.get(c, p);
            if (score <= top) continue;
            if (call<s32>(c, self, L.at(c, L.MNMF_PartsHenkoChk), (u32)u, slot, item, 0u) != -1) continue;
            if (henko(slot, item, 0) == -1) top = score;
        }
    }
    call(c, self, L.call_target(c, L.hangar_VREKDispWindow_Refresh_jal));
}

template <const MapStateLayout& L>
constexpr LayoutFunc menu_auto_parts_funcs[] = {
    {&L.MNMF_AutoSetParts, 1240, layout_entry<L, MNMF_AutoSetParts_body>},
    {&L.MNMF_AutoSetParts_280, 0, layout_entry<L, MNMF_AutoSetParts_slot_body<8>>},
    {&L.MNMF_AutoSetParts_288, 0, layout_entry<L, MNMF_AutoSetParts_slot_body<6>>},
    {&L.MNMF_AutoSetParts_290, 0, layout_entry<L, MNMF_AutoSetParts_slot_body<7>>},
    {&L.MNMF_AutoSetParts_298, 0, layout_entry<L, MNMF_AutoSetParts_slot_body<4>>},
    {&L.MNMF_AutoSetParts_2a0, 0, layout_entry<L, MNMF_AutoSetParts_slot_body<5>>},
    {&L.MNMF_CountPartsInUse, 436, layout_entry<L, MNMF_CountPartsInUse_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_auto_parts, "the automatic parts set-up", menu_auto_parts_funcs);
