#pragma once

// Small routines shared by the data access library and the rest of the program.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// Splits Text at every whole occurrence of Separator and appends the pieces to L (after
// clearing it). Empty pieces are kept only with KeepEmpty; a trailing separator never
// yields a trailing empty piece.
void SplitToList(QStringList &L, const QString &Text, const QString &Separator, bool KeepEmpty = false);
// The same without clearing L first.
void SplitAppendToList(QStringList &L, const QString &Text, const QString &Separator, bool KeepEmpty = false);

// Integer form for SQL: spaces removed, empty or "NULL" -> "0", anything that is not a
// 64-bit integer -> "0".
QString IntText(const QString &S);
// Decimal form for SQL with five decimals and "." ("0.00" for text that is not a number).
QString FloatText(const QString &S);
QString NewLinesToBr(const QString &S);
// Adds Delta to each colour byte (clamped); negative colours (system colours) pass unchanged.
int ShiftColor(int Color, int Delta);
// 32 lower-case hexadecimal digits, or empty for empty data.
QByteArray Md5Hex(const QByteArray &Data);
// "%binary%" followed by every byte as two upper-case hexadecimal digits.
QString BinaryText(const QByteArray &Data);
// "59 s", "1 m 0 s", "1 h 0 min", "1 dni 1 h"; with DaysOnly "2 dni".
QString DurationText(qint64 Secs, bool DaysOnly = false);

// A whole number (optional sign, decimal digits, blanks around allowed); nothing otherwise.
std::optional<qint64> ReadWholeNumber(const QString &S);

// The program's number format: "." as decimal separator, no grouping.
std::optional<double> ReadNumber(const QString &S);
QString NumberText(double V);

// Date-time text "yyyy-mm-dd hh:nn:ss" (local time, 24-hour clock) and date text "yyyy-mm-dd".
QString DateTimeText(const QDateTime &D);
QString DateText(const QDateTime &D);
// Reads a date-time text in the program's form ("yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd hh:nn",
// "yyyy-mm-dd"); fields may be one or two digits wide. Nothing when it is not one.
// The value is the wall-clock reading as written, carried in UTC, so that a time the local
// clock skips (the spring daylight-saving hour) is still a valid value.
std::optional<QDateTime> ReadDateTime(const QString &S);
// Seconds since 1970-01-01 00:00 of a local wall-clock value, counted without time zone.
qint64 LocalUnixSeconds(const QDateTime &D);
QDateTime FromLocalUnixSeconds(qint64 Secs);
