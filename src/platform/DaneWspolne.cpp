/*
 * Takes the folder from QStandardPaths, turns an empty answer into an exception and adds the slash
 * only when missing.
 */
#include "platform/DaneWspolne.h"

#include <QStandardPaths>

#include <stdexcept>

QString GetCommonData()
{
    QString Folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (Folder.isEmpty())
        throw std::runtime_error("Could not determine Common Data");
    if (!Folder.endsWith(QLatin1Char('/')))
        Folder += QLatin1Char('/');
    return Folder;
}
