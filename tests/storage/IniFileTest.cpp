/*
 * Tests TIniFile on real files in a temporary folder: lookup rules, typed values, in-place
 * editing, encryption, and which files it refuses to read or write. Most tests share one pattern:
 * Zapisz prepares the file, an inner block builds a TIniFile and changes it, and Czytaj compares
 * the bytes afterwards. The block matters because the destructor writes the file, so a comparison
 * made inside it would still see the old content. Objects opened with TylkoOdczyt, and those that
 * could not decrypt their file, must leave it as it was.
 */
#include "storage/IniFile.h"
#include "storage/Encryption.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Each test gets its own folder, which QTemporaryDir deletes with the fixture. If it cannot be
// created, the fatal failure in SetUp keeps the test body from running.
class IniFile : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(katalog.isValid()); }

    QString Sciezka(const QString &nazwa = QStringLiteral("config.ini")) const
    {
        return katalog.filePath(nazwa);
    }

    // Replaces the whole file. A failed ASSERT here leaves just this helper; the calling test goes
    // on.
    void Zapisz(const QByteArray &dane, const QString &nazwa = QStringLiteral("config.ini")) const
    {
        QFile f(Sciezka(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(dane), dane.size());
    }

    QByteArray Czytaj(const QString &nazwa = QStringLiteral("config.ini")) const
    {
        QFile f(Sciezka(nazwa));
        // The marker keeps a file that cannot be opened apart from an empty one, which some tests
        // expect.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir katalog;
};

struct TOdczyt
{
    const char *nazwa;
    QByteArray plik;
    const char *sekcja;
    const char *klucz;
    // An empty string here means the key was found with no value, which must not be mistaken for
    // the default.
    QString oczekiwana; // read with default "DOMYSLNA"
};

QString Znaki(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(QChar(char16_t(u'a' + i % 26)));
    return s;
}

} // namespace

TEST_F(IniFile, ReadsKeysByTheProgramsRules)
{
    // This text occurs in none of the files below, so getting it back proves that the lookup
    // failed.
    const QString dd = QStringLiteral("DOMYSLNA");
    // A header counts only when nothing surrounds its brackets, while blanks around keys and
    // values are dropped. Names match without regard to case for ASCII letters alone, so Ł and ł
    // differ. The search goes on through later sections of the same name: b is absent from the
    // first [P] and comes from [p] as 3. A value is cut to 999 characters before trimming, so 998
    // x, two blanks and yyy keep one blank at the cut and end as 998 x.
    const TOdczyt przypadki[] = {
        {"plain key", "[Ustawienia]\r\nTolerance=5\r\n", "Ustawienia", "Tolerance", QStringLiteral("5")},
        {"missing section", "[Program]\r\nTolerance=5\r\n", "Ustawienia", "Tolerance", dd},
        {"missing key", "[Ustawienia]\r\nLimit=5\r\n", "Ustawienia", "Tolerance", dd},
        {"lower-case header", "[ustawienia]\r\nLimit=7\r\n", "Ustawienia", "Limit", QStringLiteral("7")},
        {"header followed by a blank", "[Ustawienia] \r\nLimit=7\r\n", "Ustawienia", "Limit", dd},
        {"header with leading blank", " [Ustawienia]\r\nLimit=7\r\n", "Ustawienia", "Limit", dd},
        {"blanks and case around key and value", "[Ustawienia]\r\n \t liMIT  =   7 \t\r\n", "Ustawienia",
         "Limit", QStringLiteral("7")},
        {"empty value is not the default", "[Ustawienia]\r\nDefaultPath=\r\n", "Ustawienia", "DefaultPath",
         QString()},
        {"value keeps further equal signs", "[P]\r\nURL=http://x/?a=1&b=2\r\n", "P", "url",
         QStringLiteral("http://x/?a=1&b=2")},
        {"first of two equal keys", "[P]\r\nk=1\r\nK=2\r\n", "P", "k", QStringLiteral("1")},
        {"second occurrence of a section", "[P]\r\na=1\r\n[Q]\r\nb=2\r\n[p]\r\nb=3\r\n", "P", "b",
         QStringLiteral("3")},
        {"line before the first header", "luzna\r\nb=1\r\n[P]\r\na=1\r\n", "P", "b", dd},
        {"key of the next section", "[P]\r\na=1\r\n[Q]\r\nb=2\r\n", "P", "b", dd},
        {"LF line ends", "[Sekcja]\na=1\nb=2\n", "Sekcja", "b", QStringLiteral("2")},
        {"CR line ends", "[Sekcja]\ra=1\rb=2", "Sekcja", "b", QStringLiteral("2")},
        {"blank lines and comments", "[P]\r\n\r\n; uwaga\r\nkomentarz\r\nb=2\r\n", "P", "b",
         QStringLiteral("2")},
        {"Polish letters compared exactly", "[Kompresja\xc5\x81]\r\na=1\r\n", "kompresjaŁ", "a",
         QStringLiteral("1")},
        {"Polish letters differ in case", "[Kompresja\xc5\x81]\r\na=1\r\n", "kompresjał", "a", dd},
        {"UTF-8 value", "[P]\r\nFolder_src=/home/zażółć\r\n", "P", "Folder_src",
         QStringLiteral("/home/zażółć")},
        {"value of 1200 characters", "[P]\r\nv=" + Znaki(1200).toUtf8() + "\r\n", "P", "v", Znaki(999)},
        {"value cut at 999 then trimmed", "[P]\r\nv=" + QByteArray(998, 'x') + "  yyy\r\n", "P", "v",
         QString(998, QLatin1Char('x'))},
    };
    for (const TOdczyt &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Each row overwrites the file that the previous object left behind.
        Zapisz(p.plik);
        const TIniFile ini(Sciezka());
        EXPECT_FALSE(ini.IncorectPassoword());
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(p.sekcja), QString::fromUtf8(p.klucz), dd), p.oczekiwana);
    }
}

