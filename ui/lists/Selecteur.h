#pragma once
// The record selector: a modal window that finds and picks one record, or
// several, in any SQL list. A search box on top (re-read 250 ms after the
// last keystroke, only when the trimmed text changed), the list grid with
// its filters, sorts, views and colour rules, "Annuler" and "Choisir". The
// caller gives the SELECT of a search text, the columns, the standard rules
// and optionally a lighter key SELECT; the user's layout is kept per user
// under the selector key.
#include "data/lists/Modele.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;

namespace zov {

class TxFenetreDialogue;
class TxGrilleListe;
class TxSourceListe;
class TZov_Bouton;
class TZov_Champ;
class TZov_Etiquette;

using TxSqlSelecteur = std::function<QString(const QString& texte)>;
using TxColonnesSelecteur = std::function<void(TxSourceListe& source)>;
using TxReglagesSelecteur = std::function<void(TxSourceListe& source, TxListeReglesCouleur& regles)>;

struct TxDemandeSelecteur {
    QString Titre;
    QString Cle;      // the layout's key, e.g. "CHOIX.ARTICLES"
    QString ChampCle; // key field of the SELECT
    TxSqlSelecteur Sql;
    TxColonnesSelecteur Colonnes;
    TxReglagesSelecteur Reglages;
    QString Recherche; // put in the search box at opening
    TxSqlSelecteur SqlCles;
    bool SansRecherche = false;
    QString ColonneFiltre; // its filter editor opens at the first activation without search box
    bool Multiple = false;
    // What the empty grid says while nothing is searched nor filtered: where
    // its first row is made (TxReferences::TexteListeVide).
    QString TexteVide;
};

// The driver of one open selector (tests and the gallery build it without
// running it).
class TxPiloteSelecteur : public QObject {
    Q_OBJECT
public:
    explicit TxPiloteSelecteur(const TxDemandeSelecteur& demande);
    ~TxPiloteSelecteur() override;
    // The innermost selector alive, nullptr when none (tests answer it).
    static TxPiloteSelecteur* Courant();

    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_Champ* Champ() const { return FChamp; }
    TxGrilleListe* Grille() const { return FGrille; }
    TxSourceListe* Source() const { return FSource.get(); }
    TZov_Bouton* BtChoisir() const { return FBtChoisir; }
    TZov_Etiquette* EtiPlusieurs() const { return FEtiPlusieurs; }
    QTimer* Minuterie() const { return FMinuterie; }
    const QString& DerniereRecherche() const { return FDerniereRecherche; }
    bool FiltreOuvert() const { return FFiltreOuvert; }
    // Readings of the list since it was built (tests).
    int NbLectures() const { return FNbLectures; }

    // The pause ended: a new trimmed text reads the list again.
    void Tic();
    void Rafraichir();
    void Disposer();
    // The chosen keys, in the list's order; the current one when none is marked.
    QStringList ClesChoisies();
    // Enter in the search box: the row the typed text names (the only one
    // the reading found, or the one whose code is the text) becomes the
    // current one and true comes back; otherwise the grid takes the
    // keyboard, filtered on what was typed, for the next Enter.
    bool LigneTapee();
    // Stores the layout when it changed; errors are dropped.
    void EnregistrerEtat();

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void AppliquerReglages();
    void MajMessageVide();
    void ChargerEtat();
    void EnregistrerVue();
    void Reinitialiser();
    void Choisir();
    void Activation();

    TxDemandeSelecteur FDemande;
    TxPiloteSelecteur* FPrecedent = nullptr;
    TxFenetreDialogue* FForm = nullptr;
    TZov_Champ* FChamp = nullptr;
    TxGrilleListe* FGrille = nullptr;
    TZov_Bouton* FBtAnnuler = nullptr;
    TZov_Bouton* FBtChoisir = nullptr;
    TZov_Etiquette* FEtiPlusieurs = nullptr;
    std::unique_ptr<TxSourceListe> FSource;
    std::unique_ptr<TxDispositionListe> FDisposition;
    QTimer* FMinuterie = nullptr;
    bool FSale = false;
    QString FDerniereRecherche;
    bool FFiltreOuvert = false;
    int FNbLectures = 0;
};

// Runs the selector; true when at least one key was chosen.
bool xExecuterSelecteur(const TxDemandeSelecteur& demande, QStringList& cles);
bool xChoisirDansSelecteur(TxDemandeSelecteur demande, QString& cleChoisie);
bool xChoisirPlusieursDansSelecteur(TxDemandeSelecteur demande, QStringList& cles);

} // namespace zov
