// The directory scan (placeholder).
#include "listing/scan.h"

#include "config/settings.h"

void scan_directory() { entry_count = 0; }
ColourPair extension_colour(char*) { return config.default_file_colour; }
void make_entry(const FindRecord&, Entry*) {}
