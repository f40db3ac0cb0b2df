// The battle turn routines: the first-strike draw, the item counts shown to
// the front-line units during command input, the won items and their
// count list, and the battle events the main task runs.
#include "game/dll_main_calls.h"
#include "game/sento/flow/flow_funcs.h"

namespace {
constexpr u32 FRONT_UNITS = 3;
constexpr u8 EMPTY_SLOT = 0xFF;
constexpr u16 NONE = 0xFFFF;
constexpr u32 WON_ITEMS = 3, MAX_CANDIDATES = 4, MAX_COUNTED = 2;
constexpr u32 SURE_DROP = 200;
constexpr u16 PACK_FIRST = 944, PACK_LAST = 982, PACK_SHIFT = 51, PACK_COUNT = 5;
constexpr s32 MAX_HELD = 99;

struct Candidate {
    u16 item;
    u32 rate;
};

// The top 24 bits of a draw scaled to 0 .. n-1.
u32 scaled(u32 draw, u32 n) { return ((draw >> 8) * n) >> 24; }
}  // namespace

// 0 the party strikes first, 1 a normal start, 2 the enemies strike first:
// the ratio of the two sides' average speeds, capped at 5, sets the chance.
void Sento_SenteHantei_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 self = L.at(c, L.Sento_SenteHantei);
    s32 sum = 0, n = 0;
    for (u32 slot = 0; slot < SENTO_PARTY; slot++) {
        if (GlbBattleSlot.get(c, slot) == EMPTY_SLOT) continue;
        sum = add32(sum, sflow_call(c, self, L, L.SentoNaibu_GetHayasa, slot));
        n++;
    }
    s32 party = div_trap(c, self, sum, n);
    sum = 0, n = 0;
    for (u32 i = 0; i < SENTO_ENEMIES; i++) {
        if (GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, i) == NONE) continue;
        sum = add32(sum, sflow_call(c, self, L, L.SentoNaibu_GetHayasa, SENTO_ENEMY0 + i));
        n++;
    }
    s32 enemy = div_trap(c, self, sum, n);
    float p = fpu_cvt_s(party), e = fpu_cvt_s(enemy);
    bool party_fast = p >= e;
    // A zero average on the slower side divides to the largest float.
    float ratio = party_fast ? fpu_div(p, e) : fpu_div(e, p);
    if (dp_widen(ratio) > 5.0) ratio = 5.0f;
    s32 t = fpu_cvt_w(fpu_sub(fpu_mul(10.0f, ratio), party_fast ? 9.0f : 5.0f));
    s32 r = (s32)scaled(call<u32>(c, self, addr_of::RND_Godo0), 100);
    if (r > t) return ret(c, 1);
    ret(c, party_fast ? 0 : 2);
}

// (work, unit): the remaining-item table of front-line unit 1 or 2 takes
// off the items the units before it in this turn's input order have
// chosen, each step from the table of the unit that chose.
void Sento_SetItemNokoriKosu_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 work = arg(c, 0);
    s8 unit = arg<s8>(c, 1);
    if (unit != 1 && unit != 2) return;
    s32 p = SentoMainWork::input_index.get(c, work);
    u32 tables = L.at(c, L.item_left), commands = L.at(c, L.commands);
    u32 mine = tables + GLB_ITEMS * (u32)unit;
    for (s32 back = unit; back >= 1; back--) {
        s32 pos = p - back;
        if (pos < 0) continue;
        u8 q = SentoMainWork::input_order.get(c, work, (u32)pos);
        // The list holds front-line units only; anything else has no table.
        if (q >= FRONT_UNITS) continue;
        u32 rec = SentoCommandRec::at(commands, q);
        if (SentoCommandRec::kind.get(c, rec) != CMD_ITEM) continue;
        u16 item = SentoCommandRec::id.get(c, rec);
        if (item >= GLB_ITEMS) continue;
        st<u8>(c, mine + item, (u8)(ld<u8>(c, tables + GLB_ITEMS * q + item) - 1));
    }
}

