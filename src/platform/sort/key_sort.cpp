// The sort of records by their keys: a radix sort over the whole key, most
// significant byte first, of small key records in two buffers, linear in
// the key bytes that tell the records apart, whatever they share. From a
// threshold of records on it runs on a crew of threads: the large ranges
// are split by all of them together, each counting and moving a share of
// the range, and the ranges left are then sorted one by each thread. No
// thread allocates or calls back into its caller's code; each has a
// stack of ranges of its own with room for the most that a sort can
// leave waiting.
#include "platform/sort/key_sort.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/process/crew.h"
#include "platform/process/worker_threads.h"
#include "platform/sort/test_seam.h"
#include "platform/text/names.h"

namespace {

SortThreads thread_settings;
int last_threads = 1;

// The key byte of each byte, as the name order's rule gives it
// (order_key_byte): the terminator becomes 128, which no other byte gives.
constexpr uint8_t end_byte = order_key_byte(0);
constexpr std::array<uint8_t, 256> key_bytes = [] {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; c++) table[c] = order_key_byte(static_cast<unsigned char>(c));
    return table;
}();

// A record's key is the sequence of key bytes of its first text, its
// terminator, its second text and its terminator: the unsigned order of
// such sequences is the order of the texts. A place in it: the text (0 the
// first, 1 the second, 2 past the end) and the offset there.
struct Place {
    uint32_t part;
    uint32_t offset;
};

// One key record: eight key bytes at the place its range has reached
// (the highest byte first; zeros past the end), or the number with its
// sign bit flipped, and the record's index.
struct KeyRecord {
    uint64_t word;
    uint32_t index;
};

// A range of key records still to sort: they agree on every key byte
// before at. A range not yet keyed has to load its words at at first
// (and lies in the main buffer); a keyed one has its words, their least
// and greatest, and may lie in the scratch buffer.
struct Range {
    uint32_t begin;
    uint32_t end;
    Place at;
    bool keyed;
    bool in_scratch;
    uint64_t least;
    uint64_t greatest;

    uint32_t size() const { return end - begin; }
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

// The highest byte in which any two words of a range differ is the
// highest in which its least and greatest do.
int split_shift(const Range& range) { return (63 - std::countl_zero(range.least ^ range.greatest)) / 8 * 8; }

uint32_t digit_of(uint64_t word, int shift) { return (word >> shift) & 0xFF; }

// What every thread of a sort shares: the caller's records and the key
// records in their two buffers.
struct Keys {
    const unsigned char* base;
    size_t count;
    size_t stride;
    size_t first_at;
    size_t second_at;
    size_t number_at;
    bool texts;
    KeyRecord* main;
    KeyRecord* scratch;

    template <typename T>
    T field(uint32_t index, size_t offset) const {
        T value;
        std::memcpy(&value, base + index * stride + offset, sizeof value);
        return value;
    }
    const char* first(uint32_t index) const { return field<const char*>(index, first_at); }
    const char* second(uint32_t index) const { return field<const char*>(index, second_at); }

    uint64_t word(uint32_t index, Place at) const {
        if (!texts) return static_cast<uint64_t>(field<int64_t>(index, number_at)) ^ (uint64_t{1} << 63);
        return key_word(first(index), second(index), at);
    }

    // Past the first eight key bytes the records are read in sorted order,
    // so they are fetched early: a record far ahead, and the text of a
    // nearer one, whose record came in by then. Inlined always: a function
    // that only fetches counts as one without effect, and its calls would
    // be dropped.
    [[gnu::always_inline]] void fetch_ahead(const KeyRecord* from, uint32_t k, uint32_t end, Place at) const {
        constexpr uint32_t ahead = 8;
        if (k + 2 * ahead < end) __builtin_prefetch(base + from[k + 2 * ahead].index * stride);
        if (k + ahead < end) {
            uint32_t index = from[k + ahead].index;
            __builtin_prefetch((at.part == 0 ? first(index) : second(index)) + at.offset);
        }
    }
};

// The ranges that wait, last in first out. Of the ranges that one range
// leaves, the largest goes in first and so comes out last: every other is
// at most half of the range it came from. So the ranges that wait form
// levels, each of at most 256 ranges of two records or more out of a
// range at most half of the one of the level below: at most
// min(256, records / 2^(level + 1)) ranges wait at each level.
class RangeStack {
  public:
    static size_t room_for(size_t records) {
        size_t room = 1;
        for (size_t level = records / 2; level > 0; level /= 2) room += std::min<size_t>(level, 256);
        return room;
    }

