/*
 * Each helper writes one kind of row through Inserer and hands back its key, so that a test can
 * chain party, document, line, instalment and payment. The fixture struct calls them in that
 * order, because a document copies its party's billing name and the later rows carry the
 * document's or instalment's key. Keys and dates stay in the struct's fields, and the tests
 * compare the figures they read with these. The helpers' numbering counters live as long as the
 * process, not as long as one test. An open database connection is needed before the fixture is
 * built.
 */
#pragma once
// Sales written by SQL as the document save leaves them, for the figures of
// the home screen, the statistics and the commissions; and the fixture F of
// those tests, dated from the run's day (the SQL reads the server's date).
#include "core/Connexion.h"
#include "core/Periode.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <QDate>

namespace zov::test {

// The statement must end with a RETURNING clause whose first column is an integer key, since that
// column is read straight after execution. Each call runs in a transaction of its own, so rows
// built by several calls are not written as one unit.
inline qint64 Inserer(const QString& sql, const QVariantList& v = {})
{
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(sql);
        q->LierPositions(v);
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

// Writes the party, then its main billing address. Piece looks the name up through that address,
// so a party inserted without one would give documents an empty FACT_NOM.
inline int32_t Tiers(const QString& code, const QString& nom, const QString& type = QStringLiteral("CLIENT"), bool actif = true)
{
    const int32_t id = int32_t(Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, ACTIF) VALUES (?, ?, ?) RETURNING ID_TIERS"),
                                       {code, type, actif}));
    Inserer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE) RETURNING ID_ADRESSE"),
            {id, nom});
    return id;
}

// An empty family is stored as NULL rather than as an empty string. The label follows from the
// code: "X" becomes "Article X".
inline int32_t Article(const QString& code, const QString& famille = {}, const QString& type = QStringLiteral("ARTICLE"))
{
    return int32_t(Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, FAMILLE, TYPE_ARTICLE) VALUES (?, ?, ?, ?) "
                                          "RETURNING ID_ARTICLE"),
                           {code, QStringLiteral("Article %1").arg(code), famille.isEmpty() ? QVariant() : QVariant(famille), type}));
}

// Callers fill these fields with designated initializers, which must follow the declaration order:
// moving a field here stops them from compiling. Date has no default and must be given; the other
// dates may stay invalid and are then written as NULL.
struct TxPieceEssai {
    QString Type = QStringLiteral("FACCLI");
    QString Etat = QStringLiteral("VALIDE");
    QDate Date;
    int32_t Tiers = 0;
    double Net = 0;
    double Lignes = 0; // TOTAL_HT_LIGNES; the net when 0
    double RemisePied = 0;
    // When true, VALIDEE_LE is noon on the document's own date; when false it is NULL, as for a
    // draft.
    bool Validee = true;
    int32_t Representant = 0;
    QString Suivi;
    QDate Validite;
    QDate Livraison;
    QString Numero;
};

// The party is bound twice, once as the key and once for the subquery that copies its billing
// name. Optional values left at 0, empty or invalid become NULL. The total with tax is the net
// times 1.2, so a net of 900 gives 1080.
inline qint64 Piece(const TxPieceEssai& p)
{
    // The counter moves only when no number is given and is shared by all types: a first
    // unnumbered invoice gets "FA00001", a quote after it "DE00002".
    static int n = 0;
    const QString numero = p.Numero.isEmpty() ? QStringLiteral("%1%2").arg(p.Type.left(2)).arg(++n, 5, 10, QChar(u'0')) : p.Numero;
    return Inserer(
        QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, FACT_NOM, TOTAL_HT_NET, "
                       "TOTAL_HT_LIGNES, TOTAL_REMISE_PIED, TOTAL_TTC, NET_A_PAYER, VALIDEE_LE, ID_REPRESENTANT, SUIVI, "
                       "DATE_VALIDITE, DATE_LIVRAISON) VALUES (?, ?, ?, ?, ?, (SELECT NOM FROM TIERS_ADRESSES WHERE ID_TIERS = ? "
                       "AND FACTURATION_PRINCIPALE), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_PIECE"),
        {p.Type, p.Etat, numero, p.Date, p.Tiers, p.Tiers, p.Net, p.Lignes != 0 ? p.Lignes : p.Net, p.RemisePied, p.Net * 1.2,
         p.Net * 1.2, p.Validee ? QVariant(QDateTime(p.Date, QTime(12, 0))) : QVariant(),
         p.Representant > 0 ? QVariant(p.Representant) : QVariant(), p.Suivi.isEmpty() ? QVariant() : QVariant(p.Suivi),
         p.Validite.isValid() ? QVariant(p.Validite) : QVariant(), p.Livraison.isValid() ? QVariant(p.Livraison) : QVariant()});
}

