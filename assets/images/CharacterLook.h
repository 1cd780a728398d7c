#pragma once
// How one character of the roster looks: everything the skin texture and the portrait
// need to draw the same figure. The looks themselves are in CharacterCatalogue.

#include "Color.h"

#include <cstdint>
#include <string_view>

namespace imagegen {

enum class HairStyle { Bald, Short, Spiky, Curly, Long, Ponytail, Braids };
enum class BrowStyle { Arched, Thick, Thin, Angry, Bushy };
enum class MouthStyle { Smile, Grin, Flat, Frown, Open };
enum class FacialHair { None, Moustache, ThinMoustache, Walrus, Beard, Goatee, Stubble };

// The trademark that makes a character recognisable at a glance, beyond its colours.
enum class Trait { None, Zombie, Old, Catrina, BandAid, Angry, Bandage, Fur, Smudged };

struct CharacterLook {
    std::string_view alias;
    std::string_view country;
    bool female = false;
    Color skin;
    Color hair;
    Color eyes;
    HairStyle hairStyle = HairStyle::Short;
    BrowStyle brows = BrowStyle::Arched;
    MouthStyle mouth = MouthStyle::Smile;
    FacialHair facialHair = FacialHair::None;
    bool glasses = false;
    bool freckles = false;
    Trait trait = Trait::None;
    int headband = 0;   // which colour of the country's palette: 0 main, 1 second, 2 third
    std::uint32_t seed = 0;   // varies the noise of hair and fabric between characters
};

} // namespace imagegen
