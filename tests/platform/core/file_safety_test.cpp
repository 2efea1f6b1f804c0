// Saving whole files without harming others or their rights (and, for a new
// file, without taking a name anything holds), and reading
// outside files only after looking at them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/atomic_save.h"
#include "platform/core/bounded_read.h"
#include "platform/core/textfile.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary folder with helpers to write, read and list files and inspect
// their modes. The save tests replace or create files in it, then check content, permission bits
// and the full list of names, which would betray a leftover temporary. The read tests fill it with
// odd entries, such as a pipe and a huge sparse file, and check how a size-capped read classifies
// them. Both suites are aliases of this one fixture.
class Folder : public ::testing::Test {
  protected:
    Folder() {
        // mkdtemp replaces the six X characters in the buffer itself and creates the folder, so it
        // needs a writable string.
        std::string pattern = (fs::temp_directory_path() / "file-safety-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Folder() override {
        std::error_code ec;
        // Owner rights are added back first, since a folder without them could not be emptied. The
        // error_code forms keep the destructor from throwing.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }

    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text, mode_t mode = 0644) const {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the mode changes. The chmod that follows makes the mode exact whatever the umask is.
        std::ofstream(file(name), std::ios::binary) << text;
        ::chmod(file(name).c_str(), mode);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    mode_t mode(const std::string& name) const {
        struct stat st {};
        ::stat(file(name).c_str(), &st);
        // The mask drops the file type bits, leaving permissions that can be compared with plain
        // octal values.
        return st.st_mode & 07777;
    }
    // Every name in the folder, so a leftover temporary shows.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(path_))
            all.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted to compare with a fixed list.
        std::sort(all.begin(), all.end());
        return all;
    }

    std::string path_;
};

// Sets the umask for one test and puts the old one back.
class Umask {
  public:
    // umask returns the mask it replaces, so a single call both sets the new one and gives the
    // value to restore. The mask belongs to the whole process, which is why it must be put back.
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }

  private:
    mode_t old_;
};

using AtomicSave = Folder;

TEST_F(AtomicSave, ReplacingKeepsTheFilesPermissionBits) {
    struct Case {
        mode_t before;
        FileAccess access;
        mode_t after;
    };
    // Usual keeps the old bits as they are. OwnerOnly removes those of group and others but adds
    // none: 0666 becomes 0600, while 0400 stays 0400.
    const Case cases[] = {
        {0640, FileAccess::Usual, 0640},
        {0400, FileAccess::Usual, 0400},  // read-only to its owner, who may still replace it
        {0604, FileAccess::Usual, 0604},
        {0755, FileAccess::Usual, 0755},
        {0400, FileAccess::OwnerOnly, 0400},
        {0666, FileAccess::OwnerOnly, 0600},  // a password file never stays readable to others
    };
    for (const Case& c : cases) {
        write("shelf.ini", "old", c.before);
        saveFileAtomically(file("shelf.ini"), "new", c.access);
        EXPECT_EQ(read("shelf.ini"), "new") << std::oct << c.before;
        EXPECT_EQ(mode("shelf.ini"), c.after) << std::oct << c.before;
    }
    // After six saves the folder must hold the target alone, with no temporary beside it.
    EXPECT_EQ(names(), std::vector<std::string>{"shelf.ini"});
}

TEST_F(AtomicSave, ANewFileTakesTheUsualModeLessTheUmask) {
    struct Case {
        mode_t umask;
        FileAccess access;
        mode_t mode;
    };
    // A usual new file starts from 0666, so umask 027 leaves 0640. OwnerOnly gives 0600 even when
    // the umask is 0 and would hide nothing.
    const Case cases[] = {
        {022, FileAccess::Usual, 0644},   {027, FileAccess::Usual, 0640},
        {002, FileAccess::Usual, 0664},   {022, FileAccess::OwnerOnly, 0600},
        {0, FileAccess::OwnerOnly, 0600},
    };
    for (const Case& c : cases) {
        const Umask mask(c.umask);
        // A file left from the previous case would pass on its own mode, and the umask would then
        // play no part.
        fs::remove(file("new.ini"));
        saveFileAtomically(file("new.ini"), "x", c.access);
        EXPECT_EQ(mode("new.ini"), c.mode) << "umask " << std::oct << c.umask;
    }
}

TEST_F(AtomicSave, NoFileAPlayerCanNameIsTakenForTheTemporary) {
    // These names resemble ones a save might pick for its temporary. Each file holds its own name
    // as text, so an overwrite or a mix-up shows in the content.
    for (const char* name : {"a.tmp", "progress.ini.tmp", ".a.tmp", "a.XXXXXX"})
        write(name, std::string("kept ") + name);
    saveFileAtomically(file("a"), "saved");
    saveFileAtomically(file("progress.ini"), "saved");
    EXPECT_EQ(names(), (std::vector<std::string>{".a.tmp", "a", "a.XXXXXX", "a.tmp", "progress.ini",
                                                 "progress.ini.tmp"}));
    for (const char* name : {"a.tmp", "progress.ini.tmp", ".a.tmp", "a.XXXXXX"})
        EXPECT_EQ(read(name), std::string("kept ") + name);
}

