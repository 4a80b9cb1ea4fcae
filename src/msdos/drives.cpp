#include "msdos/drives.h"

#include <dirent.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <memory>
#include <vector>

#include "msdos/disk_buffers.h"
#include "msdos/failure_record.h"
#include "msdos/fat_volume.h"
#include "msdos/volume_files.h"
#include "pc98/charset.h"

namespace msdos {
namespace {

std::array<Drive, kDriveCount> drives;
int currentDrive = 0;
int lookupFault = 0;  // of the last lookup that asked the host

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Splits at '\' and '/'. Shift-JIS trail bytes can equal '\' (5Ch), so a
// lead byte carries its trail byte with it.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    auto b = static_cast<unsigned char>(path[i]);
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (lead && i + 1 < path.size()) {
      ++i;
    } else if (b == '\\' || b == '/') {
      parts.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.emplace_back(path.substr(start));
  return parts;
}

// The listing of the last directory searched without regard to case, by
// upper-cased name. A conversion looks up many names that do not exist yet
// in a directory of a thousand pieces; reading the directory for each would
// cost more than the conversion. The listing is read again when the
// directory's identity or time stamps change, and kept up to date by this
// layer's own changes (time stamps are too coarse to show those).
struct Listing {
  bool valid = false;
  std::string dir;
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{}, ctime{};
  // Names that differ only in case share a key, in the order read.
  std::unordered_map<std::string, std::vector<std::string>> names;
};
Listing listing;

// Inside a lookup run: the listing answers for its directory, and the
// canonical form of every directory asked about is kept, and so is what
// each path resolved to until this layer next changes an entry of a name
// on its way (a piece of a split run asks about the same four names a
// dozen times, and about the input after every piece).
bool inRun = false;
unsigned runNumber = 0;  // of the run going on, or of the last one
std::unordered_map<std::string, std::string> canonicalDirs;
constexpr size_t kResolvedKept = 16;
// What a path resolved to, by drive letter and DOS path, and its form
// with the directory made canonical once SameHostEntry has asked for it.
struct Kept {
  std::string key;
  HostPath host;
  std::optional<HostPath> canonical;
};
std::vector<Kept> resolved;

std::string KeyOf(std::string_view dosPath) {
  std::string key(1, static_cast<char>('A' + currentDrive));
  key += dosPath;
  return key;
}

std::optional<HostPath> ResolveOnHost(std::string_view dosPath);

// Inside a run: the kept resolution of a path, resolved and kept now when
// it is not yet. nullptr for a path that does not resolve, and for the
// NUL device, which is there while its drive's directory is and so is
// asked about each time; `fresh` then holds what the host answered.
Kept* KeptResolution(std::string_view dosPath, std::optional<HostPath>& fresh) {
  std::string key = KeyOf(dosPath);
  for (Kept& kept : resolved)
    if (kept.key == key) return &kept;
  fresh = ResolveOnHost(dosPath);
  if (!fresh || fresh->nulDevice) return nullptr;
  if (resolved.size() == kResolvedKept) resolved.clear();
  return &resolved.emplace_back(Kept{std::move(key), *fresh, std::nullopt});
}

std::string Upper(std::string_view name) {
  std::string up(name);
  for (char& c : up) c = AsciiUpper(c);
  return up;
}

bool SameStamp(const struct stat& st) {
  return listing.dev == st.st_dev && listing.ino == st.st_ino &&
         listing.mtime.tv_sec == st.st_mtim.tv_sec && listing.mtime.tv_nsec == st.st_mtim.tv_nsec &&
         listing.ctime.tv_sec == st.st_ctim.tv_sec && listing.ctime.tv_nsec == st.st_ctim.tv_nsec;
}

void Stamp(const struct stat& st) {
  listing.dev = st.st_dev;
  listing.ino = st.st_ino;
  listing.mtime = st.st_mtim;
  listing.ctime = st.st_ctim;
}

// The host's errors that mean "no such entry": anything else is a fault
// of the lookup, never taken for a missing file.
bool MeansMissing(int error) { return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG; }

// 0 when the listing was read; else the host's error, the listing left
// empty and invalid.
int ReadListing(const std::string& dir) {
  listing = Listing{};
  struct stat st;
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
  if (!d) return errno;
  if (fstat(dirfd(d.get()), &st) != 0) return errno;
  for (;;) {
    errno = 0;
    dirent* e = readdir(d.get());
    if (!e) break;
    listing.names[Upper(e->d_name)].push_back(e->d_name);
  }
  // A listing cut short by an error would miss names that are there.
  if (errno != 0) {
    int error = errno;
    listing = Listing{};
    return error;
  }
  listing.valid = true;
  listing.dir = dir;
  Stamp(st);
  return 0;
}

// The entry of `dir` that the DOS name `name` (UTF-8) names; nothing when
// there is none, or when the host failed to answer (`fault` its error).
std::optional<std::string> MatchEntry(const std::string& dir, const std::string& name, int& fault) {
  bool trusted = inRun && listing.valid && listing.dir == dir;
  struct stat st;
  if (!trusted) {
    std::string exact = dir == "/" ? "/" + name : dir + "/" + name;
    if (lstat(exact.c_str(), &st) == 0) return name;
    if (!MeansMissing(errno)) {
      fault = errno;
      return std::nullopt;
    }
    bool current = listing.valid && listing.dir == dir && stat(dir.c_str(), &st) == 0 && SameStamp(st);
    if (!current) {
      int error = ReadListing(dir);
      if (error != 0) {
        if (!MeansMissing(error)) fault = error;
        return std::nullopt;
      }
    }
  }
  auto found = listing.names.find(Upper(name));
  if (found == listing.names.end()) return std::nullopt;
  const std::vector<std::string>& same = found->second;
  if (trusted && std::find(same.begin(), same.end(), name) != same.end()) return name;
  // Several names differing only in case: the same one every time.
  return *std::min_element(same.begin(), same.end());
}

// The canonical form of a host directory; nothing when it has none.
std::optional<std::string> CanonicalDir(const std::string& dir) {
  if (inRun) {
    auto known = canonicalDirs.find(dir);
    if (known != canonicalDirs.end()) return known->second;
  }
  std::unique_ptr<char, void (*)(void*)> real(realpath(dir.c_str(), nullptr), free);
  if (!real) return std::nullopt;
  std::string canonical(real.get());
  if (inRun) canonicalDirs.emplace(dir, canonical);
  return canonical;
}

// Whether a component of `path` is `name` without regard to case.
bool PassesThrough(std::string_view path, std::string_view name) {
  for (size_t start = 0; start <= path.size();) {
    size_t slash = std::min(path.find('/', start), path.size());
    if (SameIgnoringCase(path.substr(start, slash - start), name)) return true;
    start = slash + 1;
  }
  return false;
}

std::pair<std::string, std::string> SplitHostPath(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  return {slash == 0 ? "/" : hostPath.substr(0, slash), hostPath.substr(slash + 1)};
}

// After a change this layer made: the listing follows it when it is the
// changed directory's.
template <typename Change>
void FollowChange(const std::string& hostPath, Change change) {
  NoteDirectoryChanged(hostPath);
  auto [dir, name] = SplitHostPath(hostPath);
  // Only a resolution through a name like the changed one can differ now
  // (by component, not by directory: two drives or a link may lead to it).
  std::erase_if(resolved, [changed = std::string_view(name)](const Kept& kept) {
    return PassesThrough(kept.host.path, changed);
  });
  if (!listing.valid || listing.dir != dir) return;
  change(name);
  // Inside a run the stamps are not looked at; the listing is dropped
  // when the run ends.
  if (inRun) return;
  struct stat st;
  if (listing.valid && stat(dir.c_str(), &st) == 0) {
    Stamp(st);
  } else {
    listing = Listing{};
  }
}

// A resolved path with its directory made canonical.
std::optional<HostPath> CanonicalEntry(std::string_view dosPath) {
  std::optional<HostPath> host;
  Kept* kept = nullptr;
  if (!inRun) {
    host = ResolveOnHost(dosPath);
  } else if ((kept = KeptResolution(dosPath, host))) {
    if (kept->canonical) return kept->canonical;
    host = kept->host;
  }
  if (!host || host->nulDevice) return std::nullopt;
  auto [dir, name] = SplitHostPath(host->path);
  std::optional<std::string> canonical = CanonicalDir(dir);
  if (canonical) host->path = *canonical == "/" ? "/" + name : *canonical + "/" + name;
  if (kept) kept->canonical = host;
  return host;
}

bool IsNulDevice(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  return SameIgnoringCase(base, "NUL");
}

}  // namespace

void ResetDrives() {
  drives = {};
  currentDrive = 0;
  listing = Listing{};
  EndLookupRun();
}

void BeginLookupRun() {
  // The run's first lookup in a directory reads it afresh: what was read
  // before may be older than a coarse time stamp can tell.
  listing = Listing{};
  canonicalDirs.clear();
  resolved.clear();
  inRun = true;
  ++runNumber;
}

unsigned LookupRunNumber() { return inRun ? runNumber : 0; }

void EndLookupRun() {
  // What the run changed on a volume and left uncommitted (an abort's
  // removals) is put down now.
  if (inRun) CommitVolumes();
  inRun = false;
  listing = Listing{};
  canonicalDirs.clear();
  resolved.clear();
}

void NoteEntryAdded(const std::string& hostPath) {
  FollowChange(hostPath, [](const std::string& name) {
    std::vector<std::string>& same = listing.names[Upper(name)];
    if (std::find(same.begin(), same.end(), name) == same.end()) same.push_back(name);
  });
}

void NoteEntryRemoved(const std::string& hostPath) {
  FollowChange(hostPath, [](const std::string& name) {
    auto found = listing.names.find(Upper(name));
    if (found == listing.names.end()) return;
    std::erase(found->second, name);
    if (found->second.empty()) listing.names.erase(found);
  });
}

bool HoldsWildcard(std::string_view dosPath) { return dosPath.find_first_of("*?") != std::string_view::npos; }

bool SameHostEntry(std::string_view a, std::string_view b) {
  std::string_view restA, restB;
  int driveA, driveB;
  FatVolume* volumeA = VolumeOfPath(a, restA, &driveA);
  FatVolume* volumeB = VolumeOfPath(b, restB, &driveB);
  if (volumeA || volumeB) return volumeA && driveA == driveB && SameVolumeEntry(*volumeA, restA, restB);
  std::optional<HostPath> first = CanonicalEntry(a);
  std::optional<HostPath> second = CanonicalEntry(b);
  if (!first || !second) return false;
  if (first->path == second->path) return true;
  // Names that name nothing yet are one name in any case, as they would
  // be the moment either is made.
  return !first->exists && !second->exists && SameIgnoringCase(first->path, second->path) &&
         SplitHostPath(first->path).first == SplitHostPath(second->path).first;
}

bool MapDrive(char letter, std::string hostDir, DriveKind kind) {
  char up = AsciiUpper(letter);
  if (up < 'A' || up > 'Z') return false;
  while (hostDir.size() > 1 && hostDir.back() == '/') hostDir.pop_back();
  drives[up - 'A'] = Drive{true, std::move(hostDir), kind, nullptr, nullptr};
  resolved.clear();
  return true;
}

bool MapVolumeDrive(char letter, std::string imagePath, std::shared_ptr<FatVolume> volume, DriveKind kind,
                    std::function<std::unique_ptr<SectorDevice>()> reopen) {
  char up = AsciiUpper(letter);
  if (up < 'A' || up > 'Z' || !volume) return false;
  drives[up - 'A'] = Drive{true, std::move(imagePath), kind, std::move(volume), std::move(reopen)};
  resolved.clear();
  return true;
}

namespace {

// A floppy image taken out (its file gone or another in its place) leaves
// the drive without a disk, and the image found there next is the disk put
// in: as a DOS sees a disk change, while no file of the old disk is open.
// The changes not yet committed are lost with the old disk.
FatVolume* Refreshed(int index) {
  Drive& d = drives[index];
  FatVolume* v = d.volume.get();
  if (!v || VolumeFilesOpenOn(index)) return v;
  // Another program wrote the image (a user copied a file in): what was
  // read of it is read again, as long as nothing of ours waits for a commit.
  if (v->HasDisk() && !v->Pending() && v->ChangedElsewhere()) {
    std::string error;
    v->Insert(v->TakeDevice(), error);
  }
  if (!d.reopen || v->Present()) return v;
  v->Eject();
  if (std::unique_ptr<SectorDevice> device = d.reopen()) {
    std::string error;
    v->Insert(std::move(device), error);
  }
  return v;
}

}  // namespace

FatVolume* VolumeOfPath(std::string_view dosPath, std::string_view& rest, int* drive) {
  int index = currentDrive;
  rest = dosPath;
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    char up = AsciiUpper(dosPath[0]);
    if (up < 'A' || up > 'Z') return nullptr;
    index = up - 'A';
    rest.remove_prefix(2);
  }
  if (drive) *drive = index;
  return drives[index].mapped ? Refreshed(index) : nullptr;
}

