/*
 * Stores carrier rate grids, each a header row with an ordered list of lines, and answers where a
 * grid is used. Lire fills the header, then takes the lines from LireLignes, which can also be
 * called alone with just a code. Enregistrer writes the header and replaces the whole set of lines
 * in one transaction. A line may name another grid as its complement, and the queries on usage and
 * on possible complements follow that link. Codes are trimmed before they are bound or compared.
 */
#include "data/reference/Transport.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"

namespace zov {

// The whole-object reset comes first because it would wipe the two starting values set after it.
// Lire starts from this state too, so an unknown code yields an active, blank grid with Existant
// false.
void TxGrilleTransport::Vider()
{
    *this = TxGrilleTransport();
    Actif = true;
    TypeTarif = QStringLiteral("HT");
}

TxGrilleTransport TxGrillesTransport::Nouvelle()
{
    TxGrilleTransport g;
    g.Vider();
    return g;
}

TxGrilleTransport TxGrillesTransport::Lire(const QString& code)
{
    TxGrilleTransport g = Nouvelle();
    auto q = Connexion().Requete(
        QStringLiteral("SELECT CODE, LIBELLE, CALCUL_SUR, TYPE_TARIF, ACTIF FROM GRILLES_TRANSPORTEUR WHERE CODE = ?"));
    q->Lier(0, Rogner(code));
    if (!q->Ouvrir())
        return g;
    g.Code = Rogner(q->Champ(0).Texte());
    g.Libelle = q->Champ(1).Texte();
    g.CalculSur = CalculPortDeCode(q->Champ(2).Texte());
    g.TypeTarif = Rogner(q->Champ(3).Texte());
    g.Actif = q->Champ(4).Booleen();
    g.Existant = true;
    // Required by LireLignes but not used afterwards: CalculSur was already set from the same
    // column.
    TxCalculPort calcul = cpMontant;
    g.Lignes = LireLignes(g.Code, calcul);
    return g;
}

QVector<TxLignePort> TxGrillesTransport::LireLignes(const QString& code, TxCalculPort& calcul)
{
    // Set before any exit, so a blank or unknown code leaves the caller with cpMontant and no
    // lines, not with an earlier value. An empty result can therefore also mean a grid that has no
    // lines.
    calcul = cpMontant;
    QVector<TxLignePort> r;
    const QString c = Rogner(code);
    if (c.isEmpty())
        return r;
    auto g = Connexion().Requete(QStringLiteral("SELECT CALCUL_SUR FROM GRILLES_TRANSPORTEUR WHERE CODE = ?"));
    g->Lier(0, c);
    if (!g->Ouvrir())
        return r;
    calcul = CalculPortDeCode(g->Champ(0).Texte());
    // ID_LIGNE settles the order between lines that share the same ORDRE, so repeated reads agree.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT BORNE, CODE_POSTAL, MONTANT, POURCENTAGE, CODE_GRILLE_COMP FROM GRILLES_TRANSPORTEUR_LIGNES "
        "WHERE CODE_GRILLE = ? ORDER BY ORDRE, ID_LIGNE"));
    q->Lier(0, c);
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxLignePort l;
        l.Borne = q->Champ(0).Double(0);
        l.CodePostal = Rogner(q->Champ(1).Texte());
        l.Montant = q->Champ(2).Devise();
        l.Pourcentage = q->Champ(3).Double(0);
        l.CodeGrilleComp = Rogner(q->Champ(4).Texte());
        r.push_back(l);
    }
    return r;
}

bool TxGrillesTransport::Existe(const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM GRILLES_TRANSPORTEUR WHERE CODE = ?"),
                                      {Rogner(code)}, 0)
        > 0;
}

int32_t TxGrillesTransport::NbUtilisations(const QString& code)
{
    // Adds carriers using the grid to lines naming it as complement; lines are counted, not
    // distinct grids. Two carriers and three lines of a single other grid give 5. RDB$DATABASE is
    // Firebird's one-row table, used here to return a single sum.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM TIERS_TRANSPORTEUR WHERE CODE_GRILLE = :C) "
        "+ (SELECT COUNT(*) FROM GRILLES_TRANSPORTEUR_LIGNES WHERE CODE_GRILLE_COMP = :C) FROM RDB$DATABASE"));
    q->Lier(QStringLiteral("C"), Rogner(code));
    return q->Ouvrir() ? q->Champ(0).Entier(0) : 0;
}

bool TxGrillesTransport::EstComplementaire(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return false;
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM GRILLES_TRANSPORTEUR_LIGNES WHERE CODE_GRILLE_COMP = ?"), {c}, 0)
        > 0;
}

