#include "msdos/fat_volume.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "msdos/little_endian.h"

namespace msdos {
namespace {

bool PowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// DOS's time and date words for now, from the host's clock.
void DosNow(uint16_t& time, uint16_t& date) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  int year = local.tm_year + 1900;
  if (year < 1980) year = 1980;
  time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  date = static_cast<uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

FatEntry Decode(uint16_t directory, uint32_t sector, uint16_t offset, const uint8_t* e) {
  FatEntry entry;
  entry.directory = directory;
  entry.sector = sector;
  entry.offset = offset;
  std::memcpy(entry.name.data(), e, 11);
  entry.attributes = e[11];
  entry.time = Le16(e + 22);
  entry.date = Le16(e + 24);
  entry.cluster = Le16(e + 26);
  entry.size = Le32(e + 28);
  return entry;
}

bool IsFree(const uint8_t* e) { return e[0] == 0x00 || e[0] == 0xE5; }

// The layouts DOS knows without a BPB, as old PC-9801 floppies were
// written: by the sector size and count of the disk and the media byte
// that begins the FAT (sector 1).
bool BuiltInLayout(SectorDevice& device, FatGeometry& g) {
  static const FatGeometry kLayouts[] = {
      {1024, 1, 1, 2, 192, 1232, 2, 0xFE},  // 2HD, 8 sectors of 1 KiB a track
      {512, 1, 1, 2, 224, 2880, 9, 0xF0},   // 1.44 MB
      {512, 2, 1, 2, 112, 1440, 3, 0xF9},   // 2DD 720 KB
      {512, 2, 1, 2, 112, 1280, 2, 0xFB},   // 2DD 640 KB
  };
  std::vector<uint8_t> fat(device.SectorBytes());
  if (device.SectorCount() < 2 || device.Read(1, fat.data()) != 0) return false;
  for (const FatGeometry& layout : kLayouts) {
    if (layout.sectorBytes != device.SectorBytes() || layout.totalSectors != device.SectorCount() ||
        fat[0] != layout.media || fat[1] != 0xFF || fat[2] != 0xFF)
      continue;
    g = layout;
    return true;
  }
  return false;
}

}  // namespace

bool ReadBpb(const uint8_t* boot, FatGeometry& g) {
  g.sectorBytes = Le16(boot + 11);
  g.clusterSectors = boot[13];
  g.reservedSectors = Le16(boot + 14);
  g.fatCount = boot[16];
  g.rootEntries = Le16(boot + 17);
  g.totalSectors = Le16(boot + 19);
  if (g.totalSectors == 0) g.totalSectors = Le32(boot + 32);
  g.media = boot[21];
  g.fatSectors = Le16(boot + 22);
  return (g.sectorBytes == 256 || g.sectorBytes == 512 || g.sectorBytes == 1024 || g.sectorBytes == 2048) &&
         PowerOfTwo(g.clusterSectors) && g.reservedSectors >= 1 && g.fatCount >= 1 && g.fatCount <= 2 &&
         g.rootEntries > 0 && g.fatSectors > 0 && g.media >= 0xF0 && g.totalSectors > 0;
}

std::unique_ptr<FatVolume> FatVolume::Mount(std::unique_ptr<SectorDevice> device, std::string& error) {
  std::unique_ptr<FatVolume> v(new FatVolume);
  if (!v->Insert(std::move(device), error)) return nullptr;
  return v;
}

bool FatVolume::Insert(std::unique_ptr<SectorDevice> device, std::string& error) {
  Eject();
  device_ = std::move(device);
  std::vector<uint8_t> boot(device_->SectorBytes());
  if (boot.size() < 512 || device_->SectorCount() == 0) {
    error = "no sectors a FAT volume could be on";
  } else if (int e = device_->Read(0, boot.data()); e != 0) {
    error = std::string("the boot sector cannot be read: ") + std::strerror(e);
  } else if (!ReadBpb(boot.data(), g_) && !BuiltInLayout(*device_, g_)) {
    error = "no FAT boot sector (BPB) in its first sector, nor a media byte DOS knows in its FAT";
  } else if (g_.sectorBytes != device_->SectorBytes()) {
    error = "a BPB of " + std::to_string(g_.sectorBytes) + "-byte sectors on a disk of " +
            std::to_string(device_->SectorBytes()) + "-byte ones";
  } else if (int e = Load(); e != 0) {
    error = e == EINVAL ? "a FAT volume larger than its disk, or not FAT12/FAT16"
                        : std::string("its FAT cannot be read: ") + std::strerror(e);
  } else {
    return true;
  }
  Eject();
  return false;
}

void FatVolume::Eject() {
  device_.reset();
  fat_.clear();
  committedFat_.clear();
  fatBytes_.clear();
  clean_.clear();
  pending_.clear();
  nextFree_ = 2;
}

int FatVolume::Load() {
  rootStart_ = g_.reservedSectors + g_.fatCount * g_.fatSectors;
  rootSectors_ = (g_.rootEntries * 32 + g_.sectorBytes - 1) / g_.sectorBytes;
  dataStart_ = rootStart_ + rootSectors_;
  if (g_.totalSectors > device_->SectorCount() || dataStart_ >= g_.totalSectors) return EINVAL;
  clusters_ = (g_.totalSectors - dataStart_) / g_.clusterSectors;
  if (clusters_ >= 65525) return EINVAL;  // FAT32
  fat12_ = clusters_ < 4085;
  uint32_t entryBytes = fat12_ ? (clusters_ + 2) * 3 / 2 + 1 : (clusters_ + 2) * 2;
  if (entryBytes > g_.fatSectors * g_.sectorBytes) return EINVAL;
  fatBytes_.assign(g_.fatSectors * g_.sectorBytes, 0);
  for (uint32_t s = 0; s < g_.fatSectors; ++s)
    if (int e = device_->Read(g_.reservedSectors + s, fatBytes_.data() + s * g_.sectorBytes); e != 0) return e;
  fat_.assign(clusters_ + 2, 0);
  for (uint32_t n = 0; n < clusters_ + 2; ++n) {
    if (fat12_) {
      uint32_t o = n * 3 / 2;
      uint16_t pair = Le16(&fatBytes_[o]);
      fat_[n] = n & 1 ? pair >> 4 : pair & 0x0FFF;
    } else {
      fat_[n] = Le16(&fatBytes_[n * 2]);
    }
  }
  committedFat_ = fat_;
  clean_.clear();
  pending_.clear();
  return 0;
}

std::vector<uint8_t> FatVolume::EncodeFat() const {
  std::vector<uint8_t> bytes = fatBytes_;
  for (uint32_t n = 2; n < clusters_ + 2; ++n) {
    if (fat12_) {
      uint32_t o = n * 3 / 2;
      uint16_t pair = Le16(&bytes[o]);
      pair = n & 1 ? static_cast<uint16_t>((pair & 0x000F) | fat_[n] << 4)
                   : static_cast<uint16_t>((pair & 0xF000) | (fat_[n] & 0x0FFF));
      Put16(&bytes[o], pair);
    } else {
      Put16(&bytes[n * 2], fat_[n]);
    }
  }
  return bytes;
}

uint32_t FatVolume::FreeClusters() const {
  uint32_t free = 0;
  for (uint32_t n = 2; n < clusters_ + 2; ++n) free += fat_[n] == 0;
  return free;
}

int FatVolume::Meta(uint32_t sector, const uint8_t*& out) {
  if (auto p = pending_.find(sector); p != pending_.end()) {
    out = p->second.data();
    return 0;
  }
  if (auto c = clean_.find(sector); c != clean_.end()) {
    out = c->second.data();
    return 0;
  }
  std::vector<uint8_t> bytes(g_.sectorBytes);
  if (int e = device_->Read(sector, bytes.data()); e != 0) return e;
  out = clean_.emplace(sector, std::move(bytes)).first->second.data();
  return 0;
}

int FatVolume::MetaForWrite(uint32_t sector, uint8_t*& out) {
  if (device_->WriteProtected()) return EROFS;
  if (auto p = pending_.find(sector); p != pending_.end()) {
    out = p->second.data();
    return 0;
  }
  const uint8_t* now;
  if (int e = Meta(sector, now); e != 0) return e;
  std::vector<uint8_t>& copy = pending_[sector];
  copy.assign(now, now + g_.sectorBytes);
  out = copy.data();
  return 0;
}

int FatVolume::DirectorySectors(uint16_t directory, std::vector<uint32_t>& sectors) {
  sectors.clear();
  if (directory == 0) {
    for (uint32_t s = 0; s < rootSectors_; ++s) sectors.push_back(rootStart_ + s);
    return 0;
  }
  // A chain that loops or leaves the volume is a damaged directory.
  for (uint32_t c = directory, steps = 0; !EndOfChain(static_cast<uint16_t>(c)); c = fat_[c], ++steps) {
    if (c < 2 || c >= clusters_ + 2 || steps > clusters_) return EIO;
    for (uint32_t s = 0; s < g_.clusterSectors; ++s) sectors.push_back(ClusterSector(static_cast<uint16_t>(c)) + s);
  }
  return 0;
}

int FatVolume::List(uint16_t directory, std::vector<FatEntry>& entries) {
  entries.clear();
  if (!device_) return ENOENT;
  std::vector<uint32_t> sectors;
  if (int e = DirectorySectors(directory, sectors); e != 0) return e;
  for (uint32_t s : sectors) {
    const uint8_t* bytes;
    if (int e = Meta(s, bytes); e != 0) return e;
    for (uint16_t o = 0; o < g_.sectorBytes; o += 32) {
      const uint8_t* e = bytes + o;
      if (e[0] == 0x00) return 0;  // nothing after the first never-used entry
      if (e[0] == 0xE5 || (e[11] & 0x3F) == kFatLongName || (e[11] & kFatVolumeLabel)) continue;
      entries.push_back(Decode(directory, s, o, e));
    }
  }
  return 0;
}

namespace {

// Splits at '\' and '/', a Shift-JIS lead byte keeping its trail byte.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size()) {
      auto b = static_cast<uint8_t>(path[i]);
      if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < path.size()) {
        ++i;
        continue;
      }
      if (b != '\\' && b != '/') continue;
    }
    std::string_view part = path.substr(start, i - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = i + 1;
  }
  return parts;
}

}  // namespace

