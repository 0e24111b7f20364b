#include "platform/OperacjePlikowe.h"

#include "platform/BladSystemu.h"
#include "platform/LicznikPostepu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (ec == std::errc::filename_too_long)
        return QStringLiteral("ścieżka za długa dla systemu plików");
    return TBladSystemu::Opis(ec);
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

// Collects the failure that comes first in the walk's order (files are copied on two
// threads, so failures arrive out of order) and how many more there were. With a list for
// them, entries of the source that vanished or could not be read are only left out: they are
// kept apart, in the walk's order, and fail nothing.
class TBledy
{
public:
    // `sciezki`, when given, collects the paths of the entries left out.
    explicit TBledy(QStringList *pominiete = nullptr, std::set<fs::path> *sciezki = nullptr)
        : fPominiete(pominiete), fSciezki(sciezki)
    {
    }
    ~TBledy()
    {
        if (!fPominiete)
            return;
        std::stable_sort(fZrodlo.begin(), fZrodlo.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto &z : fZrodlo)
            *fPominiete << std::move(z.second);
    }
    TBledy(const TBledy &) = delete;
    TBledy &operator=(const TBledy &) = delete;

    void Dodaj(std::size_t numer, const QString &co, const fs::path &p, const std::error_code &ec)
    {
        Dodaj(numer, QStringLiteral("%1 %2: %3").arg(co, Tekst(p), Opis(ec)));
    }
    // A source entry that cannot be read (gone since the listing, no rights, a read error).
    void DodajZrodlo(std::size_t numer, const QString &co, const fs::path &p, const std::error_code &ec)
    {
        DodajZrodlo(numer, p, Opis(ec), QStringLiteral("%1 %2: %3").arg(co, Tekst(p), Opis(ec)));
    }
    // `bezListy` is the error text when there is no list for entries left out.
    void DodajZrodlo(std::size_t numer, const fs::path &p, const QString &powod, const QString &bezListy)
    {
        if (!fPominiete)
            return Dodaj(numer, bezListy);
        const std::lock_guard<std::mutex> blokada(fMuteks);
        fZrodlo.emplace_back(numer, QStringLiteral("Pominięto %1: %2").arg(Tekst(p), powod));
        if (fSciezki)
            fSciezki->insert(p);
    }
    bool CosPominieto() const
    {
        const std::lock_guard<std::mutex> blokada(fMuteks);
        return !fZrodlo.empty();
    }
    void Dodaj(std::size_t numer, const QString &tekst)
    {
        const std::lock_guard<std::mutex> blokada(fMuteks);
        if (fPierwszy.isEmpty() || numer < fNumer) {
            if (!fPierwszy.isEmpty())
                ++fKolejne;
            fPierwszy = tekst;
            fNumer = numer;
        } else {
            ++fKolejne;
        }
    }
    QString Tekst_() const
    {
        const std::lock_guard<std::mutex> blokada(fMuteks);
        if (fKolejne == 0)
            return fPierwszy;
        return QStringLiteral("%1 (i %2 innych błędów)").arg(fPierwszy).arg(fKolejne);
    }

private:
    mutable std::mutex fMuteks;
    QString fPierwszy;
    std::size_t fNumer = 0;
    int fKolejne = 0;
    QStringList *fPominiete;
    std::set<fs::path> *fSciezki;
    std::vector<std::pair<std::size_t, QString>> fZrodlo;
};

struct TFolderDoUstawienia
{
    fs::path Cel;
    fs::perms Prawa;
    fs::file_time_type Czas;
};

std::error_code BladSystemu()
{
    return std::error_code(errno, std::generic_category());
}

// Closes on every path out of the copy.
struct TDeskryptor
{
    int fd = -1;
    ~TDeskryptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool KopiujBuforem(int in, int out, std::error_code &ec, bool &odczyt, TLicznikPostepu *postep)
{
    std::vector<char> bufor(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, bufor.data(), bufor.size());
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ec = BladSystemu();
            odczyt = true;
            return false;
        }
        for (ssize_t zapisano = 0; zapisano < n;) {
            const ssize_t w = ::write(out, bufor.data() + zapisano, static_cast<size_t>(n - zapisano));
            if (w < 0 && errno != EINTR) {
                ec = BladSystemu();
                return false;
            }
            if (w > 0)
                zapisano += w;
        }
        if (postep)
            postep->DodajBajty(n);
    }
}

