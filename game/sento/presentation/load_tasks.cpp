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
#include "game/sento/presentation/present_funcs.h"

namespace X = sento_ext;

namespace {
constexpr u32 LOAD_PRIORITY = 255;
constexpr u16 FIRST_CURSOR_PRIM = 1509, CURSOR_PRIMS = 7;

struct LoadKind {
    const Off SentoLayout::*task;   // the static of the kind's task record
    const Off SentoLayout::*entry;  // the load task's entry
    const char* name;
};
constexpr LoadKind BATTLE_START{&SentoLayout::SesBattleStartLoadTask, &SentoLayout::SES_BattleStartDataLoadTask,
                                "battle-start"};
constexpr LoadKind KOTAI{&SentoLayout::SesKotaiLoadTask, &SentoLayout::SES_KotaiDataLoadTask, "unit-swap"};
constexpr LoadKind SAISE{&SentoLayout::SesEnshutsuSaiseLoadTask, &SentoLayout::SES_EnshutsuSaiseDataLoadTask,
                         "playback"};
constexpr LoadKind WINNING{&SentoLayout::SesWinningLoadTask, &SentoLayout::SES_WinningDataLoadTask, "winning"};

// SesSpecialModelRec, 4 bytes; two of them.
struct SesSpecialModelRec {
    static constexpr u32 SIZE = 4, COUNT = 2;
    static constexpr Field<u16> file{0};
    static constexpr Field<u8> kind{2}, unit{3};
};

u32 task_static(EeCtx* c, const SentoLayout& L, const LoadKind& k) { return L.at(c, L.*k.task); }

void del_task(EeCtx* c, u32 self, const SentoLayout& L, const LoadKind& k) {
    u32 rec = ld<u32>(c, task_static(c, L, k));
    if (rec == 0) return;
    call(c, self, X::SYS_DelTask, rec);
    st<u32>(c, task_static(c, L, k), 0);
}

// Registers the kind's task with a fresh work; the work's address.
u32 start(EeCtx* c, u32 self, const SentoLayout& L, const LoadKind& k, u8 mode) {
    if (ld<u32>(c, task_static(c, L, k)) != 0) {
        rt_log("sento", "a %s load was started while one was still registered: the old task is deleted", k.name);
        del_task(c, self, L, k);
    }
    u32 rec = call<u32>(c, self, X::SYS_RgstTask, L.at(c, L.*k.entry), SesLoadWork::SIZE, LOAD_PRIORITY);
    st<u32>(c, task_static(c, L, k), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    SesLoadWork::mode.set(c, w, mode);
    for (u32 b : {0u, 1u, 3u, 4u, 5u}) wr8(c, w + b, 0);
    return w;
}

// 1 when the kind's task has set its done byte; 0 while it loads, and 0
// when no task of the kind is registered.
s32 done(EeCtx* c, const SentoLayout& L, const LoadKind& k) {
    u32 rec = ld<u32>(c, task_static(c, L, k));
    if (rec == 0) return 0;
    return SesLoadWork::done.get(c, SYS_TaskRec::work.get(c, rec)) != 0 ? 1 : 0;
}
}  // namespace

// (mode): also resets the target cursors, the special model records and
// the special enemies' Vrek numbers.
void SES_BattleStartDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) {
    u8 mode = arg<u8>(c, 0);
    u32 w = start(c, L.at(c, L.SES_BattleStartDataLoadTaskStart), L, BATTLE_START, mode);
    SesLoadWork::battle.set(c, w, 0);
    for (u32 i = 0; i < SesCursorRec::COUNT; i++) {
        u32 r = L.at(c, L.SesCursorRec) + SesCursorRec::SIZE * i;
        SesCursorRec::unit.set(c, r, 0xFF);
        SesCursorRec::prim.set(c, r, (u16)(FIRST_CURSOR_PRIM + CURSOR_PRIMS * i));
        SesCursorRec::marks.set(c, r, 0);
    }
    for (u32 i = 0; i < SesSpecialModelRec::COUNT; i++) {
        u32 r = L.at(c, L.SesSpecialModelRec) + SesSpecialModelRec::SIZE * i;
        SesSpecialModelRec::file.set(c, r, 0xFFFF);
        SesSpecialModelRec::kind.set(c, r, 0);
        SesSpecialModelRec::unit.set(c, r, 0xFF);
    }
    for (u32 i = 0; i < 2; i++) st<u16>(c, L.at(c, L.SesSpecialEnemyVrek) + 2 * i, 0xFFFF);
}
void SES_BattleStartDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) { ret(c, done(c, L, BATTLE_START)); }
void SES_BattleStartDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) {
    del_task(c, L.at(c, L.SES_BattleStartDataLoadTaskEnd), L, BATTLE_START);
}

void SES_KotaiDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) {
    u8 mode = arg<u8>(c, 0);
    start(c, L.at(c, L.SES_KotaiDataLoadTaskStart), L, KOTAI, mode);
}
void SES_KotaiDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) { ret(c, done(c, L, KOTAI)); }
void SES_KotaiDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) {
    del_task(c, L.at(c, L.SES_KotaiDataLoadTaskEnd), L, KOTAI);
}

void SES_EnshutsuSaiseDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) {
    u8 mode = arg<u8>(c, 0);
    start(c, L.at(c, L.SES_EnshutsuSaiseDataLoadTaskStart), L, SAISE, mode);
}
void SES_EnshutsuSaiseDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) { ret(c, done(c, L, SAISE)); }
void SES_EnshutsuSaiseDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) {
    del_task(c, L.at(c, L.SES_EnshutsuSaiseDataLoadTaskEnd), L, SAISE);
}

// The winning load: no caller in the battle image uses it.
void SES_WinningDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L) {
    u8 mode = arg<u8>(c, 0);
    start(c, L.at(c, L.SES_WinningDataLoadTaskStart), L, WINNING, mode);
}
void SES_WinningDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L) { ret(c, done(c, L, WINNING)); }
void SES_WinningDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L) {
    del_task(c, L.at(c, L.SES_WinningDataLoadTaskEnd), L, WINNING);
}

SENTO_STAGE_REGISTER(load_tasks, "the presentation data load tasks", load_tasks_funcs);
