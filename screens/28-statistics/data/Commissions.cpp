/*
 * Stores commission schemes with their lines, links them to representatives, and works out the
 * commissions of a period. A scheme goes through Lire and Enregistrer, which replaces its lines as
 * a block; a copy takes the same path under a free code. Calculer reads the representatives,
 * groups their sales by scheme basis, passes each scheme and its sales to CalculerCommission and
 * writes the result to COMMISSIONS_CALCUL, where SqlResultat reads it back by user. Articles count
 * for their family and its parents through the map of ParentsFamilles, which must be loaded before
 * the sales are read. Failures meant for the user are thrown as EZov with a translated message.
 */
#include "screens/28-statistics/data/Commissions.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"

#include <QLocale>

#include <cmath>

namespace zov {

namespace {

// The connection is looked up at each use and not kept in a variable.
TxConnexion& C() { return Connexion(); }

QVariant PoserTexte(const QString& t) { return TexteOuNull(t); }
// An empty date becomes SQL NULL, which means no limit on that side of a scheme line's validity.
// Other dates lose their time, so that day comparisons are exact.
QVariant PoserDate(DateHeure d) { return d.EstVide() ? QVariant() : QVariant(d.SansHeure().VersDate()); }
// With present false the column gets NULL and not 0, so that "does not apply" stays distinct from
// a real zero amount.
QVariant PoserMontant(Monnaie m, bool present = true) { return present ? QVariant::fromValue(m) : QVariant(); }
Monnaie QuatreDecimales(double x) { return Monnaie::DepuisDouble(x); }

// Share of the line total left after the document's footer discount and cash discount. Lines
// totalling 1000 with 50 and 19 taken off give 931 / 1000 = 0.931, so a line of 200 counts for
// 186.20. A missing or zero line total gives 1, which also avoids a division by zero. The cast to
// DOUBLE PRECISION keeps the division from being done in fixed decimals. The text expects the
// document under the alias P.
const QString KRatioPied = QStringLiteral(
    "(CASE WHEN COALESCE(P.TOTAL_HT_LIGNES, 0) <> 0 THEN CAST(P.TOTAL_HT_LIGNES - COALESCE(P.TOTAL_REMISE_PIED, 0) - "
    "COALESCE(P.TOTAL_ESCOMPTE, 0) AS DOUBLE PRECISION) / P.TOTAL_HT_LIGNES ELSE 1 END)");

// A representative as Calculer reads it; an empty CodeBareme means that no scheme is attached.
struct TRep {
    int32_t Id = 0;
    bool Actif = false;
    QString CodeBareme;
};

} // namespace

// Comparison key for codes: trimmed and in upper case. ParentsFamilles stores its keys in this
// form and FamillesDe searches with it, so both must keep the same rule; Calculer also uses it to
// cache schemes.
QString CleFamille(const QString& code) { return QLocale().toUpper(Rogner(code)); }

// Formats a bound without useless decimals: "12,50" becomes "12,5" and "10,00" becomes "10".
QString FormaterBorne(double valeur)
{
    QString s = FormaterDecimales(valeur, 2);
    // Zeros are cut only when there is a decimal separator; otherwise "100" would shrink to "1".
    if (s.contains(SeparateurDecimal)) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(SeparateurDecimal))
            s.chop(1);
    }
    return s;
}

TxBareme TxCommissions::Nouveau() { return TxBareme(); }

