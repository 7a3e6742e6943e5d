// The settings record, its defaults and the settings file: 52 coded value
// bytes in file order, then ten three-character extension texts; which
// candidate is loaded, and where a save writes.
#include "config/settings.h"

#include <cstring>

#include "config/settings_places.h"
#include "platform/files/files.h"

Config config;

int encode_letter(int value) { return static_cast<int>(static_cast<unsigned>(value) + 97u) & 0xFF; }
int decode_letter(int byte) { return byte - 97; }
int encode_plain(int value) { return static_cast<int>(static_cast<unsigned>(value) & 0xFFu); }
int decode_plain(int byte) { return byte; }

namespace {

enum class Coding { letter, plain };

struct Field {
    int* value;
    Coding coding;
};

// The 52 value bytes of a record in the order the file stores them.
int value_fields(Config& record, Field* fields) {
    int n = 0;
    auto letter = [&](int& v) { fields[n++] = {&v, Coding::letter}; };
    auto plain = [&](int& v) { fields[n++] = {&v, Coding::plain}; };
    auto pair = [&](ColourPair& p) {
        letter(p.foreground);
        letter(p.background);
    };
    letter(record.columns);
    letter(record.commas);
    letter(record.clear_screen);
    letter(record.auto_columns);
    letter(record.sort_method);
    letter(record.pause);
    plain(record.min_files_3);
    plain(record.min_files_4);
    plain(record.min_files_6);
    pair(record.info1_colour);
    pair(record.info2_colour);
    pair(record.border_colour);
    pair(record.directory_colour);
    pair(record.hidden_colour);
    pair(record.default_file_colour);
    pair(record.date_colour);
    pair(record.time_colour);
    pair(record.attribute_colour);
    pair(record.size_colour);
    letter(record.reserved_1);
    letter(record.reserved_2);
    for (ColourPair& p : record.ext_colour) pair(p);
    letter(record.search_attributes);
    return n;
}

constexpr int value_byte_count = 52;

void read_extension_texts(SettingsFile* file, Config* values) {
    for (auto& slot : values->ext_name) {
        int length = 0;
        char text[4] = {};
        for (int k = 0; k < 3; k++) {
            int byte = settings_read_byte(file);
            if (byte < 0) break;
            text[length++] = static_cast<char>(byte);
        }
        // A text with no byte left keeps its contents; one cut short takes
        // the bytes that are there. A zero byte ends the text where it stands.
        if (length > 0) std::memcpy(slot, text, sizeof text);
    }
}

}  // namespace

std::string settings_bytes(const Config& values) {
    // The fields' coding is stated once, for reading: a copy gives them.
    Config record = values;
    std::string bytes;
    Field fields[value_byte_count];
    int count = value_fields(record, fields);
    for (int k = 0; k < count; k++) {
        int v = *fields[k].value;
        bytes += static_cast<char>(fields[k].coding == Coding::letter ? encode_letter(v) : encode_plain(v));
    }
    // Each text fills its three bytes, a short one (read from a file with a
    // zero byte or cut short) with zero bytes, so the next text stays in place.
    for (const auto& text : values.ext_name) {
        size_t length = strnlen(text, 3);
        bytes.append(text, length);
        bytes.append(3 - length, '\0');
    }
    return bytes;
}

LoadedSettings load_settings() {
    // A candidate that cannot be read, or whose place cannot be looked at,
    // is passed over.
    for (const SettingsCandidate& candidate : settings_candidates(current_settings_environment())) {
        LoadedSettings loaded = load_settings_from(candidate.path);
        if (loaded.found()) {
            loaded.system_default = candidate.place == SettingsPlace::system;
            return loaded;
        }
    }
    return {};
}

LoadedSettings load_settings_from(const std::string& path) {
    LoadedSettings loaded;
    SettingsFile* file = path.empty() ? nullptr : settings_open_read(path.c_str());
    if (!file) return loaded;
    loaded.path = path;
    Field fields[value_byte_count];
    int count = value_fields(loaded.values, fields);
    for (int k = 0; k < count; k++) {
        int byte = settings_read_byte(file);
        *fields[k].value = fields[k].coding == Coding::letter ? decode_letter(byte) : decode_plain(byte);
    }
    read_extension_texts(file, &loaded.values);
    settings_close(file);
    return loaded;
}

std::string settings_file_for(const LoadedSettings& loaded) {
    return loaded.found() ? loaded.path : own_settings_file(current_settings_environment());
}

SavedSettings save_settings(const Config& values, const LoadedSettings& loaded) {
    SaveTarget target = settings_save_target(settings_file_for(loaded), loaded.path, loaded.system_default);
    SettingsFile* file = target.ready ? settings_create(target.path.c_str(), target.replace) : nullptr;
    if (!file) return {RunEnd::settings_not_opened, target.path};
    const std::string bytes = settings_bytes(values);
    settings_write_text(file, bytes.data(), bytes.size());
    if (!settings_commit(file)) return {RunEnd::settings_not_written, target.path};
    return {RunEnd::done, target.path};
}

bool save_copies_system_default(const Config& values, const LoadedSettings& loaded) {
    return loaded.system_default && settings_bytes(values) == settings_bytes(loaded.values);
}

Config default_settings() {
    static const char* const names[10] = {"EXE", "CMD", "COM", "TXT", "CPP", "SYS", "BAT", "DOC", "BMP", "GIF"};
    static const int foregrounds[10] = {11, 12, 10, 15, 9, 3, 14, 4, 7, 6};
    Config values{};
    values.columns = 2;
    values.commas = 1;
    values.clear_screen = 0;
    values.auto_columns = 1;
    values.sort_method = sort_by_extension;
    values.pause = 1;
    values.min_files_3 = 20;
    values.min_files_4 = 45;
    values.min_files_6 = 90;
    values.info1_colour = {8, 0};
    values.info2_colour = {5, 0};
    values.border_colour = {1, 0};
    values.directory_colour = {5, 0};
    values.hidden_colour = {2, 0};
    values.default_file_colour = {1, 0};
    values.date_colour = {4, 0};
    values.time_colour = {14, 0};
    values.attribute_colour = {12, 0};
    values.size_colour = {7, 0};
    values.reserved_1 = 0;
    values.reserved_2 = 0;
    for (int i = 0; i < 10; i++) {
        values.ext_colour[i] = {foregrounds[i], 0};
        std::memcpy(values.ext_name[i], names[i], 4);
    }
    values.search_attributes = 55;
    return values;
}
