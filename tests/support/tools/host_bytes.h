// Bytes laid out on the host in the form a game record takes in guest
// memory (little-endian, as both are), for the files a test puts on its
// disc before the machine that reads them runs:
//
//     HostBytes b(FMAP_AreaDir::GRID);
//     b.set(FMAP_AreaDir::areaKind, 0, (s8)1);
//     disc_files.push_back({AREA_FILE, b.bytes()});
#pragma once
#include <cstring>
#include <string>

#include "game/guest.h"

class HostBytes {
public:
    explicit HostBytes(size_t n = 0) : b_(n, '\0') {}

    // A value at byte `at`; the bytes grow to hold it.
    template <class T>
    void put(u32 at, T v) {
        if (at + sizeof v > b_.size()) b_.resize(at + sizeof v, '\0');
        std::memcpy(&b_[at], &v, sizeof v);
    }
    // A record's field in the record at `base`.
    template <class T>
    void set(const Field<T>& f, u32 base, T v) { put<T>(f.at(base), v); }
    template <class T>
    void set(const Field<T>& f, u32 base, u32 i, T v) { put<T>(f.at(base, i), v); }
    // A text with its terminating 0.
    void text(u32 at, const std::string& s) {
        for (size_t i = 0; i <= s.size(); i++) put<char>(at + (u32)i, i < s.size() ? s[i] : '\0');
    }
    // Bytes copied in at `at`.
    void put_bytes(u32 at, const std::string& s) {
        if (at + s.size() > b_.size()) b_.resize(at + s.size(), '\0');
        std::memcpy(&b_[at], s.data(), s.size());
    }
    void resize(size_t n) { b_.resize(n, '\0'); }
    size_t size() const { return b_.size(); }
    const std::string& bytes() const { return b_; }

private:
    std::string b_;
};
