// The presentation data load tasks: for each kind of load (the battle
// start, a unit swap, an action's playback data, the winning scene) a
// TaskStart that registers the kind's load task, an EndCheck that polls
// its done byte and a TaskEnd that deletes it. The load tasks never delete
// themselves.
//
// A kind's static holds its task record while the task is registered and 0
// otherwise: TaskEnd clears it, and a TaskStart that finds a task of its
// kind still registered deletes that one first (else it would run on with
// nothing left to poll or delete it).
#include "game/main/core/sys_task.h"
#include "game/sento/playback/battle_start_load.h"
#include "game/sento/presentation/present_funcs.h"

namespace {
constexpr u32 LOAD_PRIORITY = 255;
constexpr u16 FIRST_CURSOR_PRIM = 1509, CURSOR_PRIMS = 7;

struct LoadKind {
    const Off SentoLayout::*task;   // the static of the kind's task record
    const Off SentoLayout::*entry;  // the load task's entry
    const Off SentoLayout::*start;  // the kind's TaskStart
    const Off SentoLayout::*end;    // the kind's TaskEnd
    const char* name;
};
using S = SentoLayout;
constexpr LoadKind BATTLE_START{&S::SesBattleStartLoadTask, &S::SES_BattleStartDataLoadTask,
                                &S::SES_BattleStartDataLoadTaskStart, &S::SES_BattleStartDataLoadTaskEnd,
                                "battle-start"};
constexpr LoadKind KOTAI{&S::SesKotaiLoadTask, &S::SES_KotaiDataLoadTask, &S::SES_KotaiDataLoadTaskStart,
                         &S::SES_KotaiDataLoadTaskEnd, "unit-swap"};
constexpr LoadKind SAISE{&S::SesEnshutsuSaiseLoadTask, &S::SES_EnshutsuSaiseDataLoadTask,
                         &S::SES_EnshutsuSaiseDataLoadTaskStart, &S::SES_EnshutsuSaiseDataLoadTaskEnd, "playback"};
constexpr LoadKind WINNING{&S::SesWinningLoadTask, &S::SES_WinningDataLoadTask, &S::SES_WinningDataLoadTaskStart,
                           &S::SES_WinningDataLoadTaskEnd, "winning"};

u32 task_static(EeCtx* c, const SentoLayout& L, const LoadKind& k) { return L.at(c, L.*k.task); }

void del_task(EeCtx* c, u32 self, const SentoLayout& L, const LoadKind& k) {
    u32 rec = ld<u32>(c, task_static(c, L, k));
    if (rec == 0) return;
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, task_static(c, L, k), 0);
}

// (mode): registers the kind's task with a fresh work; the work's address.
u32 start(EeCtx* c, const SentoLayout& L, const LoadKind& k) {
    u8 mode = arg<u8>(c, 0);
    u32 self = L.at(c, L.*k.start);
    if (ld<u32>(c, task_static(c, L, k)) != 0) {
        rt_log("sento", "a %s load was started while one was still registered: the old task is deleted", k.name);
        del_task(c, self, L, k);
    }
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.*k.entry), SesLoadWork::SIZE, LOAD_PRIORITY);
    st<u32>(c, task_static(c, L, k), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    SesLoadWork::mode.set(c, w, mode);
    for (u32 b : {0u, 1u, 3u, 4u, 5u}) st<u8>(c, w + b, 0);
    return w;
}

// 1 when the kind's task has set its done byte; 0 while it loads, and 0
// when no task of the kind is registered.
void end_check(EeCtx* c, const SentoLayout& L, const LoadKind& k) {
    u32 rec = ld<u32>(c, task_static(c, L, k));
    ret(c, rec != 0 && SesLoadWork::done.get(c, SYS_TaskRec::work.get(c, rec)) != 0 ? 1 : 0);
}
// Deletes the kind's task.
void end(EeCtx* c, const SentoLayout& L, const LoadKind& k) { del_task(c, L.at(c, L.*k.end), L, k); }
}  // namespace

// (mode): also resets the target cursors, the special model records and
// the special enemies' Vrek numbers.
void SES_BattleStartDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) {
    u32 w = start(c, L, BATTLE_START);
    SesLoadWork::battle.set(c, w, 0);
    for (u32 i = 0; i < SesCursorRec::COUNT; i++) {
        u32 r = L.at(c, L.SesCursorRec) + SesCursorRec::SIZE * i;
        SesCursorRec::unit.set(c, r, 0xFF);
        SesCursorRec::prim.set(c, r, (u16)(FIRST_CURSOR_PRIM + CURSOR_PRIMS * i));
        SesCursorRec::marks.set(c, r, 0);
    }
    using ses_start_load::EnemyTypeRow;
    for (u32 i = 0; i < EnemyTypeRow::COUNT; i++) {
        u32 r = ses_start_load::type_row(c, L, i);
        EnemyTypeRow::vrek.set(c, r, 0xFFFF);
        EnemyTypeRow::loaded.set(c, r, 0);
        EnemyTypeRow::unit.set(c, r, 0xFF);
    }
    for (u32 i = 0; i < 2; i++) st<u16>(c, L.at(c, L.SesSpecialEnemyVrek) + 2 * i, 0xFFFF);
}
void SES_BattleStartDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) { end_check(c, L, BATTLE_START); }
void SES_BattleStartDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) { end(c, L, BATTLE_START); }

// (mode)
void SES_KotaiDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) { start(c, L, KOTAI); }
void SES_KotaiDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) { end_check(c, L, KOTAI); }
void SES_KotaiDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) { end(c, L, KOTAI); }

// (mode)
void SES_EnshutsuSaiseDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) { start(c, L, SAISE); }
void SES_EnshutsuSaiseDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) { end_check(c, L, SAISE); }
void SES_EnshutsuSaiseDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) { end(c, L, SAISE); }

// (mode): the winning load; no caller in the battle image uses it.
void SES_WinningDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) { start(c, L, WINNING); }
void SES_WinningDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) { end_check(c, L, WINNING); }
void SES_WinningDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) { end(c, L, WINNING); }

SENTO_STAGE_REGISTER(load_tasks, "the presentation data load tasks", load_tasks_funcs);