struct TxLigneEssai {
    int32_t Article = 0;
    double Quantite = 1;
    double PrixUnitaire = 0;
    double Montant = 0;
    double Cout = 0; // per unit
    int32_t Representant = 0;
    QString Type = QStringLiteral("ARTICLE");
    int Ordre = 0;
    int OrdreParent = 0;
};

// Without a unit price, it is the amount divided by the quantity: 700 for 2 gives 350, and a zero
// quantity gives 0 instead of a division by zero. Without an order, the line takes the next value
// from 1001 up, behind explicit orders of 1000 or less.
inline qint64 Ligne(qint64 piece, const TxLigneEssai& l)
{
    static int ordre = 0;
    return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, ORDRE_PARENT, TYPE_LIGNE, ID_ARTICLE, QUANTITE, "
                                  "PRIX_UNITAIRE_HT, MONTANT_HT, PRIX_REVIENT, ID_REPRESENTANT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                  "RETURNING ID_LIGNE"),
                   {QVariant::fromValue<qlonglong>(piece), l.Ordre > 0 ? l.Ordre : ++ordre + 1000,
                    l.OrdreParent > 0 ? QVariant(l.OrdreParent) : QVariant(), l.Type, l.Article > 0 ? QVariant(l.Article) : QVariant(),
                    l.Quantite, l.PrixUnitaire != 0 ? l.PrixUnitaire : (l.Quantite != 0 ? l.Montant / l.Quantite : 0), l.Montant,
                    l.Cout, l.Representant > 0 ? QVariant(l.Representant) : QVariant()});
}

// The number is fixed at 1, so the helper suits documents with a single instalment. The amount is
// independent of the document's total.
inline qint64 Echeance(qint64 piece, int32_t tiers, QDate date, double montant)
{
    return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                                  "VALUES (?, 1, ?, ?, ?) RETURNING ID_ECHEANCE"),
                   {QVariant::fromValue<qlonglong>(piece), tiers, date, montant});
}

// A provisional payment of the customer allocated to the instalment.
inline void Payer(qint64 echeance, int32_t tiers, double montant)
{
    // Two rows are written, the payment and its allocation, both for the full amount; nothing here
    // compares it with what the instalment still owes.
    static int n = 0;
    const qint64 r = Inserer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                            "VALUES (?, 'ENCAISSEMENT', ?, CURRENT_DATE, ?) RETURNING ID_REGLEMENT"),
                             {QStringLiteral("RS-%1").arg(++n, 6, 10, QChar(u'0')), tiers, montant});
    Inserer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, ?) "
                           "RETURNING ID_AFFECTATION"),
            {QVariant::fromValue<qlonglong>(r), QVariant::fromValue<qlonglong>(echeance), montant});
}

// Fixture F: M0 and M1 the first of last and of this month, T today.
struct TxDossierF {
    QDate T = QDate::currentDate();
    // Members are initialized in declaration order, so T must stay before M1 and M1 before M0. On
    // 15 March, M1 is 1 March and M0 is 1 February.
    QDate M1 = QDate(T.year(), T.month(), 1);
    QDate M0 = M1.addMonths(-1);
    int32_t C001 = 0, C002 = 0, R1 = 0, R2 = 0, X = 0, Y = 0;
    qint64 FA1 = 0, AV1 = 0, FA2 = 0, D1 = 0, D2 = 0, D3 = 0, Cde = 0, Or = 0, Brouillon = 0;

    // P: M0 to the end of this month.
    TxPeriode P() const
    {
        return TxPeriode::Par(cpLibre, DateHeure::Depuis(M0), DateHeure::Depuis(M1.addMonths(1).addDays(-1)));
    }

