// The rows of the battle work, the unit and pilot ailments, the battle
// special states and the per-turn status step: their functions (each named
// once; the offsets the images know are entered in game/dlls/dll_offsets.h),
// module data and tables.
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
    // The battle work (SentoNaibuWork, game/sento/sento_records.h).
    Off SentoNaibu_Work{"SentoNaibuWork"};
    // The branches of the image's dispatch tables that the bodies leave to
    // the image, as one selector byte per code, indexed by code - 19.
    // u8[3], curing unit ailment codes 19-21 outside the battle half: 1 hands
    // the code on to SentoNaibu_SetVrekJyotaiKaijyo, anything else answers -1.
    Off Naibu_VrekKaijyoTbl{"Naibu_SetVrekJyotaiKaijyo table, codes 19-21"};
    // u8[3], curing unit ailment codes 19-21 in the battle half: 1 the
    // weak-forms cure (codes 0, 2, 4), 2 the modifier cure (codes 7-18),
    // anything else nothing to cure.
    Off SentoNaibu_VrekKaijyoTbl{"SentoNaibu_SetVrekJyotaiKaijyo table, codes 19-21"};
    // u8[6], the timed special states 19-24: 0 lasts 6 turns, anything else 2.
    Off SentoNaibu_TokushuTurnTbl{"SentoNaibu_SetSentoTokushu duration table"};
    // u8[6], the timed special states 19-24: how ending one undoes it.
    // 2 the speed cure, 3 the speed-and-attack end, 4 the full end, anything
    // else (0 and 1) the plain end.
    Off SentoNaibu_TokushuEndTbl{"SentoNaibu_SentoTokushuKaijyo end table"};
};
