// Checks the pictures the build painted into the resource folder, as the game will load
// them: every resource is there at its size as an RGBA PNG and nothing else ships;
// surfaces that wrap round a model are opaque and sprites have their transparency;
// repeating textures have no seam; and the generator repeats itself byte for byte and
// fails loudly when it cannot write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

// QT_TEST_BINARY_DIR must come from the build as a compile definition. The three paths below are
// derived from this one, and constants in one file are initialised in the order they are written,
// so it has to stay first.
const fs::path kBinaryDir = QT_TEST_BINARY_DIR;
const fs::path kResources = kBinaryDir / "Resources";
const fs::path kList = kBinaryDir / "assets" / "images" / "images.txt";
const fs::path kGenerator = kBinaryDir / "assets" / "images" / "quobble-imagegen";

// What the phone downloads for pictures; the target is well under 4 MB.
constexpr std::uintmax_t kBudgetBytes = 3'500'000;

// Each name stands for two pictures, a skin and a portrait, and also feeds the distinctness,
// opacity and seam checks, so one added name widens four tests. Names must be unique here, because
// the distinctness test compares a count of different files with the length of this list.
const std::vector<std::string> kAliases{
    "dedalez", "knuckliger", "tipworth", "nailovic", "knuckleby", "nogotkova", "prstova",
    "doigtier", "palchenka", "nudillo", "ditina", "del_dedal", "onglier", "nokatic",
    "palcowska", "knochel", "negleholm", "zhitou", "ecce", "tirita", "viejo", "chewi",
    "angryfinger", "zombie", "catrina", "roto2"};

// These share the GUI/players/ folder with the portraits above. A name present in both lists would
// end up expected at 128x96, since the countries are entered second.
const std::vector<std::string> kCountries{
    "spain", "suiza", "reino_unido", "serbia", "usa", "rusia", "rep_checa", "francia", "bielorrusia",
    "italia", "argentina", "polonia", "alemania", "dinamarca", "china", "mexico", "stars"};

// The defaulted comparison lets EXPECT_EQ check width and height in one go.
struct Size {
    int width;
    int height;
    bool operator==(const Size&) const = default;
};

// Every resource the game loads, with its size.
std::map<std::string, Size> expectedResources()
{
    // Keys are paths below the resource folder without ".png"; the tests add the extension when
    // they open a file. Entering a key twice keeps the last size without complaint.
    std::map<std::string, Size> out;
    for (const std::string& a : kAliases) {
        out["PlayerSkin/textura_" + a] = {256, 256};
        out["GUI/players/" + a] = {256, 256};
    }
    for (const std::string& c : kCountries)
        out["GUI/players/" + c] = {128, 96};
    for (int n = 1; n <= 5; ++n)
        out["nivel" + std::to_string(n)] = {512, 512};
    out["GUI/led_on"] = out["GUI/led_off"] = {64, 64};
    out["GUI/star_on"] = out["GUI/star_off"] = {128, 128};
    out["GUI/boton_sonido_on"] = out["GUI/boton_sonido_off"] = {128, 128};
    out["GUI/loader"] = {512, 512};
    out["GUI/loader_backdrop"] = {16, 512};
    out["GUI/panel"] = {64, 64};
    out["GUI/button"] = {128, 64};
    out["GUI/ball"] = {64, 64};
    out["GUI/logo"] = {1024, 360};
    out["GUI/vignette"] = {256, 256};
    out["GUI/button_green"] = out["GUI/button_blue"] = {128, 64};
    for (const char* icon : {"GUI/icon_credits", "GUI/icon_ranking", "GUI/icon_achievements", "GUI/icon_close"}) out[icon] = {128, 128};
    out["GUI/achievement_on"] = out["GUI/achievement_off"] = {128, 128};
    out["Textures/particle"] = {64, 64};
    out["Textures/net"] = {128, 128};
    out["Textures/ball"] = {128, 64};
    out["Textures/crowd_finger"] = {64, 128};
    out["Textures/sky"] = {512, 256};
    out["Textures/stands"] = {256, 256};
    out["Textures/wood"] = {128, 128};
    out["GUI/select_background"] = {768, 432};
    out["GUI/window_frame_venue"] = {596, 356};
    out["GUI/window_frame_player"] = {436, 376};
    out["GUI/arrow_next"] = out["GUI/arrow_previous"] = out["GUI/button_back"] = {192, 192};
    out["GUI/button_select"] = {384, 128};
    out["GUI/title_ribbon"] = {768, 160};
    out["GUI/name_plate"] = {512, 128};
    out["Textures/stage_floor"] = {256, 256};
    out["Textures/tournament_backdrop"] = {640, 320};
    out["GUI/winner_banner"] = {512, 192};
    out["GUI/winner_glow"] = {256, 128};
    out["GUI/medal_ring"] = {160, 160};
    out["GUI/photo_card"] = {190, 200};
    out["GUI/vs_badge"] = out["GUI/share_facebook"] = out["GUI/share_twitter"] = {128, 128};
    return out;
}

