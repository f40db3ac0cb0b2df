// Our ADX layer's stream players and its server. A player reads its ADX
// data (an AFS entry from the disc, or guest memory) when it starts,
// prepares at the next server run and plays from the run after; its play
// clock advances one field (1001/60000 s) per vertical blank while it
// plays and is not paused, and each server run decodes ahead of the clock
// and hands the samples on.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "game/main/lib/cri_adx.h"
#include "game/main/lib/cri_adx_internal.h"
#include "runtime/iop/cdvd.h"

namespace {

constexpr u32 SECTOR = 2048;
constexpr u32 DECODE_CHUNK = 1024;  // frames decoded at a time
constexpr u32 HEADER_PEEK = 0x1000; // bytes of guest memory read for an ADX header

enum Source { SRC_NONE, SRC_AFS, SRC_MEM };

struct Player {
    bool used = false;
    u32 handle = 0;  // the work area's guest address
    u32 channels = 2;
    s32 state = ADXT_STAT_STOP;
    s32 volume = 0;
    s32 pan[2] = {};
    bool loop = false, paused = false;
    Source source = SRC_NONE;
    u32 pt = 0, fid = 0, mem = 0;
    std::vector<u8> data;
    AdxDecoder dec;
    std::atomic<u64> fields{0};  // vertical blanks played
    u64 decoded = 0;             // frames handed on
};

Player players[ADXT_MAX_PLAYERS];
s32 num_retry = 0;
bool mono = false;
AdxSink sink = nullptr;
void* sink_user = nullptr;
std::vector<s16> pcm;

Player* player_of(u32 h) {
    if (h == 0) return nullptr;
    for (Player& p : players)
        if (p.used && p.handle == h) return &p;
    return nullptr;
}
u32 index_of(const Player& p) { return (u32)(&p - players); }

enum : u32 { CMD_PLAY = 2, CMD_CHANNELS = 3, CMD_RATE = 4, CMD_VOLUME = 5, CMD_FLUSH = 8 };

// What the voice is told of a stream coming to an end or a new one.
void voice_quiet(EeCtx* c, Player& p) { adxv_command(c, index_of(p), {{CMD_PLAY, 0}, {CMD_FLUSH, 1}}); }

// Frames of play time after `fields` vertical blanks.
u64 frames_at(const Player& p, u64 fields) { return fields * p.dec.h.rate * 1001 / 60000; }

void clear_stream(Player& p) {
    p.state = ADXT_STAT_STOP;
    p.source = SRC_NONE;
    p.data.clear();
    p.fields = 0;
    p.decoded = 0;
}

void start(EeCtx* c, Player& p, Source s) {
    if (p.state != ADXT_STAT_STOP) voice_quiet(c, p);
    clear_stream(p);
    p.source = s;
    p.state = ADXT_STAT_DECINFO;
}

// Reads the stream's bytes into the player; false when they cannot be had.
bool fetch(EeCtx* c, Player& p) {
    if (p.source == SRC_AFS) {
        u32 lsn = 0, bytes = 0;
        if (!adxf_entry(p.pt, p.fid, &lsn, &bytes) || bytes == 0) return false;
        u32 sectors = (bytes + SECTOR - 1) / SECTOR;
        p.data.assign((size_t)sectors * SECTOR, 0);
        if (cdvd_read(lsn, sectors, p.data.data()) != 0) {
            rt_log("adx", "read error at sector %u (%u sectors)%s", lsn, sectors,
                   cdvd_past_end(lsn, sectors) ? ", past the end of the disc image" : "");
            return false;
        }
        adx_count_sectors(sectors);
        p.data.resize(bytes);
        return true;
    }
    // Memory: the header says how long the stream is.
    u8 head[HEADER_PEEK];
    u32 n = 0;
    for (; n < HEADER_PEEK && rt_ptr(p.mem + n); n++) head[n] = ld<u8>(c, p.mem + n);
    AdxHeader h;
    if (!adx_parse_header(head, n, &h)) return false;
    u64 total = h.data_offset + adx_data_bytes(h);
    u8* src = rt_ptr(p.mem);
    u8* last = rt_ptr((u32)std::min<u64>(p.mem + total - 1, 0xFFFFFFFFu));
    if (!src || !last || (u64)(last - src) != total - 1) return false;
    p.data.assign(src, src + total);
    return true;
}

// Decodes up to `target` frames of the stream (counted from its start,
// loops included) and hands them on.
void feed(EeCtx* c, Player& p, u64 target) {
    const AdxHeader& h = p.dec.h;
    pcm.resize((size_t)DECODE_CHUNK * h.channels);
    bool loops = p.loop && h.loop;
    while (p.decoded < target) {
        u32 want = (u32)std::min<u64>(DECODE_CHUNK, target - p.decoded);
        if (loops) want = std::min<u32>(want, h.loop_end - p.dec.pos);
        // No further than the voice server's rings take.
        want = std::min(want, adxv_room(c, index_of(p), h.channels));
        if (want == 0) break;
        u32 got = adx_decode(&p.dec, p.data.data(), p.data.size(), pcm.data(), want);
        if (got == 0) break;
        if (mono && h.channels == 2)
            for (u32 i = 0; i < got; i++) {
                s16 m = (s16)(((s32)pcm[2 * i] + pcm[2 * i + 1]) / 2);
                pcm[2 * i] = pcm[2 * i + 1] = m;
            }
        if (sink) sink(p.handle, pcm.data(), got, h.channels, sink_user);
        adxv_send(c, index_of(p), p.handle + CRI_ADX_STAGE_AT, pcm.data(), got, h.channels);
        p.decoded += got;
        if (loops && p.dec.pos >= h.loop_end) p.dec.pos = h.loop_start;
    }
}

void serve(EeCtx* c, Player& p) {
    switch (p.state) {
    case ADXT_STAT_DECINFO: {
        AdxHeader h;
        if (!fetch(c, p) || !adx_parse_header(p.data.data(), p.data.size(), &h) || h.channels > p.channels) {
            rt_log("adx", "player %08X: no ADX stream to play", p.handle);
            p.data.clear();
            p.state = ADXT_STAT_ERROR;
            return;
        }
        adx_decoder_init(&p.dec, h);
        adxv_command(c, index_of(p), {{CMD_CHANNELS, h.channels}, {CMD_RATE, h.rate}, {CMD_VOLUME, (u32)p.volume}});
        feed(c, p, h.rate / 2);  // half a second ahead
        p.state = ADXT_STAT_PREP;
        return;
    }
    case ADXT_STAT_PREP:
        if (p.paused) return;
        p.state = ADXT_STAT_PLAYING;
        adxv_command(c, index_of(p), {{CMD_PLAY, 1}});
        return;
    case ADXT_STAT_PLAYING: {
        u64 now = frames_at(p, p.fields);
        if (!(p.loop && p.dec.h.loop) && now >= p.dec.h.samples) {
            p.state = ADXT_STAT_PLAYEND;
            adxv_command(c, index_of(p), {{CMD_PLAY, 0}});
            return;
        }
        feed(c, p, now + p.dec.h.rate / 2);
        return;
    }
    default:
        return;
    }
}

}  // namespace

