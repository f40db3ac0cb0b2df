// Movie playback. The game starts a movie by its entry number in the disc's
// movie archive and then polls the slot's state byte. The entry is demuxed
// and decoded with FFmpeg on a "movie" thread reading straight from the disc
// image; pictures are converted to RGBA for the host window, the sound is
// resampled to 48 kHz stereo float for the audio callback. The game sees the
// slot go from playing to ended; START skips.
//
// The game's movie library can pause a movie, change its speed and set the
// sound's volume and pan: the pictures follow a movie clock that stands
// still while paused and runs at the set speed, and the audio callback
// takes the sound at that speed (none while paused) with the volume and pan
// applied.
//
// Locking: `lock` guards the picture, the sound ring and the clearing of
// `running`; `clock_lock` the movie clock. The guest replacements run on
// the guest thread, movie_take on the main thread, movie_audio on the audio
// thread.
#include "runtime/iop/movie.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "runtime/iop/cdvd.h"
#include "runtime/iop/cri_adxi.h"
#include "runtime/iop/pad.h"

namespace {

constexpr u32 SECTOR = 2048;
constexpr u32 CHUNK_SECTORS = 32;
constexpr u32 RING = 384000;  // samples: 4 s of 48 kHz stereo
constexpr u16 PAD_START = 0x8;
// Larger pictures than this are not converted (a damaged header can claim
// any size).
constexpr u64 MAX_PIXELS = 4096 * 4096;

int our_slot = -1;
u32 lsn = 0, size = 0;
pthread_t thread;
bool have_thread = false;
std::atomic<int> running{0}, stop{0}, done{0};
int start_was = 0;

// The controls. Speed is in thousandths of normal speed; volume in 0.1 dB
// steps below full (-960 and less silent); each sound channel's pan from
// -15 (left) to 15 (right), the left channel at -15 and the right at 15
// until set.
constexpr int SPEED_MIN = 1, SPEED_MAX = 4000, SPEED_NORMAL = 1000;
constexpr int PAN_LEFT = -15, PAN_RIGHT = 15;
std::atomic<int> paused{0}, speed{SPEED_NORMAL}, volume{0};
std::atomic<int> pan[2] = {PAN_LEFT, PAN_RIGHT};

// The movie clock: the movie's time was `clock_t0` seconds at host time
// `clock_ns`, and runs from there at `speed` unless `paused`. Every change
// of the pause or the speed starts a new segment at the current time.
std::mutex clock_lock;
u64 clock_ns = 0;
double clock_t0 = 0;

double clock_at(u64 now) {
    if (paused.load() || now <= clock_ns) return clock_t0;
    return clock_t0 + (double)(now - clock_ns) * 1e-9 * speed.load() / SPEED_NORMAL;
}

std::mutex lock;
// Plain storage without a destructor: the movie and audio threads may still
// run while the process exits.
u8* picture = nullptr;
size_t picture_cap = 0;
int pic_w = 0, pic_h = 0;
u32 pic_gen = 0;
float ring[RING];
u32 ring_head = 0, ring_n = 0;
double ring_frac = 0;  // the audio callback's position between two frames

u32 slot_addr(u32 slot) { return MOVIE_SLOTS + MOVIE_SLOT_SIZE * slot; }
u8 slot_state(u32 slot) { return *rt_ptr(slot_addr(slot)); }
void set_state(u32 slot, u8 v) { *rt_ptr(slot_addr(slot)) = v; }

int start_bit() { return (pad_buttons[0].load(std::memory_order_relaxed) & PAD_START) != 0; }

// Finds archive entry n; false when the archive, the entry or its alignment
// is wrong.
bool afs_entry(u32 n, u32* out_lsn, u32* out_size) {
    u32 arc, arc_size;
    if (!cdvd_find("\\AFSLIST0.AFS;1", &arc, &arc_size)) return false;
    u8 sec[SECTOR];
    if (cdvd_read(arc, 1, sec) != 0) return false;
    if (n >= rt_le32(sec + 4)) return false;
    u64 at = 8 + 8 * (u64)n;
    if (at / SECTOR > 0xFFFFFFFFu - arc) return false;
    if (cdvd_read(arc + (u32)(at / SECTOR), 1, sec) != 0) return false;
    u32 off = rt_le32(sec + at % SECTOR), bytes = rt_le32(sec + at % SECTOR + 4);
    if (off % SECTOR) return false;
    *out_lsn = arc + off / SECTOR;
    *out_size = bytes;
    return true;
}

// Waits until the movie clock reaches t seconds, or a stop; while paused it
// holds even a time already reached, so no picture comes during a pause.
void wait_until(double t) {
    // Host seconds between looks at the clock: a pause, a new speed or a stop
    // takes effect within one.
    constexpr double STEP = 0.005;
    while (!stop.load()) {
        double left;
        bool held;
        {
            std::lock_guard<std::mutex> hold(clock_lock);
            held = paused.load() != 0;
            left = t - clock_at(platform_now_ns());
        }
        if (!held && left <= 0) return;
        double host = held ? STEP : std::min(STEP, left * SPEED_NORMAL / speed.load());
        platform_sleep_ns((u64)(host * 1e9) + 1);
    }
}

void* thread_main(void*) {
    movie_play(lsn, size, 1);
    done.store(1);
    return nullptr;
}

void end_slot() {
    if (have_thread) {
        stop.store(1);
        pthread_join(thread, nullptr);
        have_thread = false;
        std::lock_guard<std::mutex> hold(lock);
        running.store(0);
        ring_n = 0;
        ring_frac = 0;
    }
    if (our_slot >= 0) set_state((u32)our_slot, MOVIE_ENDED);
    our_slot = -1;
}

void set_v0(EeCtx* c, u64 v) { c->r[R_V0].d[0] = v; }

// The decoders and converters of one playback, freed together.
struct Player {
    MovieReader* reader = nullptr;
    AVIOContext* io = nullptr;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* vdec = nullptr;
    AVCodecContext* adec = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    int vidx = -1, aidx = -1;
    std::vector<u8> back;
    std::vector<float> sound;
    bool sound_off = false;
    int in_format = -1, in_rate = 0, in_channels = 0;
    bool damaged[2] = {false, false};
    double t = 0;
    u32 shown = 0;
    int paced = 1;

