// RND_: the game's random numbers (fifteen linear congruential channels and
// the lagged-XOR table that seeds them).
#pragma once
#include "game/guest.h"

void RND_Godo0(EeCtx* c);      // () -> the next value of channel 0
void RND_Godo(EeCtx* c);       // (channel) -> its next value
void RND_M(EeCtx* c);          // () -> the next table word
void RND_MRefill(EeCtx* c);
void RND_Get(EeCtx* c);
void RND_Randomize(EeCtx* c);  // (seed)
void RND_GetBuf(EeCtx* c);
