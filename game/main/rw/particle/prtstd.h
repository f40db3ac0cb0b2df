// The standard particle plugin: property tables, emitter and particle
// classes, emitters, particle batches, particle atomics, their stream
// records, the emitter update and render, and the particle-tank link.
//
// Records are guest records reached by address (Field<T> at the game's byte
// offsets); the plugin's global state is the static record RpPrtStdGlobals.
// Lists (tables, classes, an atomic's emitters, an emitter's batches) are
// rings held by their newest element, whose `next` is the oldest.
#pragma once
#include <array>

#include "game/guest.h"
#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/ptank/ptank.h"
#include "game/main/rw/world/rpworld.h"

// ---- Records ------------------------------------------------------------------

// A property table: the layout of one kind of data block. The 40-byte header
// lies at the first 16-byte boundary of one block that also holds the four
// arrays of numProps + 1 words.
struct RpPrtStdPropTab {
    static constexpr Field<u32> memoryBlock{0};
    static constexpr Field<u32> next{4};
    static constexpr Field<s32> id{8};
    static constexpr Field<s32> refCount{12};
    static constexpr Field<s32> numProps{16};
    static constexpr Field<u32> propIds{24};
    static constexpr Field<u32> propOffsets{28};
    static constexpr Field<u32> propSizes{32};
    static constexpr Field<u32> propSizesUnrounded{36};
};
constexpr u32 RPPRTSTD_PROPTAB_HEADER = 40;

// Emitter and particle classes share one 28-byte layout.
struct RpPrtStdEClass {
    static constexpr Field<u32> next{0};
    static constexpr Field<s32> id{4};
    static constexpr Field<s32> refCount{8};
    static constexpr Field<s32> dataSize{12};
    static constexpr Field<u32> propTab{16};
    static constexpr Field<s32> numCallBackSets{20};
    static constexpr Field<u32> callBackSets{24};
};
using RpPrtStdPClass = RpPrtStdEClass;
constexpr u32 RPPRTSTD_CLASS_SIZE = 28;

// Emitter callback set: 11 slots (byte offsets).
struct RpPrtStdEmitterCallBackSet {
    static constexpr u32 emitCB = 0, beginUpdateCB = 4, endUpdateCB = 8, renderCB = 12, postRenderCB = 16,
                         createCB = 20, destroyCB = 24, streamReadCB = 28, streamWriteCB = 32,
                         streamGetSizeCB = 36, cloneCB = 40;
    static constexpr u32 SIZE = 44;
};
// Particle callback set: 7 slots.
struct RpPrtStdParticleCallBackSet {
    static constexpr u32 updateCB = 0, renderCB = 4, createCB = 8, destroyCB = 12;
    static constexpr u32 SIZE = 28;
};

// The emitter header (property 0, 48 bytes); its property blocks follow.
struct RpPrtStdEmitter {
    static constexpr Field<u32> next{0};
    static constexpr Field<u32> flags{4};
    static constexpr Field<u32> ownerAtomic{8};
    static constexpr Field<u32> emitterClass{12};
    static constexpr Field<s32> liveCount{16};
    static constexpr Field<s32> maxPerBatch{20};
    static constexpr Field<u32> particleClass{24};
    static constexpr Field<u32> freeBatches{28};
    static constexpr Field<u32> activeBatches{32};
    static constexpr Field<float> boundRadius{36};
};
constexpr u32 RPPRTSTD_EMITTER_HEADER = 48;

// Emitter flag bits.
constexpr u32 rpPRTSTDEMITTERFLAGALIVE = 0x002, rpPRTSTDEMITTERFLAGPTANK = 0x004, rpPRTSTDEMITTERFLAGEMIT = 0x008,
              rpPRTSTDEMITTERFLAGUPDATE = 0x010, rpPRTSTDEMITTERFLAGUPDATEPARTICLE = 0x020,
              rpPRTSTDEMITTERFLAGRENDER = 0x040, rpPRTSTDEMITTERFLAGRENDERPARTICLE = 0x080,
              rpPRTSTDEMITTERFLAGNOBUFFERSWAP = 0x100, rpPRTSTDEMITTERFLAGSTREAMREAD = 0x200;

