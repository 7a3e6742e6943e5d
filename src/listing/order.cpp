// The orders of the entries: the key comparison and the sorted order of
// the scan's records, a radix sort of small key records in an array,
// linear in the key bytes it reads.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

#include "config/sort_methods.h"
#include "listing/entry.h"
#include "platform/text/ascii.h"

namespace {

int folded(char c) { return static_cast<signed char>(ascii_upper(c)); }

// Character codes with a to z taken as A to Z, each byte a signed 8-bit value.
int compare_text(const char* a, const char* b) {
    for (;; a++, b++) {
        int x = folded(*a);
        int y = folded(*b);
        if (x != y) return x - y;
        if (x == 0) return 0;
    }
}

// A key byte whose unsigned order is that of the folded signed value; the
// terminator becomes 128, which no other byte gives.
constexpr uint8_t end_byte = 128;
constexpr std::array<uint8_t, 256> key_bytes = [] {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; c++) {
        table[c] = static_cast<uint8_t>(static_cast<signed char>(ascii_upper(static_cast<char>(c))) + 128);
    }
    return table;
}();

// An item's key is the sequence of key bytes of its first text, its
// terminator, its second text and its terminator (name then extension by
// name, the other way round by extension): the unsigned order of such
// sequences is the order of the two-key comparison. A place in it: the
// text (0 the first, 1 the second, 2 past the end) and the offset there.
struct Place {
    uint32_t part;
    uint32_t offset;
};

// One sort record: eight key bytes at the place its range has reached
// (the highest byte first; zeros past the end), or the size as an
// unsigned number.
struct SortKey {
    uint64_t word;
    uint32_t index;
};

// A range of records still to sort: its records agree on every key byte
// before at. A range not yet keyed has to load its words at at first; a
// keyed one has its words, their least and greatest, and may lie in the
// scratch buffer.
struct Range {
    uint32_t begin;
    uint32_t end;
    Place at;
    bool keyed;
    bool in_scratch;
    uint64_t least;
    uint64_t greatest;
};

// Ranges this short are sorted by insertion rather than by counting.
constexpr uint32_t short_range = 32;

// The eight key bytes at a place; a record only reaches a place that its
// texts have, since its range agrees on every byte before it.
uint64_t key_word(const char* first, const char* second, Place at) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(at.part == 0 ? first : second) + at.offset;
    uint32_t part = at.part;
    uint64_t word = 0;
    int left = 8;
    for (;;) {
        for (; left > 0 && *text != 0; left--) word = word << 8 | key_bytes[*text++];
        if (left == 0) break;
        word = word << 8 | end_byte;
        left--;
        if (++part == 2 || left == 0) break;
        text = reinterpret_cast<const unsigned char*>(second);
    }
    return word << (8 * left);
}

// The place after the eight key bytes of word, read from at.
Place place_after(Place at, uint64_t word) {
    for (int shift = 56; shift >= 0 && at.part < 2; shift -= 8) {
        if (((word >> shift) & 0xFF) == end_byte) {
            at = {at.part + 1, 0};
        } else {
            at.offset++;
        }
    }
    return at;
}

// A stable sort of the records by their whole keys, most significant
// byte first, without recursion: a range is split by the highest byte in
// which its words differ, by counting into the other buffer; a range whose
// words are all equal goes on with the next eight key bytes, until its
// keys end. Short ranges are sorted by insertion. The work is linear in
// the key bytes that tell the records apart, whatever they share.
class KeySort {
  public:
    KeySort(const SortItem* items, OrderKey key, EqualKeys ties, std::vector<SortKey>& keys)
        : items_(items),
          by_name_(key == OrderKey::name_extension),
          texts_(key == OrderKey::name_extension || key == OrderKey::extension_name),
          last_found_first_(ties == EqualKeys::last_found_first),
          main_(keys.data()),
          other_(keys.size()) {}

    // Sorts the records of count items; equal keys come out in the order
    // found, or the other way round: a stable sort of the reversed order.
    void run(uint32_t count) {
        uint64_t least = ~uint64_t{0};
        uint64_t greatest = 0;
        for (uint32_t k = 0; k < count; k++) {
            uint32_t index = last_found_first_ ? count - 1 - k : k;
            const SortItem& item = items_[index];
            uint64_t word = texts_ ? key_word(first_text(item), second_text(item), {0, 0})
                                   : static_cast<uint64_t>(item.size) ^ (uint64_t{1} << 63);
            main_[k] = {word, index};
            least = std::min(least, word);
            greatest = std::max(greatest, word);
        }
        ranges_.push_back({0, count, {0, 0}, true, false, least, greatest});
        while (!ranges_.empty()) {
            Range range = ranges_.back();
            ranges_.pop_back();
            if (!range.keyed) load_words(&range);
            split(range);
        }
    }

  private:
    const SortItem* items_;
    bool by_name_;
    bool texts_;
    bool last_found_first_;
    SortKey* main_;
    std::vector<SortKey> other_;
    std::vector<Range> ranges_;

    const char* first_text(const SortItem& item) const { return by_name_ ? item.name : item.ext; }
    const char* second_text(const SortItem& item) const { return by_name_ ? item.ext : item.name; }

