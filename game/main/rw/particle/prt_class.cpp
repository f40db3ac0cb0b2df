// Emitter and particle classes: reference-counted records holding a
// property table, its data size and the class's callback sets. The two kinds
// are twins that differ in their list word and the size of a callback set.
#include "game/guest_memory.h"
#include "game/main/rw/particle/prtstd.h"

using K = RpPrtStdEClass;
using G = RpPrtStdGlobals;

namespace {

// What the shared functions need to know to serve either kind. They reach the fields of both
// through the emitter-class layout, so the two records have to stay identical in layout.
struct Twin {
    Global<u32> list;
    u32 set_size;
};
constexpr Twin ECLASS{G::eClassList, RpPrtStdEmitterCallBackSet::SIZE};
constexpr Twin PCLASS{G::pClassList, RpPrtStdParticleCallBackSet::SIZE};

void class_clear(EeCtx* c, u32 k) {
    for (u32 i = 0; i < RPPRTSTD_CLASS_SIZE; i += 4) st<u32>(c, k + i, 0);
}
// Makes a record a ring of one with a single reference, held by whoever creates it. The id is the
// record's own guest address, so no two living classes share one unless an id is changed later.
void class_init(EeCtx* c, u32 k) {
    class_clear(c, k);
    K::next.set(c, k, k);
    K::id.set(c, k, (s32)k);
    K::refCount.set(c, k, 1);
}
// Frees the sets and drops the table reference.
void class_release_parts(EeCtx* c, u32 from, u32 k) {
    if (u32 sets = K::callBackSets.get(c, k)) prt_free(c, from, sets);
    if (u32 t = K::propTab.get(c, k)) call(c, from, addr_of::RpPrtStdPropTabDestroy, t);
}

// Drops one reference and tears the class down when none is left. A count of 2 becomes 1 and the
// class stays; the next call brings it to 0 and frees it. A null class counts as done, so the
// result is 1 on every path.
void destroy(EeCtx* c, u32 from, const Twin& w) {
    u32 k = arg(c, 0);
    if (k == 0) return ret(c, 1);
    s32 rc = sub32(K::refCount.get(c, k), 1);
    K::refCount.set(c, k, rc);
    if (rc > 0) return ret(c, 1);
    // The unlink needs the record's link, so it has to come before the record is cleared.
    prt_ring_unlink(c, w.list, k);
    class_release_parts(c, from, k);
    class_clear(c, k);
    prt_free(c, from, k);
    ret(c, 1);
}

// Stores a private copy of the caller's array, which the caller may then release. On a bad count
// or a failed allocation the class keeps its old sets and the result is 0.
void set_callback(EeCtx* c, u32 from, const Twin& w) {
    u32 k = arg(c, 0), sets = arg(c, 2);
    s32 n = arg<s32>(c, 1);
    // A count whose copy would not fit 31 bits cannot be a real set array.
    if (n < 0 || (s64)n * w.set_size > 0x7FFFFFFF) return ret(c, 0);
    u32 bytes = (u32)n * w.set_size;
    u32 copy = prt_alloc(c, from, bytes, PRT_HINT_RECORD);
    if (copy == 0) return ret(c, 0);
    copy_words(c, copy, sets, bytes);
    // The old array is freed only after the copy is made, because the caller may have passed the
    // very array that the getter returned.
    if (u32 old = K::callBackSets.get(c, k)) prt_free(c, from, old);
    K::numCallBackSets.set(c, k, n);
    K::callBackSets.set(c, k, copy);
    ret(c, k);
}

// Hands out the class's own array, not a copy. The next set or the destruction of the class frees
// it, so the pointer must not be kept beyond that.
void get_callback(EeCtx* c) {
    u32 k = arg(c, 0);
    st<s32>(c, arg(c, 1), K::numCallBackSets.get(c, k));
    st<u32>(c, arg(c, 2), K::callBackSets.get(c, k));
    ret(c, k);
}

// No reference is added for the caller, so the table is only sure to last as long as the class
// holds it.
void get_proptab(EeCtx* c) {
    u32 k = arg(c, 0);
    st<u32>(c, arg(c, 1), K::propTab.get(c, k));
    ret(c, k);
}

void get_by_id(EeCtx* c, const Twin& w) {
    s32 id = arg<s32>(c, 0);
    ret(c, prt_ring_find(c, w.list.get(c), [&](u32 k) { return K::id.get(c, k) == id; }));
}
// Several classes can share one table, in which case the search settles on just one of them.
void get_by_proptab(EeCtx* c, const Twin& w) {
    u32 t = arg(c, 0);
    ret(c, prt_ring_find(c, w.list.get(c), [&](u32 k) { return K::propTab.get(c, k) == t; }));
}

}  // namespace

