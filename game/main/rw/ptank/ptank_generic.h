// The generic particle-tank pipe: a tank drawn as an ordinary geometry of
// one quad (four vertices, two triangles) per particle, its instancing
// set-up record and instancers, the PS2All object pipeline that draws it,
// the fast pipeline of chain-mode tanks and the 3-D sprite pipe.
#pragma once
#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/ptank/ptank_pipe_common.h"
#include "game/main/rw/world/rpworld.h"

// ---- Records ------------------------------------------------------------------

// An output pair of the instancing set-up: attribute of particle k, vertex j
// at pointer + (4k + j) x stride; a 0 pointer means "not written".
struct RpPTankGENOutput {
    static constexpr Field<u32> pointer{0};
    static constexpr Field<s32> stride{4};
};

// Instance-flag masks of the generic pipe.
constexpr u32 ptankGENInstanceAll = 0x1E8000, ptankGENTexCoordBits = 0x180180, ptankGENColorBits = 0x42042,
              ptankGENPrelitBits = 0x40042;

// Game data.
constexpr u32 rpPTankGENKillPosition = 0x3BA960, rpPTankGENMaterialAmbient = 0x3C8B30;

// The chain words of a buffer header, under the name the fast pipe uses.
using RpPTankSkyBufferChain = RpPTankSkyBufferHeader;

// ---- Guest addresses ------------------------------------------------------------

constexpr u32 ptankSkyFastNodeDefinition = 0x351820;
// The 3-D sprite pipe's game data: cluster definitions and their templates,
// the VU1 code array, the material ambient and the colour scales.
constexpr u32 ptankSpr3dClusterPosition = 0x4F02A8, ptankSpr3dClusterColor = 0x4F02B8,
              ptankSpr3dClusterUV = 0x4F02C8, ptankSpr3dVU1CodeArray = 0x351800,
              ptankSpr3dMaterialAmbient = 0x3C8A9C;

// Fields and functions of other areas that the pipes use.

// ---- The functions (registered at their guest addresses) ----

void _rpPTankGenCreate(EeCtx* c);
void _rpPTankGENInstanceSelectCB(EeCtx* c);
void rpPTankGENInsSetup(EeCtx* c);
void _rpPTankGENInstance(EeCtx* c);
void _rpPTankGENKill(EeCtx* c);
void rpPTankGENInsEnding(EeCtx* c);
void _rpPTankGENRenderCallBack(EeCtx* c);

void rpPTankGENInsPosNCCSNR(EeCtx* c);
void rpPTankGENInsPosCCCSNR(EeCtx* c);
void rpPTankGENInsPosNCCSPR(EeCtx* c);
void rpPTankGENInsPosNCPSNR(EeCtx* c);
void rpPTankGENInsPosNCPSPR(EeCtx* c);
void rpPTankGENInsPosCCCSPR(EeCtx* c);
void rpPTankGENInsPosCCPSNR(EeCtx* c);
void rpPTankGENInsPosCCPSPR(EeCtx* c);
void rpPTankGENInsPosNCPM(EeCtx* c);
void rpPTankGENInsPosCCPM(EeCtx* c);

void rpPTankGENInsColorPP(EeCtx* c);
void rpPTankGENInsColorPV(EeCtx* c);
void rpPTankGENInsColorPVC(EeCtx* c);
void rpPTankGENInsColorPPC(EeCtx* c);
void rpPTankGENInsUV2(EeCtx* c);
void rpPTankGENInsUV4(EeCtx* c);
void rpPTankGENInsUV2C(EeCtx* c);
void rpPTankGENInsUV4C(EeCtx* c);
void rpPTankGENInsNormals(EeCtx* c);

void rpSkyGenCreatePS2AllObjPipeline(EeCtx* c);
void rpSkyGenPS2AllObjectSetupCallBack(EeCtx* c);

void _rpPTankSkyCreateFastPipeline(EeCtx* c);
void _rpPTankSkyFastNodeBody(EeCtx* c);
void _rpPTankSkyFastInstance(EeCtx* c);

void _rpPTankSkyspr3dgenCreatePipes(EeCtx* c);
void _rpPTankSkyspr3dgenCreateMatPipe(EeCtx* c);
void _rpPTankSkyspr3dgenCreate(EeCtx* c);
void _rpPTankSkyspr3dgenObjectSetupCallBack(EeCtx* c);
void _rpPTankSkyspr3dgenInstanceCallBack(EeCtx* c);
void rpPTankSkyInsSetupClusters_Spr3dGen(EeCtx* c);
void rpPTankSkyInsSetup_Spr3dGen(EeCtx* c);
void _rpPTankSkyspr3dgenBridgeCallBack(EeCtx* c);
