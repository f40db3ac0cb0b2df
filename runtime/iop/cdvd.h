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
