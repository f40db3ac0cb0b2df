// The settings menu without a window: event routing, the action queue, the
// width rule, the cheat search and building every frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <imgui.h>
#include <imgui_internal.h>

#include "runtime/host/cheats.h"
#include "runtime/host/menu.h"
#include "support/tools/tools.h"

namespace {

int capture_kind = 0;   // what the fake capture reports
int capture_taken = 0;  // events it took
int capture_cancels = 0;
int fake_capturing(int) { return capture_kind; }
int fake_event(const SDL_Event*) {
    capture_taken++;
    return 1;
}
void fake_cancel() {
    capture_kind = 0;
    capture_cancels++;
}

SDL_Event key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_EVENT_KEY_DOWN;
    e.key.scancode = code;
    e.key.repeat = repeat;
    return e;
}
SDL_Event of_type(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QORVEL_DATA", dir.path.c_str(), 1);
        ASSERT_EQ(menu_init_headless(), 0);
        ImGui::GetIO().DisplaySize = ImVec2(1280, 720);
        menu_set_capture_seam(fake_capturing, fake_event, fake_cancel);
        capture_kind = capture_taken = capture_cancels = 0;
    }
    void TearDown() override {
        menu_set_capture_seam(nullptr, nullptr, nullptr);
        menu_shutdown();
        unsetenv("QORVEL_DATA");
    }
    int send(SDL_Event e) { return menu_event(&e); }
    TempDir dir;
};

TEST_F(Menu, EventsWithoutTheMenuStarted) {
    menu_shutdown();
    EXPECT_EQ(send(key(SDL_SCANCODE_F1)), 0);
    EXPECT_EQ(menu_open(), 0);
}

TEST_F(Menu, F1EscapeAndTheQuitConfirmation) {
    // Closed: only F1 is taken; a repeated F1 does not toggle.
    EXPECT_EQ(send(key(SDL_SCANCODE_A)), 0);
    EXPECT_EQ(send(key(SDL_SCANCODE_ESCAPE)), 0);
    EXPECT_EQ(send(key(SDL_SCANCODE_F1, true)), 0);
    EXPECT_EQ(menu_open(), 0);
    EXPECT_EQ(send(key(SDL_SCANCODE_F1)), 1);
    EXPECT_EQ(menu_open(), 1);
    EXPECT_EQ(send(key(SDL_SCANCODE_F1, true)), 1);
    EXPECT_EQ(menu_open(), 1);

    // Escape leaves the confirmation first, then closes.
    menu_ask_exit();
    EXPECT_EQ(send(key(SDL_SCANCODE_ESCAPE)), 1);
    EXPECT_EQ(menu_asking_exit(), 0);
    EXPECT_EQ(menu_open(), 1);
    EXPECT_EQ(send(key(SDL_SCANCODE_ESCAPE)), 1);
    EXPECT_EQ(menu_open(), 0);

    // Opening again never shows the confirmation.
    EXPECT_EQ(menu_toggle(), 1);
    menu_ask_exit();
    EXPECT_EQ(send(key(SDL_SCANCODE_F1)), 1);
    EXPECT_EQ(send(key(SDL_SCANCODE_F1)), 1);
    EXPECT_EQ(menu_open(), 1);
    EXPECT_EQ(menu_asking_exit(), 0);
}

TEST_F(Menu, CaptureAndPassThrough) {
    send(key(SDL_SCANCODE_F1));
    // Open: ordinary events are taken; the host still sees these.
    EXPECT_EQ(send(key(SDL_SCANCODE_A)), 1);
    for (Uint32 t : {SDL_EVENT_QUIT, SDL_EVENT_WINDOW_RESIZED, SDL_EVENT_GAMEPAD_ADDED, SDL_EVENT_GAMEPAD_REMOVED})
        EXPECT_EQ(send(of_type(t)), 0) << t;

    // A capture takes events before Escape is seen.
    capture_kind = 1;
    EXPECT_EQ(send(key(SDL_SCANCODE_ESCAPE)), 1);
    EXPECT_EQ(capture_taken, 1);
    EXPECT_EQ(menu_open(), 1);
    // F1 during a capture closes the menu and cancels the capture.
    EXPECT_EQ(send(key(SDL_SCANCODE_F1)), 1);
    EXPECT_EQ(menu_open(), 0);
    EXPECT_EQ(capture_kind, 0);
    EXPECT_EQ(capture_taken, 1);
    EXPECT_GE(capture_cancels, 1);
}

