/*
 * Puts files, symbolic links and folders in place with a given mode, owner and modification time.
 * Files and links are first built under a hidden temporary name and renamed to the target only
 * when complete, so a half-written one never appears under the final name. For a file the order is
 * constructor, Pisz, Ustaw, Zamknij. Temporary names carry the process id, by which UsunPorzucone
 * later recognises those whose process has ended.
 */
#include "platform/PlikiPrzywracania.h"

#include "platform/BladSystemu.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno, so it must run straight after the failed call, before any clean-up such as unlink
// can overwrite it.
std::string Opis(const std::string &Sciezka)
{
    return Sciezka + ": " + TBladSystemu::OpisBajty(errno);
}

std::string Folder(const std::string &Sciezka)
{
    const std::size_t Ukosnik = Sciezka.rfind('/');
    return Ukosnik == std::string::npos ? std::string(".") : Sciezka.substr(0, Ukosnik);
}

// The process id and a counter keep names apart between processes and between threads: "a.txt" in
// "/d" for process 1234 gives "/d/.a.txt.1234.0.przywracany" first. UsunPorzucone parses this
// layout, so the two must change together.
std::string NazwaTymczasowa(const std::string &Folder, const std::string &Nazwa)
{
    static std::atomic<unsigned> Licznik{0};
    char Dopisek[64];
    std::snprintf(Dopisek, sizeof Dopisek, ".%ld.%u.przywracany", static_cast<long>(::getpid()),
                  Licznik.fetch_add(1));
    // The name may be as long as a name can be: the temporary one keeps only its start.
    return Folder + "/." + Nazwa.substr(0, 160) + Dopisek;
}

timespec Czas(std::int64_t CzasNs)
{
    timespec T{};
    T.tv_sec = static_cast<time_t>(CzasNs / 1000000000);
    T.tv_nsec = static_cast<long>(CzasNs % 1000000000);
    // Division rounds towards zero, but tv_nsec may not be negative. For -1 ns the quotient is 0
    // and the remainder -1, which becomes second -1 plus 999999999 ns.
    if (T.tv_nsec < 0) {
        T.tv_nsec += 1000000000;
        --T.tv_sec;
    }
    return T;
}

// rename that never replaces: link() fails on an existing name, where renameat2 is missing.
bool PrzeniesBezZastapienia(const std::string &Z, const std::string &Do)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, Z.c_str(), AT_FDCWD, Do.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes mean that the kernel or file system lacks the flag, so link() is tried. Any
    // other, such as EEXIST, is the final answer.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    if (::link(Z.c_str(), Do.c_str()) != 0)
        return false;
    ::unlink(Z.c_str());
    return true;
}

// On failure the temporary file is removed too, so the caller has nothing left to clean up.
bool Przenies(const std::string &Z, const std::string &Do, bool Zastap, std::string &Blad)
{
    const bool Ok = Zastap ? ::rename(Z.c_str(), Do.c_str()) == 0 : PrzeniesBezZastapienia(Z, Do);
    if (!Ok) {
        Blad = Opis(Do);
        ::unlink(Z.c_str());
    }
    return Ok;
}

} // namespace

TPlikiPrzywracania::TRodzaj TPlikiPrzywracania::Rodzaj(const std::string &Sciezka)
{
    // lstat does not follow links, so a link to a folder is reported as Link, not Folder.
    struct stat St;
    if (::lstat(Sciezka.c_str(), &St) != 0)
        return TRodzaj::Brak;
    return S_ISREG(St.st_mode)   ? TRodzaj::Plik
           : S_ISDIR(St.st_mode) ? TRodzaj::Folder
           : S_ISLNK(St.st_mode) ? TRodzaj::Link
                                 : TRodzaj::Inny;
}

std::string TPlikiPrzywracania::Rzeczywista(const std::string &Sciezka)
{
    char *Wynik = ::realpath(Sciezka.c_str(), nullptr);
    if (!Wynik)
        return std::string();
    std::string S(Wynik);
    std::free(Wynik);
    return S;
}

