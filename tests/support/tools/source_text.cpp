/*
 * Reads the C++ sources of a folder tree into memory, and blanks comments and the insides of
 * literals with spaces, keeping the length so that an offset in the blanked copy is the same place
 * in the original.
 */
#include "support/tools/source_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "support/tools/tools.h"

std::string blank_comments(const std::string& t) {
    std::string s = t;
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n') s[i++] = ' ';
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t e = s.find("*/", i + 2);
            e = e == std::string::npos ? s.size() : e + 2;
            for (; i < e; i++)
                if (s[i] != '\n') s[i] = ' ';
        } else if (s[i] == '"' || (s[i] == '\'' && !(i > 0 && std::isalnum((unsigned char)t[i - 1])))) {
            // An apostrophe right after a letter or digit, as in 1'000, does not get here: it
            // opens no literal.
            const char q = s[i];
            for (i++; i < s.size() && s[i] != q && s[i] != '\n'; i++) {
                // An escape is blanked as two characters, so the quote in \" does not end the
                // literal.
                if (s[i] == '\\' && i + 1 < s.size()) s[i++] = ' ';
                s[i] = ' ';
            }
            i++;
        } else {
            i++;
        }
    }
    return s;
}

std::vector<SourceFile> read_sources(const std::string& root, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const fs::path& p = e.path();
        if (e.is_regular_file() && (p.extension() == ".h" || p.extension() == ".cpp")) files.push_back(p);
    }
    // Directory iteration has no set order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    std::vector<SourceFile> out;
    for (const fs::path& p : files) out.push_back({prefix + fs::relative(p, root).generic_string(), read_file(p.string())});
    return out;
}