// An empty code, or one that is not found, gives back the blank scheme without an error. Existant
// is set once the header row has been read, so callers test it, as Dupliquer does.
TxBareme TxCommissions::Lire(const QString& code)
{
    TxBareme b = Nouveau();
    const QString c = Rogner(code);
    if (c.isEmpty())
        return b;
    auto q = C().Requete(QStringLiteral("SELECT CODE, LIBELLE, CALCULE_SUR, TYPE_CALCUL, BORNES, BASE_CALCUL, SOUS_FAMILLES "
                                        " FROM COMMISSIONS_BAREMES WHERE CODE = :C"));
    q->Lier(QStringLiteral("C"), c);
    if (!q->Ouvrir())
        return b;
    b.Code = Rogner(q->Champ(QStringLiteral("CODE")).Texte());
    b.Libelle = Rogner(q->Champ(QStringLiteral("LIBELLE")).Texte());
    b.CalculeSur = CalculeSurDeCode(q->Champ(QStringLiteral("CALCULE_SUR")).Texte());
    b.Mode = ModeCommissionDeCode(q->Champ(QStringLiteral("TYPE_CALCUL")).Texte());
    b.Bornes = GrandeurCommissionDeCode(q->Champ(QStringLiteral("BORNES")).Texte());
    b.Base = GrandeurCommissionDeCode(q->Champ(QStringLiteral("BASE_CALCUL")).Texte());
    b.SousFamilles = q->Champ(QStringLiteral("SOUS_FAMILLES")).Booleen();
    b.Existant = true;
    q->Fermer();
    // The left join keeps lines that have no article. The order matters beyond display: the parts
    // returned by CalculerCommission point to a line by its index in Lignes.
    auto l = C().Requete(QStringLiteral(
        "SELECT L.TYPE_LIGNE, L.FAMILLE_ARTICLE, L.ID_ARTICLE, A.CODE, L.BORNE_DE, L.BORNE_A, "
        "      L.TAUX, L.FIXE, L.DATE_DEBUT, L.DATE_FIN  FROM COMMISSIONS_LIGNES L "
        " LEFT JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE WHERE L.CODE_BAREME = :C ORDER BY L.ORDRE, L.ID_LIGNE"));
    l->Lier(QStringLiteral("C"), b.Code);
    // The lines are searched with the code as stored in the header, not as typed by the caller.
    for (bool ok = l->Ouvrir(); ok && !l->Eof(); ok = l->Suivant()) {
        TxLigneBareme x;
        x.TypeLigne = TypeLigneBaremeDeCode(l->Champ(QStringLiteral("TYPE_LIGNE")).Texte());
        x.Famille = Rogner(l->Champ(QStringLiteral("FAMILLE_ARTICLE")).Texte());
        x.IdArticle = l->Champ(QStringLiteral("ID_ARTICLE")).Entier();
        x.CodeArticle = Rogner(l->Champ(QStringLiteral("CODE")).Texte());
        x.De = l->Champ(QStringLiteral("BORNE_DE")).Double();
        x.A = l->Champ(QStringLiteral("BORNE_A")).Double();
        x.Taux = l->Champ(QStringLiteral("TAUX")).Double();
        x.Fixe = l->Champ(QStringLiteral("FIXE")).Devise();
        x.Debut = l->Champ(QStringLiteral("DATE_DEBUT")).Date();
        x.Fin = l->Champ(QStringLiteral("DATE_FIN")).Date();
        b.Lignes << x;
    }
    return b;
}

bool TxCommissions::Existe(const QString& code)
{
    return C().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_BAREMES WHERE CODE = ?"), {Rogner(code)}, 0) > 0;
}

