/*
 * Builds the report as HTML text and writes it to disk. Tabela turns chosen rows and columns of an
 * item model into a table, Fragment puts a heading above it, and ZapiszPodglad wraps that fragment
 * with Strona, encodes it and hands it to ZapiszPlik. Model and search texts are escaped where
 * they enter the HTML, so finished pieces are passed on as they are. The class keeps no state.
 */
#include "reports/RaportHtml.h"

#include "platform/PlikZwykly.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

namespace {

QString Komorka(const QAbstractItemModel &model, const QModelIndex &i)
{
    return model.data(i, Qt::DisplayRole).toString().toHtmlEscaped();
}

} // namespace

QString TRaportHtml::Tabela(const QAbstractItemModel &model, const QList<int> &kolumny,
                            const QList<int> &wiersze, const std::function<bool(int)> &nieudany)
{
    // The caption row in <thead> repeats at the top of every printed page.
    QString t = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr>");
    for (int k : kolumny)
        t += QLatin1String("<th>")
             + model.headerData(k, Qt::Horizontal, Qt::DisplayRole).toString().toHtmlEscaped()
             + QLatin1String("</th>");
    t += QLatin1String("</tr></thead>\n");
    for (int w : wiersze) {
        // nieudany receives the model's row number, not the position in the printed table; an
        // empty function marks no row.
        const bool zly = nieudany && nieudany(w);
        t += zly ? QLatin1String("<tr class=\"nieudane\" style=\"color:#b00000; font-weight:bold\">")
                 : QLatin1String("<tr>");
        bool pierwsza = true;
        for (int k : kolumny) {
            // The cross goes into the first displayed column, whichever model column that is.
            t += QLatin1String("<td>") + (zly && pierwsza ? QStringLiteral("✗ ") : QString())
                 + Komorka(model, model.index(w, k)) + QLatin1String("</td>");
            pierwsza = false;
        }
        t += QLatin1String("</tr>\n");
    }
    t += QLatin1String("</table>");
    return t;
}

QString TRaportHtml::Fragment(const QString &tabela, const QDateTime &kiedy, const QString &wyszukiwanie)
{
    QString f = QLatin1String("<h1>")
                + QCoreApplication::translate("TRaportHtml", "Raport z dnia %1")
                      .arg(kiedy.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                + QLatin1String("</h1>");
    if (!wyszukiwanie.isEmpty())
        f += QLatin1String("<p>") + wyszukiwanie.toHtmlEscaped() + QLatin1String("</p>");
    return f + tabela;
}

QString TRaportHtml::PlikPodgladu(const QString &pathData)
{
    // Joined without a separator: "/d/" gives "/d/preview.htm", while "/d" would give
    // "/dpreview.htm".
    return pathData + QLatin1String("preview.htm");
}

QString TRaportHtml::Arkusz(const QString &pathData)
{
    return pathData + QLatin1String("data/style.css");
}

QStringList TRaportHtml::Strona(const QString &pathData, const QString &L)
{
    QStringList linie;
    // The charset named here must match the encoder in ZapiszPodglad().
    linie << QLatin1String(
        "<html><head><meta HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=UTF-16\">");
    linie << QLatin1String("<link rel=\"stylesheet\" href=\"") + Arkusz(pathData).toHtmlEscaped()
                 + QLatin1String("\" type=\"text/css\" media=\"all\">");
    linie << QLatin1String("</head><body>");
    // CR LF stands first in the pattern so that it counts as one break: "a\r\nb" gives two lines,
    // not three.
    linie << L.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    linie << QLatin1String("</body></html>");
    return linie;
}

QString TRaportHtml::DomyslnyArkusz()
{
    return QStringLiteral("body { font-family: sans-serif; font-size: 10pt; color: #202020; }\n"
                          "h1 { font-size: 14pt; font-weight: bold; margin-bottom: 8px; }\n"
                          "table { border-collapse: collapse; border-color: #a0a0a0; }\n"
                          "th { background-color: #adcf5f; text-align: left; font-weight: bold; }\n"
                          "td, th { padding: 3px; }\n");
}

QString TRaportHtml::ZapiszPodglad(const QString &pathData, const QString &L)
{
    const QString arkusz = Arkusz(pathData);
    // The preview reads the linked sheet: a FIFO there would hang it, a link to a device fill
    // the memory. Only a small regular file is let through.
    {
        QByteArray dane;
        QString opis;
        // Only the Blad result ends the call, before anything has been written.
        if (TPlikZwykly::Wczytaj(arkusz, dane, opis) == TPlikZwykly::TWynik::Blad)
            return opis;
    }
    const QDir folder(pathData);
    // An existing sheet is never overwritten. The data folder is created when needed, but pathData
    // itself must already exist.
    if (!QFileInfo::exists(arkusz) && folder.exists()
        && (folder.exists(QStringLiteral("data")) || folder.mkdir(QStringLiteral("data")))) {
        // A missing style sheet only leaves the page plain, so a failure here is not an error.
        (void)ZapiszPlik(arkusz, DomyslnyArkusz().toUtf8());
    }

    // One encoder serves all lines because it emits the byte-order mark on its first call only; a
    // new encoder per line would put a mark into every line.
    QStringEncoder enc(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QByteArray dane;
    for (const QString &linia : Strona(pathData, L))
        dane += enc.encode(linia + QLatin1String("\r\n"));

    // The history may name private folders: the page is for its owner only.
    return ZapiszPlik(PlikPodgladu(pathData), dane, true);
}

QString TRaportHtml::ZapiszPlik(const QString &plik, const QByteArray &dane, bool Prywatny)
{
    // QSaveFile collects the data in a temporary file and puts it in place of the target at
    // commit(), so the returns before that leave the old file as it was.
    QSaveFile f(plik);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    // Rights are narrowed before the data goes in, so others cannot read the text while it is
    // being written.
    if (Prywatny && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        f.cancelWriting();
        return f.errorString();
    }
    // A short write skips commit(), and the temporary file is discarded with f.
    if (f.write(dane) != dane.size() || !f.commit())
        return f.errorString();
    return QString();
}
