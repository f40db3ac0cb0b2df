// The development host's files as the console's host file calls reach them
// (sceOpen, sceRead, sceWrite, sceClose, sceRemove; game/main/lib/sce.h
// calls the functions below with the guest's arguments).
//
// Off unless QORVEL_HOSTFS=1, and the first call that finds them off logs
// how to turn them on. On, every name is confined to the folder hostfs/ in
// the settings folder. Only "host:" and "hostN:" names are taken, '\' read
// as '/'; an absolute path, a drive, ".", "..", an empty component, a
// control byte, a name the Windows file system reserves or a component over
// 255 bytes is refused. Files open beneath that folder
// without following any link (openat2 with RESOLVE_BENEATH and
// RESOLVE_NO_SYMLINKS; a system without it opens nothing), as regular files
// of mode 0644. A read gives at most 1 MiB; a file of any length opens to be
// read, its reader taking its first part, and no file written is over
// 4 MiB. A file opened to be written anew (0x602) is written under a
// temporary name and replaces the old one only when it is closed after every
// write went through, so a write cut short keeps the old file.
#pragma once
#include <string>

#include "runtime/ee/types.h"

// The calls, on guest addresses of names and buffers; each result is
// negative on failure.
s32 hostfs_open(u32 name, u32 flags);        // -> descriptor; flags 1 or 0x602
s32 hostfs_read(s32 fd, u32 buf, s32 n);     // -> bytes read, at most 1 MiB
s32 hostfs_write(s32 fd, u32 buf, s32 n);    // -> bytes written
s32 hostfs_close(s32 fd);                    // -> 0
s32 hostfs_remove(u32 name);                 // -> 0 when the regular file was removed

// The path below hostfs/ of a guest file name, or false when it is refused.
bool hostfs_path(const char* name, std::string* rel);
// Closes every open host file as the end of the program would: files being
// written are dropped and their old contents kept. The next call that finds
// the host files off says so again, as a new run would.
void hostfs_reset();
