// The call tables' defaults: an entry may be a stop only while no function
// of its names is linked into the program. A stop is told from a body by
// the entry's value (the stops' own records, call_stop_name), however its
// line was written. Its names are the entry's table name and the name its
// stop carries, which may differ; each is looked up as a weak reference, in
// the global namespace and in the game's C library, so a body that has
// landed shows up here however its entry was left.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/main/core/game_calls.h"

// Weak references for one name: null unless the program links a function
// of that name. No header of the game's functions is included here, so
// these are mostly the first declarations of those names.
#define CALL_TABLE_PROBE_NAME(name)    \
    [[gnu::weak]] void name(EeCtx* c); \
    namespace libc {                   \
    [[gnu::weak]] void name(EeCtx* c); \
    }

// A table as the check's own fixture: the overlays' table as it once left
// its event driver, and the lines the check must see through. A stop by
// the template itself or through a macro of its own, a stop under the
// body's name where the table's name is another (these three passed a
// check that knew a stop by its marker's text and looked up the table's
// name alone), a landed body, a stop for a name that no function has, and
// a stop whose name no line spells out.
#define CHECK_FIXTURE_PENDING(name) NOT_TRANSLATED(name)
#define CHECK_FIXTURE_CALLS(X)                                       \
    X(EVTHI_StartEvent, NOT_TRANSLATED(EVTHI_StartEvent))            \
    X(EVTHI_RestartEvent, not_translated_stop<"EVTHI_RestartEvent">) \
    X(EVTHI_EventMain, CHECK_FIXTURE_PENDING(EVTHI_EventMain))       \
    X(sceCdInit, NOT_TRANSLATED(hle_sceCdInit))                      \
    X(EvtMain, ::EvtMain)                                            \
    X(qorvel_never_written, NOT_TRANSLATED(qorvel_never_written))    \
    X(qorvel_spelt_nowhere, not_translated_stop<"qorvel_unspelt">)

// The probes of every table name, then of every name a stop written with
// the form's macro carries (the second of the two words the macro is made
// to leave here; a default that is no such stop leaves one, and nothing).
#define CALL_TABLE_PROBE(name, fn) CALL_TABLE_PROBE_NAME(name)
MAIN_CALLS(CALL_TABLE_PROBE)
DLL_MAIN_CALLS(CALL_TABLE_PROBE)
CHECK_FIXTURE_CALLS(CALL_TABLE_PROBE)
#undef CALL_TABLE_PROBE

#define CALL_TABLE_SECOND(a, b, ...) b
#define CALL_TABLE_STOP_NAME_(...) CALL_TABLE_SECOND(__VA_ARGS__, )
#define CALL_TABLE_STOP_NAME(name, fn) CALL_TABLE_STOP_NAME_(fn)
#pragma push_macro("NOT_TRANSLATED")
#undef NOT_TRANSLATED
#define NOT_TRANSLATED(name) ~, CALL_TABLE_PROBE_NAME(name)
MAIN_CALLS(CALL_TABLE_STOP_NAME)
DLL_MAIN_CALLS(CALL_TABLE_STOP_NAME)
CHECK_FIXTURE_CALLS(CALL_TABLE_STOP_NAME)
#pragma pop_macro("NOT_TRANSLATED")

