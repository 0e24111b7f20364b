#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TLicznikPostepu;

// Folder copy and move: recursive, keeping modification times and permissions, symbolic
// links copied as links; file contents are copied in the kernel, on two threads. Each returns an empty text on success,
// else the error text naming the first path that failed.
class TOperacjePlikowe
{
public:
    // Copies folder `zrodlo` into the existing folder `doFolderu` (it arrives under its
    // own name). `przerwij`, when given and answering true, abandons the copy
    // between files.
    // `postep`, when given, gets the totals of a quick walk first, then the bytes and files
    // as they are copied. With `pominiete` given, an entry of the source that vanished or cannot
    // be read is left out and named there ("Pominięto <path>: <reason>"), and only failures of
    // the copy's own side (its folders and files: a full disk, a write error, the target gone)
    // make the error text.
    [[nodiscard]] static QString KopiujFolder(const QString &zrodlo, const QString &doFolderu,
                                              const std::function<bool()> &przerwij = {},
                                              TLicznikPostepu *postep = nullptr,
                                              QStringList *pominiete = nullptr);
    // Moves folder `zrodlo` into the existing folder `doFolderu`: a rename on the same file
    // system; across file systems a copy, and only after the whole copy succeeded the
    // removal of the source. `znacznik`, when given, is a file made before such a copy and
    // removed once it is whole. `folderKoncowy`, when given, is the name `doFolderu` gets
    // (never replacing anything) once the moved tree is whole and before the source is
    // removed; when that fails the source stays (a renamed one goes back).
    // With `pominiete` given, a source entry that vanished or cannot be read is left out of such
    // a copy as KopiujFolder leaves it, and whatever the copy does not hold unchanged (left out,
    // or written to meanwhile) stays in the source and is named there: only what was copied
    // whole is removed.
    [[nodiscard]] static QString PrzeniesFolder(
        const QString &zrodlo, const QString &doFolderu, const std::function<bool()> &przerwij = {},
        TLicznikPostepu *postep = nullptr, const QString &znacznik = QString(),
        const QString &folderKoncowy = QString(),
        const std::function<QString(const QString &kopia)> &sprawdz = {}, QStringList *pominiete = nullptr);
    // Every file of the copy `kopia` against its counterpart in `zrodlo`: the sizes, and with
    // `zawartosc` the bytes, the copy's read from the disk (its cached pages dropped). Files the
    // source no longer holds as files are passed over. Returns the first difference, empty when
    // there is none.
    [[nodiscard]] static QString PorownajKopie(const QString &zrodlo, const QString &kopia, bool zawartosc,
                                               const std::function<bool()> &przerwij = {});
    // Gives `z` the name `na` only when nothing is there yet: an existing file or folder is
    // never replaced, and that case has a message of its own.
    [[nodiscard]] static QString ZmienNazweBezZastepowania(const QString &z, const QString &na);
    // Creates (or empties) a file only its owner may read, whatever the umask.
    [[nodiscard]] static QString UtworzPlikPrywatny(const QString &plik);
    [[nodiscard]] static QString UstawPrywatny(const QString &plik);
    // An empty file whose presence says the folder holding it is not complete.
    [[nodiscard]] static QString UtworzZnacznik(const QString &plik);
    [[nodiscard]] static QString UsunPlik(const QString &plik);
    [[nodiscard]] static bool Istnieje(const QString &sciezka);
    // Removes a whole tree; used for unfinished work only.
    static void UsunDrzewo(const QString &folder);

    // Folders under a temporary name, "<final name>.part", that a kill left behind in
    // `folder`. Each one named `poczatek` + 19-character stamp + ".part", untouched for
    // `wiekSekund` and not held by a running copy is settled: with the marker `znacznik`
    // inside (an unfinished copy whose source is still whole) or empty, it goes; otherwise
    // it holds a whole moved tree and gets its final name, unless that name is taken.
    static void UprzatnijCzesciowe(const QString &folder, const QString &poczatek, const QString &znacznik,
                                   qint64 wiekSekund);

    // Held by a running copy on its temporary folder (an advisory lock that dies with the
    // process), so that another run never settles work still in progress.
    class TBlokada
    {
    public:
        explicit TBlokada(const QString &folder);
        ~TBlokada();
        TBlokada(const TBlokada &) = delete;
        TBlokada &operator=(const TBlokada &) = delete;

    private:
        int fFd = -1;
    };
    // Creates one folder level (the parent must exist; an existing folder is a failure).
    [[nodiscard]] static QString UtworzFolder(const QString &folder);
    // Why the path cannot be created on this system (a name over 255 bytes, a path over
    // 4095), stated before the path so it survives a cut-off display; empty when it fits.
    [[nodiscard]] static QString ZaDlugaSciezka(const QString &sciezka);
    [[nodiscard]] static QString UsunPustyFolder(const QString &folder);
    // A task's target folder: made when it is missing and its parent folder exists (the editor
    // let it be saved so); otherwise the error says which folder is missing. Empty on success.
    [[nodiscard]] static QString PrzygotujCel(const QString &cel);
};
