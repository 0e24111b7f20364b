#pragma once

// Shared fixture of the list's window tests: a program folder with a real data.db in a
// temporary folder, and the host of the list.
#include "app/core/Aplikacja.h"
#include "db/BinDatabase.h"
#include "db/BinTable.h"
#include "tasks/record/RekordZadania.h"
#include "ui/list/GospodarzListy.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

struct TGospodarzTestowy : TGospodarzListy
{
    bool Runner = false;
    QStringList Wykonane;
    int Zapisy = 0;
    bool RunnerAktywny() const override { return Runner; }
    void WykonajNatychmiast(const QString &id) override { Wykonane << id; }
    void PoZapisieZadania() override { ++Zapisy; }
};

class TSrodowisko
{
public:
    TSrodowisko()
    {
        qputenv("XDG_CONFIG_HOME", (Dir.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (Dir.path() + "/share").toUtf8());
        Uruchom();
    }

    // A new start of the program on the same folders (settings read again).
    void Uruchom()
    {
        App = std::make_unique<TAplikacja>(Dir.path() + "/RurozedeDudevo");
        Blad = App->Start();
    }

    QString DodajZadanie(const QString &nazwa, const QString &dt, int typ = 0, int status = 0,
                         const QString &cel = QString(), const QString &ids = QString())
    {
        App->BinDB->ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status,cel) "
                                           "VALUES ('%1','%2','%3',0,%4,%5,'%6')")
                                .arg(ids.isEmpty() ? App->IDSYSTEMU : ids, nazwa, dt)
                                .arg(typ)
                                .arg(status)
                                .arg(cel));
        return QString::number(App->BinDB->GetLastInsertRowID());
    }

    TRekordZadania Wiersz(const QString &id)
    {
        auto t = App->BinDB->GetTable("SELECT * FROM dkt_backups WHERE id=" + id);
        t->MoveFirst();
        return TRekordZadania::Wczytaj(*t);
    }

    qint64 LiczbaZadan() { return App->BinDB->CountSQL("SELECT COUNT(*) FROM dkt_backups"); }

    QTemporaryDir Dir;
    std::unique_ptr<TAplikacja> App;
    QString Blad;
};

// Runs `krok` on the next modal dialog of type T as soon as it shows.
template <class T>
void NaOknieModalnym(std::function<void(T *)> krok)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, krok] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            krok(d);
        }
    });
    timer->start();
}
