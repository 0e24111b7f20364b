#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Where a compression task's archives are copied off the machine, and how. Read from the task's
// own settings (TOpcjeZadan keys below); the password comes from the secret store.
struct TCelZdalny
{
    enum TRodzaj {
        Brak,
        Sftp,
        WebDav,
        S3,
        Rclone
    };

    // Keys of TOpcjeZadan.
    static const QString KluczAdres;       // "remote_url"
    static const QString KluczUzytkownik;  // "remote_user": S3 access key, or a login not in the address
    static const QString KluczZachowaj;    // "remote_keep": archives kept there; empty = the task's limit
    static const QString KluczEndpoint;    // "remote_endpoint": S3 service address
    static const QString KluczRegion;      // "remote_region"
    static const QString KluczStylSciezki; // "remote_path_style": "1" = bucket in the path
    static const QString KluczPlikCA;      // "remote_ca": a private CA file for TLS
    static const QString KluczOdcisk;      // "remote_hostkey": accepted SSH host key, "SHA256:..."
    // The secret store's key of a task's password or secret key.
    static QString KluczSekretu(const QString &Ids, qint64 Id);

    QString Adres;
    QString Uzytkownik;
    QString Haslo;
    int Zachowaj = 30; // 0: nothing is ever deleted there
    QString Endpoint;
    QString Region;
    bool StylSciezki = false;
    QString PlikCA;
    QString Odcisk;
    qint64 LimitKiBs = 0; // "Limit wysyłania"; 0 none
    QString Domowy;       // folder holding .ssh; the user's home when empty
    // Pauses before the retries of a failed transfer.
    std::vector<int> PauzyMs{2000, 8000, 30000};
    // S3: files above this go up in parts of CzescS3 bytes.
    qint64 ProgCzesciS3 = 5LL * 1024 * 1024 * 1024;
    qint64 CzescS3 = 64LL * 1024 * 1024;
    QString ProgramRclone = QStringLiteral("rclone");

    // Parsed from Adres.
    TRodzaj Rodzaj = Brak;
    QString Host;
    int Port = 0;
    QString Login;  // from the address, else Uzytkownik
    QString Folder; // path on the server without a trailing "/" (S3: the key prefix; rclone: "remote:path")
    QString Kubel;  // S3 bucket
    bool Tls = true;

    // Fills the parsed fields; the error text in the user's words, empty when the address is usable.
    [[nodiscard]] QString Rozbierz();
    // The address as shown to the user, without any secret.
    QString Opis() const;
};
