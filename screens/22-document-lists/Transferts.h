#pragma once
// Many documents of one kind turned at once into the next kind: the month's
// delivery notes into invoices grouped per customer, orders into notes,
// receptions into supplier invoices... The screen only chooses and shows:
// candidates, the dry run and the run come from the document service. The
// rules (targets, box states, typed quantities, texts) are free functions so
// that they are tried on tables.
//
// Qt forms: the criteria sit at fixed places on a panel; the panels stack in
// a QVBoxLayout (criteria, filter, banner, documents, lines).
#include "data/documents/ATransferer.h"
#include "data/documents/TransfertLot.h"
#include "ui/foundation/Controles.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_Date;
class TZov_Jauge;
class TZov_ListeDeroulante;
class TZov_Tableau;

// The pseudo target: order from suppliers what the checked documents lack.
inline const QString CibleCommandeFournisseurs = QStringLiteral("ACHAT:CDEFOU");

// ----- Rules
bool EstCleAchatTransferts(const QString& cleEcran);
QString TitreTransferts(const QString& cleEcran);
// Code and label of the origins of the screen key, in order.
QVector<TxCodeLibelle> OriginesTransferts(const QString& cleEcran);
QString OrigineDeDepart(const QString& cleEcran);
// The targets of an origin (deposits left out), with the "Achats" heading
// (code U+0001) and the pseudo target after an order or a repair order.
QVector<TxCodeLibelle> CiblesOffertes(const QString& origine);
QString CibleParDefaut(const QString& origine);
QString TitreDeja(const QString& cible);
QString CleDroitsCible(const QString& cible);
// What a change of target does to the boxes.
struct TxEtatCasesTransfert {
    bool RegrouperActif = true;
    bool LignesActif = true;
    bool BrouillonActif = true; // the draft and replace boxes
};
TxEtatCasesTransfert EtatCasesTransfert(const QString& cible);
// The default of the grouping box for a target newly chosen.
bool RegrouperParDefaut(const QString& cible);
// A typed quantity: blanks removed, "," as ".", empty 0; false with the message.
bool LireQuantiteTransfert(const QString& texte, double& quantite, QString& message);
// "• n : text" lines, at most eight, then "… et 3 autres.".
QStringList LignesListees(const QStringList& lignes);
// The question asked after the dry run.
QString TexteConfirmationTransfert(int nbDemandes, const QVector<TxResultatTransfert>& resultats, bool regrouper,
                                   bool remplacer, bool brouillon, const QString& libelleCible);
// What a row shows after the run.
QString ResultatDeTransfert(const TxResultatTransfert& r, bool regrouper);
// The closing message; alerte: a warning (some origins refused).
QString TexteFinTransfert(int crees, const QStringList& refus, bool& alerte);

// One row of the documents table.
struct TxLigneTransfert {
    TxPieceATransferer Piece;
    bool Coche = true;
    QString Resultat;
    bool Erreur = false;
    qint64 IdIssue = 0;
    bool Transferee() const { return !Resultat.isEmpty() && !Erreur; }
    bool ATransferer() const { return Coche && !Transferee(); }
};

// One article line of a checked document.
struct TxLigneDetail {
    qint64 IdPiece = 0;
    QString NumeroPiece;
    qint64 IdLigne = 0;
    QString Reference, Libelle;
    double Quantite = 0, Transformee = 0, Reste = 0, Prise = 0;
    bool Solder = false;
    int Decimales = -1;
};

class TxVueTransferts : public TxVue {
    Q_OBJECT
public:
    explicit TxVueTransferts(QWidget* parent = nullptr);

    void Activer() override;
    bool PeutFermer() override { return !FEnCours; }

