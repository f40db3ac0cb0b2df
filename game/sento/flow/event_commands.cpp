// The battle event commands: the command function the event interpreter
// calls for the battle's own script commands (sounds with fades, waits for
// a message or a sound, a map-change request, event flags, and questions
// about the party and the enemies), and the small tasks that carry a
// command's work on over later frames.
//
// A command that makes the script wait marks an entry of the event driver's
// wait table with its task; the task frees the mark when its condition is
// met. The fade tasks take no entry: a script does not wait for a fade.
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_records.h"
#include "game/main/core/evt.h"
#include "game/sento/flow/flow_funcs.h"

namespace {
constexpr s32 FIRST_COMMAND = 23, COMMANDS = 103;
constexpr u32 TASK_WORK = 32, TASK_PRIORITY = 255;
constexpr s32 KEEP_SOUND = -1;
constexpr s32 SOUND_ENDED = 4, SOUND_NONE = 0;
constexpr u8 EMPTY_SLOT = 0xFF;
constexpr u16 NO_ENEMY = 0xFFFF;
constexpr u8 MAP_CHANGE_KIND = 2;

// The work records of the command tasks (32 bytes each, words in order).
struct EVENT_FadeInWork {
    static constexpr Field<u32> command{0};  // 23
    static constexpr Field<u32> unused{4};
    static constexpr Field<u32> sound{8};
    static constexpr Field<s32> target{12};
    static constexpr Field<s32> frames{16};
    static constexpr Field<s32> count{20};
};
struct EVENT_FadeOutWork {
    static constexpr Field<u32> command{0};  // 24
    static constexpr Field<s32> count{4};
    static constexpr Field<u32> sound{8};
    static constexpr Field<s32> frames{12};
    static constexpr Field<s32> start{16};
};

u32 wait_entry(u32 slot) { return EVTHI_WaitTbl + 8 * slot; }

// The sound number held in entry n of the event scripts' sound table.
u16 table_sound(EeCtx* c, s32 n) { return (u16)GlbMapSound.get(c, (u32)n); }

u32 new_task(EeCtx* c, const SentoFlowLayout& L, u32 self, const Off& entry) {
    return call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, entry), TASK_WORK, TASK_PRIORITY);
}

// A waiting command's task in the first free wait entry. With every entry
// taken the command registers nothing and the script runs on.
void start_wait(EeCtx* c, const SentoFlowLayout& L, u32 self, const Off& entry, s32 command, u32 param) {
    s32 slot = sflow_call(c, self, L, L.EVENT_SearchWaitSlot);
    if (slot < 0) {
        rt_log("sento", "event command %d finds every wait entry taken: it does not wait", command);
        return;
    }
    u32 rec = new_task(c, L, self, entry);
    EVTHI_WaitEntry::state.set(c, wait_entry((u32)slot), EVT_WAIT_RUN);
    EVTHI_WaitEntry::word.set(c, wait_entry((u32)slot), rec);
    u32 work = SYS_TaskRec::work.get(c, rec);
    EVENT_WaitWork::command.set(c, work, command);
    EVENT_WaitWork::slot.set(c, work, slot);
    EVENT_WaitWork::w8.set(c, work, param);  // the message number, or the sound waited for
}

// A wait task's condition is met: its entry is finished, the task gone.
void end_wait(EeCtx* c, u32 self, u32 rec) {
    u32 entry = wait_entry((u32)EVENT_WaitWork::slot.get(c, SYS_TaskRec::work.get(c, rec)));
    EVTHI_WaitEntry::word.set(c, entry, 0);
    EVTHI_WaitEntry::state.set(c, entry, EVT_WAIT_END);
    call(c, self, addr_of::SYS_DelTask, rec);
}

void set_variable(EeCtx* c, u32 self, s32 var, s32 value) {
    call(c, self, dll_main_calls.EvtSetHensu, (u32)(u16)var, value);
}

// The first filled enemy slot whose enemy is of Vrek v, -1 when none.
s32 enemy_of_vrek(EeCtx* c, s32 v) {
    for (u32 i = 0; i < SENTO_ENEMIES; i++) {
        u16 number = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(i));
        if (number != NO_ENEMY && (s32)GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(number)) == v) return (s32)i;
    }
    return -1;
}
}  // namespace

