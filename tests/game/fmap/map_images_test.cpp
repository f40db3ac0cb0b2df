// The seven images that carry the map modules: each registers the same
// bodies, none is refused, and the placement, battle, battle-test and
// sub-menu images know none of their rows yet, so none of those bodies
// enters their tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/fmap/events/event_layout.h"
#include "runtime/ee/dll.h"

namespace {

std::set<std::string> registered(const FuncRegistry* reg, bool known_only) {
    std::set<std::string> out;
    for (const Off* o : dll_registry_rows(reg))
        if (!known_only || o->known()) out.insert(o->name);
    return out;
}

TEST(MapImages, EveryImageRegistersTheSameBodiesAndTheNewOnesKnowNoRow) {
    EXPECT_TRUE(dll_layout_refusals().empty()) << dll_layout_refusals().front();
    const std::set<std::string> fmap = registered(&fmap_registry, false);
    for (const char* name : {"MSF_MsgCreate", "MEFFECT_EffectStart", "ESEF_ScreenEffectStart", "FMAP_TaskOpen",
                             "FMAP_NpcStepAll", "GM_GetMergeFileAdr", "EVENT_funcM", "EVENT_funcM+0x2efc"})
        EXPECT_TRUE(fmap.count(name)) << name;
    for (const FuncRegistry* reg : {&tmap_registry, &bmap_registry, &haichi_registry})
        EXPECT_EQ(registered(reg, false), fmap) << reg->name;
    // The battle, battle-test and sub-menu images carry the window toolkit besides.
    for (const FuncRegistry* reg : {&sento_registry, &stest_registry, &sub_registry}) {
        const std::set<std::string> own = registered(reg, false);
        for (const std::string& name : fmap) EXPECT_TRUE(own.count(name)) << reg->name << " " << name;
    }
    for (const FuncRegistry* reg : {&haichi_registry, &sento_registry, &stest_registry, &sub_registry}) {
        EXPECT_TRUE(registered(reg, true).empty()) << reg->name;
        for (const FuncRecord* r = reg->head; r; r = r->next)
            EXPECT_FALSE(fmap.count(r->e.name)) << reg->name << " " << r->e.name;
    }
}

}  // namespace