const Drive& DriveAt(int index) { return drives.at(index); }

int CurrentDrive() { return currentDrive; }

bool SetCurrentDrive(int index) {
  if (index < 0 || index >= kDriveCount || !drives[index].mapped) return false;
  currentDrive = index;
  return true;
}

bool DriveDirectoryPresent(int index) {
  if (index < 0 || index >= kDriveCount || !drives[index].mapped) return false;
  if (drives[index].volume) return Refreshed(index)->Present();
  struct stat st;
  return stat(drives[index].hostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IRUSR);
}

namespace {

// ResolvePath asking the host (or the listing) for every component.
std::optional<HostPath> ResolveOnHost(std::string_view dosPath) {
  lookupFault = 0;
  std::string_view originalPath = dosPath;
  int drive = CurrentDrive();
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    char up = AsciiUpper(dosPath[0]);
    if (up < 'A' || up > 'Z') return std::nullopt;
    drive = up - 'A';
    dosPath.remove_prefix(2);
  }
  const Drive& d = drives[drive];
  if (!d.mapped) return std::nullopt;

  // Every directory is taken from the root: the current directory of each
  // drive is its root.
  std::vector<std::string> names;
  for (std::string& part : SplitComponents(dosPath)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    std::optional<std::string> utf8 = pc98::SjisToUtf8(part);
    if (!utf8 || utf8->find('\0') != std::string::npos) return std::nullopt;
    names.push_back(std::move(*utf8));
  }

