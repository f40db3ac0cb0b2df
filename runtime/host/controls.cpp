// Key and gamepad bindings, the gamepad slots and the pad poll.
#include "runtime/host/controls.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/ee/cpu.h"
#include "runtime/host/display.h"
#include "runtime/host/menu.h"
#include "runtime/iop/pad.h"

// Maps keys and gamepad inputs to the bits of the emulated pad and publishes the result.
// gamepad_event keeps up to two gamepads in slots, and poll_pads reads keyboard, slots and scripts
// through this table into pad_buttons and pad_sticks. To rebind, controls_capture arms a row,
// controls_event takes the next fitting input, and bind_key or bind_pad stores and saves it. The
// current key and button are 0 here until load fills them, so functions that read them call load
// first. Row order matters: START and SELECT are also found by index.
Bind controls_binds[BIND_COUNT] = {
    {"up", "Up", 0x10, 0, 0, SDL_SCANCODE_UP, SDL_GAMEPAD_BUTTON_DPAD_UP},
    {"down", "Down", 0x40, 0, 0, SDL_SCANCODE_DOWN, SDL_GAMEPAD_BUTTON_DPAD_DOWN},
    {"left", "Left", 0x80, 0, 0, SDL_SCANCODE_LEFT, SDL_GAMEPAD_BUTTON_DPAD_LEFT},
    {"right", "Right", 0x20, 0, 0, SDL_SCANCODE_RIGHT, SDL_GAMEPAD_BUTTON_DPAD_RIGHT},
    {"cross", "Cross", 0x4000, 0, 0, SDL_SCANCODE_Z, SDL_GAMEPAD_BUTTON_SOUTH},
    {"circle", "Circle", 0x2000, 0, 0, SDL_SCANCODE_X, SDL_GAMEPAD_BUTTON_EAST},
    {"square", "Square", 0x8000, 0, 0, SDL_SCANCODE_A, SDL_GAMEPAD_BUTTON_WEST},
    {"triangle", "Triangle", 0x1000, 0, 0, SDL_SCANCODE_S, SDL_GAMEPAD_BUTTON_NORTH},
    {"l1", "L1", 0x400, 0, 0, SDL_SCANCODE_Q, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER},
    {"r1", "R1", 0x800, 0, 0, SDL_SCANCODE_W, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER},
    {"l2", "L2", 0x100, 0, 0, SDL_SCANCODE_E, PAD_LTRIGGER},
    {"r2", "R2", 0x200, 0, 0, SDL_SCANCODE_R, PAD_RTRIGGER},
    {"l3", "L3", 0x2, 0, 0, 0, SDL_GAMEPAD_BUTTON_LEFT_STICK},
    {"r3", "R3", 0x4, 0, 0, 0, SDL_GAMEPAD_BUTTON_RIGHT_STICK},
    {"start", "START", 0x8, 0, 0, SDL_SCANCODE_RETURN, SDL_GAMEPAD_BUTTON_START},
    {"select", "SELECT", 0x1, 0, 0, SDL_SCANCODE_BACKSPACE, SDL_GAMEPAD_BUTTON_BACK},
};

static u64 clock_ticks() { return SDL_GetTicks(); }
// Capture times are read through this pointer, so another clock can be put in its place.
u64 (*controls_clock)() = clock_ticks;
// poll_pads reaches the menu only through these two pointers.
ControlsMenu controls_menu = {menu_toggle, menu_open};

