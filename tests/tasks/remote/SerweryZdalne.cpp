#include "SerweryZdalne.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <unistd.h>

int WolnyPort()
{
    QTcpServer S;
    if (!S.listen(QHostAddress::LocalHost, 0))
        return 0;
    return S.serverPort();
}

bool CzekajNaPort(int Port, QProcess &P, int Ms)
{
    QDeadlineTimer Koniec(Ms);
    while (!Koniec.hasExpired()) {
        QTcpSocket G;
        G.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(Port));
        if (G.waitForConnected(1000))
            return true;
        if (P.waitForFinished(100) || P.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

bool Wykonaj(const QString &Program, const QStringList &Argumenty, QByteArray *Wyjscie, const QString &Folder)
{
    QProcess P;
    if (!Folder.isEmpty())
        P.setWorkingDirectory(Folder);
    P.start(Program, Argumenty);
    if (!P.waitForStarted(30000) || !P.waitForFinished(120000))
        return false;
    if (Wyjscie)
        *Wyjscie = P.readAllStandardOutput();
    return P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

QString TTestoweCA::Uruchom()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        return QStringLiteral("openssl is not installed");
    const QString D = Folder.path() + QLatin1Char('/');
    CA = D + QStringLiteral("ca.pem");
    Certyfikat = D + QStringLiteral("serwer.pem");
    Klucz = D + QStringLiteral("serwer.key");
    QFile Rozszerzenia(D + QStringLiteral("ext.cnf"));
    if (!Rozszerzenia.open(QIODevice::WriteOnly)
        || Rozszerzenia.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n") <= 0)
        return QStringLiteral("cannot write the certificate extensions");
    Rozszerzenia.close();
    const QString O = QStringLiteral("openssl");
    if (!Wykonaj(O, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", D + "ca.key", "-out", CA,
                     "-days", "2", "-subj", "/CN=Tormelin test CA"})
        || !Wykonaj(O, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", Klucz, "-out", D + "serwer.csr",
                        "-subj", "/CN=127.0.0.1"})
        || !Wykonaj(O, {"x509", "-req", "-in", D + "serwer.csr", "-CA", CA, "-CAkey", D + "ca.key",
                        "-CAcreateserial", "-out", Certyfikat, "-days", "2", "-extfile", D + "ext.cnf"}))
        return QStringLiteral("openssl could not make the test certificates");
    return QString();
}

QString TSshd::Uruchom(bool ZnanyHost)
{
    const QString Sshd = QStringLiteral("/usr/sbin/sshd");
    if (!QFile::exists(Sshd))
        return QStringLiteral("sshd (openssh-server) is not installed");
    if (geteuid() != 0 && !QDir(QStringLiteral("/run/sshd")).exists())
        return QStringLiteral("sshd needs /run/sshd, which only root can make");
    QDir().mkpath(QStringLiteral("/run/sshd"));
    const QString D = Folder.path() + QLatin1Char('/');
    Dane = D + QStringLiteral("dane");
    Domowy = D + QStringLiteral("dom");
    QDir().mkpath(Dane);
    QDir().mkpath(Domowy + QStringLiteral("/.ssh"));
    Uzytkownik = QString::fromLocal8Bit(qgetenv("USER"));
    if (Uzytkownik.isEmpty()) {
        QByteArray W;
        Wykonaj(QStringLiteral("id"), {QStringLiteral("-un")}, &W);
        Uzytkownik = QString::fromLocal8Bit(W).trimmed();
    }
    const QString K = QStringLiteral("ssh-keygen");
    if (!Wykonaj(K, {"-q", "-t", "ed25519", "-N", "", "-f", D + "host_ed25519"})
        || !Wykonaj(K, {"-q", "-t", "ed25519", "-N", "", "-f", Domowy + "/.ssh/id_ed25519"}))
        return QStringLiteral("ssh-keygen failed");
    QFile::copy(Domowy + QStringLiteral("/.ssh/id_ed25519.pub"), D + QStringLiteral("authorized_keys"));
    QByteArray W;
    Wykonaj(K, {"-l", "-E", "sha256", "-f", D + "host_ed25519.pub"}, &W);
    Odcisk = QString::fromLatin1(W.split(' ').value(1));
    for (int Proba = 0; Proba < 3; ++Proba) {
        Port = WolnyPort();
        QFile C(D + QStringLiteral("sshd_config"));
        if (!C.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write sshd_config");
        C.write(
            QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2host_ed25519\n"
                           "AuthorizedKeysFile %2authorized_keys\nPidFile %2sshd.pid\nPermitRootLogin yes\n"
                           "StrictModes no\nUsePAM no\nPasswordAuthentication no\n"
                           "KbdInteractiveAuthentication no\nSubsystem sftp internal-sftp\nLogLevel ERROR\n")
                .arg(Port)
                .arg(D)
                .toUtf8());
        C.close();
        Proces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Proces.start(Sshd,
                     {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), D + "sshd_config"});
        if (Proces.waitForStarted(30000) && CzekajNaPort(Port, Proces))
            break;
        Zatrzymaj();
        if (Proba == 2)
            return QStringLiteral("sshd did not start");
    }
    QByteArray Klucz;
    QFile Pub(D + QStringLiteral("host_ed25519.pub"));
    if (Pub.open(QIODevice::ReadOnly))
        Klucz = Pub.readAll().split(' ').mid(0, 2).join(' ');
    QFile Znane(Domowy + QStringLiteral("/.ssh/known_hosts"));
    if (ZnanyHost && Znane.open(QIODevice::WriteOnly))
        Znane.write(QStringLiteral("[127.0.0.1]:%1 ").arg(Port).toLatin1() + Klucz + '\n');
    return QString();
}