TEST_F(AtomicSave, AFailedSaveLeavesNoTemporaryAndSaysWhy) {
    fs::create_directory(file("progress.ini"));  // a folder in the file's place
    try {
        saveFileAtomically(file("progress.ini"), "saved");
        // Reached only if the save did not throw; the catch block then checks that the message
        // names the path.
        FAIL() << "saved over a folder";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(file("progress.ini")), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(file("progress.ini")));
    EXPECT_EQ(names(), std::vector<std::string>{"progress.ini"});
    // With the parent folder missing, no temporary can be created there, and this too must surface
    // as FileError.
    EXPECT_THROW(saveFileAtomically(file("no folder/x.ini"), "saved"), FileError);
}

TEST_F(AtomicSave, TheTextWriterSavesThroughIt) {
    write("save", "old", 0640);
    // Named like the target plus .tmp, this file must come through the commit untouched.
    write("save.tmp", "a saved game of its own");
    TextFileWriter writer(file("save"));
    writer.line("new");
    writer.commit();
    // line() ends its text with CR LF, and the reader opens in binary mode, so both bytes are
    // compared.
    EXPECT_EQ(read("save"), "new\r\n");
    EXPECT_EQ(mode("save"), 0640u);
    EXPECT_EQ(read("save.tmp"), "a saved game of its own");
}

TEST_F(AtomicSave, ANewFileIsMadeOnlyWhereNothingHasItsName) {
    const Umask mask(022);
    write("file", "kept");
    fs::create_directory(file("folder"));
    // The link's target does not exist, so a check that follows links would take the name for
    // free. The link itself must count as taken.
    fs::create_symlink(file("nowhere"), file("dangling"));
    for (const char* taken : {"file", "folder", "dangling"})
        EXPECT_FALSE(saveNewFileAtomically(file(taken), "new", 0666)) << taken;
    EXPECT_EQ(read("file"), "kept");
    EXPECT_TRUE(fs::is_symlink(file("dangling")));
    EXPECT_FALSE(fs::exists(file("nowhere"))) << "nothing is written through a link";

    // The last argument is the wanted mode, still subject to the umask of 022: 0640 loses nothing,
    // while 0666 becomes 0644.
    EXPECT_TRUE(saveNewFileAtomically(file("copy"), "new", 0640));
    EXPECT_EQ(read("copy"), "new");
    EXPECT_EQ(mode("copy"), 0640u);
    EXPECT_TRUE(saveNewFileAtomically(file("open"), "x", 0666));
    EXPECT_EQ(mode("open"), 0644u) << "less the umask";
    EXPECT_EQ(names(), (std::vector<std::string>{"copy", "dangling", "file", "folder", "open"}))
        << "no temporary stays";
    // A taken name is an ordinary false, but a folder that is not there is an error and throws.
    EXPECT_THROW(saveNewFileAtomically(file("no folder/x"), "new", 0666), FileError);
}

using BoundedRead = Folder;

TEST_F(BoundedRead, TellsMissingUnreadableTooLargeAndRead) {
    write("ok", "12\r\n");
    fs::create_directory(file("folder"));
    // Opening a pipe for reading normally blocks until a writer appears, so the reader has to
    // recognise it without waiting.
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0600), 0);
    // Sparse: refused from its size, never read (a read would take seconds).
    write("huge", "1\r\n");
    fs::resize_file(file("huge"), std::uint64_t{1} << 30);
    // The cap used below is 100 bytes and is inclusive: 100 are read, 101 are refused.
    write("at cap", std::string(100, 'x'));
    write("past cap", std::string(101, 'x'));

    struct Case {
        const char* name;
        FileRead::Status status;
        const char* reason;
    };
    // A path that goes through a plain file is unreadable, not missing, so callers can tell a
    // wrong path from a file not yet made.
    const Case cases[] = {
        {"ok", FileRead::Status::Read, ""},
        {"absent", FileRead::Status::Missing, ""},
        {"folder", FileRead::Status::Unreadable, "it is a folder"},
        {"pipe", FileRead::Status::Unreadable, "it is not a plain file"},  // never blocks
        {"huge", FileRead::Status::TooLarge, "the file is too large"},
        {"at cap", FileRead::Status::Read, ""},
        {"past cap", FileRead::Status::TooLarge, "the file is too large"},
        {"ok/below a file", FileRead::Status::Unreadable, "not a directory"},
    };
    for (const Case& c : cases) {
        const FileRead read = readBoundedFile(file(c.name), 100);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.reason, c.reason) << c.name;
    }
    // The bytes come back as stored, line ending included.
    EXPECT_EQ(readBoundedFile(file("ok"), 100).bytes, "12\r\n");
}

TEST_F(BoundedRead, AFileItsOwnerMayNotReadIsUnreadable) {
    // Root bypasses permission bits, so mode 0 would not stop the read and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    write("locked", "1", 0);
    const FileRead read = readBoundedFile(file("locked"), 100);
    EXPECT_EQ(read.status, FileRead::Status::Unreadable);
    EXPECT_EQ(read.reason, "permission denied");
}

TEST_F(BoundedRead, TheTextReaderRefusesWithTheReason) {
    write("big", std::string(200, '1'));
    fs::create_directory(file("folder"));
    // The same 200-byte file passes with a cap of 200 and is refused with 100, so the refusal
    // comes from the cap and not from the content.
    EXPECT_EQ(readWholeFile(file("big"), 200), std::string(200, '1'));
    for (const char* name : {"big", "folder"}) {
        try {
            readWholeFile(file(name), 100);
            FAIL() << name;
        } catch (const FileError& e) {
            // The exception must carry the path, so the user can tell which file was refused.
            EXPECT_NE(std::string(e.what()).find(file(name)), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace platform
