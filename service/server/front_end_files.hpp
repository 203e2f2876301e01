// The built front end served with --web: each file read and compressed once,
// then kept while it stays the same on disk.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "service/server/http/failure_burst.hpp"
#include "service/server/static_files.hpp"

namespace tidewell::service {

class FrontEndFiles {
 public:
  struct File {
    std::string body;
    std::string gzip;  // empty when the type does not compress
  };

  // The file at a resolved path (see resolve_under and read_file).
  // `content_type` decides whether a compressed copy is made.
  Found<std::shared_ptr<const File>> get(const std::filesystem::path& file, const std::string& content_type);

  // How many files were compressed so far (each read of a changed file once).
  size_t compressions() const { return compressions_; }

 private:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Identity& o) const {
      return device == o.device && inode == o.inode && size == o.size &&
             modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
  };
  struct Entry {
    Identity identity;
    std::shared_ptr<const File> file;
  };

  std::mutex mutex_;
  std::map<std::filesystem::path, Entry> entries_;
  FailureBurst unreadable_{"cannot read a front-end file; answering 503 until one is read again",
                           "front-end files are read again"};
  std::atomic<size_t> compressions_ = 0;
};

// Whether an answer of this type is worth compressing (text, scripts, JSON, SVG).
bool is_compressible(const std::string& content_type);

// Whether a built file's name carries its content hash ("assets/index-BfX3k2Lq.js"),
// so its content never changes under that name and may be cached for good.
bool is_hashed_asset(std::string_view relative);

}  // namespace tidewell::service
