// pe_check against DLLs that break its rules: small ones the cross compiler builds from
// tests/pe (see tools/pe_check.cmake), and damaged copies of the release DLL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pe_check_lib.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A missing or unreadable file gives an empty vector, which callers report as a build that has not
// been made.
Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads `size` bytes (at most 4) at `offset` as a little-endian value, taking the highest byte
// first: the bytes 0x4C, 0x01 with size 2 give 0x014C. at() throws on a read past the end.
std::uint32_t get(const Bytes& bytes, std::size_t offset, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(offset + i);
  return value;
}

// Writes the low `size` bytes of `value` little-endian, so put(b, o, 2, 0x014C) stores 0x4C at o
// and 0x01 at o + 1.
void put(Bytes& bytes, std::size_t offset, int size, std::uint32_t value) {
  for (int i = 0; i < size; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> 8 * i);
}

// Offsets into the release DLL's headers, for damaging them.
struct Layout {
  // File offset of the PE signature, taken from the DOS header's field at 0x3C.
  std::size_t pe;
  // The optional header follows the 4-byte signature and the 20-byte file header.
  std::size_t optional;
  // The section table follows the optional header, whose size is the file header's 16-bit field at
  // pe + 20.
  std::size_t sections;
  // The export and import directory RVAs are the first two data directory entries of a PE32+
  // optional header, at 112 and 120.
  std::uint32_t exportRva;
  std::uint32_t importRva;

  explicit Layout(const Bytes& dll)
      : pe(get(dll, 0x3C, 4)),
        optional(pe + 24),
        sections(optional + get(dll, pe + 20, 2)),
        exportRva(get(dll, optional + 112, 4)),
        importRva(get(dll, optional + 120, 4)) {}

  // The section holding `rva`: its file offset for `rva` and the RVA where its data ends.
  std::pair<std::size_t, std::uint32_t> locate(const Bytes& dll, std::uint32_t rva) const {
    // Each section header is 40 bytes long, and the file header's 16-bit field at pe + 6 gives
    // their count.
    for (std::size_t s = sections; s < sections + 40 * get(dll, pe + 6, 2); s += 40) {
      const std::uint32_t start = get(dll, s + 12, 4);
      // A section's data ends at the smaller of its virtual size (offset 8) and its raw size
      // (offset 16), so an RVA in a tail that has no bytes in the file is not located.
      const std::uint32_t end = start + std::min(get(dll, s + 8, 4), get(dll, s + 16, 4));
      // The file offset is the section's raw data pointer (offset 20) plus the RVA's distance from
      // its virtual address (offset 12): start 0x2000, raw 0x1200 and RVA 0x2010 give 0x1210.
      if (rva >= start && rva < end) return {get(dll, s + 20, 4) + (rva - start), end};
    }
    // ADD_FAILURE does not stop the test, so the caller goes on with {0, 0}.
    ADD_FAILURE() << "no section holds RVA " << rva;
    return {0, 0};
  }
  std::size_t offset(const Bytes& dll, std::uint32_t rva) const { return locate(dll, rva).first; }
  std::uint32_t sectionEnd(const Bytes& dll, std::uint32_t rva) const {
    return locate(dll, rva).second;
  }
};

// Kept void so that ASSERT can return from it; callers wrap it in ASSERT_NO_FATAL_FAILURE to end
// their own test.
void readReleaseDll(Bytes& dll) {
  dll = readFile(RENT_RELEASE_DLL);
  ASSERT_FALSE(dll.empty()) << RENT_RELEASE_DLL << " is missing: build the Windows release first";
}

std::string lines(const std::vector<PeProblem>& problems) {
  std::string text;
  for (const PeProblem& problem : problems) text += "\n  " + problem.text;
  return text;
}

