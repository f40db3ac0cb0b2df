// The GPU renderer on SDL_GPU: the device and its options, frame rendering
// into one render target per GS buffer, texture upload and presentation.
// Everything here runs on the main thread, which owns the device.
#pragma once
#include <SDL3/SDL_gpu.h>
#include <SDL3/SDL_video.h>

#include "runtime/gs/gs_frame.h"
#include "runtime/ee/types.h"

// ---- Device and options ---------------------------------------------------

// Creates the device (claiming the window when there is one), the shaders,
// samplers and presentation pipelines. 0, or -1 (logged) without a device;
// sets gpu_on accordingly.
int gpu_init(SDL_Window* window);
// The display options: 0 "hud_edges", 1 "portraits", 2 "sides_picture",
// 3 "fxaa", 4 "texture_pack". 0 or 1; 0 for any other index.
int gpu_option(int index);
int texpack_option();
void gpu_set_option(int index, int value);
void gpu_set_vsync(int on);
int gpu_vsync();
// The factor in use; 0 when automatic else the factor; choosing a mode.
int gpu_scale_now();
int gpu_scale_mode();
void gpu_set_scale_mode(int mode);
SDL_GPUDevice* gpu_device();
SDL_GPUTextureFormat gpu_swap_format();
// Read-backs come in the swapchain format's byte order: 1 when that is BGRA.
int gpu_pixels_bgra();

// ---- Frames -----------------------------------------------------------------

// Draws a sealed frame (null: only a pending scale change is applied).
// verts: null, or positions replacing the frame's own (same length).
void gpu_render(SealedFrame* frame, const DrawVertex* verts);
int gpu_letterboxed();
// The displayed target's texture or null; rect in 1/1024 of the target,
// width and height in GS pixels.
SDL_GPUTexture* displayed(float rect[4], int* width, int* height);
// The HUD clustering of one frame (part of the widescreen changes).
void hud_shifts(SealedFrame* frame, DrawVertex* verts, int edge);
// Frames seen by gpu_render; frames drawn.
u32 gpu_frames_rendered();

// ---- Textures and presentation ----------------------------------------------

// Applies a frame's released texture ids and uploads.
void gpu_upload(const SealedFrame* frame);
// Pictures drawn over or instead of the game picture (null pixels: off).
void gpu_set_overlay(const u8* pixels, int width, int height);
void gpu_set_hud(const u8* pixels, int width, int height);
void gpu_set_movie(const u8* pixels, int width, int height);
// Composes the displayed buffer into the window and submits.
void gpu_present();
// The composed picture at width x height, alpha bytes 0xFF. 0.
int gpu_read_presented(u32* pixels, int width, int height);
// The displayed buffer at GS resolution (at most max_w x max_h). 0.
int gpu_read_display(u32* pixels, int max_w, int max_h, int* width, int* height);
// The displayed buffer chosen by the display registers as they stand, until
// the next frame is rendered: a shot at the game's frame wait shows the
// display the game has just flipped to, as the software read-out does (a
// frame's own registers are those of its seal, before the flip).
void gpu_display_live();

// ---- Recording replay --------------------------------------------------------

// Starts the video subsystem and a windowless device for replay pictures;
// 0, or -1 when there is none.
int gpu_replay_start();
// Uploads and draws one replayed frame; with dir set, reads the picture back
// and writes dir/frame_NNNN.ppm. 0, or -1 when the file cannot be written.
int gpu_replay_frame(SealedFrame* frame, const char* dir, u32 frame_no);
