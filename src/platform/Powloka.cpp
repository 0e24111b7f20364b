#include "platform/Powloka.h"

#include "platform/BladSystemu.h"
#include "platform/Foldery.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

QString StartOdlaczony(const QString &program, const QStringList &argumenty)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(argumenty);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    if (!p.startDetached())
        return QStringLiteral("Nie można uruchomić %1").arg(program);
    return QString();
}

bool WygladaNaAdres(const QString &cel)
{
    static const QRegularExpression schemat(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return schemat.match(cel).hasMatch();
}

constexpr qsizetype kBledyMax = 64 * 1024;

// Waits up to czekajMs for the script's standard error and adds what came to the kept tail.
// False at end of file.
bool CzytajBledy(int fd, QByteArray &bledy, int czekajMs)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, czekajMs) <= 0)
        return true;
    char bufor[65536];
    const ssize_t n = ::read(fd, bufor, sizeof bufor);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
        return false;
    if (n > 0) {
        bledy.append(bufor, n);
        if (bledy.size() > kBledyMax)
            bledy.remove(0, bledy.size() - kBledyMax);
    }
    return true;
}

QString OstatniaLinia(const QByteArray &bledy)
{
    const QList<QByteArray> linie = bledy.split('\n');
    for (auto l = linie.crbegin(); l != linie.crend(); ++l) {
        const QString t = QString::fromUtf8(*l).trimmed();
        if (!t.isEmpty())
            return t.left(500);
    }
    return QString();
}

QString CzasTekst(qint64 ms)
{
    return ms % 60000 == 0 ? QStringLiteral("%1 min").arg(ms / 60000)
                           : QStringLiteral("%1 s").arg(ms / 1000.0);
}

// Ends the script's process group: SIGTERM, then after up to 2 s SIGKILL for what is left.
void ZakonczGrupe(pid_t pid)
{
    ::kill(-pid, SIGTERM);
    bool lider = true;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) {
        if (lider && ::waitpid(pid, nullptr, WNOHANG) == pid)
            lider = false;
        // The group id stays taken while any member lives, also after the leader was reaped.
        if (!lider && ::kill(-pid, 0) != 0 && errno == ESRCH)
            return;
        ::usleep(20000);
    }
    ::kill(-pid, SIGKILL);
    if (lider)
        ::waitpid(pid, nullptr, 0);
}

} // namespace

QString TPowloka::Otworz(const QString &cel)
{
    const QString t = cel.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Nie podano, co uruchomić");
    const QFileInfo plik(t);
    if (plik.isFile() && plik.isExecutable()) {
        const QString blad = StartOdlaczony(plik.absoluteFilePath(), {});
        return blad.isEmpty() ? blad : QStringLiteral("Nie można uruchomić: %1").arg(t);
    }
    if (!WygladaNaAdres(t) && !plik.exists())
        return QStringLiteral("Nie odnaleziono: %1").arg(t);
    const QString argument = WygladaNaAdres(t) ? t : plik.absoluteFilePath();
    if (!StartOdlaczony(QStringLiteral("xdg-open"), {argument}).isEmpty())
        return QStringLiteral("Nie można otworzyć: %1 (brak programu xdg-open)").arg(t);
    return QString();
}

QString TPowloka::SciezkaSkryptu(const QString &idZadania)
{
    return TFoldery::FolderTymczasowy() + QStringLiteral("asbac-%1.sh").arg(idZadania);
}

QString TPowloka::UruchomKodWsadowy(const QString &idZadania, const QString &kod, qint64 limitMs,
                                    const std::function<bool()> &przerwij)
{
    static const QRegularExpression id(QStringLiteral("^[0-9]+$"));
    if (!id.match(idZadania).hasMatch())
        return QStringLiteral("Niepoprawny identyfikator zadania: %1").arg(idZadania);
    QString sciezka;
    try {
        sciezka = SciezkaSkryptu(idZadania);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    QStringList linie = kod.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    // A new file replaces the old by rename: a previous run still reading it keeps its copy.
    QSaveFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly))
        return QStringLiteral("Nie można zapisać kodu wsadowego w folderze tymczasowym %1: %2")
            .arg(QFileInfo(sciezka).absolutePath(), plik.errorString());
    plik.write(linie.join(QLatin1Char('\n')).toUtf8());
    plik.write("\n");
    if (!plik.commit())
        return QStringLiteral("Nie można zapisać kodu wsadowego w folderze tymczasowym %1: %2")
            .arg(QFileInfo(sciezka).absolutePath(), plik.errorString());
    QFile::setPermissions(sciezka, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString wynik = CzekajNaSkrypt(sciezka, limitMs, przerwij);
    // The shell keeps the file it reads open, so a script left running goes on after this.
    QFile::remove(sciezka);
    return wynik;
}

