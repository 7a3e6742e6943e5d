// A path split into drive, directory, name and extension. The extension is
// the last dot of the last component and what follows; "." and ".." are
// wholly directory; '\' and '/' both separate. The program itself does not
// split paths this way; the function stays with its test.
#pragma once
#include <string>

struct SplitPath {
    std::string drive;
    std::string directory;
    std::string name;
    std::string extension;
};
void split_path(const char* path, SplitPath* parts);
