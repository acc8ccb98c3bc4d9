/*
 * Reads a PE image's headers, section table, export directory and import descriptors from a byte
 * span into a PeImage, then checks that image against the release rules. Reads at file offsets go
 * through slice and le, reads at RVAs go through at, which maps them through the section table,
 * and each throws Malformed as soon as a range leaves the file or its sections; parsePe turns that
 * into PeParse's error text. checkReleaseDll runs five independent checks, each giving an empty
 * text or one line, and keeps the non-empty ones in rule order. checkHostBinding compares the
 * plug-in's imports from the host with another image's export names.
 */
#include "pe_check_lib.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "host/host_names.h"  // made by the build from src/host/host_names.txt
#include "windows_dlls.h"     // made by the build from release/windows_dlls.txt

using Bytes = std::span<const std::uint8_t>;

namespace {

// Thrown at the first offset or RVA that leads outside the file; parsePe reports it.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Section {
  std::uint32_t rva;
  // The smaller of the section's virtual and raw sizes, or the raw size when the virtual size is
  // zero; readImage has already checked that this range lies in the file.
  std::uint32_t size;  // the part that is both loaded and present in the file
  std::uint32_t fileOffset;
};

struct File {
  Bytes bytes;
  std::vector<Section> sections;
};

}  // namespace

// `size` bytes of `bytes` at `offset`, or Malformed naming `what`.
static Bytes slice(Bytes bytes, std::uint64_t offset, std::uint64_t size, const char* what) {
  // The offset is checked first so the subtraction cannot wrap, and comparing `size` with the
  // bytes left avoids an offset + size sum that could overflow.
  if (offset > bytes.size() || size > bytes.size() - offset) {
    throw Malformed(std::string(what) + " is cut short");
  }
  return bytes.subspan(offset, size);
}

// Little-endian: the loop starts at the last byte, so bytes 4D 5A give 0x5A4D; callers pass sizes
// of 2 or 4.
static std::uint32_t le(Bytes bytes, std::uint64_t offset, int size, const char* what) {
  Bytes field = slice(bytes, offset, size, what);
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | field[i];
  return static_cast<std::uint32_t>(value);
}

// The file's bytes from `rva` to the end of its section, at least `size` of them.
static Bytes at(const File& file, std::uint64_t rva, std::uint64_t size, const char* what) {
  for (const Section& s : file.sections) {
    // The RVA must fall inside the section and `size` bytes must fit before the section ends; the
    // first section that holds them wins.
    if (rva >= s.rva && rva - s.rva < s.size && size <= s.size - (rva - s.rva)) {
      // Returns everything from the RVA to the section's end, so stringAt can scan for its NUL;
      // the subspan stays in the file because each section's range was sliced when it was read.
      return file.bytes.subspan(s.fileOffset + (rva - s.rva), s.size - (rva - s.rva));
    }
  }
  throw Malformed(std::string(what) + " lies outside the image's sections");
}

static std::uint32_t u32At(const File& file, std::uint64_t rva, const char* what) {
  return le(at(file, rva, 4, what), 0, 4, what);
}

static std::string stringAt(const File& file, std::uint64_t rva, const char* what) {
  // The name must end with a NUL inside the same section; a name that runs on to the section's end
  // is malformed.
  Bytes rest = at(file, rva, 1, what);
  auto nul = std::find(rest.begin(), rest.end(), 0);
  if (nul == rest.end()) throw Malformed(std::string(what) + " runs past its section");
  return std::string(rest.begin(), nul);
}