namespace {

// Set once the bindings are in the table, from the file or from the defaults.
bool loaded = false;
// The row that waits for an input, -1 for none, and whether it wants a key or a pad button.
int capture_i = -1, capture_kind = 0;
u64 capture_start = 0;
// The pad button bound last, kept until controls_pad_busy sees it released; -1 for none.
int last_bound = -1;
SDL_Gamepad* gamepads[2] = {nullptr, nullptr};
// The combination's state at the previous poll, so that holding it toggles the menu once.
bool combo_was = false;

// Row numbers in controls_binds; they must follow any change to the table's order.
constexpr int START_BIND = 14, SELECT_BIND = 15;
constexpr size_t CONTROLS_LINE = 256;

void defaults() {
    for (Bind& b : controls_binds) {
        b.key = b.def_key;
        b.button = b.def_button;
    }
}

// The triggers need names of their own here, since SDL reports them as axes and has no button name
// for them. parse_line knows the same two words.
const char* button_file_name(int b) {
    if (b == PAD_LTRIGGER) return "lefttrigger";
    if (b == PAD_RTRIGGER) return "righttrigger";
    const char* s = b >= 0 ? SDL_GetGamepadStringForButton((SDL_GamepadButton)b) : nullptr;
    return s && *s ? s : "none";
}

const char* key_file_name(int k) {
    const char* s = k > 0 && k < SDL_SCANCODE_COUNT ? SDL_GetScancodeName((SDL_Scancode)k) : nullptr;
    return s && *s ? s : "none";
}

// Splits the line in place at its two tabs. A line without both tabs or with an unknown name
// changes nothing, so that row keeps its default.
void parse_line(char* line) {
    line[std::strcspn(line, "\r\n")] = 0;
    char* t1 = std::strchr(line, '\t');
    if (!t1) return;
    char* t2 = std::strchr(t1 + 1, '\t');
    if (!t2) return;
    *t1 = *t2 = 0;
    // "cross", "Z" and "a" between the tabs give the Cross row the Z key and SDL's button "a", the
    // south one.
    const char *name = line, *key = t1 + 1, *button = t2 + 1;
    for (Bind& b : controls_binds) {
        if (std::strcmp(b.name, name) != 0) continue;
        // 0 means no key. A key name SDL does not know gives 0 as well.
        b.key = std::strcmp(key, "none") == 0 ? 0 : (int)SDL_GetScancodeFromName(key);
        if (b.key < 0) b.key = 0;
        if (std::strcmp(button, "lefttrigger") == 0) b.button = PAD_LTRIGGER;
        else if (std::strcmp(button, "righttrigger") == 0) b.button = PAD_RTRIGGER;
        else b.button = (int)SDL_GetGamepadButtonFromString(button);  // -1 when unknown
        return;
    }
}

// Reads the file once. The defaults go in first, so a missing file or a missing row leaves usable
// bindings.
void load() {
    if (loaded) return;
    loaded = true;
    defaults();
    char path[1100];
    display_config_path(path, sizeof path, "controls");
    FILE* f = std::fopen(path, "rb");
    if (!f) return;
    // Lines longer than the buffer are dropped whole.
    char line[CONTROLS_LINE];
    bool overlong = false;
    while (std::fgets(line, sizeof line, f)) {
        // fgets returns a long line in pieces, and a piece without a line end is incomplete unless
        // the file ends there.
        bool complete = std::strchr(line, '\n') != nullptr || std::feof(f);
        if (!overlong && complete) parse_line(line);
        // Updated after the test, so the last piece of a long line is dropped too. Of 300
        // characters the first 255 set the flag, the remaining 45 are complete but still skipped,
        // and then the flag clears.
        overlong = !complete;
    }
    std::fclose(f);
}

// Writes all 16 lines; the file is replaced whole or not at all.
void save() {
    std::string text;
    for (const Bind& b : controls_binds)
        text.append(b.name).append("\t").append(key_file_name(b.key)).append("\t").append(button_file_name(b.button))
            .append("\n");
    settings_write("controls", text.c_str());
}

bool valid(int i) { return i >= 0 && i < BIND_COUNT; }

// 0 is never the id of a real joystick in SDL, so it can stand for "no gamepad".
SDL_JoystickID first_pad_id() { return gamepads[0] ? SDL_GetGamepadID(gamepads[0]) : 0; }

bool is_xbox(SDL_GamepadType t) {
    return t == SDL_GAMEPAD_TYPE_XBOX360 || t == SDL_GAMEPAD_TYPE_XBOXONE;
}
bool is_ps(SDL_GamepadType t) {
    return t == SDL_GAMEPAD_TYPE_PS3 || t == SDL_GAMEPAD_TYPE_PS4 || t == SDL_GAMEPAD_TYPE_PS5;
}
bool is_switch(SDL_GamepadType t) {
    return t == SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO ||
           t == SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT ||
           t == SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT ||
           t == SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR;
}

}  // namespace

// Returns the module to its state before first use and closes the gamepads. The table keeps its
// values, but the next load overwrites them with the defaults and the file.
void controls_forget() {
    loaded = false;
    capture_i = -1;
    capture_kind = 0;
    last_bound = -1;
    combo_was = false;
    for (SDL_Gamepad*& g : gamepads) {
        if (g) SDL_CloseGamepad(g);
        g = nullptr;
    }
    pad_second.store(0);
}

