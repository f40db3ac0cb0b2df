// The call tables' defaults: an entry may be the stop of a function not
// translated yet only while no function of its name is linked into the
// program. Each entry's name is looked up as a weak reference, in the global
// namespace and in the game's C library, so a body that has landed shows up
// here however its entry was left.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/dlls/dll_main_calls.h"
#include "game/main/core/game_calls.h"

// Weak references, one pair per entry name: null unless the program links
// a function of that name. No header of the game's functions is included
// here, so these are the first declarations of those names.
#define CALL_TABLE_PROBE(name, fn)      \
    [[gnu::weak]] void name(EeCtx* c);  \
    namespace libc {                    \
    [[gnu::weak]] void name(EeCtx* c);  \
    }
MAIN_CALLS(CALL_TABLE_PROBE)
DLL_MAIN_CALLS(CALL_TABLE_PROBE)

// A table as the check's own fixture: two entries as the overlays' table
// once left its event driver, a landed body and a stop for a name that no
// function has.
#define CHECK_FIXTURE_CALLS(X)                                    \
    X(EVTHI_StartEvent, NOT_TRANSLATED(EVTHI_StartEvent))         \
    X(EVTHI_EventMain, NOT_TRANSLATED(EVTHI_EventMain))           \
    X(EvtMain, ::EvtMain)                                         \
    X(qorvel_never_written, NOT_TRANSLATED(qorvel_never_written))
CHECK_FIXTURE_CALLS(CALL_TABLE_PROBE)
#undef CALL_TABLE_PROBE

namespace {

struct TableEntry {
    const char* name;
    const char* default_text;  // the entry's default as written in its table
    GuestFn global, in_libc;   // the linked functions of its name, or null
};

bool is_stop(const TableEntry& e) { return std::strncmp(e.default_text, "NOT_TRANSLATED(", 15) == 0; }

// The entries whose default is a stop although a function of that name is
// linked.
std::vector<std::string> stops_over_bodies(const std::vector<TableEntry>& table) {
    std::vector<std::string> out;
    for (const TableEntry& e : table)
        if (is_stop(e) && (e.global || e.in_libc)) out.push_back(e.name);
    return out;
}

GuestFn linked(GuestFn f) { return f; }
#define CALL_TABLE_ENTRY(name, fn) {#name, #fn, linked(&::name), linked(&libc::name)},
const std::vector<TableEntry> main_table = {MAIN_CALLS(CALL_TABLE_ENTRY)};
const std::vector<TableEntry> dll_main_table = {DLL_MAIN_CALLS(CALL_TABLE_ENTRY)};
const std::vector<TableEntry> fixture_table = {CHECK_FIXTURE_CALLS(CALL_TABLE_ENTRY)};
#undef CALL_TABLE_ENTRY

TEST(CallTables, NoDefaultStopsWhereABodyIsLinked) {
    EXPECT_EQ(stops_over_bodies(main_table), std::vector<std::string>{})
        << "entries of the main executable's call table (game/main/core/game_calls.h)";
    EXPECT_EQ(stops_over_bodies(dll_main_table), std::vector<std::string>{})
        << "entries of the overlays' call table (game/dlls/dll_main_calls.h)";
}

TEST(CallTables, TheCheckSeesStopsAndBodies) {
    // The stops of the event driver are caught, the landed entry and the
    // stop of a name without a function are not.
    EXPECT_EQ(stops_over_bodies(fixture_table), (std::vector<std::string>{"EVTHI_StartEvent", "EVTHI_EventMain"}));
    // The game's C library is looked in too, and a default that is a body
    // is found linked under its own name.
    auto find = [](const std::vector<TableEntry>& t, const char* name) {
        for (const TableEntry& e : t)
            if (std::strcmp(e.name, name) == 0) return e;
        ADD_FAILURE() << name << " is not in the table";
        return TableEntry{name, "", nullptr, nullptr};
    };
    EXPECT_NE(find(dll_main_table, "tan").in_libc, nullptr);
    EXPECT_NE(find(main_table, "SYS_TaskExec").global, nullptr);
    EXPECT_EQ(find(fixture_table, "qorvel_never_written").global, nullptr);
    EXPECT_EQ(find(fixture_table, "qorvel_never_written").in_libc, nullptr);
}

}  // namespace
