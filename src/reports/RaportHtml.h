#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;

// The report page: the HTML table of a list, the report fragment, and the page file
// "preview.htm" with its style sheet in the data folder.
class TRaportHtml
{
public:
    // One table: a header row of the captions of `kolumny` (model columns, in display
    // order) and one row per entry of `wiersze`. Cell texts are escaped.
    // Rows for which `nieudany` is true stand out (bold, red, marked "✗"), also in black and white.
    static QString Tabela(const QAbstractItemModel &model, const QList<int> &kolumny,
                          const QList<int> &wiersze, const std::function<bool(int)> &nieudany = {});

    // "<h1>Raport z dnia yyyy-mm-dd hh:nn:ss</h1>", the search the table comes from when
    // `wyszukiwanie` is not empty, then the table.
    static QString Fragment(const QString &tabela, const QDateTime &kiedy, const QString &wyszukiwanie = {});

    // The page's lines around fragment L; the style sheet link points at Arkusz(pathData).
    static QStringList Strona(const QString &pathData, const QString &L);

    static QString PlikPodgladu(const QString &pathData); // pathData + "preview.htm"
    static QString Arkusz(const QString &pathData);       // pathData + "data/style.css"

    // Writes the page as "preview.htm" (UTF-16 LE with byte-order mark, CR LF after every
    // line), replacing it as a whole, readable by its owner only, and puts our default style
    // sheet in place when none exists there. A sheet that is not a regular file of at most
    // 1 MiB is refused. Returns an error text, empty on success.
    [[nodiscard]] static QString ZapiszPodglad(const QString &pathData, const QString &L);

    static QString DomyslnyArkusz();

    // Replaces `plik` with `dane` as a whole (the old file stays intact on failure); Prywatny:
    // readable by its owner only (0600). Returns an error text, empty on success.
    [[nodiscard]] static QString ZapiszPlik(const QString &plik, const QByteArray &dane,
                                            bool Prywatny = false);
};
