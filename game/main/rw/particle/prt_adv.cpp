// The advanced particle plugin's frame: attach, the table hooks, class
// creation from flags and settings, the merged callback sets and the cache
// of advanced property offsets.
#include <algorithm>
#include <vector>

#include "game/main/rw/particle/prtadv.h"

using A = RpPrtAdvGlobals;
using PT = RpPrtStdPropTab;
using K = RpPrtStdEClass;
using S = RpPrtAdvClassSettings;

namespace {

struct Prop { u32 cond; s32 id, size; };

// Turns class flags into parallel lists of property ids and byte sizes in guest memory and returns
// how many it wrote. Emitter and particle classes test the same kind of bits but use different ids
// and sizes, so 0x2 is id 2 of 64 bytes for an emitter and id 1 of 12 bytes for a particle.
// Property 0 comes first on both sides, and _rpPrtAdvPropTabPostReadCB relies on that. The
// caller's arrays need 14 words each for an emitter with everything set, 13 for a particle.
s32 prop_list(EeCtx* c, u32 flags, u32 ids, u32 sizes, u32 settings, bool emitter) {
    // Settings may be 0. Every key and point count then reads as 0, and the variable-sized
    // properties shrink to their fixed part.
    auto sget = [&](Field<s32> f) { return settings ? f.get(c, settings) : 0; };
    s32 n = 0;
    auto put = [&](s32 id, s32 size) {
        st<s32>(c, ids + 4u * (u32)n, id);
        st<s32>(c, sizes + 4u * (u32)n, size);
        n++;
    };
    s32 colors = sget(S::numColorKeys), sizesk = sget(S::numSizeKeys), tex = sget(S::numTexCoordKeys);
    if (emitter) {
        // The 48 here against the 16 of the particle branch is what later tells the two sorts of
        // table apart.
        put(0, 48);
        if (flags & 0x1) put(1, 172);
        if (flags & 0x2) put(2, 64);
        if (flags & 0x4) put(3, 64);
        if (flags & 0x20) put(6, 52);
        if (flags & 0x40) put(8, 128);
        if (flags & 0x10) put(5, 32);
        if (flags & 0x8) put(4, 16);
        if (flags & 0x100) put(rpPRTADVPROPERTYCODEPRTEMT, 20);
        // Key arrays are sized as count times key size plus a fixed part: three color keys take 40
        // * 3 + 20 = 140 bytes in an emitter, and 36 * 3 + 4 = 112 in a particle.
        if (flags & 0x200) put(rpPRTADVPROPERTYCODEMULTICOLOR, add32(mul32(40, colors), 20));
        if (flags & 0x400) put(rpPRTADVPROPERTYCODEMULTITEXCOORDS, add32(mul32(40, tex), 28));
        // Texture steps have no count of their own in the settings read here; they share
        // numTexCoordKeys with the multi texture coordinates.
        if (flags & 0x800) put(rpPRTADVPROPERTYCODETEXSTEP, add32(mul32(40, tex), 28));
        if (flags & 0x1000) put(rpPRTADVPROPERTYCODEMULTISIZE, add32(mul32(24, sizesk), 20));
        // The masked value is compared as a whole, so a class gets at most one shape property, and
        // none when the value matches no case.
        switch (flags & rpPRTADVSHAPEMASK) {
        case rpPRTADVSHAPEPOINTLIST:
            // A point takes 24 bytes when pointDirections is exactly 1 and 12 otherwise, after a
            // fixed 24: ten points with directions need 24 * 10 + 24 = 264 bytes.
            put(rpPRTADVPROPERTYCODEPOINTLIST,
                add32(mul32(sget(S::pointDirections) == 1 ? 24 : 12, sget(S::numPoints)), 24));
            break;
        case rpPRTADVSHAPECIRCLE: put(rpPRTADVPROPERTYCODECIRCLE, 20); break;
        case rpPRTADVSHAPESPHERE: put(rpPRTADVPROPERTYCODESPHERE, 12); break;
        default: break;
        }
    } else {
        put(0, 16);
        if (flags & 0x40) put(6, 12);
        if (flags & 0x2) put(1, 12);
        if (flags & 0x4) put(2, 32);
        if (flags & 0x8) put(3, 32);
        if (flags & 0x80) put(7, 64);
        if (flags & 0x20) put(5, 32);
        if (flags & 0x10) put(4, 8);
        if (flags & 0x100) put(rpPRTADVPROPERTYCODEPRTEMT, 8);
        if (flags & 0x200) put(rpPRTADVPROPERTYCODEMULTICOLOR, add32(mul32(36, colors), 4));
        if (flags & 0x400) put(rpPRTADVPROPERTYCODEMULTITEXCOORDS, add32(mul32(36, tex), 4));
        if (flags & 0x800) put(rpPRTADVPROPERTYCODETEXSTEP, add32(mul32(20, tex), 4));
        if (flags & 0x1000) put(rpPRTADVPROPERTYCODEMULTISIZE, add32(mul32(20, sizesk), 4));
    }
    return n;
}

// The guest functions that differ between emitter and particle classes, so that class_create can
// serve both. The emitter flag picks the branch of prop_list and has to agree with the functions
// beside it.
struct Kind {
    bool emitter;
    u32 create, set_tab, get_by_tab, setup, destroy;
};
constexpr Kind EKIND{true,
                     addr_of::RpPrtStdEClassCreate,
                     addr_of::RpPrtStdEClassSetPropTab,
                     addr_of::RpPrtStdEClassGetByPropTab,
                     addr_of::RpPrtAdvEClassStdSetupCB,
                     addr_of::RpPrtStdEClassDestroy};
constexpr Kind PKIND{false,
                     addr_of::RpPrtStdPClassCreate,
                     addr_of::RpPrtStdPClassSetPropTab,
                     addr_of::RpPrtStdPClassGetByPropTab,
                     addr_of::RpPrtAdvPClassStdSetupCB,
                     addr_of::RpPrtStdPClassDestroy};

// Finds or builds the class for a set of flags: property lists first, then a table with those
// properties, then a class using that table. Existing tables and classes are reused before new
// ones are made. Returns 0 when either creation fails. The argument `at` is the address of the
// guest function on whose behalf the calls are made.
u32 class_create(EeCtx* c, u32 at, const Kind& k, u32 flags, u32 settings) {
    GuestFrame f(c, 160);
    // Two arrays of 20 words each share the 160-byte frame, which leaves room over the 14 entries
    // prop_list can write. A new property there must keep within 20.
    u32 ids = f.addr(0), sizes = f.addr(80);
    s32 n = prop_list(c, flags, ids, sizes, settings, k.emitter);
    u32 table = call<u32>(c, at, addr_of::RpPrtStdPropTabGetByProperties, n, ids, sizes);
    // Remembers whether the table was created here, since only then does this call have to give it
    // up again; a table found by lookup is left alone.
    bool made = false;
    if (table == 0) {
        table = call<u32>(c, at, addr_of::RpPrtStdPropTabCreate, n, ids, sizes);
        if (table == 0) return 0;
        made = true;
    }
    // Sharing goes by property table, not by flags. A class found here keeps the id and callbacks
    // of its first creation, because the setup below is skipped, and the caller gets one more
    // reference to it.
    if (u32 found = call<u32>(c, at, k.get_by_tab, table)) {
        K::refCount.set(c, found, add32(K::refCount.get(c, found), 1));
        return found;
    }
    u32 cls = call<u32>(c, at, k.create);
    if (cls == 0) {
        // The table this call made would otherwise stay listed unused.
        if (made) call(c, at, addr_of::RpPrtStdPropTabDestroy, table);
        return 0;
    }
    call(c, at, k.set_tab, cls, table);
    // The id must be stored before the setup call: both setup callbacks read the flags back from
    // it to choose their callback sets.
    K::id.set(c, cls, (s32)flags);
    call(c, at, k.setup, cls);
    // Destroyed only after set_tab has attached it to the class. The class goes on using the
    // table, so set_tab has to keep its own hold on it.
    if (made) call(c, at, addr_of::RpPrtStdPropTabDestroy, table);
    return cls;
}

// Merges per slot: the before group's non-null entries, the standard entry
// (always), then the after group's non-null entries; entry k goes to set k.
void merge(EeCtx* c, u32 out, u32 slots, const std::vector<std::vector<u32>>& before, const std::vector<u32>& standard,
           const std::vector<std::vector<u32>>& after) {
    for (u32 s = 0; s < slots; s++) {
        u32 k = 0;
        // Sets lie one after another, `slots` words each: with 11 slots, set 1 of slot 5 is word
        // 16, byte 64. The index k grows only when something is written, so a slot's entries are
        // packed without gaps and a set number does not stand for one feature. Words not written
        // keep their old content, so the caller has to clear the buffer first.
        auto put = [&](u32 fn) { st<u32>(c, out + (k++ * slots + s) * 4, fn); };
        for (auto& b : before)
            if (b[s]) put(b[s]);
        // Written even when null, so a slot without a standard function still uses up one set, and
        // any later entry moves to the next one.
        put(standard[s]);
        for (auto& a : after)
            if (a[s]) put(a[s]);
    }
}

}  // namespace

