// The temporary file of a save: created only where nothing is, renamed
// into place, and removed by the signal handler's call.
#include "platform/files/temporary_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "support/temp_dir.h"

TEST(TemporaryFile, CreatedRenamedOrRemoved) {
    TempDir dir;
    int at = open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    dir.write("taken", "");
    EXPECT_EQ(temporary_file_create(at, "taken"), -1);
    EXPECT_EQ(errno, EEXIST);

    int fd = temporary_file_create(at, ".new");
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(temporary_file_rename("final"));
    EXPECT_FALSE(temporary_file_rename("again"));  // forgotten once renamed

    fd = temporary_file_create(at, ".new");
    ASSERT_GE(fd, 0);
    close(fd);
    temporary_file_remove_now();  // as the handler of an ending signal does
    temporary_file_remove_now();
    auto names = dir.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"final", "taken"}));
    close(at);
}
