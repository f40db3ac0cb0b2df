// Bindings: the controls file, the swap of a taken key or button, the
// capture machine on hand-built events, button labels, and SDL's virtual
// gamepads driving the pad state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/host/controls.h"
#include "runtime/host/display.h"
#include "runtime/iop/pad.h"
#include "support/tools/tools.h"

namespace {

// These are indexes into controls_binds, one for each record of the controls file. The table has
// sixteen records, 0 to 15. The ones without a constant here are used as bare numbers below, such
// as 7 for triangle, 8 for l1 and 12 for l3.
enum { UP = 0, CROSS = 4, CIRCLE = 5, SQUARE = 6, L2 = 10, R2 = 11, START = 14, SELECT = 15 };

// Time as the bindings code sees it. It moves just when a test adds to it, so the capture time
// limit can be checked to the millisecond without waiting.
u64 now_ms = 0;
u64 test_clock() { return now_ms; }

class Controls : public ::testing::Test {
protected:
    // The data directory is set before any binding is looked up, and controls_forget drops what an
    // earlier test loaded, so each test starts from the defaults or from the file it writes
    // itself.
    void SetUp() override {
        setenv("QORVEL_DATA", dir.path.c_str(), 1);
        controls_forget();
        controls_clock = test_clock;
        now_ms = 1000;
        path = dir / "controls";
    }
    void TearDown() override {
        controls_forget();
        unsetenv("QORVEL_DATA");
    }
    // Returns the line of one record without its line end, or "" if the record is absent. The tab
    // in the key keeps a name from matching as the start of a longer one, and the newline in front
    // keeps it from matching inside a line.
    std::string line_of(const char* name) {
        std::string text = read_file(path), key = std::string(name) + "\t";
        size_t at = text.find("\n" + key);
        // The first line has no newline before it, so it is tested at position 0. For the others
        // find gives the index of the newline, and at++ steps past it to the name.
        if (text.rfind(key, 0) == 0) at = 0;
        else if (at != std::string::npos) at++;
        if (at == std::string::npos) return "";
        // Without a final newline find gives npos, and substr then cuts the huge count down to the
        // rest of the text.
        return text.substr(at, text.find('\n', at) - at);
    }
    TempDir dir;
    std::string path;
};

// Builds the event by hand. It goes straight to controls_event and not through SDL's queue, so
// these tests need no window or keyboard.
SDL_Event key_down(SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_EVENT_KEY_DOWN;
    e.key.scancode = sc;
    e.key.repeat = repeat;
    return e;
}

TEST_F(Controls, DefaultsAndATakenKeyTradesPlaces) {
    EXPECT_STREQ(controls_key_name(CROSS), "Z");
    EXPECT_STREQ(controls_key_name(12), "-");  // L3 has no key
    // 16 is one past the last record: the key name falls back to "-" and the label to an empty
    // string, and neither reads beyond the table.
    EXPECT_STREQ(controls_key_name(16), "-");
    EXPECT_STREQ(controls_label(16), "");
    EXPECT_STREQ(controls_pad_name(L2), "LT / L2");
    // Z belongs to cross by default and X to circle. Giving Z to circle hands circle's old X to
    // cross, so no key ends up on two records.
    bind_key(CIRCLE, SDL_SCANCODE_Z);
    EXPECT_EQ(controls_binds[CIRCLE].key, SDL_SCANCODE_Z);
    EXPECT_EQ(controls_binds[CROSS].key, SDL_SCANCODE_X);
    // All sixteen lines are written at every change.
    std::string text = read_file(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
    // A line is the record name, SDL's name for the key and SDL's name for the button, with tabs
    // between. The button is still "b", as a key swap leaves the buttons alone.
    EXPECT_EQ(line_of("circle"), "circle\tZ\tb");
    EXPECT_EQ(line_of("cross"), "cross\tX\ta");
    EXPECT_EQ(line_of("l2"), "l2\tE\tlefttrigger");
    // A missing key is written as "none" in the file, though controls_key_name shows it as "-".
    EXPECT_EQ(line_of("l3"), "l3\tnone\tleftstick");

    bind_pad(CROSS, PAD_RTRIGGER);  // r2 had it: it takes cross's old button
    EXPECT_EQ(controls_binds[R2].button, SDL_GAMEPAD_BUTTON_SOUTH);
    EXPECT_EQ(line_of("cross"), "cross\tX\trighttrigger");
    // -1 takes the button away. Nothing is traded here, and the key of the record stays.
    bind_pad(UP, -1);
    EXPECT_EQ(line_of("up"), "up\tUp\tnone");
    EXPECT_EQ(controls_binds[UP].button, -1);

    // Loaded again, the file gives the same bindings.
    controls_forget();
    // The bindings are read again at this lookup, so it has to come before the direct reads of
    // controls_binds below.
    EXPECT_STREQ(controls_key_name(CIRCLE), "Z");
    EXPECT_EQ(controls_binds[CROSS].key, SDL_SCANCODE_X);
    EXPECT_EQ(controls_binds[CROSS].button, PAD_RTRIGGER);
    EXPECT_EQ(controls_binds[R2].button, SDL_GAMEPAD_BUTTON_SOUTH);
    EXPECT_EQ(controls_binds[UP].button, -1);

    // A reset restores the defaults in memory and also rewrites the file, so the change outlives
    // the next load.
    controls_reset();
    EXPECT_EQ(controls_binds[CROSS].key, SDL_SCANCODE_Z);
    EXPECT_EQ(line_of("cross"), "cross\tZ\ta");
}

TEST_F(Controls, TheFileIsReadTolerantly) {
    std::string text = "cross\tK\tx\r\n"          // CR LF
                       "circle\tnone\tnone\n"
                       "square\tNoSuchKey\tnosuch\n"  // unknown names: no key, no button
                       "bogus\tA\ta\n"               // no such record
                       "triangle\tJ\n"               // one tab
                       + std::string(300, 'x') + "\nstart\tM\ty\n"  // an overlong line is dropped whole
                       + "l1\t" + std::string(400, 'y') + "\n"     // ...and so is this one
                       + "select\tN\tback";          // no final newline
    write_file(path, text);
    // The file was written after SetUp had dropped the bindings, so this first lookup is what
    // loads it. The direct reads of controls_binds that follow depend on it.
    EXPECT_STREQ(controls_key_name(CROSS), "K");
    EXPECT_EQ(controls_binds[CROSS].button, SDL_GAMEPAD_BUTTON_WEST);  // SDL's "x"
    EXPECT_EQ(controls_binds[CIRCLE].key, 0);
    EXPECT_EQ(controls_binds[CIRCLE].button, -1);
    // A well-formed line with unknown names clears the binding, while a line with too few tabs,
    // like triangle's, is ignored and leaves the default, even though its key name J is a real
    // one.
    EXPECT_EQ(controls_binds[SQUARE].key, 0);
    EXPECT_EQ(controls_binds[SQUARE].button, -1);
    EXPECT_EQ(controls_binds[7].key, SDL_SCANCODE_S);  // triangle keeps its default
    // Start comes right after the overlong line, so this shows that reading picks up again at the
    // next line end.
    EXPECT_EQ(controls_binds[START].key, SDL_SCANCODE_M);
    EXPECT_EQ(controls_binds[8].key, SDL_SCANCODE_Q);  // l1 keeps its default
    EXPECT_EQ(controls_binds[SELECT].key, SDL_SCANCODE_N);
}

TEST_F(Controls, KeyCaptureKeepsHostKeysAndEndsOnEscapeDeleteOrAKey) {
    controls_capture(CROSS, CAPTURE_KEY);
    EXPECT_EQ(controls_capturing(CROSS), CAPTURE_KEY);
    // Index -1 asks whether any record is being captured. The result is the kind of capture, or 0
    // for none.
    EXPECT_EQ(controls_capturing(-1), CAPTURE_KEY);
    EXPECT_EQ(controls_capturing(CIRCLE), 0);
    // These keys are swallowed, shown by the result 1, but they neither bind nor end the capture.
    for (SDL_Scancode sc : {SDL_SCANCODE_F5, SDL_SCANCODE_F1, SDL_SCANCODE_F12, SDL_SCANCODE_TAB}) {
        SDL_Event e = key_down(sc);
        EXPECT_EQ(controls_event(&e), 1);
    }
    // A repeat and a release are swallowed as well without binding, so a key that is already held
    // when the capture starts cannot bind itself by repeating.
    SDL_Event rep = key_down(SDL_SCANCODE_K, true), up{};
    up.type = SDL_EVENT_KEY_UP;
    EXPECT_EQ(controls_event(&rep), 1);
    EXPECT_EQ(controls_event(&up), 1);
    SDL_Event motion{};
    motion.type = SDL_EVENT_MOUSE_MOTION;
    EXPECT_EQ(controls_event(&motion), 0);  // not the capture's
    EXPECT_EQ(controls_capturing(CROSS), CAPTURE_KEY);
    EXPECT_EQ(controls_binds[CROSS].key, SDL_SCANCODE_Z);

    // Escape ends the capture and leaves the old key in place, so Escape itself cannot be bound
    // this way.
    SDL_Event esc = key_down(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(controls_event(&esc), 1);
    EXPECT_EQ(controls_capturing(-1), 0);
    EXPECT_EQ(controls_binds[CROSS].key, SDL_SCANCODE_Z);
    EXPECT_EQ(controls_event(&esc), 0);  // no capture: events pass

    controls_capture(CROSS, CAPTURE_KEY);
    // Delete ends the capture too, but clears the binding: the key becomes 0, and the button of
    // the same record is untouched.
    SDL_Event del = key_down(SDL_SCANCODE_DELETE);
    EXPECT_EQ(controls_event(&del), 1);
    EXPECT_EQ(controls_binds[CROSS].key, 0);
    EXPECT_EQ(controls_binds[CROSS].button, SDL_GAMEPAD_BUTTON_SOUTH);

    controls_capture(CROSS, CAPTURE_KEY);
    SDL_Event k = key_down(SDL_SCANCODE_X);  // circle's key: circle gets cross's old one (none)
    EXPECT_EQ(controls_event(&k), 1);
    EXPECT_EQ(controls_binds[CROSS].key, SDL_SCANCODE_X);
    EXPECT_EQ(controls_binds[CIRCLE].key, 0);
    EXPECT_EQ(controls_capturing(-1), 0);
}

TEST_F(Controls, PadCaptureIgnoresKeysClearsOnDeleteAndEndsAfterFiveSeconds) {
    controls_capture(SQUARE, CAPTURE_PAD);
    SDL_Event k = key_down(SDL_SCANCODE_K);
    EXPECT_EQ(controls_event(&k), 1);
    EXPECT_EQ(controls_binds[SQUARE].key, SDL_SCANCODE_A);
    // The pad counts as busy for as long as a pad capture waits, even with no button held.
    EXPECT_EQ(controls_pad_busy(), 1);
    // What Delete clears depends on the kind of capture: here the button goes to -1 and the key
    // stays A.
    SDL_Event del = key_down(SDL_SCANCODE_DELETE);
    EXPECT_EQ(controls_event(&del), 1);
    EXPECT_EQ(controls_binds[SQUARE].button, -1);
    EXPECT_EQ(controls_binds[SQUARE].key, SDL_SCANCODE_A);
    EXPECT_EQ(controls_pad_busy(), 0);

    controls_capture(SQUARE, CAPTURE_PAD);
    // The capture began at 1000, so at 6000 exactly five seconds have passed and it is still open.
    // One millisecond later it is over.
    now_ms += 5000;
    EXPECT_EQ(controls_capturing(SQUARE), CAPTURE_PAD);
    now_ms += 1;
    EXPECT_EQ(controls_event(&k), 0);  // over: the event is not taken
    EXPECT_EQ(controls_capturing(-1), 0);
    controls_capture(SQUARE, CAPTURE_KEY);
    now_ms += 60000;  // a key capture has no time limit
    EXPECT_EQ(controls_capturing(SQUARE), CAPTURE_KEY);
}

TEST(PadNames, EveryButtonOnEveryType) {
    const SDL_GamepadType X360 = SDL_GAMEPAD_TYPE_XBOX360, XONE = SDL_GAMEPAD_TYPE_XBOXONE,
                          PS3 = SDL_GAMEPAD_TYPE_PS3, PS4 = SDL_GAMEPAD_TYPE_PS4, PS5 = SDL_GAMEPAD_TYPE_PS5,
                          SW = SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO, JL = SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT,
                          JP = SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR, STD = SDL_GAMEPAD_TYPE_STANDARD,
                          UNK = SDL_GAMEPAD_TYPE_UNKNOWN;
    // One row is a button number, a controller type and the label wanted. Unknown and standard
    // types get the labels of both families, as in "A / Cross" for button 0. Numbers -2, 999 and
    // 1002 are no button at all and give "none", while -1 means unbound and gives "-".
    struct Case {
        int button;
        SDL_GamepadType type;
        const char* want;
    } cases[] = {
        {-1, PS4, "-"}, {-2, PS4, "none"},
        {0, X360, "A"}, {1, XONE, "B"}, {2, X360, "X"}, {3, XONE, "Y"},
        {0, PS3, "Cross"}, {1, PS4, "Circle"}, {2, PS5, "Square"}, {3, PS4, "Triangle"},
        {0, SW, "B"}, {1, SW, "A"},  // SDL's labels for the Switch layout
        {0, UNK, "A / Cross"}, {1, STD, "B / Circle"}, {2, UNK, "X / Square"}, {3, STD, "Y / Triangle"},
        {4, X360, "Back"}, {4, XONE, "View"}, {4, PS3, "Select"}, {4, PS4, "Share"}, {4, PS5, "Create"},
        {4, JL, "-  (minus)"}, {4, STD, "Back / Select"},
        {5, X360, "Xbox button"}, {5, PS5, "PS button"}, {5, JP, "Home"}, {5, UNK, "Guide"},
        {6, XONE, "Menu"}, {6, X360, "Start"}, {6, PS4, "Options"}, {6, PS5, "Options"}, {6, PS3, "Start"},
        {6, SW, "+  (plus)"}, {6, UNK, "Start"},
        {7, PS3, "L3"}, {8, PS5, "R3"}, {7, XONE, "LS (left stick click)"}, {8, X360, "RS (right stick click)"},
        {7, SW, "Left stick click"}, {8, UNK, "Right stick click"},
        {9, X360, "LB"}, {10, PS4, "R1"}, {9, SW, "L"}, {10, JL, "R"}, {9, UNK, "LB / L1"}, {10, STD, "RB / R1"},
        {11, PS4, "D-pad up"}, {12, UNK, "D-pad down"}, {13, SW, "D-pad left"}, {14, X360, "D-pad right"},
        {15, XONE, "Share"}, {15, PS5, "Mic"}, {15, SW, "Capture"}, {15, UNK, "Misc"}, {20, PS4, "Touchpad"},
        {1000, X360, "LT"}, {1001, XONE, "RT"}, {1000, PS4, "L2"}, {1001, PS3, "R2"}, {1000, JP, "ZL"},
        {1001, SW, "ZR"}, {1000, UNK, "LT / L2"}, {1001, STD, "RT / R2"},
        {16, UNK, "paddle1"}, {21, UNK, "misc2"}, {999, PS4, "none"}, {1002, PS4, "none"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(pad_name_for_type(c.button, c.type), c.want) << c.button << " on type " << (int)c.type;
    // Without an open gamepad the label is the one for an unknown type, as in the row for button 6
    // above.
    EXPECT_STREQ(pad_name_for(6, nullptr), "Start");
}

// ---- Virtual gamepads -------------------------------------------------------------

int toggles = 0, menu_is_open = 0;
// Flips the menu, counts the call and returns the new state, all through the comma operator. The
// count lets a test tell one toggle from three, which leave the menu in the same state.
int count_toggle() { return menu_is_open = !menu_is_open, toggles++, menu_is_open; }
int is_open() { return menu_is_open; }

// Runs the real SDL event and polling path on virtual devices. A test attaches pads, changes their
// inputs with set, axis or trigger, then calls poll_pads for the pad state or drain for the
// events.
class Gamepads : public Controls {
protected:
    void SetUp() override {
        Controls::SetUp();
        ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
        // The menu hooks are global, so they are kept here and put back in TearDown for the tests
        // that follow.
        saved = controls_menu;
        controls_menu = {count_toggle, is_open};
        toggles = menu_is_open = 0;
        presses_clear();
    }
    void TearDown() override {
        controls_forget();
        // The order matters: the devices go first, then drain passes on their removal events while
        // SDL still runs, and the subsystem is shut down after that. An id the test has already
        // detached does no harm, as SDL just reports failure.
        for (SDL_JoystickID id : ids) SDL_DetachVirtualJoystick(id);
        drain();
        controls_menu = saved;
        SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
        Controls::TearDown();
    }
    SDL_JoystickID attach(const char* name) {
        SDL_VirtualJoystickDesc d;
        // Clears the description and fills in its version field, which SDL checks when the
        // joystick is attached.
        SDL_INIT_INTERFACE(&d);
        d.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        // With the full number of axes and buttons, the joystick's numbers match SDL's gamepad
        // numbers, so set and axis can use the gamepad constants directly.
        d.naxes = SDL_GAMEPAD_AXIS_COUNT;
        d.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        d.name = name;
        SDL_JoystickID id = SDL_AttachVirtualJoystick(&d);
        EXPECT_NE(id, 0u) << SDL_GetError();
        ids.push_back(id);
        // Passes on the event for the new device so that a free slot opens it.
        // SDL_GetJoystickFromID finds open joysticks, so the trigger calls below must come after
        // this.
        drain();
        // A raw axis rests at 0, the middle of its range, which would read as a half-pulled
        // trigger. Value 0 becomes 2 * 0 - 32768 = -32768, fully released.
        trigger(id, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 0);
        trigger(id, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 0);
        drain();
        return id;
    }
    void detach(SDL_JoystickID id) {
        SDL_DetachVirtualJoystick(id);
        drain();
    }
    // Hands every waiting event to gamepad_event, as the UI loop does.
    void drain() {
        SDL_Event e;
        // gamepad_event comes first, so slots are opened or closed before the capture looks at the
        // same event.
        while (SDL_PollEvent(&e)) {
            gamepad_event(&e);
            controls_event(&e);
        }
    }
    void set(SDL_JoystickID id, int button, bool down) {
        SDL_SetJoystickVirtualButton(SDL_GetJoystickFromID(id), button, down);
        // The new state takes effect at this update, so poll_pads can see it without a drain. The
        // events it raises wait in the queue until the next one.
        SDL_UpdateJoysticks();
    }
    void axis(SDL_JoystickID id, int a, s16 v) {
        SDL_SetJoystickVirtualAxis(SDL_GetJoystickFromID(id), a, v);
        SDL_UpdateJoysticks();
    }
    // A trigger's gamepad value v (0..32767) from the joystick's full range.
    void trigger(SDL_JoystickID id, int a, int v) { axis(id, a, (s16)(2 * v - 32768 + (v == 32767))); }
    ControlsMenu saved;
    std::vector<SDL_JoystickID> ids;
};

TEST_F(Gamepads, TwoSlotsButtonsSticksAndTheThirdIgnored) {
    SDL_JoystickID a = attach("pad a"), b = attach("pad b"), c = attach("pad c");
    ASSERT_NE(display_gamepad(0), nullptr);
    ASSERT_NE(display_gamepad(1), nullptr);
    EXPECT_EQ(SDL_GetGamepadID(display_gamepad(0)), a);
    EXPECT_EQ(SDL_GetGamepadID(display_gamepad(1)), b);
    EXPECT_EQ(pad_second.load(), 1);
    EXPECT_STREQ(controls_gamepad_name(), "pad a");

    set(a, SDL_GAMEPAD_BUTTON_SOUTH, true);
    set(b, SDL_GAMEPAD_BUTTON_EAST, true);
    set(c, SDL_GAMEPAD_BUTTON_NORTH, true);  // the third pad reaches nobody
    axis(a, SDL_GAMEPAD_AXIS_LEFTX, 32767);
    axis(a, SDL_GAMEPAD_AXIS_RIGHTY, -32768);
    // The two values lie on either side of the threshold: 16100 is sent as raw -568 and 15900 as
    // raw -968.
    trigger(b, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 16100);  // r2 past the threshold
    trigger(b, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 15900);   // l2 not yet
    poll_pads();
    EXPECT_EQ(pad_buttons[0].load(), 0x4000);
    // 0x2000 is circle and 0x200 is r2. The bit for l2 is missing because its trigger has not gone
    // far enough.
    EXPECT_EQ(pad_buttons[1].load(), 0x2000 | 0x200);
    EXPECT_EQ(pad_sticks[0].load(), 128);  // right x centred
    EXPECT_EQ(pad_sticks[1].load(), 0);
    // Sticks are scaled to a byte: -32768 gives 0, the centre 128 and 32767 gives 255. Index 2 is
    // the first pad's left x, after right x and right y.
    EXPECT_EQ(pad_sticks[2].load(), 255);
    EXPECT_EQ(controls_held(CROSS), 1);
    // Circle is held on the second pad, yet this gives 0: controls_held answers for the first pad.
    EXPECT_EQ(controls_held(CIRCLE), 0);

    // A scripted stick wins over the open gamepad's stick.
    display_set_presses("0:LLEFT:1000000");
    poll_pads();
    EXPECT_EQ(pad_sticks[2].load(), 0);
    presses_clear();

    // Unplugging the first leaves the second in slot 2.
    detach(a);
    EXPECT_EQ(display_gamepad(0), nullptr);
    ASSERT_NE(display_gamepad(1), nullptr);
    EXPECT_EQ(SDL_GetGamepadID(display_gamepad(1)), b);
    // The flag follows the second slot and not the number of pads, so it stays 1 with one pad
    // left.
    EXPECT_EQ(pad_second.load(), 1);
    EXPECT_EQ(controls_gamepad_name(), nullptr);
    poll_pads();
    EXPECT_EQ(pad_buttons[0].load(), 0);
    EXPECT_EQ(pad_buttons[1].load(), 0x2000 | 0x200);
    detach(b);
    EXPECT_EQ(pad_second.load(), 0);
}

TEST_F(Gamepads, StartSelectTogglesTheMenuOncePerPressAndTheOpenMenuMutesThePads) {
    SDL_JoystickID a = attach("pad a");
    set(a, SDL_GAMEPAD_BUTTON_START, true);
    poll_pads();
    EXPECT_EQ(toggles, 0);
    set(a, SDL_GAMEPAD_BUTTON_BACK, true);
    set(a, SDL_GAMEPAD_BUTTON_SOUTH, true);
    axis(a, SDL_GAMEPAD_AXIS_LEFTX, 32767);
    // Five polls with both buttons held toggle the menu once, as it reacts to the moment the pair
    // is completed and not to the pair being down.
    for (int i = 0; i < 5; i++) poll_pads();
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(pad_buttons[0].load(), 0);  // the open menu takes the pads
    for (int i = 0; i < 8; i++) EXPECT_EQ(pad_sticks[i].load(), 128);
    set(a, SDL_GAMEPAD_BUTTON_START, false);
    // This poll has to see the pair broken. Without it the release would go unnoticed and the next
    // press would not count as a new one.
    poll_pads();
    set(a, SDL_GAMEPAD_BUTTON_START, true);
    poll_pads();
    EXPECT_EQ(toggles, 2);
    // The second toggle closed the menu, so cross, held all along, comes through again. The mask
    // leaves the other held buttons out of the check.
    EXPECT_EQ(pad_buttons[0].load() & 0x4000, 0x4000);
}

TEST_F(Gamepads, PadCaptureBindsTheFirstPadsButtonOrTrigger) {
    SDL_JoystickID a = attach("pad a"), b = attach("pad b");
    controls_capture(CROSS, CAPTURE_PAD);
    set(b, SDL_GAMEPAD_BUTTON_NORTH, true);  // the second pad's press is not taken
    // Captures are fed by events and not by polling, so drain is what lets the capture see the
    // press.
    drain();
    EXPECT_EQ(controls_capturing(CROSS), CAPTURE_PAD);
    trigger(a, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 15000);  // not far enough
    drain();
    EXPECT_EQ(controls_capturing(CROSS), CAPTURE_PAD);
    trigger(a, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 30000);
    drain();
    EXPECT_EQ(controls_capturing(-1), 0);
    EXPECT_EQ(controls_binds[CROSS].button, PAD_RTRIGGER);
    EXPECT_EQ(line_of("cross"), "cross\tZ\trighttrigger");
    EXPECT_EQ(controls_pad_busy(), 1);  // the trigger that bound it is still held
    trigger(a, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 0);
    drain();
    // The second pad still holds its north button, so just the first pad counts as busy here.
    EXPECT_EQ(controls_pad_busy(), 0);

    controls_capture(CIRCLE, CAPTURE_PAD);
    set(a, SDL_GAMEPAD_BUTTON_WEST, true);
    drain();
    EXPECT_EQ(controls_binds[CIRCLE].button, SDL_GAMEPAD_BUTTON_WEST);
    EXPECT_EQ(controls_binds[SQUARE].button, SDL_GAMEPAD_BUTTON_EAST);  // traded places
}

}  // namespace
