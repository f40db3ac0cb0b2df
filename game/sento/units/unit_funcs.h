// The bodies of the battle unit data, one per game function, and the function rows of
// each file's functions over a layout.
#pragma once
#include "game/sento/sento_layout.h"

// The battle unit records (unit_records.cpp).
void TekiMikataHantei_body(EeCtx* c, const SentoLayout& L);
// The bodies return void because guest values travel through the context: the getters of
// unit_params.cpp read their arguments with arg, counted from 0, and leave the answer with ret.
// C++ code that runs a body directly has to take the result from c.
void RpgNaibu_GetMikataData_body(EeCtx* c, const SentoLayout& L);
void RpgNaibu_GetTekiData_body(EeCtx* c, const SentoLayout& L);
void GetPartyMemberIdx_body(EeCtx* c, const SentoLayout& L);
// Not the same function as ComonNaibu_GetTairetsuIdx in the party member group. Each has its own
// layout member and its own body, so the two names must not be exchanged in the rows.
void ComonNaibu_GetTairetsuNo_body(EeCtx* c, const SentoLayout& L);
// The layout is a template argument taken by reference, so it must be a constant object with
// static storage. Each layout gets its own array and its own layout_entry instances, which is how
// one body serves several layouts. A row holds a pointer to the offset member and not the offset
// itself, so it can be listed even for a layout where that offset is not known.
template <const SentoLayout& L>
constexpr LayoutFunc unit_records_funcs[] = {
    {&L.TekiMikataHantei, SIZE_UNKNOWN, layout_entry<L, TekiMikataHantei_body>},
    {&L.RpgNaibu_GetMikataData, SIZE_UNKNOWN, layout_entry<L, RpgNaibu_GetMikataData_body>},
    {&L.RpgNaibu_GetTekiData, SIZE_UNKNOWN, layout_entry<L, RpgNaibu_GetTekiData_body>},
    {&L.GetPartyMemberIdx, SIZE_UNKNOWN, layout_entry<L, GetPartyMemberIdx_body>},
    {&L.ComonNaibu_GetTairetsuNo, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetTairetsuNo_body>},
};

// HP, TP, charge and item counts (unit_points.cpp).
void Naibu_GetNowHp_body(EeCtx* c, const SentoLayout& L);
void Naibu_GetMaxHp_body(EeCtx* c, const SentoLayout& L);
void Naibu_HpZogen_body(EeCtx* c, const SentoLayout& L);
void Naibu_GetNowTp_body(EeCtx* c, const SentoLayout& L);
void Naibu_GetMaxTp_body(EeCtx* c, const SentoLayout& L);
void Naibu_TpZogen_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_GetNowCharge_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_GetMaxCharge_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SetMaxCharge_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_ChargeZogen_body(EeCtx* c, const SentoLayout& L);
void Naibu_GetItemKosu_body(EeCtx* c, const SentoLayout& L);
void Naibu_ItemZogen_body(EeCtx* c, const SentoLayout& L);
// To add a function to a group, three things must agree: an offset member in SentoLayout, a body
// with this exact signature (layout_entry takes it as a template argument) and a row here. A
// declaration without a row still compiles, but then the table does not mention the function.
template <const SentoLayout& L>
constexpr LayoutFunc unit_points_funcs[] = {
    {&L.Naibu_GetNowHp, SIZE_UNKNOWN, layout_entry<L, Naibu_GetNowHp_body>},
    {&L.Naibu_GetMaxHp, SIZE_UNKNOWN, layout_entry<L, Naibu_GetMaxHp_body>},
    {&L.Naibu_HpZogen, SIZE_UNKNOWN, layout_entry<L, Naibu_HpZogen_body>},
    {&L.Naibu_GetNowTp, SIZE_UNKNOWN, layout_entry<L, Naibu_GetNowTp_body>},
    {&L.Naibu_GetMaxTp, SIZE_UNKNOWN, layout_entry<L, Naibu_GetMaxTp_body>},
    {&L.Naibu_TpZogen, SIZE_UNKNOWN, layout_entry<L, Naibu_TpZogen_body>},
    {&L.SentoNaibu_GetNowCharge, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_GetNowCharge_body>},
    {&L.SentoNaibu_GetMaxCharge, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_GetMaxCharge_body>},
    {&L.SentoNaibu_SetMaxCharge, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SetMaxCharge_body>},
    {&L.SentoNaibu_ChargeZogen, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_ChargeZogen_body>},
    {&L.Naibu_GetItemKosu, SIZE_UNKNOWN, layout_entry<L, Naibu_GetItemKosu_body>},
    {&L.Naibu_ItemZogen, SIZE_UNKNOWN, layout_entry<L, Naibu_ItemZogen_body>},
};

