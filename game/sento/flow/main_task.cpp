// The battle start and the battle main task: SentoMain_Init prepares the
// units, the windows, the presentation and the event messages and registers
// Sento_MainTask; the task runs the handler of its state once a frame. The
// opening states 0-3 are here, the command input, the turn cycle and the
// end of the battle in their own files.
#include "game/dll_main_calls.h"
#include "game/sento/flow/flow_funcs.h"
#include "game/sento/flow/main_task.h"

namespace {
using W = SentoMainWork;

constexpr u16 EVENT_DATA_FILE = 17282, MESSAGE_FILE = 25469;
constexpr u32 READ_KIND_DATA = 4;
constexpr s32 READ_BUSY = -1, READ_ERROR = -2, READ_READY = 1;
constexpr u16 NO_ENEMY = 0xFFFF;
constexpr u8 KIND_PARTY_FIRST = 0, KIND_ENEMY_FIRST = 2, KIND_UNDECIDED = 255;
constexpr s32 MSG_PARTY_FIRST = 99, MSG_ENEMY_FIRST = 100;
constexpr s8 OPENING_MESSAGE_FRAMES = 45;
constexpr u32 OPENING_PRIORITY = 128;
constexpr u32 TASK_PRIORITY = 255;
constexpr u8 EVENT_OPENING = 0;
constexpr s32 EVENT_ENDED = 4;
constexpr s32 PLAY_OPENING = 1;
constexpr s32 MAX_CHARGE_DEFAULT = 10;

u32 command_rec(EeCtx* c, const SentoFlowLayout& L, u32 unit) {
    return SentoCommandRec::at(L.at(c, L.commands), unit);
}

// State 0: once the presentation data is in, the read of the battle event
// data is queued and an undecided start kind is drawn.
void load_wait(EeCtx* c, const SentoFlowLayout& L, u32 self) {
    if (sflow_call(c, self, L, L.SEM_CheckEndLoadSentoData) == 0) return;
    s32 req = call<s32>(c, self, addr_of::_DISC_RegistReadFile, EVENT_DATA_FILE, READ_KIND_DATA, L.at(c, L.event_data));
    if (req == READ_BUSY) return;  // every read request busy: again next frame
    if (req < 0) rt_fatal(c, "the battle event data (disc file %u) cannot be read: the read answered %d", EVENT_DATA_FILE, req);
    W::read_req.set(c, sflow_main_work(c, L), (s8)req);
    if (GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR) == KIND_UNDECIDED) {
        s32 kind = sflow_call(c, self, L, L.Sento_SenteHantei);
        GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, (u8)kind);
    }
    W::state.set(c, sflow_main_work(c, L), SFLOW_OPENING);
}

// State 1: the battle windows open and the opening presentation starts; a
// first strike of either side is announced for 45 frames.
void opening(EeCtx* c, const SentoFlowLayout& L, u32 self) {
    call(c, self, addr_of::SWEF_SwEffectTrigger);
    sflow_call(c, self, L, L.SNTZENEIW_Open);
    sflow_call(c, self, L, L.SNTKOEIW_Open);
    sflow_call(c, self, L, L.SEM_StartSentoEnshutsu);
    sflow_call(c, self, L, L.SNTSTW_Open);
    sflow_call(c, self, L, L.SEM_PlaySentoEnshutsu, PLAY_OPENING);
    u8 kind = GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR);
    s8 timer = -1;
    if (kind == KIND_PARTY_FIRST || kind == KIND_ENEMY_FIRST) {
        sflow_call(c, self, L, L.INFOW_Open, kind == KIND_PARTY_FIRST ? MSG_PARTY_FIRST : MSG_ENEMY_FIRST, 0);
        timer = OPENING_MESSAGE_FRAMES;
    }
    u32 work = sflow_main_work(c, L);
    W::timer.set(c, work, timer);
    W::state.set(c, work, SFLOW_OPENING_WAIT);
}

