#pragma once
// The file a player named. What the name stands for is settled before anything is read, so a
// device, a loop of links, a name too long or a folder out of reach is named as what it is,
// and "not found" means that nothing is there.

#include <filesystem>

#include "report.h"

namespace config_check {

// Checks the file `path` names, as checkSettingsFile does, once the name is known to lead to
// one; a name Windows alters is checked as the name it opens, with a note that says so.
Report checkNamedFile(const std::filesystem::path& path);

}  // namespace config_check
