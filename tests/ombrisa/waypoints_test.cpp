// The shipped training paths: ten of them, and each one, traced through the
// stroke sampler at a steady speed, is recognised as its own spell.
#include <gtest/gtest.h>

#include <cmath>

#include "ombrisa/engine/files.h"
#include "ombrisa/engine/spells.h"
#include "tests/ombrisa/game_fixture.h"

namespace ombrisa_test {
namespace {

class ShippedPathsTest : public GameTest {
  protected:
    ShippedPathsTest() : paths(ombrisa::readWaypoints(OMBRISA_ASSETS "/waypoints.txt")) {}

    struct Point {
        double x, y;
    };

    Point at(int n, double distance) const {
        for (int j = 1; j < paths.mapcount[n]; ++j) {
            const Point a{paths.mapx[n][j], paths.mapy[n][j]};
            const Point b{paths.mapx[n][j + 1], paths.mapy[n][j + 1]};
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            if (distance <= length) {
                const double t = length > 0 ? distance / length : 0;
                return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            }
            distance -= length;
        }
        return {paths.mapx[n][paths.mapcount[n]], paths.mapy[n][paths.mapcount[n]]};
    }

    double length(int n) const {
        double total = 0;
        for (int j = 1; j < paths.mapcount[n]; ++j)
            total += std::hypot(paths.mapx[n][j + 1] - paths.mapx[n][j],
                                paths.mapy[n][j + 1] - paths.mapy[n][j]);
        return total;
    }

    // The hand follows the path at `speed` units a tick, in `events` move
    // events a tick, from a press to a release.
    int trace(int n, double speed, int events) {
        press();
        const double total = length(n);
        Point hand = at(n, 0);
        for (double distance = 0; distance < total + 2 * speed;) {
            for (int e = 0; e < events; ++e) {
                distance += speed / events;
                const Point next = at(n, std::min(distance, total));
                push(next.x - hand.x, next.y - hand.y);
                hand = next;
            }
            g().Timer1_Timer();
        }
        const int spell = ombrisa::recogniseSpell(g().stroke.straightstroke, g().stroke.diagstroke);
        release();
        return spell;
    }

    ombrisa::TrainingPaths paths;
};

TEST_F(ShippedPathsTest, EveryPathIsItsOwnSpell) {
    // The beacon's own pace, a steady stroke, and a quick one.
    const std::pair<double, int> speeds[] = {{2, 2}, {5, 3}, {12, 6}};
    for (int n = 1; n <= ombrisa::kSpellCount; ++n) {
        EXPECT_EQ(paths.mapname[n], ombrisa::spell(n).name);
        for (const auto& [speed, events] : speeds)
            EXPECT_EQ(trace(n, speed, events), n)
                << ombrisa::spell(n).name << " at " << speed << " a tick: \""
                << g().stroke.straightstroke << "\" \"" << g().stroke.diagstroke << '"';
    }
}

}  // namespace
}  // namespace ombrisa_test