// Checks the scheme, then writes its header and lines in one transaction and returns the code as
// stored. Existant chooses between UPDATE and INSERT, so it must tell the truth about the row. The
// code is the search key of the UPDATE: changing it on an existing scheme does not rename it, it
// targets another row.
QString TxCommissions::Enregistrer(TxBareme& bareme)
{
    const QString code = Rogner(bareme.Code);
    if (code.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le code du barème est obligatoire.")));
    // Verifier fills the failure code and the index of the offending line, which
    // MessageVerification turns into the text shown.
    uint8_t echec = 0;
    int ligne = -1;
    if (!bareme.Verifier(echec, ligne))
        throw EZov(MessageVerification(echec, ligne));
    // The transaction works on a copy, and the caller's object is updated after it, so a failed
    // save leaves the caller's Code and Existant as they were.
    const TxBareme b = bareme;
    QString stocke;
    C().DansTransaction([&] {
        auto q = C().Requete(b.Existant
                                 ? QStringLiteral("UPDATE COMMISSIONS_BAREMES SET LIBELLE = :L, CALCULE_SUR = :S, "
                                                  " TYPE_CALCUL = :T, BORNES = :B, BASE_CALCUL = :K, SOUS_FAMILLES = :F, "
                                                  " MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                                  "WHERE CODE = :C RETURNING CODE")
                                 : QStringLiteral("INSERT INTO COMMISSIONS_BAREMES (CODE, LIBELLE, CALCULE_SUR, TYPE_CALCUL, "
                                                  " BORNES, BASE_CALCUL, SOUS_FAMILLES) VALUES (:C, :L, :S, :T, :B, :K, :F) "
                                                  "RETURNING CODE"));
        q->Lier(QStringLiteral("C"), code);
        q->Lier(QStringLiteral("L"), PoserTexte(b.Libelle));
        q->Lier(QStringLiteral("S"), CodeCalculeSur(b.CalculeSur));
        q->Lier(QStringLiteral("T"), CodeModeCommission(b.Mode));
        q->Lier(QStringLiteral("B"), CodeGrandeurCommission(b.Bornes));
        q->Lier(QStringLiteral("K"), CodeGrandeurCommission(b.Base));
        q->Lier(QStringLiteral("F"), b.SousFamilles);
        // An UPDATE ... RETURNING that met no row still gives a row of
        // NULLs: the affected count tells.
        if (q->Executer() < 1)
            throw EZov(Traduire(QStringLiteral("Le barème n'a pas pu être enregistré.")));
        NoterCreation(*q);
        // The lines are attached to the code returned by the database, the one the header row
        // really holds.
        stocke = Rogner(q->Champ(0).Texte());
        if (stocke.isEmpty())
            throw EZov(Traduire(QStringLiteral("Le barème n'a pas pu être enregistré.")));
        // Lines are deleted and inserted again, not matched one by one. A line's ID_LIGNE
        // therefore does not survive a save, and nothing should keep a reference to it.
        C().Executer(QStringLiteral("DELETE FROM COMMISSIONS_LIGNES WHERE CODE_BAREME = ?"), {stocke});
        auto l = C().Requete(QStringLiteral(
            "INSERT INTO COMMISSIONS_LIGNES (CODE_BAREME, ORDRE, TYPE_LIGNE, FAMILLE_ARTICLE, "
            " ID_ARTICLE, BORNE_DE, BORNE_A, TAUX, FIXE, DATE_DEBUT, DATE_FIN) "
            "VALUES (:CB, :O, :TL, :FA, :IA, :BD, :BA, :TX, :FX, :DD, :DF)"));
        int ordre = 0;
        // One statement serves for the lines in turn, so each parameter is bound again on each
        // pass, NULL included; a skipped one could carry over the previous line's value. ORDRE
        // starts at 1 and follows the order of the list.
        for (const TxLigneBareme& x : b.Lignes) {
            l->Lier(QStringLiteral("CB"), stocke);
            l->Lier(QStringLiteral("O"), ++ordre);
            l->Lier(QStringLiteral("TL"), CodeTypeLigneBareme(x.TypeLigne));
            // The family is written for a family line and the article for an article line. A value
            // left in the other field after a change of type is thus not stored.
            l->Lier(QStringLiteral("FA"), x.TypeLigne == tlbFamille ? PoserTexte(x.Famille) : QVariant());
            l->Lier(QStringLiteral("IA"), x.TypeLigne == tlbArticle ? IdOuNull(x.IdArticle) : QVariant());
            l->Lier(QStringLiteral("BD"), PoserMontant(ArrondiCommission(x.De)));
            // An upper bound of 0 means no ceiling and is stored as NULL; LibelleLigne reads 0 in
            // the same way.
            l->Lier(QStringLiteral("BA"), PoserMontant(ArrondiCommission(x.A), x.A != 0));
            l->Lier(QStringLiteral("TX"), PoserMontant(QuatreDecimales(x.Taux)));
            l->Lier(QStringLiteral("FX"), PoserMontant(x.Fixe));
            l->Lier(QStringLiteral("DD"), PoserDate(x.Debut));
            l->Lier(QStringLiteral("DF"), PoserDate(x.Fin));
            l->Executer();
        }
    });
    // Reached once the transaction has ended without an exception; from here a second save of the
    // same object is an UPDATE.
    bareme.Code = stocke;
    bareme.Existant = true;
    return stocke;
}

void TxCommissions::Supprimer(const QString& code)
{
    C().DansTransaction([&] { C().Executer(QStringLiteral("DELETE FROM COMMISSIONS_BAREMES WHERE CODE = ?"), {Rogner(code)}); });
}

// Tries the suffixes -2 to -999 and returns the first code not in use, kept within 20 characters
// by cutting the base and not the suffix. For a code of 20 characters, "-2" leaves 18 of them and
// "-10" leaves 17. Copying "STD-2" tries "STD-2-2" first.
QString TxCommissions::CodeCopie(const QString& code)
{
    const QString c = Rogner(code);
    for (int n = 2; n <= 999; ++n) {
        const QString suffixe = QStringLiteral("-%1").arg(n);
        const QString candidat = c.left(20 - int(suffixe.size())) + suffixe;
        if (!Existe(candidat))
            return candidat;
    }
    throw EZov(Traduire(QStringLiteral("Aucun code libre n'a été trouvé pour la copie.")));
}

// Existant is reset so that Enregistrer inserts a new header, and the lines read by Lire follow
// under the new code. The copy goes through Verifier as well, so a stored scheme that no longer
// passes the checks cannot be duplicated.
QString TxCommissions::Dupliquer(const QString& code)
{
    TxBareme b = Lire(code);
    if (!b.Existant)
        throw EZov(Traduire(QStringLiteral("Ce barème n'existe plus.")));
    b.Code = CodeCopie(b.Code);
    b.Existant = false;
    return Enregistrer(b);
}

int TxCommissions::NbRepresentants(const QString& code)
{
    return C().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS_REPRESENTANT WHERE CODE_BAREME = ?"), {Rogner(code)}, 0);
}

QVector<TxCodeLibelle> TxCommissions::Liste()
{
    QVector<TxCodeLibelle> r;
    auto q = C().Requete(QStringLiteral("SELECT CODE, LIBELLE FROM COMMISSIONS_BAREMES ORDER BY CODE"));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
        TxCodeLibelle x;
        x.Code = Rogner(q->Champ(0).Texte());
        x.Libelle = Rogner(q->Champ(1).Texte());
        r << x;
    }
    return r;
}

// Gives an empty code both for an invalid id and for a representative without a row; Calculer
// treats an empty code as no scheme.
QString TxCommissions::BaremeDe(int32_t idTiers)
{
    if (idTiers <= 0)
        return {};
    return Rogner(C().ScalaireChaine(QStringLiteral("SELECT CODE_BAREME FROM TIERS_REPRESENTANT WHERE ID_TIERS = ?"), {idTiers}, {}));
}

// MATCHING on ID_TIERS makes a second call replace the scheme of the representative and not add
// another row.
void TxCommissions::DefinirBareme(int32_t idTiers, const QString& code)
{
    if (idTiers <= 0)
        return;
    C().DansTransaction([&] {
        C().Executer(QStringLiteral("UPDATE OR INSERT INTO TIERS_REPRESENTANT (ID_TIERS, CODE_BAREME) VALUES (?, ?) "
                                    "MATCHING (ID_TIERS)"),
                     {idTiers, PoserTexte(code)});
    });
}

// Keys are normalised but the parent codes are merely trimmed, since FamillesDe normalises each
// one when it looks it up.
TxParentsFamilles TxCommissions::ParentsFamilles()
{
    TxParentsFamilles r;
    auto q = C().Requete(QStringLiteral("SELECT CODE, CODE_PARENT FROM FAMILLES_ARTICLE"));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
        r.insert(CleFamille(q->Champ(0).Texte()), Rogner(q->Champ(1).Texte()));
    return r;
}

// Climbs from a family to its ancestors, nearest first: if POMME has the parent FRUIT and FRUIT
// has none, the result is POMME, FRUIT. A code missing from the map is still returned, and the
// climb stops there.
QStringList TxCommissions::FamillesDe(const TxParentsFamilles& parents, const QString& code)
{
    QStringList r;
    QString f = Rogner(code);
    // The limit of 20 levels ends the loop when families are each other's parent, which would
    // otherwise run forever.
    while (!f.isEmpty() && r.size() < 20) {
        r << f;
        const auto it = parents.constFind(CleFamille(f));
        if (it == parents.constEnd())
            break;
        f = Rogner(*it);
    }
    return r;
}

namespace {

// The sales lines of the period, grouped by representative, day and article;
// one representative when the parameter R is bound.
QString SqlVentes(TxCalculeSur calculeSur, bool unSeul)
{
    // Credit notes count negatively in the three sums, so a returned sale reduces turnover, margin
    // and gross amount alike.
    const QString signe = QStringLiteral("(CASE WHEN P.TYPE_PIECE = 'AVOCLI' THEN -1 ELSE 1 END)");
    // The line's representative wins over the document's. Take 2 units at 110 that cost 60, with a
    // line total of 200 and a ratio of 0.9: CA is 180, MARGE is 180 - 120 = 60 and BRUT is 220,
    // before any discount. REMISE lines weigh on CA and MARGE but bring no cost and no BRUT. Lines
    // without an article are grouped under ID_ARTICLE 0.
    return QStringLiteral("SELECT COALESCE(L.ID_REPRESENTANT, P.ID_REPRESENTANT) AS REP, P.DATE_PIECE + 0 AS JOUR, "
                          "      COALESCE(L.ID_ARTICLE, 0) AS ID_ARTICLE, MAX(A.FAMILLE) AS FAMILLE, "
                          "      SUM(") +
        signe + QStringLiteral(" * L.MONTANT_HT * ") + KRatioPied + QStringLiteral(") AS CA,       SUM(") + signe + QStringLiteral(" * (L.MONTANT_HT * ") +
        KRatioPied +
        QStringLiteral(" -         CASE WHEN L.TYPE_LIGNE = 'ARTICLE' THEN"
                       "           CAST(COALESCE(L.QUANTITE, 0) AS DOUBLE PRECISION) * COALESCE(L.PRIX_REVIENT, 0)"
                       "         ELSE 0 END)) AS MARGE,") +
        QStringLiteral("       SUM(") + signe +
        QStringLiteral(" *         CASE WHEN L.TYPE_LIGNE = 'ARTICLE' THEN"
                       "           CAST(COALESCE(L.QUANTITE, 0) AS DOUBLE PRECISION) * COALESCE(L.PRIX_UNITAIRE_HT, 0)"
                       "         ELSE 0 END) AS BRUT"
                       "  FROM PIECES_VENTE P  JOIN PIECES_VENTE_LIGNES L ON L.ID_PIECE = P.ID_PIECE"
                       "  LEFT JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE"
                       " WHERE ") +
        (unSeul ? QStringLiteral("COALESCE(L.ID_REPRESENTANT, P.ID_REPRESENTANT) = :R")
                : QStringLiteral("COALESCE(L.ID_REPRESENTANT, P.ID_REPRESENTANT) IS NOT NULL")) +
        QStringLiteral("   AND P.TYPE_PIECE IN ") +
        (calculeSur == csuCommandes ? QStringLiteral("('CDECLI', 'ORCLI')") : QStringLiteral("('FACCLI', 'AVOCLI')")) +
        QStringLiteral("   AND P.ETAT IN ('VALIDE', 'TRANSFORME')   AND P.DATE_PIECE BETWEEN :DU AND :AU"
                       "   AND L.TYPE_LIGNE IN ('ARTICLE', 'REMISE')   AND NOT COALESCE(L.NON_COMPRIS, FALSE)"
                       "   AND COALESCE(L.REFERENCE, '') <> 'INDEMNITE-RECOUVREMENT' GROUP BY 1, 2, 3 ORDER BY 1, 2, 3");
}

} // namespace

// Reads the period once and splits the rows by representative; an id of 0 or less means all of
// them. Both end days are included. Within a list the sales come by day, then by article, as the
// query sorts them.
QHash<int32_t, QVector<TxVenteCommission>> TxCommissions::VentesParRepresentant(TxCalculeSur calculeSur, DateHeure du,
                                                                               DateHeure au, const TxParentsFamilles& parents,
                                                                               int32_t idRepresentant)
{
    QHash<int32_t, QVector<TxVenteCommission>> r;
    auto q = C().Requete(SqlVentes(calculeSur, idRepresentant > 0));
    // R exists in the SQL under this same condition; the two tests must stay identical, or the
    // binding would not match the statement.
    if (idRepresentant > 0)
        q->Lier(QStringLiteral("R"), idRepresentant);
    q->Lier(QStringLiteral("DU"), du.SansHeure().VersDate());
    q->Lier(QStringLiteral("AU"), au.SansHeure().VersDate());
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
        TxVenteCommission v;
        v.Jour = q->Champ(QStringLiteral("JOUR")).Date().SansHeure();
        v.IdArticle = q->Champ(QStringLiteral("ID_ARTICLE")).Entier();
        // A line without an article gets no families, so it has nothing to match a family line
        // with.
        if (v.IdArticle > 0)
            v.Familles = FamillesDe(parents, q->Champ(QStringLiteral("FAMILLE")).Texte());
        v.Ca = q->Champ(QStringLiteral("CA")).Double();
        v.Marge = q->Champ(QStringLiteral("MARGE")).Double();
        v.Brut = q->Champ(QStringLiteral("BRUT")).Double();
        r[q->Champ(QStringLiteral("REP")).Entier()] << v;
    }
    return r;
}