// What the list says about one picture, which the tests hold against the file itself.
struct ListEntry {
    Size size;
    std::uintmax_t bytes;
};

struct ImageList {
    std::map<std::string, ListEntry> entries;
    std::uintmax_t total = 0;
};

// Reads lines of the form "name width height bytes", plus a line starting with "total". For
// example "total 2 files 900" sets the total to 900. A file that cannot be opened gives an empty
// list with total 0, so the fixture checks that it exists first.
ImageList readList(const fs::path& path)
{
    ImageList list;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name == "total") {
            // The count and the word after it are read only to step over them to the byte total.
            std::size_t count = 0;
            std::string unit;
            words >> count >> unit >> list.total;
            continue;
        }
        // The braces matter for a short line: once one extraction fails, the later ones leave
        // their targets untouched, so those fields stay 0 and fail the comparison with the real
        // file.
        ListEntry e{};
        words >> e.size.width >> e.size.height >> e.bytes;
        list.entries[name] = e;
    }
    return list;
}

// A file that cannot be read comes back as an empty vector, not as an error. Two missing files
// therefore compare equal, and callers that need the file to exist must check for it separately.
std::vector<std::uint8_t> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decoded pixels, row by row from the top, four bytes each in the order red, green, blue, alpha.
// An empty rgba means that loading failed.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // There is no bounds check, so x and y must lie inside the picture. In one 64 wide, pixel (3,
    // 2) starts at byte (2 * 64 + 3) * 4 = 524.
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    int alpha(int x, int y) const { return at(x, y)[3]; }
};

// Asking stb_image for 4 channels converts any file to RGBA, with alpha 255 where it had none.
// This is why the colour type is checked on the raw header in another test and not here. On
// failure rgba stays empty, which callers must test before using at().
Picture load(const std::string& name)
{
    Picture p;
    int channels = 0;
    stbi_uc* data = stbi_load((kResources / (name + ".png")).c_str(), &p.width, &p.height, &channels, 4);
    if (data != nullptr) {
        // The pixels are copied because the buffer belongs to stb_image and is released on the
        // next line.
        p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}

// std::system returns a wait status, not an exit code, and WEXITSTATUS has a meaning only after a
// normal exit. Any other ending gives -1, which cannot be mistaken for success.
int run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes keep spaces and shell characters in a path from being interpreted; the path itself
// must not contain a single quote.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

class GeneratedImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // the list having been there.
        ASSERT_TRUE(fs::exists(kList)) << kList << " is missing: the build did not run quobble-imagegen";
        list = readList(kList);
    }

    ImageList list;
};

TEST_F(GeneratedImages, EveryResourceIsThereAsAnRgbaPngOfItsSizeAndNothingElse)
{
    const auto expected = expectedResources();
    // Comparing whole sets of names catches both directions at once: a resource that was not
    // painted and one that nobody expects.
    std::set<std::string> listed;
    for (const auto& [name, entry] : list.entries)
        listed.insert(name);
    std::set<std::string> wanted;
    for (const auto& [name, size] : expected)
        wanted.insert(name);
    EXPECT_EQ(listed, wanted);

    for (const auto& [name, size] : expected) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = readBytes(kResources / (name + ".png"));
        // A PNG starts with an 8 byte signature and a 25 byte IHDR chunk, 33 bytes together. The
        // check must come before the reads below, which go up to index 25, and being an ASSERT it
        // ends the test at the first file that is too short.
        ASSERT_GE(bytes.size(), 33u) << "missing or truncated";
        const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
        // PNG stores its numbers with the high byte first: the bytes 0, 0, 1, 0 give 256.
        auto be32 = [&](std::size_t at) {
            return static_cast<int>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
        };
        // The width follows the signature (8), the chunk length (4) and the chunk type (4), hence
        // offset 16, with the height 4 bytes later.
        EXPECT_EQ((Size{be32(16), be32(20)}), size);
        EXPECT_EQ(bytes[24], 8) << "bit depth";
        EXPECT_EQ(bytes[25], 6) << "colour type (RGBA)";
        const auto it = list.entries.find(name);
        // A name absent from the list has already failed the set comparison above, so it is not
        // reported again.
        if (it != list.entries.end()) {
            EXPECT_EQ(it->second.size, size);
            EXPECT_EQ(it->second.bytes, bytes.size());
        }
    }
}

