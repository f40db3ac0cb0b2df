// Settings files: small files in the settings folder, one value each (the
// controls and the cheats that are on take one line per entry).
#pragma once
#include <cstddef>

// The path of a settings file: the settings folder, "/", the name.
void display_config_path(char* buf, size_t size, const char* name);
// The first line of a settings file (at most size - 1 characters, its line
// end kept); false when the file is missing or empty.
bool settings_read_line(const char* name, char* buf, size_t size);
// The number at the start of a settings file's first line; false, and
// `out` unchanged, when the file is missing or its first line holds none.
bool settings_read_int(const char* name, int* out);
// Replaces a settings file with `text`, written to a temporary file beside
// it and renamed into place, so that a failed write never leaves a cut
// file; false when it could not be written (the old file then stays).
bool settings_write(const char* name, const char* text);
// The same with a number, as "%d\n".
bool settings_write_int(const char* name, int value);
