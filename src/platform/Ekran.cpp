#include "platform/Ekran.h"

#include <QByteArray>
#include <QtGlobal>

bool TEkran::Dostepny()
{
    const QByteArray platforma = qgetenv("QT_QPA_PLATFORM");
    // offscreen, vnc, eglfs, ...: the plugin needs no display server.
    if (!platforma.isEmpty() && !platforma.startsWith("xcb") && !platforma.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
