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
// and puts back the deleted files still kept aside and the old sets of the
// folders still kept whole, whose rewrite never ended.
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
// The game's save writer has written every file of the save in the card
// folder named by the guest string at `path`: a folder made new for it is a
// save from now on (until then a stop takes it away again, so a first save
// cut short leaves no save rather than part of one), and the folder's old
// set, kept aside while its files were rewritten, goes.
void mc_save_written(u32 path);

// ---- The socket card library of the placement editor's image --------------
//
// The same card 1 and folder as above, through the second library's calls:
// a socket is opened first, each request names its file or folder by path
// (relative paths start at the card root), is accepted at once (v0 0) and
// completes at once, and sceMc2CheckAsync then delivers its command number
// and result, once. One finished request waits at a time: a request made
// before its result is fetched is refused. Names go through the same path
// rules, and a file deleted through a socket is kept aside until a file of
// its path is written again; a socket closed before that puts the kept
// file back, so a save cut short never loses the one it replaces.

// Command numbers as sceMc2CheckAsync reports them.
enum : int {
    MC2_CMD_GETINFO = 2,
    MC2_CMD_READFILE = 5,
    MC2_CMD_WRITEFILE = 6,
    MC2_CMD_CREATEFILE = 7,
    MC2_CMD_DELETE = 8,
    MC2_CMD_MKDIR = 11,
    MC2_CMD_SEARCHFILE = 14,
};

// Request results.
enum : s32 {
    MC2_NO_ENTRY = 2,           // no such file (a folder is no file) or folder
    MC2_IO = 5,                 // the host could not read or write all of it
    MC2_EXISTS = 17,            // the name is taken
    MC2_NO_CARD = 19,           // the card folder is not usable
    MC2_REFUSED = 22,           // a refused name, or a buffer, offset or size out of bounds
    MC2_NOT_EMPTY = 39,         // a folder holding entries is not deleted
    MC2_INFO_NEW_CARD = 0x9003, // the first information request since the card was set up
};

// What a call itself answers: socket creation failures (their low halves
// 22, no socket free, and 23, no usable card), and the refusals of a
// request or a close.
enum : u32 {
    MC2_SOCKET_NONE_FREE = 0x80000016u,
    MC2_SOCKET_NO_CARD = 0x80000017u,
    MC2_BAD_SOCKET = 0x8001u,  // not an open socket
    MC2_BUSY = 0x8002u,        // a finished request's result is not fetched yet
};

constexpr int MC2_SOCKETS = 4;

// The card information record the information request fills: three u32
// words.
constexpr u32 MC2_INFO_TYPE = 0;       // 2, the card kind the host offers
constexpr u32 MC2_INFO_FORMATTED = 4;  // 1, formatted
constexpr u32 MC2_INFO_FREE = 8;       // free capacity, 1,024-byte units
constexpr u32 MC2_FREE_UNITS = 8000;

// (params, work) -> socket number 0..3, or a creation failure.
void hle_sceMc2CreateSocket(EeCtx* c);
// (socket) -> 0, or MC2_BAD_SOCKET.
void hle_sceMc2DeleteSocket(EeCtx* c);
// (socket, info)
void hle_sceMc2GetInfoAsync(EeCtx* c);
// (socket, path, search record): 0 when the file exists, MC2_NO_ENTRY when not.
void hle_sceMc2SearchFileAsync(EeCtx* c);
// (socket, path): a file (kept aside) or an empty folder.
void hle_sceMc2DeleteAsync(EeCtx* c);
// (socket, path)
void hle_sceMc2MkdirAsync(EeCtx* c);
// (socket, path): a new empty file; an existing one is never truncated.
void hle_sceMc2CreateFileAsync(EeCtx* c);
// (socket, path, buffer, offset, size): into an existing file.
void hle_sceMc2WriteFileAsync(EeCtx* c);
// (socket, path, buffer, offset, size): the buffer is filled only when all
// `size` bytes are read.
void hle_sceMc2ReadFileAsync(EeCtx* c);
// (command at, result at) -> -1 when no request is waiting, 1 with its
// command and result stored.
void hle_sceMc2CheckAsync(EeCtx* c);
