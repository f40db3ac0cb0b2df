// Memory card 1 as a folder of the host file system. The console library's
// calls are replaced by the hle_sceMc* functions below: each command call
// only reports that it was accepted (v0 0) and completes at once, and its
// own result is fetched afterwards with sceMcSync. Card 2 is always absent.
#pragma once
#include "runtime/ee/memory.h"

// Command numbers as sceMcSync reports them.
enum : int {
    MC_CMD_GETINFO = 1,
    MC_CMD_OPEN = 2,
    MC_CMD_CLOSE = 3,
    MC_CMD_SEEK = 4,
    MC_CMD_READ = 5,
    MC_CMD_WRITE = 6,
    MC_CMD_FLUSH = 10,
    MC_CMD_MKDIR = 11,
    MC_CMD_CHDIR = 12,
    MC_CMD_GETDIR = 13,
    MC_CMD_SETFILEINFO = 14,
    MC_CMD_DELETE = 15,
    MC_CMD_FORMAT = 16,
    MC_CMD_UNFORMAT = 17,
    MC_CMD_GETENTSPACE = 18,
    MC_CMD_RENAME = 19,
};

// Command results.
enum : int {
    MC_NEW_CARD = -1,   // port 0's first query only
    MC_NO_FILE = -4,    // no such file or handle, a refused name, or a host failure
    MC_IS_FOLDER = -5,  // a folder where a file was asked for
    MC_NO_SLOT = -7,    // all 8 file slots in use
    MC_NO_CARD = -10,   // any port other than 0
};

// Open-mode bits.
enum : u32 {
    MC_RDWR = 0x2,
    MC_CREATE = 0x200,
    MC_TRUNC = 0x400,
};

void hle_sceMcInit(EeCtx* c);
void hle_sceMcEnd(EeCtx* c);
// sceMcChangeThreadPriority and sceMcUdCheckNewCard.
void hle_sceMcZero(EeCtx* c);
void hle_sceMcGetSlotMax(EeCtx* c);
void hle_sceMcSync(EeCtx* c);
void hle_sceMcGetInfo(EeCtx* c);
void hle_sceMcOpen(EeCtx* c);
void hle_sceMcClose(EeCtx* c);
void hle_sceMcSeek(EeCtx* c);
void hle_sceMcRead(EeCtx* c);
void hle_sceMcWrite(EeCtx* c);
void hle_sceMcFlush(EeCtx* c);
void hle_sceMcMkdir(EeCtx* c);
void hle_sceMcChdir(EeCtx* c);
void hle_sceMcGetDir(EeCtx* c);
void hle_sceMcSetFileInfo(EeCtx* c);
void hle_sceMcDelete(EeCtx* c);
void hle_sceMcFormat(EeCtx* c);
void hle_sceMcUnformat(EeCtx* c);
void hle_sceMcGetEntSpace(EeCtx* c);
void hle_sceMcRename(EeCtx* c);

// Closes every open card file and forgets the card folder, the current
// directory, the listing continuation and the pending result; the next
// command sets the card up again (from QORVEL_MEMCARD or the settings folder)
// and puts back the deleted files still kept aside, whose rewrite never
// ended.
void mc_reset();
// Renames a host file or folder without ever replacing an existing entry;
// 0, or -1 with nothing changed. Where the file system cannot rename
// exclusively, mc_rename_by_link does the move: a file by link and unlink
// (link refuses an existing name too), a folder only while the new name is
// free.
int mc_rename_noreplace(const char* from, const char* to);
int mc_rename_by_link(const char* from, const char* to);
// The card folder's host path; empty until the card is set up.
const char* mc_root();
