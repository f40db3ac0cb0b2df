// The standard particle callbacks against plain host loops in the same run:
// the vector-unit particle update of 1,000 particles (colour, size and
// position streams) against a loop doing the same float steps on host
// arrays, and a 500-particle scratchpad emit against a host loop that draws
// and builds the same particles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/particle/prtstd.h"
#include "runtime/dma/dmac.h"
#include "bench/common/machine_start.h"

namespace {

// Times a particle update and a particle emit through the guest's callbacks beside host loops
// taking the same float steps. One Engine sets up two emitters, each with classes, property tables
// and a batch of its own. The table of emitter property offsets is global, so it has to be
// refreshed for the emitter about to run. Before each guest pass the cursors or counts are put
// back, because a pass uses them up; that resetting is part of the time measured.
constexpr u32 ARR = 0x00A00000;   // argument arrays
constexpr u32 N_UPDATE = 1000, N_EMIT = 500;

void free_spr(EeCtx*) {}

struct Engine {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    std::vector<FuncTabEntry> table;
    u32 ue = 0, ub = 0, tank = 0, streams[3] = {}, ee = 0, eb = 0, estd = 0;
    u32 dt = 0x00A01000;

    // Both vectors must have the same length, since only ids.size() is passed on. The lists lie
    // 0x400 bytes apart, room for 256 ids, and the next call overwrites them.
    u32 proptab(std::vector<s32> ids, std::vector<s32> sizes) {
        for (size_t i = 0; i < ids.size(); i++) st<s32>(c, ARR + 4 * (u32)i, ids[i]);
        for (size_t i = 0; i < sizes.size(); i++) st<s32>(c, ARR + 0x400 + 4 * (u32)i, sizes[i]);
        return call<u32>(c, 0, addr_of::RpPrtStdPropTabCreate, (s32)ids.size(), ARR, ARR + 0x400);
    }
    u32 klass(u32 create, u32 set, std::vector<s32> ids, std::vector<s32> sizes) {
        u32 k = call<u32>(c, 0, create);
        call(c, 0, set, k, proptab(ids, sizes));
        return k;
    }

    Engine() {
        bench_machine_start(c, table, {FuncTabEntry{addr_of::_rwDMAFreeSPR, SIZE_UNKNOWN, free_spr, "_rwDMAFreeSPR"}},
                            BenchDmac::reset);
        RwCoreModuleRec::globalsOffset.set(c, rwErrorModule, 352);
        RwCoreModuleRec::globalsOffset.set(c, rwVectorModule, 392);
        call(c, 0, _rwStringOpen);
        call(c, 0, _rwMemoryOpen, 0u);
        call(c, 0, _rwVectorOpen, RW_ENGINE, 392, 24);
        RpPrtStdGlobals::sizeBuffer.set(c, call<u32>(c, 0, rwAllocFn.get(c), 128u, 0u));
        RpPrtStdGlobals::sizeBufferSize.set(c, 128);
        st<float>(c, dt, 1.0f / 60.0f);
        setup_update();
        setup_emit();
    }

    void setup_update() {
        u32 ec = klass(addr_of::RpPrtStdEClassCreate, addr_of::RpPrtStdEClassSetPropTab, {0, 1, 6}, {48, 172, 52});
        // Sizes 16, 12, 32 and 32, with each property on a 16-byte boundary, give offsets 0, 16,
        // 32 and 64 and a 96-byte record, the step used to fill the batch below.
        u32 pc =
            klass(addr_of::RpPrtStdPClassCreate, addr_of::RpPrtStdPClassSetPropTab, {0, 6, 2, 5}, {16, 12, 32, 32});
        ue = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, ue, pc, (s32)N_UPDATE);
        call(c, 0, addr_of::_rpPrtStdEmitterGetPropOffset, ue);
        // Property 1 starts at 48, after the 48 bytes of property 0; 20 bytes into it lies the y
        // part of the force, the host loop's f[1].
        st<float>(c, ue + 48 + 20, -9.8f);
        tank = ue + (u32)RpPrtStdGlobals::emitterPropOffsets.get(c, PRT_ECACHE_PTANK);
        u32 cur = call<u32>(c, 0, rwAllocFn.get(c), 0x40u, 0u);
        RpPrtStdEmitterTankLink::attribFlags.set(c, tank, 0x7);
        RpPrtStdEmitterTankLink::readCursors.set(c, tank, cur);
        RpPrtStdEmitterTankLink::writeCursors.set(c, tank, cur + 12);
        RpPrtStdEmitterTankLink::cursorStrides.set(c, tank, cur + 24);
        const s32 strides[3] = {16, 4, 8};
        for (u32 k = 0; k < 3; k++) {
            // The 16 spare bytes leave room to round the address up to a multiple of 16: 0x1004
            // becomes 0x1010. All three streams get space for the widest stride, 16 bytes per
            // particle.
            streams[k] = (call<u32>(c, 0, rwAllocFn.get(c), 16u * N_UPDATE + 16, 0u) + 15) & ~15u;
            st<s32>(c, cur + 24 + 4 * k, strides[k]);
        }
        ub = call<u32>(c, 0, addr_of::RpPrtStdParticleBatchCreate, pc, (s32)N_UPDATE);
        for (u32 i = 0; i < N_UPDATE; i++) {
            u32 p = ub + 32 + 96 * i;
            st<float>(c, p + 4, 0.0f);
            // A lifetime this long does not run out in the bench, so each pass works on all 1,000
            // particles and their colours and sizes stay near the start values.
            st<float>(c, p + 8, 1.0e30f);
            st<float>(c, p + 12, 1.0e-30f);
            for (u32 l = 0; l < 4; l++) {
                st<float>(c, p + 32 + 4 * l, 10.0f * (float)l);
                st<float>(c, p + 48 + 4 * l, 1.0f);
            }
            st<float>(c, p + 16, 0.01f * (float)i);
            st<float>(c, p + 64, 1.0f);
            st<float>(c, p + 68, 2.0f);
            st<float>(c, p + 72, 0.5f);
        }
    }
    // Read and write cursors go back to the same addresses, so the update works in place and
    // positions build up from pass to pass. Without the rewind a pass would start where the last
    // one stopped.
    void rewind_tank() {
        for (u32 k = 0; k < 3; k++) {
            st<u32>(c, RpPrtStdEmitterTankLink::readCursors.get(c, tank) + 4 * k, streams[k]);
            st<u32>(c, RpPrtStdEmitterTankLink::writeCursors.get(c, tank) + 4 * k, streams[k]);
        }
        RpPrtStdEmitterTankLink::writtenCount.set(c, tank, 0);
        RpPrtStdParticleBatch::liveCount.set(c, ub, (s32)N_UPDATE);
    }

