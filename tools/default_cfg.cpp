// Writes the settings file with every default, through the program's own
// save, in place of the one an earlier build wrote (a save replaces only a
// file it loaded).
#include <cstdio>

#include "config/settings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qlst_default_cfg PATH\n");
        return 2;
    }
    console_init();
    apply_default_settings();
    config.config_path = argv[1];
    std::remove(argv[1]);
    save_settings();
    end_process(0);
}
