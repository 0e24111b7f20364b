// Screenshots for checking by eye: the main window with tasks of every type, the editor
// of a compression task and both pages of the settings dialog, and the whole screen with the
// notice of a failed pass. Run by zrzuty.sh under Xvfb.
#include "app/core/Aplikacja.h"
#include "app/fAbout.h"
#include "app/fGlowny.h"
#include "db/BinDatabase.h"
#include "ui/common/MessageBox.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/common/Wyglad.h"
#include "ui/list/Drzewo.h"
#include "ui/list/ListaZadan.h"
#include "ui/list/ModelZadan.h"
#include "ui/list/fHaslo.h"
#include "ui/list/fRekord.h"
#include "ui/list/fUstawienia.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void Zapisz(QWidget *w, const QString &plik)
{
    QTest::qWait(300);
    if (!w->grab().save(plik))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(plik));
    else
        std::printf("%s\n", qPrintable(plik));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication a(argc, argv);
    WczytajTlumaczenieQt();
    const QString wyniki = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(wyniki);
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", (dir.path() + "/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    TMessageBoxHook::Wlacz(true);

    TfGlowny okno(dir.path() + "/RurozedeDudevo");
    okno.Argumenty = QStringList{QStringLiteral("RurozedeDudevo")};
    if (!okno.FormCreate())
        return 1;
    TAplikacja &app = okno.Aplikacja();
    TListaZadan *lista = okno.Lista();

    const QDateTime teraz = QDateTime::currentDateTime();
    struct TZ { const char *nazwa; int typ; int cykl; int status; int minuty; const char *zrodlo; const char *cel;
                const char *serror = nullptr; };
    const TZ zadania[] = {
        {"Kopia dokumentów", 0, 1, 0, 95, "/home/jan/Dokumenty", "/media/kopie", ""},
        {"Archiwum projektów (pełne)", 1, 7, 0, 60 * 26, "/home/jan/Projekty", "/media/archiwum",
         "Nie można utworzyć archiwum /media/archiwum/Archiwum_projektow__pelne_.zip: brak miejsca na dysku"},
        {"Zdjęcia wg rozszerzenia", 16, -1, 2, -300, "/home/jan/Zdjęcia", "/media/archiwum",
         "Katalog źródłowy /home/jan/Zdjęcia nie istnieje"},
        {"Przeniesienie pobranych", 10, -13, 4, 12, "/home/jan/Pobrane", "/media/stare",
         "Pominięto: termin 2024-05-10 08:00:00 minął poza tolerancją"},
        {"Zawartość skrzynki", 11, -17, 3, 4000, "/home/jan/Skrzynka", "/media/stare"},
        {"Czyszczenie tymczasowych", 12, -10, 0, 3, "", "", ""},
        {"Przypomnienie", 2, 0, 0, 45, "Czas na przerwę!", ""},
        {"Przeglądarka raportów", 4, 0, 1, 30, "", "/usr/bin/xdg-open"},
        {"Zamknięcie systemu", 5, 1, 0, -60 * 9, "", ""},
        {"Powiadomienie serwera", 15, -11, 0, 7, "http://127.0.0.1/ping", "", ""},
        {"Nic do zrobienia", 3, 0, 2, -60, "", "", ""},
    };
    for (const TZ &z : zadania)
        app.BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status,zrodlo,cel,zrodlo_lista,czas_waznosci) "
                           "VALUES ('%1','%2','%3',%4,%5,%6,'%7','%8','%9','%10')")
                .arg(app.IDSYSTEMU, QString::fromUtf8(z.nazwa),
                     teraz.addSecs(z.minuty * 60).toString("yyyy-MM-dd HH:mm:ss"))
                .arg(z.cykl)
                .arg(z.typ)
                .arg(z.status)
                .arg(QString::fromUtf8(z.zrodlo), QString::fromUtf8(z.cel),
                     z.typ == 1 ? QStringLiteral("/home/jan/Poczta/\r\n/home/jan/Notatki/")
                                : z.typ == 16 ? QStringLiteral("-*.tmp;*.bak") : QString(),
                     z.typ == 16 ? QStringLiteral("-1440") : QString()));
    // Last results: a null error text is a task that never ran.
    int nr = 0;
    for (const TZ &z : zadania) {
        ++nr;
        if (z.serror)
            app.BinDB->ExecSQL(QStringLiteral("UPDATE dkt_backups SET serror='%1', dtk='%2' WHERE nazwa='%3'")
                                   .arg(QString::fromUtf8(z.serror), teraz.addSecs(-3600 * nr).toString("yyyy-MM-dd HH:mm:ss"),
                                        QString::fromUtf8(z.nazwa)));
    }
    lista->Odswiez();
    okno.showNormal();
    okno.resize(1280, 720);
    // Narrower than their defaults, so the last column fits the picture.
    lista->Drzewo->header()->resizeSection(TModelZadan::kPozostalo, 105);
    lista->Drzewo->header()->resizeSection(TModelZadan::kData, 200);
    lista->Drzewo->header()->resizeSection(TModelZadan::kCykl, 160);
    lista->Drzewo->header()->resizeSection(TModelZadan::kStatus, 190);
    (void)QTest::qWaitForWindowExposed(&okno);
    lista->Drzewo->selectionModel()->select(lista->Model->index(1, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Zapisz(&okno, wyniki + "/okno-glowne.png");

    {
        TfRekord r(app, &okno);
        r.Wprowadz(lista->Model->Id(1));
        r.show();
        (void)QTest::qWaitForWindowExposed(&r);
        Zapisz(&r, wyniki + "/edytor-kompresja.png");
        r.ETyp->setCurrentIndex(r.ETyp->findData(16));
        r.ETypChange(false);
        Zapisz(&r, wyniki + "/edytor-wg-rozszerzenia.png");
        r.ETyp->setCurrentIndex(r.ETyp->findData(12));
        r.ETypChange(false);
        r.EEdytor->setText("#!/bin/sh\r\n# Czyszczenie\r\nfind /tmp/stare -type f -mtime +7 -delete\r\n"
                           "echo \"gotowe\" > /tmp/wynik.txt\r\n");
        r.Strony->setCurrentIndex(1);
        Zapisz(&r, wyniki + "/edytor-kod.png");
    }
    // Each kind of task as the user picks it in a new editor.
    for (int i = 0;; ++i) {
        TfRekord r(app, &okno);
        if (i >= r.ETyp->count())
            break;
        r.ETyp->setCurrentIndex(i);
        r.ETypChange(true);
        r.show();
        (void)QTest::qWaitForWindowExposed(&r);
        Zapisz(&r, wyniki + QStringLiteral("/edytor-typ-%1.png").arg(r.ETyp->currentData().toInt()));
    }
    {
        TfMessageBox m(&okno);
        m.UstawTeksty(QStringLiteral("Czy na pewno chcesz usunąć wybrane rekordy?"), QStringLiteral("Uwaga"),
                      QStringLiteral("Usuwanie rekordów"), true, true);
        m.UstawIkone(52);
        m.show();
        (void)QTest::qWaitForWindowExposed(&m);
        Zapisz(&m, wyniki + "/komunikat-tak-nie.png");
        m.UstawTeksty(QStringLiteral("Pierwsza linia\r\n<b>pogrubiona</b> druga linia i dłuższy tekst, "
                                     "który musi się zawinąć w oknie komunikatu bez ucinania słów."),
                      QStringLiteral("Tormelin Backup"), QStringLiteral("Tormelin Backup"), true, false);
        m.UstawIkone(3);
        Zapisz(&m, wyniki + "/komunikat-tak-nie-anuluj.png");
    }
    {
        TMessageBoxHook::Wlacz(false);
        QTimer::singleShot(500, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                Zapisz(w, wyniki + "/komunikat-standardowy.png");
                w->close();
            }
        });
        AMessageBox(QStringLiteral("To zadanie jest w trakcie realizacji. Nie można jego edytować!"),
                    QStringLiteral("Tormelin Backup"), MB_YESNOCANCEL | MB_ICONWARNING);
    }
    {
        TfHaslo h(&okno);
        h.show();
        (void)QTest::qWaitForWindowExposed(&h);
        Zapisz(&h, wyniki + "/haslo.png");
    }
    {
        TfAbout o(QStringLiteral("https://www.tormelin.example/"), &okno);
        o.show();
        (void)QTest::qWaitForWindowExposed(&o);
        Zapisz(&o, wyniki + "/o-programie.png");
    }
    {
        TfUstawienia u(app, &okno);
        u.show();
        (void)QTest::qWaitForWindowExposed(&u);
        Zapisz(&u, wyniki + "/ustawienia.png");
        u.PC->setCurrentIndex(1);
        Zapisz(&u, wyniki + "/ustawienia-bezpieczenstwo.png");
    }
    {
        // A pass in which two copies fail: the notice (shown by the desktop's notification
        // daemon, when one runs) and the tray icon's warning, on the whole screen.
        const QString dt = teraz.addSecs(-60).toString("yyyy-MM-dd HH:mm:ss");
        for (const char *n : {"Kopia poczty", "Kopia zdjęć z aparatu"})
            app.BinDB->ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status,zrodlo,cel) "
                                              "VALUES ('%1','%2','%3',0,0,0,'%4/brak','%4/cel')")
                                   .arg(app.IDSYSTEMU, QString::fromUtf8(n), dt, dir.path()));
        const qint64 przed = app.BinDB->CountSQL("SELECT COUNT(*) FROM dkt_backups_history");
        okno.Timer->start();
        QElapsedTimer czas;
        czas.start();
        while ((app.BinDB->CountSQL("SELECT COUNT(*) FROM dkt_backups_history") < przed + 2 || okno.Zadanie)
               && czas.elapsed() < 20000)
            QTest::qWait(100);
        okno.showMaximized();
        QTest::qWait(2000);
        const QString plik = wyniki + "/powiadomienie-bledu.png";
        if (QGuiApplication::primaryScreen()->grabWindow(0).save(plik))
            std::printf("%s\n", qPrintable(plik));
    }
    return 0;
}
