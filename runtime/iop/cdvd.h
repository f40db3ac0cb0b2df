// The disc drive: the player's disc image, its sectors and its ISO 9660
// file tree; and the host replacements of the console disc library's calls.
#pragma once
#include "runtime/ee/memory.h"

// Opens the image and finds how it stores its sectors (2048, 2448 or 2352
// bytes with the user data at 16 or 24); 0, or -1 when it cannot be opened
// or holds no ISO 9660 volume. A previously open image is closed first.
int cdvd_open(const char* path);
// The bytes the open image file lacks of the size its volume gives (0 when
// it holds its whole volume): a truncated image.
u64 cdvd_image_short();
// 1 when sectors [lsn, lsn + count) reach past the end of the open image
// file (a read there fails); 0 inside it or with no image.
int cdvd_past_end(u64 lsn, u64 count);
// Counts the opens: a host cache of sectors keys its contents with it.
int cdvd_image_number();
// Reads `count` 2048-byte user sectors from logical sector `lsn` into `buf`;
// 0, or -1 on a failed read (a sector past the end included) or with no image.
int cdvd_read(u32 lsn, u32 count, void* buf);
// The sectors cdvd_read was asked for since the start (a measure for tests).
u64 cdvd_sectors_asked();
// Finds a file or directory by its ISO 9660 path ("\DIR\NAME.EXT;1", case
// and slash direction do not matter); 1 with its first sector and size, or 0.
int cdvd_find(const char* path, u32* lsn, u32* size);
// The same lookup; `rec_time`, when not null, receives the 7 recording-time
// bytes of the last path component's directory record (years since 1900,
// month, day, hour, minute, second, offset from GMT).
int iso_find(const char* path, u32* lsn, u32* size, u8* rec_time);

// The drive's clock, as the disc library's clock read gives it: eight
// bytes {status 0, second, minute, hour, 0, day, month, year of the
// century}, each but the status and the padding in BCD. It reads the host's
// local time (a leap second as second 59), or the date cdvd_clock_fix set,
// the same at every reading: a scripted run, whose game seeds its random
// numbers from the clock, then draws the same numbers every time.
struct CdvdDate {
    int year, month, day, hour, minute, second;
};
// The date a scripted run's clock reads: 1 January 2001, midnight.
constexpr CdvdDate CDVD_SCRIPTED_DATE = {2001, 1, 1, 0, 0, 0};
void cdvd_clock(u8 rec[8]);
// Fixes the clock at `date`; null lets it read the host's time again. False
// (and the clock as it was) for a date no clock shows: a month outside
// 1..12, a day outside the month, an hour, minute or second out of range,
// a year before 1900.
bool cdvd_clock_fix(const CdvdDate* date);

// Replacements of the console disc library: arguments from a0.., result in v0.
void hle_sceCdInit(EeCtx* c);
void hle_sceCdMmode(EeCtx* c);
void hle_sceCdDiskReady(EeCtx* c);
void hle_sceCdGetDiskType(EeCtx* c);
void hle_sceCdGetError(EeCtx* c);
void hle_sceCdBreak(EeCtx* c);
void hle_sceCdSync(EeCtx* c);
void hle_sceCdSeek(EeCtx* c);
void hle_sceCdRead(EeCtx* c);
void hle_sceCdSearchFile(EeCtx* c);
