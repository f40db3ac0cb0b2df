// The PS2 side of the particle tank: the plugin's engine globals, the
// per-tank record with its GS register values, instance buffers and chain
// description, and the chain templates of the game's data.
#pragma once
#include "game/main/rw/ptank/ptank.h"

// The tank plugin's engine globals (24 bytes): its six pipelines.
struct RpPTankSkyGlobals {
    static constexpr Field<u32> fastPipe{0};
    static constexpr Field<u32> spr2dGenPipe{4};
    static constexpr Field<u32> spr2dObjPipe{8};
    static constexpr Field<u32> spr3dGenPipe{12};
    static constexpr Field<u32> spr3dObjPipe{16};
    static constexpr Field<u32> genericObjPipe{20};
    static constexpr u32 SIZE = 24;
};

// One instance buffer's header (32 bytes): the call of its chain (call tag,
// chain address, VIF base and offset codes), dmaPending counting the queued
// uses of the chain and dmaUsesThisFrame the uses of the frame being built,
// then the chain-mode words: the tag that ends the chain now and the first
// batch tag.
struct RpPTankSkyBufferHeader {
    static constexpr Field<u32> callTag{0};  // w0 0x50000000 (call), w1 the chain
    static constexpr Field<u32> callAddress{4};
    static constexpr Field<u32> vifBase{8};
    static constexpr Field<u32> vifOffsetCode{12};
    static constexpr Field<s32> dmaPending{16};
    static constexpr Field<s32> dmaUsesThisFrame{20};
    static constexpr Field<u32> endTag{24};
    static constexpr Field<u32> firstBatchTag{28};
    static constexpr u32 SIZE = 32;
};

// The per-tank record (400 bytes), at the tank record's platformData.
struct RpPTankSkyData {
    static constexpr u32 bufferHeader = 0;    // [2] RpPTankSkyBufferHeader
    static constexpr u32 chainTag = 64;       // [5] quadwords
    static constexpr Field<u64> batchAdvance{144};  // [5]
    static constexpr Field<u64> alphaReg{184};
    static constexpr Field<u64> clampReg{192};
    static constexpr Field<u64> testReg{200};
    static constexpr Field<u64> tex1Reg{208};
    static constexpr Field<u32> chainMode{216};
    static constexpr Field<u32> useActiveCount{220};
    static constexpr Field<u32> doubleBuffered{224};
    static constexpr Field<s32> currentBuffer{228};
    static constexpr Field<s32> lastBuffer{232};
    static constexpr Field<u32> pendingInstance{236};  // [2]
    static constexpr Field<u8> entryFlag{244};          // [4]
    static constexpr Field<u32> vu1Code{248};
    static constexpr Field<u32> chainTemplate{252};
    static constexpr Field<u32> attributeConstant{256};  // [9]
    static constexpr Field<u32> batchCount{292};
    static constexpr Field<u32> chainBatchBytes{296};
    static constexpr Field<u32> batchDataBytes{300};
    static constexpr Field<u32> chainFixedBytes{304};
    static constexpr Field<u32> constantDataBytes{308};
    static constexpr Field<u32> bufferResEntry{312};  // [2]
    static constexpr Field<u32> bufferAttribute{320};  // [2][9]
    static constexpr u32 SIZE = 400;
    static u32 header(u32 sky, s32 buffer) { return sky + bufferHeader + RpPTankSkyBufferHeader::SIZE * (u32)buffer; }
    static u32 attribute_slot(u32 sky, s32 buffer, u32 k) { return bufferAttribute.at(sky, 9 * (u32)buffer + k); }
};

// A chain template (160 bytes; eight in the game's data) and its entries.
struct RpPTankSkyTemplate {
    static constexpr u32 gifTag = 0;
    static constexpr Field<u32> batchParticles{16};
    static constexpr Field<u32> vifOffset{20};
    static constexpr Field<u32> entryCount{24};
    static constexpr Field<u32> vu1CodeChain{28};  // [2]
    static constexpr u32 entries = 36;             // [5] x 24
    static constexpr u32 SIZE = 160;
};
struct RpPTankSkyTemplateEntry {
    static constexpr Field<u32> attributeIndex{0};
    static constexpr Field<u32> qwPerBatch{4};
    static constexpr Field<u32> qwConstant{8};
    static constexpr Field<u32> vifUnpack{12};
    static constexpr Field<u32> vifUnpackConstant{16};
    static constexpr Field<u32> vifCode{20};
    static constexpr u32 SIZE = 24;
};

// Platform flags.
constexpr u32 ptankSkyUseActiveCount = 0x1, ptankSkyDoubleBuffer = 0x2, ptankSkyGeneric = 0x4,
              ptankSkyNoDataBlock = 0x8, ptankSkyAltCallBacks = 0x10, ptankSkyAltVU1Code = 0x20;
// Game data.
constexpr u32 ptankSkyStrides = 0x351200, ptankSkyEntryFlags = 0x351228, ptankSkyTemplates = 0x351250;
// The clone tanks' callback set, the one a tank with ptankSkyAltCallBacks
// uses, and the buffer a clone draw packs its instance records in.
constexpr u32 rpPTankSkyCloneCallBacks = 0x351860;
constexpr u32 rpPTankSkyCloneInstanceBuffer = 0x50DA60;  // 48 records
constexpr u32 PTANK_CLONE_BATCH = 48;

// An attribute flag's index in builder order, -1 for any other value.
inline s32 ptank_attr_index(u32 flag) {
    for (u32 k = 0; k < 9; k++)
        if (PTANK_ATTRS[k].flag == flag) return (s32)k;
    return -1;
}

void RpPTankAtomicSkyLock(EeCtx* c);
void RpPTankAtomicSkyGetPreviousBuffer(EeCtx* c);
void _rpPTankSkyWaitForDispatch(EeCtx* c);
void RpPTankAtomicSkySwapFrames(EeCtx* c);
void RpPTankAtomicSkyCurrentBufferStatus(EeCtx* c);
void _rpPTankSkySetupRenderStateBlend(EeCtx* c);
void _rpPTankSkySetupRenderStateAddress(EeCtx* c);
void _rpPTankSkySetupRenderStateRaster(EeCtx* c);
void RpPTankAtomicSkyRenderStateSet(EeCtx* c);
void RpPTankAtomicSkyRenderStateGet(EeCtx* c);