    explicit RangeStack(Range* room) : ranges_(room) {}
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void push(const Range& range) { ranges_[size_++] = range; }
    Range pop() { return ranges_[--size_]; }

    // The largest range pushed since mark goes to the place of the first.
    void largest_first(size_t mark) {
        if (size_ - mark < 2) return;
        Range* largest = std::max_element(ranges_ + mark, ranges_ + size_,
                                          [](const Range& a, const Range& b) { return a.size() < b.size(); });
        std::swap(*largest, ranges_[mark]);
    }

  private:
    Range* ranges_;
    size_t size_ = 0;
};

// A stable sort of the key records of a range, on one thread, without
// recursion: a range is split by the highest byte in which its words
// differ, by counting into the other buffer; a range whose words are all
// equal goes on with the next eight key bytes, until its keys end. Short
// ranges are sorted by insertion.
class RangeSort {
  public:
    RangeSort(const Keys& keys, Range* room) : keys_(keys), waiting_(room) {}

    // Sorts the range and writes its part of the order.
    void run(const Range& range, uint32_t* order) {
        waiting_.push(range);
        while (!waiting_.empty()) {
            Range next = waiting_.pop();
            if (!next.keyed) load_words(&next);
            split(next);
        }
        for (uint32_t k = range.begin; k < range.end; k++) order[k] = keys_.main[k].index;
    }

  private:
    const Keys& keys_;
    RangeStack waiting_;

