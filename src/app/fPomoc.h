#pragma once

#include <QWidget>

class QTextBrowser;

// The manual, carried inside the program: it opens without a network or a browser, in the
// windows' language. Web links go to the desktop; one that cannot be opened is reported.
class TfPomoc : public QWidget
{
    Q_OBJECT
public:
    explicit TfPomoc(QWidget *parent = nullptr);

    // The manual's resource for the windows' language.
    static QString Zasob();

    QTextBrowser *Tekst = nullptr;

private:
    void OtworzLacze(const QUrl &adres);
};