// Unit and pilot parameters (unit_params.cpp).
void Naibu_GetVrekKakuto_body(EeCtx* c, const SentoLayout& L);
// Returns the stored value with no ailment or ability applied. The 16 bits are read as signed for
// a party unit and as unsigned for an enemy: a stored 0xFFFF gives -1 for the party and 65535 for
// an enemy. No unit also gives -1, so for a party number -1 alone does not prove that the unit is
// missing.
void Naibu_GetVrekShageki_body(EeCtx* c, const SentoLayout& L);
// Unlike the other Vrek getters beside it, this one applies ailments, and at most one of them: the
// first listed in 11 to 14 decides and the levels do not add up. An armour of 200 becomes 280 with
// 11, 120 with 12, 240 with 13 and 160 with 14. The share is taken from the magnitude, so with a
// party armour of -200 ailment 11 gives -120, still a rise. The result is not clamped here.
void Naibu_GetVrekSoko_body(EeCtx* c, const SentoLayout& L);
// Shares its helper with the melee and shooting getters, so a change to vrek_base reaches all
// three. The helper is given this function's own layout row, from which it works out the address
// it passes on to the side test.
void Naibu_GetVrekSpeed_body(EeCtx* c, const SentoLayout& L);
// Ailments 4 and 5 exclude each other by list order: whichever is listed first is applied and the
// other is ignored. A base of 150 becomes 105 with ailment 4 (150 * 30 / 100 = 45 taken off) and
// 75 with ailment 5. The reduced value is cut back to signed 16 bits, while an unreduced base is
// returned as read.
void Naibu_GetCharKakuto_body(EeCtx* c, const SentoLayout& L);
// Same path as the melee getter with other fields. Here the enemy's field is read as signed too,
// unlike the enemy's Vrek values, so the two families of getters must not be merged without
// keeping that difference.
void Naibu_GetCharShageki_body(EeCtx* c, const SentoLayout& L);
// The ability bonus is worked out from the untouched base and added after the ailment reduction. A
// base of 100 with ailment 5 and bit 0x2000 gives 50 + 20 = 70, not 60. Bit 0x2000 (a fifth) is
// tested before 0x1000 (a tenth), so a Vrek with both gets just the fifth. The bits come from the
// Vrek's ability word although the value belongs to the pilot.
void Naibu_GetCharHanno_body(EeCtx* c, const SentoLayout& L);
// Passes Bonus::none, so the Vrek's record is not read at all and only the pilot's ailments can
// change the value.
void Naibu_GetCharChiryoku_body(EeCtx* c, const SentoLayout& L);
// Works as the reaction getter but with bits 0x800 for a fifth and 0x400 for a tenth. A base of 80
// with ailment 4 drops by 24 to 56; the fifth then adds 16 for 72, or the tenth adds 8 for 64. The
// ability word is read directly, not through the Naibu_GetVrekTokushu row, so replacing that row
// does not affect this bonus.
void Naibu_GetCharSeishin_body(EeCtx* c, const SentoLayout& L);
// The list address is chosen by side because party and enemy records keep their equipment at
// different offsets; the entries themselves have one format. An entry is empty when its position
// is 0xFFFF, which is turned into -1. The entry number is used as given, with no range check, so
// the caller must keep it within the list.
void ComonNaibu_GetSobiPos_body(EeCtx* c, const SentoLayout& L);
// Needs no unit and ignores the layout. The value is taken as signed 16 bits before the clamp:
// 1200 gives 999, or 1200 when wide is set, and -5 gives 0. A passed 40000 reads as -25536 and so
// also gives 0.
void ComonNaibu_MakeParam_body(EeCtx* c, const SentoLayout& L);
// The last line of unit_params.cpp hands this template, not a finished array, to the registration
// macro. The rows for the pilot and armour getters depend on the ailment listing rows, and those
// for the unit getters on the side test, so these groups belong together when a layout is filled
// in.
template <const SentoLayout& L>
constexpr LayoutFunc unit_params_funcs[] = {
    {&L.Naibu_GetVrekKakuto, SIZE_UNKNOWN, layout_entry<L, Naibu_GetVrekKakuto_body>},
    {&L.Naibu_GetVrekShageki, SIZE_UNKNOWN, layout_entry<L, Naibu_GetVrekShageki_body>},
    {&L.Naibu_GetVrekSoko, SIZE_UNKNOWN, layout_entry<L, Naibu_GetVrekSoko_body>},
    {&L.Naibu_GetVrekSpeed, SIZE_UNKNOWN, layout_entry<L, Naibu_GetVrekSpeed_body>},
    {&L.Naibu_GetCharKakuto, SIZE_UNKNOWN, layout_entry<L, Naibu_GetCharKakuto_body>},
    {&L.Naibu_GetCharShageki, SIZE_UNKNOWN, layout_entry<L, Naibu_GetCharShageki_body>},
    {&L.Naibu_GetCharHanno, SIZE_UNKNOWN, layout_entry<L, Naibu_GetCharHanno_body>},
    {&L.Naibu_GetCharChiryoku, SIZE_UNKNOWN, layout_entry<L, Naibu_GetCharChiryoku_body>},
    {&L.Naibu_GetCharSeishin, SIZE_UNKNOWN, layout_entry<L, Naibu_GetCharSeishin_body>},
    {&L.ComonNaibu_GetSobiPos, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetSobiPos_body>},
    {&L.ComonNaibu_MakeParam, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_MakeParam_body>},
};

