// libFuzzer target over the movie player's reader and decoding: the input is
// a movie archive entry on a disc image, played unpaced. Damaged clips must
// end the movie without a crash or a hang; every read stays inside the entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "runtime/ee/cpu.h"
#include "runtime/iop/cdvd.h"
#include "runtime/iop/movie.h"

namespace {
constexpr uint32_t FIRST = 32;     // the entry's first sector
constexpr size_t LIMIT = 1 << 20;  // larger inputs are cut
int image = -1;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt_verbose = 0;
    char path[] = "/tmp/qorvel-movie-fuzz-XXXXXX";
    image = mkstemp(path);
    if (image < 0) abort();
    // A volume descriptor at sector 16 is all the drive needs to open it.
    unsigned char pvd[2048] = {1, 'C', 'D', '0', '0', '1', 1};
    if (pwrite(image, pvd, sizeof pvd, 16 * 2048) != (ssize_t)sizeof pvd) abort();
    if (cdvd_open(path) != 0) abort();
    unlink(path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > LIMIT) size = LIMIT;
    // The entry, then a sector of other data the reader must never return.
    std::string sectors((const char*)data, size);
    sectors.resize((size + 2047) / 2048 * 2048 + 2048, '\xA5');
    if (ftruncate(image, (off_t)FIRST * 2048) != 0) abort();
    if (pwrite(image, sectors.data(), sectors.size(), (off_t)FIRST * 2048) != (ssize_t)sectors.size()) abort();
    MovieReader* r = new MovieReader;
    movie_reader_init(r, FIRST, (uint32_t)size);
    std::string all;
    unsigned char buf[5000];
    for (int n; (n = movie_io_read(r, buf, sizeof buf)) > 0;) all.append((const char*)buf, (size_t)n);
    if (all.size() != size || std::memcmp(all.data(), data, size) != 0) abort();
    delete r;
    movie_play(FIRST, (uint32_t)size, 0);
    return 0;
}
