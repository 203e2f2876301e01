// The database holds every address, password hash and mailed code's hash:
// its file and its write-ahead log are for the service's user alone,
// whatever the umask the service was started with.
#pragma once

#include <sys/types.h>

#include <string>

namespace tidewell::service::account {

// A file's permission bits as chmod writes them ("0644"), for messages.
std::string mode_text(mode_t mode);

// Before SQLite opens it: creates the database file, empty, with mode 0600
// when it is missing; SQLite gives the -wal and -shm it makes the
// database's own mode. A file that cannot be created here is left to
// SQLite's open, which says why.
void create_private_database(const std::string& db_path);

// Takes every group and other permission off an existing database and its
// -wal and -shm, saying so once on standard error. Throws
// std::runtime_error when a file cannot be made private.
void make_database_private(const std::string& db_path);

}  // namespace tidewell::service::account
