// The map screens' rows: no map image knows their offsets, so none of
// their bodies enters an image's table; every function of the areas has a
// registered body in each image, and the test fixture enters each of them
// inside the field-map image, apart from every other function there.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "game/fmap/map_screens/map_screen_rows.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

namespace {

std::vector<Off> screen_rows(const MapScreenLayout& L) {
    const MapScreenRows& rows = L;
    auto a = std::bit_cast<std::array<Off, sizeof(MapScreenRows) / sizeof(Off)>>(rows);
    return std::vector<Off>(a.begin(), a.end());
}

// The names of the registered function and label rows of a registry.
std::set<std::string> registered(const FuncRegistry* reg) {
    std::set<std::string> out;
    for (const Off* o : dll_registry_rows(reg)) out.insert(o->name);
    return out;
}

TEST(MapScreenLayout, NoImageKnowsAnyRowAndNoBodyEntersATable) {
    for (const MapScreenLayout* L : {(const MapScreenLayout*)&fmap_map_screen, (const MapScreenLayout*)&tmap_map_screen, &bmap_map_screen})
        for (const Off& o : screen_rows(*L)) EXPECT_FALSE(o.known()) << L->module << " " << o.name;
    std::set<std::string> names;
    for (const Off& o : screen_rows(fmap_map_screen)) names.insert(o.name);
    for (const FuncRegistry* reg : {&fmap_registry, &tmap_registry, &bmap_registry})
        for (const FuncRecord* r = reg->head; r; r = r->next) EXPECT_FALSE(names.count(r->e.name)) << r->e.name;
    EXPECT_TRUE(dll_layout_refusals().empty()) << dll_layout_refusals().front();
}

TEST(MapScreenLayout, EveryFunctionHasABodyInEachImage) {
    // A row a body registers is a function or a jump table's case label.
    const std::set<std::string> fmap = registered(&fmap_registry), tmap = registered(&tmap_registry),
                                bmap = registered(&bmap_registry);
    int functions = 0;
    for (const Off& o : screen_rows(fmap_map_screen)) {
        if (!fmap.count(o.name)) continue;
        functions += std::strstr(o.name, " case ") == nullptr;  // a jump table's case label
        EXPECT_TRUE(tmap.count(o.name)) << o.name;
        EXPECT_TRUE(bmap.count(o.name)) << o.name;
    }
    for (const char* name : {"GM_GetMergeFileAdr", "GM_BigDGMapTask", "ENCRADAR_DispTask", "GLB_CheckItemAdd",
                             "CPT_EffectModelAnimeCallback", "CPT_ShindoRandom", "CPT_DrawMonitorPanel"})
        EXPECT_TRUE(fmap.count(name)) << name;
    EXPECT_EQ(functions, 86);
}

// On the image as it is, the field engine's call to the area's map scene
// stops naming the row the image lacks.
using MapScreenLayoutDeathTest = FieldFixture;
TEST_F(MapScreenLayoutDeathTest, ACallIntoTheImageNamesTheMissingRow) {
    EXPECT_DEATH(fmap_map_screen.at(c, fmap_map_screen.GM_SetFGMap), "the fmap layout lacks the offset of GM_SetFGMap");
}

class MapScreenFixtureLayout : public MapScreenFixture {};

TEST_F(MapScreenFixtureLayout, TheFixtureEntersEveryBodyInsideTheImageApartFromTheOthers) {
    std::map<u32, std::string> at_addr;
    for (const FuncTabEntry& e : dll_registry_entries(&fmap_registry)) {
        auto [it, fresh] = at_addr.emplace(e.addr, e.name);
        EXPECT_TRUE(fresh) << e.name << " and " << it->second << " share " << std::hex << e.addr;
    }
    const std::set<std::string> code = registered(&fmap_registry);
    for (const Off& o : screen_rows(S)) {
        ASSERT_TRUE(o.known()) << o.name;
        if (!code.count(o.name)) {
            EXPECT_GE(o.off, IMAGE_SIZE) << o.name << " is data inside the image";
            continue;
        }
        EXPECT_LT(o.off, IMAGE_SIZE) << o.name;
        auto it = at_addr.find(o.off);
        ASSERT_NE(it, at_addr.end()) << o.name;
        EXPECT_EQ(it->second, o.name);
    }
}

}  // namespace
