// Screenshots for checking by eye: the main window with twenty tasks of every type, the editor
// of each type, the history window with its calendar open, the message boxes, the settings,
// in a light and a dark palette and at two window sizes; then the whole screen with the
// notice of a failed pass. Run by zrzuty.sh under Xvfb (offscreen works for all but the last).
// The windows speak the system's language, as the program's automatic choice takes it: with
// LANG=en_US.UTF-8 the pictures are of the English windows.
#include "SerweryZdalne.h"
#include "app/core/Aplikacja.h"
#include "app/fAbout.h"
#include "app/fGlowny.h"
#include "app/fPomoc.h"
#include "db/BinDatabase.h"
#include "reports/fRaporty.h"
#include "ui/common/Jezyk.h"
#include "ui/common/MessageBox.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/common/Wyglad.h"
#include "ui/list/Drzewo.h"
#include "ui/list/KopiaPozaKomputerem.h"
#include "ui/list/ListaZadan.h"
#include "ui/list/ModelZadan.h"
#include "ui/list/fHaslo.h"
#include "ui/list/fRekord.h"
#include "ui/list/fUstawienia.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Gives the window 300 ms of running event loop to finish its layout and painting, then draws the
// widget itself rather than copying the screen, so windows lying over it do not matter and pop-ups
// are left out. A picture that cannot be written is only reported; the run goes on to the next
// one.
void Zapisz(QWidget *w, const QString &plik)
{
    QTest::qWait(300);
    if (!w->grab().save(plik))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(plik));
    else
        std::printf("%s\n", qPrintable(plik));
}

// A window with a pop-up over it: the pop-up is a window of its own, painted in its place.
void ZapiszZPopupem(QWidget *w, QWidget *popup, const QString &plik)
{
    QTest::qWait(300);
    QPixmap obraz = w->grab();
    // With no pop-up, or a hidden one, the picture is of the window alone. The painter lives only
    // in this block because it must let go of the pixmap before the pixmap is saved.
    if (popup && popup->isVisible()) {
        QPainter p(&obraz);
        // The difference of the two global positions is the pop-up's place inside the picture: a
        // pop-up at (400, 300) over a window at (100, 100) is drawn at (300, 200). What reaches
        // beyond the window's edge is cut off, as the pixmap has the window's size.
        p.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - w->mapToGlobal(QPoint(0, 0)), popup->grab());
    }
    if (!obraz.save(plik))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(plik));
    else
        std::printf("%s\n", qPrintable(plik));
}

// Builds the palette of the dark series role by role. setColor without a group sets the colour for
// the active, inactive and disabled states together, so the greyed texts have to come last.
QPalette CiemnaPaleta()
{
    QPalette p;
    const QColor okno(45, 45, 48), baza(30, 30, 32), tekst(230, 230, 230), wylaczony(130, 130, 130);
    p.setColor(QPalette::Window, okno);
    p.setColor(QPalette::WindowText, tekst);
    p.setColor(QPalette::Base, baza);
    p.setColor(QPalette::AlternateBase, okno);
    p.setColor(QPalette::ToolTipBase, okno);
    p.setColor(QPalette::ToolTipText, tekst);
    p.setColor(QPalette::PlaceholderText, wylaczony);
    p.setColor(QPalette::Text, tekst);
    p.setColor(QPalette::Button, QColor(55, 55, 58));
    p.setColor(QPalette::ButtonText, tekst);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(100, 170, 255));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(70, 70, 72));
    p.setColor(QPalette::Midlight, QColor(60, 60, 62));
    p.setColor(QPalette::Mid, QColor(40, 40, 42));
    p.setColor(QPalette::Dark, QColor(25, 25, 27));
    p.setColor(QPalette::Shadow, Qt::black);
    // Must follow the calls above, which would otherwise overwrite the disabled colours with the
    // normal ones.
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, wylaczony);
    return p;
}

// A text of the task list's message boxes, in the language of the windows.
QString Lista(const char *tekst)
{
    // The context and the Polish text together are the key of the translation. When none is found,
    // translate returns the text as given, so a changed word here shows up as Polish in the
    // English pictures.
    return QCoreApplication::translate("TListaZadan", tekst);
}

} // namespace

