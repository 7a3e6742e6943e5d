// The one buffered path to standard output.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>

struct Output {
    std::string data;
    int fd = 1;  // -1 keeps every byte in data (tests read them)
    // Runs once, at the first write that fails, with its errno; after it
    // every byte is dropped.
    void (*on_error)(int error) = nullptr;
    bool failed = false;

    // Sets the buffer aside once: written to a descriptor it never grows,
    // so the last message after a failed allocation needs no memory.
    void reserve() { data.reserve(flush_size + slack); }
    void put(const char* bytes, size_t length) {
        make_room(length);
        data.append(bytes, length);
        if (data.size() >= flush_size && fd >= 0) flush();
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    void put(char c) {
        make_room(1);
        data.push_back(c);
        if (data.size() >= flush_size && fd >= 0) flush();
    }
    void put_number(int value);
    // Room for up to max bytes at the end of data, to be written in place;
    // keep_to(end) then keeps what was written before end.
    char* room(size_t max) {
        make_room(max);
        size_t at = data.size();
        data.resize(at + max);
        return data.data() + at;
    }
    void keep_to(const char* end) {
        data.resize(static_cast<size_t>(end - data.data()));
        if (data.size() >= flush_size && fd >= 0) flush();
    }
    // Writes what is held; a failure goes to on_error.
    void flush();

    static constexpr size_t flush_size = 1 << 16;
    static constexpr size_t slack = 1 << 15;  // more than any one piece (a row of 1024 cells of 16 bytes)

  private:
    // Written to a descriptor, a buffer that was set aside is flushed
    // rather than grown.
    void make_room(size_t length) {
        if (fd >= 0 && data.capacity() >= flush_size && data.size() + length > data.capacity() && !data.empty())
            flush();
    }
};

// Writes all of bytes to fd, riding out interruptions and a full
// non-blocking descriptor; false (errno set) when the descriptor fails.
bool write_all(int fd, const char* bytes, size_t length);
