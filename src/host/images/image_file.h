// A disk image file on the host, read and written at byte offsets, with
// the commits of its FAT volume made safe by a journal beside it
// (IMAGE.kxcv-journal): the sectors of a commit, old and new, are written
// there whole and synced before any of them is written into the image, so
// that a kill or a power loss in the middle leaves either the old image or
// a journal that the next opening finishes. A fault while writing them in
// place puts the old sectors back; a journal whose sectors all hold their
// old bytes is a commit undone, and the next opening drops it. Loose sectors (a new file's data, in clusters the
// image's FAT calls free) go straight into the image; the commit syncs them
// before its journal, so that no FAT points at data that is not there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

using ByteWrite = std::pair<uint64_t, std::vector<uint8_t>>;

class ImageFile {
 public:
  // Opens the file, finishing a commit a journal holds. nullptr with
  // `error` set when it cannot be read.
  static std::unique_ptr<ImageFile> Open(const std::string& path, std::string& error);
  ~ImageFile();
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;

  const std::string& Path() const { return path_; }
  uint64_t Size() const { return size_; }
  // The file could not be opened for writing, or its owner may not write it.
  bool ReadOnly() const { return readOnly_; }
  // Whether the file is still there, and the same file.
  bool Present() const;
  // Whether its time stamp or size moved since this layer last wrote it
  // or looked: once for each change.
  bool ChangedElsewhere();

  // Each 0 or the host's error.
  int Read(uint64_t offset, uint8_t* out, size_t count) const;
  int WriteLoose(uint64_t offset, const uint8_t* in, size_t count);
  int Commit(const std::vector<ByteWrite>& writes);

 private:
  ImageFile() = default;
  int Replay();
  int WriteJournal(const std::vector<ByteWrite>& writes, const std::vector<ByteWrite>& before);
  void DropJournal();
  void NoteOwnWrite();

  std::string path_, journalPath_;
  int fd_ = -1;
  int journalFd_ = -1;
  bool readOnly_ = false;
  bool loose_ = false;  // loose writes since the last commit's sync
  uint64_t size_ = 0;
  uint64_t dev_ = 0, ino_ = 0;
  int64_t stampSec_ = 0, stampNsec_ = 0;
};

}  // namespace host
