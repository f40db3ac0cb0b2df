// Party members joining and leaving.
#include "game/sento/units/unit_funcs.h"

void ComonNaibu_AddPartyMember_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_AddPartyMember");
}

void ComonNaibu_DelPartyMember_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_DelPartyMember");
}

void ComonNaibu_DelPartyMemberSobi_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_DelPartyMemberSobi");
}

void ComonNaibu_DelPartyMemberVrek_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_DelPartyMemberVrek");
}

void ComonNaibu_DelPartyMemberStock_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_DelPartyMemberStock");
}

void ComonNaibu_GetTairetsuIdx_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetTairetsuIdx");
}

SENTO_UNIT_REGISTER(party_members, "party members joining and leaving", party_members_funcs);
