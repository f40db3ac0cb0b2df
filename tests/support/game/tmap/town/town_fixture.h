// The three map images with the map menu and the town's own code at their
// real offsets: the field-map image of MapStateFixture, and the town and the
// third map images as fixture modules at bases of their own (the town code's
// functions and the copies of the map-common code enter them from their
// images' tables). The town code no image knows the offsets of yet runs
// from a stretch of the town image past its known code, where the fixture
// places its function rows (labels at their distances) for each test.
//
// Module data reached through relocated pairs: every pair row is named
// "<global> lui" and "<global> low half" (any text may follow, " in
// MNMF_ShopTop" say), and the fixture gives each global a zeroed stretch
// outside the images and writes its pairs' instruction words, in all three
// images; a row the image does not know (a datum reached by one half only,
// a task pointer) gets a stretch of its own too. `global(M, row)` is the
// address a pair row carries. Calls the code makes through a call word go
// wherever the word points: `hook(M, M.X_jal, fn)` points it at a new fake.
//
//     class ShopTest : public TownFixture {};
//     TEST_F(ShopTest, PollAnswersYes) {
//         hook(M, M.MNMF_KakuninPoll_GetStat_jal, [](EeCtx* c) { ret(c, 2); });
//         ...
//         EXPECT_EQ(run_in(TM, TM.MNMF_KakuninPoll, {menu_work()}), 1);
//     }
#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "game/fmap/map_states/map_state_layout.h"
#include "game/tmap/town/town_layout.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

class TownFixture : public MapStateFixture {
public:
    // The town code's layouts in the town and third map images, and the
    // map main state machine's in them (M is the field-map image's).
    static const TownLayout& T;
    static const TownLayout& B;
    static const MapStateLayout& TM;
    static const MapStateLayout& BM;

protected:
    static constexpr u32 TMAP_BASE = 0x980000, BMAP_BASE = 0xB00000;
    // Where the town code whose offsets no image knows yet runs: a stretch
    // of the town image past its known code.
    static constexpr u32 TOWN_FUNCS = 0x100000, TOWN_FUNCS_END = 0x170000;
    // And their module data, tables and call words, in the town image
    // alone: WINDOW_ROW_BYTES each.
    static constexpr u32 WINDOW_DATA = 0xC80000, WINDOW_DATA_END = 0x1000000, WINDOW_ROW_BYTES = 0x1000;
    // The globals of the three images' map menu and town code (above the
    // stack's top, below the game data).
    // The globals of the field-map image's map menu, below the stubs, and
    // those of the town and third map images, above the stack's top.
    static constexpr u32 FMAP_MENU_DATA = 0x1E40000, FMAP_MENU_DATA_END = 0x1EC0000;
    static constexpr u32 TOWN_DATA = 0x1F01000, TOWN_DATA_END = 0x1FD0000, GLOBAL_BYTES = 0x800;
    // The fakes `hook` makes.
    static constexpr u32 STUBS = 0x1EC0000, STUBS_END = 0x1EC8000;
    // The map menu task's 92-byte work record, for `menu_work`.
    static constexpr u32 MENU_WORK = 0x1EC8000;

    void SetUp() override;
    void TearDown() override;

    // The image base of a layout (M, T, B, TM or BM) and a row's address in it.
    static u32 base_of(const DllLayout& L);
    static u32 at_in(const DllLayout& L, const Off& row) { return base_of(L) + row.off; }
    s32 run_in(const DllLayout& L, const Off& row, std::initializer_list<u32> args = {}) {
        return run_at(at_in(L, row), args);
    }
    // The address of the global a pair row of the image carries.
    u32 global(const DllLayout& L, const Off& pair_row) const;
    // A new fake at an address of its own (named for the log).
    u32 stub(std::function<void(EeCtx*)> fn = {}, const char* name = "import");
    // Points the call word at a row of the image at a new fake; returns
    // the fake's address (calls_to(it) lists the calls that reached it).
    u32 hook(const DllLayout& L, const Off& jal_row, std::function<void(EeCtx*)> fn = {});
    // Writes a jump table into the global a pair row carries: the addresses
    // of the label rows in the image, in this order.
    void jump_table(const DllLayout& L, const Off& pair_row, std::initializer_list<const Off*> labels);
    // A zeroed map-menu work record.
    u32 menu_work();

private:
    void seed_image(MapStateLayout& L, TownLayout* W, u32 base, u32& next, u32 end);
    void place_town_code(Off* rows, size_t n);
    // By image base and global.
    std::map<std::pair<u32, std::string>, u32> globals_;
    u32 next_stub_ = STUBS;
    u32 next_window_data_ = WINDOW_DATA;
    MapStateLayout saved_tmap_{}, saved_bmap_{};
    TownLayout saved_tmap_town_{}, saved_bmap_town_{};
    u32 saved_tmap_base_ = 0, saved_bmap_base_ = 0;
};
