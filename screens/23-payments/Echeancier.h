#pragma once
// The schedules of open instalments (customers and suppliers): their lists
// with the situation and the next dunning, the split of an instalment, and
// the take-over settlement of a dossier whose payments were entered
// elsewhere. The widget-free rules of the take-over are shared by both sides.
#include "data/payments/Financier.h"
#include "ui/lists/Fichier.h"

#include <QObject>
#include <QVector>

namespace zov {

// One open instalment offered to the take-over.
struct TxLigneReprise {
    qint64 IdEcheance = 0;
    QString Tiers; // customer or supplier code
    QString Piece; // the document text
    DateHeure DatePiece;
    DateHeure DateEcheance; // 0 when none
    Monnaie Reste;
    bool Coche = true;
};

// Every line, shown or not: ticked when `date` is empty, else exactly when
// the document is dated on or before it.
void CocherJusquA(QVector<TxLigneReprise>& lignes, DateHeure date);
// The text a search looks in: tiers, document, both dates, the rest.
QString TexteRechercheReprise(const TxLigneReprise& ligne);
// The indexes of the lines the search shows, in order.
QVector<int> FiltrerReprise(const QVector<TxLigneReprise>& lignes, const QString& recherche);
QVector<qint64> IdsCoches(const QVector<TxLigneReprise>& lignes);
QString ResumeReprise(const QVector<TxLigneReprise>& lignes, bool fournisseur);
// The open instalments of one side, oldest document first, all ticked.
QVector<TxLigneReprise> LignesReprise(bool fournisseur);

class TxFenetreDialogue;
class TZov_Tableau;
class TZov_Date;
class TZov_Etiquette;
class TZov_Champ;

// The take-over dialog's state, a child of its form.
class TxDialogueHistorique : public QObject {
    Q_OBJECT
public:
    TxDialogueHistorique(TxFenetreDialogue* form, bool fournisseur);

    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur);
    void CocherJusquA();
    void Filtrer();
    void MajResume();
    void Solder();
    bool EnCours() const { return FEnCours; }

    bool FFournisseur = false;
    QVector<TxLigneReprise> FLignes;
    QVector<int> FVue;
    TxFenetreDialogue* FForm = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_Date* FDate = nullptr;
    TZov_Etiquette* FEti = nullptr;
    TZov_Champ* FRecherche = nullptr;
    int FNb = 0;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    bool FEnCours = false;
};

// The dialog over the lines given (the caller frees the form).
TxFenetreDialogue* CreerDialogueHistorique(bool fournisseur, const QVector<TxLigneReprise>& lignes,
                                           TxDialogueHistorique*& etat);
// True when take-over payments were made.
bool xSolderHistorique();
bool xSolderHistoriqueFou();

// The split of an instalment: the amount to detach and the new due date,
// `date` proposed. Both outputs 0 unless confirmed with a date.
bool xSaisirFraction(const TxEcheance& echeance, DateHeure date, Monnaie& montant, DateHeure& dateNouvelle);
// The split dialog (the caller frees it), for the tests and the gallery.
TxFenetreDialogue* CreerDialogueFraction(const TxEcheance& echeance, DateHeure date);

// The open instalments of one side: the buttons both schedules share, their
// order and colours, and what they do to the current instalment through the
// side's holder. Each side adds its own buttons after these, then builds.
class TxVueEcheancier : public TxVueConsultation {
    Q_OBJECT
public:
    bool Executer(const QString& cle) { return ExecuterAction(cle); }

protected:
    // The bar's actions on the current row (and the chosen ones).
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("REGLEMENT"), QStringLiteral("PIECE"),
                                                         QStringLiteral("REPORTER"), QStringLiteral("FRACTIONNER"),
                                                         QStringLiteral("LITIGE"), QStringLiteral("ECART"),
                                                         QStringLiteral("INDEMNITE")};
    }
    // What the side's buttons reach.
    struct TxCote {
        TxEcheance (*Lire)(qint64 id) = nullptr;
        void (*Reporter)(qint64 id, DateHeure date) = nullptr;
        qint64 (*Fractionner)(qint64 id, Monnaie montant, DateHeure date) = nullptr;
        void (*PoserLitige)(qint64 id, bool litige, const QString& note) = nullptr;
        qint64 (*SolderEnEcart)(qint64 id) = nullptr;
        void (*OuvrirPiece)(qint64 idPiece) = nullptr;
        bool (*Regler)(const QVector<qint64>& echeances, const QString& droit) = nullptr;
        bool (*SolderHistorique)() = nullptr;
        QString Droit;         // of the payments made from the schedule
        QString Documents;     // the documents list told of a change
        QString LeverLitige;   // the question, "%s" the document
        QString MotifLitige;   // the prompt, "%s" the document
    };

    // The side of an instalment holder and its payments holder.
    template <class Echeances, class Reglements>
    static TxCote CoteDe(void (*ouvrirPiece)(qint64), bool (*regler)(const QVector<qint64>&, const QString&),
                         bool (*solderHistorique)(), const QString& droit, const QString& documents,
                         const QString& leverLitige, const QString& motifLitige)
    {
        return {Echeances::Lire, Echeances::Reporter, Echeances::Fractionner, Echeances::PoserLitige,
                Reglements::SolderEnEcart, ouvrirPiece, regler, solderHistorique, droit, documents, leverLitige, motifLitige};
    }

    TxVueEcheancier(QWidget* parent, const QString& titre, const QString& regler);
    virtual TxCote Cote() const = 0;
    // The columns emptied, then due date, situation, days late, the tiers'
    // code and name, type and document.
    void AjouterColonnesTete(const QString& champTiers, const QString& titreTiers, int largeurTiers);
    // Amount, settled, rest and payment terms.
    void AjouterColonnesMontants();
    QString ChampCle() override { return QStringLiteral("ID_ECHEANCE"); }
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    bool ExecuterAction(const QString& cle) override;
    void OuvrirSansFiche(int) override { ExecuterAction(QStringLiteral("PIECE")); }
    void ApresModification();
};

// The open customer instalments.
class TxVueEcheancierClients : public TxVueEcheancier {
    Q_OBJECT
public:
    explicit TxVueEcheancierClients(QWidget* parent = nullptr);
    static QString Sql();
    static QString SqlDesCles();
    static QString SqlProchaineRelance(bool date);

protected:
    TxCote Cote() const override;
    QString SqlListe() override { return Sql(); }
    QString SqlCles() override { return SqlDesCles(); }
    QStringList ColonnesLegeres() override;
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool ExecuterAction(const QString& cle) override;
};


} // namespace zov
