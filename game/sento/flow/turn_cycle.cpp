// The turn cycle of the battle main task: the turn start with the enemies'
// first command choice and the party's input preparation (the three start
// kinds change only the first turn), the events at the turn start, the
// turn calculation, the wait for the last command menu, the event before
// the presentation, the presentation itself, the event after the turn and
// the turn upkeep (ailment counters, charge gauges, escort healing and
// cures, enemy regeneration, the turn number).
#include "game/sento/flow/main_task.h"

namespace {
using W = SentoMainWork;
using R = SentoCommandRec;

constexpr u8 ST_INPUT = 5, ST_FIRST_STRIKE = 6, ST_ENEMY_FIRST = 7, ST_TURN_START = 8, ST_EVENT_BEFORE_INPUT = 9,
             ST_EVENT_NO_INPUT = 10, ST_EVENT = 11, ST_CALC = 12, ST_MENU_WAIT = 13, ST_EVENT_BEFORE_SHOW = 14,
             ST_SHOW = 17, ST_EVALUATE = 18, ST_EVENT_AFTER = 21, ST_UPKEEP = 22;
constexpr u8 KIND_PARTY_FIRST = 0, KIND_NORMAL = 1, KIND_ENEMY_FIRST = 2;
constexpr s32 EVENT_ENDED = 4;
constexpr u32 EVENT_AFTER_TURN = 2, EVENT_BEFORE_SHOW = 4, EVENT_TURN_START = 6;
constexpr s32 PLAY_COMMAND_CAMERA = 2, PLAY_TURN = 3;
constexpr s32 PLAY_IDLE = 0, PLAY_STOPPED = 4, PLAY_OVER = 6;
constexpr u32 VREK_DOWN = 6, FRONT = 3, ORDER = 4, PARTS = 10;
constexpr u16 NO_ENEMY = 0xFFFF;
constexpr s16 TURN_MAX = 0x7FFF;

// The special-ability bits of a party Vrek that the upkeep reads.
constexpr u32 ESCORT_CHARGE_UP = 0x01000000, FRONT_CHARGE_UP = 0x02000000, ESCORT_VREK_CURE = 0x00400000,
              ESCORT_PILOT_CURE = 0x00800000;
// The Vrek ailments an escort's cure clears directly, beside its code 20.
constexpr u32 ESCORT_CLEARED = 0x100 | 0x400 | 0x1000 | 0x4000 | 0x10000 | 0x40000;
constexpr u32 VREK_CURE_CODE = 20, PILOT_CURE_ALL = 10;
// The part abilities that heal an escort each turn: 5, 10 and 20 percent.
constexpr u32 HEAL_5 = 0x80000, HEAL_10 = 0x100000, HEAL_20 = 0x200000;
// An enemy unit's regeneration bits.
constexpr u32 REGEN_CHARGE_3 = 0x80, REGEN_CHARGE_PLUS_2 = 0x100, REGEN_CHARGE_PLUS_3 = 0x200, REGEN_HP_100 = 0x400,
              REGEN_HP_300 = 0x800, REGEN_HP_500 = 0x1000;

struct Turn {
    EeCtx* c;
    const SentoFlowLayout& L;
    u32 self;

    // The work record, read again after each call (work areas move when the
    // task list compacts).
    u32 work() const { return sflow_main_work(c, L); }
    template <class... A>
    s32 run(const Off& row, A... args) const {
        return sflow_call(c, self, L, row, args...);
    }
    u8 state() const { return W::state.get(c, work()); }
    void to(u8 s) const { W::state.set(c, work(), s); }
    u32 command(u32 unit) const { return R::at(L.at(c, L.commands), unit); }
    u8 start_kind() const { return GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR); }
    bool first_turn() const { return W::turn.get(c, work()) == 0; }
    bool standing(u32 unit) const { return run(L.Naibu_VrekJyotaiChk, unit, VREK_DOWN) == 0; }
    // The battle event n, run once this frame; true once it has ended.
    bool event(u32 n) const { return run(L.Sento_EventExec, work(), n) == EVENT_ENDED; }
    // The special-ability word of the Vrek of the member in party slot s.
    u32 vrek_abilities(u32 s) const { return GlbVrekRec::abilities.get(c, GlbVrekRec::at(GlbSlotChara(c, s))); }
    u32 member(u32 s) const { return GlbPartyMemberRec::at(GlbBattleSlot.get(c, s)); }

    void count_front() const {
        u8 n = 0;
        for (u32 u = 0; u < FRONT; u++)
            if (standing(u)) n++;
        W::front_alive.set(c, work(), n);
    }
    // Escorts never act: their records are cleared every turn.
    void clear_escorts() const {
        for (u32 u = FRONT; u < SENTO_PARTY; u++) sento_clear_command(c, command(u));
    }
    void enemy_logic() const { run(L.BLGF_BattleLogic, command(SENTO_ENEMY0), L.at(c, L.enemy_ai)); }

