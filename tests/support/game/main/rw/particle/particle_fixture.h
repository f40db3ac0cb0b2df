// The test fixture of the standard particle plugin: the engine-core fixture with
// fakes at the registrations, atomics, geometries, frames and particle-tank
// functions the plugin calls, logging callback fakes to put into callback
// sets, and builders of tables, classes and emitters.
//
//     class EmitterTest : public ParticleFixture {};
//     TEST_F(EmitterTest, ...) {
//         u32 ec = eclass({0, 1, 6}, {48, 172, 52}, {set_all()});
//         u32 e = call<u32>(c, 0, RPPRTSTD_EMITTER_CREATE, ec, 0u);
//         ...
//     }
#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/game/main/rw/rw_fixture.h"
// (after the fixture)
#include "game/main/rw/particle/prtstd.h"

class ParticleFixture : public RwFixture {
protected:
    static constexpr u32 ATOMIC_EXT = 0x60;        // the particle extension's offset in a fake atomic
    static constexpr u32 ATOMIC_SIZE = 0x80;
    static constexpr u32 TANK_DATA_OFFSET = 0x80;  // the tank record's offset in a fake tank atomic
    static constexpr u32 CB_BASE = 0x000F4000;     // logging callback N at CB_BASE + 16 N
    static constexpr u32 FIXTURE_REALLOC = 0x000F3F00;
    static constexpr u32 ARRAYS = SCRATCH + 0x8000;  // argument arrays of the builders

    void SetUp() override;

    // RpPrtStdPluginAttach over the registration fakes.
    void attach();

    // Reallocations the realloc hook still grants (-1: any number).
    int realloc_budget = -1;

    // Guest arrays for the table calls: ids at ARRAYS, sizes at ARRAYS + 0x400.
    void put_props(const std::vector<s32>& ids, const std::vector<s32>& sizes);
    u32 table(const std::vector<s32>& ids, const std::vector<s32>& sizes);  // RpPrtStdPropTabCreate
    // Property-table reads.
    std::vector<s32> offsets(u32 t);
    std::vector<s32> rounded(u32 t);
    s32 tab_refs(u32 t) const;     // reference counts of a table, of a class
    s32 cls_refs(u32 k) const;
    // A ring linked at `link`: the list word's element first, then oldest on.
    std::vector<u32> ring(u32 list, u32 link = 0) const;

    // Logging callbacks: callback N logs "N(a0,a1,a2)" into cb_log and
    // answers cb_result[N] when set, else its second argument (its subject)
    // or, for a callback named in `third`, its third (clone callbacks).
    u32 cb(int n) const { return CB_BASE + 16u * (u32)n; }
    static std::string hx(u32 v);  // lower-case hex, as the log writes it
    std::vector<std::string> cb_log;
    std::map<int, u32> cb_result;
    std::set<int> third;  // callbacks that answer their third argument
    std::map<int, std::function<void(EeCtx*)>> cb_action;  // runs before answering
    // Callback-set images: an emitter set (11 words) or a particle set (7).
    static std::vector<u32> eset(std::initializer_list<std::pair<u32, u32>> slots);
    static std::vector<u32> pset(std::initializer_list<std::pair<u32, u32>> slots);
    // Calls of the standard callbacks' recording fakes: {address, a0, a1, a2}.
    std::vector<std::array<u32, 4>> std_cb_log;
    // Classes with a table of these properties and these callback sets.
    u32 eclass(const std::vector<s32>& ids, const std::vector<s32>& sizes,
               const std::vector<std::vector<u32>>& sets = {});
    u32 pclass(const std::vector<s32>& ids, const std::vector<s32>& sizes,
               const std::vector<std::vector<u32>>& sets = {});
    void set_callbacks(u32 cls, bool emitter, const std::vector<std::vector<u32>>& sets);

    // Fake atomics and the world functions over them: RpAtomicCreate gives a
    // zeroed ATOMIC_SIZE block; RpAtomicSetFrame stores the frame; the
    // geometry functions keep a reference count at geometry + 0 and a
    // morph-target array; RpAtomicDestroy and RwFrameDestroy log.
    u32 new_atomic();
    u32 new_geometry();
    int atomics_refused = 0;   // RpAtomicCreate answers 0 this many times
    int geometries_refused = 0;
    std::vector<std::string> world_log;

    // A fake tank atomic with the attribute bits `format` (per-attribute
    // arrays of `capacity` entries, stride 16 per attribute), as the tank
    // fakes serve it; RpPTankAtomicCreate makes one of these.
    u32 new_tank(u32 format, s32 capacity);
    int tanks_refused = 0;
    int free_spr_calls = 0;  // calls of _rwDMAFreeSPR
    std::vector<std::string> tank_log;
    struct TankCreate { s32 count; u32 format, platform; };
    std::vector<TankCreate> tank_creates;
};
