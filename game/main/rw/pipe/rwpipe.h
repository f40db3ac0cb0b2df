// The pipeline framework: pipelines and their nodes, the embedded packet
// and its clusters, the block heap of cluster data, editing and compiling
// the node graph, render-state vectors and immediate-mode 3-D. Every
// function is a translated game function on the guest ABI, registered at
// its guest address.
#pragma once
#include <cstring>

#include "game/main/rw/engine/rwengine.h"

// ---- Records -----------------------------------------------------------------------

struct RxPipeline {
    // Each Field holds a byte offset into a record in guest memory, not host storage: it is read
    // with get(c, address) and written with set(c, address, value). Changing an offset or a width
    // therefore changes which guest bytes are touched.
    static constexpr Field<u32> locked{0};
    static constexpr Field<u32> numNodes{4};
    static constexpr Field<u32> nodes{8};
    static constexpr Field<u32> packetNumClusterSlots{12};
    // rx_packet_destroy_body sets this to 1 when the pipeline's packet is torn down, before it
    // releases the packet's clusters.
    static constexpr Field<u32> embeddedPacketState{16};
    static constexpr Field<u32> embeddedPacket{20};
    static constexpr Field<u32> numInputRequirements{24};
    static constexpr Field<u32> inputRequirements{28};
    static constexpr Field<u32> superBlock{32};
    static constexpr Field<u32> superBlockSize{36};
    static constexpr Field<u32> entryPoint{40};
    static constexpr Field<u32> pluginId{44};
    static constexpr Field<u32> pluginData{48};
};
// Thirteen words: the last field, pluginData, starts at 48 and takes 4 bytes, giving 52.
constexpr u32 RX_PIPELINE_SIZE = 52;

struct RxPipelineNode {
    static constexpr Field<u32> nodeDef{0};
    static constexpr Field<u32> numOutputs{4};
    static constexpr Field<u32> outputs{8};
    static constexpr Field<u32> slotClusterRefs{12};
    static constexpr Field<u32> slotsContinue{16};
    static constexpr Field<u32> privateData{20};
    static constexpr Field<u32> inputToClusterSlot{24};
    static constexpr Field<u32> topSortData{28};
    static constexpr Field<u32> initializationData{32};
    static constexpr Field<u32> initializationDataSize{36};
};
constexpr u32 RX_NODE_SIZE = 40;
constexpr u32 RX_OUTPUT_BLOCK = 128;  // 32 outputs of a node in the locked form
// All ones, because 0 is a usable index and cannot mean "none". rx_node_index also returns this
// value when the node fails its checks, so compare its result with this constant and not with 0.
constexpr u32 RX_NO_OUTPUT = 0xFFFFFFFFu;

struct RxNodeDefinition {
    static constexpr Field<u32> name{0};
    static constexpr Field<u32> nodeBody{4};
    static constexpr Field<u32> pipelineNodeDefInit{8};
    static constexpr Field<u32> pipelineNodeDefTerm{12};
    static constexpr Field<u32> pipelineNodeInit{16};
    static constexpr Field<u32> pipelineNodeTerm{20};
    static constexpr Field<u32> pipelineNodeConfig{24};
    static constexpr Field<u32> configMsgHandler{28};
    static constexpr Field<u32> numClustersOfInterest{32};
    static constexpr Field<u32> clustersOfInterest{36};
    static constexpr Field<u32> inputRequirements{40};
    static constexpr Field<u32> numOutputs{44};
    static constexpr Field<u32> outputs{48};
    static constexpr Field<u32> pipelineNodePrivateDataSize{52};
    static constexpr Field<u32> editable{56};
    static constexpr Field<s32> InputPipesCnt{60};
};
constexpr u32 RX_NODE_DEF_SIZE = 64;

// A cluster of interest {cluster definition, force present, reserved} and
// an output description {name, per-cluster values, value for others}.
struct RxClusterRef {
    static constexpr Field<u32> clusterDef{0};
    static constexpr Field<u32> forcePresent{4};
    static constexpr Field<u32> reserved{8};
};
struct RxOutputDesc {
    static constexpr Field<u32> name{0};
    static constexpr Field<u32> outputClusters{4};
    static constexpr Field<u32> allOtherClusters{8};
};
// Both three-word records above, RxClusterRef and RxOutputDesc, have this size: offsets 0, 4 and
// 8, ending at 12.
constexpr u32 RX_REF_SIZE = 12;

