// The bodies of the battle action sequences (the routines the playback
// engine runs for a step, the two script interpreters and their
// lookups), one per game function, and the function rows of each file's
// functions over a layout.
#pragma once
#include "game/sento/sento_layout.h"

// The action-sequence frame: the enemy presentation-type check and the data-pack entry look-up (seq_frame.cpp).
void SES_EnemyTypeCheck_body(EeCtx* c, const SentoLayout& L);
void SES_GetPackDataAdr_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc seq_frame_funcs[] = {
    {&L.SES_EnemyTypeCheck, SIZE_UNKNOWN, layout_entry<L, SES_EnemyTypeCheck_body>},
    {&L.SES_GetPackDataAdr, SIZE_UNKNOWN, layout_entry<L, SES_GetPackDataAdr_body>},
};

// The result sequence: its entry, dispatch, camera choice, defeat, reaction, analysis and wait bodies (result_seq.cpp).
void SES_PlayResultSeq_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc result_seq_funcs[] = {
    {&L.SES_PlayResultSeq, SIZE_UNKNOWN, layout_entry<L, SES_PlayResultSeq_body>},
};

// The weapon attack sequence (weapon_attack.cpp).
void SES_PlayWeaponAttackSeq_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc weapon_attack_funcs[] = {
    {&L.SES_PlayWeaponAttackSeq, SIZE_UNKNOWN, layout_entry<L, SES_PlayWeaponAttackSeq_body>},
};

// The unit movement sequence with the swap of a unit's model (move_seq.cpp).
void SES_PlayMoveSeq_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc move_seq_funcs[] = {
    {&L.SES_PlayMoveSeq, SIZE_UNKNOWN, layout_entry<L, SES_PlayMoveSeq_body>},
};

// The action end sequence (action_end.cpp).
void SES_PlayActionEndSeq_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc action_end_funcs[] = {
    {&L.SES_PlayActionEndSeq, SIZE_UNKNOWN, layout_entry<L, SES_PlayActionEndSeq_body>},
};

// The charge sequence: its script interpreter, frame end and finish, and the commands Setup, Finish and UnitMotion (charge_seq.cpp).
void SES_PlayChargeSeq_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc charge_seq_funcs[] = {
    {&L.SES_PlayChargeSeq, SIZE_UNKNOWN, layout_entry<L, SES_PlayChargeSeq_body>},
};

// The charge script's effect, camera, sound and damage display commands and the effect points of a unit's parts (charge_effects.cpp).
void SES_RgstPartsEffect_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc charge_effects_funcs[] = {
    {&L.SES_RgstPartsEffect, SIZE_UNKNOWN, layout_entry<L, SES_RgstPartsEffect_body>},
};

// The charge end sequence (charge_end.cpp).
void SES_PlayChargeEndSeq_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc charge_end_funcs[] = {
    {&L.SES_PlayChargeEndSeq, SIZE_UNKNOWN, layout_entry<L, SES_PlayChargeEndSeq_body>},
};

// The technique sequence: its routine, the commands Setup, TechModel and End, the unit commands and the follow-up motions (tech_seq.cpp).
void SES_PlayTechSeq_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc tech_seq_funcs[] = {
    {&L.SES_PlayTechSeq, SIZE_UNKNOWN, layout_entry<L, SES_PlayTechSeq_body>},
};