// Attack values, speed and critical rates (attack_values.cpp).
void SentoNaibu_GetKakutoKogeki_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_GetShagekiKogeki_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_GetHayasa_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_GetKakutoCritical_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_GetShagekiCritical_body(EeCtx* c, const SentoLayout& L);
// These rows are separate from the parameter getters with similar names: Naibu_GetVrekShageki and
// Naibu_GetCharShageki, for example, are other layout members and sit in unit_params_funcs.
template <const SentoLayout& L>
constexpr LayoutFunc attack_values_funcs[] = {
    {&L.SentoNaibu_GetKakutoKogeki, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_GetKakutoKogeki_body>},
    {&L.SentoNaibu_GetShagekiKogeki, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_GetShagekiKogeki_body>},
    {&L.SentoNaibu_GetHayasa, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_GetHayasa_body>},
    {&L.SentoNaibu_GetKakutoCritical, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_GetKakutoCritical_body>},
    {&L.SentoNaibu_GetShagekiCritical, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_GetShagekiCritical_body>},
};

// Special abilities (abilities.cpp).
void Naibu_GetVrekTokushu_body(EeCtx* c, const SentoLayout& L);
// A second ability function with its own row. The in-place check in unit_in_place.h looks at the
// Naibu_ row and not at this one.
void ComonNaibu_GetVrekTokushu_body(EeCtx* c, const SentoLayout& L);
// The Naibu_ ability test picks the word by side and number. Abilities below 30 are bits of the
// first word for both sides, so ability 13 is the bit 0x2000 that the reaction getter reads. For
// an enemy, 30 and above move to the second word and count from 0 again: ability 33 is bit 3. For
// a party unit they leave the word at 0, so the answer is 0.
template <const SentoLayout& L>
constexpr LayoutFunc abilities_funcs[] = {
    {&L.Naibu_GetVrekTokushu, SIZE_UNKNOWN, layout_entry<L, Naibu_GetVrekTokushu_body>},
    {&L.ComonNaibu_GetVrekTokushu, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetVrekTokushu_body>},
};

// The battle work (battle_work.cpp).
void SentoNaibu_Init_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_DelVrekTurn_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_DelCharTurn_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SetVrekTurn_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SetCharTurn_body(EeCtx* c, const SentoLayout& L);
// All bodies have one type, so the compiler accepts a Vrek body in a Char row. The matching name
// on both sides of a row is the only check.
template <const SentoLayout& L>
constexpr LayoutFunc battle_work_funcs[] = {
    {&L.SentoNaibu_Init, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_Init_body>},
    {&L.SentoNaibu_DelVrekTurn, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_DelVrekTurn_body>},
    {&L.SentoNaibu_DelCharTurn, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_DelCharTurn_body>},
    {&L.SentoNaibu_SetVrekTurn, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SetVrekTurn_body>},
    {&L.SentoNaibu_SetCharTurn, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SetCharTurn_body>},
};