// State 2: the first-strike message runs out, then the opening waits for the
// presentation, the event data and the message window, in that order.
void opening_wait(EeCtx* c, const SentoFlowLayout& L, u32 self) {
    u32 work = sflow_main_work(c, L);
    s8 timer = W::timer.get(c, work);
    if (timer > 0) {
        W::timer.set(c, work, (s8)(timer - 1));
        return;
    }
    if (timer == 0) {
        sflow_call(c, self, L, L.INFOW_Close);
        W::timer.set(c, sflow_main_work(c, L), -1);
    }
    if (sflow_call(c, self, L, L.SEM_GetSentoEnshutsuPlayStat) != 0) return;
    // A ready read releases its request: once it has answered ready it is
    // not asked again.
    s8 req = W::read_req.get(c, sflow_main_work(c, L));
    if (req >= 0) {
        s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)req);
        if (r == READ_ERROR) rt_fatal(c, "the battle event data (disc file %u) could not be read", EVENT_DATA_FILE);
        if (r != READ_READY) return;
        W::read_req.set(c, sflow_main_work(c, L), -1);
    }
    if (sflow_callw(c, self, L, L.EVMF_IsUseMsg_jal) == 0) return;
    sflow_callw(c, self, L, L.EVMF_SetPriority_jal, OPENING_PRIORITY);
    work = sflow_main_work(c, L);
    W::timer.set(c, work, 0);
    W::state.set(c, work, SFLOW_OPENING_EVENT);
}

// State 3: the opening event, then the first turn by the start kind.
void opening_event(EeCtx* c, const SentoFlowLayout& L, u32 self) {
    if (sflow_call(c, self, L, L.Sento_EventExec, sflow_main_work(c, L), EVENT_OPENING) != EVENT_ENDED) return;
    u32 work = sflow_main_work(c, L);
    switch (GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR)) {
    case KIND_PARTY_FIRST:
        // The enemies do nothing in the party's first strike.
        for (u32 u = SENTO_ENEMY0; u < SentoCommandRec::COUNT; u++) sento_clear_command(c, command_rec(c, L, u));
        for (u32 i = 0; i < 6; i++) st<u8>(c, L.at(c, L.enemy_ai) + i, 0xFF);
        W::input_step.set(c, work, 0);
        W::state.set(c, work, SFLOW_FIRST_STRIKE_TURN);
        break;
    case KIND_ENEMY_FIRST:
        for (u32 u = 0; u < SENTO_ENEMY0; u++) sento_clear_command(c, command_rec(c, L, u));
        W::state.set(c, work, SFLOW_ENEMY_FIRST_TURN);
        break;
    default:  // 1, and any kind the map should not have left: a normal start
        W::state.set(c, work, SFLOW_TURN_START);
        break;
    }
}

// The handler of a state; true when the task runs the (new) state's handler
// again in this frame. States without a handler do nothing.
bool run_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u8 state) {
    u32 work = sflow_main_work(c, L);
    switch (state) {
    case SFLOW_LOAD_WAIT: load_wait(c, L, self); return false;
    case SFLOW_OPENING: opening(c, L, self); return false;
    case SFLOW_OPENING_WAIT: opening_wait(c, L, self); return false;
    case SFLOW_OPENING_EVENT: opening_event(c, L, self); return false;
    case SFLOW_INPUT: return sflow_input_state(c, L, self, work);
    case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 17: case 21: case 22:
        return sflow_turn_state(c, L, self, work, state);
    case 18: case 19: case 20: case 24: case 25: case 26: case 27: case 28: case 30: case 31: case 32: case 33:
    case 34: case 35: case 39: case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48:
    case SFLOW_FINISHED:
        return sflow_end_state(c, L, self, work, state);
    default: return false;
    }
}
}  // namespace

