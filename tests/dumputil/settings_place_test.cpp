// Where the settings file lives: the two places a program path and the user's
// environment give, which file is read when one or both are there, and where a
// first run writes it when the program's folder can or cannot be written.
#include "dump_rig.h"
#include "dumputil/settings_place.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace {

// Checks how a program path and the user's environment turn into the settings file that is read or
// written. The table cases only compare strings: one path, one configuration home and one home go
// into settingsPlaces, and three paths come out. The fixture tests then give such a SettingsPlaces
// to settingsFileInUse and writeFirstSettingsFile inside a scratch folder, and look at what is on
// the disk afterwards. The second first-run test also follows the file into the next run, where
// readSettingsFile must name it in its messages.
struct PlacesCase {
  const char* name;
  const char* program;
  const char* configHome;   // nullptr: unset
  const char* home;
  // Not nullptr, unlike the two above: the results are std::string and are compared with these by
  // content.
  const char* beside, *userFolder, *inUserFolder;
};

class SettingsPlacesOf : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(SettingsPlacesOf, ProgramAndEnvironment) {
  const PlacesCase& c = GetParam();
  SettingsPlaces places = settingsPlaces(c.program, c.configHome, c.home);
  EXPECT_EQ(c.beside, places.besideProgram);
  EXPECT_EQ(c.userFolder, places.userFolder);
  EXPECT_EQ(c.inUserFolder, places.inUserFolder);
}

// Trace of the last case: the last dot in /opt/jx.d/dumper belongs to the folder, and cutting
// there would give /opt/jx.ini instead of /opt/jx.d/dumper.ini. The name field becomes part of the
// test's name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsPlacesOf,
    ::testing::Values(
        PlacesCase{"ConfigHomeFirst", "/usr/bin/syxdump", "/x/cfg", "/home/u", "/usr/bin/syxdump.ini",
                   "/x/cfg/timbrix/", "/x/cfg/timbrix/syxdump.ini"},
        PlacesCase{"ConfigHomeWithSlash", "/usr/bin/syxdump", "/x/cfg/", "/home/u", "/usr/bin/syxdump.ini",
                   "/x/cfg/timbrix/", "/x/cfg/timbrix/syxdump.ini"},
        PlacesCase{"HomeWithoutConfigHome", "/usr/bin/syxdump", nullptr, "/home/u", "/usr/bin/syxdump.ini",
                   "/home/u/.config/timbrix/", "/home/u/.config/timbrix/syxdump.ini"},
        PlacesCase{"EmptyConfigHomeCountsAsUnset", "/usr/bin/syxdump", "", "/home/u/", "/usr/bin/syxdump.ini",
                   "/home/u/.config/timbrix/", "/home/u/.config/timbrix/syxdump.ini"},
        PlacesCase{"RelativeConfigHomeCountsAsUnset", "/usr/bin/syxdump", "cfg", "/home/u", "/usr/bin/syxdump.ini",
                   "/home/u/.config/timbrix/", "/home/u/.config/timbrix/syxdump.ini"},
        PlacesCase{"NeitherGivesNoUserFolder", "/usr/bin/syxdump", nullptr, nullptr, "/usr/bin/syxdump.ini", "", ""},
        PlacesCase{"RelativeHomeGivesNoUserFolder", "/usr/bin/syxdump", "", "u", "/usr/bin/syxdump.ini", "", ""},
        PlacesCase{"NamedAfterTheExecutable", "/opt/jx.d/dumper.exe", "/c", "/h", "/opt/jx.d/dumper.ini",
                   "/c/timbrix/", "/c/timbrix/dumper.ini"},
        PlacesCase{"DotInAFolderIsNoExtension", "/opt/jx.d/dumper", "/c", "/h", "/opt/jx.d/dumper.ini",
                   "/c/timbrix/", "/c/timbrix/dumper.ini"}),
    [](const ::testing::TestParamInfo<PlacesCase>& info) { return std::string(info.param.name); });

