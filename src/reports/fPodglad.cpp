/*
 * Shows a report page in a text browser and sends the same document to a printer, a print preview,
 * a PDF file or an HTML file. Otworz loads the page and takes the title from its heading; the
 * toolbar slots then work on what the browser holds. Printing, preview and PDF all go through
 * Renderuj, which lays out a copy for the target device, while saving as HTML goes back to the
 * loaded file's bytes. The slots leave a mark in fTag for the caller.
 */
#include "reports/fPodglad.h"

#include "WersjaProgramu.h"
#include "platform/PlikZwykly.h"
#include "reports/RaportHtml.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Wyglad.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr double MarginesMm = 18.0;

// The search is case-sensitive, which keeps the two marks apart: for page 2 of 5, "Strona &p z &P"
// becomes "Strona 2 z 5".
QString Podstaw(QString tekst, int strona, int stron)
{
    tekst.replace(QLatin1String("&P"), QString::number(stron));
    tekst.replace(QLatin1String("&p"), QString::number(strona));
    return tekst;
}

// The desktop theme's icon wins; where the theme lacks that name, the style's standard picture
// takes its place.
QIcon Ikona(const QWidget *w, const char *motyw, QStyle::StandardPixmap zapas)
{
    return QIcon::fromTheme(QLatin1String(motyw), w->style()->standardIcon(zapas));
}

} // namespace

TfPodglad::TfPodglad(QWidget *parent)
    : QDialog(parent), fNaglowek(QStringLiteral(TORMELIN_TYTUL)), fStopka(tr("Strona &p z &P"))
{
    setWindowTitle(tr("Podgląd wydruku"));
    UseIconTitleFont(this);
    WczytajParametryOkna(this);
    resize(820, 640);

    ToolBarGlowny = new QToolBar(tr("Pasek narzędzi"), this);
    ToolBarGlowny->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBarGlowny->setIconSize(QSize(32, 32));
    MnDrukuj = ToolBarGlowny->addAction(Ikona(this, "document-print", QStyle::SP_FileIcon), tr("Drukuj"),
                                        this, &TfPodglad::TbDrukujClick);
    MnPodgladWydruku =
        ToolBarGlowny->addAction(Ikona(this, "document-print-preview", QStyle::SP_FileDialogContentsView),
                                 tr("Podgląd wydruku"), this, &TfPodglad::TbPodgladClick);
    MnZapiszJako = ToolBarGlowny->addAction(Ikona(this, "document-save-as", QStyle::SP_DialogSaveButton),
                                            tr("Zapisz jako"), this, &TfPodglad::TbZapiszJakoClick);

    WbWydruk = new QTextBrowser(this);
    // A clicked link would otherwise replace the report in the browser.
    WbWydruk->setOpenLinks(false);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(ToolBarGlowny);
    uklad->addWidget(WbWydruk, 1);
}

bool TfPodglad::Otworz(const QString &plik)
{
    fPlik = plik;
    QByteArray dane;
    QString blad;
    if (TPlikZwykly::Wczytaj(plik, dane, blad) != TPlikZwykly::TWynik::Wczytany)
        return false;
    // The decoder follows a byte order mark or the charset declared in the page; a page whose
    // charset it cannot handle is read as UTF-8.
    QStringDecoder dekoder = QStringDecoder::decoderForHtml(dane);
    const QString html = dekoder.isValid() ? QString(dekoder.decode(dane)) : QString::fromUtf8(dane);
    // The closing slash marks the path as a folder. Without it "w.png" in a page from /dane/raport
    // would be looked up as /dane/w.png.
    WbWydruk->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(plik).absolutePath() + QLatin1Char('/')));
    WbWydruk->setHtml(html);
    // The saved or printed document is named after the report's heading.
    static const QRegularExpression h1(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = h1.match(html);
    // The heading's inner markup and entities become plain text and runs of blanks or line breaks
    // shrink to one blank, so the title fits on one line. Without a heading it stays empty and
    // Tytul() falls back to the caption.
    fTytul =
        m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified() : QString();
    return true;
}

void TfPodglad::closeEvent(QCloseEvent *event)
{
    if (ZamkniecieDozwolone(this, event))
        QDialog::closeEvent(event);
}

// Prepares a new printer before a dialog opens on it. Renderuj repeats the page part, since the
// page setup can change in the dialog; a landscape choice made there ends up as portrait.
void TfPodglad::UstawStrone(QPrinter &drukarka) const
{
    drukarka.setPageOrientation(QPageLayout::Portrait);
    drukarka.setPageMargins(QMarginsF(MarginesMm, MarginesMm, MarginesMm, MarginesMm),
                            QPageLayout::Millimeter);
    drukarka.setDocName(Tytul());
}