    void load_words(Range* range) {
        KeyRecord* main = keys_.main;
        uint64_t least = ~uint64_t{0};
        uint64_t greatest = 0;
        for (uint32_t k = range->begin; k < range->end; k++) {
            keys_.fetch_ahead(main, k, range->end, range->at);
            uint64_t word = keys_.word(main[k].index, range->at);
            main[k].word = word;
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
        if (!keys_.texts || end - begin < 2) return;
        Place next = place_after(at, word);
        if (next.part < 2) waiting_.push({begin, end, next, false, false, 0, 0});
    }

    void to_main(uint32_t begin, uint32_t end) {
        std::copy(keys_.scratch + begin, keys_.scratch + end, keys_.main + begin);
    }

    void split(const Range& range) {
        KeyRecord* main = keys_.main;
        KeyRecord* from = range.in_scratch ? keys_.scratch : main;
        uint32_t begin = range.begin;
        uint32_t end = range.end;
        size_t mark = waiting_.size();
        if (range.least == range.greatest) {
            if (range.in_scratch) to_main(begin, end);
            go_on(begin, end, range.at, range.least);
            return;
        }
        if (range.size() <= short_range) {
            insertion_sort(from + begin, from + end);
            if (range.in_scratch) to_main(begin, end);
            for (uint32_t start = begin; start < end;) {
                uint32_t stop = start + 1;
                while (stop < end && main[stop].word == main[start].word) stop++;
                go_on(start, stop, range.at, main[start].word);
                start = stop;
            }
            waiting_.largest_first(mark);
            return;
        }
        // The bytes of the least and the greatest word where they differ
        // bound the digits that occur. Each bucket's least and greatest are
        // found on the way.
        int shift = split_shift(range);
        uint32_t low = digit_of(range.least, shift);
        uint32_t high = digit_of(range.greatest, shift);
        uint32_t starts[256];
        uint64_t least[256];
        uint64_t greatest[256];
        std::fill(starts + low, starts + high + 1, 0);
        std::fill(least + low, least + high + 1, ~uint64_t{0});
        std::fill(greatest + low, greatest + high + 1, 0);
        for (uint32_t k = begin; k < end; k++) starts[digit_of(from[k].word, shift)]++;
        uint32_t offset = begin;
        for (uint32_t digit = low; digit <= high; digit++) {
            uint32_t n = starts[digit];
            starts[digit] = offset;
            offset += n;
        }
        bool to_scratch = !range.in_scratch;
        KeyRecord* to = to_scratch ? keys_.scratch : main;
        for (uint32_t k = begin; k < end; k++) {
            uint64_t word = from[k].word;
            uint32_t digit = digit_of(word, shift);
            to[starts[digit]++] = from[k];
            least[digit] = std::min(least[digit], word);
            greatest[digit] = std::max(greatest[digit], word);
        }
        // Each bucket now ends where the next begins.
        uint32_t first = begin;
        for (uint32_t digit = low; digit <= high; digit++) {
            uint32_t last = starts[digit];
            if (last - first > 1) {
                waiting_.push({first, last, range.at, true, to_scratch, least[digit], greatest[digit]});
            } else if (last - first == 1 && to_scratch) {
                main[first] = to[first];
            }
            first = last;
        }
        waiting_.largest_first(mark);
    }

    static void insertion_sort(KeyRecord* first, KeyRecord* last) {
        for (KeyRecord* k = first + 1; k < last; k++) {
            KeyRecord record = *k;
            KeyRecord* hole = k;
            for (; hole > first && hole[-1].word > record.word; hole--) *hole = hole[-1];
            *hole = record;
        }
    }
};

// What a thread found in one unit of a step: the least and the greatest
// word, and by digit the records, then where they go, and their least and
// greatest words.
struct alignas(64) Tally {
    uint64_t least;
    uint64_t greatest;
    uint32_t counts[256];
    uint64_t bucket_least[256];
    uint64_t bucket_greatest[256];
};

void reset_bounds(Tally* tally) {
    tally->least = ~uint64_t{0};
    tally->greatest = 0;
}

void add_bound(Tally* tally, uint64_t word) {
    tally->least = std::min(tally->least, word);
    tally->greatest = std::max(tally->greatest, word);
}

// The first words of records [begin, end), the records taken in their
// order or last first.
void first_words(const Keys& keys, uint32_t count, bool last_first, uint32_t begin, uint32_t end, Tally* tally) {
    reset_bounds(tally);
    for (uint32_t k = begin; k < end; k++) {
        uint32_t index = last_first ? count - 1 - k : k;
        uint64_t word = keys.word(index, {0, 0});
        keys.main[k] = {word, index};
        add_bound(tally, word);
    }
}

// A large range in a step of the sort on several threads: split by the
// digit at shift, or, its words being equal, loaded at next.
struct Step {
    Range range;
    bool split;
    int shift;
    uint32_t low;
    uint32_t high;
    Place next;
    uint32_t first_unit;
    uint32_t units;
};

// The part of a step's range that one thread takes at a time.
struct Unit {
    uint32_t step;
    uint32_t begin;
    uint32_t end;
};

// A sort on several threads. The large ranges are taken in steps, all
// those of a step together: every thread takes unit after unit of them,
// counting the digits of the ranges that split (or loading the next words
// of those whose words are equal), then, once the caller's thread has made
// the counts places, moving the records there. The ranges left are sorted
// one by each thread, the largest first, and each writes its part of the
// order. So a step waits for all threads twice, whatever number of ranges
// it takes, and no thread waits for a share of another that is slow.
struct TeamSort {
    Keys keys;
    uint32_t count;
    bool last_first;
    uint32_t* order;
    Crew* crew;
    uint32_t large;      // ranges larger than this are split together
    uint32_t unit_size;  // records of a unit
    Tally* tallies;      // one a unit of a step
    Range* rooms;        // each member's room for its waiting ranges
    size_t room;
    std::vector<Step> steps{};
    std::vector<Unit> units{};
    std::atomic<uint32_t> next_unit{0};
    std::vector<Range> tasks{};
    std::atomic<size_t> next_task{0};
};

// Runs job on the crew, each member taking unit after unit until none is
// left; job is given the unit's number.
template <void (*job)(TeamSort*, uint32_t)>
void run_units(TeamSort* team) {
    team->next_unit.store(0, std::memory_order_relaxed);
    crew_run(
        team->crew,
        [](void* context, int) {
            auto* team = static_cast<TeamSort*>(context);
            for (;;) {
                uint32_t unit = team->next_unit.fetch_add(1, std::memory_order_relaxed);
                if (unit >= team->units.size()) return;
                job(team, unit);
            }
        },
        team);
}

void unit_first_words(TeamSort* team, uint32_t unit) {
    const Unit& part = team->units[unit];
    first_words(team->keys, team->count, team->last_first, part.begin, part.end, &team->tallies[unit]);
}

const KeyRecord* source_of(const TeamSort* team, const Range& range) {
    return range.in_scratch ? team->keys.scratch : team->keys.main;
}

// The digits of a unit counted, or its equal words replaced by the next
// ones, in the main buffer.
void unit_count(TeamSort* team, uint32_t unit) {
    const Unit& part = team->units[unit];
    const Step& step = team->steps[part.step];
    Tally* tally = &team->tallies[unit];
    const KeyRecord* from = source_of(team, step.range);
    if (step.split) {
        std::fill(tally->counts + step.low, tally->counts + step.high + 1, 0);
        for (uint32_t k = part.begin; k < part.end; k++) tally->counts[digit_of(from[k].word, step.shift)]++;
        return;
    }
    const Keys& keys = team->keys;
    reset_bounds(tally);
    for (uint32_t k = part.begin; k < part.end; k++) {
        keys.fetch_ahead(from, k, part.end, step.next);
        uint32_t index = from[k].index;
        uint64_t word = keys.word(index, step.next);
        keys.main[k] = {word, index};
        add_bound(tally, word);
    }
}

// A unit's records moved to the places that the caller's thread made of
// its counts: those of the units before it first, so the split is stable.
void unit_scatter(TeamSort* team, uint32_t unit) {
    const Unit& part = team->units[unit];
    const Step& step = team->steps[part.step];
    if (!step.split) return;
    Tally* tally = &team->tallies[unit];
    const KeyRecord* from = source_of(team, step.range);
    KeyRecord* to = step.range.in_scratch ? team->keys.main : team->keys.scratch;
    std::fill(tally->bucket_least + step.low, tally->bucket_least + step.high + 1, ~uint64_t{0});
    std::fill(tally->bucket_greatest + step.low, tally->bucket_greatest + step.high + 1, 0);
    for (uint32_t k = part.begin; k < part.end; k++) {
        uint64_t word = from[k].word;
        uint32_t digit = digit_of(word, step.shift);
        to[tally->counts[digit]++] = from[k];
        tally->bucket_least[digit] = std::min(tally->bucket_least[digit], word);
        tally->bucket_greatest[digit] = std::max(tally->bucket_greatest[digit], word);
    }
}

void job_tasks(void* context, int member) {
    auto* team = static_cast<TeamSort*>(context);
    RangeSort sort(team->keys, team->rooms + team->room * static_cast<size_t>(member));
    for (;;) {
        size_t task = team->next_task.fetch_add(1, std::memory_order_relaxed);
        if (task >= team->tasks.size()) return;
        sort.run(team->tasks[task], team->order);
    }
}

void add_units(TeamSort* team, uint32_t step, uint32_t begin, uint32_t end) {
    for (uint32_t at = begin; at < end; at += std::min(team->unit_size, end - at)) {
        team->units.push_back({step, at, at + std::min(team->unit_size, end - at)});
    }
}

Range bounds_of_units(const TeamSort& team, uint32_t first, uint32_t units, Range range) {
    range.least = ~uint64_t{0};
    range.greatest = 0;
    for (uint32_t u = first; u < first + units; u++) {
        range.least = std::min(range.least, team.tallies[u].least);
        range.greatest = std::max(range.greatest, team.tallies[u].greatest);
    }
    return range;
}

// A range that needs sorting still: split together in the next step when
// it is large, else a task. A range whose keys have ended is a task too,
// in parts: its records are only written out.
void place_range(TeamSort* team, const Range& range, std::vector<Range>* large) {
    if (range.at.part == 2) {
        for (uint32_t at = range.begin; at < range.end; at += std::min(team->unit_size, range.end - at)) {
            Range part = range;
            part.begin = at;
            part.end = at + std::min(team->unit_size, range.end - at);
            team->tasks.push_back(part);
        }
    } else if (range.size() > team->large) {
        large->push_back(range);
    } else {
        team->tasks.push_back(range);
    }
}

// The steps' ranges: those of equal words whose keys have ended need only
// writing out; the others are split or loaded at their next words.
void plan_step(TeamSort* team, const std::vector<Range>& large) {
    team->steps.clear();
    team->units.clear();
    for (const Range& range : large) {
        Step step{range, range.least != range.greatest, 0, 0, 0, {2, 0}, 0, 0};
        if (step.split) {
            step.shift = split_shift(range);
            step.low = digit_of(range.least, step.shift);
            step.high = digit_of(range.greatest, step.shift);
        } else if (team->keys.texts) {
            step.next = place_after(range.at, range.least);
        }
        if (!step.split && step.next.part == 2) {
            place_range(team, {range.begin, range.end, {2, 0}, true, range.in_scratch, 0, 0}, nullptr);
            continue;
        }
        step.first_unit = static_cast<uint32_t>(team->units.size());
        add_units(team, static_cast<uint32_t>(team->steps.size()), range.begin, range.end);
        step.units = static_cast<uint32_t>(team->units.size()) - step.first_unit;
        team->steps.push_back(step);
    }
}

// Each digit's place for each unit of a split, the units in order.
void make_places(TeamSort* team, const Step& step) {
    uint32_t offset = step.range.begin;
    for (uint32_t digit = step.low; digit <= step.high; digit++) {
        for (uint32_t u = step.first_unit; u < step.first_unit + step.units; u++) {
            uint32_t n = team->tallies[u].counts[digit];
            team->tallies[u].counts[digit] = offset;
            offset += n;
        }
    }
}

// The buckets of a split, with their least and greatest words. Each ends
// where the last unit's records of its digit went, which the move left in
// that unit's places.
void take_buckets(TeamSort* team, const Step& step, std::vector<Range>* large) {
    bool to_scratch = !step.range.in_scratch;
    const KeyRecord* to = to_scratch ? team->keys.scratch : team->keys.main;
    const Tally& last_unit = team->tallies[step.first_unit + step.units - 1];
    uint32_t first = step.range.begin;
    for (uint32_t digit = step.low; digit <= step.high; digit++) {
        Range bucket{first, last_unit.counts[digit], step.range.at, true, to_scratch, ~uint64_t{0}, 0};
        first = bucket.end;
        if (bucket.size() == 1) team->order[bucket.begin] = to[bucket.begin].index;
        if (bucket.size() < 2) continue;
        for (uint32_t u = step.first_unit; u < step.first_unit + step.units; u++) {
            bucket.least = std::min(bucket.least, team->tallies[u].bucket_least[digit]);
            bucket.greatest = std::max(bucket.greatest, team->tallies[u].bucket_greatest[digit]);
        }
        place_range(team, bucket, large);
    }
}

void sort_together(TeamSort* team) {
    team->units.clear();
    add_units(team, 0, 0, team->count);
    run_units<unit_first_words>(team);
    Range whole = bounds_of_units(*team, 0, static_cast<uint32_t>(team->units.size()),
                                  {0, team->count, {0, 0}, true, false, 0, 0});
    std::vector<Range> large{whole};
    while (!large.empty()) {
        plan_step(team, large);
        large.clear();
        if (team->steps.empty()) break;
        run_units<unit_count>(team);
        bool splits = false;
        for (const Step& step : team->steps) {
            if (step.split) {
                make_places(team, step);
                splits = true;
            } else {
                Range loaded{step.range.begin, step.range.end, step.next, true, false, 0, 0};
                place_range(team, bounds_of_units(*team, step.first_unit, step.units, loaded), &large);
            }
        }
        if (!splits) continue;
        run_units<unit_scatter>(team);
        for (const Step& step : team->steps) {
            if (step.split) take_buckets(team, step, &large);
        }
    }
    // The largest first, so that no thread is left with one at the end.
    std::sort(team->tasks.begin(), team->tasks.end(),
              [](const Range& a, const Range& b) { return a.size() > b.size(); });
    team->next_task.store(0, std::memory_order_relaxed);
    crew_run(team->crew, job_tasks, team);
}

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

// The sort on a crew of wanted threads, or false when the system has no
// room for what the threads need beyond what one thread does (their
// tallies, their ranges, their stacks): one thread then sorts, so that a
// listing with threads lists wherever one with a single CPU does. The
// tallies suffice for the units of any step: each of its ranges is
// larger than large, so there are at most count / large of them, and each
// has one unit more at most than its share of count / unit_size.
bool sort_on_crew(const Keys& keys, bool last_first, uint32_t* order, int wanted) {
    uint32_t count = static_cast<uint32_t>(keys.count);
    uint32_t large = std::max<uint32_t>(count / (2 * static_cast<uint32_t>(wanted)), 4096);
    uint32_t unit_size = std::max<uint32_t>(count / (8 * static_cast<uint32_t>(wanted)), 4096);
    size_t most_units = count / unit_size + count / large + 1;
    size_t room = RangeStack::room_for(std::max(large, unit_size));
    size_t tally_bytes = most_units * sizeof(Tally);
    size_t bytes = tally_bytes + room * static_cast<size_t>(wanted) * sizeof(Range);
    bytes = (bytes + alignof(Tally) - 1) / alignof(Tally) * alignof(Tally);
    std::unique_ptr<void, FreeBlock> block(
        std::aligned_alloc(alignof(Tally), bytes));  // no end of the process when it fails
    if (!block) return false;
    Crew* crew = crew_open(wanted, thread_settings.startable);
    bool together = crew_members(crew) > 1;
    if (together) {
        auto* tallies = static_cast<Tally*>(block.get());
        auto* rooms = reinterpret_cast<Range*>(static_cast<char*>(block.get()) + tally_bytes);
        TeamSort team{keys, count, last_first, order, crew, large, unit_size, tallies, rooms, room};
        sort_together(&team);
        last_threads = crew_members(crew);
    }
    crew_close(crew);
    return together;
}

void sort_records(const SortRecords& records, bool texts, bool last_first, uint32_t* order) {
    uint32_t count = static_cast<uint32_t>(records.count);
    if (count < 2) {
        for (uint32_t k = 0; k < count; k++) order[k] = k;
        return;
    }
    std::unique_ptr<KeyRecord[]> main(new KeyRecord[count]);  // left uninitialised: every record is written
    std::unique_ptr<KeyRecord[]> scratch(new KeyRecord[count]);
    Keys keys{static_cast<const unsigned char*>(records.base),
              records.count,
              records.stride,
              records.first_text,
              records.second_text,
              records.number,
              texts,
              main.get(),
              scratch.get()};
    int wanted = std::min(thread_settings.threads > 0 ? thread_settings.threads : default_threads(), most_workers + 1);
    last_threads = 1;
    if (wanted > 1 && records.count >= thread_settings.threshold && sort_on_crew(keys, last_first, order, wanted))
        return;
    Tally tally;
    first_words(keys, count, last_first, 0, count, &tally);
    std::unique_ptr<Range[]> room(new Range[RangeStack::room_for(count)]);
    RangeSort(keys, room.get()).run({0, count, {0, 0}, true, false, tally.least, tally.greatest}, order);
}

}  // namespace

void order_by_texts(const SortRecords& records, bool equal_last_first, uint32_t* order) {
    sort_records(records, true, equal_last_first, order);
}

void order_by_numbers(const SortRecords& records, bool equal_last_first, uint32_t* order) {
    sort_records(records, false, equal_last_first, order);
}

void sort_set_threads(const SortThreads& threads) { thread_settings = threads; }

int sort_last_threads() { return last_threads; }
