// The event messages' archives as the message files and the module's
// common data hold them: an archive of entries and the text block of
// numbered messages that is an archive's entry 0. The event message tests
// build their archives with these, and the synthetic battle image and the
// battle leg's disc theirs.
#pragma once
#include <string>
#include <vector>

#include "game/fmap/events/evmf.h"

using Bytes = std::vector<u8>;

inline void put_u16(Bytes& b, u32 v) { b.push_back((u8)v), b.push_back((u8)(v >> 8)); }
inline void put_u32(Bytes& b, u32 v) { put_u16(b, v & 0xFFFF), put_u16(b, v >> 16); }

// A message archive of these entries: magic, total size, count, offsets.
inline Bytes mrg_archive(const std::vector<Bytes>& entries) {
    u32 off = 12 + 4 * (u32)entries.size(), total = off;
    for (const Bytes& e : entries) total += (u32)e.size();
    Bytes b;
    put_u32(b, EVMF_MRG_MAGIC), put_u32(b, total), put_u32(b, (u32)entries.size());
    for (const Bytes& e : entries) put_u32(b, off), off += (u32)e.size();
    for (const Bytes& e : entries) b.insert(b.end(), e.begin(), e.end());
    return b;
}

// A text block of messages (number, text) in ascending numbers, its text
// offsets `width` bytes wide.
struct Msg {
    u16 number;
    std::string text;
};
inline Bytes text_block(const std::vector<Msg>& msgs, u32 width = 2) {
    u32 n = (u32)msgs.size(), off = 8 + n * width + 2 * n;
    Bytes b;
    put_u32(b, 0x0032444D), put_u16(b, n), put_u16(b, width);
    for (const Msg& m : msgs) {
        for (u32 i = 0; i < width; i++) b.push_back((u8)(off >> (8 * i)));
        off += (u32)m.text.size() + 1;
    }
    for (const Msg& m : msgs) put_u16(b, m.number);
    for (const Msg& m : msgs) b.insert(b.end(), m.text.begin(), m.text.end()), b.push_back(0);
    return b;
}
