// The headless program, killed with SIGKILL at random moments of copy, archive and move
// tasks, never leaves a file cut short under a final name, a final archive that does not
// test whole, a lost source file or a damaged database.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Zegar = std::chrono::steady_clock;
using Wzorzec = QMap<QString, QByteArray>; // relative path -> content

// A file that can't be opened reads as empty, just like a file of zero bytes. Where that
// difference matters the caller must check existence separately, as the move test does.
QByteArray Czytaj(const QString &Sciezka)
{
    QFile F(Sciezka);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Creates the missing parent folders first, so Rozpakuj can write pod0 to pod3 without making
// them. A short write counts as failure.
bool Zapisz(const QString &Sciezka, const QByteArray &Tresc)
{
    QDir().mkpath(QFileInfo(Sciezka).path());
    QFile F(Sciezka);
    return F.open(QIODevice::WriteOnly) && F.write(Tresc) == Tresc.size();
}

// A small tree: some files compress well, some do not, a few are empty.
Wzorzec Drzewo(std::mt19937 &Los)
{
    Wzorzec W;
    for (int i = 0; i < 48; ++i) {
        // Files 0, 12, 24 and 36 are empty, the others hold up to 299999 bytes.
        const std::size_t Rozmiar = i % 12 == 0 ? 0 : Los() % 300000;
        QByteArray Tresc(static_cast<qsizetype>(Rozmiar), Qt::Uninitialized);
        // Odd files get random bytes. Even ones get runs of seven equal letters: file 2 starts
        // with seven c, then seven d. The buffer starts uninitialized, so this loop has to set
        // each byte.
        for (qsizetype j = 0; j < Tresc.size(); ++j)
            Tresc[j] = i % 2 ? static_cast<char>(Los()) : static_cast<char>('a' + (j / 7 + i) % 26);
        W.insert(QStringLiteral("pod%1/plik%2.dat").arg(i % 4).arg(i), Tresc);
    }
    return W;
}

bool Rozpakuj(const Wzorzec &W, const QString &Folder)
{
    for (auto It = W.cbegin(); It != W.cend(); ++It)
        if (!Zapisz(Folder + QLatin1Char('/') + It.key(), It.value()))
            return false;
    return true;
}

// Files (not folders) below `Folder`, with paths relative to it.
QStringList Pliki(const QString &Folder)
{
    QStringList L;
    QDirIterator It(Folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (It.hasNext())
        L << QDir(Folder).relativeFilePath(It.next());
    // Directory iteration has no fixed order. Sorting gives the order of the QMap keys, so the
    // list can be compared directly with fWzorzec.keys().
    L.sort();
    return L;
}

// Runs `Program` with arguments; when `ZabijPoMs` >= 0 it is killed with SIGKILL after that
// many milliseconds. Returns the exit code, -1 when killed.
int Uruchom(const QString &Program, const QStringList &Argumenty, int ZabijPoMs = -1,
            const QString &Wyjscie = QString())
{
    // Argv points into these strings, so the vector has to be complete before the first pointer is
    // taken: a later push_back could move the strings and leave the pointers dangling.
    std::vector<std::string> Napisy{QFile::encodeName(Program).toStdString()};
    for (const QString &A : Argumenty)
        Napisy.push_back(A.toStdString());
    std::vector<char *> Argv;
    for (std::string &N : Napisy)
        Argv.push_back(N.data());
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Akcje;
    posix_spawn_file_actions_init(&Akcje);
    const std::string Plik =
        Wyjscie.isEmpty() ? std::string("/dev/null") : QFile::encodeName(Wyjscie).toStdString();
    // Output 1 goes to the chosen file, emptied first, or to /dev/null. Output 2 is then
    // duplicated from it, so this order matters: errors land in the same file as normal output.
    posix_spawn_file_actions_addopen(&Akcje, 1, Plik.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&Akcje, 1, 2);
    pid_t Pid = 0;
    const int Blad = posix_spawn(&Pid, Argv[0], &Akcje, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Akcje);
    // The codes -100 (not started) and -101 (wait failed) lie outside the exit codes 0 to 255 and
    // differ from -1 for a killed child.
    if (Blad != 0)
        return -100;
    // The child may finish before the time is up. It isn't waited for until below, so its pid
    // can't pass to another process and the signal does no harm; the function then returns the
    // real exit code instead of -1.
    if (ZabijPoMs >= 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(ZabijPoMs * 1000LL));
        ::kill(Pid, SIGKILL);
    }
    int Stan = 0;
    if (::waitpid(Pid, &Stan, 0) != Pid)
        return -101;
    return WIFEXITED(Stan) ? WEXITSTATUS(Stan) : -1;
}

// A direct SQLite connection for the tests, apart from the program's own code. It is open from
// construction to destruction, and each query finalizes its statement, which sqlite3_close needs
// in order to release the connection.
class Baza
{
public:
    explicit Baza(const QString &Plik) { sqlite3_open(QFile::encodeName(Plik).constData(), &fDb); }
    ~Baza() { sqlite3_close(fDb); }
    // Returns the first column of the first row as text. Without a row the result starts with
    // "błąd: ", so a failed query can't equal an expected value such as "ok" or "1". A statement
    // like INSERT gives no row either: it is carried out, but the returned text means nothing.
    // Only the first statement in Sql is run.
    QString Wartosc(const QString &Sql)
    {
        sqlite3_stmt *S = nullptr;
        QString W;
        if (sqlite3_prepare_v2(fDb, Sql.toUtf8().constData(), -1, &S, nullptr) == SQLITE_OK
            && sqlite3_step(S) == SQLITE_ROW)
            W = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(S, 0)));
        else
            W = QStringLiteral("błąd: ") + QString::fromUtf8(sqlite3_errmsg(fDb));
        sqlite3_finalize(S);
        return W;
    }

