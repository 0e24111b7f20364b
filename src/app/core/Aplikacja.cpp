#include "app/core/Aplikacja.h"

#include "platform/Foldery.h"

TAplikacja::TAplikacja(const QString &exePath)
{
    (void)exePath;
    _PATH = TFoldery::FolderProgramu();
}

TAplikacja::~TAplikacja()
{
    ZamknijBaze();
}

QString TAplikacja::FolderZapisu() const
{
    return TFoldery::FolderZapisu(_PATH);
}

QString TAplikacja::SciezkaBazy() const
{
    return FolderZapisu() + QStringLiteral("data/data.db");
}

QString TAplikacja::SciezkaUstawien() const
{
    return _PATH_DATA + QStringLiteral("config.ini");
}

QString TAplikacja::UstalFoldery()
{
    return QString();
}

void TAplikacja::WczytajUstawienia() {}

QString TAplikacja::OtworzBaze()
{
    return QStringLiteral("Nie można odnaleźć bazy danych!");
}

QString TAplikacja::AktualizujTabele()
{
    return QString();
}

QString TAplikacja::Start()
{
    QString blad = UstalFoldery();
    if (blad.isEmpty()) {
        WczytajUstawienia();
        blad = OtworzBaze();
    }
    if (blad.isEmpty())
        blad = AktualizujTabele();
    return blad;
}

void TAplikacja::ZamknijBaze()
{
    BinDB = nullptr;
}

TParametryZadania TAplikacja::ParametryZadania() const
{
    TParametryZadania p;
    p.IDSYSTEMU = IDSYSTEMU;
    p.OpcTolerancja = OpcTolerancja.load();
    p.OpcLimit = OpcLimit.load();
    return p;
}