FatLookup FatVolume::Find(std::string_view path) {
  FatLookup found;
  if (!device_) {
    found.error = ENOENT;
    return found;
  }
  std::vector<std::string_view> parts = Components(path);
  if (parts.empty()) {
    found.exists = found.root = true;
    found.entry.attributes = kFatDirectory;
    return found;
  }
  uint16_t directory = 0;
  std::vector<FatEntry> entries;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::optional<ShortName> name = ToShortName(parts[i]);
    if (!name) {
      found.error = ENOENT;
      return found;
    }
    if (int e = List(directory, entries); e != 0) {
      found.error = e;
      return found;
    }
    const FatEntry* match = nullptr;
    for (const FatEntry& entry : entries)
      if (entry.name == *name) match = &entry;
    bool last = i + 1 == parts.size();
    if (!match) {
      if (!last) found.error = ENOENT;
      found.directory = directory;
      found.name = *name;
      return found;
    }
    if (last) {
      found.exists = true;
      found.entry = *match;
      found.directory = directory;
      found.name = *name;
      return found;
    }
    if (!match->IsDirectory()) {
      found.error = ENOENT;
      return found;
    }
    directory = match->cluster;  // ".." of the root's children is 0 too
  }
  return found;
}

int FatVolume::Allocate(uint16_t after, uint16_t& cluster) {
  // Free on the disk as well as here: a cluster freed since the last commit
  // still holds a committed file until the commit.
  for (uint32_t tried = 0; tried < clusters_; ++tried) {
    uint32_t c = nextFree_ + tried;
    if (c >= clusters_ + 2) c = 2 + (c - (clusters_ + 2)) % clusters_;
    if (fat_[c] == 0 && committedFat_[c] == 0) {
      fat_[c] = EndMark();
      if (after != 0) fat_[after] = static_cast<uint16_t>(c);
      nextFree_ = static_cast<uint16_t>(c + 1 < clusters_ + 2 ? c + 1 : 2);
      cluster = static_cast<uint16_t>(c);
      return 0;
    }
  }
  return ENOSPC;
}