GAME_FUNC(RpPrtAdvPluginAttach, 0x215280, SIZE_UNKNOWN) {
    enter(c, 0x215280);
    // Registers with 0 bytes of engine storage; the registration serves to get the open and close
    // callbacks run.
    A::engineOffset.set(c, call<s32>(c, addr_of::RpPrtAdvPluginAttach, addr_of::RwEngineRegisterPlugin, 0,
                                     rwID_PRTADVPLUGIN, addr_of::_rpPrtAdvEngineOpen, addr_of::_rpPrtAdvEngineClose));
    // class_create does not depend on these two hooks: it calls the same callbacks directly
    // through Kind::setup.
    call(c, addr_of::RpPrtAdvPluginAttach, addr_of::RpPrtStdSetEClassSetupCallBack,
         addr_of::RpPrtAdvEClassStdSetupCB);  // RpPrtStdSetEClassSetupCallBack
    call(c, addr_of::RpPrtAdvPluginAttach, addr_of::RpPrtStdSetPClassSetupCallBack,
         addr_of::RpPrtAdvPClassStdSetupCB);  // RpPrtStdSetPClassSetupCallBack
    ret(c, 1);
}

// Hooks the standard plugin's property tables: one callback converts tables read from older
// streams, the other drops cached references when a table dies. Returns the instance it was given.
GAME_FUNC(_rpPrtAdvEngineOpen, 0x215508, SIZE_UNKNOWN) {
    enter(c, 0x215508);
    u32 inst = arg(c, 0);
    call(c, addr_of::_rpPrtAdvEngineOpen, addr_of::_rpPrtStdSetPropTabPostReadCBack,
         addr_of::_rpPrtAdvPropTabPostReadCB);  // _rpPrtStdSetPropTabPostReadCBack
    call(c, addr_of::_rpPrtAdvEngineOpen, addr_of::_rpPrtStdSetPropTabDtorCBack,
         addr_of::_rpPrtAdvPropTabDtorCB);  // _rpPrtStdSetPropTabDtorCBack
    ret(c, inst);
}