int ran = 0;
void count_action() { ran++; }

TEST_F(Menu, SeventeenthActionIsDropped) {
    ran = 0;
    for (int i = 0; i < 16; i++) EXPECT_EQ(menu_queue(count_action), 1);
    EXPECT_EQ(menu_queue(count_action), 0);
    EXPECT_EQ(ran, 0);
    menu_run_pending();
    EXPECT_EQ(ran, 16);
    menu_run_pending();
    EXPECT_EQ(ran, 16);
    EXPECT_EQ(menu_queue(count_action), 1);
}

TEST(MenuWidth, Rule) {
    struct Case {
        float w, h, want;
    } cases[] = {
        {4000, 1440, 3360},   // scale 2: min(3600, 2 x 1680)
        {1280, 720, 537.6f},  // scale 1, 0.42 of the width
        {800, 600, 460},      // at least 460
        {400, 300, 360},      // but never over 0.9 of the width
        {1920, 2160, 1728},   // scale 3: the 0.9 cap
    };
    for (const Case& k : cases) EXPECT_FLOAT_EQ(menu_width(k.w, k.h), k.want) << k.w << "x" << k.h;
}

TEST(MenuScale, Preview) {
    struct Case {
        int mode, now;
        const char* want;
    } cases[] = {
        {7, 3, "7x (about 6K)"},
        {2, 5, "2x (about 900p)"},
        {0, 3, "Auto (now 3x, about 1440p)"},
        {0, 1, "Auto (now 2x, about 900p)"},  // the factor in use is clamped to 2..8
        {0, 12, "Auto (now 8x, about 7K)"},
    };
    for (const Case& k : cases) {
        char buf[96];
        menu_scale_preview(k.mode, k.now, buf, sizeof buf);
        EXPECT_STREQ(buf, k.want);
    }
}

TEST_F(Menu, CheatSearchShowsWholeGroupsByName) {
    cheats_reload("Party\nMax EXP\n20100000 00000001\nGold\n20100004 00000001\n"
                  "Items Codes\nPotions\n20100008 00000001\n"
                  "Party\nLate\n2010000C 00000001\n");
    cheats_set(1, 1);
    auto all = menu_cheat_sections("");
    ASSERT_EQ(all.size(), 3u);  // Party, Items, Party again: consecutive runs
    EXPECT_EQ(all[0].group, "Party");
    EXPECT_EQ(all[0].shown.size(), 2u);
    EXPECT_EQ(all[0].on, 1);
    EXPECT_EQ(all[1].group, "Items");
    EXPECT_EQ(all[2].shown, std::vector<int>{3});

    auto by_group = menu_cheat_sections("items");
    ASSERT_EQ(by_group.size(), 1u);
    EXPECT_EQ(by_group[0].shown, std::vector<int>{2});
    auto by_name = menu_cheat_sections("gold");
    ASSERT_EQ(by_name.size(), 1u);
    EXPECT_EQ(by_name[0].shown, std::vector<int>{1});
    EXPECT_EQ(by_name[0].on, 1);  // the count covers the whole section
    EXPECT_TRUE(menu_cheat_sections("nothing like it").empty());
    cheats_set(1, 0);
    cheats_reload("");
}

TEST_F(Menu, FramesBuildInBothStates) {
    // Names from the player's file are text, never formats or ID markers.
    cheats_reload("Party\nMax EXP\n20100000 00000001\nA##B %s Codes\n%s%n%d\n20100004 00000001\n");
    cheats_set(1, 1);
    send(key(SDL_SCANCODE_F1));
    for (int tab = 0; tab < 5; tab++) {
        menu_select_tab(tab);
        for (int i = 0; i < 2; i++) menu_draw(nullptr, nullptr);
    }
    cheats_set(1, 0);
    ImGuiWindow* win = ImGui::FindWindowByName("Qorvel: settings");
    ASSERT_NE(win, nullptr);
    EXPECT_FLOAT_EQ(win->Size.x, 537.0f);  // ImGui keeps whole pixels
    EXPECT_NEAR(win->Pos.x + win->Size.x * 0.5f, 640.0f, 1.0f);
    menu_ask_exit();
    for (int i = 0; i < 2; i++) menu_draw(nullptr, nullptr);
    EXPECT_EQ(menu_asking_exit(), 1);
    cheats_reload("");
}

}  // namespace
