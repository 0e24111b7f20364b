/*
 * Adds up the sizes of the files below a folder on a worker thread and reports by signal: first a
 * "counting" text, then the formatted sum. The number given at construction goes out with both, so
 * a receiver can tell several computations apart.
 */
#include "ui/list/ObliczWielkosc.h"

#include "tasks/record/RozmiarTekst.h"
#include "ui/common/Jezyk.h"

#include <filesystem>
#include <system_error>

TObliczWielkosc::TObliczWielkosc(const QString &katalog, int numer, QObject *parent)
    : QThread(parent), FKatalog(katalog), fNumer(numer)
{
}

QString TObliczWielkosc::TekstRozmiaru(qint64 r)
{
    if (r < 0)
        return QStringLiteral("--");
    // The leading :: is needed: inside the class the one-argument member hides the free function
    // of the same name.
    return ::TekstRozmiaru(r, TJezyk::Lokalizacja());
}

qint64 TObliczWielkosc::Rozmiar(const QString &katalog, const QThread *watek)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path start(katalog.toStdString());
    fs::recursive_directory_iterator it(start, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return -1;
    qint64 suma = 0;
    for (const fs::recursive_directory_iterator koniec; it != koniec; it.increment(ec)) {
        if (ec)
            return -1;
        if (watek && watek->isInterruptionRequested())
            return -1;
        std::error_code ec2;
        const auto st = it->symlink_status(ec2);
        // A link is not a regular file by symlink_status, so it adds nothing. A file whose status
        // or size cannot be read is skipped and the walk goes on.
        if (!ec2 && fs::is_regular_file(st)) {
            const auto n = it->file_size(ec2);
            if (!ec2)
                suma += qint64(n);
        }
    }
    return suma;
}

void TObliczWielkosc::run()
{
    emit Pokaz(fNumer, tr("-liczę-"));
    const qint64 r = Rozmiar(FKatalog, this);
    // An interrupted walk returns -1 just as an unreadable folder does, so without this test a
    // stopped computation would report "--".
    if (isInterruptionRequested())
        return;
    emit Pokaz(fNumer, TekstRozmiaru(r));
}
