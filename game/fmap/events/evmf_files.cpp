// The event messages' archives: the map and NPC message files read from
// the disc into the module's two buffers, their swap when the player
// enters another area, and the look-ups of entries, tables and message
// numbers in the three archives.
#include "game/fmap/events/evmf.h"

namespace {
constexpr u32 READ_KIND = 4;  // the disc layer's read kind for message files
constexpr u32 NPC_REC = 20, ITEM_BOX_REC = 12;

u32 read_file(EeCtx* c, u32 from, s32 file, u32 buffer) {
    return call<u32>(c, from, addr_of::_DISC_RegistReadFile, (u32)file & 0xFFFF, READ_KIND, buffer);
}

// (file): records the map message file, queues its read and starts the
// message windows; 0 when the disc layer refuses the read.
void EVMF_InitMsg_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_InitMsg);
    s32 file = arg<s32>(c, 0);
    u32 req = L.at(c, L.EVMF_ReadReq);
    st<s16>(c, L.at(c, L.EVMF_FileNo), (s16)file);
    st<s16>(c, req + 2, -1);
    st<s16>(c, req, -1);
    if (file >= 0) {
        s16 r = (s16)read_file(c, self, file, L.at(c, L.EVMF_MapMsgBuf));
        st<s16>(c, req, r);
        if (r < 0) return ret(c, 0);
    }
    call(c, self, L.at(c, L.msf_init));
    st<s32>(c, L.at(c, L.EVMF_WndNo), 0);
    st<s16>(c, evmf_wnd_half(c, L, L.EVMF_SwapState), 0);
    st<s16>(c, evmf_wnd_half(c, L, L.EVMF_MsgState), 0);
    for (u32 i = 0; i < EVMF_INS_SLOTS; i++) st<s32>(c, L.at(c, L.EVMF_InsVal) + 4 * i, 0);
    ret(c, 1);
}

// (file): records the NPC message file and queues its read; 0 when the
// disc layer refuses it.
void EVMF_InitNpcMsg_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_InitNpcMsg);
    s32 file = arg<s32>(c, 0);
    u32 req = L.at(c, L.EVMF_ReadReq) + 2;
    st<s16>(c, L.at(c, L.EVMF_FileNo) + 2, (s16)file);
    st<s16>(c, req, -1);
    if (file < 0) return ret(c, 1);
    s16 r = (s16)read_file(c, self, file, L.at(c, L.EVMF_NpcMsgBuf));
    st<s16>(c, req, r);
    ret(c, r >= 0 ? 1 : 0);
}

// (file, which): swaps the texts of the map file (which 0) or the NPC file
// in the event window: takes the old text block out, reads the new file,
// adds its text block. 1 while busy, 0 when done or for no file.
void EVMF_ResetMsg_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_ResetMsg);
    s32 file = arg<s32>(c, 0), which = arg<s32>(c, 1);
    u32 buffer = L.at(c, which == 0 ? L.EVMF_MapMsgBuf : L.EVMF_NpcMsgBuf);
    u32 state = evmf_wnd_half(c, L, L.EVMF_SwapState), req = L.at(c, L.EVMF_SwapReq);
    s32 wnd = evmf_wnd(c, L);
    switch (ld<s16>(c, state)) {
    case 0: {
        if (file < 0) return ret(c, 0);
        u32 text = call<u32>(c, self, L.at(c, L.EVMF_GetMrgData), buffer, 0u);
        call(c, self, L.at(c, L.add), wnd, text, 0u);
        s16 r = (s16)read_file(c, self, file, buffer);
        st<s16>(c, req, r);
        if (r >= 0) st<s16>(c, state, 1);
        return ret(c, 1);
    }
    case 1: {
        s32 v = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)ld<s16>(c, req));
        if (v != 1) return ret(c, 1);
        u32 text = call<u32>(c, self, L.at(c, L.EVMF_GetMrgData), buffer, 0u);
        call(c, self, L.at(c, L.add), wnd, text, 1u);
        st<s16>(c, state, 0);
        return ret(c, 0);
    }
    default: return ret(c, 1);
    }
}

// (out): the text block of the NPC message file; the map message file's
// into *out when out is not 0.
void EVMF_GetMsgAddr_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_GetMsgAddr);
    u32 out = arg(c, 0);
    if (out) st<u32>(c, out, call<u32>(c, self, L.at(c, L.EVMF_GetMrgData), L.at(c, L.EVMF_MapMsgBuf), 0u));
    ret(c, call<u32>(c, self, L.at(c, L.EVMF_GetMrgData), L.at(c, L.EVMF_NpcMsgBuf), 0u));
}