TEST_F(GeneratedImages, TotalIsReportedAndStaysWithinTheDownloadBudget)
{
    // The sum comes from the files on disk rather than from the sizes in the list, so the reported
    // total is checked against something independent of it.
    std::uintmax_t sum = 0;
    for (const auto& [name, entry] : list.entries)
        sum += fs::file_size(kResources / (name + ".png"));
    EXPECT_EQ(list.total, sum);
    EXPECT_LT(sum, kBudgetBytes);
}

TEST_F(GeneratedImages, EveryCharacterLooksDifferent)
{
    for (const std::string prefix : {"PlayerSkin/textura_", "GUI/players/"}) {
        // Identical files collapse into one element, so the sizes match only if all are different.
        // Skins and portraits get a set each and are not compared with one another.
        std::set<std::vector<std::uint8_t>> seen;
        for (const std::string& a : kAliases)
            seen.insert(readBytes(kResources / (prefix + a + ".png")));
        EXPECT_EQ(seen.size(), kAliases.size()) << prefix;
    }
}

// Opaque: every pixel. Cutout: clear and solid pixels, clear corners (a sprite). Mesh: clear
// and solid pixels (a repeating cut-out). Soft: a round fade.
enum class Alpha { Opaque, Cutout, Mesh, Soft };

TEST_F(GeneratedImages, SurfacesAreOpaqueAndSpritesHaveTheirTransparency)
{
    struct Case {
        std::string name;
        Alpha alpha;
    };
    std::vector<Case> cases{
        {"nivel1", Alpha::Opaque},           {"nivel3", Alpha::Opaque},         {"Textures/wood", Alpha::Opaque},
        {"Textures/stands", Alpha::Opaque},  {"Textures/sky", Alpha::Opaque},   {"Textures/ball", Alpha::Opaque},
        {"Textures/crowd_finger", Alpha::Opaque}, {"GUI/loader", Alpha::Opaque}, {"GUI/loader_backdrop", Alpha::Opaque},
        {"Textures/net", Alpha::Mesh},        {"GUI/players/usa", Alpha::Cutout}, {"GUI/players/chewi", Alpha::Cutout},
        {"GUI/led_on", Alpha::Cutout},       {"GUI/star_off", Alpha::Cutout},   {"GUI/boton_sonido_on", Alpha::Cutout},
        {"GUI/panel", Alpha::Cutout},        {"GUI/button", Alpha::Cutout},     {"GUI/ball", Alpha::Cutout},
        {"Textures/particle", Alpha::Soft},
    };
    // Every skin is checked, whereas the table above names only some of the other pictures.
    for (const std::string& a : kAliases)
        cases.push_back({"PlayerSkin/textura_" + a, Alpha::Opaque});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture p = load(c.name);
        ASSERT_FALSE(p.rgba.empty());
        int clear = 0;
        int solid = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Partly transparent pixels count as neither clear nor solid. A single pixel of
                // alpha 254 is thus enough to leave solid one short of all and fail an opaque
                // surface.
                clear += p.alpha(x, y) == 0;
                solid += p.alpha(x, y) == 255;
            }
        const int all = p.width * p.height;
        switch (c.alpha) {
        case Alpha::Opaque:
            EXPECT_EQ(solid, all);
            break;
        case Alpha::Cutout:
            EXPECT_EQ(p.alpha(0, 0), 0) << "corner";
            EXPECT_EQ(p.alpha(p.width - 1, p.height - 1), 0) << "corner";
            // A cutout must meet the mesh conditions as well as having clear corners.
            [[fallthrough]];
        case Alpha::Mesh:
            EXPECT_GT(clear, 0);
            EXPECT_GT(solid, 0);
            break;
        case Alpha::Soft: {
            // Brightest in the middle, fading to nothing at the rim with no step on the way.
            const int mid = p.width / 2;
            EXPECT_GT(p.alpha(mid, mid), 200);
            EXPECT_EQ(p.alpha(0, mid), 0);
            for (int x = 1; x <= mid; ++x)
                EXPECT_GE(p.alpha(x, mid), p.alpha(x - 1, mid)) << "x " << x;
            break;
        }
        }
    }
}

// How much line a (a column, or a row) differs from line b, after both are smoothed along
// their length over kSmooth pixels: grain and specks average out, while a seam, a jump of
// the broad colour from one line to the next, stays.
constexpr int kSmooth = 16;

