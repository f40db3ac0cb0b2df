// The bodies of the battle calculation, one per game function, and the function rows of
// each file's functions over a layout.
#pragma once
#include "game/sento/sento_layout.h"
#include "game/sento/units/unit_funcs.h"

// The turn order (turn_order.cpp).
void SK_TurnUserMake_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc turn_order_funcs[] = {
    {&L.SK_TurnUserMake, SIZE_UNKNOWN, layout_entry<L, SK_TurnUserMake_body>},
};

// Weapon type records and attack classes (weapon_types.cpp).
void SK_WeaponTypeSet_body(EeCtx* c, const SentoLayout& L);
void SK_ChargeTypeCheck_body(EeCtx* c, const SentoLayout& L);
void SK_GetCancelEnemy_body(EeCtx* c, const SentoLayout& L);
void SK_GetChargeEnemy_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc weapon_types_funcs[] = {
    {&L.SK_WeaponTypeSet, SIZE_UNKNOWN, layout_entry<L, SK_WeaponTypeSet_body>},
    {&L.SK_ChargeTypeCheck, SIZE_UNKNOWN, layout_entry<L, SK_ChargeTypeCheck_body>},
    {&L.SK_GetCancelEnemy, SIZE_UNKNOWN, layout_entry<L, SK_GetCancelEnemy_body>},
    {&L.SK_GetChargeEnemy, SIZE_UNKNOWN, layout_entry<L, SK_GetChargeEnemy_body>},
};

// The hit and damage roll (hit_roll.cpp).
void SK_KogekiKeisan_body(EeCtx* c, const SentoLayout& L);
void SK_DamageHosei_body(EeCtx* c, const SentoLayout& L);
void SK_ShagekiWeaponCheck_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc hit_roll_funcs[] = {
    {&L.SK_KogekiKeisan, SIZE_UNKNOWN, layout_entry<L, SK_KogekiKeisan_body>},
    {&L.SK_DamageHosei, SIZE_UNKNOWN, layout_entry<L, SK_DamageHosei_body>},
    {&L.SK_ShagekiWeaponCheck, SIZE_UNKNOWN, layout_entry<L, SK_ShagekiWeaponCheck_body>},
};

// The turn set-up and end check (turn_setup.cpp).
void SK_KekkaInit_body(EeCtx* c, const SentoLayout& L);
void SK_SentoEndCheck_body(EeCtx* c, const SentoLayout& L);
// The status word is given the image's own unit data entries it runs in
// place (game/sento/units/unit_in_place.h).
void SK_JyotaiFlagMake_body(EeCtx* c, const SentoLayout& L, const SentoUnitOwn& own);
template <const SentoLayout& L>
void sk_jyotai_flag_make_entry(EeCtx* c) {
    SK_JyotaiFlagMake_body(c, L, sento_unit_own<L>);
}
template <const SentoLayout& L>
constexpr LayoutFunc turn_setup_funcs[] = {
    {&L.SK_KekkaInit, SIZE_UNKNOWN, layout_entry<L, SK_KekkaInit_body>},
    {&L.SK_SentoEndCheck, SIZE_UNKNOWN, layout_entry<L, SK_SentoEndCheck_body>},
    {&L.SK_JyotaiFlagMake, SIZE_UNKNOWN, sk_jyotai_flag_make_entry<L>},
};

// The attack nullification checks (nullify.cpp).
void SK_MukoCheck1_body(EeCtx* c, const SentoLayout& L);
void SK_MukoCheck2_body(EeCtx* c, const SentoLayout& L);
void SK_MukoCheck4_body(EeCtx* c, const SentoLayout& L);
void SK_MukoCheck8_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc nullify_funcs[] = {
    {&L.SK_MukoCheck1, SIZE_UNKNOWN, layout_entry<L, SK_MukoCheck1_body>},
    {&L.SK_MukoCheck2, SIZE_UNKNOWN, layout_entry<L, SK_MukoCheck2_body>},
    {&L.SK_MukoCheck4, SIZE_UNKNOWN, layout_entry<L, SK_MukoCheck4_body>},
    {&L.SK_MukoCheck8, SIZE_UNKNOWN, layout_entry<L, SK_MukoCheck8_body>},
};

// The weapon added ailment (weapon_ailment.cpp).
void SK_WeaponJyotaiKeisan_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc weapon_ailment_funcs[] = {
    {&L.SK_WeaponJyotaiKeisan, SIZE_UNKNOWN, layout_entry<L, SK_WeaponJyotaiKeisan_body>},
};

// The technique formulas (tech_formulas.cpp).
void SK_TechKoukaKeisan_body(EeCtx* c, const SentoLayout& L);
void SK_TechJyotaiKeisan_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc tech_formulas_funcs[] = {
    {&L.SK_TechKoukaKeisan, SIZE_UNKNOWN, layout_entry<L, SK_TechKoukaKeisan_body>},
    {&L.SK_TechJyotaiKeisan, SIZE_UNKNOWN, layout_entry<L, SK_TechJyotaiKeisan_body>},
};

// The charge attack formulas (charge_formulas.cpp).
void SK_ChargeJyotaiKeisan_body(EeCtx* c, const SentoLayout& L);
void SK_ChargeKogekiKeisan_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc charge_formulas_funcs[] = {
    {&L.SK_ChargeJyotaiKeisan, SIZE_UNKNOWN, layout_entry<L, SK_ChargeJyotaiKeisan_body>},
    {&L.SK_ChargeKogekiKeisan, SIZE_UNKNOWN, layout_entry<L, SK_ChargeKogekiKeisan_body>},
};

// The action resolution (action.cpp).
void SK_ActionKeisan_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc action_funcs[] = {
    {&L.SK_ActionKeisan, SIZE_UNKNOWN, layout_entry<L, SK_ActionKeisan_body>},
};

// The per-turn calculation (turn_driver.cpp).
void SK_SentoKeisanMain_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc turn_driver_funcs[] = {
    {&L.SK_SentoKeisanMain, SIZE_UNKNOWN, layout_entry<L, SK_SentoKeisanMain_body>},
};

// The confusion check and the automatic command choice (confusion.cpp).
void SK_ConfusionCheck_body(EeCtx* c, const SentoLayout& L);
void SK_AutoCommandMake_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc confusion_funcs[] = {
    {&L.SK_ConfusionCheck, SIZE_UNKNOWN, layout_entry<L, SK_ConfusionCheck_body>},
    {&L.SK_AutoCommandMake, SIZE_UNKNOWN, layout_entry<L, SK_AutoCommandMake_body>},
};

