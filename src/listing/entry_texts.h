// The texts and colours an entry is drawn with, made from its size,
// attributes, date and time when the renderers draw it.
#pragma once
#include <cstdint>

#include "config/settings.h"
#include "listing/entry.h"
#include "platform/console/console.h"

// At most 6 characters: "%6li" of the size up to 999998; from 999999 on
// "%5.2f" and the letter, or else "%5.1f" and the letter, of the size in
// the first of M, G, T, P, E (2^20 ... 2^60 bytes) where that fits, rounded
// as printf rounds the double (100.0M, 0.98G, 5.00G, 300.0G); out holds at
// least 24 characters.
void format_size(int64_t size, char* out);

// " <DIR>" for a directory, else the size as format_size gives it; out
// holds at least 24 characters.
void make_size_text(const Entry& entry, char* out);
// A H R S or a blank for each, in that order, L in the place of S for a
// symbolic link (whatever it points to): out holds 5 characters.
void make_attribute_text(uint32_t attributes, char* out);
// mm-dd-yy of the packed date, the year as its last two digits: 9 characters.
void make_date_text(uint16_t date, char* out);
// hh:mm of the packed time: 6 characters.
void make_time_text(uint16_t time, char* out);

// Whether an entry of these attributes takes its colour from the extension
// table: neither a directory nor read-only, hidden or system. Its extension
// text is then filled with blanks to 3 characters (fill_entry).
bool takes_extension_colour(uint32_t attributes);
// The colour of an extension text as the scan keeps it (three characters
// of code page 437): that of the first equal text of the extension table,
// a to z taken as A to Z, else default_file_colour.
ColourPair extension_colour(const char* ext, const Config& settings);
ColourPair entry_name_colour(const Entry& entry, const Config& settings);
ColourPair entry_size_colour(const Entry& entry, const Config& settings);
