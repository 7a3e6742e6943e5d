// Search patterns of the program (drive, '\' or '/' separators) as POSIX
// paths, and the current directory, for the platform layer.
#pragma once
#include <string>

struct PosixPattern {
    std::string directory;  // the directory to read, as given ("." when none)
    std::string name;       // the last component: the name pattern
};

// False when the pattern names a drive other than C (any letter case).
// C:\X is /X, C:X and X are X below the current directory; only the last
// component is a name pattern.
bool pattern_to_posix(const char* pattern, PosixPattern* out);

// The current directory as a POSIX path; false when it cannot be found.
bool posix_current_directory(std::string* out);
