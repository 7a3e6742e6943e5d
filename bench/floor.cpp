// The floor of a directory listing: read every entry of one directory and
// stat it, nothing else. With one thread (the default) no lister that stats
// one entry after another can be faster. With T threads the directory is
// read by the first thread, which hands the names on in blocks as it goes;
// all T threads stat the blocks, the first one too once the read is done:
// the floor of a lister that spreads its stat calls over T threads.
//
//   floor DIR [T]
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr size_t block_size = 256;

struct Block {
    std::vector<std::string> names;
};

struct Shared {
    int dir_fd = -1;
    std::vector<Block> blocks;  // reserved up front, so it never moves
    std::atomic<size_t> published{0};
    std::atomic<size_t> claimed{0};
    std::atomic<bool> read_done{false};
    std::atomic<long> count{0};
    std::atomic<long long> bytes{0};
};

bool stat_entry(int fd, const char* name, struct stat* st) {
    return fstatat(fd, name, st, 0) == 0 || fstatat(fd, name, st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Stats published blocks until the read is done and none is left.
void stat_blocks(Shared* shared) {
    long count = 0;
    long long bytes = 0;
    for (;;) {
        size_t published = shared->published.load(std::memory_order_acquire);
        size_t next = shared->claimed.load(std::memory_order_relaxed);
        if (next >= published) {
            if (shared->read_done.load(std::memory_order_acquire) &&
                shared->published.load(std::memory_order_acquire) == next)
                break;
            std::this_thread::yield();
            continue;
        }
        if (!shared->claimed.compare_exchange_weak(next, next + 1, std::memory_order_relaxed)) continue;
        for (const std::string& name : shared->blocks[next].names) {
            struct stat st;
            if (!stat_entry(shared->dir_fd, name.c_str(), &st)) continue;
            count++;
            bytes += st.st_size;
        }
    }
    shared->count += count;
    shared->bytes += bytes;
}

int one_thread(DIR* dir) {
    int fd = dirfd(dir);
    long count = 0;
    long long bytes = 0;
    while (const dirent* entry = readdir(dir)) {
        struct stat st;
        if (!stat_entry(fd, entry->d_name, &st)) continue;
        count++;
        bytes += st.st_size;
    }
    // One line, so the work cannot be optimised away.
    std::printf("%ld %lld\n", count, bytes);
    return 0;
}

int threads(DIR* dir, int thread_count) {
    Shared shared;
    shared.dir_fd = dirfd(dir);
    shared.blocks.resize(1 << 16);  // 16 million entries
    std::vector<std::thread> pool;
    for (int k = 1; k < thread_count; k++) pool.emplace_back(stat_blocks, &shared);
    Block* block = &shared.blocks[0];
    size_t filled = 0;
    while (const dirent* entry = readdir(dir)) {
        block->names.emplace_back(entry->d_name);
        if (block->names.size() == block_size) {
            if (++filled == shared.blocks.size()) break;
            shared.published.store(filled, std::memory_order_release);
            block = &shared.blocks[filled];
        }
    }
    if (!block->names.empty()) filled++;
    shared.published.store(filled, std::memory_order_release);
    shared.read_done.store(true, std::memory_order_release);
    stat_blocks(&shared);
    for (std::thread& t : pool) t.join();
    std::printf("%ld %lld\n", shared.count.load(), shared.bytes.load());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : ".";
    int thread_count = argc > 2 ? std::atoi(argv[2]) : 1;
    DIR* dir = opendir(path);
    if (!dir) {
        std::perror(path);
        return 1;
    }
    int rc = thread_count > 1 ? threads(dir, thread_count) : one_thread(dir);
    closedir(dir);
    return rc;
}
