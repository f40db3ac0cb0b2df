// The party member fill: the party assembled in the test menu becomes the
// member records a test battle reads, every member at full TP and HP.
#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"

// Slot i, while no slot before it is empty, gives member i character i
// (in the test mode a used slot i holds i); the first empty slot ends the
// fill.
void STST_InitPartyMember_body(EeCtx* c, const StestLayout& L) {
    (void)L;
    using M = GlbPartyMemberRec;
    for (u32 i = 0; i < GLB_SLOTS; i++) {
        if (GlbBattleSlot.get(c, i) == 0xFF) return;
        u32 m = M::at(i), v = GlbVrekRec::at(i);
        M::chara.set(c, m, (u8)i);
        M::charge.set(c, m, (s8)GlbVrekRec::charge.get(c, v));
        M::tp.set(c, m, GlbPilotRec::maxTp.get(c, GlbPilotRec::at(i)));
        M::hp.set(c, m, GlbVrekRec::maxHp.get(c, v));
    }
}

STEST_REGISTER(party_fill, "the party member fill", party_fill_funcs);
