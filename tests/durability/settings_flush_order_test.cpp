// What power loss leaves of the saved progress depends on the order of the writes, which a kill
// cannot show. This binary wraps the file-system calls a flush makes (the definitions here take
// precedence over the C library's for the whole program, and pass on through RTLD_NEXT), records
// the ones on the store's folder, and checks the order: the new file's data synced before the
// rename, the folder synced after it, and nothing else in the folder opened for writing.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace fs = std::filesystem;

namespace {

struct Call {
  std::string op;    // "open-write", "open-read", "write", "fsync", "close", "rename", "unlink", "truncate"
  std::string path;  // for rename: the source; `to` holds the target
  std::string to;
};

// Only calls on paths under `watched` are recorded, and only while it is set.
struct Recorder {
  std::string watched;
  std::map<int, std::string> fds;  // open descriptors under the folder (the folder itself included)
  std::vector<Call> calls;
  // Makes the next fsync of a file whose name ends so fail with EIO.
  std::string failFsyncOf;
  bool inside(const std::string& p) const {
    if (watched.empty()) return false;
    const std::string abs = p.empty() || p[0] == '/' ? p : (fs::current_path() / p).string();
    return abs == watched || abs.rfind(watched + "/", 0) == 0;
  }
};

Recorder& rec() {
  static Recorder* r = new Recorder();  // used from wrappers that may run during static set-up
  return *r;
}

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

int recordOpen(const char* path, int flags, int fd) {
  Recorder& r = rec();
  if (fd >= 0 && path && r.inside(path)) {
    r.fds[fd] = path;
    const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC);
    r.calls.push_back({writes ? "open-write" : "open-read", path, ""});
  }
  return fd;
}

// The mode argument is there only when the file may be created.
int openVia(const char* name, const char* path, int flags, va_list ap) {
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
  return recordOpen(path, flags, next<int (*)(const char*, int, ...)>(name)(path, flags, mode));
}

const std::string* watchedFd(int fd) {
  auto it = rec().fds.find(fd);
  return it == rec().fds.end() ? nullptr : &it->second;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const int fd = openVia("open", path, flags, ap);
  va_end(ap);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const int fd = openVia("open64", path, flags, ap);
  va_end(ap);
  return fd;
}

ssize_t write(int fd, const void* buf, size_t n) {
  static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  if (const std::string* p = watchedFd(fd)) rec().calls.push_back({"write", *p, ""});
  return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (const std::string* p = watchedFd(fd)) rec().calls.push_back({"write", *p, ""});
  return real(fd, buf, n, at);
}

int fsync(int fd) {
  static auto real = next<int (*)(int)>("fsync");
  if (const std::string* p = watchedFd(fd)) {
    rec().calls.push_back({"fsync", *p, ""});
    const std::string& fail = rec().failFsyncOf;
    if (!fail.empty() && p->size() >= fail.size() && p->compare(p->size() - fail.size(), fail.size(), fail) == 0) {
      rec().failFsyncOf.clear();
      errno = EIO;
      return -1;
    }
  }
  return real(fd);
}

int fdatasync(int fd) {
  static auto real = next<int (*)(int)>("fdatasync");
  if (const std::string* p = watchedFd(fd)) rec().calls.push_back({"fsync", *p, ""});
  return real(fd);
}

int close(int fd) {
  static auto real = next<int (*)(int)>("close");
  auto it = rec().fds.find(fd);
  if (it != rec().fds.end()) {
    rec().calls.push_back({"close", it->second, ""});
    rec().fds.erase(it);
  }
  return real(fd);
}

int rename(const char* from, const char* to) {
  static auto real = next<int (*)(const char*, const char*)>("rename");
  if (rec().inside(from) || rec().inside(to)) rec().calls.push_back({"rename", from, to});
  return real(from, to);
}

int unlink(const char* path) {
  static auto real = next<int (*)(const char*)>("unlink");
  if (rec().inside(path)) rec().calls.push_back({"unlink", path, ""});
  return real(path);
}

int truncate(const char* path, off_t length) {
  static auto real = next<int (*)(const char*, off_t)>("truncate");
  if (rec().inside(path)) rec().calls.push_back({"truncate", path, ""});
  return real(path, length);
}

int ftruncate(int fd, off_t length) {
  static auto real = next<int (*)(int, off_t)>("ftruncate");
  if (const std::string* p = watchedFd(fd)) rec().calls.push_back({"truncate", *p, ""});
  return real(fd, length);
}

}  // extern "C"

