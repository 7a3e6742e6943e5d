// The places of the settings file, in the order of the search, and the one
// a save goes to. Relative and empty entries of the XDG variables are
// ignored, as the XDG rules say; a PATH entry is taken as it is, an empty
// one being the current directory. The folders of an install (QLST_BINDIR,
// QLST_SYSCONFDIR and QLST_XDG_DIR) come from the build.
#include "config/settings_places.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "platform/files/files.h"

namespace {

bool is_absolute(const char* text) { return text != nullptr && text[0] == '/'; }

std::string join(const std::string& folder, const char* name) {
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

// Calls each entry of a list separated by ':', empty ones included.
template <typename Visit>
void for_each_entry(const char* list, Visit visit) {
    for (const char* start = list;;) {
        const char* end = start;
        while (*end != '\0' && *end != ':') end++;
        visit(std::string(start, end));
        if (*end == '\0') return;
        start = end + 1;
    }
}

}  // namespace

SettingsEnvironment current_settings_environment() {
    SettingsEnvironment env;
    env.home = std::getenv("HOME");
    env.xdg_config_home = std::getenv("XDG_CONFIG_HOME");
    env.path = std::getenv("PATH");
    env.xdg_config_dirs = std::getenv("XDG_CONFIG_DIRS");
    if (!is_absolute(env.xdg_config_home) && !is_absolute(env.home)) env.password_home = password_home();
    env.installed_xdg_dir = installed_xdg_folder(program_folder(), {QLST_BINDIR, QLST_SYSCONFDIR, QLST_XDG_DIR});
    return env;
}

std::string installed_xdg_folder(const std::string& program_folder, const InstallFolders& build) {
    // Unknown (no /proc): the build's own, for a program installed where
    // the build meant it to be.
    if (program_folder.empty()) return build.xdg_dir;
    // An install under another prefix than the build's puts the default
    // below that prefix (cmake --install --prefix): found from where the
    // program is, by the same rule as the install's. A program in no folder
    // of programs (the build's tree) was not installed and has none: its
    // default is the file beside it, and an installed copy's never stands
    // in for it.
    if (is_absolute(build.bindir)) return program_folder == build.bindir ? build.xdg_dir : std::string();
    std::string bindir = std::string("/") + build.bindir;
    bool in_bindir = program_folder.size() >= bindir.size() &&
                     program_folder.compare(program_folder.size() - bindir.size(), bindir.size(), bindir) == 0;
    if (!in_bindir) return {};
    std::string prefix = program_folder.substr(0, program_folder.size() - bindir.size());
    if (is_absolute(build.sysconfdir)) return join(build.sysconfdir, "xdg");
    if (prefix.empty() || prefix == "/usr") return "/etc/xdg";
    return join(join(prefix, build.sysconfdir), "xdg");
}

std::string user_settings_folder(const SettingsEnvironment& env) {
    if (is_absolute(env.xdg_config_home)) return join(env.xdg_config_home, "qlst");
    const char* home = is_absolute(env.home) ? env.home : env.password_home.c_str();
    if (!is_absolute(home)) return {};
    return join(join(home, ".config"), "qlst");
}

std::string user_settings_file(const SettingsEnvironment& env) {
    std::string folder = user_settings_folder(env);
    return folder.empty() ? folder : join(folder, settings_file_name);
}

std::vector<SettingsCandidate> settings_candidates(const SettingsEnvironment& env) {
    std::vector<SettingsCandidate> out;
    // The current directory as ".", never by its absolute path: a folder
    // above it may not be searchable, or a mount may hide it.
    out.push_back({settings_file_name, SettingsPlace::current_directory});
    std::string own = user_settings_file(env);
    if (!own.empty()) out.push_back({own, SettingsPlace::user});
    if (env.path != nullptr) {
        for_each_entry(env.path, [&](const std::string& entry) {
            out.push_back({entry.empty() ? settings_file_name : join(entry, settings_file_name), SettingsPlace::path});
        });
    }
    const char* dirs =
        env.xdg_config_dirs != nullptr && env.xdg_config_dirs[0] != '\0' ? env.xdg_config_dirs : "/etc/xdg";
    auto system_file = [](const std::string& folder) { return join(join(folder, "qlst"), settings_file_name); };
    const auto first_system = static_cast<std::ptrdiff_t>(out.size());
    for_each_entry(dirs, [&](const std::string& entry) {
        if (is_absolute(entry.c_str())) out.push_back({system_file(entry), SettingsPlace::system});
    });
    // The default the install put down, unless XDG_CONFIG_DIRS named its
    // folder already: a program installed under any prefix finds its own.
    if (is_absolute(env.installed_xdg_dir.c_str())) {
        std::string installed = system_file(env.installed_xdg_dir);
        auto same = [&](const SettingsCandidate& c) { return c.path == installed; };
        if (std::none_of(out.begin() + first_system, out.end(), same))
            out.push_back({installed, SettingsPlace::system});
    }
    return out;
}

std::string own_settings_file(const SettingsEnvironment& env) {
    std::string own = user_settings_file(env);
    return own.empty() ? settings_file_name : own;
}

SaveTarget settings_save_target(const std::string& wanted, const std::string& loaded, bool loaded_is_system_default) {
    bool replacing = !loaded.empty() && wanted == loaded;
    if (replacing && !loaded_is_system_default && settings_may_replace(loaded.c_str())) return {wanted, true, true};
    SettingsEnvironment env = current_settings_environment();
    SaveTarget target{replacing ? own_settings_file(env) : wanted, false, true};
    if (target.path == user_settings_file(env)) target.ready = make_folders(user_settings_folder(env));
    return target;
}
