// The settings file's chain of symbolic links, followed by the program
// itself so that a save replaces the end of the chain and every link stays
// a link.
#pragma once
#include "platform/path_at.h"

// Follows the links at the location (at most 40), leaving it at the first
// name that is not a link, which need not exist. False with errno: ELOOP
// for a longer chain.
bool follow_settings_links(PathAt* at);
