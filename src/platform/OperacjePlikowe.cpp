#include "platform/OperacjePlikowe.h"

#include <QFile>

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path Sciezka(const QString &s)
{
    QString t = s;
    while (t.size() > 1 && t.endsWith(QLatin1Char('/')))
        t.chop(1);
    return fs::path(QFile::encodeName(t).toStdString());
}

QString Tekst(const fs::path &p)
{
    return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

QString Opis(const std::error_code &ec)
{
    return QString::fromLocal8Bit(ec.message().c_str());
}

// True when `wnetrze` is `folder` itself or lies below it (both absolute, normalised).
bool LezyW(const fs::path &wnetrze, const fs::path &folder)
{
    auto a = wnetrze.begin();
    for (auto b = folder.begin(); b != folder.end(); ++b, ++a) {
        if (b->empty())
            continue;
        if (a == wnetrze.end() || *a != *b)
            return false;
    }
    return true;
}

fs::path Znormalizowana(const fs::path &p)
{
    std::error_code ec;
    fs::path w = fs::weakly_canonical(p, ec);
    return ec ? fs::absolute(p).lexically_normal() : w;
}

// Collects the first failure and how many more followed it.
struct TBledy {
    QString Pierwszy;
    int Kolejne = 0;
    void Dodaj(const QString &co, const fs::path &p, const std::error_code &ec)
    {
        if (Pierwszy.isEmpty())
            Pierwszy = QStringLiteral("%1 %2: %3").arg(co, Tekst(p), Opis(ec));
        else
            ++Kolejne;
    }
    QString Tekst_() const
    {
        if (Kolejne == 0)
            return Pierwszy;
        return QStringLiteral("%1 (i %2 innych błędów)").arg(Pierwszy).arg(Kolejne);
    }
};

struct TFolderDoUstawienia {
    fs::path Cel;
    fs::perms Prawa;
    fs::file_time_type Czas;
};

void UstawAtrybuty(const fs::path &zrodlo, const fs::path &cel, TBledy &bledy)
{
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(zrodlo, ec);
    if (ec)
        return bledy.Dodaj(QStringLiteral("Nie można odczytać"), zrodlo, ec);
    fs::permissions(cel, st.permissions(), fs::perm_options::replace, ec);
    if (ec)
        return bledy.Dodaj(QStringLiteral("Nie można ustawić uprawnień"), cel, ec);
    const auto czas = fs::last_write_time(zrodlo, ec);
    if (!ec)
        fs::last_write_time(cel, czas, ec);
    if (ec)
        bledy.Dodaj(QStringLiteral("Nie można ustawić czasu"), cel, ec);
}

// Copies the tree `zrodlo` to the new path `cel`. `pomin` (a folder inside the source,
// the copy's own target) is left out, so a target inside the source never copies itself.
QString KopiujDrzewo(const fs::path &zrodlo, const fs::path &cel, const fs::path &pomin,
                     const std::function<bool()> &przerwij)
{
    TBledy bledy;
    std::error_code ec;
    const fs::file_status st = fs::status(zrodlo, ec);
    if (ec || !fs::is_directory(st))
        return QStringLiteral("Nie odnaleziono folderu źródłowego: %1").arg(Tekst(zrodlo));
    if (!fs::create_directory(cel, ec)) {
        if (!ec)
            ec = std::make_error_code(std::errc::file_exists);
        bledy.Dodaj(QStringLiteral("Nie można utworzyć folderu"), cel, ec);
        return bledy.Tekst_();
    }
    // Folder rights and times are set last: a read-only folder must still take its files,
    // and writing files into a folder changes its time.
    std::vector<TFolderDoUstawienia> foldery;
    foldery.push_back({cel, st.permissions(), fs::last_write_time(zrodlo, ec)});

    fs::recursive_directory_iterator it(zrodlo, fs::directory_options::none, ec);
    if (ec)
        bledy.Dodaj(QStringLiteral("Nie można odczytać folderu"), zrodlo, ec);
    const fs::recursive_directory_iterator koniec;
    while (!ec && it != koniec) {
        if (przerwij && przerwij())
            return QStringLiteral("Przerwano kopiowanie");
        const fs::directory_entry wpis = *it;
        const fs::path wzgledna = wpis.path().lexically_relative(zrodlo);
        const fs::path docelowa = cel / wzgledna;
        std::error_code e;
        const fs::file_status s = wpis.symlink_status(e);
        if (e) {
            bledy.Dodaj(QStringLiteral("Nie można odczytać"), wpis.path(), e);
        } else if (fs::is_symlink(s)) {
            fs::copy_symlink(wpis.path(), docelowa, e);
            if (e)
                bledy.Dodaj(QStringLiteral("Nie skopiowano"), wpis.path(), e);
        } else if (fs::is_directory(s)) {
            if (!pomin.empty() && Znormalizowana(wpis.path()) == pomin) {
                it.disable_recursion_pending();
            } else if (!fs::create_directory(docelowa, e) && !e) {
                e = std::make_error_code(std::errc::file_exists);
            }
            if (e) {
                bledy.Dodaj(QStringLiteral("Nie można utworzyć folderu"), docelowa, e);
                it.disable_recursion_pending();
            } else if (pomin.empty() || Znormalizowana(wpis.path()) != pomin) {
                foldery.push_back({docelowa, s.permissions(), wpis.last_write_time(e)});
            }
        } else if (fs::is_regular_file(s)) {
            fs::copy_file(wpis.path(), docelowa, fs::copy_options::overwrite_existing, e);
            if (e)
                bledy.Dodaj(QStringLiteral("Nie skopiowano"), wpis.path(), e);
            else
                UstawAtrybuty(wpis.path(), docelowa, bledy);
        }
        // Sockets, pipes and devices are not files to back up: passed over.
        it.increment(ec);
        if (ec)
            bledy.Dodaj(QStringLiteral("Nie można odczytać folderu"), wpis.path(), ec);
    }
    for (auto f = foldery.rbegin(); f != foldery.rend(); ++f) {
        std::error_code e;
        fs::permissions(f->Cel, f->Prawa, fs::perm_options::replace, e);
        if (!e)
            fs::last_write_time(f->Cel, f->Czas, e);
        if (e)
            bledy.Dodaj(QStringLiteral("Nie można ustawić atrybutów"), f->Cel, e);
    }
    return bledy.Tekst_();
}

} // namespace

