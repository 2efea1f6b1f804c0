// Every opener of a file by name takes a plain file only: a pipe, a device or
// a folder in its place is refused at once, never waited on or read forever,
// and nothing is written through a symbolic link or a hard link. Reading
// through either is harmless, and is allowed.
#include "tests/support/odd_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/api/sound.h"
#include "platform/core/bounded_read.h"
#include "platform/core/mixer.h"
#include "platform/core/mp3_decoder.h"
#include "platform/core/plain_file.h"
#include "platform/core/textfile.h"
#include "platform/core/wav_loader.h"
#include "tests/platform/sound_test_files.h"
#include "tests/support/hang_guard.h"

namespace platform {
namespace {

using test_support::OddFile;
using test_support::OddFileAt;

// Opening a pipe with nobody at its other end can block, so a guard stands over each test.
class OddFiles : public ::testing::Test {
  protected:
    testing::SoundFolder folder_{"odd-files"};
    test_support::HangGuard guard_;
};

TEST_F(OddFiles, ReadersTakeAPlainFileOrAFileALinkLeadsTo) {
    const std::string wav = folder_.writeLevel("tone.wav", 0.5);
    std::ifstream in(wav, std::ios::binary);
    // The links lead to the bytes of a real WAV, so loadWav can succeed through them and a refusal
    // of the other kinds is not about content.
    const std::string sound(std::istreambuf_iterator<char>(in), {});
    const std::string path = folder_.path("odd");
    for (const OddFile odd : test_support::allOddFiles()) {
        const OddFileAt file(path, odd, sound);
        // Only these two kinds lead to a plain file that exists.
        const bool readable = odd == OddFile::LinkToFile || odd == OddFile::HardLink;
        const FileRead read = readBoundedFile(path, kLargestFileCap);
        EXPECT_EQ(read.read(), readable) << nameOf(odd);
        // A link to nothing counts as a missing file. The other refused kinds do exist, so they
        // are unreadable and must come with a reason.
        if (odd == OddFile::DanglingLink) {
            EXPECT_EQ(read.status, FileRead::Status::Missing);
        } else if (!readable) {
            EXPECT_EQ(read.status, FileRead::Status::Unreadable) << nameOf(odd);
            EXPECT_FALSE(read.reason.empty()) << nameOf(odd);
        }
        if (readable) {
            EXPECT_EQ(loadWav(path).frames(), 1000u);
        } else {
            EXPECT_THROW(loadWav(path), SoundError) << nameOf(odd);
            // Tried only on the refused kinds, since the readable ones hold WAV data and not MP3.
            EXPECT_THROW(Mp3Decoder(path, kBufferRate), SoundError) << nameOf(odd);
        }
    }
}

TEST_F(OddFiles, WritersTakeAPlainFileAndNeverWriteThroughALink) {
    const std::string path = folder_.path("debuglog.txt");
    for (const OddFile odd : test_support::allOddFiles()) {
        const OddFileAt file(path, odd);
        EXPECT_THROW(appendLine(path, "a line"), FileError) << nameOf(odd);
        // Each way of opening must refuse by itself. Truncate matters most, as it would empty the
        // linked file before a byte is written.
        for (const WriteOpen how : {WriteOpen::Truncate, WriteOpen::Append, WriteOpen::CreateNew}) {
            const PlainFile opened = openPlainFileForWriting(path, how);
            EXPECT_FALSE(opened.opened()) << nameOf(odd);
            EXPECT_FALSE(opened.reason.empty()) << nameOf(odd);
        }
        // Looked at after all four attempts, so a write by any of them would show.
        if (odd == OddFile::LinkToFile || odd == OddFile::HardLink) {
            EXPECT_EQ(file.linkedContent(), "kept") << nameOf(odd);
        }
        // An open that may create files would follow the link and make its target.
        if (odd == OddFile::DanglingLink) {
            EXPECT_FALSE(file.linkedExists());
        }
    }
    {
        const OddFileAt file(path, OddFile::HardLink);
        // The exact words are checked, because a hard link is a plain file by type and only its
        // count of names gives it away.
        EXPECT_EQ(openPlainFileForWriting(path, WriteOpen::Truncate).reason,
                  "it is a hard link: the file has another name too");
    }
    // A device named directly, not through a link.
    EXPECT_THROW(appendLine("/dev/null", "a line"), FileError);
    EXPECT_EQ(openPlainFileForWriting("/dev/null", WriteOpen::Append).reason,
              "it is not a plain file");
}

TEST_F(OddFiles, APlainFileIsEmptiedAddedToOrMadeNewAsAsked) {
    const std::string path = folder_.path("log.txt");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // appendLine opens it.
    std::ofstream(path) << "earlier\r\n";
    appendLine(path, "later");
    // appendLine adds the CR LF itself, after the new text, and leaves what was there alone.
    EXPECT_EQ(readWholeFile(path), "earlier\r\nlater\r\n");

    // CreateNew refuses a name already taken, even by a plain file that the other two ways would
    // open.
    EXPECT_FALSE(openPlainFileForWriting(path, WriteOpen::CreateNew).opened());
    EXPECT_TRUE(openPlainFileForWriting(path, WriteOpen::Truncate).opened());
    EXPECT_EQ(readWholeFile(path), "");

    const PlainFile fresh = openPlainFileForWriting(folder_.path("new.txt"), WriteOpen::CreateNew);
    ASSERT_TRUE(fresh.opened());
    EXPECT_TRUE(writeWholly(fresh.file.get(), "made"));
    // The new file is still open here, so writeWholly must have passed its bytes on and not left
    // them in a buffer until the close.
    EXPECT_EQ(readWholeFile(folder_.path("new.txt")), "made");
    // Appending to a name that does not exist yet creates the file.
    appendLine(folder_.path("created.txt"), "first");
    EXPECT_EQ(readWholeFile(folder_.path("created.txt")), "first\r\n");
}

}  // namespace
}  // namespace platform
