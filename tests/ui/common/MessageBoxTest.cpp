/*
 * Checks message boxes along three paths: a box object built and shown directly, a blocking call
 * answered by a zero timer queued just before it, and a hook that answers from a queue with no
 * window on screen. The hook switch is static, so the tests that need real windows turn it off
 * first, and the one that turns it on turns it off again at its end. The last tests cover code
 * with shared state of its own: the loaded translation, the registered main window and the current
 * wait window.
 */
#include "ui/common/MessageBox.h"
#include "ui/common/Czekac.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/common/PasekCzekaj.h"
#include "ui/common/Wyglad.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <memory>

class MessageBoxTest : public QObject
{
    Q_OBJECT

private:
    // Sets the texts, then the flags, then shows the box with show(), which returns at once, so
    // the test can read and click the box while it is open. The caller owns the result, and the
    // box goes away with the pointer.
    std::unique_ptr<TfMessageBox> Pokaz(int flags, const QString &tekst = QStringLiteral("Tekst"),
                                        bool html = true, bool showKom = false)
    {
        auto box = std::make_unique<TfMessageBox>();
        box->UstawTeksty(tekst, QStringLiteral("Uwaga"), QStringLiteral("Tytuł"), html, showKom);
        box->UstawIkone(flags);
        box->show();
        // Geometry and focus can be read only once the window is really up. A timeout is not
        // treated as a failure here; the checks in the calling test decide.
        [[maybe_unused]] bool shown = QTest::qWaitForWindowExposed(box.get());
        return box;
    }

    // Gives the shown buttons as text, with the first three characters of each object name cut
    // off, so flags 3 give "Tak,Nie,Anuluj". The order is that of the list in the loop, not of the
    // screen. isHidden() looks at the button's own state, so it does not depend on the window
    // being visible.
    static QString Przyciski(TfMessageBox &b)
    {
        QStringList l;
        for (QPushButton *p : {b.BtnOK, b.BtnTak, b.BtnNie, b.BtnAnuluj})
            if (!p->isHidden())
                l << p->objectName().mid(3);
        return l.join(QLatin1Char(','));
    }

private slots:
    // With the hook on, the blocking calls would answer from its queue and no window would open,
    // leaving the timers below with no modal widget to act on.
    void initTestCase() { TMessageBoxHook::Wlacz(false); }

