// What tests can replace in the file-system services: the threads of the
// directory search, the figures of the drive, a failure of the settings
// file's save at a stage of the test's choosing, and the home that the
// password database gives.
#pragma once
#include <cstddef>

#include "platform/files/files.h"

// How the searches that start from now on stat their matches.
// threads 0 takes as many threads as the process has CPUs (at most 8), 1
// one thread; threshold is the number of matches from which a search uses
// more than one. first_names, when set, runs once in each search after it
// has read its first threshold matches (all, when there are fewer) and
// before it stats any of them. startable, when not -1, is the number
// of workers whose start succeeds: the starts after them fail, as when the
// system has no thread or no memory left.
struct FindThreads {
    int threads = 0;
    size_t threshold = 512;
    void (*first_names)() = nullptr;
    int startable = -1;
};
void find_set_threads(const FindThreads& threads);

// The figures that disk_free gives for drive C from now on, in
// place of the file system's (null: the file system's again).
void disk_free_fake_for_test(const DiskInfo* figures);

// The next commit fails at the stage given, as if the system had
// reported an error there.
enum class SettingsFailure { none, write, sync, close, rename };
void settings_fail_next(SettingsFailure stage);

// The home that password_home gives from now on (null: the password
// database's again).
void password_home_fake_for_test(const char* home);
