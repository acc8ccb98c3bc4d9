#pragma once
// What the settings check needs of the system: opening a file without blocking, the console,
// and writing text. platform.windows.cpp and platform.posix.cpp implement it.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace config_check {

// Opens `path` for reading as the plug-in opens its file: read only, with other programs free
// to read and write it meanwhile. Never blocks. Null when it cannot be opened; `notAFile` then
// names what the path is if it is no file ("a device"), and is empty otherwise.
std::FILE* openSettingsFile(const std::filesystem::path& path, std::string& notAFile);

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

// Writes UTF-8 text to standard output, or standard error: on a Windows console as characters,
// anywhere else as the UTF-8 bytes.
void writeText(std::string_view text, bool toError = false);

}  // namespace config_check
