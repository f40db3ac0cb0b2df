// The game's C library: formatted printing and scanning over guest arguments,
// and the file functions. The formatter and the scanner are this program's
// own: a guest format is read here, conversion by conversion, and never
// handed to the host's printf or scanf. They know the conversions of the C
// library (d i u o x X c s p f F e E g G % and the scan set); %n is not
// carried out.
#include <cstdio>
#include <cstdlib>

#include "game/guest_memory.h"
#include "game/guest.h"
#include "game/main/lib/sce.h"
#include "runtime/iop/cdvd.h"

// Widths and precisions beyond this are cut to it, so a guest format cannot
// make one conversion produce megabytes.
constexpr int FMT_MAX_FIELD = 4096;
// A format or an input text is read at most this far, and a formatted text
// is cut at this length: a format of many long conversions must not grow
// the host's text without bound.
constexpr u32 FMT_MAX_TEXT = 1u << 20;

namespace {

struct Conv {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int prec = -1;
    int len = 0;  // 0 none, 1 h, 2 hh, 3 l, 4 ll (also L, q, j, z, t); long is 64 bits on the EE
};

void pad_to(std::string& out, const std::string& body, const Conv& s, bool zero_ok, size_t sign_len) {
    int pad = s.width - (int)body.size();
    if (pad <= 0) {
        out += body;
    } else if (s.left) {
        out += body;
        out.append((size_t)pad, ' ');
    } else if (s.zero && zero_ok) {
        out.append(body, 0, sign_len);
        out.append((size_t)pad, '0');
        out.append(body, sign_len, std::string::npos);
    } else {
        out.append((size_t)pad, ' ');
        out += body;
    }
}

std::string digits(u64 v, unsigned base, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string d;
    do {
        d.insert(d.begin(), set[v % base]);
        v /= base;
    } while (v);
    return d;
}

void put_int(std::string& out, const Conv& s, char conv, u64 slot) {
    bool is_signed = conv == 'd' || conv == 'i';
    bool neg = false;
    u64 mag;
    if (is_signed) {
        s64 v = s.len == 2 ? (s8)slot : s.len == 1 ? (s16)slot : s.len >= 3 ? (s64)slot : (s32)slot;
        neg = v < 0;
        mag = neg ? 0 - (u64)v : (u64)v;
    } else {
        mag = s.len == 2 ? (u8)slot : s.len == 1 ? (u16)slot : s.len >= 3 ? slot : (u32)slot;
    }
    unsigned base = conv == 'o' ? 8 : (conv == 'x' || conv == 'X' || conv == 'p') ? 16 : 10;
    std::string num = (s.prec == 0 && mag == 0) ? "" : digits(mag, base, conv == 'X');
    if (s.prec > (int)num.size()) num.insert(0, (size_t)(s.prec - (int)num.size()), '0');
    if (conv == 'o' && s.alt && (num.empty() || num[0] != '0')) num.insert(0, "0");
    std::string prefix;
    if (is_signed) prefix = neg ? "-" : s.plus ? "+" : s.space ? " " : "";
    if ((conv == 'x' || conv == 'X') && s.alt && mag != 0) prefix = conv == 'x' ? "0x" : "0X";
    if (conv == 'p') prefix = "0x";
    pad_to(out, prefix + num, s, s.prec < 0, prefix.size());
}

void put_float(std::string& out, const Conv& s, char conv, double v) {
    bool neg = std::signbit(v);
    double a = std::fabs(v);
    int prec = s.prec < 0 ? 6 : s.prec;
    char buf[FMT_MAX_FIELD + 400];
    // Fixed host formats only; the guest's flags are applied around them.
    switch (conv) {
    case 'f': case 'F': std::snprintf(buf, sizeof buf, s.alt ? "%#.*f" : "%.*f", prec, a); break;
    case 'e': std::snprintf(buf, sizeof buf, s.alt ? "%#.*e" : "%.*e", prec, a); break;
    case 'E': std::snprintf(buf, sizeof buf, s.alt ? "%#.*E" : "%.*E", prec, a); break;
    case 'g': std::snprintf(buf, sizeof buf, s.alt ? "%#.*g" : "%.*g", prec, a); break;
    default: std::snprintf(buf, sizeof buf, s.alt ? "%#.*G" : "%.*G", prec, a); break;
    }
    std::string prefix = neg ? "-" : s.plus ? "+" : s.space ? " " : "";
    pad_to(out, prefix + buf, s, std::isfinite(v), prefix.size());
}

// The bytes of a guest text for %s: up to the terminator, at most `max`.
std::string text_at(EeCtx* c, u32 addr, u32 max) {
    std::string t;
    for (u32 i = 0; i < max; i++) {
        u32 b = ld<u8>(c, addr + i);
        if (b == 0) break;
        t += (char)b;
    }
    return t;
}

int read_number(EeCtx* c, u32 fmt, u32& i) {
    int n = 0;
    for (u32 b; (b = ld<u8>(c, fmt + i)) >= '0' && b <= '9'; i++) n = std::min(n * 10 + (int)(b - '0'), FMT_MAX_FIELD);
    return n;
}

}  // namespace

