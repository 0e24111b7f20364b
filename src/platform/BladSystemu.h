#pragma once

#include <QString>

#include <string>
#include <system_error>

// The one way an operating-system error number becomes text. The program's stored texts are
// Polish whatever the system's locale, so the common errors have Polish texts of their own; a
// rare one is named by its symbol and number.
class TBladSystemu
{
public:
    static QString Opis(int numer);
    static QString Opis(const std::error_code &ec);
    // The same text as UTF-8, for the layers that build their messages as bytes.
    static std::string OpisBajty(int numer);
};
