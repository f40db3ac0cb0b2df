// Special abilities: the test of one ability of a unit's Vrek, and the
// abilities a party Vrek's parts give.
#include "game/sento/units/unit_in_place.h"

using namespace unit_access;

namespace {
constexpr u32 PARTS = 10;
constexpr u16 NO_PART = 0xFFFF;
constexpr u32 ABILITY_1 = 0x2, ABILITY_9 = 0x200;
}  // namespace

// (unit, ability): 1 when the Vrek has it, else 0 (unit_in_place.h).
void Naibu_GetVrekTokushu_body(EeCtx* c, const SentoLayout& L) { sento_vrek_ability(c, L); }

// (unit, out): for a party unit, the abilities its Vrek's parts give into
// the u32 at out (an empty part entry gives none). Abilities 1 and 9 then
// also take off the member's Vrek ailment 0 and pilot ailments 4 and 5. An
// enemy or no unit writes nothing.
void ComonNaibu_GetVrekTokushu_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_GetVrekTokushu), n = arg<u8>(c, 0);
    u32 out = arg<u32>(c, 1);
    if (side(c, self, L, n) != SIDE_PARTY) return;
    u32 v = vrek(c, n);
    u16 parts[PARTS];
    for (u32 i = 0; i < PARTS; i++) parts[i] = GlbVrekRec::parts.get(c, v, i);
    st<u32>(c, out, 0);
    for (u32 i = 0; i < PARTS; i++) {
        if (parts[i] == NO_PART) continue;
        u32 idx = GlbItemRec::index.get(c, GlbItemRec::at(parts[i]));
        st<u32>(c, out, ld<u32>(c, out) | GlbPartsRec::abilities.get(c, GlbPartsRec::at(idx)));
    }
    u32 got = ld<u32>(c, out), m = member(c, n);
    if (got & ABILITY_1) GlbPartyMemberRec::vrekJyotai.set(c, m, GlbPartyMemberRec::vrekJyotai.get(c, m) & 0xFFFFFFFEu);
    if (got & ABILITY_9) GlbPartyMemberRec::charJyotai.set(c, m, GlbPartyMemberRec::charJyotai.get(c, m) & 0xFFCF);
}

SENTO_UNIT_REGISTER(abilities, "special abilities", abilities_funcs);
