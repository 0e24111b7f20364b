#pragma once

// The one executable serves two modes: the window program and the headless commands.
namespace Tormelin {

// True when the arguments ask for a headless command (--run-due, --run, --list, ...).
bool IsHeadlessCommand(int argc, char **argv);
// WindowProgram: the file name, beside this executable, of the window program whose running
// copy refuses a pass; by default this executable itself.
int RunHeadless(int argc, char **argv, const char *WindowProgram = nullptr);
int RunWindow(int argc, char **argv);

} // namespace Tormelin
