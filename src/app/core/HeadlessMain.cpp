#include "app/EntryPoints.h"

#include <cstdio>
#include <cstring>

namespace Tormelin {

bool IsHeadlessCommand(int argc, char **argv)
{
    return argc > 1 && std::strncmp(argv[1], "--", 2) == 0;
}

int RunHeadless(int argc, char **argv)
{
    (void)argc;
    (void)argv;
    std::printf("Tormelin Backup %d.%d.%d\n", TORMELIN_VERSION_MAJOR, TORMELIN_VERSION_MINOR,
                TORMELIN_VERSION_PATCH);
    return 0;
}

} // namespace Tormelin
