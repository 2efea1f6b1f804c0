// A file of millions of lines costs its reader the file's bytes and the
// lines it can use, never a string for every line: counted in bytes held at
// once, which no machine's speed changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/real/focus_listeners.h"
#include "platform/real/registry_reply_stream.h"
#include "tests/support/allocation_counter.h"
#include "thezorvel/engine/entry_store.h"
#include "thezorvel/engine/shelf_file.h"
#include "turvane/engine/map_file.h"
#include "velloq/engine/game.h"

namespace {

namespace fs = std::filesystem;
using test_support::PeakAllocation;

class ReaderBounds : public ::testing::Test {
  protected:
    ReaderBounds()
        : folder_(fs::temp_directory_path() / ("reader-bounds-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
    }
    ~ReaderBounds() override { fs::remove_all(folder_); }

    // `repeat` copies of `piece`, written straight to the file.
    std::string write(const std::string& name, const std::string& piece, std::size_t repeat) {
        const std::string path = (folder_ / name).string();
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < repeat; ++i) out << piece;
        return path;
    }

    fs::path folder_;
};

// The most bytes a reader may hold beyond what a tiny file of the same kind
// costs it: the bytes of the file once, and an eighth more.
std::size_t fileOnce(const std::string& path) {
    return fs::file_size(path) * 9 / 8;
}

TEST_F(ReaderBounds, AShelfOfMillionsOfBlankLinesCostsItsBytesOnly) {
    // 30 MB, below the shelf's size cap: 15 million empty lines.
    const std::string small = write("small.ini", "\r\n", 100);
    const std::string blank = write("shelf.ini", "\r\n", 15'000'000);
    thezorvel::EntryStore store;
    std::size_t tiny = 0;
    {
        const PeakAllocation peak;
        thezorvel::loadShelfFile(small, store);
        tiny = peak.bytes();
    }
    const PeakAllocation peak;
    const thezorvel::ShelfRead read = thezorvel::loadShelfFile(blank, store);
    EXPECT_LT(peak.bytes(), tiny + fileOnce(blank));
    EXPECT_TRUE(read.damaged);
    EXPECT_EQ(store.entrycount, thezorvel::kMaxEntries);
}

TEST_F(ReaderBounds, AVelloqSaveOfBlankLinesIsNotCopiedWhole) {
    write("tiny", "\r\n", 100);
    const std::string blank = write("blank", "\r\n", 20'000'000);
    velloq::Game game(folder_.string());
    std::size_t tiny = 0;
    {
        const PeakAllocation peak;
        EXPECT_FALSE(game.loadgame("tiny").ok);
        tiny = peak.bytes();
    }
    const PeakAllocation peak;
    EXPECT_FALSE(game.loadgame("blank").ok);
    EXPECT_LT(peak.bytes(), tiny + fileOnce(blank));
}

TEST_F(ReaderBounds, ATurvaneMapOfEndlessValuesIsReadNoFurtherThanTheMap) {
    // Values far beyond the 888 of the largest map; the first two already
    // tell a size no map has.
    const std::string tiny = write("tiny.txt", "0\r\n", 10);
    const std::string endless = write("map1.txt", "0\r\n", 40'000);
    std::size_t tinyCost = 0;
    {
        const PeakAllocation peak;
        turvane::readMapFile(tiny);
        tinyCost = peak.bytes();
    }
    const PeakAllocation peak;
    turvane::readMapFile(endless);
    EXPECT_LT(peak.bytes(), tinyCost + fileOnce(endless));
}

void put32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xff);
}

// The registry's reply to call 2, listing one listener, as the bus sends it
// (little-endian; header fields REPLY_SERIAL and SIGNATURE).
std::string registryAnswer(const std::string& client, const std::string& event) {
    std::string bytes{'l', 2, 0, 1};
    std::string body;
    put32(body, 0);  // the list's length, set below
    put32(body, 0);  // padding to its first entry
    put32(body, static_cast<std::uint32_t>(client.size()));
    body += client + '\0';
    body.append((4 - body.size() % 4) % 4, '\0');
    put32(body, static_cast<std::uint32_t>(event.size()));
    body += event + '\0';
    const auto list = static_cast<std::uint32_t>(body.size() - 8);
    for (int i = 0; i < 4; ++i) body[i] = static_cast<char>(list >> (8 * i) & 0xff);
    put32(bytes, static_cast<std::uint32_t>(body.size()));
    put32(bytes, 9);   // its own serial
    put32(bytes, 19);  // the fields: REPLY_SERIAL u, SIGNATURE g
    bytes += {5, 1, 'u', 0};
    put32(bytes, 2);
    bytes += {8, 1, 'g', 0, 5, 'a', '(', 's', 's', ')', 0};
    bytes.append((8 - bytes.size() % 8) % 8, '\0');
    return bytes + body;
}

// Any client of the accessibility bus may name a listener as it likes, and
// every program reads the names: a name of 32 MiB costs nothing to read, and
// its first parts still tell what it listens for.
TEST(ListenerNameBounds, AHugeNameIsReadNoFurtherThanItsFirstParts) {
    const std::size_t huge = 32u << 20;
    struct Case {
        std::string name;
        bool hears;
    };
    const Case cases[] = {
        {std::string(huge, ':'), true},  // every part empty: "any event"
        {std::string(huge, 'a'), false},
        {"object:" + std::string(huge, '-'), false},  // a part this long names nothing
        {"object:state-changed:" + std::string(huge, 'x'), false},
        {"object:state-changed:focused" + std::string(huge, ':'), true},
        {"focus:" + std::string(huge, ':'), true},
    };
    for (const Case& c : cases) {
        const PeakAllocation peak;
        EXPECT_EQ(platform::hearsFocusMoves(c.name), c.hears) << c.name.substr(0, 40);
        EXPECT_EQ(peak.bytes(), 0u) << c.name.substr(0, 40);
    }
}

// The same name in the registry's answer, read from the bus's bytes as they
// come: it is cut to what is kept, and never held whole.
TEST(ListenerNameBounds, AHugeNameInTheRegistrysAnswerIsNotHeldWhole) {
    const std::string event = "object:state-changed:focused" + std::string(32u << 20, ':');
    const std::string bytes = registryAnswer(":1.7", event);
    bool hears = false;
    std::size_t entries = 0;
    platform::RegistryReplyStream stream(2, [&](const platform::ListedListener& listener) {
        hears = platform::hearsFocusMoves(listener.event);
        ++entries;
    });
    const PeakAllocation peak;
    for (std::size_t at = 0; at < bytes.size(); at += 64 << 10)
        stream.feed(std::string_view(bytes).substr(at, 64 << 10));
    EXPECT_EQ(stream.state(), platform::RegistryReplyStream::State::Answered);
    EXPECT_EQ(entries, 1u);
    EXPECT_TRUE(hears);
    EXPECT_LT(peak.bytes(), 16u << 10);  // what is kept of a name, a few times
}

}  // namespace