int TSshd::ZerwijPolaczenia()
{
    int Ile = 0;
    const qint64 Rodzic = Proces.processId();
    for (const QString &Pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool Ok = false;
        const int N = Pid.toInt(&Ok);
        if (!Ok)
            continue;
        QFile Stat(QStringLiteral("/proc/%1/stat").arg(N));
        if (!Stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray S = Stat.readAll();
        const QList<QByteArray> Pola = S.mid(S.lastIndexOf(')') + 2).split(' ');
        if (Pola.value(1).toLongLong() == Rodzic) {
            ::kill(N, SIGKILL);
            ++Ile;
        }
    }
    return Ile;
}

void TSshd::Zatrzymaj()
{
    if (Proces.state() != QProcess::NotRunning) {
        ZerwijPolaczenia();
        Proces.terminate();
        if (!Proces.waitForFinished(10000))
            Proces.kill();
        Proces.waitForFinished(10000);
    }
}

QString TWebDav::Uruchom(const TTestoweCA &CA)
{
    if (QStandardPaths::findExecutable(QStringLiteral("rclone")).isEmpty())
        return QStringLiteral("rclone is not installed");
    Dane = Folder.path() + QStringLiteral("/dane");
    QDir().mkpath(Dane);
    for (int Proba = 0; Proba < 3; ++Proba) {
        Port = WolnyPort();
        Proces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Proces.start(QStringLiteral("rclone"),
                     {"serve", "webdav", Dane, "--addr", QStringLiteral("127.0.0.1:%1").arg(Port), "--cert",
                      CA.Certyfikat, "--key", CA.Klucz, "--user", "kopie", "--pass", "tajne-haslo",
                      "--config", "/dev/null", "--log-level", "ERROR"});
        if (Proces.waitForStarted(30000) && CzekajNaPort(Port, Proces))
            return QString();
        Zatrzymaj();
    }
    return QStringLiteral("rclone serve webdav did not start");
}

void TWebDav::Zatrzymaj()
{
    if (Proces.state() != QProcess::NotRunning) {
        Proces.terminate();
        if (!Proces.waitForFinished(10000))
            Proces.kill();
        Proces.waitForFinished(10000);
    }
}

QString TApache::Uruchom(const TTestoweCA &CA)
{
    const QString Program = QStringLiteral("/usr/sbin/apache2");
    const QString Moduly = QStringLiteral("/usr/lib/apache2/modules");
    if (!QFile::exists(Program) || !QFile::exists(Moduly + QStringLiteral("/mod_dav_fs.so")))
        return QStringLiteral("apache2 with mod_dav is not installed");
    if (geteuid() != 0)
        return QStringLiteral("apache2 is started here as root, whose children run as www-data");
    const QString D = Folder.path();
    Dane = D + QStringLiteral("/dane");
    QDir().mkpath(Dane);
    QDir().mkpath(D + QStringLiteral("/blokady"));
    const auto Wszyscy = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                         | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                         | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile::setPermissions(D, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                 | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile::setPermissions(Dane, Wszyscy);
    QFile::setPermissions(D + QStringLiteral("/blokady"), Wszyscy);
    QByteArray Skrot;
    if (!Wykonaj(QStringLiteral("openssl"), {"passwd", "-apr1", "tajne-haslo"}, &Skrot))
        return QStringLiteral("openssl could not make the password file");
    QFile Hasla(D + QStringLiteral("/htpasswd"));
    if (!Hasla.open(QIODevice::WriteOnly) || Hasla.write("kopie:" + Skrot.trimmed() + '\n') <= 0)
        return QStringLiteral("cannot write the password file");
    Hasla.close();
    QFile::setPermissions(Hasla.fileName(), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    for (int Proba = 0; Proba < 3; ++Proba) {
        Port = WolnyPort();
        QFile C(D + QStringLiteral("/httpd.conf"));
        if (!C.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write httpd.conf");
        QString T =
            QStringLiteral("ServerRoot %1\nServerName 127.0.0.1\nListen 127.0.0.1:%2\nPidFile %1/httpd.pid\n"
                           "ErrorLog %1/error.log\nMutex file:%1 default\nDefaultRuntimeDir %1\n"
                           "User www-data\nGroup www-data\n")
                .arg(D)
                .arg(Port);
        for (const char *M : {"mpm_event", "authz_core", "authz_user", "authn_core", "authn_file",
                              "auth_basic", "dav", "dav_fs", "ssl"})
            T += QStringLiteral("LoadModule %1_module %2/mod_%1.so\n").arg(QLatin1String(M), Moduly);
        T += QStringLiteral(
                 "SSLEngine on\nSSLCertificateFile %1\nSSLCertificateKeyFile %2\n"
                 "DavLockDB %3/blokady/DavLock\nDocumentRoot %4\n<Directory %4>\n  Dav On\n"
                 "  AuthType Basic\n  AuthName kopie\n  AuthUserFile %3/htpasswd\n  Require valid-user\n"
                 "</Directory>\n")
                 .arg(CA.Certyfikat, CA.Klucz, D, Dane);
        C.write(T.toUtf8());
        C.close();
        Proces.setProcessChannelMode(QProcess::ForwardedChannels);
        Proces.start(Program, {QStringLiteral("-f"), D + QStringLiteral("/httpd.conf"),
                               QStringLiteral("-DFOREGROUND")});
        if (Proces.waitForStarted(30000) && CzekajNaPort(Port, Proces))
            return QString();
        Zatrzymaj();
    }
    return QStringLiteral("apache2 did not start");
}

void TApache::Zatrzymaj()
{
    if (Proces.state() != QProcess::NotRunning) {
        Proces.terminate();
        if (!Proces.waitForFinished(10000))
            Proces.kill();
        Proces.waitForFinished(10000);
    }
}

QString TMoto::Uruchom(const TTestoweCA &CA, const QString &Kubel)
{
    const QString Program = QStandardPaths::findExecutable(QStringLiteral("moto_server"));
    if (Program.isEmpty())
        return QStringLiteral("moto_server is not installed (S3 tests need it)");
    // The user, its policy, its key and the bucket are made unsigned; everything after is checked.
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("INITIAL_NO_AUTH_ACTION_COUNT"), QStringLiteral("4"));
    Env.insert(QStringLiteral("MOTO_ALLOW_NONEXISTENT_REGION"), QStringLiteral("1"));
    Proces.setProcessEnvironment(Env);
    Proces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    for (int Proba = 0; Proba < 3; ++Proba) {
        Port = WolnyPort();
        Proces.start(Program,
                     {"-H", "127.0.0.1", "-p", QString::number(Port), "-c", CA.Certyfikat, "-k", CA.Klucz});
        if (Proces.waitForStarted(30000) && CzekajNaPort(Port, Proces))
            break;
        Zatrzymaj();
        if (Proba == 2)
            return QStringLiteral("moto_server did not start");
    }
    const QString Adres = QStringLiteral("https://127.0.0.1:%1/").arg(Port);
    auto Iam = [&](const QString &Dane, QByteArray *W) {
        // moto tells the service by the credential scope of the signature.
        return Wykonaj(
            QStringLiteral("curl"),
            {"-sS", "--fail", "--cacert", CA.CA, "-H",
             "Authorization: AWS4-HMAC-SHA256 Credential=AKIAIOSFODNN7EXAMPLE/20270104/us-east-1/iam/"
             "aws4_request, SignedHeaders=host, Signature=0",
             "-d", Dane, Adres},
            W);
    };
    QByteArray W;
    const QString Polityka = QString::fromLatin1(
        QUrl::toPercentEncoding(QStringLiteral(R"({"Version":"2012-10-17","Statement":[{"Effect":"Allow",)"
                                               R"("Action":"*","Resource":"*"}]})")));
    if (!Iam(QStringLiteral("Action=CreateUser&UserName=kopie&Version=2010-05-08"), &W)
        || !Iam(QStringLiteral("Action=PutUserPolicy&UserName=kopie&PolicyName=wszystko&PolicyDocument=%1&"
                               "Version=2010-05-08")
                    .arg(Polityka),
                &W)
        || !Iam(QStringLiteral("Action=CreateAccessKey&UserName=kopie&Version=2010-05-08"), &W))
        return QStringLiteral("moto_server did not make the test user");
    auto Wartosc = [&W](const char *Znacznik) {
        const QByteArray Z = QByteArray("<") + Znacznik + ">";
        const int A = W.indexOf(Z);
        const int B = W.indexOf(QByteArray("</") + Znacznik + ">");
        return A < 0 || B < 0 ? QString() : QString::fromLatin1(W.mid(A + Z.size(), B - A - Z.size()));
    };
    Klucz = Wartosc("AccessKeyId");
    Tajny = Wartosc("SecretAccessKey");
    if (Klucz.isEmpty() || Tajny.isEmpty())
        return QStringLiteral("moto_server gave no access key");
    if (!Wykonaj(QStringLiteral("curl"), {"-sS", "--fail", "--cacert", CA.CA, "-X", "PUT", Adres + Kubel},
                 &W))
        return QStringLiteral("moto_server did not make the bucket");
    return QString();
}

void TMoto::Zatrzymaj()
{
    if (Proces.state() != QProcess::NotRunning) {
        Proces.terminate();
        if (!Proces.waitForFinished(10000))
            Proces.kill();
        Proces.waitForFinished(10000);
    }
}
