/*
 * Builds a packed tree from the entries of one backup and answers lookups on it. Reading appends
 * nodes and name bytes as the entries arrive and only counts children in their parents. A final
 * ordering pass turns those counts into slices of one shared index array, so child links and
 * positions are valid only after it has run. Finding a path walks the slices down from the root,
 * while building a path climbs the parent links.
 */
#include "tasks/restore/DrzewoKopii.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

QString TDrzewoKopii::Wczytaj(const TKopia &K)
{
    fWezly.clear();
    fDzieci.clear();
    fImiona.clear();
    // The root is node 0, nameless and its own parent, so nodes can be attached to it at once.
    fWezly.emplace_back();
    // Folders by path while reading; entries come grouped by folder, so the last one found
    // answers most lookups without hashing.
    std::unordered_map<std::string, std::uint32_t> Foldery;
    std::string OstatniFolder;
    std::uint32_t OstatniWezel = KORZEN;
    const auto Folder = [&](std::string_view Sciezka) -> std::uint32_t {
        if (Sciezka.empty())
            return KORZEN;
        if (Sciezka == OstatniFolder)
            return OstatniWezel;
        std::string Klucz(Sciezka);
        auto It = Foldery.find(Klucz);
        std::uint32_t W;
        if (It != Foldery.end()) {
            W = It->second;
        } else {
            // Made from the top down: every folder above it gets a node first.
            std::uint32_t Rodzic = KORZEN;
            std::size_t Od = 0;
            // For "a/b/c" the prefixes "a", "a/b" and "a/b/c" are looked up in turn. Od is where
            // the last part starts, so in the second turn Od is 2 and the name has 3 - 2 = 1 byte.
            for (;;) {
                const std::size_t Ukosnik = Sciezka.find('/', Od);
                const std::string Czesc(Sciezka.substr(0, Ukosnik));
                auto J = Foldery.find(Czesc);
                if (J == Foldery.end()) {
                    const std::uint32_t N =
                        Dodaj(Rodzic, Sciezka.data() + Od, Czesc.size() - Od, TWpisKopii::TRodzaj::Folder);
                    J = Foldery.emplace(Czesc, N).first;
                }
                Rodzic = J->second;
                if (Ukosnik == std::string_view::npos)
                    break;
                Od = Ukosnik + 1;
            }
            W = Rodzic;
        }
        OstatniFolder = std::move(Klucz);
        OstatniWezel = W;
        return W;
    };
    const QString Blad = TKopieZadania::Czytaj(K, [&](const TWpisKopii &E) {
        std::string_view N(E.Nazwa);
        while (!N.empty() && N.front() == '/')
            N.remove_prefix(1);
        // Returning true skips this entry and goes on reading; false would end the whole read.
        if (N.empty() || N.size() > 0xFFFFu * 16)
            return true;
        const std::size_t Ukosnik = N.rfind('/');
        const std::string_view Imie = Ukosnik == std::string_view::npos ? N : N.substr(Ukosnik + 1);
        // DlImienia has 16 bits, so a longer name could not be stored.
        if (Imie.empty() || Imie.size() > 0xFFFF)
            return true;
        std::uint32_t W;
        if (E.Rodzaj == TWpisKopii::TRodzaj::Folder) {
            // A folder listed after its own files gets the node already made for its path, and
            // only its size and time are filled in below.
            W = Folder(N);
        } else {
            W = Dodaj(Folder(Ukosnik == std::string_view::npos ? std::string_view() : N.substr(0, Ukosnik)),
                      Imie.data(), Imie.size(), E.Rodzaj);
        }
        fWezly[W].Rozmiar = E.Rozmiar;
        fWezly[W].CzasNs = E.CzasNs;
        return true;
    });
    // Runs after a failed read too, so that the part that was read can be browsed.
    Uporzadkuj();
    return Blad;
}

