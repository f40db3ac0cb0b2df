// What the unit movement sequence's start-up, moving frames and swap share
// (move_seq.cpp, move_swap.cpp).
#pragma once
#include "game/sento/sequences/seq_view.h"

namespace move_seq {

// The B3DModel of a model slot (0 for none) and its root modelling matrix
// (0 for no model).
u32 model(EeCtx* c, u32 self, s32 slot);
u32 matrix(EeCtx* c, u32 model);
// Puts a matrix's position row (+48) at p; a missing matrix is left alone.
void put_position(EeCtx* c, u32 matrix, const float p[3]);
// Marks a matrix as changed after its position was written (none: nothing).
void matrix_update(EeCtx* c, u32 self, u32 matrix);
// A unit's size for its effect scales: an enemy's GlbEnemyVrekRec size / 10,
// 1.0 for a player unit.
float unit_size(EeCtx* c, u32 unit);

// The swap of a step of kind 15: the acting unit's slot gets the model,
// weapons and lasting status effects of the unit arriving from the swap's
// other slot (SesSwapSrcUnit).
void swap(EeCtx* c, u32 self, const SentoLayout& L, u8 unit);

}  // namespace move_seq
