// The console model's rows as text, for tests that read the screen.
#pragma once
#include <string>

// The characters of one row, as code page 437 bytes.
std::string console_row_text(int row);

// The characters of one row in UTF-8, a wide character once.
std::string console_row_utf8(int row);
