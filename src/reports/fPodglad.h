#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QTextBrowser;
class QToolBar;
class QAction;

// "Podgląd wydruku": shows the report page and offers print, print preview and save as.
// Tag() tells the caller what the user did last: 0 nothing, 1 printed or previewed, 2 saved.
class TfPodglad : public QDialog
{
    Q_OBJECT
public:
    explicit TfPodglad(QWidget *parent = nullptr);

    // Loads the page file; false when it cannot be read (the window then stays empty).
    bool Otworz(const QString &plik);

    int Tag() const { return fTag; }
    // The document's title: the page's first heading, or the window's caption without one.
    QString Tytul() const { return fTytul.isEmpty() ? windowTitle() : fTytul; }
    QString Naglowek() const { return fNaglowek; }
    QString Stopka() const { return fStopka; }

    // Lays the page out on the device's pages (margins 18 mm) with the current header and
    // footer texts; "&p" and "&P" in them stand for the page number and the page count.
    void Renderuj(QPagedPaintDevice *urzadzenie) const;

    // Test hooks standing in for the system dialogs. When set, the print hook gets the
    // printer instead of the print dialog (true = print), the save hook answers the save
    // dialog (empty = cancelled), and the preview hook gets the preview's printer instead of
    // the preview window being shown.
    static inline std::function<bool(QPrinter &)> TestDrukuj;
    static inline std::function<QString()> TestZapiszJako;
    static inline std::function<void(QPrinter &)> TestPodglad;

public slots:
    void TbDrukujClick();
    void TbPodgladClick();
    void TbZapiszJakoClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void UstawStrone(QPrinter &drukarka) const;
    [[nodiscard]] QString ZapiszPdf(const QString &plik) const;
    [[nodiscard]] QString ZapiszHtml(const QString &plik) const;

    QToolBar *ToolBarGlowny = nullptr;
    QAction *MnDrukuj = nullptr;
    QAction *MnPodgladWydruku = nullptr;
    QAction *MnZapiszJako = nullptr;
    QTextBrowser *WbWydruk = nullptr;

    QString fPlik;
    QString fTytul;
    QString fNaglowek;
    QString fStopka;
    int fTag = 0;
};
