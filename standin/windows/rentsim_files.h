#pragma once
// The files that rentsim's command line and scenario file name, read by the runner under Wine
// as the settings check reads its file (its own look-up and opening, platform.h): a regular
// file or nothing, never a wait on a pipe or a device, never more than a bound. A name is
// given as the modder wrote it on Linux: from the root, or from the runner's working directory,
// where rentsim starts it.

#include <cstddef>
#include <filesystem>
#include <string>

// The Windows name of `given`: a name from the root lies on drive Z:, which Wine maps to the
// root of the file system; any other is taken from the working directory.
std::filesystem::path windowsName(const std::string& given);

// Whether anything lies at `given`: a file, a folder, a device.
bool nameExists(const std::string& given);

// The bytes of the regular file `given` names, `limit` of them at most; false with `error`, in
// one sentence that names it as the `what` it was to be ("the config file NAME is a directory,
// not a file"), when it names no file that can be read.
bool readNamedFile(const std::string& given, std::size_t limit, const std::string& what,
                   std::string& bytes, std::string& error);

// False with `error` when the folder a file is to be written in (`given`'s, as named) is not
// there: "cannot write the WHAT NAME: no directory FOLDER".
bool folderThere(const std::string& given, const std::string& what, std::string& error);
