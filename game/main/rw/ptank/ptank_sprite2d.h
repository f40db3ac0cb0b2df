// The 2-D sprite pipe of the particle tank: every particle drawn as one
// screen-aligned GS sprite. Its two pipelines (a PS2All object pipeline
// grouping the atomic's one point-list mesh with a PS2AllMat material
// pipeline of four clusters), the per-tank geometry, the PS2All callbacks,
// the set-up instancers that rotate a double-buffered tank's instance data,
// the seven attribute instancers and the bridge that emits a draw's VU1
// constants, GS registers and DMA calls.
#pragma once
#include "game/main/rw/ptank/ptank_sky_data.h"

// Game data of the pipe.
constexpr u32 ptankSpr2dClusterPosition = 0x4F0268, ptankSpr2dClusterColor = 0x4F0278,
              ptankSpr2dClusterSize = 0x4F0288, ptankSpr2dClusterUV = 0x4F0298;
constexpr u32 ptankSpr2dClusterTemplateColor = 0x354708, ptankSpr2dClusterTemplatePosition = 0x354728,
              ptankSpr2dClusterTemplateUV = 0x354738;
constexpr u32 ptankSpr2dVU1CodeArray = 0x3517F0;
constexpr Global<float> ptankSpr2dMaterialAmbient{0x3C8A8C};
constexpr Global<float> ptankSpr2dColorScaleUntextured{0x3C8A80}, ptankSpr2dColorScaleTextured{0x3C8A84},
    ptankSpr2dAlphaScale{0x3C8A88};

void _rpPTankSkyspr2dgenCreatePipes(EeCtx* c);
void _rpPTankSkyspr2dgenCreateMatPipe(EeCtx* c);
void _rpPTankSkyspr2dgenCreate(EeCtx* c);
void _rpPTankSkyspr2dgenObjectSetupCallBack(EeCtx* c);
void _rpPTankSkyspr2dgenInstanceCallBack(EeCtx* c);
void rpPTankSkyInsSetupClusters_Spr2dGen(EeCtx* c);
void rpPTankSkyInsSetup_Spr2dGen(EeCtx* c);
void rpPTankSkyInsPos_Spr2dGen(EeCtx* c);
void rpPTankSkyInsColorPP_Spr2dGen(EeCtx* c);
void rpPTankSkyInsColorPPC_Spr2dGen(EeCtx* c);
void rpPTankSkyInsUV2_Spr2dGen(EeCtx* c);
void rpPTankSkyInsUV2C_Spr2dGen(EeCtx* c);
void rpPTankSkyInsSizePP_Spr2dGen(EeCtx* c);
void rpPTankSkyInsSizePC_Spr2dGen(EeCtx* c);
void _rpPTankSkyspr2dgenBridgeCallBack(EeCtx* c);
