#pragma once
// The old financial module's receivables as the financial step reads them:
// its tables read as invariant texts, the customer due dates grouped by
// document, what the credit notes still have to allocate, the unallocated
// customer payments that become credits, the banks made from its journals,
// and the migrated invoices and credit notes with the customers of the
// dossier. All of it lives in one working set, emptied at every run of the
// step: a trial then a real run in one process each start from nothing.
#include "data/payments/Financier.h"
#include "migration/Contexte.h"

#include <QElapsedTimer>
#include <QHash>
#include <QVector>

#include <memory>

namespace zov {

class TxLecteur;

// One table of "FINANCE.mdb", read row by row as invariant texts.
class TxTsv {
public:
    explicit TxTsv(const QString& table);
    ~TxTsv();
    TxTsv(const TxTsv&) = delete;
    TxTsv& operator=(const TxTsv&) = delete;

    // The next row (the first call stays on the first); at the end the
    // reader is closed, with its check of the row count.
    bool Lire();
    QString V(const QString& nom) const;
    Monnaie Montant(const QString& nom) const;
    int32_t Entier(const QString& nom) const;
    DateHeure DateJ(const QString& nom) const;
    bool Vrai(const QString& nom) const;

    // The same readings on a text (tests, and the rows already read).
    static Monnaie MontantDe(const QString& v);
    static int32_t EntierDe(const QString& v);
    // EBloquant naming the table and the column for a day or month that
    // cannot exist ("2024-02-30").
    static DateHeure DateDe(const QString& v, const QString& table = {}, const QString& colonne = {});
    static bool VraiDe(const QString& v);

private:
    std::unique_ptr<TxLecteur> FL;
    QString FTable;
    bool FPremier = true;
};

struct TxEchA {
    int32_t NumEch = 0;
    DateHeure DateE;
    Monnaie Montant;
    Monnaie Solde;
};

struct TxAvoirA {
    Monnaie Reste;
    DateHeure DatePoint;
    int32_t Nb = 0;
};

enum class TxSorteOp { oReprise, oCredit };

struct TxOp {
    TxSorteOp Sorte = TxSorteOp::oReprise;
    DateHeure Date;
    QString Cle;
    int32_t IdTiers = 0;
    Monnaie Montant;
    QVector<TxPose> Poses;
    QString Reference;
    QString Note;
    int32_t IdBanque = 0;
    bool Transfere = false;
};

struct TxPieceF {
    int64_t Id = 0;
    QString TypeP; // FACCLI or AVOCLI
    QString Numero;
    DateHeure DatePiece;
    Monnaie Net; // negated for a credit note
    bool Compta = false;
};

struct TxEchX {
    int64_t Id = 0;
    int32_t IdTiers = 0;
    Monnaie Montant;
    QString Mode;
};

// The working set of one financial step.
struct TxDonneesFinancier {
    TxContexte* Contexte = nullptr;
    QElapsedTimer Chrono;

    QHash<int32_t, DateHeure> PointEcheance;
    QHash<int32_t, DateHeure> PointReglement;
    QHash<QString, QVector<TxEchA>> Groupes;
    QHash<QString, TxAvoirA> Avoirs;
    QVector<TxOp> Ops;
    QHash<QString, TxPieceF> Pieces;
    QVector<QString> OrdrePieces; // numbers in the order of their ids
    QHash<QString, int32_t> Clients;
    // Old codes, as written, of customers renamed because only their case
    // told them from another (TxContexte::ClientsRenommes).
    QHash<QString, int32_t> ClientsRenommes;
    QHash<QString, int32_t> Banques;
    QHash<int64_t, Monnaie> Attendu;

    // Reading.
    int64_t NbEchFournisseur = 0, NbSurLettres = 0, NbImpayes = 0, NbSansDate = 0, NbClientAbsent = 0, NbBanques = 0;
    Monnaie TotalEchFournisseur;
    // Remaining due.
    int64_t NbFactures = 0, NbAvoirs = 0, NbAbsents = 0, NbAbsentsCompta = 0, NbPlafonnes = 0, NbEcheancesSource = 0, NbEpures = 0;
    int64_t NbGroupesSansPiece = 0, NbAvoirsSansPiece = 0;
    Monnaie TotalEpures, TotalDu, TotalGroupesSansPiece, TotalAvoirsSansPiece;
    // Recording.
    int64_t NbReprises = 0, NbCredits = 0, NbAffectations = 0, NbProvisoires = 0, NbTransferes = 0;
    Monnaie TotalReprises, TotalCredits;
    DateHeure DateAu, DateDu;
    // The step.
    int64_t NbBloquants = 0, NbAnnees = 0, NbProvisoiresApres = 0;

    static inline const QString Ancien = QStringLiteral("Velcor");
    static inline const QString Marque = QStringLiteral("VELCOR");
};

// The working set of the step; Recommencer empties it for a new run.
TxDonneesFinancier& xFinancier();
void xRecommencerFinancier(TxContexte& contexte);

// "  " + the text in the journal; Progres trims the text first.
void xNoterFinancier(const QString& texte);
void xProgresFinancier(const QString& texte);
// "0.00", invariant.
QString xMontantJournal(Monnaie m);
double xSecondesFinancier();
// The amount in cents, halves to even.
int64_t xCentimesPairs(Monnaie m);

void LireDocumentsEtClients();
void LireBanques();
void LireLiens();
void LireEcheances();
void LireReglements();

} // namespace zov
