// The settings file's chain of symbolic links, followed by the program
// itself so that a save replaces the end of the chain and every link stays
// a link; under the rule by which the system protects folders that are
// sticky and writable by all, so that a link or a file planted there by
// another user is neither read nor written through.
#pragma once
#include <sys/stat.h>

#include "platform/files/path_at.h"

// Follows the links at the location (at most 40), leaving it at the first
// name that is not a link, which need not exist. False with errno: ELOOP
// for a longer chain, EACCES for a link that the rule refuses.
bool follow_settings_links(PathAt* at);

// An entry (a link, a file) in a folder that is sticky and writable by all
// is used only when it belongs to the user or to the folder's owner.
bool may_be_used_in_folder(const struct stat& entry, const struct stat& folder, uid_t user);
// The same rule for the entry at the location, against the folder that
// holds it; false with errno (EACCES when the rule refuses).
bool passes_folder_rule(const PathAt& at, const struct stat& entry);
