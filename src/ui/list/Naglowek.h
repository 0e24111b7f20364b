#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

// The header band of the dialogs: a gradient with a bold caption, a comment below it and
// a picture at the right. Named "jvNaglowek" so the dialog look can restart its gradient.
class TNaglowek : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor kolorStartowy READ KolorStartowy WRITE UstawKolorStartowy)
public:
    TNaglowek(const QString &tytul, const QString &komentarz, const QIcon &obraz, QWidget *parent = nullptr);

    QColor KolorStartowy() const { return fKolorStartowy; }
    void UstawKolorStartowy(const QColor &k);
    QString Tytul() const { return fTytul; }
    QString Komentarz() const { return fKomentarz; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString fTytul;
    QString fKomentarz;
    QIcon fObraz;
    QColor fKolorStartowy{173, 216, 95};
};
