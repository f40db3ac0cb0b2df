// The IOP side of CRI ADX. The EE library decodes ADX into PCM and sends it
// to the IOP in chunks of its ring buffers over SIF DMA; it controls voices
// with command lists. Here every SIF transfer is looked at: one landing in
// a transfer slot's IOP buffer is read as a chunk list (slot 0) or a voice
// command list (slots 1-3), and the byte ranges the voices have consumed
// are reported back into the slot's EE-side buffer so that the EE's rings
// keep flowing. The audio output is one SDL stream whose callback mixes the
// voices with the IOP modules' and the movie's sound.
//
// Locking: alock guards the slots, stream buffers and voices. The EE side
// takes it inside its system calls; the audio callback takes it only while
// mixing voices. cri_voices_playing reads atomics without it.
#include "runtime/iop/cri_adxi.h"

#include <SDL3/SDL.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/movie.h"
#include "runtime/iop/sif.h"

namespace {

constexpr int DTX_SLOTS = 4;
constexpr int SJX_BUFFERS = 32;
constexpr int VOICES = 16;
constexpr u32 RING = 256;         // chunks queued per stream buffer
constexpr u32 LIST_MAX = 128;     // entries read from or written to one buffer
constexpr u32 HEADER = 80;        // bytes of a slot buffer that hold no report entries
constexpr u32 DTX_ID = 0x170000;
constexpr u32 SJX_ID = 0x190000;
constexpr u32 FIRST_HANDLE = 0x180000;
constexpr u32 SEEN = 1280;
constexpr int MIX_FRAMES = 4096;

struct DtxSlot {
    u32 ee_addr;
    u32 iop_addr;
    u32 size;
    s32 in_use;
};

struct Range {
    u32 addr;
    u32 bytes;
};

struct SjxBuffer {
    s32 in_use;
    u32 tag;
    u32 remote;
    u32 word2;
    Range ring[RING];
    u32 head;
    u32 count;
    Range consumed[RING];
    u32 consumed_n;
    double drain;
};

struct CriVoice {
    std::atomic<int> in_use;
    u32 handle;
    u32 stream[2];  // remote ids of the first and second channel's streams
    u32 channels;
    u32 rate;
    std::atomic<int> playing;
    float volume;
    double position;
    s16 prev_l, prev_r, cur_l, cur_r;
    s32 primed;
};

std::mutex alock;
DtxSlot dtx[DTX_SLOTS];
SjxBuffer sjx[SJX_BUFFERS];
CriVoice voices[VOICES];
u32 next_handle = FIRST_HANDLE;
u32 seen[SEEN];
u64 last_ns = 0;

std::atomic<int> audio_state{0};
SDL_AudioStream* stream = nullptr;
// The WAV dump: written by the callback and closed by dump_close, both under
// the stream's own lock.
FILE* dump = nullptr;
u64 dump_bytes = 0;
float mixbuf[MIX_FRAMES * 2];

u32 rd32(const u8* p) { return rt_load_<u32>(p); }
void put32(u8* p, u32 v) { rt_store_<u32>(p, v); }

// A word of IOP memory; addresses wrap at 8 MiB.
u32 iop_word(u32 addr) {
    u8 b[4];
    for (u32 i = 0; i < 4; i++) b[i] = iop_ram[(addr + i) & IOP_RAM_MASK];
    return rd32(b);
}

u32 new_handle() {
    u32 h = next_handle;
    next_handle += 0x100;
    return h;
}

SjxBuffer* sjx_by_id(u32 id) {
    u32 off = id - SJX_ID;
    if (off % 16 || off / 16 >= (u32)SJX_BUFFERS) return nullptr;
    SjxBuffer* b = &sjx[off / 16];
    return b->in_use ? b : nullptr;
}

SjxBuffer* sjx_by_remote(u32 remote) {
    for (auto& b : sjx)
        if (b.in_use && b.remote == remote) return &b;
    return nullptr;
}

CriVoice* voice_by_handle(u32 handle) {
    for (auto& v : voices)
        if (v.in_use.load(std::memory_order_relaxed) && v.handle == handle) return &v;
    return nullptr;
}

// Records a consumed range, merging it with the last one when they touch.
// A full list drops the range.
void give_back(SjxBuffer* b, u32 addr, u32 bytes) {
    if (b->consumed_n) {
        Range& last = b->consumed[b->consumed_n - 1];
        if (last.addr + last.bytes == addr) {
            last.bytes += bytes;
            return;
        }
    }
    if (b->consumed_n >= RING) return;
    b->consumed[b->consumed_n++] = {addr, bytes};
}

void drop_head(SjxBuffer* b) {
    b->head = (b->head + 1) % RING;
    b->count--;
}

// A stream buffer being read by one voice during one mix pass. Consumed
// bytes gather in `addr`/`bytes` while they stay contiguous and reach the
// buffer's list in one give_back, which merges exactly as giving back each
// sample would.
struct Tap {
    SjxBuffer* b;
    u32 addr;
    u32 bytes;
};

__attribute__((always_inline)) inline void tap_consume(Tap& t, u32 addr, u32 bytes) {
    if (t.bytes && t.addr + t.bytes == addr) {
        t.bytes += bytes;
        return;
    }
    if (t.bytes) give_back(t.b, t.addr, t.bytes);
    t.addr = addr;
    t.bytes = bytes;
}

inline void tap_close(Tap& t) {
    if (t.bytes) give_back(t.b, t.addr, t.bytes);
    t.bytes = 0;
}

// A voice's reading position in a stream buffer during one mix pass: the
// head chunk's bytes that lie in one piece of IOP memory are read straight
// through a pointer, and what was taken is written back to the chunk (and
// given back) when the piece runs out or the pass ends.
struct Cursor {
    Tap tap;
    const u8* p;  // the next sample of the piece
    u32 run;      // bytes left in the piece
    u32 used;     // bytes taken from the piece and not yet written back
};

void cursor_sync(Cursor& c) {
    if (!c.used) return;
    SjxBuffer* b = c.tap.b;
    Range& ch = b->ring[b->head];
    tap_consume(c.tap, ch.addr, c.used);
    ch.addr += c.used;
    ch.bytes -= c.used;
    if (!ch.bytes) drop_head(b);
    c.used = 0;
}

bool take_sample_slow(Cursor& c, s16* out);

// The next signed 16-bit sample of a stream buffer's chunks; false when
// none is queued. A chunk's odd last byte is given back and skipped.
__attribute__((always_inline)) inline bool take_sample(Cursor& c, s16* out) {
    if (c.run >= 2) {
        *out = (s16)(c.p[0] | c.p[1] << 8);
        c.p += 2;
        c.run -= 2;
        c.used += 2;
        return true;
    }
    return take_sample_slow(c, out);
}

bool take_sample_slow(Cursor& c, s16* out) {
    cursor_sync(c);
    c.run = 0;
    SjxBuffer* b = c.tap.b;
    while (b->count) {
        Range& ch = b->ring[b->head];
        u32 at = ch.addr & IOP_RAM_MASK;
        u32 run = std::min(ch.bytes, IOP_RAM_SIZE - at) & ~1u;
        if (run >= 2) {
            c.p = iop_ram + at;
            c.run = run;
            return take_sample(c, out);
        }
        if (ch.bytes >= 2) {  // a sample split by the end of IOP memory
            *out = (s16)(iop_ram[at] | iop_ram[(at + 1) & IOP_RAM_MASK] << 8);
            tap_consume(c.tap, ch.addr, 2);
            ch.addr += 2;
            ch.bytes -= 2;
            if (!ch.bytes) drop_head(b);
            return true;
        }
        if (ch.bytes == 1) tap_consume(c.tap, ch.addr, 1);
        drop_head(b);
    }
    *out = 0;
    return false;
}

void cursor_close(Cursor& c) {
    cursor_sync(c);
    c.run = 0;
    tap_close(c.tap);
}

// Gives back every chunk queued for the voice's streams and unprimes it.
void voice_flush(CriVoice* v) {
    for (u32 remote : v->stream) {
        SjxBuffer* b = sjx_by_remote(remote);
        if (!b) continue;
        while (b->count) {
            give_back(b, b->ring[b->head].addr, b->ring[b->head].bytes);
            drop_head(b);
        }
    }
    v->primed = 0;
}

// Without an audio output the streams are consumed by wall-clock time at
// 48,000 16-bit stereo frames a second, so that the game's streams move on.
void drain_by_time() {
    u64 now = platform_now_ns();
    double d = last_ns ? (double)(now - last_ns) / 1e9 : 0.0;
    if (d > 0.25) d = 0.25;
    last_ns = now;
    for (auto& b : sjx) {
        if (!b.in_use) continue;
        if (!b.count) {
            b.drain = 0;
            continue;
        }
        b.drain += d * 48000 * 2;
        while (b.count && b.drain >= 2) {
            Range& ch = b.ring[b.head];
            if (!ch.bytes) {  // an empty chunk would stall the stream for good
                drop_head(&b);
                continue;
            }
            u32 take = std::min(ch.bytes, (u32)b.drain & ~1u);
            give_back(&b, ch.addr, take);
            b.drain -= take;
            ch.addr += take;
            ch.bytes -= take;
            if (!ch.bytes) drop_head(&b);
        }
    }
}

void volume_command(CriVoice* v, s32 value) {
    if (value > 0) v->volume = 1.0f;
    else if (value < -959) v->volume = 0.0f;
    else v->volume = (float)std::pow(10.0, value / 200.0);
}

void apply_command(u32 cmd, u32 handle, u32 value) {
    CriVoice* v = voice_by_handle(handle);
    if (!v) return;
    switch (cmd) {
    case 2: v->playing.store(value != 0, std::memory_order_relaxed); break;
    case 3: v->channels = value ? value : 1; break;
    case 4: v->rate = value; break;
    case 5: volume_command(v, (s32)value); break;
    case 8:
        if (value) {
            v->playing.store(0, std::memory_order_relaxed);
            voice_flush(v);
        }
        break;
    default: break;
    }
}

void write_wav_header(FILE* f, u64 data_bytes) {
    u32 size = (u32)std::min<u64>(data_bytes, 0xFFFFFFFFull - 36);
    u8 h[44];
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, size + 36);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    rt_store_<u16>(h + 20, 1);
    rt_store_<u16>(h + 22, 2);
    put32(h + 24, 48000);
    put32(h + 28, 192000);
    rt_store_<u16>(h + 32, 4);
    rt_store_<u16>(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, size);
    std::fwrite(h, 1, sizeof h, f);
}

