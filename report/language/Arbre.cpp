#include "report/language/Arbre.h"
#include "report/language/TextesPartages.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace zov::report {

struct TxArene::TxBlocArene {
    TxBlocArene* Suivant;
};

namespace {

constexpr size_t Arrondir(size_t n) { return (n + TxArene::Alignement - 1) & ~(TxArene::Alignement - 1); }

} // namespace

TxArene::~TxArene()
{
    while (FBlocs) {
        TxBlocArene* suivant = FBlocs->Suivant;
        std::free(FBlocs);
        FBlocs = suivant;
    }
}

void TxArene::NouveauBloc(size_t taille)
{
    const size_t tete = Arrondir(sizeof(TxBlocArene));
    const size_t utile = taille > FProchain ? taille : FProchain;
    auto* bloc = static_cast<TxBlocArene*>(std::malloc(tete + utile));
    if (!bloc)
        throw std::bad_alloc();
    bloc->Suivant = FBlocs;
    FBlocs = bloc;
    FPos = reinterpret_cast<char*>(bloc) + tete;
    FFin = FPos + utile;
    // A tree larger than foreseen: the next block grows with it, up to the cap.
    if (FProchain < BlocMaximal)
        FProchain = std::min(FProchain * 2, BlocMaximal);
}

void TxArene::Commencer(void* place, size_t taille)
{
    FPos = static_cast<char*>(place);
    FFin = FPos + taille;
    // As after a first block of that size.
    FProchain = std::min(std::max(FProchain, taille) * 2, BlocMaximal);
}

std::unique_ptr<TxScript> TxScript::AvecPlace(size_t prevu)
{
    const size_t tete = Arrondir(sizeof(TxScript));
    const size_t place = TxArene::Borner(prevu);
    std::unique_ptr<TxScript> s(new (TxPlace{tete - sizeof(TxScript) + place}) TxScript);
    s->Arene.Commencer(reinterpret_cast<char*>(s.get()) + tete, place);
    return s;
}

namespace {

// The characters of the lasting texts, in blocks never given back.
class TxReserveDurable {
public:
    QString Texte(QStringView v)
    {
        const std::lock_guard<std::mutex> verrou(FVerrou);
        if (const auto it = FTextes.find(v); it != FTextes.end())
            return QString::fromRawData(it->data(), it->size());
        const size_t n = size_t(v.size());
        if (FTotal + n > Borne)
            return v.toString();
        if (size_t(FFin - FPos) < n) {
            FPos = new QChar[Bloc];
            FFin = FPos + Bloc;
        }
        QChar* const t = FPos;
        std::copy(v.begin(), v.end(), t);
        FPos += n;
        FTotal += n;
        FTextes.insert(QStringView(t, v.size()));
        return QString::fromRawData(t, v.size());
    }

    // Longer texts are few and are copied little.
    static constexpr qsizetype Long = 128;

private:
    static constexpr size_t Bloc = 16 * 1024;   // characters
    static constexpr size_t Borne = 512 * 1024; // characters, for the whole process
    struct TxHache {
        size_t operator()(QStringView v) const { return HacherTexte(v); }
    };
    struct TxEgal {
        bool operator()(QStringView a, QStringView b) const { return TextesEgaux(a, b); }
    };
    std::mutex FVerrou;
    std::unordered_set<QStringView, TxHache, TxEgal> FTextes;
    QChar* FPos = nullptr;
    QChar* FFin = nullptr;
    size_t FTotal = 0;
};

} // namespace

QString TexteDurable(QStringView v)
{
    if (v.isEmpty() || v.size() > TxReserveDurable::Long)
        return v.toString();
    // Never destroyed: its texts outlive every static that may hold one.
    static TxReserveDurable* const Reserve = new TxReserveDurable;
    return Reserve->Texte(v);
}

} // namespace zov::report
