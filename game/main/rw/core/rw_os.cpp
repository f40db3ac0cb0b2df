// The colour module, the engine's file and string function tables and the
// small routines of its own that they hold: a file-exists test,
// case-insensitive comparison, casing in place, character searches, the
// absolute-path test; and the immediate-mode platform hooks, which have
// nothing to do on this platform.
#include "game/main/rw/core/rwcore.h"

namespace {

// Two constant tables list the routines for the engine's file and string interfaces, and the open
// functions copy them slot by slot into guest memory, where the engine calls through them. The
// order of each table is therefore its layout: an index such as RW_FILE_OPEN has to match the
// position here. The string routines work on guest bytes read as signed values, in place or by
// comparison, and allocate nothing.
constexpr u32 FILE_FUNCS[11] = {addr_of::_rwFileSystemFileExists,
                                addr_of::fopen,
                                addr_of::fclose,
                                addr_of::fread,
                                addr_of::fwrite,
                                addr_of::fgets,
                                addr_of::fputs,
                                addr_of::feof,
                                addr_of::fseek,
                                addr_of::fflush,
                                addr_of::ftell};
// The position is the slot number, so a new or moved entry changes what callers of that slot get.
constexpr u32 STRING_FUNCS[17] = {addr_of::sprintf,
                                  addr_of::vsprintf,
                                  addr_of::strcpy,
                                  addr_of::strncpy,
                                  addr_of::strcat,
                                  addr_of::strncat,
                                  addr_of::_rwStringFindLastChar,
                                  addr_of::_rwStringFindChar,
                                  addr_of::strstr,
                                  addr_of::strcmp,
                                  addr_of::strncmp,
                                  addr_of::_rwStringCaseCompare,
                                  addr_of::strlen,
                                  addr_of::_rwStringToUpper,
                                  addr_of::_rwStringToLower,
                                  addr_of::strtok,
                                  addr_of::sscanf};

s8 byte_at(EeCtx* c, u32 a) { return (s8)ld<u8>(c, a); }
// Only ASCII capitals change: 'A' is 65 and becomes 97. Bytes from 0x80 up are negative as s8, so
// they fail the range test and pass through.
s8 fold(s8 b) { return b >= 'A' && b <= 'Z' ? (s8)(b + 32) : b; }

// Adds `lo..hi` → + delta to each byte of the string up to its terminator.
void recase(EeCtx* c, u32 s, s8 lo, s8 hi, int delta) {
    // A null string is left alone, and the two casing functions then hand the null back to their
    // caller.
    if (s == 0) return;
    for (u32 p = s;; p++) {
        s8 b = byte_at(c, p);
        if (b == 0) break;
        if (b >= lo && b <= hi) st<u8>(c, p, (u8)(b + delta));
        preempt(c);
    }
}

}  // namespace

GAME_FUNC(_rwColorOpen, 0x1EAE30, SIZE_UNKNOWN) {
    enter(c, 0x1EAE30);
    u32 instance = arg(c, 0);
    // The count is all that open and close change; the instance is handed back as it came.
    rwColorOpenCount.set(c, add32(rwColorOpenCount.get(c), 1));
    ret(c, instance);
}

GAME_FUNC(_rwColorClose, 0x1EAE48, SIZE_UNKNOWN) {
    enter(c, 0x1EAE48);
    u32 instance = arg(c, 0);
    rwColorOpenCount.set(c, sub32(rwColorOpenCount.get(c), 1));
    ret(c, instance);
}

GAME_FUNC(_rwFileSystemOpen, 0x1EAE60, SIZE_UNKNOWN) {
    enter(c, 0x1EAE60);
    for (u32 i = 0; i < 11; i++) rwFileSlot.set(c, i, FILE_FUNCS[i]);
    ret(c, 1);
}

GAME_FUNC(_rwFileSystemClose, 0x1EAEF8, SIZE_UNKNOWN) { enter(c, 0x1EAEF8); }

GAME_FUNC(RwOsGetFileInterface, 0x1EAF00, SIZE_UNKNOWN) {
    enter(c, 0x1EAF00);
    ret(c, RW_FILE_TABLE);
}

GAME_FUNC(_rwFileSystemFileExists, 0x1EAF10, SIZE_UNKNOWN) {
    enter(c, 0x1EAF10);
    u32 path = arg(c, 0);
    // Opens through the engine's slot and not the C library directly, so a replaced file table is
    // respected. A file that cannot be opened counts as absent.
    u32 h = call<u32>(c, addr_of::_rwFileSystemFileExists, rwFileSlot.get(c, RW_FILE_OPEN), path, rwFileExistsMode);
    if (h == 0) return ret(c, 0);
    // The handle served only as the test and has to be closed, or each successful query would
    // leave a file open.
    call(c, addr_of::_rwFileSystemFileExists, rwFileSlot.get(c, RW_FILE_CLOSE), h);
    ret(c, 1);
}

