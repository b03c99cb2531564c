#pragma once

#include <string>

namespace sorvane {

// The user's folder of one kind, after the XDG base directory rules: the absolute path the
// variable names, else ~/fallback (with the password database's home where HOME is unset).
// UserFolder("XDG_STATE_HOME", ".local/state") is ~/.local/state unless the variable says
// otherwise.
std::string UserFolder(const char* variable, const char* fallback);

// Creates a folder with its missing parents, each new one private to the user (0700).
// 0 when the folder is there afterwards, else the error number.
int MakePrivateFolderTree(const std::string& path);

}  // namespace sorvane
