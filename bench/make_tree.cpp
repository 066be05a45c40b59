// Writes the benchmark tree, the same on every run:
//   tidwick-bench-tree DIR
// 20,000 folders with 8 subfolders each (breadth first), 10 files per
// folder with sizes from 0 B to 1 MiB (log-uniform, so most are small),
// 2,000 hard links and 1,000 symbolic links (half to folders). Only the
// first 16 KiB of a file hold data; the rest is a hole, which keeps the
// tree to about a gigabyte of disk while every file has its own size.
// A finished tree is marked and left alone on the next run.
//   tidwick-bench-tree --places DIR
// writes the trees for measuring many places instead: DIR/places holds
// 1,680 small folders (as ~/Library/Caches does), DIR/flat one folder of
// 400,000 files (holes only), DIR/empty an empty folder.
#include "Random.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int folderCount = 20'000;
constexpr int fanOut = 8;
constexpr int filesPerFolder = 10;
constexpr int hardLinks = 2'000;
constexpr int symbolicLinks = 1'000;
constexpr std::uint64_t maxFileBytes = 1 << 20;
constexpr std::uint64_t writtenBytes = 16 << 10;
const char *const marker = ".tidwick-bench-tree-v1";
const char *const placesMarker = ".tidwick-bench-places-v1";
constexpr int placeCount = 1'680;
constexpr int flatCount = 400'000;

// Folder i holds folders 8i+1 ... 8i+8; its path follows from that.
std::string folderPath(const std::string &root, int index)
{
    std::vector<int> chain;
    for (int i = index; i > 0; i = (i - 1) / fanOut)
        chain.push_back(i);
    std::string path = root;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += "/d" + std::to_string((*it - 1) % fanOut);
    return path;
}

std::string filePath(const std::string &root, int folder, int file)
{
    return folderPath(root, folder) + "/f" + std::to_string(file) + ".dat";
}

bool writeFile(const std::string &path, std::uint64_t size, const std::vector<char> &data)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::uint64_t written = size < writtenBytes ? size : writtenBytes;
    bool ok = ::write(fd, data.data(), written) == ssize_t(written) && ::ftruncate(fd, off_t(size)) == 0;
    return ::close(fd) == 0 && ok;
}

bool fail(const std::string &what)
{
    std::fprintf(stderr, "tidwick-bench-tree: %s: %s\n", what.c_str(), std::strerror(errno));
    return false;
}

bool markDone(const std::string &root, const char *name)
{
    const std::string done = root + "/" + name;
    const int fd = ::open(done.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

bool build(const std::string &root)
{
    Random random{20260615};
    const std::vector<char> data(writtenBytes, 'x');
    if (::mkdir(root.c_str(), 0755) != 0 && errno != EEXIST)
        return fail(root);
    for (int folder = 0; folder < folderCount; ++folder) {
        const std::string path = folderPath(root, folder);
        if (folder > 0 && ::mkdir(path.c_str(), 0755) != 0)
            return fail(path);
        for (int file = 0; file < filesPerFolder; ++file) {
            const auto size = std::uint64_t(std::pow(double(maxFileBytes + 1), random.unit())) - 1;
            if (!writeFile(filePath(root, folder, file), size, data))
                return fail(filePath(root, folder, file));
        }
    }
    for (int i = 0; i < hardLinks; ++i) {
        const std::string target = filePath(root, random.below(folderCount), random.below(filesPerFolder));
        const std::string link = folderPath(root, random.below(folderCount)) + "/hard" + std::to_string(i);
        if (::link(target.c_str(), link.c_str()) != 0)
            return fail(link);
    }
    for (int i = 0; i < symbolicLinks; ++i) {
        const int folder = random.below(folderCount);
        const std::string target = i % 2 ? folderPath(root, folder)
                                         : filePath(root, folder, random.below(filesPerFolder));
        const std::string link = folderPath(root, random.below(folderCount)) + "/sym" + std::to_string(i);
        if (::symlink(target.c_str(), link.c_str()) != 0)
            return fail(link);
    }
    return markDone(root, marker);
}

// Each place: four files and two subfolders of five files, 1 B to 64 KiB.
bool buildPlaces(const std::string &root)
{
    Random random{20261215};
    const std::vector<char> data(writtenBytes, 'x');
    for (const char *folder : {"", "/places", "/flat", "/empty"})
        if (::mkdir((root + folder).c_str(), 0755) != 0 && errno != EEXIST)
            return fail(root + folder);
    for (int place = 0; place < placeCount; ++place) {
        const std::string path = root + "/places/com.vendor" + std::to_string(place) + ".app";
        for (const char *sub : {"", "/Cache.db", "/fsCachedData"})
            if (::mkdir((path + sub).c_str(), 0755) != 0)
                return fail(path + sub);
        for (int file = 0; file < 14; ++file) {
            const std::string where = path + (file < 4 ? "" : file < 9 ? "/Cache.db" : "/fsCachedData");
            const std::string name = where + "/f" + std::to_string(file);
            if (!writeFile(name, 1 + random.next() % (64 << 10), data))
                return fail(name);
        }
    }
    for (int file = 0; file < flatCount; ++file) {
        const std::string name = root + "/flat/m" + std::to_string(file) + ".eml";
        if (!writeFile(name, 0, data) || ::truncate(name.c_str(), off_t(random.next() % (1 << 20))) != 0)
            return fail(name);
    }
    return markDone(root, placesMarker);
}

} // namespace

int main(int argc, char **argv)
{
    const bool places = argc == 3 && std::strcmp(argv[1], "--places") == 0;
    if (argc != 2 && !places) {
        std::fprintf(stderr, "usage: tidwick-bench-tree [--places] DIR\n");
        return 2;
    }
    const std::string root = argv[argc - 1];
    struct stat st;
    if (places) {
        if (::stat((root + "/" + placesMarker).c_str(), &st) == 0)
            return 0;
        std::printf("Writing the places to %s ...\n", root.c_str());
        std::fflush(stdout);
        return buildPlaces(root) ? 0 : 1;
    }
    if (::stat((root + "/" + marker).c_str(), &st) == 0) {
        std::printf("Using the tree in %s\n", root.c_str());
        return 0;
    }
    if (::stat(root.c_str(), &st) == 0) {
        std::fprintf(stderr, "%s exists but is not a finished benchmark tree; remove it first\n", root.c_str());
        return 1;
    }
    std::printf("Writing the benchmark tree to %s ...\n", root.c_str());
    std::fflush(stdout);
    return build(root) ? 0 : 1;
}
