/*
 * Tests Autostart, which turns start at login on and off through a store with a machine root and a
 * user root. A fake store stands in for registry-like entries and approval records, and the XDG
 * store is then run on real desktop files in a temporary directory. The cases pin which root
 * enable writes to and how an approval record or a desktop key switches an entry off. They also
 * pin which failures become the command's error text and how autostart_command quotes the program
 * path.
 */
#include "src/platform/autostart.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tidewell::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
// A record that approval_switched_off reads as switched off, used to switch an entry off the way
// the system would.
const Bytes kSwitchedOff{3, 0, 0, 0, 0x10, 0x20, 0, 0, 0, 0, 0, 1};

// Two registry-like roots: entries that may be text or not, approval records
// under an approval key that may or may not exist, and access that may be
// refused.
class FakeStore final : public AutostartStore {
 public:
  // One root's contents and the failures it is set to produce.
  struct Root {
    std::map<std::string, std::variant<std::string, int>> entries;
    // False stands for an absent approval key: writing or reading an approval then gives NotFound.
    bool has_approval_key = true;
    std::map<std::string, Bytes> approvals;
    // Only entry writes and deletes honour this and get AccessDenied; reads and approval calls
    // ignore it.
    bool access_denied = false;
    std::optional<StoreError> failure;  // any other failure of every operation
  };
  Root machine, user;

  Root& at(AutostartRoot root) { return root == AutostartRoot::Machine ? machine : user; }

  // failure is checked before access_denied; nullopt means the operation may go ahead.
  StoreResult refused(AutostartRoot root) {
    if (at(root).failure) return at(root).failure;
    if (at(root).access_denied) return StoreError{StoreError::Kind::AccessDenied, "Access is denied."};
    return std::nullopt;
  }

  StoreResult write_entry(AutostartRoot root, std::string_view name, std::string_view command) override {
    if (auto error = refused(root)) return error;
    at(root).entries[std::string(name)] = std::string(command);
    return std::nullopt;
  }
  // Approval writes ignore failure and access_denied, so only a missing approval key makes them
  // fail.
  StoreResult write_approval(AutostartRoot root, std::string_view name, std::span<const std::uint8_t> data) override {
    if (!at(root).has_approval_key) return StoreError{StoreError::Kind::NotFound, "not found"};
    at(root).approvals[std::string(name)] = Bytes(data.begin(), data.end());
    return std::nullopt;
  }
  StoreResult delete_entry(AutostartRoot root, std::string_view name) override {
    if (auto error = refused(root)) return error;
    if (!at(root).entries.erase(std::string(name))) return StoreError{StoreError::Kind::NotFound, "not found"};
    return std::nullopt;
  }
  // An entry holding an int stands for a value that is not text and comes back as NotText.
  std::variant<std::string, NotText, StoreError> read_entry(AutostartRoot root, std::string_view name) override {
    if (at(root).failure) return *at(root).failure;
    auto found = at(root).entries.find(std::string(name));
    if (found == at(root).entries.end()) return StoreError{StoreError::Kind::NotFound, "not found"};
    if (auto* text = std::get_if<std::string>(&found->second)) return *text;
    return NotText{};
  }
  std::variant<Bytes, StoreError> read_approval(AutostartRoot root, std::string_view name) override {
    auto found = at(root).approvals.find(std::string(name));
    if (!at(root).has_approval_key || found == at(root).approvals.end())
      return StoreError{StoreError::Kind::NotFound, "not found"};
    return found->second;
  }
};

const std::string kCommand = "/opt/Tidewell/tidewell --hidden";

TEST(Autostart, CommandIsThePathAndTheLaunchArguments) {
  const std::vector<std::string> hidden{"--hidden"};
  // A plain path is just joined to the arguments with a space.
  EXPECT_EQ(autostart_command("/opt/Tidewell/tidewell", hidden), "/opt/Tidewell/tidewell --hidden");
  // A path that a command line would split is quoted.
  EXPECT_EQ(autostart_command("/home/a b/tide\"well", hidden), "\"/home/a b/tide\\\"well\" --hidden");
  // Inside the quotes "$" gets a backslash, as the double quote does above.
  EXPECT_EQ(autostart_command("/opt/a&b/$x", hidden), "\"/opt/a&b/\\$x\" --hidden");
}

