#include "app/EntryPoints.h"

#include <QLocale>

int main(int argc, char **argv)
{
    if (Tormelin::IsHeadlessCommand(argc, argv))
        return Tormelin::RunHeadless(argc, argv);
    // Month names, calendars and number formats of every window in Polish, whatever the
    // system's own locale is; the headless output stays as it is.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    return Tormelin::RunWindow(argc, argv);
}
