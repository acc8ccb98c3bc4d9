// pe_check FILE [--host HOST]: checks that FILE is fit to ship as the plug-in DLL (see
// pe_check_lib.h), and with --host that the script host DLL HOST (a stand-in the tests run it
// with) exports every function FILE imports from the host.
// Prints a summary and exits 0, or prints one line per broken rule on stderr and exits 1;
// exits 2 when a file cannot be read or is not a PE file at all.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <vector>

#include "pe_check_lib.h"

namespace {

std::optional<PeImage> readImage(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    std::cerr << path << ": cannot open the file\n";
    return std::nullopt;
  }
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    std::cerr << path << ": cannot read the file\n";
    return std::nullopt;
  }
  PeParse parse = parsePe(bytes);
  if (!parse.image) std::cerr << path << ": not a valid PE file (" << parse.error << ")\n";
  return parse.image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--host") == 0)) {
    std::cerr << "usage: pe_check FILE [--host HOST]\n";
    return 2;
  }
  const char* path = argv[1];
  const std::optional<PeImage> image = readImage(path);
  if (!image) return 2;
  const std::vector<PeProblem> problems = checkReleaseDll(*image);
  for (const PeProblem& problem : problems) std::cerr << path << ": " << problem.text << "\n";
  bool faulty = !problems.empty();
  if (argc == 4) {
    const std::optional<PeImage> host = readImage(argv[3]);
    if (!host) return 2;
    const std::string binding = checkHostBinding(*image, *host);
    if (!binding.empty()) std::cerr << argv[3] << ": " << binding << "\n";
    faulty = faulty || !binding.empty();
  }
  if (faulty) return 1;
  std::cout << path << ": " << describePe(*image);
  return 0;
}
