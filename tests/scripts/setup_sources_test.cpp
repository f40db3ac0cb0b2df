// The set-up script's archive lookup: the URI and keyring of its deb-src
// entry come from the machine's own apt sources, in either format, and a
// machine without a usable entry stops the script with a message. Its
// unpacking of a source package checks the files against the .dsc first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tools/tools.h"

namespace {

const std::string SCRIPT = std::string(QORVEL_TEST_DATA_DIR) + "/../../scripts/setup.sh";

// The deb-src entry the script would write for an apt folder holding `files`.
int sources_for(const std::vector<std::pair<std::string, std::string>>& files, std::string* out) {
    TempDir apt;
    std::filesystem::create_directories(apt / "sources.list.d");
    for (const auto& [name, text] : files) write_file(apt / name, text);
    return run_tool({"env", "APT_DIR=" + apt.path, "bash", "-c", "source \"$0\" && sources_text", SCRIPT}, out);
}

std::string entry(const std::string& uri, const std::string& key_lines) {
    std::string s = "Types: deb-src\nURIs: " + uri + "\nSuites: trixie sid\nComponents: main\n";
    if (!key_lines.empty()) s += "Signed-By: " + key_lines + "\n";
    return s;
}

TEST(SetupSources, TakeTheMachinesOwnArchive) {
    const std::string deb822 =
        "Types: deb\n# a comment line\nURIs: http://security.invalid/debian-security\n"
        "Suites: bookworm-security\nComponents: main\nSigned-By: /keys/security.gpg\n\n"
        "Types: deb\nURIs: http://off.invalid/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n\n"
        "Types: deb-src\nURIs: http://src.invalid/debian\nSuites: bookworm\nComponents: main\n\n"
        "Types: deb\nURIs: http://mirror.invalid/debian http://second.invalid/debian\n"
        "Suites: bookworm bookworm-updates\nComponents: main contrib\nSigned-By: /keys/archive.gpg\n";
    const std::string inline_key =
        "Types: deb\nURIs: file:/srv/mirror\nSuites: bookworm\nComponents: main\n"
        "Signed-By:\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n abc\n -----END PGP PUBLIC KEY BLOCK-----\n";
    const std::string list =
        "# deb http://commented.invalid/debian bookworm main\n"
        "deb-src http://src.invalid/debian bookworm main\n"
        "deb http://security.invalid/debian-security bookworm-security main\n"
        "deb [arch=amd64 signed-by=/keys/list.gpg] http://list.invalid/debian bookworm main non-free\n";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string want;
    } cases[] = {
        {"deb822", {{"sources.list.d/debian.sources", deb822}}, entry("http://mirror.invalid/debian", "/keys/archive.gpg")},
        {"inline key", {{"sources.list.d/local.sources", inline_key}},
         entry("file:/srv/mirror", "\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n abc\n -----END PGP PUBLIC KEY BLOCK-----")},
        {"sources.list", {{"sources.list", list}}, entry("http://list.invalid/debian", "/keys/list.gpg")},
        {"a .list file, no keyring", {{"sources.list.d/a.list", "deb http://plain.invalid/debian bookworm main\n"}},
         entry("http://plain.invalid/debian", "")},
        // The script's own deb-src file is never taken for the machine's archive.
        {"own file skipped",
         {{"sources.list.d/qorvel-src.sources", "Types: deb\nURIs: http://own.invalid/x\nSuites: sid\nComponents: main\n"},
          {"sources.list", list}},
         entry("http://list.invalid/debian", "/keys/list.gpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        ASSERT_EQ(sources_for(c.files, &out), 0) << out;
        size_t body = out.find("Types: deb-src");
        ASSERT_NE(body, std::string::npos) << out;
        EXPECT_EQ(out.substr(body), c.want);
    }
}

TEST(SetupSources, NoUsableEntryStopsWithAMessage) {
    std::string out;
    EXPECT_NE(sources_for({{"sources.list", "deb http://security.invalid/x bookworm-security main\n"}}, &out), 0);
    EXPECT_NE(out.find("no Debian archive found in apt's sources"), std::string::npos) << out;
    EXPECT_NE(sources_for({}, &out), 0);
    EXPECT_NE(out.find("no Debian archive found"), std::string::npos) << out;
}

// A native source package built here: its .dsc and tarball in `dir`.
bool make_source_package(const TempDir& dir, std::string* dsc, std::string* log) {
    std::string tree = dir / "hello-1.0";
    std::filesystem::create_directories(tree + "/debian/source");
    write_file(tree + "/debian/source/format", "3.0 (native)\n");
    write_file(tree + "/debian/control",
               "Source: hello\nMaintainer: A <a@b.invalid>\n\nPackage: hello\nArchitecture: all\nDescription: x\n x\n");
    write_file(tree + "/debian/changelog",
               "hello (1.0) unstable; urgency=low\n\n  * x\n\n -- A <a@b.invalid>  Mon, 01 Jan 2024 00:00:00 +0000\n");
    write_file(tree + "/hello.txt", "hi\n");
    *dsc = dir / "hello_1.0.dsc";
    return run_tool({"bash", "-c", "cd \"$0\" && dpkg-source -q -b hello-1.0", dir.path}, log) == 0;
}

int unpack(const std::string& dsc, const std::string& dest, const std::string& keyrings, std::string* out) {
    return run_tool({"env", "DSC_KEYRINGS=" + keyrings, "bash", "-c", "source \"$0\" && unpack_source \"$1\" \"$2\"",
                     SCRIPT, dsc, dest},
                    out);
}

TEST(SetupUnpack, ChecksTheFilesAgainstTheDscAndSaysWhenNoKeyringChecksTheSignature) {
    if (!have_tool("dpkg-source")) GTEST_SKIP() << "dpkg-dev is not installed";
    TempDir dir;
    std::string dsc, out;
    ASSERT_TRUE(make_source_package(dir, &dsc, &out)) << out;
    std::string tar = dir / "hello_1.0.tar.xz";

    // Whole files: unpacked; without a keyring the script says the
    // signature goes unchecked, with one it does not.
    ASSERT_EQ(unpack(dsc, dir / "a", "", &out), 0) << out;
    EXPECT_EQ(read_file(dir / "a/hello.txt"), "hi\n");
    EXPECT_NE(out.find("NOTE: no Debian keyring"), std::string::npos) << out;
    write_file(dir / "keyring.gpg", "");
    ASSERT_EQ(unpack(dsc, dir / "b", dir / "keyring.gpg", &out), 0) << out;
    EXPECT_EQ(read_file(dir / "b/hello.txt"), "hi\n");
    EXPECT_EQ(out.find("NOTE: no Debian keyring"), std::string::npos) << out;

    // A damaged tarball in the cache stops the script, naming it, with or
    // without a keyring, and nothing is unpacked.
    std::string good = read_file(tar);
    std::string bad = good;
    bad[bad.size() / 2] ^= 0x55;
    write_file(tar, bad);
    for (const std::string keys : {std::string(), dir / "keyring.gpg"}) {
        EXPECT_NE(unpack(dsc, dir / "c", keys, &out), 0) << out;
        EXPECT_NE(out.find("checksum mismatch: " + tar), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(dir / "c/hello.txt"));
    }
    std::filesystem::remove(tar);
    EXPECT_NE(unpack(dsc, dir / "c", "", &out), 0);
    EXPECT_NE(out.find(tar + " is missing"), std::string::npos) << out;
}

// The Windows libraries' source versions: the pin, else a newer Debian
// revision of the same upstream release, never another release.
TEST(SetupSources, WindowsPinsKeepTheirUpstreamRelease) {
    TempDir bin;
    struct Case {
        const char* what;
        const char* versions;
        int code;
        const char* want;
    } cases[] = {
        {"pin present", "1.6.39-2+deb12u5 1.6.39-2+deb12u6 1.6.48-1", 0, "1.6.39-2+deb12u5\n"},
        {"newer revision", "1.6.39-2+deb12u7 1.6.39-2+deb12u6 1.6.48-1 1.6.59-1", 0, "1.6.39-2+deb12u7\n"},
        {"other releases only", "1.6.48-1 1.6.59-1", 1, "no version of source package libpng1.6 like"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fake = "#!/bin/sh\nfor v in " + std::string(c.versions) + "; do echo \"Version: $v\"; done\n";
        write_file(bin / "apt-cache", fake);
        std::filesystem::permissions(bin / "apt-cache", std::filesystem::perms::owner_all);
        std::string out;
        // No cached source: the empty folder stands for the cache.
        int code = run_tool({"env", "PATH=" + bin.path + ":/usr/bin:/bin", "EMPTY_CACHE=" + bin.path, "bash", "-c",
                             "source \"$0\" >/dev/null && CACHE=$EMPTY_CACHE && win_pick libpng1.6 1.6.39-2+deb12u5 2>&1",
                             SCRIPT},
                            &out);
        EXPECT_EQ(code, c.code) << out;
        EXPECT_NE(out.find(c.want), std::string::npos) << out;
    }
}

}  // namespace
