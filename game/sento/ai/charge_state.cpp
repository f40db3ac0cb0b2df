// The charge state test: whether a state-giving charge attack of the
// acting enemy would give a unit of its side a state that the unit neither
// has nor is already being given this pass.
#include "game/sento/ai/ai_access.h"
#include "game/sento/ai/ai_funcs.h"

namespace {

// A row of the charge-grant table.
struct ChargeGrantRow {
    static constexpr Field<s32> kind{0};  // the charge attack's effect kind; -1 ends the table
    static constexpr Field<u32> bits{4};  // the states it gives
    static constexpr u32 SIZE = 8;
};

// Only the charge attacks of this list give states.
constexpr u32 GRANT_LIST = 6;

// The effect kind of the first item with that id in E's charge lists, when
// the first list holding it is the state-giving one; -1 otherwise.
s32 grant_kind(EeCtx* c, u32 e, u16 id) {
    for (u32 g = 0; g < BlgfLogicData::CHARGE_LISTS; g++) {
        u32 list = BlgfLogicData::charges(e, g);
        s32 n = (s32)BlgfChargeList::held(c, list);
        for (s32 k = 0; k < n; k++) {
            u32 item = BlgfChargeList::item(list, (u32)k);
            if (BlgfChargeItem::id.get(c, item) != id) continue;
            return g == GRANT_LIST ? BlgfChargeItem::effectKind.get(c, item) : -1;
        }
    }
    return -1;
}

// Whether entry i can be given the states B: it has none of them and none
// is on its way to it.
bool open_to(EeCtx* c, u32 entry, u32 bits) {
    return (BlgfLogicData::aimed.get(c, entry) & bits) == 0 && (BlgfLogicData::vrekBits.get(c, entry) & bits) == 0;
}

}  // namespace

// (E, charge-attack id, target code, s32 *index or 0) -> the state bits the
// attack would give, or 0. The index receives -1 first and, with a result,
// the entry the bits are for. Codes 6-10 name an entry, 12 the whole enemy
// side (the first entry open to the states); a code that names no entry of
// this pass (a player unit, both sides, an entry past the count) gives 0.
void BLGF_QueryChargeGrantState_body(EeCtx* c, const SentoLayout& L) {
    u32 e = arg(c, 0), index = arg(c, 3);
    u16 id = arg<u16>(c, 1);
    s32 code = arg<s32>(c, 2);
    if (code == BLGF_NO_TARGET) return ret(c, 0);
    s32 target = code - BLGF_ENEMY0;
    if (index) st<s32>(c, index, -1);
    s32 kind = grant_kind(c, e, id);
    if (kind < 0) return ret(c, 0);
    u32 row = L.at(c, L.ChargeGrantStateTable);
    for (;; row += ChargeGrantRow::SIZE) {
        s32 key = ChargeGrantRow::kind.get(c, row);
        if (key == -1) return ret(c, 0);
        if (key == kind) break;
    }
    u32 bits = ChargeGrantRow::bits.get(c, row);
    u32 w = blgf::work(c, L);
    s32 count = (s32)blgf::entry_count(c, w);
    s32 found = -1;
    if (code == BLGF_ALL_ENEMIES) {
        for (s32 i = 0; i < count && found < 0; i++)
            if (open_to(c, BlgfWork::entry(w, (u32)i), bits)) found = i;
    } else if (target >= 0 && target < count && open_to(c, BlgfWork::entry(w, (u32)target), bits)) {
        found = target;
    }
    if (found < 0 || bits == 0) return ret(c, 0);
    if (index) st<s32>(c, index, found);
    ret(c, (s32)bits);
}

SENTO_AI_REGISTER(charge_state, "the charge state test", charge_state_funcs);
