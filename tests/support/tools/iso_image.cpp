#include "support/tools/iso_image.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/tools/tools.h"

bool have_iso_tools() { return have_tool("xorriso") && have_tool("mipsel-linux-gnu-gcc"); }

bool make_iso(const std::string& tree, const std::string& out, std::string* log) {
    std::string text;
    int rc = run_tool({"xorriso", "-as", "mkisofs", "-quiet", "-iso-level", "3", "-V", "QORVEL", "-o", out, tree},
                      &text);
    if (log) *log = text;
    return rc == 0;
}

bool convert_sectors(const std::string& in, const std::string& out, uint32_t stride, uint32_t skip) {
    FILE* src = std::fopen(in.c_str(), "rb");
    if (!src) return false;
    FILE* dst = std::fopen(out.c_str(), "wb");
    if (!dst) {
        std::fclose(src);
        return false;
    }
    std::vector<unsigned char> user(2048), stored(stride);
    bool ok = true;
    for (uint32_t lsn = 0; ok && std::fread(user.data(), 1, 2048, src) == 2048; lsn++) {
        std::fill(stored.begin(), stored.end(), 0);
        if (stride == 2352) {
            // Sync pattern, then the address as minute, second, frame in BCD
            // (150 frames of lead-in), then the mode; mode 2 form 1 sectors
            // carry a subheader twice before the user data.
            stored[0] = 0;
            std::memset(&stored[1], 0xFF, 10);
            stored[11] = 0;
            uint32_t f = lsn + 150;
            auto bcd = [](uint32_t v) { return (unsigned char)((v / 10) << 4 | v % 10); };
            stored[12] = bcd(f / 75 / 60);
            stored[13] = bcd(f / 75 % 60);
            stored[14] = bcd(f % 75);
            stored[15] = skip == 24 ? 2 : 1;
            if (skip == 24) stored[18] = stored[22] = 0x08;  // data submode
        }
        std::memcpy(&stored[skip], user.data(), 2048);
        ok = std::fwrite(stored.data(), 1, stride, dst) == stride;
    }
    ok = ok && !std::ferror(src);
    std::fclose(src);
    ok = std::fclose(dst) == 0 && ok;
    return ok;
}

bool make_mips_exe(const std::string& work, const std::string& out, size_t size, std::string* log) {
    std::string src = work + "/start.c";
    write_file(src, "int counter;\nvoid __start(void) { for (;;) counter++; }\n");
    std::string text;
    int rc = run_tool({"mipsel-linux-gnu-gcc", "-nostdlib", "-static", "-fno-pic", "-mno-abicalls", "-Os",
                       "-Wl,-Ttext=0x100000", "-Wl,-e,__start", "-Wl,-z,max-page-size=16", "-Wl,--build-id=none",
                       "-s", "-o", out, src},
                      &text);
    if (log) *log = text;
    if (rc != 0) return false;
    struct stat st;
    if (stat(out.c_str(), &st) != 0) return false;
    if (size > (size_t)st.st_size && truncate(out.c_str(), (off_t)size) != 0) return false;
    return true;
}