    ~Player() {
        av_frame_free(&frame);
        av_packet_free(&pkt);
        swr_free(&swr);
        sws_freeContext(sws);
        avcodec_free_context(&vdec);
        avcodec_free_context(&adec);
        avformat_close_input(&fmt);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
        delete reader;
    }
};

// The game's movies are MPEG program streams with MPEG pictures and MPEG or
// ADX sound (a movie made for testing may come in Matroska). Only those
// readers and decoders see an entry's bytes: the media library's many
// others would take damaged data from the disc into code the movies never
// need, and the Windows build's own library has none else.
constexpr const char* MOVIE_FORMATS = "mpeg,mpegvideo,matroska";
constexpr const char* MOVIE_DECODERS = "mpeg1video,mpeg2video,mp2,mp2float,adpcm_adx";

AVCodecContext* open_decoder(AVFormatContext* fmt, int idx) {
    const AVCodec* codec = avcodec_find_decoder(fmt->streams[idx]->codecpar->codec_id);
    AVCodecContext* ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (ctx && av_opt_set(ctx, "codec_whitelist", MOVIE_DECODERS, 0) >= 0 &&
        avcodec_parameters_to_context(ctx, fmt->streams[idx]->codecpar) >= 0 &&
        avcodec_open2(ctx, codec, nullptr) >= 0)
        return ctx;
    avcodec_free_context(&ctx);
    rt_log("movie", "no decoder for stream %d", idx);
    return nullptr;
}

void note_damage(Player& p, int which, int err) {
    if (p.damaged[which]) return;
    p.damaged[which] = true;
    char text[AV_ERROR_MAX_STRING_SIZE];
    av_strerror(err, text, sizeof text);
    rt_log("movie", "damaged %s data skipped (%s)", which ? "sound" : "picture", text);
}

void show_picture(Player& p, AVFrame* f) {
    if (f->best_effort_timestamp != AV_NOPTS_VALUE)
        p.t = (double)f->best_effort_timestamp * av_q2d(p.fmt->streams[p.vidx]->time_base);
    int w = f->width, h = f->height;
    if (w <= 0 || h <= 0 || (u64)w * (u64)h > MAX_PIXELS) return;
    p.sws = sws_getCachedContext(p.sws, w, h, (AVPixelFormat)f->format, w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                 nullptr, nullptr, nullptr);
    if (!p.sws) return;
    // The converter writes whole blocks of pixels, up to 64 bytes past a
    // row's end: with packed rows that clobbers the next row, and the last
    // one's runs past the buffer into the heap. Each row of the conversion
    // buffer therefore starts 64-byte aligned, with a block to spare at the
    // end; the rows are packed when the picture is copied out.
    constexpr size_t ALIGN = 64;
    size_t row = (size_t)w * 4, line = (row + ALIGN - 1) / ALIGN * ALIGN;
    size_t bytes = row * (size_t)h, need = line * (size_t)h + 2 * ALIGN;
    if (p.back.size() < need) p.back.resize(need);
    u8* back = p.back.data() + (ALIGN - (uintptr_t)p.back.data() % ALIGN) % ALIGN;
    u8* dst[4] = {back, nullptr, nullptr, nullptr};
    int stride[4] = {(int)line, 0, 0, 0};
    if (sws_scale(p.sws, f->data, f->linesize, 0, h, dst, stride) <= 0) return;
    if (p.paced) wait_until(p.t);
    std::lock_guard<std::mutex> hold(lock);
    if (picture_cap < bytes) {
        u8* grown = (u8*)std::realloc(picture, bytes);
        if (!grown) return;
        picture = grown;
        picture_cap = bytes;
    }
    for (size_t y = 0; y < (size_t)h; y++) std::memcpy(picture + y * row, back + y * line, row);
    pic_w = w;
    pic_h = h;
    pic_gen++;
    p.shown++;
}

void play_sound(Player& p, AVFrame* f) {
    if (p.sound_off) return;
    if (!p.swr) {
        AVChannelLayout in{};
        if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&in, f->ch_layout.nb_channels);
        else av_channel_layout_copy(&in, &f->ch_layout);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        bool ok = swr_alloc_set_opts2(&p.swr, &stereo, AV_SAMPLE_FMT_FLT, 48000, &in, (AVSampleFormat)f->format,
                                      f->sample_rate, 0, nullptr) >= 0 &&
                  swr_init(p.swr) >= 0;
        av_channel_layout_uninit(&in);
        if (!ok) {
            rt_log("movie", "the movie's sound cannot be converted: it stays silent");
            p.sound_off = true;
            return;
        }
        p.in_format = f->format;
        p.in_rate = f->sample_rate;
        p.in_channels = f->ch_layout.nb_channels;
    }
    // The resampler reads its input in the format it was set up for.
    if (f->format != p.in_format || f->sample_rate != p.in_rate || f->ch_layout.nb_channels != p.in_channels)
        return;
    int room = swr_get_out_samples(p.swr, f->nb_samples);
    if (room <= 0) return;
    if (p.sound.size() < (size_t)room * 2) p.sound.resize((size_t)room * 2);
    u8* out[1] = {(u8*)p.sound.data()};
    int n = swr_convert(p.swr, out, room, (const u8**)f->extended_data, f->nb_samples);
    if (n <= 0) return;
    std::lock_guard<std::mutex> hold(lock);
    for (int i = 0; i < 2 * n && ring_n < RING; i++) {
        ring[(ring_head + ring_n) % RING] = p.sound[i];
        ring_n++;
    }
}