struct RxClusterDefinition {
    static constexpr Field<u32> name{0};
    // The word at offset 4 has no field here, so the attributes start at 8 and not directly after
    // the name.
    static constexpr Field<u32> defaultAttributes{8};
};

struct RxPacket {
    static constexpr Field<u16> flags{0};
    static constexpr Field<u16> numClusters{2};
    static constexpr Field<u32> pipeline{4};
    static constexpr Field<u32> inputToClusterSlot{8};
    static constexpr Field<u32> slotsContinue{12};
    static constexpr Field<u32> slotClusterRefs{16};
    // A plain offset, not a Field, because it marks where the inline cluster array begins.
    // rx_cluster_at adds it to the packet address, so it has to equal RX_PACKET_HEADER.
    static constexpr u32 clusters = 20;
};
constexpr u32 RX_PACKET_HEADER = 20;

struct RxCluster {
    static constexpr Field<u16> flags{0};
    static constexpr Field<u16> stride{2};
    static constexpr Field<u32> data{4};
    static constexpr Field<u32> currentData{8};
    static constexpr Field<u32> numAlloced{12};
    static constexpr Field<u32> numUsed{16};
    // Zero marks a cluster slot as not in use: rx_packet_destroy_body skips such slots and
    // releases the others.
    static constexpr Field<u32> clusterRef{20};
    static constexpr Field<u32> attributes{24};
};
// This is the stride of the cluster array inside a packet. Slot 2 of a packet at 0x1000 lies at
// 0x1000 + 20 + 28 * 2 = 0x104C.
constexpr u32 RX_CLUSTER_SIZE = 28;
// Separate bits that can be combined in the 16-bit flags word, so test them with a mask: a valid
// external cluster has 0x1 | 0x2 = 0x3 set.
enum : u16 { rxCLFLAGS_CLUSTERVALID = 0x1, rxCLFLAGS_EXTERNAL = 0x2, rxCLFLAGS_EXTERNALMODIFIABLE = 0x4,
             rxCLFLAGS_MODIFIED = 0x8 };

struct RxPipelineCluster {
    static constexpr Field<u32> clusterRef{0};
    static constexpr Field<u32> creationAttributes{4};
};

// Input requirement of a compiled pipeline {cluster definition, requirement, slot}.
struct RxPipelineRequiresCluster {
    static constexpr Field<u32> clusterDef{0};
    static constexpr Field<u32> rqdOrOpt{4};
    static constexpr Field<u32> slotIndex{8};
};

struct RxNodeCompileRecord {
    static constexpr Field<u32> numInputLinks{0};
    static constexpr Field<u32> numLinksVisited{4};
    static constexpr Field<u32> chaseRecord{8};
};
constexpr u32 RX_COMPILE_RECORD_SIZE = 12;
// One node's share of the locked form: 40 bytes of node, 128 of outputs and 12 of compile record.
// Ten nodes, for example, need 1800 bytes. A change to any of the three parts changes this sum.
constexpr u32 RX_LOCKED_PER_NODE = RX_NODE_SIZE + RX_OUTPUT_BLOCK + RX_COMPILE_RECORD_SIZE;  // 180

// ---- Module words ------------------------------------------------------------------

constexpr Global<u32> rxHeapInitialSize{0x3C9554};
constexpr Global<u32> rxMaxNodesInitial{0x3C9558};
constexpr Global<u32> rxPipelineModuleOpen{0x3C955C};
constexpr Global<u32> rxGlobalHeap{0x3C9560};
constexpr Global<s32> rxPipelineFreeListBlockSize{0x3C9564};
constexpr Global<s32> rxPipelineFreeListPrealloc{0x3C9568};
// An offset from RW_ENGINE, not an address. Go through rx_pipe_globals, which adds the two.
constexpr Global<u32> rxPipelineGlobalsOffset{0x3C9878};
// The lower edge of the records taken from the top of the scratch. StalacTiteAlloc subtracts the
// rounded size and returns the new value. It must stay at or above _rxStalacMiteEnd; the free
// space is the difference between the two, and a request that uses up exactly that space still
// succeeds.
constexpr Global<u32> _rxStalacTiteEnd{0x3C9570};
// The first free byte above the tables built from the bottom. StalacMiteAlloc returns the old
// value and stores the raised one. Both ends have to be set to the limits of the same block before
// either allocator runs, since each checks its request against the other's end.
constexpr Global<u32> _rxStalacMiteEnd{0x3C9574};
constexpr u32 rxDefaultRenderStateBytes = 0x3C9578;