void FatVolume::FreeChain(uint16_t first) {
  for (uint32_t c = first, steps = 0; c >= 2 && c < clusters_ + 2 && steps <= clusters_; ++steps) {
    uint16_t next = fat_[c];
    fat_[c] = 0;
    if (EndOfChain(next)) break;
    c = next;
  }
}

int FatVolume::WriteEntryBytes(const FatEntry& entry, const uint8_t* bytes32) {
  uint8_t* sector;
  if (int e = MetaForWrite(entry.sector, sector); e != 0) return e;
  std::memcpy(sector + entry.offset, bytes32, 32);
  return 0;
}

int FatVolume::Create(uint16_t directory, const ShortName& name, FatEntry& made) {
  if (device_->WriteProtected()) return EROFS;
  std::vector<uint32_t> sectors;
  if (int e = DirectorySectors(directory, sectors); e != 0) return e;
  uint32_t at = 0;
  uint16_t offset = 0;
  bool room = false;
  for (uint32_t s : sectors) {
    const uint8_t* bytes;
    if (int e = Meta(s, bytes); e != 0) return e;
    for (uint16_t o = 0; o < g_.sectorBytes && !room; o += 32) {
      if (IsFree(bytes + o)) {
        at = s;
        offset = o;
        room = true;
      }
    }
    if (room) break;
  }
  if (!room) {
    // The root directory has a fixed size; a subdirectory grows by a
    // cluster of never-used entries.
    if (directory == 0) return ENOSPC;
    uint16_t last = directory;
    while (!EndOfChain(fat_[last])) last = fat_[last];
    uint16_t grown;
    if (int e = Allocate(last, grown); e != 0) return e;
    std::vector<uint8_t> zero(g_.sectorBytes, 0);
    for (uint32_t s = 0; s < g_.clusterSectors; ++s) {
      uint8_t* bytes;
      if (int e = MetaForWrite(ClusterSector(grown) + s, bytes); e != 0) return e;
      std::memset(bytes, 0, g_.sectorBytes);
    }
    at = ClusterSector(grown);
    offset = 0;
  }
  uint8_t e[32] = {};
  std::memcpy(e, name.data(), 11);
  e[11] = kFatArchive;
  uint16_t time, date;
  DosNow(time, date);
  Put16(e + 14, time);
  Put16(e + 16, date);
  Put16(e + 18, date);
  Put16(e + 22, time);
  Put16(e + 24, date);
  if (int error = WriteEntryBytes(FatEntry{at, offset, directory}, e); error != 0) return error;
  made = Decode(directory, at, offset, e);
  return 0;
}