void cri_adx_test_set_state(u32 handle, s32 state) {
    if (Player* p = player_of(handle)) p->state = state;
}

void ADXT_Init(EeCtx* c) {
    for (Player& p : players)
        if (p.used) clear_stream(p);
    ret(c, 0);
}

void ADXM_ExecMain(EeCtx* c) {
    adxf_server(c);
    for (Player& p : players)
        if (p.used) serve(c, p);
}

void ADXM_ExecVint(EeCtx*) {
    for (Player& p : players)
        if (p.used && p.state == ADXT_STAT_PLAYING && !p.paused) p.fields.fetch_add(1);
}

void ADXT_Create(EeCtx* c) {
    u32 ch = arg(c, 0), work = arg(c, 1), size = arg(c, 2);
    if (ch < 1 || ch > 2 || work == 0 || size < ADXT_MIN_WORK || player_of(work)) return ret(c, 0u);
    for (Player& p : players) {
        if (p.used) continue;
        clear_stream(p);
        p.used = true;
        p.handle = work;
        p.channels = ch;
        p.volume = 0;
        p.pan[0] = p.pan[1] = 0;
        p.loop = p.paused = false;
        adxv_create(c, index_of(p));
        return ret(c, work);
    }
    ret(c, 0u);
}

void ADXT_Destroy(EeCtx* c) {
    if (Player* p = player_of(arg(c, 0))) {
        voice_quiet(c, *p);
        adxv_destroy(c, index_of(*p));
        clear_stream(*p);
        p->used = false;
        p->handle = 0;
    }
}

