// velloq_mapgen <layout> <map file>: writes a Velloq mission map from its
// readable layout, then reads it back the way the game does.
#include <iostream>
#include <memory>

#include "layout.h"
#include "platform/core/textfile.h"
#include "velloq/engine/mapfile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velloq_mapgen <layout> <map file>\n";
        return 2;
    }
    try {
        auto state = std::make_unique<velloq::State>();
        velloq::layout::parseLayout(platform::readWholeFile(argv[1]), *state);
        platform::TextFileWriter out(argv[2]);
        velloq::writeMap(*state, out);
        out.commit();

        auto check = std::make_unique<velloq::State>();
        platform::TextFileReader in(argv[2]);
        velloq::LineReader lines(in);
        velloq::readMap(lines, *check);
    } catch (const std::exception& e) {
        std::cerr << "velloq_mapgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
