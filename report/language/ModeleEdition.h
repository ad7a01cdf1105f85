#pragma once
// A report template in memory: page and margins, named blocks of zones
// placed in millimetres inside their block, and the script that prints them.
// The layout gives the flags their effect; the model only carries them.
#include "report/language/Arbre.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace zov::report {

// A small set over an enumeration of at most 8 values.
template <class E>
class TxEnsemble {
public:
    constexpr TxEnsemble() = default;
    constexpr TxEnsemble(std::initializer_list<E> valeurs)
    {
        for (E v : valeurs)
            Ajouter(v);
    }
    constexpr bool Contient(E v) const { return FBits & Bit(v); }
    constexpr void Ajouter(E v) { FBits |= Bit(v); }
    constexpr void Retirer(E v) { FBits &= uint8_t(~Bit(v)); }
    constexpr bool EstVide() const { return FBits == 0; }
    constexpr bool operator==(const TxEnsemble&) const = default;

private:
    static constexpr uint8_t Bit(E v) { return uint8_t(1u << unsigned(v)); }
    uint8_t FBits = 0;
};

// Colours are 0xRRGGBB.
inline constexpr int32_t CouleurNoire = 0;
inline constexpr int32_t SansCouleur = -1;

enum TxAlignement : uint8_t { alGauche, alCentre, alDroite };
enum TxAlignementVertical : uint8_t { avHaut, avMilieu, avBas };

struct TxStyle {
    QString Police = QStringLiteral("Arial");
    double Taille = 10; // points
    bool Gras = false;
    bool Italique = false;
    bool Souligne = false;
    TxAlignement Aligne = alGauche;
    TxAlignementVertical AligneV = avHaut;
    int32_t Encre = CouleurNoire;
    int32_t Fond = SansCouleur;

    static TxStyle ParDefaut() { return {}; }
};

enum TxSorteZone : uint8_t { szTexte, szChamp, szFormule, szLigne, szCadre, szImage, szCodeBarre };
enum TxStatistique : uint8_t { stAucune, stSomme, stCumul, stNombre, stMoyenne, stMinimum, stMaximum };
enum TxBordCadre : uint8_t { bcHaut, bcBas };
using TxBordsCadre = TxEnsemble<TxBordCadre>; // sides of a frame left undrawn

class TxLotZones;

class TxZone {
public:
    TxZone() = default;
    TxZone(const TxZone&) = delete;
    TxZone& operator=(const TxZone&) = delete;

    // On the heap, or carved from a block of a TxLotZones; a delete tells
    // them apart, and a block goes with the last of its zones.
    static void* operator new(size_t taille) { return ::operator new(taille); }
    static void operator delete(TxZone* p, std::destroying_delete_t) noexcept;
    // Only for a constructor that throws.
    static void operator delete(void* p) noexcept { ::operator delete(p); }

    TxSorteZone Sorte = szTexte;
    double X = 0, Y = 0; // in the block; a line's first end
    double Largeur = 0, Hauteur = 0;
    TxStyle Style;
    QString Texte;
    QString Prefixe; // list or root of a field reference; empty for a field alone
    QString Champ;
    bool Crochets = false;
    QString Formule;
    std::unique_ptr<TxScript> FormuleAnalysee; // set before a run
    QString Format;
    TxStatistique Statistique = stAucune;
    bool Deborde = false;
    bool BasDeBloc = false;
    bool Replie = false;
    double X2 = 0, Y2 = 0;
    double Epaisseur = 0.3;
    double Arrondi = 0;
    QString Fichier;
    QString TypeCodeBarre;
    bool DoubleTrait = false;
    QString OrientationCodeBarre; // "", "Gauche", "Droite" or "Inverse"
    bool TexteInclus = false;
    int32_t Lien = 0; // pieces of one frame spread over blocks share it
    TxBordsCadre Ouvert;

    // The image comes from a data field, not from a file.
    bool ImageDeChamp() const { return Sorte == szImage && Fichier.isEmpty() && !Champ.isEmpty(); }

private:
    friend class TxLotZones;
    friend class TxBloc;
    struct TxBlocZones* FBloc = nullptr; // null for a zone of the heap
};

// Room for the zones a reader makes one after another: one allocation for
// a few dozen zones instead of one each. Every zone is still freed by its
// own delete, wherever it has gone since; a block is given back with the
// last of its zones, or with the lot when none were taken.
class TxLotZones {
public:
    TxLotZones() = default;
    ~TxLotZones();
    TxLotZones(const TxLotZones&) = delete;
    TxLotZones& operator=(const TxLotZones&) = delete;

    std::unique_ptr<TxZone> Nouvelle();

private:
    TxBlocZones* FBloc = nullptr;
    size_t FPrises = 0; // zones carved from FBloc
};

enum TxAttributBloc : uint8_t { abNonImprime, abSautAvant, abSautApres, abBasDePage, abVide };
using TxAttributsBloc = TxEnsemble<TxAttributBloc>;

class TxBloc {
public:
    TxBloc() = default;
    ~TxBloc();
    TxBloc(const TxBloc&) = delete;
    TxBloc& operator=(const TxBloc&) = delete;

    QString Nom;
    double Hauteur = 0;
    TxAttributsBloc Attributs;
    std::vector<std::unique_ptr<TxZone>> Zones;
};

class TxModele {
public:
    TxModele() = default;
    TxModele(const TxModele&) = delete;
    TxModele& operator=(const TxModele&) = delete;

    QString TypeEdition;
    int32_t Numero = 1;
    QString Libelle;
    double LargeurPage = 210, HauteurPage = 297;
    double MargeHaut = 10, MargeDroite = 10, MargeBas = 10, MargeGauche = 10;
    QString PoliceParDefaut = QStringLiteral("Arial");
    double TailleParDefaut = 10;
    std::vector<std::unique_ptr<TxBloc>> Blocs;
    QString Script;
    std::unique_ptr<TxScript> ScriptAnalyse; // set before a run
    QStringList EnTete; // comment lines heading the file, written back
    bool Verrouille = false;

    // The first block of that name, case and accents ignored; null when none.
    TxBloc* Bloc(const QString& nom) const;
    double LargeurUtile() const { return LargeurPage - MargeGauche - MargeDroite; }
    double HauteurUtile() const { return HauteurPage - MargeHaut - MargeBas; }
};

} // namespace zov::report
