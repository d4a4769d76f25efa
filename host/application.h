#pragma once

namespace host {
// Runs the application's main loop; answers the process's exit status.
int applicationMain(int argc, char **argv);
}