// Copies the bytes of `in` to `out` until the end of `in`: in the kernel where the file
// systems allow it, else through a buffer. `odczyt` tells a failure known to be the reading's.
bool KopiujDane(int in, int out, std::error_code &ec, bool &odczyt, TLicznikPostepu *postep,
                const std::function<bool()> *przerwij)
{
    bool cosSkopiowano = false;
    // Pieces small enough for the progress of one big file to move and for a stop to be
    // heard inside it, large enough to cost nothing next to the copy itself.
    const size_t kawalek = postep || przerwij ? size_t(64) << 20 : size_t(1) << 30;
    for (;;) {
        if (przerwij && (*przerwij)()) {
            ec = std::make_error_code(std::errc::operation_canceled);
            return false;
        }
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kawalek, 0);
        if (n > 0) {
            cosSkopiowano = true;
            if (postep)
                postep->DodajBajty(n);
            continue;
        }
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (!cosSkopiowano
            && (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP
                || errno == EPERM))
            return KopiujBuforem(in, out, ec, odczyt, postep);
        ec = BladSystemu();
        return false;
    }
}

// Copies one regular file to the new path `cel` with its rights and times, through open
// descriptors: a few calls per file, no path looked up twice.
void KopiujPlik(std::size_t numer, const fs::path &zrodlo, const fs::path &cel, TBledy &bledy,
                TLicznikPostepu *postep, const std::function<bool()> *przerwij)
{
    if (postep)
        postep->Plik(zrodlo.native());
    const QString nieSkopiowano = QStringLiteral("Nie skopiowano");
    TDeskryptor in;
    // Non-blocking: a file swapped for a pipe since the listing must not hang the copy.
    in.fd = ::open(zrodlo.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st
    {
    };
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0)
        return bledy.DodajZrodlo(numer, nieSkopiowano, zrodlo, BladSystemu());
    if (!S_ISREG(st.st_mode))
        return;
    // A fresh target folder holds no files: an existing name is never written through.
    TDeskryptor out;
    out.fd = ::open(cel.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (out.fd < 0)
        return bledy.Dodaj(numer, nieSkopiowano, zrodlo, BladSystemu());
    std::error_code ec;
    bool odczyt = false;
    // A file cut short (a full disk, a read error) must not sit in the backup under the
    // source's name as if it were the file: it goes, and the error names it.
    if (!KopiujDane(in.fd, out.fd, ec, odczyt, postep, przerwij)) {
        ::unlink(cel.c_str());
        if (odczyt)
            return bledy.DodajZrodlo(numer, nieSkopiowano, zrodlo, ec);
        return bledy.Dodaj(numer, nieSkopiowano, zrodlo, ec);
    }
    if (::fchmod(out.fd, st.st_mode & 07777) != 0)
        return bledy.Dodaj(numer, QStringLiteral("Nie można ustawić uprawnień"), cel, BladSystemu());
    const struct timespec czasy[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out.fd, czasy) != 0)
        return bledy.Dodaj(numer, QStringLiteral("Nie można ustawić czasu"), cel, BladSystemu());
    const int fd = out.fd;
    out.fd = -1;
    // A failing close can be the first report of a failed write (network file systems).
    if (::close(fd) != 0) {
        const std::error_code bladZamkniecia = BladSystemu();
        ::unlink(cel.c_str());
        return bledy.Dodaj(numer, nieSkopiowano, zrodlo, bladZamkniecia);
    }
    if (postep)
        postep->PlikGotowy();
}

// Copies files on a helper thread beside the walk of the tree: the walk queues them and,
// while the queue is full, copies one itself, so two cores share the work.
class TKopiarka
{
public:
    TKopiarka(TBledy &bledy, TLicznikPostepu *postep, const std::function<bool()> &przerwij)
        : fBledy(bledy), fPostep(postep), fPrzerwij(przerwij ? &przerwij : nullptr)
    {
        try {
            fPomocnik = std::thread([this] { Pracuj(); });
        } catch (const std::system_error &) {
            // No thread to be had: the walk copies every file itself.
        }
    }
    ~TKopiarka() { Zakoncz(true); }
    TKopiarka(const TKopiarka &) = delete;
    TKopiarka &operator=(const TKopiarka &) = delete;

    void Dodaj(std::size_t numer, fs::path zrodlo, fs::path cel)
    {
        if (!fPomocnik.joinable())
            return KopiujPlik(numer, zrodlo, cel, fBledy, fPostep, fPrzerwij);
        std::unique_lock<std::mutex> blokada(fMuteks);
        if (fKolejka.size() >= Pojemnosc) {
            const TPlik p = std::move(fKolejka.front());
            fKolejka.pop_front();
            blokada.unlock();
            KopiujPlik(p.Numer, p.Zrodlo, p.Cel, fBledy, fPostep, fPrzerwij);
            blokada.lock();
        }
        fKolejka.push_back({numer, std::move(zrodlo), std::move(cel)});
        fZmiana.notify_one();
    }