static void readImports(const File& file, std::uint32_t rva, bool pe32Plus, PeImage& image) {
  const int entrySize = pe32Plus ? 8 : 4;
  // Each import descriptor is 20 bytes; the list ends at the first one whose name RVA is zero,
  // whatever its other fields hold.
  for (std::uint64_t d = rva;; d += 20) {
    const std::uint32_t lookup = u32At(file, d, "import descriptor");
    const std::uint32_t name = u32At(file, d + 12, "import descriptor");
    const std::uint32_t addresses = u32At(file, d + 16, "import descriptor");
    if (name == 0) break;
    PeImportedDll dll{stringAt(file, name, "imported DLL name"), {}};
    // The lookup table is read when it is given; when its RVA is zero, the address table holds the
    // same entries in the file.
    for (std::uint64_t t = lookup != 0 ? lookup : addresses;; t += entrySize) {
      Bytes entry = at(file, t, entrySize, "import lookup entry");
      // Low half: a hint/name RVA, or the ordinal when the top bit of the entry is set.
      const std::uint32_t low = le(entry, 0, 4, "import lookup entry");
      const std::uint32_t high = pe32Plus ? le(entry, 4, 4, "import lookup entry") : 0;
      // The ordinal flag is the top bit of the whole entry: bit 31 of the high half for PE32+, bit
      // 31 of the single half for PE32.
      const bool byOrdinal = pe32Plus ? high >> 31 : low >> 31;
      // An all-zero entry ends this DLL's list of imports.
      if (low == 0 && high == 0) break;
      if (byOrdinal) {
        dll.imports.push_back({"", true, static_cast<std::uint16_t>(low)});
      } else if (high != 0 || low >> 31) {
        throw Malformed("import lookup entry has reserved bits set");
      } else {
        // A hint/name entry starts with a 2-byte hint, so the name begins 2 bytes past the RVA.
        dll.imports.push_back({stringAt(file, low + 2ull, "imported function name"), false, 0});
      }
    }
    image.dlls.push_back(std::move(dll));
  }
}

static void readExports(const File& file, std::uint32_t rva, PeImage& image) {
  // The fields read here are the export directory's function count at 20, its name count at 24 and
  // the RVA of its name table at 32.
  Bytes directory = at(file, rva, 40, "export directory");
  image.exportedFunctions = le(directory, 20, 4, "export directory");
  image.exportedNames = le(directory, 24, 4, "export directory");
  if (image.exportedNames == 0) return;
  const std::uint32_t names = le(directory, 32, 4, "export directory");
  // The whole name table is asked for as one range, so a count that reaches past its section
  // throws before any name is read; 4ull keeps the size from wrapping at 32 bits.
  Bytes table = at(file, names, 4ull * image.exportedNames, "export name table");
  for (std::uint32_t i = 0; i < image.exportedNames; ++i) {
    image.exportNames.push_back(
        stringAt(file, le(table, 4 * i, 4, "export name table"), "exported name"));
    // Only the first three names are kept for the report.
    if (i < 3) image.firstExportNames.push_back(image.exportNames.back());
  }
}

static PeImage readImage(Bytes bytes) {
  File file{bytes, {}};
  // The offset of the PE signature is read from 0x3C; the file header follows the 4-byte
  // signature, so machine sits at +4, section count at +6, optional header size at +20 and
  // characteristics at +22.
  if (le(bytes, 0, 2, "DOS header") != 0x5A4D) throw Malformed("no MZ signature");
  const std::uint64_t pe = le(bytes, 0x3C, 4, "DOS header");
  if (le(bytes, pe, 4, "PE signature") != 0x00004550) throw Malformed("no PE signature");
  PeImage image{};
  image.machine = le(bytes, pe + 4, 2, "file header");
  const std::uint32_t sectionCount = le(bytes, pe + 6, 2, "file header");
  const std::uint32_t optionalSize = le(bytes, pe + 20, 2, "file header");
  image.characteristics = le(bytes, pe + 22, 2, "file header");

  // The optional header is sliced at the size the file header gives, so each read in it is bounded
  // by that size as well as by the file.
  Bytes optional = slice(bytes, pe + 24, optionalSize, "optional header");
  image.magic = le(optional, 0, 2, "optional header");
  if (image.magic != 0x10B && image.magic != 0x20B) throw Malformed("unknown optional header");
  const bool pe32Plus = image.magic == 0x20B;
  // Where the fixed fields end and the data directories begin.
  const std::uint32_t fixed = pe32Plus ? 112 : 96;
  // DllCharacteristics sits at offset 70 in both optional header formats.
  image.dllCharacteristics = le(optional, 70, 2, "optional header");
  // The count of data directories is the 4 bytes just before the first directory.
  const std::uint32_t directoryCount = le(optional, fixed - 4, 4, "optional header");
  // An index past the count reads as 0, which readImage takes to mean no such directory; only each
  // directory's RVA is read, never its size.
  auto directory = [&](std::uint32_t index) {
    return index < directoryCount ? le(optional, fixed + 8 * index, 4, "data directory") : 0;
  };

  // Section headers are 40 bytes each and follow the optional header; the count is at most 65535,
  // so 40 times it still fits the loop's 32 bits.
  Bytes table = slice(bytes, pe + 24 + optionalSize, 40ull * sectionCount, "section table");
  for (std::uint32_t s = 0; s < 40 * sectionCount; s += 40) {
    const std::uint32_t virtualSize = le(table, s + 8, 4, "section header");
    const std::uint32_t rawSize = le(table, s + 16, 4, "section header");
    const std::uint32_t rawOffset = le(table, s + 20, 4, "section header");
    // Only the check matters: it throws when the raw data leaves the file, which is what later
    // lets `at` take subspans without checking again.
    if (rawSize != 0) slice(bytes, rawOffset, rawSize, "section data");
    // The file pads a section to its alignment; only the virtual size of it is loaded.
    const std::uint32_t size = virtualSize != 0 ? std::min(virtualSize, rawSize) : rawSize;
    file.sections.push_back({le(table, s + 12, 4, "section header"), size, rawOffset});
  }

  // Directory 0 holds exports and directory 1 imports; an RVA of zero skips the read.
  if (std::uint32_t exports = directory(0)) readExports(file, exports, image);
  if (std::uint32_t imports = directory(1)) readImports(file, imports, pe32Plus, image);
  return image;
}