// Unit status ailments (vrek_ailments.cpp).
void Naibu_GetVrekJyotaiIjyo_body(EeCtx* c, const SentoLayout& L);
void Naibu_VrekJyotaiChk_body(EeCtx* c, const SentoLayout& L);
void Naibu_SetVrekJyotaiIjyo_body(EeCtx* c, const SentoLayout& L);
void Naibu_SetVrekJyotaiFukusu_body(EeCtx* c, const SentoLayout& L);
void Naibu_SetVrekJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L);
void Naibu_SetVrekKaijyoFukusu_body(EeCtx* c, const SentoLayout& L);
// Differs from Naibu_SetVrekJyotaiIjyo by prefix alone, yet it is another function with another
// row. The same holds for the Kaijyo pair and for both pilot pairs.
void SentoNaibu_SetVrekJyotaiIjyo_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SetVrekJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L);
// The first row is the listing that the armour getter searches for levels 11 to 14, and it is also
// one of the four entries kept in SentoUnitOwn. A change to what it lists, or to the order,
// therefore changes armour values as well.
template <const SentoLayout& L>
constexpr LayoutFunc vrek_ailments_funcs[] = {
    {&L.Naibu_GetVrekJyotaiIjyo, SIZE_UNKNOWN, layout_entry<L, Naibu_GetVrekJyotaiIjyo_body>},
    {&L.Naibu_VrekJyotaiChk, SIZE_UNKNOWN, layout_entry<L, Naibu_VrekJyotaiChk_body>},
    {&L.Naibu_SetVrekJyotaiIjyo, SIZE_UNKNOWN, layout_entry<L, Naibu_SetVrekJyotaiIjyo_body>},
    {&L.Naibu_SetVrekJyotaiFukusu, SIZE_UNKNOWN, layout_entry<L, Naibu_SetVrekJyotaiFukusu_body>},
    {&L.Naibu_SetVrekJyotaiKaijyo, SIZE_UNKNOWN, layout_entry<L, Naibu_SetVrekJyotaiKaijyo_body>},
    {&L.Naibu_SetVrekKaijyoFukusu, SIZE_UNKNOWN, layout_entry<L, Naibu_SetVrekKaijyoFukusu_body>},
    {&L.SentoNaibu_SetVrekJyotaiIjyo, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SetVrekJyotaiIjyo_body>},
    {&L.SentoNaibu_SetVrekJyotaiKaijyo, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SetVrekJyotaiKaijyo_body>},
};

// Pilot status ailments (pilot_ailments.cpp).
void Naibu_GetCharJyotaiIjyo_body(EeCtx* c, const SentoLayout& L);
void Naibu_CharJyotaiChk_body(EeCtx* c, const SentoLayout& L);
void Naibu_SetCharJyotaiIjyo_body(EeCtx* c, const SentoLayout& L);
void Naibu_SetCharJyotaiFukusu_body(EeCtx* c, const SentoLayout& L);
void Naibu_SetCharJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L);
void Naibu_SetCharKaijyoFukusu_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SetCharJyotaiIjyo_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SetCharJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L);
// The first row supplies the ailments behind the pilot parameters. Since the first of 4 and 5 in
// the list wins, the listing order decides whether a pilot loses 30 % or half.
template <const SentoLayout& L>
constexpr LayoutFunc pilot_ailments_funcs[] = {
    {&L.Naibu_GetCharJyotaiIjyo, SIZE_UNKNOWN, layout_entry<L, Naibu_GetCharJyotaiIjyo_body>},
    {&L.Naibu_CharJyotaiChk, SIZE_UNKNOWN, layout_entry<L, Naibu_CharJyotaiChk_body>},
    {&L.Naibu_SetCharJyotaiIjyo, SIZE_UNKNOWN, layout_entry<L, Naibu_SetCharJyotaiIjyo_body>},
    {&L.Naibu_SetCharJyotaiFukusu, SIZE_UNKNOWN, layout_entry<L, Naibu_SetCharJyotaiFukusu_body>},
    {&L.Naibu_SetCharJyotaiKaijyo, SIZE_UNKNOWN, layout_entry<L, Naibu_SetCharJyotaiKaijyo_body>},
    {&L.Naibu_SetCharKaijyoFukusu, SIZE_UNKNOWN, layout_entry<L, Naibu_SetCharKaijyoFukusu_body>},
    {&L.SentoNaibu_SetCharJyotaiIjyo, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SetCharJyotaiIjyo_body>},
    {&L.SentoNaibu_SetCharJyotaiKaijyo, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SetCharJyotaiKaijyo_body>},
};