    // Waits until every queued file is copied; `porzuc` drops the files not started yet.
    void Zakoncz(bool porzuc = false)
    {
        if (!fPomocnik.joinable())
            return;
        {
            const std::lock_guard<std::mutex> blokada(fMuteks);
            if (porzuc)
                fKolejka.clear();
            fKoniec = true;
        }
        fZmiana.notify_all();
        Pracuj();
        fPomocnik.join();
    }

private:
    struct TPlik
    {
        std::size_t Numer;
        fs::path Zrodlo;
        fs::path Cel;
    };
    static constexpr std::size_t Pojemnosc = 64;

    void Pracuj()
    {
        std::unique_lock<std::mutex> blokada(fMuteks);
        for (;;) {
            fZmiana.wait(blokada, [this] { return fKoniec || !fKolejka.empty(); });
            if (fKolejka.empty())
                return;
            const TPlik p = std::move(fKolejka.front());
            fKolejka.pop_front();
            blokada.unlock();
            KopiujPlik(p.Numer, p.Zrodlo, p.Cel, fBledy, fPostep, fPrzerwij);
            blokada.lock();
        }
    }

    TBledy &fBledy;
    TLicznikPostepu *fPostep;
    const std::function<bool()> *fPrzerwij;
    std::mutex fMuteks;
    std::condition_variable fZmiana;
    std::deque<TPlik> fKolejka;
    bool fKoniec = false;
    std::thread fPomocnik;
};

// Some folders open, and even list "." and "..", but refuse the rest (procfs, network
// file systems): one real entry read tells.
bool FolderCzytelny(const fs::path &folder, std::error_code &ec)
{
    DIR *d = ::opendir(folder.c_str());
    if (!d) {
        ec = BladSystemu();
        return false;
    }
    const dirent *w = nullptr;
    do {
        errno = 0;
        w = ::readdir(d);
    } while (w && (std::strcmp(w->d_name, ".") == 0 || std::strcmp(w->d_name, "..") == 0));
    const bool czytelny = w || errno == 0;
    if (!czytelny)
        ec = BladSystemu();
    ::closedir(d);
    return czytelny;
}

// A walk of a tree, depth first in the order the folders list their entries, that goes on
// after a folder it cannot open or list to its end (gone meanwhile, no rights, a read error):
// the standard recursive iterator ends the whole walk there.
class TPrzejscie
{
public:
    TPrzejscie(const fs::path &korzen, std::error_code &ec) { Wejdz(korzen, ec); }
    [[nodiscard]] bool Koniec() const { return fStos.empty(); }
    [[nodiscard]] const fs::directory_entry &Wpis() const { return *fStos.back().It; }
    // The current entry, a folder, is not stepped into.
    void NieWchodz() { fWejdz = false; }
    // Moves on; a folder that could not be opened or listed further goes to `blad`.
    template <class F>
    void Dalej(F &&blad)
    {
        const fs::directory_entry wpis = Wpis();
        const bool wejdz = std::exchange(fWejdz, true);
        std::error_code ec;
        fStos.back().It.increment(ec);
        if (ec) {
            blad(fStos.back().Folder, ec);
            fStos.pop_back();
        }
        std::error_code e;
        if (wejdz && fs::is_directory(wpis.symlink_status(e)) && !e) {
            Wejdz(wpis.path(), e);
            if (e)
                blad(wpis.path(), e);
        }
        while (!fStos.empty() && fStos.back().It == fs::directory_iterator())
            fStos.pop_back();
    }

private:
    void Wejdz(const fs::path &folder, std::error_code &ec)
    {
        fs::directory_iterator it(folder, ec);
        if (!ec && it != fs::directory_iterator())
            fStos.push_back({std::move(it), folder});
    }
    struct TPoziom
    {
        fs::directory_iterator It;
        fs::path Folder;
    };
    std::vector<TPoziom> fStos;
    bool fWejdz = true;
};

// Copies the tree `zrodlo` to the new path `cel`. `pomin` (a folder inside the source,
// the copy's own target) is left out, so a target inside the source never copies itself.
// The totals of what KopiujDrzewo will copy: regular files and their bytes, not below `pomin`.
void Policz(const fs::path &zrodlo, const fs::path &pomin, const std::function<bool()> &przerwij,
            TLicznikPostepu &postep)
{
    std::int64_t bajty = 0;
    std::int64_t pliki = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(zrodlo, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator koniec; !ec && it != koniec; it.increment(ec)) {
        if ((pliki & 255) == 0 && przerwij && przerwij())
            return;
        std::error_code e;
        const fs::file_status s = it->symlink_status(e);
        if (e)
            continue;
        if (fs::is_directory(s)) {
            if (!pomin.empty() && Znormalizowana(it->path()) == pomin)
                it.disable_recursion_pending();
        } else if (fs::is_regular_file(s)) {
            const std::uintmax_t n = it->file_size(e);
            if (!e)
                bajty += static_cast<std::int64_t>(n);
            ++pliki;
        }
    }
    postep.UstawRazem(bajty, pliki);
}

