#pragma once
// A whole file's bytes, read-only, for readers that look at a few parts of a large file now
// and then (the font faces' glyph tables). Where the system can, the file is mapped: its
// pages come from the file as they are read and count as the file's, not the heap's, so a
// face of 700 KB costs what its glyphs' outlines take. Elsewhere (the browser's file
// system) the bytes are read into memory. Empty when the file cannot be read.

#include <cstddef>
#include <filesystem>
#include <vector>

namespace engine {

class MappedFile {
public:
    MappedFile() = default;
    explicit MappedFile(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return _data; }
    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }

private:
    const unsigned char* _data = nullptr;
    std::size_t _size = 0;
    bool _mapped = false;
    std::vector<unsigned char> _copy;
};

} // namespace engine