    bool turn_start();
    bool first_strike();
    bool enemy_first();
    bool turn_event(u8 s);
    bool calc();
    bool menu_wait();
    bool event_before_show();
    bool show();
    bool event_after();
    bool upkeep();
    void upkeep_front(bool enemy_first_turn);
    void upkeep_escorts();
    void upkeep_enemies();
};

// State 8: a normal turn.
bool Turn::turn_start() {
    run(L.MakeTekiHenkanIdxTbl);
    enemy_logic();
    count_front();
    clear_escorts();
    sflow_input_prepare(c, L, self, ST_TURN_START);
    to(ST_EVENT);
    return false;
}

// State 6: the first turn of a party first strike; the enemies have no
// commands. The input preparation picks the next state (9 or 12).
bool Turn::first_strike() {
    run(L.MakeTekiHenkanIdxTbl);
    count_front();
    clear_escorts();
    sflow_input_prepare(c, L, self, ST_FIRST_STRIKE);
    return false;
}

// State 7: the first turn of an enemy first strike; the party has no input.
bool Turn::enemy_first() {
    run(L.MakeTekiHenkanIdxTbl);
    enemy_logic();
    run(L.SEM_PlaySentoEnshutsu, PLAY_COMMAND_CAMERA);
    to(ST_EVENT_NO_INPUT);
    return false;
}

// States 9, 10 and 11: the turn-start event, then the input or the
// calculation.
bool Turn::turn_event(u8 s) {
    if (!event(EVENT_TURN_START)) return false;
    if (s == ST_EVENT_BEFORE_INPUT) {
        run(L.SNTTEKIW_Open);
        to(ST_INPUT);
    } else if (s == ST_EVENT_NO_INPUT) {
        to(ST_CALC);
    } else {
        u8 next = W::after_event.get(c, work());
        if (next == ST_INPUT) run(L.SNTTEKIW_Open);
        to(next);
    }
    return false;
}

// State 12: confusion, the enemies' second pass (not in the first turn of a
// first strike), the calculation and its playback data; state 13 follows in
// the same frame.
bool Turn::calc() {
    u32 table = command(0);
    run(L.SK_ConfusionCheck, table);
    if (start_kind() == KIND_NORMAL || !first_turn()) run(L.BLGF_BattleLogic2, table);
    run(L.SK_SentoKeisanMain, table);
    run(L.SEM_LoadTurnKodo1Data);
    to(ST_MENU_WAIT);
    run(L.SEM_StopSentoEnshutsu);
    return true;
}

// State 13: the command menu of the last unit entered closes. An input
// index outside the list names no unit.
bool Turn::menu_wait() {
    u32 w = work();
    s8 i = W::input_index.get(c, w);
    u8 unit = i >= 0 && (u32)i < ORDER ? W::input_order.get(c, w, (u32)i) : SENTO_NO_UNIT;
    if (unit != SENTO_NO_UNIT && run(L.SNTCMD_IsEnd, (u32)unit) == 0) return false;
    run(L.SNTZENEIW_SetActive, -1);
    to(ST_EVENT_BEFORE_SHOW);
    return false;
}

// State 14: once no playback runs, the event before the presentation, then
// the turn's presentation.
bool Turn::event_before_show() {
    if (run(L.SEM_GetSentoEnshutsuPlayStat) != PLAY_IDLE) return false;
    if (!event(EVENT_BEFORE_SHOW)) return false;
    run(L.SEM_PlaySentoEnshutsu, PLAY_TURN);
    to(ST_SHOW);
    return false;
}

// State 17: the presentation plays; a stopped playback is resumed.
bool Turn::show() {
    s32 play = run(L.SEM_GetSentoEnshutsuPlayStat);
    if (play == PLAY_IDLE || play == PLAY_OVER) to(ST_EVALUATE);
    else if (play == PLAY_STOPPED) run(L.SEM_RestartPlaySentoEnshutsu);
    return false;
}

// State 21: the event after the turn.
bool Turn::event_after() {
    if (event(EVENT_AFTER_TURN)) to(ST_UPKEEP);
    return false;
}

void Turn::upkeep_front(bool enemy_first_turn) {
    for (u32 s = 0; s < FRONT; s++) {
        if (!standing(s)) continue;
        if (!enemy_first_turn) {
            s32 gain = (vrek_abilities(s) & FRONT_CHARGE_UP) ? 3 : 2;
            s32 gauge = run(L.SentoNaibu_ChargeZogen, s, gain);
            run(L.SNTZENEIW_ChangeCharge, s, gauge);
        } else {
            run(L.SNTZENEIW_ChangeCharge, s, (s32)GlbPartyMemberRec::charge.get(c, member(s)));
        }
        run(L.SNTZENEIW_ChangeHP, s, run(L.Naibu_GetNowHp, s));
        run(L.SNTZENEIW_ChangeTP, s, run(L.Naibu_GetNowTp, s));
        run(L.SNTSTW_UpdateStatus, s);
        run(L.SNTZENEIW_UpdateStatus, s);
        preempt(c);
    }
}