TEST(Autostart, ANormalUserGetsAnApprovedEntryOfTheirOwn) {
  FakeStore store;
  // Machine access is denied, so enable has to use the user root.
  store.machine.access_denied = true;
  Autostart autostart(store, "Tidewell", kCommand);
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(false)));
  EXPECT_EQ(autostart.enable(), std::nullopt);
  EXPECT_TRUE(store.machine.entries.empty());
  EXPECT_EQ(std::get<std::string>(store.user.entries.at("Tidewell")), kCommand);
  // kApprovedEntry is written as the approval record next to the user entry.
  EXPECT_EQ(store.user.approvals.at("Tidewell"), Bytes(kApprovedEntry.begin(), kApprovedEntry.end()));
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(true)));
}

TEST(Autostart, WithMachineRightsTheEntryIsMachineWide) {
  FakeStore store;
  // With nothing refused the machine root is used and the user root stays empty.
  Autostart autostart(store, "Tidewell", kCommand);
  EXPECT_EQ(autostart.enable(), std::nullopt);
  EXPECT_TRUE(store.machine.entries.contains("Tidewell"));
  EXPECT_TRUE(store.user.entries.empty());
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(true)));
}

TEST(Autostart, WithoutAnApprovalKeyNoApprovalIsWrittenAndTheEntryCounts) {
  FakeStore store;
  store.machine.access_denied = true;
  // The NotFound from write_approval must not fail enable.
  store.user.has_approval_key = false;
  Autostart autostart(store, "Tidewell", kCommand);
  EXPECT_EQ(autostart.enable(), std::nullopt);
  EXPECT_TRUE(store.user.approvals.empty());
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(true)));
}

TEST(Autostart, AnOtherFailureIsTheCommandsError) {
  FakeStore store;
  // Other is not AccessDenied, so enable does not fall back to the user root and reports the text
  // instead.
  store.machine.failure = StoreError{StoreError::Kind::Other, "The disk is full."};
  Autostart autostart(store, "Tidewell", kCommand);
  EXPECT_EQ(autostart.enable(), "The disk is full.");
  EXPECT_TRUE(store.user.entries.empty());
  EXPECT_EQ(autostart.disable(), "The disk is full.");
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>("The disk is full.")));
}

TEST(Autostart, SwitchedOffByTheSystemUntilEnabledAgain) {
  FakeStore store;
  store.machine.access_denied = true;
  Autostart autostart(store, "Tidewell", kCommand);
  ASSERT_EQ(autostart.enable(), std::nullopt);
  // Overwriting the approval plays the system switching the entry off; the second enable makes it
  // count again.
  store.user.approvals["Tidewell"] = kSwitchedOff;
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(false)));
  ASSERT_EQ(autostart.enable(), std::nullopt);
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(true)));
}

TEST(Autostart, ApprovalRecords) {
  struct Case {
    Bytes data;
    bool approved;
  };
  // Empty and short records count as approved, as do 12-byte records whose last 8 bytes are zero;
  // the two records with a nonzero last 8 bytes are switched off.
  for (const Case& c : std::vector<Case>{
           {{}, true},
           {{3, 0, 0, 0, 0, 0, 1}, true},  // shorter than 8 bytes
           {{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
           {{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},  // last 8 bytes zero
           {{0, 0, 0, 0, 0, 0, 0, 1}, false},
           {kSwitchedOff, false},
       }) {
    EXPECT_EQ(approval_switched_off(c.data), !c.approved) << c.data.size();
    // Either root's record can switch the entry off.
    for (AutostartRoot root : {AutostartRoot::Machine, AutostartRoot::User}) {
      FakeStore store;
      // The entry is always in the user root; only the root of the approval varies.
      store.user.entries["Tidewell"] = kCommand;
      store.at(root).approvals["Tidewell"] = c.data;
      Autostart autostart(store, "Tidewell", kCommand);
      EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(c.approved))) << c.data.size();
    }
  }
}

TEST(Autostart, AnEntryThatIsNotTextIsAnError) {
  FakeStore store;
  // 7 is kept as an int, which read_entry returns as NotText.
  store.user.entries["Tidewell"] = 7;
  Autostart autostart(store, "Tidewell", kCommand);
  EXPECT_TRUE(std::holds_alternative<std::string>(autostart.is_enabled()));
}

TEST(Autostart, AMovedProgramsEntryStillCounts) {
  FakeStore store;
  // The stored command differs from kCommand, yet the entry is reported enabled.
  store.user.entries["Tidewell"] = "/old/place/tidewell --hidden";
  Autostart autostart(store, "Tidewell", kCommand);
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(true)));
}