    // The period clock is set to T first, so that it agrees with the dates written below. It is
    // shared state, which the test has to reset afterwards.
    void Construire()
    {
        DefinirHorlogePeriode(DateHeure::Depuis(T));
        C001 = Tiers(QStringLiteral("C001"), QStringLiteral("Garage Martin"));
        C002 = Tiers(QStringLiteral("C002"), QStringLiteral("Carrosserie Lenoir"));
        R1 = Tiers(QStringLiteral("R1"), QStringLiteral("Représentant Un"), QStringLiteral("REPRESENTANT"));
        R2 = Tiers(QStringLiteral("R2"), QStringLiteral("Représentant Deux"), QStringLiteral("REPRESENTANT"));
        X = Article(QStringLiteral("X"));
        Y = Article(QStringLiteral("Y"));

        // The net is nine tenths of the lines' total, so X's 700 counts for 630 and Y's 300 for
        // 270.
        FA1 = Piece({.Date = M1, .Tiers = C001, .Net = 900, .Lignes = 1000, .Numero = QStringLiteral("FA1")});
        Ligne(FA1, {.Article = X, .Quantite = 2, .Montant = 700, .Cout = 200, .Representant = R1});
        Ligne(FA1, {.Article = Y, .Quantite = 1, .Montant = 300, .Cout = 150, .Representant = R2});
        // Forty days late with 300 paid out of 900: 600 remains overdue.
        const qint64 e = Echeance(FA1, C001, T.addDays(-40), 900);
        Payer(e, C001, 300);
        // Here the representative is on the document and the line has none, the reverse of FA1.
        AV1 = Piece({.Type = QStringLiteral("AVOCLI"), .Date = M1, .Tiers = C001, .Net = 100, .Representant = R1,
                     .Numero = QStringLiteral("AV1")});
        Ligne(AV1, {.Article = X, .Quantite = 1, .Montant = 100, .Cout = 200});

        FA2 = Piece({.Date = M0, .Tiers = C002, .Net = 500, .Numero = QStringLiteral("FA2")});
        Ligne(FA2, {.Quantite = 1, .Montant = 500}); // an article line without article
        Echeance(FA2, C002, T.addDays(10), 500);
        const qint64 ac1 = Piece({.Type = QStringLiteral("ACOCLI"), .Etat = QStringLiteral("TRANSFORME"), .Date = M1, .Tiers = C002,
                                  .Net = 200, .Numero = QStringLiteral("AC1")});
        Ligne(ac1, {.Quantite = 1, .Montant = 200, .Type = QStringLiteral("TEXTE")});
        // A draft with a large line on X: any figure that counted it would be off by 1000.
        Brouillon = Piece({.Etat = QStringLiteral("BROUILLON"), .Date = M1, .Tiers = C002, .Net = 1000, .Validee = false});
        Ligne(Brouillon, {.Article = X, .Quantite = 1, .Montant = 1000});

        // Three quotes with the same validity, one per outcome: D1 waiting, D2 refused by its
        // follow-up, D3 accepted by its state.
        D1 = Piece({.Type = QStringLiteral("DEVCLI"), .Date = M1, .Tiers = C001, .Net = 250, .Validite = T.addDays(3),
                    .Numero = QStringLiteral("D1")});
        D2 = Piece({.Type = QStringLiteral("DEVCLI"), .Date = M1, .Tiers = C001, .Net = 150, .Suivi = QStringLiteral("REFUSE"),
                    .Validite = T.addDays(3), .Numero = QStringLiteral("D2")});
        D3 = Piece({.Type = QStringLiteral("DEVCLI"), .Etat = QStringLiteral("TRANSFORME"), .Date = M1, .Tiers = C002, .Net = 400,
                    .Validite = T.addDays(3), .Numero = QStringLiteral("D3")});
        Cde = Piece({.Type = QStringLiteral("CDECLI"), .Date = M1, .Tiers = C002, .Net = 700, .Numero = QStringLiteral("CD1")});
        Or = Piece({.Type = QStringLiteral("ORCLI"), .Date = M1, .Tiers = C001, .Net = 300, .Livraison = T.addDays(2),
                    .Numero = QStringLiteral("OR1")});
        Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_OR (ID_PIECE, ETAT_ATELIER) VALUES (?, 'EN_ATTENTE') RETURNING ID_PIECE"),
                {QVariant::fromValue<qlonglong>(Or)});
    }
};

} // namespace zov::test