// Battle special states (special_states.cpp).
void SentoNaibu_SentoTokushuChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SetSentoTokushu_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SentoTokushuKaijyo_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc special_states_funcs[] = {
    {&L.SentoNaibu_SentoTokushuChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SentoTokushuChk_body>},
    {&L.SentoNaibu_SetSentoTokushu, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SetSentoTokushu_body>},
    {&L.SentoNaibu_SentoTokushuKaijyo, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SentoTokushuKaijyo_body>},
};

// The per-turn status step (status_step.cpp).
void SentoNaibu_JyotaiJikko_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_KodoKanoChk_body(EeCtx* c, const SentoLayout& L);
// The array length comes from the rows, so adding or removing one needs no count to be updated.
template <const SentoLayout& L>
constexpr LayoutFunc status_step_funcs[] = {
    {&L.SentoNaibu_JyotaiJikko, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_JyotaiJikko_body>},
    {&L.SentoNaibu_KodoKanoChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_KodoKanoChk_body>},
};

// Items (items.cpp).
void Naibu_ItemUse_body(EeCtx* c, const SentoLayout& L);
// Not SentoNaibu_ChargeZogen, which is in the points group; each has its own row.
void Naibu_ChargeZogen_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SelectItemTaishoChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_ItemShiyoChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_ItemCmdChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_ItemShojiKanoChk_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc items_funcs[] = {
    {&L.Naibu_ItemUse, SIZE_UNKNOWN, layout_entry<L, Naibu_ItemUse_body>},
    {&L.Naibu_ChargeZogen, SIZE_UNKNOWN, layout_entry<L, Naibu_ChargeZogen_body>},
    {&L.SentoNaibu_SelectItemTaishoChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SelectItemTaishoChk_body>},
    {&L.SentoNaibu_ItemShiyoChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_ItemShiyoChk_body>},
    {&L.SentoNaibu_ItemCmdChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_ItemCmdChk_body>},
    {&L.SentoNaibu_ItemShojiKanoChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_ItemShojiKanoChk_body>},
};

// Techniques (techniques.cpp).
void SentoNaibu_GetShutokuTech_body(EeCtx* c, const SentoLayout& L);
// A few functions, such as this one and KogekiKanoBukiChk, have no Naibu prefix. The row must use
// the member name exactly as the layout spells it.
void SentoKanoTechChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_TechCmdChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_TechShiyoChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SelectTechTaishoChk_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_GetTechKaihukuryo_body(EeCtx* c, const SentoLayout& L);
void Naibu_TechUse_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc techniques_funcs[] = {
    {&L.SentoNaibu_GetShutokuTech, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_GetShutokuTech_body>},
    {&L.SentoKanoTechChk, SIZE_UNKNOWN, layout_entry<L, SentoKanoTechChk_body>},
    {&L.SentoNaibu_TechCmdChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_TechCmdChk_body>},
    {&L.SentoNaibu_TechShiyoChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_TechShiyoChk_body>},
    {&L.SentoNaibu_SelectTechTaishoChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SelectTechTaishoChk_body>},
    {&L.ComonNaibu_GetTechKaihukuryo, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetTechKaihukuryo_body>},
    {&L.Naibu_TechUse, SIZE_UNKNOWN, layout_entry<L, Naibu_TechUse_body>},
};

