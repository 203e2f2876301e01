/*
 * Checks admit(), which sorts a command name and its caller into a service command, a refusal
 * carrying an ACL text, or a host command. These tests admit a "plugin:<family>|<command>" name
 * only when the pair is in the configured permission set and the caller is the main window on its
 * own page. A name not starting with "plugin:" goes to the host commands whatever it is.
 */
#include "src/bridge/admission.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "host-config/permissions.h"

namespace tidewell::bridge {
namespace {

// The one caller the tests expect to be granted: window label "main", on its own page.
const Caller kMainOwnPage{"main", true};

TEST(Admission, EveryCommandOfThePermissionSetIsAdmittedForMainOnOurPages) {
  std::size_t count = 0;
  for (const auto& family : config::kPermissionSet) {
    for (const auto command : family.commands) {
      const std::string name = "plugin:" + std::string(family.name) + "|" + std::string(command);
      const auto admission = admit(name, kMainOwnPage);
      ASSERT_TRUE(std::holds_alternative<ServiceCommand>(admission)) << name;
      EXPECT_EQ(std::get<ServiceCommand>(admission).family, family.name);
      EXPECT_EQ(std::get<ServiceCommand>(admission).command, command);
      ++count;
    }
  }
  // Pins 15 families and 124 commands, so any change to the permission set must update these
  // counts.
  EXPECT_EQ(config::kPermissionSet.size(), 15u);
  EXPECT_EQ(count, 124u);
}

TEST(Admission, CommandsOutsideTheSetAreRefusedWithTheAclText) {
  // Besides commands outside the set, this includes malformed names (no "|", empty family, wrong
  // case, trailing space, a second "|", nothing after the prefix); all of them must be refused
  // rather than handed to host commands.
  for (const std::string name : {
           "plugin:dialog|message", "plugin:dialog|ask", "plugin:dialog|confirm", "plugin:opener|open_path",
           "plugin:opener|reveal_item_in_dir", "plugin:window|close", "plugin:window|set_size", "plugin:window|hide",
           "plugin:fs|remove", "plugin:fs|read_file", "plugin:shell|execute", "plugin:fs", "plugin:|stat",
           "plugin:FS|stat", "plugin:fs|stat ", "plugin:fs|stat|x", "plugin:",
           "plugin:secret|list", "plugin:os|hostname", "plugin:os|platform", "plugin:os|arch"}) {
    const auto admission = admit(name, kMainOwnPage);
    ASSERT_TRUE(std::holds_alternative<Refused>(admission)) << name;
    EXPECT_EQ(std::get<Refused>(admission).text, "Command " + name + " not allowed by ACL");
  }
}

TEST(Admission, NoOtherWindowAndNoOtherPageHasAnyPermission) {
  // A wrong page alone, or a wrong or empty label alone, is enough to refuse plugin:app|version.
  for (const Caller caller : {Caller{"main", false}, Caller{"other", true}, Caller{"", true}}) {
    const auto admission = admit("plugin:app|version", caller);
    ASSERT_TRUE(std::holds_alternative<Refused>(admission)) << caller.window_label << caller.own_page;
    EXPECT_EQ(std::get<Refused>(admission).text, "Command plugin:app|version not allowed by ACL");
  }
}

TEST(Admission, BareNamesGoToTheHostCommandsWhateverTheirName) {
  // The prefix is case-sensitive: "Plugin:app|version" is a bare name.
  for (const std::string name : {"tray_labels", "set_app_icon", "no_such_command", "Plugin:app|version"})
    EXPECT_TRUE(std::holds_alternative<HostCommand>(admit(name, kMainOwnPage))) << name;
}

}  // namespace
}  // namespace tidewell::bridge