// Fills a fresh database with sample tasks and history, then photographs the windows in stages:
// first a folder of pictures for each palette and size, then single pictures in the light palette,
// and last a real pass with failing copies. One main window and one database serve all stages, so
// a stage that changes rows, the environment or the message box hook affects those after it. Only
// a failed FormCreate gives exit code 1; a missing picture does not.
int main(int argc, char **argv)
{
    QApplication a(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Kept from the style before any palette is set, for the light series and for the return to it
    // after the dark one.
    const QPalette jasna = QApplication::style()->standardPalette();
    // Done before the first window is built, so that the windows take their texts in the chosen
    // language. A failure is reported and the run continues.
    if (!TJezyk::Wczytaj(TJezyk::jAutomatycznie))
        std::fprintf(stderr, "the English translation cannot be loaded\n");
    const QString wyniki = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(wyniki);
    QTemporaryDir dir;
    // Both variables have to be in place before TfGlowny is created, so that the run works on its
    // own data and settings and leaves the user's alone.
    qputenv("XDG_DATA_HOME", (dir.path() + "/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    TMessageBoxHook::Wlacz(true);

    TfGlowny okno(dir.path() + "/RurozedeDudevo");
    okno.Argumenty = QStringList{QStringLiteral("RurozedeDudevo")};
    if (!okno.FormCreate())
        return 1;
    TAplikacja &app = okno.Aplikacja();
    TListaZadan *lista = okno.Lista();

    // One moment taken once: the dates of the tasks, results and history rows are all reckoned
    // from it and keep their distances however long the run takes.
    const QDateTime teraz = QDateTime::currentDateTime();
    struct TZ
    {
        const char *nazwa;
        int typ;
        int cykl;
        int status;
        // Minutes from teraz to the task's date; negative ones lie in the past. 60 * 26 is 26
        // hours ahead, -300 is five hours ago.
        int minuty;
        const char *zrodlo;
        const char *cel;
        // Null and empty differ here. "Przypomnienie" leaves it out, so it gets no last result at
        // all; "Kopia dokumentów" has an empty text and gets a result date with no error.
        const char *serror = nullptr;
    };
    // The order and number of the rows matter: later statements address them by id, counting from
    // 1 as they are inserted here, so 12 is "Łączenie raportów miesięcznych". Names must be unique
    // too, because the last results are written by name.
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
        {"Łączenie raportów miesięcznych", 1, -1, 0, 60 * 24 * 12, "/home/jan/Raporty", "/media/archiwum",
         ""},
        {"Ćwiczenia – kopia", 0, 7, 0, 60 * 30, "/home/jan/Ćwiczenia", "/media/kopie", ""},
        {"Uśpienie po pracy", 6, 1, 0, 600, "", ""},
        {"Hibernacja w nocy", 7, 1, 0, 60 * 14, "", ""},
        {"Wylogowanie", 8, 0, 0, 90, "", ""},
        {"Restart serwera plików", 9, 3, 0, 60 * 24 * 6, "", ""},
        {"Żurnal – przeniesienie starych", 11, -1, 2, -60 * 24, "/home/jan/Żurnal", "/media/stare", ""},
        {"Arkusze *.xlsx", 16, 1, 0, 240, "/home/jan/Arkusze", "/media/archiwum", ""},
        {"zdjęcia z telefonu", 0, -16, 0, 50, "/home/jan/Telefon", "/media/kopie", ""},
    };
    // Each arg call fills the lowest markers still left: three strings take %1 to %3, the numbers
    // %4 to %6 in the order cykl, typ, status, and the last four strings %7 to %10. A column added
    // in the middle shifts all that follow.
    for (const TZ &z : zadania)
        app.BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups "
                           "(ids,nazwa,dt,cykl,typ,status,zrodlo,cel,zrodlo_lista,czas_waznosci) "
                           "VALUES ('%1','%2','%3',%4,%5,%6,'%7','%8','%9','%10')")
                .arg(app.IDSYSTEMU, QString::fromUtf8(z.nazwa),
                     teraz.addSecs(z.minuty * 60).toString("yyyy-MM-dd HH:mm:ss"))
                .arg(z.cykl)
                .arg(z.typ)
                .arg(z.status)
                .arg(QString::fromUtf8(z.zrodlo), QString::fromUtf8(z.cel),
                     z.typ == 1    ? QStringLiteral("/home/jan/Poczta/\r\n/home/jan/Notatki/")
                     : z.typ == 16 ? QStringLiteral("-*.tmp;*.bak")
                                   : QString(),
                     z.typ == 16 ? QStringLiteral("-1440") : QString()));
    // Last results: a null error text is a task that never ran.
    int nr = 0;
    for (const TZ &z : zadania) {
        // Counts the rows without a result as well, so a result's age follows the row's place in
        // the table: the first task finished one hour ago, the third three hours ago, and a
        // skipped row leaves a gap.
        ++nr;
        if (z.serror)
            app.BinDB->ExecSQL(QStringLiteral("UPDATE dkt_backups SET serror='%1', dtk='%2' WHERE nazwa='%3'")
                                   .arg(QString::fromUtf8(z.serror),
                                        teraz.addSecs(-3600 * nr).toString("yyyy-MM-dd HH:mm:ss"),
                                        QString::fromUtf8(z.nazwa)));
    }
    // History rows for the history window: a few runs of each task over the last weeks.
    for (int i = 0; i < 40; ++i)
        app.BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups_history (ids,idb,nazwa,dt,status,serror) "
                           "SELECT ids,id,nazwa,'%1',%4,'%2' FROM dkt_backups WHERE id=%3")
                .arg(teraz.addSecs(-3600LL * 7 * i).toString("yyyy-MM-dd HH:mm:ss"),
                     i % 7 == 3 ? QStringLiteral("Brak dostępu do folderu docelowego") : QString())
                .arg(1 + i % 20)
                .arg(i % 7 == 3 ? 1 : 0));
    // The rows were written straight to the database, past the list, which has to read them again
    // before it can show them.
    lista->Odswiez();
    okno.showNormal();
    (void)QTest::qWaitForWindowExposed(&okno);

    const struct
    {
        const char *nazwa;
        QPalette paleta;
    } motywy[] = {{"jasny", jasna}, {"ciemny", CiemnaPaleta()}};
    // The first size has a second role: the dialogs further down are pictured only at that one. A
    // new size belongs after it.
    const QSize rozmiary[] = {QSize(1280, 800), QSize(900, 400)};
    for (const auto &motyw : motywy) {
        QApplication::setPalette(motyw.paleta);
        for (const QSize &rozmiar : rozmiary) {
            // One folder for each pair of palette and size, such as "jasny-1280x800", so the same
            // file names can be used in all four.
            const QString seria = QStringLiteral("%1/%2-%3x%4")
                                      .arg(wyniki, QString::fromLatin1(motyw.nazwa))
                                      .arg(rozmiar.width())
                                      .arg(rozmiar.height());
            QDir().mkpath(seria);
            okno.resize(rozmiar);
            // The Select flag adds to what is already selected. Clearing first makes each series
            // show just the second row marked.
            lista->Drzewo->clearSelection();
            lista->Drzewo->selectionModel()->select(lista->Model->index(1, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            Zapisz(&okno, seria + "/okno-glowne.png");
            // Each kind of task as the user picks it in a new editor.
            for (int i = 0;; ++i) {
                // A new editor for each type, so nothing chosen for one type carries over to the
                // next. The number of types is known only from the editor's own combo box, so the
                // loop has no limit of its own and builds one editor more than it pictures, to
                // find the end.
                TfRekord r(app, &okno);
                if (i >= r.ETyp->count())
                    break;
                r.ETyp->setCurrentIndex(i);
                r.ETypChange(true);
                // Only ever shrinks the editor: at 900x400 one that is 700 wide and 600 high
                // becomes 700x400, while at 1280x800 it keeps its size.
                r.resize(std::min(r.width(), rozmiar.width()), std::min(r.height(), rozmiar.height()));
                r.show();
                (void)QTest::qWaitForWindowExposed(&r);
                // Named after the type number stored with the item, not its position, so the file
                // names stay the same when the combo box is reordered.
                Zapisz(&r, seria + QStringLiteral("/edytor-typ-%1.png").arg(r.ETyp->currentData().toInt()));
            }
            {
                TfRaporty h(*app.BinDB, app.IDSYSTEMU, app._PATH_DATA, &okno);
                h.resize(rozmiar);
                h.show();
                (void)QTest::qWaitForWindowExposed(&h);
                // A click on the arrow opens the calendar.
                QTest::mouseClick(h.EData, Qt::LeftButton, {},
                                  QPoint(h.EData->width() - 8, h.EData->height() / 2));
                QTest::qWait(300);
                // The calendar sits in a pop-up window of its own, which window() finds. Without a
                // calendar the null pointer gives a picture of the history window alone.
                ZapiszZPopupem(&h, h.EData->calendarWidget() ? h.EData->calendarWidget()->window() : nullptr,
                               seria + "/historia-kalendarz.png");
                // An open pop-up takes the mouse and keyboard for itself, so it is put away before
                // the history window goes and the next one is shown.
                if (QWidget *p = h.EData->calendarWidget() ? h.EData->calendarWidget()->window() : nullptr)
                    p->hide();
            }
            if (rozmiar != rozmiary[0])
                continue;
            {
                TfMessageBox m(&okno);
                m.UstawTeksty(Lista("Czy na pewno chcesz usunąć wybrane zadania?"), Lista("Uwaga"),
                              Lista("Usuwanie zadań"), true, true);
                m.UstawIkone(52);
                m.show();
                (void)QTest::qWaitForWindowExposed(&m);
                Zapisz(&m, seria + "/komunikat-tak-nie.png");
            }
            {
                TfHaslo h(&okno);
                h.show();
                (void)QTest::qWaitForWindowExposed(&h);
                Zapisz(&h, seria + "/haslo.png");
            }
            {
                TfAbout o(QStringLiteral("https://www.tormelin.example/"), &okno);
                o.show();
                (void)QTest::qWaitForWindowExposed(&o);
                Zapisz(&o, seria + "/o-programie.png");
            }
            {
                TfUstawienia u(app, &okno);
                u.show();
                (void)QTest::qWaitForWindowExposed(&u);
                Zapisz(&u, seria + "/ustawienia.png");
            }
            {
                TfRekord r(app, &okno);
                // Found by type number rather than by position, so the order of the combo box does
                // not matter.
                r.ETyp->setCurrentIndex(r.ETyp->findData(12));
                r.ETypChange(true);
                // The script is only put in the editor to be pictured. Nothing here saves or runs
                // it, so its find with -delete touches no files.
                r.EEdytor->setText(
                    "#!/bin/sh\r\n# Czyszczenie starych plików\r\nfind /tmp/stare -type f -mtime +7 "
                    "-delete\r\nif [ -d \"$HOME/kopie\" ]; then\r\n    echo 'gotowe' > /tmp/wynik.txt\r\n"
                    "fi\r\nexit 0\r\n");
                r.Strony->setCurrentIndex(1);
                r.show();
                (void)QTest::qWaitForWindowExposed(&r);
                Zapisz(&r, seria + "/edytor-kod.png");
            }
            {
                TfPomoc p(&okno);
                p.show();
                (void)QTest::qWaitForWindowExposed(&p);
                Zapisz(&p, seria + "/pomoc.png");
            }
            {
                // The question after a crash, on the whole screen: the tasks named, the box centred.
                app.BinDB->ExecSQL(QStringLiteral("UPDATE dkt_backups SET status=1 WHERE id IN (1, 2, 12)"));
                // The hook is off only while the box has to appear on the screen, and on again
                // straight after the question.
                TMessageBoxHook::Wlacz(false);
                // Has to be set before the question is asked, because PytajONiezakonczonych
                // returns only when the box is answered. The timer fires inside the box's own
                // event loop, takes the picture and then clicks BtnNie, which lets the call below
                // return.
                QTimer::singleShot(800, [&] {
                    const QString plik = seria + "/pytanie-o-przerwane.png";
                    // Copies the real screen, unlike grab(), to show where the box stands. Where
                    // the platform gives no screen picture, nothing is saved and no name is
                    // printed.
                    if (QGuiApplication::primaryScreen()->grabWindow(0).save(plik))
                        std::printf("%s\n", qPrintable(plik));
                    if (auto *m = qobject_cast<TfMessageBox *>(QApplication::activeModalWidget()))
                        m->BtnNie->click();
                });
                okno.PytajONiezakonczonych();
                TMessageBoxHook::Wlacz(true);
                // Puts back the status 0 these three rows were inserted with, whatever the answer
                // did to them, so the next palette starts from the same list.
                app.BinDB->ExecSQL(QStringLiteral("UPDATE dkt_backups SET status=0 WHERE id IN (1, 2, 12)"));
                lista->Odswiez();
            }
        }
    }
    // The loop ends on the dark palette; the single pictures below are all in the light one.
    QApplication::setPalette(jasna);
    okno.resize(1280, 720);

    {
        TfRekord r(app, &okno);
        // Loads the task in the list's second row, so the editor shows a stored task and not a
        // blank one. The same editor is used for the pictures that follow, and each changes what
        // the one before left in it.
        r.Wprowadz(lista->Model->Id(1));
        r.show();
        (void)QTest::qWaitForWindowExposed(&r);
        Zapisz(&r, wyniki + "/edytor-kompresja.png");
        // "Kopia poza komputerem" after "Sprawdź połączenie": a working rclone remote, then an
        // SFTP server that is not there.
        QTemporaryDir zdalny;
        QFile konfig(zdalny.filePath("rclone.conf"));
        // An alias remote only points to another path, here a folder inside the temporary one, so
        // the check goes through rclone without any network.
        if (konfig.open(QIODevice::WriteOnly))
            konfig.write("[biuro]\ntype = alias\nremote = " + zdalny.filePath("serwer").toUtf8() + "\n");
        // Closing writes out the buffered text; rclone must find the whole file when the check
        // starts.
        konfig.close();
        // rclone takes its configuration from this variable, which its process inherits, so the
        // remotes of the user running the pictures are not involved.
        qputenv("RCLONE_CONFIG", konfig.fileName().toUtf8());
        r.GbKopia->setChecked(true);
        for (const QString &adres :
             {QStringLiteral("rclone:biuro:archiwa"), QStringLiteral("sftp://kopie@127.0.0.1:1/srv/kopie")}) {
            r.GbKopia->EAdres->setText(adres);
            // Created before the click, so that a signal sent soon after it is not missed. After
            // 60 seconds without one the picture is taken as things stand.
            QSignalSpy sprawdzono(r.GbKopia, &TKopiaPozaKomputerem::Sprawdzono);
            r.GbKopia->BtnSprawdz->click();
            sprawdzono.wait(60000);
            // Lets the new result text be laid out first; scrolling to it earlier would use its
            // old place and size.
            QCoreApplication::processEvents();
            if (auto *przewijanie = qobject_cast<QScrollArea *>(r.StronaPodstawowe))
                przewijanie->ensureWidgetVisible(r.GbKopia->LWynik);
            Zapisz(&r, wyniki
                           + (adres.startsWith("rclone") ? "/edytor-kopia-zdalna.png"
                                                         : "/edytor-kopia-zdalna-blad.png"));
        }
        // An SSH server nobody has confirmed yet: the question with its key, then the check again.
        TSshd ssh;
        // An empty text means the server started. Otherwise this part and its picture are left out
        // and the rest of the run continues.
        if (ssh.Uruchom(false).isEmpty()) {
            // Kept so that it can be put back after the check: for its length HOME points to the
            // test server's own folder, so the user's home plays no part in whether the key is
            // known.
            const QByteArray dom = qgetenv("HOME");
            qputenv("HOME", ssh.Domowy.toUtf8());
            // Dane follows the port with nothing in between, so it has to begin with a slash: port
            // 2222 and "/tmp/x" give an address ending in ":2222/tmp/x/kopie".
            r.GbKopia->EAdres->setText(QStringLiteral("sftp://%1@127.0.0.1:%2%3/kopie")
                                           .arg(ssh.Uzytkownik)
                                           .arg(ssh.Port)
                                           .arg(ssh.Dane));
            TMessageBoxHook::Wlacz(false);
            QTimer pytanie;
            // The moment of the question depends on the server's answer, so the timer looks for it
            // every 100 ms instead of firing once after a fixed time.
            pytanie.setInterval(100);
            QObject::connect(&pytanie, &QTimer::timeout, [&] {
                if (auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    // Stopped before the picture is taken: Zapisz runs the event loop for 300 ms,
                    // in which the timer would fire again and handle the same box a second time.
                    pytanie.stop();
                    Zapisz(m, wyniki + "/klucz-serwera.png");
                    if (QAbstractButton *tak = m->button(QMessageBox::Yes))
                        tak->click();
                }
            });
            pytanie.start();
            QSignalSpy sprawdzono(r.GbKopia, &TKopiaPozaKomputerem::Sprawdzono);
            r.GbKopia->BtnSprawdz->click();
            sprawdzono.wait(60000);
            // Needed when no question came up: the timer would still be running and could answer a
            // later box.
            pytanie.stop();
            TMessageBoxHook::Wlacz(true);
            qputenv("HOME", dom);
            QCoreApplication::processEvents();
            if (auto *przewijanie = qobject_cast<QScrollArea *>(r.StronaPodstawowe))
                przewijanie->ensureWidgetVisible(r.GbKopia->LWynik);
            Zapisz(&r, wyniki + "/edytor-kopia-zdalna-klucz.png");
        }
        // Switched off so that the copy settings do not appear in the remaining pictures of this
        // editor.
        r.GbKopia->setChecked(false);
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
    {
        TfMessageBox m(&okno);
        m.UstawTeksty(Lista("Czy na pewno chcesz usunąć wybrane zadania?"), Lista("Uwaga"),
                      Lista("Usuwanie zadań"), true, true);
        m.UstawIkone(52);
        m.show();
        (void)QTest::qWaitForWindowExposed(&m);
        Zapisz(&m, wyniki + "/komunikat-tak-nie.png");
        // The same box, still on screen, gets new texts: a line break, markup and a line too long
        // for one row, to show how the message window treats each of them.
        m.UstawTeksty(TJezyk::AngielskiWczytany()
                          ? QStringLiteral("First line\r\n<b>bold</b> second line and a longer text, which "
                                           "must wrap in the message window without cutting words.")
                          : QStringLiteral("Pierwsza linia\r\n<b>pogrubiona</b> druga linia i dłuższy tekst, "
                                           "który musi się zawinąć w oknie komunikatu bez ucinania słów."),
                      QStringLiteral("Tormelin Backup"), QStringLiteral("Tormelin Backup"), true, false);
        m.UstawIkone(3);
        Zapisz(&m, wyniki + "/komunikat-tak-nie-anuluj.png");
    }
    {
        TMessageBoxHook::Wlacz(false);
        // Set before AMessageBox, which blocks until its window closes. The timer takes the
        // picture and closes the window; the answer is of no interest and is dropped.
        QTimer::singleShot(500, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                Zapisz(w, wyniki + "/komunikat-standardowy.png");
                w->close();
            }
        });
        AMessageBox(Lista("To zadanie jest w trakcie realizacji. Nie można go edytować!"),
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
        // One settings window serves several pictures; only its current page is changed between
        // them.
        u.PC->setCurrentWidget(u.TsBezpieczenstwo);
        Zapisz(&u, wyniki + "/ustawienia-bezpieczenstwo.png");
        u.PC->setCurrentWidget(u.TsSprawdzanie);
        Zapisz(&u, wyniki + "/ustawienia-sprawdzanie.png");
        // With a test SMTP server's port in TORMELIN_ZRZUT_SMTP the test message is sent too.
        u.PC->setCurrentWidget(u.TsPowiadomienia);
        u.ESerwerSmtp->setText(QStringLiteral("127.0.0.1"));
        u.EUzytkownikSmtp->setText(QStringLiteral("kopie"));
        u.ENadawca->setText(QStringLiteral("Kopie Zapasowe <kopie@example.com>"));
        u.EOdbiorcy->setText(QStringLiteral("admin@example.com; szef@example.com"));
        u.EDniCiszy->setValue(3);
        u.EFolderMetryk->setText(QStringLiteral("/var/lib/prometheus/node-exporter"));
        // Without this variable the fields are still filled and pictured, but nothing is sent.
        const QByteArray port = qgetenv("TORMELIN_ZRZUT_SMTP");
        if (!port.isEmpty()) {
            u.EPortSmtp->setValue(port.toInt());
            u.EHasloSmtp->setText(QStringLiteral("tajne hasło"));
            // setText does not emit textEdited, which Qt keeps for typing by the user. Sending it
            // by hand makes the window treat the password as typed.
            emit u.EHasloSmtp->textEdited(u.EHasloSmtp->text());
            u.BtnProbnaClick();
            (void)QTest::qWaitFor([&u] { return !u.ProbaTrwa(); }, 120000);
        }
        Zapisz(&u, wyniki + "/ustawienia-powiadomienia.png");
        // The message as the test server received and parsed it, shown as a mail reader would.
        const QString poczta = qEnvironmentVariable("TORMELIN_ZRZUT_POCZTA");
        if (!poczta.isEmpty()) {
            // The file appears only once the server has stored the first message, so it is awaited
            // for up to 30 seconds. If it never comes, the open below fails and no picture is
            // made.
            const QString plik = poczta + QStringLiteral("/001.json");
            (void)QTest::qWaitFor([&plik] { return QFile::exists(plik); }, 30000);
            QFile f(plik);
            if (f.open(QIODevice::ReadOnly)) {
                const QJsonObject m = QJsonDocument::fromJson(f.readAll()).object();
                QString html;
                QStringList czesci;
                for (const QJsonValue &v : m.value(QStringLiteral("parts")).toArray()) {
                    const QJsonObject c = v.toObject();
                    // Every part's type goes into the heading, while only a text/html part
                    // supplies the body; with several of them the last one is shown.
                    czesci << c.value(QStringLiteral("type")).toString();
                    if (c.value(QStringLiteral("type")) == QLatin1String("text/html"))
                        html = c.value(QStringLiteral("body")).toString();
                }
                QTextBrowser b;
                // The header values are escaped because an address in angle brackets would be
                // taken for a tag and vanish. The message's own HTML goes in as it is and is added
                // after arg, so a percent sign in it is not read as a marker.
                b.setHtml(QStringLiteral(
                              "<p><b>Od:</b> %1<br><b>Do:</b> %2<br><b>Temat:</b> %3<br><b>Data:</b> %4<br>"
                              "<b>Części:</b> %5</p><hr>")
                              .arg(m.value("from").toString().toHtmlEscaped(),
                                   m.value("to").toString().toHtmlEscaped(),
                                   m.value("subject").toString().toHtmlEscaped(),
                                   m.value("date").toString().toHtmlEscaped(),
                                   czesci.join(QStringLiteral(", ")))
                          + html);
                b.resize(760, 360);
                b.show();
                (void)QTest::qWaitForWindowExposed(&b);
                Zapisz(&b, wyniki + "/wiadomosc-probna.png");
            }
        }
        u.EBezpieczenstwo->setCurrentIndex(u.EBezpieczenstwo->findData(0));
        Zapisz(&u, wyniki + "/ustawienia-powiadomienia-bez-szyfrowania.png");
    }
    {
        // A pass in which two copies fail: the notice (shown by the desktop's notification
        // daemon, when one runs) and the tray icon's warning, on the whole screen.
        const QString dt = teraz.addSecs(-60).toString("yyyy-MM-dd HH:mm:ss");
        // The source folder "brak" is not created anywhere in this run, which is what makes both
        // copies fail.
        for (const char *n : {"Kopia poczty", "Kopia zdjęć z aparatu"})
            app.BinDB->ExecSQL(
                QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status,zrodlo,cel) "
                               "VALUES ('%1','%2','%3',0,0,0,'%4/brak','%4/cel')")
                    .arg(app.IDSYSTEMU, QString::fromUtf8(n), dt, dir.path()));
        // Counted before the timer starts, to tell new rows from the sample history: with 40 rows
        // now, the loop below waits for 42.
        const qint64 przed = app.BinDB->CountSQL("SELECT COUNT(*) FROM dkt_backups_history");
        okno.Timer->start();
        QElapsedTimer czas;
        czas.start();
        // Two new rows are not enough while a task is still running, so the loop also waits for
        // Zadanie to be empty. After 20 seconds it gives up and the screen is pictured as it is.
        while ((app.BinDB->CountSQL("SELECT COUNT(*) FROM dkt_backups_history") < przed + 2 || okno.Zadanie)
               && czas.elapsed() < 20000)
            QTest::qWait(100);
        okno.showMaximized();
        // The notice is drawn by another program, so it is given two seconds to appear before the
        // screen is copied.
        QTest::qWait(2000);
        const QString plik = wyniki + "/powiadomienie-bledu.png";
        if (QGuiApplication::primaryScreen()->grabWindow(0).save(plik))
            std::printf("%s\n", qPrintable(plik));
    }
    return 0;
}
