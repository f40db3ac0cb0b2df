/*
 * Replaces the engine functions the standard particle plugin calls with small fakes over guest
 * memory, and builds the property tables, classes, geometries and tanks that tests work on. SetUp
 * installs the fakes on top of the base fixture; attach then runs the plugin's own attach over the
 * registration fakes. Fakes and builders share one memory layout, so the tank fakes can find what
 * new_tank wrote. What the plugin asks for lands in the log vectors, and counters such as
 * realloc_budget and tanks_refused make chosen requests fail.
 */
#include "support/game/main/rw/particle/particle_fixture.h"

#include <sstream>

#include "runtime/dma/dmac.h"

namespace {
// Writes no prefix and no padding, so 0x1F is logged as 1f; strings expected by a test have to be
// spelled the same way.
std::string hex(u32 v) {
    std::ostringstream o;
    o << std::hex << v;
    return o.str();
}
}  // namespace

std::string ParticleFixture::hx(u32 v) { return hex(v); }

void ParticleFixture::SetUp() {
    RwFixture::SetUp();
    dmac_reset();
    // The driver's scratchpad release: nothing is staged on the fixture.
    fake(
        addr_of::_rwDMAFreeSPR, [this](EeCtx*) { free_spr_calls++; }, "_rwDMAFreeSPR");
    // Has to equal the offset at which new_tank lays the tank record, since the tank fakes below
    // add the same constant to the atomic's address.
    ptankAtomicExtOffset.set(c, TANK_DATA_OFFSET);
    // The realloc slot: the game's realloc, refusing when told to.
    fake(FIXTURE_REALLOC, [this](EeCtx* c) {
        // The budget counts grants: with 2, two calls reach the game's realloc and the third
        // answers 0. A negative budget is never decremented, so it grants without limit.
        if (realloc_budget == 0) return ret(c, 0u);
        if (realloc_budget > 0) realloc_budget--;
        ret(c, call<u32>(c, 0, libc::realloc, arg(c, 0), arg(c, 1)));
    }, "fixture_realloc");
    rwReallocFn.set(c, FIXTURE_REALLOC);

    for (int n = 0; n < 64; n++) {
        fake(cb(n), [this, n](EeCtx* c) {
            // The arguments are copied before the action runs, because an action may make guest
            // calls that overwrite the argument registers the answer is taken from.
            u32 a0 = arg(c, 0), a1 = arg(c, 1), a2 = arg(c, 2);
            cb_log.push_back(std::to_string(n) + "(" + hex(a0) + "," + hex(a1) + "," + hex(a2) + ")");
            auto act = cb_action.find(n);
            if (act != cb_action.end()) act->second(c);
            // Looked up after the action, so an action that sets cb_result[n] decides the answer
            // of the very call it runs in. A set result wins over membership in third.
            auto r = cb_result.find(n);
            ret(c, r != cb_result.end() ? r->second : third.count(n) ? a2 : a1);
        }, "particle_cb");
    }

    // The standard callbacks of the callback sets the set-ups install:
    // recording fakes that succeed (a clone answers its copy).
    const u32 std_cbs[] = {addr_of::RpPrtStdEmitterStdCreateCB,      addr_of::RpPrtStdEmitterStdDestroyCB,
                           addr_of::RpPrtStdEmitterStdBeginUpdateCB, addr_of::RpPrtStdEmitterStdEndUpdateCB,
                           addr_of::RpPrtStdEmitterStdRenderCB,      addr_of::RpPrtStdEmitterStdStreamReadCB,
                           addr_of::RpPrtStdEmitterStdStreamWriteCB, addr_of::RpPrtStdEmitterStdStreamGetSizeCB,
                           addr_of::RpPrtStdEmitterStdEmitCB,        addr_of::RpPrtStdParticleStdUpdateCB};
    for (u32 a : std_cbs)
        fake(a, [this, a](EeCtx* c) {
            std_cb_log.push_back({a, arg(c, 0), arg(c, 1), arg(c, 2)});
            ret(c, arg(c, 1));
        }, "standard_cb");
    // Kept apart from the loop above because a clone has to answer its third argument, the copy,
    // and not its second.
    fake(
        addr_of::RpPrtStdEmitterStdCloneCB,
        [this](EeCtx* c) {
            std_cb_log.push_back({addr_of::RpPrtStdEmitterStdCloneCB, arg(c, 0), arg(c, 1), arg(c, 2)});
            ret(c, arg(c, 2));
        },
        "RpPrtStdEmitterStdCloneCB");
    // Takes a single argument, so the log entry is padded with zeros and the answer is argument 0.
    fake(
        addr_of::RpPrtStdPClassStdSetupSkyCB,
        [this](EeCtx* c) {
            std_cb_log.push_back({addr_of::RpPrtStdPClassStdSetupSkyCB, arg(c, 0), 0, 0});
            ret(c, arg(c, 0));
        },
        "RpPrtStdPClassStdSetupSkyCB");

    // Registrations.
    fake(
        addr_of::RwEngineRegisterPlugin, [](EeCtx* c) { ret(c, 0x200); }, "RwEngineRegisterPlugin");
    fake(
        addr_of::RpAtomicRegisterPlugin, [](EeCtx* c) { ret(c, (s32)ATOMIC_EXT); }, "RpAtomicRegisterPlugin");
    fake(
        addr_of::RpAtomicRegisterPluginStream, [](EeCtx* c) { ret(c, (s32)ATOMIC_EXT); },
        "RpAtomicRegisterPluginStream");

    // World and geometry.
    fake(
        addr_of::RpAtomicCreate,
        [this](EeCtx* c) {
            // Counts refusals, the reverse of realloc_budget: with 1, the first request answers 0
            // and later ones succeed. The geometry and tank counters work the same way.
            if (atomics_refused > 0) {
                atomics_refused--;
                return ret(c, 0u);
            }
            ret(c, new_atomic());
        },
        "RpAtomicCreate");
    fake(
        addr_of::RpAtomicDestroy,
        [this](EeCtx* c) {
            world_log.push_back("atomic destroy " + hex(arg(c, 0)));
            ret(c, 1);
        },
        "RpAtomicDestroy");
    fake(
        addr_of::RpAtomicSetFrame,
        [this](EeCtx* c) {
            RpAtomic::frame.set(c, arg(c, 0), arg(c, 1));
            world_log.push_back("set frame " + hex(arg(c, 0)) + " " + hex(arg(c, 1)));
            ret(c, arg(c, 0));
        },
        "RpAtomicSetFrame");
    fake(
        addr_of::RpAtomicSetGeometry,
        [](EeCtx* c) {
            // Takes a reference on the geometry by raising the word at its start, then copies the
            // 16-byte sphere of its first morph target into the atomic, so the atomic has bounds
            // without a resync.
            u32 a = arg(c, 0), g = arg(c, 1);
            RpAtomic::geometry.set(c, a, g);
            st<s32>(c, g, ld<s32>(c, g) + 1);
            u32 sphere = RpMorphTarget::sphere.at(RpGeometry::morphTarget.get(c, g));
            for (u32 i = 0; i < 16; i += 4) st<u32>(c, RpAtomic::boundingSphere.at(a) + i, ld<u32>(c, sphere + i));
            ret(c, a);
        },
        "RpAtomicSetGeometry");
    fake(
        addr_of::_rpAtomicResyncInterpolatedSphere,
        [this](EeCtx* c) { world_log.push_back("resync " + hex(arg(c, 0))); }, "_rpAtomicResyncInterpolatedSphere");
    fake(
        addr_of::RpGeometryCreateSpace,
        [this](EeCtx* c) {
            if (geometries_refused > 0) {
                geometries_refused--;
                return ret(c, 0u);
            }
            u32 g = new_geometry();
            // The call's float argument arrives in f12 and becomes the sphere's fourth float,
            // which the RpAtomicSetGeometry fake later copies to the atomic.
            st<float>(c, RpMorphTarget::sphere.at(RpGeometry::morphTarget.get(c, g), 3), c->f[12]);
            ret(c, g);
        },
        "RpGeometryCreateSpace");
    fake(
        addr_of::RpGeometryDestroy,
        [this](EeCtx* c) {
            // Drops one count and leaves the block allocated even at 0, so a test can still read
            // the count afterwards.
            u32 g = arg(c, 0);
            st<s32>(c, g, ld<s32>(c, g) - 1);
            world_log.push_back("geometry destroy " + hex(g));
            ret(c, 1);
        },
        "RpGeometryDestroy");
    fake(
        addr_of::RpMaterialSetTexture,
        [this](EeCtx* c) {
            world_log.push_back("texture " + hex(arg(c, 0)) + " " + hex(arg(c, 1)));
            ret(c, arg(c, 0));
        },
        "RpMaterialSetTexture");
    fake(
        addr_of::RwFrameCreate,
        [this](EeCtx* c) {
            u32 f = call<u32>(c, 0, libc::calloc, 1u, 0x100u);
            world_log.push_back("frame create");
            ret(c, f);
        },
        "RwFrameCreate");
    fake(
        addr_of::RwFrameDestroy,
        [this](EeCtx* c) {
            world_log.push_back("frame destroy " + hex(arg(c, 0)));
            ret(c, 1);
        },
        "RwFrameDestroy");

    // The particle tank.
    fake(
        addr_of::RpPTankAtomicCreate,
        [this](EeCtx* c) {
            // Logged before the refusal check, so refused requests appear in tank_creates too.
            tank_creates.push_back({arg<s32>(c, 0), arg(c, 1), arg(c, 2)});
            if (tanks_refused > 0) {
                tanks_refused--;
                return ret(c, 0u);
            }
            ret(c, new_tank(arg(c, 1), arg<s32>(c, 0)));
        },
        "RpPTankAtomicCreate");
    fake(
        addr_of::RpPTankAtomicGetDataFormat, [](EeCtx* c) { ret(c, arg(c, 0) + TANK_DATA_OFFSET + 160); },
        "RpPTankAtomicGetDataFormat");
    fake(
        addr_of::RpPTankAtomicLock,
        [this](EeCtx* c) {
            u32 t = arg(c, 0), rec = arg(c, 1), bit = arg(c, 2), fl = arg(c, 3);
            u32 d = t + TANK_DATA_OFFSET;
            tank_log.push_back("lock " + hex(bit));
            // An attribute the tank was not built with clears both words of the lock record and
            // answers 0.
            if (!(RpPTankData::dataFlags.get(c, d) & bit)) {
                st<u32>(c, rec, 0);
                st<u32>(c, rec + 4, 0);
                return ret(c, 0);
            }
            // Turns the attribute bit into its table index: 0x8 gives k = 3, the word at d + 256 +
            // 12. The caller must pass exactly one bit, as the loop ends only on an exact match.
            int k = 0;
            while ((1u << k) != bit) k++;
            st<u32>(c, rec, ld<u32>(c, d + 256 + 4 * (u32)k));  // per-attribute array table
            st<u32>(c, rec + 4, 16);
            // Locks carrying 0x40000000 add up in lockFlags until the unlock; other locks leave no
            // trace in the record.
            if (fl & 0x40000000) RpPTankData::lockFlags.set(c, d, RpPTankData::lockFlags.get(c, d) | fl | bit);
            ret(c, 1);
        },
        "RpPTankAtomicLock");
    fake(
        addr_of::RpPTankAtomicSkyGetPreviousBuffer,
        [](EeCtx* c) {
            u32 d = arg(c, 0) + TANK_DATA_OFFSET, bit = arg(c, 1);
            int k = 0;
            while ((1u << k) != bit) k++;
            // new_tank allocates two 0x8000-byte halves per attribute, and this answers the second
            // while the lock fake answers the first. The swap fake only logs, so the halves do not
            // change roles.
            ret(c, ld<u32>(c, d + 256 + 4 * (u32)k) + 0x8000);  // the other buffer
        },
        "RpPTankAtomicSkyGetPreviousBuffer");
    fake(
        addr_of::RpPTankAtomicSkySwapFrames,
        [this](EeCtx* c) {
            tank_log.push_back("swap " + hex(arg(c, 0)));
            ret(c, arg(c, 0));
        },
        "RpPTankAtomicSkySwapFrames");
    fake(
        addr_of::RpPTankAtomicUnlock,
        [this](EeCtx* c) {
            u32 d = arg(c, 0) + TANK_DATA_OFFSET;
            tank_log.push_back("unlock " + hex(arg(c, 0)));
            // The flags gathered by the locks move into instanceFlags before they are cleared; in
            // the other order they would be lost.
            RpPTankData::instanceFlags.set(c, d, RpPTankData::instanceFlags.get(c, d) | RpPTankData::lockFlags.get(c, d));
            RpPTankData::lockFlags.set(c, d, 0);
            ret(c, arg(c, 0));
        },
        "RpPTankAtomicUnlock");
    calls.clear();
}

