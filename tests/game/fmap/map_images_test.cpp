// The seven images that carry the map modules: each registers the same
// bodies, none is refused, and the placement, battle, battle-test and
// sub-menu images know none of their rows yet, so none of those bodies
// enters their tables (the battle image knows only rows of its battle code).
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <set>
#include <string>

#include "game/fmap/events/event_layout.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/tmap/town/town_layout.h"
#include "game/haichi/editor/haichi_rows.h"
#include "runtime/ee/dll.h"

namespace {

// The registered rows of an image, but for the three map images' own Boot
// and Query entries.
std::set<std::string> registered(const FuncRegistry* reg, bool known_only) {
    std::set<std::string> out;
    for (const Off* o : dll_registry_rows(reg)) {
        std::string n = o->name;
        if (n.rfind("FMMF_", 0) == 0 || n.rfind("TMMF_", 0) == 0 || n.rfind("BMMF_", 0) == 0) continue;
        if (!known_only || o->known()) out.insert(n);
    }
    return out;
}

// The town's own code (its rules, windows and part steps, and the menu
// window the third map image carries too), which the field-map image lacks.
bool town_code(const std::string& n) {
    static const std::set<std::string> rows = [] {
        std::set<std::string> out;
        const auto a =
            std::bit_cast<std::array<Off, sizeof(TownRows) / sizeof(Off)>>(static_cast<const TownRows&>(tmap_town));
        for (const Off& o : a) out.insert(o.name);
        return out;
    }();
    return rows.count(n) != 0;
}

// The code of the map main state machine, the map menu's entries and the
// save and load code, which only the three map images carry whole.
bool map_state_or_save(const std::string& n) {
    for (const char* p : {"CMMF_", "SL_", "CE_", "BIT_", "MCW_", "MNMF_", "SMENU_", "SUBGAME", "SNTEND_", "MapNaibu_",
                          "MMSF_", "CharaHaichiCheck"})
        if (n.rfind(p, 0) == 0) return true;
    return false;
}

TEST(MapImages, EveryImageRegistersTheSameBodiesAndTheNewOnesKnowNoRow) {
    EXPECT_TRUE(dll_layout_refusals().empty()) << dll_layout_refusals().front();
    const std::set<std::string> fmap = registered(&fmap_registry, false);
    for (const char* name : {"MSF_MsgCreate", "MEFFECT_EffectStart", "ESEF_ScreenEffectStart", "FMAP_TaskOpen",
                             "FMAP_NpcStepAll", "GM_GetMergeFileAdr", "EVENT_funcM", "EVENT_funcM+0x2efc"})
        EXPECT_TRUE(fmap.count(name)) << name;
    // The town and third map images carry the save data's packing besides,
    // which the field-map image reaches in another module.
    for (const FuncRegistry* reg : {&tmap_registry, &bmap_registry}) {
        std::set<std::string> own = registered(reg, false);
        EXPECT_TRUE(own.count("CE_CmpData")) << reg->name;
        std::erase_if(own, [](const std::string& n) { return n.rfind("CE_", 0) == 0 || town_code(n); });
        EXPECT_EQ(own, fmap) << reg->name;
    }
    // The placement image carries the map modules but not the map main state
    // machine, the map menu or the save code; the battle, battle-test and
    // sub-menu images carry the window toolkit besides (and the battle image
    // some of the state machine's picture loaders).
    std::set<std::string> modules;
    for (const std::string& n : fmap)
        if (!map_state_or_save(n)) modules.insert(n);
    // The placement image's own editor functions aside.
    std::set<std::string> haichi = registered(&haichi_registry, false);
    auto erase_rows = [&haichi](const auto& set) {
        const Off* rows = reinterpret_cast<const Off*>(&set);
        for (size_t i = 0; i < sizeof set / sizeof(Off); i++) haichi.erase(rows[i].name);
    };
    erase_rows(HaichiFuncRows{});
    erase_rows(HaichiTaskEntriesRows{});
    erase_rows(HaichiPanelFuncRows{});
    erase_rows(HaichiTableRows{});
    erase_rows(HaichiToolkitRows{});
    erase_rows(HaichiBodiesRows{});
    erase_rows(HaichiTextFilesRows{});
    erase_rows(HaichiMarkersRows{});
    erase_rows(HaichiCardRows{});
    erase_rows(HaichiSaveChoiceRows{});
    EXPECT_EQ(haichi, modules);
    for (const FuncRegistry* reg : {&sento_registry, &stest_registry, &sub_registry}) {
        const std::set<std::string> own = registered(reg, false);
        for (const std::string& name : modules) EXPECT_TRUE(own.count(name)) << reg->name << " " << name;
    }
    // None of the map modules' rows is known there (the battle image knows
    // some of its battle code's own, the sub-menu image its equipment,
    // status and list windows').
    for (const FuncRegistry* reg : {&haichi_registry, &sento_registry, &stest_registry, &sub_registry}) {
        for (const std::string& n : registered(reg, true)) EXPECT_FALSE(fmap.count(n)) << reg->name << " " << n;
        if (reg != &sento_registry && reg != &sub_registry) EXPECT_TRUE(registered(reg, true).empty()) << reg->name;
        for (const FuncRecord* r = reg->head; r; r = r->next)
            EXPECT_FALSE(fmap.count(r->e.name)) << reg->name << " " << r->e.name;
    }
}

}  // namespace
