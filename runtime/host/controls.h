// Key and gamepad bindings: which keyboard key and which gamepad button
// press each PS2 button, the two gamepad slots and the pad poll of the host
// UI loop.
#pragma once
#include <SDL3/SDL.h>

#include "runtime/ee/types.h"

// One PS2 button's binding. `key` is an SDL scancode (0 none); `button` an
// SDL gamepad button, PAD_LTRIGGER / PAD_RTRIGGER for the triggers, -1 none.
struct Bind {
    const char* name;   // key of the controls file
    const char* label;  // shown in the menu
    int bit;            // PS2 pad bit
    int key;
    int button;
    int def_key;
    int def_button;
};
constexpr int BIND_COUNT = 16;
constexpr int PAD_LTRIGGER = 1000, PAD_RTRIGGER = 1001;
constexpr int TRIGGER_PRESSED = 16000;       // trigger axis value that counts as held
constexpr u64 PAD_CAPTURE_MS = 5000;         // a gamepad capture ends by itself after this
extern Bind controls_binds[BIND_COUNT];

// Capture kinds.
enum : int { CAPTURE_KEY = 1, CAPTURE_PAD = 2 };

u16 controls_keyboard();
u16 controls_gamepad(SDL_Gamepad* gp);
// A trigger counts as pressed above TRIGGER_PRESSED; -1 or no gamepad gives 0.
int pad_down(SDL_Gamepad* gp, int button);

int controls_count();
const char* controls_label(int i);
const char* controls_key_name(int i);
const char* controls_pad_name(int i);
// The first gamepad's name ("Controller" when SDL has none); null without one.
const char* controls_gamepad_name();
int controls_held(int i);

void controls_capture(int i, int kind);
void controls_cancel();
// The capture kind while record i (any record for i < 0) is captured, else 0.
int controls_capturing(int i);
// 1 when a running capture takes the event.
int controls_event(const SDL_Event* e);
// Nonzero while a gamepad capture runs or the button it bound is still held.
int controls_pad_busy();
void controls_reset();
// 1 while the buttons bound to START and SELECT are both down.
int controls_menu_combo(SDL_Gamepad* gp);
// Binds a key or button to record i; a record that had it takes i's old one.
void bind_key(int i, int scancode);
void bind_pad(int i, int button);

// Opens and closes gamepads on SDL's added and removed events.
void gamepad_event(const SDL_Event* e);
u16 gamepad_buttons(int pad);
// Fills pad_buttons and pad_sticks; once per pass of the UI loop.
void poll_pads();
SDL_Gamepad* display_gamepad(int i);

// A label for a gamepad button fitting the gamepad's type.
const char* pad_name_for(int button, SDL_Gamepad* gp);
const char* pad_name_for_type(int button, SDL_GamepadType type);

// ---- For tests -------------------------------------------------------------
// The capture clock in milliseconds (SDL_GetTicks by default).
extern u64 (*controls_clock)();
// The settings menu as the pad poll sees it (menu_toggle, menu_open).
struct ControlsMenu {
    int (*toggle)();
    int (*open)();
};
extern ControlsMenu controls_menu;
// Forgets the loaded bindings, the capture and the gamepad slots (closing
// open gamepads), so the next use loads the file again.
void controls_forget();