// Reads a button or a trigger alike as 0 or 1. A trigger counts as pressed when its axis is above
// TRIGGER_PRESSED. No gamepad and an unbound button (-1) both read as released.
int pad_down(SDL_Gamepad* gp, int button) {
    if (!gp || button < 0) return 0;
    if (button == PAD_LTRIGGER)
        return SDL_GetGamepadAxis(gp, SDL_GAMEPAD_AXIS_LEFT_TRIGGER) > TRIGGER_PRESSED;
    if (button == PAD_RTRIGGER)
        return SDL_GetGamepadAxis(gp, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) > TRIGGER_PRESSED;
    if (button >= SDL_GAMEPAD_BUTTON_COUNT) return 0;
    return SDL_GetGamepadButton(gp, (SDL_GamepadButton)button) ? 1 : 0;
}

u16 controls_keyboard() {
    load();
    int n = 0;
    const bool* state = SDL_GetKeyboardState(&n);
    u16 bits = 0;
    if (!state) return 0;
    // A set bit means pressed. The test against n keeps a bound scancode inside SDL's array.
    for (const Bind& b : controls_binds)
        if (b.key > 0 && b.key < n && state[b.key]) bits |= (u16)b.bit;
    return bits;
}

u16 controls_gamepad(SDL_Gamepad* gp) {
    if (!gp) return 0;
    load();
    u16 bits = 0;
    for (const Bind& b : controls_binds)
        if (pad_down(gp, b.button)) bits |= (u16)b.bit;
    return bits;
}

int controls_count() { return BIND_COUNT; }
const char* controls_label(int i) { return valid(i) ? controls_binds[i].label : ""; }

// "-" stands for no key or a bad index, "?" for a key SDL has no name for.
const char* controls_key_name(int i) {
    load();
    if (!valid(i) || controls_binds[i].key <= 0) return "-";
    const char* s =
        controls_binds[i].key < SDL_SCANCODE_COUNT ? SDL_GetScancodeName((SDL_Scancode)controls_binds[i].key) : "";
    return s && *s ? s : "?";
}

const char* controls_pad_name(int i) {
    load();
    // A bad index is named like an unbound row, and names follow the first gamepad's type.
    return pad_name_for(valid(i) ? controls_binds[i].button : -1, gamepads[0]);
}

const char* controls_gamepad_name() {
    if (!gamepads[0]) return nullptr;
    const char* s = SDL_GetGamepadName(gamepads[0]);
    return s && *s ? s : "Controller";
}

// Checks the key first and then the first gamepad; the second one is not asked.
int controls_held(int i) {
    load();
    if (!valid(i)) return 0;
    int n = 0;
    const bool* state = SDL_GetKeyboardState(&n);
    if (state && controls_binds[i].key > 0 && controls_binds[i].key < n && state[controls_binds[i].key]) return 1;
    return pad_down(gamepads[0], controls_binds[i].button);
}

// Arms one row and starts its clock. A capture already running is replaced, and a bad row or kind
// leaves it as it was.
void controls_capture(int i, int kind) {
    if (!valid(i) || (kind != CAPTURE_KEY && kind != CAPTURE_PAD)) return;
    load();
    capture_i = i;
    capture_kind = kind;
    capture_start = controls_clock();
}

void controls_cancel() {
    capture_i = -1;
    capture_kind = 0;
}

// Returns the kind being captured for row i, or for any row when i is negative. Asking also ends a
// pad capture that has waited longer than PAD_CAPTURE_MS; a key capture has no time limit.
int controls_capturing(int i) {
    if (capture_i < 0) return 0;
    if (capture_kind == CAPTURE_PAD && controls_clock() - capture_start > PAD_CAPTURE_MS) {
        controls_cancel();
        return 0;
    }
    return i < 0 || i == capture_i ? capture_kind : 0;
}

