// The field-map image of MapScreenFixture with the map event system: no image
// knows the offsets of its code, so the fixture gives every function row of
// its registered bodies an offset inside the image (every label row at its
// distance from its function), so that they enter the image's table and run
// from there, and every other row of its own (module variables, tables,
// texts) a zeroed stretch of memory outside it, for the length of a test.
// The event layout's copies of the other areas' rows take the offsets those
// areas' layouts have in the fixture, and the other areas' copies of the
// event rows take the event layout's, so the field engine, the NPC code and
// the map screens call the real event bodies.
//
// A function of the event code that is not registered (another body on a
// branch of its own, say) is a data row here: `fake(at(E.X), body)` takes
// its place all the same, and after registration too.
//
//     class WaitTest : public EventFixture {};
//     TEST_F(WaitTest, SoundEnd) {
//         init_tasks();
//         fake(dll_main_calls.SNDDRV_GetStat.addr ...);
//         table(23, E.EVENT_funcM_870);          // command 23 reaches its label
//         command(23, {0, 5, 100, 0});            // EVENT_funcM (23, operands, 4)
//         frame();
//         EXPECT_EQ(wait_state(0), 2);
//     }
#pragma once
#include <initializer_list>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "game/fmap/events/event_layout.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

// The Off rows of a record made of Off rows (after its DllLayout head, if
// it has one).
template <class T, size_t Skip = 0>
struct FixtureRowView {
    static constexpr size_t N = (sizeof(T) - Skip) / sizeof(Off);
    static Off* rows(T& t) { return reinterpret_cast<Off*>(reinterpret_cast<char*>(&t) + Skip); }
};
template <class T>
std::pair<Off*, size_t> fixture_layout_rows(T& t) {
    return {FixtureRowView<T, sizeof(DllLayout)>::rows(t), FixtureRowView<T, sizeof(DllLayout)>::N};
}
template <class T>
std::pair<Off*, size_t> fixture_plain_rows(T& t) {
    return {FixtureRowView<T>::rows(t), FixtureRowView<T>::N};
}
// A label's function name and distance ("EVENT_funcM+0x5c").
bool split_label(std::string_view name, std::string_view& fn, u32& delta);

// The event code's rows that need more than the default 0x100 bytes.
std::span<const FieldRowSize> event_row_sizes();

class EventFixture : public MapScreenFixture {
public:
    // The field-map image's layout of the map event system.
    static const EventLayout& E;

protected:
    // Where the fixture puts the event code's functions (inside the image,
    // above the map screens') and its module data (outside it).
    static constexpr u32 EVENT_FUNCS = 0x153000, EVENT_FUNCS_END = 0x161000;
    static constexpr u32 EVENT_DATA = 0x1900000, EVENT_DATA_END = 0x1A00000;
    // The operand block `command` builds; the rest of 0x1A00000..0x1C80000
    // is free for a test's own data (archives, scene blocks, face data).
    static constexpr u32 OPERANDS = 0x1A00000;
    static constexpr u32 TEST_DATA = 0x1A02000, TEST_DATA_END = 0x1C80000;
    // The event variables of `event_vars`: definitions and words.
    static constexpr u32 VAR_DEFS = 0x1A00400, VAR_WORDS = 0x1A00C00;

    void fill_rows() override;
    void SetUp() override;
    void TearDown() override;

    // Gives an area's rows fixture offsets: of the rows of `layout` still
    // unknown, the function rows of the `own` row sets that bodies
    // registered in the field-map image name get offsets from `funcs` on
    // (their labels at their distance), rows `known` names take its
    // offsets, and every other row a zeroed stretch from `data` on (`sizes`
    // names the larger ones), but for the rows of `skip`, which stay
    // unknown.
    void place_rows(std::pair<Off*, size_t> layout, std::initializer_list<std::pair<Off*, size_t>> own,
                    const std::unordered_map<std::string_view, u32>& known, std::span<const FieldRowSize> sizes,
                    u32 funcs, u32 funcs_end, u32 data, u32 data_end, const char* what,
                    std::pair<const Off*, size_t> skip = {});

    // Word n of the handler table names the label of `row`.
    void table(u32 n, const Off& row) { wr32(c, at(E.EVENT_CmdTable) + 4 * n, at(row)); }
    // EVENT_funcM (command, an operand block of these words, their count).
    void command(u32 n, std::initializer_list<s32> operands);
    // The event driver's wait table: entry i's task word and state byte.
    u32 wait_word(u32 i) const;
    u32 wait_state(u32 i) const;
    void clear_waits();

    // Real event variables: scalars 0..127 each a whole word (unsigned),
    // arrays 93, 96, 97, 98, 103 and 104 of 64 whole words each, all 0;
    // the main executable's variable routines reach the real ones.
    void event_vars();
    u32 var(u32 n) const;
    u32 element(u32 n, u32 i) const;

private:
    EventLayout saved_event_{};
    EventRows saved_npc_event_{}, saved_screen_event_{};
};
