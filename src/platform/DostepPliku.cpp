/*
 * Wraps the Linux calls for examining files, testing whether one is free for writing, opening it
 * without hanging and pushing its data to the disk. Each method works from a path and keeps
 * nothing between calls, so an answer describes the file only at the moment of the call. Opisz
 * fills the record whose two nanosecond times KrokCzasuNs later judges. Failures come back as
 * false or as text made by TBladSystemu, with no exception thrown for them here.
 */
#include "platform/DostepPliku.h"

#include "platform/BladSystemu.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

bool TDostepPliku::Opisz(const std::string &Sciezka, TOpis &Opis)
{
    struct stat St;
    // On failure the caller's record stays as it was, so its fields mean something only after
    // true.
    if (::lstat(Sciezka.c_str(), &St) != 0)
        return false;
    Opis.Rozmiar = static_cast<std::uint64_t>(St.st_size);
    Opis.Czas = St.st_mtime;
    Opis.Tryb = St.st_mode;
    Opis.Urzadzenie = static_cast<std::uint64_t>(St.st_dev);
    Opis.Wezel = static_cast<std::uint64_t>(St.st_ino);
    // The cast comes before the multiplication to keep it in 64 bits. 5 s and 20 ns give
    // 5000000020.
    Opis.CzasNs = static_cast<std::int64_t>(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec;
    Opis.ZmianaNs = static_cast<std::int64_t>(St.st_ctim.tv_sec) * 1000000000 + St.st_ctim.tv_nsec;
    Opis.Uid = St.st_uid;
    Opis.Gid = St.st_gid;
    Opis.Rodzaj = S_ISREG(St.st_mode)   ? TRodzaj::Plik
                  : S_ISDIR(St.st_mode) ? TRodzaj::Folder
                  : S_ISLNK(St.st_mode) ? TRodzaj::Link
                                        : TRodzaj::Inny;
    return true;
}

std::int64_t TDostepPliku::ZegarNs()
{
    struct timespec T;
    ::clock_gettime(CLOCK_REALTIME_COARSE, &T);
    return static_cast<std::int64_t>(T.tv_sec) * 1000000000 + T.tv_nsec;
}

bool TDostepPliku::Czytelny(const std::string &Sciezka)
{
    // With the rights the program opens files with (access() asks with the real ones).
    return ::faccessat(AT_FDCWD, Sciezka.c_str(), R_OK, AT_EACCESS) == 0;
}

bool TDostepPliku::WolnyDoZapisu(const std::string &Sciezka)
{
    struct stat St;
    if (::stat(Sciezka.c_str(), &St) != 0 || !S_ISREG(St.st_mode))
        return false;
    // Root passes the access test below even on a file with no write bit at all, so the bits are
    // looked at separately.
    if ((St.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    if (::faccessat(AT_FDCWD, Sciezka.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
        return false;
    // A read-only descriptor is enough for a write lease and does not itself count as a writer.
    const int Fd = ::open(Sciezka.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (Fd < 0)
        return false;
    bool Wolny = true;
    // The lease is only a probe and is given back at once. The kernel refuses it while any other
    // descriptor has the file open, including one of this very process. An errno other than these
    // two says nothing about use, so the file still counts as free.
    if (::fcntl(Fd, F_SETLEASE, F_WRLCK) == 0)
        ::fcntl(Fd, F_SETLEASE, F_UNLCK);
    else if (errno == EAGAIN || errno == EBUSY)
        Wolny = false;
    ::close(Fd);
    return Wolny;
}

std::string TDostepPliku::Utrwal(const std::string &Sciezka)
{
    const int Fd = ::open(Sciezka.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return Sciezka + ": " + TBladSystemu::OpisBajty(errno);
    std::string Blad;
    // The text is made before close(), which may overwrite errno.
    if (::fsync(Fd) != 0)
        Blad = Sciezka + ": " + TBladSystemu::OpisBajty(errno);
    ::close(Fd);
    if (!Blad.empty())
        return Blad;
    const auto Koniec = Sciezka.find_last_of('/');
    // The folder's entry for the file needs a flush of its own. "a.db" gives ".", "/a.db" gives
    // "/" and "/x/a.db" gives "/x".
    const std::string Folder = Koniec == std::string::npos ? std::string(".")
                               : Koniec == 0               ? std::string("/")
                                                           : Sciezka.substr(0, Koniec);
    const int FdFolderu = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FdFolderu >= 0) {
        ::fsync(FdFolderu);
        ::close(FdFolderu);
    }
    return std::string();
}

std::FILE *TDostepPliku::OtworzZwykly(const std::string &Sciezka, std::uint64_t &Rozmiar, std::string &Blad)
{
    // O_NONBLOCK keeps open() from waiting for a writer on a FIFO, and O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int Fd = ::open(Sciezka.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) {
        Blad = Sciezka + ": " + TBladSystemu::OpisBajty(errno);
        return nullptr;
    }
    struct stat St;
    // The type is tested on the open descriptor, not on the path, so it belongs to the very object
    // that will be read.
    if (::fstat(Fd, &St) != 0) {
        Blad = Sciezka + ": " + TBladSystemu::OpisBajty(errno);
        ::close(Fd);
        return nullptr;
    }
    if (!S_ISREG(St.st_mode)) {
        Blad = Sciezka + ": to nie jest zwykły plik";
        ::close(Fd);
        return nullptr;
    }
    // Non-blocking mode was needed for open() alone; the reader gets an ordinary descriptor.
    const int Flagi = ::fcntl(Fd, F_GETFL);
    if (Flagi >= 0)
        (void)::fcntl(Fd, F_SETFL, Flagi & ~O_NONBLOCK);
    // From here the stream owns the descriptor and the caller's fclose() closes both. When
    // fdopen() fails, the descriptor is still ours to close.
    std::FILE *Plik = ::fdopen(Fd, "rb");
    if (!Plik) {
        Blad = Sciezka + ": " + TBladSystemu::OpisBajty(errno);
        ::close(Fd);
        return nullptr;
    }
    Rozmiar = static_cast<std::uint64_t>(St.st_size);
    return Plik;
}

std::string TDostepPliku::ZPamieciNaDysk(const std::string &Sciezka)
{
    const int Fd = ::open(Sciezka.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return Sciezka + ": " + TBladSystemu::OpisBajty(errno);
    std::string Blad;
    // Dirty pages are not dropped: they go to the disk first.
    if (::fdatasync(Fd) != 0 && errno != EINVAL && errno != EROFS)
        Blad = Sciezka + ": " + TBladSystemu::OpisBajty(errno);
    else
        (void)::posix_fadvise(Fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(Fd);
    return Blad;
}

std::int64_t TDostepPliku::KrokCzasuNs(const TOpis &Opis)
{
    constexpr std::int64_t SEKUNDA = 1'000'000'000;
    // Both times must be whole seconds. A modification time can be set by a program, for instance
    // when a file is unpacked, and so be whole on a fine file system too; the status change time
    // comes from the kernel's clock.
    if (Opis.CzasNs % SEKUNDA == 0 && Opis.ZmianaNs % SEKUNDA == 0)
        return 2 * SEKUNDA;
    return 100'000'000;
}