int FatVolume::RemoveLongName(const FatEntry& entry) {
  std::vector<uint32_t> sectors;
  if (int e = DirectorySectors(entry.directory, sectors); e != 0) return e;
  uint32_t perSector = g_.sectorBytes / 32;
  size_t index = 0;
  for (size_t s = 0; s < sectors.size(); ++s)
    if (sectors[s] == entry.sector) index = s * perSector + entry.offset / 32;
  uint8_t sum = LongNameChecksum(entry.name);
  // The long name's parts lie right before the short entry, the last part
  // (its ordinal marked 40h) farthest from it.
  for (size_t i = index; i-- > 0;) {
    uint32_t sector = sectors[i / perSector];
    uint16_t offset = static_cast<uint16_t>(i % perSector * 32);
    const uint8_t* bytes;
    if (int e = Meta(sector, bytes); e != 0) return e;
    const uint8_t* part = bytes + offset;
    if (part[0] == 0xE5 || part[11] != kFatLongName || part[13] != sum) break;
    bool first = part[0] & 0x40;
    uint8_t* writable;
    if (int e = MetaForWrite(sector, writable); e != 0) return e;
    writable[offset] = 0xE5;
    if (first) break;
  }
  return 0;
}

int FatVolume::Remove(const FatEntry& entry) {
  if (device_->WriteProtected()) return EROFS;
  uint8_t* bytes;
  if (int e = MetaForWrite(entry.sector, bytes); e != 0) return e;
  bytes[entry.offset] = 0xE5;
  FreeChain(entry.cluster);
  return RemoveLongName(entry);
}

