/*
 * Holds a fixed table with the look of each character and finds entries by alias. The rows draw on
 * three small palettes, for skin, hair and eyes, and give a literal colour where a shade belongs
 * to one character alone. Everything is constexpr, so the table is built at compile time and lives
 * as long as the program; callers get views into it, not copies. Rows use designated initialisers,
 * which must follow the member order of CharacterLook, and a member left out takes its default.
 */
#include "CharacterCatalogue.h"

#include <array>
#include <stdexcept>
#include <string>

namespace imagegen {

namespace {

namespace skin {
// Shared by seven looks, from tipworth to negleholm, so a change here recolours all of them. To
// alter a single character, give its row a colour of its own, as ecce and angryfinger have.
constexpr Color kFair = Color::hex(0xF7D5BC);
constexpr Color kLight = Color::hex(0xF1C4A2);
constexpr Color kWarm = Color::hex(0xEDC59A);
// Also the skin of catrina, so a new value for dedalez and del_dedal changes her too.
constexpr Color kTan = Color::hex(0xDBA679);
constexpr Color kOlive = Color::hex(0xCF9C70);
constexpr Color kDark = Color::hex(0x8E5B3C);
// From here to the end of the palette each colour serves one look: viejo, zombie and chewi in
// turn.
constexpr Color kRosy = Color::hex(0xEFBBA5);
constexpr Color kZombie = Color::hex(0x9FC58C);
constexpr Color kFur = Color::hex(0x80552F);
} // namespace skin

namespace hair {
// The most used hair colour, with six looks. Hair is set even for the three looks with the Bald
// style, nokatic, viejo and chewi, so a row's hair colour does not imply hair on the head.
constexpr Color kBlack = Color::hex(0x1E1B20);
constexpr Color kDarkBrown = Color::hex(0x3C2517);
constexpr Color kBrown = Color::hex(0x6B4226);
constexpr Color kLightBrown = Color::hex(0x9A6B43);
constexpr Color kChestnut = Color::hex(0x7E3C1C);
constexpr Color kGinger = Color::hex(0xC4622B);
constexpr Color kBlonde = Color::hex(0xE9C46C);
constexpr Color kHoney = Color::hex(0xD39C4E);
constexpr Color kPlatinum = Color::hex(0xF2E6C4);
// Used by viejo alone. The eyes palette has a kGrey too, with another value, so rows must name the
// palette; the same goes for kBrown.
constexpr Color kGrey = Color::hex(0xD0D0D4);
} // namespace hair

namespace eyes {
// kBrown and kBlue serve six looks each. The zombie takes none of these and has a literal eye
// colour in its row.
constexpr Color kBrown = Color::hex(0x5C3A21);
constexpr Color kDark = Color::hex(0x2C1B12);
constexpr Color kBlue = Color::hex(0x3B7CC6);
constexpr Color kGreen = Color::hex(0x4E8C3B);
constexpr Color kHazel = Color::hex(0x8C6A2C);
constexpr Color kGrey = Color::hex(0x6F8DA8);
// Only angryfinger has these eyes, so this value can be tuned without touching another look.
constexpr Color kRed = Color::hex(0xB8322A);
} // namespace eyes

using H = HairStyle;
using B = BrowStyle;
using M = MouthStyle;
using F = FacialHair;
using T = Trait;

// Roster order. Each character gets at least one thing of its own beyond the country colours.
constexpr std::array<CharacterLook, 26> kLooks{{
    {.alias = "dedalez", .country = "spain", .skin = skin::kTan, .hair = hair::kDarkBrown, .eyes = eyes::kBrown,
     .hairStyle = H::Spiky, .brows = B::Thick, .mouth = M::Grin, .headband = 0, .seed = 1},
    {.alias = "knuckliger", .country = "suiza", .skin = skin::kLight, .hair = hair::kBrown, .eyes = eyes::kBrown,
     .hairStyle = H::Short, .brows = B::Arched, .mouth = M::Smile, .headband = 1, .seed = 2},
    {.alias = "tipworth", .country = "reino_unido", .skin = skin::kFair, .hair = hair::kGinger, .eyes = eyes::kBlue,
     .hairStyle = H::Short, .brows = B::Arched, .mouth = M::Smile, .facialHair = F::Stubble, .freckles = true,
     .headband = 0, .seed = 3},
    {.alias = "nailovic", .country = "serbia", .skin = skin::kLight, .hair = hair::kDarkBrown, .eyes = eyes::kGreen,
     .hairStyle = H::Spiky, .brows = B::Thick, .mouth = M::Grin, .headband = 1, .seed = 4},
    {.alias = "knuckleby", .country = "usa", .female = true, .skin = skin::kDark, .hair = hair::kBlack,
     .eyes = eyes::kDark, .hairStyle = H::Ponytail, .brows = B::Thin, .mouth = M::Smile, .headband = 2, .seed = 5},
    {.alias = "nogotkova", .country = "rusia", .female = true, .skin = skin::kFair, .hair = hair::kBlonde,
     .eyes = eyes::kBlue, .hairStyle = H::Long, .brows = B::Thin, .mouth = M::Smile, .headband = 1, .seed = 6},
    {.alias = "prstova", .country = "rep_checa", .female = true, .skin = skin::kLight, .hair = hair::kLightBrown,
     .eyes = eyes::kGreen, .hairStyle = H::Ponytail, .brows = B::Thin, .mouth = M::Grin, .headband = 1, .seed = 7},
    {.alias = "doigtier", .country = "francia", .skin = skin::kLight, .hair = hair::kBlack, .eyes = eyes::kBrown,
     .hairStyle = H::Short, .brows = B::Arched, .mouth = M::Smile, .facialHair = F::ThinMoustache, .headband = 0,
     .seed = 8},
    {.alias = "palchenka", .country = "bielorrusia", .female = true, .skin = skin::kFair, .hair = hair::kHoney,
     .eyes = eyes::kGrey, .hairStyle = H::Long, .brows = B::Thin, .mouth = M::Smile, .headband = 0, .seed = 9},
    {.alias = "nudillo", .country = "spain", .skin = skin::kOlive, .hair = hair::kBlack, .eyes = eyes::kDark,
     .hairStyle = H::Short, .brows = B::Thick, .mouth = M::Smile, .facialHair = F::Beard, .headband = 1, .seed = 10},
    {.alias = "ditina", .country = "italia", .female = true, .skin = skin::kOlive, .hair = hair::kDarkBrown,
     .eyes = eyes::kBrown, .hairStyle = H::Long, .brows = B::Thin, .mouth = M::Grin, .headband = 2, .seed = 11},
    {.alias = "del_dedal", .country = "argentina", .skin = skin::kTan, .hair = hair::kDarkBrown, .eyes = eyes::kHazel,
     .hairStyle = H::Curly, .brows = B::Thick, .mouth = M::Smile, .facialHair = F::Goatee, .headband = 0, .seed = 12},
    {.alias = "onglier", .country = "francia", .skin = skin::kFair, .hair = hair::kLightBrown, .eyes = eyes::kBlue,
     .hairStyle = H::Curly, .brows = B::Arched, .mouth = M::Open, .glasses = true, .headband = 2, .seed = 13},
    {.alias = "nokatic", .country = "serbia", .skin = skin::kLight, .hair = hair::kDarkBrown, .eyes = eyes::kGrey,
     .hairStyle = H::Bald, .brows = B::Thick, .mouth = M::Flat, .facialHair = F::Stubble, .headband = 0, .seed = 14},
    {.alias = "palcowska", .country = "polonia", .female = true, .skin = skin::kFair, .hair = hair::kChestnut,
     .eyes = eyes::kHazel, .hairStyle = H::Ponytail, .brows = B::Thin, .mouth = M::Smile, .freckles = true,
     .headband = 0, .seed = 15},
    {.alias = "knochel", .country = "alemania", .female = true, .skin = skin::kFair, .hair = hair::kBlonde,
     .eyes = eyes::kBlue, .hairStyle = H::Braids, .brows = B::Thin, .mouth = M::Grin, .headband = 1, .seed = 16},
    {.alias = "negleholm", .country = "dinamarca", .female = true, .skin = skin::kFair, .hair = hair::kPlatinum,
     .eyes = eyes::kBlue, .hairStyle = H::Long, .brows = B::Thin, .mouth = M::Smile, .headband = 1, .seed = 17},
    {.alias = "zhitou", .country = "china", .skin = skin::kWarm, .hair = hair::kBlack, .eyes = eyes::kDark,
     .hairStyle = H::Short, .brows = B::Arched, .mouth = M::Grin, .headband = 1, .seed = 18},
    {.alias = "ecce", .country = "spain", .skin = Color::hex(0xD9A877), .hair = hair::kBrown, .eyes = eyes::kDark,
     .hairStyle = H::Curly, .brows = B::Arched, .mouth = M::Open, .facialHair = F::Beard, .trait = T::Smudged,
     .headband = 1, .seed = 19},
    {.alias = "tirita", .country = "usa", .skin = skin::kLight, .hair = hair::kLightBrown, .eyes = eyes::kBlue,
     .hairStyle = H::Spiky, .brows = B::Arched, .mouth = M::Grin, .trait = T::BandAid, .headband = 1, .seed = 20},
    {.alias = "viejo", .country = "alemania", .skin = skin::kRosy, .hair = hair::kGrey, .eyes = eyes::kGrey,
     .hairStyle = H::Bald, .brows = B::Bushy, .mouth = M::Smile, .facialHair = F::Walrus, .glasses = true,
     .trait = T::Old, .headband = 2, .seed = 21},
    {.alias = "chewi", .country = "stars", .skin = skin::kFur, .hair = Color::hex(0x5A3A1F), .eyes = eyes::kDark,
     .hairStyle = H::Bald, .brows = B::Bushy, .mouth = M::Open, .trait = T::Fur, .headband = 1, .seed = 22},
    {.alias = "angryfinger", .country = "usa", .skin = Color::hex(0xF2B097), .hair = hair::kBlack,
     .eyes = eyes::kRed, .hairStyle = H::Spiky, .brows = B::Angry, .mouth = M::Frown, .trait = T::Angry,
     .headband = 1, .seed = 23},
    {.alias = "zombie", .country = "usa", .skin = skin::kZombie, .hair = Color::hex(0x3A4A2A), .eyes = Color::hex(0xC8D64A),
     .hairStyle = H::Spiky, .brows = B::Thick, .mouth = M::Open, .trait = T::Zombie, .headband = 0, .seed = 24},
    {.alias = "catrina", .country = "mexico", .female = true, .skin = skin::kTan, .hair = hair::kBlack,
     .eyes = eyes::kBrown, .hairStyle = H::Long, .brows = B::Thin, .mouth = M::Flat, .trait = T::Catrina,
     .headband = 2, .seed = 25},
    {.alias = "roto2", .country = "spain", .skin = skin::kLight, .hair = hair::kBrown, .eyes = eyes::kBrown,
     .hairStyle = H::Short, .brows = B::Arched, .mouth = M::Grin, .trait = T::Bandage, .headband = 0, .seed = 26},
}};

} // namespace

// The span covers the table in roster order, where the seed of each row is its index plus one:
// dedalez at 0 has seed 1, roto2 at 25 has seed 26. The array length is written out as 26, so one
// more row does not compile until the number is raised, while raising it without a row leaves a
// look made of defaults at the end of this span.
std::span<const CharacterLook> CharacterCatalogue::all() { return kLooks; }

// Returns a reference into the table, valid for the whole run. The match is exact, including case
// and underscores: "del_dedal" is found, "Del_Dedal" is not.
const CharacterLook& CharacterCatalogue::of(std::string_view alias)
{
    // A plain scan from the front, at most 26 comparisons. Were two rows to share an alias, the
    // first would win and the second would be reachable only through all().
    for (const CharacterLook& look : kLooks)
        if (look.alias == alias)
            return look;
    // An unknown or empty alias ends here instead of falling back to some default look, so a
    // mistyped name stops the caller. The alias is copied into a std::string because the message
    // is built by joining strings, and the exception then owns its text even after the caller's
    // view is gone.
    throw std::out_of_range("no look for character \"" + std::string(alias) + "\"");
}

} // namespace imagegen