    // Each row gives the flags, the buttons expected to show, and the answers expected from Enter
    // and from Esc. Rows 4 and 52, like 3 and 35, expect the same buttons and answers: the low
    // bits pick the set, and the added higher bits leave it alone.
    void ButtonSetsAndKeys_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<int>("enter");
        QTest::addColumn<int>("esc");
        QTest::newRow("52 question yes/no") << 52 << "Tak,Nie" << OdpTak << OdpNie;
        QTest::newRow("4 yes/no") << 4 << "Tak,Nie" << OdpTak << OdpNie;
        // MB_DEFBUTTON2 keeps the same two buttons but moves Enter from Tak to Nie, so a hasty
        // Enter does not confirm a destructive action.
        QTest::newRow("52 destructive: Nie by default")
            << (52 | MB_DEFBUTTON2) << "Tak,Nie" << OdpNie << OdpNie;
        QTest::newRow("64 notice") << 64 << "OK" << OdpOK << OdpOK;
        QTest::newRow("0 ok") << 0 << "OK" << OdpOK << OdpOK;
        QTest::newRow("1 ok/cancel") << 1 << "OK,Anuluj" << OdpOK << OdpAnuluj;
        QTest::newRow("3 yes/no/cancel") << 3 << "Tak,Nie,Anuluj" << OdpTak << OdpNie;
        QTest::newRow("35 yes/no/cancel + icon") << 35 << "Tak,Nie,Anuluj" << OdpTak << OdpNie;
        // 5 is 4 + 1, so it carries the bits of both the Tak/Nie set and the OK/Anuluj set; the
        // result has to match row 1, not row 4.
        QTest::newRow("5 bit 0 wins over bit 2") << 5 << "OK,Anuluj" << OdpOK << OdpAnuluj;
    }

    void ButtonSetsAndKeys()
    {
        QFETCH(int, flags);
        QFETCH(QString, buttons);
        QFETCH(int, enter);
        QFETCH(int, esc);
        // Each key gets a box of its own, because the first answer closes the box and sets its
        // Tag.
        for (auto [klawisz, oczekiwana] :
             {std::pair{Qt::Key_Return, enter}, std::pair{Qt::Key_Escape, esc}}) {
            auto box = Pokaz(flags);
            QCOMPARE(Przyciski(*box), buttons);
            // Keys reach the window first, whatever control has the focus.
            box->BtnOK->isHidden() ? box->BtnNie->setFocus() : box->BtnOK->setFocus();
            // focusWidget() is null when the application has no active window; the key then goes
            // straight to the box.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box.get(), klawisz);
            // The answer has to agree in Tag() and result(), with ButtonClicked set and the box
            // closed, since callers may read any of them.
            QCOMPARE(box->Tag(), oczekiwana);
            QVERIFY(box->ButtonClicked);
            QCOMPARE(box->result(), oczekiwana);
            QVERIFY(!box->isVisible());
        }
    }

    void ButtonsAreLaidOutFromTheRight()
    {
        auto box = Pokaz(3);
        // QRect::right() is the last pixel inside the rectangle, so + 1 gives the real edge. In a
        // box 400 wide BtnAnuluj ends at 390, and each further button ends 10 pixels before the
        // one on its right.
        QCOMPARE(box->BtnAnuluj->geometry().right() + 1, box->width() - 10);
        QCOMPARE(box->BtnNie->geometry().right() + 1, box->BtnAnuluj->x() - 10);
        QCOMPARE(box->BtnTak->geometry().right() + 1, box->BtnNie->x() - 10);
        box->BtnTak->click();
        QCOMPARE(box->Tag(), OdpTak);
    }

    void TitleBarCloseIsRefusedUntilAnswered()
    {
        auto box = Pokaz(52);
        // close() returns false when the close event is refused, and reject() would hide an
        // ordinary QDialog. Here both must leave the box open with Tag 0, so that a caller never
        // gets a result without a button having been chosen.
        QVERIFY(!box->close());
        QVERIFY(box->isVisible());
        box->reject();
        QVERIFY(box->isVisible());
        QCOMPARE(box->Tag(), 0);
        box->BtnNie->click();
        QCOMPARE(box->Tag(), OdpNie);
        QVERIFY(!box->isVisible());
    }

    void CaptionAndTitle()
    {
        TMessageBoxHook::Wlacz(false);
        // BinInfoBox blocks in its own event loop, so the timer has to be queued before the call;
        // it fires inside that loop, when the box is already the active modal widget.
        QTimer::singleShot(0, this, [] {
            auto *box = qobject_cast<TfMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Uwaga!"));
            QCOMPARE(box->LTytul->text(), QStringLiteral("Uwaga"));
            box->BtnOK->click();
        });
        // The title "Uwaga" shows as "Uwaga!" in the window caption and unchanged in LTytul. The
        // second box shows that another caption, "Inny", gets no exclamation mark.
        QCOMPARE(BinInfoBox(QStringLiteral("x"), QStringLiteral("Uwaga")), OdpOK);

        TfMessageBox b;
        b.UstawTeksty(QStringLiteral("x"), QStringLiteral("Inny"), QStringLiteral("T"), true, false);
        QCOMPARE(b.windowTitle(), QStringLiteral("Inny"));
    }

    void HtmlOrLiteralText()
    {
        TfMessageBox literal;
        // With html false the label gets escaped text, so the tags are seen as typed, while the
        // copy for the clipboard keeps the original characters. The closing <BR><BR> is added
        // after the escaping, so it still works as markup in the label.
        literal.UstawTeksty(QStringLiteral("<b>a</b>"), QStringLiteral("c"), QStringLiteral("t"), false,
                            false);
        QCOMPARE(literal.LOpis->text(), QStringLiteral("&lt;b&gt;a&lt;/b&gt;<BR><BR>"));
        QCOMPARE(literal.TekstDoSchowka(), QStringLiteral("<b>a</b><BR><BR>"));

        TfMessageBox html;
        html.UstawTeksty(QStringLiteral("<b>a</b>"), QStringLiteral("c"), QStringLiteral("t"), true, false);
        QCOMPARE(html.LOpis->text(), QStringLiteral("<b>a</b><BR><BR>"));
    }

    void LineBreaksAndCopy()
    {
        auto box = Pokaz(3, QStringLiteral("jeden\r\ndwa<br>trzy<br/>cztery\nlf"), true, true);
        // Only "\r\n" is turned into "<br />"; the breaks already written as tags and the lone
        // "\n" reach the label as they were.
        QCOMPARE(box->LOpis->text(), QStringLiteral("jeden<br />dwa<br>trzy<br/>cztery\nlf<BR><BR>"));
        // Measures a one-line label to compare with, because a fixed number of pixels would depend
        // on the font of the machine.
        const int jednaLinia = [] {
            TfMessageBox b;
            b.UstawTeksty(QStringLiteral("jeden"), QStringLiteral("c"), QStringLiteral("t"), true, false);
            return b.LOpis->height();
        }();
        QVERIFY(box->LOpis->height() > jednaLinia);

        // TORMELIN_ZRZUTY=<folder> keeps a picture of the box for looking at it by eye.
        if (const QString zrzuty = qEnvironmentVariable("TORMELIN_ZRZUTY"); !zrzuty.isEmpty())
            box->grab().save(zrzuty + QStringLiteral("/messagebox.png"));
        // An empty clipboard beforehand proves that the text found later came from this key press.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(box->isVisible());
        // Copying goes the other way: "\r\n", "<br>", "<br/>" and the lone "\n" all end up as
        // "\r\n", while the upper-case <BR><BR> at the end stays as text. The box stays open, as
        // copying is not an answer.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("jeden\r\ndwa\r\ntrzy\r\ncztery\r\nlf<BR><BR>"));
        // Another modifier beside Ctrl: no copy.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        box->BtnTak->click();
    }

    void HeightRule()
    {
        TfMessageBox krotki;
        krotki.UstawTeksty(QStringLiteral("x"), QStringLiteral("c"), QStringLiteral("t"), true, false);
        // A short text sets the height of the box: the label plus 130 pixels, with BB starting
        // right where the label ends.
        QCOMPARE(krotki.height(), krotki.LOpis->height() + 130);
        QCOMPARE(krotki.BB->y(), krotki.LOpis->height());

        // 300 lines are meant to be taller than any usual screen, so the height stops following
        // the label and is capped at the screen height less 100, for example 980 on a screen of
        // 1080.
        QString dlugi;
        for (int i = 0; i < 300; ++i)
            dlugi += QStringLiteral("Linia %1\r\n").arg(i);
        auto box = Pokaz(64, dlugi);
        const int ekran = box->screen()->geometry().height();
        QCOMPARE(box->height(), ekran - 100);
        QVERIFY(box->SC->verticalScrollBar()->maximum() > 0);
        // The text must start at its first line, not scrolled down; the check polls, as the
        // position may settle only after some events have run.
        QTRY_COMPARE(box->SC->verticalScrollBar()->value(), 0);
        box->BtnOK->click();
    }

    // BinLastNoShowKom() tells the state of the box answered last, so it is read right after each
    // click. The second box has no check box and must give false, or the true from the first one
    // would be taken for its answer.
    void NoShowCheckBox()
    {
        auto z = Pokaz(64, QStringLiteral("x"), true, true);
        QVERIFY(!z->CbNoShow->isHidden());
        z->CbNoShow->setChecked(true);
        z->BtnOK->click();
        QVERIFY(BinLastNoShowKom());

        auto bez = Pokaz(64);
        QVERIFY(bez->CbNoShow->isHidden());
        bez->BtnOK->click();
        QVERIFY(!BinLastNoShowKom());
    }

    void HookAnswersWithoutShowing()
    {
        TMessageBoxHook::Wlacz(true);
        TMessageBoxHook::Wyczysc();
        // The second argument stands for the ticked check box; BinLastNoShowKom() gives it back
        // just as after a real box. This is the only answer queued, so the calls after the first
        // one find the queue empty.
        TMessageBoxHook::DodajOdpowiedz(OdpTak, true);
        QCOMPARE(BinMessageBox(QStringLiteral("a"), QStringLiteral("b"), 52, QString(), true, true), OdpTak);
        QVERIFY(BinLastNoShowKom());
        // An empty queue gives the Esc answer of the button set.
        QCOMPARE(BinMessageBox(QStringLiteral("a"), QStringLiteral("b"), 3), OdpNie);
        QCOMPARE(BinMessageBox(QStringLiteral("a"), QStringLiteral("b"), 1), OdpAnuluj);
        QCOMPARE(BinInfoBox(QStringLiteral("a"), QStringLiteral("b")), OdpOK);
        // AMessageBox returns the Windows codes instead of the Odp values: 7 for No and 1 for OK,
        // again what Esc would give for these sets.
        QCOMPARE(AMessageBox(QStringLiteral("a"), QStringLiteral("b"), MB_YESNO), 7);
        QCOMPARE(AMessageBox(QStringLiteral("a"), QStringLiteral("b"), MB_OK), 1);
        // The log holds the six calls in order, with the one answered from the queue included:
        // index 3 is the BinInfoBox call with flags 64, index 4 the first AMessageBox, marked as
        // Standardowe.
        const auto p = TMessageBoxHook::Pytania();
        QCOMPARE(p.size(), 6);
        QCOMPARE(p[0].Title, QStringLiteral("b"));
        QCOMPARE(p[3].Flags, 64);
        QVERIFY(p[4].Standardowe);
        TMessageBoxHook::Wyczysc();
        TMessageBoxHook::Wlacz(false);
    }

    void RealModalBoxThroughBinMessageBox()
    {
        TMessageBoxHook::Wlacz(false);
        QTimer::singleShot(0, this, [] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // Flags 52 show no Anuluj button, so Esc has to come back as OdpNie.
        QCOMPARE(BinMessageBox(QStringLiteral("pytanie"), QStringLiteral("Uwaga"), 52), OdpNie);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A box asked from a dialog sits over that dialog; with no window shown, in the middle
    // of the screen (the question at start-up, before the main window shows).
    void CentredOnItsParent()
    {
        TMessageBoxHook::Wlacz(false);
        QWidget okno;
        okno.setGeometry(40, 60, 500, 400);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        // The call below names no parent, so the window is made active first, as it would be when
        // a user asks from it.
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        // Two rounds with the same window: first shown, then hidden. rodzic is not passed to the
        // box; it only selects the round and the expected centre.
        for (QWidget *rodzic : {static_cast<QWidget *>(&okno), static_cast<QWidget *>(nullptr)}) {
            if (!rodzic)
                okno.hide();
            const QPoint srodek = rodzic ? okno.frameGeometry().center()
                                         : QGuiApplication::primaryScreen()->availableGeometry().center();
            // Filled in by the timer while the box is open, because the box can no longer be asked
            // once the call has returned.
            QPoint srodekPudelka;
            QTimer::singleShot(0, this, [&srodekPudelka] {
                QWidget *w = QApplication::activeModalWidget();
                QVERIFY(w);
                srodekPudelka = w->frameGeometry().center();
                QTest::keyClick(w, Qt::Key_Escape);
            });
            BinMessageBox(QStringLiteral("pytanie"), QStringLiteral("Uwaga"), 52);
            // Allows 4 pixels in all for rounding and frames: off by 2 in x and 2 in y passes, off
            // by 3 and 2 does not.
            QVERIFY2((srodekPudelka - srodek).manhattanLength() <= 4,
                     qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                                    .arg(srodekPudelka.x())
                                    .arg(srodekPudelka.y())
                                    .arg(srodek.x())
                                    .arg(srodek.y())));
        }
    }

    // przycisk is the Qt button to click and kod the Windows code AMessageBox must return for it,
    // so QMessageBox::No maps to 7. The texts may be listed in any order, as both sides are sorted
    // before comparing.
    void StandardMessageBoxAnswers_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("przycisk");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QStringList>("teksty");
        QTest::newRow("yes/no: No") << (MB_YESNO | MB_ICONQUESTION) << int(QMessageBox::No) << 7
                                    << QStringList{"&Tak", "&Nie"};
        QTest::newRow("yes/no/cancel: Yes")
            << MB_YESNOCANCEL << int(QMessageBox::Yes) << 6 << QStringList{"&Tak", "&Nie", "Anuluj"};
        QTest::newRow("ok/cancel: Cancel")
            << (MB_OKCANCEL | MB_ICONWARNING) << int(QMessageBox::Cancel) << 2 << QStringList{"OK", "Anuluj"};
        QTest::newRow("retry/cancel: Retry")
            << MB_RETRYCANCEL << int(QMessageBox::Retry) << 4 << QStringList{"&Ponów", "Anuluj"};
        QTest::newRow("abort/retry/ignore: Ignore") << MB_ABORTRETRYIGNORE << int(QMessageBox::Ignore) << 5
                                                    << QStringList{"&Przerwij", "&Ponów", "&Ignoruj"};
        QTest::newRow("ok") << (MB_OK | MB_ICONINFORMATION) << int(QMessageBox::Ok) << 1 << QStringList{"OK"};
    }

    void StandardMessageBoxAnswers()
    {
        QFETCH(int, flags);
        QFETCH(int, przycisk);
        QFETCH(int, kod);
        QFETCH(QStringList, teksty);
        TMessageBoxHook::Wlacz(false);
        QTimer::singleShot(0, this, [przycisk, teksty] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Tytuł"));
            // Polish texts whatever translation Qt has loaded.
            QStringList pokazane;
            for (QAbstractButton *b : box->buttons())
                pokazane << b->text();
            // Qt orders the buttons by the rules of the platform style, so only the set of texts
            // is compared.
            pokazane.sort();
            QStringList oczekiwane = teksty;
            oczekiwane.sort();
            QCOMPARE(pokazane, oczekiwane);
            box->button(QMessageBox::StandardButton(przycisk))->click();
        });
        QCOMPARE(AMessageBox(QStringLiteral("Tekst"), QStringLiteral("Tytuł"), flags), kod);
    }

    void CodeEditorMenuInPolish()
    {
        // Loading twice must do no harm: the lookups below have to give the same texts as after
        // one load.
        WczytajTlumaczenieQt();
        WczytajTlumaczenieQt();
        QCOMPARE(QCoreApplication::translate("QsciScintilla", "Select All"),
                 QStringLiteral("Zaznacz wszystko"));
        QCOMPARE(QCoreApplication::translate("QsciScintilla", "Cu&t"), QStringLiteral("W&ytnij"));
        // translate() returns the source text when nothing matches. Both the context and the text
        // have to match: an unknown text of QsciScintilla and a text from another context come
        // back in English.
        QCOMPARE(QCoreApplication::translate("QsciScintilla", "Other"), QStringLiteral("Other"));
        QCOMPARE(QCoreApplication::translate("Inny", "Delete"), QStringLiteral("Delete"));
    }

    void DialogLookFromTheMainWindow()
    {
        QWidget glowne;
        QPalette pal = glowne.palette();
        // A colour no theme is likely to use, so finding it in the dialog proves that it came from
        // the registered main window.
        pal.setColor(QPalette::Window, QColor(12, 34, 56));
        glowne.setPalette(pal);
        UstawOknoGlowne(&glowne);
        QDialog dialog;
        auto *naglowek = new QWidget(&dialog);
        // The header is a plain child of the dialog, set apart here only by its object name; it
        // must receive the window colour in its "kolorStartowy" property.
        naglowek->setObjectName(QStringLiteral("jvNaglowek"));
        WczytajParametryOkna(&dialog);
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(12, 34, 56));
        QCOMPARE(naglowek->property("kolorStartowy").value<QColor>(), QColor(12, 34, 56));
        bool mozna = true;
        CanCloseGlobal(&dialog, mozna);
        QVERIFY(mozna);
        QCloseEvent zamkniecie;
        QVERIFY(ZamkniecieDozwolone(&dialog, &zamkniecie));
        QVERIFY(zamkniecie.isAccepted());
        // glowne is a local object, so it is unregistered before it is destroyed.
        UstawOknoGlowne(nullptr);
    }

    void WaitWindow()
    {
        // Closing with no wait window open has to be allowed.
        OknoCzekaj(false);
        QVERIFY(!AktualneOknoCzekaj());

        OknoCzekaj(true, QStringLiteral("Pierwszy"));
        // A QPointer turns null when its object is deleted, so the last check can tell a destroyed
        // window from a merely hidden one.
        QPointer<TfCzekac> okno = AktualneOknoCzekaj();
        QVERIFY(okno);
        QCOMPARE(okno->Label1->text(), QStringLiteral("Pierwszy"));
        // A second request reuses the open window and changes its text; one without a text keeps
        // the last text. There is never a second window, which the count among the top-level
        // widgets confirms.
        OknoCzekaj(true, QStringLiteral("Drugi"));
        QCOMPARE(AktualneOknoCzekaj(), okno.data());
        QCOMPARE(okno->Label1->text(), QStringLiteral("Drugi"));
        OknoCzekaj(true);
        QCOMPARE(okno->Label1->text(), QStringLiteral("Drugi"));
        QCOMPARE(QApplication::topLevelWidgets().count(qobject_cast<QWidget *>(okno.data())), 1);

        // The bar has to move by itself while events run; nothing in the test advances it.
        const int start = okno->Pasek->Pozycja();
        QTRY_VERIFY(okno->Pasek->Pozycja() != start);

        OknoCzekaj(false);
        QVERIFY(!AktualneOknoCzekaj());
        QVERIFY(okno.isNull());
        // Nothing fires on the destroyed window afterwards.
        QTest::qWait(250);
    }
};

// QTEST_MAIN makes the QApplication and runs the private slots in the order they are declared. The
// .moc file is included because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