int FatVolume::Rename(const FatEntry& entry, uint16_t directory, const ShortName& name) {
  if (device_->WriteProtected()) return EROFS;
  const uint8_t* bytes;
  if (int e = Meta(entry.sector, bytes); e != 0) return e;
  uint8_t copy[32];
  std::memcpy(copy, bytes + entry.offset, 32);
  // Its long name named the old short one: it goes with it.
  if (int e = RemoveLongName(entry); e != 0) return e;
  std::memcpy(copy, name.data(), 11);
  if (directory == entry.directory) return WriteEntryBytes(entry, copy);
  // Into another directory: a new entry there, the old one freed. A
  // directory would take its ".." along wrongly; files only.
  if (entry.IsDirectory()) return EACCES;
  FatEntry made;
  if (int e = Create(directory, name, made); e != 0) return e;
  if (int e = WriteEntryBytes(made, copy); e != 0) return e;
  uint8_t* old;
  if (int e = MetaForWrite(entry.sector, old); e != 0) return e;
  old[entry.offset] = 0xE5;
  return 0;
}

int FatVolume::Exchange(const FatEntry& a, const FatEntry& b) {
  if (device_->WriteProtected()) return EROFS;
  const uint8_t* bytes;
  uint8_t first[32], second[32];
  if (int e = Meta(a.sector, bytes); e != 0) return e;
  std::memcpy(first, bytes + a.offset, 32);
  if (int e = Meta(b.sector, bytes); e != 0) return e;
  std::memcpy(second, bytes + b.offset, 32);
  // Each name, and so each long name, stays; what follows it swaps.
  uint8_t swapped[32];
  std::memcpy(swapped, first, 11);
  std::memcpy(swapped + 11, second + 11, 21);
  std::memcpy(second + 11, first + 11, 21);
  if (int e = WriteEntryBytes(a, swapped); e != 0) return e;
  return WriteEntryBytes(b, second);
}

int FatVolume::SetAttributes(const FatEntry& entry, uint8_t attributes) {
  uint8_t* bytes;
  if (int e = MetaForWrite(entry.sector, bytes); e != 0) return e;
  bytes[entry.offset + 11] = attributes;
  return 0;
}

int FatVolume::UpdateEntry(const FatEntry& entry) {
  uint8_t* bytes;
  if (int e = MetaForWrite(entry.sector, bytes); e != 0) return e;
  uint8_t* e = bytes + entry.offset;
  Put16(e + 26, entry.cluster);
  Put32(e + 28, entry.size);
  uint16_t time, date;
  DosNow(time, date);
  Put16(e + 22, time);
  Put16(e + 24, date);
  Put16(e + 18, date);
  return 0;
}

int FatVolume::ReadDataSector(uint32_t sector, uint8_t* out) {
  if (auto p = pending_.find(sector); p != pending_.end()) {
    std::memcpy(out, p->second.data(), g_.sectorBytes);
    return 0;
  }
  return device_->Read(sector, out);
}

int FatVolume::WriteDataSector(uint16_t cluster, uint32_t sector, const uint8_t* bytes) {
  // A cluster free on the disk holds nothing anyone has: written at once.
  // One a committed file holds waits for the commit like a directory.
  if (committedFat_[cluster] == 0 && pending_.find(sector) == pending_.end())
    return device_->WriteLoose(sector, bytes);
  uint8_t* held;
  if (int e = MetaForWrite(sector, held); e != 0) return e;
  std::memcpy(held, bytes, g_.sectorBytes);
  return 0;
}

