// Movie playback, as the host window takes its pictures.
#pragma once
#include "runtime/ee/types.h"

// 0 when no movie runs or no picture has come yet; otherwise 1, and when the
// picture's number differs from *last and it fits `capacity` pixels, copies
// it (RGBA8) and sets *w, *h and *last.
int movie_take(u32* dst, int capacity, int* w, int* h, u32* last);