// The current-execution record and the free list's record behind it.
struct RxExecution {
    static constexpr Field<u32> pipeline{0};
    static constexpr Field<u32> result{8};
    // At 0x4F6880 + 16 this is the same address as rxNodeParams, so the word can be reached
    // through either constant.
    static constexpr Field<u32> data{16};
    static constexpr Field<u32> heap{20};
};
constexpr u32 rxExecution = 0x4F6880;
constexpr u32 rxNodeParams = 0x4F6890;
// Starts 24 bytes after rxExecution, exactly where the execution record's last field, heap, ends
// (20 + 4). Growing that record would run into this one.
constexpr u32 rxPipelineFreeListStatic = 0x4F6898;

struct RxPipelineGlobals {
    static constexpr Field<u32> pipesFreeList{0};
    // The start of an embedded render-state vector, hence a plain offset: its 44 bytes
    // (RX_RENDER_STATE_VECTOR_SIZE) fill 4 to 47, and the next field follows at 48.
    static constexpr u32 defaultRenderState = 4;
    static constexpr Field<u32> reserved48{48};
    static constexpr Field<u32> reserved52{52};
    static constexpr Field<u32> maxNodesPerPipe{56};
    // The world's default pipelines (the object's own, else these) and the
    // platform's, which stand in for a default set to 0.
    static constexpr Field<u32> defaultAtomicPipeline{60};
    static constexpr Field<u32> defaultSectorPipeline{64};
    static constexpr Field<u32> defaultMaterialPipeline{68};
    // The three platform entries follow the order of the three defaults, each 24 bytes further on:
    // 60 and 84, 64 and 88, 68 and 92.
    static constexpr Field<u32> platformAtomicPipeline{84};
    static constexpr Field<u32> platformSectorPipeline{88};
    static constexpr Field<u32> platformMaterialPipeline{92};
};
// A record of n bytes at guest address a read through one checked host
// view (a GuestRec: a record with no host bytes goes field by field).
using RxHost = GuestRec;
inline RxHost rx_host(EeCtx* c, u32 a, u32 n) { return GuestRec(c, a, n); }

// The offset is read from guest memory at each call, so the result is correct only once that word
// has been set.
inline u32 rx_pipe_globals(EeCtx* c) { return RW_ENGINE + rxPipelineGlobalsOffset.get(c); }

// ---- The embedded packet's end --------------------------------------------------------

inline u32 rx_cluster_at(u32 packet, u32 slot) { return packet + RxPacket::clusters + RX_CLUSTER_SIZE * slot; }
// A cluster's data back to the global heap unless it is external, and its
// in-use words cleared (current data and attributes stay); its calls made
// from `from`.
void rx_release_cluster(EeCtx* c, u32 from, u32 cluster);
// _rxPacketDestroy(packet)'s body, shared by its registered function and by
// RxPipelineExecute, which runs it in place: the packet's pipeline back to
// packet state 1, every cluster in use released, the packet's flags 0.
[[gnu::always_inline]] inline void rx_packet_destroy_body(EeCtx* c, u32 packet) {
    using P = RxPacket;
    // Entered under _rxPacketDestroy's address even when RxPipelineExecute runs the body in place,
    // and the release calls below pass the same address as their caller.
    enter(c, addr_of::_rxPacketDestroy);
    // The view covers just the 20-byte header. The clusters behind it are reached by guest address
    // through rx_cluster_at.
    const RxHost pk = rx_host(c, packet, RX_PACKET_HEADER);
    // The pipeline address is used without a test for 0, so the packet must still name its
    // pipeline when this runs.
    RxPipeline::embeddedPacketState.set(c, pk.get(P::pipeline), 1);
    // The count is read once, before any release call, so the loop bound stays fixed whatever
    // those calls do. With a count of 0 the loop is skipped and just the state and the flags
    // change.
    u32 n = pk.get(P::numClusters);
    for (u32 s = 0; s < n; s++) {
        u32 k = rx_cluster_at(packet, s);
        // Slots in use need not be adjacent, so an empty one is passed over and does not end the
        // loop.
        if (RxCluster::clusterRef.get(c, k) != 0) rx_release_cluster(c, addr_of::_rxPacketDestroy, k);
        // A preemption point after each slot, used or empty, so a packet with many clusters does
        // not hold up other guest work until the loop ends.
        preempt(c);
    }
    // Cleared last, after the releases, so the flags keep their value while clusters are still
    // being given back. The cluster count and the pipeline word are left as they were.
    P::flags.set(c, packet, 0);
}
inline u32 rx_max_nodes(EeCtx* c) { return RxPipelineGlobals::maxNodesPerPipe.get(c, rx_pipe_globals(c)); }