bool TPlikiPrzywracania::UtworzFolder(const std::string &Sciezka, std::string &Blad)
{
    if (::mkdir(Sciezka.c_str(), 0777) == 0)
        return true;
    Blad = Opis(Sciezka);
    return false;
}

TPlikiPrzywracania::TPlik::TPlik(const std::string &Folder, const std::string &Nazwa)
    : fSciezka(NazwaTymczasowa(Folder, Nazwa))
{
    // O_EXCL refuses a name that already exists. Mode 0600 keeps the contents private until Ustaw
    // gives the final mode.
    fFd = ::open(fSciezka.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fFd < 0)
        fBlad = Opis(fSciezka);
}

TPlikiPrzywracania::TPlik::~TPlik()
{
    // A descriptor still open here means Zamknij was not reached, so the unfinished file is
    // dropped.
    if (fFd >= 0) {
        ::close(fFd);
        ::unlink(fSciezka.c_str());
    }
}

bool TPlikiPrzywracania::TPlik::Pisz(const void *Dane, std::size_t N)
{
    const char *P = static_cast<const char *>(Dane);
    while (N > 0) {
        // write() may take fewer bytes than asked; the loop carries on from where it stopped.
        const ssize_t W = ::write(fFd, P, N);
        if (W < 0) {
            if (errno == EINTR)
                continue;
            fBlad = Opis(fSciezka);
            return false;
        }
        P += W;
        N -= static_cast<std::size_t>(W);
    }
    return true;
}

// Belongs after the last Pisz, since a later write would move the modification time again. A
// negative Uid leaves both owner and group alone; the access time is not touched.
bool TPlikiPrzywracania::TPlik::Ustaw(std::uint32_t Tryb, std::int64_t CzasNs, std::int64_t Uid,
                                      std::int64_t Gid)
{
    // The owner first: chown drops the set-id bits that fchmod then puts back.
    if (Uid >= 0 && ::fchown(fFd, static_cast<uid_t>(Uid), static_cast<gid_t>(Gid)) != 0) {
        fBlad = Opis(fSciezka);
        return false;
    }
    const timespec T[2] = {{0, UTIME_OMIT}, Czas(CzasNs)};
    if (::fchmod(fFd, static_cast<mode_t>(Tryb & 07777)) != 0 || ::futimens(fFd, T) != 0) {
        fBlad = Opis(fSciezka);
        return false;
    }
    return true;
}

bool TPlikiPrzywracania::TPlik::Zamknij(const std::string &Cel, bool Zastap)
{
    const int Fd = fFd;
    // Cleared before closing, so the destructor neither closes the descriptor twice nor unlinks
    // the temporary name. Cel must be on the same file system as the temporary file, because
    // neither rename nor link crosses one.
    fFd = -1;
    if (::close(Fd) != 0) {
        fBlad = Opis(fSciezka);
        ::unlink(fSciezka.c_str());
        return false;
    }
    return Przenies(fSciezka, Cel, Zastap, fBlad);
}

bool TPlikiPrzywracania::UtworzLink(const std::string &Cel, const std::string &Sciezka, bool Zastap,
                                    std::int64_t CzasNs, std::int64_t Uid, std::int64_t Gid,
                                    std::string &Blad)
{
    const std::size_t Ukosnik = Sciezka.rfind('/');
    const std::string Tymczasowy = NazwaTymczasowa(
        Folder(Sciezka), Ukosnik == std::string::npos ? Sciezka : Sciezka.substr(Ukosnik + 1));
    // symlink() cannot replace an existing name, so the link is also made under a temporary one
    // and then moved.
    if (::symlink(Cel.c_str(), Tymczasowy.c_str()) != 0) {
        Blad = Opis(Tymczasowy);
        return false;
    }
    const timespec T[2] = {{0, UTIME_OMIT}, Czas(CzasNs)};
    if ((Uid >= 0 && ::lchown(Tymczasowy.c_str(), static_cast<uid_t>(Uid), static_cast<gid_t>(Gid)) != 0)
        || ::utimensat(AT_FDCWD, Tymczasowy.c_str(), T, AT_SYMLINK_NOFOLLOW) != 0) {
        Blad = Opis(Tymczasowy);
        ::unlink(Tymczasowy.c_str());
        return false;
    }
    return Przenies(Tymczasowy, Sciezka, Zastap, Blad);
}

