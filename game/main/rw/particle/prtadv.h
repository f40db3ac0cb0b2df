// The advanced particle plugin: advanced property ids, class flags and
// settings, and its global record of advanced property offsets.
#pragma once
#include "game/main/rw/particle/prtstd.h"

// The ids run without a gap from 0x1000000 to 0x1000008, but RpPrtAdvGlobals spreads their offsets
// over several arrays, so an id cannot index one array throughout.
constexpr s32 rpPRTADVPROPERTYCODE = 0x1000000, rpPRTADVPROPERTYCODEPRTEMT = 0x1000001,
              rpPRTADVPROPERTYCODEMULTICOLOR = 0x1000002, rpPRTADVPROPERTYCODEMULTITEXCOORDS = 0x1000003,
              rpPRTADVPROPERTYCODETEXSTEP = 0x1000004, rpPRTADVPROPERTYCODEMULTISIZE = 0x1000005,
              rpPRTADVPROPERTYCODEPOINTLIST = 0x1000006, rpPRTADVPROPERTYCODECIRCLE = 0x1000007,
              rpPRTADVPROPERTYCODESPHERE = 0x1000008;
// The class flags are single bits, except MULTIPROP, which joins 0x200, 0x400 and 0x1000 and
// leaves out TEXSTEP. The shapes are values of a field: mask with rpPRTADVSHAPEMASK and compare
// for equality, because the sphere's 0x30000 contains the bits of both 0x10000 and 0x20000.
constexpr u32 rpPRTADVCLASSFLAGPRTEMT = 0x100, rpPRTADVCLASSFLAGMULTICOLOR = 0x200,
              rpPRTADVCLASSFLAGMULTITEXCOORDS = 0x400, rpPRTADVCLASSFLAGTEXSTEP = 0x800,
              rpPRTADVCLASSFLAGMULTISIZE = 0x1000, rpPRTADVCLASSFLAGMULTIPROP = 0x1600,
              rpPRTADVSHAPEMASK = 0xFF0000, rpPRTADVSHAPEPOINTLIST = 0x10000, rpPRTADVSHAPECIRCLE = 0x20000,
              rpPRTADVSHAPESPHERE = 0x30000;
constexpr u32 rwID_PRTADVPLUGIN = 0x132;

// Five consecutive 32-bit words, 20 bytes in all, reached by guest address through byte offsets;
// the struct itself has no data members.
struct RpPrtAdvClassSettings {
    static constexpr Field<s32> numPoints{0};
    static constexpr Field<s32> pointDirections{4};
    static constexpr Field<s32> numColorKeys{8};
    static constexpr Field<s32> numSizeKeys{12};
    static constexpr Field<s32> numTexCoordKeys{16};
};

// The plugin's global record (184 bytes at 0x4F9608).
struct RpPrtAdvGlobals {
    // The last word lies at +180, so the record ends exactly at 184 bytes.
    static constexpr u32 ADDR = 0x4F9608, SIZE = 184;
    static constexpr Global<s32> engineOffset{ADDR + 0};
    static constexpr Global<u32> cachedEmitterPropTab{ADDR + 8};
    static constexpr Global<u32> cachedParticlePropTab{ADDR + 12};
    static constexpr Global<u32> cachedSubEmitterPropTab{ADDR + 16};
    // Emitter offsets of ids 1, 2, 3, 5, 6 (+20 .. +36).
    static constexpr Global<s32> emitterStdOffsets{ADDR + 20};
    // Emitter offsets of ids 0x1000000, 0x1000001 (+44, +48).
    static constexpr Global<s32> emitterAdvOffsetsA{ADDR + 44};
    // This word separates the two arrays of advanced emitter offsets. Id 0x1000002 is therefore
    // slot 0 of emitterAdvOffsetsB; slot 2 of emitterAdvOffsetsA would read this word instead.
    static constexpr Global<s32> subEmitterStandardOffset{ADDR + 52};
    // Emitter offsets of ids 0x1000002 .. 0x1000005 (+56 .. +68).
    static constexpr Global<s32> emitterAdvOffsetsB{ADDR + 56};
    // Particle offsets of ids 1, 0, 2, 3, 5, 6 (+72 .. +92).
    static constexpr Global<s32> particleStdOffsets{ADDR + 72};
    // Particle offsets of ids 0x1000000 .. 0x1000005 (+100 .. +120).
    static constexpr Global<s32> particleAdvOffsets{ADDR + 100};
    // Emitter offsets of ids 0x1000006 .. 0x1000008 (+124 .. +132).
    static constexpr Global<s32> emitterShapeOffsets{ADDR + 124};
    // Particle indices of ids 1, 0, 2, 3, 5, 6 (+136 .. +156), of
    // 0x1000000 .. 0x1000003 (+164 .. +176) and of 0x1000005 (+180).
    static constexpr Global<s32> particleStdIndices{ADDR + 136};
    static constexpr Global<s32> particleAdvIndices{ADDR + 164};
    // Kept apart because the record has no index slot for id 0x1000004. Counting from 0x1000000,
    // id 0x1000005 would be slot 5 of particleAdvIndices, at +184 and past the end of the record.
    static constexpr Global<s32> particleMultiSizeIndex{ADDR + 180};
};

