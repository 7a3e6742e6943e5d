// The places of the settings file in the order of the search, the user's
// own file from the environment's variables, and where a save goes.
#include "config/settings_places.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/test_seam.h"
#include "support/saved_variables.h"
#include "support/temp_dir.h"

namespace {

std::string joined(const std::vector<SettingsCandidate>& candidates) {
    const char* const kinds[] = {"cwd", "user", "path", "system"};
    std::string text;
    for (const SettingsCandidate& c : candidates) {
        text += kinds[static_cast<int>(c.place)];
        text += "=" + c.path + " ";
    }
    return text;
}

}  // namespace

TEST(SettingsPlaces, OrderOfTheSearch) {
    struct Case {
        const char* home;
        const char* xdg_config_home;
        const char* path;
        const char* xdg_config_dirs;
        const char* password_home;
        const char* expected;
        const char* installed = nullptr;  // the installed default's XDG folder
    };
    const Case cases[] = {
        {"/h", nullptr, "/a:/b/", nullptr, "",
         "cwd=qlst.cfg user=/h/.config/qlst/qlst.cfg path=/a/qlst.cfg path=/b/qlst.cfg "
         "system=/etc/xdg/qlst/qlst.cfg "},
        // XDG_CONFIG_HOME before HOME; the system's folders in their order.
        {"/h", "/x/", nullptr, "/s1:/s2", "",
         "cwd=qlst.cfg user=/x/qlst/qlst.cfg system=/s1/qlst/qlst.cfg "
         "system=/s2/qlst/qlst.cfg "},
        // Relative and empty XDG entries are ignored; an empty XDG_CONFIG_DIRS is the default.
        {"/h", "rel", nullptr, "", "", "cwd=qlst.cfg user=/h/.config/qlst/qlst.cfg system=/etc/xdg/qlst/qlst.cfg "},
        {"/h", "", nullptr, "rel::/s:", "", "cwd=qlst.cfg user=/h/.config/qlst/qlst.cfg system=/s/qlst/qlst.cfg "},
        // An empty PATH entry is the current directory; a relative one stays relative.
        {"/h", nullptr, ":bin::", "/s", "",
         "cwd=qlst.cfg user=/h/.config/qlst/qlst.cfg path=qlst.cfg path=bin/qlst.cfg path=qlst.cfg "
         "path=qlst.cfg system=/s/qlst/qlst.cfg "},
        // HOME unset, empty or relative: the password database's home.
        {nullptr, nullptr, nullptr, "/s", "/pw",
         "cwd=qlst.cfg user=/pw/.config/qlst/qlst.cfg system=/s/qlst/qlst.cfg "},
        {"", nullptr, nullptr, "/s", "/pw", "cwd=qlst.cfg user=/pw/.config/qlst/qlst.cfg system=/s/qlst/qlst.cfg "},
        {"home", nullptr, nullptr, "/s", "/pw", "cwd=qlst.cfg user=/pw/.config/qlst/qlst.cfg system=/s/qlst/qlst.cfg "},
        // No home at all: no user's file.
        {nullptr, nullptr, nullptr, "/s", "", "cwd=qlst.cfg system=/s/qlst/qlst.cfg "},
        {nullptr, nullptr, nullptr, "/s", "rel", "cwd=qlst.cfg system=/s/qlst/qlst.cfg "},
        {"/", nullptr, nullptr, "/", "", "cwd=qlst.cfg user=/.config/qlst/qlst.cfg system=/qlst/qlst.cfg "},
        // The installed default: for the prefix /usr in /etc/xdg, where an
        // unset XDG_CONFIG_DIRS looks already, so looked at once; under any
        // other prefix after the system's folders.
        {nullptr, nullptr, nullptr, nullptr, "", "cwd=qlst.cfg system=/etc/xdg/qlst/qlst.cfg ", "/etc/xdg"},
        {nullptr, nullptr, nullptr, "/s:/etc/xdg/", "",
         "cwd=qlst.cfg system=/s/qlst/qlst.cfg system=/etc/xdg/qlst/qlst.cfg ", "/etc/xdg"},
        {nullptr, nullptr, nullptr, nullptr, "",
         "cwd=qlst.cfg system=/etc/xdg/qlst/qlst.cfg system=/home/ann/.local/etc/xdg/qlst/qlst.cfg ",
         "/home/ann/.local/etc/xdg"},
        {nullptr, nullptr, nullptr, "/s", "",
         "cwd=qlst.cfg system=/s/qlst/qlst.cfg system=/opt/q/etc/xdg/qlst/qlst.cfg ", "/opt/q/etc/xdg/"},
        // A PATH entry that names the same file does not stand for it.
        {nullptr, nullptr, "/opt/q/etc/xdg/qlst", "/s", "",
         "cwd=qlst.cfg path=/opt/q/etc/xdg/qlst/qlst.cfg system=/s/qlst/qlst.cfg system=/opt/q/etc/xdg/qlst/qlst.cfg ",
         "/opt/q/etc/xdg"},
        // A relative one: nothing more.
        {nullptr, nullptr, nullptr, "/s", "", "cwd=qlst.cfg system=/s/qlst/qlst.cfg ", "etc/xdg"},
    };
    for (const Case& c : cases) {
        SettingsEnvironment env;
        env.home = c.home;
        env.xdg_config_home = c.xdg_config_home;
        env.path = c.path;
        env.xdg_config_dirs = c.xdg_config_dirs;
        env.password_home = c.password_home;
        env.installed_xdg_dir = c.installed ? c.installed : "";
        EXPECT_EQ(joined(settings_candidates(env)), c.expected)
            << (c.home ? c.home : "(no HOME)") << " " << (c.path ? c.path : "(no PATH)") << " "
            << (c.installed ? c.installed : "(none installed)");
    }
    // This program, in the build's tree, was not installed: an installed
    // copy's default never takes part.
    EXPECT_EQ(current_settings_environment().installed_xdg_dir, "");
}