GAME_FUNC(_rpPrtAdvEngineClose, 0x215548, SIZE_UNKNOWN) {
    enter(c, 0x215548);
    ret(c, arg(c, 0));
}

// Converts a property table read from a stream older than version 3 to the current property sizes,
// then lays the offsets out again. Tables from version 3 on are returned untouched.
GAME_FUNC(_rpPrtAdvPropTabPostReadCB, 0x213D70, SIZE_UNKNOWN) {
    enter(c, 0x213D70);
    u32 t = arg(c, 0);
    if (call<s32>(c, addr_of::_rpPrtAdvPropTabPostReadCB, addr_of::_rpPrtStdStreamGetVersion) >= 3)
        return ret(c, t);  // _rpPrtStdStreamGetVersion
    u32 ids = PT::propIds.get(c, t), offs = PT::propOffsets.get(c, t), sizes = PT::propSizes.get(c, t),
        raw = PT::propSizesUnrounded.get(c, t);
    s32 n = PT::numProps.get(c, t);
    // A table without properties has no size to convert (its offset array
    // holds one word, so element 1 would lie past it).
    if (n <= 0) return ret(c, t);
    // Property 0 has 16 bytes in a particle table and 48 in an emitter table, which is the only
    // sign of the sort of table used here.
    bool particle = ld<s32>(c, sizes) == 16;
    // Property 0 keeps its size and its offset, so the running total starts just past it and the
    // loop starts at 1.
    u32 total = ld<u32>(c, sizes);
    for (s32 i = 1; i < n; i++) {
        u32 w = 4u * (u32)i;
        s32 id = ld<s32>(c, ids + w);
        u32 s = ld<u32>(c, raw + w);
        // Stores the exact size and the size rounded up to 16 bytes. The second argument must
        // already be the new size plus 15, since only the masking is done here: an emitter's multi
        // color size of 128 becomes 140, and 155 masked gives 144.
        auto set = [&](u32 nraw, u32 nrounded) {
            st<u32>(c, raw + w, nraw);
            st<u32>(c, sizes + w, nrounded & ~15u);
        };
        // Particle properties shrink while emitter properties grow, and the texture step changes
        // group: it goes with the colors and sizes in a particle, but with the texture coordinates
        // in an emitter. A particle's multi color size of 124 becomes 112, which is what prop_list
        // gives for three keys.
        if (particle) {
            if (id == rpPRTADVPROPERTYCODEMULTICOLOR || id == rpPRTADVPROPERTYCODETEXSTEP ||
                id == rpPRTADVPROPERTYCODEMULTISIZE)
                set(s - 12, s + 3);
            else if (id == rpPRTADVPROPERTYCODEMULTITEXCOORDS)
                set(s - 20, s - 5);
        } else {
            if (id == rpPRTADVPROPERTYCODEMULTICOLOR || id == rpPRTADVPROPERTYCODEMULTISIZE)
                set(s + 12, s + 27);
            else if (id == rpPRTADVPROPERTYCODEMULTITEXCOORDS || id == rpPRTADVPROPERTYCODETEXSTEP)
                set(s + 20, s + 35);
        }
        // Done for every property, converted or not, because one changed size moves all that
        // follow. Rounded sizes of 16, 32 and 112 give offsets 16 and 48 and a total of 160.
        st<u32>(c, offs + w, total);
        total += ld<u32>(c, sizes + w);
    }
    // The offset array has one word more than there are properties; the last holds the total size.
    st<u32>(c, offs + 4u * (u32)n, total);
    ret(c, t);
}