uint32_t elf_entry(const std::string& path) {
    unsigned char h[28];
    std::ifstream f(path, std::ios::binary);
    if (!f.read((char*)h, sizeof h) || std::memcmp(h, "\x7f" "ELF", 4) != 0) return 0;
    const unsigned char* p = h + 24;
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

namespace {

// One folder of the tree being written: its entries sorted by their stored
// names, its number in the path tables (1 for the root) and its extent.
struct IsoDir {
    std::string name;  // stored name; the root's is empty
    size_t parent = 0;  // index into the folder list
    struct Entry {
        std::string id;      // stored identifier ("NAME.EXT;1" or "SUB")
        std::string source;  // host path of a file
        size_t dir = 0;      // index of a folder's own record
        bool is_dir = false;
        uint32_t lsn = 0, size = 0;
        unsigned char time[7] = {};
    };
    std::vector<Entry> entries;
    uint32_t lsn = 0, size = 0;
    unsigned char time[7] = {};
};

constexpr uint32_t ISO_SECTOR = 2048;

void both32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = p[7 - i] = (unsigned char)(v >> (8 * i));
}
void both16(unsigned char* p, uint16_t v) {
    p[0] = p[3] = (unsigned char)v;
    p[1] = p[2] = (unsigned char)(v >> 8);
}
void le32_at(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = (unsigned char)(v >> (8 * i));
}
void be32_at(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[3 - i] = (unsigned char)(v >> (8 * i));
}

// A directory record's recording time (years since 1900, month, day, hour,
// minute, second, offset from GMT in quarter hours) from a host time, in UTC.
void record_time(time_t t, unsigned char out[7]) {
    struct tm tm = {};
#ifdef _WIN32
    gmtime_s(&tm, &t);
#else
    gmtime_r(&t, &tm);
#endif
    out[0] = (unsigned char)tm.tm_year;
    out[1] = (unsigned char)(tm.tm_mon + 1);
    out[2] = (unsigned char)tm.tm_mday;
    out[3] = (unsigned char)tm.tm_hour;
    out[4] = (unsigned char)tm.tm_min;
    out[5] = (unsigned char)tm.tm_sec;
    out[6] = 0;
}

// The bytes of a directory record: 33 fixed bytes, the identifier, a pad
// byte after an identifier of even length.
size_t record_length(size_t id_len) { return 33 + id_len + (id_len % 2 == 0 ? 1 : 0); }

void put_record(std::vector<unsigned char>& out, size_t at, const std::string& id, uint32_t lsn, uint32_t size,
                const unsigned char time[7], bool is_dir) {
    unsigned char* r = &out[at];
    r[0] = (unsigned char)record_length(id.size());
    both32(r + 2, lsn);
    both32(r + 10, size);
    std::memcpy(r + 18, time, 7);
    r[25] = is_dir ? 2 : 0;
    both16(r + 28, 1);  // volume sequence number
    r[32] = (unsigned char)id.size();
    std::memcpy(r + 33, id.data(), id.size());
}

// The folder's records as they lie in its extent: "." and "..", then the
// entries; a record never crosses a sector's end. Returns the extent's size.
uint32_t lay_out_records(const IsoDir& d, std::vector<size_t>* at) {
    size_t off = 0;
    auto place = [&](size_t len) {
        if (off / ISO_SECTOR != (off + len - 1) / ISO_SECTOR) off = (off / ISO_SECTOR + 1) * ISO_SECTOR;
        if (at) at->push_back(off);
        off += len;
    };
    place(record_length(1));
    place(record_length(1));
    for (const IsoDir::Entry& e : d.entries) place(record_length(e.id.size()));
    return (uint32_t)((off + ISO_SECTOR - 1) / ISO_SECTOR * ISO_SECTOR);
}

// A stored name: the host name upper-cased, "" when it has a character a
// disc name may not hold or is longer than 30.
std::string stored_name(const std::string& host) {
    if (host.empty() || host.size() > 30) return "";
    std::string s;
    for (char ch : host) {
        unsigned char u = (unsigned char)std::toupper((unsigned char)ch);
        if (!(std::isdigit(u) || (u >= 'A' && u <= 'Z') || u == '_' || u == '.')) return "";
        s += (char)u;
    }
    return s;
}

// Reads the folder at `host` into dirs[index] and its subfolders after it.
bool scan_dir(const std::filesystem::path& host, size_t index, std::vector<IsoDir>& dirs, std::string& why) {
    std::error_code ec;
    std::vector<IsoDir::Entry> entries;
    for (const auto& item : std::filesystem::directory_iterator(host, ec)) {
        std::string name = item.path().filename().string();
        std::string id = stored_name(name);
        if (id.empty()) {
            why = "a name the disc cannot hold: " + item.path().string();
            return false;
        }
        IsoDir::Entry e;
        e.source = item.path().string();
        struct stat st;
        e.is_dir = item.is_directory(ec);
        uintmax_t bytes = e.is_dir || ec ? 0 : item.file_size(ec);
        if (ec || stat(e.source.c_str(), &st) != 0) {
            why = "cannot read " + e.source;
            return false;
        }
        record_time(st.st_mtime, e.time);
        if (!e.is_dir) {
            if (bytes >= (uintmax_t)1 << 32) {
                why = "a file of 4 GiB or more: " + e.source;
                return false;
            }
            e.size = (uint32_t)bytes;
            id += ";1";
        }
        e.id = id;
        entries.push_back(e);
    }
    if (ec) {
        why = "cannot list " + host.string() + ": " + ec.message();
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const IsoDir::Entry& a, const IsoDir::Entry& b) { return a.id < b.id; });
    // The reader matches a name without its version: a file and a folder
    // may not share one either.
    std::set<std::string> names;
    for (const IsoDir::Entry& e : entries)
        if (!names.insert(e.id.substr(0, e.id.find(';'))).second) {
            why = "two names the same on the disc: " + e.source;
            return false;
        }
    dirs[index].entries = entries;
    return true;
}

}  // namespace