TEST_F(IniFile, ConvertsTypedValues)
{
    Zapisz("[B]\r\n"
           "yes=yes\r\nTRUE=TRUE\r\none=1\r\nminus=-1\r\ntwo=2\r\nno=no\r\nzero=0\r\nempty=\r\nabc="
           "abc\r\nFalse=False\r\n"
           "[I]\r\nspaced= 42 \r\nneg=-5\r\nabc=abc\r\nbig=99999999999\r\nreal=1.5\r\n"
           "[F]\r\nreal=1.5\r\ncomma=1,5\r\nint=3\r\n");
    const TIniFile ini(Sciezka());
    const QString B = QStringLiteral("B");
    // The default passed is the opposite of the expected result, so falling back to it would fail
    // the check.
    for (const char *k : {"yes", "TRUE", "one", "minus", "two"}) {
        EXPECT_TRUE(ini.ReadBool(B, QLatin1String(k), false)) << k;
    }
    // A key that is present but not understood, such as abc or an empty value, reads as false even
    // with a default of true; the default is for missing keys.
    for (const char *k : {"no", "zero", "empty", "abc", "False"}) {
        EXPECT_FALSE(ini.ReadBool(B, QLatin1String(k), true)) << k;
    }
    EXPECT_TRUE(ini.ReadBool(B, QStringLiteral("missing"), true));
    EXPECT_FALSE(ini.ReadBool(B, QStringLiteral("missing"), false));

    const QString I = QStringLiteral("I");
    EXPECT_EQ(ini.ReadInteger(I, QStringLiteral("spaced"), 0), 42);
    EXPECT_EQ(ini.ReadInteger(I, QStringLiteral("neg"), 0), -5);
    // Unlike Booleans, integers fall back to the default when the text is not a number. The same
    // goes for 99999999999, which is above the 32-bit maximum of 2147483647, and for 1.5, which is
    // not rounded.
    EXPECT_EQ(ini.ReadInteger(I, QStringLiteral("abc"), 3), 3);
    EXPECT_EQ(ini.ReadInteger(I, QStringLiteral("big"), 3), 3);
    EXPECT_EQ(ini.ReadInteger(I, QStringLiteral("real"), 3), 3);
    EXPECT_EQ(ini.ReadInteger(I, QStringLiteral("missing"), 30), 30);

    const QString F = QStringLiteral("F");
    EXPECT_DOUBLE_EQ(ini.ReadFloat(F, QStringLiteral("real"), 0), 1.5);
    // The decimal sign is a point whatever the locale writes; 1,5 is no number and gives the
    // default.
    EXPECT_DOUBLE_EQ(ini.ReadFloat(F, QStringLiteral("comma"), 7.25), 7.25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(F, QStringLiteral("int"), 0), 3.0);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(F, QStringLiteral("missing"), 0.1), 0.1);
}