// Takes every frame the decoder has ready; the number taken.
int drain(Player& p, AVCodecContext* dec, int which) {
    if (!dec) return 0;
    int got = 0;
    while (!stop.load()) {
        int r = avcodec_receive_frame(dec, p.frame);
        if (r < 0) {
            if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) note_damage(p, which, r);
            break;
        }
        got++;
        if (which == 0) show_picture(p, p.frame);
        else play_sound(p, p.frame);
        av_frame_unref(p.frame);
    }
    return got;
}

void feed(Player& p, AVCodecContext* dec, int which, const AVPacket* pkt) {
    int r = avcodec_send_packet(dec, pkt);
    if (r < 0 && r != AVERROR_EOF) note_damage(p, which, r);
}

// Starts the decoding thread on the entry found at (lsn, size).
bool start_thread(u32 entry) {
    rt_log("movie", "playing AFS entry %u (%u bytes)", entry, size);
    cri_audio_start();
    {
        std::lock_guard<std::mutex> hold(lock);
        done.store(0);
        pic_gen = 0;
        stop.store(0);
        ring_n = 0;
        ring_frac = 0;
        running.store(1);
    }
    if (pthread_create(&thread, nullptr, thread_main, nullptr) != 0) {
        running.store(0);
        return false;
    }
    have_thread = true;
    platform_thread_name(thread, "movie");
    return true;
}

}  // namespace

