#include "host/images/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "msdos/disk_buffers.h"

namespace host {
namespace {

constexpr char kMagic[8] = {'K', 'X', 'C', 'V', 'J', 'N', 'L', '1'};

uint64_t Fnv(const uint8_t* p, size_t n, uint64_t h = 0xCBF29CE484222325ull) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  return h;
}

template <typename T>
void Append(std::vector<uint8_t>& out, T value) {
  for (size_t i = 0; i < sizeof value; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

template <typename T>
T Take(const uint8_t* p) {
  T value = 0;
  for (size_t i = 0; i < sizeof value; ++i) value = static_cast<T>(value | static_cast<T>(p[i]) << (8 * i));
  return value;
}

int WriteAll(int fd, const uint8_t* p, size_t n, uint64_t offset) {
  while (n > 0) {
    ssize_t done = pwrite(fd, p, n, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return done < 0 ? errno : EIO;
    p += done;
    n -= static_cast<size_t>(done);
    offset += static_cast<uint64_t>(done);
  }
  return 0;
}

int ReadAll(int fd, uint8_t* p, size_t n, uint64_t offset) {
  while (n > 0) {
    ssize_t done = pread(fd, p, n, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return errno;
    if (done == 0) return EIO;  // past the end: a truncated image
    p += done;
    n -= static_cast<size_t>(done);
    offset += static_cast<uint64_t>(done);
  }
  return 0;
}

int Sync(int fd) {
  while (fdatasync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// The directory holding `path`, synced: the journal's name is on the disk.
int SyncDirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return msdos::SyncHostDirectory(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
}

// The writes a whole, valid journal holds, each with what it replaced;
// false for one cut short or damaged.
bool ParseJournal(const std::vector<uint8_t>& bytes, std::vector<ByteWrite>& writes, std::vector<ByteWrite>& before) {
  if (bytes.size() < 8 + 4 + 8 || std::memcmp(bytes.data(), kMagic, 8) != 0) return false;
  size_t body = bytes.size() - 8;
  if (Take<uint64_t>(bytes.data() + body) != Fnv(bytes.data(), body)) return false;
  uint32_t count = Take<uint32_t>(bytes.data() + 8);
  size_t at = 12;
  for (uint32_t i = 0; i < count; ++i) {
    if (at + 12 > body) return false;
    uint64_t offset = Take<uint64_t>(bytes.data() + at);
    uint32_t length = Take<uint32_t>(bytes.data() + at + 8);
    at += 12;
    if (length > (body - at) / 2) return false;
    auto piece = [&](size_t from) {
      return std::vector<uint8_t>(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + length));
    };
    before.emplace_back(offset, piece(at));
    writes.emplace_back(offset, piece(at + length));
    at += 2 * size_t{length};
  }
  return at == body;
}

}  // namespace

std::unique_ptr<ImageFile> ImageFile::Open(const std::string& path, std::string& error) {
  std::unique_ptr<ImageFile> f(new ImageFile);
  f->path_ = path;
  f->journalPath_ = path + ".kxcv-journal";
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
    return nullptr;
  }
  f->readOnly_ = !(st.st_mode & S_IWUSR);
  f->fd_ = f->readOnly_ ? -1 : open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (f->fd_ < 0) {
    f->readOnly_ = true;
    f->fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (f->fd_ < 0 || fstat(f->fd_, &st) != 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  f->size_ = static_cast<uint64_t>(st.st_size);
  f->dev_ = st.st_dev;
  f->ino_ = st.st_ino;
  if (int e = f->Replay(); e != 0) {
    error = std::string("its unfinished commit (") + f->journalPath_ + ") cannot be finished: " + std::strerror(e);
    return nullptr;
  }
  f->NoteOwnWrite();
  return f;
}

ImageFile::~ImageFile() {
  // Every commit is in place once the image is synced: the journal is
  // not needed any more, and its removal is synced too, so that a power
  // loss cannot bring it back over what another program writes next.
  if (journalFd_ >= 0) {
    if (Sync(fd_) == 0 && unlink(journalPath_.c_str()) == 0) SyncDirectoryOf(journalPath_);
    close(journalFd_);
  }
  if (fd_ >= 0) close(fd_);
}

bool ImageFile::Present() const {
  struct stat st;
  // A look that fails for another reason than "not there" is no disk
  // taken out: the open image still answers.
  if (stat(path_.c_str(), &st) != 0) return errno != ENOENT && errno != ENOTDIR;
  return S_ISREG(st.st_mode) && st.st_dev == dev_ && st.st_ino == ino_;
}

void ImageFile::NoteOwnWrite() {
  struct stat st;
  if (fstat(fd_, &st) != 0) return;
  stampSec_ = st.st_mtim.tv_sec;
  stampNsec_ = st.st_mtim.tv_nsec;
  size_ = static_cast<uint64_t>(st.st_size);
}

bool ImageFile::ChangedElsewhere() {
  struct stat st;
  if (fstat(fd_, &st) != 0) return false;
  if (st.st_mtim.tv_sec == stampSec_ && st.st_mtim.tv_nsec == stampNsec_ &&
      static_cast<uint64_t>(st.st_size) == size_)
    return false;
  NoteOwnWrite();
  return true;
}

int ImageFile::Replay() {
  int fd = open(journalPath_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : errno;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      close(fd);
      return e;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  close(fd);
  std::vector<ByteWrite> writes, before;
  // A journal cut short never reached the image, and one whose sectors all
  // hold what they held before was undone: the image is as it was.
  bool undone = !ParseJournal(bytes, writes, before);
  for (size_t i = 0; !undone && i < before.size(); ++i) {
    std::vector<uint8_t> now(before[i].second.size());
    if (int e = ReadAll(fd_, now.data(), now.size(), before[i].first); e != 0) return e;
    if (now != before[i].second) break;
    if (i + 1 == before.size()) undone = true;
  }
  if (undone) return readOnly_ || unlink(journalPath_.c_str()) == 0 ? 0 : errno;
  if (readOnly_) return EROFS;
  for (const auto& [offset, data] : writes)
    if (int e = WriteAll(fd_, data.data(), data.size(), offset); e != 0) return e;
  if (int e = Sync(fd_); e != 0) return e;
  if (unlink(journalPath_.c_str()) != 0) return errno;
  return SyncDirectoryOf(journalPath_);
}

int ImageFile::Read(uint64_t offset, uint8_t* out, size_t count) const {
  return ReadAll(fd_, out, count, offset);
}

int ImageFile::WriteLoose(uint64_t offset, const uint8_t* in, size_t count) {
  if (readOnly_) return EROFS;
  // The time stamp is taken again at the commit that follows: until then
  // the volume has changes pending and does not look for others'.
  loose_ = true;
  return WriteAll(fd_, in, count, offset);
}

int ImageFile::WriteJournal(const std::vector<ByteWrite>& writes, const std::vector<ByteWrite>& before) {
  std::vector<uint8_t> bytes(kMagic, kMagic + 8);
  Append(bytes, static_cast<uint32_t>(writes.size()));
  for (size_t i = 0; i < writes.size(); ++i) {
    Append(bytes, writes[i].first);
    Append(bytes, static_cast<uint32_t>(writes[i].second.size()));
    bytes.insert(bytes.end(), before[i].second.begin(), before[i].second.end());
    bytes.insert(bytes.end(), writes[i].second.begin(), writes[i].second.end());
  }
  Append(bytes, Fnv(bytes.data(), bytes.size()));
  if (journalFd_ < 0) {
    journalFd_ = open(journalPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (journalFd_ < 0) return errno;
    if (int e = SyncDirectoryOf(journalPath_); e != 0) return e;
  }
  // Shorter than the last one: cut to its length, so that no old tail
  // stays after the new checksum (a reader takes the checksum at the end).
  while (ftruncate(journalFd_, 0) != 0) {
    if (errno != EINTR) return errno;
  }
  if (int e = WriteAll(journalFd_, bytes.data(), bytes.size(), 0); e != 0) return e;
  return Sync(journalFd_);
}

void ImageFile::DropJournal() {
  // An emptied journal is no commit; one that is not emptied finds its
  // sectors as they were before and is dropped at the next opening too.
  if (journalFd_ >= 0 && ftruncate(journalFd_, 0) == 0) Sync(journalFd_);
}

int ImageFile::Commit(const std::vector<ByteWrite>& writes) {
  if (readOnly_) return EROFS;
  if (writes.empty()) return 0;
  // The data the new FAT points at, and the last commit's sectors in
  // place, are on the disk before this journal replaces the last one.
  if (int e = Sync(fd_); e != 0) return e;
  loose_ = false;
  std::vector<ByteWrite> before;
  for (const auto& [offset, data] : writes) {
    std::vector<uint8_t> old(data.size());
    if (int e = ReadAll(fd_, old.data(), old.size(), offset); e != 0) return e;
    before.emplace_back(offset, std::move(old));
  }
  if (int e = WriteJournal(writes, before); e != 0) {
    DropJournal();
    return e;
  }
  for (size_t i = 0; i < writes.size(); ++i) {
    int e = WriteAll(fd_, writes[i].second.data(), writes[i].second.size(), writes[i].first);
    if (e == 0) continue;
    // The old sectors back, and the journal emptied: the commit never was.
    bool undone = true;
    for (size_t j = 0; j <= i; ++j)
      undone = WriteAll(fd_, before[j].second.data(), before[j].second.size(), before[j].first) == 0 && undone;
    if (undone) DropJournal();
    NoteOwnWrite();
    return e;
  }
  NoteOwnWrite();
  return 0;
}

}  // namespace host