// A particle batch: 32-byte header, then capacity particles.
struct RpPrtStdParticleBatch {
    static constexpr Field<u32> next{0};
    static constexpr Field<u32> particleClass{4};
    static constexpr Field<s32> liveCount{8};
    static constexpr Field<s32> capacity{12};
    static constexpr Field<s32> firstNew{16};
    static constexpr Field<s32> dataOffset{20};
};
constexpr u32 RPPRTSTD_BATCH_HEADER = 32;

// The emitter's particle-tank block (emitter property 6, 52 bytes).
// writeMask selects the tank attributes that the vector-unit update and the
// scratchpad emit fill (its bit 0x20000 has the begin update turn the tank's
// constant rotation), emitMask those that the scalar emit fills; both are -1
// (all) after construction.
struct RpPrtStdEmitterTankLink {
    static constexpr Field<u32> attribFlags{0};
    static constexpr Field<u32> createFlags{4};
    static constexpr Field<s32> writtenCount{8};
    static constexpr Field<s32> tankCapacity{12};
    static constexpr Field<u32> writeMask{16};
    static constexpr Field<u32> emitMask{20};
    static constexpr Field<u32> tankAtomic{24};
    static constexpr Field<u32> readCursors{28};
    static constexpr Field<u32> writeCursors{32};
    static constexpr Field<u32> cursorStrides{36};
    static constexpr Field<s32> srcBlendMode{40};
    static constexpr Field<s32> destBlendMode{44};
    static constexpr Field<s32> vertexAlphaOn{48};
};

// Emitter property ids and the standard emitter block (property 1).
constexpr s32 rpPRTSTDPROPERTYCODEEMITTER = 0, rpPRTSTDPROPERTYCODEEMITTERSTANDARD = 1,
              rpPRTSTDPROPERTYCODEEMITTERPRTCOLOR = 2, rpPRTSTDPROPERTYCODEEMITTERPRTTEXCOORDS = 3,
              rpPRTSTDPROPERTYCODEEMITTERPRT2DROTATE = 4, rpPRTSTDPROPERTYCODEEMITTERPRTSIZE = 5,
              rpPRTSTDPROPERTYCODEEMITTERPTANK = 6, rpPRTSTDPROPERTYCODEEMITTERPRTMATRIX = 8;
struct RpPrtStdEmitterStandard {
    static constexpr Field<u32> seed{0};
    static constexpr Field<s32> maxParticles{4};
    static constexpr Field<float> currentTime{8};
    static constexpr Field<float> force{16};          // [3]
    static constexpr Field<float> position{28};       // [3] centre of the emission box
    static constexpr Field<float> positionBias{40};   // [3] its half extents
    static constexpr Field<float> emitGap{52};
    static constexpr Field<float> emitGapBias{56};
    static constexpr Field<float> lastEmitTime{60};
    static constexpr Field<float> nextEmitTime{64};
    static constexpr Field<s32> emitCount{68};
    static constexpr Field<s32> emitCountBias{72};
    static constexpr Field<float> speed{76};
    static constexpr Field<float> speedBias{80};
    static constexpr Field<float> life{84};
    static constexpr Field<float> lifeBias{88};
    static constexpr Field<float> direction{92};      // [3]
    static constexpr Field<float> directionBias{104}; // [3]
    static constexpr Field<float> size{116};          // [2]
    static constexpr Field<u32> color{124};           // 4 bytes R, G, B, A
    static constexpr Field<float> rotation{128};
    static constexpr Field<float> texCoords{132};     // [8]
    static constexpr Field<u32> texture{164};
    static constexpr Field<u32> frameLtm{168};
};
// Emitter property 2: colours R, G, B, A on the 0-255 scale, f32[4] each.
struct RpPrtStdEmitterColor {
    static constexpr Field<float> startColor{0};
    static constexpr Field<float> startColorBias{16};
    static constexpr Field<float> endColor{32};
    static constexpr Field<float> endColorBias{48};
};
// Emitter property 3: two (u, v) pairs, f32[2] each.
struct RpPrtStdEmitterTexCoords {
    static constexpr Field<float> startUV0{0};
    static constexpr Field<float> startUV0Bias{8};
    static constexpr Field<float> endUV0{16};
    static constexpr Field<float> endUV0Bias{24};
    static constexpr Field<float> startUV1{32};
    static constexpr Field<float> startUV1Bias{40};
    static constexpr Field<float> endUV1{48};
    static constexpr Field<float> endUV1Bias{56};
};
// Emitter property 5: sizes x, y, f32[2] each.
struct RpPrtStdEmitterSize {
    static constexpr Field<float> startSize{0};
    static constexpr Field<float> startSizeBias{8};
    static constexpr Field<float> endSize{16};
    static constexpr Field<float> endSizeBias{24};
};
// Emitter property 4: 2-D rotations.
struct RpPrtStdEmitterRotate {
    static constexpr Field<float> startRotate{0};
    static constexpr Field<float> startRotateBias{4};
    static constexpr Field<float> endRotate{8};
    static constexpr Field<float> endRotateBias{12};
};
// Emitter property 8: the update's transform of tank matrices (a 64-byte
// matrix at 0), the emit's orientation of new ones, and whether the scalar
// update applies the transform.
struct RpPrtStdEmitterMatrix {
    static constexpr u32 matrix = 0;
    static constexpr Field<float> at{64};       // [3]
    static constexpr Field<float> atBias{76};   // [3]
    static constexpr Field<float> up{88};       // [3]
    static constexpr Field<float> upBias{100};  // [3]
    static constexpr Field<s32> applyUpdateMatrix{112};
};

