// A synthetic image of one overlay whose functions' offsets are known: the
// bodies a fixture registers sit at their real offsets in an image of the
// real size at BASE; every row the image does not know gets a fixture
// offset outside it (a function-like row, named without spaces, 0x40
// apart from FUNCS; a data row, a label row of unknown distance or a call
// word 0x400 apart from DATA); label rows of known distance sit at their
// function's offset plus the distance. Every function row that no
// registered body fills is a logging fake answering 0 (answer() gives it
// behaviour), named as its row.
#pragma once
#include <map>
#include <string>

#include "support/game/game_fixture.h"
#include "support/tools/layout_rows.h"

namespace overlay_fixture {
constexpr u32 BASE = 0x600000;     // the image
constexpr u32 FUNCS = 0x680000;    // unknown function rows
constexpr u32 DATA = 0x6C0000;     // unknown data rows
constexpr u32 END = 0x800000;
constexpr u32 FUNC_STEP = 0x40, DATA_STEP = 0x400;

bool function_like(const Off& o);

// Gives the unknown rows of `rows` fixture offsets, as above.
void number_unknown(Off* rows, size_t n);

template <class L>
L fixture_layout(const L& real) {
    L copy = real;
    size_t n = 0;
    Off* rows = layout_rows(copy, n);
    number_unknown(rows, n);
    return copy;
}
}  // namespace overlay_fixture

class OverlayFixture : public GameFixture {
protected:
    // Loads the image `name` of `bytes` bytes at BASE with `table` (the
    // bodies' entries over the fixture layout, dll_layout_entries), points the
    // layout's base cell and the module's load-base global at it, and fakes
    // every other function row of `rows`. Bodies of rows the image does not
    // know run at their fixture offsets.
    void load_overlay(const char* name, u32 bytes, std::vector<FuncTabEntry> table, const Off* rows, size_t n,
                      const u32** layout_base, u32* module_base);
    void TearDown() override;

    u32 at(const Off& row) const { return overlay_fixture::BASE + row.off; }
    // Behaviour for a faked function row.
    void answer(const Off& row, std::function<void(EeCtx*)> fn);
    void answer_value(const Off& row, s32 v) {
        answer(row, [v](EeCtx* c) { ret(c, v); });
    }
    std::vector<FakeCall> row_calls(const Off& row) const { return calls_to(at(row)); }
    // The names of the faked rows called since `from` (an index into calls).
    std::vector<std::string> called(size_t from = 0) const;

    FakeModule* image = nullptr;

private:
    std::map<u32, std::string> names_;
    u32* module_base_ = nullptr;
    u32 saved_base_ = 0;
};
