// The built-in equipment from parts: after the parts page or the piece page
// has written a unit, its entries 0-5 get the equipment that comes with the
// parts it carries now (the body part's kind-5 item, the slot-4 and arm
// parts' items as kinds 4 and 3), the knuckle its arm part calls for, and
// lose their first kind-0 entry when the arm part carries none. Entries
// 6-11 are never touched. A part number that names no part record brings
// nothing.
#include <iterator>

#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"

namespace {

using V = GlbVrekRec;
using E = GlbEquipEntry;

constexpr u16 FREE = 0xFFFF;
constexpr u16 KNUCKLE_FIRST = 608, KNUCKLE_LAST = 617, KNUCKLE_DEFAULT = 609;
constexpr u32 ARM_NO_KNUCKLE = 0x40000000;
constexpr u32 KNUCKLE_ARM_FIRST = 87, KNUCKLE_ARMS = 40;
constexpr u16 CASE_ITEMS[10] = {608, 609, 610, 611, 612, 613, 614, 615, 616, 617};

// What a part slot brings: the part's item and flag word; none for an empty
// slot or a number past the item or part tables.
struct PartFacts {
    u16 item = FREE;
    u32 flags = 0;
};
PartFacts part_facts(EeCtx* c, u16 p) {
    if (p == FREE) return {};
    u32 it = glb_record_at<GlbItemRec>(p, "test mode part item");
    if (!it) return {};
    u32 rec = glb_record_at<GlbPartsRec>(GlbItemRec::index.get(c, it), "test mode part");
    if (!rec) return {};
    return {GlbPartsRec::equipItem.get(c, rec), GlbPartsRec::abilities.get(c, rec)};
}

u16 kind_of(EeCtx* c, u32 list, u32 e) { return E::pos.get(c, E::at(list, e)); }
u16 item_of(EeCtx* c, u32 list, u32 e) { return E::item.get(c, E::at(list, e)); }
void set_entry(EeCtx* c, u32 list, u32 e, u16 kind, u16 item) {
    E::pos.set(c, E::at(list, e), kind);
    E::item.set(c, E::at(list, e), item);
}

// The first free entry becomes {kind, w}, unless an entry of that kind comes
// first (`once`).
void add_entry(EeCtx* c, u32 list, u16 kind, u16 w, bool once) {
    for (u32 e = 0; e < E::COUNT; e++) {
        u16 k = kind_of(c, list, e);
        if (once && k == kind) return;
        if (k == FREE) return set_entry(c, list, e, kind, w);
    }
}

// The knuckle: the first kind-0 entry takes v (under the family rule only
// when it holds a knuckle already), or the first free entry met before it
// becomes {0, v}.
void set_knuckle(EeCtx* c, u32 list, u16 v, bool family) {
    for (u32 e = 0; e < E::COUNT; e++) {
        u16 k = kind_of(c, list, e);
        if (k == 0) {
            u16 held = item_of(c, list, e);
            if (!family || (held >= KNUCKLE_FIRST && held <= KNUCKLE_LAST)) E::item.set(c, E::at(list, e), v);
            return;
        }
        if (k == FREE) return set_entry(c, list, e, 0, v);
    }
}

}  // namespace

// (c): rebuilds character c's built-in equipment entries from its parts.
void STST_SetUnitExSobi_body(EeCtx* c, const StestLayout& L) {
    u32 chara = arg(c, 0);
    u32 unit = glb_record_at<V>(chara, "test mode unit");
    if (!unit) return;
    u32 list = unit + V::equip;
    PartFacts body = part_facts(c, V::parts.get(c, unit, 0));
    u16 arm_no = V::parts.get(c, unit, 3);
    PartFacts arm = part_facts(c, arm_no);
    PartFacts slot4 = part_facts(c, V::parts.get(c, unit, 4));

    if (body.item != FREE) add_entry(c, list, 5, body.item, false);
    if (slot4.item != FREE) add_entry(c, list, 4, slot4.item, true);
    if (arm.item != KNUCKLE_FIRST && arm.item != FREE) add_entry(c, list, 3, arm.item, true);

    // The knuckle: arm parts 87-126 through the switch's 40 words, every
    // other part the default.
    u16 v = KNUCKLE_DEFAULT;
    u32 n = (u32)arm_no - KNUCKLE_ARM_FIRST;
    if (n < KNUCKLE_ARMS) {
        u32 to = jump_word(c, L.at(c, L.StstKnuckleTable), n);
        u32 k = 0;
        while (k < std::size(CASE_ITEMS) && to != L.label(c, L.StstKnuckleCase[k])) k++;
        if (k == std::size(CASE_ITEMS)) return jump(c, to);
        v = CASE_ITEMS[k];
    }
    set_knuckle(c, list, v, v == KNUCKLE_FIRST || v == KNUCKLE_DEFAULT);

    // An arm part that carries no knuckle: the first kind-0 entry goes, the
    // ones after it move up.
    if (arm.flags & ARM_NO_KNUCKLE) {
        for (u32 e = 0; e < E::COUNT; e++) {
            if (kind_of(c, list, e) != 0) continue;
            for (u32 j = e; j + 1 < E::COUNT; j++) set_entry(c, list, j, kind_of(c, list, j + 1), item_of(c, list, j + 1));
            set_entry(c, list, E::COUNT - 1, FREE, FREE);
            break;
        }
    }
}

STEST_REGISTER(ex_sobi, "the built-in equipment from parts", ex_sobi_funcs);
