/*
 * Keeps the spell table and decides which spell a stroke drew. A stroke comes as two digit
 * strings, one of axis directions and one of diagonals, and both recognisers run them through the
 * same conditions in matches. The other functions turn a spell number into a letter or a recording
 * name, and check its range first.
 */
#include "ombrisa/engine/spells.h"

#include <initializer_list>

namespace ombrisa {

namespace {

// The row index is the spell number; the empty row 0 answers for numbers out of range.
constexpr std::array<Spell, kSpellCount + 1> kSpells{{
    {"", "", ""},
    {"claw", "claw2.wav", "spell3.wav"},
    {"arrow", "arrow2.wav", "spell8.wav"},
    {"strike", "strike2.wav", "sparks.wav"},
    {"shelter", "shelter2.wav", "teleport2.wav"},
    {"razor", "razor2.wav", "spell4.wav"},
    {"slash", "slash2.wav", "spell6.wav"},
    {"rev", "rev2.wav", "spell7.wav"},
    {"retreat", "retreat2.wav", "sparky.wav"},
    {"loop", "loop2.wav", "teleport.wav"},
    {"luck", "luck2.wav", "fireball.wav"},
}};

// Text shorter than a head cannot match it, so an empty stroke string meets none of the
// conditions.
bool beginsWithAny(std::string_view text, std::initializer_list<std::string_view> heads) {
    for (std::string_view head : heads)
        if (text.starts_with(head)) return true;
    return false;
}

bool endsWithAny(std::string_view text, std::initializer_list<std::string_view> tails) {
    for (std::string_view tail : tails)
        if (text.ends_with(tail)) return true;
    return false;
}

// One row per spell: the conditions on the axis digits and on the diagonal
// digits, both of which must hold.
bool matches(int n, std::string_view s, std::string_view d) {
    switch (n) {
        case 1:
            return beginsWithAny(s, {"28", "268"}) && endsWithAny(d, {"73939", "713939"});
        case 2:
            return s.starts_with("86") && endsWithAny(d, {"137", "17", "197"});
        case 3:
            return s.starts_with("42") && d == "13973";
        case 4:
            // Head and tail may share digits: "284" is enough here, since it begins with 2 and
            // ends with 84.
            return s.starts_with("2") && endsWithAny(s, {"84", "848"}) && d.ends_with("93");
        case 5:
            return s.ends_with("6") && d == "1397";
        case 6:
            // Spell 7 also begins with 4 and ends in 93, but needs 1793 there; the exact
            // comparison keeps the two apart.
            return s.starts_with("4") && d == "93";
        case 7:
            return beginsWithAny(s, {"4646", "4642"}) && d.ends_with("1793");
        case 8:
            return s.starts_with("8") && d.ends_with("131");
        case 9:
            // "42" passes both tests by itself, while "46" needs a further 2 or 4 at its end.
            return beginsWithAny(s, {"46", "42", "486"}) && endsWithAny(s, {"2", "4"}) &&
                   d.ends_with("793971");
        case 10:
            return beginsWithAny(s, {"68", "84"}) && s.ends_with("6") &&
                   endsWithAny(d, {"971793", "97179"});
        default:
            return false;
    }
}

bool isSpell(int n) {
    return n >= 1 && n <= kSpellCount;
}

}  // namespace

const Spell& spell(int n) {
    return kSpells[isSpell(n) ? n : 0];
}

char spellLetter(int n) {
    return isSpell(n) ? static_cast<char>('A' + n - 1) : '\0';
}

int spellOfLetter(char letter) {
    // Only capitals count: 'C' gives 3, while 'a' gives 33 and is turned into 0.
    const int n = letter - 'A' + 1;
    return isSpell(n) ? n : 0;
}

std::string missionPhrase(int n) {
    return spell(n).castSound;
}

std::string menuPhrase(int n) {
    return isSpell(n) ? std::string(spell(n).name) + ".wav" : "";
}

std::string soundMapFile(int n) {
    if (!isSpell(n)) return "";
    const int file = n == 1 ? 2 : n == 2 ? 1 : n;
    return "soundmap" + std::to_string(file) + ".wav";
}

SpellMatches matchSpells(std::string_view straightstroke, std::string_view diagstroke) {
    SpellMatches result{};
    for (int n = 1; n <= kSpellCount; ++n) result[n] = matches(n, straightstroke, diagstroke);
    return result;
}

int recogniseSpell(std::string_view straightstroke, std::string_view diagstroke) {
    int found = 0;
    // The search runs on after a match, so a higher number would replace a lower one.
    for (int n = 1; n <= kSpellCount; ++n)
        if (matches(n, straightstroke, diagstroke)) found = n;
    return found;
}

}  // namespace ombrisa