// An install under any prefix puts the default in that prefix's
// configuration folder, and the program finds it from its own folder.
TEST(SettingsPlaces, InstalledDefaultFromTheProgramsFolder) {
    const InstallFolders usr_local = {"bin", "etc", "/usr/local/etc/xdg"};
    struct Case {
        const char* program_folder;
        InstallFolders build;
        const char* expected;
    };
    const Case cases[] = {
        {"/usr/local/bin", usr_local, "/usr/local/etc/xdg"},
        {"/home/ann/.local/bin", usr_local, "/home/ann/.local/etc/xdg"},  // cmake --install --prefix ~/.local
        {"/usr/bin", usr_local, "/etc/xdg"},                              // the prefix /usr keeps /etc
        {"/home/ann/.local/bin", {"bin", "etc", "/etc/xdg"}, "/home/ann/.local/etc/xdg"},  // a build for /usr
        {"/opt/q/sbin", {"sbin", "conf", "/usr/local/conf/xdg"}, "/opt/q/conf/xdg"},
        {"/opt/q/bin", {"bin", "/srv/etc", "/srv/etc/xdg"}, "/srv/etc/xdg"},  // an absolute one stays
        {"/bin", usr_local, "/etc/xdg"},                                      // the prefix /
        // Not in a folder of programs (the build's tree): not installed, none.
        {"/work/qlst/build", usr_local, ""},
        {"/work/qlst/build", {"bin", "etc", "/etc/xdg"}, ""},  // a build for /usr, /etc/xdg/qlst installed
        {"/opt/q/bin", {"/opt/q/bin", "etc", "/opt/q/etc/xdg"}, "/opt/q/etc/xdg"},  // an absolute one: the build's
        {"/opt/r/bin", {"/opt/q/bin", "etc", "/opt/q/etc/xdg"}, ""},
        // Unknown: the build's.
        {"", usr_local, "/usr/local/etc/xdg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(installed_xdg_folder(c.program_folder, c.build), c.expected) << c.program_folder;
    }
}

TEST(SettingsPlaces, UserFileAndItsFolder) {
    SettingsEnvironment env;
    env.home = "/home/ann";
    EXPECT_EQ(user_settings_folder(env), "/home/ann/.config/qlst");
    EXPECT_EQ(user_settings_file(env), "/home/ann/.config/qlst/qlst.cfg");
    env.home = nullptr;
    EXPECT_EQ(user_settings_file(env), "");
    EXPECT_EQ(user_settings_folder(env), "");
    env.xdg_config_home = "/cfg";  // no home, but a folder of the user's
    EXPECT_EQ(user_settings_file(env), "/cfg/qlst/qlst.cfg");
}

TEST(SettingsPlaces, WithNoHomeAtAllASaveGoesToTheCurrentDirectory) {
    SettingsEnvironment env;
    EXPECT_EQ(own_settings_file(env), "qlst.cfg");
    env.home = "/home/ann";
    EXPECT_EQ(own_settings_file(env), "/home/ann/.config/qlst/qlst.cfg");

    // The system's default loaded, no home: the current directory's file,
    // which must not exist yet.
    TempDir dir;
    InDirectory here(dir.path);
    SavedVariables variables;
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    password_home_fake_for_test("");
    SaveTarget target = settings_save_target("/etc/xdg/qlst/qlst.cfg", "/etc/xdg/qlst/qlst.cfg", true);
    EXPECT_EQ(target.path, "qlst.cfg");
    EXPECT_FALSE(target.replace);
    EXPECT_TRUE(target.ready);
    password_home_fake_for_test(nullptr);
}

TEST(SettingsPlaces, ASaveReplacesOnlyTheFileLoadedAndMakesTheUsersFolder) {
    TempDir dir;
    SavedVariables variables;
    setenv("XDG_CONFIG_HOME", (dir / "a/b").c_str(), 1);
    std::string own = dir / "a/b/qlst/qlst.cfg";
    dir.write("loaded.cfg", "x");
    dir.write("system.cfg", "x");
    struct Case {
        std::string wanted, loaded;
        bool system;
        std::string path;
        bool replace;
    };
    const Case cases[] = {
        {dir / "loaded.cfg", dir / "loaded.cfg", false, dir / "loaded.cfg", true},
        {dir / "system.cfg", dir / "system.cfg", true, own, false},         // the system's default
        {dir / "gone/qlst.cfg", dir / "gone/qlst.cfg", false, own, false},  // may not be replaced
        {own, "", false, own, false},                                       // nothing loaded
        {dir / "other.cfg", dir / "loaded.cfg", false, dir / "other.cfg", false},
    };
    for (const Case& c : cases) {
        SaveTarget target = settings_save_target(c.wanted, c.loaded, c.system);
        EXPECT_EQ(target.path, c.path) << c.wanted;
        EXPECT_EQ(target.replace, c.replace) << c.wanted;
        EXPECT_TRUE(target.ready) << c.wanted;
    }
    struct stat st;
    EXPECT_EQ(stat((dir / "a/b/qlst").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A folder of the user's that cannot be made.
    dir.write("file", "x");
    setenv("XDG_CONFIG_HOME", (dir / "file/sub").c_str(), 1);
    EXPECT_FALSE(settings_save_target(dir / "file/sub/qlst/qlst.cfg", "", false).ready);
}