// Runs on SDL's audio thread with the stream locked.
void SDLCALL audio_cb(void*, SDL_AudioStream* s, int wanted, int) {
    while (wanted >= 8) {
        int frames = std::min(wanted / 8, MIX_FRAMES);
        cri_audio_mix(mixbuf, frames);
        SDL_PutAudioStreamData(s, mixbuf, frames * 8);
        if (dump) {
            s16 pcm[MIX_FRAMES * 2];
            for (int i = 0; i < frames * 2; i++) pcm[i] = (s16)(mixbuf[i] * 32767.0f);
            dump_bytes += std::fwrite(pcm, 1, (size_t)frames * 4, dump);
        }
        wanted -= frames * 8;
    }
}

void log_call(u32 fn, u32 in, u32 out, const u32* w) {
    rt_log("adxi", "fn %u (%u bytes in, %u out) %08X %08X %08X %08X", fn, in, out, w[0], w[1], w[2], w[3]);
}

}  // namespace

u32 srv_cri_adxi(EeCtx*, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size) {
    u32 w[4] = {0, 0, 0, 0};
    for (u32 i = 0; i < 4 && 4 * i + 4 <= req_size; i++) w[i] = rd32(req + 4 * i);
    bool answer = reply_size == 4;
    if (fn >= SEEN && rt_verbose < 2) {
        if (!answer) return 0;
        std::lock_guard<std::mutex> hold(alock);
        put32(reply, new_handle());
        return 4;
    }
    // Functions past the table are logged only at the higher verbosity.
    bool first = fn < SEEN && seen[fn]++ == 0;
    if (first || rt_verbose > 1) log_call(fn, req_size, reply_size, w);

    u32 result = 0;
    bool start_audio = false;
    {
        std::lock_guard<std::mutex> hold(alock);
        switch (fn) {
        case 2:
            if (w[0] <= 3) {
                dtx[w[0]] = {w[1], w[2], w[3], 1};
                result = DTX_ID + w[0];
            } else if (answer) {
                result = new_handle();
            }
            break;
        case 1024:
            for (int i = 0; i < SJX_BUFFERS; i++) {
                SjxBuffer& b = sjx[i];
                if (b.in_use) continue;
                std::memset(&b, 0, sizeof b);
                b.in_use = 1;
                b.remote = w[1];
                b.word2 = w[2];
                b.tag = w[3];
                result = SJX_ID + 16 * (u32)i;
                break;
            }
            break;
        case 1032:
            start_audio = true;
            if (!answer) break;
            result = new_handle();
            for (auto& v : voices) {
                if (v.in_use.load(std::memory_order_relaxed)) continue;
                v.handle = result;
                v.stream[0] = w[2];
                v.stream[1] = w[3];
                v.channels = 2;
                v.rate = 48000;
                v.playing.store(0, std::memory_order_relaxed);
                v.volume = 1.0f;
                v.position = 0;
                v.prev_l = v.prev_r = v.cur_l = v.cur_r = 0;
                v.primed = 0;
                v.in_use.store(1, std::memory_order_relaxed);
                break;
            }
            break;
        case 1033:
            if (CriVoice* v = voice_by_handle(w[0])) {
                voice_flush(v);
                v->playing.store(0, std::memory_order_relaxed);
                v->in_use.store(0, std::memory_order_relaxed);
            }
            if (answer) result = new_handle();
            break;
        default:
            if (answer) result = new_handle();
            break;
        }
    }
    if (start_audio) cri_audio_start();
    if (!answer) return 0;
    put32(reply, result);
    return 4;
}