  HostPath result{d.hostDir, true, false};
  for (size_t i = 0; i < names.size(); ++i) {
    bool last = i + 1 == names.size();
    if (last && IsNulDevice(names[i])) {
      // The device is there while its directory is: a floppy drive
      // without a disk has none.
      if (i == 0 && !DriveDirectoryPresent(drive)) return std::nullopt;
      result.nulDevice = true;
      return result;
    }
    int fault = 0;
    std::optional<std::string> entry = MatchEntry(result.path, names[i], fault);
    if (fault != 0) {
      lookupFault = fault;
      RecordFailure("looking up", originalPath, fault);
      return std::nullopt;
    }
    if (!entry && !last) return std::nullopt;
    std::string next = entry ? *entry : names[i];
    result.path = result.path == "/" ? "/" + next : result.path + "/" + next;
    if (!entry) result.exists = false;
  }
  return result;
}

}  // namespace

std::optional<HostPath> ResolvePath(std::string_view dosPath) {
  if (!inRun) return ResolveOnHost(dosPath);
  std::optional<HostPath> fresh;
  lookupFault = 0;
  const Kept* kept = KeptResolution(dosPath, fresh);
  return kept ? kept->host : fresh;
}

int LookupFault() { return lookupFault; }

}  // namespace msdos