void ParticleFixture::attach() {
    // A failed ASSERT returns from this helper only, so the calling test carries on unless it
    // checks for the fatal failure itself.
    ASSERT_EQ(call<s32>(c, 0, RpPrtStdPluginAttach), 1);
    calls.clear();
    alloc_count = 0;
}

void ParticleFixture::put_props(const std::vector<s32>& ids, const std::vector<s32>& sizes) {
    // The ids have 0x400 bytes, room for 256 words, before they would run into the sizes; the
    // sizes have the same room before the callback sets at ARRAYS + 0x800.
    for (size_t i = 0; i < ids.size(); i++) st<s32>(c, ARRAYS + 4 * (u32)i, ids[i]);
    for (size_t i = 0; i < sizes.size(); i++) st<s32>(c, ARRAYS + 0x400 + 4 * (u32)i, sizes[i]);
}

u32 ParticleFixture::table(const std::vector<s32>& ids, const std::vector<s32>& sizes) {
    put_props(ids, sizes);
    // The count comes from ids alone, so sizes needs as many entries; missing ones would be read
    // as whatever the scratch array last held.
    return call<u32>(c, 0, addr_of::RpPrtStdPropTabCreate, (s32)ids.size(), ARRAYS, ARRAYS + 0x400);
}

std::vector<s32> ParticleFixture::offsets(u32 t) {
    std::vector<s32> v;
    s32 n = RpPrtStdPropTab::numProps.get(c, t);
    // Reads one entry more than there are properties: a table of three gives four offsets, while
    // rounded gives three sizes.
    for (s32 i = 0; i <= n; i++) v.push_back(ld<s32>(c, RpPrtStdPropTab::propOffsets.get(c, t) + 4 * (u32)i));
    return v;
}
std::vector<s32> ParticleFixture::rounded(u32 t) {
    std::vector<s32> v;
    s32 n = RpPrtStdPropTab::numProps.get(c, t);
    for (s32 i = 0; i < n; i++) v.push_back(ld<s32>(c, RpPrtStdPropTab::propSizes.get(c, t) + 4 * (u32)i));
    return v;
}
s32 ParticleFixture::tab_refs(u32 t) const { return RpPrtStdPropTab::refCount.get(c, t); }
s32 ParticleFixture::cls_refs(u32 k) const { return RpPrtStdEClass::refCount.get(c, k); }
std::vector<u32> ParticleFixture::ring(u32 list, u32 link) const {
    std::vector<u32> v;
    if (list == 0) return v;
    u32 e = list;
    // Follows the links until they lead back to the start. The cap of 64 ends the walk on a ring
    // that never closes, so a result of 64 elements may be a cut one.
    do {
        v.push_back(e);
        e = ld<u32>(c, e + link);
    } while (e != list && v.size() < 64);
    return v;
}

