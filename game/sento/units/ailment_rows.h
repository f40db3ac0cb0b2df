// The rows of the battle work, unit and pilot ailments, battle special states and the per-turn status step: their functions (each named once; the offsets the
// images know are entered in game/dlls/dll_offsets.h), module data, tables
// and call words.
#pragma once
#include "game/guest.h"

struct UnitAilmentRows {
    Off SentoNaibu_Init{"SentoNaibu_Init"};
    Off SentoNaibu_DelVrekTurn{"SentoNaibu_DelVrekTurn"};
    Off SentoNaibu_DelCharTurn{"SentoNaibu_DelCharTurn"};
    Off SentoNaibu_SetVrekTurn{"SentoNaibu_SetVrekTurn"};
    Off SentoNaibu_SetCharTurn{"SentoNaibu_SetCharTurn"};
    Off Naibu_GetVrekJyotaiIjyo{"Naibu_GetVrekJyotaiIjyo"};
    Off Naibu_VrekJyotaiChk{"Naibu_VrekJyotaiChk"};
    Off Naibu_SetVrekJyotaiIjyo{"Naibu_SetVrekJyotaiIjyo"};
    Off Naibu_SetVrekJyotaiFukusu{"Naibu_SetVrekJyotaiFukusu"};
    Off Naibu_SetVrekJyotaiKaijyo{"Naibu_SetVrekJyotaiKaijyo"};
    Off Naibu_SetVrekKaijyoFukusu{"Naibu_SetVrekKaijyoFukusu"};
    Off SentoNaibu_SetVrekJyotaiIjyo{"SentoNaibu_SetVrekJyotaiIjyo"};
    Off SentoNaibu_SetVrekJyotaiKaijyo{"SentoNaibu_SetVrekJyotaiKaijyo"};
    Off Naibu_GetCharJyotaiIjyo{"Naibu_GetCharJyotaiIjyo"};
    Off Naibu_CharJyotaiChk{"Naibu_CharJyotaiChk"};
    Off Naibu_SetCharJyotaiIjyo{"Naibu_SetCharJyotaiIjyo"};
    Off Naibu_SetCharJyotaiFukusu{"Naibu_SetCharJyotaiFukusu"};
    Off Naibu_SetCharJyotaiKaijyo{"Naibu_SetCharJyotaiKaijyo"};
    Off Naibu_SetCharKaijyoFukusu{"Naibu_SetCharKaijyoFukusu"};
    Off SentoNaibu_SetCharJyotaiIjyo{"SentoNaibu_SetCharJyotaiIjyo"};
    Off SentoNaibu_SetCharJyotaiKaijyo{"SentoNaibu_SetCharJyotaiKaijyo"};
    Off SentoNaibu_SentoTokushuChk{"SentoNaibu_SentoTokushuChk"};
    Off SentoNaibu_SetSentoTokushu{"SentoNaibu_SetSentoTokushu"};
    Off SentoNaibu_SentoTokushuKaijyo{"SentoNaibu_SentoTokushuKaijyo"};
    Off SentoNaibu_JyotaiJikko{"SentoNaibu_JyotaiJikko"};
    Off SentoNaibu_KodoKanoChk{"SentoNaibu_KodoKanoChk"};
    // The battle work (SentoNaibuWork).
    Off SentoNaibu_Work{"SentoNaibuWork"};
};
