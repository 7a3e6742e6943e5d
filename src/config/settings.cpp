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

// The 52 value bytes in the order the file stores them.
int value_fields(Field* fields) {
    int n = 0;
    auto letter = [&](int& v) { fields[n++] = {&v, Coding::letter}; };
    auto plain = [&](int& v) { fields[n++] = {&v, Coding::plain}; };
    auto pair = [&](ColourPair& p) {
        letter(p.foreground);
        letter(p.background);
    };
    letter(config.columns);
    letter(config.commas);
    letter(config.clear_screen);
    letter(config.auto_columns);
    letter(config.sort_method);
    letter(config.pause);
    plain(config.min_files_3);
    plain(config.min_files_4);
    plain(config.min_files_6);
    pair(config.info1_colour);
    pair(config.info2_colour);
    pair(config.border_colour);
    pair(config.directory_colour);
    pair(config.hidden_colour);
    pair(config.default_file_colour);
    pair(config.date_colour);
    pair(config.time_colour);
    pair(config.attribute_colour);
    pair(config.size_colour);
    letter(config.reserved_1);
    letter(config.reserved_2);
    for (ColourPair& p : config.ext_colour) pair(p);
    letter(config.search_attributes);
    return n;
}

constexpr int value_byte_count = 52;

// The file that the last load read (empty: none), and whether it was the
// system's default; then the record's bytes as that load left them.
std::string loaded_path;
bool loaded_system_default = false;
std::string system_default_bytes;

void read_extension_texts(SettingsFile* file) {
    for (auto& slot : config.ext_name) {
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

// The file's bytes for the record as it is: the value bytes, each in its
// coding, then each text filling its three bytes, a short one (read from a
// file with a zero byte or cut short) with zero bytes, so the next text
// stays in place.
std::string settings_bytes() {
    std::string bytes;
    Field fields[value_byte_count];
    int count = value_fields(fields);
    for (int k = 0; k < count; k++) {
        int v = *fields[k].value;
        bytes += static_cast<char>(fields[k].coding == Coding::letter ? encode_letter(v) : encode_plain(v));
    }
    for (const auto& text : config.ext_name) {
        size_t length = strnlen(text, 3);
        bytes.append(text, length);
        bytes.append(3 - length, '\0');
    }
    return bytes;
}

// A save that fails ends the configuration program: its screen gives way,
// and the message stands on its own row.
[[noreturn]] void fail_save(const char* message) {
    set_text_background(colours::black);
    clear_window();
    end_with_failure(message);
}

}  // namespace

int load_settings() {
    // A candidate that cannot be read, or whose place cannot be looked at,
    // is passed over.
    for (const SettingsCandidate& candidate : settings_candidates(current_settings_environment())) {
        if (load_settings_from(candidate.path) == 0) {
            loaded_system_default = candidate.place == SettingsPlace::system;
            if (loaded_system_default) system_default_bytes = settings_bytes();
            return 0;
        }
    }
    return 1;
}

int load_settings_from(const std::string& path) {
    SettingsFile* file = path.empty() ? nullptr : settings_open_read(path.c_str());
    loaded_system_default = false;
    system_default_bytes.clear();
    if (!file) {
        config.config_path.clear();
        loaded_path.clear();
        return 1;
    }
    config.config_path = path;
    loaded_path = path;
    Field fields[value_byte_count];
    int count = value_fields(fields);
    for (int k = 0; k < count; k++) {
        int byte = settings_read_byte(file);
        *fields[k].value = fields[k].coding == Coding::letter ? decode_letter(byte) : decode_plain(byte);
    }
    read_extension_texts(file);
    settings_close(file);
    return 0;
}

void save_settings() {
    SaveTarget target = settings_save_target(config.config_path, loaded_path, loaded_system_default);
    config.config_path = target.path;
    SettingsFile* file = target.ready ? settings_create(target.path.c_str(), target.replace) : nullptr;
    if (!file) fail_save("ERROR opening file");
    const std::string bytes = settings_bytes();
    settings_write_text(file, bytes.data(), bytes.size());
    if (!settings_commit(file)) fail_save("ERROR writing file");
}

bool save_copies_system_default() { return loaded_system_default && settings_bytes() == system_default_bytes; }

void apply_default_settings() {
    static const char* const names[10] = {"EXE", "CMD", "COM", "TXT", "CPP", "SYS", "BAT", "DOC", "BMP", "GIF"};
    static const int foregrounds[10] = {11, 12, 10, 15, 9, 3, 14, 4, 7, 6};
    config.columns = 2;
    config.commas = 1;
    config.clear_screen = 0;
    config.auto_columns = 1;
    config.sort_method = sort_by_extension;
    config.pause = 1;
    config.min_files_3 = 20;
    config.min_files_4 = 45;
    config.min_files_6 = 90;
    config.info1_colour = {8, 0};
    config.info2_colour = {5, 0};
    config.border_colour = {1, 0};
    config.directory_colour = {5, 0};
    config.hidden_colour = {2, 0};
    config.default_file_colour = {1, 0};
    config.date_colour = {4, 0};
    config.time_colour = {14, 0};
    config.attribute_colour = {12, 0};
    config.size_colour = {7, 0};
    config.reserved_1 = 0;
    config.reserved_2 = 0;
    for (int i = 0; i < 10; i++) {
        config.ext_colour[i] = {foregrounds[i], 0};
        std::memcpy(config.ext_name[i], names[i], 4);
    }
    config.search_attributes = 55;
    config.config_path = own_settings_file(current_settings_environment());
}
