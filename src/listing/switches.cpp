// The switches of the command line: the table of switch letters (the sort
// methods' letters come from their own table), the table of long switches,
// the reading of a switch argument, and the help screen, whose lines of the
// long switches come from their table.
#include "listing/switches.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>

#include "config/screen.h"
#include "config/sort_methods.h"
#include "platform/text/ascii.h"

namespace {

// Turns one command-line argument into changes to the run's settings or the console's colour and
// width, and draws the help screen. apply_switches first looks for a long switch; failing that, it
// looks up each character after the first in letter_table and applies it, until an outcome other
// than go_on ends the walk. help, version, configuration and end_of_switches are only reported to
// the caller, which has to act on them. The tables also feed the spans given to other code, and
// long_table the help lines of the long switches.
constexpr SwitchLetter other_letters[] = {
    {',', SwitchEffect::toggle, &Config::commas, 0, "toggle commas in the totals"},
    {'2', SwitchEffect::columns, nullptr, 2, "two columns"},
    {'3', SwitchEffect::columns, nullptr, 3, "three columns"},
    {'4', SwitchEffect::columns, nullptr, 4, "four columns"},
    {'6', SwitchEffect::columns, nullptr, 6, "six columns"},
    {'?', SwitchEffect::help, nullptr, 0, "the help screen"},
    {'H', SwitchEffect::help, nullptr, 0, "the help screen"},
    {'A', SwitchEffect::toggle, &Config::auto_columns, 0,
     "toggle choosing the column count from the number of entries"},
    {'C', SwitchEffect::set, &Config::clear_screen, 0, "clear the screen first"},
    {'K', SwitchEffect::configuration, nullptr, 0, "the configuration program"},
    {'P', SwitchEffect::toggle, &Config::pause, 0, "toggle the pause at each screenful"},
};

// Built at compile time, with a size that is the sum of both source tables, so n ends exactly at
// its end. The letters above go in first, and find_switch takes the first match, so a sort method
// that reused one of them would never be reached.
constexpr auto letter_table = [] {
    std::array<SwitchLetter, std::size(other_letters) + std::size(sort_methods)> table{};
    size_t n = 0;
    for (const SwitchLetter& letter : other_letters) table[n++] = letter;
    for (const SortMethod& method : sort_methods) {
        // The method's number travels in value, which apply_switch stores in sort_method; field
        // stays null because a sort switch does not use it.
        table[n++] = {method.switch_letter, SwitchEffect::sort, nullptr, method.number, method.switch_description};
    }
    return table;
}();

constexpr ColourWhen colour_whens[] = {
    {"always", ColourChoice::always, "colours also into a pipe or a file"},
    {"never", ColourChoice::never, "no colours"},
    {"auto", ColourChoice::automatic, "colours on a terminal only"},
};

// --color without a WHEN.
constexpr const char* colour_when_default = "always";

// In the order of the help screen, which leaves --help out.
constexpr LongSwitch long_table[] = {
    {"--help", LongValue::none, LongEffect::help, nullptr, "the help screen", nullptr},
    {"--color", LongValue::optional, LongEffect::colour, "WHEN", "colours: always, never, or on a terminal only",
     "Colours always, never, or auto (on a terminal).", colour_whens},
    {"--width", LongValue::required, LongEffect::width, "N", "the width of the listing in columns, 40 to 1000",
     "Display listing N columns wide (40 to 1000)."},
    {"--", LongValue::none, LongEffect::end_of_switches, nullptr, "the end of the switches",
     "End of switches; every later argument is a path."},
    {"--version", LongValue::none, LongEffect::version, nullptr, "the name and version",
     "Display the name and version."},
};

// The long switch a text is, with the value after its "=" (null for none);
// null for a text that is none.
const LongSwitch* find_long_switch(const char* text, const char** value) {
    // A matching prefix is not enough: the name must be followed by the end of the text or by "=".
    // So "--" does not claim "--width=100", although it begins it.
    for (const LongSwitch& option : long_table) {
        size_t length = std::strlen(option.name);
        if (std::strncmp(text, option.name, length) != 0) continue;
        const char* rest = text + length;
        // "--width" alone is not accepted here, so the width effect always gets a value that is
        // not null.
        if (*rest == '\0' && option.takes != LongValue::required) {
            *value = nullptr;
            return &option;
        }
        // "--color=" yields an empty value rather than null, so it does not get the default and is
        // refused by choose_colour.
        if (*rest == '=' && option.takes != LongValue::none) {
            *value = rest + 1;
            return &option;
        }
    }
    return nullptr;
}

// --color's WHEN; any other is an invalid switch.
SwitchOutcome choose_colour(const char* when) {
    for (const ColourWhen& choice : colour_whens) {
        // The comparison is exact, case included: "Always" is invalid.
        if (std::strcmp(when, choice.name) == 0) {
            console_choose_colour(choice.choice);
            return SwitchOutcome::go_on;
        }
    }
    return SwitchOutcome::invalid;
}

// A null value reaches the colour effect for a bare "--color", which then acts as
// "--color=always".
SwitchOutcome apply_long_switch(const LongSwitch& option, const char* value) {
    switch (option.effect) {
    case LongEffect::help: return SwitchOutcome::help;
    case LongEffect::version: return SwitchOutcome::version;
    case LongEffect::colour: return choose_colour(value ? value : colour_when_default);
    case LongEffect::width: {
        // Zero stands for a refused text: one with a character that is not a digit, or a number
        // outside the permitted widths.
        int width = parse_output_width(value);
        if (width == 0) return SwitchOutcome::invalid;
        // For plain output this resizes the presenter and resets the console model, so the console
        // must be set up already and the switch applied before the listing is written.
        console_choose_width(width);
        return SwitchOutcome::go_on;
    }
    case LongEffect::end_of_switches: return SwitchOutcome::end_of_switches;
    }
    return SwitchOutcome::invalid;
}

// Entries with the toggle or set effect need a field that is not null, as it is dereferenced
// unchecked. The help and configuration effects leave the settings untouched.
SwitchOutcome apply_switch(const SwitchLetter& letter, Config* settings) {
    switch (letter.effect) {
    case SwitchEffect::toggle: toggle_flag(&(settings->*letter.field)); break;
    case SwitchEffect::set: settings->*letter.field = 1; break;
    case SwitchEffect::columns:
        settings->columns = letter.value;
        // An explicit count overrides the automatic one, which makes the order of letters matter:
        // "/a3" ends with auto_columns 0, while "/3a" toggles it back to 1.
        settings->auto_columns = 0;
        break;
    case SwitchEffect::sort: settings->sort_method = letter.value; break;
    case SwitchEffect::help: return SwitchOutcome::help;
    case SwitchEffect::configuration: return SwitchOutcome::configuration;
    }
    return SwitchOutcome::go_on;
}

// A long switch as the help screen shows it: "--color[=WHEN]".
std::string long_switch_usage(const LongSwitch& option) {
    std::string usage = option.name;
    if (option.takes == LongValue::optional) usage = usage + "[=" + option.value_name + "]";
    if (option.takes == LongValue::required) usage = usage + "=" + option.value_name;
    return usage;
}

// The help screen's lines of the long switches, their usages aligned.
void show_long_switches() {
    // The longest usage shown plus one space: "--color[=WHEN]" has 14 characters, so the field is
    // 15 wide and the colons line up.
    size_t field = 0;
    for (const LongSwitch& option : long_table) {
        if (option.help_line) field = std::max(field, long_switch_usage(option).size() + 1);
    }
    for (const LongSwitch& option : long_table) {
        // Entries without a help line are skipped here as in the measuring loop, so they neither
        // appear nor widen the field.
        if (!option.help_line) continue;
        write_formatted("\n\r  %-*s: %s", static_cast<int>(field), long_switch_usage(option).c_str(), option.help_line);
    }
}

}  // namespace

