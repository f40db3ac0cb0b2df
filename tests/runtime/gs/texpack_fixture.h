// Temporary pack folders and fixture PNGs (written with libpng in the kinds
// players' tools make: RGBA, palette with transparency, grey, 16-bit).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "runtime/ee/platform.h"
#include "runtime/gs/texpack.h"

namespace texfix {

enum Kind { RGBA8, PALETTE8, GREY8, RGB16 };

// Writes a w x h PNG whose pixel (x, y) is colour(x, y) (RGBA, R lowest);
// palette files use the colours of the first 256 distinct values.
template <typename F>
void write_png(const std::string& path, u32 w, u32 h, Kind kind, F colour) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    int type = kind == RGBA8 ? PNG_COLOR_TYPE_RGBA : kind == PALETTE8 ? PNG_COLOR_TYPE_PALETTE
             : kind == GREY8 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, w, h, kind == RGB16 ? 16 : 8, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<u32> pal;
    std::vector<std::vector<u8>> rows(h);
    for (u32 y = 0; y < h; y++)
        for (u32 x = 0; x < w; x++) {
            u32 c = colour(x, y);
            auto& r = rows[y];
            switch (kind) {
            case RGBA8: for (int b = 0; b < 4; b++) r.push_back((u8)(c >> (8 * b))); break;
            case GREY8: r.push_back((u8)c); break;
            case RGB16:
                for (int b = 0; b < 3; b++) {
                    r.push_back((u8)(c >> (8 * b)));
                    r.push_back(0x5A);  // low bytes are dropped on reading
                }
                break;
            case PALETTE8: {
                size_t k = 0;
                while (k < pal.size() && pal[k] != c) k++;
                if (k == pal.size()) pal.push_back(c);
                r.push_back((u8)k);
                break;
            }
            }
        }
    if (kind == PALETTE8) {
        std::vector<png_color> pc;
        std::vector<u8> alpha;
        for (u32 c : pal) {
            pc.push_back({(u8)c, (u8)(c >> 8), (u8)(c >> 16)});
            alpha.push_back((u8)(c >> 24));
        }
        png_set_PLTE(png, info, pc.data(), (int)pc.size());
        png_set_tRNS(png, info, alpha.data(), (int)alpha.size(), nullptr);
    }
    png_write_info(png, info);
    for (auto& r : rows) png_write_row(png, r.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

inline void write_solid(const std::string& path, u32 w, u32 h, u32 c) {
    write_png(path, w, h, RGBA8, [c](u32, u32) { return c; });
}

// Reads a PNG back with libpng as RGBA8; empty when it is not valid.
inline std::vector<u32> read_png(const std::string& path, u32* w, u32* h) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
    img.format = PNG_FORMAT_RGBA;
    std::vector<u32> px((size_t)img.width * img.height);
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return {};
    *w = img.width, *h = img.height;
    return px;
}

inline std::string hex(u64 v) {
    char b[20];
    std::snprintf(b, sizeof b, "%016llx", (unsigned long long)v);
    return b;
}

inline std::string slurp(const std::string& path) {
    std::string s;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char b[4096];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
        std::fclose(f);
    }
    return s;
}

inline void spit(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

inline bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A fresh pack folder per test; the environment points at it and the pack
// state is read again.
class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qorvel_texpack_XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        root = tmpl;
        dir = root + "/pack";
        mkdir(dir.c_str(), 0755);
        setenv("QORVEL_TEXTURES", dir.c_str(), 1);
        setenv("QORVEL_DATA", (root + "/data").c_str(), 1);
        unsetenv("QORVEL_TEX_DUMP");
        texpack_reset();
    }
    void TearDown() override {
        texpack_reset();
        unsetenv("QORVEL_TEXTURES");
        unsetenv("QORVEL_TEX_DUMP");
        unsetenv("QORVEL_DATA");
        std::string cmd = "rm -rf '" + root + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Waits (at most 10 s) until the loaders finished `n` more loads.
    bool wait_done(u32 since, u32 n = 1) {
        for (int i = 0; i < 10000; i++) {
            if (texpack_hashpack_done() - since >= n) return true;
            platform_sleep_ns(1000000);
        }
        return false;
    }
    void mkdirs(const std::string& rel) {
        std::string cmd = "mkdir -p '" + dir + "/" + rel + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string root, dir;
};

}  // namespace texfix