// Clears every cache word that names the table, the sub-emitter's too, so
// that a table made later at the same address is not taken for it.
GAME_FUNC(_rpPrtAdvPropTabDtorCB, 0x215550, SIZE_UNKNOWN) {
    enter(c, 0x215550);
    u32 t = arg(c, 0);
    if (A::cachedParticlePropTab.get(c) == t) A::cachedParticlePropTab.set(c, 0);
    else if (A::cachedEmitterPropTab.get(c) == t) A::cachedEmitterPropTab.set(c, 0);
    // Tested apart from the chain above, so a table named both there and here is cleared in both
    // places.
    if (A::cachedSubEmitterPropTab.get(c) == t) A::cachedSubEmitterPropTab.set(c, 0);
    ret(c, t);
}

// The creation flags serve unchanged as the class id, which is why the setup callbacks can treat
// the id as flags.
GAME_FUNC(RpPrtAdvEClassStdCreateID, 0x2153E8, SIZE_UNKNOWN) { enter(c, 0x2153E8); ret(c, arg(c, 0)); }
GAME_FUNC(RpPrtAdvPClassStdCreateID, 0x215500, SIZE_UNKNOWN) { enter(c, 0x215500); ret(c, arg(c, 0)); }

GAME_FUNC(RpPrtAdvEClassStdCreate, 0x2152D8, SIZE_UNKNOWN) {
    enter(c, 0x2152D8);
    u32 flags = (u32)call<s32>(c, addr_of::RpPrtAdvEClassStdCreate, addr_of::RpPrtAdvEClassStdCreateID, arg(c, 0));
    ret(c, class_create(c, addr_of::RpPrtAdvEClassStdCreate, EKIND, flags, arg(c, 1)));
}
GAME_FUNC(RpPrtAdvPClassStdCreate, 0x2153F0, SIZE_UNKNOWN) {
    enter(c, 0x2153F0);
    u32 flags = (u32)call<s32>(c, addr_of::RpPrtAdvPClassStdCreate, addr_of::RpPrtAdvPClassStdCreateID, arg(c, 0));
    ret(c, class_create(c, addr_of::RpPrtAdvPClassStdCreate, PKIND, flags, arg(c, 1)));
}