void cri_adxi_dma(EeCtx*, u32 dst, u32) {
    dst &= IOP_RAM_MASK;
    DtxSlot slot{};
    int index = -1;
    {
        std::lock_guard<std::mutex> hold(alock);
        for (int i = 0; i < DTX_SLOTS; i++)
            if (dtx[i].in_use && (dtx[i].iop_addr & IOP_RAM_MASK) == dst) {
                slot = dtx[i];
                index = i;
                break;
            }
    }
    if (index < 0) return;
    u32 n = std::min(iop_word(dst), LIST_MAX);
    u32 seq = iop_word(dst + slot.size - 4);
    u32 written = 0;
    if (index == 0) {
        // Report entries are built here and copied out once the lock is gone.
        u8 report[LIST_MAX * 16];
        std::unique_lock<std::mutex> hold(alock);
        for (u32 i = 0; i < n; i++) {
            u32 e = dst + 16 + 16 * i;
            u32 id = iop_word(e + 4), addr = iop_word(e + 8), bytes = iop_word(e + 12);
            SjxBuffer* b = sjx_by_id(id);
            if (!b) continue;
            if (b->count >= RING) {
                rt_log("adxi", "SJX %08X: too many chunks", id);
                continue;
            }
            b->ring[(b->head + b->count) % RING] = {addr, bytes};
            b->count++;
            if (rt_verbose > 2)
                rt_log("adxi", "SJX %08X (rmt %08X) +%u bytes at %08X, %u chunks", id, b->remote, bytes, addr,
                       b->count);
        }
        if (audio_state.load() != 1) drain_by_time();
        // A buffer too small for its header has room for no entries.
        u32 room = slot.size >= HEADER ? std::min((slot.size - HEADER) / 16, LIST_MAX) : 0;
        for (auto& b : sjx) {
            if (!b.in_use) continue;
            u32 k = 0;
            for (; k < b.consumed_n && written < room; k++, written++) {
                u8* e = report + 16 * written;
                put32(e, 0);
                put32(e + 4, b.tag);
                put32(e + 8, b.consumed[k].addr);
                put32(e + 12, b.consumed[k].bytes);
            }
            std::memmove(b.consumed, b.consumed + k, (b.consumed_n - k) * sizeof(Range));
            b.consumed_n -= k;
        }
        hold.unlock();
        if (written && !rt_copy_to_guest(slot.ee_addr + 16, report, 16 * written))
            rt_log("adxi", "consumption report at %08X is outside EE memory", slot.ee_addr);
    } else {
        std::lock_guard<std::mutex> hold(alock);
        for (u32 i = 0; i < n; i++) {
            u32 e = dst + 16 + 16 * i;
            u32 cmd = iop_word(e) & 0xFFFF, handle = iop_word(e + 4), value = iop_word(e + 8);
            if (rt_verbose > 2) rt_log("adxi", "PS2RNA command %u voice %08X value %08X", cmd, handle, value);
            apply_command(cmd, handle, value);
        }
    }
    // The entry count, and the sequence number + 1 the EE library waits for.
    u8 word[4];
    put32(word, written);
    rt_copy_to_guest(slot.ee_addr, word, 4);
    put32(word, seq + 1);
    if (slot.size >= 4) rt_copy_to_guest(slot.ee_addr + slot.size - 4, word, 4);
}