QVector<TxVenteCommission> TxCommissions::Ventes(int32_t idRepresentant, TxCalculeSur calculeSur, DateHeure du, DateHeure au,
                                                 const TxParentsFamilles& parents)
{
    // A representative without sales has no entry in the hash, and value() then gives an empty
    // list.
    return VentesParRepresentant(calculeSur, du, au, parents, idRepresentant).value(idRepresentant);
}

// Computes everything in memory first, then replaces the user's previous result in a short
// transaction. Returns the number of representatives kept, not of rows: one representative whose
// scheme yields two parts counts for 1 but writes 3 rows.
int TxCommissions::Calculer(int32_t idUtilisateur, DateHeure du, DateHeure au, int32_t idRepresentant)
{
    // Whole days are compared, so a period of a single day is accepted whatever the times.
    if (du.SansHeure() > au.SansHeure())
        throw EZov(Traduire(QStringLiteral("La fin de la période précède son début.")));
    QVector<TRep> reps;
    {
        // The left join keeps representatives without a scheme, who are reported with their
        // turnover and margin alone.
        QString sql = QStringLiteral("SELECT T.ID_TIERS, T.ACTIF, X.CODE_BAREME  FROM TIERS T "
                                     " LEFT JOIN TIERS_REPRESENTANT X ON X.ID_TIERS = T.ID_TIERS WHERE T.TYPE_TIERS = 'REPRESENTANT'");
        if (idRepresentant > 0)
            sql += QStringLiteral(" AND T.ID_TIERS = %1").arg(idRepresentant);
        sql += QStringLiteral(" ORDER BY T.CODE");
        auto q = C().Requete(sql);
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
            reps << TRep{q->Champ(0).Entier(), q->Champ(1).Booleen(), Rogner(q->Champ(2).Texte())};
    }
    const TxParentsFamilles parents = ParentsFamilles();
    // One read of the period per basis (invoices, orders), shared by every
    // representative: one read each would grow with their number.
    QHash<int, QHash<int32_t, QVector<TxVenteCommission>>> lues;
    // Each basis is read at the first representative who needs it, so orders are not queried when
    // no scheme is based on them.
    const auto ventesDe = [&](int32_t id, TxCalculeSur sur) {
        auto it = lues.find(int(sur));
        if (it == lues.end())
            it = lues.insert(int(sur), VentesParRepresentant(sur, du, au, parents, idRepresentant));
        return it->value(id);
    };
    QHash<QString, TxBareme> baremes;
    QVector<TxLigneCalcul> lignes;
    int nb = 0;
    for (const TRep& rep : reps) {
        if (!rep.CodeBareme.isEmpty()) {
            // Representatives who share a scheme share one read of it, even when their codes
            // differ in case.
            const QString cle = CleFamille(rep.CodeBareme);
            if (!baremes.contains(cle))
                baremes.insert(cle, Lire(rep.CodeBareme));
            // This reference lives until the end of the pass; inserting into baremes while it is
            // in use could invalidate it.
            const TxBareme& b = baremes[cle];
            const QVector<TxVenteCommission> ventes = ventesDe(rep.Id, b.CalculeSur);
            // An inactive representative without sales is left out, while an active one still gets
            // a TOTAL line.
            if (ventes.isEmpty() && !rep.Actif)
                continue;
            const TxResultatCommission r = CalculerCommission(b, ventes);
            TxLigneCalcul t;
            t.Niveau = QStringLiteral("TOTAL");
            t.IdRepresentant = rep.Id;
            t.CodeBareme = b.Code;
            t.Ligne = Traduire(QStringLiteral("Total"));
            t.AvecCommission = true;
            t.Commission = r.Total;
            t.Ca = ArrondiCommission(r.Ca);
            t.Marge = ArrondiCommission(r.Marge);
            // The total is added before its details, and ORDRE, numbered from this list, keeps
            // that sequence in the table.
            lignes << t;
            for (const TxPartCommission& p : r.Parts) {
                TxLigneCalcul d;
                d.Niveau = QStringLiteral("DETAIL");
                d.IdRepresentant = rep.Id;
                d.CodeBareme = b.Code;
                // p.Ligne is an index into the scheme's lines, so b must be the very scheme passed
                // to CalculerCommission, with its lines in the same order.
                d.Ligne = LibelleLigne(b, b.Lignes[p.Ligne]);
                d.Detail = true;
                d.Valeur = p.Valeur;
                d.BaseCalcul = p.Base;
                d.Taux = p.Taux;
                d.Fixe = p.Fixe;
                d.Montant = ArrondiCommission(p.Montant);
                lignes << d;
            }
            ++nb;
        } else {
            // Without a scheme there is no basis to follow, so invoices are used. Here a
            // representative without sales is dropped even when active.
            const QVector<TxVenteCommission> ventes = ventesDe(rep.Id, csuFactures);
            if (ventes.isEmpty())
                continue;
            // The sums stay in double and are rounded once at the end, so rounding errors do not
            // add up from sale to sale.
            double ca = 0, marge = 0;
            for (const TxVenteCommission& v : ventes) {
                ca += v.Ca;
                marge += v.Marge;
            }
            TxLigneCalcul t;
            t.Niveau = QStringLiteral("TOTAL");
            t.IdRepresentant = rep.Id;
            t.Ligne = Traduire(QStringLiteral("Pas de barème"));
            t.Ca = ArrondiCommission(ca);
            t.Marge = ArrondiCommission(marge);
            lignes << t;
            ++nb;
        }
    }
    // Deletion and insertion share one transaction, so the user's old result does not vanish
    // without the new one taking its place. Rows belong to a user: two users can each hold a
    // calculation for a different period.
    C().DansTransaction([&] {
        C().Executer(QStringLiteral("DELETE FROM COMMISSIONS_CALCUL WHERE ID_UTILISATEUR = ?"), {idUtilisateur});
        auto q = C().Requete(QStringLiteral(
            "INSERT INTO COMMISSIONS_CALCUL (ID_UTILISATEUR, ORDRE, NIVEAU, ID_REPRESENTANT, "
            " CODE_BAREME, DU, AU, LIGNE, VALEUR, BASE_CALCUL, TAUX, FIXE, MONTANT, "
            " COMMISSION, CA, MARGE) VALUES (:U, :O, :N, :R, :CB, :DU, :AU, :LI, :VA, :BC, :TX, :FX, :MO, "
            " :CO, :CA, :MA)"));
        int ordre = 0;
        for (const TxLigneCalcul& l : lignes) {
            q->Lier(QStringLiteral("U"), idUtilisateur);
            q->Lier(QStringLiteral("O"), ++ordre);
            q->Lier(QStringLiteral("N"), l.Niveau);
            q->Lier(QStringLiteral("R"), l.IdRepresentant);
            q->Lier(QStringLiteral("CB"), PoserTexte(l.CodeBareme));
            q->Lier(QStringLiteral("DU"), PoserDate(du));
            q->Lier(QStringLiteral("AU"), PoserDate(au));
            q->Lier(QStringLiteral("LI"), l.Ligne.left(120));
            // The flags decide which columns are filled. VALEUR to MONTANT belong to DETAIL rows,
            // CA and MARGE to TOTAL rows, and COMMISSION to the TOTAL of a representative with a
            // scheme. Summing CA over the table thus does not count a representative once per
            // detail.
            q->Lier(QStringLiteral("VA"), PoserMontant(ArrondiCommission(l.Valeur), l.Detail));
            q->Lier(QStringLiteral("BC"), PoserMontant(ArrondiCommission(l.BaseCalcul), l.Detail));
            q->Lier(QStringLiteral("TX"), PoserMontant(QuatreDecimales(l.Taux), l.Detail));
            q->Lier(QStringLiteral("FX"), PoserMontant(l.Fixe, l.Detail));
            q->Lier(QStringLiteral("MO"), PoserMontant(l.Montant, l.Detail));
            q->Lier(QStringLiteral("CO"), PoserMontant(l.Commission, l.AvecCommission));
            q->Lier(QStringLiteral("CA"), PoserMontant(l.Ca, !l.Detail));
            q->Lier(QStringLiteral("MA"), PoserMontant(l.Marge, !l.Detail));
            q->Executer();
        }
    });
    return nb;
}

