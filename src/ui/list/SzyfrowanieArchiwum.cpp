/*
 * Group box for the archive encryption of a task: a switch, a password typed twice and a note. The
 * editor fills it with Wczytaj, asks Blad for a message before accepting the input, and takes the
 * password from NoweHaslo. A stored password is never shown; only the fact that one exists is
 * known here, and it decides whether empty fields are acceptable.
 */
#include "ui/list/SzyfrowanieArchiwum.h"

#include "storage/Sekrety.h"
#include "ui/common/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TSzyfrowanieArchiwum::TSzyfrowanieArchiwum(QWidget *parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("GbSzyfrowanie"));
    setFlat(true);
    auto *u = new QVBoxLayout(this);
    u->setContentsMargins(0, 4, 0, 0);
    CbSzyfruj = new QCheckBox(tr("Szyfruj archiwum (AES-256)"), this);
    CbSzyfruj->setObjectName(QStringLiteral("CbSzyfruj"));
    u->addWidget(CbSzyfruj);
    auto *f = new QFormLayout;
    EHaslo = new QLineEdit(this);
    EHaslo->setObjectName(QStringLiteral("EHasloArchiwum"));
    EHaslo->setEchoMode(QLineEdit::Password);
    EHaslo->setMaxLength(TSekrety::MaxDlugosc);
    EPowtorz = new QLineEdit(this);
    EPowtorz->setObjectName(QStringLiteral("EHasloArchiwum2"));
    EPowtorz->setEchoMode(QLineEdit::Password);
    EPowtorz->setMaxLength(TSekrety::MaxDlugosc);
    f->addRow(tr("Hasło archiwum:"), EHaslo);
    f->addRow(tr("Powtórz hasło:"), EPowtorz);
    u->addLayout(f);
    fOpis = new QLabel(this);
    fOpis->setWordWrap(true);
    u->addWidget(fOpis);
    // toggled also fires when code changes the box, so the fields follow Wczytaj too.
    connect(CbSzyfruj, &QCheckBox::toggled, this, [this] { Odswiez(); });
    // clicked comes only from the user, so loading an encrypted task opens no warning. The flag
    // limits it to one per load, even if the box is switched off and on again.
    connect(CbSzyfruj, &QCheckBox::clicked, this, [this](bool wl) {
        if (wl && !fOstrzezono) {
            fOstrzezono = true;
            BinInfoBox(Ostrzezenie(), tr("Uwaga"), tr("Szyfrowanie archiwum"), false);
        }
    });
    Odswiez();
}

QString TSzyfrowanieArchiwum::Ostrzezenie()
{
    return tr("Zapamiętaj to hasło. Bez niego nikt, także ten program, nie otworzy zaszyfrowanych "
              "archiwów: utracone hasło to utracone kopie.\n\n"
              "Szyfrowana jest zawartość plików. Ich nazwy w archiwum pozostają widoczne dla każdego "
              "(tak działa format ZIP).\n\n"
              "Archiwa otworzą 7-Zip, WinZip, WinRAR i PeaZip, nie otworzy ich Eksplorator Windows. "
              "Niektóre programy przyjmują tylko hasła ze zwykłych liter i cyfr (ASCII).");
}

void TSzyfrowanieArchiwum::Wczytaj(bool Wlaczone, bool MaZapisaneHaslo)
{
    // Set before setChecked below, whose toggled signal runs Odswiez, which reads this flag.
    fZapisane = MaZapisaneHaslo;
    // A task that is already encrypted was warned about when it was turned on.
    fOstrzezono = Wlaczone;
    CbSzyfruj->setChecked(Wlaczone);
    EHaslo->clear();
    EPowtorz->clear();
    // Needed although toggled calls it too: when the box already had the loaded state, no signal
    // is sent and the placeholders would still describe the previous task.
    Odswiez();
}

bool TSzyfrowanieArchiwum::Wlaczone() const
{
    return CbSzyfruj->isChecked();
}

QString TSzyfrowanieArchiwum::NoweHaslo() const
{
    // Empty has two meanings: encryption is off, or it is on and the stored password stays.
    // Wlaczone tells them apart.
    return Wlaczone() ? EHaslo->text() : QString();
}

QString TSzyfrowanieArchiwum::Blad() const
{
    if (!Wlaczone())
        return QString();
    // Two empty fields mean "keep the stored password" and are an error only when there is none.
    // If just one is filled, the comparison below reports the difference.
    if (EHaslo->text().isEmpty() && EPowtorz->text().isEmpty())
        return fZapisane ? QString() : tr("Wpisz hasło archiwum (dwa razy).");
    if (EHaslo->text() != EPowtorz->text())
        return tr("Hasła archiwum się różnią: wpisz to samo hasło w obu polach.");
    return QString();
}

void TSzyfrowanieArchiwum::Odswiez()
{
    const bool wl = CbSzyfruj->isChecked();
    // Switching off only disables the fields. Their text stays and is there again when the box is
    // switched back on.
    EHaslo->setEnabled(wl);
    EPowtorz->setEnabled(wl);
    const QString bezZmian = fZapisane ? tr("(zapisane, bez zmian)") : QString();
    EHaslo->setPlaceholderText(bezZmian);
    EPowtorz->setPlaceholderText(bezZmian);
    fOpis->setVisible(wl);
    fOpis->setText(tr("Nazwy plików w archiwum pozostają widoczne; szyfrowana jest ich zawartość."));
}
