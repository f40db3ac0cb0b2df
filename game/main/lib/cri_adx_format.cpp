// The two formats our ADX layer reads: an AFS archive's table of contents
// and ADX audio (header and 4-bit prediction blocks). Pure host code over
// byte buffers: every offset comes from the data and is checked against the
// buffer before it is read.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/main/lib/cri_adx.h"

namespace {

u32 be16(const u8* p) { return (u32)p[0] << 8 | p[1]; }
u32 be32(const u8* p) { return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3]; }

constexpr u32 BLOCK_BYTES = 18, BLOCK_SAMPLES = 32;

s32 clip16(s32 v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; }

}  // namespace

bool afs_parse_toc(const u8* toc, size_t len, u64 archive_bytes, u32 max_files, std::vector<AfsEntry>* out,
                   u32* dropped) {
    out->clear();
    if (dropped) *dropped = 0;
    if (len < 8 || std::memcmp(toc, "AFS\0", 4) != 0) return false;
    u32 count = rt_le32(toc + 4);
    if (count > max_files || (u64)count * 8 + 8 > len) return false;
    out->reserve(count);
    for (u32 i = 0; i < count; i++) {
        const u8* e = toc + 8 + 8 * (size_t)i;
        AfsEntry a{rt_le32(e), rt_le32(e + 4), true};
        // Inside the archive, on a sector boundary, not over the table, and
        // short enough for a 16-bit sector count.
        if ((u64)a.offset + a.size > archive_bytes || a.offset % 2048 != 0 ||
            (a.size && a.offset < 8 + (u64)count * 8) || a.size > 0xFFFFu * 2048u) {
            a.ok = false;
            if (dropped) (*dropped)++;
        }
        out->push_back(a);
    }
    return true;
}

bool adx_parse_header(const u8* d, size_t len, AdxHeader* h) {
    if (len < 0x14 || be16(d) != 0x8000) return false;
    u32 data_offset = be16(d + 2) + 4;
    if (data_offset > len || data_offset < 0x14) return false;
    if (d[4] != 3 || d[5] != BLOCK_BYTES || d[6] != 4) return false;
    u32 ch = d[7], rate = be32(d + 8);
    if (ch < 1 || ch > 2 || rate == 0 || rate > 192000) return false;
    *h = AdxHeader{};
    h->data_offset = data_offset;
    h->channels = ch;
    h->rate = rate;
    h->samples = be32(d + 12);
    h->highpass = be16(d + 16);
    // The loop record of versions 3 and 4, when the header holds it.
    u32 version = d[0x12], at = version == 3 ? 0x18 : version == 4 ? 0x24 : 0;
    if (at && at + 20 <= data_offset && be32(d + at) != 0) {
        u32 start = be32(d + at + 4), end = be32(d + at + 12);
        if (start < end && end <= h->samples) {
            h->loop = true;
            h->loop_start = start;
            h->loop_end = end;
        }
    }
    // The prediction filter from the high-pass frequency.
    double a = M_SQRT2 - std::cos(2.0 * M_PI * (double)h->highpass / (double)rate);
    double b = M_SQRT2 - 1.0;
    double cc = (a - std::sqrt((a + b) * (a - b))) / b;
    if (!std::isfinite(cc)) cc = 0.0;  // a high-pass above half the rate
    h->coef1 = (s32)std::lrint(cc * 2.0 * 4096.0);
    h->coef2 = (s32)std::lrint(-(cc * cc) * 4096.0);
    return true;
}

u64 adx_data_bytes(const AdxHeader& h) {
    return ((u64)h.samples + BLOCK_SAMPLES - 1) / BLOCK_SAMPLES * BLOCK_BYTES * h.channels;
}

void adx_decoder_init(AdxDecoder* d, const AdxHeader& h) {
    *d = AdxDecoder{};
    d->h = h;
}

u32 adx_decode(AdxDecoder* d, const u8* data, size_t len, s16* out, u32 frames) {
    const AdxHeader& h = d->h;
    const u32 ch = h.channels;
    const s32 c1 = h.coef1, c2 = h.coef2;
    u32 done = 0;
    while (done < frames && d->pos < h.samples) {
        u32 block = d->pos / BLOCK_SAMPLES, first = d->pos % BLOCK_SAMPLES;
        u32 run = std::min({BLOCK_SAMPLES - first, frames - done, h.samples - d->pos});
        u64 at = h.data_offset + (u64)block * BLOCK_BYTES * ch;
        if (at + (u64)BLOCK_BYTES * ch > len) {
            d->pos = h.samples;  // the data ends before the header says
            break;
        }
        for (u32 k = 0; k < ch; k++) {
            const u8* b = data + at + (size_t)k * BLOCK_BYTES;
            u32 scale_word = be16(b);
            if (scale_word & 0x8000) {  // the end mark
                d->pos = h.samples;
                return done;
            }
            s32 scale = (s32)scale_word, s1 = d->hist1[k], s2 = d->hist2[k];
            s16* o = out + (size_t)done * ch + k;
            for (u32 i = first; i < first + run; i++) {
                u32 byte = b[2 + i / 2];
                s32 nib = (i & 1) ? (s32)(byte & 0xF) : (s32)(byte >> 4);
                nib = (nib ^ 8) - 8;
                s32 s = nib * scale + ((c1 * s1 + c2 * s2) >> 12);
                s2 = s1;
                s1 = clip16(s);
                *o = (s16)s1;
                o += ch;
            }
            d->hist1[k] = s1;
            d->hist2[k] = s2;
        }
        d->pos += run;
        done += run;
    }
    return done;
}
