#pragma once
// The navigation tree: the program's vocabulary of screens. Every screen
// key with its French title, rail title, search keywords and shortcut,
// under twelve top-level nodes; the hidden keys and the user-defined
// entries of "Traitements" are its only run-time state. Also the search of
// screens by typed text. Main thread only.
#include "platform/rtl/Plier.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace zov {

class TxNoeudNav {
public:
    TxNoeudNav() = default;
    ~TxNoeudNav();
    TxNoeudNav(const TxNoeudNav&) = delete;
    TxNoeudNav& operator=(const TxNoeudNav&) = delete;

    QString Cle; // upper-case dotted key; empty for the root and separators
    QString Libelle; // French title (translation source)
    int Glyphe = 0; // icon code point, top-level nodes only
    QString Raccourci; // "Ctrl+" and a digit
    QString MotsCles; // lower-case words without accents
    bool EstListe = false;
    bool EstSeparateur = false;
    bool Deplie = false; // owned by the side rail
    int Niveau = 0; // 1: a sub-entry of the entry above it
    QString LibelleRail;
    // User-defined "Traitements" entries only.
    QString Sorte, Cible, Arguments;
    bool Parametrable = false;

    TxNoeudNav* Parent() const { return FParent; }
    const std::vector<std::unique_ptr<TxNoeudNav>>& Enfants() const { return FEnfants; }
    int NbEnfants() const { return int(FEnfants.size()); }
    TxNoeudNav* Enfant(int i) const { return FEnfants[size_t(i)].get(); }

    TxNoeudNav* Ajouter(const QString& cle, const QString& libelle, int glyphe, const QString& motsCles,
                        const QString& raccourci);
    TxNoeudNav* AjouterListe(const QString& cle, const QString& libelle, int glyphe, const QString& motsCles,
                             const QString& raccourci);
    TxNoeudNav* AjouterSous(const QString& cle, const QString& libelle, const QString& libelleRail,
                            const QString& motsCles, bool liste, const QString& raccourci);
    void AjouterSeparateur();
    void ViderEnfants();

    // The title shown: "menu|" context translation, else the translation.
    QString Texte() const;
    QString TexteRail() const;
    QString LibellePourRail() const; // untranslated
    QString TitreOnglet() const;
    bool EstRubrique() const { return !FEnfants.empty(); }
    bool AUneEntree() const;
    QString Rubrique() const;
    QString Chemin() const;

private:
    TxNoeudNav* FParent = nullptr;
    std::vector<std::unique_ptr<TxNoeudNav>> FEnfants;
};

// One user-defined entry handed to DefinirTraitements.
struct TxEntreeNav {
    QString Cle, Libelle, Sorte, Cible, Arguments, MotsCles;
    bool Separateur = false;
};

// A chosen node, reported by the palette and the rail.
using TxEvtNoeud = std::function<void(QObject* sender, TxNoeudNav* noeud)>;

struct TxResultatRecherche {
    TxNoeudNav* Noeud = nullptr; // not owned
    int Score = 0; // 0 for suggestions
    // What was typed is in its title, its keywords or its heading (not
    // only its letters scattered through them).
    bool Reel = true;
    // A screen the user may not open, found all the same.
    bool Reserve = false;
};

class TxNavigation {
public:
    // The process-wide tree, built on the first call.
    static TxNavigation& Instance();
    static void Liberer();

    TxNoeudNav* Racine() const { return FRacine.get(); }
    // After the hidden set or the user entries change.
    std::function<void()> OnChangement;

    // Hidden nodes too; nullptr for an empty or unknown key.
    TxNoeudNav* Trouver(const QString& cle) const;
    TxNoeudNav* TrouverParRaccourci(const QString& raccourci) const;
    void Masquer(const QString& cle, bool masque);
    bool Masquee(const QString& cle) const;
    // The right dVoir (parent keys included) and not hidden.
    bool Visible(const QString& cle) const;
    bool RubriqueVisible(const TxNoeudNav* noeud) const;
    void DefinirTraitements(const QVector<TxEntreeNav>& entrees);

    // The at most max best visible screens for a typed text, best first.
    QVector<TxResultatRecherche> Rechercher(const QString& texte, int max) const;
    // As Rechercher, with the screens the user has no right to open too,
    // marked Reserve: the palette says so rather than offer another.
    QVector<TxResultatRecherche> RechercherAvecReserves(const QString& texte, int max) const;
    // The first max visible screens carrying a shortcut, in tree order.
    QVector<TxResultatRecherche> Suggestions(int max) const;

private:
    TxNavigation();
    QVector<TxResultatRecherche> Chercher(const QString& texte, int max, bool reserves) const;
    void Construire();
    void Indexer(TxNoeudNav* noeud);

    std::unique_ptr<TxNoeudNav> FRacine;
    QHash<QString, TxNoeudNav*> FIndex; // does not own
    QHash<QString, bool> FMasques;
};

TxNavigation& Navigation();

// The top-level node holding the key's screen ("#" and unknown dotted tails
// cut away); nullptr when none.
TxNoeudNav* RubriqueDeCle(const QString& cle);
int GlypheDeRubrique(const QString& cle);
// The screen opens in a window of its own rather than in a tab.
bool EcranEnFenetre(const QString& cle);
// Keys of the top-level nodes that carry rights, in tree order.
QStringList ClesRubriques();
// The keys a new account without a group gets its default rights on, in
// tree order: every heading but the two of administration (PARAM,
// "Administration", and ADMIN, "Paramètres"), then the entries of those
// headings keyed under PARAM (the settings kept under Tiers, Catalogue or
// Ventes: civilities, countries, units…), which PARAM's row used to open,
// each once (a sub-entry under its entry's key is not repeated).
QStringList ClesDroitsNouveauCompte();
// The title a person reads for a function key: its node's, else its nearest
// parent key's (a record form "….FICHE" takes its list's); empty when none.
QString TitreFonction(const QString& cle);
// The hooks the tree answers: a screen's path for the shared layouts and
// the event log, the default rights of a new account.
void InstallerNavigation();

// The score of one candidate text for a question.
int ScoreTexte(const QString& question, const QString& candidat);

} // namespace zov