// Returns 1 when the capture has used up the event and 0 when the caller should handle it as
// usual. The time limit is checked here too, so a late press is not bound.
int controls_event(const SDL_Event* e) {
    if (capture_i < 0) return 0;
    if (capture_kind == CAPTURE_PAD && controls_clock() - capture_start > PAD_CAPTURE_MS) {
        controls_cancel();
        return 0;
    }
    // Remembered now, because controls_cancel clears capture_i before the row is bound.
    int i = capture_i;
    // Releases are swallowed as well, such as that of a key pressed before the capture began.
    if (e->type == SDL_EVENT_KEY_UP) return 1;
    if (capture_kind == CAPTURE_PAD) {
        // Only the first gamepad can bind. A press on another one falls through and returns 0.
        if (e->type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && gamepads[0] && e->gbutton.which == first_pad_id()) {
            controls_cancel();
            bind_pad(i, e->gbutton.button);
            return 1;
        }
        if (e->type == SDL_EVENT_GAMEPAD_AXIS_MOTION) {
            if (gamepads[0] && e->gaxis.which == first_pad_id() && e->gaxis.value > TRIGGER_PRESSED &&
                (e->gaxis.axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER || e->gaxis.axis == SDL_GAMEPAD_AXIS_RIGHT_TRIGGER)) {
                controls_cancel();
                bind_pad(i, e->gaxis.axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER ? PAD_LTRIGGER : PAD_RTRIGGER);
            }
            // Stick movement and half-pressed triggers are used up without ending the capture.
            return 1;
        }
        if (e->type == SDL_EVENT_GAMEPAD_BUTTON_UP) return 1;
    }
    if (e->type != SDL_EVENT_KEY_DOWN) return 0;
    // A key that is still held down must not bind itself by repeating.
    if (e->key.repeat) return 1;
    SDL_Scancode sc = e->key.scancode;
    if (sc == SDL_SCANCODE_ESCAPE) {
        controls_cancel();
        return 1;
    }
    if (sc == SDL_SCANCODE_DELETE) {
        // Saved first, since controls_cancel resets capture_kind and the choice below depends on
        // it.
        int kind = capture_kind;
        controls_cancel();
        if (kind == CAPTURE_PAD) bind_pad(i, -1);
        else bind_key(i, 0);
        return 1;
    }
    // While a pad button is awaited, other keys are swallowed and the capture goes on.
    if (capture_kind == CAPTURE_PAD) return 1;
    // Tab and F1 to F12 cannot be bound; the capture keeps waiting for another key.
    if (sc == SDL_SCANCODE_TAB || (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)) return 1;
    controls_cancel();
    bind_key(i, (int)sc);
    return 1;
}

// Tells the caller to ignore the gamepad: while a pad button is awaited, and after that until the
// button just bound is let go. Without the second part, the press that made the binding could also
// act as input. An unplugged gamepad reads as released.
int controls_pad_busy() {
    if (controls_capturing(-1) == CAPTURE_PAD) return 1;
    if (last_bound == -1) return 0;
    if (pad_down(gamepads[0], last_bound)) return 1;
    last_bound = -1;
    return 0;
}

void controls_reset() {
    // Set by hand, so that a later load does not read the old file over the defaults.
    loaded = true;
    defaults();
    controls_cancel();
    save();
    rt_log("controls", "back to the defaults");
}

// Uses the bound START and SELECT buttons, so rebinding them moves the combination. If either is
// unbound, it cannot be pressed.
int controls_menu_combo(SDL_Gamepad* gp) {
    if (!gp) return 0;
    load();
    return pad_down(gp, controls_binds[START_BIND].button) && pad_down(gp, controls_binds[SELECT_BIND].button);
}

// Binds a key, or removes it with k = 0, and saves at once. Out-of-range values are ignored.
void bind_key(int i, int k) {
    if (!valid(i) || k < 0 || k >= SDL_SCANCODE_COUNT) return;
    load();
    // The previous key goes to the row that held the new one, so no key is lost. With Cross on Z
    // and Circle on X, binding Cross to X puts Circle on Z. Removing a key swaps nothing, as
    // several rows may have none.
    int old = controls_binds[i].key;
    if (k != 0)
        for (int j = 0; j < BIND_COUNT; j++)
            if (j != i && controls_binds[j].key == k) controls_binds[j].key = old;
    controls_binds[i].key = k;
    save();
    rt_log("controls", "%s: key %s", controls_binds[i].name, controls_key_name(i));
}

// The pad counterpart of bind_key, with the same swap. Here -1 removes the binding, and the two
// trigger values are accepted besides SDL's buttons.
void bind_pad(int i, int b) {
    if (!valid(i) || b < -1 || (b >= SDL_GAMEPAD_BUTTON_COUNT && b != PAD_LTRIGGER && b != PAD_RTRIGGER))
        return;
    load();
    int old = controls_binds[i].button;
    if (b != -1)
        for (int j = 0; j < BIND_COUNT; j++)
            if (j != i && controls_binds[j].button == b) controls_binds[j].button = old;
    controls_binds[i].button = b;
    // Makes controls_pad_busy report the button until it is released; -1 leaves nothing to wait
    // for.
    last_bound = b;
    save();
    rt_log("controls", "%s: controller %s", controls_binds[i].name, pad_name_for(b, gamepads[0]));
}