// One editing case: the file before, the change, and the exact bytes expected once the object is
// gone. A null przed means that there is no file at all, an empty one means a file of zero bytes.
struct TZapis
{
    const char *nazwa;
    QByteArray przed;
    std::function<void(TIniFile &)> akcja;
    QByteArray po;
};

TEST_F(IniFile, WritesInPlaceAndKeepsEverythingElse)
{
    const QString U = QStringLiteral("Ustawienia");
    // A missing section is appended at the end, a new key goes directly under the first matching
    // header, and an existing key has its whole line replaced, taking the caller's spelling and
    // losing the old blanks. Headers, comments, blank lines and stray text stay where they are. A
    // header with a trailing blank is not recognised, hence the second [Ustawienia] in that row.
    // Line ends become CR LF even when nothing was changed.
    const TZapis przypadki[] = {
        {"new file", QByteArray(), [&](TIniFile &i) { i.WriteInteger(U, QStringLiteral("Limit"), 30); },
         "[Ustawienia]\r\nLimit=30\r\n"},
        {"missing section appended at the end", "[A]\r\nx=1\r\n",
         [](TIniFile &i) {
             i.WriteString(QStringLiteral("Program"), QStringLiteral("HomeURL"), QStringLiteral("v"));
         },
         "[A]\r\nx=1\r\n[Program]\r\nHomeURL=v\r\n"},
        {"new key directly under the header", "[Ustawienia]\r\nLimit=30\r\n[B]\r\n",
         [&](TIniFile &i) { i.WriteBool(U, QStringLiteral("AutoHide"), true); },
         "[Ustawienia]\r\nAutoHide=-1\r\nLimit=30\r\n[B]\r\n"},
        {"existing key replaced in place with the caller's case", "[ustawienia]\r\n  LIMIT = 5 \r\nz=1\r\n",
         [&](TIniFile &i) { i.WriteInteger(U, QStringLiteral("Limit"), -7); },
         "[ustawienia]\r\nLimit=-7\r\nz=1\r\n"},
        {"header with a blank gets a second header", "[Ustawienia] \r\nLimit=5\r\n",
         [&](TIniFile &i) { i.WriteInteger(U, QStringLiteral("Limit"), 6); },
         "[Ustawienia] \r\nLimit=5\r\n[Ustawienia]\r\nLimit=6\r\n"},
        {"value written as given", "[P]\r\n",
         [](TIniFile &i) { i.WriteString(QStringLiteral("P"), QStringLiteral("k"), QStringLiteral(" v ")); },
         "[P]\r\nk= v \r\n"},
        {"stray lines, comments and blank lines kept", "luzna linia=1\r\n; opis\r\n[P]\r\n; c\r\n\r\na=1\r\n",
         [](TIniFile &i) { i.WriteInteger(QStringLiteral("P"), QStringLiteral("a"), 2); },
         "luzna linia=1\r\n; opis\r\n[P]\r\n; c\r\n\r\na=2\r\n"},
        {"key in a second occurrence", "[P]\r\na=1\r\n[Q]\r\n[P]\r\nb=1\r\n",
         [](TIniFile &i) {
             // b already exists in the second [P] and is replaced there; c is new, so it lands
             // under the first [P].
             i.WriteInteger(QStringLiteral("P"), QStringLiteral("b"), 2);
             i.WriteInteger(QStringLiteral("P"), QStringLiteral("c"), 3);
         },
         "[P]\r\nc=3\r\na=1\r\n[Q]\r\n[P]\r\nb=2\r\n"},
        {"LF file written back with CR LF, unchanged", "[Sekcja]\na=1\n", [](TIniFile &) {},
         "[Sekcja]\r\na=1\r\n"},
        {"floats and Booleans", QByteArray(),
         [](TIniFile &i) {
             // Each new key goes directly under the header, so the two end up in reverse order: f
             // is written first, then b above it. False is stored as 0 and true as -1.
             i.WriteFloat(QStringLiteral("P"), QStringLiteral("f"), 0.1);
             i.WriteBool(QStringLiteral("P"), QStringLiteral("b"), false);
         },
         "[P]\r\nb=0\r\nf=0.1\r\n"},
        {"zero-filled file starts empty", QByteArray(4096, '\0'),
         [](TIniFile &i) { i.WriteInteger(QStringLiteral("P"), QStringLiteral("a"), 1); }, "[P]\r\na=1\r\n"},
        {"empty file", QByteArray(""), [](TIniFile &) {}, QByteArray("")},
        {"erase every occurrence of a section", "x\r\n[P]\r\na=1\r\n[Q]\r\nb=1\r\n[p]\r\nc=1\r\n",
         [](TIniFile &i) { i.EraseSection(QStringLiteral("P")); }, "x\r\n[Q]\r\nb=1\r\n"},
    };
    for (const TZapis &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Without this, a row with a null przed would start from the previous row's file.
        QFile::remove(Sciezka());
        if (!p.przed.isNull())
            Zapisz(p.przed);
        {
            // The destructor at the end of this block does the writing; the rows themselves do not
            // call ZapiszPlik.
            TIniFile ini(Sciezka());
            p.akcja(ini);
        }
        EXPECT_EQ(Czytaj(), p.po);
    }
}