std::vector<u32> ParticleFixture::eset(std::initializer_list<std::pair<u32, u32>> slots) {
    std::vector<u32> s(11, 0);
    // Slots are named by byte offset: {8, f} fills word 2. Offsets must be multiples of 4 up to 40
    // here and up to 24 in pset; unnamed slots stay 0.
    for (auto& p : slots) s[p.first / 4] = p.second;
    return s;
}
std::vector<u32> ParticleFixture::pset(std::initializer_list<std::pair<u32, u32>> slots) {
    std::vector<u32> s(7, 0);
    for (auto& p : slots) s[p.first / 4] = p.second;
    return s;
}

void ParticleFixture::set_callbacks(u32 cls, bool emitter, const std::vector<std::vector<u32>>& sets) {
    // The sets are packed back to back with no gap, so the second emitter set starts 44 bytes
    // after the first and each set must have its full length.
    u32 a = ARRAYS + 0x800, n = 0;
    for (auto& s : sets)
        for (u32 w : s) st<u32>(c, a + 4 * n++, w);
    u32 r = call<u32>(c, 0, emitter ? addr_of::RpPrtStdEClassSetCallBack : addr_of::RpPrtStdPClassSetCallBack, cls,
                      (s32)sets.size(), a);
    ASSERT_EQ(r, cls);
}

