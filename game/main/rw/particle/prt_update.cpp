// The per-frame driver of an emitter: the property-offset cache, the
// callback order of the update and the render, the batch walk, the tank's
// lock, fill and unlock, and the bounding radius.
#include "game/main/rw/particle/prtstd.h"

using G = RpPrtStdGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using T = RpPrtStdEmitterTankLink;
using CB = RpPrtStdEmitterCallBackSet;
using PCB = RpPrtStdParticleCallBackSet;

// Makes the shared offset cache in RpPrtStdGlobals match the classes of emitter e. The record
// holds one set of offsets for all emitters, tagged with the address of the property table it came
// from, so a refill happens only when that address changes. Update and render both call this
// before any callback runs.
static void refresh_cache(EeCtx* c, u32 e) {
    u32 et = RpPrtStdEClass::propTab.get(c, E::emitterClass.get(c, e));
    if (et != G::cachedEmitterPropTab.get(c)) {
        G::cachedEmitterPropTab.set(c, et);
        // Slot i receives the id at position i, which has to agree with the PRT_ECACHE constants:
        // id 6 stands fifth, so it lands in slot 4, PRT_ECACHE_PTANK.
        const s32 ids[7] = {1, 2, 3, 5, 6, 8, 4};
        for (u32 i = 0; i < 7; i++) G::emitterPropOffsets.set(c, i, prt_prop_offset(c, et, ids[i]));
    }
    u32 pt = RpPrtStdPClass::propTab.get(c, E::particleClass.get(c, e));
    if (pt != G::cachedParticlePropTab.get(c)) {
        G::cachedParticlePropTab.set(c, pt);
        // Filled in the order 0, 2, 3, 5, 1, 6, 7, 4 into the slots of ids
        // 1, 0, 2, 3, 5, 6, 7, 4.
        const s32 ids[8] = {0, 2, 3, 5, 1, 6, 7, 4};
        // Pairs with ids position by position: at i = 4, id 1 goes to slot 0, PRT_PCACHE_POSITION.
        const u32 slot[8] = {1, 2, 3, 4, 0, 5, 6, 7};
        for (u32 i = 0; i < 8; i++) G::particlePropOffsets.set(c, slot[i], prt_prop_offset(c, pt, ids[i]));
        for (u32 i = 0; i < 8; i++) G::particlePropIndices.set(c, slot[i], prt_prop_index(c, pt, ids[i]));
    }
}

GAME_FUNC(_rpPrtStdEmitterGetPropOffset, 0x157B28, SIZE_UNKNOWN) {
    enter(c, 0x157B28);
    refresh_cache(c, arg(c, 0));
    ret(c, arg(c, 0));
}

// The list word holds the newest element, so the element returned by prt_ring_add becomes the new
// list word. A list word of 0 starts a new ring.
static void append(EeCtx* c, u32 e, Field<u32> list, u32 b) { list.set(c, e, prt_ring_add(c, list.get(c, e), b)); }