    // For the tests and the gallery.
    TZov_ListeDeroulante* Origine() const { return FLsOrigine; }
    TZov_ListeDeroulante* Cible() const { return FLsCible; }
    TZov_ListeDeroulante* Periodicite() const { return FLsPeriodicite; }
    TZov_Date* Du() const { return FDtDu; }
    TZov_Date* Au() const { return FDtAu; }
    TZov_Date* DateDocuments() const { return FDtDate; }
    TZov_Champ* Client() const { return FChClient; }
    TZov_Champ* Filtre() const { return FChFiltre; }
    TZov_Case* CaseBrouillon() const { return FCbBrouillon; }
    TZov_Case* CaseRegrouper() const { return FCbRegrouper; }
    TZov_Case* CaseLignes() const { return FCbLignes; }
    TZov_Case* CaseSansTransferes() const { return FCbSansTransferes; }
    TZov_Case* CaseRemplacer() const { return FCbRemplacer; }
    TZov_Case* CaseRenvois() const { return FCbRenvois; }
    TZov_Bouton* BoutonChercher() const { return FBtChercher; }
    TZov_Bouton* BoutonTout() const { return FBtTout; }
    TZov_Bouton* BoutonRien() const { return FBtRien; }
    TZov_Bouton* BoutonTransferer() const { return FBtTransferer; }
    TZov_Bouton* BoutonOuvrir() const { return FBtOuvrir; }
    // The numbered sales documents the last run made, one message per customer.
    TZov_Bouton* BoutonCourriel() const { return FBtCourriel; }
    const QVector<qint64>& PiecesAEnvoyer() const { return FAEnvoyer; }
    void ClicCourriel();
    TZov_Jauge* Jauge() const { return FJauge; }
    TZov_Etiquette* Bandeau() const { return FBandeau; }
    TZov_Tableau* Tableau() const { return FTab; }
    TZov_Tableau* TableauLignes() const { return FTabLignes; }
    QWidget* PanneauLignes() const { return FPanneauLignes; }
    const QVector<TxLigneTransfert>& Lignes() const { return FLignes; }
    const QVector<TxLigneDetail>& Details() const { return FDetails; }
    const QVector<int>& Visibles() const { return FVisibles; }
    QString TypeOrigine() const;
    QString TypeCible() const;
    QString LireCellulePieces(int ligne, int colonne) const;
    QString LireCelluleLignes(int ligne, int colonne) const;
    bool EnCours() const { return FEnCours; }

    void ChangerOrigine();
    void ChangerCible();
    void ChangerLignes();
    void ChangerFiltre();
    void ClicChercher();
    void ClicClient();
    void ClicToutCocher();
    void ClicRien();
    void ClicOuvrir();
    void ClicTransferer();

private:
    void Construire();
    bool EcrireCellulePieces(int ligne, int colonne, const QString& valeur, QString& message);
    bool EcrireCelluleLignes(int ligne, int colonne, const QString& valeur, QString& message);
    void CouleurLignePiece(int ligne, TColor& texte) const;
    void DefinirColonnesLignes();
    int DecimalesUnite(const QString& unite);
    int IndexLigne(int visible) const;
    void Filtrer();
    void ConstruireDetails();
    void MajBandeau();
    void MajBoutons();
    void CommanderManquants();
    void Avancer(int position, int total);
    QVector<TxDemandeTransfert> Demandes() const;
    void Recompter();
    // Locks the criteria and tables while a run lets events through.
    void Verrouiller(bool enCours);

    bool FConstruit = false;
    bool FAchat = false;
    bool FEnCours = false;
    TZov_ListeDeroulante *FLsOrigine = nullptr, *FLsCible = nullptr, *FLsPeriodicite = nullptr;
    TZov_Date *FDtDu = nullptr, *FDtAu = nullptr, *FDtDate = nullptr;
    TZov_Champ* FChClient = nullptr;
    TZov_Bouton* FBtClient = nullptr;
    TZov_Champ* FChFiltre = nullptr;
    QWidget* FPanneauFiltre = nullptr;
    QVector<int> FVisibles;
    TZov_Case *FCbBrouillon = nullptr, *FCbRegrouper = nullptr, *FCbLignes = nullptr, *FCbSansTransferes = nullptr,
              *FCbRemplacer = nullptr;
    QString FCibleDuReglage;
    TZov_Case* FCbRenvois = nullptr;
    TZov_Bouton *FBtChercher = nullptr, *FBtTout = nullptr, *FBtRien = nullptr, *FBtTransferer = nullptr,
                *FBtOuvrir = nullptr, *FBtCourriel = nullptr;
    QVector<qint64> FAEnvoyer;
    TZov_Jauge* FJauge = nullptr;
    TZov_Etiquette* FBandeau = nullptr;
    TZov_Tableau* FTab = nullptr;
    QWidget* FPanneauLignes = nullptr;
    TZov_Etiquette* FEtiLignes = nullptr;
    TZov_Tableau* FTabLignes = nullptr;
    QVector<TxLigneTransfert> FLignes;
    QVector<TxLigneDetail> FDetails;
    QHash<qint64, TxLigneDetail> FSaisies;
    QHash<QString, int> FDecimales;
    int FFait = 0, FEnErreur = 0;
};

} // namespace zov