int FatVolume::ReadData(uint16_t first, uint32_t size, uint32_t offset, uint8_t* out, uint32_t count,
                        ChainPosition& hint) {
  if (offset >= size) return 0;
  if (count > size - offset) count = size - offset;
  uint32_t clusterBytes = ClusterBytes();
  uint32_t want = offset / clusterBytes;
  uint32_t c = first, index = 0;
  if (hint.cluster != 0 && hint.index <= want) {
    c = hint.cluster;
    index = hint.index;
  }
  for (uint32_t steps = 0; index < want; ++index, ++steps) {
    if (c < 2 || c >= clusters_ + 2 || steps > clusters_) return -EIO;
    c = fat_[c];
  }
  std::vector<uint8_t> sector(g_.sectorBytes);
  uint32_t done = 0;
  uint32_t at = offset % clusterBytes;
  while (done < count) {
    if (c < 2 || c >= clusters_ + 2) return -EIO;  // a chain shorter than its file
    hint = {index, static_cast<uint16_t>(c)};
    uint32_t s = ClusterSector(static_cast<uint16_t>(c)) + at / g_.sectorBytes;
    if (int e = ReadDataSector(s, sector.data()); e != 0) return -e;
    uint32_t in = at % g_.sectorBytes;
    uint32_t n = std::min(g_.sectorBytes - in, count - done);
    std::memcpy(out + done, sector.data() + in, n);
    done += n;
    at += n;
    if (at == clusterBytes) {
      at = 0;
      c = fat_[c];
      ++index;
    }
  }
  return static_cast<int>(done);
}

int FatVolume::AppendData(FatEntry& entry, const uint8_t* in, uint32_t count, ChainPosition& tail) {
  if (device_->WriteProtected()) return EROFS;
  uint32_t clusterBytes = ClusterBytes();
  uint16_t last = entry.cluster;
  uint32_t held = entry.cluster == 0 ? 0 : clusterBytes;
  if (tail.cluster != 0) {
    last = tail.cluster;
    held = (tail.index + 1) * clusterBytes;
  }
  for (uint32_t steps = 0; last != 0 && !EndOfChain(fat_[last]); ++steps) {
    if (fat_[last] < 2 || fat_[last] >= clusters_ + 2 || steps > clusters_) return EIO;
    last = fat_[last];
    held += clusterBytes;
  }
  if (last != 0) tail = {held / clusterBytes - 1, last};
  std::vector<uint8_t> sector(g_.sectorBytes);
  uint32_t done = 0;
  while (done < count) {
    if (entry.size == held) {
      uint16_t grown;
      if (int e = Allocate(last, grown); e != 0) return e;
      if (entry.cluster == 0) entry.cluster = grown;
      last = grown;
      held += clusterBytes;
    }
    tail = {held / clusterBytes - 1, last};
    uint32_t at = entry.size % clusterBytes;
    uint32_t s = ClusterSector(last) + at / g_.sectorBytes;
    uint32_t within = at % g_.sectorBytes;
    uint32_t n = std::min(g_.sectorBytes - within, count - done);
    if (within != 0 || n < g_.sectorBytes) {
      if (int e = ReadDataSector(s, sector.data()); e != 0) return e;
    }
    std::memcpy(sector.data() + within, in + done, n);
    if (int e = WriteDataSector(last, s, sector.data()); e != 0) return e;
    done += n;
    entry.size += n;
  }
  return 0;
}

int FatVolume::Commit() {
  if (!device_ || !Pending()) return 0;
  std::vector<SectorWrite> writes;
  std::vector<uint8_t> fat = EncodeFat();
  // Every copy of the FAT the same, sector for sector.
  for (uint32_t s = 0; s < g_.fatSectors; ++s) {
    const uint8_t* now = fat.data() + s * g_.sectorBytes;
    if (std::memcmp(now, fatBytes_.data() + s * g_.sectorBytes, g_.sectorBytes) == 0) continue;
    for (uint32_t copy = 0; copy < g_.fatCount; ++copy)
      writes.emplace_back(g_.reservedSectors + copy * g_.fatSectors + s, std::vector<uint8_t>(now, now + g_.sectorBytes));
  }
  for (auto& [sector, bytes] : pending_) writes.emplace_back(sector, bytes);
  if (int e = device_->Commit(writes); e != 0) {
    Discard();
    return e;
  }
  fatBytes_ = std::move(fat);
  committedFat_ = fat_;
  for (auto& [sector, bytes] : pending_) clean_[sector] = std::move(bytes);
  pending_.clear();
  return 0;
}

void FatVolume::Discard() {
  fat_ = committedFat_;
  pending_.clear();
}

}  // namespace msdos
