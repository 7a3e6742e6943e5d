// qlst with the drive figures given in QLST_FAKE_DISK ("available total
// bytes-per-sector", in units), for end-to-end tests of drives that no test
// machine has. Otherwise the program as it is.
#include <cstdio>
#include <cstdlib>

#include "listing/run.h"
#include "platform/files/files.h"
#include "platform/files/test_seam.h"

int main(int argc, char** argv) {
    const char* figures = std::getenv("QLST_FAKE_DISK");
    unsigned long long available = 0, total = 0, sector = 0;
    if (figures && std::sscanf(figures, "%llu %llu %llu", &available, &total, &sector) == 3) {
        DiskInfo info;
        info.available_units = available;
        info.total_units = total;
        info.bytes_per_sector = sector;
        info.sectors_per_unit = 1;
        disk_free_fake_for_test(&info);
    }
    process_entry(argc, argv);
}
