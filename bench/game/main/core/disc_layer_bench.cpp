// The disc layer's speed: ADX decoding per second of audio, ours beside
// FFmpeg's ADX decoder on the same file in the same run (goal: within 2x),
// and a 1 MiB file read through the read queue beside a plain read of the
// image (goal: within 1.2x). The inputs are made with the ffmpeg and
// xorriso commands in a temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "game/main/core/disc.h"
#include "game/main/core/sys_block.h"
#include "game/main/lib/cri_adx.h"
#include "runtime/iop/cdvd.h"
#include "runtime/iop/iop.h"

namespace {

// Runs a command with its output discarded and waits until it ends, so its files are complete on
// return. Gives the exit code, 127 if the program could not be started, or -1 if a signal ended
// it.
int run(std::vector<std::string> argv) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> a;
        for (auto& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execvp(a[0], a.data());
        // Reached only when execvp fails. _exit leaves without running the exit handlers or
        // flushing the stdio buffers that the child copied from the parent.
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string folder() {
    // The static makes one folder per process, so the ADX file and the disc image share it.
    static std::string dir = [] {
        char tmpl[] = "/tmp/qorvel-disc-bench-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    return dir;
}

// A file that can't be opened gives an empty string and no error, so the caller has to check the
// content.
std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Ten seconds of stereo music-like sound at 48 kHz as ADX.
const std::string& adx_path() {
    // Runs ffmpeg once per process. Its exit code is not checked here: a failed run still returns
    // the path, and the benchmarks report the error when they parse or open the file.
    static std::string path = [] {
        std::string p = folder() + "/music.adx";
        run({"ffmpeg", "-y", "-f", "lavfi", "-i",
             "aevalsrc=0.4*sin(440*2*PI*t)+0.2*sin(660*2*PI*t)|0.3*sin(330*2*PI*t)+0.1*random(0):d=10", "-ac", "2",
             "-ar", "48000", "-c:a", "adpcm_adx", p});
        return p;
    }();
    return path;
}

void BM_AdxDecodeOurs(benchmark::State& state) {
    std::string adx = read_file(adx_path());
    AdxHeader h;
    if (!adx_parse_header((const u8*)adx.data(), adx.size(), &h)) return state.SkipWithError("no ADX file (ffmpeg?)");
    // Room for 4,096 frames of all channels, which is 8,192 samples for stereo.
    std::vector<s16> out((size_t)4096 * h.channels);
    u64 frames = 0;
    for (auto _ : state) {
        // A new decoder for each iteration starts again at the beginning of the stream; the inner
        // loop then decodes blocks until one returns 0 frames.
        AdxDecoder d;
        adx_decoder_init(&d, h);
        while (u32 n = adx_decode(&d, (const u8*)adx.data(), adx.size(), out.data(), 4096)) frames += n;
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of audio decoded per second of run time. Ten seconds at 48,000 Hz are 480,000
    // frames, so an iteration of 5 ms would show 2,000.
    state.counters["audio_s"] = benchmark::Counter((double)frames / h.rate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AdxDecodeOurs)->Unit(benchmark::kMillisecond);

void BM_AdxDecodeFfmpeg(benchmark::State& state) {
    // Fetched before the loop, so the time to generate the file isn't measured.
    const std::string& path = adx_path();
    av_log_set_level(AV_LOG_ERROR);
    u64 frames = 0;
    double rate = 48000;
    for (auto _ : state) {
        AVFormatContext* fmt = nullptr;
        // avformat_open_input frees the context itself on failure, so this early return has
        // nothing to release.
        if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return state.SkipWithError("no ADX file");
        avformat_find_stream_info(fmt, nullptr);
        const AVCodec* codec = avcodec_find_decoder(fmt->streams[0]->codecpar->codec_id);
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, fmt->streams[0]->codecpar);
        avcodec_open2(ctx, codec, nullptr);
        rate = ctx->sample_rate;
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        while (av_read_frame(fmt, pkt) >= 0) {
            // One packet can yield several frames, so the decoder is drained before the next
            // packet. nb_samples counts per channel, the same unit as the frames of
            // BM_AdxDecodeOurs.
            if (avcodec_send_packet(ctx, pkt) == 0)
                while (avcodec_receive_frame(ctx, frame) == 0) frames += (u64)frame->nb_samples;
            av_packet_unref(pkt);
        }
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&ctx);
        avformat_close_input(&fmt);
    }
    state.counters["audio_s"] = benchmark::Counter((double)frames / rate, benchmark::Counter::kIsRate);
}
// goal: BM_AdxDecodeOurs within 2x of BM_AdxDecodeFfmpeg
BENCHMARK(BM_AdxDecodeFfmpeg)->Unit(benchmark::kMillisecond);

// An image with DATA.AFS holding one 1 MiB file, opened.
bool disc_ready() {
    // The result is kept for the whole process, failure included, so a missing xorriso is tried
    // only once.
    static bool ready = [] {
        std::string tree = folder() + "/tree", iso = folder() + "/disc.iso";
        mkdir(tree.c_str(), 0755);
        std::string file(1 << 20, '\0');
        // The i * 131 part repeats every 256 bytes, and i >> 9 adds one more for each 512-byte
        // block, so neighbouring blocks differ: byte 0 is 0 and byte 512 is 1.
        for (size_t i = 0; i < file.size(); i++) file[i] = (char)(i * 131 + (i >> 9));
        std::string afs(2048, '\0');
        // The archive header: the letters AFS with a zero byte, one file, its offset 2048 and its
        // size. Padding the header to 2048 bytes puts the file data at the start of the second
        // sector.
        u32 head[4] = {0x00534641, 1, 2048, (u32)file.size()};
        std::memcpy(afs.data(), head, sizeof head);
        afs += file;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before xorriso reads it.
        std::ofstream(tree + "/DATA.AFS", std::ios::binary).write(afs.data(), (std::streamsize)afs.size());
        if (run({"xorriso", "-as", "mkisofs", "-quiet", "-o", iso, tree}) != 0) return false;
        return cdvd_open(iso.c_str()) == 0;
    }();
    return ready;
}

struct Guest {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    bool ok = false;
    Guest() {
        // The steps stop at the first failure and leave ok false, which the benchmark must check
        // before it uses the context.
        if (!memory_init() || rt_functab_build() != 0 || !disc_ready()) return;
        rt_functab = rt_game_functab;
        rt_functab_count = rt_game_functab_count;
        rt_verbose = 0;
        kernel_reset();
        iop_init();
        cri_adx_reset();
        ctx.thread_id = 1;
        ctx.r[R_SP].d[0] = 0x01F00000;
        libc_heap_reset(0x01000000, 0x01800000);
        for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        call(c, 0, FIFO_Init, 0x780000u, 0x9DD000u);
        // k counts from 1, hence the - 4: k = 1 writes the first word of the table and k = 2 the
        // second, the only one with a different value.
        for (u32 k = 1; k <= 12; k++) wr32(c, DISC_ReadClassTbl - 4 + 4 * k, k == 2 ? 0x109010u : 0x109000u);
        const char name[] = "\\DATA.AFS;1";
        // sizeof counts the closing zero too, so 12 bytes are written and the guest string is
        // terminated.
        for (u32 i = 0; i < sizeof name; i++) wr8(c, 0x285A00 + i, (u8)name[i]);
        DISC_ArcNameTbl.set(c, 0x285A00);
        call(c, 0, DISC_SysInit);
        ok = true;
    }
    // One round of the disc layer's steps. A queued read moves on only while this is called, so
    // the benchmark repeats it until the request reports its end.
    void frame() {
        call(c, 0, DISC_CancelStep);
        call(c, 0, DISC_ReadStep);
        call(c, 0, DISC_ReadWaitStep);
        if (DISC_ReqChanged.get(c)) call(c, 0, DISC_PackReadReq);
        call(c, 0, ADXM_ExecMain);
    }
};

void BM_ReadQueue1MiB(benchmark::State& state) {
    // Static because the library may call the benchmark function several times while it settles
    // the iteration count; the guest is set up only once.
    static Guest g;
    if (!g.ok) return state.SkipWithError("no disc image (xorriso?)");
    EeCtx* c = g.c;
    for (auto _ : state) {
        s32 h = call<s32>(c, 0, _DISC_RegistReadFile, 0, 2, DISC_TO_FIFO);
        while (call<s32>(c, 0, DISC_ReadEndChk, h) == 0) g.frame();
        // Forget the cached copy, so that the next round reads again.
        s32 id = call<s32>(c, 0, FIFO_GetHandle, 0);
        call(c, 0, FIFO_OpenMemory, id);
        call(c, 0, FIFO_FreeMemory, id);
        call(c, 0, DISC_DelReadOnly, 0);
    }
    state.SetBytesProcessed((int64_t)state.iterations() << 20);
}
BENCHMARK(BM_ReadQueue1MiB)->Unit(benchmark::kMicrosecond);

void BM_PlainRead1MiB(benchmark::State& state) {
    if (!disc_ready()) return state.SkipWithError("no disc image (xorriso?)");
    u32 lsn = 0, size = 0;
    cdvd_find("\\DATA.AFS;1", &lsn, &size);
    std::vector<u8> buf(1 << 20);
    for (auto _ : state) {
        // Skips the archive's header sector and reads 512 sectors of 2,048 bytes, which is exactly
        // the 1 MiB that buf holds.
        cdvd_read(lsn + 1, 512, buf.data());
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() << 20);
}
// goal: BM_ReadQueue1MiB within 1.2x of BM_PlainRead1MiB
BENCHMARK(BM_PlainRead1MiB)->Unit(benchmark::kMicrosecond);

}  // namespace
