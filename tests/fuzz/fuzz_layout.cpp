// The columns of a listing on any width. The input is a width from 40 to
// 1000 (two bytes), a layout and a character set (one byte), and names of
// any bytes split at zero bytes (a byte of each chooses its attributes).
// The names are scanned and laid out as a run does it and drawn in a
// console wider than the width: the layout shows from 1 column to its
// classic count, its frame line fits in width - 1 columns, every row and
// frame line stays short of the width's last column, and every separator
// stands under a junction of the top frame line and over one of the
// bottom line.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../support/columns_check.h"
#include "config/settings.h"
#include "fuzz_support.h"
#include "listing/layout.h"
#include "listing/render.h"
#include "listing/scan.h"
#include "platform/files/files.h"

namespace {

constexpr size_t most_names = 64;

// Every colour but the border's is another, so only the frame and the
// separators are in the border's attribute.
Config distinct_colours() {
    Config config = default_settings();
    constexpr ColourPair other = {7, 0};
    for (ColourPair* pair : {&config.info1_colour, &config.info2_colour, &config.default_file_colour,
                             &config.size_colour, &config.date_colour, &config.time_colour, &config.attribute_colour,
                             &config.directory_colour, &config.hidden_colour}) {
        *pair = other;
    }
    for (ColourPair& pair : config.ext_colour) pair = other;
    config.border_colour = {14, 3};
    config.pause = 0;
    config.auto_columns = 0;
    config.sort_method = 1;
    return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int width = 40 + (data[0] << 8 | data[1]) % 961;
    const int layouts[] = {2, 3, 4, 6};
    const int layout = layouts[data[2] % 4];
    const Charset charsets[] = {Charset::utf8, Charset::cp437, Charset::ascii};
    const Charset charset = charsets[data[2] / 4 % 3];

    std::vector<std::string> names;
    std::string name;
    for (size_t k = 3; k <= size && names.size() < most_names; k++) {
        if (k == size || data[k] == 0) {
            if (!name.empty()) names.push_back(name.substr(0, 255));
            name.clear();
        } else {
            name.push_back(static_cast<char>(data[k]));
        }
    }

    Listing listing;
    listing.settings = distinct_colours();
    listing.settings.columns = layout;
    listing.width = width;
    for (const std::string& found : names) {
        FindRecord record;
        std::memcpy(record.name, found.data(), found.size());
        record.name[found.size()] = '\0';
        unsigned char choice = static_cast<unsigned char>(found[0]);
        record.attributes = ATTR_ARCHIVED | (choice & 1 ? ATTR_DIRECTORY : 0) | (choice & 2 ? ATTR_HIDDEN : 0);
        record.size = choice * 1000003LL;
        add_match(record, &listing.entries);
    }
    end_scan(&listing.entries, listing.settings.sort_method);
    listing.layout = layout_columns(listing.settings, listing.entries.count, listing.entries.widest, width);

    const ColumnShape& shape = listing.layout.shape;
    FUZZ_CHECK(shape.count >= 1 && shape.count <= layout);
    FUZZ_CHECK(frame_width(shape) <= width - 1);
    FUZZ_CHECK(shape.name_width >= 8 && shape.ext_width >= 3);

    // A console wider than any width, tall enough that nothing scrolls.
    fuzz_console_in_memory(PresenterKind::plain, console_max_columns, listing.entries.count + 8, charset);
    render_columns(listing);
    std::string fault = columns_fault(width, static_cast<unsigned char>(14 | 3 << 4));
    if (!fault.empty())
        std::fprintf(stderr, "%s (%d columns of %d on %d)\n", fault.c_str(), shape.count, layout, width);
    FUZZ_CHECK(fault.empty());
    return 0;
}