// Weapons and knuckle parts (weapons.cpp).
void SentoNaibu_GetSobiBuki_body(EeCtx* c, const SentoLayout& L);
void KogekiKanoBukiChk_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_NaizoKakutoChk_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_GetNackle_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_NackleSobiChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_KogekiCmdChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_BukiShiyoChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SelectBukiTaishoChk_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc weapons_funcs[] = {
    {&L.SentoNaibu_GetSobiBuki, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_GetSobiBuki_body>},
    {&L.KogekiKanoBukiChk, SIZE_UNKNOWN, layout_entry<L, KogekiKanoBukiChk_body>},
    {&L.ComonNaibu_NaizoKakutoChk, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_NaizoKakutoChk_body>},
    {&L.ComonNaibu_GetNackle, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetNackle_body>},
    {&L.ComonNaibu_NackleSobiChk, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_NackleSobiChk_body>},
    {&L.SentoNaibu_KogekiCmdChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_KogekiCmdChk_body>},
    {&L.SentoNaibu_BukiShiyoChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_BukiShiyoChk_body>},
    {&L.SentoNaibu_SelectBukiTaishoChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SelectBukiTaishoChk_body>},
};

// Charge attacks (charge_attacks.cpp).
void SentoNaibu_GetShutokuCharge_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_ChargeCmdChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_ChargeShiyoChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_ChargeJyokenChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SelectChargeTaishoChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_ChargeBukiChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_ChargeHangekiChk_body(EeCtx* c, const SentoLayout& L);
// The functions for the charge amount itself, such as SentoNaibu_GetNowCharge and
// SentoNaibu_SetMaxCharge, are in unit_points_funcs.
template <const SentoLayout& L>
constexpr LayoutFunc charge_attacks_funcs[] = {
    {&L.SentoNaibu_GetShutokuCharge, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_GetShutokuCharge_body>},
    {&L.SentoNaibu_ChargeCmdChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_ChargeCmdChk_body>},
    {&L.SentoNaibu_ChargeShiyoChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_ChargeShiyoChk_body>},
    {&L.SentoNaibu_ChargeJyokenChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_ChargeJyokenChk_body>},
    {&L.SentoNaibu_SelectChargeTaishoChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SelectChargeTaishoChk_body>},
    {&L.SentoNaibu_ChargeBukiChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_ChargeBukiChk_body>},
    {&L.SentoNaibu_ChargeHangekiChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_ChargeHangekiChk_body>},
};

// Command availability (commands.cpp).
void SentoNaibu_BogyoCmdChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_TameruCmdChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_KotaiCmdChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_NigeruCmdChk_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_KotaiJikko_body(EeCtx* c, const SentoLayout& L);
void SentoNaibu_SetCommand_body(EeCtx* c, const SentoLayout& L);
// Not the complete set of CmdChk functions: those for Kogeki, Tech, Item and Charge are in the
// weapons, techniques, items and charge attack groups. A change to a rule common to the commands
// has to be looked for in all five.
template <const SentoLayout& L>
constexpr LayoutFunc commands_funcs[] = {
    {&L.SentoNaibu_BogyoCmdChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_BogyoCmdChk_body>},
    {&L.SentoNaibu_TameruCmdChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_TameruCmdChk_body>},
    {&L.SentoNaibu_KotaiCmdChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_KotaiCmdChk_body>},
    {&L.SentoNaibu_NigeruCmdChk, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_NigeruCmdChk_body>},
    {&L.SentoNaibu_KotaiJikko, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_KotaiJikko_body>},
    {&L.SentoNaibu_SetCommand, SIZE_UNKNOWN, layout_entry<L, SentoNaibu_SetCommand_body>},
};

// Party members joining and leaving (party_members.cpp).
void ComonNaibu_AddPartyMember_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_DelPartyMember_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_DelPartyMemberSobi_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_DelPartyMemberVrek_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_DelPartyMemberStock_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_GetTairetsuIdx_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc party_members_funcs[] = {
    {&L.ComonNaibu_AddPartyMember, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_AddPartyMember_body>},
    {&L.ComonNaibu_DelPartyMember, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_DelPartyMember_body>},
    {&L.ComonNaibu_DelPartyMemberSobi, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_DelPartyMemberSobi_body>},
    {&L.ComonNaibu_DelPartyMemberVrek, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_DelPartyMemberVrek_body>},
    {&L.ComonNaibu_DelPartyMemberStock, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_DelPartyMemberStock_body>},
    {&L.ComonNaibu_GetTairetsuIdx, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetTairetsuIdx_body>},
};

