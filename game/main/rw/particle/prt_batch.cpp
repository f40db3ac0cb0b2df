// Particle batches: blocks of a fixed number of particles of one class, on
// an emitter's active or free ring.
#include "game/main/rw/particle/prtstd.h"

using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using PCB = RpPrtStdParticleCallBackSet;

// A new batch of `capacity` particles, set up and created. The size is
// taken in 64 bits: a negative capacity, or a block beyond 31 bits, fails
// as an allocation would (a wrapped product would give a short block that
// emission then overruns).
static u32 batch_alloc(EeCtx* c, u32 from, u32 pc, s32 capacity) {
    // With a data size and a capacity of 0x10000 each, the product is 2^32, which in 32 bits would
    // be 0 and leave room for the header alone.
    s64 bytes = (s64)RpPrtStdPClass::dataSize.get(c, pc) * capacity + RPPRTSTD_BATCH_HEADER;
    if (capacity < 0 || bytes > 0x7FFFFFFF) return 0;
    u32 b = prt_alloc(c, from, (u32)bytes, PRT_HINT_RECORD);
    if (b == 0) return 0;
    // The header is filled in before the create callback runs, because the callback is handed the
    // batch and may read it.
    B::capacity.set(c, b, capacity);
    B::dataOffset.set(c, b, (s32)RPPRTSTD_BATCH_HEADER);
    B::liveCount.set(c, b, 0);
    B::firstNew.set(c, b, 0);
    B::particleClass.set(c, b, pc);
    // A batch linked to itself is a ring of one, the state the ring walks and the add function
    // work with.
    B::next.set(c, b, b);
    prt_run_particle_cb(c, from, b, PCB::createCB, 0, 0);
    return b;
}

// The emitter's pointer is stored again after each add, since the add returns the element that now
// stands for the ring.
static void add_active(EeCtx* c, u32 e, u32 b) { E::activeBatches.set(c, e, prt_ring_add(c, E::activeBatches.get(c, e), b)); }

// The destroy callback runs while the batch's memory is still valid, and only then is the block
// freed. The batch is not unlinked from any ring.
static void batch_destroy(EeCtx* c, u32 from, u32 b) {
    prt_run_particle_cb(c, from, b, PCB::destroyCB, 0, 0);
    prt_free(c, from, b);
}

// Takes a batch from the free ring if there is one and allocates otherwise, then puts it on the
// active ring. If the allocation fails, it returns 0 with both rings as they were.
GAME_FUNC(RpPrtStdEmitterNewParticleBatch, 0x156DB0, SIZE_UNKNOWN) {
    enter(c, 0x156DB0);
    u32 e = arg(c, 0), b;
    if (u32 list = E::freeBatches.get(c, e)) {
        // The batch after the one pointed at is taken, so the pointer itself can stay. From L, A,
        // B in a ring, A is removed and L links to B; when L is alone it is taken itself and the
        // ring becomes empty.
        b = B::next.get(c, list);
        if (b == list) E::freeBatches.set(c, e, 0);
        else B::next.set(c, list, B::next.get(c, b));
        // A reused batch keeps its capacity, data offset and class. Its counts and link start
        // afresh, and the create callback runs again as for a new one.
        B::liveCount.set(c, b, 0);
        B::firstNew.set(c, b, 0);
        B::next.set(c, b, b);
        prt_run_particle_cb(c, addr_of::RpPrtStdEmitterNewParticleBatch, b, PCB::createCB, 0, 0);
    } else {
        b = batch_alloc(c, addr_of::RpPrtStdEmitterNewParticleBatch, E::particleClass.get(c, e),
                        E::maxPerBatch.get(c, e));
        if (b == 0) return ret(c, 0);
    }
    add_active(c, e, b);
    ret(c, b);
}

GAME_FUNC(RpPrtStdEmitterAddParticleBatch, 0x1580C8, SIZE_UNKNOWN) {
    enter(c, 0x1580C8);
    add_active(c, arg(c, 0), arg(c, 1));
    ret(c, arg(c, 0));
}

