// The offsets tables of the overlay images and the layouts built from them:
// every registered body passes the check, and while no offset is known no
// body enters a module's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/dlls/dll_offsets.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/npc/npc_rows.h"

// A table that names some rows leaves every other row unknown, never at 0.
constexpr MsfTextRows probe{.get_context = {"MSF_MsgGetContext", 0x100}};
static_assert(probe.get_context.off == 0x100 && !probe.find_text.known() && !probe.windows.known());
static_assert(std::string_view(probe.find_text.name) == "MSF_MsgFindText");
constexpr FmapOffsets fmap_probe = [] {
    FmapOffsets t;
    static_cast<MeffectRows&>(t).start.off = 0x2000;
    return t;
}();
static_assert(!static_cast<const MsfTaskRows&>(fmap_probe).start.known() && !fmap_probe.kind_table.known());

TEST(DllOffsets, EveryImagesLayoutsPassTheCheck) {
    for (const std::string& m : dll_layout_refusals()) ADD_FAILURE() << m;
}

TEST(DllOffsets, OnlyKnownFunctionsEnterATableAndTheFieldImagesLieApart) {
    // Function offsets are known in the field-map image (its field engine,
    // its NPC and field-effect code and the functions they call) and, of
    // the town image, its Boot and Query entries.
    const DllModule* fmap = nullptr;
    for (const DllModule& m : dll_modules) {
        if (std::string(m.name) == "fmap") fmap = &m;
        else if (std::string(m.name) != "tmap") EXPECT_EQ(m.registry->count, 0) << m.name;
    }
    std::vector<std::pair<u32, u32>> town;
    for (const FuncRecord* r = tmap_registry.head; r; r = r->next) town.push_back({r->e.addr, r->e.size});
    std::sort(town.begin(), town.end());
    EXPECT_EQ(town, (std::vector<std::pair<u32, u32>>{{0x04F528, 40}, {0x04F550, 16}}));
    ASSERT_NE(fmap, nullptr);
    std::set<u32> known;
    for (const Off& o : dll_layout_rows(fmap_npc))
        if (o.known()) known.insert(o.off);
    std::vector<FuncTabEntry> fns;
    for (const FuncRecord* r = fmap_registry.head; r; r = r->next) {
        EXPECT_TRUE(known.count(r->e.addr)) << r->e.name << " is not a known row of the field-map image";
        if (r->e.size) fns.push_back(r->e);
    }
    std::sort(fns.begin(), fns.end(), [](const FuncTabEntry& a, const FuncTabEntry& b) { return a.addr < b.addr; });
    ASSERT_FALSE(fns.empty());
    for (size_t i = 1; i < fns.size(); i++)
        EXPECT_LE(fns[i - 1].addr + fns[i - 1].size, fns[i].addr) << fns[i - 1].name << " runs into " << fns[i].name;
    EXPECT_LE(fns.back().addr + fns.back().size, fmap->image_size) << fns.back().name;
}