// Particle blocks. The standard block (property 0) is first in every
// particle; the others lie at the cached particle offsets. "delta" fields
// are the change over the whole life: a value is start + delta x t.
struct RpPrtStdParticleStandard {
    static constexpr Field<s32> zero{0};  // written 0 by the emit, read by nobody
    static constexpr Field<float> age{4};
    static constexpr Field<float> lifeTime{8};
    static constexpr Field<float> invLifeTime{12};
};
struct RpPrtStdParticleVelocity {
    static constexpr Field<float> velocity{0};  // [3]; moved as a quadword with its fourth word
};
struct RpPrtStdParticleColor {
    static constexpr Field<float> startColor{0};   // [4] R, G, B, A on the 0-255 scale
    static constexpr Field<float> deltaColor{16};  // [4]
};
struct RpPrtStdParticleTexCoords {
    static constexpr Field<float> startUV{0};   // [4] u, v of the first pair, then of the second
    static constexpr Field<float> deltaUV{16};  // [4]
};
struct RpPrtStdParticleSize {
    static constexpr Field<float> startSize{0};        // [2]
    static constexpr Field<float> deltaSize{8};        // [2]
    static constexpr Field<float> currentSize{16};     // [2] the size last applied to the tank matrix
    static constexpr Field<float> invCurrentSize{24};  // [2]
};
struct RpPrtStdParticleRotate {
    static constexpr Field<float> startRotation{0};
    static constexpr Field<float> deltaRotation{4};
};