// Frees both rings and resets the emitter's live count. Active batches get their destroy callback
// first, while batches on the free ring are freed without one.
GAME_FUNC(RpPrtStdEmitterDestroyParticleBatch, 0x156C48, SIZE_UNKNOWN) {
    enter(c, 0x156C48);
    u32 e = arg(c, 0);
    if (u32 list = E::activeBatches.get(c, e)) {
        u32 first = B::next.get(c, list), b = first;
        do {
            // Read the link before the batch goes, as its memory is not valid afterwards.
            u32 nx = B::next.get(c, b);
            batch_destroy(c, addr_of::RpPrtStdEmitterDestroyParticleBatch, b);
            b = nx;
            preempt(c);
        } while (b != first);
    }
    if (u32 list = E::freeBatches.get(c, e)) {
        u32 first = B::next.get(c, list), b = first;
        do {
            u32 nx = B::next.get(c, b);
            prt_free(c, addr_of::RpPrtStdEmitterDestroyParticleBatch, b);
            b = nx;
            preempt(c);
        } while (b != first);
    }
    E::activeBatches.set(c, e, 0);
    E::freeBatches.set(c, e, 0);
    E::liveCount.set(c, e, 0);
    ret(c, e);
}

// Visits the active ring only; batches waiting on the free ring are not seen. The function is
// called as fn(emitter, batch, data) and has to return the batch, or the walk stops with 0.
GAME_FUNC(RpPrtStdEmitterForAllParticleBatch, 0x158018, SIZE_UNKNOWN) {
    enter(c, 0x158018);
    u32 e = arg(c, 0), fn = arg(c, 1), data = arg(c, 2);
    u32 list = E::activeBatches.get(c, e);
    if (list == 0) return ret(c, e);
    u32 first = B::next.get(c, list), b = first;
    do {
        u32 nx = B::next.get(c, b);
        if (call<u32>(c, addr_of::RpPrtStdEmitterForAllParticleBatch, fn, e, b, data) != b) return ret(c, 0);
        b = nx;
        preempt(c);
    } while (b != first);
    ret(c, e);
}

// The new batch belongs to no emitter. The caller either adds it to one or destroys it.
GAME_FUNC(RpPrtStdParticleBatchCreate, 0x158170, SIZE_UNKNOWN) {
    enter(c, 0x158170);
    ret(c, batch_alloc(c, addr_of::RpPrtStdParticleBatchCreate, arg(c, 0), arg<s32>(c, 1)));
}

// Take the batch out of its ring before calling this, or its neighbour keeps a link to freed
// memory. A null batch gives 0, any other 1.
GAME_FUNC(RpPrtStdParticleBatchDestroy, 0x158248, SIZE_UNKNOWN) {
    enter(c, 0x158248);
    u32 b = arg(c, 0);
    if (b == 0) return ret(c, 0);
    batch_destroy(c, addr_of::RpPrtStdParticleBatchDestroy, b);
    ret(c, 1);
}

// The caller has to store the result as its ring pointer.
GAME_FUNC(RpPrtStdParticleBatchAddBatch, 0x158300, SIZE_UNKNOWN) {
    enter(c, 0x158300);
    ret(c, prt_ring_add(c, arg(c, 0), arg(c, 1)));
}

// Works on memory the caller already holds and leaves the capacity, data offset and class as they
// are, so those have to be set beforehand. A failed create callback turns the result into 0.
GAME_FUNC(_rpPrtStdParticleBatchCtor, 0x158320, SIZE_UNKNOWN) {
    enter(c, 0x158320);
    u32 b = arg(c, 0);
    B::liveCount.set(c, b, 0);
    B::firstNew.set(c, b, 0);
    B::next.set(c, b, b);
    ret(c, prt_run_particle_cb(c, addr_of::_rpPrtStdParticleBatchCtor, b, PCB::createCB, 0, 0) ? b : 0);
}

// Does not free the memory. If the destroy callback fails, the batch is left untouched and 0 is
// returned; otherwise its link becomes 0, not itself, so it can no longer be walked as a ring.
GAME_FUNC(_rpPrtStdParticleBatchDtor, 0x1583C0, SIZE_UNKNOWN) {
    enter(c, 0x1583C0);
    u32 b = arg(c, 0);
    if (!prt_run_particle_cb(c, addr_of::_rpPrtStdParticleBatchDtor, b, PCB::destroyCB, 0, 0)) return ret(c, 0);
    B::liveCount.set(c, b, 0);
    B::firstNew.set(c, b, 0);
    B::next.set(c, b, 0);
    ret(c, b);
}
