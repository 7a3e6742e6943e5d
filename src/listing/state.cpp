// The listing's process-wide state (listing/state.h), in its starting values.
#include "listing/state.h"

int drive = no_drive;
std::string file_spec;
int32_t sector_size = 0;
uint64_t drive_total_bytes = 0;
uint64_t drive_free_bytes = 0;
int screen_rows = 0;
long rows_before_listing = 0;

std::vector<const Entry*> listed_entries;
int32_t entry_count = 0;
float total_bytes = 0;
float allocated_bytes = 0;

ColumnRange column_ranges[6] = {};