std::uint32_t TDrzewoKopii::Dodaj(std::uint32_t Rodzic, const char *Imie, std::size_t Dl,
                                  TWpisKopii::TRodzaj R)
{
    TWezel W;
    W.Rodzic = Rodzic;
    W.Imie = static_cast<std::uint32_t>(fImiona.size());
    W.DlImienia = static_cast<std::uint16_t>(Dl);
    W.Rodzaj = R;
    fImiona.append(Imie, Dl);
    fWezly.push_back(W);
    // Indexed afresh, because push_back may have moved the nodes.
    ++fWezly[Rodzic].LiczbaDzieci;
    return static_cast<std::uint32_t>(fWezly.size() - 1);
}

void TDrzewoKopii::Uporzadkuj()
{
    // Counts 2, 3, 0 give the starts 0, 2, 5. Each count is then zeroed to serve as the fill
    // position in the next loop, which brings it back to its old value.
    std::uint32_t Od = 0;
    for (TWezel &W : fWezly) {
        W.Dzieci = Od;
        Od += W.LiczbaDzieci;
        W.LiczbaDzieci = 0;
    }
    fDzieci.assign(Od, 0);
    // Starts at 1, since the root is nobody's child.
    for (std::uint32_t i = 1; i < fWezly.size(); ++i) {
        TWezel &R = fWezly[fWezly[i].Rodzic];
        fDzieci[R.Dzieci + R.LiczbaDzieci++] = i;
    }
    const auto Imie = [this](std::uint32_t i) {
        return std::string_view(fImiona.data() + fWezly[i].Imie, fWezly[i].DlImienia);
    };
    for (TWezel &W : fWezly) {
        auto Poczatek = fDzieci.begin() + W.Dzieci;
        std::sort(Poczatek, Poczatek + W.LiczbaDzieci, [&](std::uint32_t A, std::uint32_t B) {
            const bool FA = fWezly[A].Rodzaj == TWpisKopii::TRodzaj::Folder;
            const bool FB = fWezly[B].Rodzaj == TWpisKopii::TRodzaj::Folder;
            if (FA != FB)
                return FA;
            // Plain byte order, independent of the locale.
            return Imie(A) < Imie(B);
        });
        for (std::uint32_t k = 0; k < W.LiczbaDzieci; ++k)
            fWezly[fDzieci[W.Dzieci + k]].Pozycja = k;
    }
}

QString TDrzewoKopii::Nazwa(std::uint32_t W) const
{
    return QString::fromUtf8(fImiona.data() + fWezly[W].Imie, fWezly[W].DlImienia);
}

// Empty parts are skipped, so "/a//b/" finds the same node as "a/b". An empty path gives KORZEN,
// the same value as a path that is not found.
std::uint32_t TDrzewoKopii::Znajdz(const std::string &Sciezka) const
{
    std::uint32_t W = KORZEN;
    std::size_t Od = 0;
    while (Od < Sciezka.size() && !fWezly.empty()) {
        std::size_t Do = Sciezka.find('/', Od);
        if (Do == std::string::npos)
            Do = Sciezka.size();
        const std::string_view Czesc(Sciezka.data() + Od, Do - Od);
        Od = Do + 1;
        if (Czesc.empty())
            continue;
        // The root is no one's child, so its index can stand for "not found".
        std::uint32_t Znaleziony = KORZEN;
        for (std::uint32_t i = 0; i < fWezly[W].LiczbaDzieci; ++i) {
            const TWezel &D = fWezly[fDzieci[fWezly[W].Dzieci + i]];
            if (std::string_view(fImiona.data() + D.Imie, D.DlImienia) == Czesc) {
                Znaleziony = fDzieci[fWezly[W].Dzieci + i];
                break;
            }
        }
        if (Znaleziony == KORZEN)
            return KORZEN;
        W = Znaleziony;
    }
    return W;
}

std::string TDrzewoKopii::Sciezka(std::uint32_t W) const
{
    // Collected from the node upwards, then joined in reverse; the root itself gives an empty
    // path.
    std::vector<std::uint32_t> Droga;
    for (; W != KORZEN; W = fWezly[W].Rodzic)
        Droga.push_back(W);
    std::string S;
    for (auto It = Droga.rbegin(); It != Droga.rend(); ++It) {
        if (!S.empty())
            S += '/';
        S.append(fImiona.data() + fWezly[*It].Imie, fWezly[*It].DlImienia);
    }
    return S;
}
