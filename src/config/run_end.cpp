// The ends of a run in one table: each end's exit status, its message and
// how the message stands; and the end of the process by it.
#include "config/run_end.h"

#include <cstdio>

#include "platform/console/console.h"

namespace {

// How an end's message stands: on a row of its own after what the run
// wrote ("\n\r" before and after it), as the run's first output (its line
// ended after it), or as it is: alone on the configuration screen, which
// was cleared as it was left.
enum class Framing { as_it_is, after_output, first };

struct Ending {
    RunEnd end;
    int status;
    Framing framing;
    const char* text;  // printf's form; the configuration's least size fills a "needs at least"
};

constexpr Ending endings[] = {
    {RunEnd::done, 0, Framing::as_it_is, ""},
    {RunEnd::listing_failed, 1, Framing::as_it_is, ""},
    {RunEnd::invalid_switch, 1, Framing::after_output, "Invalid switch, so there."},
    {RunEnd::invalid_drive, 1, Framing::first, "Invalid drive, so there."},
    {RunEnd::no_settings_file, 1, Framing::after_output,
     "Cannot open QLST.CFG. This file must be in the path or\n\r the current directory. Type QLST /k to create one."},
    {RunEnd::settings_not_opened, 1, Framing::as_it_is, "ERROR opening file"},
    {RunEnd::settings_not_written, 1, Framing::as_it_is, "ERROR writing file"},
    {RunEnd::needs_terminal, 1, Framing::after_output, "Configuration needs a terminal."},
    {RunEnd::needs_larger_terminal, 1, Framing::after_output, "Configuration needs at least %d by %d."},
    {RunEnd::out_of_memory, 1, Framing::after_output, "Out of memory."},
};

const Ending& ending_of(RunEnd end) {
    for (const Ending& ending : endings) {
        if (ending.end == end) return ending;
    }
    return endings[0];
}

}  // namespace

int run_end_status(RunEnd end) { return ending_of(end).status; }

const char* run_end_message(RunEnd end) {
    // In static storage: no allocation on the way out.
    static char message[256];
    const Ending& ending = ending_of(end);
    char text[200];
    std::snprintf(text, sizeof text, ending.text, configuration_least_columns, configuration_least_rows);
    const char* before = ending.framing == Framing::after_output ? "\n\r" : "";
    const char* after = ending.framing == Framing::after_output || ending.framing == Framing::first ? "\n\r" : "";
    std::snprintf(message, sizeof message, "%s%s%s", before, text, after);
    return message;
}

void end_run(RunEnd end) {
    const char* message = run_end_message(end);
    if (message[0] == '\0') end_process(run_end_status(end));
    end_with_failure(message);
}
