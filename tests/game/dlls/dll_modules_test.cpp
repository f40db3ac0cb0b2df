// The offsets tables of the overlay images and the layouts built from them:
// every registered body passes the check, and while no offset is known no
// body enters a module's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/fmap_offsets.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/dll_modules.h"

// A table that names some rows leaves every other row unknown, never at 0.
constexpr MsfTextRows probe{.get_context = {"MSF_MsgGetContext", 0x100}};
static_assert(probe.get_context.off == 0x100 && !probe.find_text.known() && !probe.windows.known());
static_assert(std::string_view(probe.find_text.name) == "MSF_MsgFindText");
constexpr FmapOffsets fmap_probe = [] {
    FmapOffsets t;
    static_cast<MeffectRows&>(t).effect_start.off = 0x2000;
    return t;
}();
static_assert(!static_cast<const MsfTaskRows&>(fmap_probe).msg_start.known() && !fmap_probe.kind_table.known());

// The runtime knows the game's images only through its module list: each
// of the eleven is on it once, or its table is never built and its image
// never recognised (or built and matched twice).
TEST(DllModules, EachImageIsOnTheRuntimesModuleListOnce) {
    for (DllModule& m : dll_modules) {
        int seen = 0;
        for (const DllModuleLink* x = rt_dll_module_list; x; x = x->next) seen += x->module == &m;
        EXPECT_EQ(seen, 1) << m.name;
    }
}

TEST(DllModules, EveryImagesLayoutsPassTheCheck) {
    for (const std::string& m : dll_layout_refusals()) ADD_FAILURE() << m;
}

namespace {
// The function records of a module's table, by address.
std::vector<FuncTabEntry> functions(const FuncRegistry& reg) {
    std::vector<FuncTabEntry> fns;
    for (const FuncRecord* r = reg.head; r; r = r->next)
        if (r->e.size) fns.push_back(r->e);
    std::sort(fns.begin(), fns.end(), [](const FuncTabEntry& a, const FuncTabEntry& b) { return a.addr < b.addr; });
    return fns;
}
// No two functions overlap and the last ends inside the image.
void lie_apart(const DllModule& m) {
    std::vector<FuncTabEntry> fns = functions(*m.registry);
    ASSERT_FALSE(fns.empty()) << m.name;
    for (size_t i = 1; i < fns.size(); i++)
        EXPECT_LE(fns[i - 1].addr + fns[i - 1].size, fns[i].addr) << fns[i - 1].name << " runs into " << fns[i].name;
    EXPECT_LE(fns.back().addr + fns.back().size, m.image_size) << m.name << ": " << fns.back().name;
}
const DllModule& module(const char* name) {
    for (const DllModule& m : dll_modules)
        if (std::string(m.name) == name) return m;
    throw std::runtime_error(name);
}
}  // namespace

TEST(DllModules, OnlyKnownFunctionsEnterATableAndTheMapImagesFunctionsLieApart) {
    // Function offsets are known in the three map images and, of the
    // battle unit data, calculation, enemy AI, stage and presentation
    // control, in the battle image (with the AI's, the camera's, the effect
    // programs' and the turn analysis's labels), and of the battle main
    // flow the two queries whose offsets the calculation gives.
    // The title, sound test, staff roll and ending images know the offsets
    // of the global data's set-up, the sound test, the roll and the ending,
    // the sub-menu image those of its equipment, status and list windows
    // (with the yes-no box) and of the set-up window task's labels.
    const std::set<std::string> known_images = {"fmap", "tmap", "bmap", "sento", "title",
                                                "sound", "staff", "emov", "sub"};
    for (const DllModule& m : dll_modules)
        if (!known_images.count(m.name)) EXPECT_EQ(m.registry->count, 0) << m.name;
    for (const char* m : {"title", "sound", "staff", "emov", "sub"}) lie_apart(module(m));
    EXPECT_EQ(functions(sub_registry).size(), 130u);
    EXPECT_EQ(sub_registry.count, 130 + 9);
    // The title image: the global data's set-up and the hero-name start,
    // and the title task, the name-entry task, the load task and the
    // map-target forwarder.
    EXPECT_EQ(functions(title_registry).size(), 27u + 4u);
    EXPECT_EQ(functions(sound_registry).size(), 16u);
    EXPECT_EQ(functions(staff_registry).size(), 19u);
    EXPECT_EQ(functions(emov_registry).size(), 3u);
    EXPECT_EQ(functions(sento_registry).size(), 112u + 138u + 2u);
    EXPECT_EQ(sento_registry.count, 112 + 78 + 138 + 33 + 2);
    lie_apart(module("sento"));
    std::set<u32> known;
    for (const Off& o : dll_layout_rows(fmap_npc))
        if (o.known()) known.insert(o.off);
    for (const Off& o : dll_layout_rows(fmap_map_state))
        if (o.known()) known.insert(o.off);
    for (const FuncRecord* r = fmap_registry.head; r; r = r->next)
        EXPECT_TRUE(known.count(r->e.addr)) << r->e.name << " is not a known row of the field-map image";
    for (const char* m : {"fmap", "tmap", "bmap"}) lie_apart(module(m));
}

TEST(DllModules, TheMapMenuCopiesAndTheTownsMenuWindowLieAtTheirImagesDeltas) {
    // The map-common code: every function of the field-map image's copy at
    // the same place in the other two, less 0xE4D8 and plus 0x7988; the town
    // image adds its own code and entries, the third map image the town's
    // menu window 0x28E88 below the town image's.
    std::vector<FuncTabEntry> f = functions(fmap_registry), t = functions(tmap_registry), b = functions(bmap_registry);
    auto find = [](const std::vector<FuncTabEntry>& v, const char* name) -> const FuncTabEntry* {
        for (const FuncTabEntry& e : v)
            if (std::string(e.name) == name) return &e;
        return nullptr;
    };
    int common = 0;
    for (const FuncTabEntry& e : f) {
        if (std::string(e.name).rfind("MNMF_", 0) != 0) continue;
        common++;
        const FuncTabEntry* te = find(t, e.name);
        const FuncTabEntry* be = find(b, e.name);
        ASSERT_TRUE(te && be) << e.name;
        EXPECT_EQ(te->addr, e.addr - 0xE4D8) << e.name;
        EXPECT_EQ(be->addr, e.addr + 0x7988) << e.name;
        EXPECT_EQ(te->size, e.size) << e.name;
        EXPECT_EQ(be->size, e.size) << e.name;
    }
    EXPECT_EQ(common, 94);
    EXPECT_EQ(t.size(), 191u);
    EXPECT_EQ(b.size(), 106u);
    for (const FuncTabEntry& e : t) {
        if (std::string(e.name).rfind("GMENU_", 0) != 0) continue;
        const FuncTabEntry* be = find(b, e.name);
        ASSERT_TRUE(be) << e.name;
        EXPECT_EQ(be->addr, e.addr - 0x28E88) << e.name;
    }
    const FuncTabEntry* boot = find(t, "TMMF_TMapMainBoot");
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->addr, 0x04F528u);
    EXPECT_EQ(boot->size, 40u);
}