void TfPodglad::Renderuj(QPagedPaintDevice *urzadzenie) const
{
    // Set before the painter starts, so that the first page and the sizes measured below already
    // follow these margins.
    urzadzenie->setPageOrientation(QPageLayout::Portrait);
    urzadzenie->setPageMargins(QMarginsF(MarginesMm, MarginesMm, MarginesMm, MarginesMm),
                               QPageLayout::Millimeter);
    QPainter p;
    if (!p.begin(urzadzenie))
        return;

    // A copy, because the page size and paint device set below would otherwise change the layout
    // the browser is showing.
    std::unique_ptr<QTextDocument> doc(WbWydruk->document()->clone());
    doc->setDefaultFont(WbWydruk->document()->defaultFont());
    // Makes the layout measure fonts at the device's resolution; with screen metrics the text
    // would come out far too small on a 300 dpi page.
    doc->documentLayout()->setPaintDevice(urzadzenie);

    QFont drobny = font();
    drobny.setPointSizeF(8);
    const QFontMetricsF fm(drobny, urzadzenie);
    // A band is two text lines high: one for the text, one as the gap to the page body. An empty
    // text takes no band.
    const double pas = fm.height() * 2;
    const double naglowekH = fNaglowek.isEmpty() ? 0 : pas;
    const double stopkaH = fStopka.isEmpty() ? 0 : pas;
    const QSizeF obszar(urzadzenie->width(), urzadzenie->height());
    const QSizeF strona(obszar.width(), obszar.height() - naglowekH - stopkaH);
    doc->setPageSize(strona);

    const int stron = doc->pageCount();
    for (int i = 0; i < stron; ++i) {
        if (i > 0)
            urzadzenie->newPage();
        p.setFont(drobny);
        p.setPen(Qt::darkGray);
        if (naglowekH > 0)
            p.drawText(QRectF(0, 0, obszar.width(), fm.height()), Qt::AlignLeft | Qt::AlignTop,
                       Podstaw(fNaglowek, i + 1, stron));
        if (stopkaH > 0)
            p.drawText(QRectF(0, obszar.height() - fm.height(), obszar.width(), fm.height()),
                       Qt::AlignRight | Qt::AlignBottom, Podstaw(fStopka, i + 1, stron));
        p.save();
        // Pages are slices of one tall document. With a body height of 920 and a header band of
        // 40, the third page (i = 2) shifts by 40 - 1840 = -1800, so the slice starting at 1840
        // lands at 40, just under the header. The restore below puts the next page's header back
        // at the origin.
        p.translate(0, naglowekH - i * strona.height());
        doc->drawContents(&p, QRectF(0, i * strona.height(), strona.width(), strona.height()));
        p.restore();
    }
    p.end();
}

void TfPodglad::TbDrukujClick()
{
    QPrinter drukarka(QPrinter::HighResolution);
    UstawStrone(drukarka);
    bool drukuj = false;
    if (TestDrukuj) {
        drukuj = TestDrukuj(drukarka);
    } else {
        QPrintDialog dialog(&drukarka, this);
        drukuj = dialog.exec() == QDialog::Accepted;
    }
    if (drukuj)
        Renderuj(&drukarka);
    fTag = 1;
}

void TfPodglad::TbPodgladClick()
{
    fNaglowek.clear();
    fStopka.clear();
    QPrinter drukarka(QPrinter::HighResolution);
    UstawStrone(drukarka);
    QPrintPreviewDialog dialog(&drukarka, this);
    dialog.setWindowTitle(tr("Podgląd wydruku"));
    // The preview asks for painting again whenever its page setup changes, and each request gets a
    // full new layout.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *d) { Renderuj(d); });
    dialog.exec();
    fTag = 1;
}

QString TfPodglad::ZapiszPdf(const QString &plik) const
{
    // The data goes to a temporary file that replaces the target on commit, so a failed write
    // leaves an existing report as it was.
    QSaveFile f(plik);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    {
        // The inner block ends the writer's life before the commit, while its device is still
        // open.
        QPdfWriter pdf(&f);
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setTitle(Tytul());
        pdf.setCreator(QStringLiteral(TORMELIN_TYTUL));
        Renderuj(&pdf);
    }
    if (!f.commit())
        return f.errorString();
    return QString();
}

QString TfPodglad::ZapiszHtml(const QString &plik) const
{
    QByteArray dane;
    QString blad;
    // The loaded file is copied byte for byte, which keeps styles the browser does not support.
    // The browser's own markup serves when there is no file or it can no longer be read.
    if (fPlik.isEmpty() || TPlikZwykly::Wczytaj(fPlik, dane, blad) != TPlikZwykly::TWynik::Wczytany)
        dane = WbWydruk->document()->toHtml().toUtf8();
    return TRaportHtml::ZapiszPlik(plik, dane);
}

void TfPodglad::TbZapiszJakoClick()
{
    fTag = 2;
    const QString filtrPdf = tr("Dokument PDF (*.pdf)");
    const QString filtrHtml = tr("Strona HTML (*.htm *.html)");
    QString filtr = filtrPdf;
    QString plik;
    if (TestZapiszJako) {
        plik = TestZapiszJako();
    } else {
        plik = QFileDialog::getSaveFileName(this, tr("Zapisz jako"),
                                            QDir::home().filePath(QStringLiteral("raport.pdf")),
                                            filtrPdf + QLatin1String(";;") + filtrHtml, &filtr);
    }
    if (plik.isEmpty())
        return;

    const QString rozszerzenie = QFileInfo(plik).suffix().toLower();
    // The typed extension outranks the chosen filter: "raport.HTM" is saved as HTML even under the
    // PDF filter. Another ending is kept and extended, so "raport.v2" under the PDF filter becomes
    // "raport.v2.pdf".
    bool pdf;
    if (rozszerzenie == QLatin1String("pdf"))
        pdf = true;
    else if (rozszerzenie == QLatin1String("htm") || rozszerzenie == QLatin1String("html"))
        pdf = false;
    else {
        pdf = filtr == filtrPdf;
        plik += pdf ? QLatin1String(".pdf") : QLatin1String(".htm");
    }

    // A save that silently fails would leave the user believing the report is on disk.
    const QString blad = pdf ? ZapiszPdf(plik) : ZapiszHtml(plik);
    if (!blad.isEmpty())
        BinInfoBox(tr("Nie można zapisać pliku %1:\r\n%2").arg(plik, blad), tr("Zapisz jako"), QString(),
                   false);
}