// A file that cannot be opened reads as an empty string, so the checks on its text fail rather
// than crash.
std::string readText(const std::string& path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

// A scratch folder holding bin/ (the program's folder) and config/ (the user's
// configuration folder, not made yet).
class SettingsPlaceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/syxdump-place-XXXXXX";
    dir = mkdtemp(pattern);
    mkdir((dir + "/bin").c_str(), 0777);
    // Only bin/ exists at this point. config/ is left out on purpose, so a test can see whether it
    // gets made.
    places = settingsPlaces(dir + "/bin/syxdump", (dir + "/config").c_str(), "/nonexistent-home");
    // The first-run tests expect Interface=MPU and Port=0x330, so an MPU is in the machine before
    // firstRunSettings is called.
    rig.build(CardKind::mpu, 2, 2);
    ASSERT_TRUE(firstRunSettings());
  }
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

  // The program's folder as one that cannot be written: something else in its place.
  void programFolderNotWritable() {
    // A plain file stands where the folder should be, so opening a path below it fails with "Not a
    // directory". Permission bits would not do, because root may write in spite of them.
    places = settingsPlaces(dir + "/file/syxdump", (dir + "/config").c_str(), nullptr);
    std::ofstream(dir + "/file") << "not a folder";
  }

  std::string dir;
  SettingsPlaces places;
  DumpRig rig;
};

TEST_F(SettingsPlaceFiles, BesideTheProgramWinsOverTheUsersFile) {
  struct Case {
    bool beside, user;
    // A pointer to the member, not a path, so the expected value is taken from the places that
    // SetUp computed.
    std::string SettingsPlaces::*chosen;   // nullptr: neither, a first run
  };
  for (Case c : {Case{true, true, &SettingsPlaces::besideProgram}, Case{true, false, &SettingsPlaces::besideProgram},
                 Case{false, true, &SettingsPlaces::inUserFolder}, Case{false, false, nullptr}}) {
    // The cases share one scratch folder, so what the case before left in either place has to go
    // first.
    std::system(("rm -rf " + dir + "/config " + places.besideProgram).c_str());
    if (c.beside) std::ofstream(places.besideProgram) << "Interface=MPU\n";
    if (c.user) {
      // mkdir makes one level at a time: config/ has to exist before config/timbrix/ can.
      mkdir((dir + "/config").c_str(), 0777);
      mkdir(places.userFolder.c_str(), 0777);
      std::ofstream(places.inUserFolder) << "Interface=MPU\n";
    }
    EXPECT_EQ(c.chosen ? places.*c.chosen : std::string(), settingsFileInUse(places))
        << "beside " << c.beside << ", user's " << c.user;
  }
}

TEST_F(SettingsPlaceFiles, FirstRunWritesBesideAWritableProgram) {
  EXPECT_EQ(places.besideProgram, writeFirstSettingsFile(places));
  EXPECT_EQ(0u, readText(places.besideProgram).find("Interface=MPU\t\t;"));
  struct stat st;
  EXPECT_NE(0, stat(places.userFolder.c_str(), &st)) << "the user's folder is made only when needed";
}

TEST_F(SettingsPlaceFiles, FirstRunOfAProgramInAFolderItCannotWriteGoesToTheUsersFolder) {
  programFolderNotWritable();
  ::testing::internal::CaptureStderr();
  std::string written = writeFirstSettingsFile(places);
  // The failed attempt beside the program stays silent when the second place works.
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(dir + "/config/timbrix/syxdump.ini", written);
  std::string text = readText(written);
  EXPECT_EQ(0u, text.find("Interface=MPU\t\t; Supported types are: MPU, SB or GUS\n"
                          "Port=0x330\t\t; Suggestions: MPU 0x330, SB 0x220, GUS 0x220\n"));
  EXPECT_NE(std::string::npos, text.find("Echo=False\t\t; Set to True to echo incoming data while sending\n"));
  // Later runs read it from there, and the messages name it.
  EXPECT_EQ(written, settingsFileInUse(places));
  // A line with a bad number, added to the written file, makes the reader print the path it used.
  std::ofstream(written, std::ios::app) << "Timeout=oops\n";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(readSettingsFile(settingsFileInUse(places).c_str()));
  EXPECT_EQ(0u, ::testing::internal::GetCapturedStderr().find("Error in " + written + ", invalid format:"));
}

TEST_F(SettingsPlaceFiles, WhenNeitherPlaceCanBeWrittenBothAreNamed) {
  places = settingsPlaces(dir + "/file/syxdump", nullptr, "/nonexistent-home");
  std::ofstream(dir + "/file") << "not a folder";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ("", writeFirstSettingsFile(places));
  // Both failures are reported in the order the places are tried, each with its own reason: a file
  // in place of a folder for the first, a missing parent for the second.
  EXPECT_EQ("Error writing file " + dir + "/file/syxdump.ini: Not a directory\n" +
                "Error writing file /nonexistent-home/.config/timbrix/syxdump.ini: No such file or directory\n",
            ::testing::internal::GetCapturedStderr());
  struct stat st;
  EXPECT_NE(0, stat("/nonexistent-home", &st)) << "a home that is not there is not made";
}

}  // namespace