TEST_F(IniFile, ListsSectionsAndFields)
{
    // Six letters before the equal sign put it in seventh place, just outside the six bytes
    // checked for signs of encryption. With one letter fewer the file would be refused.
    Zapisz("xxxxxx=1\r\n[Program]\r\n Left =1\r\nkomentarz\r\nTop=2\r\n[Tree]\r\n[program]\r\nWidth=3\r\n");
    const TIniFile ini(Sciezka());
    QStringList l{QStringLiteral("stare")};
    // The list is replaced, not extended: the entry put in beforehand must be gone.
    ini.ReadSections(l);
    // Sections are listed as spelled in the file, repeated ones included, although Program and
    // program are the same section for a lookup.
    EXPECT_EQ(l, (QStringList{QStringLiteral("Program"), QStringLiteral("Tree"), QStringLiteral("program")}));
    ini.ReadFields(QStringLiteral("PROGRAM"), l);
    // Names come back with their blanks, and lines without an equal sign are skipped. Width is
    // missing because only the first section of that name is listed, whereas ReadString also looks
    // in later ones.
    EXPECT_EQ(l, (QStringList{QStringLiteral(" Left "), QStringLiteral("Top")}));
    ini.ReadFields(QStringLiteral("Brak"), l);
    EXPECT_TRUE(l.isEmpty());
}

// A byte-order mark, ";", "=" or a tab among the first six bytes makes the file look encrypted:
// it cannot be decrypted, so every read gives its default and the file is never rewritten.
TEST_F(IniFile, FilesThatLookEncryptedButAreNotStayUntouched)
{
    const QByteArray pliki[] = {
        "\xEF\xBB\xBF[Ustawienia]\r\nTolerance=5\r\n", ";uwaga\r\n[Ustawienia]\r\nTolerance=5\r\n",
        "\t[Ustawienia]\r\nTolerance=5\r\n", "a=1\r\n[Ustawienia]\r\nTolerance=5\r\n"};
    for (const QByteArray &plik : pliki) {
        Zapisz(plik);
        {
            TIniFile ini(Sciezka());
            EXPECT_TRUE(ini.IncorectPassoword());
            // The message has to name the file, so that the user can tell which one failed.
            EXPECT_TRUE(ini.BladOdczytu().contains(Sciezka()));
            EXPECT_EQ(ini.ReadInteger(QStringLiteral("Ustawienia"), QStringLiteral("Tolerance"), 3), 3);
            // The change must not reach the disk, neither through ZapiszPlik nor through the
            // destructor that follows.
            ini.WriteInteger(QStringLiteral("Ustawienia"), QStringLiteral("Tolerance"), 9);
            EXPECT_FALSE(ini.ZapiszPlik());
        }
        EXPECT_EQ(Czytaj(), plik);
    }
}

