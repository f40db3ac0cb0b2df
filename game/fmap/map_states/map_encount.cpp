// What takes the walking player out of walking: a pending event, an event
// at the player's position, a random encounter or the notice request; the
// battle set-up record an encounter fills for the battle image, the routines
// that write where the player goes next or comes back to after a battle,
// and the screen switch a battle opens with.
#include "game/fmap/map_states/map_state_steps.h"

namespace {
using W = CMMF_MainWork;
using F = CMMF_Flag;
using Loc = CMMF_LocationRec;
using BS = GlbBattleSetup;
using namespace map_state_steps;

constexpr s16 STATE_EXIT = 1, STATE_EVENT = 7, STATE_ITEM_BOX = 9;
constexpr u8 EVENT_AREA_EXIT = 0x01, EVENT_RUN = 0x0E;
constexpr s16 REASON_BATTLE = 0;
// FMAP_EncountChk: a team drawn for the read-ahead; any other non-zero
// answer is a battle now.
constexpr s32 ENCOUNT_DRAWN = 1;
constexpr u32 SAKI_WALK_JOBS = 0xDF80;
constexpr u8 BATTLE_RANDOM = 0xFF;
constexpr u8 NOTICE_REQUEST = 0x80;
// The event variable a battle returns to: the map number.
constexpr u32 VAR_RETURN_MAP = 19;
constexpr u32 LOC_WORDS = 6;
// Enemy kinds the kind table covers, and the pilot number of the special
// enemy whose switch effect wins over every kind.
constexpr u32 SW_KINDS = 16, SW_SPECIAL_PILOT = 0xC0, SW_SPECIAL = 8;

void CMMF_WalkEventChk_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_WalkEventChk);
    u32 w = arg(c, 0);
    if (W::flags.get(c, w) & F::EVENT_PENDING) {
        go_state(c, w, STATE_EVENT);
        return ret(c, 1);
    }

    u32 ev = w + W::event_rec;
    if (call<s32>(c, self, L.at(c, L.FMAP_IventChk), ev) == 1) {
        u8 kind = CMMF_EventRec::kind.get(c, ev);
        if (kind & EVENT_AREA_EXIT) {
            call(c, self, L.at(c, L.CMMF_SetNextLocation), ev);
            s16 to = Loc::kind.get(c, ev + CMMF_EventRec::location);
            if ((s32)to == (s32)map_kind(c, L)) {
                flags_or(c, w, F::EXIT_SAME_KIND);
            } else {
                W::exit_reason.set(c, w, to == 0 ? 1 : to == 1 ? 2 : 3);
                flags_or(c, w, F::EXIT_OTHER_KIND);
            }
            go_state(c, w, STATE_EVENT);
            return ret(c, 1);
        }
        if (kind & EVENT_RUN) {
            W::saki_hold.set(c, w, 1);
            go_state(c, w, STATE_EVENT);
            return ret(c, 1);
        }
        // A record with only bits 4-7 names nothing to run: no event, so
        // that walking goes on instead of stopping without a new state.
    }

    u32 enc = w + W::encount;
    s32 r = call<s32>(c, self, L.at(c, L.FMAP_EncountChk), enc);
    if (r != 0) {
        if (fading(c, self)) return ret(c, 0);
        call(c, self, L.at(c, L.CMMF_SetBattleSetup), enc);
        if (r == ENCOUNT_DRAWN) {
            // Re-aim the read-ahead at the drawn team's stage; the player
            // walks on.
            call(c, self, L.at(c, L.CMMF_BtlSakiyomiStop));
            W::saki_bgNo.set(c, w, (s16)BS::stage.get(c, BS::ADDR));
            W::saki_final.set(c, w, 0);
            W::saki_flags.set(c, w, W::saki_flags.get(c, w) | SAKI_WALK_JOBS);
            call(c, self, L.at(c, L.CMMF_BtlSakiyomiStart), w + W::saki_req);
            return ret(c, 0);
        }
        go_state(c, w, STATE_EXIT);
        W::exit_reason.set(c, w, REASON_BATTLE);
        return ret(c, 1);
    }

    u8 notice = GlbMapFlags.get(c);
    if (notice & NOTICE_REQUEST) {
        GlbMapFlags.set(c, (u8)(notice & ~NOTICE_REQUEST));
        go_state(c, w, STATE_ITEM_BOX);
        return ret(c, 1);
    }
    ret(c, 0);
}

