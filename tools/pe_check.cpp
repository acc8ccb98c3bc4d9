// pe_check FILE: checks that FILE is fit to ship as the plug-in DLL (see pe_check_lib.h).
// Prints a summary and exits 0, or prints one line per broken rule on stderr and exits 1;
// exits 2 when FILE cannot be read or is not a PE file at all.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "pe_check_lib.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pe_check FILE\n";
    return 2;
  }
  const char* path = argv[1];
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    std::cerr << path << ": cannot open the file\n";
    return 2;
  }
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    std::cerr << path << ": cannot read the file\n";
    return 2;
  }
  const PeParse parse = parsePe(bytes);
  if (!parse.image) {
    std::cerr << path << ": not a valid PE file (" << parse.error << ")\n";
    return 2;
  }
  const std::vector<PeProblem> problems = checkReleaseDll(*parse.image);
  for (const PeProblem& problem : problems) std::cerr << path << ": " << problem.text << "\n";
  if (!problems.empty()) return 1;
  std::cout << path << ": " << describePe(*parse.image);
  return 0;
}
