// Pads: the host's button and stick state and the pad server's records.
#pragma once
#include "memory.h"

// Called by the kernel's interrupt pass once per vertical blank, before the
// vertical-blank handlers run.
void pad_vblank(EeCtx* c);