void SentoMain_Init_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 self = L.at(c, L.SentoMain_Init);
    using E = GlbEnemySlotRec;
    using K = GlbEnemyKindRec;
    sflow_call(c, self, L, L.SentoNaibu_Init);

    // The enemies at full HP and TP with their starting charge.
    for (u32 i = 0; i < GlbBattleSetup::ENEMIES; i++) {
        u32 slot = E::at(i);
        u16 n = GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, i);
        if (n == NO_ENEMY) {
            E::enemyNo.set(c, slot, NO_ENEMY);
            continue;
        }
        E::enemyNo.set(c, slot, n);
        u32 vrek = GlbEnemyVrekRec::at(K::vrekNo.get(c, K::at(n)));
        E::hp.set(c, slot, (s32)GlbEnemyVrekRec::maxHp.get(c, vrek));
        E::tp.set(c, slot, (s16)GlbEnemyPilotRec::maxTp.get(c, GlbEnemyPilotRec::at(K::pilotNo.get(c, K::at(n)))));
        s8 charge = GlbEnemyVrekRec::startCharge.get(c, vrek);
        if (charge > MAX_CHARGE_DEFAULT)
            sflow_call(c, self, L, L.SentoNaibu_SetMaxCharge, SENTO_ENEMY0 + i, (s32)charge);
        E::charge.set(c, slot, charge);
        E::charJyotai.set(c, slot, 0);
        E::vrekJyotai.set(c, slot, 0);
    }
    // The party's charge gauges from their units' starting charge.
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 m = GlbBattleSlot.get(c, s);
        if (m == 0xFF) continue;
        u32 member = GlbPartyMemberRec::at(m);
        u8 chara = GlbPartyMemberRec::chara.get(c, member);
        GlbPartyMemberRec::charge.set(c, member, (s8)GlbVrekRec::charge.get(c, GlbVrekRec::at(chara)));
    }

    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.Sento_MainTask), W::SIZE, TASK_PRIORITY);
    st<u32>(c, L.at(c, L.sento_main_task), task);
    u32 work = sflow_main_work(c, L);
    W::state.set(c, work, SFLOW_LOAD_WAIT);
    W::turn.set(c, work, 0);
    W::front_alive.set(c, work, 0);
    W::enemy_alive.set(c, work, 0);
    W::outcome.set(c, work, 0);
    W::won_exp.set(c, work, 0);
    W::won_money.set(c, work, 0);
    W::timer.set(c, work, 0);
    for (u32 i = 0; i < 3; i++) {
        W::won_item.set(c, work, i, 0xFFFF);
        W::won_count.set(c, work, i, 0xFFFF);
    }
    for (u32 i = 0; i < GlbBattleSetup::ENEMIES; i++) {
        W::beaten.set(c, work, i, 0xFFFF);
        W::reserved.set(c, work, i, 0xFFFF);
    }

    u8 feature = 0;
    for (u32 i = 0; i < GlbBattleSetup::ENEMIES; i++) {
        u16 n = GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, i);
        if (n == NO_ENEMY) continue;
        feature |= GlbEnemyVrekRec::motionFlags.get(c, GlbEnemyVrekRec::at(K::vrekNo.get(c, K::at(n))));
    }
    st<u8>(c, L.at(c, L.enemy_feature), feature);

    W::event_on.set(c, work, 0);
    W::sound.set(c, work, (u8)GlbMapSound.get(c, 0));
    st<u8>(c, L.at(c, L.result), 0);

    sflow_call(c, self, L, L.INFOW_Init);
    sflow_call(c, self, L, L.SNTZENEIW_Init);
    sflow_call(c, self, L, L.SNTKOEIW_Init);
    sflow_call(c, self, L, L.SNTALLW_Init);
    // The windows the input opens start cleared too.
    sflow_call(c, self, L, L.SNTCMD_Init);
    sflow_call(c, self, L, L.SELLIST_Init);
    sflow_call(c, self, L, L.SNTTEKIW_Init);
    sflow_call(c, self, L, L.SNTSTW_Init);
    sflow_call(c, self, L, L.SNTKOEISELW_Init);
    sflow_call(c, self, L, L.SEM_InitSentoEnshutsu);
    sflow_call(c, self, L, L.SEM_LoadSentoData);
    sflow_callw(c, self, L, L.EVMF_InitMsg_jal, (u32)MESSAGE_FILE);
    call(c, self, dll_main_calls.EvtSet_EvtFunc, L.at(c, L.EVENT_funcS));
}

void Sento_MainTask_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 self = L.at(c, L.Sento_MainTask);
    for (;;) {
        u8 state = W::state.get(c, sflow_main_work(c, L));
        if (state == SFLOW_IDLE) return;
        if (!run_state(c, L, self, state)) return;
        preempt(c);
    }
}

SFLOW_REGISTER(main_task, "the battle start and the battle main task", main_task_funcs);