TEST_F(IniFile, PasswordFileIsEncryptedAndBoundToPasswordAndVolume)
{
    const QString U = QStringLiteral("Ustawienia");
    const QString haslo = QStringLiteral("tajne hasło");
    {
        // The file does not exist yet; the password given here makes the destructor create it
        // encrypted.
        TIniFile ini(Sciezka(), haslo);
        ini.WriteString(U, QStringLiteral("DefaultPath"), QStringLiteral("/kopie/zażółć"));
        ini.WriteInteger(U, QStringLiteral("Limit"), 12);
    }
    const QByteArray szyfr = Czytaj();
    EXPECT_TRUE(TIniFile::LooksEncrypted(Sciezka()));
    EXPECT_EQ(szyfr.indexOf("Limit"), -1);
    EXPECT_EQ(szyfr.indexOf("kopie"), -1);

    // The key is the doubled volume serial followed by the password.
    const QString prefiks = TIniFile::VolumeKeyPrefix(Sciezka());
    ASSERT_FALSE(prefiks.isEmpty());
    // The prefix is the serial written twice, so its two halves must be equal.
    EXPECT_EQ(prefiks.left(prefiks.size() / 2), prefiks.mid(prefiks.size() / 2));
    QByteArray jawne;
    EXPECT_TRUE(TEncryption::DecryptBuffer(szyfr, (prefiks + haslo).toUtf8(), jawne));
    // Limit was written second but stands first, because a new key goes directly under the header.
    EXPECT_EQ(jawne, QByteArray("[Ustawienia]\r\nLimit=12\r\nDefaultPath=/kopie/zażółć\r\n"));
    // The password alone must not open the file; without the volume prefix the key is a different
    // one.
    EXPECT_FALSE(TEncryption::DecryptBuffer(szyfr, haslo.toUtf8(), jawne));

    {
        // Even this const object, which only reads, rewrites the file when it is destroyed.
        const TIniFile ini(Sciezka(), haslo);
        EXPECT_FALSE(ini.IncorectPassoword());
        EXPECT_EQ(ini.ReadInteger(U, QStringLiteral("Limit"), 30), 12);
        EXPECT_EQ(ini.ReadString(U, QStringLiteral("DefaultPath"), QString()),
                  QStringLiteral("/kopie/zażółć"));
    }
    // Every destruction writes the file again, with a new salt.
    const QByteArray ponownie = Czytaj();
    EXPECT_NE(ponownie, szyfr);
    // No password, one that differs by a single Polish letter, and an unrelated one. Reads must
    // return the default 30 instead of the stored 12, and the destructor must not replace a file
    // whose content was never decrypted.
    for (const QString &zle : {QString(), QStringLiteral("tajne haslo"), QStringLiteral("inne")}) {
        {
            TIniFile ini(Sciezka(), zle);
            EXPECT_TRUE(ini.IncorectPassoword());
            EXPECT_EQ(ini.ReadInteger(U, QStringLiteral("Limit"), 30), 30);
            ini.WriteInteger(U, QStringLiteral("Limit"), 1);
        }
        EXPECT_EQ(Czytaj(), ponownie);
    }

    // Another volume: a file encrypted under a different serial does not open. Made by
    // hand, since the test machine may have only one writable volume.
    QByteArray obcy;
    // 1212 has the form of a doubled serial, 12 and 12, so the key differs from the real one only
    // in its volume part.
    ASSERT_TRUE(TEncryption::EncryptBuffer("[Ustawienia]\r\nLimit=12\r\n",
                                           (QStringLiteral("1212") + haslo).toUtf8(), obcy));
    Zapisz(obcy, QStringLiteral("obcy.ini"));
    EXPECT_TRUE(TIniFile(Sciezka(QStringLiteral("obcy.ini")), haslo).IncorectPassoword());
}