bool write_iso(const std::string& tree, const std::string& out, std::string* log) {
    std::string why;
    auto fail = [&](const std::string& reason) {
        if (log) *log = reason;
        return false;
    };
    // The folders breadth first, which is the path tables' order: by level,
    // then by parent, then by name (each folder's entries are sorted).
    std::vector<IsoDir> dirs(1);
    struct stat root_st;
    if (stat(tree.c_str(), &root_st) != 0 || !S_ISDIR(root_st.st_mode)) return fail("no folder " + tree);
    record_time(root_st.st_mtime, dirs[0].time);
    std::vector<std::string> sources{tree};
    for (size_t i = 0; i < dirs.size(); i++) {
        if (!scan_dir(sources[i], i, dirs, why)) return fail(why);
        for (IsoDir::Entry& e : dirs[i].entries) {
            if (!e.is_dir) continue;
            e.dir = dirs.size();
            IsoDir sub;
            sub.name = e.id;
            sub.parent = i;
            std::memcpy(sub.time, e.time, 7);
            dirs.push_back(sub);
            sources.push_back(e.source);
        }
    }
    if (dirs.size() > 0xFFFF) return fail("too many folders for the path tables");

    // The path table: each folder's name, extent and parent's number.
    uint32_t table_bytes = 0;
    for (const IsoDir& d : dirs) {
        size_t len = d.name.empty() ? 1 : d.name.size();
        table_bytes += (uint32_t)(8 + len + len % 2);
    }
    const uint32_t table_sectors = (table_bytes + ISO_SECTOR - 1) / ISO_SECTOR;
    const uint32_t l_table = 18, m_table = l_table + table_sectors;

    // Extents: the folders after the tables, then the files' data.
    uint64_t next = m_table + table_sectors;
    for (IsoDir& d : dirs) {
        d.size = lay_out_records(d, nullptr);
        d.lsn = (uint32_t)next;
        next += d.size / ISO_SECTOR;
    }
    for (IsoDir& d : dirs)
        for (IsoDir::Entry& e : d.entries) {
            if (e.is_dir) {
                e.lsn = dirs[e.dir].lsn;
                e.size = dirs[e.dir].size;
            } else {
                e.lsn = (uint32_t)next;
                next += (e.size + ISO_SECTOR - 1) / ISO_SECTOR;
            }
        }
    if (next > 0xFFFFFFFFu) return fail("the volume is too large");
    const uint32_t volume = (uint32_t)next;

    // Everything before the files' data, in memory.
    std::vector<unsigned char> head((size_t)(m_table + table_sectors) * ISO_SECTOR, 0);
    size_t meta_end = head.size();
    for (const IsoDir& d : dirs) meta_end += d.size;
    head.resize(meta_end, 0);

    unsigned char* pvd = &head[16 * ISO_SECTOR];
    pvd[0] = 1;
    std::memcpy(pvd + 1, "CD001", 5);
    pvd[6] = 1;
    std::memset(pvd + 8, ' ', 32);  // system
    std::memset(pvd + 40, ' ', 32);  // volume
    std::memcpy(pvd + 40, "QORVEL", 6);
    both32(pvd + 80, volume);
    both16(pvd + 120, 1);  // volume set size
    both16(pvd + 124, 1);  // volume sequence number
    both16(pvd + 128, (uint16_t)ISO_SECTOR);
    both32(pvd + 132, table_bytes);
    le32_at(pvd + 140, l_table);
    be32_at(pvd + 148, m_table);
    {
        std::vector<unsigned char> root(34, 0);
        put_record(root, 0, std::string(1, '\0'), dirs[0].lsn, dirs[0].size, dirs[0].time, true);
        std::memcpy(pvd + 156, root.data(), 34);
    }
    // The identifier fields blank, the dates "not given" (digits of zero,
    // no zone), the structure version 1.
    std::memset(pvd + 190, ' ', 813 - 190);
    for (size_t at : {813, 830, 847, 864}) std::memset(pvd + at, '0', 16);
    pvd[881] = 1;

    unsigned char* end = &head[17 * ISO_SECTOR];
    end[0] = 255;
    std::memcpy(end + 1, "CD001", 5);
    end[6] = 1;

    size_t lt = (size_t)l_table * ISO_SECTOR, mt = (size_t)m_table * ISO_SECTOR;
    for (const IsoDir& d : dirs) {
        std::string id = d.name.empty() ? std::string(1, '\0') : d.name;
        uint16_t parent = (uint16_t)(d.parent + 1);
        for (size_t* at : {&lt, &mt}) {
            unsigned char* r = &head[*at];
            r[0] = (unsigned char)id.size();
            if (at == &lt) {
                le32_at(r + 2, d.lsn);
                r[6] = (unsigned char)parent;
                r[7] = (unsigned char)(parent >> 8);
            } else {
                be32_at(r + 2, d.lsn);
                r[6] = (unsigned char)(parent >> 8);
                r[7] = (unsigned char)parent;
            }
            std::memcpy(r + 8, id.data(), id.size());
            *at += 8 + id.size() + id.size() % 2;
        }
    }

    for (const IsoDir& d : dirs) {
        std::vector<size_t> at;
        lay_out_records(d, &at);
        size_t base = (size_t)d.lsn * ISO_SECTOR;
        const IsoDir& up = dirs[d.parent];
        put_record(head, base + at[0], std::string(1, '\0'), d.lsn, d.size, d.time, true);
        put_record(head, base + at[1], std::string(1, '\1'), up.lsn, up.size, up.time, true);
        for (size_t i = 0; i < d.entries.size(); i++) {
            const IsoDir::Entry& e = d.entries[i];
            put_record(head, base + at[i + 2], e.id, e.lsn, e.size, e.time, e.is_dir);
        }
    }

    // Then the files in the order of their extents, each padded to its
    // sector's end.
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    if (!o.write((const char*)head.data(), (std::streamsize)head.size())) return fail("cannot write " + out);
    std::vector<char> buf(64 * ISO_SECTOR);
    for (const IsoDir& d : dirs)
        for (const IsoDir::Entry& e : d.entries) {
            if (e.is_dir) continue;
            std::ifstream in(e.source, std::ios::binary);
            if (!in) return fail("cannot read " + e.source);
            uint64_t left = e.size;
            while (left) {
                size_t n = (size_t)std::min<uint64_t>(left, buf.size());
                if (!in.read(buf.data(), (std::streamsize)n)) return fail("cannot read " + e.source);
                if (!o.write(buf.data(), (std::streamsize)n)) return fail("cannot write " + out);
                left -= n;
            }
            size_t pad = (ISO_SECTOR - e.size % ISO_SECTOR) % ISO_SECTOR;
            std::fill(buf.begin(), buf.begin() + (std::ptrdiff_t)pad, 0);
            if (!o.write(buf.data(), (std::streamsize)pad)) return fail("cannot write " + out);
        }
    o.close();
    if (!o) return fail("cannot write " + out);
    if (log) log->clear();
    return true;
}
