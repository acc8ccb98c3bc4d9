#pragma once
// What the settings check needs of the system: what a name stands for, opening a file without
// blocking, the console, and writing text. platform.windows.cpp and platform.posix.cpp implement
// it.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace config_check {

// Why a name cannot be checked, as the system tells before anything is opened.
enum class NameProblem {
  None,
  // Something that is no file and no folder: a device, a pipe, a socket (`what` says which).
  NotAFile,
  // Symbolic links that lead back to themselves.
  LinkLoop,
  // A symbolic link to nothing (`what`: where it points).
  BrokenLink,
  TooLong,
  // A folder on the way cannot be searched, or the name cannot be looked up, for want of
  // permission.
  NoPermissionToLook,
  // The file is there and cannot be read, for want of permission.
  NoPermissionToRead,
  // A part of the path before the last is a file, not a folder.
  FileOnTheWay,
  // Anything else the system refuses the name for (`what`: its own words).
  Other,
};

struct NameFacts {
  NameProblem problem = NameProblem::None;
  // Whether something is there by that name.
  bool exists = false;
  // For NotAFile, what it is ("a device"); for BrokenLink, the link's target; for Other, the
  // system's message.
  std::string what;
  // For a device Windows keeps a name for whatever its extension and folder: that name ("NUL").
  std::string reservedName;
  // Where the system opens another name than the one given (Windows drops the dots and blanks
  // at the end of a name): the name it opens. Empty otherwise.
  std::filesystem::path opens;
};

// What `path` stands for, from its name and the system's look-up alone: nothing is opened in a
// way that could block or that a device could notice. Folders, named pipes, sockets and devices
// found by a plain look-up are left to openSettingsFile to name on POSIX systems; Windows names
// its devices and pipes here, since a look-up does not find them.
NameFacts examineName(const std::filesystem::path& path);

// Opens `path` for reading as the plug-in opens its file: read only, with other programs free
// to read and write it meanwhile. Never blocks. Null when it cannot be opened; `notAFile` then
// names what the path is if it is no file ("a device"), and is empty otherwise.
std::FILE* openSettingsFile(const std::filesystem::path& path, std::string& notAFile);

// Called first: makes standard streams that a caller closed fail every write, rather than
// letting a file the check opens take their place, and makes a write to a pipe nobody reads
// fail rather than end the process without a word.
void prepareStandardStreams();

// Whether the check runs in a console window of its own, opened for it alone and closed when
// it ends, with both standard input and output on it: the player would lose the report unless
// the check waited. Never on systems without such consoles.
bool reportWouldVanish();

// Asks for Enter and reads standard input up to a line end or its end.
void waitForEnter();

// Bytes that are no UTF-8 decoded from the ANSI code page, as Notepad reads such a file on this
// system, into UTF-8; bytes that decode to nothing stay as they are. `encoding` names the code
// page ("windows-1252"). The native build decodes from nativeCodePage() (text.h).
std::string decodeAnsi(std::string_view bytes, std::string& encoding);

// Whether decodeAnsi decodes in the player's own code page (see codePageIsPlayers, text.h).
bool ansiCodePageIsPlayers();

// Writes UTF-8 text to standard output, or standard error: on a Windows console as characters,
// anywhere else as the UTF-8 bytes. Returns why not all of it was written (a full disk, a
// closed stream, a pipe nobody reads), or an empty text when it was.
[[nodiscard]] std::string writeText(std::string_view text, bool toError = false);

// Why a write failed, in words, from the C runtime's error number (platform.cpp, shared).
std::string writeFailure(int error);

}  // namespace config_check
