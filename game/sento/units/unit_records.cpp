// The battle unit numbers and the walk from a number to the records that
// hold the unit: a party unit's member, pilot and Vrek records, an enemy
// unit's slot, enemy pilot and enemy Vrek records.
#include "game/main/core/glb_data.h"
#include "game/sento/sento_records.h"
#include "game/sento/units/unit_access.h"

// (unit): 1 party side, 2 enemy side, -1 no unit (unit_access.h).
void TekiMikataHantei_body(EeCtx* c, const SentoLayout&) { unit_access::teki_mikata_hantei(c); }

// (unit, words): the member, pilot and Vrek records' addresses into the
// three words; 0, or -1 (words unchanged) for a number that is no party unit.
void RpgNaibu_GetMikataData_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.RpgNaibu_GetMikataData);
    u8 n = arg<u8>(c, 0);
    u32 out = arg<u32>(c, 1);
    if (sento_call(c, self, L, L.TekiMikataHantei, (u32)n) != 1) return ret(c, -1);
    u32 m = GlbBattleSlot.get(c, n);
    u32 ch = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
    st<u32>(c, out, GlbPartyMemberRec::at(m));
    st<u32>(c, out + 4, GlbPilotRec::at(ch));
    st<u32>(c, out + 8, GlbVrekRec::at(ch));
    ret(c, 0);
}

// (unit, words): the enemy slot, enemy pilot and enemy Vrek records'
// addresses into the three words; 0, or -1 (words unchanged) for a number
// that is no enemy unit.
void RpgNaibu_GetTekiData_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.RpgNaibu_GetTekiData);
    u8 n = arg<u8>(c, 0);
    u32 out = arg<u32>(c, 1);
    if (sento_call(c, self, L, L.TekiMikataHantei, (u32)n) != 2) return ret(c, -1);
    u32 slot = GlbEnemySlotRec::at(n - SENTO_ENEMY0);
    u32 kind = GlbEnemyKindRec::at(GlbEnemySlotRec::enemyNo.get(c, slot));
    st<u32>(c, out, slot);
    st<u32>(c, out + 4, GlbEnemyPilotRec::at(GlbEnemyKindRec::pilotNo.get(c, kind)));
    st<u32>(c, out + 8, GlbEnemyVrekRec::at(GlbEnemyKindRec::vrekNo.get(c, kind)));
    ret(c, 0);
}

// (character): the first member record holding the character, -1 when
// none does. The member records are searched, not the battle slots, so a
// member placed in no slot is found; 255 finds the first free record.
void GetPartyMemberIdx_body(EeCtx* c, const SentoLayout&) {
    u16 ch = arg<u16>(c, 0);
    for (u32 i = 0; i < GlbPartyMemberRec::COUNT; i++)
        if (GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(i)) == ch) return ret(c, (s32)i);
    ret(c, -1);
}

// (character): the first occupied battle slot whose member is the
// character, 255 when none is.
void ComonNaibu_GetTairetsuNo_body(EeCtx* c, const SentoLayout&) {
    u16 ch = arg<u16>(c, 0);
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 m = GlbBattleSlot.get(c, s);
        if (m == 0xFF) continue;
        u8 who = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
        if (who != 0xFF && who == ch) return ret(c, (s32)s);
    }
    ret(c, 255);
}

SENTO_UNIT_REGISTER(unit_records, "the battle unit records", unit_records_funcs);
