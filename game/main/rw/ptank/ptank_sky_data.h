// The PS2 tank's life: the plugin's open and close with its six pipelines,
// the allocation and creation callbacks of the PS2 callback set, the data
// layout over the tank's block with the instance buffers' prebuilt DMA
// chains, the size and capacity operations, the release of the buffers and
// the atomic extension's destructor. Also the tank's material replacement.
#pragma once
#include "game/main/rw/ptank/ptank_pipe_common.h"

// Fields and functions of other areas that the data layer uses.

void PTankOpen(EeCtx* c);
void PTankClose(EeCtx* c);
void _rpPTankSkyAlloc(EeCtx* c);
void _rpPTankSkyCreate(EeCtx* c);
void _rpPTankSkyGetArraysSize(EeCtx* c);
void _rpPTankSkyGetSize(EeCtx* c);
void _rpPTankSkySetMaxParticles(EeCtx* c);
void _rpPTankSkyDestroy(EeCtx* c);
void _rpPTankAtomicDestructor(EeCtx* c);
void _rpPTankSkySetData(EeCtx* c);
void _rpPTankSkyBuildBufferChain(EeCtx* c);
void RpPTankAtomicSetMaterial(EeCtx* c);
u32 ptank_sky_arrays_size(EeCtx* c, u32 n, u32 flags);  // the separate-array data size
