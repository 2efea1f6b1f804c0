// Where a finished game's score stands in a top-10 list, and its entry made
// there. No waits: the list cannot change while these run.
#pragma once

#include <string>

#include "turvane/shell/top_ten_list.h"

namespace turvane {

// The first place 1..10 whose score is at most `score`, so a score equal to
// a listed one goes above it and an entry without a score counts as 0; 0
// when the score places nowhere.
int placeOf(const TopTenList& list, double score);

// True when one of the ten ids is `gameid`, compared as text.
bool alreadyListed(const TopTenList& list, const std::string& gameid);

// Moves places `place`..9 down by one (the old tenth drops out) and puts the
// game's id and score at `place`, with no name yet.
void enterPlace(TopTenList& list, int place, const std::string& gameid, double score);

}  // namespace turvane