GAME_FUNC(_rwStringOpen, 0x1EB340, SIZE_UNKNOWN) {
    enter(c, 0x1EB340);
    for (u32 i = 0; i < 17; i++) rwStringSlot.set(c, i, STRING_FUNCS[i]);
    ret(c, 1);
}

GAME_FUNC(_rwStringClose, 0x1EB840, SIZE_UNKNOWN) { enter(c, 0x1EB840); }

GAME_FUNC(_rwStringDestroy, 0x1EB848, SIZE_UNKNOWN) {
    enter(c, 0x1EB848);
    u32 s = arg(c, 0);
    // Frees through the engine's current free function, so the string must come from the matching
    // allocator.
    call(c, addr_of::_rwStringDestroy, rwFreeFn.get(c), s);
    ret(c, 1);
}

GAME_FUNC(_rwStringCaseCompare, 0x1EB948, SIZE_UNKNOWN) {
    enter(c, 0x1EB948);
    u32 a = arg(c, 0), b = arg(c, 1);
    // A null on either side gives 0, the same result as a match.
    if (a == 0 || b == 0) return ret(c, 0);
    for (u32 i = 0;; i++) {
        s8 x = fold(byte_at(c, a + i)), y = fold(byte_at(c, b + i));
        // The sign gives the order after folding: "abc" against "ABD" stops at 99 - 100 = -1. A
        // shorter string sorts first, since its terminator is compared as 0.
        if (x != y) return ret(c, (s32)x - (s32)y);
        // The bytes are equal here, so one zero means both strings ended together.
        if (x == 0) return ret(c, 0);
        preempt(c);
    }
}

GAME_FUNC(_rwStringToUpper, 0x1EB9B8, SIZE_UNKNOWN) {
    enter(c, 0x1EB9B8);
    u32 s = arg(c, 0);
    recase(c, s, 'a', 'z', -32);
    ret(c, s);
}

GAME_FUNC(_rwStringToLower, 0x1EBA00, SIZE_UNKNOWN) {
    enter(c, 0x1EBA00);
    u32 s = arg(c, 0);
    recase(c, s, 'A', 'Z', 32);
    ret(c, s);
}

GAME_FUNC(_rwStringFindChar, 0x1EBA48, SIZE_UNKNOWN) {
    enter(c, 0x1EBA48);
    u32 s = arg(c, 0);
    s8 ch = (s8)arg<u8>(c, 1);
    for (u32 p = s;; p++) {
        s8 b = byte_at(c, p);
        // Tested before the terminator, so a search for 0 returns the terminator's address and not
        // null.
        if (b == ch) return ret(c, p);
        if (b == 0) return ret(c, 0u);
        preempt(c);
    }
}

GAME_FUNC(_rwStringFindLastChar, 0x1EBA80, SIZE_UNKNOWN) {
    enter(c, 0x1EBA80);
    u32 s = arg(c, 0);
    s8 ch = (s8)arg<u8>(c, 1);
    u32 found = 0;
    for (u32 p = s;; p++) {
        s8 b = byte_at(c, p);
        // Also ahead of the terminator test, so a search for 0 finds the end of the string. With
        // no match the result stays 0.
        if (b == ch) found = p;
        if (b == 0) break;
        preempt(c);
    }
    ret(c, found);
}

GAME_FUNC(_rwpathisabsolute, 0x1EBAB8, SIZE_UNKNOWN) {
    enter(c, 0x1EBAB8);
    u32 path = arg(c, 0);
    if (path == 0) return ret(c, 0);
    u8 first = ld<u8>(c, path);
    if (first == '\\') return ret(c, 1);
    // The byte is read unsigned because it indexes the class table; a signed one could reach in
    // front of it.
    bool letter = (ld<u8>(c, rwCharClassTable + first) & 3) != 0;
    // The second byte is read only after a letter, so "C:" passes.
    ret(c, letter && ld<u8>(c, path + 1) == ':' ? 1 : 0);
}

GAME_FUNC(_rwgetcurrenttime, 0x1EBB00, SIZE_UNKNOWN) {
    enter(c, 0x1EBB00);
    ret(c, 0);
}

GAME_FUNC(_rwIm3DCreatePlatformTransformPipeline, 0x1EAE10, SIZE_UNKNOWN) {
    enter(c, 0x1EAE10);
    // Nothing is built, but the caller still needs a nonzero result as success.
    ret(c, 1);
}
GAME_FUNC(_rwIm3DCreatePlatformRenderPipelines, 0x1EAE18, SIZE_UNKNOWN) {
    enter(c, 0x1EAE18);
    ret(c, 1);
}
GAME_FUNC(_rwIm3DDestroyPlatformTransformPipeline, 0x1EAE20, SIZE_UNKNOWN) { enter(c, 0x1EAE20); }
GAME_FUNC(_rwIm3DDestroyPlatformRenderPipelines, 0x1EAE28, SIZE_UNKNOWN) { enter(c, 0x1EAE28); }