// Creates a class of the kind whose list word is passed. It joins that list at once, which is how
// the lookups and the engine destructor find it.
u32 prt_class_create(EeCtx* c, u32 from, Global<u32> list_word) {
    u32 k = prt_alloc(c, from, RPPRTSTD_CLASS_SIZE, PRT_HINT_RECORD);
    if (k == 0) return 0;
    class_init(c, k);
    list_word.set(c, prt_ring_add(c, list_word.get(c), k));
    return k;
}

// The table setter of both kinds: the new reference is taken before the old
// one is dropped, so setting the held table keeps its count.
static void set_proptab(EeCtx* c, u32 from) {
    u32 k = arg(c, 0), t = arg(c, 1);
    // For a table held only by this class the count goes from 1 to 2 and back to 1; in the other
    // order it would reach 0 and the table would be freed while still in use.
    if (t) RpPrtStdPropTab::refCount.set(c, t, add32(RpPrtStdPropTab::refCount.get(c, t), 1));
    if (u32 old = K::propTab.get(c, k)) call(c, from, addr_of::RpPrtStdPropTabDestroy, old);
    K::propTab.set(c, k, t);
    // The data size has to follow the table, as batches are allocated from it and particles are
    // stepped over by it. Set the table before making batches, because existing ones were laid out
    // for the old size.
    K::dataSize.set(c, k, prt_table_data_size(c, t));
    ret(c, k);
}

// Calls one kind of callback from every set of the class, in order. `slot` is the byte offset of
// the callback within a set, so with sets of 32 bytes and slot 8, set 2 is read at 2 * 32 + 8 =
// 72. The first result other than `expect` ends the run with false, and a class without sets gives
// true.
bool prt_run_callbacks(EeCtx* c, u32 from, u32 cls, u32 set_size, u32 slot, u32 a0, u32 a1, u32 a2, u32 expect) {
    for (s32 i = 0; i < K::numCallBackSets.get(c, cls); i++) {
        // The count and the array are read anew on each pass, so a callback that replaces the sets
        // does not leave the loop on a freed array. An empty slot is skipped and does not count as
        // a failure.
        u32 fn = ld<u32>(c, K::callBackSets.get(c, cls) + (u32)i * set_size + slot);
        if (fn && call<u32>(c, from, fn, a0, a1, a2) != expect) return false;
        preempt(c);
    }
    return true;
}

