// The switches of the command line: the table of switch letters (the sort
// methods' letters come from their own table), the long switches, and the
// help screen.
#include "listing/switches.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string>

#include "config/menu.h"
#include "config/screen.h"
#include "config/sort_methods.h"
#include "platform/console/console.h"
#include "platform/text/ascii.h"

namespace {

constexpr SwitchLetter other_letters[] = {
    {',', SwitchEffect::toggle, &Config::commas, 0},
    {'2', SwitchEffect::columns, nullptr, 2},
    {'3', SwitchEffect::columns, nullptr, 3},
    {'4', SwitchEffect::columns, nullptr, 4},
    {'6', SwitchEffect::columns, nullptr, 6},
    {'?', SwitchEffect::help, nullptr, 0},
    {'H', SwitchEffect::help, nullptr, 0},
    {'A', SwitchEffect::toggle, &Config::auto_columns, 0},
    {'C', SwitchEffect::set, &Config::clear_screen, 0},
    {'K', SwitchEffect::configuration, nullptr, 0},
    {'P', SwitchEffect::toggle, &Config::pause, 0},
};

// Every switch letter: the others, then one for each sort method.
constexpr auto switch_letters = [] {
    std::array<SwitchLetter, std::size(other_letters) + std::size(sort_methods)> table{};
    size_t n = 0;
    for (const SwitchLetter& letter : other_letters) table[n++] = letter;
    for (const SortMethod& method : sort_methods) {
        table[n++] = {method.switch_letter, SwitchEffect::sort, nullptr, method.number};
    }
    return table;
}();

// The version in ASCII as the package gives it (QLST_VERSION, from the
// build); the banners keep the program's own version text.
void show_version() { write_formatted("qlst %s\n\r", QLST_VERSION); }

constexpr const char* invalid_switch = "\n\rInvalid switch, so there.\n\r";

// --color's WHEN; any other is an invalid switch.
void choose_colour(const char* when) {
    static const struct {
        const char* name;
        ColourChoice choice;
    } choices[] = {{"always", ColourChoice::always}, {"never", ColourChoice::never}, {"auto", ColourChoice::automatic}};
    for (const auto& choice : choices) {
        if (std::strcmp(when, choice.name) == 0) {
            console_choose_colour(choice.choice);
            return;
        }
    }
    end_with_failure(invalid_switch);
}

void apply_switch(const SwitchLetter& letter) {
    switch (letter.effect) {
    case SwitchEffect::toggle: toggle_flag(&(config.*letter.field)); break;
    case SwitchEffect::set: config.*letter.field = 1; break;
    case SwitchEffect::columns:
        config.columns = letter.value;
        config.auto_columns = 0;
        break;
    case SwitchEffect::sort: config.sort_method = letter.value; break;
    case SwitchEffect::help: show_help(); end_process(0);
    case SwitchEffect::configuration: end_run(run_configuration());
    }
}

}  // namespace

const SwitchLetter* find_switch(char c) {
    for (const SwitchLetter& letter : switch_letters) {
        if (ascii_upper(c) == letter.letter) return &letter;
    }
    return nullptr;
}

void toggle_flag(int* flag) { *flag = *flag != 0 ? 0 : 1; }

void apply_switches(const char* text) {
    if (std::strcmp(text, "--help") == 0) {
        show_help();
        end_process(0);
    }
    if (std::strcmp(text, "--version") == 0) {
        show_version();
        end_process(0);
    }
    if (std::strncmp(text, "--color", 7) == 0 && (text[7] == '\0' || text[7] == '=')) {
        choose_colour(text[7] == '=' ? text + 8 : "always");
        return;
    }
    if (std::strncmp(text, "--width=", 8) == 0) {
        int width = parse_output_width(text + 8);
        if (width == 0) end_with_failure(invalid_switch);
        console_choose_width(width);
        return;
    }
    size_t length = std::strlen(text);
    for (size_t k = 1; k < length; k++) {
        const SwitchLetter* letter = find_switch(text[k]);
        if (!letter) end_with_failure(invalid_switch);
        apply_switch(*letter);
    }
}

void show_help() {
    std::string title = std::string("Qubelist for OS/2 v") + version_text + " by Oswin Tarrabee";
    write_framed("\n\r         ", colours::magenta, title.c_str());
    write_framed("\n\r", colours::dark_grey, "Copyright (c) 2026 qlst developers; MIT License");
    write_text("\r\n");
    set_text_colour(colours::light_grey);
    static const char* const lines[] = {
        "\n\rQubelist is a replacement for OS/2's lame DIR command.",
        "\n\n\rSYNTAX:  QLST [switches] [path]",
        "\n\rWhere:",
        "\n\r  [path]     : Path to display (optional).",
        "\n\r  /?         : This help screen.",
        "\n\r  /2,3,4,6   : Display listing in 2,3,4, or 6 columns.",
        "\n\r  /A         : Autodetect the number of columns",
        "\n\r  /C         : Clear screen before display.",
        "\n\r  /K         : Full screen configuration",
        "\n\r  /P         : Toggle pausing for each screenful.",
        "\n\r  /N,X,S     : Sort by Name, eXtension, or no Sort.",
        "\n\r  /,         : Toggle display totals with commas.",
        "\n\r\n  Switches may be combined, or specified seperately.",
        "\n\r  Examples:  QLst /n /3 D:\\",
        "\n\r             QLst /nc3 C:\\*.exe",
        // The long options of this system's command line.
        "\n\r  --color[=WHEN] : Colours always, never, or auto (on a terminal).",
        "\n\r  --width=N      : Display listing N columns wide (40 to 1000).",
        "\n\r  --             : End of switches; every later argument is a path.",
        "\n\r  --version      : Display the name and version.",
        "\n\r",
    };
    for (const char* line : lines) write_formatted("%s", line);
}