// The plugin's global record (244 bytes at 0x4F0170).
struct RpPrtStdGlobals {
    static constexpr u32 ADDR = 0x4F0170, SIZE = 244;
    static constexpr Global<s32> engineOffset{ADDR + 0};
    static constexpr Global<s32> atomicOffset{ADDR + 4};
    static constexpr Global<s32> atomicStreamOffset{ADDR + 8};
    static constexpr Global<s32> streamVersion{ADDR + 12};
    static constexpr Global<u32> eClassList{ADDR + 96};
    static constexpr Global<u32> pClassList{ADDR + 100};
    static constexpr Global<u32> propTabList{ADDR + 104};
    static constexpr Global<u32> eClassSetupCB{ADDR + 108};
    static constexpr Global<u32> pClassSetupCB{ADDR + 112};
    static constexpr Global<u32> propTabPostReadCB{ADDR + 116};
    static constexpr Global<u32> propTabDtorCB{ADDR + 120};
    static constexpr Global<s32> streamEmbedded{ADDR + 124};
    static constexpr Global<u32> sizeBuffer{ADDR + 128};
    static constexpr Global<s32> sizeBufferSize{ADDR + 132};
    static constexpr Global<u32> readBuffer{ADDR + 136};
    static constexpr Global<s32> readBufferSize{ADDR + 140};
    static constexpr Global<u32> cachedEmitterPropTab{ADDR + 144};
    static constexpr Global<u32> cachedParticlePropTab{ADDR + 148};
    // Offsets of emitter properties 1, 2, 3, 5, 6, 8, 4 (in that order).
    static constexpr Global<s32> emitterPropOffsets{ADDR + 152};
    // Offsets and indices of particle properties 1, 0, 2, 3, 5, 6, 7, 4.
    static constexpr Global<s32> particlePropOffsets{ADDR + 180};
    static constexpr Global<s32> particlePropIndices{ADDR + 212};
};
// Cache slots of the emitter and particle offset tables, by property id.
constexpr u32 PRT_ECACHE_STANDARD = 0, PRT_ECACHE_COLOR = 1, PRT_ECACHE_TEXCOORDS = 2, PRT_ECACHE_SIZE = 3,
              PRT_ECACHE_PTANK = 4, PRT_ECACHE_MATRIX = 5, PRT_ECACHE_ROTATE = 6;
constexpr u32 PRT_PCACHE_POSITION = 0, PRT_PCACHE_STANDARD = 1, PRT_PCACHE_COLOR = 2, PRT_PCACHE_TEXCOORDS = 3,
              PRT_PCACHE_SIZE = 4, PRT_PCACHE_VELOCITY = 5, PRT_PCACHE_MATRIX = 6, PRT_PCACHE_ROTATE = 7;

// Memory hints.
constexpr u32 PRT_HINT_RECORD = 0x00030130, PRT_HINT_BUFFER = 0x01040130, PRT_HINT_TEMP = 0x00010130;
constexpr u32 rwID_PRTSTDPLUGIN = 0x130;
constexpr u32 rwID_PRTSTDDATA = 0x25;  // particle-data chunks

// ---- Game data -------------------------------------------------------------------

// The two bounds of the constant-rotation test and the constant centre.
constexpr Global<float> prtRotationUpper{0x3C8A5C}, prtRotationLower{0x3C8A60}, prtTankCentre{0x3C90C4};

// ---- Helpers shared by the plugin's files ----------------------------------------

// The engine's memory functions, read afresh at every use.
u32 prt_alloc(EeCtx* c, u32 from, u32 size, u32 hint);
void prt_free(EeCtx* c, u32 from, u32 block);
u32 prt_realloc(EeCtx* c, u32 from, u32 block, u32 size, u32 hint);

// The standard emitter callback set, slot by slot, around its emit
// callback (the plain one or the scratchpad one): slot 4 is empty.
constexpr std::array<u32, 11> prt_std_emitter_callbacks(u32 emit) {
    return {emit,
            addr_of::RpPrtStdEmitterStdBeginUpdateCB,
            addr_of::RpPrtStdEmitterStdEndUpdateCB,
            addr_of::RpPrtStdEmitterStdRenderCB,
            0,
            addr_of::RpPrtStdEmitterStdCreateCB,
            addr_of::RpPrtStdEmitterStdDestroyCB,
            addr_of::RpPrtStdEmitterStdStreamReadCB,
            addr_of::RpPrtStdEmitterStdStreamWriteCB,
            addr_of::RpPrtStdEmitterStdStreamGetSizeCB,
            addr_of::RpPrtStdEmitterStdCloneCB};
}