// Slides a window of 16 pixels along both lines in steps of 8 and adds up the differences of the
// window averages over red, green and blue; alpha is ignored. With n = 256 there are 31 windows
// and the sum is divided by 32. That factor is the same for all line pairs of one picture and
// direction, so results are comparable there. Lines need at least kSmooth pixels.
double lineDifference(const Picture& p, int a, int b, bool columns)
{
    const int n = columns ? p.height : p.width;
    // Swaps the coordinates so that the loops below serve columns and rows alike: line picks the
    // column or row, i the place along it, k the colour channel.
    auto px = [&](int line, int i, int k) { return static_cast<double>(columns ? p.at(line, i)[k] : p.at(i, line)[k]); };
    double sum = 0.0;
    for (int i = 0; i + kSmooth <= n; i += kSmooth / 2) {
        for (int k = 0; k < 3; ++k) {
            double d = 0.0;
            // Differences are summed with their sign and made absolute only after the window is
            // complete. Grain of +5 and -5 cancels to 0, while a steady step of 10 gives 160 / 16
            // = 10.
            for (int j = i; j < i + kSmooth; ++j)
                d += px(a, j, k) - px(b, j, k);
            sum += std::abs(d) / kSmooth;
        }
    }
    return sum / (n / (kSmooth / 2));
}

TEST_F(GeneratedImages, RepeatingTexturesHaveNoSeam)
{
    // Where a texture wraps, the step from its last line to its first must look like any
    // other step: no bigger than the biggest one inside it (the wood's plank gaps and the
    // rows of seats included). A noise period that does not fit the picture fails this.
    struct Case {
        std::string name;
        bool acrossToo;   // also repeats vertically
    };
    std::vector<Case> cases{{"nivel1", true}, {"nivel2", true}, {"nivel3", true}, {"nivel4", true},
                            {"nivel5", true}, {"Textures/net", true}, {"Textures/stands", true},
                            {"Textures/wood", true}, {"Textures/sky", false}, {"Textures/ball", false},
                            {"Textures/crowd_finger", false}};
    // Skins are held to the left/right wrap only.
    for (const std::string& a : kAliases)
        cases.push_back({"PlayerSkin/textura_" + a, false});

    for (const Case& c : cases) {
        const Picture p = load(c.name);
        ASSERT_FALSE(p.rgba.empty()) << c.name;
        for (const bool columns : {true, false}) {
            if (!columns && !c.acrossToo)
                continue;
            SCOPED_TRACE(c.name + (columns ? " left/right" : " top/bottom"));
            const int n = columns ? p.width : p.height;
            // The largest step between neighbouring lines sets the limit, so each picture is
            // judged by its own contrast and not by a fixed threshold.
            double inside = 0.0;
            for (int i = 1; i < n; ++i)
                inside = std::max(inside, lineDifference(p, i - 1, i, columns));
            EXPECT_LE(lineDifference(p, n - 1, 0, columns), inside + 0.5);
        }
    }
}

TEST_F(GeneratedImages, ASecondRunPaintsTheSameBytes)
{
    // The process id keeps test processes running at the same time out of each other's folders.
    // The folder is removed but not created again, so the generator has to make it itself.
    const fs::path out = fs::temp_directory_path() / ("quobble-imagegen-test-" + std::to_string(getpid()));
    fs::remove_all(out);
    ASSERT_EQ(run(quoted(kGenerator) + " " + quoted(out / "res") + " --list " + quoted(out / "images.txt") + " > /dev/null"), 0);
    EXPECT_EQ(readBytes(out / "images.txt"), readBytes(kList));
    // EXPECT_TRUE on a comparison, instead of EXPECT_EQ, makes a failure print the picture's name
    // and not the contents of two files.
    for (const auto& [name, entry] : list.entries)
        EXPECT_TRUE(readBytes(out / "res" / (name + ".png")) == readBytes(kResources / (name + ".png"))) << name;
    fs::remove_all(out);
}

TEST_F(GeneratedImages, AFailedWriteFailsTheRunAndWritesNoList)
{
    // The output folder is a file: nothing can be stored below it.
    const fs::path out = fs::temp_directory_path() / ("quobble-imagegen-fail-" + std::to_string(getpid()));
    fs::remove_all(out);
    // The folder must exist for the blocker file, and it also means that a list missing at the end
    // is not merely due to a missing folder.
    fs::create_directories(out);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // generator starts.
    std::ofstream(out / "blocker") << "not a folder";
    const int status = run(quoted(kGenerator) + " " + quoted(out / "blocker") + " --only GUI/ball --list " +
                           quoted(out / "images.txt") + " 2> /dev/null");
    EXPECT_NE(status, 0);
    // The fixture takes the list's presence as the sign that the generator ran, so a failed run
    // must not leave one behind.
    EXPECT_FALSE(fs::exists(out / "images.txt"));
    fs::remove_all(out);
}

} // namespace