// Allocation hints.
constexpr u32 RX_HINT_PIPE = 0x30409, RX_HINT_MODULE = 0x40409, RX_HINT_SUPERBLOCK = 0x1030409,
              RX_HINT_HEAP_BLOCK = 0x1040409, RX_HINT_DEBUG_LIST = 0x10409;

// The engine memory functions and the error record of every raiser here.
inline u32 rx_alloc(EeCtx* c, u32 from, u32 size, u32 hint) { return call<u32>(c, from, rwAllocFn.get(c), size, hint); }
// Like rx_alloc and rx_realloc, this fetches the function pointer from guest memory at each call,
// so a replaced memory function takes effect at once. `from` is the guest address of the function
// on whose behalf the call is made.
inline void rx_free(EeCtx* c, u32 from, u32 block) { call(c, from, rwFreeFn.get(c), block); }
inline u32 rx_realloc(EeCtx* c, u32 from, u32 block, u32 size, u32 hint) {
    return call<u32>(c, from, rwReallocFn.get(c), block, size, hint);
}
// {1, _rwerror(code, args...)} to RwErrorSet.
template <typename... A>
inline void rx_error(EeCtx* c, u32 from, u32 code, A... args) {
    // The record's two words need guest memory, because RwErrorSet receives a guest address. They
    // live in this frame, so f has to stay in scope until that call is done.
    GuestFrame f(c, 8);
    u32 rec = f.addr();
    RwErrorRec::pluginId.set(c, rec, 1);
    // The stored code is what _rwerror returns, not the raw `code`. Extra arguments are narrowed
    // to u32 and passed after it: StalacTiteAlloc passes 0x80000013 and then the rounded size that
    // did not fit.
    RwErrorRec::code.set(c, rec, call<s32>(c, from, addr_of::_rwerror, code, (u32)args...));
    call(c, from, addr_of::RwErrorSet, rec);
}
// The engine's string compare (0 when equal).
inline s32 rx_strcmp(EeCtx* c, u32 from, u32 a, u32 b) { return call<s32>(c, from, rwStringSlot.get(c, RW_STR_CMP), a, b); }

// ---- Heap --------------------------------------------------------------------------

struct RxHeap {
    static constexpr Field<u32> superBlockSize{0};
    static constexpr Field<u32> head{4};
    static constexpr Field<u32> headBlock{8};
    static constexpr Field<u32> freeBlocks{12};
    static constexpr Field<u32> entriesAlloced{16};
    static constexpr Field<u32> entriesUsed{20};
    static constexpr Field<u32> dirty{24};
};
constexpr u32 RX_HEAP_SIZE = 28;
struct RxHeapSuperBlock {
    static constexpr Field<u32> data{0};
    static constexpr Field<u32> size{4};
    static constexpr Field<u32> next{8};
};
struct RxHeapBlockHeader {
    static constexpr Field<u32> prev{0};
    static constexpr Field<u32> next{4};
    static constexpr Field<u32> size{8};
    static constexpr Field<u32> freeEntry{12};
};
struct RxHeapFreeEntry {
    static constexpr Field<u32> size{0};
    static constexpr Field<u32> block{4};
};
// The four header fields end at 16, yet the header counts as 32 bytes. Use this constant for the
// distance, not the end of the last field.
constexpr u32 RX_HEAP_HEADER = 32;

