/*
 * Exposes a file's bytes through one pointer and length, backed by a read-only mapping or, where
 * mapping is compiled out or fails, by a heap copy. _mapped records which one, so the destructor
 * unmaps only a mapping.
 */
#include "engine/platform/MappedFile.h"

#include <fstream>
#include <iterator>

#if !defined(__EMSCRIPTEN__) && defined(__unix__)
#define QT_MAP_FILES 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

MappedFile::MappedFile(const std::filesystem::path& file) {
#if defined(QT_MAP_FILES)
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // mmap rejects a length of zero, so an empty file, like one that is not regular, goes on to
    // the stream below.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            _data = static_cast<const unsigned char*>(p);
            _size = static_cast<std::size_t>(st.st_size);
            _mapped = true;
        }
    }
    ::close(fd); // the mapping keeps the file
    if (_mapped) return;
#endif
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    _copy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    _data = _copy.data();
    _size = _copy.size();
}

MappedFile::~MappedFile() {
#if defined(QT_MAP_FILES)
    if (_mapped) ::munmap(const_cast<unsigned char*>(_data), _size);
#endif
}

} // namespace engine