TEST_F(IniFile, EncryptionDecidedAtDestruction)
{
    const QString P = QStringLiteral("P");
    Zapisz("[P]\r\na=1\r\n");
    {
        // A password does not prevent reading a plain file; it takes effect on writing, so merely
        // opening and closing the object encrypts it.
        TIniFile ini(Sciezka(), QStringLiteral("haslo"));
        EXPECT_FALSE(ini.IncorectPassoword());
        EXPECT_EQ(ini.ReadInteger(P, QStringLiteral("a"), 0), 1);
    }
    EXPECT_TRUE(TIniFile::LooksEncrypted(Sciezka()));
    {
        TIniFile ini(Sciezka(), QStringLiteral("haslo"));
        EXPECT_EQ(ini.ReadInteger(P, QStringLiteral("a"), 0), 1);
        // An empty new password makes the destructor write plain text again, even though the file
        // was opened with one.
        ini.setNewPassword(QString());
    }
    EXPECT_EQ(Czytaj(), QByteArray("[P]\r\na=1\r\n"));

    // The key text is limited to 128 bytes: a longer password is refused, the file stays.
    {
        // 120 bytes would fit by themselves; it is the volume prefix in front that pushes the key
        // text over 128.
        TIniFile ini(Sciezka(), QString(120, QLatin1Char('x')));
        ini.WriteInteger(P, QStringLiteral("a"), 2);
        EXPECT_FALSE(ini.ZapiszPlik());
    }
    EXPECT_EQ(Czytaj(), QByteArray("[P]\r\na=1\r\n"));
}

TEST_F(IniFile, WriteReplacesTheFileWholeWithOwnerOnlyMode)
{
    Zapisz("[P]\r\na=1\r\n");
    // Starts from a mode others can read, so that 0600 afterwards can only come from the write.
    ASSERT_EQ(::chmod(QFile::encodeName(Sciezka()).constData(), 0644), 0);
    {
        TIniFile ini(Sciezka());
        ini.WriteInteger(QStringLiteral("P"), QStringLiteral("a"), 2);
        EXPECT_TRUE(ini.ZapiszPlik());
    }
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(Sciezka()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A write that fails half-way (here: the file size limit, which binds root too) leaves
    // the old file whole and no temporary file behind.
    const QByteArray przed = Czytaj();
    {
        TIniFile ini(Sciezka());
        // At 100000 characters the new content is far larger than the 4096 bytes allowed below, so
        // the write has to break off part-way.
        ini.WriteString(QStringLiteral("P"), QStringLiteral("duzy"), QString(100000, QLatin1Char('x')));
        struct rlimit stary;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &stary), 0);
        struct rlimit maly = stary;
        // Only the soft limit is lowered. An ordinary process may raise it again up to the hard
        // limit, which is what the restore relies on.
        maly.rlim_cur = 4096;
        // By default SIGXFSZ ends the process. While it is ignored, a write over the limit returns
        // an error that ZapiszPlik can report.
        auto poprzedni = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &maly), 0);
        // The result is kept and checked after the limit and the signal handler are restored, so
        // that they do not affect the rest of the run.
        const bool ok = ini.ZapiszPlik();
        ::setrlimit(RLIMIT_FSIZE, &stary);
        std::signal(SIGXFSZ, poprzedni);
        EXPECT_FALSE(ok);
        // The destructor will write once more, now without the limit. Dropping the long value and
        // setting a to 2 again gives the same content as przed, so the comparison below still
        // holds.
        ini.EraseSection(QStringLiteral("P"));
        ini.WriteInteger(QStringLiteral("P"), QStringLiteral("a"), 2);
    }
    EXPECT_EQ(Czytaj(), przed);
    EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files), QStringList{QStringLiteral("config.ini")});
}

