// The routines other modules run the three card screens with: the load
// screen, the save screen and the save confirmation. Start registers the
// screen's task and prepares its work, PadOn hands it the pad, GetStat is
// polled once a frame for the result and End deletes the task. While a
// screen is up the soft reset is blocked; a save screen and the
// confirmation also stop the play-time count.
#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
#include "game/main/core/sys_task.h"

namespace {
using LW = SL_LoadWork;
using SW = SL_SaveWork;
using KW = SL_KakuninWork;

constexpr u32 SCREEN_PRIORITY = 255;
// The confirmation's prims, in the order they leave the display list.
constexpr s32 KAKUNIN_PRIMS[] = {1727, 1729, 1731, 1728, 1730, 1732, 1733};

// The work of the task whose record the cell holds (none of the routines
// checks that the task exists).
u32 work_of(EeCtx* c, u32 cell) { return SYS_TaskRec::work.get(c, ld<u32>(c, cell)); }

// Registers a screen's task into its cell and returns its work.
u32 start_task(EeCtx* c, u32 self, u32 task, u32 bytes, u32 cell) {
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, task, bytes, SCREEN_PRIORITY);
    st<u32>(c, cell, rec);
    return SYS_TaskRec::work.get(c, rec);
}

// The common start of the load and save screens: no card message waiting,
// the card scan and the file writer at their first steps.
void start_card_screen(EeCtx* c, const SaveLayout& L, u32 self, u32 w) {
    LW::mcwMessage.set(c, w, -1);
    LW::step.set(c, w, 0);
    LW::status.set(c, w, 0);
    LW::padOn.set(c, w, 0);
    st<u32>(c, L.at(c, L.SL_ScanState), 0);
    st<u32>(c, L.at(c, L.SL_WriteStep), 0);
    st<u8>(c, L.at(c, L.SL_SlotSosaDisp), 0);
    call(c, self, dll_main_calls.SYS_SetValResetKyokaFlag, 0u);
}

// Deletes a screen's task, clears its cell and allows the soft reset again.
void end_task(EeCtx* c, u32 self, u32 cell) {
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, cell));
    st<u32>(c, cell, 0);
    call(c, self, dll_main_calls.SYS_SetValResetKyokaFlag, 1u);
}

void SL_StartGameDataLoad_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_StartGameDataLoad);
    u32 w = start_task(c, self, L.at(c, L.SL_LoadTask), LW::SIZE, L.at(c, L.SL_LoadTaskRec));
    start_card_screen(c, L, self, w);
}
void SL_GetGameDataLoadStat_body(EeCtx* c, const SaveLayout& L) {
    ret(c, LW::status.get(c, work_of(c, L.at(c, L.SL_LoadTaskRec))));
}
void SL_GameDataLoadPadOn_body(EeCtx* c, const SaveLayout& L) {
    LW::padOn.set(c, work_of(c, L.at(c, L.SL_LoadTaskRec)), 1);
}
void SL_EndGameDataLoad_body(EeCtx* c, const SaveLayout& L) {
    end_task(c, L.at(c, L.SL_EndGameDataLoad), L.at(c, L.SL_LoadTaskRec));
}

void SL_StartSaveKakunin_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_StartSaveKakunin);
    u32 w = start_task(c, self, L.at(c, L.SL_SaveKakuninTask), KW::SIZE, L.at(c, L.SL_KakuninTaskRec));
    KW::cursor.set(c, w, 1);
    KW::phase.set(c, w, 0);
    KW::answer.set(c, w, 0);
    KW::padOn.set(c, w, 0);
    st<u8>(c, L.at(c, L.SL_SlotSosaDisp), 0);
    call(c, self, dll_main_calls.SYS_SetValResetKyokaFlag, 0u);
    call(c, self, dll_main_calls.GAME_PlayTimeCountStop);
}
void SL_SaveKakuninPadOn_body(EeCtx* c, const SaveLayout& L) {
    KW::padOn.set(c, work_of(c, L.at(c, L.SL_KakuninTaskRec)), 1);
}
void SL_GetSaveKakuninStat_body(EeCtx* c, const SaveLayout& L) {
    ret(c, KW::answer.get(c, work_of(c, L.at(c, L.SL_KakuninTaskRec))));
}
void SL_EndSaveKakunin_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_EndSaveKakunin);
    for (s32 n : KAKUNIN_PRIMS) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
    end_task(c, self, L.at(c, L.SL_KakuninTaskRec));
    call(c, self, dll_main_calls.GAME_PlayTimeCountStart);
}