int cri_voices_playing() {
    int n = 0;
    for (auto& v : voices)
        n += v.in_use.load(std::memory_order_relaxed) && v.playing.load(std::memory_order_relaxed);
    return n;
}

int cri_audio_state() { return audio_state.load(); }

void cri_audio_mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * 2 * (size_t)frames);
    {
        std::lock_guard<std::mutex> hold(alock);
        for (auto& v : voices) {
            if (!v.in_use.load(std::memory_order_relaxed) || !v.playing.load(std::memory_order_relaxed)) continue;
            SjxBuffer* first_b = sjx_by_remote(v.stream[0]);
            SjxBuffer* second_b = v.channels >= 2 ? sjx_by_remote(v.stream[1]) : nullptr;
            if (!first_b) continue;
            Cursor taps[2] = {{{first_b, 0, 0}, nullptr, 0, 0}, {{second_b, 0, 0}, nullptr, 0, 0}};
            Cursor& first = taps[0];
            // Both channels on one buffer read it through one cursor.
            Cursor* second = !second_b ? nullptr : second_b == first_b ? &first : &taps[1];
            double step = v.rate ? v.rate / 48000.0 : 1.0;
            // Dividing by 32768 only scales by a power of two, so folding it
            // into the volume gives the same results.
            double scale = (double)v.volume / 32768.0;
            double pos = v.position;
            int pl = v.prev_l, pr = v.prev_r, cl = v.cur_l, cr = v.cur_r;
            bool primed = v.primed != 0;
            for (int f = 0; f < frames; f++) {
                bool dry = false;
                while (!primed || pos >= 1) {
                    s16 l, r;
                    bool ok = take_sample(first, &l);
                    if (second) ok = take_sample(*second, &r) && ok;
                    else r = l;
                    if (!ok) {
                        dry = true;
                        break;
                    }
                    if (primed) {
                        pl = cl;
                        pr = cr;
                        cl = l;
                        cr = r;
                        pos -= 1;
                    } else {
                        pl = cl = l;
                        pr = cr = r;
                        pos = 0;
                        primed = true;
                    }
                }
                if (dry) {  // silent until new chunks come; then a fresh first sample
                    primed = false;
                    break;
                }
                out[2 * f] += (float)((pl + (cl - pl) * pos) * scale);
                out[2 * f + 1] += (float)((pr + (cr - pr) * pos) * scale);
                pos += step;
            }
            v.position = pos;
            v.prev_l = (s16)pl;
            v.prev_r = (s16)pr;
            v.cur_l = (s16)cl;
            v.cur_r = (s16)cr;
            v.primed = primed;
            cursor_close(taps[0]);
            if (taps[1].tap.b) cursor_close(taps[1]);
        }
    }
    iop_lle_audio(out, frames);
    movie_audio(out, frames);
    for (int i = 0; i < 2 * frames; i++) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void cri_audio_start() {
    int expect = 0;
    if (!audio_state.compare_exchange_strong(expect, -1)) return;
    const char* env = std::getenv("QORVEL_AUDIO");
    if (env && std::atoi(env) == 0) return;
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
        rt_log("adxi", "no audio: %s", SDL_GetError());
        return;
    }
    SDL_AudioSpec spec{SDL_AUDIO_F32LE, 2, 48000};
    SDL_AudioStream* s = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, audio_cb, nullptr);
    if (!s) {
        rt_log("adxi", "no audio device: %s", SDL_GetError());
        return;
    }
    stream = s;
    const char* path = std::getenv("QORVEL_AUDIO_DUMP");
    if (path && *path) {
        if (FILE* f = std::fopen(path, "wb")) {
            write_wav_header(f, 0);
            SDL_LockAudioStream(s);
            dump = f;
            dump_bytes = 0;
            SDL_UnlockAudioStream(s);
            platform_at_exit(dump_close);
        } else {
            rt_log("adxi", "cannot write the sound dump %s", path);
        }
    }
    SDL_ResumeAudioStreamDevice(s);
    audio_state.store(1);
    rt_log("adxi", "sound through SDL (%s)", SDL_GetCurrentAudioDriver());
}

void dump_close() {
    if (!stream) return;
    // Under the stream's lock the callback cannot be writing; once the file
    // is forgotten it writes no more, so the header is final.
    SDL_LockAudioStream(stream);
    FILE* f = dump;
    u64 bytes = dump_bytes;
    dump = nullptr;
    SDL_UnlockAudioStream(stream);
    if (!f) return;
    std::fflush(f);
    std::rewind(f);
    write_wav_header(f, bytes);
    std::fclose(f);
}

void cri_adxi_reset() {
    std::lock_guard<std::mutex> hold(alock);
    std::memset(dtx, 0, sizeof dtx);
    std::memset(sjx, 0, sizeof sjx);
    for (auto& v : voices) {
        v.in_use.store(0);
        v.playing.store(0);
        v.primed = 0;
    }
    next_handle = FIRST_HANDLE;
    std::memset(seen, 0, sizeof seen);
    last_ns = 0;
}
