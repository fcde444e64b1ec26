// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "src/dos/directory.h"
#include "src/dos/scratch_directory.h"

namespace dos {
namespace {

// Runs the file functions against real files, pipes, links and devices and checks contents, stored
// names, permission bits and error texts. Several tests write under one spelling and look up under
// another, so the way from a DOS name to its host file is exercised along with the operation
// itself. Files are mostly set up in a ScratchDirectory local to the test, and File objects close
// their descriptors when they go. This helper reads a file whole for the comparisons; a failed
// read is recorded as a test failure, but the calling test goes on. One null device test moves the
// process's current directory and later restores it.
std::string contents_of(const std::string& path) {
  std::string contents, error;
  EXPECT_TRUE(read_file(path, &contents, &error)) << error;
  return contents;
}

TEST(FileTest, CreateKeepsTheCaseWrittenAndReopensCaseBlind) {
  ScratchDirectory dir;
  File file;
  std::string error;
  ASSERT_TRUE(open_file(dir / "New.Txt", OpenMode::create, &file, &error)) << error;
  ASSERT_TRUE(file.write_all("abc", 3));
  ASSERT_TRUE(file.close());
  EXPECT_TRUE(file_exists(dir / "New.Txt"));
  EXPECT_EQ(contents_of(dir / "NEW.TXT"), "abc");
  // Creating under another case truncates the same file rather than adding one.
  ASSERT_TRUE(open_file(dir / "NEW.TXT", OpenMode::create, &file, &error)) << error;
  ASSERT_TRUE(file.write_all("z", 1));
  ASSERT_TRUE(file.close());
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(list_directory(dir.path(), &entries, &error)) << error;
  ASSERT_EQ(entries.size(), 1u);
  // file_exists finds the entry for NEW.TXT, so open_file keeps the resolved name instead of
  // asking creation_path for a new one, and the stored spelling stays.
  EXPECT_EQ(entries[0].name, "New.Txt");
  std::int64_t length = 0;
  ASSERT_TRUE(file_length(dir / "new.txt", &length, &error)) << error;
  EXPECT_EQ(length, 1);
}

TEST(FileTest, AppendReadWriteAndSeek) {
  ScratchDirectory dir;
  std::string error;
  ASSERT_TRUE(write_file(dir / "a", "12345", &error)) << error;
  File file;
  ASSERT_TRUE(open_file(dir / "A", OpenMode::append, &file, &error)) << error;
  ASSERT_TRUE(file.write_all("67", 2));
  file.close();
  ASSERT_TRUE(open_file(dir / "A", OpenMode::read_write, &file, &error)) << error;
  // Writing at offset 1 replaces the 2 of 1234567 and inserts nothing, so the length stays 7.
  ASSERT_TRUE(file.seek(1));
  ASSERT_TRUE(file.write_all("x", 1));
  EXPECT_EQ(file.length(), 7);
  file.close();
  EXPECT_EQ(contents_of(dir / "a"), "1x34567");
}

// A pipe hands over what was written in pieces; read_full waits for them all
// and stops short only where the writer ends.
TEST(FileTest, ReadFullGathersPiecesUpToTheEnd) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  File in(ends[0]);
  std::thread writer([out = ends[1]] {
    // This File must close the write end when the thread finishes: the reader sees the end of the
    // pipe only once no write end is open, and would otherwise wait for ever.
    File file(out);
    for (const char* piece : {"ab", "cd", "e"}) {
      file.write_all(piece, std::strlen(piece));
      // The pause makes it likely that the pieces arrive in separate reads, so that read_full has
      // to loop. The expected counts hold whatever the timing.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  // Zeroed, so that a terminator follows the five bytes for EXPECT_STREQ.
  char buffer[8] = {};
  // The pieces ab and cd make up the first 4 bytes. The next call gets e and then the end, so it
  // returns 1, and the last one meets the end at once.
  EXPECT_EQ(in.read_full(buffer, 4), 4);
  EXPECT_EQ(in.read_full(buffer + 4, 4), 1);
  EXPECT_EQ(in.read_full(buffer + 5, 4), 0);
  writer.join();
  EXPECT_STREQ(buffer, "abcde");
}

TEST(FileTest, WholeFilesAsBytes) {
  ScratchDirectory dir;
  std::string error;
  // The leading zero byte shows that the length, not a terminator, bounds what is written and
  // read.
  const std::vector<std::uint8_t> bytes = {0, 0xFF, 'x', 0x1A};
  ASSERT_TRUE(write_file(dir / "b.bin", bytes, &error)) << error;
  // The 9 must be gone afterwards: read_whole clears the vector before it appends.
  std::vector<std::uint8_t> back = {9};
  ASSERT_TRUE(read_file(dir / "B.BIN", &back, &error)) << error;
  EXPECT_EQ(back, bytes);
  EXPECT_FALSE(read_file(dir / "none", &back, &error));
  // A search back from position 0 can match only at the start, so the message must begin with the
  // name as it was passed.
  EXPECT_EQ(error.rfind(dir / "none", 0), 0u) << error;
}

TEST(FileTest, FailuresNameTheFile) {
  ScratchDirectory dir;
  File file;
  std::string error;
  EXPECT_FALSE(open_file(dir / "MISSING", OpenMode::read, &file, &error));
  EXPECT_EQ(error, dir / "MISSING" + ": No such file or directory");
  EXPECT_FALSE(delete_file(dir / "MISSING", &error));
  // Left unset, since file_length stores a value only on success.
  std::int64_t length;
  EXPECT_FALSE(file_length(dir / "MISSING", &length, &error));
  EXPECT_FALSE(file_exists(dir / "MISSING"));
}

// Reading takes only a file on disk: a named pipe (with or without a writer,
// under its name or through a link), a device or a folder is refused at once,
// never waited on; what is taken reads as usual, its reads waiting again.
TEST(FileTest, ReadingRefusesWhatIsNoRegularFile) {
  ScratchDirectory dir;
  ASSERT_EQ(mkfifo((dir / "PIPE.TXT").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir / "FED.TXT").c_str(), 0600), 0);
  // On Linux, opening a pipe for both reading and writing does not wait for the other side. While
  // this end is held, a blocking read of FED.TXT would wait instead of reporting the end.
  const int writer_end = ::open((dir / "FED.TXT").c_str(), O_RDWR | O_CLOEXEC);  // a writer that never writes
  ASSERT_GE(writer_end, 0);
  const File writer(writer_end);
  // The reading modes follow links, so the check made on the open descriptor sees the pipe behind
  // this name.
  std::filesystem::create_symlink(dir / "PIPE.TXT", dir / "LINK.TXT");
  ASSERT_TRUE(dir.add_directory("FOLDER"));
  ASSERT_TRUE(dir.add_file("MEMO.TXT", "memo"));
  const struct {
    std::string name;
    std::string error;  // empty: taken
  } cases[] = {
      {dir / "PIPE.TXT", dir / "PIPE.TXT: not a regular file"},
      {dir / "pipe.txt", dir / "pipe.txt: not a regular file"},  // found case-blind
      {dir / "FED.TXT", dir / "FED.TXT: not a regular file"},
      {dir / "LINK.TXT", dir / "LINK.TXT: not a regular file"},
      {"/dev/zero", "/dev/zero: not a regular file"},
      {dir / "FOLDER", dir / "FOLDER: Is a directory"},
      {dir / "MEMO.TXT", ""},
      {"NUL", ""},
  };
  for (const auto& c : cases) {
    for (OpenMode mode : {OpenMode::read, OpenMode::read_write}) {
      SCOPED_TRACE(c.name);
      if (c.name == "/dev/zero" && mode == OpenMode::read_write) continue;
      const std::string& name = c.name;
      std::string error;
      File file;
      const bool opened = open_file(name, mode, &file, &error);
      EXPECT_EQ(opened, c.error.empty()) << error;
      if (!opened) {
        EXPECT_EQ(error, c.error);
        // open_file hands the descriptor over only after check_readable accepts it. On refusal its
        // own local File closes it and the caller's stays as it was.
        EXPECT_FALSE(file.is_open());
      } else {
        // Not waiting is meant for the open alone; check_readable clears the flag before the file
        // is handed over.
        EXPECT_EQ(fcntl(file.fd(), F_GETFL) & O_NONBLOCK, 0);
      }
      std::string contents;
      // read_file opens in read mode whatever the loop's mode is, so it must accept and refuse the
      // same names.
      EXPECT_EQ(read_file(name, &contents, &error), c.error.empty());
      if (!c.error.empty()) {
        EXPECT_EQ(error, c.error);
      }
    }
  }
}

TEST(FileTest, NullDeviceSwallowsWritesAndReadsEmpty) {
  for (const char* name : {"NUL", "nul", "Nul:"}) EXPECT_TRUE(is_null_device(name)) << name;
  // NULL has four characters but no colon to drop, and X\NUL fails because the whole string is
  // compared, not its last part.
  for (const char* name : {"NULL", "X\\NUL", "NU"}) EXPECT_FALSE(is_null_device(name)) << name;
  File file;
  std::string error;
  ASSERT_TRUE(open_file("NUL", OpenMode::create, &file, &error)) << error;
  EXPECT_TRUE(file.write_all("gone", 4));
}

TEST(FileTest, DeleteAndRenameAreCaseBlind) {
  ScratchDirectory dir;
  std::string error;
  ASSERT_TRUE(write_file(dir / "one.txt", "1", &error)) << error;
  ASSERT_TRUE(write_file(dir / "two.txt", "2", &error)) << error;
  // Never onto an existing name, whatever its case.
  EXPECT_FALSE(rename_file(dir / "ONE.TXT", dir / "TWO.TXT", &error));
  // The two names lead to different files, so rename_file stops with EEXIST before it renames
  // anything.
  EXPECT_EQ(contents_of(dir / "two.txt"), "2");
  ASSERT_TRUE(rename_file(dir / "ONE.TXT", dir / "Three.txt", &error)) << error;
  EXPECT_EQ(contents_of(dir / "Three.txt"), "1");
  // A rename to the same name in another case changes only the case.
  ASSERT_TRUE(rename_file(dir / "three.txt", dir / "THREE.TXT", &error)) << error;
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(list_directory(dir.path(), &entries, &error)) << error;
  // Both spellings resolve to one file, so same_file lets the rename through where an existing
  // target is otherwise refused. What remains is THREE.TXT and two.txt, in that order since T
  // (0x54) sorts before t (0x74).
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "THREE.TXT");
  ASSERT_TRUE(delete_file(dir / "Two.Txt", &error)) << error;
  EXPECT_FALSE(file_exists(dir / "two.txt"));
  EXPECT_FALSE(rename_file(dir / "gone", dir / "x", &error));
}

TEST(FileTest, ReplacementFileTouchesTheTargetOnlyOnCommit) {
  ScratchDirectory dir;
  std::string error;
  ASSERT_TRUE(write_file(dir / "out", "old", &error)) << error;
  {
    ReplacementFile out;
    ASSERT_TRUE(out.open(dir / "OUT", &error)) << error;
    ASSERT_TRUE(out.file().write_all("partial", 7));
    // The seven bytes are in the temporary beside the target. Leaving this block without a commit
    // makes the destructor close and unlink it.
    EXPECT_EQ(contents_of(dir / "out"), "old");
  }
  EXPECT_EQ(contents_of(dir / "out"), "old");
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(list_directory(dir.path(), &entries, &error)) << error;
  EXPECT_EQ(entries.size(), 1u);
  {
    ReplacementFile out;
    ASSERT_TRUE(out.open(dir / "OUT", &error)) << error;
    ASSERT_TRUE(out.file().write_all("new", 3));
    // commit closes before it renames, so an error that shows only at the close leaves the old
    // contents in place.
    ASSERT_TRUE(out.commit(&error)) << error;
  }
  EXPECT_EQ(contents_of(dir / "out"), "new");
  // The temporary is made in the target's folder, so a missing folder already fails at open,
  // before anything is written.
  EXPECT_FALSE(ReplacementFile().open(dir / "nodir/x", &error));
}

TEST(FileTest, ReplacementFileKeepsThePermissionsOfTheFileItReplaces) {
  struct Case {
    unsigned before;
    unsigned after;
  };
  // Set-id bits do not survive new contents, as with a write into the file itself.
  const Case cases[] = {{0600, 0600}, {0640, 0640}, {0755, 0755}, {0444, 0444}, {04755, 0755}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::oct << c.before);
    ScratchDirectory dir;
    std::string error;
    ASSERT_TRUE(write_file(dir / "tool", "old", &error)) << error;
    // chmod sets exactly these bits, whereas a mode given at creation is reduced by the umask.
    ASSERT_EQ(chmod((dir / "tool").c_str(), c.before), 0);
    // Even the 0444 file can be replaced: the rename needs write permission on the folder, not on
    // the old file, and the temporary's descriptor stays writable after its bits are changed.
    ASSERT_TRUE(write_file(dir / "TOOL", "new", &error)) << error;
    EXPECT_EQ(contents_of(dir / "tool"), "new");
    struct stat st;
    ASSERT_EQ(stat((dir / "tool").c_str(), &st), 0);
    // For 04755 the temporary is given 04755 & 0777 = 0755. The wider mask here keeps set-id bits
    // in view, so one that survived would fail the comparison.
    EXPECT_EQ(st.st_mode & 07777, c.after);
  }
}

TEST(FileTest, ReplacementFileOnTheNullDeviceSwallowsWhatIsWritten) {
  ScratchDirectory dir;
  const std::filesystem::path before = std::filesystem::current_path();
  // Plain names such as NUL are relative, so a file made under one by mistake would land in this
  // folder and show up in the listing below.
  std::filesystem::current_path(dir.path());
  struct stat null_before;
  ASSERT_EQ(stat("/dev/null", &null_before), 0);
  for (const char* name : {"NUL", "nul", "Nul:"}) {
    SCOPED_TRACE(name);
    std::string error;
    ReplacementFile out;
    ASSERT_TRUE(out.open(name, &error)) << error;
    EXPECT_TRUE(out.file().write_all("swallowed", 9));
    // COPY gives its target the source's bits; the device keeps its own.
    EXPECT_TRUE(out.file().set_permissions(0600));
    // For the device no temporary was made, so commit only closes the descriptor and renames
    // nothing.
    EXPECT_TRUE(out.commit(&error)) << error;
    EXPECT_TRUE(write_file(name, "also swallowed", &error)) << error;
  }
  std::vector<DirectoryEntry> entries;
  std::string error;
  EXPECT_TRUE(list_directory(dir.path(), &entries, &error)) << error;
  std::filesystem::current_path(before);
  EXPECT_TRUE(entries.empty());
  struct stat null_after;
  ASSERT_EQ(stat("/dev/null", &null_after), 0);
  // A process running as root could really change the device's bits, so they are compared with
  // those read at the start.
  EXPECT_EQ(null_after.st_mode, null_before.st_mode);
}

TEST(FileTest, FileVersionsListTheFilesOfASuffixAndChangeWhenOneIsWrittenAgain) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.add_directory("Docs"));
  ASSERT_TRUE(dir.add_file("Docs/b00.adi", "bb"));
  ASSERT_TRUE(dir.add_file("Docs/A00.ADI", "a"));
  ASSERT_TRUE(dir.add_file("Docs/.hidden.adi", "h"));
  ASSERT_TRUE(dir.add_file("Docs/MEMO.TXT", "m"));
  ASSERT_TRUE(dir.add_directory("Docs/OLD.ADI"));
  // A relative link target is looked up from the link's own folder, so this leads to Docs/b00.adi,
  // while the next link dangles.
  ASSERT_EQ(symlink("b00.adi", (dir / "Docs/LINK.adi").c_str()), 0);
  ASSERT_EQ(symlink("none.adi", (dir / "Docs/GONE.adi").c_str()), 0);
  std::vector<VersionedFile> files;
  std::string error;
  // The folder is found case-blind, as every lookup is.
  ASSERT_TRUE(file_versions(dir.path() + "/DOCS", ".ADI", &files, &error)) << error;
  std::vector<std::string> names;
  for (const VersionedFile& f : files) names.push_back(f.name);
  // Six names end in the suffix and three drop out: .hidden.adi for its dot, OLD.ADI as a folder,
  // and GONE.adi because its target cannot be found. The rest sort by byte: A (0x41), L (0x4C), b
  // (0x62).
  EXPECT_EQ(names, (std::vector<std::string>{"A00.ADI", "LINK.adi", "b00.adi"}));
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[1].version, files[2].version) << "a link counts as the file it leads to";
  EXPECT_EQ(files[2].version.size, 2);
  // A copy, because the next file_versions call clears and refills the vector.
  const FileVersion before = files[0].version;
  ASSERT_TRUE(write_file(dir / "Docs/A00.ADI", "again", &error)) << error;
  ASSERT_TRUE(file_versions(dir / "Docs", ".adi", &files, &error)) << error;
  // The size goes from 1 to 5, so the versions differ even if the time or the inode number
  // happened to match.
  EXPECT_NE(files[0].version, before);
  EXPECT_FALSE(file_versions(dir / "None", ".ADI", &files, &error));
  EXPECT_NE(error.find("None"), std::string::npos) << error;
}

TEST(FileTest, PermissionsCanBeCopied) {
  ScratchDirectory dir;
  std::string error;
  ASSERT_TRUE(write_file(dir / "x", "", &error)) << error;
  File file;
  ASSERT_TRUE(open_file(dir / "x", OpenMode::read, &file, &error)) << error;
  // Changing the bits depends on owning the file, not on the open mode, so a descriptor opened
  // only for reading will do.
  ASSERT_TRUE(file.set_permissions(0751));
  unsigned mode = 0;
  ASSERT_TRUE(file.permissions(&mode));
  EXPECT_EQ(mode, 0751u);
}

}  // namespace
}  // namespace dos