std::string libc_format(EeCtx* c, u32 fmt, u32 ap) {
    std::string out;
    for (u32 i = 0; i < FMT_MAX_TEXT && out.size() < FMT_MAX_TEXT;) {
        u32 ch = ld<u8>(c, fmt + i++);
        if (ch == 0) break;
        if (ch != '%') {
            // The plain bytes up to the next '%' or terminator that lie in
            // the same block of RAM or the scratchpad go over at once.
            u32 start = i - 1;
            size_t left = 0;
            const u8* h = guest_span(fmt + start, &left);
            u32 room = (u32)std::min<size_t>(left, std::min(FMT_MAX_TEXT - start, FMT_MAX_TEXT - (u32)out.size()));
            u32 n = 1;
            while (n < room && h[n] != '%' && h[n] != 0) n++;
            if (h) out.append((const char*)h, n);
            else out += (char)ch;
            i = start + n;
            continue;
        }
        Conv s;
        for (;; i++) {
            u32 f = ld<u8>(c, fmt + i);
            if (f == '-') s.left = true;
            else if (f == '+') s.plus = true;
            else if (f == ' ') s.space = true;
            else if (f == '#') s.alt = true;
            else if (f == '0') s.zero = true;
            else break;
        }
        if (ld<u8>(c, fmt + i) == '*') {
            i++;
            s32 w = vararg<s32>(c, ap);
            if (w < 0) s.left = true;
            s.width = (int)std::min<s64>(std::abs((s64)w), FMT_MAX_FIELD);
        } else {
            s.width = read_number(c, fmt, i);
        }
        if (ld<u8>(c, fmt + i) == '.') {
            i++;
            if (ld<u8>(c, fmt + i) == '*') {
                i++;
                s32 p = vararg<s32>(c, ap);
                s.prec = p < 0 ? -1 : std::min<s32>(p, FMT_MAX_FIELD);
            } else {
                s.prec = read_number(c, fmt, i);
            }
        }
        for (;; i++) {
            u32 l = ld<u8>(c, fmt + i);
            if (l == 'h') s.len = s.len == 1 ? 2 : 1;
            else if (l == 'l') s.len = s.len == 3 ? 4 : 3;
            else if (l == 'L' || l == 'q' || l == 'j' || l == 'z' || l == 't') s.len = 4;
            else break;
        }
        char conv = (char)ld<u8>(c, fmt + i);
        if (conv == 0) break;
        i++;
        switch (conv) {
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
            put_int(out, s, conv, vararg<u64>(c, ap));
            break;
        case 'p':
            put_int(out, s, conv, (u32)vararg<u64>(c, ap));
            break;
        case 'c':
            pad_to(out, std::string(1, (char)(u8)vararg<u64>(c, ap)), s, false, 0);
            break;
        case 's': {
            u32 a = vararg<u32>(c, ap);
            std::string t = a ? text_at(c, a, s.prec >= 0 ? (u32)s.prec : FMT_MAX_TEXT) : "(null)";
            if (!a && s.prec >= 0 && (int)t.size() > s.prec) t.resize((size_t)s.prec);
            pad_to(out, t, s, false, 0);
            break;
        }
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            put_float(out, s, conv, vararg<double>(c, ap));
            break;
        case '%':
            out += '%';
            break;
        case 'n':
            // Writing through a guest pointer from a format is not done; the
            // argument is passed over so the ones after it stay in place.
            vararg<u32>(c, ap);
            rt_log("libc", "format at %08X: %%n is not supported; ignored", fmt);
            break;
        default:
            out += conv;  // an unknown conversion prints its letter
            break;
        }
    }
    if (out.size() > FMT_MAX_TEXT) out.resize(FMT_MAX_TEXT);
    return out;
}

