// The settings file with every default as the tests state it
// (tests/support/default_settings.txt), coded here independently of the
// program, so that the program's own defaults can be checked against it.
#pragma once
#include <vector>

// The 82 bytes of the settings file with every default.
std::vector<unsigned char> default_settings_bytes();
