/*
 * Drives the restore window from its widgets down to the files and the history it leaves behind.
 * Before each test init() packs a source folder twice, with raport.txt changed in between, and
 * adds the task row that points at both folders. The tests then open the window on that task's id,
 * search, pick and restore. The window works in the background, so each step waits until Pracuje()
 * is false before results are read. Questions are answered through the message box hook, whose
 * answers must be queued before the click that asks.
 */
#include "Srodowisko.h"

#include "tasks/archive/Kompresja.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/Kody.h"
#include "tasks/record/SprawdzeniaArchiwow.h"
#include "tasks/restore/KopieZadania.h"
#include "ui/common/MessageBox.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/restore/ModelDrzewaKopii.h"
#include "ui/restore/fPrzywracanie.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Creates missing parent folders and replaces earlier content, which is how raport.txt gets its
// second version. A failed QVERIFY marks the test as failed but returns only from this helper.
void Zapisz(const QString &Sciezka, const QByteArray &Dane)
{
    QDir().mkpath(QFileInfo(Sciezka).path());
    QFile F(Sciezka);
    QVERIFY(F.open(QIODevice::WriteOnly));
    F.write(Dane);
}

// An unreadable or missing file gives empty bytes, so a comparison with real content fails by
// itself.
QByteArray Czytaj(const QString &Sciezka)
{
    QFile F(Sciezka);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

} // namespace

// The restore window over a real task with two archives made by the compression work.
class TOknoTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TSrodowisko> fSrodowisko;
    QString fZrodlo, fCel;
    qint64 fId = 0;

    // Packs the source as it is at the moment of the call. The stamp ends up in the archive's name
    // with dashes for colons: "22:00:00" becomes "22-00-00".
    void Spakuj(const QString &Stempel)
    {
        TKompresja::TDane D;
        D.Typ = 1;
        D.Zrodlo = fZrodlo + "/";
        D.Cel = fCel + "/";
        D.NazwaBezpieczna = TRekordZadania::NazwaBezpieczna("Dokumenty");
        D.Stempel = Stempel;
        const TKompresja::TWynik W = TKompresja::Wykonaj(D);
        QVERIFY2(W.Ok(), qPrintable(W.Blad));
    }