QVector<TxCodeLibelle> TxGrillesTransport::ComplementairesPossibles(const QString& code)
{
    QVector<TxCodeLibelle> r;
    // The grid itself is left out so that it cannot be offered as its own complement. Under SQL
    // comparison rules, a grid whose CALCUL_SUR is NULL is not listed either.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT CODE, LIBELLE FROM GRILLES_TRANSPORTEUR WHERE ACTIF AND CALCUL_SUR <> 'MONTANT' AND CODE <> ? "
        "ORDER BY CODE"));
    q->Lier(0, Rogner(code));
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxCodeLibelle c;
        c.Code = Rogner(q->Champ(0).Texte());
        c.Libelle = q->Champ(1).Texte();
        r.push_back(c);
    }
    return r;
}

QString TxGrillesTransport::Enregistrer(TxGrilleTransport& grille)
{
    const TxGrilleTransport& g = grille;
    const bool avecTarif = AvecTypeTarif(g.CalculSur);
    const bool avecComp = AvecGrilleComplementaire(g.CalculSur);
    // The rate type is stored only for a calculation that uses one; after a switch to another
    // calculation, the save clears the column.
    const QVariant typeTarif = avecTarif ? TexteOuNull(g.TypeTarif) : QVariant();
    QString code;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (g.Existant) {
            // The code is the key and is not among the columns set, so an existing grid keeps its
            // code.
            q = Connexion().Requete(QStringLiteral(
                "UPDATE GRILLES_TRANSPORTEUR SET LIBELLE = ?, CALCUL_SUR = ?, TYPE_TARIF = ?, ACTIF = ? "
                "WHERE CODE = ? RETURNING CODE"));
            q->LierPositions({Rogner(g.Libelle), CodesCalculPort(g.CalculSur), typeTarif, g.Actif, Rogner(g.Code)});
        } else {
            q = Connexion().Requete(QStringLiteral(
                "INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE, CALCUL_SUR, TYPE_TARIF, ACTIF) "
                "VALUES (?, ?, ?, ?, ?) RETURNING CODE"));
            q->LierPositions({Rogner(g.Code), Rogner(g.Libelle), CodesCalculPort(g.CalculSur), typeTarif, g.Actif});
        }
        q->Executer();
        NoterCreation(*q);
        if (!q->Eof())
            code = Rogner(q->Champ(0).Texte());
        // An UPDATE that matches no row returns no code. Throwing here stops the save before any
        // line is deleted or inserted.
        if (code.isEmpty())
            throw EZov(Traduire("La grille n'a pas pu être enregistrée."));
        // Old lines are removed rather than compared, so lines dropped from the record disappear
        // and the order is rebuilt from the list.
        Connexion().Executer(QStringLiteral("DELETE FROM GRILLES_TRANSPORTEUR_LIGNES WHERE CODE_GRILLE = ?"), {code});
        auto ins = Connexion().Requete(QStringLiteral(
            "INSERT INTO GRILLES_TRANSPORTEUR_LIGNES (CODE_GRILLE, ORDRE, BORNE, CODE_POSTAL, MONTANT, POURCENTAGE, "
            "CODE_GRILLE_COMP) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        int ordre = 0;
        for (const TxLignePort& l : g.Lignes) {
            // What makes a line count depends on the calculation: a postal code for cpCodePostal,
            // a bound above zero for the others. Lines failing this are skipped without an error.
            if (g.CalculSur == cpCodePostal ? Rogner(l.CodePostal).isEmpty() : l.Borne <= 0)
                continue;
            // The order number rises only for lines kept: bounds 10, 0 and 30 are stored as orders
            // 1 and 2, with no gap. The complement is written only when the calculation takes one.
            ins->LierPositions({code, ++ordre, l.Borne, TexteOuNull(l.CodePostal), QVariant::fromValue(l.Montant),
                                l.Pourcentage, avecComp ? TexteOuNull(l.CodeGrilleComp) : QVariant()});
            ins->Executer();
        }
    });
    // Updated after the transaction, so an exception leaves the caller's record as it was, still
    // new if it was new.
    grille.Code = code;
    grille.Existant = true;
    return code;
}

// No usage count is made here; NbUtilisations gives it separately.
void TxGrillesTransport::Supprimer(const QString& code)
{
    // Its own transaction when the caller has none: the deletion is committed,
    // never left in the connection's implicit transaction. Bands go with it.
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM GRILLES_TRANSPORTEUR WHERE CODE = ?"), {Rogner(code)}); });
}

} // namespace zov