static s32 put_text(EeCtx* c, u32 dst, const std::string& t) {
    u8* p = rt_guest_range(dst, (u32)t.size() + 1);
    if (p) {
        std::memcpy(p, t.data(), t.size());
        p[t.size()] = 0;
    } else {
        for (size_t k = 0; k < t.size(); k++) st<u8>(c, dst + (u32)k, (u8)t[k]);
        st<u8>(c, dst + (u32)t.size(), 0);
    }
    return (s32)t.size();
}

namespace libc {

// sprintf(buffer, format, ...) -> the length written.
GAME_FUNC(sprintf, 0x26F108, SIZE_UNKNOWN) {
    enter(c, 0x26F108);
    u32 dst = arg(c, 0), fmt = arg(c, 1);
    VarArgs va(c);
    ret(c, put_text(c, dst, libc_format(c, fmt, va.list(2))));
}

// vsprintf(buffer, format, va_list) -> the length written.
GAME_FUNC(vsprintf, 0x26FF98, SIZE_UNKNOWN) {
    enter(c, 0x26FF98);
    u32 dst = arg(c, 0), fmt = arg(c, 1), ap = arg(c, 2);
    ret(c, put_text(c, dst, libc_format(c, fmt, ap)));
}

// ---- sscanf --------------------------------------------------------------------

namespace {

bool is_space(u32 b) { return b == ' ' || (b >= '\t' && b <= '\r'); }
int digit_of(u32 b) {
    if (b >= '0' && b <= '9') return (int)(b - '0');
    if (b >= 'a' && b <= 'z') return (int)(b - 'a') + 10;
    if (b >= 'A' && b <= 'Z') return (int)(b - 'A') + 10;
    return 99;
}

struct Scan {
    EeCtx* c;
    u32 in;
    u32 pos = 0;
    u32 peek() const { return pos < FMT_MAX_TEXT ? (u32)ld<u8>(c, in + pos) : 0; }
    void skip_space() {
        while (is_space(peek())) pos++;
    }
};

// An integer of `base` (0: by its prefix) in at most `width` bytes.
bool scan_int(Scan& sc, int base, u32 width, u64* out) {
    u32 used = 0;
    bool neg = false;
    auto more = [&] { return used < width; };
    if (more() && (sc.peek() == '-' || sc.peek() == '+')) {
        neg = sc.peek() == '-';
        sc.pos++, used++;
    }
    bool any = false;
    if ((base == 0 || base == 16) && more() && sc.peek() == '0') {
        sc.pos++, used++;
        any = true;
        if (more() && (sc.peek() == 'x' || sc.peek() == 'X')) {
            sc.pos++, used++;
            base = 16;
            any = false;
        } else if (base == 0) {
            base = 8;
        }
    }
    if (base == 0) base = 10;
    u64 v = 0;
    while (more() && digit_of(sc.peek()) < base) {
        v = v * (u64)base + (u64)digit_of(sc.peek());
        sc.pos++, used++;
        any = true;
    }
    *out = neg ? 0 - v : v;
    return any;
}

// A floating-point number in at most `width` bytes, read by strtod from a
// host copy of the bytes that can belong to one.
bool scan_float(Scan& sc, u32 width, double* out) {
    char buf[128];
    u32 n = 0, lim = std::min<u32>(width, sizeof buf - 1);
    auto take = [&] { buf[n++] = (char)sc.peek(); sc.pos++; };
    if (n < lim && (sc.peek() == '-' || sc.peek() == '+')) take();
    bool dot = false, exp = false;
    while (n < lim) {
        u32 b = sc.peek();
        if (b >= '0' && b <= '9') take();
        else if (b == '.' && !dot && !exp) { dot = true; take(); }
        else if ((b == 'e' || b == 'E') && !exp && n > 0) {
            exp = true;
            take();
            if (n < lim && (sc.peek() == '-' || sc.peek() == '+')) take();
        } else break;
    }
    buf[n] = 0;
    char* end = nullptr;
    *out = std::strtod(buf, &end);
    return end != buf;
}

}  // namespace

// sscanf(text, format, addresses...) -> the number of fields stored, or -1
// when the text ends before the first conversion.
GAME_FUNC(sscanf, 0x26F190, SIZE_UNKNOWN) {
    enter(c, 0x26F190);
    u32 text = arg(c, 0), fmt = arg(c, 1);
    VarArgs va(c);
    u32 ap = va.list(2);
    Scan sc{c, text};
    s32 stored = 0;
    bool converted = false;
    for (u32 i = 0; i < FMT_MAX_TEXT;) {
        u32 f = ld<u8>(c, fmt + i++);
        if (f == 0) break;
        if (is_space(f)) {
            sc.skip_space();
            continue;
        }
        if (f != '%' || ld<u8>(c, fmt + i) == '%') {
            if (f == '%') {
                i++;
                sc.skip_space();
            }
            if (sc.peek() != f) {
                if (sc.peek() == 0 && !converted) stored = -1;  // the text ended first
                break;
            }
            sc.pos++;
            continue;
        }
        bool suppress = false;
        if (ld<u8>(c, fmt + i) == '*') suppress = true, i++;
        u32 width = 0;
        for (u32 b; (b = ld<u8>(c, fmt + i)) >= '0' && b <= '9'; i++) width = std::min<u32>(width * 10 + (b - '0'), FMT_MAX_TEXT);
        int len = 0;
        for (;; i++) {
            u32 l = ld<u8>(c, fmt + i);
            if (l == 'h') len = len == 1 ? 2 : 1;
            else if (l == 'l') len = len == 3 ? 4 : 3;
            else if (l == 'L' || l == 'q' || l == 'j' || l == 'z' || l == 't') len = 4;
            else break;
        }
        u32 conv = ld<u8>(c, fmt + i++);
        if (conv == 0) break;
        if (conv == 'n') {
            if (!suppress) vararg<u32>(c, ap);
            rt_log("libc", "sscanf format at %08X: %%n is not supported; ignored", fmt);
            continue;
        }
        if (conv != 'c' && conv != '[') sc.skip_space();
        if (sc.peek() == 0) {
            if (!converted && stored == 0) stored = -1;
            break;
        }
        u32 w = width ? width : FMT_MAX_TEXT;
        if (conv == 'd' || conv == 'i' || conv == 'u' || conv == 'o' || conv == 'x' || conv == 'X' || conv == 'p') {
            int base = conv == 'i' ? 0 : conv == 'o' ? 8 : (conv == 'x' || conv == 'X' || conv == 'p') ? 16 : 10;
            u64 v;
            if (!scan_int(sc, base, w, &v)) break;
            converted = true;
            if (suppress) continue;
            u32 dst = vararg<u32>(c, ap);
            if (len == 2) st<u8>(c, dst, (u8)v);
            else if (len == 1) st<u16>(c, dst, (u16)v);
            else if (len >= 3) st<u64>(c, dst, v);  // long is 64 bits on the EE
            else st<u32>(c, dst, (u32)v);
            stored++;
        } else if (conv == 'f' || conv == 'e' || conv == 'g' || conv == 'E' || conv == 'G' || conv == 'F') {
            double v;
            if (!scan_float(sc, w, &v)) break;
            converted = true;
            if (suppress) continue;
            u32 dst = vararg<u32>(c, ap);
            if (len >= 3) st<double>(c, dst, v);
            else st<float>(c, dst, (float)v);
            stored++;
        } else if (conv == 's') {
            u32 dst = suppress ? 0 : vararg<u32>(c, ap);
            u32 k = 0;
            while (k < w && sc.peek() != 0 && !is_space(sc.peek())) {
                if (dst) st<u8>(c, dst + k, sc.peek());
                k++, sc.pos++;
            }
            converted = true;
            if (dst) st<u8>(c, dst + k, 0), stored++;
        } else if (conv == 'c') {
            u32 dst = suppress ? 0 : vararg<u32>(c, ap);
            u32 n = width ? width : 1, k = 0;
            for (; k < n && sc.peek() != 0; k++, sc.pos++)
                if (dst) st<u8>(c, dst + k, sc.peek());
            if (k < n) break;
            converted = true;
            if (dst) stored++;
        } else if (conv == '[') {
            // The set: an optional ^, then bytes up to a ] that is not first.
            bool invert = ld<u8>(c, fmt + i) == '^';
            if (invert) i++;
            u32 set = i;
            if (ld<u8>(c, fmt + i) == ']') i++;
            while (ld<u8>(c, fmt + i) != 0 && ld<u8>(c, fmt + i) != ']') i++;
            u32 set_end = i;
            if (ld<u8>(c, fmt + i) == ']') i++;
            auto member = [&](u32 b) {
                for (u32 k = set; k < set_end; k++) {
                    u32 x = ld<u8>(c, fmt + k);
                    if (k + 2 < set_end && ld<u8>(c, fmt + k + 1) == '-') {
                        u32 hi = ld<u8>(c, fmt + k + 2);
                        if (b >= x && b <= hi) return true;
                        k += 2;
                        continue;
                    }
                    if (x == b) return true;
                }
                return false;
            };
            u32 dst = suppress ? 0 : vararg<u32>(c, ap);
            u32 k = 0;
            while (k < w && sc.peek() != 0 && member(sc.peek()) != invert) {
                if (dst) st<u8>(c, dst + k, sc.peek());
                k++, sc.pos++;
            }
            if (k == 0) break;
            converted = true;
            if (dst) st<u8>(c, dst + k, 0), stored++;
        } else {
            break;
        }
    }
    ret(c, stored);
}

// ---- Files ------------------------------------------------------------------------
//
// The game's streams serve files of the disc image, read-only, through the
// runtime's disc ("cdrom0:\DIR\NAME.EXT;1"; "cdrom:" too). Any other device,
// and any mode that writes, is refused with the C library's failure result
// and a log line. A stream is one of LIBC_FILES records in the library's
// guest page, and the FILE pointer the game holds is its guest address:
//   +0 flags (1 open, 2 end of file reached), +4 first sector, +8 size,
//   +12 position.
// A pointer that is no open stream is refused like a failed call.

namespace {

constexpr u32 LIBC_FILES = 8;
constexpr u32 LIBC_FILE_REC = LIBC_STATE + 0x10;
constexpr u32 FILE_OPEN = 1, FILE_EOF = 2;
struct LibcFile {
    static constexpr Field<u32> flags{0x0};
    static constexpr Field<u32> lsn{0x4};
    static constexpr Field<u32> size{0x8};
    static constexpr Field<u32> pos{0xC};
};

bool is_stream(EeCtx* c, u32 f) {
    if (f < LIBC_FILE_REC || f >= LIBC_FILE_REC + 16 * LIBC_FILES || (f - LIBC_FILE_REC) % 16) return false;
    return LibcFile::flags.get(c, f) & FILE_OPEN;
}

// The disc path of a guest file name, or "" when it names another device.
std::string disc_path(const std::string& name) {
    for (const char* dev : {"cdrom0:", "cdrom:"}) {
        size_t n = std::strlen(dev);
        if (name.size() > n && name.compare(0, n, dev) == 0) return name.substr(n);
    }
    return "";
}

// The streams' buffer: the last disc sector read, so that small reads
// (fgets takes a byte at a time) do not read the disc for every byte. It
// holds disc contents only, which never change while the image is open;
// the image it came from is part of the key.
struct SectorBuffer {
    int image = -1;
    u32 lsn = 0;
    u8 data[2048];
};
SectorBuffer stream_buf;

const u8* stream_sector(u32 lsn) {
    int image = cdvd_image_number();
    if (stream_buf.image == image && stream_buf.lsn == lsn) return stream_buf.data;
    stream_buf.image = -1;
    if (cdvd_read(lsn, 1, stream_buf.data) != 0) return nullptr;
    stream_buf.image = image;
    stream_buf.lsn = lsn;
    return stream_buf.data;
}

// Up to `n` bytes of the stream from its position to guest `dst`; the count.
u32 stream_read(EeCtx* c, u32 f, u32 dst, u32 n) {
    u32 size = LibcFile::size.get(c, f), pos = LibcFile::pos.get(c, f), lsn = LibcFile::lsn.get(c, f);
    u32 left = pos < size ? size - pos : 0;
    if (n > left) {
        n = left;
        LibcFile::flags.set(c, f, LibcFile::flags.get(c, f) | FILE_EOF);
    }
    u32 done = 0;
    while (done < n) {
        u32 at = pos + done, in = at % 2048, k = std::min<u32>(2048 - in, n - done);
        const u8* sector = stream_sector(lsn + at / 2048);
        if (!sector) {
            rt_log("libc", "read of the disc failed at sector %u", lsn + at / 2048);
            LibcFile::flags.set(c, f, LibcFile::flags.get(c, f) | FILE_EOF);
            break;
        }
        if (!rt_copy_to_guest(dst + done, sector + in, k))
            for (u32 i = 0; i < k; i++) st<u8>(c, dst + done + i, sector[in + i]);
        done += k;
    }
    LibcFile::pos.set(c, f, pos + done);
    return done;
}

}  // namespace

// fopen(name, mode) -> a stream, 0 when refused.
GAME_FUNC(fopen, 0x26E180, SIZE_UNKNOWN) {
    enter(c, 0x26E180);
    u32 path = arg(c, 0), mode = arg(c, 1);
    std::string name = guest_text(path), how = guest_text(mode, 8);
    std::string disc = disc_path(name);
    if (disc.empty() || how.empty() || how[0] != 'r' || how.find('+') != std::string::npos) {
        rt_log("libc", "fopen(\"%s\", \"%s\"): only files of the disc can be opened, for reading", name.c_str(),
               how.c_str());
        return ret(c, 0u);
    }
    u32 lsn = 0, size = 0;
    if (!cdvd_find(disc.c_str(), &lsn, &size)) {
        rt_log("libc", "fopen(\"%s\"): no such file on the disc", name.c_str());
        return ret(c, 0u);
    }
    for (u32 i = 0; i < LIBC_FILES; i++) {
        u32 f = LIBC_FILE_REC + 16 * i;
        if (LibcFile::flags.get(c, f) & FILE_OPEN) continue;
        LibcFile::flags.set(c, f, FILE_OPEN);
        LibcFile::lsn.set(c, f, lsn);
        LibcFile::size.set(c, f, size);
        LibcFile::pos.set(c, f, 0);
        return ret(c, f);
    }
    rt_log("libc", "fopen(\"%s\"): all %u streams are open", name.c_str(), LIBC_FILES);
    ret(c, 0u);
}
// fclose(stream) -> 0, -1 for a pointer that is no open stream.
GAME_FUNC(fclose, 0x26DB60, SIZE_UNKNOWN) {
    enter(c, 0x26DB60);
    u32 f = arg(c, 0);
    if (!is_stream(c, f)) return ret(c, -1);
    LibcFile::flags.set(c, f, 0);
    ret(c, 0);
}
// fread(buffer, size, count, stream) -> whole items read.
GAME_FUNC(fread, 0x26E278, SIZE_UNKNOWN) {
    enter(c, 0x26E278);
    u32 dst = arg(c, 0), size = arg(c, 1), count = arg(c, 2), f = arg(c, 3);
    if (!is_stream(c, f) || size == 0 || count == 0) return ret(c, 0u);
    u64 want = (u64)size * count;
    u32 got = stream_read(c, f, dst, want > 0xFFFFFFFFu ? 0xFFFFFFFFu : (u32)want);
    ret(c, got / size);
}
// The streams are read-only: writes fail.
GAME_FUNC(fwrite, 0x26ED08, SIZE_UNKNOWN) {
    enter(c, 0x26ED08);
    ret(c, 0u);
}
// fgets(buffer, n, stream): a line of at most n - 1 bytes with its newline;
// 0 when nothing was read.
GAME_FUNC(fgets, 0x26DD38, SIZE_UNKNOWN) {
    enter(c, 0x26DD38);
    u32 dst = arg(c, 0), f = arg(c, 2);
    s32 n = arg<s32>(c, 1);
    if (!is_stream(c, f) || n <= 0) return ret(c, 0u);
    s32 k = 0;
    while (k < n - 1) {
        if (stream_read(c, f, dst + (u32)k, 1) == 0) break;
        if (ld<u8>(c, dst + (u32)k++) == '\n') break;
    }
    if (k == 0) return ret(c, 0u);
    st<u8>(c, dst + (u32)k, 0);
    ret(c, dst);
}
GAME_FUNC(fputs, 0x26E1F8, SIZE_UNKNOWN) {
    enter(c, 0x26E1F8);
    ret(c, -1);
}
// feof(stream) -> 1 once a read has reached the end (and for no stream).
GAME_FUNC(feof, 0x26DC18, SIZE_UNKNOWN) {
    enter(c, 0x26DC18);
    u32 f = arg(c, 0);
    ret(c, !is_stream(c, f) || (LibcFile::flags.get(c, f) & FILE_EOF) ? 1 : 0);
}
// fseek(stream, offset, whence 0 set / 1 current / 2 end) -> 0, or -1 for
// a position before the start or a bad whence. Clears the end flag.
GAME_FUNC(fseek, 0x26E390, SIZE_UNKNOWN) {
    enter(c, 0x26E390);
    u32 f = arg(c, 0);
    s32 off = arg<s32>(c, 1), whence = arg<s32>(c, 2);
    if (!is_stream(c, f) || whence < 0 || whence > 2) return ret(c, -1);
    s64 from = whence == 0 ? 0 : whence == 1 ? (s64)LibcFile::pos.get(c, f) : (s64)LibcFile::size.get(c, f);
    s64 to = from + off;
    if (to < 0 || to > 0xFFFFFFFFll) return ret(c, -1);
    LibcFile::pos.set(c, f, (u32)to);
    LibcFile::flags.set(c, f, FILE_OPEN);
    ret(c, 0);
}
// fflush: nothing is buffered for writing; 0 for every stream and for 0.
GAME_FUNC(fflush, 0x26DC28, SIZE_UNKNOWN) {
    enter(c, 0x26DC28);
    u32 f = arg(c, 0);
    ret(c, f == 0 || is_stream(c, f) ? 0 : -1);
}
// ftell(stream) -> the position, -1 for no stream.
GAME_FUNC(ftell, 0x26E7A0, SIZE_UNKNOWN) {
    enter(c, 0x26E7A0);
    u32 f = arg(c, 0);
    if (!is_stream(c, f)) return ret(c, -1);
    ret(c, LibcFile::pos.get(c, f));
}

// printf(format, ...): the formatted text to the console output, as the
// console's library sends it to the tty; the number of characters written.
void printf(EeCtx* c) {
    u32 fmt = arg(c, 0);
    VarArgs va(c);
    std::string t = libc_format(c, fmt, va.list(1));
    // The text reaches the runtime's tty output from a guest buffer, as the
    // library's write hands it on, 256 bytes at a time.
    GuestFrame buf(c, 256);
    for (size_t at = 0; at < t.size(); at += 256) {
        u32 n = (u32)std::min<size_t>(256, t.size() - at);
        rt_copy_to_guest(buf.addr(), t.data() + at, n);
        call(c, 0, hle_tty_write, buf.addr(), n);
    }
    ret(c, (s32)t.size());
}

}  // namespace libc
