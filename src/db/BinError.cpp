/*
 * Stores the message twice: as UTF-8 for what(), as QString for Message().
 */
#include "db/BinError.h"

TBinError::TBinError(const QString &Message) : std::runtime_error(Message.toStdString()), fMessage(Message) {}