// These declarations share one C++ signature because arguments and results travel through the
// guest context: a body reads them with arg(c, n) and answers with ret(c, value), as
// StalacTiteAlloc does. The compiler therefore cannot catch a wrong argument count or order.
void RxHeapCreate(EeCtx* c);
void RxHeapDestroy(EeCtx* c);
void _rxHeapReset(EeCtx* c);
void RxHeapAlloc(EeCtx* c);
void RxHeapFree(EeCtx* c);
void RxHeapRealloc(EeCtx* c);
void _rxHeapResizeBlock(EeCtx* c);
void _rxHeapGrowBlock(EeCtx* c);
void _rxHeapSuperBlockInit(EeCtx* c);

// ---- Pipelines and execution -------------------------------------------------------

void _rwPipeAttach(EeCtx* c);
void _rwPipeInitForCamera(EeCtx* c);
void _rwRenderPipelineOpen(EeCtx* c);
void _rwRenderPipelineClose(EeCtx* c);
void _rxPipelineOpen(EeCtx* c);
void _rxPipelineClose(EeCtx* c);
void RxPipelineSetFreeListCreateParams(EeCtx* c);
void RxPipelineCreate(EeCtx* c);
void _rxPipelineDestroy(EeCtx* c);
void RxPipelineExecute(EeCtx* c);
void RxHeapGetGlobalHeap(EeCtx* c);

// ---- Packets and clusters ----------------------------------------------------------

void RxPacketCreate(EeCtx* c);
void _rxPacketDestroy(EeCtx* c);
void _rxEmbeddedPacketBetweenNodes(EeCtx* c);
void _rxEmbeddedPacketBetweenPipelines(EeCtx* c);
void RxClusterLockWrite(EeCtx* c);
void RxClusterSetExternalData(EeCtx* c);
void RxClusterSetData(EeCtx* c);
void RxClusterInitializeData(EeCtx* c);
void RxClusterResizeData(EeCtx* c);
void RxClusterDestroyData(EeCtx* c);
void RxClusterSetStride(EeCtx* c);
void RxClusterUnlock(EeCtx* c);
void RxClusterGetAttributes(EeCtx* c);
void RxClusterSetAttributes(EeCtx* c);
void RxPipelineClusterGetCreationAttributes(EeCtx* c);
void RxPipelineClusterSetCreationAttributes(EeCtx* c);
void RxPipelineNodeGetPipelineCluster(EeCtx* c);
void RxPipelineNodeSendConfigMsg(EeCtx* c);
void RxPipelineNodeForAllConnectedOutputs(EeCtx* c);

// ---- Sorting -----------------------------------------------------------------------

void _rx_rxRadixExchangeSort(EeCtx* c);
void _rxSelectionSort(EeCtx* c);

// ---- Editing -----------------------------------------------------------------------

void RxLockedPipeAddFragment(EeCtx* c);
void _rxPipelineNodeSetUp(EeCtx* c);
void RxLockedPipeAddPath(EeCtx* c);
void RxLockedPipeDeletePath(EeCtx* c);
void RxLockedPipeSetEntryPoint(EeCtx* c);
void RxLockedPipeGetEntryPoint(EeCtx* c);
void RxLockedPipeReplaceNode(EeCtx* c);
void RxLockedPipeDeleteNode(EeCtx* c);
void RxPipelineFindNodeByName(EeCtx* c);
void RxPipelineFindNodeByIndex(EeCtx* c);
void RxPipelineNodeFindOutputByName(EeCtx* c);
void RxPipelineNodeFindOutputByIndex(EeCtx* c);
void RxPipelineNodeFindInput(EeCtx* c);
void RxPipelineNodeGetInitData(EeCtx* c);
void RxPipelineNodeCreateInitData(EeCtx* c);
void RxPipelineClone(EeCtx* c);