// Meant for after the folder's contents are in place: adding an entry changes its modification
// time, and a mode without write permission could block adding more. chmod follows lchown because
// a change of owner may clear set-id bits.
bool TPlikiPrzywracania::UstawFolder(const std::string &Sciezka, std::uint32_t Tryb, std::int64_t CzasNs,
                                     std::int64_t Uid, std::int64_t Gid, std::string &Blad)
{
    const timespec T[2] = {{0, UTIME_OMIT}, Czas(CzasNs)};
    if ((Uid >= 0 && ::lchown(Sciezka.c_str(), static_cast<uid_t>(Uid), static_cast<gid_t>(Gid)) != 0)
        || ::chmod(Sciezka.c_str(), static_cast<mode_t>(Tryb & 07777)) != 0
        || ::utimensat(AT_FDCWD, Sciezka.c_str(), T, AT_SYMLINK_NOFOLLOW) != 0) {
        Blad = Opis(Sciezka);
        return false;
    }
    return true;
}

void TPlikiPrzywracania::UsunPorzucone(const std::string &Folder)
{
    DIR *D = ::opendir(Folder.c_str());
    if (!D)
        return;
    const std::string Koncowka = ".przywracany";
    while (const dirent *E = ::readdir(D)) {
        const std::string N = E->d_name;
        if (N.size() <= Koncowka.size() + 4 || N[0] != '.'
            || N.compare(N.size() - Koncowka.size(), Koncowka.size(), Koncowka) != 0)
            continue;
        // ".<name>.<pid>.<n>.przywracany"
        const std::string Reszta = N.substr(0, N.size() - Koncowka.size());
        // The name itself may contain dots, so the process id is sought from the end. In
        // ".a.txt.1234.0" the last dot precedes the counter 0 and the one before it precedes 1234.
        const std::size_t Kropka2 = Reszta.rfind('.');
        const std::size_t Kropka1 =
            Kropka2 == std::string::npos || Kropka2 == 0 ? std::string::npos : Reszta.rfind('.', Kropka2 - 1);
        if (Kropka1 == std::string::npos || Kropka1 == 0)
            continue;
        const std::string Pid = Reszta.substr(Kropka1 + 1, Kropka2 - Kropka1 - 1);
        if (Pid.empty() || Pid.size() > 10 || Pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long Numer = std::strtol(Pid.c_str(), nullptr, 10);
        // Signal 0 only tests whether the process exists. ESRCH alone proves it is gone; EPERM,
        // for instance, means a live process of another user, whose file must stay.
        if (Numer <= 0 || Numer == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(Numer), 0) == 0
            || errno != ESRCH)
            continue;
        const std::string Sciezka = Folder + "/" + N;
        struct stat St;
        if (::lstat(Sciezka.c_str(), &St) == 0 && (S_ISREG(St.st_mode) || S_ISLNK(St.st_mode))
            && St.st_uid == ::geteuid())
            ::unlink(Sciezka.c_str());
    }
    ::closedir(D);
}

bool TPlikiPrzywracania::MozeZmienicWlasciciela()
{
    return ::geteuid() == 0;
}

void TPlikiPrzywracania::Utrwal(const std::string &Sciezka)
{
    // Opened only to tell syncfs which file system to flush; failure is silent.
    const int Fd = ::open(Sciezka.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0)
        return;
    ::syncfs(Fd);
    ::close(Fd);
}
