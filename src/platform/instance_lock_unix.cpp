// The instance lock on Linux: flock on a file, which the kernel drops when the
// holder dies, so a crashed instance never blocks the next start; and a Unix
// socket in a private folder as the hand-over endpoint.
#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "src/platform/gobject_ptr.h"
#include "src/platform/single_instance.h"

namespace tidewell::platform {
namespace {

// The holder reads a message on its main thread, so a sender that stalls may
// hold it up only briefly; the sender waits longer, for a holder that is busy.
constexpr guint kReadTimeoutSeconds = 5;
constexpr guint kHandOverTimeoutSeconds = 30;
constexpr char kHandled = 1;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

class UnixInstanceLock final : public InstanceLock {
 public:
  UnixInstanceLock(std::string runtime_dir, std::string_view identifier)
      : lock_path_(runtime_dir + "/" + std::string(identifier) + "-sim"),
        socket_dir_(runtime_dir + "/" + std::string(identifier) + "-sic"),
        socket_path_(socket_dir_ + "/" + std::string(identifier) + "-siw") {}

  ~UnixInstanceLock() override {
    if (service_) g_socket_service_stop(service_.get());
  }

  bool acquire() override {
    lock_ = FileDescriptor(open(lock_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock_.get() < 0) return true;  // no lock to be had: run on as the first
    return flock(lock_.get(), LOCK_EX | LOCK_NB) == 0;
  }

  void listen(std::function<void(std::string_view)> on_message) override {
    on_message_ = std::move(on_message);
    g_mkdir_with_parents(socket_dir_.c_str(), 0700);
    // Whatever socket is there was left by a holder of the lock that is gone.
    unlink(socket_path_.c_str());
    auto address = adopt(g_unix_socket_address_new(socket_path_.c_str()));
    service_ = adopt(g_socket_service_new());
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address.get(), G_SOCKET_TYPE_STREAM,
                                       G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, nullptr)) {
      service_.reset();
      return;
    }
    g_signal_connect(service_.get(), "incoming", G_CALLBACK(&UnixInstanceLock::incoming), this);
    g_socket_service_start(service_.get());
  }

  bool hand_over(std::string_view message) override {
    auto address = adopt(g_unix_socket_address_new(socket_path_.c_str()));
    auto client = adopt(g_socket_client_new());
    g_socket_client_set_timeout(client.get(), kHandOverTimeoutSeconds);
    auto connection =
        adopt(g_socket_client_connect(client.get(), G_SOCKET_CONNECTABLE(address.get()), nullptr, nullptr));
    if (!connection) return false;
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection.get()));
    const std::string text = std::string(message) + '\0';
    g_output_stream_write_all(out, text.data(), text.size(), nullptr, nullptr, nullptr);
    // Wait for the holder to have handled it; found is found, whatever it answers.
    char answer = 0;
    g_input_stream_read(g_io_stream_get_input_stream(G_IO_STREAM(connection.get())), &answer, 1, nullptr, nullptr);
    return true;
  }

 private:
  static gboolean incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer self) {
    g_socket_set_timeout(g_socket_connection_get_socket(connection), kReadTimeoutSeconds);
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
    std::string message;
    char byte = 0;
    while (g_input_stream_read(in, &byte, 1, nullptr, nullptr) == 1 && byte != '\0') message += byte;
    static_cast<UnixInstanceLock*>(self)->on_message_(message);
    g_output_stream_write_all(g_io_stream_get_output_stream(G_IO_STREAM(connection)), &kHandled, 1, nullptr, nullptr,
                              nullptr);
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    return TRUE;
  }

  std::string lock_path_;
  std::string socket_dir_;
  std::string socket_path_;
  FileDescriptor lock_;
  GObjectPtr<GSocketService> service_;
  std::function<void(std::string_view)> on_message_;
};

}  // namespace

std::unique_ptr<InstanceLock> make_unix_instance_lock(std::string runtime_dir, std::string_view identifier) {
  return std::make_unique<UnixInstanceLock>(std::move(runtime_dir), identifier);
}

}  // namespace tidewell::platform
