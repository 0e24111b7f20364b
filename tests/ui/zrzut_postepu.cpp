// Screenshot for checking by eye: the main window while a 1 GiB archive is being made, with
// the progress in the status cell and the status bar. Run by zrzut_postepu.sh under Xvfb
// with a window manager and a notification area.
#include "app/Zasobnik.h"
#include "app/core/Aplikacja.h"
#include "app/fGlowny.h"
#include "db/BinDatabase.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/common/Wyglad.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// Fills a temporary folder with 1 GiB of source files, puts three tasks in the database of a real
// main window, starts the archive task and waits for its progress text before taking the pictures.
// The exit code is 1 when the setup fails, no progress shows or the window's picture cannot be
// saved.
int main(int argc, char **argv)
{
    QApplication a(argc, argv);
    WczytajTlumaczenieQt();
    const QString wyniki = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(wyniki);
    QTemporaryDir dir;
    // Must be set before the main window is built, so that the program's data and settings land in
    // the temporary folder and not in the user's own.
    qputenv("XDG_DATA_HOME", (dir.path() + "/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    TMessageBoxHook::Wlacz(true);

    // 1 GiB to pack: one large image (sparse, so it costs no disk) and some text files.
    const QString zrodlo = dir.path() + "/Dokumenty";
    const QString cel = dir.path() + "/Archiwum";
    QDir().mkpath(zrodlo + "/raporty");
    QDir().mkpath(cel);
    QFile obraz(zrodlo + "/obraz-dysku.img");
    // 1024 MiB less 40 MiB gives 984 MiB; the twenty text files of 2 MiB each make up the rest.
    if (!obraz.open(QIODevice::WriteOnly) || !obraz.resize((1LL << 30) - (40LL << 20)))
        return 1;
    obraz.close();
    for (int i = 0; i < 20; ++i) {
        QFile f(zrodlo + QStringLiteral("/raporty/raport-%1.txt").arg(i, 2, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray tekst;
        // A random number in each line keeps the text from being one line repeated.
        while (tekst.size() < (2 << 20))
            tekst += QByteArray::number(QRandomGenerator::global()->generate()) + " wiersz raportu\n";
        f.write(tekst);
    }

    TfGlowny okno(dir.path() + "/RurozedeDudevo");
    okno.Argumenty = QStringList{QStringLiteral("RurozedeDudevo")};
    if (!okno.FormCreate())
        return 1;
    TAplikacja &app = okno.Aplikacja();
    const auto dodaj = [&](const QString &nazwa, int typ, const QString &dt, int cykl) {
        app.BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status,zrodlo,cel,pomin,"
                           "zrodlo_lista,czas_waznosci) VALUES ('%1','%2','%3',%4,%5,0,'%6/','%7/',"
                           "'','','')")
                .arg(app.IDSYSTEMU, nazwa, dt)
                .arg(cykl)
                .arg(typ)
                .arg(zrodlo, cel));
        // The highest id is that of the row just inserted, as long as ids grow.
        return app.BinDB->GetValue(QStringLiteral("SELECT max(id) FROM dkt_backups"));
    };
    dodaj(QStringLiteral("Kopia poczty"), 0, QStringLiteral("2031-01-01 22:00:00"), 3);
    const QString id =
        dodaj(QStringLiteral("Archiwum dokumentów"), 1, QStringLiteral("2031-01-01 23:00:00"), 3);
    dodaj(QStringLiteral("Zdjęcia na dysk USB"), 10, QStringLiteral("2031-01-02 20:00:00"), 4);
    okno.Pokaz();
    okno.showNormal();
    okno.resize(1280, 640);
    okno.move(20, 20);
    okno.UruchomZadanie(id);
    // Once the rate and the time left are known.
    const bool gotowe =
        QTest::qWaitFor([&] { return okno.TekstPostepu().contains(QStringLiteral("pozostało")); }, 60000);
    // The text may be set before it is painted; this gives the window time to draw it.
    QTest::qWait(100);
    const QString plik = wyniki + "/postep-archiwum.png";
    if (!gotowe || !okno.grab().save(plik)) {
        std::fprintf(stderr, "no screenshot: %s\n", gotowe ? "cannot write" : "no progress");
        return 1;
    }
    std::printf("%s\n%s\n", qPrintable(plik), qPrintable(okno.Zasobnik()->Podpowiedz()));
    if (QScreen *s = QGuiApplication::primaryScreen())
        s->grabWindow(0).save(wyniki + "/postep-ekran.png");
    // On return okno is destroyed before dir, the reverse of their declaration, so the window is
    // gone when the temporary folder is removed.
    okno.Zadanie->Przerwij();
    return 0;
}