// (command, argument values, count): the battle's script commands 23-125
// through the command table; other numbers, and table entries that name no
// command, do nothing.
void EVENT_funcS_body(EeCtx* c, const SentoFlowLayout& L) {
    s32 command = arg<s32>(c, 0);
    u32 args = arg(c, 1);
    u32 self = L.at(c, L.EVENT_funcS);
    u32 index = (u32)command - (u32)FIRST_COMMAND;
    if (index >= (u32)COMMANDS) return;
    auto a = [&](u32 i) { return ld<s32>(c, args + 4 * i); };
    u32 to = jump_word(c, L.at(c, L.EVENT_funcS_table), index);
    auto is = [&](const Off& label) { return to == L.label(c, label); };

    if (is(L.EVENT_funcS_none)) return;
    if (is(L.EVENT_funcS_sound_play)) {
        s32 n = a(0), sound = a(1), volume = a(2), frames = a(3);
        if (sound != KEEP_SOUND) GlbMapSound.set(c, (u32)n, sound);
        u16 s = table_sound(c, n);
        call(c, self, dll_main_calls.SNDDRV_StartSound, (u32)s);
        if (frames == 0) return call(c, self, dll_main_calls.SNDDRV_SetVolume, (u32)s, volume);
        call(c, self, dll_main_calls.SNDDRV_SetVolume, (u32)s, 0);
        u32 work = SYS_TaskRec::work.get(c, new_task(c, L, self, L.EVENT_SoundFadeInTask));
        EVENT_FadeInWork::command.set(c, work, 23);
        EVENT_FadeInWork::unused.set(c, work, 0);
        EVENT_FadeInWork::sound.set(c, work, s);
        EVENT_FadeInWork::target.set(c, work, volume);
        EVENT_FadeInWork::frames.set(c, work, frames);
        EVENT_FadeInWork::count.set(c, work, 0);
        return;
    }
    if (is(L.EVENT_funcS_sound_stop)) {
        s32 n = a(0), frames = a(1);
        u16 s = table_sound(c, n);
        if (frames == 0) return call(c, self, dll_main_calls.SNDDRV_StopSound, (u32)s);
        s32 volume = call<s32>(c, self, dll_main_calls.SNDDRV_GetVolume, (u32)s);
        u32 work = SYS_TaskRec::work.get(c, new_task(c, L, self, L.EVENT_SoundFadeOutTask));
        EVENT_FadeOutWork::command.set(c, work, 24);
        EVENT_FadeOutWork::count.set(c, work, 0);
        EVENT_FadeOutWork::sound.set(c, work, s);
        EVENT_FadeOutWork::frames.set(c, work, frames);
        EVENT_FadeOutWork::start.set(c, work, volume);
        return;
    }
    if (is(L.EVENT_funcS_message)) return start_wait(c, L, self, L.EVENT_MessageWaitTask, command, (u32)a(0));
    if (is(L.EVENT_funcS_sound_wait)) {
        s32 n = a(0);
        call(c, self, libc::printf, L.at(c, L.EVENT_funcS_sound_wait_text), n);
        u16 s = table_sound(c, n);
        if (call<s32>(c, self, addr_of::SNDDRV_GetStat, (u32)s) == SOUND_ENDED) return;
        return start_wait(c, L, self, L.EVENT_SoundWaitTask, command, s);
    }
    if (is(L.EVENT_funcS_map_change)) {
        GlbMapNo.set(c, (u16)a(0));
        GlbMapEntryNo.set(c, (u16)a(1));
        GAME_ModeNext.set(c, (u8)a(2));
        GlbMapChangeReq.set(c, 1);
        GlbMapChangeKind.set(c, MAP_CHANGE_KIND);
        return;
    }
    if (is(L.EVENT_funcS_flag_set)) return GlbEventMark.set(c, (u32)a(0), 1);
    if (is(L.EVENT_funcS_flag_clear)) return GlbEventMark.set(c, (u32)a(0), 0);
    if (is(L.EVENT_funcS_enemy_hp)) {
        s32 v = a(0), var = a(1);
        s32 i = enemy_of_vrek(c, v);
        if (i < 0) return;
        u32 slot = GlbEnemySlotRec::at((u32)i);
        u32 kind = GlbEnemyKindRec::at(GlbEnemySlotRec::enemyNo.get(c, slot));
        u32 max = GlbEnemyVrekRec::maxHp.get(c, GlbEnemyVrekRec::at(GlbEnemyKindRec::vrekNo.get(c, kind)));
        u32 scaled = 100u * (u32)GlbEnemySlotRec::hp.get(c, slot);
        // Rounded up: any HP left shows as at least 1 %.
        u32 pct = divu_trap(c, self, scaled, max) + (remu_trap(c, self, scaled, max) != 0 ? 1 : 0);
        return set_variable(c, self, var, (s32)pct);
    }
    if (is(L.EVENT_funcS_skip_pose)) return (void)sflow_call(c, self, L, L.Sento_SkipWinPose);
    if (is(L.EVENT_funcS_member_present)) {
        s32 chara = a(0), var = a(1);
        set_variable(c, self, var, 0);
        for (u32 slot = 0; slot < SENTO_PARTY; slot++) {
            u8 m = GlbBattleSlot.get(c, slot);
            if (m != EMPTY_SLOT && (s32)GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m)) == chara)
                return set_variable(c, self, var, 1);
        }
        return;
    }
    if (is(L.EVENT_funcS_enemy_present)) {
        s32 v = a(0), var = a(1);
        set_variable(c, self, var, 0);
        if (enemy_of_vrek(c, v) >= 0) set_variable(c, self, var, 1);
        return;
    }
    if (is(L.EVENT_funcS_pilot_level)) {
        s32 chara = a(0), var = a(1);
        return set_variable(c, self, var, GlbPilotRec::level.get(c, GlbPilotRec::at((u32)chara)));
    }
    jump(c, to);
}

