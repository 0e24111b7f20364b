/*
 * Keeps entries in a vector and finds them by scanning from the front, so of several equal names
 * the earliest added wins. Names are lower-cased both on storing and on lookup, which makes the
 * match ignore case. Text and byte values sit in separate fields of an entry: the Ansi methods
 * fill and read one pair, the others the other pair.
 */
#include "db/MLista.h"

void TMLista::Clear()
{
    // Only the entries go; both TempData texts stay as they were.
    fLista.clear();
}

int TMLista::Add(const QString &lA, const QString &lB, const QString &lC)
{
    TMListaItem item;
    item.Name = lA.toLower();
    item.Value = lB;
    item.ValueExt = lC;
    fLista.push_back(std::move(item));
    return Count() - 1;
}

int TMLista::AnsiAdd(const QString &lA, const QByteArray &lB, const QByteArray &lC)
{
    TMListaItem item;
    item.Name = lA.toLower();
    item.AnsiValue = lB;
    item.AnsiValueExt = lC;
    fLista.push_back(std::move(item));
    return Count() - 1;
}

int TMLista::AddOrReplace(const QString &lA, const QString &lB)
{
    // The cast lets this non-const method write through the pointer Find gives. Only Value
    // changes: ValueExt and the entry's position stay.
    if (auto *item = const_cast<TMListaItem *>(Find(lA))) {
        item->Value = lB;
        return -1;
    }
    return Add(lA, lB, QString());
}

int TMLista::AnsiAddOrReplace(const QString &lA, const QByteArray &lB)
{
    if (auto *item = const_cast<TMListaItem *>(Find(lA))) {
        item->AnsiValue = lB;
        return -1;
    }
    return AnsiAdd(lA, lB, QByteArray());
}

const TMListaItem *TMLista::Find(const QString &lA) const
{
    const QString name = lA.toLower();
    for (const TMListaItem &item : fLista)
        if (item.Name == name)
            return &item;
    return nullptr;
}

QString TMLista::FindValue(const QString &lA, const QString &lDefault) const
{
    const TMListaItem *item = Find(lA);
    return item ? item->Value : lDefault;
}

QString TMLista::AnsiFindValue(const QString &lA, const QString &lDefault) const
{
    // An entry made by Add has an empty AnsiValue, so it gives empty text here, not lDefault.
    const TMListaItem *item = Find(lA);
    return item ? QString::fromUtf8(item->AnsiValue) : lDefault;
}

QString TMLista::FindValueExt(const QString &lA, const QString &lDefault) const
{
    const TMListaItem *item = Find(lA);
    return item ? item->ValueExt : lDefault;
}

QString TMLista::FindValueD(const QString &lA, const QString &lDefault) const
{
    const QString value = lA.toLower();
    for (const TMListaItem &item : fLista)
        if (item.Value == value)
            return item.Name;
    return lDefault;
}

QString TMLista::GetIndexName(int i) const
{
    return i >= 0 && i < Count() ? fLista[i].Name : QString();
}

QString TMLista::GetIndexValue(int i) const
{
    return i >= 0 && i < Count() ? fLista[i].Value : QString();
}

QString TMLista::GetIndexValueExt(int i) const
{
    return i >= 0 && i < Count() ? fLista[i].ValueExt : QString();
}