QString KopiujDrzewo(const fs::path &zrodlo, const fs::path &cel, const fs::path &pomin,
                     const std::function<bool()> &przerwij, TLicznikPostepu *postep,
                     QStringList *pominiete = nullptr, std::set<fs::path> *sciezkiPominietych = nullptr)
{
    TBledy bledy(pominiete, sciezkiPominietych);
    std::size_t numer = 0; // place in the walk, so the failure reported first is the walk's first
    std::error_code ec;
    const fs::file_status st = fs::status(zrodlo, ec);
    if (ec || !fs::is_directory(st))
        return QStringLiteral("Nie odnaleziono folderu źródłowego: %1").arg(Tekst(zrodlo));
    if (!fs::create_directory(cel, ec)) {
        if (!ec)
            ec = std::make_error_code(std::errc::file_exists);
        bledy.Dodaj(numer, QStringLiteral("Nie można utworzyć folderu"), cel, ec);
        return bledy.Tekst_();
    }
    // Folder rights and times are set last: a read-only folder must still take its files,
    // and writing files into a folder changes its time.
    std::vector<TFolderDoUstawienia> foldery;
    foldery.push_back({cel, st.permissions(), fs::last_write_time(zrodlo, ec)});

    if (postep)
        Policz(zrodlo, pomin, przerwij, *postep);
    TKopiarka kopiarka(bledy, postep, przerwij);
    TPrzejscie it(zrodlo, ec);
    if (ec)
        bledy.Dodaj(numer, QStringLiteral("Nie można odczytać folderu"), zrodlo, ec);
    // A subfolder that vanishes or cannot be read any more is left out, with what it held not
    // yet copied; the source folder itself is the task's.
    const auto bladFolderu = [&](const fs::path &folder, const std::error_code &e) {
        if (folder == zrodlo)
            bledy.Dodaj(numer, QStringLiteral("Nie można odczytać folderu"), folder, e);
        else
            bledy.DodajZrodlo(numer, QStringLiteral("Nie można odczytać folderu"), folder, e);
    };
    while (!ec && !it.Koniec()) {
        if (przerwij && przerwij()) {
            // A stopped copy is no backup: what was written goes, so nothing half made looks whole.
            kopiarka.Zakoncz(true);
            std::error_code e;
            fs::remove_all(cel, e);
            return QStringLiteral("Przerwano kopiowanie");
        }
        ++numer;
        const fs::directory_entry wpis = it.Wpis();
        const fs::path wzgledna = wpis.path().lexically_relative(zrodlo);
        fs::path docelowa = cel / wzgledna;
        std::error_code e;
        const fs::file_status s = wpis.symlink_status(e);
        if (e) {
            // Gone or unreadable since its folder was listed: the walk must not step into it.
            bledy.DodajZrodlo(numer, QStringLiteral("Nie można odczytać"), wpis.path(), e);
            it.NieWchodz();
        } else if (fs::is_symlink(s)) {
            const fs::path cel = fs::read_symlink(wpis.path(), e);
            if (e) {
                bledy.DodajZrodlo(numer, QStringLiteral("Nie skopiowano"), wpis.path(), e);
            } else {
                fs::create_symlink(cel, docelowa, e);
                if (e)
                    bledy.Dodaj(numer, QStringLiteral("Nie skopiowano"), wpis.path(), e);
            }
        } else if (fs::is_directory(s) && !FolderCzytelny(wpis.path(), e)) {
            // The walk cannot step into it and would end there: the folder is named and the
            // rest of the tree is still copied.
            bledy.DodajZrodlo(numer, QStringLiteral("Nie można odczytać folderu"), wpis.path(), e);
            it.NieWchodz();
        } else if (fs::is_directory(s)) {
            if (!pomin.empty() && Znormalizowana(wpis.path()) == pomin) {
                it.NieWchodz();
            } else if (!fs::create_directory(docelowa, e) && !e) {
                e = std::make_error_code(std::errc::file_exists);
            }
            if (e) {
                bledy.Dodaj(numer, QStringLiteral("Nie można utworzyć folderu"), docelowa, e);
                it.NieWchodz();
            } else if (pomin.empty() || Znormalizowana(wpis.path()) != pomin) {
                foldery.push_back({docelowa, s.permissions(), wpis.last_write_time(e)});
            }
        } else if (fs::is_regular_file(s)) {
            kopiarka.Dodaj(numer, wpis.path(), std::move(docelowa));
        }
        // Sockets, pipes and devices are not files to back up: passed over.
        it.Dalej(bladFolderu);
    }
    kopiarka.Zakoncz();
    if (przerwij && przerwij()) {
        std::error_code e;
        fs::remove_all(cel, e);
        return QStringLiteral("Przerwano kopiowanie");
    }
    for (auto f = foldery.rbegin(); f != foldery.rend(); ++f) {
        std::error_code e;
        fs::permissions(f->Cel, f->Prawa, fs::perm_options::replace, e);
        if (!e)
            fs::last_write_time(f->Cel, f->Czas, e);
        if (e)
            bledy.Dodaj(++numer, QStringLiteral("Nie można ustawić atrybutów"), f->Cel, e);
    }
    return bledy.Tekst_();
}