// Runs one slot of every callback set of a class, in set order, skipping
// empty slots: true when every call returned `expect`. `set_size` is the
// set's byte size (44 for emitter sets, 28 for particle sets).
bool prt_run_callbacks(EeCtx* c, u32 from, u32 cls, u32 set_size, u32 slot, u32 a0, u32 a1, u32 a2, u32 expect);
inline bool prt_run_emitter_cb(EeCtx* c, u32 from, u32 emitter, u32 slot, u32 a0, u32 a2, u32 expect) {
    return prt_run_callbacks(c, from, RpPrtStdEmitter::emitterClass.get(c, emitter), RpPrtStdEmitterCallBackSet::SIZE,
                             slot, a0, emitter, a2, expect);
}
inline bool prt_run_particle_cb(EeCtx* c, u32 from, u32 batch, u32 slot, u32 a0, u32 a2) {
    return prt_run_callbacks(c, from, RpPrtStdParticleBatch::particleClass.get(c, batch),
                             RpPrtStdParticleCallBackSet::SIZE, slot, a0, batch, a2, batch);
}
// Rings link through the word at `link` (0 for classes, emitters and
// batches, 4 for property tables).
// Ring insertion after `list` (0: a new ring); returns `elem`.
u32 prt_ring_add(EeCtx* c, u32 list, u32 elem, u32 link = 0);
// Ring removal of a listed element whose list word is `list_word`.
void prt_ring_unlink(EeCtx* c, Global<u32> list_word, u32 elem, u32 link = 0);
// The ring lookup: the list word's element first, then the oldest onward.
template <class Pred>
u32 prt_ring_find(EeCtx* c, u32 list, Pred match, u32 link = 0) {
    if (list == 0) return 0;
    u32 e = list;
    do {
        if (match(e)) return e;
        e = ld<u32>(c, e + link);
        preempt(c);
    } while (e != list);
    return 0;
}
// The offset of a property in a table, -1 when absent or no table.
s32 prt_prop_offset(EeCtx* c, u32 table, s32 id);
s32 prt_prop_index(EeCtx* c, u32 table, s32 id);
// An emitter property's offset by its class's table.
s32 prt_emitter_prop_offset(EeCtx* c, u32 emitter, s32 id);
// The table's sum of rounded sizes.
s32 prt_table_data_size(EeCtx* c, u32 table);
// Emitter creation by the create sequence (block, header, zeroed data, the
// tank block, create callbacks with (0, emitter, data)).
u32 prt_emitter_create(EeCtx* c, u32 from, u32 cls, u32 data);
// Class creation (emitter classes list_word eClassList, particle pClassList).
u32 prt_class_create(EeCtx* c, u32 from, Global<u32> list_word);
// Whether a table matches the requested (id, size) pairs (sizes compared
// with the table's rounded ones).
bool prt_table_matches(EeCtx* c, u32 table, s32 n, u32 ids, u32 sizes);

// ---- Shared by the standard callbacks and the particle-tank code ----------------

// The emitter's random generator: one step of the state, and the signed
// value s in [-1, 1] drawn from it. The uniform r = u x 2^-32 can round to
// exactly 1.0 for states near 2^32, so s can be 1.0.
inline u32 prt_rand_step(u32 state) { return state * 0x0BB38435u + 0x3619636Bu; }
inline float prt_rand_uniform(u32 state) {
    float u;
    if (!(state & 0x80000000u)) {
        u = fpu_cvt_s((s32)state);
    } else {
        float h = fpu_cvt_s((s32)((state >> 1) | (state & 1)));
        u = fpu_add(h, h);
    }
    return fpu_mul(u, bits_float(0x2F800000u));
}
inline float prt_rand_signed(u32* state) {
    *state = prt_rand_step(*state);
    float r = prt_rand_uniform(*state);
    return fpu_sub(fpu_add(r, r), 1.0f);
}
// base + bias x s, as (bias x s) + base.
inline float prt_spread(float base, float bias, float s) { return fpu_add(fpu_mul(bias, s), base); }

// Scratchpad staging: waits for and starts of the two scratchpad channels
// (9: main memory to scratchpad, 8: scratchpad to main memory). A wait sets
// the channel's D_PCR bit and spins on the DMA condition; channel 9's also
// polls its start bit.
constexpr u32 PRT_SPR = 0x70000000;
void prt_spr_wait_to(EeCtx* c);    // channel 9
void prt_spr_wait_from(EeCtx* c);  // channel 8
void prt_spr_to(EeCtx* c, u32 spr, u32 ram, u32 qwc);    // start channel 9
void prt_spr_from(EeCtx* c, u32 spr, u32 ram, u32 qwc);  // start channel 8