namespace {

struct TableEntry {
    const char* name;  // the entry's name in its table
    GuestFn value;     // its default
};

// What a probe found under one name.
struct NameProbe {
    const char* name;
    GuestFn global, in_libc;
};
GuestFn linked(GuestFn f) { return f; }
const std::vector<NameProbe> probes = [] {
    std::vector<NameProbe> v;
#define CALL_TABLE_NAME_PROBE(name) v.push_back(NameProbe(#name, linked(&::name), linked(&libc::name)));
#define CALL_TABLE_NAME_PROBES(name, fn) CALL_TABLE_NAME_PROBE(name) CALL_TABLE_STOP_NAME_(fn)
#pragma push_macro("NOT_TRANSLATED")
#undef NOT_TRANSLATED
#define NOT_TRANSLATED(name) ~, CALL_TABLE_NAME_PROBE(name)
    MAIN_CALLS(CALL_TABLE_NAME_PROBES)
    DLL_MAIN_CALLS(CALL_TABLE_NAME_PROBES)
    CHECK_FIXTURE_CALLS(CALL_TABLE_NAME_PROBES)
#pragma pop_macro("NOT_TRANSLATED")
#undef CALL_TABLE_NAME_PROBES
#undef CALL_TABLE_NAME_PROBE
    return v;
}();

enum class Body { LINKED, ABSENT, NOT_LOOKED_UP };
Body body_of(const char* name) {
    for (const NameProbe& p : probes)
        if (std::strcmp(p.name, name) == 0) return p.global || p.in_libc ? Body::LINKED : Body::ABSENT;
    return Body::NOT_LOOKED_UP;
}

// The entries whose default is a stop although a function of one of their
// names is linked, and those whose stop carries a name the check has no
// probe of (a stop only the template spells, under a name of no entry).
std::vector<std::string> stops_over_bodies(const std::vector<TableEntry>& table) {
    std::vector<std::string> out;
    for (const TableEntry& e : table) {
        const char* stop = call_stop_name(e.value);
        if (!stop) continue;
        if (body_of(e.name) == Body::LINKED) out.push_back(std::string(e.name) + ": " + e.name + " is linked");
        else if (body_of(stop) == Body::LINKED) out.push_back(std::string(e.name) + ": " + stop + " is linked");
        else if (body_of(stop) == Body::NOT_LOOKED_UP)
            out.push_back(std::string(e.name) + ": " + stop + " is not looked up");
    }
    return out;
}

#define MAIN_CALL_ENTRY(name, fn) {#name, main_call_defaults.name},
#define DLL_MAIN_CALL_ENTRY(name, dflt) {#name, dll_main_call_defaults.name.fn},
#define FIXTURE_ENTRY(name, fn) {#name, fn},
const std::vector<TableEntry> main_table = {MAIN_CALLS(MAIN_CALL_ENTRY)};
const std::vector<TableEntry> dll_main_table = {DLL_MAIN_CALLS(DLL_MAIN_CALL_ENTRY)};
const std::vector<TableEntry> fixture_table = {CHECK_FIXTURE_CALLS(FIXTURE_ENTRY)};
#undef MAIN_CALL_ENTRY
#undef DLL_MAIN_CALL_ENTRY
#undef FIXTURE_ENTRY

TEST(CallTables, NoDefaultStopsWhereABodyIsLinked) {
    EXPECT_EQ(stops_over_bodies(main_table), std::vector<std::string>{})
        << "entries of the main executable's call table (game/main/core/game_calls.h)";
    EXPECT_EQ(stops_over_bodies(dll_main_table), std::vector<std::string>{})
        << "entries of the overlays' call table (game/dll_main_calls.h)";
}

TEST(CallTables, TheCheckSeesStopsAndBodies) {
    // Every stop over a body is caught, whatever its line and under either
    // of its names; the landed entry and the stop of a name without a
    // function are not, and a stop the check cannot look up is named.
    EXPECT_EQ(stops_over_bodies(fixture_table),
              (std::vector<std::string>{"EVTHI_StartEvent: EVTHI_StartEvent is linked",
                                        "EVTHI_RestartEvent: EVTHI_RestartEvent is linked",
                                        "EVTHI_EventMain: EVTHI_EventMain is linked", "sceCdInit: hle_sceCdInit is linked",
                                        "qorvel_spelt_nowhere: qorvel_unspelt is not looked up"}));
    // A stop is known by its value and carries its name; a body is no stop.
    EXPECT_STREQ(call_stop_name(NOT_TRANSLATED(qorvel_never_written)), "qorvel_never_written");
    EXPECT_EQ(call_stop_name(main_call_defaults.SYS_TaskExec), nullptr);
    // The game's C library is looked in too.
    EXPECT_EQ(body_of("tan"), Body::LINKED);
    EXPECT_EQ(body_of("SYS_TaskExec"), Body::LINKED);
    EXPECT_EQ(body_of("qorvel_never_written"), Body::ABSENT);
}

}  // namespace
