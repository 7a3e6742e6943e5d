// Paths longer than the system takes: directories opened a few components
// at a time, or relative to the current directory when the path lies
// inside it; the listing and the settings file at such a depth.
#include "platform/files/path_at.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/files/files.h"
#include "support/temp_dir.h"

namespace {

// A chain of directories below a temporary one, deeper than the system's
// path limit, and a descriptor of the deepest.
struct DeepDir {
    TempDir top;
    std::string path;
    int fd = -1;
    DeepDir() : path(top.path) {
        fd = open(top.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int k = 0; path.size() <= 4096 + 500; k++) {
            std::string name = std::to_string(k) + std::string(120, 'd');
            if (mkdirat(fd, name.c_str(), 0755) != 0) std::abort();
            int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = next;
            path += "/" + name;
        }
    }
    ~DeepDir() { close(fd); }
    void write(const char* name, const std::string& bytes) const {
        int file = openat(fd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(file);
    }
    std::string names() const {
        std::string text;
        DIR* dir = fdopendir(dup(fd));
        rewinddir(dir);  // the duplicate shares the offset of earlier reads
        while (const dirent* e = readdir(dir)) {
            std::string entry = e->d_name;
            if (entry != "." && entry != "..") text += entry + " ";
        }
        closedir(dir);
        return text;
    }
};

// The current directory moved into the deep one for the life of the object.
struct InDeepDir {
    std::string previous;
    explicit InDeepDir(const DeepDir& deep) {
        char buffer[4096];
        previous = getcwd(buffer, sizeof buffer) ? buffer : "/";
        if (fchdir(deep.fd) != 0) std::abort();
    }
    ~InDeepDir() {
        if (chdir(previous.c_str()) != 0) std::abort();
    }
};

std::string found(const std::string& pattern) {
    std::string names;
    FindRecord record;
    for (int r = find_first(pattern.c_str(), ATTR_DIRECTORY | ATTR_HIDDEN, &record); r == 0; r = find_next(&record)) {
        names += record.name;
        names += ' ';
    }
    return names;
}

std::string read_all(const std::string& path) {
    SettingsFile* file = settings_open_read(path.c_str());
    if (file == nullptr) return "(none)";
    std::string back;
    for (int c; (c = settings_read_byte(file)) != -1;) back += static_cast<char>(c);
    settings_close(file);
    return back;
}

}  // namespace

TEST(PathAt, ShortNamesAreLeftAsTheyAre) {
    PathAt at{std::string("/etc/passwd")};
    ASSERT_TRUE(shorten(&at));
    EXPECT_EQ(at.dir_fd, AT_FDCWD);
    EXPECT_EQ(at.name, "/etc/passwd");
}

TEST(PathAt, ListingBelowTheSystemsPathLimit) {
    DeepDir deep;
    deep.write("inside.txt", "x");
    // From elsewhere, opened a few components at a time.
    EXPECT_EQ(found(c_pattern(deep.path + "/*.txt")), "inside.txt ");
    EXPECT_EQ(open_directory((deep.path + "/missing").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(path_kind(deep.path.c_str()), PathKind::directory);
    EXPECT_EQ(path_kind((deep.path + "/inside.txt").c_str()), PathKind::entry);
    {
        // Inside it, the current directory as written by current_directory.
        InDeepDir here(deep);
        std::string cwd = current_directory();
        EXPECT_EQ(cwd, c_pattern(deep.path));
        EXPECT_EQ(found(cwd + "\\*.*"), ". .. inside.txt ");
        PathAt at{deep.path + "/inside.txt"};
        ASSERT_TRUE(shorten(&at));
        EXPECT_EQ(at.dir_fd, AT_FDCWD);
        EXPECT_EQ(at.name, "inside.txt");
    }
    DiskInfo info;
    disk_free(drive_c, &info, c_pattern(deep.path + "/*.*").c_str());
    EXPECT_EQ(info.sectors_per_unit, 1);
}

TEST(PathAt, AComponentLongerThanAnyNameFails) {
    std::string path = "/tmp/" + std::string(path_at_limit + 10, 'n') + "/x";
    EXPECT_EQ(open_directory(path.c_str()), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

TEST(PathAt, SettingsFileFoundReadAndSavedBelowTheLimit) {
    DeepDir deep;
    std::string path = deep.path + "/qlst.cfg";
    deep.write("qlst.cfg", "old");
    for (bool inside : {false, true}) {
        InDirectory elsewhere("/");
        std::unique_ptr<InDeepDir> here(inside ? new InDeepDir(deep) : nullptr);
        EXPECT_EQ(read_all(path), inside ? "new" : "old");
        SettingsFile* file = settings_create(path.c_str());
        ASSERT_NE(file, nullptr);
        settings_write_text(file, "new", 3);
        ASSERT_TRUE(settings_commit(file));
        EXPECT_EQ(read_all(path), "new");
        // The current directory's candidate, read below ".".
        SettingsFile* here_file = settings_open_read("qlst.cfg");
        EXPECT_EQ(here_file != nullptr, inside);
        settings_close(here_file);
        EXPECT_EQ(deep.names(), "qlst.cfg ");  // no new file left beside it
    }
}