// Returns the emitter on success, and also for one that is not alive, which is left untouched. A
// result of 0 means that the tank could not be had or that a callback returned something other
// than expected.
GAME_FUNC(_rpPrtStdEmitterUpdate, 0x156F40, SIZE_UNKNOWN) {
    enter(c, 0x156F40);
    u32 a = arg(c, 0), e = arg(c, 1), data = arg(c, 2);
    if (!(E::flags.get(c, e) & rpPRTSTDEMITTERFLAGALIVE)) return ret(c, e);
    refresh_cache(c, e);
    u32 tank = 0, block = 0;
    bool locked = false, swapped = false;
    if (E::flags.get(c, e) & rpPRTSTDEMITTERFLAGPTANK) {
        // The flag belongs only on emitters whose class has property 6, as the cached offset is -1
        // for an absent property and is not tested here.
        block = e + (u32)G::emitterPropOffsets.get(c, PRT_ECACHE_PTANK);
        if (T::tankAtomic.get(c, block) == 0)
            call(c, addr_of::_rpPrtStdEmitterUpdate, addr_of::RpPrtStdEmitterCreatePTank, e);
        tank = T::tankAtomic.get(c, block);
        if (tank == 0) return ret(c, 0);
        // A tank whose cursor arrays could not be allocated gets another
        // try; without them the fetch would write through address 0.
        if (T::readCursors.get(c, block) == 0) {
            call(c, addr_of::_rpPrtStdEmitterUpdate, addr_of::_rpPrtStdPTankCreateDataPtr, block);
            if (T::readCursors.get(c, block) == 0) return ret(c, 0);
        }
    }
    if (E::flags.get(c, e) & rpPRTSTDEMITTERFLAGUPDATE) {
        // Set even when NOBUFFERSWAP suppresses the swap, so that the emit step below does not
        // swap a second time in the same frame.
        swapped = true;
        if (!(E::flags.get(c, e) & rpPRTSTDEMITTERFLAGNOBUFFERSWAP))
            call(c, addr_of::_rpPrtStdEmitterUpdate, addr_of::RpPTankAtomicSkySwapFrames, tank);
        if (!prt_run_emitter_cb(c, addr_of::_rpPrtStdEmitterUpdate, e, CB::beginUpdateCB, a, data, e)) return ret(c, 0);
    }
    if (RpAtomic::interpFlags.get(c, a) & rpINTERPOLATORDIRTYSPHERE)
        call(c, addr_of::_rpPrtStdEmitterUpdate, addr_of::_rpAtomicResyncInterpolatedSphere, a);
    // Holds a squared radius from here until the square root near the end, and starts afresh each
    // update.
    E::boundRadius.set(c, e, 0.0f);
    s32 total = 0;
    if (E::activeBatches.get(c, e) != 0 && (E::flags.get(c, e) & rpPRTSTDEMITTERFLAGUPDATEPARTICLE)) {
        if (tank) {
            locked = true;
            call(c, addr_of::_rpPrtStdEmitterUpdate, addr_of::_rpPrtStdPTankGetDataPtr, block);
            T::writtenCount.set(c, block, 0);
        }
        // The list word is the newest batch and its next the oldest, so the walk runs from oldest
        // to newest.
        u32 first = B::next.get(c, E::activeBatches.get(c, e)), b = first;
        // Only the list word is cleared. The old links stay readable while each batch is moved to
        // its new ring.
        E::activeBatches.set(c, e, 0);
        do {
            s32 live = B::liveCount.get(c, b);
            // -1 marks a batch without new particles; shape_emit, for one, then places nothing.
            B::firstNew.set(c, b, -1);
            // Read before the callbacks and the append, because joining another ring overwrites
            // this link.
            u32 nx = B::next.get(c, b);
            bool ok;
            // The count is the one from before updateCB. A batch that drops to zero during this
            // update stays active and reaches destroyCB and the free list on the next one.
            if (live > 0) {
                ok = prt_run_particle_cb(c, addr_of::_rpPrtStdEmitterUpdate, b, PCB::updateCB, e, data);
                if (ok) {
                    append(c, e, E::activeBatches, b);
                    // Read again after the callback, which may have changed the count.
                    total = add32(total, B::liveCount.get(c, b));
                }
            } else {
                ok = prt_run_particle_cb(c, addr_of::_rpPrtStdEmitterUpdate, b, PCB::destroyCB, e, data);
                if (ok) append(c, e, E::freeBatches, b);
            }
            if (!ok) {
                // The current batch and those not yet visited go back on the
                // active list in walk order, so that none is lost.
                u32 r = b;
                // With batches A, B, C and a failure at B, A has already been moved, and B and C
                // are appended here. The walk ends when the old link of C leads back to A.
                do {
                    u32 rn = B::next.get(c, r);
                    append(c, e, E::activeBatches, r);
                    r = rn;
                } while (r != first);
                return ret(c, 0);
            }
            b = nx;
            preempt(c);
        } while (b != first);
        E::liveCount.set(c, e, total);
    }
    // The batches were not walked, so the tank still has to be locked for the emit. writtenCount
    // keeps its earlier value, and the cursors are moved past that many particles so that new ones
    // follow them.
    if (tank && !locked) {
        call(c, addr_of::_rpPrtStdEmitterUpdate, addr_of::_rpPrtStdPTankGetDataPtr, block);
        u32 fmt = call<u32>(c, addr_of::_rpPrtStdEmitterUpdate, addr_of::RpPTankAtomicGetDataFormat, tank);
        s32 n = RpPTankFormatDescriptor::numClusters.get(c, fmt);
        s32 written = T::writtenCount.get(c, block);
        for (s32 k = 0; k < n; k++) {
            // One advance per cluster, in bytes: 100 written particles with a stride of 16 move
            // both cursors by 1600.
            u32 adv = (u32)written * ld<u32>(c, T::cursorStrides.get(c, block) + 4u * (u32)k);
            u32 rc = T::readCursors.get(c, block) + 4u * (u32)k, wc = T::writeCursors.get(c, block) + 4u * (u32)k;
            st<u32>(c, rc, ld<u32>(c, rc) + adv);
            st<u32>(c, wc, ld<u32>(c, wc) + adv);
        }
        locked = true;
    }
    // Emission follows the batch walk, so new particles are not updated in the frame that creates
    // them.
    if (E::flags.get(c, e) & rpPRTSTDEMITTERFLAGEMIT) {
        if (!(E::flags.get(c, e) & rpPRTSTDEMITTERFLAGNOBUFFERSWAP) && !swapped)
            call(c, addr_of::_rpPrtStdEmitterUpdate, addr_of::RpPTankAtomicSkySwapFrames, tank);
        swapped = true;
        if (!prt_run_emitter_cb(c, addr_of::_rpPrtStdEmitterUpdate, e, CB::emitCB, a, data, e)) return ret(c, 0);
    }
    if (tank) {
        u32 d = tank + ptankAtomicExtOffset.get(c);
        RpPTankData::instanceFlags.set(c, d, RpPTankData::instanceFlags.get(c, d) | 0x800000);
        // Taken after the walk and emitCB, so that the count includes what either has added to
        // writtenCount. The unlock comes last, and endUpdateCB runs after it.
        RpPTankData::activeParticles.set(c, d, T::writtenCount.get(c, block));
        call(c, addr_of::_rpPrtStdEmitterUpdate, addr_of::RpPTankAtomicUnlock, tank);
    }
    if (E::flags.get(c, e) & rpPRTSTDEMITTERFLAGUPDATE)
        if (!prt_run_emitter_cb(c, addr_of::_rpPrtStdEmitterUpdate, e, CB::endUpdateCB, a, data, e)) return ret(c, 0);
    // Read after endUpdateCB, which can therefore still enlarge the bound. A squared value of 25
    // becomes a radius of 5.
    float r = E::boundRadius.get(c, e);
    if (r > 0.0f) {
        r = fpu_sqrt(r);
        E::boundRadius.set(c, e, r);
    }
    // The atomic's radius only grows here: 3 is raised to 5, while 8 stays 8.
    if (RpAtomic::localRadius.get(c, a) < r) RpAtomic::localRadius.set(c, a, r);
    ret(c, e);
}

