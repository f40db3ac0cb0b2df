// The model placing the charge sequence's frame end, Setup, Finish
// and its commands share: a unit's two models (its body and its second
// model), put at a point or on its side's duel cell, shown or hidden. A
// model slot that has no model (B3D_GetModel answers 0) is left alone.
#pragma once
#include "game/sento/sequences/charge_commands.h"

namespace charge_place {

// The B3DModel of a model slot, 0 for none.
u32 model(EeCtx* c, u32 self, s32 slot);
// The unit's body model and second model.
u32 body(EeCtx* c, u32 self, const SentoLayout& L, u32 unit);
u32 second(EeCtx* c, u32 self, const SentoLayout& L, u32 unit);
// The root modelling matrix of a model (0 for none).
u32 matrix(EeCtx* c, u32 model);
// Puts a model's root matrix at x, y, z and marks it changed.
void put(EeCtx* c, u32 self, u32 model, const float p[3]);
// Sets x and z of a model's root matrix (y kept) and marks it changed.
void put_xz(EeCtx* c, u32 self, u32 model, float x, float z);
// The unit's position in its motion record (f32 +40, +44, +48).
void set_position(EeCtx* c, const SentoLayout& L, u32 unit, const float p[3]);
// Puts the unit's two models on the duel cell of a side (row 1 cell 2 for
// the player side, row 8 cell 1 for the enemy side) and takes the second
// model's position as the unit's (the body's when it has no second model).
void duel_return(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, bool player_side);
// Makes the look-at callback the unit's only one, turning it toward row
// `face` (the old entry cleared, the new one kept in the motion record).
void look_at(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, u8 face);
// Whether a model is shown (B3DModel flags bit 0), and showing or hiding it.
bool shown(EeCtx* c, u32 model);
void show(EeCtx* c, u32 model, bool on);
// Shows or hides both models of a unit.
void show_unit(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, bool on);
// Takes a unit off the stage: its two models hidden, its custom weapon
// erased with `erase` (SEF_WeaponEraseCustomVREK's mode), its hand models
// hidden and the lasting-status effects it draws (motion record +6 bits
// 0-2, slots +3, +4, +5) deleted; the state bits stay for showing it again.
void hide_unit(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, u32 erase);

}  // namespace charge_place
