/*
 * Declares a small list searched by name, whose entries can also be walked by index from 0 to
 * Count() - 1. The Add methods return the new entry's index, and the AddOrReplace pair returns -1
 * when it overwrote an entry instead.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

struct TMListaItem
{
    QString Name; // always lower-case
    QString Value;
    QString ValueExt;
    QByteArray AnsiValue;
    QByteArray AnsiValueExt;
};

// Keyed list of name/value pairs in insertion order; names may repeat when added with Add.
class TMLista
{
public:
    TMLista() = default;

    void Clear();
    int Add(const QString &lA, const QString &lB, const QString &lC = QString());
    int AnsiAdd(const QString &lA, const QByteArray &lB, const QByteArray &lC = QByteArray());
    // Overwrites only the first entry of that name; later repeats keep their values.
    int AddOrReplace(const QString &lA, const QString &lB);
    int AnsiAddOrReplace(const QString &lA, const QByteArray &lB);
    QString FindValue(const QString &lA, const QString &lDefault = QString()) const;
    QString AnsiFindValue(const QString &lA, const QString &lDefault = QString()) const;
    QString FindValueExt(const QString &lA, const QString &lDefault = QString()) const;
    QString FindValueD(const QString &lA, const QString &lDefault = QString()) const;
    QString GetIndexName(int i) const;
    QString GetIndexValue(int i) const;
    QString GetIndexValueExt(int i) const;

    int Count() const { return static_cast<int>(fLista.size()); }
    // A view of the live entries: adding or clearing may invalidate iterators and references taken
    // from it.
    const std::vector<TMListaItem> &Lista() const { return fLista; }
    QString TempData1() const { return fTempData1; }
    void SetTempData1(const QString &s) { fTempData1 = s; }
    QString TempData2() const { return fTempData2; }
    void SetTempData2(const QString &s) { fTempData2 = s; }

private:
    // Null when no name matches; the pointer holds only until the list next changes.
    const TMListaItem *Find(const QString &lA) const;

    std::vector<TMListaItem> fLista;
    QString fTempData1;
    QString fTempData2;
};
