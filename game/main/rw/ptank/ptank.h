// The particle tank: an atomic carrying, through a 4-byte extension, a
// pointer to a 320-byte tank record that says how many particles it holds,
// which attributes exist and where their data lies, the constants standing
// in for attributes that are not per particle, and the callbacks that lay
// out, build, instance and render it. Also the scratchpad fill and copy
// routines of the tank's instancers.
#pragma once
#include "game/guest.h"
#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/world/rpworld.h"

// ---- Records ------------------------------------------------------------------

// The data-format record the tank hands out (tank data + 160).
struct RpPTankFormatDescriptor {
    static constexpr Field<s32> numClusters{0};
    static constexpr Field<s32> stride{4};
    static constexpr Field<u32> dataFlags{8};
};
// The tank record (320 bytes). Fields from +80 on form the format block
// (RpPTankFormatBlock) that every tank callback receives: block offset =
// record offset - 80.
struct RpPTankData {
    static constexpr Field<s32> maxParticles{0};
    static constexpr Field<s32> activeParticles{4};
    static constexpr Field<u32> dataBlock{12};
    static constexpr Field<u32> defaultRenderCallBack{16};
    static constexpr u32 callBacks = 20;   // RpPTankCallBackSet
    static constexpr u32 instancers = 36;  // RpPTankInstancerSet
    static constexpr Field<u32> lockFlags{60};
    static constexpr Field<u32> instanceFlags{64};
    static constexpr Field<u32> platformFlags{68};
    static constexpr u32 formatBlock = 80;
    static constexpr u32 positionLock = 84, matrixLock = 92, normalLock = 100, sizeLock = 108, colorLock = 116,
                         vertexColorLock = 124, rotateLock = 132, uvLock = 140, vertexUVLock = 148;
    static constexpr Field<u32> platformData{156};
    static constexpr u32 format = 160;  // RpPTankDataFormat
    static constexpr Field<s32> attributeCount{160};
    static constexpr Field<s32> structureStride{164};
    static constexpr Field<u32> dataFlags{168};
    static constexpr Field<s32> srcBlendMode{172};
    static constexpr Field<s32> destBlendMode{176};
    static constexpr Field<s32> vertexAlphaEnable{180};
    static constexpr Field<float> constCenter{184};  // [2]
    static constexpr Field<float> constSize{192};    // [2]
    static constexpr Field<float> const2DRotate{200};
    static constexpr Field<u32> constColor{204};
    static constexpr Field<u32> constVertexColors{208};  // [4]
    static constexpr Field<float> constUVs{224};          // [8]
    static constexpr u32 constMatrix = 256;
    static constexpr u32 SIZE = 320;
};
// An attribute lock: the attribute of particle k lies at data + k x stride.
struct RpPTankAttributeLock {
    static constexpr Field<u32> data{0};
    static constexpr Field<u32> stride{4};
};
// The callback set (16 bytes) at record +20.
struct RpPTankCallBackSet {
    static constexpr Field<u32> allocCallBack{0};
    static constexpr Field<u32> createCallBack{4};
    static constexpr Field<u32> instanceCallBack{8};
    static constexpr Field<u32> renderCallBack{12};
};

// Data-format flags.
constexpr u32 ptankPosition = 0x1, ptankColor = 0x2, ptankSize = 0x4, ptankMatrix = 0x8, ptankNormal = 0x10,
              ptank2DRotate = 0x20, ptankVertexColor = 0x40, ptankUV = 0x80, ptankVertexUV = 0x100;
constexpr u32 ptankConstColor = 0x2000, ptankConstSize = 0x4000, ptankConstMatrix = 0x8000,
              ptankConst2DRotate = 0x20000, ptankConstVertexColor = 0x40000, ptankConstUV = 0x80000,
              ptankConstVertexUV = 0x100000, ptankUseCenter = 0x1000000, ptankLayoutArrays = 0x10000000,
              ptankLayoutInterleaved = 0x20000000;
constexpr u32 ptankDirtyParticleSet = 0x800000, ptankDirtyRenderStates = 0x10000000;
constexpr u32 ptankLockWrite = 0x40000000;

// The attributes in builder order: flag, record offset of its lock, and the
// separate-array stride.
struct PTankAttr { u32 flag, lock, stride; };
constexpr PTankAttr PTANK_ATTRS[9] = {{ptankPosition, 84, 12},    {ptankMatrix, 92, 64}, {ptankNormal, 100, 12},
                                      {ptankSize, 108, 8},        {ptankColor, 116, 4},  {ptankVertexColor, 124, 16},
                                      {ptank2DRotate, 132, 4},    {ptankUV, 140, 16},    {ptankVertexUV, 148, 32}};

// Globals and game data.
constexpr Global<s32> ptankAtomicExtOffset{0x3C90D8}, ptankEngineOffset{0x3C90DC};
constexpr u32 ptankAttributeSizes = 0x3BA6C0, ptankDefaultUVs = 0x3BA6E8, ptankDefaultConstSize = 0x3C90E0,
              ptankDefaultCallBacks = 0x3517E0;
constexpr u32 rwID_PTANKPLUGIN = 0x12F;
constexpr u32 PTANK_HINT = 0x3012F;

// The tank record of a tank atomic.
inline u32 ptank_data(EeCtx* c, u32 atomic) { return ld<u32>(c, atomic + (u32)ptankAtomicExtOffset.get(c)); }

// ---- Guest addresses ------------------------------------------------------------


// ---- The functions (registered at their guest addresses) ----

void RpPTankPluginAttach(EeCtx* c);
void _rpPTankAtomicConstructor(EeCtx* c);
void RpPTankAtomicCreate(EeCtx* c);
void _rpPTankAtomicCreateCustom(EeCtx* c);
void _rpPTankNormalizeDataFlags(EeCtx* c);
void _rpPTankAllocSeparateArrays(EeCtx* c);
void _rpPTankAllocInterleaved(EeCtx* c);
void _rpPTankAtomicRenderCallBack(EeCtx* c);
void RpPTankAtomicDestroy(EeCtx* c);
void RpAtomicIsPTank(EeCtx* c);
void RpPTankAtomicGetDataFormat(EeCtx* c);
void RpPTankAtomicLock(EeCtx* c);
void RpPTankAtomicUnlock(EeCtx* c);
void _rptankscrMemSet32(EeCtx* c);
void _rptankscrMemSet64(EeCtx* c);
void _rptankscrMemSet128(EeCtx* c);
void _rptankscrMemSet256(EeCtx* c);
void _rptankscrMemCopy(EeCtx* c);
u32 ptank_normalize(u32 requested);  // the data-flag normalisation
