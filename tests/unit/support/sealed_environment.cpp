// Seals the unit tests off from the machine: the process works in a
// scratch folder of its own in the build tree, with PATH, HOME,
// XDG_CONFIG_HOME, XDG_CONFIG_DIRS and TMPDIR pointing into it, so neither
// an installed qlst's default nor the user's own settings can change a
// result or be written. A test that finds a settings file outside that
// folder, where the program would look, fails at its start or its end.
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../../support/remove_tree.h"
#include "config/settings_places.h"

namespace {

std::string real_path(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? buffer : "";
}

bool inside(const std::string& path, const std::string& folder) {
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The first candidate that exists outside the folder (empty: none).
std::string settings_file_outside(const std::string& folder) {
    for (const SettingsCandidate& candidate : settings_candidates(current_settings_environment())) {
        struct stat st;
        if (lstat(candidate.path.c_str(), &st) != 0) continue;
        size_t slash = candidate.path.rfind('/');
        std::string parent = real_path(slash == std::string::npos ? "." : candidate.path.substr(0, slash + 1));
        if (parent.empty() || !inside(parent, folder)) {
            return slash == std::string::npos ? parent + "/" + candidate.path : candidate.path;
        }
    }
    return {};
}

class SealedCheck : public ::testing::EmptyTestEventListener {
  public:
    explicit SealedCheck(std::string folder) : folder_(std::move(folder)) {}
    void OnTestStart(const ::testing::TestInfo&) override { check("before"); }
    void OnTestEnd(const ::testing::TestInfo&) override { check("after"); }

  private:
    void check(const char* when) {
        std::string found = settings_file_outside(folder_);
        if (!found.empty())
            ADD_FAILURE() << "a settings file outside the test's scratch folder " << when << " it: " << found;
    }
    std::string folder_;
};

class SealedEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        mkdir(QLST_UNIT_SCRATCH, 0755);
        folder_ = std::string(QLST_UNIT_SCRATCH) + "/" + std::to_string(getpid());
        remove_tree(folder_);
        ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0) << folder_;
        folder_ = real_path(folder_);
        for (const char* name : {"bin", "home", "system", "tmp"}) mkdir((folder_ + "/" + name).c_str(), 0755);
        setenv("PATH", (folder_ + "/bin").c_str(), 1);
        setenv("HOME", (folder_ + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ + "/home/.config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (folder_ + "/system").c_str(), 1);
        setenv("TMPDIR", (folder_ + "/tmp").c_str(), 1);
        ASSERT_EQ(chdir(folder_.c_str()), 0);
        ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
        // Before the printer, so its failures are printed with the test's.
        ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
        listeners.Append(new SealedCheck(folder_));
        if (printer != nullptr) listeners.Append(printer);
    }
    void TearDown() override {
        if (chdir("/") == 0) remove_tree(folder_);
    }

  private:
    std::string folder_;
};

[[maybe_unused]] ::testing::Environment* const sealed = ::testing::AddGlobalTestEnvironment(new SealedEnvironment);

}  // namespace
