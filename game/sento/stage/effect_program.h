// The host routines of the effect programs' one body, sef_effectMain: the
// placement of an element at its start (effect_placement.cpp) and the
// keys, fades and commands of a model element's run window
// (effect_keys.cpp). They take the body's own address as the caller of
// their calls.
#pragma once
#include "game/sento/stage/stage_access.h"

namespace sef {
// The frame step effect times advance by.
inline float time_step(EeCtx* c, const SentoLayout& L) { return ld<float>(c, L.at(c, L.SefTimeStep)); }
inline u32 element_addr(EeCtx* c, const SentoLayout& L, s32 e) {
    return L.at(c, L.SefElement) + SefElement::SIZE * (u32)e;
}

// Places a model element at its start (slot, element and element
// description addresses); ends with the matrix update of its root.
void place_model(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 el, u32 desc);
// Places a particle element at the start of one of its emitter nodes.
void place_particle(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 el, u32 desc);
// Whether a model element of this slot is placed relative to the camera
// (and so placed again on every frame of its run window).
bool camera_relative(EeCtx* c, u32 slot, u32 desc);

// Plays the keys, fades and commands of one frame of a model element's run
// window (kind description row, time, the element's start frame). False
// when a command word jumped out of the body (the call has ended there).
bool play_keys(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 el, u32 desc, u32 kind_desc, float time,
               float start);
// Frees the run records an element still holds when it ends; its
// instances count as finished.
void end_runs(EeCtx* c, const SentoLayout& L, u32 el);

// An element's resources given back on its release: its texture
// dictionary or its animation (when it has one) with its id, and its
// callback record (when it holds one) with the unit's or the funnel's
// callback.
void release_dictionary(EeCtx* c, const SentoLayout& L, u32 self, u32 el);
void release_animation(EeCtx* c, const SentoLayout& L, u32 self, u32 el);
void free_callback(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 el, bool funnel);
}  // namespace sef
