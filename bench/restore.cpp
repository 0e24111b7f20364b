// The restore window opening a task's backups: the time until the chosen backup's tree is
// shown (its files counted beside it) and the process's peak memory.
// Usage: bench_restore PROGRAM_FOLDER TASK_ID [runs]
#include "app/core/Aplikacja.h"
#include "ui/restore/ModelDrzewaKopii.h"
#include "ui/restore/fPrzywracanie.h"

#include "SzczytPamieci.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    // QApplication takes the options Qt knows out of argc and argv, so it comes before the
    // argument count is checked.
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_restore PROGRAM_FOLDER TASK_ID [runs]\n");
        return 2;
    }
    // TAplikacja keeps only the folder part of this path; the file name after the slash is cut off
    // again.
    TAplikacja aplikacja(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/RurozedeDudevo"));
    const QString blad = aplikacja.Start();
    if (!blad.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(blad));
        return 1;
    }
    // Text that is no number counts as 0 and is raised to 1, so czasy holds at least one time when
    // the median, front and back are read.
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    std::vector<double> czasy;
    std::uint32_t wezly = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        // Built inside the timed part and destroyed at the end of each run, so every run pays for
        // a new window.
        TfPrzywracanie okno(aplikacja, QString::fromLocal8Bit(argv[2]).toLongLong());
        okno.show();
        if (!QTest::qWaitFor([&okno] { return !okno.Pracuje(); }, 600000))
            std::fprintf(stderr, "the backup did not open within 10 minutes\n");
        QCoreApplication::processEvents();
        czasy.push_back(double(t.elapsed()) / 1000.0);
        wezly = okno.Model->Drzewo() ? okno.Model->Drzewo()->Liczba() - 1 : 0;
    }
    std::sort(czasy.begin(), czasy.end());
    // With an even number of runs the median is the upper middle one: for 4 runs, index 2, the
    // third shortest.
    std::printf("window open: median %.2f s (min %.2f, max %.2f) over %d runs, %u entries in the tree, "
                "peak %.0f MiB\n",
                czasy[czasy.size() / 2], czasy.front(), czasy.back(), runs, wezly, SzczytMiB());
    return 0;
}
