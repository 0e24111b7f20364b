/*
 * Chooses between Polish and English: an explicit choice wins, otherwise locale values decide,
 * which the one-argument overload reads from the environment.
 */
#include "platform/JezykSystemu.h"

#include <QtGlobal>

namespace {
bool JezykAngielski(const QByteArray &nazwa)
{
    // "en", "en_GB.UTF-8", "en@quot"; not "eo" nor "english"-like words of other systems.
    return nazwa == "en" || nazwa.startsWith("en_") || nazwa.startsWith("en.") || nazwa.startsWith("en@");
}
} // namespace

bool TJezykSystemu::Angielski(int wybor, const QByteArray &lcAll, const QByteArray &lcMessages,
                              const QByteArray &lang)
{
    if (wybor == jPolski)
        return false;
    if (wybor == jAngielski)
        return true;
    // The first non-empty value decides alone: "pl_PL" in lcAll gives Polish even with "en_US" in
    // lang.
    for (const QByteArray *z : {&lcAll, &lcMessages, &lang})
        if (!z->isEmpty())
            return JezykAngielski(*z);
    return false;
}

bool TJezykSystemu::Angielski(int wybor)
{
    return Angielski(wybor, qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG"));
}
