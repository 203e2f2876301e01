// The instance lock on Linux: flock on a file, which the kernel drops when the
// holder dies, so a crashed instance never blocks the next start; and a Unix
// socket in a private folder as the hand-over endpoint.
#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "src/bridge/checked_open.h"
#include "src/platform/gobject_ptr.h"
#include "src/platform/single_instance.h"

namespace tidewell::platform {
namespace {

// The holder reads each message as it arrives, without waiting on the main
// loop, and gives a sender one deadline for the whole exchange and a cap on
// its size: a start that stalls or floods is hung up on and taken for nothing.
// A command line is far below the cap. The sender waits longer, for a holder
// that is busy.
constexpr guint kMessageDeadlineSeconds = 5;
constexpr std::size_t kMaxMessageBytes = 64 * 1024;
constexpr guint kHandOverTimeoutSeconds = 30;
constexpr char kHandled = 1;

using MessageHandler = std::function<void(std::string_view)>;

// One sender's message, read and answered asynchronously on the main loop. It
// owns itself while a read or write is under way: each step hands the object
// to the callback that ends it, and whatever step finds nothing more to do
// lets it go, which hangs up.
class Reception {
  struct Key {};  // made only by start

 public:
  static void start(GSocketConnection* connection, std::weak_ptr<MessageHandler> handler) {
    read_next(std::make_unique<Reception>(Key{}, connection, std::move(handler)));
  }

  Reception(Key, GSocketConnection* connection, std::weak_ptr<MessageHandler> handler)
      : connection_(GObjectPtr<GSocketConnection>(G_SOCKET_CONNECTION(g_object_ref(connection)))),
        cancel_(adopt(g_cancellable_new())),
        handler_(std::move(handler)),
        deadline_(g_timeout_add_seconds(kMessageDeadlineSeconds, &Reception::deadline_passed, this)) {}

  ~Reception() {
    if (deadline_ != 0) g_source_remove(deadline_);
    g_io_stream_close(G_IO_STREAM(connection_.get()), nullptr, nullptr);
  }
  Reception(const Reception&) = delete;
  Reception& operator=(const Reception&) = delete;

 private:
  // Ends the step under way; its callback then lets the reception go.
  static gboolean deadline_passed(gpointer self) {
    auto* reception = static_cast<Reception*>(self);
    reception->deadline_ = 0;
    g_cancellable_cancel(reception->cancel_.get());
    return G_SOURCE_REMOVE;
  }

  static void read_next(std::unique_ptr<Reception> self) {
    // At most one byte past the cap: the terminator, or proof of too much.
    const std::size_t room = std::min(sizeof(self->buffer_), kMaxMessageBytes + 1 - self->message_.size());
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(self->connection_.get()));
    Reception* raw = self.release();
    g_input_stream_read_async(in, raw->buffer_, room, G_PRIORITY_DEFAULT, raw->cancel_.get(), &Reception::was_read,
                              raw);
  }

  static void was_read(GObject* in, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Reception> self(static_cast<Reception*>(data));
    // An end, an error or the deadline before the terminator: nothing to hand on.
    const gssize n = g_input_stream_read_finish(G_INPUT_STREAM(in), result, nullptr);
    if (n <= 0) return;
    const std::string_view chunk(self->buffer_, static_cast<std::size_t>(n));
    const std::size_t end = chunk.find('\0');
    self->message_.append(chunk.substr(0, end));
    if (end == std::string_view::npos) {
      if (self->message_.size() <= kMaxMessageBytes) read_next(std::move(self));
      return;
    }
    if (const auto handler = self->handler_.lock()) (*handler)(self->message_);
    answer(std::move(self));
  }

  // The sender waits for this byte to know its message was handled.
  static void answer(std::unique_ptr<Reception> self) {
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(self->connection_.get()));
    Reception* raw = self.release();
    g_output_stream_write_async(out, &kHandled, 1, G_PRIORITY_DEFAULT, raw->cancel_.get(), &Reception::was_answered,
                                raw);
  }

  static void was_answered(GObject* out, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Reception> self(static_cast<Reception*>(data));
    g_output_stream_write_finish(G_OUTPUT_STREAM(out), result, nullptr);
  }

  GObjectPtr<GSocketConnection> connection_;
  GObjectPtr<GCancellable> cancel_;
  std::weak_ptr<MessageHandler> handler_;  // gone with the lock
  std::string message_;
  char buffer_[4096];
  guint deadline_;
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
    lock_ = bridge::OpenFile(open(lock_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock_.fd() < 0) return true;  // no lock to be had: run on as the first
    return flock(lock_.fd(), LOCK_EX | LOCK_NB) == 0;
  }

  void listen(std::function<void(std::string_view)> on_message) override {
    on_message_ = std::make_shared<MessageHandler>(std::move(on_message));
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
    Reception::start(connection, static_cast<UnixInstanceLock*>(self)->on_message_);
    return TRUE;
  }

  std::string lock_path_;
  std::string socket_dir_;
  std::string socket_path_;
  bridge::OpenFile lock_{-1};
  GObjectPtr<GSocketService> service_;
  std::shared_ptr<MessageHandler> on_message_;
};

}  // namespace

std::unique_ptr<InstanceLock> make_unix_instance_lock(std::string runtime_dir, std::string_view identifier) {
  return std::make_unique<UnixInstanceLock>(std::move(runtime_dir), identifier);
}

}  // namespace tidewell::platform