// Stock units and parameter records (stock_units.cpp).
void Naibu_SetStockUnitParts_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_SetStockUnitParam_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_CulcKaizoParam_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_CulcHpUp_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_GetVrekParam_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_GetCharaParam_body(EeCtx* c, const SentoLayout& L);
// Spelt Chara, and distinct from Naibu_GetCharKakuto in unit_params.cpp, as are the four getters
// after this one from their Char namesakes.
void ComonNaibu_GetCharaKakuto_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_GetCharaShageki_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_GetCharaHanno_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_GetCharaChiryoku_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_GetCharaSeishin_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc stock_units_funcs[] = {
    {&L.Naibu_SetStockUnitParts, SIZE_UNKNOWN, layout_entry<L, Naibu_SetStockUnitParts_body>},
    {&L.ComonNaibu_SetStockUnitParam, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_SetStockUnitParam_body>},
    {&L.ComonNaibu_CulcKaizoParam, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_CulcKaizoParam_body>},
    {&L.ComonNaibu_CulcHpUp, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_CulcHpUp_body>},
    {&L.ComonNaibu_GetVrekParam, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetVrekParam_body>},
    {&L.ComonNaibu_GetCharaParam, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetCharaParam_body>},
    {&L.ComonNaibu_GetCharaKakuto, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetCharaKakuto_body>},
    {&L.ComonNaibu_GetCharaShageki, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetCharaShageki_body>},
    {&L.ComonNaibu_GetCharaHanno, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetCharaHanno_body>},
    {&L.ComonNaibu_GetCharaChiryoku, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetCharaChiryoku_body>},
    {&L.ComonNaibu_GetCharaSeishin, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetCharaSeishin_body>},
};

// Built-in parts (builtin_parts.cpp).
void ComonNaibu_PutOnNaizoParts_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_GetSobiAki_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_GetBukiKind_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_NaizoPartsChk_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_DelSobi_body(EeCtx* c, const SentoLayout& L);
// ComonNaibu_GetSobiPos, which reads the position of an equipment entry, is listed in
// unit_params_funcs and not here.
template <const SentoLayout& L>
constexpr LayoutFunc builtin_parts_funcs[] = {
    {&L.ComonNaibu_PutOnNaizoParts, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_PutOnNaizoParts_body>},
    {&L.ComonNaibu_GetSobiAki, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetSobiAki_body>},
    {&L.ComonNaibu_GetBukiKind, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_GetBukiKind_body>},
    {&L.ComonNaibu_NaizoPartsChk, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_NaizoPartsChk_body>},
    {&L.ComonNaibu_DelSobi, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_DelSobi_body>},
};

// Experience and levels (experience.cpp).
void ComonNaibu_SetKakutokuExp_body(EeCtx* c, const SentoLayout& L);
void ComonNaibu_CulcLvUpParam_body(EeCtx* c, const SentoLayout& L);
// A row that names a missing layout member fails to compile, whereas a body that is declared but
// not defined shows up only at link time, once the table is used with a layout.
template <const SentoLayout& L>
constexpr LayoutFunc experience_funcs[] = {
    {&L.ComonNaibu_SetKakutokuExp, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_SetKakutokuExp_body>},
    {&L.ComonNaibu_CulcLvUpParam, SIZE_UNKNOWN, layout_entry<L, ComonNaibu_CulcLvUpParam_body>},
};

// The image's own entries of the unit data functions that a hot caller
// runs in place of their calls (unit_in_place.h): the side test, the two
// ailment listings and the ability test.
struct SentoUnitOwn {
    // The four members have the same type and are filled by position, so a swapped pair would
    // compile. sento_unit_held would then compare a row with the wrong entry and answer false, and
    // the in-place path would silently stop being taken.
    GuestFn side, vrek_list, pilot_list, ability;
};
// These are the same template instances as in the function rows, so their addresses match what the
// table holds as long as nothing has replaced them; inline keeps one object per layout across
// source files. The check is all or nothing: if just the pilot listing is replaced at its row, or
// one of the four offsets is unknown, none of the four counts as held. That matters for the side
// test above all, because the other three bodies run it inside themselves and would bypass a
// replacement.
template <const SentoLayout& L>
inline constexpr SentoUnitOwn sento_unit_own{layout_entry<L, TekiMikataHantei_body>,
                                             layout_entry<L, Naibu_GetVrekJyotaiIjyo_body>,
                                             layout_entry<L, Naibu_GetCharJyotaiIjyo_body>,
                                             layout_entry<L, Naibu_GetVrekTokushu_body>};
