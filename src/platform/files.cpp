// File-system and clock services (placeholder until the POSIX layer lands).
#include "platform/files.h"

#include <cstdio>

// Answers searches, drive and clock queries with fixed values, while settings writes go through
// stdio to a real file. The pointer from settings_create carries the open stream through the write
// calls until settings_commit ends it.
int find_first(const char*, int, FindRecord*) { return 1; }
int find_next(FindRecord*) { return 1; }
bool name_matches(const char*, const char*) { return false; }
std::string name_to_cp437(const char* bytes, size_t length) { return std::string(bytes, length); }
void disk_free(int, DiskInfo* info, const char*) {
    // One unit of one 512-byte sector makes 512 bytes, both free and in total.
    info->available_units = 1;
    info->total_units = 1;
    info->bytes_per_sector = 512;
    info->sectors_per_unit = 1;
}
int current_disk() { return 2; }
std::string current_directory() { return "C:\\"; }
std::string search_path(const char*) { return {}; }
void split_path(const char*, SplitPath* parts) { *parts = {}; }
void get_date(int* year, int* month, int* day) { *year = 1994, *month = 1, *day = 1; }
void get_time(int* hour, int* minute, int* second, int* hundredths) { *hour = *minute = *second = *hundredths = 0; }
struct SettingsFile {
    FILE* f;
};
SettingsFile* settings_open_read(const char*) { return nullptr; }
int settings_read_byte(SettingsFile*) { return -1; }
void settings_close(SettingsFile*) {}
SettingsFile* settings_create(const char* path) {
    // Mode "wb" empties an existing file at once, before any byte is written.
    FILE* f = std::fopen(path, "wb");
    return f ? new SettingsFile{f} : nullptr;
}
void settings_write_byte(SettingsFile* file, int byte) { std::fputc(byte, file->f); }
void settings_write_text(SettingsFile* file, const char* text, size_t length) { std::fwrite(text, 1, length, file->f); }
bool settings_commit(SettingsFile* file) {
    // fclose writes out what stdio still buffers, so a failure there makes the result false. The
    // object is freed either way, so the pointer is dead afterwards.
    bool ok = std::fclose(file->f) == 0;
    delete file;
    return ok;
}