TEST(Autostart, DisableRemovesBothAndSucceedsWithNothingAnywhere) {
  FakeStore store;
  Autostart autostart(store, "Tidewell", kCommand);
  // Nothing in either root: the NotFound from both deletes is not an error.
  EXPECT_EQ(autostart.disable(), std::nullopt);

  store.machine.entries["Tidewell"] = kCommand;
  // The user entry is removed even though its command is not kCommand.
  store.user.entries["Tidewell"] = std::string("another program's command");
  store.user.approvals["Tidewell"] = kSwitchedOff;
  EXPECT_EQ(autostart.disable(), std::nullopt);
  EXPECT_TRUE(store.machine.entries.empty());
  EXPECT_TRUE(store.user.entries.empty());
  EXPECT_EQ(store.user.approvals.at("Tidewell"), kSwitchedOff);  // approvals stay
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(false)));
}

TEST(Autostart, DisablePassesOverARefusedMachineRootButNotARefusedUserRoot) {
  FakeStore store;
  store.machine.access_denied = true;
  store.user.entries["Tidewell"] = kCommand;
  Autostart autostart(store, "Tidewell", kCommand);
  // AccessDenied on the machine root is passed over and the user entry is still removed.
  EXPECT_EQ(autostart.disable(), std::nullopt);
  EXPECT_TRUE(store.user.entries.empty());

  store.user.access_denied = true;
  // The same refusal on the user root is the command's error.
  EXPECT_EQ(autostart.disable(), "Access is denied.");
}

// The Linux store, on real files.
class XdgStore : public ::testing::Test {
 protected:
  // Each test gets its own temporary directory as root_, and TearDown removes it.
  void SetUp() override {
    GError* error = nullptr;
    gchar* dir = g_dir_make_tmp("tidewell-autostart-XXXXXX", &error);
    ASSERT_NE(dir, nullptr);
    root_ = dir;
    g_free(dir);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path root_;
};

TEST_F(XdgStore, EntryLifecycle) {
  // Neither directory exists yet; the entry file is expected in the machine one after enable.
  auto store = make_xdg_autostart_store((root_ / "machine").string(), (root_ / "user").string());
  const std::string file = (root_ / "machine" / "Tidewell.desktop").string();
  Autostart autostart(*store, "Tidewell",
                      autostart_command("/opt/tide 100%/tidewell", std::vector<std::string>{"--hidden"}));
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(false)));
  EXPECT_EQ(autostart.disable(), std::nullopt);

  ASSERT_EQ(autostart.enable(), std::nullopt);
  const std::string entry = read(file);
  EXPECT_NE(entry.find("[Desktop Entry]"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Type=Application"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Exec=\"/opt/tide 100%%/tidewell\" --hidden\n"), std::string::npos) << entry;
  // A freshly enabled entry carries no enabled key at all.
  EXPECT_EQ(entry.find("X-GNOME-Autostart-enabled"), std::string::npos) << entry;
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(true)));

  // Switched off in the desktop's start-up settings.
  std::ofstream(file, std::ios::app) << "X-GNOME-Autostart-enabled=false\n";
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(false)));
  // Enabling again after the switch-off makes the entry count once more.
  ASSERT_EQ(autostart.enable(), std::nullopt);
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(true)));

  EXPECT_EQ(autostart.disable(), std::nullopt);
  // Disable deletes the file itself.
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(autostart.is_enabled(), (std::variant<bool, std::string>(false)));
}

TEST_F(XdgStore, AnEntryWithoutACommandIsAnError) {
  // A user entry with no Exec line reads as an error, not as disabled.
  std::filesystem::create_directories(root_ / "user");
  std::ofstream(root_ / "user" / "Tidewell.desktop") << "[Desktop Entry]\nType=Application\n";
  auto store = make_xdg_autostart_store((root_ / "machine").string(), (root_ / "user").string());
  Autostart autostart(*store, "Tidewell", "tidewell --hidden");
  EXPECT_TRUE(std::holds_alternative<std::string>(autostart.is_enabled()));
}

}  // namespace
}  // namespace tidewell::platform
