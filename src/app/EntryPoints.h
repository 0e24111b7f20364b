#pragma once

// The one executable serves two modes: the window program and the headless commands.
namespace Tormelin {

// True when the arguments ask for a headless command (--run-due, --run, --list, ...).
bool IsHeadlessCommand(int argc, char **argv);
int RunHeadless(int argc, char **argv);
int RunWindow(int argc, char **argv);

} // namespace Tormelin
