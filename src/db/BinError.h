#pragma once

#include <QString>
#include <stdexcept>

// Every failure of the data access library travels as this exception; its text is the
// backend's own message (or one of the registry's limit messages).
class TBinError : public std::runtime_error
{
public:
    explicit TBinError(const QString &Message);
    QString Message() const { return fMessage; }

private:
    QString fMessage;
};
