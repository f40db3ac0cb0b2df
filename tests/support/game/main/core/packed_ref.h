// Reference encoders of the three packed formats, for the tests, the fuzz
// target's seeds and the benchmark: each returns a whole packed file (the
// 12-byte header with the magic given, then the body) whose items end
// exactly at the data's size. Plain greedy encoders, written for clarity
// rather than for the smallest output; the sliding-window one uses every
// kind of code (copies near and far, fills, literal runs, single literals).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace packed_ref {

using Bytes = std::vector<uint8_t>;

inline Bytes header(const char magic[4], uint32_t extra, uint32_t size) {
    Bytes h(12);
    std::memcpy(h.data(), magic, 4);
    for (int i = 0; i < 4; i++) h[4 + i] = (uint8_t)(extra >> (8 * i)), h[8 + i] = (uint8_t)(size >> (8 * i));
    return h;
}

inline Bytes zero_run(const Bytes& d, const char magic[4] = "ZERO") {
    Bytes out = header(magic, 0, (uint32_t)d.size());
    size_t i = 0, n = d.size();
    while (i < n) {
        uint32_t z = 0;
        while (i < n && d[i] == 0 && z < 255) z++, i++;
        size_t start = i;
        uint32_t l = 0;
        while (i < n && d[i] != 0 && l < 255) l++, i++;
        out.push_back((uint8_t)z);
        out.push_back((uint8_t)l);  // 0 after zeros that end the data: not read by the one-shot expander
        out.insert(out.end(), d.begin() + start, d.begin() + i);
    }
    return out;
}

inline Bytes run_length(const Bytes& d, const char magic[4] = "RUNL") {
    Bytes out = header(magic, 0, (uint32_t)d.size());
    size_t i = 0, n = d.size();
    auto run_at = [&](size_t k) {
        size_t r = 1;
        while (k + r < n && d[k + r] == d[k] && r < 130) r++;
        return r;
    };
    while (i < n) {
        size_t r = run_at(i);
        if (r >= 3) {
            out.push_back((uint8_t)(int8_t)(2 - (int)r));
            out.push_back(d[i]);
            i += r;
            continue;
        }
        size_t start = i;
        while (i < n && i - start < 128 && run_at(i) < 3) i++;
        out.push_back((uint8_t)(i - start - 1));
        out.insert(out.end(), d.begin() + start, d.begin() + i);
    }
    return out;
}

inline Bytes sliding_window(const Bytes& d, const char magic[4] = "SLID") {
    Bytes out = header(magic, 0x12345678, (uint32_t)d.size());
    size_t n = d.size();
    size_t flag_at = 0;
    int item = 8;
    auto add = [&](bool code, std::initializer_list<uint8_t> bytes) {
        if (item == 8) {
            flag_at = out.size();
            out.push_back(0);
            item = 0;
        }
        if (code) out[flag_at] |= (uint8_t)(1u << item);
        out.insert(out.end(), bytes);
        item++;
    };
    Bytes pending;  // literals not yet written
    auto flush = [&]() {
        size_t k = 0;
        while (pending.size() - k >= 18) {
            size_t len = std::min<size_t>(pending.size() - k, 4113);
            uint32_t v = (uint32_t)(len - 18);
            add(true, {(uint8_t)(((v & 15) << 4) | 2), (uint8_t)(v >> 4)});
            out.insert(out.end(), pending.begin() + k, pending.begin() + k + len);
            k += len;
        }
        for (; k < pending.size(); k++) add(false, {pending[k]});
        pending.clear();
    };
    // Heads of the last positions of each 3-byte prefix.
    std::vector<int32_t> head(1 << 16, -1), prev(n, -1);
    auto hash = [&](size_t k) { return ((d[k] << 8) ^ (d[k + 1] << 4) ^ d[k + 2]) & 0xFFFF; };
    size_t i = 0;
    auto insert = [&](size_t k) {
        if (k + 2 >= n) return;
        uint32_t h = hash(k);
        prev[k] = head[h];
        head[h] = (int32_t)k;
    };
    while (i < n) {
        size_t fill = 1;
        while (i + fill < n && d[i + fill] == d[i] && fill < 18) fill++;
        size_t best = 0, dist = 0;
        if (i + 2 < n) {
            int tries = 32;
            for (int32_t k = head[hash(i)]; k >= 0 && tries-- > 0; k = prev[k]) {
                size_t v = i - (size_t)k;
                if (v > 4095) break;
                size_t len = 0;
                while (i + len < n && len < 271 && d[k + len] == d[i + len]) len++;
                if (len > best) best = len, dist = v;
            }
        }
        size_t took = 0;
        if (best >= 3 && best >= fill) {
            flush();
            if (best >= 16) {
                add(true, {(uint8_t)((dist & 15) << 4), (uint8_t)(dist >> 4), (uint8_t)(best - 16)});
            } else {
                best = std::min<size_t>(best, 15);
                add(true, {(uint8_t)(((dist & 15) << 4) | best), (uint8_t)(dist >> 4)});
            }
            took = best;
        } else if (fill >= 3) {
            flush();
            add(true, {(uint8_t)(((fill - 3) << 4) | 1), d[i]});
            took = fill;
        } else {
            pending.push_back(d[i]);
            took = 1;
        }
        for (size_t k = 0; k < took; k++) insert(i + k);
        i += took;
    }
    flush();
    if (n == 0) out.push_back(0);
    return out;
}

// Test data with what the formats are for: zero runs, byte runs, repeats of
// earlier stretches near and far, and noise.
inline Bytes sample(size_t n, uint32_t seed) {
    Bytes d;
    d.reserve(n);
    uint32_t s = seed * 2654435761u + 1;
    auto rnd = [&]() { return s = s * 1664525u + 1013904223u, s >> 8; };
    while (d.size() < n) {
        size_t len = 1 + rnd() % 300;
        switch (rnd() % 5) {
        case 0: d.insert(d.end(), len, 0); break;
        case 1: d.insert(d.end(), len, (uint8_t)rnd()); break;
        case 2:
            if (d.size() > 4) {
                size_t from = d.size() - 1 - rnd() % std::min<size_t>(d.size() - 1, 5000);
                for (size_t k = 0; k < len; k++) d.push_back(d[from + k]);
                break;
            }
            [[fallthrough]];
        default:
            for (size_t k = 0; k < len; k++) d.push_back((uint8_t)rnd());
        }
    }
    d.resize(n);
    return d;
}

}  // namespace packed_ref
