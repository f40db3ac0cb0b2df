// The NPC code's rows in the field-map image: every function and label of
// it enters the image's table at its offset, inside the image and apart
// from the field engine's; the other map images know none of them; the
// main executable's entries it calls by address are there.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/fmap/npc/npc_rows.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace {

std::vector<Off> npc_rows(const NpcLayout& L) {
    const NpcRows& rows = L;
    auto a = std::bit_cast<std::array<Off, sizeof(NpcRows) / sizeof(Off)>>(rows);
    return std::vector<Off>(a.begin(), a.end());
}

TEST(NpcLayout, EveryFunctionAndLabelEntersTheFieldImagesTable) {
    std::map<u32, const FuncTabEntry*> table;
    for (const FuncRecord* r = fmap_registry.head; r; r = r->next) table[r->e.addr] = &r->e;
    int functions = 0;
    for (const Off& o : npc_rows(fmap_npc)) {
        if (!o.known()) continue;  // a global or table of unknown place
        auto it = table.find(o.off);
        ASSERT_NE(it, table.end()) << o.name << " is not in the field-map image's table";
        EXPECT_STREQ(it->second->name, o.name);
        bool label = std::strstr(o.name, "+0x") != nullptr;
        EXPECT_EQ(it->second->size == 0, label) << o.name;
        functions += !label;
    }
    EXPECT_GT(functions, 0);
    EXPECT_TRUE(dll_layout_refusals().empty()) << dll_layout_refusals().front();
}

TEST(NpcLayout, TheOtherMapImagesKnowNone) {
    for (const NpcLayout* L : {(const NpcLayout*)&tmap_npc, &bmap_npc})
        for (const Off& o : npc_rows(*L)) EXPECT_FALSE(o.known()) << L->module << " " << o.name;
}

TEST(NpcLayout, TheMainExecutablesEntriesItCallsByAddressAreThere) {
    const std::pair<u32, const char*> entries[] = {{addr_of::SYS_GetVsyncVal, "SYS_GetVsyncVal"},
                                                   {addr_of::SNDDRV_StartSound, "SNDDRV_StartSound"},
                                                   {addr_of::SNDDRV_StopSound, "SNDDRV_StopSound"},
                                                   {addr_of::SNDDRV_GetStat, "SNDDRV_GetStat"}};
    for (auto [addr, name] : entries) {
        const FuncRecord* found = nullptr;
        for (const FuncRecord* r = rt_game_registry.head; r; r = r->next)
            if (r->e.addr == addr) found = r;
        ASSERT_NE(found, nullptr) << name;
        EXPECT_STREQ(found->e.name, name);
    }
}

}  // namespace
