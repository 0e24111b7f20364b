/*
 * Shows the manual in a window of its own, from HTML pages in the program's resources. The
 * constructor loads the page for the current language and sends clicked links to one handler,
 * which scrolls, changes the page or hands the address to the desktop.
 */
#include "app/fPomoc.h"

#include "WersjaProgramu.h"
#include "ui/common/Jezyk.h"
#include "ui/common/MessageBox.h"

#include <QDesktopServices>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TfPomoc::TfPomoc(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fPomoc"));
    // Closing deletes the window, so its pointer must not be used afterwards and the next opening
    // needs a new object.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Pomoc") + QStringLiteral(" – ") + QStringLiteral(TORMELIN_TYTUL));
    auto *u = new QVBoxLayout(this);
    u->setContentsMargins(0, 0, 0, 0);
    Tekst = new QTextBrowser(this);
    Tekst->setObjectName(QStringLiteral("Tekst"));
    // Links inside the manual move within it; the others leave for the desktop.
    Tekst->setOpenLinks(false);
    connect(Tekst, &QTextBrowser::anchorClicked, this, &TfPomoc::OtworzLacze);
    Tekst->setSource(QUrl(Zasob()));
    u->addWidget(Tekst);
    auto *zamknij = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(zamknij, &QShortcut::activated, this, &QWidget::close);
    resize(760, 640);
}

QString TfPomoc::Zasob()
{
    return TJezyk::AngielskiWczytany() ? QStringLiteral("qrc:/pomoc/en.html")
                                       : QStringLiteral("qrc:/pomoc/pl.html");
}

void TfPomoc::OtworzLacze(const QUrl &adres)
{
    if (adres.isRelative() || adres.scheme() == QLatin1String("qrc")) {
        // A fragment alone, such as #a, or one on the page already shown only scrolls; en.html#a
        // clicked on another page loads that page.
        if (adres.hasFragment()
            && (adres.path().isEmpty() || adres.matches(Tekst->source(), QUrl::RemoveFragment)))
            Tekst->scrollToAnchor(adres.fragment());
        else
            Tekst->setSource(adres);
        return;
    }
    if (!QDesktopServices::openUrl(adres))
        AMessageBox(tr("Nie można otworzyć adresu %1").arg(adres.toString()), QStringLiteral(TORMELIN_TYTUL),
                    MB_OK | MB_ICONWARNING);
}
