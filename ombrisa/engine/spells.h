// Ombrisa's ten spells: their names and recordings, and the recogniser that
// tells from a finished stroke's two digit strings which spells it drew.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ombrisa {

constexpr int kSpellCount = 10;

struct Spell {
    const char* name;         // stem of the spell's recordings
    const char* castSound;    // first sound of a cast, also the mission phrase
    const char* effectSound;  // second sound of a cast
};

// Spells 1 to 10; entry 0 is no spell.
const Spell& spell(int n);

// Spell n is lettered 'A' + n - 1 in missions; 0 for a letter that is no spell.
char spellLetter(int n);
int spellOfLetter(char letter);

// File names inside sounds2/ (no folder).
std::string missionPhrase(int n);  // "claw2.wav"
std::string menuPhrase(int n);     // "claw.wav"
// The recorded sound map; spells 1 and 2 have each other's number.
std::string soundMapFile(int n);

// Which spells a stroke matches: matches[n] for spell n, index 0 unused.
using SpellMatches = std::array<bool, kSpellCount + 1>;
SpellMatches matchSpells(std::string_view straightstroke, std::string_view diagstroke);

// The spell a stroke is taken for: the last of the matching spells, 0 for none.
int recogniseSpell(std::string_view straightstroke, std::string_view diagstroke);

}  // namespace ombrisa