TEST_F(IniFile, UnreadablePlainFileIsReportedToTheCaller)
{
    // A folder in place of the file cannot be read, whoever runs the test.
    ASSERT_TRUE(QDir(katalog.path()).mkdir(QStringLiteral("config.ini")));
    // A file that cannot be read throws from the constructor, unlike one that cannot be decrypted,
    // which gives an object with IncorectPassoword set.
    EXPECT_THROW(TIniFile ini(Sciezka()), std::runtime_error);
}

// What is written reads back the same: text whose first bytes would look encrypted (a
// replaced invalid byte, a byte-order mark or ";" kept from a decrypted file) stays plain text.
TEST_F(IniFile, WrittenFileReadsBackAsWritten)
{
    const QString U = QStringLiteral("Ustawienia");
    const QString haslo = QStringLiteral("h");
    struct TPrzypadek
    {
        const char *nazwa;
        QByteArray jawny; // the text in the file (encrypted with haslo when szyfrowany)
        bool szyfrowany;
    };
    // The six B9 bytes are not valid UTF-8 and get replaced when the text is decoded, so the file
    // written back starts with other bytes than the original. The encrypted rows hide a first
    // character that would look like encryption if it were written out as plain text.
    const TPrzypadek przypadki[] = {
        {"bajty spoza UTF-8", "\xB9\xB9\xB9\xB9\xB9\xB9\r\n[Ustawienia]\r\nLimit=100\r\n", false},
        {"znacznik BOM", "\xEF\xBB\xBF;moje\r\n[Ustawienia]\r\nLimit=100\r\n", true},
        {"średnik", ";moje\r\n[Ustawienia]\r\nLimit=100\r\n", true},
        {"zwykły", "[Ustawienia]\r\nLimit=100\r\n", false},
    };
    for (const TPrzypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        if (p.szyfrowany) {
            QByteArray szyfr;
            // Builds the key the way TIniFile does, volume prefix first and password after it, or
            // the object below could not open the file.
            ASSERT_TRUE(TEncryption::EncryptBuffer(
                p.jawny, (TIniFile::VolumeKeyPrefix(Sciezka()) + haslo).toUtf8(), szyfr));
            Zapisz(szyfr);
        } else {
            Zapisz(p.jawny);
        }
        QStringList sekcje;
        {
            TIniFile ini(Sciezka(), p.szyfrowany ? haslo : QString());
            ASSERT_FALSE(ini.IncorectPassoword());
            // Removing the password sends the text out in plain form, which exposes its first
            // bytes to the check on the next read.
            ini.setNewPassword(QString());
            ini.WriteInteger(U, QStringLiteral("Tolerance"), 7);
            // Read after the change, so this is the list that later objects must find again.
            ini.ReadSections(sekcje);
            ASSERT_TRUE(ini.ZapiszPlik());
        }
        // The first object rewrites the file when it is destroyed, so the second pass checks that
        // copy and shows that repeated saving changes nothing.
        for (int raz = 0; raz < 2; ++raz) {
            TIniFile ini(Sciezka());
            EXPECT_TRUE(ini.BladOdczytu().isEmpty());
            EXPECT_FALSE(TIniFile::LooksEncrypted(Sciezka()));
            EXPECT_EQ(ini.ReadInteger(U, QStringLiteral("Limit"), 30), 100);
            // The value written was 7 and the default is 3, so a lost key would show.
            EXPECT_EQ(ini.ReadInteger(U, QStringLiteral("Tolerance"), 3), 7);
            QStringList poZapisie;
            ini.ReadSections(poZapisie);
            EXPECT_EQ(poZapisie, sekcje);
        }
    }
}

