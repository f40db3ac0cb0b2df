// Two synthetic map images carrying the map-effect module, their tables
// filled by the fixture, and a scripted disc and FIFO layer under them:
// reads complete when the test says so, files live at fixed addresses.
#pragma once
#include <map>

#include "game/fmap/map_effects/meffect.h"
#include "support/game/game_fixture.h"

class MeffectFixture : public GameFixture {
public:
    static const MeffectRows OFFS;

protected:
    static constexpr u32 BASE = 0x600000, BASE2 = 0x700000, IMAGE_SIZE = 0x80000;
    static constexpr u32 PRIMS = 0x1C00000, PARTICLES = 0x1C40000, CLUMPS = 0x1C50000, FILES = 0x1C60000;
    static constexpr u32 FAKE_MAIN = 0x1E0000;  // the fakes of the main executable's unplaced functions
    // Fixture part routines and handlers: calls logged by address.
    static constexpr u32 PART_FAKE = 0x1E1000, HANDLER_FAKE = 0x1E2000;

    void SetUp() override;
    void TearDown() override;
    const MeffectLayout& L(int image = 0) const;
    u32 base(int image = 0) const { return image ? BASE2 : BASE; }
    u32 fn(u32 off, int image = 0) const { return base(image) + off; }
    u32 at(u32 off, int image = 0) const { return base(image) + off; }
    u32 fn(const Off& row, int image = 0) const { return base(image) + row.off; }
    u32 at(const Off& row, int image = 0) const { return base(image) + row.off; }
    u32 entry(s32 m, int image = 0) const { return at(OFFS.sozai, image) + 8 * (u32)m; }
    u32 effect(s32 slot, int image = 0) const { return at(OFFS.effects, image) + 260 * (u32)slot; }
    u32 prim(s32 n) const { return PRIMS + 156 * (u32)(n - 1700); }
    u32 particle(s32 n) const { return PARTICLES + 48 * (u32)n; }

    // Table fixture: kind k's five groups, group g's six materials, material m's file and type.
    void set_kind(s32 k, std::initializer_list<s32> groups, int image = 0);
    void set_group(s32 g, std::initializer_list<s32> mats, int image = 0);
    void set_material(s32 m, u16 file, s8 type, int image = 0);
    // A raw file's bytes in FIFO memory under its file number.
    u32 put_file(u16 file, const std::vector<u8>& bytes);
    // Guest call helpers.
    s32 run(u32 off, std::initializer_list<u32> args = {}, int image = 0);
    s32 run(const Off& row, std::initializer_list<u32> args = {}, int image = 0) { return run(row.off, args, image); }
    void task(int image = 0) { run(OFFS.meffect_task, {0}, image); }

    // The scripted disc: request indexes from 0 upward; a read completes when listed.
    s32 next_request = 0;
    bool disc_busy = false, cancel_gone = false;
    std::map<s32, bool> done;
    std::map<u32, std::pair<u32, u32>> files;  // FIFO key -> address, size
    // A block's handle is its FIFO key + HANDLE_BIAS, so that a key passed
    // where a handle belongs (or the reverse) finds no file.
    static constexpr u32 HANDLE_BIAS = 0x10000;

    FakeModule* image = nullptr;
    FakeModule* image2 = nullptr;
};
