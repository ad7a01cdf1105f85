#pragma once
// The texts a reader keeps, one per distinct text: the words and names a
// template or a script repeats are made once and shared by every copy.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace zov::report {

// A hash of the characters, cheap for the short texts of names and words:
// four characters at a time, the last four overlapping.
uint32_t HacherTexte(QStringView v);
// The same characters, compared the same way.
bool TextesEgaux(QStringView a, QStringView b);

// An open-addressed table of texts, each with a value of its own (a lookup
// key, or nothing); an entry's reference lasts until the next Trouver.
template <class V>
class TxTextesPartages {
public:
    struct TxEntree {
        QString Texte;
        V Valeur{};
        uint32_t Hache = 0;
    };

    // The entry of that text, made on first use.
    TxEntree& Trouver(QStringView v)
    {
        if (FCases.empty())
            Agrandir(64);
        const uint32_t h = HacherTexte(v);
        const size_t masque = FCases.size() - 1;
        for (size_t i = h & masque;; i = (i + 1) & masque) {
            const uint32_t k = FCases[i];
            if (k == 0)
                break;
            TxEntree& e = FEntrees[k - 1];
            // Compared in place: the texts are short and a hit is the rule.
            if (e.Hache == h && TextesEgaux(v, e.Texte))
                return e;
        }
        FEntrees.push_back(TxEntree{v.toString(), V{}, h});
        if (FEntrees.size() * 2 > FCases.size())
            Agrandir(FCases.size() * 2);
        else
            Placer(uint32_t(FEntrees.size()));
        return FEntrees.back();
    }

    size_t size() const { return FEntrees.size(); }
    void clear()
    {
        FEntrees.clear();
        FCases.clear();
    }

private:
    void Placer(uint32_t k)
    {
        const size_t masque = FCases.size() - 1;
        size_t i = FEntrees[k - 1].Hache & masque;
        while (FCases[i] != 0)
            i = (i + 1) & masque;
        FCases[i] = k;
    }
    void Agrandir(size_t taille)
    {
        FCases.assign(taille, 0);
        for (size_t k = 1; k <= FEntrees.size(); ++k)
            Placer(uint32_t(k));
    }

    std::vector<TxEntree> FEntrees;
    std::vector<uint32_t> FCases; // an entry's rank plus one; 0 when free
};

} // namespace zov::report
