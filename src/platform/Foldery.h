#pragma once

#include <QString>

// Folders of the program: program folder, the per-user store used when the program
// folder is not writable, personal documents and the private temp folder.
// Every returned folder ends with "/".
class TFoldery
{
public:
    // Folder of the running executable (QCoreApplication when it exists, else /proc/self/exe).
    static QString FolderProgramu();
    // Where the program writes what lives "beside the executable" (probe file, data/):
    // the program folder when writable, else $XDG_DATA_HOME/RurozedeDudevo/.
    static QString FolderZapisu(const QString &folderProgramu);
    static bool FolderZapisywalny(const QString &folder);
    // The file and its folder (where SQLite keeps its journal) can be written with the
    // program's own rights. Only what exists and refuses writing makes it false: a missing file
    // or folder is left to whoever creates it.
    static bool PlikZapisywalny(const QString &plik);
    // Throws std::runtime_error("Could not determine My Documents path").
    static QString GetMyDocuments();
    // A private per-user folder (mode 0700) under the temp path; created on demand.
    // Throws std::runtime_error with the reason when it cannot be made safely.
    static QString FolderTymczasowy();
    // Makes the folder (and the missing ones above it) closed to others (0700); a folder
    // that exists keeps its mode. False when it is not a folder afterwards.
    [[nodiscard]] static bool UtworzFolderPrywatny(const QString &folder);
    // Makes an empty file readable by its owner only (0600) when nothing is at that path;
    // an existing file is left as it is. False when it could not be made.
    [[nodiscard]] static bool UtworzPlikPrywatny(const QString &plik);
};
