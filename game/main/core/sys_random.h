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

constexpr u32 RND_GODO0_ADDR = 0x10DF40;
constexpr u32 RND_GODO0_SEED = 0x437DD0;  // channel 0's state word

// Draws of channel 0 one after another by a caller that runs no other guest
// code and touches no guest memory between them (a shuffle's loop). While
// the function table's RND_Godo0 is the game's own and no trace is on, each
// draw is its body in place: the seed stays in a register, is stored after
// every step, and ra and v0 are left as the call leaves them. Otherwise
// (a replaced entry, tracing) every draw is the call by address.
class RndGodo0Run {
public:
    RndGodo0Run(EeCtx* c, u32 from) : c_(c), from_(from) {
        own_ = rt_holds(RND_GODO0_ADDR, RND_Godo0);
        if (own_) seed_ = ld<u32>(c, RND_GODO0_SEED);
    }
    u32 next() {
        if (__builtin_expect(own_ && !rt_trace_on, 1)) {
            seed_ = seed_ * 69069u + 1;
            st<u32>(c_, RND_GODO0_SEED, seed_);
            c_->r[R_RA].d[0] = sext32(from_ + 8);
            c_->r[R_V0].d[0] = sext32(seed_);
            return seed_;
        }
        // From here on every draw is the call (the seed is the guest's again).
        own_ = false;
        return call<u32>(c_, from_, RND_GODO0_ADDR);
    }

private:
    EeCtx* c_;
    u32 from_;
    bool own_;
    u32 seed_ = 0;
};
