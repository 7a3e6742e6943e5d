// What the search can tell of a name pattern before it walks any name.
#pragma once

// True only when name_matches(pattern, name) holds for every name ("*",
// "*.*" and the like), so that a search can skip the walk.
bool pattern_matches_everything(const char* pattern);
