#pragma once

#include <cstdint>
#include <string>

// What a restore asks of the file system: files written under a temporary name in their own
// folder and put in place by a rename, links made as links, and the stored times, modes and
// owners put back. Every call that fails returns false and leaves the reason in `Blad`
// (the path and the system's message).
class TPlikiPrzywracania
{
public:
    enum class TRodzaj {
        Brak,
        Plik,
        Folder,
        Link,
        Inny
    };

    // The entry itself, a link not followed; Brak when nothing is there.
    [[nodiscard]] static TRodzaj Rodzaj(const std::string &Sciezka);
    // The folder or file a path leads to with every link followed; empty when it does not exist.
    [[nodiscard]] static std::string Rzeczywista(const std::string &Sciezka);
    [[nodiscard]] static bool UtworzFolder(const std::string &Sciezka, std::string &Blad);

    // A new file of its own (mode 0600) in `Folder`, named after `Nazwa` so that it is known
    // for what it is; Open() false when it could not be made.
    class TPlik
    {
    public:
        TPlik(const std::string &Folder, const std::string &Nazwa);
        ~TPlik();
        TPlik(const TPlik &) = delete;
        TPlik &operator=(const TPlik &) = delete;

        [[nodiscard]] bool Otwarty() const { return fFd >= 0; }
        [[nodiscard]] const std::string &Sciezka() const { return fSciezka; }
        [[nodiscard]] const std::string &Blad() const { return fBlad; }
        [[nodiscard]] bool Pisz(const void *Dane, std::size_t N);
        // Mode, modification time (ns since the epoch), and the owner when Uid is not -1.
        [[nodiscard]] bool Ustaw(std::uint32_t Tryb, std::int64_t CzasNs, std::int64_t Uid, std::int64_t Gid);
        // Closes the file and renames it to `Cel`. Zastap false: fails when `Cel` exists.
        [[nodiscard]] bool Zamknij(const std::string &Cel, bool Zastap);

    private:
        int fFd = -1;
        std::string fSciezka;
        std::string fBlad;
    };

    // A link to `Cel` named `Sciezka`, made under a temporary name and renamed into place.
    [[nodiscard]] static bool UtworzLink(const std::string &Cel, const std::string &Sciezka, bool Zastap,
                                         std::int64_t CzasNs, std::int64_t Uid, std::int64_t Gid,
                                         std::string &Blad);
    // Mode, time and owner of an existing folder (set after its contents, which change its time).
    [[nodiscard]] static bool UstawFolder(const std::string &Sciezka, std::uint32_t Tryb, std::int64_t CzasNs,
                                          std::int64_t Uid, std::int64_t Gid, std::string &Blad);
    // Removes the temporary files that restores killed before they could clean up left in
    // `Folder`: ours by name and owner, of a process that no longer runs.
    static void UsunPorzucone(const std::string &Folder);
    // Whether owners can be given back (the process runs as root).
    [[nodiscard]] static bool MozeZmienicWlasciciela();
    // Flushes the file system that holds `Sciezka` to the disk.
    static void Utrwal(const std::string &Sciezka);
};
