// The console services' state in one value (Console), shared by their
// parts: the setup (console_setup.cpp), the end of the process
// (console_end.cpp), the drawing (console_drawing.cpp) and the key input
// (console_input.cpp), with the two helpers more than one part calls. The
// cells and the cursor are the model's (console_model.h); what the signal
// handlers need is terminal.cpp's own.
#pragma once
#include <algorithm>
#include <memory>

#include "platform/console/console_model.h"
#include "platform/console/output.h"
#include "platform/console/test_seam.h"
#include "platform/text/charset.h"

struct Console {
    Output output;  // the one buffered path, to standard output
    Glyphs glyphs;  // of the character set in use
    std::unique_ptr<Presenter> presenter;
    // The messages that end a run: standard error, and the presenter that
    // draws them there when it is not standard output's (made at the setup,
    // as the end when memory runs out may not allocate).
    std::unique_ptr<Presenter> error_presenter;
    ConsoleSetup::Errors errors = ConsoleSetup::Errors::same;
    int error_fd = -1;
    PresenterKind kind = PresenterKind::plain;
    bool colour_by_default = true;  // on a terminal, without a choice made
    bool interactive = false;
    int output_columns = 80;   // W
    bool initialised = false;  // console_init has run
    bool finished = false;     // the presenter's last output has been written
    void (*redraw_after_continue)() = nullptr;
    void (*end_process_hook)(int status) = nullptr;
};

extern Console console_state;

// The model's cursor column for the presenter (at most the last one), 0
// before the model is set up.
inline int model_column() { return console.cells.empty() ? 0 : std::min(console.column, console.width); }

// A write to standard output failed: the end of the process, with status 1
// (Output::on_error of standard output).
void output_failed(int error);