private:
    sqlite3 *fDb = nullptr;
};

// Gives each test its own copy of the program, a database and a random source tree, all below one
// temporary folder. A test adds a task with Dodaj and hands its id to Zabijaj, which runs and
// kills the program and calls back to check and reset the files. The program has to run once in
// SetUp before Dodaj, since the fixture itself creates no tables.
class Zabicia : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fKorzen.isValid());
        const QString Prog = fKorzen.filePath(QStringLiteral("prog"));
        ASSERT_TRUE(QDir().mkpath(Prog));
        fProgram = Prog + QStringLiteral("/RurozedeDudevo");
        // The program runs from its own folder, and the tests look for its database in data/
        // beside it, so a build tree's data stays out of the test.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TORMELIN_BINARY_DIR "/src/app/RurozedeDudevo"), fProgram));
        // Uruchom passes on this process's environment, so these two settings reach each program
        // it starts. The bus address names a socket that doesn't exist, which keeps the children
        // off the real system bus.
        qputenv("XDG_DATA_HOME", QFile::encodeName(fKorzen.filePath(QStringLiteral("xdg"))));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        const QString Info = fKorzen.filePath(QStringLiteral("info.txt"));
        ASSERT_EQ(Uruchom(fProgram, {QStringLiteral("--info")}, -1, Info), 0);
        // The id printed after IDSYSTEMU goes into the ids column of the tasks that Dodaj adds.
        const QRegularExpressionMatch M =
            QRegularExpression(QStringLiteral("IDSYSTEMU: (\\S+)")).match(QString::fromUtf8(Czytaj(Info)));
        ASSERT_TRUE(M.hasMatch());
        fIds = M.captured(1);
        fBaza = Prog + QStringLiteral("/data/data.db");

        const char *Ile = std::getenv("TORMELIN_CHWILE_ZABICIA");
        // Only a positive number replaces the default: "200" gives 200 kills, while "0", "abc" or
        // an unset variable gives 50.
        fChwile = Ile && std::atoi(Ile) > 0 ? std::atoi(Ile) : 50;
        // A new seed for each test, so file contents and kill moments differ between runs.
        fLos.seed(std::random_device{}());
        fWzorzec = Drzewo(fLos);
        // The last folder name matters: the copy and move checks expect the tree under "Dane"
        // inside the dated folder.
        fZrodlo = fKorzen.filePath(QStringLiteral("zrodlo/Dane"));
        ASSERT_TRUE(Rozpakuj(fWzorzec, fZrodlo));
    }

    // Inserts a task straight into the table and returns its id. The tests use Typ 0 for a copy, 1
    // for an archive and 10 for a move. The connection closes on return, before the program
    // starts.
    qint64 Dodaj(const QString &Nazwa, int Typ, const QString &Zrodlo, const QString &Cel)
    {
        Baza B(fBaza);
        const QString Sql =
            QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, zrodlo, cel) "
                           "VALUES ('%1', '%2', '2030-01-01 10:00:00', 0, %3, 0, '%4', '%5'); "
                           "SELECT max(id) FROM dkt_backups")
                .arg(fIds, Nazwa)
                .arg(Typ)
                .arg(Zrodlo, Cel);
        // Wartosc runs one statement at a time, so the text is cut at "; ". The arguments go in
        // unescaped: none may contain that separator or a single quote. The highest id is the new
        // row's, as no program is running to add another.
        const QStringList Czesci = Sql.split(QStringLiteral("; "));
        B.Wartosc(Czesci[0]);
        return B.Wartosc(Czesci[1]).toLongLong();
    }

    // Runs the task whole once (its length sets the span of the kill moments), then kills it
    // at random moments; after every run `Sprawdz` checks the target and `Przywroc` starts over.
    void Zabijaj(qint64 Id, const std::function<void(const QString &)> &Sprawdz,
                 const std::function<void()> &Przywroc)
    {
        const QStringList Argumenty{QStringLiteral("--run"), QString::number(Id)};
        const auto Start = Zegar::now();
        const QString Wyjscie = fKorzen.filePath(QStringLiteral("wyjscie.txt"));
        // The full run has to succeed, otherwise its duration would say nothing about where to
        // kill. The program's output goes into the failure message.
        ASSERT_EQ(Uruchom(fProgram, Argumenty, -1, Wyjscie), 0) << Czytaj(Wyjscie).toStdString();
        const int Dlugosc = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Zegar::now() - Start).count());
        Sprawdz(QStringLiteral("pełny przebieg"));
        Przywroc();
        // Stops at the first failure. An ASSERT inside Sprawdz only leaves that callback, so the
        // loop has to look at the failure state itself.
        for (int i = 0; i < fChwile && !HasFatalFailure() && !HasFailure(); ++i) {
            // Both ends are possible: for a full run of 180 ms the moment lies between 0 and 180.
            // The added one also keeps the divisor above zero when the run took under a
            // millisecond.
            const int Chwila = static_cast<int>(fLos() % static_cast<unsigned>(Dlugosc + 1));
            // The exit code is ignored, because a run may end before its kill moment. The files
            // must be right either way.
            Uruchom(fProgram, Argumenty, Chwila);
            Sprawdz(QStringLiteral("zabity po %1 ms z %2").arg(Chwila).arg(Dlugosc));
            // Resets only files. The database keeps what the killed runs left in it, so the next
            // run starts from that state and the integrity check at the end covers all of them
            // together.
            Przywroc();
        }
        EXPECT_EQ(Baza(fBaza).Wartosc(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }

    // A dated folder holding a copy of the source: whole, byte for byte.
    void SprawdzDrzewo(const QString &Folder, const QString &Kiedy)
    {
        // Comparing the lists finds missing and extra files, including a missing empty one, which
        // a comparison of contents alone would take for equal.
        const QStringList Jest = Pliki(Folder);
        EXPECT_EQ(Jest, QStringList(fWzorzec.keys())) << Folder.toStdString() << " " << Kiedy.toStdString();
        for (const QString &P : Jest)
            EXPECT_TRUE(Czytaj(Folder + QLatin1Char('/') + P) == fWzorzec.value(P))
                << "cut short: " << (Folder + QLatin1Char('/') + P).toStdString() << " "
                << Kiedy.toStdString();
    }

    // Direct entries only, files and folders, hidden ones included, so unfinished work under a
    // dotted name is seen too.
    static QStringList Wpisy(const QString &Folder)
    {
        return QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Leaves the folder in place but empty, as it was before the first run.
    static void Wyczysc(const QString &Folder)
    {
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
    }

    QTemporaryDir fKorzen;
    QString fProgram;
    QString fIds;
    QString fBaza;
    QString fZrodlo;
    Wzorzec fWzorzec;
    std::mt19937 fLos;
    int fChwile = 50;
};

TEST_F(Zabicia, KopiaFolderu)
{
    const QString Cel = fKorzen.filePath(QStringLiteral("kopie"));
    QDir().mkpath(Cel);
    const qint64 Id = Dodaj(QStringLiteral("kopia"), 0, fZrodlo, Cel);
    Zabijaj(
        Id,
        [&](const QString &Kiedy) {
            // A kill before the first write leaves no entries, which is a valid result. Anything
            // without the .part ending counts as finished and has to be complete.
            for (const QString &N : Wpisy(Cel)) {
                if (N.endsWith(QLatin1String(".part")))
                    continue; // unfinished work under a temporary name
                ASSERT_TRUE(N.startsWith(QLatin1String("kopia-"))) << N.toStdString();
                // The dated folder holds the source folder itself, not its contents directly, and
                // nothing else.
                EXPECT_EQ(Wpisy(Cel + QLatin1Char('/') + N), QStringList{QStringLiteral("Dane")})
                    << Kiedy.toStdString();
                SprawdzDrzewo(Cel + QLatin1Char('/') + N + QStringLiteral("/Dane"), Kiedy);
            }
            // The source is only read.
            SprawdzDrzewo(fZrodlo, Kiedy);
        },
        [&] { Wyczysc(Cel); });
}

TEST_F(Zabicia, Archiwum)
{
    const QString Cel = fKorzen.filePath(QStringLiteral("archiwa"));
    QDir().mkpath(Cel);
    const qint64 Id = Dodaj(QStringLiteral("archiwum"), 1, fZrodlo, Cel);
    const QString Lista = fKorzen.filePath(QStringLiteral("lista.txt"));
    Zabijaj(
        Id,
        [&](const QString &Kiedy) {
            for (const QString &N : Wpisy(Cel)) {
                // Matches anywhere in the name, so a temporary name with something after .part is
                // skipped as well.
                if (N.contains(QLatin1String(".zip.part")))
                    continue;
                ASSERT_TRUE(N.endsWith(QLatin1String(".zip"))) << N.toStdString();
                const QString Zip = Cel + QLatin1Char('/') + N;
                // unzip -t unpacks each entry in memory and checks its CRC, so a cut or damaged
                // archive gives a nonzero code.
                EXPECT_EQ(Uruchom(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-tqq"), Zip}), 0)
                    << Zip.toStdString() << " " << Kiedy.toStdString();
                // -Z1 prints one entry name per line. A failed listing ends the check here, before
                // an incomplete list is compared.
                ASSERT_EQ(Uruchom(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-Z1"), Zip}, -1, Lista),
                          0);
                QStringList Nazwy;
                // Folder entries end in a slash and are dropped, because the pattern holds only
                // files. The names have no leading "Dane/", unlike the paths in the copy test.
                for (const QString &L :
                     QString::fromUtf8(Czytaj(Lista)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                    if (!L.endsWith(QLatin1Char('/')))
                        Nazwy << L;
                Nazwy.sort();
                EXPECT_EQ(Nazwy, QStringList(fWzorzec.keys())) << Kiedy.toStdString();
            }
        },
        [&] { Wyczysc(Cel); });
}

// A pass killed in the middle of an archive leaves a trace: the next pass records the run as
// failed (once), removes its unfinished archive at once and names the task.
TEST_F(Zabicia, PrzerwanyPrzebiegZostawiaSlad)
{
    const QString Zrodlo = fKorzen.filePath(QStringLiteral("rzadkie"));
    const QString Cel = fKorzen.filePath(QStringLiteral("archiwa"));
    QDir().mkpath(Zrodlo);
    QDir().mkpath(Cel);
    {
        // Zeros enough to keep the writer busy far longer than finding its file takes.
        QFile F(Zrodlo + QStringLiteral("/rzadki.img"));
        // resize sets the length to 64 GiB without writing data, so on a file system with sparse
        // files it takes almost no disk space.
        ASSERT_TRUE(F.open(QIODevice::WriteOnly) && F.resize(64LL << 30));
    }
    const qint64 Id = Dodaj(QStringLiteral("nocna kopia"), 1, Zrodlo, Cel);

    std::string Prog = QFile::encodeName(fProgram).toStdString();
    std::string Run = "--run", IdTekst = std::to_string(Id);
    // Started by hand because Uruchom returns only after the child has ended, while this test has
    // to watch the target folder as the archive is being written.
    char *Argv[] = {Prog.data(), Run.data(), IdTekst.data(), nullptr};
    posix_spawn_file_actions_t Akcje;
    posix_spawn_file_actions_init(&Akcje);
    posix_spawn_file_actions_addopen(&Akcje, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Akcje, 2, "/dev/null", O_WRONLY, 0);
    pid_t Pid = 0;
    ASSERT_EQ(posix_spawn(&Pid, Argv[0], &Akcje, nullptr, Argv, environ), 0);
    posix_spawn_file_actions_destroy(&Akcje);
    const auto Koniec = Zegar::now() + std::chrono::minutes(3);
    QStringList Czesci;
    // Looks every 5 ms for at most three minutes. If nothing appears the child is still killed and
    // reaped, and the checks below then report the failure.
    while (Czesci.isEmpty() && Zegar::now() < Koniec) {
        Czesci = QDir(Cel).entryList({QStringLiteral("*.zip.part")}, QDir::Files | QDir::Hidden);
        if (Czesci.isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(Pid, SIGKILL);
    int Stan = 0;
    ASSERT_EQ(::waitpid(Pid, &Stan, 0), Pid);
    // Guards the premise of the test: if the program had ended by itself there would be no
    // interrupted run to examine.
    ASSERT_TRUE(WIFSIGNALED(Stan)) << "the archive ended before it was found";
    ASSERT_EQ(Czesci.size(), 1);
    Baza B(fBaza);
    const auto Pole = [&](const char *Kolumna) {
        return B.Wartosc(
            QStringLiteral("SELECT %1 FROM dkt_backups WHERE id=%2").arg(QLatin1String(Kolumna)).arg(Id));
    };
    // The killed run couldn't reset its status, and this leftover is the trace the next pass has
    // to work from.
    ASSERT_EQ(Pole("status"), QStringLiteral("1"));
    // Read before the next pass runs. The history row must carry this value as its dt, which ties
    // it to the killed run.
    const QString Dts = Pole("dts");

    const QString Wyjscie = fKorzen.filePath(QStringLiteral("wyjscie.txt"));
    const QString Tekst = QStringLiteral("Przerwano: program zakończył się w trakcie zadania");
    const QString Historia =
        QStringLiteral("SELECT count(*) FROM dkt_backups_history WHERE idb=%1 AND status=1 "
                       "AND serror='%2' AND dt='%3'")
            .arg(Id)
            .arg(Tekst, Dts);
    // The first pass has to record the interruption, the second must not record it again: the
    // count stays 1. Both still return 1 and name the task, as the error remains in its row.
    for (int Przebieg = 0; Przebieg < 2; ++Przebieg) {
        EXPECT_EQ(Uruchom(fProgram, {QStringLiteral("--run-due")}, -1, Wyjscie), 1);
        EXPECT_TRUE(QString::fromUtf8(Czytaj(Wyjscie)).contains(QStringLiteral("%1 nocna kopia:").arg(Id)))
            << Czytaj(Wyjscie).toStdString();
        EXPECT_EQ(B.Wartosc(Historia), QStringLiteral("1"));
        EXPECT_EQ(Pole("serror"), Tekst);
        EXPECT_EQ(QDir(Cel).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// Moves on the same file system (a rename) and, where /dev/shm is another one, across file
// systems (a copy, then the removal of the source): every source file stays somewhere whole.
TEST_F(Zabicia, PrzeniesienieFolderu)
{
    struct stat Tu
    {
    };
    struct stat Shm
    {
    };
    // Different st_dev values mean different file systems, between which rename can't work. Both
    // stat calls must succeed before the numbers are compared. Without a writable /dev/shm only
    // the move within one file system is tested.
    const bool InnySystem = ::stat(QFile::encodeName(fKorzen.path()).constData(), &Tu) == 0
                            && ::stat("/dev/shm", &Shm) == 0 && Tu.st_dev != Shm.st_dev
                            && ::access("/dev/shm", W_OK) == 0;
    std::unique_ptr<QTemporaryDir> Pamiec;
    QStringList Zrodla{fKorzen.filePath(QStringLiteral("ruch/Dane"))};
    if (InnySystem) {
        Pamiec = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/zabicia-XXXXXX"));
        Zrodla << Pamiec->filePath(QStringLiteral("Dane"));
    }
    const int Chwile = fChwile;
    // Shares the kills between the sources, rounding up so that each gets at least one: 50 over
    // two sources gives 25 each, 5 gives 3 each. Zabijaj reads the changed field.
    fChwile = (Chwile + static_cast<int>(Zrodla.size()) - 1) / static_cast<int>(Zrodla.size());
    for (const QString &Zrodlo : Zrodla) {
        const QString Cel = fKorzen.filePath(QStringLiteral("przeniesione"));
        QDir().mkpath(Cel);
        ASSERT_TRUE(Rozpakuj(fWzorzec, Zrodlo));
        const qint64 Id = Dodaj(QStringLiteral("ruch"), 10, Zrodlo, Cel);
        Zabijaj(
            Id,
            [&](const QString &Kiedy) {
                // Collects the places where a file may be after a kill: each target folder,
                // finished or .part, and the source.
                QStringList Miejsca;
                for (const QString &N : Wpisy(Cel)) {
                    const QString D = Cel + QLatin1Char('/') + N;
                    Miejsca << D + QStringLiteral("/Dane");
                    // Only a folder under its final name has to hold the whole tree. A .part
                    // folder may be incomplete, as long as the missing files are still elsewhere.
                    if (!N.endsWith(QLatin1String(".part")))
                        SprawdzDrzewo(D + QStringLiteral("/Dane"), Kiedy);
                }
                Miejsca << Zrodlo;
                for (auto It = fWzorzec.cbegin(); It != fWzorzec.cend(); ++It) {
                    bool Jest = false;
                    for (const QString &M : Miejsca)
                        Jest = Jest
                               || (QFileInfo::exists(M + QLatin1Char('/') + It.key())
                                   && Czytaj(M + QLatin1Char('/') + It.key()) == It.value());
                    EXPECT_TRUE(Jest) << "lost: " << It.key().toStdString() << " " << Kiedy.toStdString();
                }
            },
            [&] {
                // A move uses up its source, so unlike the other tests this one has to rebuild it
                // as well. The old source goes first, since a kill may have left part of it
                // behind.
                Wyczysc(Cel);
                QDir(Zrodlo).removeRecursively();
                Rozpakuj(fWzorzec, Zrodlo);
            });
        // Zabijaj returns without a reset when the full run fails, so the target is emptied here
        // before the next source uses the same folder.
        Wyczysc(Cel);
    }
}

} // namespace
