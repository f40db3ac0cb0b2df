// The 3-D layer's entry points that the main executable's call table
// (game/main/core/game_calls.h) points at. They are registered at their
// guest addresses, which the layer's own code and the overlays call by.
#pragma once
#include "game/guest.h"

void B3D_InitSystem(EeCtx* c);
void B3D_Main(EeCtx* c);
void B3D_DelTexture(EeCtx* c);
void B3D_GetTexture(EeCtx* c);
void B3D_Get2DDrawPrim(EeCtx* c);
void B3D_Link2DDrawPrim(EeCtx* c);
void B3D_UnLink2DDrawPrim(EeCtx* c);
void B3D_GetDmaData(EeCtx* c);
void B3D_LinkDmaData(EeCtx* c);
void B3D_UnLinkDmaData(EeCtx* c);
