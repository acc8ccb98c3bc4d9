// Where the config-cases verbs run the plug-in. config-cases-here runs it in the scenario's
// working directory, a folder named as players name theirs, and leaves the folder's other files
// alone; config-cases runs it in a directory that holds the case's file alone. A quoted @PATH
// reaches a file through such a folder's name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "native_platform.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;

const std::string kFolderName = "Jeux vidéo";
const std::string kSettings = "DailyRent=3000\r\nBountyAfterDays=3\r\n";

std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

struct Played {
  bool faulted = false;
  std::string trace;
};

Played play(const std::string& scenarioText) {
  std::FILE* lines = fmemopen(const_cast<char*>(scenarioText.data()), scenarioText.size(), "r");
  char* traceText = nullptr;
  std::size_t traceSize = 0;
  std::FILE* trace = open_memstream(&traceText, &traceSize);
  Played played;
  {
    NativePlatform platform;
    scenario::Game game(platform, trace);
    played.faulted = scenario::run(lines, game, platform).faulted;
  }
  std::fclose(lines);
  std::fclose(trace);
  played.trace.assign(traceText, traceSize);
  std::free(traceText);
  return played;
}

// A folder "Jeux vidéo" that holds the player's settings and a file of their own, and a table
// beside it.
class ProbeDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "rent-probe-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    folder_ = root_ / scenario::utf8Path(kFolderName);
    fs::create_directory(folder_);
    std::ofstream(folder_ / "rent_config.ini", std::ios::binary) << kSettings;
    std::ofstream(folder_ / "notes.txt") << "mine";
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

  fs::path root_, folder_;

 private:
  fs::path previous_;
};

TEST_F(ProbeDirectoryTest, PlugInRunsWhereTheVerbSays) {
  struct Case {
    const char* verb;
    const char* tableLine;
    bool faulted;
  };
  const Case cases[] = {
      // The case's file is another name: the plug-in reads the folder's own settings.
      {"config-cases-here", R"(own other.ini "DailyRent=1\n" =3000 =3)", false},
      {"config-cases-here", R"(own other.ini "DailyRent=1\n" =5000 =7)", true},
      // Alone with a file of another name, the plug-in keeps its defaults.
      {"config-cases", R"(alone other.ini "DailyRent=1\n" =5000 =7)", false},
      {"config-cases-here", R"(quoted rent_config.ini @"Jeux vidéo/rent_config.ini" =3000 =3)",
       false},
      {"config-cases", R"(quoted rent_config.ini @"Jeux vidéo/rent_config.ini" =3000 =3)", false},
      {"config-cases-here", R"(quoted rent_config.ini @"Jeux vidéo/rent_config.ini" =3001 =3)",
       true},
      {"config-cases-here", R"(unquoted rent_config.ini @Jeux vidéo/rent_config.ini =3000 =3)",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.verb) + " " + c.tableLine);
    const fs::path table = root_ / "folder.table";
    std::ofstream(table) << c.tableLine << "\n";
    const Played played = play("cwd " + folder_.string() + "\n" + c.verb + " " + table.string() +
                               " RentPlugin.asi\n");
    EXPECT_EQ(played.faulted, c.faulted) << played.trace;
    const std::string ranInFolder = "# config-cases-here in " + folder_.string() + "\n";
    const bool here = std::string(c.verb) == "config-cases-here";
    EXPECT_EQ(played.trace.find(ranInFolder) != std::string::npos, here) << played.trace;
    EXPECT_EQ(contents(folder_ / "rent_config.ini"), kSettings);
    EXPECT_EQ(contents(folder_ / "notes.txt"), "mine");
    fs::remove(folder_ / "other.ini");
  }
}

}  // namespace
