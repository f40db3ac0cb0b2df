/*
 * Brings a list of disc files into block memory, keeping progress per list index in two guest
 * tables and as counts in the caller's work record. A task calls start once, then polled or
 * requeue as its state byte says, until polled returns true, and then finish. The tables are
 * shared by all lists and start does not clear them, so reset must come before a new list, or old
 * LOADED marks would count as its files.
 */
#include "game/sento/playback/load_queue.h"

namespace ses_load {
namespace {
constexpr u32 TO_BLOCKS = 0xFFFFFFFFu;  // the read's destination: block memory under the file's key
constexpr s32 BAD_FILE = -2;            // both queue calls' answer for a file they do not know

u32 stat_of(const SentoLayout& L, EeCtx* c, u32 i) { return L.at(c, L.SesLoadFileStat) + i; }
u32 req_of(const SentoLayout& L, EeCtx* c, u32 i) { return L.at(c, L.SesLoadReqNo) + i; }
}  // namespace

void reset(EeCtx* c, const SentoLayout& L) {
    for (u32 i = 0; i < LIST; i++) {
        st<s8>(c, stat_of(L, c, i), NOT_QUEUED);
        st<u8>(c, req_of(L, c, i), NO_REQUEST);
    }
}

u32 length(EeCtx* c, u32 list) {
    u32 n = 0;
    while (n < LIST && ld<u16>(c, list + 2 * n) != NO_FILE) n++;
    return n;
}

u32 queue(EeCtx* c, u32 self, const SentoLayout& L, u32 list, u32 n, u8 mode, u32 limit) {
    u32 queued = 0;
    for (u32 i = 0; i < n && i < LIST && queued < limit; i++) {
        s8 s = ld<s8>(c, stat_of(L, c, i));
        // Loaded and reading entries are passed over, so queueing again can walk the whole list
        // from the start without reading a file twice.
        if (s != NOT_QUEUED && s != REFUSED) continue;
        u16 file = ld<u16>(c, list + 2 * i);
        s32 r = mode == MODE_PACKED
                    ? call<s32>(c, self, dll_main_calls.DISC_RegistTenkai, file, 0u, TO_BLOCKS)
                    : call<s32>(c, self, addr_of::_DISC_RegistReadFile, file, (u32)read_kind(mode), TO_BLOCKS);
        if (r >= 0) {
            st<u8>(c, req_of(L, c, i), (u8)r);
            st<s8>(c, stat_of(L, c, i), READING);
            // Only reads accepted in this call count toward the limit, not those still under way
            // from earlier calls.
            queued++;
        } else if (r == BAD_FILE && s != REFUSED) {
            rt_log("sento", "the disc layer refuses disc file %u of the load list (entry %u): it is retried", file, i);
            // The mark keeps the log to one line per file; other negative answers leave the state
            // alone, and the entry is tried again at the next queueing.
            st<s8>(c, stat_of(L, c, i), REFUSED);
        }
    }
    return queued;
}

u32 poll(EeCtx* c, u32 self, const SentoLayout& L, u32 list, u32 n, u32 work) {
    u32 loaded = 0;
    for (u32 i = 0; i < n && i < LIST; i++) {
        s8 s = ld<s8>(c, stat_of(L, c, i));
        if (s == LOADED) {
            // Files loaded in earlier polls count again, so the result is a running total that can
            // be compared with the queued count.
            loaded++;
        } else if (s == READING) {
            s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (u32)(s32)ld<s8>(c, req_of(L, c, i)));
            if (r == 1) {
                st<s8>(c, stat_of(L, c, i), LOADED);
                loaded++;
            } else if (r < 0) {
                // Lost (-1) or failed (-2): the file is read again.
                rt_log("sento", "the read of disc file %u (load list entry %u) ended with %d: it is queued again",
                       ld<u16>(c, list + 2 * i), i, r);
                st<s8>(c, stat_of(L, c, i), NOT_QUEUED);
                st<u8>(c, req_of(L, c, i), NO_REQUEST);
                // Without this the loaded total could never reach the queued count again, and the
                // task would poll forever.
                SesLoadWork::queued.set(c, work, (u8)(SesLoadWork::queued.get(c, work) - 1));
            }
        }
    }
    return loaded;
}

void start(EeCtx* c, u32 self, const SentoLayout& L, u32 list, u32 n, u8 mode, u32 limit, u32 work) {
    u32 q = queue(c, self, L, list, n, mode, limit);
    SesLoadWork::files.set(c, work, (u8)n);
    SesLoadWork::queued.set(c, work, (u8)q);
    SesLoadWork::state.set(c, work, q > 0 || n == 0 ? STATE_POLL : STATE_REQUEUE);
}

void requeue(EeCtx* c, u32 self, const SentoLayout& L, u32 list, u32 n, u8 mode, u32 limit, u32 work) {
    u32 q = queue(c, self, L, list, n, mode, limit);
    SesLoadWork::queued.set(c, work, (u8)(SesLoadWork::queued.get(c, work) + q));
    if (q > 0) SesLoadWork::state.set(c, work, STATE_POLL);
}

bool polled(EeCtx* c, u32 self, const SentoLayout& L, u32 list, u32 n, u32 work) {
    u32 loaded = poll(c, self, L, list, n, work);
    // Equal counts mean no read is under way. With 5 files and 3 accepted, 3 loaded matches the
    // queued 3 but not n, so the task requeues; 2 more accepted make it 5, and 5 loaded ends it.
    if (loaded != SesLoadWork::queued.get(c, work)) return false;
    if (loaded == n) return true;
    SesLoadWork::state.set(c, work, STATE_REQUEUE);
    return false;
}

void finish(EeCtx* c, u32 work, u8 last_state) {
    SesLoadWork::state.set(c, work, last_state);
    SesLoadWork::done.set(c, work, 1);
}

s32 file_block(EeCtx* c, u32 self, u16 file) { return (s16)sento_file_block(c, self, file); }

u32 block_data(EeCtx* c, u32 self, s32 block) { return call<u32>(c, self, addr_of::FIFO_GetAddress, block); }

u32 file_data(EeCtx* c, u32 self, u16 file) { return block_data(c, self, file_block(c, self, file)); }

void release_block(EeCtx* c, u32 self, s32 block) { sento_release_block(c, self, block); }

void release_file(EeCtx* c, u32 self, u16 file) { release_block(c, self, file_block(c, self, file)); }
}  // namespace ses_load
