// quobble-imagegen: paints the game's textures and sprites into a resource folder.
//
//   quobble-imagegen OUTPUT_DIR [--list FILE] [--only PREFIX]
//
// OUTPUT_DIR receives "<resource name>.png" for every picture; FILE (if given) the list of
// what was written, one "name width height bytes" line each, and the total. --only
// restricts the run to resources whose name starts with PREFIX (for quick looks).

#include "ImageGenerator.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: quobble-imagegen OUTPUT_DIR [--list FILE] [--only PREFIX]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string outDir;
    std::string listFile;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--list" || arg == "--only") && i + 1 < argc)
            (arg == "--list" ? listFile : only) = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && outDir.empty())
            outDir = arg;
        else
            return usage();
    }
    if (outDir.empty())
        return usage();

    std::vector<imagegen::ImageJob> jobs;
    try {
        jobs = imagegen::ImageGenerator::jobs();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quobble-imagegen: %s\n", e.what());
        return 1;
    }
    if (!only.empty())
        std::erase_if(jobs, [&](const imagegen::ImageJob& j) { return !j.name.starts_with(only); });

    std::vector<imagegen::GeneratedImage> written;
    std::string error;
    if (!imagegen::ImageGenerator::run(jobs, outDir, written, error)) {
        std::fprintf(stderr, "quobble-imagegen: %s\n", error.c_str());
        return 1;
    }

    std::uintmax_t total = 0;
    for (const auto& w : written)
        total += w.bytes;
    if (!listFile.empty()) {
        std::ofstream list(listFile, std::ios::trunc);
        for (const auto& w : written)
            list << w.name << ' ' << w.width << ' ' << w.height << ' ' << w.bytes << '\n';
        list << "total " << written.size() << " images " << total << " bytes\n";
        list.close();
        if (!list) {
            std::fprintf(stderr, "quobble-imagegen: could not write %s\n", listFile.c_str());
            return 1;
        }
    }
    std::printf("quobble-imagegen: %zu images, %.2f MB\n", written.size(), static_cast<double>(total) / (1024.0 * 1024.0));
    return 0;
}