std::span<const SwitchLetter> switch_letters() { return letter_table; }

std::span<const LongSwitch> long_switches() { return long_table; }

// Only the character typed is folded to upper case, so a table entry in lower case would never
// match. The pointer returned refers to the static table and stays valid for the whole run.
const SwitchLetter* find_switch(char c) {
    for (const SwitchLetter& letter : letter_table) {
        if (ascii_upper(c) == letter.letter) return &letter;
    }
    return nullptr;
}

// Any value other than zero counts as on and becomes 0; the result is always 0 or 1.
void toggle_flag(int* flag) { *flag = *flag != 0 ? 0 : 1; }

SwitchOutcome apply_switches(const char* text, Config* settings) {
    const char* value = nullptr;
    if (const LongSwitch* option = find_long_switch(text, &value)) return apply_long_switch(*option, value);
    size_t length = std::strlen(text);
    // The first character is skipped without a check, so the caller must already know that it
    // marks a switch. A lone switch character changes nothing and gives go_on.
    for (size_t k = 1; k < length; k++) {
        const SwitchLetter* letter = find_switch(text[k]);
        // Letters before the invalid one have already changed the settings, and nothing is rolled
        // back.
        if (!letter) return SwitchOutcome::invalid;
        SwitchOutcome outcome = apply_switch(*letter, settings);
        // "/c3?" sets clear_screen and three columns, then returns help; letters after the "?"
        // would not be read.
        if (outcome != SwitchOutcome::go_on) return outcome;
    }
    return SwitchOutcome::go_on;
}

// The version in ASCII as the package gives it (QLST_VERSION, from the
// build); the banners keep the program's own version text.
void show_version() { write_formatted("qlst %s\n\r", QLST_VERSION); }

void show_help() {
    std::string title = std::string("Qubelist for OS/2 v") + version_text + " by Oswin Tarrabee";
    write_framed("\n\r         ", colours::magenta, title.c_str());
    write_framed("\n\r", colours::dark_grey, "Copyright (c) 2026 qlst developers; MIT License");
    write_text("\r\n");
    set_text_colour(colours::light_grey);
    // The lines for the switch letters are written by hand, not drawn from letter_table, so a new
    // letter needs its own line here.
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
    };
    // The line is passed as an argument, not as the format, so a percent sign in it would be shown
    // as it is.
    for (const char* line : lines) write_formatted("%s", line);
    // The long switches of this system's command line.
    show_long_switches();
    // Each line above starts with its line break instead of ending with one, so the last still
    // needs this.
    write_formatted("\n\r");
}