// Only a regular file of at most 1 MiB is read: a FIFO must not block, a device or a link to
// one must not fill the memory. Each is an error for the caller, and nothing is written.
TEST_F(IniFile, OnlyASmallRegularFileIsRead)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Sciezka(QStringLiteral("potok.ini"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Sciezka(QStringLiteral("zero.ini"))));
    const QByteArray glowa("[P]\r\na=1\r\n");
    // One byte over the limit: the 10 bytes of glowa and 1048567 blanks make 1048577. The content
    // is a valid section, so the size alone must cause the refusal.
    Zapisz(glowa + QByteArray(1024 * 1024 + 1 - glowa.size(), ' '), QStringLiteral("duzy.ini"));
    for (const char *nazwa : {"potok.ini", "zero.ini", "duzy.ini"}) {
        SCOPED_TRACE(nazwa);
        try {
            // When the constructor throws, no object exists and no destructor runs, so nothing can
            // be written; reaching the next line is the failure.
            TIniFile ini(Sciezka(QString::fromLatin1(nazwa)));
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(Sciezka(QString::fromLatin1(nazwa))));
        }
    }
    EXPECT_EQ(QFileInfo(Sciezka(QStringLiteral("duzy.ini"))).size(), 1024 * 1024 + 1);

    // A link to a regular file is followed; exactly 1 MiB is still read.
    Zapisz(glowa + QByteArray(1024 * 1024 - glowa.size(), ' '), QStringLiteral("rowno.ini"));
    ASSERT_TRUE(QFile::link(Sciezka(QStringLiteral("rowno.ini")), Sciezka(QStringLiteral("link.ini"))));
    // Read-only, so the destructor leaves both the link and its target alone.
    const TIniFile ini(Sciezka(QStringLiteral("link.ini")), QString(), TIniFile::TylkoOdczyt);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("P"), QStringLiteral("a"), 0), 1);
}

TEST_F(IniFile, ReadOnlyObjectNeverWritesTheFile)
{
    const QString P = QStringLiteral("P");
    // LF line ends, a lower-case header and blanks around the equal sign: a rewrite would turn at
    // least the line ends into CR LF and so be noticed.
    const QByteArray plain("komentarz\n[p]\na = 1\n");
    Zapisz(plain);
    ASSERT_EQ(::chmod(QFile::encodeName(Sciezka()).constData(), 0644), 0);
    {
        TIniFile ini(Sciezka(), QString(), TIniFile::TylkoOdczyt);
        EXPECT_EQ(ini.ReadInteger(P, QStringLiteral("a"), 0), 1);
        ini.WriteInteger(P, QStringLiteral("a"), 2);
        // The change is visible in memory, though ZapiszPlik refuses to save it.
        EXPECT_EQ(ini.ReadInteger(P, QStringLiteral("a"), 0), 2);
        EXPECT_FALSE(ini.ZapiszPlik());
    }
    EXPECT_EQ(Czytaj(), plain);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(Sciezka()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // A missing file is not created, a zero-filled one not overwritten.
    {
        TIniFile ini(Sciezka(QStringLiteral("brak.ini")), QString(), TIniFile::TylkoOdczyt);
    }
    EXPECT_FALSE(QFile::exists(Sciezka(QStringLiteral("brak.ini"))));
    // A writable object treats such a file as empty and would replace the zeros with a [P]
    // section.
    Zapisz(QByteArray(16, '\0'), QStringLiteral("zera.ini"));
    {
        TIniFile ini(Sciezka(QStringLiteral("zera.ini")), QString(), TIniFile::TylkoOdczyt);
        ini.WriteInteger(P, QStringLiteral("a"), 2);
    }
    EXPECT_EQ(Czytaj(QStringLiteral("zera.ini")), QByteArray(16, '\0'));

    // An encrypted file reads with its password and keeps its bytes (no new salt).
    {
        // The temporary object is destroyed at the end of this statement, and that is when the
        // encrypted file is written.
        TIniFile(Sciezka(QStringLiteral("tajny.ini")), QStringLiteral("haslo"))
            .WriteInteger(P, QStringLiteral("a"), 3);
    }
    const QByteArray szyfr = Czytaj(QStringLiteral("tajny.ini"));
    {
        TIniFile ini(Sciezka(QStringLiteral("tajny.ini")), QStringLiteral("haslo"), TIniFile::TylkoOdczyt);
        EXPECT_EQ(ini.ReadInteger(P, QStringLiteral("a"), 0), 3);
        // In a writable object this would turn the file into plain text on destruction; here the
        // bytes must stay the same, salt included.
        ini.setNewPassword(QString());
    }
    EXPECT_EQ(Czytaj(QStringLiteral("tajny.ini")), szyfr);
}
