/*
 * Prepares the database files around SQLite's open. create_private_database makes a new file with
 * owner-only access, and make_database_private strips group and other access from the file and its
 * -wal and -shm, throwing when it cannot.
 */
#include "service/server/account/private_database.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace tidewell::service::account {

std::string mode_text(mode_t mode) {
  char text[8];
  // Only the permission bits are kept: a regular file's 0100644 gives "0644".
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

void create_private_database(const std::string& db_path) {
  // O_EXCL: an existing file (or a link) is left as it is.
  const int created = ::open(db_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // Any failure, including a file that already exists, returns quietly.
  if (created < 0) return;
  // The umask may have taken the owner's own bits too (0277).
  const bool ok = ::fchmod(created, 0600) == 0;
  // errno is saved before close, which may change it.
  const int error = errno;
  ::close(created);
  if (!ok) throw std::runtime_error("the database " + db_path + " cannot be made private: " + std::strerror(error));
}

void make_database_private(const std::string& db_path) {
  std::vector<std::string> opened;  // files that were open to other users
  mode_t was = 0;
  for (const char* side : {"", "-wal", "-shm"}) {
    const std::string file = db_path + side;
    struct stat info{};
    // Missing, non-regular and already private files are skipped.
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) == 0) continue;
    // st_mode & 0700 keeps only the owner's bits, so 0644 becomes 0600.
    if (::chmod(file.c_str(), info.st_mode & 0700) != 0) {
      throw std::runtime_error("the database file " + file + " is open to other users (mode " +
                               mode_text(info.st_mode) + ") and cannot be made private (" + std::strerror(errno) +
                               "); make it readable by the service's user only: chmod 600 " + file);
    }
    // The message shows the mode of the first file that was changed.
    if (opened.empty()) was = info.st_mode;
    opened.push_back(file);
  }
  if (opened.empty()) return;
  std::string files;
  for (const std::string& file : opened) files += (files.empty() ? "" : ", ") + file;
  std::cerr << "tidewell-service: the database was open to other users (mode " << mode_text(was)
            << "); made readable by the service's user only: " << files << std::endl;
}

}  // namespace tidewell::service::account