u32 ParticleFixture::eclass(const std::vector<s32>& ids, const std::vector<s32>& sizes,
                          const std::vector<std::vector<u32>>& sets) {
    u32 k = call<u32>(c, 0, addr_of::RpPrtStdEClassCreate);
    u32 t = table(ids, sizes);
    call(c, 0, addr_of::RpPrtStdEClassSetPropTab, k, t);
    // The class must be given the table before this call, which drops the builder's own hold on
    // it.
    call(c, 0, addr_of::RpPrtStdPropTabDestroy, t);
    if (!sets.empty()) set_callbacks(k, true, sets);
    return k;
}
u32 ParticleFixture::pclass(const std::vector<s32>& ids, const std::vector<s32>& sizes,
                          const std::vector<std::vector<u32>>& sets) {
    u32 k = call<u32>(c, 0, addr_of::RpPrtStdPClassCreate);
    u32 t = table(ids, sizes);
    call(c, 0, addr_of::RpPrtStdPClassSetPropTab, k, t);
    call(c, 0, addr_of::RpPrtStdPropTabDestroy, t);
    if (!sets.empty()) set_callbacks(k, false, sets);
    return k;
}

u32 ParticleFixture::new_geometry() {
    // One zeroed block holds everything: the count at 0, a one-entry material list at 0x80, its
    // material at 0x90 and the morph target at 0xC0. The count starts at 1 for the creator.
    u32 g = call<u32>(c, 0, libc::calloc, 1u, 0x100u);
    st<s32>(c, g, 1);
    RpGeometry::morphTarget.set(c, g, g + 0xC0);
    u32 mats = g + 0x80, mat = g + 0x90;
    RpGeometry::materials.set(c, g, mats);
    st<u32>(c, mats, mat);
    return g;
}

u32 ParticleFixture::new_atomic() { return call<u32>(c, 0, libc::calloc, 1u, ATOMIC_SIZE); }

u32 ParticleFixture::new_tank(u32 format, s32 capacity) {
    // The record takes 256 bytes and is followed by 64 bytes of table, one array address for each
    // of 16 attribute bits.
    u32 t = call<u32>(c, 0, libc::calloc, 1u, TANK_DATA_OFFSET + 256 + 64);
    u32 d = t + TANK_DATA_OFFSET;
    RpAtomic::geometry.set(c, t, new_geometry());
    RpPTankData::maxParticles.set(c, d, capacity);
    s32 n = 0;
    // Format 0x5 fills table words 0 and 2 and gives a count of 2. At stride 16 a half holds
    // 0x8000 / 16 = 2048 particles, so capacity should not exceed that.
    for (int k = 0; k < 16; k++)
        if (format & (1u << k)) {
            n++;
            st<u32>(c, d + 256 + 4 * (u32)k, call<u32>(c, 0, libc::calloc, 2u, 0x8000u));
        }
    RpPTankData::attributeCount.set(c, d, n);
    RpPTankData::dataFlags.set(c, d, format);
    return t;
}
