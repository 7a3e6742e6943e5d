// The listing's process-wide state (listing/state.h), in its starting values,
// and the pattern that the scan reads for the current directory.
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

namespace {

// The file_spec that stands for the current directory, so a later pattern
// (another path argument) is read as it is.
std::string current_directory_spec;
const std::string current_directory_pattern = "*.*";

}  // namespace

const std::string& scan_pattern() {
    return !file_spec.empty() && file_spec == current_directory_spec ? current_directory_pattern : file_spec;
}

void mark_current_directory_spec() { current_directory_spec = file_spec; }
