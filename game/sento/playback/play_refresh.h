// The units' refresh at play start and the status-marker refresh, two
// passes of the step sequencer over the eleven units (play_refresh.cpp).
#pragma once
#include "game/sento/sento_layout.h"

// Puts every unit with a model into its start pose for a new presentation.
void play_refresh_units(EeCtx* c, u32 self, const SentoLayout& L);
// Registers the marker effect of each status condition a shown unit has
// and that has no effect yet.
void play_refresh_markers(EeCtx* c, u32 self, const SentoLayout& L);
