// The settings file's chain of symbolic links, followed by the program
// itself so that a save replaces the end of the chain and every link stays
// a link; under the rule by which the system protects folders that are
// sticky and writable by all, so that a link planted there by another
// user is neither read nor written through.
#pragma once
#include <sys/stat.h>

#include "platform/files/path_at.h"

// Follows the links at the location (at most 40), leaving it at the first
// name that is not a link, which need not exist. False with errno: ELOOP
// for a longer chain, EACCES for a link that the rule refuses.
bool follow_settings_links(PathAt* at);

// A link in a folder that is sticky and writable by all is followed only
// when it belongs to the follower or to the folder's owner.
bool link_may_be_followed(const struct stat& link, const struct stat& folder, uid_t follower);
