// The unit data, the calculation and the enemy AI of the flow fixture's battle
// image, over the flow layout's own rows of them: their bodies read a
// battle-module layout built from those rows, so that the flow's calls and
// theirs meet at the same addresses. (A file of its own: the flow's and the
// enemy AI's function tables share a name.)
#include <cstdint>

#include "game/sento/flow/flow_layout.h"
#include "game/sento/sento_layout.h"
#include "support/game/sento/sento_entries.h"

namespace {
SentoLayout logic_units{{"sento", nullptr}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
}

std::vector<FuncTabEntry> flow_fixture_logic_entries(const SentoFlowLayout& F, const u32* base, u32 from) {
    logic_units = SentoLayout{{"sento", base}, F, F, F, F, F, F, F, F, F};
    std::vector<FuncTabEntry> t = sento_unit_entries<logic_units>();
    std::vector<FuncTabEntry> more = sento_calc_ai_entries<logic_units>();
    t.insert(t.end(), more.begin(), more.end());
    // Offsets from the stretch's start, where its module range begins.
    for (FuncTabEntry& e : t) e.addr -= from;
    return t;
}
