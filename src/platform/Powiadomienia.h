#pragma once

#include <QObject>
#include <QSet>
#include <QString>

// Desktop notices through the session's notification service (org.freedesktop.Notifications).
// Pokaz() returns at once; when the service cannot be reached the notice comes back through
// Niedostepne(), so the caller can show it its own way (the tray's balloon).
class TPowiadomienia : public QObject
{
    Q_OBJECT
public:
    explicit TPowiadomienia(const QString &nazwaProgramu, QObject *parent = nullptr);

    // `akcja` is the key reported by AkcjaWybrana(), `etykieta` its button text; an empty key
    // sends a notice without actions. A notice that is not `pilne` (a warning, not a failure)
    // goes with normal urgency, so the desktop lets it expire.
    void Pokaz(const QString &tytul, const QString &tresc, const QString &akcja = QString(),
               const QString &etykieta = QString(), bool pilne = true);

signals:
    void AkcjaWybrana(const QString &akcja);
    void Niedostepne(const QString &tytul, const QString &tresc, bool pilne);

private slots:
    void ActionInvoked(uint id, const QString &akcja);
    void NotificationClosed(uint id, uint powod);

private:
    QString fNazwaProgramu;
    QSet<uint> fWyslane; // ids of this program's notices still open
};
