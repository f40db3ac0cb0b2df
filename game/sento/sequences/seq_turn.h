// The turn of a unit's model toward a point, which the result sequence and
// the weapon attack hand to the motion update: from the direction the unit
// faces now (a) to the direction of its aim (b), both taken in the ground
// plane, as a signed fraction of a full turn spread over a number of frames.
#pragma once
#include "game/sento/sento_layout.h"

struct SeqVec {
    float x, y, z;
};

// Normalises a and b (RwV3dNormalize), takes the arc cosine of their
// ground-plane product as a fraction of a full turn, negated for a player
// unit aiming to its right (b.x > 0) or an enemy aiming to its left
// (b.x < 0), and sets the motion record's turn: flags bit 2, `frames`
// frames left, the fraction / frames per frame. A vector of length 0
// (the unit standing exactly on its point) makes no turn: false.
bool seq_turn(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, SeqVec a, SeqVec b, float frames);
