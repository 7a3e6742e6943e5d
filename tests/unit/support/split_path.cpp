// A path split into drive, directory, name and extension (split_path.h).
#include "split_path.h"

#include <cstring>

// Splits from the right: "C:\a\b.txt" gives drive "C:", directory "\a\" with its closing
// separator, name "b" and extension ".txt".
void split_path(const char* path, SplitPath* parts) {
    *parts = {};
    const char* rest = path;
    if (rest[0] != '\0' && rest[1] == ':') {
        parts->drive.assign(rest, 2);
        rest += 2;
    }
    size_t length = std::strlen(rest);
    size_t start = 0;  // of the last component
    for (size_t k = length; k > 0; k--) {
        if (rest[k - 1] == '\\' || rest[k - 1] == '/') {
            start = k;
            break;
        }
    }
    const char* last = rest + start;
    // Without this case the dot search would split ".." into name "." and extension ".".
    if (std::strcmp(last, ".") == 0 || std::strcmp(last, "..") == 0) {
        parts->directory.assign(rest, length);
        return;
    }
    parts->directory.assign(rest, start);
    // Searching only the last component keeps a dot in a directory name from counting; ".profile"
    // gives an empty name.
    const char* dot = std::strrchr(last, '.');
    if (dot == nullptr) {
        parts->name = last;
        return;
    }
    parts->name.assign(last, static_cast<size_t>(dot - last));
    parts->extension = dot;
}
