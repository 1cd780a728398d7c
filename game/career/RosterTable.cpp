/*
 * Holds the roster as one constant table and hands out a reference to it. A row's position is its
 * identity, and its fame value decides which tournament slots it can be drawn for. Nothing is
 * computed or copied here, so callers may keep the reference for the life of the program.
 */
#include "game/career/RosterTable.h"

namespace game {

// Reordering or inserting rows changes what every stored save document means: append only.
const std::array<RosterTable::Row, RosterTable::SIZE>& RosterTable::rows() {
    // Rows run from fame 3 down to fame 1: indices 0 to 5 have fame 3, 6 to 17 fame 2 and 18 to 25
    // fame 1. Tournament searches by the fame value and not by position, so an appended row may
    // have any of the three. SIZE must grow with the table: too many rows do not compile, but too
    // few leave empty rows at the end without an error. Names must stay distinct, because the draw
    // recognises a participant already placed by name.
    static constexpr std::array<Row, SIZE> table{{
        {"dedalez", "Pulgarin Dedalez", 1.3f, 1.3f, 0.07f, 1.0f, 3, "spain", "hombre"},
        {"knuckliger", "Ruedi Knuckliger", 1.3f, 1.3f, 0.07f, 1.0f, 3, "suiza", "hombre"},
        {"tipworth", "Thimbleton Tipworth", 1.2f, 1.2f, 0.1f, 0.95f, 3, "reino_unido", "hombre"},
        {"nailovic", "Zdravo Nailovic", 1.0f, 1.2f, 0.1f, 1.0f, 3, "serbia", "hombre"},
        {"knuckleby", "Pinkette Knuckleby", 1.1f, 1.2f, 0.1f, 0.9f, 3, "usa", "mujer"},
        {"nogotkova", "Tipsana Nogotkova", 1.0f, 1.2f, 0.1f, 0.9f, 3, "rusia", "mujer"},
        {"prstova", "Jarka Prstova", 0.9f, 0.7f, 0.15f, 0.55f, 2, "rep_checa", "mujer"},
        {"doigtier", "Gaston Doigtier", 0.8f, 0.9f, 0.2f, 0.5f, 2, "francia", "hombre"},
        {"palchenka", "Alesya Palchenka", 0.75f, 0.8f, 0.16f, 0.55f, 2, "bielorrusia", "mujer"},
        {"nudillo", "Paco Nudillo", 0.9f, 0.7f, 0.18f, 0.5f, 2, "spain", "hombre"},
        {"ditina", "Nella Ditina", 0.8f, 0.9f, 0.17f, 0.6f, 2, "italia", "mujer"},
        {"del_dedal", "Thumb Horacio del Dedal", 1.0f, 0.85f, 0.16f, 0.55f, 2, "argentina", "hombre"},
        {"onglier", "Lulu-finger Onglier", 0.9f, 0.7f, 0.2f, 0.5f, 2, "francia", "hombre"},
        {"nokatic", "Zvonko Nokatic", 0.85f, 0.7f, 0.2f, 0.6f, 2, "serbia", "hombre"},
        {"palcowska", "Zofia Palcowska", 0.9f, 0.8f, 0.25f, 0.55f, 2, "polonia", "mujer"},
        {"knochel", "Gretl Knochel", 0.95f, 0.75f, 0.2f, 0.5f, 2, "alemania", "mujer"},
        {"negleholm", "Sigrid Negleholm", 0.8f, 0.8f, 0.15f, 0.5f, 2, "dinamarca", "mujer"},
        {"zhitou", "Nail Zhitou", 0.7f, 0.7f, 0.2f, 0.5f, 2, "china", "hombre"},
        {"ecce", "Ecce Finger", 0.65f, 0.4f, 0.45f, 0.2f, 1, "spain", "hombre"},
        {"tirita", "Band Aid", 0.5f, 0.4f, 0.5f, 0.3f, 1, "usa", "hombre"},
        {"viejo", "Old Finger", 0.6f, 0.5f, 0.4f, 0.2f, 1, "alemania", "hombre"},
        {"chewi", "Fingeracca", 0.6f, 0.4f, 0.45f, 0.3f, 1, "stars", "hombre"},
        {"angryfinger", "Angry Finger", 0.6f, 0.3f, 0.5f, 0.2f, 1, "usa", "hombre"},
        {"zombie", "Thumbie", 0.6f, 0.3f, 0.4f, 0.3f, 1, "usa", "hombre"},
        {"catrina", "Catrina", 0.55f, 0.2f, 0.5f, 0.3f, 1, "mexico", "mujer"},
        {"roto2", "Roto Finger", 0.6f, 0.1f, 0.5f, 0.2f, 1, "spain", "hombre"},
    }};
    return table;
}

} // namespace game