void Turn::upkeep_escorts() {
    for (u32 s = FRONT; s < SENTO_PARTY; s++) {
        if (!standing(s)) continue;
        s32 gain = (vrek_abilities(s) & ESCORT_CHARGE_UP) ? 2 : 1;
        run(L.SNTKOEIW_ChangeCharge, s, run(L.SentoNaibu_ChargeZogen, s, gain));
        s32 percent = 0;
        for (u32 n = 0; n < PARTS; n++) {
            u32 bits = (u32)run(L.Sento_GetTokushu, s, n);
            if (bits & HEAL_5) percent += 5;
            if (bits & HEAL_10) percent += 10;
            if (bits & HEAL_20) percent += 20;
        }
        s32 max = run(L.Naibu_GetMaxHp, s);
        run(L.Naibu_HpZogen, s, div_q(c, mul32(max, percent), 100));
        if (vrek_abilities(s) & ESCORT_VREK_CURE) {
            run(L.Naibu_SetVrekJyotaiKaijyo, s, VREK_CURE_CODE);
            u32 m = member(s);
            GlbPartyMemberRec::vrekJyotai.set(c, m, GlbPartyMemberRec::vrekJyotai.get(c, m) & ~ESCORT_CLEARED);
        }
        if (vrek_abilities(s) & ESCORT_PILOT_CURE) run(L.Naibu_SetCharJyotaiKaijyo, s, PILOT_CURE_ALL);
        preempt(c);
    }
}

void Turn::upkeep_enemies() {
    for (u32 i = 0; i < SENTO_ENEMIES; i++) {
        u32 unit = SENTO_ENEMY0 + i;
        if (!standing(unit)) continue;
        // A slot without a valid enemy number has no record to regenerate from.
        u16 number = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(i));
        u32 bits = 0;
        if (number != NO_ENEMY && number < GlbEnemyKindRec::COUNT) {
            u16 vrek = GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(number));
            bits = GlbEnemyVrekRec::unitWord.get(c, GlbEnemyVrekRec::at(vrek));
        }
        s32 gain = (bits & REGEN_CHARGE_3) ? 3 : 2;
        if (bits & REGEN_CHARGE_PLUS_2) gain += 2;
        if (bits & REGEN_CHARGE_PLUS_3) gain += 3;
        run(L.SentoNaibu_ChargeZogen, unit, gain);
        s32 heal = (bits & REGEN_HP_500) ? 500 : (bits & REGEN_HP_300) ? 300 : (bits & REGEN_HP_100) ? 100 : 0;
        s32 before = run(L.Naibu_GetNowHp, unit);
        s32 after = run(L.Naibu_HpZogen, unit, heal);
        run(L.SES_SetTurnRecoverHP, unit, sub32(after, before));
        preempt(c);
    }
}

// State 22: the upkeep between two turns, all in one frame.
bool Turn::upkeep() {
    run(L.SentoNaibu_JyotaiJikko);
    bool first = first_turn();
    bool enemy_first_turn = first && start_kind() == KIND_ENEMY_FIRST;
    bool party_first_turn = first && start_kind() == KIND_PARTY_FIRST;
    upkeep_front(enemy_first_turn);
    if (!enemy_first_turn) upkeep_escorts();
    if (!party_first_turn) upkeep_enemies();
    u32 w = work();
    s16 turn = W::turn.get(c, w);
    W::turn.set(c, w, turn == TURN_MAX ? (s16)1 : (s16)(turn + 1));
    run(L.SNTANALYSEW_SetEnemyInfo);
    to(ST_TURN_START);
    return false;
}
}  // namespace

bool sflow_turn_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work, u8 state) {
    (void)work;  // each step reads the work record afresh through the task pointer
    Turn t{c, L, self};
    switch (state) {
    case ST_FIRST_STRIKE: return t.first_strike();
    case ST_ENEMY_FIRST: return t.enemy_first();
    case ST_TURN_START: return t.turn_start();
    case ST_EVENT_BEFORE_INPUT:
    case ST_EVENT_NO_INPUT:
    case ST_EVENT: return t.turn_event(state);
    case ST_CALC: return t.calc();
    case ST_MENU_WAIT: return t.menu_wait();
    case ST_EVENT_BEFORE_SHOW: return t.event_before_show();
    case ST_SHOW: return t.show();
    case ST_EVENT_AFTER: return t.event_after();
    case ST_UPKEEP: return t.upkeep();
    default: return false;
    }
}