// (defeated-enemy entries, won-item list): up to three items drawn from the
// drops of at most two beaten enemy kinds. The draws come in a fixed order,
// which the rest of the battle's random sequence depends on.
void Sento_GetKakutokuItem_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 beaten = arg(c, 0), won = arg(c, 1);
    u32 self = L.at(c, L.Sento_GetKakutokuItem);
    Candidate cand[MAX_CANDIDATES];
    u32 n = 0, counted = 0;
    s32 last = -1;  // no slot examined yet
    auto add = [&](u16 item, u32 rate) {
        if (rate >= 1 && rate <= SURE_DROP) cand[n++] = {item, rate};
        return n == MAX_CANDIDATES;
    };
    for (u32 i = 0; i < SENTO_ENEMIES; i++) {
        u16 number = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(i));
        if (number == NONE || (s32)number == last) continue;
        last = number;
        bool found = false;
        for (u32 j = 0; j < SENTO_ENEMIES && !found; j++) found = ld<s16>(c, beaten + 2 * j) == (s16)number;
        if (!found) continue;
        u32 kind = GlbEnemyKindRec::at(number);
        if (add(GlbEnemyKindRec::dropA.get(c, kind), GlbEnemyKindRec::dropRateA.get(c, kind))) break;
        if (add(GlbEnemyKindRec::dropB.get(c, kind), GlbEnemyKindRec::dropRateB.get(c, kind))) break;
        if (++counted == MAX_COUNTED) break;
    }
    // Highest rate first; equal rates keep their order.
    for (u32 i = 1; i < n; i++)
        for (u32 j = i; j > 0 && cand[j].rate > cand[j - 1].rate; j--) std::swap(cand[j], cand[j - 1]);

    u32 got = 0;
    for (u32 i = 0; i < n && got < WON_ITEMS; i++) {
        u32 r = cand[i].rate;
        bool win = r == SURE_DROP;
        if (!win) {
            u32 mode;
            if (r > 100) {
                mode = (call<u32>(c, self, addr_of::RND_Godo0) >> 31) ? 2 : 0;
            } else {
                mode = scaled(call<u32>(c, self, addr_of::RND_Godo0), 3);
                if (call<u32>(c, self, addr_of::RND_Godo0) >> 31) mode = (mode + 1) % 3;
            }
            u32 h = r / 2, o = r & 1;
            u32 lo = mode == 0 ? 200 - r : mode == 1 ? 101 - h : 0;
            u32 hi = mode == 0 ? 200 : mode == 1 ? 100 + h + o : r;
            u32 d = scaled(call<u32>(c, self, addr_of::RND_Godo0), 200);
            win = d >= lo && d <= hi;
        }
        if (win) st<u16>(c, won + 2 * got++, cand[i].item);
    }
    for (; got < WON_ITEMS; got++) st<u16>(c, won + 2 * got, NONE);
}

// (won-item list, won-count list): counts for the won items, packs of an
// item counting 5 of it, equal items merged, no gap left, and no count that
// would take the party past 99 of an item.
void Sento_SetKakutokuItemKosu_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 items = arg(c, 0), counts = arg(c, 1);
    u32 self = L.at(c, L.Sento_SetKakutokuItemKosu);
    auto item = [&](u32 i) { return ld<u16>(c, items + 2 * i); };
    auto count = [&](u32 i) { return ld<u16>(c, counts + 2 * i); };
    auto set = [&](u32 i, u16 it, u16 n) {
        st<u16>(c, items + 2 * i, it);
        st<u16>(c, counts + 2 * i, n);
    };
    u32 n = 0;
    for (; n < WON_ITEMS && item(n) != NONE; n++) {
        u16 it = item(n);
        if (it >= PACK_FIRST && it <= PACK_LAST) set(n, (u16)(it - PACK_SHIFT), PACK_COUNT);
        else set(n, it, 1);
    }
    if (n == 0) return;
    auto merge = [&](u32 into, u32 from) {
        if (item(into) != item(from)) return;
        set(into, item(into), (u16)(count(into) + count(from)));
        set(from, NONE, 0);
    };
    if (n == 2) merge(0, 1);
    if (n == 3) {
        merge(0, 1);
        merge(0, 2);
        if (item(1) != NONE) merge(1, 2);
    }
    if (item(1) == NONE && item(2) != NONE) {
        set(1, item(2), count(2));
        set(2, NONE, 0);
    }
    for (u32 i = 0; i < WON_ITEMS; i++) {
        if (i > 0 && item(i) == NONE) continue;
        s32 held = sflow_call<s8>(c, self, L, L.Naibu_GetItemKosu, (u32)item(i));
        if ((s32)count(i) + held > MAX_HELD) st<u16>(c, counts + 2 * i, (u16)(MAX_HELD - held));
    }
}

// (work, event): starts the event on the first call (1), then steps the
// event driver once per call: 4 on the call the event ends in, else 0.
void Sento_EventExec_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 work = arg(c, 0);
    u8 event = arg<u8>(c, 1);
    u32 self = L.at(c, L.Sento_EventExec);
    if (SentoMainWork::event_on.get(c, work) == 0) {
        call(c, self, dll_main_calls.EVTHI_StartEvent, L.at(c, L.event_data), (u32)event);
        SentoMainWork::event_on.set(c, work, 1);
        return ret(c, 1);
    }
    if (call<s32>(c, self, dll_main_calls.EVTHI_EventMain) != 1) return ret(c, 0);
    SentoMainWork::event_on.set(c, work, 0);
    ret(c, 4);
}

SFLOW_REGISTER(turn_routines, "the battle turn routines", turn_routines_funcs);