void CMMF_SetBattleSetup_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SetBattleSetup);
    u32 e = arg(c, 0);
    BS::kind.set(c, BS::ADDR, BATTLE_RANDOM);
    BS::stage.set(c, BS::ADDR, CMMF_EncountRec::stage.get(c, e));
    BS::escapeLock.set(c, BS::ADDR, 0);
    for (u32 k = 0; k < BS::ENEMIES; k++) BS::enemyNo.set(c, BS::ADDR, k, CMMF_EncountRec::enemy_no.get(c, e, k));
    call(c, self, L.at(c, L.CMMF_SetReturnLocation));
    call(c, self, dll_main_calls.EvtSetHensu, VAR_RETURN_MAP, (u32)GlbMapNo.get(c));
}

// The six position and direction words of the location block.
void put_location_words(EeCtx* c, u32 from) {
    for (u32 k = 0; k < LOC_WORDS; k++) st<u32>(c, GlbMapPos.at(k), ld<u32>(c, from + 4 * k));
}

// Where a battle returns to: the player's place as the field engine keeps
// it, entered by position (no entrance).
void CMMF_SetReturnLocation_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SetReturnLocation);
    GuestFrame f(c, Loc::SIZE);
    u32 b = f.addr(0);
    call(c, self, L.at(c, L.FMAP_ChengGet), b);
    st<u32>(c, L.at(c, L.CMMF_PrevMapNo), GlbMapNo.get(c));
    GlbMapNo.set(c, Loc::map_no.get(c, b));
    GlbMapEntryNo.set(c, 0xFFFF);
    put_location_words(c, b + Loc::pos);
}

void CMMF_KeepReturnLocation_body(EeCtx* c, const MapStateLayout& L) {
    call(c, L.at(c, L.CMMF_KeepReturnLocation), L.at(c, L.CMMF_SetReturnLocation));
}

// Where the player goes next: the destination of a pending event record.
void CMMF_SetNextLocation_body(EeCtx* c, const MapStateLayout& L) {
    u32 loc = arg(c, 0) + CMMF_EventRec::location;
    st<u32>(c, L.at(c, L.CMMF_PrevMapNo), GlbMapNo.get(c));
    GlbMapNo.set(c, Loc::map_no.get(c, loc));
    s16 entrance = Loc::entrance.get(c, loc);
    GlbMapEntranceNo.set(c, entrance);
    GlbMapEntryNo.set(c, (u16)entrance);
    put_location_words(c, loc + Loc::pos);
}

// The screen switch of the battle GlbBattleSetup names: the entry its
// enemies' kinds select by priority, or the special enemy's.
void CMMF_GetSwEffectInfo_body(EeCtx* c, const MapStateLayout& L) {
    u32 kinds = 0;
    bool special = false;
    u32 table = L.at(c, L.CMMF_SwEffectKindTable);
    for (u32 k = 0; k < BS::ENEMIES; k++) {
        u16 n = BS::enemyNo.get(c, BS::ADDR, k);
        if (n == 0xFFFF) continue;
        u32 rec = GlbEnemyKindRec::at(n);
        if (GlbEnemyKindRec::pilotNo.get(c, rec) == SW_SPECIAL_PILOT) special = true;
        u16 kind = GlbEnemyKindRec::kind.get(c, rec);
        if (kind < SW_KINDS) kinds |= ld<u8>(c, table + kind);
    }
    static constexpr struct {
        u32 flag, index;
    } PRIORITY[] = {{0x40, 6}, {0x20, 5}, {0x80, 7}, {0x10, 4}, {0x08, 3}, {0x04, 2}, {0x02, 1}};
    u32 index = 0;
    for (const auto& p : PRIORITY)
        if (kinds & p.flag) {
            index = p.index;
            break;
        }
    if (special) index = SW_SPECIAL;
    ret(c, L.at(c, L.CMMF_SwEffectInfoTable) + 4 * index);
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_encount_funcs[] = {
    {&L.CMMF_WalkEventChk, SIZE_UNKNOWN, layout_entry<L, CMMF_WalkEventChk_body>},
    {&L.CMMF_SetBattleSetup, SIZE_UNKNOWN, layout_entry<L, CMMF_SetBattleSetup_body>},
    {&L.CMMF_SetReturnLocation, SIZE_UNKNOWN, layout_entry<L, CMMF_SetReturnLocation_body>},
    {&L.CMMF_KeepReturnLocation, SIZE_UNKNOWN, layout_entry<L, CMMF_KeepReturnLocation_body>},
    {&L.CMMF_SetNextLocation, SIZE_UNKNOWN, layout_entry<L, CMMF_SetNextLocation_body>},
    {&L.cmmf_get_sw_effect_info, SIZE_UNKNOWN, layout_entry<L, CMMF_GetSwEffectInfo_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_encount, "the encounter and battle start", map_encount_funcs);
