// Movie playback: the game's movie calls replaced by a player that decodes
// entries of the disc's movie archive AFSLIST0.AFS on a "movie" thread.
#pragma once
#include "runtime/ee/memory.h"

// The game's four movie slots, 40 bytes apart; +0 is the state byte.
constexpr u32 MOVIE_SLOTS = 0x4EF680;
constexpr u32 MOVIE_SLOT_SIZE = 40;
enum : u8 { MOVIE_FREE = 0, MOVIE_PLAYING = 1, MOVIE_ENDED = 3 };

// Replacements of the game's movie calls: arguments from a0, result in v0.
void hle_MOVIE_PlayStart(EeCtx* c);  // a0 archive entry; v0 the slot
void hle_MOVIE_GetStat(EeCtx* c);    // a0 slot; v0 its state byte
void hle_MOVIE_Stop(EeCtx* c);       // a0 slot
void hle_MOVIE_StopAll(EeCtx* c);

// The newest movie picture for the host window: 0 when no movie runs or no
// picture came yet; otherwise 1, and when the picture is newer than *last
// and fits `capacity` pixels it is copied (RGBA, rows packed) with its size
// and *last is set to its number.
int movie_take(u8* dst, u32 capacity, int* w, int* h, u32* last);
// Adds up to `frames` stereo float frames of movie sound into `mix` and
// consumes them; the number of frames added. Called by the audio callback.
int movie_audio(float* mix, int frames);
// 1 while a movie is decoding.
int movie_active();

// The game's movie library's side: plays movie archive entry `entry` with no
// slot of its own (ending any playback first); 0 when the entry is missing
// or the thread cannot start. movie_stop_entry ends it.
int movie_start_entry(u32 entry);
void movie_stop_entry();
// The number of the newest picture (0: none yet, or no playback) and its size.
u32 movie_picture(int* w, int* h);

// The controls of playback, kept from one movie to the next until changed;
// a served start (hle_MOVIE_PlayStart) puts them back to normal first.
// Paused, the pictures hold and movie_audio gives no sound (the sound stays
// for the resume). Speed in thousandths of normal (1000), 1..4000: the
// pictures' times and the sound's rate follow it. Volume in 0.1 dB steps
// below full, 0 down to -960 (silent). Pan of sound channel 0 (left) or 1
// (right) from -15 (all to the left output) through 0 (both outputs) to 15
// (all to the right); normal is -15 and 15.
void movie_set_paused(int on);
void movie_set_speed(int per_mille);
void movie_set_volume(int level);
void movie_set_pan(int channel, int value);
void movie_controls_reset();
// The movie clock at host time `host_ns` (platform_now_ns): the time in
// seconds the pictures are paced by, from the start of decoding.
double movie_clock(u64 host_ns);

// The reader FFmpeg sees: an archive entry (first sector, byte size) read
// through the disc in 64 KiB chunks, never past the entry's end.
struct MovieReader {
    u32 lsn;
    u32 size;
    u64 pos;
    s64 chunk;  // first sector (from the entry's start) of the cached chunk
    int have;   // 1 when buf holds that chunk
    u8 buf[65536];
};
void movie_reader_init(MovieReader* r, u32 lsn, u32 size);
// FFmpeg's read and seek callbacks over a MovieReader.
int movie_io_read(void* opaque, u8* buf, int n);
s64 movie_io_seek(void* opaque, s64 offset, int whence);

// Decodes the entry at (lsn, size) as the movie thread does, delivering its
// pictures and sound; `paced` 0 runs as fast as it decodes (benchmarks and
// fuzzing). Returns the number of pictures delivered.
u32 movie_play(u32 lsn, u32 size, int paced);