// The checks of a path's target: a node of the pipeline with a definition.
// Its index, or RX_NO_OUTPUT.
u32 rx_node_index(EeCtx* c, u32 pipeline, u32 node);

// ---- Definition copies, clusters and debug nodes ----------------------------------

void _rxNodeDefinitionClone(EeCtx* c);
void RxPipelineNodeCloneDefinition(EeCtx* c);
void RxPipelineNodeRequestCluster(EeCtx* c);
void RxPipelineNodeReplaceCluster(EeCtx* c);
void RxPipelineInsertDebugNode(EeCtx* c);

// ---- Locking and compilation -------------------------------------------------------

void RxPipelineLock(EeCtx* c);
void RxLockedPipeUnlock(EeCtx* c);
void PipelineNodeDestroy(EeCtx* c);
void _rwPipelineCheckForTramplingOfNodePrivateSpace(EeCtx* c);
void _rxPipelineResizeSuperBlock(EeCtx* c);
void _rxPipelineUnpackNodes(EeCtx* c);
void _rxPipelineSortNodes(EeCtx* c);
void _rxPipelineSortVisitNode(EeCtx* c);

// ---- Dependency chasing and the compile scratch ------------------------------------

struct RxChaseNodeRecord {
    static constexpr Field<u32> entryCount{0};
    static constexpr Field<u32> entryCapacity{4};
    static constexpr Field<u32> slotsUsed{8};
    static constexpr Field<u32> entries{12};
    static constexpr Field<u32> node{16};
};
constexpr u32 RX_CHASE_NODE_SIZE = 20;
struct RxChaseEntry {
    static constexpr Field<u32> clusterDef{0};
    static constexpr Field<u32> requirement{4};
    static constexpr Field<u32> liveInputs{8};
    static constexpr Field<u32> group{12};
    static constexpr Field<u32> nextInGroup{16};
    static constexpr Field<u32> nodeRecord{20};
    static constexpr Field<u32> outputMask{24};
    // The one signed field of the entry, so a negative value can be told apart from slot 0. Keep
    // the type when copying it.
    static constexpr Field<s32> slot{28};
    static constexpr Field<u32> requiredBy{32};
};
// Nine words, the last starting at 32. Entries are addressed in guest memory by this size, so it
// has to grow with the fields.
constexpr u32 RX_CHASE_ENTRY_SIZE = 36;
struct RxChaseGroup {
    static constexpr Field<u32> firstEntry{0};
    static constexpr Field<u32> nextMember{4};
    static constexpr Field<u32> nextRoot{8};
    static constexpr Field<u32> parent{12};
};
constexpr u32 RX_CHASE_GROUP_SIZE = 16;

void _rxChaseDependencies(EeCtx* c);
void _rxChasePropagateRequirements(EeCtx* c);
void _rxChaseDropClusterInput(EeCtx* c);
void _rxChaseMarkContinuations(EeCtx* c);
void _rxChaseMergeClusterInstances(EeCtx* c);
void _rxChaseBuildSlotTables(EeCtx* c);
void _rxChaseAddPipelineCluster(EeCtx* c);
void PipelineCalcNumUniqueClusters(EeCtx* c);
// Rounds the size up to a multiple of 4 and returns the block's address. If the block would cross
// the other end, it raises error 0x80000013, returns 0 and moves nothing. Successive blocks
// descend: from 0x2000, requests of 8 and 10 bytes return 0x1FF8 and 0x1FEC.
void StalacTiteAlloc(EeCtx* c);
// Same rounding and failure result as StalacTiteAlloc, but successive blocks ascend without gaps:
// from 0x1000, requests of 8 and 10 bytes return 0x1000 and 0x1008. A table can thus be extended
// by further calls as long as no other bottom-end request comes between.
void StalacMiteAlloc(EeCtx* c);

// ---- Render-state vectors ----------------------------------------------------------