private slots:
    void init()
    {
        // The hook's state is static and outlives a test, so old answers and questions are cleared
        // here; the tests count the questions.
        TMessageBoxHook::Wlacz(true);
        TMessageBoxHook::Wyczysc();
        fSrodowisko = std::make_unique<TSrodowisko>();
        QCOMPARE(fSrodowisko->Blad, QString());
        fZrodlo = fSrodowisko->Dir.filePath("Dokumenty");
        fCel = fSrodowisko->Dir.filePath("Archiwa");
        QDir().mkpath(fCel);
        Zapisz(fZrodlo + "/raport.txt", "wersja 1");
        Zapisz(fZrodlo + "/lata/2026/notatki.txt", "notatki");
        Spakuj("2026-12-30 22:00:00");
        // Changed only after the first packing: the older archive holds "wersja 1", while the
        // newer one and the source folder hold the second version.
        Zapisz(fZrodlo + "/raport.txt", "wersja 2, dłuższa");
        Spakuj("2026-12-31 22:00:00");
        // Spakuj() is given no database, so this row, with the same name and folders, is what ties
        // the archives to a task.
        fSrodowisko->App->BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status,zrodlo,cel) VALUES "
                           "('%1','Dokumenty','2030-01-01 10:00:00',0,1,0,'%2','%3')")
                .arg(fSrodowisko->App->IDSYSTEMU, fZrodlo, fCel));
        // Must follow the insert directly, as another insert would change the last row id.
        fId = fSrodowisko->App->BinDB->GetLastInsertRowID();
    }

    // The fixture declares its application after the temporary folder, so the application goes
    // first and the folder is removed last.
    void cleanup() { fSrodowisko.reset(); }

    void kopieDrzewoISzukanie()
    {
        // The newest archive was found sound by a check.
        const QFileInfo najnowsze(fCel + "/Dokumenty-2026-12-31 22-00-00.zip");
        TSprawdzeniaArchiwow::TSprawdzenie s;
        s.Archiwum = najnowsze.absoluteFilePath();
        s.Kiedy = "2027-01-01 08:00:00";
        // Size and time come from the archive on disk, so the saved check describes this very
        // file.
        s.Rozmiar = najnowsze.size();
        s.Czas = najnowsze.lastModified().toSecsSinceEpoch();
        s.Dobre = true;
        TSprawdzeniaArchiwow(*fSrodowisko->App->BinDB, fSrodowisko->App->IDSYSTEMU).Zapisz(fId, s);

        // The stamp asks for the older backup, which is row 1 of the newest-first list.
        TfPrzywracanie okno(*fSrodowisko->App, fId, "2026-12-30 22:00:00");
        okno.show();
        QTRY_VERIFY(!okno.Pracuje());
        QCOMPARE(okno.ListaKopii->topLevelItemCount(), 2);
        // Newest first; the one asked for is open.
        QCOMPARE(okno.ListaKopii->topLevelItem(0)->text(0), QString("2026-12-31 22:00:00"));
        QCOMPARE(okno.ListaKopii->topLevelItem(0)->text(3), QString("2"));
        QCOMPARE(okno.ListaKopii->topLevelItem(0)->text(4), QString("sprawne (2027-01-01 08:00:00)"));
        QCOMPARE(okno.ListaKopii->topLevelItem(1)->text(4), QString("nie sprawdzono"));
        QCOMPARE(okno.Otwarta(), 1);
        QCOMPARE(okno.Model->rowCount(), 2);
        // The top level holds "lata" and raport.txt, the folder first; below it "2026" has one
        // child, notatki.txt.
        const QModelIndex lata = okno.Model->index(0, 0);
        QCOMPARE(lata.data().toString(), QString("lata"));
        QCOMPARE(okno.Model->rowCount(okno.Model->index(0, 0, lata)), 1);

        // Capitals still find raport.txt, once in each of the two backups.
        okno.ESzukaj->setText("RAPORT");
        okno.Szukaj();
        QTRY_VERIFY(!okno.Pracuje());
        QCOMPARE(okno.Wyniki->topLevelItemCount(), 2);
        QCOMPARE(okno.Wyniki->topLevelItem(0)->text(0), QString("raport.txt"));
        // A set, so the order of the hits does not matter but both dates must be there.
        QSet<QString> daty{okno.Wyniki->topLevelItem(0)->text(1), okno.Wyniki->topLevelItem(1)->text(1)};
        QCOMPARE(daty, (QSet<QString>{"2026-12-30 22:00:00", "2026-12-31 22:00:00"}));

        // A double click on a hit opens its backup and shows the entry in the tree.
        okno.ESzukaj->setText("notatki");
        okno.Szukaj();
        QTRY_VERIFY(!okno.Pracuje());
        QCOMPARE(okno.Wyniki->topLevelItemCount(), 2);
        QTreeWidgetItem *hit = okno.Wyniki->topLevelItem(0);
        // Either backup may supply the first hit; its date tells which list row should open.
        const int kopia = hit->text(1) == "2026-12-31 22:00:00" ? 0 : 1;
        emit okno.Wyniki->itemDoubleClicked(hit, 0);
        QTRY_VERIFY(!okno.Pracuje());
        QCOMPARE(okno.Otwarta(), kopia);
        const QModelIndex biezacy = okno.Drzewo->currentIndex();
        QCOMPARE(biezacy.data().toString(), QString("notatki.txt"));
        QVERIFY(okno.Drzewo->isExpanded(biezacy.parent()));
    }

    void przywracaWybranaWersjeIZapisujeHistorie()
    {
        TfPrzywracanie okno(*fSrodowisko->App, fId);
        okno.show();
        QTRY_VERIFY(!okno.Pracuje());
        okno.ESzukaj->setText("raport.txt");
        okno.Szukaj();
        QTRY_VERIFY(!okno.Pracuje());
        // The hit is chosen by its date, since the order of hits is not relied on.
        for (int i = 0; i < okno.Wyniki->topLevelItemCount(); ++i)
            if (okno.Wyniki->topLevelItem(i)->text(1) == "2026-12-30 22:00:00")
                okno.Wyniki->topLevelItem(i)->setSelected(true);
        // To the original place: the newer file there is kept, the old version goes beside it.
        QVERIFY(okno.RMiejsce->isChecked());
        TMessageBoxHook::DodajOdpowiedz(OdpOK);
        QVERIFY(okno.BPrzywroc->isEnabled());
        okno.BPrzywroc->click();
        // Checked before the event loop runs again, while the restore is still going on.
        QVERIFY(okno.BPrzerwij->isEnabled());
        QTRY_VERIFY(!okno.Pracuje());
        QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
        QCOMPARE(Czytaj(fZrodlo + "/raport.txt"), QByteArray("wersja 2, dłuższa"));
        // The copy put beside the original carries the backup's stamp before the extension.
        QCOMPARE(Czytaj(fZrodlo + "/raport (przywrócone 2026-12-30 22-00-00).txt"), QByteArray("wersja 1"));
        QVERIFY2(okno.LStan->text().startsWith("Przywrócono 1 plik (8 B)"), qPrintable(okno.LStan->text()));

        // The history is read back from the database, not from the window. The size is checked
        // first, so h[0] is reached only if there is an entry; 8 B is the length of "wersja 1".
        const std::vector<TRekordHistorii> h =
            TBazaZadan(*fSrodowisko->App->BinDB, fSrodowisko->App->IDSYSTEMU).Historia();
        QCOMPARE(h.size(), std::size_t(1));
        QCOMPARE(h[0].idb, fId);
        QVERIFY(h[0].Sukces());
        QCOMPARE(h[0].serror,
                 QString("Przywrócono 1 plik (8 B) z kopii 2026-12-30 22:00:00 do %1; zapisane obok "
                         "istniejących: 1")
                     .arg(fZrodlo));
    }

    void doWybranegoFolderuCalaKopia()
    {
        TfPrzywracanie okno(*fSrodowisko->App, fId);
        okno.show();
        QTRY_VERIFY(!okno.Pracuje());
        const QString cel = fSrodowisko->Dir.filePath("odzysk");
        // Typing a folder is enough to switch the choice from the original place to this one.
        okno.EFolder->setText(cel);
        QVERIFY(okno.RFolder->isChecked());
        // With nothing searched or selected the whole open backup is restored. No stamp was given,
        // and the content shows that the newest one was open.
        okno.BPrzywroc->click();
        QTRY_VERIFY(!okno.Pracuje());
        QCOMPARE(Czytaj(cel + "/raport.txt"), QByteArray("wersja 2, dłuższa"));
        QCOMPARE(Czytaj(cel + "/lata/2026/notatki.txt"), QByteArray("notatki"));
        // Again, replacing: one answer for all conflicts.
        TMessageBoxHook::DodajOdpowiedz(OdpTak, true);
        okno.BPrzywroc->click();
        QTRY_VERIFY(!okno.Pracuje());
        // One question in total: the first restore met no files and asked nothing, the second met
        // two and asked once.
        QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
        // Both versions have equal content, so only the absence of a side copy shows that the file
        // was replaced in place.
        QVERIFY(!QFileInfo::exists(cel + "/raport (przywrócone 2026-12-31 22-00-00).txt"));
    }
};

// The window needs a full QApplication, unlike the tests of plain rules.
QTEST_MAIN(TOknoTest)
#include "OknoTest.moc"
