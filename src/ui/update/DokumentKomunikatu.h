#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTextDocument>
#include <QUrl>

// The document of a notice page. The page comes from a server, possibly over plain http, so
// it may name any resource: only data: and http(s) are ever loaded, and the http(s) ones only
// from what was fetched beforehand (within the fetch's limits). Nothing is read from the
// local file system (a device or a pipe would exhaust memory or freeze the window).
class TDokumentKomunikatu : public QTextDocument
{
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

    // The http(s) resources the page asked for that were not fetched yet.
    QList<QUrl> Brakujace();
    // Fetched resources; an empty one stands for a resource that could not be had.
    void DodajZasoby(const QHash<QUrl, QByteArray> &Zasoby);

    static constexpr qsizetype MaksZasob = 1024 * 1024;
    static constexpr qsizetype MaksZasobyRazem = 4 * 1024 * 1024;
    static constexpr int MaksLiczbaZasobow = 64;

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QHash<QUrl, QByteArray> fZasoby;
    QList<QUrl> fBrakujace;
};
