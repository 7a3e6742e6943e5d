// Where the settings file is looked for and where a save writes it. The
// search: the current directory, the user's own file, each folder of PATH,
// then the system's default under XDG_CONFIG_DIRS and, when those did not
// name it, in the folder the install put it in. A save: the file loaded
// when the user may replace it and it is not the system's default, else
// the user's own file, or with no home at all the current directory's.
#pragma once
#include <string>
#include <vector>

// The settings file's name, in every place.
inline constexpr const char* settings_file_name = "qlst.cfg";

enum class SettingsPlace { current_directory, user, path, system };

struct SettingsCandidate {
    std::string path;  // relative ones are below the current directory
    SettingsPlace place;
};

// What the places are made of: the variables as getenv gives them (null
// when unset), the home of the password database, and the XDG folder of
// the configuration folder the program was built for.
struct SettingsEnvironment {
    const char* home = nullptr;
    const char* xdg_config_home = nullptr;
    const char* path = nullptr;
    const char* xdg_config_dirs = nullptr;
    std::string password_home;      // asked for only when neither variable above gives a home
    std::string installed_xdg_dir;  // installed_xdg_folder's, for this program
};

SettingsEnvironment current_settings_environment();

// The folders an install uses, as the build was configured: its folder of
// programs and its configuration folder (each relative to the prefix, or
// absolute), and the XDG folder of that configuration folder for the
// build's prefix.
struct InstallFolders {
    const char* bindir;
    const char* sysconfdir;
    const char* xdg_dir;
};
// Where the default that the install put down is, for a program in
// program_folder: the XDG folder of the configuration folder of the prefix
// it was installed under (/etc/xdg for the prefix /usr, <prefix>/etc/xdg
// for any other), the prefix being the program's folder less the folder
// of programs (/etc/xdg for the prefix / too); none (empty) for a program
// in no such folder, which was not installed (the build's tree); the
// build's own XDG folder when the program's folder is unknown.
std::string installed_xdg_folder(const std::string& program_folder, const InstallFolders& build);

// Every candidate, in the order of the search.
std::vector<SettingsCandidate> settings_candidates(const SettingsEnvironment& env);

// The user's own settings file, "$XDG_CONFIG_HOME/qlst/qlst.cfg" or
// "$HOME/.config/qlst/qlst.cfg"; empty with no home at all.
std::string user_settings_file(const SettingsEnvironment& env);
// The folder that holds it.
std::string user_settings_folder(const SettingsEnvironment& env);
// Where a save goes when there is no file loaded to write again: the user's
// own file, or "qlst.cfg" (the current directory's) with no home at all.
std::string own_settings_file(const SettingsEnvironment& env);

struct SaveTarget {
    std::string path;
    bool replace;  // it is the file loaded, which the save may replace
    bool ready;    // false: its folder could not be made
};

// Where the save of the settings meant for wanted goes, given the file last
// loaded (empty: none). A file that was not loaded (one that could not be
// read, another user's, a later candidate) is never replaced; the user's
// own folder is made when the save goes there.
SaveTarget settings_save_target(const std::string& wanted, const std::string& loaded, bool loaded_is_system_default);
