// The GPU renderer as the host window uses it: device start, texture upload,
// frame rendering, presentation and read-back.
#pragma once
#include "runtime/gs/gs_frame.h"
#include "runtime/ee/types.h"

struct SDL_Window;
struct SDL_GPUDevice;

// Starts the device and claims the window (null: headless); 0, or -1 when
// there is no GPU renderer.
int gpu_init(SDL_Window* window);
// Applies a sealed frame's texture releases and uploads.
void gpu_upload(SealedFrame* frame);
// Draws a sealed frame; `verts` is null or replaces the frame's vertices
// (same count).
void gpu_render(SealedFrame* frame, const DrawVertex* verts);
// Composes the displayed picture into the window and presents it.
void gpu_present();
// Pictures laid over the game picture (RGBA8); null turns one off.
void gpu_set_overlay(const u32* pixels, int width, int height);
void gpu_set_hud(const u32* pixels, int width, int height);
void gpu_set_movie(const u32* pixels, int width, int height);
// The composed picture at the given size; 0.
int gpu_read_presented(u32* pixels, int width, int height);
// The displayed GS buffer, at most max_w x max_h; 0.
int gpu_read_display(u32* pixels, int max_w, int max_h, int* out_w, int* out_h);
void gpu_set_vsync(int on);
int gpu_vsync();
SDL_GPUDevice* gpu_device();
// The swapchain's SDL_GPUTextureFormat.
int gpu_swap_format();
