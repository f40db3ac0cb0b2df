// The settings menu: one Dear ImGui window over the game's picture, opened
// with F1 or START+SELECT. Everything here runs on the host UI thread.
#pragma once
#include <SDL3/SDL_events.h>
#include <SDL3/SDL_gpu.h>
#include <SDL3/SDL_video.h>

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/host/controls.h"
#include "runtime/host/display.h"

// Starts ImGui with its SDL3 and SDL_GPU back ends; 0, or -1 (the game then
// runs without a menu).
int menu_init(SDL_Window* window, SDL_GPUDevice* device, SDL_GPUTextureFormat format);
int menu_open();
// Opens or closes the menu (START+SELECT); the new state.
int menu_toggle();
// 1 when the menu took the event.
int menu_event(const SDL_Event* event);
// Runs the actions the menu queued while drawing, in order.
void menu_run_pending();
// Builds the menu and renders it into the target, keeping its contents.
void menu_draw(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* target);

// The "Exit game" button: the quit confirmation shows in place of the tabs.
void menu_ask_exit();
int menu_asking_exit();

// Queues an action for menu_run_pending; 0 when 16 are already queued
// (the action is dropped).
int menu_queue(void (*action)());
// The resolution row's preview for a scale mode (0 automatic) and the
// factor in use.
void menu_scale_preview(int mode, int now, char* buf, size_t size);
// The menu window's width on a display of that size.
float menu_width(float display_w, float display_h);
// The cheats tab's sections for a search text: consecutive cheats of one
// group, with the indexes of those that match (a group matching the search
// brings all of its cheats).
struct MenuCheatSection {
    std::string group;
    int on = 0;               // cheats on in the whole section
    std::vector<int> shown;   // indexes into the cheat list
};
std::vector<MenuCheatSection> menu_cheat_sections(const char* search);

// The presence setting, in the file discord: 1 unless it holds 0.
int discord_setting();
void discord_set(int on);
void flip_discord();

// Test seam: an ImGui context without back ends (the caller sets the display
// size), so that events and drawing run without a window; 0.
int menu_init_headless();
void menu_shutdown();
// Test seam: brings tab 0..4 (Video, Gameplay, Controls, Cheats, Misc)
// forward on the next frame.
void menu_select_tab(int index);
// Test seam: the binding capture through these in place of the key
// bindings' (null: the key bindings' again).
void menu_set_capture_seam(int (*capturing)(int), int (*event)(const SDL_Event*), void (*cancel)());

// The key bindings (controls_*) and the host window (display_*) the menu
// calls are declared in runtime/host/controls.h and runtime/host/display.h.
