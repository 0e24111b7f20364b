#pragma once

#include <QString>

// The program's two table definitions, as the tests of this library use them.
inline const QString kBackups = QStringLiteral(
    "ids;varchar;50;;0@nazwa;varchar;200;;0@dt;datetime;50;;0@cykl;int;50;;0@zrodlo;varchar;250;;0@cel;"
    "varchar;250;;0"
    "@typ;int;1;;0@status;int;1;;0@dts;datetime;1;;0@dtk;datetime;1;;0@serror;varchar;250;;0@statusurl;"
    "varchar;250;;0"
    "@kodbat;blob;1;;0@pomin;varchar;250;;0@zrodlo_lista;blob;1;;0@czas_waznosci;varchar;20;;0");
inline const QString kHistory = QStringLiteral("ids;varchar;50;;0@idb;int;50;;0@nazwa;varchar;200;;0@dt;"
                                               "datetime;50;;0@status;int;1;;0@serror;varchar;250;;0");
