#pragma once
// Stock-taking: the articles of one depot are posted as lines showing the
// stock the system holds, counted line by line, then validated by the
// dossier's procedure, which books each difference as a movement dated at
// the count. A validated stock-taking is cancelled through its movements;
// nothing is erased from the stock history. While an article has a line in
// an open stock-taking of a depot, no other open stock-taking of that depot
// takes it.
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QVariantList>
#include <QVector>

#include <cstdint>
#include <memory>

namespace zov {

class TxRequete;

struct TxLigneInventaire {
    int64_t Id = 0;
    int32_t IdArticle = 0;
    QString CodeArticle;
    QString LibelleArticle; // with " - " and LibelleGamme for a combination
    QString UniteStockage;
    QString TypeArticle;
    QString Valorisation;
    QString Famille;
    double DernierPrixAchat = 0;
    int64_t IdLot = 0;
    QString NumeroLot;
    int64_t IdSerie = 0;
    QString NumeroSerie;
    int32_t IdLigneGamme1 = 0;
    int32_t IdLigneGamme2 = 0;
    QString LibelleGamme;
    double StockAffiche = 0; // what the system held when the line was posted
    bool Compte = false;
    double Constate = 0;
    DateHeure DateComptage;
    int64_t IdMouvementGenere = 0;
    double Pamp = 0;

    bool Suivi() const { return IdLot > 0 || IdSerie > 0; }
    double Ecart() const { return Compte ? Constate - StockAffiche : 0; }
    double ValeurEcart() const { return Ecart() * Pamp; }
};

// One column of a sheet a screen writes to a file.
struct TxColonneComptage {
    QString Titre;
    TxTypeColonne TypeColonne = tcTexte;
    int32_t Largeur = 0; // pixels at 96 dpi
};

// A sheet as columns and rows of values (NULL = empty cell).
struct TxTableauComptage {
    QVector<TxColonneComptage> Colonnes;
    QVector<QVariantList> Lignes;
};

struct TxInventaire {
    int64_t Id = 0;
    QString Numero;
    DateHeure DateInventaire;
    int32_t IdDepot = 0;
    QString CodeDepot;
    QString Description;
    QString Etat = QStringLiteral("PREPARATION");
    DateHeure DateValidation;
    QVector<TxLigneInventaire> Lignes;
    bool Existant = false;
    // The key the creation writes in its row (a lost answer looked up by
    // it); kept by the caller until the save is known to have landed.
    QString CleEnregistrement;

    void Vider() { *this = TxInventaire(); }
    bool EnCours() const;
    int32_t NbComptees() const;
    int32_t NbEcarts() const;
    int32_t NbEnPlus() const;
    int32_t NbEnMoins() const;
    double ValeurEnPlus() const;
    double ValeurEnMoins() const;
    double ValeurNette() const { return ValeurEnPlus() + ValeurEnMoins(); }
    // The count sheet: 13 columns, one row per line in the order of Lignes.
    TxTableauComptage TableauComptage() const;
};

// Records counts inside the caller's transaction with statements prepared
// once, for the import of a whole count file; the caller has checked the
// stock-taking's state and the value.
class TxCompteurLignes {
public:
    TxCompteurLignes();
    ~TxCompteurLignes();
    // `seule`: the article has no other line in the stock-taking, so the
    // line's own count date is the article's.
    void Compter(int64_t idInventaire, int64_t idLigne, int32_t idArticle, double constate, bool seule = false);

private:
    std::unique_ptr<TxRequete> FLigne;
    std::unique_ptr<TxRequete> FArticle;
};

namespace TxInventaires {

TxInventaire Nouveau();
// Without prices, the lines' Pamp stay 0 (a cheaper read for matching).
TxInventaire Lire(int64_t id, bool avecPrix = true);
int64_t Enregistrer(TxInventaire& inventaire);
// Empty when the stock-taking does not exist.
QString Etat(int64_t id);
void ExigerEnCours(int64_t id);
bool ArticleEnCours(int32_t idArticle, int32_t idDepot, int64_t inventaireExclu);

// Posts the missing lines of one article inside the caller's transaction;
// with `sauter`, an article open in another stock-taking of the depot adds
// nothing instead of raising.
int32_t AjouterLignesArticle(int64_t id, int32_t idDepot, int32_t idArticle, bool sauter);
int32_t AjouterArticle(int64_t id, int32_t idArticle);
// `sql` is the program's own SELECT of article ids, its values bound by
// position; never a text the user typed.
int32_t AjouterSelection(int64_t id, const QString& sql, const QVariantList& parametres);
int32_t AjouterFamille(int64_t id, const QString& famille);
int32_t AjouterTout(int64_t id);
void RetirerLigne(int64_t idLigne);
int32_t LibererArticle(int64_t id, int32_t idArticle);

void PasserEnComptage(int64_t id);
void Compter(int64_t idLigne, double constate);
void Decompter(int64_t idLigne);
// Moves the stock by the counts; its row takes the key (one drawn when
// empty) in the same transaction.
void Valider(int64_t id, const QString& cle = {});
void Annuler(int64_t id, const QString& motif);
void Supprimer(int64_t id);

} // namespace TxInventaires

} // namespace zov
