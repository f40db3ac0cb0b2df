// Settings files in the settings folder.
#include "runtime/host/settings.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "runtime/ee/platform.h"

void display_config_path(char* buf, size_t size, const char* name) {
    char dir[1024];
    platform_data_dir(dir, sizeof dir);
    std::snprintf(buf, size, "%s/%s", dir, name);
}

bool settings_read_line(const char* name, char* buf, size_t size) {
    // Even a 1023-character folder leaves room here for the slash and a 75-character name.
    char path[1100];
    display_config_path(path, sizeof path, name);
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    // A blank first line still counts as read, since its line end is kept.
    bool got = std::fgets(buf, (int)size, f) != nullptr && buf[0] != '\0';
    std::fclose(f);
    return got;
}

bool settings_read_int(const char* name, int* out) {
    char line[64];
    int v;
    // Parsing into a local keeps the caller's preset default on failure; text after the number is
    // ignored, so "3x" gives 3.
    if (!settings_read_line(name, line, sizeof line) || std::sscanf(line, "%d", &v) != 1) return false;
    *out = v;
    return true;
}

bool settings_write(const char* name, const char* text) {
    char path[1100], tmp[1120];
    display_config_path(path, sizeof path, name);
    std::snprintf(tmp, sizeof tmp, "%s.tmp", path);
    FILE* f = std::fopen(tmp, "wb");
    if (!f) return false;
    size_t len = std::strlen(text);
    bool ok = std::fwrite(text, 1, len, f) == len && std::fflush(f) == 0 && !std::ferror(f);
    // fclose comes first in the expression so that the file is closed even when the write has
    // already failed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || platform_replace_file(tmp, path) != 0) {
        unlink(tmp);
        return false;
    }
    return true;
}

bool settings_write_int(const char* name, int value) {
    // The longest value, "-2147483648\n", takes 13 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d\n", value);
    return settings_write(name, text);
}
