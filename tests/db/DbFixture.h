#pragma once

#include "db/BinDatabase.h"
#include "db/BinError.h"
#include "db/BinTable.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &S, std::ostream *Os)
{
    *Os << '"' << S.toStdString() << '"';
}

// A fresh SQLite database file in a temporary folder, opened through the facade.
class TDbFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fPath = fDir.filePath(QStringLiteral("data.db"));
        fDB = std::make_unique<TBinDatabase>(QStringLiteral("SQLite"), QString(), QString(), QString(), fPath,
                                             0);
    }

    // Output of the sqlite3 shell on the database file.
    QString Shell(const QString &Command) const
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {fPath, Command});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // First column of every row, joined by "|".
    QString Column(const QString &SQL, int Field = 0)
    {
        auto t = fDB->GetTable(SQL);
        QStringList out;
        for (; !t->Eof(); t->Next())
            out << t->GetFields(Field);
        return out.join(QLatin1Char('|'));
    }

    QTemporaryDir fDir;
    QString fPath;
    std::unique_ptr<TBinDatabase> fDB;
};

// The message of the TBinError that Call raises, or "(no error)".
template <class F>
QString ErrorOf(F Call)
{
    try {
        Call();
    } catch (const TBinError &e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}
