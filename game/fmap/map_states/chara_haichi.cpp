// Whether a character is placed on a map at the current point of the story:
// the NPC placement asks for the characters its table marks conditional.
// Characters 8..50 follow the map rule the image's rule table names for
// them, which may leave the decision to the party rule; every other
// character follows the party rule alone.
#include "game/fmap/map_states/map_state_steps.h"

namespace {
constexpr u32 VAR_PROGRESS = 6;
constexpr s32 FIRST_RULED = 8, LAST_RULED = 50;
// Only characters whose character byte is 10 or less can join the party.
constexpr s32 LAST_MEMBER_BYTE = 10;
// On this map at this point of the story nobody conditional is present.
constexpr s32 EMPTY_MAP = 199, EMPTY_PROGRESS = 301;

// a..b, both ends included, as an unsigned difference: a negative progress
// is never inside.
bool in(s32 p, s32 a, s32 b) { return (u32)sub32(p, a) <= (u32)(b - a); }

// 1 or 0 where the map rule decides, -1 where the party rule does.
s32 map_rule(u32 rule, s32 m, s32 p) {
    switch (rule) {
    case 1:
        if (m == 63) return in(p, 35, 74) || in(p, 92, 141) ? 1 : 0;
        break;
    case 2:
        if (m == 89 && in(p, 85, 141)) return 1;
        break;
    case 3:
        if (m == 156 && (in(p, 136, 194) || in(p, 104, 105))) return 1;
        break;
    case 4:
        if (m == 86 && p <= 275) return 1;
        break;
    case 5:
        if (m == 86 && p <= 141) return 1;
        break;
    case 6:
        if (m == 90 && p <= 274) return 1;
        break;
    case 7:
        if (m == 143 && p <= 134) return 1;
        break;
    case 8:
        if (m == 200 && !in(p, 297, 301)) return 1;
        if (m == 197 && in(p, 298, 301)) return 1;
        break;
    case 9:
    case 10:
        if (m == (rule == 9 ? 212 : 228) && !in(p, 299, 301)) return 1;
        if (m == 197 && in(p, 299, 301)) return 1;
        break;
    default:
        break;
    }
    return -1;
}

// Whether character byte `b` stands in one of the six party member records.
// The byte is compared as the signed value it is, so character 0 (byte -1)
// never matches an empty record's 0xFF.
s32 party_rule(EeCtx* c, s32 b) {
    if (b > LAST_MEMBER_BYTE) return 0;
    for (u32 i = 0; i < GlbPartyMemberRec::COUNT; i++)
        if ((s32)GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(i)) == b) return 1;
    return 0;
}

void CharaHaichiCheck_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CharaHaichiCheck);
    s32 ch = arg<s32>(c, 0), m = arg<s32>(c, 1);
    s32 p = call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_PROGRESS);
    if (m == EMPTY_MAP && p == EMPTY_PROGRESS) return ret(c, 0);
    if (ch >= FIRST_RULED && ch <= LAST_RULED) {
        s32 r = map_rule(ld<u8>(c, L.at(c, L.CharaHaichiRuleTbl) + (u32)(ch - FIRST_RULED)), m, p);
        if (r >= 0) return ret(c, r);
    }
    ret(c, party_rule(c, sub32(ch, 1)));
}

template <const MapStateLayout& L>
constexpr LayoutFunc chara_haichi_funcs[] = {
    {&L.CharaHaichiCheck, SIZE_UNKNOWN, layout_entry<L, CharaHaichiCheck_body>},
};
}  // namespace

MAP_STATE_REGISTER(chara_haichi, "the character placement check", chara_haichi_funcs);
