// The two ways out of the console model: a terminal driven by ECMA-48
// sequences, and plain text for pipes, files and dumb terminals.
#pragma once
#include <string>
#include <vector>

#include "platform/console/console_model.h"
#include "platform/console/output.h"
#include "platform/text/charset.h"

struct TerminalPresenter : Presenter {
    TerminalPresenter(Output* out, const Glyphs* glyphs, bool colour);

    void draw(int column, int row, const ShownChar& shown, unsigned char attr) override;
    void draw_run(int column, int row, const unsigned char* chars, size_t count, unsigned char attr) override;
    void draw_chars(int column, int row, const ShownChar* chars, size_t count, unsigned char attr) override;
    void line_feed(int column, int row, unsigned char attr) override;
    void carriage_return(int row) override;
    void wrap(int row, unsigned char attr) override;
    void move(int column, int row) override;
    void clear(unsigned char attr) override;
    void beep() override;
    void flush(int column) override;
    void finish(int column) override;
    void forget_state() override;
    void set_colour(bool on) override { colour_ = on; }

    // The attribute sequence of an attribute: reset first, so blink goes off.
    static std::string sgr_for(unsigned char attr);

  private:
    void sync_column(int column);
    void send_attr(unsigned char attr);
    void match_background(unsigned char attr);

    Output* out_;
    const Glyphs* glyphs_;
    bool colour_;
    int term_column_ = 0;  // the terminal's cursor column, 0 when unknown
    int row_ = 1;          // the model row the terminal's cursor is on
    int sent_attr_ = -1;   // the last attribute sent, -1 when none or unknown
    bool attributes_used_ = false;
    std::string sgr_[256];
};

struct PlainPresenter : Presenter {
    PlainPresenter(Output* out, const Glyphs* glyphs, int width);

    void draw(int column, int row, const ShownChar& shown, unsigned char attr) override;
    void draw_run(int column, int row, const unsigned char* chars, size_t count, unsigned char attr) override;
    void draw_chars(int column, int row, const ShownChar* chars, size_t count, unsigned char attr) override;
    void line_feed(int column, int row, unsigned char attr) override;
    void carriage_return(int row) override;
    void wrap(int row, unsigned char attr) override;
    void move(int column, int row) override;
    void clear(unsigned char attr) override;
    void beep() override;
    void flush(int column) override;
    void finish(int column) override;
    void resize(int width) override;
    // With colour (forced on a pipe or a file), each row's runs of one
    // attribute go out after its sequence, and a row with any ends in a reset.
    void set_colour(bool on) override { colour_ = on; }

  private:
    // What a column of the current row holds beyond a code in line_.
    enum Kind : unsigned char { code, other, right_half };

    void size_to(int width);
    void write_row();
    char* encode_columns(size_t from, size_t to, char* out) const;
    bool row_holds_text() const;
    void put(size_t at, const ShownChar& shown);
    void clear_line();

    Output* out_;
    const Glyphs* glyphs_;
    // The current row by model column: codes, and for the columns whose
    // kind is other the character in others_ (a wide one, one with
    // combining marks, one given by its code point). Plain text keeps to
    // line_ alone while has_others_ is false.
    std::vector<unsigned char> line_;
    std::vector<unsigned char> attrs_;  // the attribute of each column
    std::vector<ShownChar> others_;
    std::vector<Kind> kinds_;
    bool has_others_ = false;
    int used_ = 0;  // columns drawn in it so far
    int row_ = 1;
    bool colour_ = false;
};