// ---- The plugin's functions (registered at their guest addresses) ----

void RpPrtStdPluginAttach(EeCtx* c);
void _rpPrtStdEngineCtor(EeCtx* c);
void _rpPrtStdEngineDtor(EeCtx* c);
void _rpPrtStdAtomicCtor(EeCtx* c);
void _rpPrtStdAtomicDtor(EeCtx* c);
void _rpPrtStdAtomicCopy(EeCtx* c);
void RpAtomicIsParticleEmitter(EeCtx* c);
void RpPrtStdAtomicCreate(EeCtx* c);
void RpPrtStdAtomicUpdate(EeCtx* c);
void RpPrtStdAtomicSetEmitter(EeCtx* c);
void RpPrtStdAtomicGetEmitter(EeCtx* c);
void RpPrtStdAtomicForAllEmitter(EeCtx* c);
void RpPrtStdAtomicAddEmitter(EeCtx* c);
void _rpPrtStdAtomicRenderCB(EeCtx* c);
void RpPrtStdSetEClassSetupCallBack(EeCtx* c);
void RpPrtStdGetEClassSetupCallBack(EeCtx* c);
void RpPrtStdSetPClassSetupCallBack(EeCtx* c);
void RpPrtStdGetPClassSetupCallBack(EeCtx* c);
void _rpPrtStdStreamGetVersion(EeCtx* c);
void RpPrtStdEmitterNewParticleBatch(EeCtx* c);
void RpPrtStdEmitterAddParticleBatch(EeCtx* c);
void RpPrtStdEmitterDestroyParticleBatch(EeCtx* c);
void RpPrtStdEmitterForAllParticleBatch(EeCtx* c);
void RpPrtStdParticleBatchCreate(EeCtx* c);
void RpPrtStdParticleBatchDestroy(EeCtx* c);
void RpPrtStdParticleBatchAddBatch(EeCtx* c);
void _rpPrtStdParticleBatchCtor(EeCtx* c);
void _rpPrtStdParticleBatchDtor(EeCtx* c);
void RpPrtStdEClassCreate(EeCtx* c);
void RpPrtStdPClassCreate(EeCtx* c);
void RpPrtStdEClassDestroy(EeCtx* c);
void RpPrtStdPClassDestroy(EeCtx* c);
void RpPrtStdEClassSetCallBack(EeCtx* c);
void RpPrtStdPClassSetCallBack(EeCtx* c);
void RpPrtStdEClassGetCallBack(EeCtx* c);
void RpPrtStdPClassGetCallBack(EeCtx* c);
void RpPrtStdEClassSetPropTab(EeCtx* c);
void RpPrtStdPClassSetPropTab(EeCtx* c);
void RpPrtStdEClassGetPropTab(EeCtx* c);
void RpPrtStdPClassGetPropTab(EeCtx* c);
void RpPrtStdEClassGet(EeCtx* c);
void RpPrtStdPClassGet(EeCtx* c);
void RpPrtStdEClassGetByPropTab(EeCtx* c);
void RpPrtStdPClassGetByPropTab(EeCtx* c);
void _rpPrtStdEClassCtor(EeCtx* c);
void _rpPrtStdPClassCtor(EeCtx* c);
void _rpPrtStdEClassDtor(EeCtx* c);
void _rpPrtStdPClassDtor(EeCtx* c);
void _rpPrtStdEClassAdd(EeCtx* c);
void _rpPrtStdPClassAdd(EeCtx* c);
void RpPrtStdEmitterDefaultCB(EeCtx* c);
void RpPrtStdParticleDefaultCB(EeCtx* c);
void RpPrtStdEmitterCreate(EeCtx* c);
void _rpPrtStdEmitterCtor(EeCtx* c);
void RpPrtStdEmitterClone(EeCtx* c);
void _rpPrtStdEmitterCopy(EeCtx* c);
void RpPrtStdEmitterDestroy(EeCtx* c);
void _rpPrtStdEmitterDtor(EeCtx* c);
void RpPrtStdEmitterSetPClass(EeCtx* c);
void RpPrtStdEmitterGetPClass(EeCtx* c);
void RpPrtStdEmitterAddEmitter(EeCtx* c);
void RpPrtStdPropTabCreate(EeCtx* c);
void RpPrtStdPropTabDestroy(EeCtx* c);
void RpPrtStdPropTabAppend(EeCtx* c);
void RpPrtStdPropTabGet(EeCtx* c);
void RpPrtStdPropTabGetByProperties(EeCtx* c);
void RpPrtStdPropTabGetProperties(EeCtx* c);
void RpPrtStdPropTabGetPropOffset(EeCtx* c);
void RpPrtStdPropTabGetPropIndex(EeCtx* c);
void _rpPrtStdPropTabAdd(EeCtx* c);
void _rpPrtStdPropTabCompareProp(EeCtx* c);
void _rpPrtStdSetPropTabPostReadCBack(EeCtx* c);
void _rpPrtStdGetPropTabPostReadCBack(EeCtx* c);
void _rpPrtStdSetPropTabDtorCBack(EeCtx* c);
void _rpPrtStdGetPropTabDtorCBack(EeCtx* c);
void _rpPrtStdPTankCtor(EeCtx* c);
void _rpPrtStdPTankDtor(EeCtx* c);
void _rpPrtStdPTankClone(EeCtx* c);
void _rpPrtStdPTankStreamRead(EeCtx* c);
void _rpPrtStdPTankStreamWrite(EeCtx* c);
void _rpPrtStdPTankStreamGetSize(EeCtx* c);
void _rpPrtStdPTankCreateDataPtr(EeCtx* c);
void _rpPrtStdPTankGetDataPtr(EeCtx* c);
void RpPrtStdEmitterLinkPTank(EeCtx* c);
void RpPrtStdEmitterCreatePTank(EeCtx* c);
void _rpPrtStdEmitterDestroyPTank(EeCtx* c);
void RpPrtStdEmitterStdEmitSkyCB(EeCtx* c);
void RpPrtStdEClassStdSetupSkyCB(EeCtx* c);
void _rpPrtStdParticleStdUpdateSky(EeCtx* c);
void RpPrtStdParticleStdUpdateSkyCB(EeCtx* c);
void RpPrtStdPropTabStreamGetSize(EeCtx* c);
void RpPrtStdPropTabStreamWrite(EeCtx* c);
void _rpPrtStdPropTabConvertOldVersion(EeCtx* c);
void RpPrtStdPropTabStreamRead(EeCtx* c);
void RpPrtStdEClassStreamGetSize(EeCtx* c);
void RpPrtStdPClassStreamGetSize(EeCtx* c);
void RpPrtStdEClassStreamWrite(EeCtx* c);
void RpPrtStdPClassStreamWrite(EeCtx* c);
void RpPrtStdEClassStreamRead(EeCtx* c);
void RpPrtStdPClassStreamRead(EeCtx* c);
void _rpPrtStdAtomicCountEmitterCB(EeCtx* c);
void _rpPrtStdAtomicStreamGetSize(EeCtx* c);
void _rpPrtStdAtomicStreamWrite(EeCtx* c);
void _rpPrtStdAtomicStreamRead(EeCtx* c);
void _rpPrtStdEmitterStreamGetSize(EeCtx* c);
void _rpPrtStdEmitterStreamWrite(EeCtx* c);
void _rpPrtStdEmitterStreamRead(EeCtx* c);
void RpPrtStdGlobalDataStreamGetSize(EeCtx* c);
void RpPrtStdGlobalDataStreamWrite(EeCtx* c);
void RpPrtStdGlobalDataStreamRead(EeCtx* c);
void RpPrtStdGlobalDataSetStreamEmbedded(EeCtx* c);
void RpPrtStdGlobalDataGetStreamEmbedded(EeCtx* c);
void _rpPrtStdEmitterGetPropOffset(EeCtx* c);
void _rpPrtStdEmitterUpdate(EeCtx* c);
void _rpPrtStdEmitterRender(EeCtx* c);
