/*
 * Finds where a score belongs among ten places and shifts entries down to make room; placeOf's 0
 * for no place is refused by enterPlace, so the list stays unchanged.
 */
#include "turvane/shell/top_ten_placing.h"

namespace turvane {

int placeOf(const TopTenList& list, double score) {
    for (int place = 1; place <= kTopTenPlaces; ++place) {
        if (list.hsscores[place] <= score) return place;
    }
    return 0;
}

bool alreadyListed(const TopTenList& list, const std::string& gameid) {
    for (int place = 1; place <= kTopTenPlaces; ++place) {
        if (list.hsids[place] == gameid) return true;
    }
    return false;
}

void enterPlace(TopTenList& list, int place, const std::string& gameid, double score) {
    if (place < 1 || place > kTopTenPlaces) return;
    // Goes from the bottom up, so an entry is copied down before it is overwritten.
    for (int j = kTopTenPlaces; j > place; --j) {
        list.hsids[j] = list.hsids[j - 1];
        list.hsscores[j] = list.hsscores[j - 1];
        list.hsnames[j] = list.hsnames[j - 1];
    }
    list.hsids[place] = gameid;
    list.hsscores[place] = score;
    list.hsnames[place].clear();
}

}  // namespace turvane