void movie_reader_init(MovieReader* r, u32 first, u32 bytes) {
    r->lsn = first;
    r->size = bytes;
    r->pos = 0;
    r->chunk = -1;
    r->have = 0;
}

int movie_io_read(void* opaque, u8* buf, int n) {
    MovieReader* r = (MovieReader*)opaque;
    if (n <= 0) return AVERROR_EOF;
    int given = 0;
    while (given < n && r->pos < r->size) {
        u32 sector = (u32)(r->pos / SECTOR);
        u32 chunk = sector - sector % CHUNK_SECTORS;
        if (!r->have || r->chunk != chunk) {
            u32 sectors_left = (u32)(((u64)r->size + SECTOR - 1) / SECTOR) - chunk;
            u32 count = std::min(CHUNK_SECTORS, sectors_left);
            r->have = 0;
            if (cdvd_read(r->lsn + chunk, count, r->buf) != 0) return given ? given : AVERROR(EIO);
            r->chunk = chunk;
            r->have = 1;
        }
        u64 chunk_start = (u64)chunk * SECTOR;
        u64 chunk_end = std::min<u64>(chunk_start + CHUNK_SECTORS * SECTOR, r->size);
        u64 take = std::min<u64>(chunk_end - r->pos, (u64)(n - given));
        std::memcpy(buf + given, r->buf + (r->pos - chunk_start), (size_t)take);
        given += (int)take;
        r->pos += take;
    }
    return given ? given : AVERROR_EOF;
}

s64 movie_io_seek(void* opaque, s64 offset, int whence) {
    MovieReader* r = (MovieReader*)opaque;
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return r->size;
    s64 to;
    switch (whence) {
    case SEEK_SET: to = offset; break;
    case SEEK_CUR: to = (s64)r->pos + offset; break;
    case SEEK_END: to = (s64)r->size + offset; break;
    default: return -1;
    }
    if (to < 0 || to > (s64)r->size) return -1;
    r->pos = (u64)to;
    return to;
}

