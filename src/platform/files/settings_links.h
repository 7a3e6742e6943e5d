// The settings file's chain of symbolic links, followed by the program
// itself so that a save replaces the end of the chain and every link stays
// a link; and the rule of whose links and files are used, so that nobody
// can decide another user's settings, or aim their save, by leaving a file
// or a link where they will look.
#pragma once
#include <sys/stat.h>

#include "platform/files/path_at.h"

// Follows the links at the location (at most 40), leaving it at the first
// name that is not a link, which need not exist. False with errno: ELOOP
// for a longer chain, EACCES for a link that the rule refuses.
bool follow_settings_links(PathAt* at);

// A link or a file on the way to the settings is used only when it belongs
// to the user or to root, in whatever folder it stands.
bool may_be_used_by(const struct stat& entry, uid_t user);
// The same rule for this process's user; false with errno EACCES when it
// refuses.
bool passes_owner_rule(const struct stat& entry);
