#pragma once

#include <QList>
#include <QString>

#include <optional>

// One question asked through BinMessageBox, BinInfoBox or AMessageBox.
struct TPytanie
{
    bool Standardowe = false; // true for AMessageBox
    QString Text;
    QString Caption;
    QString Title;
    int Flags = 0;
    bool HTML = false;
    bool ShowKom = false;
};

// Test hook for message boxes, so window tests never block on a modal box.
// While active, BinMessageBox / BinInfoBox / AMessageBox show nothing: they record the
// question and return the next queued answer, or, with the queue empty, the answer the Esc
// key would give for that button set (the cautious answer: "Nie", else "Anuluj", else "OK").
// Off unless a test switches it on with Wlacz(true) before a box can appear; the program
// itself never does.
class TMessageBoxHook
{
public:
    static void Wlacz(bool on);
    static bool Wlaczony();
    // Queue the answer of the next box; NoShow is the check box state it reports.
    static void DodajOdpowiedz(int kod, bool NoShow = false);
    // Questions recorded since the last Wyczysc (the queue of answers is cleared too).
    static QList<TPytanie> Pytania();
    static void Wyczysc();

    // For the boxes: when active, records the question and gives the answer to return.
    static std::optional<int> Przechwyc(const TPytanie &pytanie, int domyslna, bool *NoShow);
};