// Guest entry to prop_list for emitters: flags, id array, size array and settings in, number of
// properties out.
GAME_FUNC(_rpPrtAdvEClassStdPropList, 0x214500, SIZE_UNKNOWN) {
    enter(c, 0x214500);
    ret(c, prop_list(c, arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), true));
}
GAME_FUNC(_rpPrtAdvPClassStdPropList, 0x214810, SIZE_UNKNOWN) {
    enter(c, 0x214810);
    ret(c, prop_list(c, arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), false));
}

// Builds an emitter class's callback sets from the flags in its id. The standard functions form
// set 0, and those of the shape, particle emitter, multi property and texture step features follow
// in that order.
GAME_FUNC(RpPrtAdvEClassStdSetupCB, 0x214A58, SIZE_UNKNOWN) {
    enter(c, 0x214A58);
    u32 k = arg(c, 0);
    u32 flags = (u32)K::id.get(c, k);
    const std::array<u32, 11> sky = prt_std_emitter_callbacks(addr_of::RpPrtStdEmitterStdEmitSkyCB);
    const std::vector<u32> standard(sky.begin(), sky.end());
    // Rows: emit, create, stream read, write, size, clone (slots 0, 5, 7-10).
    auto row = [](u32 emit, u32 create, u32 rd, u32 wr, u32 size, u32 clone) {
        // The positions must match the slot order of the standard list, as merge pairs them by
        // index.
        return std::vector<u32>{emit, 0, 0, 0, 0, create, 0, rd, wr, size, clone};
    };
    std::vector<std::vector<u32>> after;
    switch (flags & rpPRTADVSHAPEMASK) {
    case rpPRTADVSHAPEPOINTLIST:
        after.push_back(row(addr_of::RpPrtAdvEmtPtListEmitCB, addr_of::RpPrtAdvEmtPtListCreateCB,
                            addr_of::RpPrtAdvEmtPtListStreamReadCB, addr_of::RpPrtAdvEmtPtListStreamWriteCB,
                            addr_of::RpPrtAdvEmtPtListStreamGetSizeCB, addr_of::RpPrtAdvEmtPtListCloneCB));
        break;
    case rpPRTADVSHAPECIRCLE:
        after.push_back(row(addr_of::RpPrtAdvEmtCircleEmitCB, 0, addr_of::RpPrtAdvEmtCircleStreamReadCB,
                            addr_of::RpPrtAdvEmtCircleStreamWriteCB, addr_of::RpPrtAdvEmtCircleStreamGetSizeCB,
                            addr_of::RpPrtAdvEmtCircleCloneCB));
        break;
    case rpPRTADVSHAPESPHERE:
        after.push_back(row(addr_of::RpPrtAdvEmtSphereEmitCB, 0, addr_of::RpPrtAdvEmtSphereStreamReadCB,
                            addr_of::RpPrtAdvEmtSphereStreamWriteCB, addr_of::RpPrtAdvEmtSphereStreamGetSizeCB,
                            addr_of::RpPrtAdvEmtSphereCloneCB));
        break;
    default: break;
    }
    if (flags & rpPRTADVCLASSFLAGPRTEMT)
        after.push_back(row(addr_of::RpPrtAdvEmtPrtEmtEmitCB, 0, addr_of::RpPrtAdvEmtPrtEmtStreamReadCB,
                            addr_of::RpPrtAdvEmtPrtEmtStreamWriteCB, addr_of::RpPrtAdvEmtPrtEmtStreamGetSizeCB,
                            addr_of::RpPrtAdvEmtPrtEmtCloneCB));
    if (flags & rpPRTADVCLASSFLAGMULTIPROP)
        after.push_back(row(addr_of::RpPrtAdvEmtMultiPropEmitCB, addr_of::RpPrtAdvEmtMultiPropCreateCB,
                            addr_of::RpPrtAdvEmtMultiPropStreamReadCB, addr_of::RpPrtAdvEmtMultiPropStreamWriteCB,
                            addr_of::RpPrtAdvEmtMultiPropStreamGetSizeCB, addr_of::RpPrtAdvEmtMultiPropCloneCB));
    if (flags & rpPRTADVCLASSFLAGTEXSTEP)
        after.push_back(row(addr_of::RpPrtAdvEmtTexStepEmitCB, addr_of::RpPrtAdvEmtTexStepCreateCB,
                            addr_of::RpPrtAdvEmtTexStepStreamReadCB, addr_of::RpPrtAdvEmtTexStepStreamWriteCB,
                            addr_of::RpPrtAdvEmtTexStepStreamGetSizeCB, addr_of::RpPrtAdvEmtTexStepCloneCB));
    // Room for eight sets; at most five are used, the standard one plus one shape and three
    // features.
    GuestFrame f(c, 8 * RpPrtStdEmitterCallBackSet::SIZE);
    u32 out = f.addr(0);
    // merge skips null entries, so without this clearing the unused slots would hand leftover
    // stack words over as function addresses.
    for (u32 i = 0; i < 8 * RpPrtStdEmitterCallBackSet::SIZE; i += 4) st<u32>(c, out + i, 0);
    merge(c, out, 11, {}, standard, after);
    // The count is the number of rows, which no slot exceeds, though a slot may fill fewer sets.
    // With a circle and multi properties three sets are passed, but the create slot ends at set 1,
    // because the circle has no create function.
    call(c, addr_of::RpPrtAdvEClassStdSetupCB, addr_of::RpPrtStdEClassSetCallBack, k, (s32)(1 + after.size()),
         out);  // RpPrtStdEClassSetCallBack
    ret(c, k);
}