void ADXT_SetNumRetry(EeCtx* c) { num_retry = arg<s32>(c, 0); }
void ADXT_SetReloadTime(EeCtx*) {}  // our players read a whole stream at once

void ADXT_StartAfs(EeCtx* c) {
    if (Player* p = player_of(arg(c, 0))) {
        start(c, *p, SRC_AFS);
        p->pt = arg(c, 1);
        p->fid = arg(c, 2);
    }
}

void ADXT_StartMem(EeCtx* c) {
    if (Player* p = player_of(arg(c, 0))) {
        start(c, *p, SRC_MEM);
        p->mem = arg(c, 1);
    }
}

void ADXT_Stop(EeCtx* c) {
    if (Player* p = player_of(arg(c, 0))) {
        if (p->state != ADXT_STAT_STOP) voice_quiet(c, *p);
        clear_stream(*p);
    }
}

void ADXT_GetStat(EeCtx* c) {
    Player* p = player_of(arg(c, 0));
    ret(c, p ? p->state : ADXT_STAT_STOP);
}

void ADXT_Pause(EeCtx* c) {
    if (Player* p = player_of(arg(c, 0))) {
        p->paused = arg(c, 1) != 0;
        if (p->state == ADXT_STAT_PLAYING) adxv_command(c, index_of(*p), {{CMD_PLAY, p->paused ? 0u : 1u}});
    }
}

void ADXT_SetOutVol(EeCtx* c) {
    if (Player* p = player_of(arg(c, 0))) {
        s32 v = std::clamp(arg<s32>(c, 1), ADXT_VOL_MIN, ADXT_VOL_MAX);
        if (v != p->volume && p->state != ADXT_STAT_STOP) adxv_command(c, index_of(*p), {{CMD_VOLUME, (u32)v}});
        p->volume = v;
    }
}

void ADXT_GetOutVol(EeCtx* c) {
    Player* p = player_of(arg(c, 0));
    ret(c, p ? p->volume : ADXT_VOL_MIN);
}

void ADXT_SetOutPan(EeCtx* c) {
    u32 ch = arg(c, 1);
    if (Player* p = player_of(arg(c, 0)); p && ch < 2) p->pan[ch] = arg<s32>(c, 2);
}

void ADXT_GetTimeReal(EeCtx* c) {
    Player* p = player_of(arg(c, 0));
    if (!p || p->dec.h.rate == 0 || p->state < ADXT_STAT_PLAYING) return ret(c, 0);
    u64 frames = frames_at(*p, p->fields);
    if (!(p->loop && p->dec.h.loop)) frames = std::min<u64>(frames, p->dec.h.samples);
    ret(c, (u32)(frames * 100 / p->dec.h.rate));
}

void ADXT_IsReadyPlayStart(EeCtx* c) {
    Player* p = player_of(arg(c, 0));
    ret(c, p && (p->state == ADXT_STAT_PREP || p->state == ADXT_STAT_PLAYING) ? 1 : 0);
}

void ADXT_SetOutputMono(EeCtx* c) { mono = arg(c, 0) != 0; }

void ADXT_SetLpFlg(EeCtx* c) {
    if (Player* p = player_of(arg(c, 0))) p->loop = arg(c, 1) != 0;
}

void cri_adx_reset() {
    adxf_reset();
    for (Player& p : players) {
        clear_stream(p);
        p.used = false;
        p.handle = 0;
    }
    num_retry = 0;
    mono = false;
}

void cri_adx_set_sink(AdxSink s, void* user) {
    sink = s;
    sink_user = user;
}