GAME_FUNC(_rpPrtStdEmitterRender, 0x157548, SIZE_UNKNOWN) {
    enter(c, 0x157548);
    u32 a = arg(c, 0), e = arg(c, 1), data = arg(c, 2);
    if (!(E::flags.get(c, e) & rpPRTSTDEMITTERFLAGALIVE)) return ret(c, e);
    // Another emitter with different classes may have refilled the shared cache since this one's
    // update.
    refresh_cache(c, e);
    if (E::flags.get(c, e) & rpPRTSTDEMITTERFLAGRENDER)
        if (!prt_run_emitter_cb(c, addr_of::_rpPrtStdEmitterRender, e, CB::renderCB, a, data, e)) return ret(c, 0);
    u32 flags = E::flags.get(c, e);
    if (E::activeBatches.get(c, e) != 0 && (flags & rpPRTSTDEMITTERFLAGRENDERPARTICLE)) {
        u32 first = B::next.get(c, E::activeBatches.get(c, e)), b = first;
        do {
            if (!prt_run_particle_cb(c, addr_of::_rpPrtStdEmitterRender, b, PCB::renderCB, e, data)) return ret(c, 0);
            // Unlike the update, this reads the link after the callback, so a renderCB must leave
            // the batch in its ring.
            b = B::next.get(c, b);
            preempt(c);
        } while (b != first);
        // The flags are read again because the callbacks may have changed them, which decides
        // whether postRenderCB runs.
        flags = E::flags.get(c, e);
    }
    if (flags & rpPRTSTDEMITTERFLAGRENDER)
        if (!prt_run_emitter_cb(c, addr_of::_rpPrtStdEmitterRender, e, CB::postRenderCB, a, data, e)) return ret(c, 0);
    ret(c, e);
}
