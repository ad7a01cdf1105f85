#pragma once
// The user side of the numbering counters' year roll-over: the "Année
// suivante" assistant, the check at the main window's start, the
// confirmation of moves planned the year before, and the question asked just
// before a document takes a number dated in another year than its counter.
// What carries a year, where it moves and what the dossier remembers of the
// user's decisions is data/reference/Compteurs; here is what is asked, when,
// and what is done with the answers.
//
// The screen "PARAM.COMPTEURS" lists the counters (neither created nor
// deleted there) and opens the counter form and the assistant.
//
// Qt forms: the candidates are check boxes in a QScrollArea. The counters
// list reads its 31 rows itself, in the list's order, and shows them in a
// read-only QTableView (no filter row; the two frozen columns of its layout
// are kept for the list grid).
#include "screens/29-settings/Installation.h"
#include "core/ColonneListe.h"
#include "data/lists/Modele.h"
#include "data/reference/Compteurs.h"
#include "ui/foundation/Controles.h"

#include <QString>
#include <QVector>

class QTableView;

namespace zov {
class TxFenetreDialogue;
}

namespace zov {

class TxModeleCompteurs;

class TxVueCompteurs : public TxVue {
    Q_OBJECT
public:
    explicit TxVueCompteurs(QWidget* parent = nullptr);
    ~TxVueCompteurs() override;

    struct Colonne {
        QString Nom, Titre;
        TxTypeColonne Type;
        int Largeur;
        bool Visible, Protegee;
    };
    static QString SqlListe();
    const QVector<Colonne>& Colonnes() const { return FColonnes; }
    int NbLignes() const { return int(FLignes.size()); }
    // The display text of a row's field (any of the ten columns).
    QString Valeur(int ligne, const QString& champ) const;
    const TxOptionsListe& Options() const { return FOptions; }
    QTableView* Grille() const { return FGrille; }
    TZov_Bouton* BoutonModifier() const { return FBtModifier; }
    TZov_Bouton* BoutonAnnee() const { return FBtAnnee; }
    TZov_Bouton* BoutonActualiser() const { return FBtActualiser; }
    TZov_Etiquette* Regle() const { return FEtiRegle; }

    void Activer() override;
    void Rafraichir() override;
    // "CPT_MODIFIER" and "CPT_ANNEE"; false for any other key.
    bool ExecuterAction(const QString& cle);
    int LigneCourante() const;
    QString CleDeLigne(int ligne);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void DefinirColonnes();
    void Relire();
    void MajBoutons();
    void Placer();
    void OuvrirLigne(int ligne);

    QVector<Colonne> FColonnes;
    QVector<QStringList> FLignes; // one text per column, in column order
    TxOptionsListe FOptions;
    TxModeleCompteurs* FModele = nullptr;
    QTableView* FGrille = nullptr;
    TZov_Bouton* FBtModifier = nullptr;
    TZov_Bouton* FBtAnnee = nullptr;
    TZov_Bouton* FBtActualiser = nullptr;
    TZov_Etiquette* FEtiRegle = nullptr;
};

// The assistant's own ends, beside mrOk (its primary button) and mrCancel.
inline constexpr int mrRappeler = 20, mrOuvrirCompteurs = 21, mrAppliquerMaintenant = 22;

// At the main window's start (date 0: today), for a user who may change the
// counters: the notice of a move confirmed while numbering, the moves planned
// and now due, then the assistant when its reminder date has come.
void VerifierAnneeSuivante(DateHeure date = {});
// Before a document is numbered: 0 numbers it, 1 keeps it as a draft without
// a number, 2 abandons the save.
int ConfirmerAnneeNumerotation(const QString& code, DateHeure datePiece);
// The assistant; true when a counter moved.
bool ProposerAnneeSuivante(bool auDemarrage, DateHeure date = {});
bool ConfirmerAnneesPrevues(DateHeure date = {});
// The assistant's dialog for these candidates, not shown (the caller frees
// it); sansAnnee: the sales counters whose prefix carries no year.
TxFenetreDialogue* DialogueAnneeSuivante(const QVector<TxAnneeSuivante>& lignes, const QStringList& sansAnnee,
                                         const QVector<TxChoixRappel>& rappels, DateHeure date);
QString TitreAssistant(const QVector<TxAnneeSuivante>& lignes, DateHeure date);
// Moves the rows and reports them; true when one moved.
bool PasserAnneeSuivante(const QVector<TxAnneeSuivante>& lignes);

QString LibelleAnneeSuivante(const TxAnneeSuivante& a);
// "mardi 16 décembre 2025".
QString DateEnLettres(DateHeure date);
QString LibelleCategorieCompteur(const QString& categorie);
QString LibellePrefixeCompteur(const QString& prefixe);

// Forgets the numbering years agreed to during this run (tests).
void OublierAccordsNumerotation();

} // namespace zov
