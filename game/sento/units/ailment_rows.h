// The rows of the battle work, the unit and pilot ailments, the battle
// special states and the per-turn status step: their functions (each named
// once; the offsets the images know are entered in game/sento/sento_offsets.h),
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
    // The dispatch tables whose cases the bodies leave to the image: the
    // jump tables of compiled switches, a word per index holding the
    // address of the case label it selects (the labels below).
    //   u32[23] by code, curing unit ailments outside the battle half: the
    //   entries of codes 19-21 select whether the code is handed on to
    //   SentoNaibu_SetVrekJyotaiKaijyo or answers -1 (the other codes'
    //   entries follow from the body and are not read);
    Off Naibu_VrekKaijyoTbl{"Naibu_SetVrekJyotaiKaijyo table"};
    //   u32[22] by code, curing unit ailments in the battle half: the
    //   entries of codes 19-21 select the weak-forms cure (codes 0, 2, 4),
    //   the modifier cure (codes 7-18) or the switch's end, nothing to cure
    //   (the other codes' entries are not read);
    Off SentoNaibu_VrekKaijyoTbl{"SentoNaibu_SetVrekJyotaiKaijyo table"};
    //   u32[6] by code - 19, the timed special states 19-24: whether one
    //   lasts 6 turns or 2;
    Off SentoNaibu_TokushuTurnTbl{"SentoNaibu_SetSentoTokushu duration table"};
    //   u32[6] by code - 19, the timed special states 19-24: how ending one
    //   undoes it, by one of five ends of which the first two are alike.
    Off SentoNaibu_TokushuEndTbl{"SentoNaibu_SentoTokushuKaijyo end table"};
    // The case labels of the tables above, each the place of its case's
    // code in the image.
    Off Naibu_SetVrekJyotaiKaijyo_BattleHalf{"Naibu_SetVrekJyotaiKaijyo battle half"};
    Off Naibu_SetVrekJyotaiKaijyo_Refused{"Naibu_SetVrekJyotaiKaijyo refusal"};
    Off SentoNaibu_SetVrekJyotaiKaijyo_WeakForms{"SentoNaibu_SetVrekJyotaiKaijyo weak-forms cure"};
    Off SentoNaibu_SetVrekJyotaiKaijyo_Modifiers{"SentoNaibu_SetVrekJyotaiKaijyo modifier cure"};
    Off SentoNaibu_SetVrekJyotaiKaijyo_NoCure{"SentoNaibu_SetVrekJyotaiKaijyo no cure"};
    Off SentoNaibu_SetSentoTokushu_SixTurns{"SentoNaibu_SetSentoTokushu six turns"};
    Off SentoNaibu_SetSentoTokushu_TwoTurns{"SentoNaibu_SetSentoTokushu two turns"};
    Off SentoNaibu_SentoTokushuKaijyo_PlainEnd1{"SentoNaibu_SentoTokushuKaijyo plain end 1"};
    Off SentoNaibu_SentoTokushuKaijyo_PlainEnd2{"SentoNaibu_SentoTokushuKaijyo plain end 2"};
    Off SentoNaibu_SentoTokushuKaijyo_SpeedCure{"SentoNaibu_SentoTokushuKaijyo speed cure"};
    Off SentoNaibu_SentoTokushuKaijyo_SpeedAttackEnd{"SentoNaibu_SentoTokushuKaijyo speed-and-attack end"};
    Off SentoNaibu_SentoTokushuKaijyo_FullEnd{"SentoNaibu_SentoTokushuKaijyo full end"};
};

// The case labels of each dispatch table in the order of their numbers:
// entry k is the label of case k + 1.
inline constexpr const Off UnitAilmentRows::* const VREK_CURE_CASES[] = {
    &UnitAilmentRows::Naibu_SetVrekJyotaiKaijyo_BattleHalf, &UnitAilmentRows::Naibu_SetVrekJyotaiKaijyo_Refused
};
inline constexpr const Off UnitAilmentRows::* const BATTLE_VREK_CURE_CASES[] = {
    &UnitAilmentRows::SentoNaibu_SetVrekJyotaiKaijyo_WeakForms,
    &UnitAilmentRows::SentoNaibu_SetVrekJyotaiKaijyo_Modifiers,
    &UnitAilmentRows::SentoNaibu_SetVrekJyotaiKaijyo_NoCure
};
inline constexpr const Off UnitAilmentRows::* const TOKUSHU_TURN_CASES[] = {
    &UnitAilmentRows::SentoNaibu_SetSentoTokushu_SixTurns, &UnitAilmentRows::SentoNaibu_SetSentoTokushu_TwoTurns
};
inline constexpr const Off UnitAilmentRows::* const TOKUSHU_END_CASES[] = {
    &UnitAilmentRows::SentoNaibu_SentoTokushuKaijyo_PlainEnd1,
    &UnitAilmentRows::SentoNaibu_SentoTokushuKaijyo_PlainEnd2,
    &UnitAilmentRows::SentoNaibu_SentoTokushuKaijyo_SpeedCure,
    &UnitAilmentRows::SentoNaibu_SentoTokushuKaijyo_SpeedAttackEnd,
    &UnitAilmentRows::SentoNaibu_SentoTokushuKaijyo_FullEnd
};
