// The four end-of-game and title images' tables: every body built for them
// sits at its offset with its size, and the fixtures load them.
#include "game/common/choice_window/choice_window.h"
#include "game/sub/menu/menu_layout.h"
#include "support/game/emov/emov_fixture.h"
#include "support/game/sound/sound_image_fixture.h"
#include "support/game/staff/staff_fixture.h"
#include "support/game/title/title_fixture.h"

#include <map>

namespace {

struct Image {
    const char* name;
    const FuncRegistry* reg;
    std::vector<FuncTabEntry> (*entries)();
};

std::map<u32, u32> by_addr(const std::vector<FuncTabEntry>& t) {
    std::map<u32, u32> m;
    for (const FuncTabEntry& e : t) m[e.addr] = e.size;
    return m;
}

}  // namespace

struct TitleImageTables : TitleFixture, SoundImageFixture, StaffFixture, EmovFixture {
    void TestBody() override {}
    static std::vector<FuncTabEntry> title() { return TitleFixture::entries(); }
    static std::vector<FuncTabEntry> sound() { return SoundImageFixture::entries(); }
    static std::vector<FuncTabEntry> staff() { return StaffFixture::entries(); }
    static std::vector<FuncTabEntry> emov() { return EmovFixture::entries(); }
};

TEST(TitleImages, EveryBodyIsLiveAtItsOffset) {
    for (std::string refusal : dll_layout_refusals()) ADD_FAILURE() << refusal;
    const Image images[] = {{"title", &title_registry, TitleImageTables::title},
                            {"sound", &sound_registry, TitleImageTables::sound},
                            {"staff", &staff_registry, TitleImageTables::staff},
                            {"emov", &emov_registry, TitleImageTables::emov}};
    for (const Image& im : images) {
        // The fixture's entries carry the real offsets of the functions (their
        // rows are known), so the live table must hold each of them.
        std::map<u32, u32> live = by_addr(dll_registry_entries(im.reg));
        std::vector<FuncTabEntry> built = im.entries();
        ASSERT_FALSE(built.empty()) << im.name;
        for (const FuncTabEntry& e : built) {
            // A body whose row the image does not know sits at a fixture
            // offset past the image and stays out of the live table.
            if (e.addr >= overlay_fixture::FUNCS - overlay_fixture::BASE) continue;
            auto it = live.find(e.addr);
            ASSERT_NE(it, live.end()) << im.name << " lacks the function at " << std::hex << e.addr;
            EXPECT_EQ(it->second, e.size) << im.name << " at " << std::hex << e.addr;
        }
    }
}

class TitleFixtureLoads : public TitleFixture {};
TEST_F(TitleFixtureLoads, FunctionsAtTheirOffsets) {
    EXPECT_EQ(at(L.GLB_InitGlbData), overlay_fixture::BASE + 0x003090);
    EXPECT_EQ(at(L.TITLE_TitleTask), overlay_fixture::BASE + 0x014970);
    // A function of the image's other code without a body here is a logging fake.
    call(c, 0, at(L.INFOW_Open), 0u, 0u);
    EXPECT_EQ(called(), std::vector<std::string>{"INFOW_Open"});
}

// A row of these images whose offset is not known stops the body that reads
// it, naming the layout and the row.
TEST(TitleImagesDeathTest, AnUnknownRowNamesItsLayout) {
    EeCtx ctx{};
    EXPECT_DEATH(title_layout.at(&ctx, title_layout.GlbLoadTaskHandle),
                 "the title layout lacks the offset of initial-data load task handle");
    EXPECT_DEATH(sound_layout.at(&ctx, sound_layout.SndTestHandle), "the sound layout lacks the offset of sound test task pointer");
    EXPECT_DEATH(staff_layout.at(&ctx, staff_layout.StaffrollHandle), "the staff layout lacks the offset of staff roll task handle");
    EXPECT_DEATH(emov_layout.at(&ctx, emov_layout.EndMovieHandle), "the emov layout lacks the offset of end movie task record");
    EXPECT_DEATH(sub_menu.at(&ctx, sub_menu.SobiSetUpWinHandle),
                 "the sub layout lacks the offset of equipment set-up window task pointer");
    // The title image's copy of the yes-no box knows no offset of its own.
    EXPECT_DEATH(title_choice.at(&ctx, title_choice.YESNOMESW_Open), "the title layout lacks the offset of YESNOMESW_Open");
}
