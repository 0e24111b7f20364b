#include "storage/IniFile.h"

TIniFile::TIniFile(const QString &lFileName, const QString &Pass) : fFileName(lFileName), fPassword(Pass) {}
TIniFile::~TIniFile() = default;
QString TIniFile::Szukaj(const QString &, const QString &, const QString &Default) const { return Default; }
void TIniFile::Zapisz(const QString &, const QString &, const QString &) {}
QString TIniFile::ReadString(const QString &, const QString &, const QString &Default) const { return Default; }
int TIniFile::ReadInteger(const QString &, const QString &, int Default) const { return Default; }
bool TIniFile::ReadBool(const QString &, const QString &, bool Default) const { return Default; }
double TIniFile::ReadFloat(const QString &, const QString &, double Default) const { return Default; }
void TIniFile::WriteString(const QString &, const QString &, const QString &) {}
void TIniFile::WriteInteger(const QString &, const QString &, int) {}
void TIniFile::WriteBool(const QString &, const QString &, bool) {}
void TIniFile::WriteFloat(const QString &, const QString &, double) {}
void TIniFile::EraseSection(const QString &) {}
void TIniFile::ReadSections(QStringList &L) const { L.clear(); }
void TIniFile::ReadFields(const QString &, QStringList &L) const { L.clear(); }
bool TIniFile::ZapiszPlik() { return false; }
QString TIniFile::VolumeKeyPrefix(const QString &) { return {}; }
bool TIniFile::IsZeroFilledFile(const QString &) { return false; }
bool TIniFile::LooksEncrypted(const QString &) { return false; }