// Returns the text of the query and does not run it. The left join keeps a representative who has
// no main billing address, with a NULL name. There is no ORDER BY: a caller that needs totals
// ahead of their details sorts on ORDRE.
QString TxCommissions::SqlResultat(int32_t idUtilisateur)
{
    return QStringLiteral("SELECT C.ID_CALCUL, C.ORDRE, C.NIVEAU, T.CODE AS REP_CODE, A.NOM AS REP_NOM, "
                          "      C.CODE_BAREME, C.LIGNE, C.VALEUR, C.BASE_CALCUL, C.TAUX, C.FIXE, C.MONTANT, "
                          "      C.COMMISSION, C.CA, C.MARGE, C.DU, C.AU  FROM COMMISSIONS_CALCUL C "
                          " JOIN TIERS T ON T.ID_TIERS = C.ID_REPRESENTANT "
                          " LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE "
                          "WHERE C.ID_UTILISATEUR = %1")
        .arg(idUtilisateur);
}

// Turns a failure code of Verifier into a message. The position in the table is the code minus 1,
// so a message added or moved here must follow Verifier's numbering.
QString TxCommissions::MessageVerification(uint8_t code, int ligne)
{
    static const char* const KMessages[] = {
        "Le pourcentage se calcule sur le chiffre d'affaires ou sur la marge.",
        "Par tranche, les bornes et la base de calcul portent sur la même grandeur : le chiffre d'affaires ou la marge.",
        "Un barème a %d lignes au plus.",
        "Ligne %d : choisissez la famille d'articles.",
        "Ligne %d : choisissez l'article.",
        "Ligne %d : la borne « De » ne peut pas être négative.",
        "Ligne %d : la borne « À » doit dépasser la borne « De » (laissez-la vide pour une tranche sans plafond).",
        "Ligne %d : le pourcentage va de 0 à 100.",
        "Ligne %d : le fixe ne peut pas être négatif.",
        "Ligne %d : la fin de la période précède son début.",
        "Ligne %d : sa tranche chevauche celle d'une autre ligne du même genre et de la même période.",
    };
    // Codes outside the table, 0 included, give an empty text.
    if (code < 1 || code > 11)
        return {};
    const QString modele = Traduire(QString::fromUtf8(KMessages[code - 1]));
    // The first two messages concern the scheme as a whole and have no %d to fill.
    if (code <= 2)
        return modele;
    // Code 3 shows the maximum number of lines; the later ones show the line counted from 1. Code
    // 8 with index 0 gives "Ligne 1 : le pourcentage va de 0 à 100."
    return Format(modele, {code == 3 ? NbLignesBaremeMax : ligne + 1});
}