// Every fixture must parse. shipping.dll must yield no problem, and each other fixture exactly
// one, with its rule and its exact text.
TEST(PeCheck, EachFaultyFixtureBreaksOnlyItsRule) {
  struct Case {
    const char* file;
    std::optional<PeRule> broken;  // none: the fixture links like the release DLL
    const char* text;
  };
  // The DllCharacteristics values are PE flags, 0x0020 HIGH_ENTROPY_VA, 0x0040 DYNAMIC_BASE and
  // 0x0100 NX_COMPAT, and each text names the ones its fixture lacks; in the decorated names, K is
  // the unsigned long wait and H the int one.
  const Case cases[] = {
      {"shipping.dll", std::nullopt, ""},
      {"not_a_dll.exe", PeRule::kDll64, "not a PE32+ x86-64 DLL: not a DLL"},
      {"dynamic_runtime.dll", PeRule::kImportedDlls,
       "imports from DLLs a player may not have: libgcc_s_seh-1.dll, libstdc++-6.dll"},
      {"wrong_wait_name.dll", PeRule::kHostImports,
       "wrong imports from ScriptHookRDR2.dll: missing ?scriptWait@@YAXK@Z; "
       "unexpected ?scriptWait@@YAXH@Z"},
      {"wait_by_ordinal.dll", PeRule::kHostImports,
       "wrong imports from ScriptHookRDR2.dll: by ordinal #6; missing ?scriptWait@@YAXK@Z"},
      {"no_push.dll", PeRule::kHostImports,
       "wrong imports from ScriptHookRDR2.dll: missing ?nativePush64@@YAX_K@Z"},
      {"exports.dll", PeRule::kNoExports, "exports 1 function(s) and 1 name(s): fixtureVersion"},
      {"no_dynamic_base.dll", PeRule::kHardening,
       "DllCharacteristics 0x0100 lacks DYNAMIC_BASE, HIGH_ENTROPY_VA"},
      {"no_high_entropy_va.dll", PeRule::kHardening,
       "DllCharacteristics 0x0140 lacks HIGH_ENTROPY_VA"},
      {"no_nx_compat.dll", PeRule::kHardening, "DllCharacteristics 0x0060 lacks NX_COMPAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = std::string(RENT_PE_FIXTURE_DIR) + "/" + c.file;
    const Bytes bytes = readFile(path);
    ASSERT_FALSE(bytes.empty()) << path << " is missing: build the windows-release tree first";
    const PeParse parse = parsePe(bytes);
    // The rule check needs an image, so a parse failure ends the test and shows parsePe's error.
    ASSERT_TRUE(parse.image) << parse.error;
    const std::vector<PeProblem> problems = checkReleaseDll(*parse.image);
    if (!c.broken) {
      EXPECT_TRUE(problems.empty()) << lines(problems);
      continue;
    }
    // ASSERT_EQ ends the test at the first wrong count, so problems[0] is read only when it
    // exists.
    ASSERT_EQ(problems.size(), 1u) << lines(problems);
    EXPECT_EQ(problems[0].rule, *c.broken);
    EXPECT_EQ(problems[0].text, c.text);
  }
}

TEST(PeCheck, ReleaseDllCutShortAnywhereIsNotValid) {
  Bytes dll;
  ASSERT_NO_FATAL_FAILURE(readReleaseDll(dll));
  // Every cut inside the headers, then a spread over the sections; each copy is exactly as long
  // as the cut, so a read past it is a sanitizer error.
  for (std::size_t length = 0; length < dll.size(); length += length < 4096 ? 1 : 97) {
    const Bytes cut(dll.begin(), dll.begin() + length);
    const PeParse parse = parsePe(cut);
    // ASSERT stops at the first length whose cut still parses and names that length.
    ASSERT_FALSE(parse.image) << "cut at " << length;
    ASSERT_FALSE(parse.error.empty());
  }
}

TEST(PeCheck, ReleaseDllWithDamagedHeadersIsNotValid) {
  Bytes dll;
  ASSERT_NO_FATAL_FAILURE(readReleaseDll(dll));
  // Offsets come from the intact DLL. Since each damage lands on a fresh copy, they still hold
  // wherever a lambda reads them again from its copy.
  const Layout at(dll);
  struct Case {
    const char* damage;
    std::function<void(Bytes&)> apply;
    const char* error;  // what parsePe says, which shows the check that caught it
  };
  // Each expected error names the first check parsePe trips. The damage to the PE signature writes
  // one more than its value, so the signature no longer matches.
  const Case cases[] = {
      {"no MZ", [&](Bytes& b) { put(b, 0, 2, 0); }, "no MZ signature"},
      {"PE header offset past the end", [&](Bytes& b) { put(b, 0x3C, 4, 0xFFFFFFF0); },
       "PE signature is cut short"},
      {"no PE signature", [&](Bytes& b) { put(b, at.pe, 4, 0x00004550 + 1); }, "no PE signature"},
      {"unknown optional header", [&](Bytes& b) { put(b, at.optional, 2, 0x107); },
       "unknown optional header"},
      {"optional header too short", [&](Bytes& b) { put(b, at.pe + 20, 2, 64); },
       "optional header is cut short"},
      {"65535 sections", [&](Bytes& b) { put(b, at.pe + 6, 2, 0xFFFF); },
       "section table is cut short"},
      {"section data past the end", [&](Bytes& b) { put(b, at.sections + 20, 4, 0xFFFFFF00); },
       "section data is cut short"},
      {"import directory in no section", [&](Bytes& b) { put(b, at.optional + 120, 4, 1u << 30); },
       "import descriptor lies outside the image's sections"},
      {"export directory across its section's end",
       [&](Bytes& b) { put(b, at.optional + 112, 4, at.sectionEnd(b, at.exportRva) - 8); },
       "export directory lies outside the image's sections"},
      {"imported DLL name in no section",
       [&](Bytes& b) { put(b, at.offset(b, at.importRva) + 12, 4, 0xFFFFFF00); },
       "imported DLL name lies outside the image's sections"},
      {"import lookup table across its section's end",
       [&](Bytes& b) { put(b, at.offset(b, at.importRva), 4, at.sectionEnd(b, at.importRva) - 4); },
       "import lookup entry lies outside the image's sections"},
      {"import lookup entry with reserved bits",
       [&](Bytes& b) {
         // The import descriptor starts with the lookup table's RVA.
         const std::uint32_t lookup = get(b, at.offset(b, at.importRva), 4);
         // The second 4 bytes of the first 64-bit lookup entry are its upper half, which PE32+
         // leaves reserved except for the top ordinal bit, so writing 1 there sets a reserved bit.
         put(b, at.offset(b, lookup) + 4, 4, 1);
       },
       "import lookup entry has reserved bits set"},
      {"imported function name in no section",
       [&](Bytes& b) {
         const std::uint32_t lookup = get(b, at.offset(b, at.importRva), 4);
         // With its top bit clear, the first entry stays a by-name import, but its hint/name RVA
         // now points outside the sections.
         put(b, at.offset(b, lookup), 4, 0x7FFFFF00);
       },
       "imported function name lies outside the image's sections"},
      {"imported DLL name without its NUL",
       [&](Bytes& b) {
         // Offset 12 of the import descriptor holds the RVA of the DLL's name.
         const std::uint32_t name = get(b, at.offset(b, at.importRva) + 12, 4);
         // `end` lies one past the file offset of the section's last data byte, so the fill
         // overwrites the name, its NUL and all that follows it in the section.
         const std::size_t end = at.offset(b, at.sectionEnd(b, name) - 1) + 1;
         std::fill(b.begin() + at.offset(b, name), b.begin() + end, 'A');
       },
       "imported DLL name runs past its section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // Each case starts from an intact copy, so no damage carries over into another case's error.
    Bytes damaged = dll;
    c.apply(damaged);
    const PeParse parse = parsePe(damaged);
    EXPECT_FALSE(parse.image);
    EXPECT_EQ(parse.error, c.error);
  }
}

TEST(PeCheck, ReleaseDllForAnotherMachineBreaksTheFirstRuleOnly) {
  Bytes dll;
  ASSERT_NO_FATAL_FAILURE(readReleaseDll(dll));
  // The machine field is the first 2 bytes of the file header, and 0x014C is the x86 machine. The
  // image still parses, and only the first rule fails.
  put(dll, Layout(dll).pe + 4, 2, 0x014C);
  const PeParse parse = parsePe(dll);
  ASSERT_TRUE(parse.image) << parse.error;
  const std::vector<PeProblem> problems = checkReleaseDll(*parse.image);
  ASSERT_EQ(problems.size(), 1u) << lines(problems);
  EXPECT_EQ(problems[0].text, "not a PE32+ x86-64 DLL: machine 0x014C, not x86-64");
}

// Wine loads a plug-in whose host lacks one of its imports, with a stub in its place: the check
// of a stand-in host against what the plug-in imports is what shows it.
TEST(PeCheck, StandInHostMustExportEveryFunctionThePlugInImports) {
  struct Case {
    const char* plugin;
    const char* host;
    const char* fault;  // empty: the host binds every import
  };
  const std::string fixtures = std::string(RENT_PE_FIXTURE_DIR) + "/";
  const Case cases[] = {
      {RENT_RELEASE_DLL, RENT_STANDIN_HOST, ""},
      {RENT_RELEASE_DLL, "standin_without_push.dll",
       "the host exports no ?nativePush64@@YAX_K@Z, which the plug-in imports: Wine would bind a "
       "stub in its place"},
      {"wrong_wait_name.dll", RENT_STANDIN_HOST,
       "the host exports no ?scriptWait@@YAXH@Z, which the plug-in imports: Wine would bind a stub "
       "in its place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plugin) + " with " + c.host);
    // A name that starts with '/' is used as it stands; any other name is looked up in the fixture
    // directory.
    const auto path = [&](const char* file) { return file[0] == '/' ? file : fixtures + file; };
    const Bytes plugin = readFile(path(c.plugin));
    const Bytes host = readFile(path(c.host));
    ASSERT_FALSE(plugin.empty() || host.empty()) << "build the windows-release tree first";
    const PeParse pluginParse = parsePe(plugin);
    const PeParse hostParse = parsePe(host);
    ASSERT_TRUE(pluginParse.image && hostParse.image);
    // An empty result means the host's exports cover each of the plug-in's imports.
    EXPECT_EQ(checkHostBinding(*pluginParse.image, *hostParse.image), c.fault);
  }
}

// The host's DLL and those every supported Windows has; not the Universal C Runtime, which
// Windows 7 and 8.1 lack unless an update or a redistributable brought it.
TEST(PeCheck, AllowsOnlyTheHostAndTheDllsEveryWindowsHas) {
  // Case does not matter for the allowed names. The UCRT, its api-ms-win forwarders, the debug and
  // C++ runtimes, the MinGW runtimes and user32 are all refused.
  const std::pair<const char*, bool> cases[] = {
      {"ScriptHookRDR2.dll", true},
      {"KERNEL32.dll", true},
      {"kernel32.DLL", true},
      {"msvcrt.dll", true},
      {"MSVCRT.DLL", true},
      {"ucrtbase.dll", false},
      {"api-ms-win-crt-runtime-l1-1-0.dll", false},
      {"API-MS-WIN-CRT-HEAP-L1-1-0.DLL", false},
      {"api-ms-win-core-synch-l1-2-0.dll", false},
      {"api-ms-win-crt-runtime-l1-1-0", false},
      {"ucrtbased.dll", false},
      {"msvcp140.dll", false},
      {"libstdc++-6.dll", false},
      {"libgcc_s_seh-1.dll", false},
      {"libwinpthread-1.dll", false},
      {"user32.dll", false},
  };
  for (const auto& [name, allowed] : cases) EXPECT_EQ(isAllowedImportDll(name), allowed) << name;
}

}  // namespace
