#pragma once
#include "src/platform/app.h"

namespace tidewell {

// Registers the platform services in their fixed order: notifications,
// URL opener, file dialogs, file access, single instance, start with the
// system, then the secret store and the machine facts. The order matters: the single-instance guard decides after the
// first four are up and before any window exists.
void register_services(platform::Builder& builder);

}  // namespace tidewell