void SL_StartGameDataSave_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_StartGameDataSave);
    s16 place1 = arg<s16>(c, 0), place2 = arg<s16>(c, 1);
    u32 w = start_task(c, self, L.at(c, L.SL_SaveTask), SW::SIZE, L.at(c, L.SL_SaveTaskRec));
    SW::place2.set(c, w, place2);
    SW::place1.set(c, w, place1);
    start_card_screen(c, L, self, w);
    call(c, self, dll_main_calls.GAME_PlayTimeCountStop);
}
void SL_GetGameDataSaveStat_body(EeCtx* c, const SaveLayout& L) {
    ret(c, SW::status.get(c, work_of(c, L.at(c, L.SL_SaveTaskRec))));
}
void SL_GameDataSavePadOn_body(EeCtx* c, const SaveLayout& L) {
    SW::padOn.set(c, work_of(c, L.at(c, L.SL_SaveTaskRec)), 1);
}
void SL_EndGameDataSave_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_EndGameDataSave);
    end_task(c, self, L.at(c, L.SL_SaveTaskRec));
    call(c, self, dll_main_calls.GAME_PlayTimeCountStart);
}

void SL_SlotSosaDispOn_body(EeCtx* c, const SaveLayout& L) { st<u8>(c, L.at(c, L.SL_SlotSosaDisp), 1); }

template <const SaveLayout& L>
constexpr LayoutFunc save_api_funcs[] = {
    {&L.SL_StartGameDataLoad, SIZE_UNKNOWN, layout_entry<L, SL_StartGameDataLoad_body>},
    {&L.SL_GetGameDataLoadStat, SIZE_UNKNOWN, layout_entry<L, SL_GetGameDataLoadStat_body>},
    {&L.SL_GameDataLoadPadOn, SIZE_UNKNOWN, layout_entry<L, SL_GameDataLoadPadOn_body>},
    {&L.SL_EndGameDataLoad, SIZE_UNKNOWN, layout_entry<L, SL_EndGameDataLoad_body>},
    {&L.SL_StartSaveKakunin, SIZE_UNKNOWN, layout_entry<L, SL_StartSaveKakunin_body>},
    {&L.SL_SaveKakuninPadOn, SIZE_UNKNOWN, layout_entry<L, SL_SaveKakuninPadOn_body>},
    {&L.SL_GetSaveKakuninStat, SIZE_UNKNOWN, layout_entry<L, SL_GetSaveKakuninStat_body>},
    {&L.SL_EndSaveKakunin, SIZE_UNKNOWN, layout_entry<L, SL_EndSaveKakunin_body>},
    {&L.SL_StartGameDataSave, SIZE_UNKNOWN, layout_entry<L, SL_StartGameDataSave_body>},
    {&L.SL_GetGameDataSaveStat, SIZE_UNKNOWN, layout_entry<L, SL_GetGameDataSaveStat_body>},
    {&L.SL_GameDataSavePadOn, SIZE_UNKNOWN, layout_entry<L, SL_GameDataSavePadOn_body>},
    {&L.SL_EndGameDataSave, SIZE_UNKNOWN, layout_entry<L, SL_EndGameDataSave_body>},
    {&L.SL_SlotSosaDispOn, SIZE_UNKNOWN, layout_entry<L, SL_SlotSosaDispOn_body>},
};
}  // namespace

SAVE_REGISTER(save_api, "the save and load interface", save_api_funcs);
