// The field-map image at a load base with the field engine's real offsets:
// its functions are the registered field bodies, every global of the field
// rows gets an address of its own (the relocated pairs of the image are
// written to carry it), the neighbouring areas' functions are fakes at
// fixture offsets, and every main-executable call of the overlays' call
// table is a fake that only logs until a test gives it a body.
//
//     class FieldTaskTest : public FieldFixture {};
//     TEST_F(FieldTaskTest, Opens) {
//         fake(fn(npc().FMAP_NpcStepAll));
//         run(R.FMAP_TaskOpen);
//         EXPECT_EQ(rd32(c, global(R.FMAP_taskRecPtr_hi)), ...);
//     }
#pragma once
#include <map>
#include <span>
#include <string>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/field/field_callees.h"
#include "support/game/game_fixture.h"

// The bytes a fixture gives a row of unknown offset that needs more than the
// default stretch (FieldFixture::give_stretch).
struct FieldRowSize {
    const char* name;
    u32 bytes;
};
// The globals of the field rows' pairs that need more than the default
// 0x100 bytes.
std::span<const FieldRowSize> field_global_sizes();

// A word of one of the field engine's jump tables as the image holds it:
// entry `index` of the table whose pair row is `table` names label `to`.
// The main task's states, the object slots' states, the model command
// kinds and the camera bodies, with the slot tables; and the slot tables
// alone (the object slot requests and the model release by model-id kind).
struct FieldTableWord {
    const Off* table;
    u32 index;
    const Off* to;
};
std::vector<FieldTableWord> field_table_words(const FieldLayout& R);
std::vector<FieldTableWord> field_slot_table_words(const FieldLayout& R);

// The names the area's entries begin with, which the image's name rows
// hold (the image's data: the real names are not known): the one of the
// collision blocks' list may be chosen.
struct FieldEntryName {
    const Off* row;
    const char* text;
};
std::vector<FieldEntryName> field_entry_names(const FieldLayout& R, const char* list132 = "L32");

class FieldFixture : public GameFixture {
public:
    // The field engine's rows with the field-map image's offsets.
    static const FieldLayout& R;

protected:
    static constexpr u32 BASE = 0x800000, IMAGE_SIZE = 0x180000;
    // Globals: each in its own stretch of one 32 KB window (so that pairs
    // sharing a lui agree), the map data area apart.
    static constexpr u32 GLOBALS = 0x1C80000, MAP_DATA = 0x1D00000;
    // The field task's record and its 280-byte work, for make_task.
    static constexpr u32 TASK_REC = 0x1C90000, TASK_WORK = 0x1C90100;
    // The fakes of the overlays' main-executable call table.
    static constexpr u32 FAKE_MAIN = 0x1E0000;
    // The fixture offsets of the neighbouring areas' functions.
    static constexpr u32 CALLEE_OFFSETS = 0x140000;

    void SetUp() override;
    void TearDown() override;
    // Called before the image's table is made: a derived fixture gives the
    // rows the image does not know offsets here, so that functions whose
    // rows it fills enter the table.
    virtual void fill_rows() {}

    // Gives a row the image does not know a stretch of zeroed memory from
    // `next` on, outside the image: the bytes `sizes` names for it, else
    // 0x100; `end` bounds the stretches of one area (`what` names it).
    void give_stretch(Off& row, std::span<const FieldRowSize> sizes, u32& next, u32 end, const char* what);

    u32 at(const Off& row) const { return BASE + row.off; }
    u32 fn(const Off& row) const { return BASE + row.off; }
    // The guest address of the global a pair row carries (either half).
    u32 global(const Off& pair_row) const;
    // Calls the function at a row (or any guest address) with up to eight
    // integer arguments; the result is v0.
    s32 run(const Off& row, std::initializer_list<u32> args = {}) { return run_at(fn(row), args); }
    s32 run_at(u32 addr, std::initializer_list<u32> args = {});
    // A field task record with a zeroed work, entered in FMAP_taskRecPtr.
    u32 make_task();
    u32 work() const { return TASK_WORK; }
    // Module data a test may need as the image carries it: the names the
    // area set-up knows entries by (the list at +132's entries named
    // `list132`), and the jump tables of the object slot requests and of
    // the model release by model-id kind.
    void put_entry_names(const char* list132 = "L32");
    void put_slot_jump_tables();
    // The image's tables of the field engine, each entry the label the
    // code jumps to (the main task's states, the object slots' states and
    // requests, the model release and command kinds, the camera bodies),
    // the slot jump tables among them; and the empty shadow table.
    void put_image_tables();

    // The neighbouring areas' layouts this fixture gives the image (every
    // function a logging fake until a test gives it a body).
    const MeffectLayout& meffect() const;
    const SeffLayout& seff() const;
    const NpcLayout& npc() const;
    const MapScreenLayout& map_screen() const;
    const EventLayout& event() const;

    FakeModule* image = nullptr;

private:
    std::map<std::string, u32> globals_;
    FieldCallees saved_;
};