    // Past the first eight key bytes the records are read in sorted order,
    // so they are fetched early: an item far ahead, and the text of a
    // nearer one, whose item came in by then.
    void load_words(Range* range) {
        constexpr uint32_t ahead = 8;
        const Place at = range->at;
        uint64_t least = ~uint64_t{0};
        uint64_t greatest = 0;
        for (uint32_t k = range->begin; k < range->end; k++) {
            if (k + 2 * ahead < range->end) __builtin_prefetch(&items_[main_[k + 2 * ahead].index]);
            if (k + ahead < range->end) {
                const SortItem& item = items_[main_[k + ahead].index];
                __builtin_prefetch((at.part == 0 ? first_text(item) : second_text(item)) + at.offset);
            }
            const SortItem& item = items_[main_[k].index];
            uint64_t word = key_word(first_text(item), second_text(item), at);
            main_[k].word = word;
            least = std::min(least, word);
            greatest = std::max(greatest, word);
        }
        range->keyed = true;
        range->least = least;
        range->greatest = greatest;
    }

    // The records of a range whose words are all equal are in order up to
    // the end of those bytes: they go on from there, or are done.
    void go_on(uint32_t begin, uint32_t end, Place at, uint64_t word) {
        if (!texts_ || end - begin < 2) return;
        Place next = place_after(at, word);
        if (next.part < 2) ranges_.push_back({begin, end, next, false, false, 0, 0});
    }

    void to_main(uint32_t begin, uint32_t end) { std::copy(other_.data() + begin, other_.data() + end, main_ + begin); }

    void split(const Range& range) {
        SortKey* from = range.in_scratch ? other_.data() : main_;
        uint32_t begin = range.begin;
        uint32_t end = range.end;
        if (range.least == range.greatest) {
            if (range.in_scratch) to_main(begin, end);
            go_on(begin, end, range.at, range.least);
            return;
        }
        if (end - begin <= short_range) {
            insertion_sort(from + begin, from + end);
            if (range.in_scratch) to_main(begin, end);
            for (uint32_t start = begin; start < end;) {
                uint32_t stop = start + 1;
                while (stop < end && main_[stop].word == main_[start].word) stop++;
                go_on(start, stop, range.at, main_[start].word);
                start = stop;
            }
            return;
        }
        // The highest byte in which any two words differ is the highest in
        // which the least and the greatest do; their bytes there bound the
        // digits that occur. Each bucket's least and greatest are found on
        // the way.
        int shift = (63 - std::countl_zero(range.least ^ range.greatest)) / 8 * 8;
        uint32_t low = (range.least >> shift) & 0xFF;
        uint32_t high = (range.greatest >> shift) & 0xFF;
        uint32_t starts[256];
        uint64_t least[256];
        uint64_t greatest[256];
        std::fill(starts + low, starts + high + 1, 0);
        std::fill(least + low, least + high + 1, ~uint64_t{0});
        std::fill(greatest + low, greatest + high + 1, 0);
        for (uint32_t k = begin; k < end; k++) starts[(from[k].word >> shift) & 0xFF]++;
        uint32_t offset = begin;
        for (uint32_t digit = low; digit <= high; digit++) {
            uint32_t n = starts[digit];
            starts[digit] = offset;
            offset += n;
        }
        bool to_scratch = !range.in_scratch;
        SortKey* to = to_scratch ? other_.data() : main_;
        for (uint32_t k = begin; k < end; k++) {
            uint64_t word = from[k].word;
            uint32_t digit = (word >> shift) & 0xFF;
            to[starts[digit]++] = from[k];
            least[digit] = std::min(least[digit], word);
            greatest[digit] = std::max(greatest[digit], word);
        }
        // Each bucket now ends where the next begins.
        uint32_t first = begin;
        for (uint32_t digit = low; digit <= high; digit++) {
            uint32_t last = starts[digit];
            if (last - first > 1) {
                ranges_.push_back({first, last, range.at, true, to_scratch, least[digit], greatest[digit]});
            } else if (last - first == 1 && to_scratch) {
                main_[first] = to[first];
            }
            first = last;
        }
    }

    static void insertion_sort(SortKey* first, SortKey* last) {
        for (SortKey* k = first + 1; k < last; k++) {
            SortKey record = *k;
            SortKey* hole = k;
            for (; hole > first && hole[-1].word > record.word; hole--) *hole = hole[-1];
            *hole = record;
        }
    }
};

}  // namespace

int compare_two_keys(const char* a1, const char* b1, const char* a2, const char* b2, int which) {
    if (which != sort_by_name) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    int result = compare_text(a1, b1);
    return result != 0 ? result : compare_text(a2, b2);
}

std::vector<uint32_t> sorted_order(const SortItem* items, size_t count, int method) {
    std::vector<uint32_t> order(count);
    const SortMethod* sort = find_sort_method(method);
    if (!sort || sort->key == OrderKey::found || count < 2) {
        for (size_t k = 0; k < count; k++) order[k] = static_cast<uint32_t>(k);
        return order;
    }
    std::vector<SortKey> keys(count);
    KeySort(items, sort->key, sort->ties, keys).run(static_cast<uint32_t>(count));
    for (size_t k = 0; k < count; k++) order[k] = keys[k].index;
    return order;
}