QString TPowloka::CzekajNaSkrypt(const QString &sciezka, qint64 limitMs,
                                 const std::function<bool()> &przerwij)
{
    int potok[2];
    if (::pipe2(potok, O_CLOEXEC) != 0)
        return QStringLiteral("Nie można uruchomić kodu wsadowego: %1").arg(TBladSystemu::Opis(errno));
    posix_spawn_file_actions_t akcje;
    posix_spawn_file_actions_init(&akcje);
    posix_spawn_file_actions_addopen(&akcje, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&akcje, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&akcje, potok[1], 2);
    posix_spawnattr_t atrybuty;
    posix_spawnattr_init(&atrybuty);
    // A session of its own: the script's process group can be ended as a whole, and the
    // terminal's signals meant for this program do not reach it. Signals blocked or ignored
    // here must not stay so in the script.
    sigset_t pusty;
    sigemptyset(&pusty);
    sigset_t domyslne;
    sigemptyset(&domyslne);
    for (int s : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD})
        sigaddset(&domyslne, s);
    posix_spawnattr_setsigmask(&atrybuty, &pusty);
    posix_spawnattr_setsigdefault(&atrybuty, &domyslne);
    posix_spawnattr_setflags(&atrybuty, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    QByteArray plik = QFile::encodeName(sciezka);
    char sh[] = "/bin/sh";
    char *argv[] = {sh, plik.data(), nullptr};
    pid_t pid = 0;
    const int wynik = ::posix_spawn(&pid, sh, &akcje, &atrybuty, argv, environ);
    posix_spawn_file_actions_destroy(&akcje);
    posix_spawnattr_destroy(&atrybuty);
    ::close(potok[1]);
    if (wynik != 0) {
        ::close(potok[0]);
        return QStringLiteral("Nie można uruchomić kodu wsadowego: %1").arg(TBladSystemu::Opis(wynik));
    }

    QByteArray bledy;
    bool otwarty = true;
    QElapsedTimer czas;
    czas.start();
    int status = 0;
    for (;;) {
        const pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid)
            break;
        if (w < 0 && errno != EINTR) {
            ::close(potok[0]);
            return QStringLiteral("Nie można czekać na kod wsadowy: %1").arg(TBladSystemu::Opis(errno));
        }
        if (przerwij && przerwij()) {
            ZakonczGrupe(pid);
            ::close(potok[0]);
            return QStringLiteral("Kod wsadowy zatrzymano");
        }
        if (limitMs > 0 && czas.elapsed() >= limitMs) {
            // Left running: a thread of its own keeps reading its standard error (a closed
            // pipe would end it on its next write) and collects its exit.
            const int fd = potok[0];
            std::thread([pid, fd] {
                char bufor[4096];
                for (;;) {
                    const ssize_t n = ::read(fd, bufor, sizeof bufor);
                    if (n == 0 || (n < 0 && errno != EINTR))
                        break;
                }
                ::close(fd);
                ::waitpid(pid, nullptr, 0);
            }).detach();
            return QStringLiteral("Kod wsadowy nie zakończył się w ciągu %1 (BatchTimeout); działa dalej")
                .arg(CzasTekst(limitMs));
        }
        if (otwarty)
            otwarty = CzytajBledy(potok[0], bledy, 100);
        else
            ::usleep(100000);
    }
    // What the script wrote before it ended; a background process it left may hold the pipe
    // open, so nothing here waits for the end of the file.
    while (otwarty) {
        const qsizetype przed = bledy.size();
        otwarty = CzytajBledy(potok[0], bledy, 0);
        if (bledy.size() == przed)
            break;
    }
    ::close(potok[0]);

    // The shell names the private file it reads; the user wrote lines of code, not that file.
    QString linia = OstatniaLinia(bledy);
    if (linia.startsWith(sciezka + QStringLiteral(": ")))
        linia = QStringLiteral("wiersz ") + linia.mid(sciezka.size() + 2);
    linia.replace(sciezka, QStringLiteral("kod wsadowy"));
    const QString dopisek = linia.isEmpty() ? QString() : QStringLiteral(": ") + linia;
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 0)
            return QString();
        return QStringLiteral("Kod wsadowy zakończył się kodem %1").arg(WEXITSTATUS(status)) + dopisek;
    }
    if (WIFSIGNALED(status)) {
        const int sygnal = WTERMSIG(status);
        const char *nazwa = ::sigabbrev_np(sygnal);
        return QStringLiteral("Kod wsadowy zakończony sygnałem %1 (SIG%2)")
                   .arg(sygnal)
                   .arg(QString::fromLatin1(nazwa ? nazwa : "?"))
               + dopisek;
    }
    return QStringLiteral("Kod wsadowy zakończył się w nieznany sposób");
}