GAME_FUNC(RpPrtStdEClassCreate, 0x156520, SIZE_UNKNOWN) {
    enter(c, 0x156520);
    ret(c, prt_class_create(c, addr_of::RpPrtStdEClassCreate, G::eClassList));
}
GAME_FUNC(RpPrtStdPClassCreate, 0x158BC0, SIZE_UNKNOWN) {
    enter(c, 0x158BC0);
    ret(c, prt_class_create(c, addr_of::RpPrtStdPClassCreate, G::pClassList));
}
// Releases one reference only; other holders of the class keep it alive.
GAME_FUNC(RpPrtStdEClassDestroy, 0x156428, SIZE_UNKNOWN) {
    enter(c, 0x156428);
    destroy(c, addr_of::RpPrtStdEClassDestroy, ECLASS);
}
GAME_FUNC(RpPrtStdPClassDestroy, 0x1588A8, SIZE_UNKNOWN) {
    enter(c, 0x1588A8);
    destroy(c, addr_of::RpPrtStdPClassDestroy, PCLASS);
}
GAME_FUNC(RpPrtStdEClassSetCallBack, 0x1565B8, SIZE_UNKNOWN) {
    enter(c, 0x1565B8);
    set_callback(c, addr_of::RpPrtStdEClassSetCallBack, ECLASS);
}
GAME_FUNC(RpPrtStdPClassSetCallBack, 0x158C48, SIZE_UNKNOWN) {
    enter(c, 0x158C48);
    set_callback(c, addr_of::RpPrtStdPClassSetCallBack, PCLASS);
}
GAME_FUNC(RpPrtStdEClassGetCallBack, 0x1566F0, SIZE_UNKNOWN) { enter(c, 0x1566F0); get_callback(c); }
GAME_FUNC(RpPrtStdPClassGetCallBack, 0x158D60, SIZE_UNKNOWN) { enter(c, 0x158D60); get_callback(c); }
GAME_FUNC(RpPrtStdEClassSetPropTab, 0x156708, SIZE_UNKNOWN) {
    enter(c, 0x156708);
    set_proptab(c, addr_of::RpPrtStdEClassSetPropTab);
}
GAME_FUNC(RpPrtStdPClassSetPropTab, 0x158D78, SIZE_UNKNOWN) {
    enter(c, 0x158D78);
    set_proptab(c, addr_of::RpPrtStdPClassSetPropTab);
}
GAME_FUNC(RpPrtStdEClassGetPropTab, 0x1567F8, SIZE_UNKNOWN) { enter(c, 0x1567F8); get_proptab(c); }
GAME_FUNC(RpPrtStdPClassGetPropTab, 0x158E68, SIZE_UNKNOWN) { enter(c, 0x158E68); get_proptab(c); }
GAME_FUNC(RpPrtStdEClassGet, 0x156808, SIZE_UNKNOWN) { enter(c, 0x156808); get_by_id(c, ECLASS); }
GAME_FUNC(RpPrtStdPClassGet, 0x158E78, SIZE_UNKNOWN) { enter(c, 0x158E78); get_by_id(c, PCLASS); }
GAME_FUNC(RpPrtStdEClassGetByPropTab, 0x156840, SIZE_UNKNOWN) { enter(c, 0x156840); get_by_proptab(c, ECLASS); }
GAME_FUNC(RpPrtStdPClassGetByPropTab, 0x158EB0, SIZE_UNKNOWN) { enter(c, 0x158EB0); get_by_proptab(c, PCLASS); }

// Sets up memory the caller owns. Unlike the create function, it does not add the class to a list.
GAME_FUNC(_rpPrtStdEClassCtor, 0x156908, SIZE_UNKNOWN) {
    enter(c, 0x156908);
    class_init(c, arg(c, 0));
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpPrtStdPClassCtor, 0x158F78, SIZE_UNKNOWN) {
    enter(c, 0x158F78);
    class_init(c, arg(c, 0));
    ret(c, arg(c, 0));
}
// The emitter-class destructor clears only the link; the particle twin the
// whole record.
GAME_FUNC(_rpPrtStdEClassDtor, 0x156948, SIZE_UNKNOWN) {
    enter(c, 0x156948);
    u32 k = arg(c, 0);
    // Releases what the record holds whatever its reference count, and neither unlinks nor frees
    // the record itself; both are left to the caller.
    class_release_parts(c, addr_of::_rpPrtStdEClassDtor, k);
    K::next.set(c, k, 0);
    ret(c, k);
}
GAME_FUNC(_rpPrtStdPClassDtor, 0x158FB8, SIZE_UNKNOWN) {
    enter(c, 0x158FB8);
    u32 k = arg(c, 0);
    class_release_parts(c, addr_of::_rpPrtStdPClassDtor, k);
    class_clear(c, k);
    ret(c, k);
}
// Returns the ring pointer, which the caller has to store; the global class list is not touched.
GAME_FUNC(_rpPrtStdEClassAdd, 0x1569A0, SIZE_UNKNOWN) { enter(c, 0x1569A0); ret(c, prt_ring_add(c, arg(c, 0), arg(c, 1))); }
GAME_FUNC(_rpPrtStdPClassAdd, 0x159018, SIZE_UNKNOWN) { enter(c, 0x159018); ret(c, prt_ring_add(c, arg(c, 0), arg(c, 1))); }
// A callback that does nothing but hand back its second argument, as the texture-step emit
// callback does with its emitter.
GAME_FUNC(RpPrtStdEmitterDefaultCB, 0x156900, SIZE_UNKNOWN) { enter(c, 0x156900); ret(c, arg(c, 1)); }
// The particle counterpart: the second argument is the batch, the value that the texture-step
// update also returns.
GAME_FUNC(RpPrtStdParticleDefaultCB, 0x158F70, SIZE_UNKNOWN) { enter(c, 0x158F70); ret(c, arg(c, 1)); }