// Opens and closes gamepads as they come and go. Slots do not shift: when the first gamepad
// leaves, the second stays second and the next one added becomes the first.
void gamepad_event(const SDL_Event* e) {
    if (e->type == SDL_EVENT_GAMEPAD_ADDED) {
        SDL_JoystickID id = e->gdevice.which;
        for (SDL_Gamepad* g : gamepads)
            if (g && SDL_GetGamepadID(g) == id) return;  // already open
        int slot = !gamepads[0] ? 0 : !gamepads[1] ? 1 : -1;
        if (slot < 0) return;
        // If opening fails the slot stays null, and so free for the next gamepad; the log line
        // then carries SDL's error.
        gamepads[slot] = SDL_OpenGamepad(id);
        const char* name = gamepads[slot] ? SDL_GetGamepadName(gamepads[slot]) : SDL_GetError();
        rt_log("pad", "gamepad %d: %s", slot + 1, name ? name : "");
    } else if (e->type == SDL_EVENT_GAMEPAD_REMOVED) {
        for (int slot = 0; slot < 2; slot++) {
            if (gamepads[slot] && SDL_GetGamepadID(gamepads[slot]) == e->gdevice.which) {
                SDL_CloseGamepad(gamepads[slot]);
                gamepads[slot] = nullptr;
                rt_log("pad", "gamepad %d removed", slot + 1);
            }
        }
    } else {
        return;
    }
    // Reached only after a gamepad was added or removed, it tells the pad code whether a second
    // one is present.
    pad_second.store(gamepads[1] ? 1 : 0);
}

u16 gamepad_buttons(int pad) { return pad == 0 || pad == 1 ? controls_gamepad(gamepads[pad]) : 0; }

SDL_Gamepad* display_gamepad(int i) { return i == 0 || i == 1 ? gamepads[i] : nullptr; }

// Publishes one sample of both pads. The menu combination is checked first, so the poll that opens
// the menu already sends released buttons.
void poll_pads() {
    bool combo = controls_menu_combo(gamepads[0]) != 0;
    if (combo && !combo_was) controls_menu.toggle();
    combo_was = combo;
    // With the menu open the game sees no buttons and centred sticks, and the return keeps
    // scripted input out as well.
    if (controls_menu.open()) {
        pad_buttons[0].store(0);
        pad_buttons[1].store(0);
        for (auto& s : pad_sticks) s.store(128);
        return;
    }
    pad_buttons[1].store(gamepad_buttons(1));
    // A scripted run's first pad is the script's alone, set at each blank
    // (pad_script); the window's keys and pads do not race it.
    const bool scripted = pad_script.load() != nullptr;
    u32 vb = display_vblank_clock();
    if (!scripted) {
        // Keyboard, first gamepad and scripted presses are combined, so a button is down if any
        // one of them holds it.
        u16 one = controls_keyboard() | gamepad_buttons(0) | presses_buttons(vb);
        pad_buttons[0].store(training_pad(one));
    }
    // The order in which pad_sticks holds each pad's four values: left Y of the second pad is at 4
    // * 1 + 3 = 7.
    static const SDL_GamepadAxis axes[4] = {SDL_GAMEPAD_AXIS_RIGHTX, SDL_GAMEPAD_AXIS_RIGHTY,
                                            SDL_GAMEPAD_AXIS_LEFTX, SDL_GAMEPAD_AXIS_LEFTY};
    for (int pad = scripted ? 1 : 0; pad < 2; pad++) {
        if (!gamepads[pad]) continue;
        // Turns SDL's signed 16-bit range into a byte: -32768 becomes 0, 0 becomes 128 and 32767
        // becomes 255.
        for (int a = 0; a < 4; a++)
            pad_sticks[4 * pad + a].store((u8)(((int)SDL_GetGamepadAxis(gamepads[pad], axes[a]) + 0x8000) >> 8));
    }
    // After the gamepad, so a script still drives the stick with a pad open.
    if (!scripted) scripted_stick(vb);
}

const char* pad_name_for(int button, SDL_Gamepad* gp) {
    return pad_name_for_type(button, gp ? SDL_GetGamepadType(gp) : SDL_GAMEPAD_TYPE_UNKNOWN);
}