// The particle counterpart, with the order turned round: the features' update functions come
// before the standard update, which takes the last set used. With the particle emitter and texture
// step flags, sets 0 and 1 hold those two and set 2 the standard one, so the count is 3. Only slot
// 0 is filled.
GAME_FUNC(RpPrtAdvPClassStdSetupCB, 0x214F90, SIZE_UNKNOWN) {
    enter(c, 0x214F90);
    u32 k = arg(c, 0);
    u32 flags = (u32)K::id.get(c, k);
    const std::vector<u32> standard = {addr_of::RpPrtStdParticleStdUpdateSkyCB, 0, 0, 0, 0, 0, 0};
    std::vector<std::vector<u32>> before;
    auto upd = [](u32 fn) { return std::vector<u32>{fn, 0, 0, 0, 0, 0, 0}; };
    if (flags & rpPRTADVCLASSFLAGPRTEMT) before.push_back(upd(addr_of::RpPrtAdvPrtEmtUpdateCB));
    if (flags & rpPRTADVCLASSFLAGMULTIPROP) before.push_back(upd(addr_of::RpPrtAdvPrtMultiPropUpdateCB));
    if (flags & rpPRTADVCLASSFLAGTEXSTEP) before.push_back(upd(addr_of::RpPrtAdvPrtTexStepUpdateCB));
    GuestFrame f(c, 8 * RpPrtStdParticleCallBackSet::SIZE);
    u32 out = f.addr(0);
    for (u32 i = 0; i < 8 * RpPrtStdParticleCallBackSet::SIZE; i += 4) st<u32>(c, out + i, 0);
    merge(c, out, 7, before, standard, {});
    call(c, addr_of::RpPrtAdvPClassStdSetupCB, addr_of::RpPrtStdPClassSetCallBack, k, (s32)(1 + before.size()),
         out);  // RpPrtStdPClassSetCallBack
    ret(c, k);
}

