// The settings menu, as the host UI loop drives it.
#pragma once

struct SDL_Window;
struct SDL_GPUDevice;
union SDL_Event;

// 0 when the menu is ready, -1 when it could not start.
int menu_init(SDL_Window* window, SDL_GPUDevice* device, int swap_format);
int menu_open();
// Opens or closes the menu; the new state.
int menu_toggle();
// 1 when the menu takes the event.
int menu_event(const SDL_Event* event);
// Runs the actions the menu queued during its last drawing.
void menu_run_pending();
