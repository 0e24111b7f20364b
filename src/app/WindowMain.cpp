#include "app/EntryPoints.h"

#include <QApplication>
#include <QLabel>

namespace Tormelin {

int RunWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tormelin Backup"));
    QLabel label(QStringLiteral("Tormelin Backup 21.11.10"));
    label.setWindowTitle(QStringLiteral("Tormelin Backup 21.11.10"));
    label.resize(900, 400);
    label.show();
    return app.exec();
}

} // namespace Tormelin
