// The standard particle callbacks: the standard emitter and particle classes
// built from a flag word, the emitter's standard property records, and the
// lifecycle and stream callbacks of the standard emitter callback set.
#pragma once
#include "game/main/rw/particle/prtstd.h"
#include "game/main/rw/ptank/ptank.h"

// ---- Emitter property records (byte offsets in the emitter record) ----------

// Property 1, 172 bytes: RpPrtStdEmitterStandard of prtstd.h under the names
// the standard callbacks use.
struct PrtStdEmitterStandardProp {
    static constexpr Field<u32> seed{0};
    static constexpr Field<s32> maxParticles{4};
    static constexpr Field<float> currentTime{8};
    static constexpr Field<float> force{16};              // [3]
    static constexpr Field<float> emitAreaCentre{28};     // [3]
    static constexpr Field<float> emitAreaExtent{40};     // [3]
    static constexpr Field<float> emitPeriod{52};
    static constexpr Field<float> emitPeriodVariation{56};
    static constexpr Field<float> lastEmitTime{60};
    static constexpr Field<float> nextEmitTime{64};
    static constexpr Field<s32> emitCount{68};
    static constexpr Field<s32> emitCountVariation{72};
    static constexpr Field<float> initialSpeed{76};
    static constexpr Field<float> initialSpeedVariation{80};
    static constexpr Field<float> particleLife{84};
    static constexpr Field<float> particleLifeVariation{88};
    static constexpr Field<float> emitDirection{92};           // [3]
    static constexpr Field<float> emitDirectionVariation{104};  // [3]
    static constexpr Field<float> defaultSize{116};             // [2]
    static constexpr Field<u8> defaultColour{124};              // [4] R, G, B, A
    static constexpr Field<float> rotationRate{128};
    static constexpr Field<float> defaultTexCoords{132};  // [8]
    static constexpr Field<u32> texture{164};
    static constexpr Field<u32> frameLTM{168};
    static constexpr u32 SIZE = 172;
};
// Property 8, 128 bytes: RpPrtStdEmitterMatrix under the callbacks' names.
struct PrtStdEmitterMatrixProp {
    static constexpr u32 updateMatrix = RpPrtStdEmitterMatrix::matrix;
    static constexpr auto atDirection = RpPrtStdEmitterMatrix::at;
    static constexpr auto atDirectionVariation = RpPrtStdEmitterMatrix::atBias;
    static constexpr auto upDirection = RpPrtStdEmitterMatrix::up;
    static constexpr auto upDirectionVariation = RpPrtStdEmitterMatrix::upBias;
    static constexpr auto applyUpdateMatrix = RpPrtStdEmitterMatrix::applyUpdateMatrix;
};
// The tank block of property 6 is RpPrtStdEmitterTankLink; its other names.
struct PrtStdEmitterTankProp {
    static constexpr auto attributeMask = RpPrtStdEmitterTankLink::attribFlags;
    static constexpr auto tankPlatformFlags = RpPrtStdEmitterTankLink::createFlags;
    static constexpr auto particlesWritten = RpPrtStdEmitterTankLink::writtenCount;
    static constexpr auto tankCapacity = RpPrtStdEmitterTankLink::tankCapacity;
    static constexpr auto updateMask = RpPrtStdEmitterTankLink::writeMask;
    static constexpr auto tankAtomic = RpPrtStdEmitterTankLink::tankAtomic;
    static constexpr auto attributeStrides = RpPrtStdEmitterTankLink::cursorStrides;
};
// Sizes of the emitter properties 2 to 5 (colour, texture coordinates,
// rotation, size) and of the matrix and tank blocks.
constexpr u32 PRTSTD_COLOUR_SIZE = 64, PRTSTD_TEXCOORDS_SIZE = 64, PRTSTD_ROTATION_SIZE = 16,
              PRTSTD_SIZE_SIZE = 32, PRTSTD_MATRIX_SIZE = 128, PRTSTD_TANK_SIZE = 52;

// ---- Guest addresses ------------------------------------------------------------

// The constant-rotation bounds of the begin update.
constexpr Global<float> prtStdRotateUpperBound{0x3C8A70}, prtStdRotateUpperStep{0x3C8A74},
    prtStdRotateLowerBound{0x3C8A78}, prtStdRotateLowerStep{0x3C8A7C};

// ---- The functions (registered at their guest addresses) ----

void RpPrtStdEClassStdCreateID(EeCtx* c);
void RpPrtStdPClassStdCreateID(EeCtx* c);
void _rpPrtStdEmitterStdPropTabCreate(EeCtx* c);
void _rpPrtStdParticleStdPropTabCreate(EeCtx* c);
void RpPrtStdEClassStdCreate(EeCtx* c);
void RpPrtStdPClassStdCreate(EeCtx* c);
void RpPrtStdEClassStdSetupCB(EeCtx* c);
void RpPrtStdPClassStdSetupCB(EeCtx* c);
void RpPrtStdPClassStdSetupSkyCB(EeCtx* c);
void _rpPrtStdParticleStdGetBatchSizeSky(EeCtx* c);
void RpPrtStdEmitterStdCreateCB(EeCtx* c);
void RpPrtStdEmitterStdDestroyCB(EeCtx* c);
void RpPrtStdEmitterStdCloneCB(EeCtx* c);
void RpPrtStdEmitterStdBeginUpdateCB(EeCtx* c);
void RpPrtStdEmitterStdEndUpdateCB(EeCtx* c);
void RpPrtStdEmitterStdRenderCB(EeCtx* c);
void RpPrtStdEmitterStdStreamReadCB(EeCtx* c);
void RpPrtStdEmitterStdStreamWriteCB(EeCtx* c);
void RpPrtStdEmitterStdStreamGetSizeCB(EeCtx* c);
void RpPrtStdParticleStdUpdateCB(EeCtx* c);
void RpPrtStdEmitterStdEmitCB(EeCtx* c);
