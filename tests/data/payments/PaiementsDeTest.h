/*
 * Writes third parties, payment terms, document headers and single instalments straight into the
 * tables, and reads single values back for the assertions. A test normally creates the third party
 * first, passes its id into a header, then hangs an instalment on the document id it gets back.
 * Each writer runs in its own transaction and, apart from the payment terms, returns the generated
 * id. Optional values left empty are stored as NULL.
 */
#pragma once
// Small helpers of the instalment tests: third parties, payment terms and
// document headers written by SQL, as the document save will leave them.
#include "core/Connexion.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/support/Sql.h"

#include <QDate>

namespace zov::test {

inline DateHeure J(int a, int m, int j) { return DateHeure::Depuis(a, m, j); }

// Inserts the third party and, for a customer, its TIERS_CLIENT row in the same transaction. An
// empty typePayeur is stored as NULL.
inline int32_t Tiers(const QString& code, const QString& type = QStringLiteral("CLIENT"),
                     const QString& typePayeur = {})
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, ?) RETURNING ID_TIERS"));
        q->LierPositions({code, type});
        q->Executer();
        id = q->Champ(0).Entier();
        // Only a customer gets this row. Tests that later set a credit limit update TIERS_CLIENT
        // by id, and without the row that update would change nothing.
        if (type == QLatin1String("CLIENT"))
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, TYPE_TIERS_PAYEUR) VALUES (?, ?)"),
                                 {id, typePayeur.isEmpty() ? QVariant() : QVariant(typePayeur)});
    });
    return id;
}

// One share of a payment term. {30, 30, false, 0} is 30 percent at 30 days, with no end of month
// and no fixed day of payment: a JourPaiement of 0 is stored as NULL.
struct TxLigneTerme {
    double Pourcentage;
    int NbJours;
    bool FinDeMois;
    int JourPaiement;
};

// The code also serves as the label, and the lines refer to the term by that code, so the header
// goes in first.
inline void Terme(const QString& code, const QVector<TxLigneTerme>& lignes, int nbJours = 0)
{
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS) VALUES (?, ?, ?)"),
                             {code, code, nbJours});
        // Incremented before use, so the first line gets ORDRE 1.
        int ordre = 0;
        for (const TxLigneTerme& l : lignes)
            Connexion().Executer(
                QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS, "
                               "FIN_DE_MOIS, JOUR_PAIEMENT) VALUES (?, ?, ?, ?, ?, ?)"),
                {code, ++ordre, l.Pourcentage, l.NbJours, l.FinDeMois,
                 l.JourPaiement > 0 ? QVariant(l.JourPaiement) : QVariant()});
    });
}

// The defaults describe a validated customer invoice of 100, so a test sets only what it cares
// about, usually the third party and the number.
struct TxEnTete {
    QString Type = QStringLiteral("FACCLI");
    QString Etat = QStringLiteral("VALIDE");
    QString Numero = QStringLiteral("FA-0001");
    QString Suivi;
    QString Mode;
    // A plain pointer that the struct does not own: the text must stay alive until Piece has run.
    // A string literal does; a converted QString needs a named buffer.
    const char* Net = "100";
    DateHeure Date = J(2025, 1, 15);
    DateHeure Echeance;
    DateHeure DateFournisseur; // purchase side
    // Bound as it stands, 0 included, whereas an IdPayeur of 0 becomes NULL.
    int32_t IdTiers = 0;
    int32_t IdPayeur = 0;
};

// A document header; the purchase table for a purchase kind.
inline qint64 Piece(const TxEnTete& e)
{
    // The suffix of the kind picks the table: FACCLI goes to the sales table, a kind ending in FOU
    // to the purchase table.
    const bool achat = e.Type.endsWith(QLatin1String("FOU"));
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        // The extra column and its placeholder are added together for a purchase, and the value
        // list grows by one under the same condition: 10 values for a sale, 11 for a purchase. A
        // new column has to be added in the same position in both lists.
        auto q = Connexion().Requete(
            QStringLiteral("INSERT INTO %1 (TYPE_PIECE, ETAT, NUMERO, SUIVI, MODE_REGLEMENT, NET_A_PAYER, DATE_PIECE, "
                           "DATE_ECHEANCE, ID_TIERS, ID_TIERS_PAYEUR%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?%3) "
                           "RETURNING ID_PIECE")
                .arg(achat ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE"),
                     achat ? QStringLiteral(", DATE_DOCUMENT_FOURNISSEUR") : QString(),
                     achat ? QStringLiteral(", ?") : QString()));
        QVariantList v{e.Type,
                       e.Etat,
                       e.Numero,
                       e.Suivi.isEmpty() ? QVariant() : QVariant(e.Suivi),
                       e.Mode.isEmpty() ? QVariant() : QVariant(e.Mode),
                       QVariant::fromValue(M(e.Net)),
                       e.Date.VersDate(),
                       e.Echeance.EstVide() ? QVariant() : QVariant(e.Echeance.VersDate()),
                       e.IdTiers,
                       e.IdPayeur > 0 ? QVariant(e.IdPayeur) : QVariant()};
        if (achat)
            v.push_back(e.DateFournisseur.EstVide() ? QVariant() : QVariant(e.DateFournisseur.VersDate()));
        q->LierPositions(v);
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

// One instalment of `montant` due by `tiers` on the document (the purchase
// table for a purchase kind); its id.
inline qint64 EcheanceUnique(qint64 piece, const QString& type, int32_t tiers, const char* montant)
{
    // The document id does not tell which table it belongs to, so the caller passes the same kind
    // as in the header. NUMERO is fixed at 1 and the due date at 15 February 2025.
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO %1 (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) VALUES (?, 1, ?, DATE '2025-02-15', ?) "
            "RETURNING ID_ECHEANCE")
                                         .arg(type.endsWith(QLatin1String("FOU")) ? QStringLiteral("PIECES_ACHAT_ECHEANCES")
                                                                                  : QStringLiteral("PIECES_VENTE_ECHEANCES")));
        q->LierPositions({QVariant::fromValue<qlonglong>(piece), tiers, QVariant::fromValue(M(montant))});
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

// Reads the first column of the first row as a day, with the time removed so that it compares
// equal to a J() date. No row gives an empty DateHeure.
inline DateHeure JourLu(const QString& sql, const QVariantList& v)
{
    auto q = Connexion().Requete(sql);
    q->LierPositions(v);
    return q->Ouvrir() ? q->Champ(0).Date().SansHeure() : DateHeure();
}

// A 64-bit id as a query parameter.
inline QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// The first column of the first row as an integer, -1 for no row.
inline qint64 ValeurEntiere(const QString& sql, const QVariantList& v = {})
{
    auto q = Connexion().Requete(sql);
    q->LierPositions(v);
    return q->Ouvrir() ? q->Champ(0).Entier64() : -1;
}

inline QString Jj(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace zov::test
