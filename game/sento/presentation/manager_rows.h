// The rows of the presentation manager: its operations, its task and the
// battle-data load task: its functions (no offsets known), its statics and
// tables.
#pragma once
#include "game/guest.h"

struct PresentManagerRows {
    Off SEM_InitSentoEnshutsu{"SEM_InitSentoEnshutsu"};
    Off SEM_LoadSentoData{"SEM_LoadSentoData"};
    Off SEM_CheckEndLoadSentoData{"SEM_CheckEndLoadSentoData"};
    Off SEM_LoadTurnKodo1Data{"SEM_LoadTurnKodo1Data"};
    Off SEM_StartSentoEnshutsu{"SEM_StartSentoEnshutsu"};
    Off SEM_PlaySentoEnshutsu{"SEM_PlaySentoEnshutsu"};
    Off SEM_RestartPlaySentoEnshutsu{"SEM_RestartPlaySentoEnshutsu"};
    Off SEM_StopSentoEnshutsu{"SEM_StopSentoEnshutsu"};
    Off SEM_EndSentoEnshutsu{"SEM_EndSentoEnshutsu"};
    Off SEM_CheckEndSentoEnshutsu{"SEM_CheckEndSentoEnshutsu"};
    Off SEM_EndSentoEnshutsuCamera{"SEM_EndSentoEnshutsuCamera"};
    Off SEM_GetSentoEnshutsuPlayStat{"SEM_GetSentoEnshutsuPlayStat"};
    Off SEM_GetSentoEnshutsuPlayKomoku{"SEM_GetSentoEnshutsuPlayKomoku"};
    Off SEM_StartCharaChange{"SEM_StartCharaChange"};
    Off SEM_CheckEndCharaChange{"SEM_CheckEndCharaChange"};
    Off SEM_KyoseiEndSentoEnshutsu{"SEM_KyoseiEndSentoEnshutsu"};
    Off SEM_LoadSentoDataTask{"SEM_LoadSentoDataTask"};
    Off SEM_EnshutsuMainTask{"SEM_EnshutsuMainTask"};

    // The battle-data load task's record while it runs, else 0 (u32).
    Off SemLoadTask{"SemLoadTask"};
    // 1 once the battle's start-up data is loaded, 0 while it loads (u8).
    Off SemLoadDone{"SemLoadDone"};
    // The manager task's record from the start until it ends, else 0 (u32;
    // the presentation tasks reach the manager's work through it).
    Off SemMainTask{"SemMainTask"};
    // The running presentation task's record, else 0 (u32).
    Off SemPresentTask{"SemPresentTask"};
    // The end state (s8): 0 running, 1 end requested, 2 ended.
    Off SemEndState{"SemEndState"};
    // The turn's playback items (2 bytes): u8 +0 item 0's data load
    // started, u8 +1 the item count (read by the turn playback task).
    Off SemTurnKodoInfo{"SemTurnKodoInfo"};
    // The unit swap asked for during command input (3 bytes): u8 +0 state
    // (0 none, 1 requested, 2 playing, 3 played), u8 +1 the front-line unit
    // leaving, u8 +2 the escort taking its place (255 none); the
    // command-input task plays it.
    Off SemCharaChangeRec{"SemCharaChangeRec"};
};

// SemTurnKodoInfo's and SemCharaChangeRec's fields.
struct SemTurnKodoInfo {
    static constexpr Field<u8> loading{0}, items{1};
};
struct SemCharaChangeRec {
    static constexpr u8 NONE = 0, REQUESTED = 1, PLAYING = 2, PLAYED = 3;
    static constexpr Field<u8> state{0}, leaving{1}, entering{2};
};
