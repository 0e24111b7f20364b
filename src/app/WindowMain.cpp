#include "app/EntryPoints.h"

#include "WersjaProgramu.h"

#include "app/core/Aplikacja.h"
#include "app/fGlowny.h"
#include "platform/Ekran.h"
#include "platform/Foldery.h"
#include "platform/JednaInstancja.h"
#include "platform/Przywolanie.h"
#include "platform/StrefaCzasowa.h"
#include "platform/SygnalZakonczenia.h"
#include "ui/common/Jezyk.h"
#include "ui/common/Wyglad.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QSessionManager>
#include <QTranslator>

#include <clocale>
#include <cstdio>
#include <memory>

namespace Tormelin {

namespace {
// Numbers and dates read and written as text use "." and "yyyy-mm-dd hh:nn:ss" whatever the
// desktop's language.
void UstawFormaty()
{
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
    std::setlocale(LC_NUMERIC, "C");
}

QString SciezkaPliku(const char *argv0)
{
    return QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
}

// A start that ends without a word looks like a program that does nothing: the reason goes to
// standard error and into a box, which a stop signal closes as well.
int BladStartu(int argc, char **argv, const QString &powod)
{
    QApplication app(argc, argv);
    QTranslator tlumaczenie;
    if (TAplikacja(QString()).WczytajTlumaczenie(tlumaczenie))
        QCoreApplication::installTranslator(&tlumaczenie);
    const QString tekst =
        QCoreApplication::translate("RunWindow", "Nie można uruchomić programu. %1").arg(powod);
    std::fputs(qPrintable(tekst + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
    TSygnalZakonczenia sygnaly;
    QMessageBox okno(QMessageBox::Critical, QStringLiteral(TORMELIN_TYTUL), tekst, QMessageBox::Ok);
    QObject::connect(&sygnaly, &TSygnalZakonczenia::Zakonczenie, &okno, &QMessageBox::reject);
    okno.exec();
    return 1;
}
} // namespace

int RunWindow(int argc, char **argv)
{
    if (!TEkran::Dostepny()) {
        // Told in the user's language, like the headless mode it points to.
        QCoreApplication app(argc, argv);
        QTranslator tlumaczenie;
        if (TAplikacja(QString()).WczytajTlumaczenie(tlumaczenie))
            QCoreApplication::installTranslator(&tlumaczenie);
        std::fputs(qPrintable(QCoreApplication::translate("RunWindow",
                                                          "Brak ekranu: użyj trybu bez okien, np. --run-due")
                              + QLatin1Char('\n')),
                   stderr);
        return 1;
    }
    UstawFormaty();
    const QString exe = argc > 0 ? SciezkaPliku(argv[0]) : QString();
    // The running file's own folder, as the headless mode sees it (argv[0] may be a bare name).
    const QString nazwa = TJednaInstancja::NazwaOkna(TFoldery::FolderProgramu() + QFileInfo(exe).fileName());
    TJednaInstancja blokada(nazwa);
    if (!blokada.Zajmij()) {
        if (!blokada.BladOtwarcia().isEmpty())
            return BladStartu(argc, argv, blokada.BladOtwarcia());
        // The running instance shows its window; this start ends as before.
        TPrzywolanie::Wyslij(nazwa);
        return 0;
    }

    QApplication app(argc, argv);
    UstawFormaty();
    TStrefaCzasowa strefa;
    {
        // The language is chosen before any window exists: texts are taken at creation.
        TAplikacja ustawienia{QString()};
        if (ustawienia.UstalFoldery().isEmpty())
            ustawienia.WczytajUstawienia();
        if (!TJezyk::Wczytaj(ustawienia.OpcJezyk))
            qWarning("the English translation cannot be loaded");
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("RurozedeDudevo"));
    PilnujPodpowiedzi();
    QApplication::setQuitOnLastWindowClosed(false);

    // Caught from here on; delivered once events are processed, so always to a created window.
    TSygnalZakonczenia sygnaly;
    auto okno = std::make_unique<TfGlowny>(QString());
    if (!okno->FormCreate())
        return okno->KodWyjscia();
    bool zamkniete = false;
    QObject::connect(
        okno.get(), &TfGlowny::Zamknieto, &app,
        [&zamkniete] {
            zamkniete = true;
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);

    // The end of the desktop session, and SIGTERM / SIGHUP, close without questions.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, okno.get(),
                     [w = okno.get()](QSessionManager &) { w->WymusZamkniecie(); });
    QObject::connect(&sygnaly, &TSygnalZakonczenia::Zakonczenie, okno.get(), &TfGlowny::WymusZamkniecie);

    TPrzywolanie przywolanie(nazwa);
    QObject::connect(&przywolanie, &TPrzywolanie::Przywolaj, okno.get(), &TfGlowny::PokazZZasobnika);
    if (!przywolanie.Nasluchuj())
        qWarning("the window cannot be called back by a second start");

    okno->Pokaz();
    // A close during the first activation (its question runs an event loop) ends here.
    const int kod = zamkniete ? 0 : app.exec();
    okno.reset();
    return kod;
}

} // namespace Tormelin
