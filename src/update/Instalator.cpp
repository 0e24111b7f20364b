/*
 * Builds the name under which a downloaded update is stored and adds the run permission to that
 * file. Only the ending of the name comes from the address; folder, base name and module id are
 * fixed here or given by the caller.
 */
#include "update/Instalator.h"

#include "platform/DaneWspolne.h"
#include "update/Watek.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

QString TInstalator::FolderAktualizacji()
{
    return GetCommonData() + QStringLiteral("Tormelin2014/update/");
}

namespace {

QString Rozszerzenie(const QString &URL)
{
#ifdef Q_OS_WIN
    Q_UNUSED(URL);
    return QStringLiteral(".exe");
#else
    QString Nazwa = URL;
    // The query and fragment go first, since a slash or dot inside them would be taken for the
    // file name's: "a/b.deb?x=c.run" has to give ".deb".
    const qsizetype Koniec = Nazwa.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (Koniec >= 0)
        Nazwa.truncate(Koniec);
    Nazwa =
        Nazwa.mid(std::max(Nazwa.lastIndexOf(QLatin1Char('/')), Nazwa.lastIndexOf(QLatin1Char('\\'))) + 1);
    const qsizetype Kropka = Nazwa.lastIndexOf(QLatin1Char('.'));
    // Covers both no dot (-1) and a leading dot (0), where the whole name would become the ending.
    if (Kropka <= 0)
        return QString();
    const QString Koncowka = Nazwa.mid(Kropka);
    // Only a plain ending: the name must stay a name in the update folder.
    static const QRegularExpression Prosta(QStringLiteral("^\\.[A-Za-z0-9_-]+$"));
    // The dot counts towards the limit of 12, so 11 characters may follow it.
    if (Koncowka.size() > TInstalator::MaksRozszerzenie || !Prosta.match(Koncowka).hasMatch())
        return QString();
    return Koncowka;
#endif
}

} // namespace

QString TInstalator::Sciezka(const QString &Folder, const QString &URL)
{
    return Folder + QStringLiteral("SetupTormelin") + QLatin1String(TWatek::ModulId) + Rozszerzenie(URL);
}

bool TInstalator::UstawUruchamialny(const QString &Plik)
{
    QFile F(Plik);
    // The new bits are added to the present ones, so the read and write permissions stay.
    return F.setPermissions(F.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}