bool TakiSam(const struct stat &a, const struct stat &b)
{
    if ((a.st_mode & S_IFMT) != (b.st_mode & S_IFMT))
        return false;
    return !S_ISREG(a.st_mode)
           || (a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
               && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec);
}

// The last step of a move across file systems: removes from the source what the copy `cel`
// holds unchanged (same kind, and for files the same size and time), deepest folders last.
// What the copy lacks or holds otherwise (left out, written or added while it was copied) stays
// in the source and is named: in `pominiete` when given, unless the copy named it already
// (`juzPominiete`), else as an error.
QString UsunPrzeniesione(const fs::path &zrodlo, const fs::path &cel, QStringList *pominiete = nullptr,
                         const std::set<fs::path> &juzPominiete = {})
{
    TBledy bledy(pominiete);
    std::size_t numer = 0;
    std::vector<fs::path> foldery{zrodlo};
    bool zostalo = false;
    const auto zostaw = [&](const fs::path &p, const QString &powod) {
        zostalo = true;
        if (juzPominiete.count(p) == 0)
            bledy.DodajZrodlo(numer, p, powod + QStringLiteral(", pozostawiono w folderze źródłowym"),
                              QStringLiteral("%1 %2, pozostawiono").arg(Tekst(p), powod));
    };
    const auto bladFolderu = [&](const fs::path &folder, const std::error_code &e) {
        zostalo = true;
        bledy.DodajZrodlo(numer, QStringLiteral("Nie można odczytać folderu"), folder, e);
    };
    std::error_code ec;
    TPrzejscie it(zrodlo, ec);
    for (; !ec && !it.Koniec(); it.Dalej(bladFolderu)) {
        ++numer;
        const fs::path p = it.Wpis().path();
        struct stat a
        {
        };
        struct stat b
        {
        };
        if (::lstat(p.c_str(), &a) != 0) {
            const std::error_code e = BladSystemu();
            it.NieWchodz();
            // Gone since it was copied: nothing left to remove.
            if (e != std::errc::no_such_file_or_directory) {
                zostalo = true;
                bledy.DodajZrodlo(numer, QStringLiteral("Nie można odczytać"), p, e);
            }
            continue;
        }
        const fs::path kopia = cel / p.lexically_relative(zrodlo);
        const bool wKopii = ::lstat(kopia.c_str(), &b) == 0;
        if (S_ISDIR(a.st_mode)) {
            // A folder the copy does not hold (left out, or made meanwhile) stays whole.
            if (wKopii && S_ISDIR(b.st_mode)) {
                foldery.push_back(p);
            } else {
                it.NieWchodz();
                zostaw(p, QStringLiteral("brak w kopii"));
            }
            continue;
        }
        // Sockets, pipes and devices were not copied and hold no data: they go with the folder.
        const bool bezDanych = !S_ISREG(a.st_mode) && !S_ISLNK(a.st_mode);
        if (!bezDanych && (!wKopii || !TakiSam(a, b))) {
            zostaw(p, QStringLiteral("zmieniono w trakcie przenoszenia"));
            continue;
        }
        if (::unlink(p.c_str()) != 0)
            bledy.Dodaj(numer, QStringLiteral("Nie można usunąć"), p, BladSystemu());
    }
    if (ec)
        bledy.Dodaj(++numer, QStringLiteral("Nie można odczytać folderu"), zrodlo, ec);
    for (auto f = foldery.rbegin(); f != foldery.rend(); ++f)
        if (::rmdir(f->c_str()) != 0 && !(zostalo && (errno == ENOTEMPTY || errno == EEXIST)))
            bledy.Dodaj(++numer, QStringLiteral("Nie można usunąć folderu"), *f, BladSystemu());
    return bledy.Tekst_();
}

} // namespace

