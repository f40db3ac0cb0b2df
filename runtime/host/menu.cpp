// The settings menu. Rows read each setting from its owner and change it
// through the owner; changes that touch the renderer or the window are
// queued while the menu draws and run by the host loop between frames.
#include "runtime/host/menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlgpu3.h>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "runtime/gs/gpu.h"
#include "runtime/gs/texpack.h"
#include "runtime/host/cheats.h"
#include "runtime/host/settings.h"
#include "runtime/host/turbo.h"
#include "runtime/host/widescreen.h"

namespace {

// Builds a settings window with Dear ImGui and lays it over the game's picture. One of the two
// init functions must succeed first: until ready is set, menu_event and menu_draw do nothing.
// Input arrives through menu_event, which opens and closes the window and feeds the key capture
// and ImGui; menu_draw then rebuilds the whole window from the settings' current values. A click
// either calls a setting's owner at once or puts a function in pending, which waits for
// menu_run_pending. The flags and the queue here are plain variables without a lock.
bool ready = false;
bool backends = false;  // the SDL3 and SDL_GPU back ends are running
bool open_ = false;
bool confirm_exit = false;
// Plain function pointers with no argument: whatever an action needs must be in its own code or in
// a variable such as scale_pick.
void (*pending[16])();
int npending = 0;
// Carries the chosen resolution from the click to apply_scale: 0 for Auto, else 2 to 8. There is
// just one, so if two picks are queued before a run, both calls apply the later one.
int scale_pick = 0;
SDL_Window* mwin = nullptr;
// Made on the first draw of the Cheats tab and kept between frames, since it holds the typed
// search text; menu_shutdown deletes it.
ImGuiTextFilter* cheat_filter = nullptr;

// The binding capture, through the key bindings unless a test replaced it.
int (*capturing_fn)(int) = nullptr;
int (*capture_event_fn)(const SDL_Event*) = nullptr;
void (*cancel_fn)() = nullptr;
int select_tab = -1;  // a tab to bring forward on the next frame (tests)
// Each of the three capture wrappers falls back to the key bindings on its own when its pointer is
// null.
int capturing(int i) { return capturing_fn ? capturing_fn(i) : controls_capturing(i); }
int capture_event(const SDL_Event* e) { return capture_event_fn ? capture_event_fn(e) : controls_event(e); }
void cancel_capture() {
    if (cancel_fn) cancel_fn();
    else controls_cancel();
}

// Indexed by the scale factor itself, so near[2] is "about 900p" and near[5] "about 4K". 0 and 1
// are blanks that keep the index direct; readers stay within 2 to 8.
const char* const near[9] = {"",          "",         "about 900p", "about 1440p", "about 1800p",
                             "about 4K", "about 5K", "about 6K",   "about 7K"};

// ---- Queued actions ---------------------------------------------------------
void flip_vsync() { gpu_set_vsync(!gpu_vsync()); }
void apply_scale() { gpu_set_scale_mode(scale_pick); }
// The option number is a template argument because the queue takes functions without parameters;
// each N gives a separate function to queue. The option is read when the action runs, not at the
// click, so two queued flips cancel out.
template <int N>
void flip_option() { gpu_set_option(N, !gpu_option(N)); }
void flip_panel() { display_panel_set(!display_panel_on()); }
void quit_game() { display_quit(0); }

// Has to follow its widget directly, as ImGui's hover test refers to the last item submitted. The
// text goes through "%s" so that a percent sign in it is not taken as a format.
void tooltip(const char* tip) {
    if (tip && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tip);
}

// The checkbox works on a local copy, so the setting itself is not changed here. The tick follows
// the owner's value, and shows the change in the first frame drawn after the queue has run.
void toggle(const char* label, int value, void (*action)(), const char* tip) {
    bool v = value != 0;
    if (ImGui::Checkbox(label, &v)) menu_queue(action);
    tooltip(tip);
}

// Explanatory lines wrap at the window's right edge (the window keeps its
// width); dimmed ones are notes.
void wrapped(const char* text) { ImGui::TextWrapped("%s", text); }
void dim(const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    wrapped(text);
    ImGui::PopStyleColor();
}

// Dropping the question makes the menu come back at its tabs, and ending the capture keeps a row
// from still waiting for a key once the window is gone.
void close_menu() {
    confirm_exit = false;
    open_ = false;
    cancel_capture();
}

// ---- Tabs -------------------------------------------------------------------
void tab_video() {
    toggle("Widescreen 16:9", widescreen_on(), widescreen_toggle,
           "More of the scene at the sides (F2). Off: the PS2's 4:3.");
    toggle("V-Sync", gpu_vsync(), flip_vsync, "Waits for the screen before each picture: no tearing (F4).");

    char label[96];
    int ww = 0, wh = 0;
    bool full = false;
    // Without a window, as after menu_init_headless, the size comes from ImGui's display size
    // instead.
    if (mwin) {
        SDL_GetWindowSize(mwin, &ww, &wh);
        full = (SDL_GetWindowFlags(mwin) & SDL_WINDOW_FULLSCREEN) != 0;
    } else {
        ww = (int)ImGui::GetIO().DisplaySize.x;
        wh = (int)ImGui::GetIO().DisplaySize.y;
    }
    if (full) std::snprintf(label, sizeof label, "Window: full screen");
    else std::snprintf(label, sizeof label, "Window: %d x %d", ww, wh);
    if (ImGui::Button(label)) menu_queue(display_win_size_next);
    tooltip("The next size up that fits the screen, then full screen.");

    char preview[96];
    int mode = gpu_scale_mode();
    menu_scale_preview(mode, gpu_scale_now(), preview, sizeof preview);
    if (ImGui::BeginCombo("Resolution", preview)) {
        if (ImGui::Selectable("Auto: suits your window", mode == 0)) {
            scale_pick = 0;
            menu_queue(apply_scale);
        }
        for (int f = 2; f <= 8; f++) {
            char item[96];
            // For f = 6 this gives "6x  (about 5K)  - needs a strong graphics card"; for 5 and
            // below the last part is empty.
            std::snprintf(item, sizeof item, "%dx  (%s)%s", f, near[f], f >= 6 ? "  - needs a strong graphics card" : "");
            if (ImGui::Selectable(item, mode == f)) {
                scale_pick = f;
                menu_queue(apply_scale);
            }
        }
        ImGui::EndCombo();
    }
    tooltip("How sharp the game is drawn, in times the PS2's resolution.\n"
            "Higher than your screen also smooths jagged edges (anti-aliasing),\n"
            "but needs more from your graphics card.");

    toggle("FXAA (smooth edges)", gpu_option(3), flip_option<3>,
           "Smooths jagged edges at any resolution, cheaply. It also softens text and the HUD a little;\n"
           "a higher Resolution smooths edges without that, but needs more from the graphics card.");
    u32 packed = texpack_hashpack_count();
    // With no pack loaded a note takes the checkbox's place, and option 4 keeps whatever value it
    // has.
    if (packed > 0) {
        char pack[96];
        std::snprintf(pack, sizeof pack, "HD texture pack (%u textures)", packed);
        toggle(pack, gpu_option(4), flip_option<4>,
               "A hash-named texture pack, from textures/KXBT-60392 in the settings folder.\n"
               "Its textures load in the background: a moment after a new scene, they sharpen.");
    } else {
        dim("HD texture pack: none (put a hash-named pack's KXBT-60392 folder in textures/)");
    }

    ImGui::Separator();
    dim("Widescreen layout");
    toggle("HUD at the screen's edges", gpu_option(0), flip_option<0>,
           "Radar, minimap, battle menus and panels at the edges, as in the HD remasters.");
    toggle("Portraits at the screen's edges", gpu_option(1), flip_option<1>,
           "Dialogue portraits (and their text box) at the left or right edge.");
    toggle("Picture at the sides of 4:3 screens", gpu_option(2), flip_option<2>,
           "sides.png from the settings folder beside menus and the title; black when off or missing.");
}

void tab_gameplay() {
    toggle("Turbo", turbo_enabled(), turbo_toggle,
           "Gameplay faster on maps and in battles (Tab). Cutscenes, voices and music keep their speed.");
    ImGui::TextUnformatted("Turbo speed");
    int factor = turbo_factor();
    for (int f = 2; f <= 4; f++) {
        char label[8];
        std::snprintf(label, sizeof label, "x%d", f);
        ImGui::SameLine();
        // Set at once rather than queued, unlike the Turbo checkbox above. A factor outside 2 to 4
        // would leave all three buttons unmarked.
        if (ImGui::RadioButton(label, factor == f)) turbo_set_factor(f);
    }
}

void tab_controls() {
    wrapped("Click a key or a controller button, then press the new one. Esc: keep it, Delete: none. "
            "One already used elsewhere swaps places. A row lights up while its button is held.");
    if (const char* pad = controls_gamepad_name()) ImGui::TextWrapped("Controller: %s", pad);
    else dim("No controller connected.");
    if (ImGui::BeginTable("controls", 3, ImGuiTableFlags_BordersInnerV)) {
        ImGui::TableSetupColumn("PS2 button", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn("Keyboard", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn("Controller", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableHeadersRow();
        int n = controls_count();
        for (int i = 0; i < n; i++) {
            // The button labels use the same "###key" and "###pad" in each row; the row number on
            // the ID stack tells them apart.
            ImGui::PushID(i);
            ImGui::TableNextRow();
            if (controls_held(i))
                ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0,
                                       ImGui::GetColorU32(ImVec4(0.26f, 0.59f, 0.98f, 0.35f)));
            ImGui::TableSetColumnIndex(0);
            ImGui::TextUnformatted(controls_label(i));
            int busy = controls_capturing(i);
            ImGui::TableSetColumnIndex(1);
            char label[80];
            // ImGui takes the button's identity from "###" onwards, so it stays the same button
            // while its text changes between the key's name and the prompt. The 1 and 2 tested in
            // busy are the values passed to controls_capture for the keyboard and controller
            // columns.
            std::snprintf(label, sizeof label, "%s###key", busy == 1 ? "press a key..." : controls_key_name(i));
            if (ImGui::Button(label, ImVec2(-1, 0))) controls_capture(i, 1);
            ImGui::TableSetColumnIndex(2);
            std::snprintf(label, sizeof label, "%s###pad", busy == 2 ? "press a button..." : controls_pad_name(i));
            if (ImGui::Button(label, ImVec2(-1, 0))) controls_capture(i, 2);
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    if (ImGui::Button("Reset to defaults")) controls_reset();
    ImGui::SameLine();
    dim("The sticks work as they are; START+SELECT opens this menu.");
}

void tab_cheats(float display_h) {
    wrapped("The built-in codes come with Qorvel; your own come from cheats.txt. "
            "They change the game as it runs, and what they change is kept when you save.");
    if (!cheat_filter) cheat_filter = new ImGuiTextFilter();
    cheat_filter->Draw("Search");
    bool searching = cheat_filter->IsActive();
    if (ImGui::BeginChild("cheats", ImVec2(0, 0.45f * display_h), ImGuiChildFlags_Borders)) {
        // Worked out afresh each frame from the search text, so a code switched on below is
        // counted in its header from the next frame.
        for (const MenuCheatSection& s : menu_cheat_sections(cheat_filter->InputBuf)) {
            // Keyed by the group, so a header keeps its state as its count
            // changes; the group's text is shown whole, whatever it holds.
            ImGui::PushID(s.group.c_str());
            // While a search is typed, groups are forced open in each frame so that hits are not
            // hidden under a closed header.
            if (searching) ImGui::SetNextItemOpen(true);
            // The CollapsingHeader flags push nothing on ImGui's tree stack, so an open header
            // needs no TreePop.
            bool shown = s.on > 0 ? ImGui::TreeNodeEx("group", ImGuiTreeNodeFlags_CollapsingHeader, "%s  (%d on)",
                                                      s.group.c_str(), s.on)
                                  : ImGui::TreeNodeEx("group", ImGuiTreeNodeFlags_CollapsingHeader, "%s",
                                                      s.group.c_str());
            if (shown) {
                for (int i : s.shown) {
                    ImGui::PushID(i);
                    bool on = cheats_on(i) != 0;
                    // "##on" hides the label, and the name is drawn separately so that long ones
                    // wrap. The code's index, pushed above, keeps the boxes apart.
                    if (ImGui::Checkbox("##on", &on)) cheats_set(i, on);
                    ImGui::SameLine();
                    wrapped(cheats_name(i));
                    // Matched by the exact name, so renaming the code loses the note.
                    if (std::strcmp(cheats_name(i), "Max EXP") == 0) {
                        ImGui::SameLine();
                        dim("(levels up after the next battle; the party screen looks broken until then)");
                    }
                    ImGui::PopID();
                }
            }
            ImGui::PopID();
        }
    }
    // Outside the if on purpose: ImGui wants EndChild whatever BeginChild returned, as with End
    // for the window, whereas EndTable, EndCombo and EndTabItem go only with a begin that returned
    // true.
    ImGui::EndChild();
    dim("Your own codes: cheats.txt in the settings folder (same format).");
}

void tab_misc() {
    toggle("Performance panel", display_panel_on(), flip_panel, "Frame rate and timings at the top left (F3).");
    toggle("Discord status", discord_setting(), flip_discord,
           "Shows in Discord that you're playing. Applies at the next start.");
    ImGui::Separator();
    dim("F9 records a few seconds of graphics for a bug report.");
}

void build_ui() {
    ImGuiIO& io = ImGui::GetIO();
    float dw = io.DisplaySize.x, dh = io.DisplaySize.y;
    // Set again in each frame: while controls_pad_busy() says so, controller presses must not also
    // move the menu's focus.
    if (controls_pad_busy()) io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    else io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    // Text keeps its size up to a height of 720 and grows in step above it: 1080 gives 1.5, 1440
    // gives 2. menu_width uses the same scale, so the two have to change together.
    ImGui::GetStyle().FontScaleMain = std::max(1.0f, dh / 720.0f);

    ImGui::SetNextWindowPos(ImVec2(dw * 0.5f, dh * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // A height of 0 lets the window fit its contents; only the width is fixed.
    ImGui::SetNextWindowSize(ImVec2(menu_width(dw, dh), 0.0f), ImGuiCond_Always);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("Qorvel: settings", nullptr, flags)) {
        if (confirm_exit) {
            wrapped("Quit the game? Progress since your last save is lost.");
            // Never inside the GPU frame: the host loop ends the process
            // between frames, the way closing the window does, after a
            // memory-card write in progress has finished.
            if (ImGui::Button("Quit")) menu_queue(quit_game);
            ImGui::SameLine();
            if (ImGui::Button("Back")) confirm_exit = false;
        } else {
            if (ImGui::BeginTabBar("tabs")) {
                auto pick = [](int i) { return select_tab == i ? ImGuiTabItemFlags_SetSelected : 0; };
                if (ImGui::BeginTabItem("Video", nullptr, pick(0))) { tab_video(); ImGui::EndTabItem(); }
                if (ImGui::BeginTabItem("Gameplay", nullptr, pick(1))) { tab_gameplay(); ImGui::EndTabItem(); }
                if (ImGui::BeginTabItem("Controls", nullptr, pick(2))) { tab_controls(); ImGui::EndTabItem(); }
                if (ImGui::BeginTabItem("Cheats", nullptr, pick(3))) { tab_cheats(dh); ImGui::EndTabItem(); }
                if (ImGui::BeginTabItem("Misc", nullptr, pick(4))) { tab_misc(); ImGui::EndTabItem(); }
                // A tab is forced for one frame only, or the user could not leave it. While the
                // quit question is up this is not reached, so a request waits until the tabs are
                // drawn again.
                select_tab = -1;
                ImGui::EndTabBar();
            }
            ImGui::Separator();
            if (ImGui::Button("Close")) close_menu();
            ImGui::SameLine();
            // The branch for this frame is already chosen, so the question replaces the tabs from
            // the next frame.
            if (ImGui::Button("Exit game")) menu_ask_exit();
            ImGui::SameLine();
            dim("F1 / START+SELECT");
        }
    }
    ImGui::End();
}

// Repeats are left out, or holding F1 would open and close the menu over and over. A scancode
// names the key's place on the keyboard, whatever the layout.
bool key_pressed(const SDL_Event* e, SDL_Scancode code) {
    return e->type == SDL_EVENT_KEY_DOWN && !e->key.repeat && e->key.scancode == code;
}

void start_context() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
    // A null name stops ImGui from loading or saving a layout file of its own.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6.0f;
    style.FrameRounding = 4.0f;
}

}  // namespace

// Returns 0 on success and also when already set up, in which case the arguments are ignored. A
// failure returns -1 after undoing the earlier steps in reverse order, so ready stays false and
// the call can be repeated.
int menu_init(SDL_Window* window, SDL_GPUDevice* device, SDL_GPUTextureFormat format) {
    if (ready) return 0;
    if (!IMGUI_CHECKVERSION()) return -1;
    start_context();
    if (!ImGui_ImplSDL3_InitForSDLGPU(window)) {
        ImGui::DestroyContext();
        return -1;
    }
    ImGui_ImplSDLGPU3_InitInfo info;
    info.Device = device;
    // The back end's pipeline is built for this format and a single sample, so the texture later
    // given to menu_draw has to match both.
    info.ColorTargetFormat = format;
    info.MSAASamples = SDL_GPU_SAMPLECOUNT_1;
    if (!ImGui_ImplSDLGPU3_Init(&info)) {
        ImGui_ImplSDL3_Shutdown();
        ImGui::DestroyContext();
        return -1;
    }
    mwin = window;
    backends = true;
    ready = true;
    return 0;
}

// Sets up ImGui without window or GPU: menu_draw then builds the window and its widgets but stops
// before rendering. The display size has to be put into ImGui's IO by the caller, since no back
// end fills it in.
int menu_init_headless() {
    if (ready) return 0;
    start_context();
    // With no renderer back end to prepare the font atlas, it is built here, before the first
    // frame needs it.
    ImGui::GetIO().Fonts->Build();
    ready = true;
    return 0;
}

// Back ends go before the context they live in, in the reverse of their set-up order. Actions
// still queued are dropped, not run. Afterwards either init function can be called again.
void menu_shutdown() {
    if (!ready) return;
    if (backends) {
        ImGui_ImplSDLGPU3_Shutdown();
        ImGui_ImplSDL3_Shutdown();
    }
    ImGui::DestroyContext();
    delete cheat_filter;
    cheat_filter = nullptr;
    ready = backends = open_ = confirm_exit = false;
    npending = 0;
    mwin = nullptr;
}

void menu_select_tab(int index) { select_tab = index; }

// Sets the question but does not open the menu. Since menu_toggle clears it, a caller that has to
// open the menu must do so first and ask second.
void menu_ask_exit() { confirm_exit = true; }
int menu_asking_exit() { return confirm_exit ? 1 : 0; }

// Passing null for a function brings back the key bindings' own.
void menu_set_capture_seam(int (*capturing_)(int), int (*event)(const SDL_Event*), void (*cancel)()) {
    capturing_fn = capturing_;
    capture_event_fn = event;
    cancel_fn = cancel;
}

int menu_open() { return open_ ? 1 : 0; }

int menu_toggle() {
    confirm_exit = false;
    open_ = !open_;
    cancel_capture();
    return open_ ? 1 : 0;
}

// Returns 1 when the menu has used the event up and 0 when the host should still handle it. With
// the menu closed, only a fresh F1 press is taken.
int menu_event(const SDL_Event* e) {
    if (!ready) return 0;
    if (key_pressed(e, SDL_SCANCODE_F1)) {
        menu_toggle();
        return 1;
    }
    if (!open_) return 0;
    // Comes before the Escape test so that, during a capture, Escape reaches the capture instead
    // of closing the menu. An event the capture turns down goes on below.
    if (capturing(-1) && capture_event(e)) return 1;
    if (key_pressed(e, SDL_SCANCODE_ESCAPE)) {
        // Escape steps back one level: from the quit question to the tabs, and from the tabs out
        // of the menu.
        if (confirm_exit) confirm_exit = false;
        else close_menu();
        return 1;
    }
    if (backends) ImGui_ImplSDL3_ProcessEvent(e);
    // ImGui has seen these too, but the host must still act on quitting, resizing and controllers
    // coming or going. Everything else stops here, so the game gets no input from behind the open
    // menu.
    switch (e->type) {
    case SDL_EVENT_QUIT:
    case SDL_EVENT_WINDOW_RESIZED:
    case SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED:
    case SDL_EVENT_GAMEPAD_ADDED:
    case SDL_EVENT_GAMEPAD_REMOVED: return 0;
    default: return 1;
    }
}

// Returns 0 and leaves the action out when 16 are already waiting. The pointer is called unchecked
// later, so it must not be null.
int menu_queue(void (*action)()) {
    if (npending >= 16) return 0;
    pending[npending++] = action;
    return 1;
}

void menu_run_pending() {
    int n = npending;
    // Cleared before the loop: an action may itself call menu_queue, and clearing afterwards would
    // lose what it added.
    npending = 0;
    for (int i = 0; i < n; i++) pending[i]();
}

// Mode 4 gives "4x (about 1800p)"; mode 0 with a current scale of 3 gives "Auto (now 3x, about
// 1440p)". The clamps keep the index inside the named entries of near.
void menu_scale_preview(int mode, int now, char* buf, size_t size) {
    if (mode != 0) std::snprintf(buf, size, "%dx (%s)", mode, near[std::clamp(mode, 2, 8)]);
    else {
        int f = std::clamp(now, 2, 8);
        std::snprintf(buf, size, "Auto (now %dx, %s)", f, near[f]);
    }
}

float menu_width(float dw, float dh) {
    float scale = std::max(1.0f, dh / 720.0f);
    return std::min(0.9f * dw, scale * std::max(460.0f, 0.42f * dw));
}

// Splits the cheat list into runs of neighbours with the same group name, so a list with groups A,
// A, B, A gives three runs, not two. Each section holds indices into the cheat list, which stay
// valid only while that list keeps its order. A null search counts as empty and lets everything
// through.
std::vector<MenuCheatSection> menu_cheat_sections(const char* search) {
    ImGuiTextFilter filter(search ? search : "");
    std::vector<MenuCheatSection> out;
    int n = cheats_count();
    for (int i = 0; i < n;) {
        int end = i;
        while (end < n && std::strcmp(cheats_group(end), cheats_group(i)) == 0) end++;
        MenuCheatSection s;
        s.group = cheats_group(i);
        // A hit on the group's name shows all its codes, even those whose own names don't match.
        bool group_hit = filter.PassFilter(s.group.c_str());
        for (int k = i; k < end; k++) {
            // Counted before the filter, so the header's number includes active codes the search
            // hides.
            s.on += cheats_on(k);
            if (group_hit || filter.PassFilter(cheats_name(k))) s.shown.push_back(k);
        }
        if (!s.shown.empty()) out.push_back(std::move(s));
        i = end;
    }
    return out;
}

void menu_draw(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* target) {
    if (!ready || !open_) return;
    if (backends) {
        ImGui_ImplSDLGPU3_NewFrame();
        ImGui_ImplSDL3_NewFrame();
    }
    ImGui::NewFrame();
    build_ui();
    ImGui::Render();
    ImDrawData* dd = ImGui::GetDrawData();
    // Checked only after Render, so the ImGui frame is complete even when nothing can be drawn, as
    // without back ends or with a minimised window.
    if (!backends || !cmd || !target || dd->DisplaySize.x <= 0 || dd->DisplaySize.y <= 0) return;
    // Has to come before the render pass begins: it uploads the vertices in a copy pass, and SDL
    // does not allow one inside a render pass.
    ImGui_ImplSDLGPU3_PrepareDrawData(dd, cmd);
    SDL_GPUColorTargetInfo color{};
    color.texture = target;
    color.load_op = SDL_GPU_LOADOP_LOAD;  // the game's picture stays beneath
    color.store_op = SDL_GPU_STOREOP_STORE;
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cmd, &color, 1, nullptr);
    if (!pass) return;
    ImGui_ImplSDLGPU3_RenderDrawData(dd, cmd, pass);
    SDL_EndGPURenderPass(pass);
}

// ---- The presence setting -------------------------------------------------
int discord_setting() {
    int v = 1;  // a missing file or empty first line: on
    settings_read_int("discord", &v);
    return v != 0;
}

void discord_set(int on) { settings_write_int("discord", on ? 1 : 0); }

void flip_discord() { discord_set(!discord_setting()); }
