// Two synthetic images carrying the window common code (a battle and a
// sub-menu image at two bases), with the layout rows at the fixture's
// offsets, the frame styles' part-kind lists, a texture table, the fade's
// part, and fakes for the 2-D prim pool, cameras, textures and tasks.
#pragma once
#include <vector>

#include "game/common/window_kit/win_common.h"
#include "support/game/game_fixture.h"

// The battle unit data's answer for a party unit, as a fake of
// RpgNaibu_GetMikataData: the member's record and its character's pilot and
// Vrek records; -1 for an empty slot.
void win_fixture_mikata_records(EeCtx* c);

class WinFixture : public GameFixture {
public:
    static WinRows offsets();
    static const WinRows OFFS;
    // The lower layer's camera slots: each request is logged; with
    // camera_fails set the slot cannot be made (-1).
    static std::vector<s32> made_cameras, deleted_cameras;
    static bool camera_fails;

protected:
    static constexpr u32 BASE = 0x600000, BASE2 = 0x800000;
    static constexpr u32 PRIMS = 0x1800000, PRIM_SIZE = 156, CAMS = 0x1700000;
    static constexpr u32 TASKS = 0x1780000, TASK_WORK = 0x1781000;
    static constexpr u32 SUB_RASTER = 0x000F5000;  // the fake the image's call word reaches
    static constexpr u32 SOUND = 0x000F5010;       // the fake of the sound call word
    // The fakes the battle unit data's call words reach (tests give them
    // behaviour with fake()).
    static constexpr u32 MIKATA = 0x000F5020, VREK_IJYO = 0x000F5030, VREK_CHK = 0x000F5040,
                         VREK_TOKUSHU = 0x000F5050, CHAR_IJYO = 0x000F5060, CHAR_CHK = 0x000F5070;
    static constexpr u32 PARTS = 0x1900000;          // scratch for part tables and requests

    void SetUp() override;
    void TearDown() override;
    // What a derived fixture changes: the two images' function tables (the
    // toolkit's by default), their size, and whether the task calls are
    // the logging fakes below (else the landed task list runs).
    virtual std::vector<FuncTabEntry> module_entries(int image) const { return win_entries(image); }
    virtual u32 image_bytes() const { return 0x10000; }
    virtual bool fakes_tasks() const { return true; }
    static std::vector<FuncTabEntry> win_entries(int image);
    const WinLayout& L(int image = 0) const;
    u32 at(u32 off, int image = 0) const { return (image ? BASE2 : BASE) + off; }
    u32 at(const Off& row, int image = 0) const { return at(row.off, image); }
    u32 fn(const Off& row, int image = 0) const { return at(row.off, image); }
    u32 prim(s32 n) const { return PRIMS + PRIM_SIZE * (u32)n; }
    u32 cam(s32 slot) const { return CAMS + 128 * (u32)slot; }
    float px(s32 n, u32 k) { return ld<float>(c, prim(n) + 104 + 4 * k); }
    float py(s32 n, u32 k) { return ld<float>(c, prim(n) + 120 + 4 * k); }
    u8 rgba(s32 n, u32 k, u32 i) { return ld<u8>(c, prim(n) + 24 + 4 * k + i); }
    void fill_image(u32 base);

    std::vector<u32> sounds;
    std::vector<s32> linked, unlinked, deleted_textures, deleted_tasks;
    std::vector<u32> tasks;  // registered task records
    FakeModule* image = nullptr;
    FakeModule* image2 = nullptr;
};