QString TOperacjePlikowe::KopiujFolder(const QString &zrodlo, const QString &doFolderu,
                                       const std::function<bool()> &przerwij, TLicznikPostepu *postep,
                                       QStringList *pominiete)
{
    const fs::path z = Znormalizowana(Sciezka(zrodlo));
    const fs::path d = Znormalizowana(Sciezka(doFolderu));
    const fs::path cel = d / z.filename();
    // A target inside the source is left out of the copy (it would copy itself forever).
    fs::path pomin;
    if (LezyW(d, z))
        pomin = d == z ? cel : d;
    return KopiujDrzewo(z, cel, pomin, przerwij, postep, pominiete);
}

QString TOperacjePlikowe::PrzeniesFolder(const QString &zrodlo, const QString &doFolderu,
                                         const std::function<bool()> &przerwij, TLicznikPostepu *postep,
                                         const QString &znacznik, const QString &folderKoncowy,
                                         const std::function<QString(const QString &)> &sprawdz,
                                         QStringList *pominiete)
{
    // The whole moved tree is committed by giving `doFolderu` its final name.
    const auto zatwierdz = [&]() -> QString {
        return folderKoncowy.isEmpty() ? QString() : ZmienNazweBezZastepowania(doFolderu, folderKoncowy);
    };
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
    if (::renameat2(AT_FDCWD, z.c_str(), AT_FDCWD, cel.c_str(), RENAME_NOREPLACE) == 0) {
        const QString blad = zatwierdz();
        if (blad.isEmpty())
            return QString();
        // Not committed: the folder goes back where it was.
        if (::renameat2(AT_FDCWD, cel.c_str(), AT_FDCWD, z.c_str(), RENAME_NOREPLACE) != 0)
            return QStringLiteral("%1; przeniesiony folder pozostał w %2").arg(blad, Tekst(cel));
        return QStringLiteral("%1; folder źródłowy pozostał bez zmian").arg(blad);
    }
    ec = BladSystemu();
    if (ec == std::errc::invalid_argument || ec == std::errc::function_not_supported) {
        // A file system without the no-replace rename: the check above has to do.
        ec.clear();
        fs::rename(z, cel, ec);
        if (!ec)
            return zatwierdz();
    }
    if (ec != std::errc::cross_device_link)
        return QStringLiteral("Nie można przenieść folderu %1: %2").arg(Tekst(z), Opis(ec));
    // Another file system: the source goes only after the whole copy succeeded.
    if (!znacznik.isEmpty()) {
        const QString bladZnacznika = UtworzZnacznik(znacznik);
        if (!bladZnacznika.isEmpty())
            return bladZnacznika;
    }
    std::set<fs::path> sciezkiPominietych;
    QString blad = KopiujDrzewo(z, cel, fs::path(), przerwij, postep, pominiete, &sciezkiPominietych);
    if (blad.isEmpty() && sprawdz)
        blad = sprawdz(Tekst(cel));
    if (!blad.isEmpty())
        return QStringLiteral("%1; folder źródłowy pozostał bez zmian").arg(blad);
    if (!znacznik.isEmpty()) {
        const QString bladZnacznika = UsunPlik(znacznik);
        if (!bladZnacznika.isEmpty())
            return QStringLiteral("%1; folder źródłowy pozostał bez zmian").arg(bladZnacznika);
    }
    const QString bladZatwierdzenia = zatwierdz();
    if (!bladZatwierdzenia.isEmpty()) {
        fs::remove_all(cel, ec);
        return QStringLiteral("%1; folder źródłowy pozostał bez zmian").arg(bladZatwierdzenia);
    }
    const fs::path kopia = folderKoncowy.isEmpty() ? cel : Sciezka(folderKoncowy) / z.filename();
    const QString bladUsuwania = UsunPrzeniesione(z, kopia, pominiete, sciezkiPominietych);
    if (!bladUsuwania.isEmpty())
        return QStringLiteral("Skopiowano, ale nie usunięto całego folderu źródłowego %1: %2")
            .arg(Tekst(z), bladUsuwania);
    return QString();
}