namespace {

using engine::Settings;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string describe(const std::vector<Call>& calls) {
  std::string s;
  for (const Call& c : calls) s += "  " + c.op + " " + c.path + (c.to.empty() ? "" : " -> " + c.to) + "\n";
  return s;
}

class FlushOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "snugglo-durability-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = fs::canonical(pattern);
    engine::setLogSink([this](engine::LogLevel level, const std::string& msg) {
      if (level >= engine::LogLevel::Warn) logs_.push_back(msg);
    });
    store().setDirectory(dir_.string());
    // A neighbour the flush has no business touching.
    std::ofstream(dir_ / "gallery.png") << "picture";
  }
  void TearDown() override {
    rec().watched.clear();
    rec().calls.clear();
    rec().failFsyncOf.clear();
    store().clear();
    engine::setLogSink(nullptr);
    fs::remove_all(dir_);
  }
  static Settings& store() { return Settings::getInstance(); }
  std::vector<Call> recordFlush(bool& ok) {
    rec().calls.clear();
    rec().watched = dir_.string();
    ok = store().flush();
    rec().watched.clear();
    return rec().calls;
  }
  fs::path dir_;
  std::vector<std::string> logs_;
};

// Position of the first call matching, or -1.
long find(const std::vector<Call>& calls, const std::string& op, const std::string& path, long from = 0) {
  for (size_t i = static_cast<size_t>(from); i < calls.size(); ++i)
    if (calls[i].op == op && calls[i].path == path) return static_cast<long>(i);
  return -1;
}

TEST_F(FlushOrderTest, DataIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
  // Twice: the first flush creates the file, the second replaces one that exists.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("flush " + std::to_string(round + 1));
    store().setIntegerForKey("stars", 3 + round);
    store().setBoolForKey("characterlock2", true);
    bool ok = false;
    const std::vector<Call> calls = recordFlush(ok);
    ASSERT_TRUE(ok);
    const std::string file = store().filePath();
    const std::string folder = dir_.string();

    long renamed = -1;
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].op == "rename" && calls[i].to == file) renamed = static_cast<long>(i);
    ASSERT_GE(renamed, 0) << "no rename onto the store file:\n" << describe(calls);
    const std::string tmp = calls[static_cast<size_t>(renamed)].path;
    EXPECT_NE(tmp, file);

    // The new file: opened for writing, written, synced, closed, all before the rename.
    const long opened = find(calls, "open-write", tmp);
    long lastWrite = -1;
    for (long i = 0; i < renamed; ++i)
      if (calls[static_cast<size_t>(i)].op == "write" && calls[static_cast<size_t>(i)].path == tmp) lastWrite = i;
    const long synced = find(calls, "fsync", tmp, std::max(lastWrite, 0L));
    const long closed = find(calls, "close", tmp, std::max(synced, 0L));
    EXPECT_GE(opened, 0) << describe(calls);
    EXPECT_GT(lastWrite, opened) << describe(calls);
    EXPECT_GT(synced, lastWrite) << "the data must be synced after its last write:\n" << describe(calls);
    EXPECT_LT(synced, renamed) << "the data must be synced before the rename:\n" << describe(calls);
    EXPECT_LT(closed, renamed) << describe(calls);

    // The folder: synced after the rename, so the new name itself survives power loss.
    const long folderSynced = find(calls, "fsync", folder, renamed);
    EXPECT_GT(folderSynced, renamed) << "the folder must be synced after the rename:\n" << describe(calls);

    // Nothing else in the folder is written or truncated in place, the old store file included.
    for (const Call& c : calls) {
      if (c.op == "open-write" || c.op == "write" || c.op == "truncate") {
        EXPECT_EQ(c.path, tmp) << c.op << " on " << c.path << ":\n" << describe(calls);
      }
      if (c.op == "unlink" || (c.op == "rename" && c.to != file))
        ADD_FAILURE() << c.op << " on " << c.path << ":\n" << describe(calls);
    }
    EXPECT_EQ(readText(dir_ / "gallery.png"), "picture");
  }
}

TEST_F(FlushOrderTest, AFailedDataSyncLeavesTheOldFileAndNoRename) {
  store().setIntegerForKey("stars", 5);
  bool ok = false;
  recordFlush(ok);
  ASSERT_TRUE(ok);
  const std::string before = readText(store().filePath());

  store().setIntegerForKey("stars", 9);
  rec().failFsyncOf = ".tmp";
  const std::vector<Call> calls = recordFlush(ok);
  EXPECT_FALSE(ok);
  for (const Call& c : calls) EXPECT_NE(c.op, "rename") << describe(calls);
  EXPECT_EQ(readText(store().filePath()), before);
  // The half-made file is not left behind, and the failure is logged.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  ASSERT_FALSE(logs_.empty());
  EXPECT_NE(logs_.back().find("could not save"), std::string::npos) << logs_.back();
  // What is in memory stays, and the next flush saves it.
  EXPECT_EQ(store().getIntegerForKey("stars"), 9);
  recordFlush(ok);
  EXPECT_TRUE(ok);
  EXPECT_NE(readText(store().filePath()), before);
}

}  // namespace
