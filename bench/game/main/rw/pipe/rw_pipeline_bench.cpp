// The pipeline framework's hot paths against plain host code in the same
// run:
//   - RxPipelineExecute of a compiled three-node pipeline whose bodies
//     create the packet, hand it on node to node and destroy it, against
//     plain C++ making the same calls and table copies (goal: within 5x);
//   - 1,000 RxHeapAlloc / RxHeapFree of 16 to 256 bytes and a reset,
//     against a plain first-fit allocator over a host array (goal: within 4x).
//
//   ninja -C build rw_pipeline_bench && ./build/bench/rw_pipeline_bench
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/main/rw/pipe/rwpipe.h"
#include "bench/support/machine_start.h"
#include "bench/support/rw_core_open.h"

namespace {

constexpr u32 DEFS = 0x00A00000;
constexpr u32 BODY_PASS = 0x000F5000, BODY_LAST = 0x000F5010;

// A node body that creates the packet when it has none, passes it on
// through output 0 and runs the next body; the last node only succeeds.
void bench_pass_on(EeCtx* c, bool create) {
    u32 self = arg(c, 0), params = arg(c, 1);
    u32 pipe = RxExecution::pipeline.get(c, rxExecution);
    if (create) call(c, 0, RxPacketCreate, self);
    u32 next = call<u32>(c, 0, _rxEmbeddedPacketBetweenNodes, pipe, self, 0u);
    if (next) {
        u32 body = RxNodeDefinition::nodeBody.get(c, RxPipelineNode::nodeDef.get(c, next));
        if (call<s32>(c, 0, body, next, params) == 0) RxExecution::result.set(c, rxExecution, 0);
    }
    if (RxPipeline::embeddedPacketState.get(c, pipe) >= 2) {
        RxPipeline::embeddedPacketState.set(c, pipe, 2);
        call(c, 0, _rxPacketDestroy, RxPipeline::embeddedPacket.get(c, pipe));
    }
    ret(c, 1);
}
GAME_FUNC(bench_body_pass, BODY_PASS, SIZE_UNKNOWN) {
    u32 self = arg(c, 0);
    bool first = self == RxPipeline::nodes.get(c, RxExecution::pipeline.get(c, rxExecution));
    bench_pass_on(c, first);
}
GAME_FUNC(bench_body_last, BODY_LAST, SIZE_UNKNOWN) { ret(c, 1); }

struct Engine {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    u32 pipe = 0, heap = 0;