QString TOperacjePlikowe::KopiujFolder(const QString &zrodlo, const QString &doFolderu,
                                       const std::function<bool()> &przerwij)
{
    const fs::path z = Znormalizowana(Sciezka(zrodlo));
    const fs::path d = Znormalizowana(Sciezka(doFolderu));
    const fs::path cel = d / z.filename();
    // A target inside the source is left out of the copy (it would copy itself forever).
    fs::path pomin;
    if (LezyW(d, z))
        pomin = d == z ? cel : d;
    return KopiujDrzewo(z, cel, pomin, przerwij);
}

QString TOperacjePlikowe::PrzeniesFolder(const QString &zrodlo, const QString &doFolderu,
                                         const std::function<bool()> &przerwij)
{
    const fs::path z = Znormalizowana(Sciezka(zrodlo));
    const fs::path d = Znormalizowana(Sciezka(doFolderu));
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(z, ec)))
        return QStringLiteral("Nie odnaleziono folderu źródłowego: %1").arg(Tekst(z));
    const fs::path cel = d / z.filename();
    if (LezyW(cel, z))
        return QStringLiteral("Nie można przenieść folderu %1 do jego własnego podfolderu %2")
            .arg(Tekst(z), Tekst(d));
    if (fs::exists(fs::symlink_status(cel, ec)))
        return QStringLiteral("Nie można przenieść folderu %1: %2 już istnieje").arg(Tekst(z), Tekst(cel));
    fs::rename(z, cel, ec);
    if (!ec)
        return QString();
    if (ec != std::errc::cross_device_link)
        return QStringLiteral("Nie można przenieść folderu %1: %2").arg(Tekst(z), Opis(ec));
    // Another file system: the source goes only after the whole copy succeeded.
    const QString blad = KopiujDrzewo(z, cel, fs::path(), przerwij);
    if (!blad.isEmpty())
        return QStringLiteral("%1; folder źródłowy pozostał bez zmian").arg(blad);
    fs::remove_all(z, ec);
    if (ec)
        return QStringLiteral("Skopiowano, ale nie można usunąć folderu źródłowego %1: %2")
            .arg(Tekst(z), Opis(ec));
    return QString();
}

QString TOperacjePlikowe::UtworzFolder(const QString &folder)
{
    const fs::path p = Sciezka(folder);
    std::error_code ec;
    if (fs::create_directory(p, ec))
        return QString();
    if (!ec)
        ec = std::make_error_code(std::errc::file_exists);
    return QStringLiteral("Nie można utworzyć folderu %1: %2").arg(Tekst(p), Opis(ec));
}

QString TOperacjePlikowe::UsunPustyFolder(const QString &folder)
{
    const fs::path p = Sciezka(folder);
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(p, ec)) && fs::remove(p, ec))
        return QString();
    if (!ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    return QStringLiteral("Nie można usunąć folderu %1: %2").arg(Tekst(p), Opis(ec));
}
