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
};