u32 movie_play(u32 first, u32 bytes, int paced) {
    Player p;
    p.paced = paced;
    p.reader = new MovieReader;
    movie_reader_init(p.reader, first, bytes);
    u8* iobuf = (u8*)av_malloc(65536);
    if (iobuf) p.io = avio_alloc_context(iobuf, 65536, 0, p.reader, movie_io_read, nullptr, movie_io_seek);
    if (!p.io) av_free(iobuf);
    p.fmt = p.io ? avformat_alloc_context() : nullptr;
    if (p.fmt && (av_opt_set(p.fmt, "format_whitelist", MOVIE_FORMATS, 0) < 0 ||
                  av_opt_set(p.fmt, "codec_whitelist", MOVIE_DECODERS, 0) < 0)) {
        avformat_free_context(p.fmt);
        p.fmt = nullptr;
    }
    if (p.fmt) {
        p.fmt->pb = p.io;
        p.fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (avformat_open_input(&p.fmt, nullptr, nullptr, nullptr) < 0) p.fmt = nullptr;  // freed by the call
    }
    if (!p.fmt || avformat_find_stream_info(p.fmt, nullptr) < 0) {
        rt_log("movie", "not a video FFmpeg can read");
        return 0;
    }
    p.vidx = av_find_best_stream(p.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (p.vidx >= 0) p.vdec = open_decoder(p.fmt, p.vidx);
    p.aidx = av_find_best_stream(p.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (p.aidx >= 0) p.adec = open_decoder(p.fmt, p.aidx);
    if (!p.adec) p.aidx = -1;
    if (!p.vdec) {
        if (p.vidx < 0) rt_log("movie", "no video stream");
        return 0;
    }
    rt_log("movie", "%dx%d %s%s", p.vdec->width, p.vdec->height, p.vdec->codec->name, p.adec ? ", with sound" : "");
    p.pkt = av_packet_alloc();
    p.frame = av_frame_alloc();
    if (!p.pkt || !p.frame) return 0;
    {
        std::lock_guard<std::mutex> hold(clock_lock);
        clock_ns = platform_now_ns();
        clock_t0 = 0;
    }

    bool ended = false;
    while (!stop.load()) {
        int which = -1;
        if (!ended) {
            int r = av_read_frame(p.fmt, p.pkt);
            if (r < 0) {
                if (r != AVERROR_EOF) {
                    char text[AV_ERROR_MAX_STRING_SIZE];
                    av_strerror(r, text, sizeof text);
                    rt_log("movie", "the input ends early (%s)", text);
                }
                feed(p, p.vdec, 0, nullptr);
                if (p.adec) feed(p, p.adec, 1, nullptr);
                ended = true;
            } else if (p.pkt->stream_index == p.vidx) {
                feed(p, p.vdec, 0, p.pkt);
                which = 0;
            } else if (p.pkt->stream_index == p.aidx) {
                feed(p, p.adec, 1, p.pkt);
                which = 1;
            }
            av_packet_unref(p.pkt);
            if (!ended && which < 0) continue;
        }
        if (ended) {
            int got = drain(p, p.vdec, 0);
            got += drain(p, p.adec, 1);
            if (!got) break;
        } else {
            drain(p, which ? p.adec : p.vdec, which);
        }
    }
    if (!stop.load()) {
        if (paced) {
            wait_until(p.t + 1.0 / 30);
            // The sound left in the ring, for at most a second of waits
            // (a pause, which holds the sound, does not count).
            for (int i = 0; i < 100 && !stop.load();) {
                {
                    std::lock_guard<std::mutex> hold(lock);
                    if (!ring_n) break;
                }
                platform_sleep_ns(10000000);
                if (!paused.load()) i++;
            }
        }
        rt_log("movie", "ended at %.1f s", p.t);
    }
    return p.shown;
}

void hle_MOVIE_PlayStart(EeCtx* c) {
    u32 entry = (u32)c->r[R_A0].d[0];
    u32 a1 = (u32)c->r[R_A1].d[0], a2 = (u32)c->r[R_A2].d[0], a3 = (u32)c->r[R_A3].d[0];
    end_slot();  // one playback at a time, the movie library's too
    movie_controls_reset();  // the game has no controls for this playback
    u32 slot = 0;
    for (u32 s = 0; s < 4; s++) {
        u8 st = slot_state(s);
        if (st == MOVIE_FREE || st == MOVIE_ENDED) {
            slot = s;
            break;
        }
    }
    rt_log("movie", "MOVIE_PlayStart(%u, %u, %u, %08X), slot %d", entry, a1, a2, a3, (int)slot);
    *rt_ptr(slot_addr(slot) + 1) = 0;
    if (!afs_entry(entry, &lsn, &size)) {
        rt_log("movie", "AFS entry %u not found", entry);
        set_state(slot, MOVIE_ENDED);
        set_v0(c, slot);
        return;
    }
    if (!start_thread(entry)) {
        set_state(slot, MOVIE_ENDED);
        set_v0(c, slot);
        return;
    }
    our_slot = (int)slot;
    set_state(slot, MOVIE_PLAYING);
    start_was = start_bit();
    set_v0(c, slot);
}

void hle_MOVIE_GetStat(EeCtx* c) {
    u32 a0 = (u32)c->r[R_A0].d[0];
    if (our_slot >= 0 && (a0 & 0xFF) == (u32)our_slot) {
        int start = start_bit();
        if (start && !start_was) {
            rt_log("movie", "skipped (START)");
            end_slot();
        } else if (!running.load() || done.load()) {
            end_slot();
        }
        start_was = start;
    }
    set_v0(c, slot_state(a0 & 3));
}

void hle_MOVIE_Stop(EeCtx* c) {
    u32 a0 = (u32)c->r[R_A0].d[0];
    if (our_slot >= 0 && (a0 & 0xFF) == (u32)our_slot) end_slot();
}

void hle_MOVIE_StopAll(EeCtx*) {
    if (our_slot >= 0) end_slot();
}

int movie_take(u8* dst, u32 capacity, int* w, int* h, u32* last) {
    std::lock_guard<std::mutex> hold(lock);
    if (!running.load() || pic_gen == 0) return 0;
    if (pic_gen != *last && (u64)pic_w * (u64)pic_h <= capacity) {
        std::memcpy(dst, picture, (size_t)pic_w * (size_t)pic_h * 4);
        *w = pic_w;
        *h = pic_h;
        *last = pic_gen;
    }
    return 1;
}

int movie_audio(float* mix, int frames) {
    if (paused.load()) return 0;
    // Each output channel's share of the left and the right sound channel.
    float to_left[2], to_right[2];
    for (int ch = 0; ch < 2; ch++) {
        int p = pan[ch].load();
        to_left[ch] = std::min(1.0f, (float)(PAN_RIGHT - p) / PAN_RIGHT);
        to_right[ch] = std::min(1.0f, (float)(p - PAN_LEFT) / PAN_RIGHT);
    }
    int vol = volume.load();
    float gain = vol >= 0 ? 1.0f : vol <= -960 ? 0.0f : (float)std::pow(10.0, vol / 200.0);
    double step = (double)speed.load() / SPEED_NORMAL;

    std::lock_guard<std::mutex> hold(lock);
    u32 have = ring_n / 2;  // whole frames held
    auto at = [](u32 frame, int ch) { return ring[(ring_head + 2 * frame + (u32)ch) % RING]; };
    double pos = ring_frac;
    int out = 0;
    for (; out < frames; out++, pos += step) {
        u32 i = (u32)pos;
        if (i >= have) break;
        // Between two frames at other speeds than the normal one.
        float f = (float)(pos - i), in[2];
        for (int ch = 0; ch < 2; ch++)
            in[ch] = f == 0 || i + 1 >= have ? at(i, ch) : at(i, ch) + f * (at(i + 1, ch) - at(i, ch));
        mix[2 * out] += gain * (to_left[0] * in[0] + to_left[1] * in[1]);
        mix[2 * out + 1] += gain * (to_right[0] * in[0] + to_right[1] * in[1]);
    }
    u32 used = (u32)std::min<double>(pos, have);
    ring_frac = pos - used;
    ring_head = (ring_head + 2 * used) % RING;
    ring_n -= 2 * used;
    return out;
}

void movie_set_paused(int on) {
    std::lock_guard<std::mutex> hold(clock_lock);
    u64 now = platform_now_ns();
    clock_t0 = clock_at(now);
    clock_ns = now;
    paused.store(on ? 1 : 0);
}

void movie_set_speed(int per_mille) {
    std::lock_guard<std::mutex> hold(clock_lock);
    u64 now = platform_now_ns();
    clock_t0 = clock_at(now);
    clock_ns = now;
    speed.store(std::clamp(per_mille, SPEED_MIN, SPEED_MAX));
}

void movie_set_volume(int level) { volume.store(std::clamp(level, -960, 0)); }

void movie_set_pan(int channel, int value) {
    if (channel == 0 || channel == 1) pan[channel].store(std::clamp(value, PAN_LEFT, PAN_RIGHT));
}

void movie_controls_reset() {
    movie_set_paused(0);
    movie_set_speed(SPEED_NORMAL);
    movie_set_volume(0);
    movie_set_pan(0, PAN_LEFT);
    movie_set_pan(1, PAN_RIGHT);
}

double movie_clock(u64 host_ns) {
    std::lock_guard<std::mutex> hold(clock_lock);
    return clock_at(host_ns);
}

int movie_active() { return running.load() && !done.load(); }

int movie_start_entry(u32 entry) {
    end_slot();
    if (!afs_entry(entry, &lsn, &size)) {
        rt_log("movie", "AFS entry %u not found", entry);
        return 0;
    }
    return start_thread(entry) ? 1 : 0;
}

void movie_stop_entry() { end_slot(); }

u32 movie_picture(int* w, int* h) {
    std::lock_guard<std::mutex> hold(lock);
    if (!running.load()) return 0;
    *w = pic_w;
    *h = pic_h;
    return pic_gen;
}