void RpPrtAdvPluginAttach(EeCtx* c);
void _rpPrtAdvEngineOpen(EeCtx* c);
void _rpPrtAdvEngineClose(EeCtx* c);
void _rpPrtAdvPropTabPostReadCB(EeCtx* c);
void _rpPrtAdvPropTabDtorCB(EeCtx* c);
void RpPrtAdvEClassStdCreateID(EeCtx* c);
void RpPrtAdvPClassStdCreateID(EeCtx* c);
void RpPrtAdvEClassStdCreate(EeCtx* c);
void RpPrtAdvPClassStdCreate(EeCtx* c);
void _rpPrtAdvEClassStdPropList(EeCtx* c);
void _rpPrtAdvPClassStdPropList(EeCtx* c);
void RpPrtAdvEClassStdSetupCB(EeCtx* c);
void RpPrtAdvPClassStdSetupCB(EeCtx* c);
// shape_emit calls this with the emitter before it reads offsets from RpPrtAdvGlobals, since the
// record holds only one set at a time.
void _rpPrtAdvEmitterGetPropOffset(EeCtx* c);
// Emit callbacks are run by _rpPrtStdEmitterUpdate with the atomic, the emitter and the caller's
// data. They have to return the emitter, as any other value ends the update with 0.
void RpPrtAdvEmtCircleEmitCB(EeCtx* c);
void RpPrtAdvEmtCircleCloneCB(EeCtx* c);
void RpPrtAdvEmtCircleStreamGetSizeCB(EeCtx* c);
void RpPrtAdvEmtCircleStreamReadCB(EeCtx* c);
void RpPrtAdvEmtCircleStreamWriteCB(EeCtx* c);
void RpPrtAdvEmtSphereEmitCB(EeCtx* c);
void RpPrtAdvEmtSphereCloneCB(EeCtx* c);
void RpPrtAdvEmtSphereStreamGetSizeCB(EeCtx* c);
void RpPrtAdvEmtSphereStreamReadCB(EeCtx* c);
void RpPrtAdvEmtSphereStreamWriteCB(EeCtx* c);
void RpPrtAdvEmtPtListEmitCB(EeCtx* c);
void RpPrtAdvEmtPtListCreateCB(EeCtx* c);
void RpPrtAdvEmtPtListCloneCB(EeCtx* c);
void RpPrtAdvEmtPtListStreamGetSizeCB(EeCtx* c);
void RpPrtAdvEmtPtListStreamReadCB(EeCtx* c);
void RpPrtAdvEmtPtListStreamWriteCB(EeCtx* c);
void RpPrtAdvEmtMultiPropEmitCB(EeCtx* c);
// Particle update callbacks receive the emitter, the batch and the data, and have to return the
// batch. Any other value stops the walk and puts this batch and the unvisited ones back on the
// active list.
void RpPrtAdvPrtMultiPropUpdateCB(EeCtx* c);
void RpPrtAdvEmtMultiPropCreateCB(EeCtx* c);
void RpPrtAdvEmtMultiPropCloneCB(EeCtx* c);
void RpPrtAdvEmtMultiPropStreamGetSizeCB(EeCtx* c);
void RpPrtAdvEmtMultiPropStreamReadCB(EeCtx* c);
void RpPrtAdvEmtMultiPropStreamWriteCB(EeCtx* c);
void RpPrtAdvEmtTexStepEmitCB(EeCtx* c);
void RpPrtAdvPrtTexStepUpdateCB(EeCtx* c);
void RpPrtAdvEmtTexStepCreateCB(EeCtx* c);
void RpPrtAdvEmtTexStepCloneCB(EeCtx* c);
void RpPrtAdvEmtTexStepStreamGetSizeCB(EeCtx* c);
void RpPrtAdvEmtTexStepStreamReadCB(EeCtx* c);
void RpPrtAdvEmtTexStepStreamWriteCB(EeCtx* c);
void RpPrtAdvEmtPrtEmtEmitCB(EeCtx* c);
// An update callback runs only for batches that had live particles when the walk reached them;
// empty ones go to destroyCB.
void RpPrtAdvPrtEmtUpdateCB(EeCtx* c);
void RpPrtAdvEmtPrtEmtCloneCB(EeCtx* c);
void RpPrtAdvEmtPrtEmtStreamGetSizeCB(EeCtx* c);
void RpPrtAdvEmtPrtEmtStreamReadCB(EeCtx* c);
void RpPrtAdvEmtPrtEmtStreamWriteCB(EeCtx* c);