static std::string lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps tolower from receiving a negative value for bytes above 0x7F.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

static std::string hex(unsigned value) {
  char text[16];
  // At least four hex digits: 0x14C gives "0x014C"; 16 characters fit any 32-bit value with its
  // "0x" and NUL.
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

static std::string join(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  // The separator goes before every part but the first; no parts give an empty text.
  for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}

// The host's functions as the plug-in calls them, under their MSVC x64 decorated names.
static constexpr std::string_view kHostFunctions[] = {RENT_HOST_NAMES};

// The DLLs every supported Windows has, in lower case: the only ones but the host's that the
// plug-in may import from.
static constexpr std::string_view kWindowsDlls[] = {RENT_WINDOWS_DLLS};

// The loader's hardening flags, by DllCharacteristics bit.
static constexpr std::array<std::pair<std::uint16_t, const char*>, 3> kHardening = {{
    {0x0040, "DYNAMIC_BASE"},
    {0x0020, "HIGH_ENTROPY_VA"},
    {0x0100, "NX_COMPAT"},
}};

static std::string checkDll64(const PeImage& image) {
  std::vector<std::string> faults;
  // Each fault is collected, so one line names every way the image misses the target.
  if (image.machine != 0x8664) faults.push_back("machine " + hex(image.machine) + ", not x86-64");
  if (!(image.characteristics & 0x2000)) faults.push_back("not a DLL");
  if (image.magic != 0x20B) faults.push_back("PE32, not PE32+");
  return faults.empty() ? "" : "not a PE32+ x86-64 DLL: " + join(faults, ", ");
}

static std::string checkImportedDlls(const PeImage& image) {
  std::vector<std::string> foreign;
  for (const PeImportedDll& dll : image.dlls) {
    if (!isAllowedImportDll(dll.name)) foreign.push_back(dll.name);
  }
  return foreign.empty() ? "" : "imports from DLLs a player may not have: " + join(foreign, ", ");
}

// The host's DLL is matched without regard to case, and imports of every copy of it are pooled;
// each expected function must be imported by name exactly once, so a count of two or more reads
// "twice".
static std::string checkHostImports(const PeImage& image) {
  std::vector<std::string> names;
  std::vector<std::string> faults;
  for (const PeImportedDll& dll : image.dlls) {
    if (lower(dll.name) != "scripthookrdr2.dll") continue;
    for (const PeImport& import : dll.imports) {
      // Imports by ordinal are faults of their own and never count toward the expected names.
      if (import.byOrdinal) faults.push_back("by ordinal #" + std::to_string(import.ordinal));
      if (!import.byOrdinal) names.push_back(import.name);
    }
  }
  for (std::string_view expected : kHostFunctions) {
    const auto count = std::count(names.begin(), names.end(), expected);
    if (count != 1) faults.push_back((count == 0 ? "missing " : "twice ") + std::string(expected));
  }
  for (const std::string& name : names) {
    if (std::find(std::begin(kHostFunctions), std::end(kHostFunctions), name) ==
        std::end(kHostFunctions)) {
      faults.push_back("unexpected " + name);
    }
  }
  return faults.empty() ? "" : "wrong imports from ScriptHookRDR2.dll: " + join(faults, "; ");
}

static std::string checkNoExports(const PeImage& image) {
  // Either count being non-zero is a fault, even with no names.
  if (image.exportedFunctions == 0 && image.exportedNames == 0) return "";
  std::string names = join(image.firstExportNames, ", ");
  // "..." is added when more names exist than the three kept.
  if (image.exportedNames > image.firstExportNames.size()) names += ", ...";
  return "exports " + std::to_string(image.exportedFunctions) + " function(s) and " +
         std::to_string(image.exportedNames) + " name(s)" + (names.empty() ? "" : ": " + names);
}

static std::string checkHardening(const PeImage& image) {
  std::vector<std::string> missing;
  for (const auto& [bit, name] : kHardening) {
    if (!(image.dllCharacteristics & bit)) missing.emplace_back(name);
  }
  return missing.empty() ? ""
                         : "DllCharacteristics " + hex(image.dllCharacteristics) + " lacks " +
                               join(missing, ", ");
}

// Only Malformed is caught; any other exception passes to the caller.
PeParse parsePe(Bytes file) {
  try {
    return {readImage(file), ""};
  } catch (const Malformed& malformed) {
    return {std::nullopt, malformed.what()};
  }
}

bool isAllowedImportDll(std::string_view name) {
  // The DLL's name is lower-cased before matching, since the listed names are in lower case.
  const std::string dll = lower(name);
  return dll == "scripthookrdr2.dll" ||
         std::find(std::begin(kWindowsDlls), std::end(kWindowsDlls), dll) != std::end(kWindowsDlls);
}

// Only imports from the host's DLL, matched without regard to case, are looked up; each is
// compared exactly against every name the host exports, and any not found is listed, an ordinal
// import by its number.
std::string checkHostBinding(const PeImage& plugin, const PeImage& host) {
  std::vector<std::string> unbound;
  for (const PeImportedDll& dll : plugin.dlls) {
    if (lower(dll.name) != "scripthookrdr2.dll") continue;
    for (const PeImport& import : dll.imports) {
      const std::vector<std::string>& names = host.exportNames;
      if (std::find(names.begin(), names.end(), import.name) == names.end()) {
        unbound.push_back(import.byOrdinal ? "#" + std::to_string(import.ordinal) : import.name);
      }
    }
  }
  if (unbound.empty()) return "";
  return "the host exports no " + join(unbound, ", ") +
         ", which the plug-in imports: Wine would bind a stub in its place";
}

std::vector<PeProblem> checkReleaseDll(const PeImage& image) {
  // All five checks run, so one report names every broken rule, not just the first.
  const std::pair<PeRule, std::string> results[] = {
      {PeRule::kDll64, checkDll64(image)},
      {PeRule::kImportedDlls, checkImportedDlls(image)},
      {PeRule::kHostImports, checkHostImports(image)},
      {PeRule::kNoExports, checkNoExports(image)},
      {PeRule::kHardening, checkHardening(image)},
  };
  std::vector<PeProblem> problems;
  for (const auto& [rule, text] : results) {
    if (!text.empty()) problems.push_back({rule, text});
  }
  return problems;
}

// Lists each imported DLL with its count of imports, the hardening flags that are set, and the
// export count.
std::string describePe(const PeImage& image) {
  std::vector<std::string> dlls;
  for (const PeImportedDll& dll : image.dlls) {
    dlls.push_back(dll.name + " (" + std::to_string(dll.imports.size()) + ")");
  }
  std::vector<std::string> flags;
  for (const auto& [bit, name] : kHardening) {
    if (image.dllCharacteristics & bit) flags.emplace_back(name);
  }
  const bool exportsNothing = image.exportedFunctions == 0 && image.exportedNames == 0;
  return std::string(image.magic == 0x20B ? "PE32+" : "PE32") + " machine " + hex(image.machine) +
         ((image.characteristics & 0x2000) ? " DLL" : " executable") + "\n  DllCharacteristics " +
         hex(image.dllCharacteristics) + " (" + join(flags, " ") +
         ")\n  imports: " + (dlls.empty() ? "none" : join(dlls, ", ")) + "\n  exports: " +
         (exportsNothing ? "none" : std::to_string(image.exportedFunctions) + " function(s)") +
         "\n";
}