// Names a button as printed on the given kind of gamepad, with a combined name when the kind is
// unknown. The negative values are sorted out first, because the face-button step below uses the
// number as an array index.
const char* pad_name_for_type(int button, SDL_GamepadType t) {
    bool xb = is_xbox(t), ps = is_ps(t), sw = is_switch(t);
    if (button == -1) return "-";
    if (button < -1) return "none";
    if (button <= SDL_GAMEPAD_BUTTON_NORTH) {
        static const char* const both[4] = {"A / Cross", "B / Circle", "X / Square", "Y / Triangle"};
        if (xb || ps || sw) {
            // SDL's face buttons are positions, and the print differs by maker: the south one is A
            // on an Xbox pad, B on a Switch Pro Controller and Cross on a PlayStation pad.
            switch (SDL_GetGamepadButtonLabelForType(t, (SDL_GamepadButton)button)) {
            case SDL_GAMEPAD_BUTTON_LABEL_A: return "A";
            case SDL_GAMEPAD_BUTTON_LABEL_B: return "B";
            case SDL_GAMEPAD_BUTTON_LABEL_X: return "X";
            case SDL_GAMEPAD_BUTTON_LABEL_Y: return "Y";
            case SDL_GAMEPAD_BUTTON_LABEL_CROSS: return "Cross";
            case SDL_GAMEPAD_BUTTON_LABEL_CIRCLE: return "Circle";
            case SDL_GAMEPAD_BUTTON_LABEL_SQUARE: return "Square";
            case SDL_GAMEPAD_BUTTON_LABEL_TRIANGLE: return "Triangle";
            default: break;
            }
        }
        // Also reached when SDL has no label for this type and button.
        return both[button];
    }
    switch (button) {
    case SDL_GAMEPAD_BUTTON_BACK:
        return t == SDL_GAMEPAD_TYPE_XBOX360 ? "Back"
               : t == SDL_GAMEPAD_TYPE_XBOXONE ? "View"
               : t == SDL_GAMEPAD_TYPE_PS3     ? "Select"
               : t == SDL_GAMEPAD_TYPE_PS4     ? "Share"
               : t == SDL_GAMEPAD_TYPE_PS5     ? "Create"
               : sw                            ? "-  (minus)"
                                               : "Back / Select";
    case SDL_GAMEPAD_BUTTON_GUIDE: return xb ? "Xbox button" : ps ? "PS button" : sw ? "Home" : "Guide";
    case SDL_GAMEPAD_BUTTON_START:
        return t == SDL_GAMEPAD_TYPE_XBOXONE ? "Menu"
               : t == SDL_GAMEPAD_TYPE_PS4 || t == SDL_GAMEPAD_TYPE_PS5 ? "Options"
               : sw ? "+  (plus)"
                    : "Start";
    case SDL_GAMEPAD_BUTTON_LEFT_STICK: return ps ? "L3" : xb ? "LS (left stick click)" : "Left stick click";
    case SDL_GAMEPAD_BUTTON_RIGHT_STICK: return ps ? "R3" : xb ? "RS (right stick click)" : "Right stick click";
    case SDL_GAMEPAD_BUTTON_LEFT_SHOULDER: return xb ? "LB" : ps ? "L1" : sw ? "L" : "LB / L1";
    case SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER: return xb ? "RB" : ps ? "R1" : sw ? "R" : "RB / R1";
    case SDL_GAMEPAD_BUTTON_DPAD_UP: return "D-pad up";
    case SDL_GAMEPAD_BUTTON_DPAD_DOWN: return "D-pad down";
    case SDL_GAMEPAD_BUTTON_DPAD_LEFT: return "D-pad left";
    case SDL_GAMEPAD_BUTTON_DPAD_RIGHT: return "D-pad right";
    case SDL_GAMEPAD_BUTTON_MISC1: return xb ? "Share" : ps ? "Mic" : sw ? "Capture" : "Misc";
    case SDL_GAMEPAD_BUTTON_TOUCHPAD: return "Touchpad";
    case PAD_LTRIGGER: return xb ? "LT" : ps ? "L2" : sw ? "ZL" : "LT / L2";
    case PAD_RTRIGGER: return xb ? "RT" : ps ? "R2" : sw ? "ZR" : "RT / R2";
    default: break;
    }
    // Buttons without a case above get SDL's own name, or "none" if there is none.
    const char* s = button < SDL_GAMEPAD_BUTTON_COUNT ? SDL_GetGamepadStringForButton((SDL_GamepadButton)button) : nullptr;
    return s && *s ? s : "none";
}
