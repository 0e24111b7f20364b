/*
 * Converts numbers, dates, durations, colours and binary data to and from the text forms the
 * program uses, and splits lists. The functions are independent and share no state. The Read
 * functions return nothing for bad input, so the caller can tell it from zero, whereas IntText and
 * FloatText fall back to a zero text.
 */
#include "db/BinUtils.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

void SplitAppendToList(QStringList &L, const QString &Text, const QString &Separator, bool KeepEmpty)
{
    // An empty separator would be found at every position without advancing start, so the whole
    // text is taken as one piece.
    if (Separator.isEmpty()) {
        if (!Text.isEmpty())
            L.append(Text);
        return;
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype pos = Text.indexOf(Separator, start);
        if (pos < 0)
            break;
        const QString part = Text.mid(start, pos - start);
        if (!part.isEmpty() || KeepEmpty)
            L.append(part);
        start = pos + Separator.size();
    }
    // Splitting "a,,b," at commas gives a and b, or a, an empty piece and b with KeepEmpty. Here
    // start equals the text size, so nothing follows.
    if (start < Text.size())
        L.append(Text.mid(start));
}

void SplitToList(QStringList &L, const QString &Text, const QString &Separator, bool KeepEmpty)
{
    L.clear();
    SplitAppendToList(L, Text, Separator, KeepEmpty);
}

QString IntText(const QString &S)
{
    QString s = S;
    s.remove(QLatin1Char(' '));
    if (s.isEmpty() || s == QLatin1String("NULL"))
        return QStringLiteral("0");
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    // Printing the parsed value normalises it: "1 234" becomes "1234" and "+007" becomes "7".
    return ok ? QString::number(v) : QStringLiteral("0");
}

std::optional<double> ReadNumber(const QString &S)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString s = S.trimmed();
    if (!number.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString NumberText(double V)
{
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 prints as "0.3"; large values
    // switch to an exponent, such as "1e+20".
    return QString::number(V, 'g', 15);
}

QString FloatText(const QString &S)
{
    QString s = S;
    // Empty text and "NULL" become zero here and print as "0.00000", unlike unreadable text, which
    // returns "0.00".
    if (s.isEmpty() || s == QLatin1String("NULL"))
        s = QStringLiteral("0");
    s.remove(QLatin1Char(' '));
    const std::optional<double> v = ReadNumber(s);
    if (!v)
        return QStringLiteral("0.00");
    QString out = QString::asprintf("%.5f", *v);
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out.trimmed();
}

QString NewLinesToBr(const QString &S)
{
    QString s = S;
    s.replace(QLatin1String("\r\n"), QLatin1String("<br />"));
    return s;
}

int ShiftColor(int Color, int Delta)
{
    if (Color < 0)
        return Color;
    // Each byte is clamped alone, so no carry reaches its neighbour: 0x0010F0 with Delta 32 gives
    // 0x2030FF, the low byte stopping at 255.
    auto shift = [Delta](int byte) { return std::clamp(byte + Delta, 0, 255); };
    const int r = shift(Color & 0xFF);
    const int g = shift((Color >> 8) & 0xFF);
    const int b = shift((Color >> 16) & 0xFF);
    return r | (g << 8) | (b << 16);
}

QByteArray Md5Hex(const QByteArray &Data)
{
    if (Data.isEmpty())
        return QByteArray();
    return QCryptographicHash::hash(Data, QCryptographicHash::Md5).toHex();
}

QString BinaryText(const QByteArray &Data)
{
    return QStringLiteral("%binary%") + QString::fromLatin1(Data.toHex().toUpper());
}

QString DurationText(qint64 Secs, bool DaysOnly)
{
    if (DaysOnly)
        return QStringLiteral("%1 dni").arg(Secs / 86400);
    if (Secs < 60)
        return QStringLiteral("%1 s").arg(Secs);
    if (Secs < 3600)
        return QStringLiteral("%1 m %2 s").arg(Secs / 60).arg(Secs % 60);
    if (Secs < 86400)
        return QStringLiteral("%1 h %2 min").arg(Secs / 3600).arg((Secs % 3600) / 60);
    // Smaller units are cut off, not rounded: 7325 seconds give "2 h 2 min" above, and 183600 give
    // "2 dni 3 h" here.
    return QStringLiteral("%1 dni %2 h").arg(Secs / 86400).arg((Secs % 86400) / 3600);
}

QString DateTimeText(const QDateTime &D)
{
    return D.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DateText(const QDateTime &D)
{
    return D.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QDateTime> ReadDateTime(const QString &S)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch m = form.match(S.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Groups that did not match convert to 0, so a bare date means midnight. The validity test
    // below rejects dates like 2024-02-30, which fit the pattern.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

qint64 LocalUnixSeconds(const QDateTime &D)
{
    // The date and time are relabelled as UTC, not converted, so 01:00 on 1970-01-01 gives 3600 in
    // whatever zone D carries.
    return QDateTime(D.date(), D.time(), QTimeZone::utc()).toSecsSinceEpoch();
}

QDateTime FromLocalUnixSeconds(qint64 Secs)
{
    return QDateTime::fromSecsSinceEpoch(Secs, QTimeZone::utc());
}

std::optional<qint64> ReadWholeNumber(const QString &S)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    const QString s = S.trimmed();
    if (!whole.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    // Digits beyond the 64-bit range, such as 9223372036854775808, match the pattern but fail
    // here.
    if (!ok)
        return std::nullopt;
    return v;
}
