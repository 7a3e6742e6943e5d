// The one temporary file that a save has open, known to the handler of the
// ending signals so that a signal between its creation and its rename does
// not leave it behind. Every change of it runs with the signals held back,
// so the handler sees its name either whole or not at all.
#pragma once
#include <string>

// Creates name (below dir_fd) for writing, only when nothing has that name
// yet, with mode 0600, and remembers it; the descriptor, or -1 with errno.
int temporary_file_create(int dir_fd, const std::string& name);
// Renames it to target (below the same directory) and forgets it; false
// with errno when the rename fails (it is still remembered).
bool temporary_file_rename(const std::string& target);
// Gives it the name target (below the same directory) only where nothing
// has that name, and forgets it; false with errno (EEXIST when something
// took the name meanwhile) when it cannot, and it is still remembered.
bool temporary_file_publish(const std::string& target);
// Removes it and forgets it.
void temporary_file_remove();
// Removes it from a signal handler (async-signal-safe).
void temporary_file_remove_now();