struct RxRenderStateVector {
    static constexpr Field<u32> Flags{0};
    static constexpr Field<u32> ShadeMode{4};
    static constexpr Field<u32> SrcBlend{8};
    static constexpr Field<u32> DestBlend{12};
    static constexpr Field<u32> TextureRaster{16};
    static constexpr Field<u32> AddressModeU{20};
    static constexpr Field<u32> AddressModeV{24};
    static constexpr Field<u32> FilterMode{28};
    // A plain offset because the colour is a four-byte record, not a single word value; it ends
    // where FogType begins. FogColor at 40 is the same and ends the vector at 44.
    static constexpr u32 BorderColor = 32;
    static constexpr Field<u32> FogType{36};
    static constexpr u32 FogColor = 40;
};
constexpr u32 RX_RENDER_STATE_VECTOR_SIZE = 44;

void RxRenderStateVectorCreate(EeCtx* c);
void RxRenderStateVectorDestroy(EeCtx* c);
void RxRenderStateVectorLoadDriverState(EeCtx* c);
void RxRenderStateVectorSetDefaultRenderStateVector(EeCtx* c);
void RxRenderStateVectorGetDefaultRenderStateVector(EeCtx* c);

// ---- Immediate-mode 3-D ------------------------------------------------------------

constexpr Global<u32> rwIm3DGlobalsOffset{0x3C9870};
constexpr Global<s32> rwIm3DInstances{0x3C9874};
constexpr Global<u32> rwIm3DGlobals{0x3C9550};
struct Im3DGlobals {
    static constexpr Field<u32> currentTransformPipeline{0};
    static constexpr u32 currentRenderSlots = 4;   // 6 words, +4 .. +24
    // The defaults repeat the layout of the current values 28 bytes further on: the transform
    // pipeline at 0 and 28, the six render slots at 4 and 32.
    static constexpr Field<u32> defaultTransformPipeline{28};
    static constexpr u32 defaultRenderSlots = 32;  // 6 words, +32 .. +52
    // The slots end at 56, so 8 undeclared bytes precede the pool. The pool is embedded, and its
    // 60 bytes bring the globals to 124, which is IM3D_GLOBALS_SIZE.
    static constexpr u32 pool = 64;
};
constexpr u32 IM3D_GLOBALS_SIZE = 124;
struct Im3DPool {
    static constexpr Field<u16> numElements{0};
    static constexpr Field<u16> pad{2};
    static constexpr Field<u32> elements{4};
    static constexpr Field<s32> stride{8};
    // An embedded Im3DRenderData, whose last field ends at 48; 12 + 48 gives the pool size of 60.
    // A longer render-data record would need both sizes, the pool's and the globals', raised.
    static constexpr u32 renderData = 12;
};
constexpr u32 IM3D_POOL_SIZE = 60;
struct Im3DRenderData {
    static constexpr Field<u32> flags{0};
    static constexpr Field<u32> ltm{4};
    // The fields jump from ltm at 4 to 32, so the 24 bytes from 8 to 31 belong to the record
    // although no field names them.
    static constexpr Field<u32> pipeline{32};
    static constexpr Field<s32> primType{36};
    static constexpr Field<u32> indices{40};
    static constexpr Field<s32> numIndices{44};
};
constexpr u32 IM3D_VERTEX_STRIDE = 36;
// The five tables lie 0x20 bytes apart, which leaves room for at most eight words in each before
// the next begins.
constexpr u32 IM3D_TABLE_INDEXED = 0x3BD2E0, IM3D_TABLE_PRIMITIVE = 0x3BD300, IM3D_TABLE_SET = 0x3BD320,
              IM3D_TABLE_SET_DEFAULT = 0x3BD340, IM3D_TABLE_GET = 0x3BD360;

void _rwIm3DOpen(EeCtx* c);
void _rwIm3DClose(EeCtx* c);
void _rwIm3DGetPool(EeCtx* c);
void RwIm3DTransform(EeCtx* c);
void RwIm3DEnd(EeCtx* c);
void RwIm3DRenderLine(EeCtx* c);
void RwIm3DRenderTriangle(EeCtx* c);
void RwIm3DRenderPrimitive(EeCtx* c);
void RwIm3DRenderIndexedPrimitive(EeCtx* c);
void RwIm3DGetTransformPipeline(EeCtx* c);
void RwIm3DSetTransformPipeline(EeCtx* c);
void RwIm3DGetRenderPipeline(EeCtx* c);
void RwIm3DSetRenderPipeline(EeCtx* c);