// The table of entry `entry` of an archive and its count of `size`-byte
// records in *count (when count is not 0): the entry runs to the next
// entry's offset, the last one to the total size. 0 for an archive without
// the magic or the entry, and for an entry whose end lies before its start
// or past the archive's end (a damaged archive), *count then unwritten.
u32 table_of(EeCtx* c, u32 a, u32 entry, u32 size, u32 count) {
    u32 n = ld<u32>(c, a + 8), total = ld<u32>(c, a + 4);
    if (ld<u32>(c, a) != EVMF_MRG_MAGIC || n <= entry) return 0;
    u32 start = ld<u32>(c, a + 12 + 4 * entry);
    u32 end = n > entry + 1 ? ld<u32>(c, a + 16 + 4 * entry) : total;
    if (end < start || end > total) return 0;
    if (count) st<s32>(c, count, (s32)((end - start) / size));
    return a + start;
}

// (count): the NPC talk table of the NPC message file, 20-byte records.
void EVMF_GetNpcInfo_body(EeCtx* c, const EventLayout& L) {
    ret(c, table_of(c, L.at(c, L.EVMF_NpcMsgBuf), 2, NPC_REC, arg(c, 0)));
}

// (count): the item-box table of the map message file, 12-byte records.
void EVMF_GetItemBoxInfo_body(EeCtx* c, const EventLayout& L) {
    ret(c, table_of(c, L.at(c, L.EVMF_MapMsgBuf), 3, ITEM_BOX_REC, arg(c, 0)));
}

// (archive, k): the address of entry k, or 0 when the archive lacks the
// magic or the entry, or the entry's offset lies past the archive's end.
void EVMF_GetMrgData_body(EeCtx* c, const EventLayout&) {
    u32 a = arg(c, 0);
    s32 k = arg<s32>(c, 1);
    if (ld<u32>(c, a) != EVMF_MRG_MAGIC || k < 0 || (u32)k >= ld<u32>(c, a + 8)) return ret(c, 0);
    u32 off = ld<u32>(c, a + 12 + 4 * (u32)k);
    if (off > ld<u32>(c, a + 4)) return ret(c, 0);
    ret(c, a + off);
}

// (number, textBlock): the first archive of the module's table whose text
// block knows the message number; that text block into *textBlock.
void EVMF_SearchMsgFile_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_SearchMsgFile);
    u32 number = arg(c, 0) & 0xFFFF, out = arg(c, 1);
    for (u32 i = 0; i < 3; i++) {
        u32 archive = ld<u32>(c, L.at(c, L.EVMF_MsgFileTbl) + 4 * i);
        u32 t = call<u32>(c, self, L.at(c, L.EVMF_GetMrgData), archive, 0u);
        if (!t) continue;
        u32 n = ld<u16>(c, t + 4), w = ld<u16>(c, t + 6);
        s32 idx = call<s32>(c, self, addr_of::FSF_BSearchSJ_asm, number, t + 8 + n * w, n);
        if (idx < 0) continue;
        if (out) st<u32>(c, out, t);
        return ret(c, archive);
    }
    ret(c, 0);
}

template <const EventLayout& L>
constexpr LayoutFunc evmf_files_funcs[] = {
    {&L.EVMF_InitMsg, SIZE_UNKNOWN, layout_entry<L, EVMF_InitMsg_body>},
    {&L.EVMF_InitNpcMsg, SIZE_UNKNOWN, layout_entry<L, EVMF_InitNpcMsg_body>},
    {&L.EVMF_ResetMsg, SIZE_UNKNOWN, layout_entry<L, EVMF_ResetMsg_body>},
    {&L.EVMF_GetMsgAddr, SIZE_UNKNOWN, layout_entry<L, EVMF_GetMsgAddr_body>},
    {&L.EVMF_GetNpcInfo, SIZE_UNKNOWN, layout_entry<L, EVMF_GetNpcInfo_body>},
    {&L.EVMF_GetItemBoxInfo, SIZE_UNKNOWN, layout_entry<L, EVMF_GetItemBoxInfo_body>},
    {&L.EVMF_GetMrgData, SIZE_UNKNOWN, layout_entry<L, EVMF_GetMrgData_body>},
    {&L.EVMF_SearchMsgFile, SIZE_UNKNOWN, layout_entry<L, EVMF_SearchMsgFile_body>},
};
}  // namespace

EVENT_REGISTER(evmf_files, "the event message files", evmf_files_funcs);
