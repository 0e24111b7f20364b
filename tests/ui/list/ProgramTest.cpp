// The task list inside the program's main window: "Wykonaj natychmiast" runs the selected
// task through the real runner, and the list shows the outcome.
#include "app/core/Aplikacja.h"
#include "app/fGlowny.h"
#include "db/BinDatabase.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/list/Drzewo.h"
#include "ui/list/ListaZadan.h"
#include "ui/list/ModelZadan.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QtTest>

// Builds the real main window on a temporary folder, inserts one task straight into its database
// and triggers the list's action on it. The run is asynchronous, so the test waits for the history
// row and for the runner to go away before it reads the status from the model.
class TTestProgram : public QObject
{
    Q_OBJECT
private slots:
    void wykonajNatychmiast();
};

void TTestProgram::wykonajNatychmiast()
{
    QTemporaryDir dir;
    // Both variables must be set before the window is created, so that settings and data land in
    // the temporary folder.
    qputenv("XDG_DATA_HOME", (dir.path() + "/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    TMessageBoxHook::Wlacz(true);
    TfGlowny okno(dir.path() + "/RurozedeDudevo");
    okno.Argumenty = QStringList{dir.path() + "/RurozedeDudevo"};
    QVERIFY(okno.FormCreate());
    TAplikacja &app = okno.Aplikacja();
    auto *lista = okno.findChild<TListaZadan *>();
    QVERIFY(lista);
    app.BinDB->ExecSQL("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status) VALUES ('" + app.IDSYSTEMU
                       + "','Pusty','2030-01-01 10:00:00',0,3,0)");
    // The row was inserted behind the model's back, so the list has to be read again before it can
    // be selected.
    lista->Odswiez();
    QCOMPARE(lista->Model->rowCount(), 1);
    lista->Drzewo->selectionModel()->select(lista->Model->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(lista->AcWykonajNatychmiast->isEnabled());
    lista->AcWykonajNatychmiast->trigger();
    // No second runner while this one lives.
    QVERIFY(!lista->AcWykonajNatychmiast->isEnabled() || !okno.Zadanie);
    QTRY_COMPARE_WITH_TIMEOUT(app.BinDB->CountSQL("SELECT COUNT(*) FROM dkt_backups_history"), qint64(1),
                              10000);
    // The history row can appear while the runner still exists, hence the second wait.
    QTRY_VERIFY_WITH_TIMEOUT(okno.Zadanie == nullptr, 10000);
    lista->OdswiezDrzewo(true);
    QCOMPARE(lista->Model->index(0, TModelZadan::kStatus).data().toString(), QStringLiteral("Wykonano"));
}

QTEST_MAIN(TTestProgram)
#include "ProgramTest.moc"