// Refreshes the global property offsets and indices for one emitter and returns that emitter.
// There is a single cache for each side, keyed by property table, so emitters sharing both tables
// cost two comparisons, while a change of table overwrites the former values. Code reading these
// globals must have called this for its own emitter first.
GAME_FUNC(_rpPrtAdvEmitterGetPropOffset, 0x214180, SIZE_UNKNOWN) {
    enter(c, 0x214180);
    u32 e = arg(c, 0);
    u32 et = K::propTab.get(c, RpPrtStdEmitter::emitterClass.get(c, e));
    if (et != A::cachedEmitterPropTab.get(c)) {
        A::cachedEmitterPropTab.set(c, et);
        const s32 std_ids[5] = {1, 2, 3, 5, 6};
        // Places follow the id list, not the ids: place 3 holds the offset of id 5, as id 4 is not
        // cached.
        for (u32 i = 0; i < 5; i++) A::emitterStdOffsets.set(c, i, prt_prop_offset(c, et, std_ids[i]));
        // The nine consecutive advanced ids from 0x1000000 are split over three arrays, of 2, 4
        // and 3 words.
        for (u32 i = 0; i < 2; i++) A::emitterAdvOffsetsA.set(c, i, prt_prop_offset(c, et, 0x1000000 + (s32)i));
        for (u32 i = 0; i < 4; i++) A::emitterAdvOffsetsB.set(c, i, prt_prop_offset(c, et, 0x1000002 + (s32)i));
        for (u32 i = 0; i < 3; i++) A::emitterShapeOffsets.set(c, i, prt_prop_offset(c, et, 0x1000006 + (s32)i));
    }
    // The particle class is read through the emitter class's field layout, as class_create does
    // too, so both kinds of class must keep these fields at the same offsets.
    u32 pt = K::propTab.get(c, RpPrtStdEmitter::particleClass.get(c, e));
    if (pt != A::cachedParticlePropTab.get(c)) {
        A::cachedParticlePropTab.set(c, pt);
        // Words of ids 1, 0, 2, 3, 5, 6.
        const s32 ids[6] = {1, 0, 2, 3, 5, 6};
        for (u32 i = 0; i < 6; i++) A::particleStdOffsets.set(c, i, prt_prop_offset(c, pt, ids[i]));
        for (u32 i = 0; i < 6; i++) A::particleAdvOffsets.set(c, i, prt_prop_offset(c, pt, 0x1000000 + (s32)i));
        for (u32 i = 0; i < 6; i++) A::particleStdIndices.set(c, i, prt_prop_index(c, pt, ids[i]));
        // Indices are kept for the first four advanced ids and for 0x1000005 below; 0x1000004 has
        // only an offset.
        for (u32 i = 0; i < 4; i++) A::particleAdvIndices.set(c, i, prt_prop_index(c, pt, 0x1000000 + (s32)i));
        A::particleMultiSizeIndex.set(c, prt_prop_index(c, pt, 0x1000005));
    }
    ret(c, e);
}