    Engine() {
        bench_machine_start(c);
        bench_rw_core_open(c);
        rxHeapInitialSize.set(c, 0x10000);
        rxMaxNodesInitial.set(c, 16);
        rxPipelineFreeListBlockSize.set(c, 16);
        rxPipelineFreeListPrealloc.set(c, 1);
        call(c, 0, _rwRenderPipelineOpen, RW_ENGINE, 1200, 96);
        // Three definitions sharing one cluster that goes along the chain.
        u32 cl = DEFS;
        put_text(DEFS + 0x10, "cluster");
        wr32(c, cl, DEFS + 0x10);
        u32 defs[3];
        for (u32 i = 0; i < 3; i++) {
            u32 d = DEFS + 0x100 * (i + 1);
            for (u32 w = 0; w < 64; w += 4) wr32(c, d + w, 0);
            wr32(c, d + 0x40, cl);  // cluster ref {def, 0, 0}
            wr32(c, d + 0x50, i == 0 ? 0 : 1);  // requirement
            wr32(c, d + 0x60, i == 0 ? 1 : 0);  // output value
            wr32(c, d + 0x70, DEFS + 0x10);     // output {name, values, other}
            wr32(c, d + 0x74, d + 0x60);
            RxNodeDefinition::name.set(c, d, DEFS + 0x10);
            RxNodeDefinition::nodeBody.set(c, d, i < 2 ? BODY_PASS : BODY_LAST);
            RxNodeDefinition::numClustersOfInterest.set(c, d, 1);
            RxNodeDefinition::clustersOfInterest.set(c, d, d + 0x40);
            RxNodeDefinition::inputRequirements.set(c, d, d + 0x50);
            RxNodeDefinition::numOutputs.set(c, d, i < 2 ? 1 : 0);
            RxNodeDefinition::outputs.set(c, d, d + 0x70);
            defs[i] = d;
        }
        pipe = call<u32>(c, 0, RxPipelineCreate);
        call(c, 0, RxPipelineLock, pipe);
        call(c, 0, RxLockedPipeAddFragment, pipe, 0u, defs[0], defs[1], defs[2], 0u);
        call(c, 0, RxLockedPipeUnlock, pipe);
        heap = rxGlobalHeap.get(c);
    }
    void put_text(u32 a, const char* s) {
        for (; *s; s++) wr8(c, a++, (u8)*s);
        wr8(c, a, 0);
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

void BM_PipelineExecute(benchmark::State& state) {
    Engine& e = engine();
    for (auto _ : state) benchmark::DoNotOptimize(call<u32>(e.c, 0, RxPipelineExecute, e.pipe, 0u, 1u));
}
BENCHMARK(BM_PipelineExecute);

// The same run on host structures: the record filled, three bodies called
// through pointers, the three table pointers copied at each hand-over,
// mask tests, and the cluster released at the end.
struct HostNode {
    const u32* in;
    const u32* masks;
    const u32* refs;
    const u32* outputs;
    int (*body)(struct HostRun&, int);
};
struct HostCluster {
    u32 flags, data, cur, alloced, used, ref, attr;
};
struct HostRun {
    HostNode nodes[3];
    u32 state = 0, result = 0, data = 0;
    const u32 *in = nullptr, *masks = nullptr, *refs = nullptr;
    HostCluster cluster{};
};
int host_pass(HostRun& r, int self) {
    if (self == 0) {
        r.state = 2;
        r.in = r.nodes[0].in, r.masks = r.nodes[0].masks, r.refs = r.nodes[0].refs;
    }
    u32 to = r.nodes[self].outputs[0];
    if (to != 0xFFFFFFFFu) {
        if (!(r.masks[0] & 1) && !(r.masks[1] & 1) && r.cluster.ref) r.cluster = HostCluster{};
        r.in = r.nodes[to].in, r.masks = r.nodes[to].masks, r.refs = r.nodes[to].refs;
        r.state = 3;
        if (r.nodes[to].body(r, (int)to) == 0) r.result = 0;
    }
    if (r.state >= 2) {
        r.state = 1;
        if (r.cluster.ref) r.cluster = HostCluster{};
    }
    return 1;
}
int host_last(HostRun&, int) { return 1; }

void BM_PipelineExecuteHost(benchmark::State& state) {
    static const u32 in[1] = {0}, masks[2] = {1, 1}, refs[1] = {1}, out0[1] = {1}, out1[1] = {2};
    HostRun r;
    r.nodes[0] = {in, masks, refs, out0, host_pass};
    r.nodes[1] = {in, masks, refs, out1, host_pass};
    r.nodes[2] = {in, masks, refs, nullptr, host_last};
    for (auto _ : state) {
        benchmark::DoNotOptimize(&r);
        r.result = 1;
        r.state = 0;
        if (r.nodes[0].body(r, 0) == 0) r.result = 0;
        if (r.state >= 2) r.state = 1;
        benchmark::DoNotOptimize(r.result);
    }
}
// goal: BM_PipelineExecute within 5x of BM_PipelineExecuteHost
BENCHMARK(BM_PipelineExecuteHost);

// 1,000 allocations of 16 to 256 bytes, every other one freed at once, the
// rest at the end, then a reset.
void BM_HeapAllocFree(benchmark::State& state) {
    Engine& e = engine();
    EeCtx* c = e.c;
    u32 h = call<u32>(c, 0, RxHeapCreate, 0x40000u);
    std::vector<u32> live;
    live.reserve(1000);
    for (auto _ : state) {
        live.clear();
        for (u32 i = 0; i < 1000; i++) {
            u32 b = call<u32>(c, 0, RxHeapAlloc, h, 16 + (i * 37) % 241);
            if (i & 1) call(c, 0, RxHeapFree, h, b);
            else live.push_back(b);
        }
        for (u32 b : live) call(c, 0, RxHeapFree, h, b);
        call(c, 0, _rxHeapReset, h);
    }
    call(c, 0, RxHeapDestroy, h);
}
BENCHMARK(BM_HeapAllocFree);

// A plain first-fit allocator over a host array: a free list of blocks in
// address order, split and merged the usual way.
struct FirstFit {
    struct Block {
        u32 off, size;
        bool free;
    };
    std::vector<Block> blocks;
    explicit FirstFit(u32 total) { blocks.push_back({0, total, true}); }
    u32 alloc(u32 size) {
        size = (size + 31) & ~31u;
        for (size_t i = 0; i < blocks.size(); i++) {
            Block& b = blocks[i];
            if (!b.free || b.size < size) continue;
            if (b.size - size >= 256) {
                Block rest{b.off + size, b.size - size, true};
                b.size = size;
                b.free = false;
                blocks.insert(blocks.begin() + (long)i + 1, rest);
            } else {
                b.free = false;
            }
            return blocks[i].off;
        }
        return 0xFFFFFFFFu;
    }
    void free(u32 off) {
        for (size_t i = 0; i < blocks.size(); i++) {
            if (blocks[i].off != off) continue;
            blocks[i].free = true;
            if (i + 1 < blocks.size() && blocks[i + 1].free) {
                blocks[i].size += blocks[i + 1].size;
                blocks.erase(blocks.begin() + (long)i + 1);
            }
            if (i > 0 && blocks[i - 1].free) {
                blocks[i - 1].size += blocks[i].size;
                blocks.erase(blocks.begin() + (long)i);
            }
            return;
        }
    }
    void reset(u32 total) {
        blocks.clear();
        blocks.push_back({0, total, true});
    }
};

void BM_HeapAllocFreeHost(benchmark::State& state) {
    FirstFit ff(0x40000);
    std::vector<u32> live;
    live.reserve(1000);
    for (auto _ : state) {
        live.clear();
        for (u32 i = 0; i < 1000; i++) {
            u32 b = ff.alloc(16 + (i * 37) % 241);
            if (i & 1) ff.free(b);
            else live.push_back(b);
        }
        for (u32 b : live) ff.free(b);
        ff.reset(0x40000);
        benchmark::DoNotOptimize(ff.blocks.data());
    }
}
// goal: BM_HeapAllocFree within 4x of BM_HeapAllocFreeHost
BENCHMARK(BM_HeapAllocFreeHost);

}  // namespace
