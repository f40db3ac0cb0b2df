// The item use in the sub-menu: what happens when an item is decided in the
// list or its target in a selection window, the item's use and the one
// piece it takes from the stock, the field-use request of items whose
// effect happens on the map, and the help line of an item.
#include "game/sub/menu/field_use.h"
#include "game/sub/menu/menu_funcs.h"

using namespace field_use;

namespace {

constexpr u16 NONE16 = 0xFFFF;
constexpr u8 WHOLE_PARTY = 0xFF;
constexpr u8 CLASS_USABLE = 0, CLASS_EQUIPMENT = 1;
constexpr s32 HELP_USABLE = 113, HELP_EQUIPMENT = 205, HELP_PART = 412, HELP_LATER_PART = 329;
constexpr u8 FIRST_LATER_PART_KIND = 6;
constexpr s16 SUB_LIST = 0, SUB_MEMBER = 1, SUB_TOWN = 2;
constexpr s16 EXIT_ITEM = 1, EXIT_ITEM_TOWN = 2;

}  // namespace

// (work, item): the item decided in the list is used at once when it has
// no target (and the menu leaves for its effect on the map), or the
// character or town selection window opens for it.
void SBMF_ItemDecide_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SBMF_ItemDecide);
    u32 work = arg<u32>(c, 0);
    u16 item = (u16)arg<u32>(c, 1);
    Use u = use_kind(c, self, L, L.SBMF_GetItemFieldUseKind, item);
    if (u.answer == NO_TARGET) {
        sub_call(c, self, L, L.SBMF_ItemUseExec, (u32)item, 0u);
        request(c, L, work, FLAG_ITEM, item, NONE16, u, -1, EXIT_ITEM, SUB_LIST);
        return;
    }
    if (u.answer == ON_MEMBER) {
        u8 slot = (u8)SBMF_SubMainWork::member.get(c, work);
        sub_call(c, self, L, L.SUBGAMEN_SelectCharaWinOpen, 0, (u32)slot, (u32)item);
        sub_call(c, self, L, L.SUBGAMEN_SelectItemWinSuspendOFF);
        sub_call(c, self, L, L.SUBGAMEN_SelectItemWinDispOff);
        SBMF_SubMainWork::sub_state.set(c, work, SUB_MEMBER);
    } else if (u.answer == ON_TOWN) {
        sub_call(c, self, L, L.SUBGAMEN_SelectTownWinOpen);
        SBMF_SubMainWork::sub_state.set(c, work, SUB_TOWN);
    } else {
        return;
    }
    sub_call(c, self, L, L.SUBGAMEN_SelectItemWinSuspendON);
    SBMF_SubMainWork::item.set(c, work, (s16)item);
}

// (work, u32* slot): uses the held item on the chosen slot.
void SBMF_ItemUseOnChara_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SBMF_ItemUseOnChara);
    u32 work = arg<u32>(c, 0), slot = arg<u32>(c, 1);
    sub_call(c, self, L, L.SBMF_ItemUseExec, (u32)(u16)SBMF_SubMainWork::item.get(c, work), slot);
}

// (work, town): a town item is used with the chosen town and the menu
// leaves for the map; any other held item is ignored.
void SBMF_ItemUseOnTown_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SBMF_ItemUseOnTown);
    u32 work = arg<u32>(c, 0), town = arg<u32>(c, 1);
    u16 item = (u16)SBMF_SubMainWork::item.get(c, work);
    Use u = use_kind(c, self, L, L.SBMF_GetItemFieldUseKind, item);
    if (u.answer != ON_TOWN) return;
    sub_call(c, self, L, L.SBMF_ItemUseExec, (u32)item, 0u);
    request(c, L, work, FLAG_ITEM, item, (u16)town, u, -1, EXIT_ITEM_TOWN, SUB_LIST);
}

// (item, u32* kind, u32* msg): 0 the item is used on a party member, 1 with
// a town, 2 with no target (its effect happens on the map); the request
// kind and message number by the item rows of the field-use table.
void SBMF_GetItemFieldUseKind_body(EeCtx* c, const SubMenuLayout& L) {
    u16 item = arg<u16>(c, 0);
    u32 kind = arg<u32>(c, 1), msg = arg<u32>(c, 2);
    ret(c, lookup(c, L.at(c, L.SBMF_FieldUseTbl), ITEM_ROWS, item, kind, msg));
}

// (item, u32* slot or 0): with a target, the item's effect on that slot
// (the whole party for the party scopes); then one piece of it off the
// stock, and the item list rebuilt for the new count.
void SBMF_ItemUseExec_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SBMF_ItemUseExec);
    u16 item = arg<u16>(c, 0);
    u32 slot = arg<u32>(c, 1);
    // An item number without a record has no effect to apply.
    if (slot && item < GlbItemRec::COUNT) {
        u8 scope = GlbUseItemRec::targetKind.get(c, GlbUseItemRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))));
        u8 target = whole_party(scope) ? WHOLE_PARTY : (u8)ld<u32>(c, slot);
        sub_call(c, self, L, L.Naibu_ItemUse, (u32)item, (u32)target);
    }
    call(c, self, L.call_target(c, L.Naibu_ItemZogen_jal), (u32)item, -1);
    sub_call(c, self, L, L.SUBGAMEN_SelectItemWinRefreshForUse);
}

// (item): the help message of an item by its class: usable items 113 on,
// equipment pieces 205 on, parts 412 on (part kinds 6 and above 329 on),
// each plus the item's index; -1 for no item.
void SBMF_GetItemHelpMsg_body(EeCtx* c, const SubMenuLayout&) {
    u16 n = arg<u16>(c, 0);
    // 0xFFFF is no item; no other number past the item table has a record.
    if (n >= GlbItemRec::COUNT) return ret(c, -1);
    u32 item = GlbItemRec::at(n);
    s32 idx = GlbItemRec::index.get(c, item);
    u8 cls = GlbItemRec::itemClass.get(c, item);
    if (cls == CLASS_USABLE) return ret(c, HELP_USABLE + idx);
    if (cls == CLASS_EQUIPMENT) return ret(c, HELP_EQUIPMENT + idx);
    u8 kind = GlbPartsRec::kind.get(c, GlbPartsRec::at((u32)idx));
    ret(c, (kind < FIRST_LATER_PART_KIND ? HELP_PART : HELP_LATER_PART) + idx);
}

SUBMENU_REGISTER(item_use, "the item use in the sub-menu", item_use_funcs);
