// The program itself: its command line, its exit status, and files that are no files.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "check_fixture.h"

namespace {

// Result of one run of the check; status stays -1 when popen fails or the program ends by a signal
// instead of exiting.
struct CheckRun {
  int status = -1;
  std::string out, err;
};

// Runs the check with `arguments` (each quoted for the shell), standard input closed.
CheckRun runCheck(const std::vector<std::string>& arguments, const fs::path& scratch) {
  std::string command = RENT_CONFIG_CHECK;
  // Wrapping each argument in single quotes keeps spaces as one word, and turns "" into '' so the
  // program receives a real empty argument.
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  const fs::path err = scratch / "stderr.txt";
  // Standard error goes to a file because popen reads only standard output; /dev/null as input
  // keeps an argument such as "-" from waiting on the test's own input.
  command += " 2> '" + err.string() + "' < /dev/null";
  CheckRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  // Reads in 4096-byte chunks until fread returns 0, at end of output or on error.
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    run.out.append(buffer.data(), got);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The error file is read only after pclose, once the program has finished writing it.
  std::ifstream errors(err);
  run.err.assign(std::istreambuf_iterator<char>(errors), {});
  return run;
}

}  // namespace

TEST_F(CheckTest, ProgramExitStatusByCase) {
  const std::string clean = write("DailyRent=3000\n").string();
  const std::string wrong = write("DailyRent = 3000\n", "wrong.ini").string();
  const std::string fifo = (directory_ / "fifo.ini").string();
  // The named pipe and the socket below are special files that the check must refuse with exit
  // status 2.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = (directory_ / "socket.ini").string();
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than sun_path holds, so the zeroed last byte keeps the path
  // terminated.
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  // bind creates the socket file on disk; the listener stays open until every case has run.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string says;  // on standard output, or standard error for usage errors
  } cases[] = {
      {{"--json", clean}, 0, "\"exit_status\": 0"},
      {{clean}, 0, "All good"},
      {{"--json", wrong}, 1, "\"exit_status\": 1"},
      {{(directory_ / "missing.ini").string()}, 1, "Not found"},
      {{directory_.string()}, 2, "a folder"},
      {{fifo}, 2, "a named pipe (FIFO)"},
      {{socketPath}, 2, "a socket"},
      {{"/dev/zero"}, 2, "a device"},
      {{"/dev/null"}, 2, "a device"},
      {{"--bogus"}, 2, "There is no option --bogus."},
      {{""}, 2, "An empty argument names no file."},
      {{"-"}, 2, "standard input"},
      {{clean, wrong}, 1, "Checked: " + wrong},
      {{wrong, "/dev/zero", clean}, 2, "Checked: " + clean},
      {{"--version"}, 0, "RentConfigCheck " RENT_VERSION "\n"},
      {{"--help"}, 0, "usage: RentConfigCheck"},
  };
  for (const auto& c : cases) {
    const CheckRun run = runCheck(c.arguments, directory_);
    const std::string name = testing::PrintToString(c.arguments);
    EXPECT_EQ(run.status, c.status) << name;
    // Each expected text may appear in either stream, and both are printed when it is missing.
    EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << name << run.out << run.err;
  }
  ::close(listener);
}

TEST_F(CheckTest, SeveralFilesGiveOneReportEachInOrder) {
  const std::string first = write("DailyRent=3000\n", "a.ini").string();
  const std::string second = write("DailyRent=4000\n", "b.ini").string();
  const CheckRun text = runCheck({first, second}, directory_);
  EXPECT_LT(text.out.find("Checked: " + first), text.out.find("Checked: " + second));
  // The files are given in reverse order, so reports[0] must be b.ini, whose DailyRent is 4000.
  const CheckRun json = runCheck({"--json", second, first}, directory_);
  const nlohmann::json reports = nlohmann::json::parse(json.out);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["settings"]["DailyRent"], 4000);
  EXPECT_EQ(reports[1]["settings"]["DailyRent"], 3000);
}