    void setup_emit() {
        u32 ec = klass(addr_of::RpPrtStdEClassCreate, addr_of::RpPrtStdEClassSetPropTab, {0, 1, 2}, {48, 172, 64});
        u32 pc =
            klass(addr_of::RpPrtStdPClassCreate, addr_of::RpPrtStdPClassSetPropTab, {0, 6, 1, 2}, {16, 12, 12, 32});
        ee = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, ee, pc, (s32)N_EMIT);
        estd = ee + 48;
        st<s32>(c, estd + 68, (s32)N_EMIT);
        const float f[] = {2.0f, 0.5f};
        st<float>(c, estd + 84, f[0]);
        st<float>(c, estd + 88, f[1]);
        st<float>(c, estd + 76, 3.0f);
        st<float>(c, estd + 80, 1.0f);
        for (u32 i = 0; i < 3; i++) {
            st<float>(c, estd + 92 + 4 * i, 0.3f * (float)(i + 1));
            st<float>(c, estd + 104 + 4 * i, 0.2f);
            st<float>(c, estd + 40 + 4 * i, 1.0f);
        }
        // The 172 bytes of property 1 round up to 176. The 16 floats are four groups of four:
        // start colour 50 to 53 and its spread 54 to 57, end colour 58 to 61 and its spread 62 to
        // 65, as in the host loop.
        u32 col = ee + 48 + 176;
        for (u32 i = 0; i < 16; i++) st<float>(c, col + 4 * i, 50.0f + (float)i);
        eb = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, ee);
    }
    // Points the global offsets at this emitter again, in case the update benchmark ran before,
    // and zeroes both counts, since one pass fills the batch's 500 places.
    void rearm_emit() {
        call(c, 0, addr_of::_rpPrtStdEmitterGetPropOffset, ee);
        RpPrtStdEmitter::liveCount.set(c, ee, 0);
        RpPrtStdParticleBatch::liveCount.set(c, eb, 0);
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

void BM_PrtStdUpdateSky1000(benchmark::State& state) {
    Engine& e = engine();
    // The global offsets may still belong to the emit benchmark's emitter. Once before the loop is
    // enough, as the loop stays with one emitter.
    call(e.c, 0, addr_of::_rpPrtStdEmitterGetPropOffset, e.ue);
    for (auto _ : state) {
        e.rewind_tank();
        call(e.c, 0, addr_of::_rpPrtStdParticleStdUpdateSky, e.ue, e.ub, e.dt);
        benchmark::DoNotOptimize(rd32(e.c, e.streams[0]));
    }
    state.SetItemsProcessed(state.iterations() * N_UPDATE);
}
BENCHMARK(BM_PrtStdUpdateSky1000);

// The same steps with the console's float rules on host arrays.
void BM_HostUpdateLoop1000(benchmark::State& state) {
    struct P { float age, life, inv, vel[4], col[4], dcol[4], size[4]; };
    std::vector<P> ps(N_UPDATE);
    for (u32 i = 0; i < N_UPDATE; i++) {
        ps[i] = P{0.0f, 1.0e30f, 1.0e-30f, {0.01f * (float)i, 0, 0, 0}, {0, 10, 20, 30}, {1, 1, 1, 1}, {1, 2, 0.5f, 0}};
    }
    std::vector<float> pos(4 * N_UPDATE), size(2 * N_UPDATE);
    std::vector<u8> col(4 * N_UPDATE);
    const float f[3] = {0, -9.8f, 0}, dt = 1.0f / 60.0f;
    for (auto _ : state) {
        float bound = 0;
        // Counts live particles and picks the output slot, so an expired one would leave no gap;
        // with these lifetimes k equals i.
        u32 k = 0;
        for (u32 i = 0; i < N_UPDATE; i++) {
            P& p = ps[i];
            if (p.life <= p.age) continue;
            float t = std::min(fpu_mul(fpu_add(p.age, dt), p.inv), 1.0f);
            for (u32 l = 0; l < 4; l++) col[4 * k + l] = (u8)fpu_cvt_w(fpu_add(fpu_mul(p.dcol[l], t), p.col[l]));
            size[2 * k] = fpu_add(p.size[0], fpu_mul(p.size[2], t));
            size[2 * k + 1] = fpu_add(p.size[1], fpu_mul(p.size[3], t));
            float d2 = 0;
            for (u32 l = 0; l < 3; l++) {
                // Velocity moves first and the position uses the new value: from rest, one step of
                // 1/60 gives a y velocity of about -0.1633 and a y of about -0.00272.
                p.vel[l] = fpu_add(p.vel[l], fpu_mul(f[l], dt));
                pos[4 * k + l] = fpu_add(pos[4 * k + l], fpu_mul(p.vel[l], dt));
                d2 = fpu_add(d2, fpu_mul(pos[4 * k + l], pos[4 * k + l]));
            }
            bound = std::max(bound, d2);
            p.age = fpu_add(p.age, dt);
            k++;
        }
        benchmark::DoNotOptimize(bound);
        benchmark::DoNotOptimize(col.data());
    }
    state.SetItemsProcessed(state.iterations() * N_UPDATE);
}
// goal: BM_PrtStdUpdateSky1000 within 4x of BM_HostUpdateLoop1000
BENCHMARK(BM_HostUpdateLoop1000);

void BM_PrtStdEmitSky500(benchmark::State& state) {
    Engine& e = engine();
    for (auto _ : state) {
        e.rearm_emit();
        call(e.c, 0, addr_of::RpPrtStdEmitterStdEmitSkyCB, 0u, e.ee, 0u);
        benchmark::DoNotOptimize(rd32(e.c, e.eb + 40));
    }
    state.SetItemsProcessed(state.iterations() * N_EMIT);
}
BENCHMARK(BM_PrtStdEmitSky500);

// The same draws and float steps on host arrays.
void BM_HostEmitLoop500(benchmark::State& state) {
    struct P { float life, inv, vel[3], pos[3], col[4], dcol[4]; };
    std::vector<P> ps(N_EMIT);
    u32 seed = 1;
    for (auto _ : state) {
        for (u32 i = 0; i < N_EMIT; i++) {
            P& p = ps[i];
            // Each particle takes 16 draws from one seed, in the order life, direction, speed,
            // position, start colour, end colour. Reordering them would change the values drawn.
            // The seed is set outside the timed loop, so it runs on from pass to pass.
            p.life = prt_spread(2.0f, 0.5f, prt_rand_signed(&seed));
            p.inv = fpu_div(1.0f, p.life);
            float d[3];
            for (u32 l = 0; l < 3; l++) d[l] = prt_spread(0.3f * (float)(l + 1), 0.2f, prt_rand_signed(&seed));
            float len = fpu_sqrt(fpu_add(fpu_add(fpu_mul(d[0], d[0]), fpu_mul(d[1], d[1])), fpu_mul(d[2], d[2])));
            // Dividing by the length first lets speed alone set the size of the velocity.
            float r = fpu_div(1.0f, len);
            float speed = prt_spread(3.0f, 1.0f, prt_rand_signed(&seed));
            for (u32 l = 0; l < 3; l++) p.vel[l] = fpu_mul(fpu_mul(d[l], r), speed);
            for (u32 l = 0; l < 3; l++) p.pos[l] = prt_spread(0.0f, 1.0f, prt_rand_signed(&seed));
            for (u32 l = 0; l < 4; l++) p.col[l] = prt_spread(50.0f + (float)l, 54.0f + (float)l, prt_rand_signed(&seed));
            // Kept as end colour minus start colour, the form the update needs for dcol * t + col.
            for (u32 l = 0; l < 4; l++)
                p.dcol[l] = fpu_sub(prt_spread(58.0f + (float)l, 62.0f + (float)l, prt_rand_signed(&seed)), p.col[l]);
        }
        benchmark::DoNotOptimize(ps.data());
    }
    state.SetItemsProcessed(state.iterations() * N_EMIT);
}
// goal: BM_PrtStdEmitSky500 within 3x of BM_HostEmitLoop500
BENCHMARK(BM_HostEmitLoop500);

}  // namespace