QString TOperacjePlikowe::ZmienNazweBezZastepowania(const QString &z, const QString &na)
{
    const fs::path a = Sciezka(z);
    const fs::path b = Sciezka(na);
    int wynik = ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE);
    if (wynik != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace rename: a file is linked (which never
        // replaces), a folder renamed after a look (rename refuses a folder that is not empty).
        struct stat st
        {
        };
        if (::lstat(a.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            wynik = ::link(a.c_str(), b.c_str());
            if (wynik == 0)
                ::unlink(a.c_str());
        } else if (::lstat(b.c_str(), &st) == 0) {
            errno = EEXIST;
        } else {
            wynik = ::rename(a.c_str(), b.c_str());
        }
    }
    if (wynik == 0)
        return QString();
    if (errno == EEXIST || errno == ENOTEMPTY)
        return QStringLiteral(
                   "Nie zapisano %1: plik lub folder o tej nazwie już istnieje (czy inne "
                   "zadanie o podobnej nazwie zapisuje do tego samego folderu?). Niczego nie zastąpiono.")
            .arg(Tekst(b));
    return QStringLiteral("Nie można zmienić nazwy %1 na %2: %3")
        .arg(Tekst(a), Tekst(b), Opis(BladSystemu()));
}

QString TOperacjePlikowe::UtworzPlikPrywatny(const QString &plik)
{
    const fs::path p = Sciezka(plik);
    const int fd =
        ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    // An existing file keeps its mode through O_CREAT: it is set again.
    if (fd < 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        const std::error_code ec = BladSystemu();
        if (fd >= 0)
            ::close(fd);
        return QStringLiteral("Nie można utworzyć pliku %1: %2").arg(Tekst(p), Opis(ec));
    }
    ::close(fd);
    return QString();
}

QString TOperacjePlikowe::UstawPrywatny(const QString &plik)
{
    const fs::path p = Sciezka(plik);
    if (::chmod(p.c_str(), S_IRUSR | S_IWUSR) != 0)
        return QStringLiteral("Nie można ustawić uprawnień %1: %2").arg(Tekst(p), Opis(BladSystemu()));
    return QString();
}

QString TOperacjePlikowe::UtworzZnacznik(const QString &plik)
{
    const fs::path p = Sciezka(plik);
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return QStringLiteral("Nie można utworzyć pliku %1: %2").arg(Tekst(p), Opis(BladSystemu()));
    ::close(fd);
    return QString();
}

QString TOperacjePlikowe::UsunPlik(const QString &plik)
{
    const fs::path p = Sciezka(plik);
    if (::unlink(p.c_str()) != 0)
        return QStringLiteral("Nie można usunąć %1: %2").arg(Tekst(p), Opis(BladSystemu()));
    return QString();
}

bool TOperacjePlikowe::Istnieje(const QString &sciezka)
{
    struct stat st
    {
    };
    return ::lstat(Sciezka(sciezka).c_str(), &st) == 0;
}

void TOperacjePlikowe::UsunDrzewo(const QString &folder)
{
    std::error_code ec;
    fs::remove_all(Sciezka(folder), ec);
}

TOperacjePlikowe::TBlokada::TBlokada(const QString &folder)
{
    fFd = ::open(Sciezka(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fFd >= 0)
        (void)::flock(fFd, LOCK_EX | LOCK_NB);
}

TOperacjePlikowe::TBlokada::~TBlokada()
{
    if (fFd >= 0)
        ::close(fFd);
}

void TOperacjePlikowe::UprzatnijCzesciowe(const QString &folder, const QString &poczatek,
                                          const QString &znacznik, qint64 wiekSekund)
{
    const QByteArray przed = QFile::encodeName(poczatek);
    static const QByteArray po(".part");
    DIR *d = ::opendir(Sciezka(folder).c_str());
    if (!d)
        return;
    std::vector<fs::path> czesci;
    while (const dirent *w = ::readdir(d)) {
        const QByteArray n(w->d_name);
        if (n.size() == przed.size() + 19 + po.size() && n.startsWith(przed) && n.endsWith(po))
            czesci.push_back(Sciezka(folder) / n.toStdString());
    }
    ::closedir(d);
    const std::time_t granica = std::time(nullptr) - static_cast<std::time_t>(wiekSekund);
    for (const fs::path &p : czesci) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat st
        {
        };
        // A running copy holds the lock; a killed one held it no longer.
        const bool wolny =
            ::fstat(fd, &st) == 0 && st.st_mtime <= granica && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (wolny) {
            std::error_code ec;
            const bool pusty = fs::is_empty(p, ec) && !ec;
            if (Istnieje(Tekst(p / Sciezka(znacznik))) || pusty) {
                fs::remove_all(p, ec);
            } else {
                // The tree inside is whole (a rename moves it in one step; a copy loses its
                // marker only when done): it was only left without its final name.
                fs::path koniec = p;
                koniec.replace_extension();
                (void)ZmienNazweBezZastepowania(Tekst(p), Tekst(koniec));
            }
        }
        ::close(fd);
    }
}

QString TOperacjePlikowe::ZaDlugaSciezka(const QString &sciezka)
{
    const QByteArray b = QFile::encodeName(sciezka);
    qsizetype najdluzsza = 0;
    for (const QByteArray &czesc : b.split('/'))
        najdluzsza = std::max(najdluzsza, czesc.size());
    if (najdluzsza > NAME_MAX)
        return QStringLiteral("Nazwa ma %1 bajtów, a system plików przyjmuje najwyżej %2: %3")
            .arg(najdluzsza)
            .arg(NAME_MAX)
            .arg(sciezka);
    if (b.size() >= PATH_MAX)
        return QStringLiteral("Ścieżka ma %1 bajtów, a system przyjmuje najwyżej %2: %3")
            .arg(b.size())
            .arg(PATH_MAX - 1)
            .arg(sciezka);
    return QString();
}

QString TOperacjePlikowe::UtworzFolder(const QString &folder)
{
    const QString zaDluga = ZaDlugaSciezka(folder);
    if (!zaDluga.isEmpty())
        return QStringLiteral("Nie można utworzyć folderu. ") + zaDluga;
    const fs::path p = Sciezka(folder);
    std::error_code ec;
    if (fs::create_directory(p, ec))
        return QString();
    if (!ec)
        ec = std::make_error_code(std::errc::file_exists);
    return QStringLiteral("Nie można utworzyć folderu %1: %2").arg(Tekst(p), Opis(ec));
}

QString TOperacjePlikowe::PrzygotujCel(const QString &cel)
{
    const QString folder = QDir::cleanPath(cel);
    if (QFileInfo(folder).isDir())
        return QString();
    const QString rodzic = QFileInfo(folder).absolutePath();
    if (!QFileInfo(rodzic).isDir())
        return QStringLiteral("Nie odnaleziono folderu docelowego %1 ani folderu %2, w którym miałby powstać")
            .arg(cel, rodzic);
    return UtworzFolder(folder);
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

namespace {

bool TeSameBajty(const fs::path &a, const fs::path &b, QString &blad)
{
    const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    const auto zamknij = [&] {
        if (fa >= 0)
            ::close(fa);
        if (fb >= 0)
            ::close(fb);
    };
    if (fa < 0 || fb < 0) {
        blad =
            QStringLiteral("Nie można odczytać %1: %2").arg(Tekst(fa < 0 ? a : b), TBladSystemu::Opis(errno));
        zamknij();
        return false;
    }
    // What is compared is what the disk holds, not what the copy left in memory.
    (void)::fdatasync(fb);
    (void)::posix_fadvise(fb, 0, 0, POSIX_FADV_DONTNEED);
    std::vector<char> ba(1u << 20), bb(1u << 20);
    for (;;) {
        const ssize_t na = ::read(fa, ba.data(), ba.size());
        ssize_t nb = 0;
        while (nb < na) {
            const ssize_t n = ::read(fb, bb.data() + nb, static_cast<std::size_t>(na - nb));
            if (n <= 0)
                break;
            nb += n;
        }
        if (na < 0 || nb < 0) {
            blad = QStringLiteral("Nie można odczytać %1: %2")
                       .arg(Tekst(na < 0 ? a : b), TBladSystemu::Opis(errno));
            zamknij();
            return false;
        }
        if (na != nb || std::memcmp(ba.data(), bb.data(), static_cast<std::size_t>(na)) != 0) {
            blad = QStringLiteral("Kopia pliku %1 różni się od pliku źródłowego").arg(Tekst(b));
            zamknij();
            return false;
        }
        if (na == 0)
            break;
    }
    zamknij();
    return true;
}

} // namespace

QString TOperacjePlikowe::PorownajKopie(const QString &zrodlo, const QString &kopia, bool zawartosc,
                                        const std::function<bool()> &przerwij)
{
    const fs::path z = Sciezka(zrodlo);
    const fs::path k = Sciezka(kopia);
    std::error_code ec;
    fs::recursive_directory_iterator it(k, fs::directory_options::none, ec);
    if (ec)
        return QStringLiteral("Nie można odczytać kopii %1: %2").arg(Tekst(k), Opis(ec));
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            return QStringLiteral("Nie można odczytać kopii %1: %2").arg(Tekst(k), Opis(ec));
        if (przerwij && przerwij())
            return QStringLiteral("Przerwano");
        struct stat sk;
        if (::lstat(it->path().c_str(), &sk) != 0 || !S_ISREG(sk.st_mode))
            continue;
        const fs::path zr = z / it->path().lexically_relative(k);
        struct stat sz;
        if (::lstat(zr.c_str(), &sz) != 0 || !S_ISREG(sz.st_mode))
            continue;
        if (sk.st_size != sz.st_size)
            return QStringLiteral("Kopia pliku %1 ma %2 B, a plik źródłowy %3 B")
                .arg(Tekst(it->path()))
                .arg(static_cast<qint64>(sk.st_size))
                .arg(static_cast<qint64>(sz.st_size));
        QString blad;
        if (zawartosc && !TeSameBajty(zr, it->path(), blad))
            return blad;
    }
    return QString();
}