// The first free entry of the event driver's wait table; -1 when all 18
// are taken.
void EVENT_SearchWaitSlot_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    for (u32 i = 0; i < EVTHI_WAIT_ENTRIES; i++)
        if (EVTHI_WaitEntry::state.get(c, wait_entry(i)) == EVT_WAIT_FREE) return ret(c, (s32)i);
    ret(c, -1);
}

// Shows the message and waits until it has been closed.
void EVENT_MessageWaitTask_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 rec = arg(c, 0);
    u32 self = L.at(c, L.EVENT_MessageWaitTask);
    u32 message = EVENT_WaitWork::w8.get(c, SYS_TaskRec::work.get(c, rec));
    if (sflow_callw(c, self, L, L.EVMF_SetMsg_jal, message) != 0) return;
    end_wait(c, self, rec);
}

// Waits until the sound no longer plays.
void EVENT_SoundWaitTask_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 rec = arg(c, 0);
    u32 self = L.at(c, L.EVENT_SoundWaitTask);
    u16 sound = (u16)EVENT_WaitWork::w8.get(c, SYS_TaskRec::work.get(c, rec));
    s32 stat = call<s32>(c, self, addr_of::SNDDRV_GetStat, (u32)sound);
    if (stat != SOUND_NONE && stat != SOUND_ENDED) return;
    end_wait(c, self, rec);
}

// Raises the volume from 0 to the target over the frames, then sets the
// target and ends.
void EVENT_SoundFadeInTask_body(EeCtx* c, const SentoFlowLayout& L) {
    using W = EVENT_FadeInWork;
    u32 rec = arg(c, 0);
    u32 self = L.at(c, L.EVENT_SoundFadeInTask);
    u32 work = SYS_TaskRec::work.get(c, rec);
    u16 sound = (u16)W::sound.get(c, work);
    s32 target = W::target.get(c, work), frames = W::frames.get(c, work), count = W::count.get(c, work);
    if (count >= frames) {
        call(c, self, dll_main_calls.SNDDRV_SetVolume, (u32)sound, target);
        call(c, self, addr_of::SYS_DelTask, rec);
        return;
    }
    s32 volume = div_trap(c, self, mul32(target, count), frames);
    W::count.set(c, work, count + 1);
    call(c, self, dll_main_calls.SNDDRV_SetVolume, (u32)sound, volume);
}

// Lowers the volume from its start over the frames, then stops the sound
// and ends.
void EVENT_SoundFadeOutTask_body(EeCtx* c, const SentoFlowLayout& L) {
    using W = EVENT_FadeOutWork;
    u32 rec = arg(c, 0);
    u32 self = L.at(c, L.EVENT_SoundFadeOutTask);
    u32 work = SYS_TaskRec::work.get(c, rec);
    u16 sound = (u16)W::sound.get(c, work);
    s32 frames = W::frames.get(c, work), count = W::count.get(c, work);
    if (count >= frames) {
        call(c, self, dll_main_calls.SNDDRV_StopSound, (u32)sound);
        call(c, self, addr_of::SYS_DelTask, rec);
        return;
    }
    s32 start = W::start.get(c, work);
    call(c, self, dll_main_calls.SNDDRV_SetVolume, (u32)sound, sub32(start, div_trap(c, self, mul32(start, count), frames)));
    W::count.set(c, SYS_TaskRec::work.get(c, rec), count + 1);
}

SFLOW_REGISTER(event_commands, "the battle event commands", event_commands_funcs);