// Builds the label from the target, the bounds and the validity dates. A line for family VIS from
// 5 to 12.5 with bounds in percent reads "Famille VIS, de 5 % à 12,5 %" where the decimal
// separator is a comma. Calculer stores this text, so results already saved keep their old label
// when the scheme changes.
QString TxCommissions::LibelleLigne(const TxBareme& bareme, const TxLigneBareme& ligne)
{
    QString s;
    switch (ligne.TypeLigne) {
    case tlbFamille:
        s = Format(Traduire(QStringLiteral("Famille %s")), {ligne.Famille});
        break;
    case tlbArticle:
        s = Format(Traduire(QStringLiteral("Article %s")), {ligne.CodeArticle});
        break;
    default:
        s = Traduire(QStringLiteral("Général"));
        break;
    }
    // The percent sign depends on what the bounds measure, not on how the commission is
    // calculated; other bounds are shown without a unit.
    const QString u = bareme.Bornes == gcoPctMarge || bareme.Bornes == gcoRemise ? QStringLiteral(" %") : QString();
    if (ligne.A != 0)
        s += QStringLiteral(", ") + Format(Traduire(QStringLiteral("de %s à %s")), {FormaterBorne(ligne.De) + u, FormaterBorne(ligne.A) + u});
    else
        s += QStringLiteral(", ") + Format(Traduire(QStringLiteral("à partir de %s")), {FormaterBorne(ligne.De) + u});
    // Both texts are prepared at once, but each is used only in a branch where its date is set. A
    // line without dates gets no period in its label.
    const QString d = ligne.Debut.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString f = ligne.Fin.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (!ligne.Debut.EstVide() && !ligne.Fin.EstVide())
        s += QStringLiteral(", ") + Format(Traduire(QStringLiteral("du %s au %s")), {d, f});
    else if (!ligne.Debut.EstVide())
        s += QStringLiteral(", ") + Format(Traduire(QStringLiteral("à partir du %s")), {d});
    else if (!ligne.Fin.EstVide())
        s += QStringLiteral(", ") + Format(Traduire(QStringLiteral("jusqu'au %s")), {f});
    return s;
}

} // namespace zov
