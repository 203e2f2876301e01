#pragma once

namespace tidewell {

// The program: assembles the host, builds the application context and runs
// the event loop. Returns only through process exit.
int run(int argc, char** argv);

}  // namespace tidewell
