#pragma once
// Reads the headers of a Windows PE image and checks them against what the release plug-in DLL
// must be: a 64-bit DLL that needs nothing but the host and the system's C runtime, binds the
// host's six functions by name, exports nothing and keeps the loader's hardening on.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct PeImport {
  std::string name;  // empty for an import by ordinal
  bool byOrdinal;
  std::uint16_t ordinal;
};

struct PeImportedDll {
  std::string name;
  std::vector<PeImport> imports;
};

// The header fields the checks look at.
struct PeImage {
  std::uint16_t machine;
  std::uint16_t characteristics;
  std::uint16_t magic;  // optional header: 0x10B PE32, 0x20B PE32+
  std::uint16_t dllCharacteristics;
  std::vector<PeImportedDll> dlls;
  std::uint32_t exportedFunctions;
  std::uint32_t exportedNames;
  std::vector<std::string> firstExportNames;  // at most three, for the report
  std::vector<std::string> exportNames;       // all of them
};

// Either the image's headers, or why the bytes are not a valid PE file.
struct PeParse {
  std::optional<PeImage> image;
  std::string error;
};

// Every offset and RVA is checked against `file`; malformed input gives an error, never a read
// outside it.
PeParse parsePe(std::span<const std::uint8_t> file);

enum class PeRule { kDll64 = 1, kImportedDlls, kHostImports, kNoExports, kHardening };

struct PeProblem {
  PeRule rule;
  std::string text;  // one line
};

// One problem per broken rule, in rule order; empty when the image is fit to ship.
std::vector<PeProblem> checkReleaseDll(const PeImage& image);

// Whether `host`, a script host DLL (the stand-in the tests run the plug-in with), exports by
// name every function `plugin` imports from ScriptHookRDR2.dll. Wine binds a stub in place of a
// missing export and loads the plug-in all the same, so only this shows such a host. Returns
// the fault in one line, or an empty text.
std::string checkHostBinding(const PeImage& plugin, const PeImage& host);

// Whether the plug-in may import from the DLL named `name`: the host's, or one that every
// supported Windows has (release/windows_dlls.txt).
bool isAllowedImportDll(std::string_view name);

// A few lines that say what the image is, imports and exports.
std::string describePe(const PeImage& image);
