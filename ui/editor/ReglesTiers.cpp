/*
 * Supplies the editor's choice of a client or supplier and the comparison of addresses and
 * carriage with those of the third party. The pick statements, their headings and their widths
 * form one set whose column order has to stay the same. Typed text reaches the database as the
 * parameter :F, while PropositionsTiers works on rows already read.
 */
#include "ui/editor/ReglesTiers.h"

#include "core/Langue.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/MotsTiers.h"

namespace zov {

namespace {

QString Compare(const QString& s) { return Rogner(s).toUpper(); }

// The six typed-text tests of a pick statement on its columns.
QString Filtre(const QStringList& colonnes)
{
    // The columns share one parameter, and the cast gives it the same type whatever the column's
    // width. The bound pattern must already be in upper case, as only the column side is
    // converted. The outer parentheses keep the ORs from escaping the AND that precedes them.
    QStringList t;
    for (const QString& c : colonnes)
        t << QStringLiteral("UPPER(%1) LIKE CAST(:F AS VARCHAR(250))").arg(c);
    return QStringLiteral("(") + t.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

} // namespace

// Both statements return the id, then six columns in the order of EntetesChoixTiers. The left
// joins keep a client without address or contact, still found by its code; the main address is
// therefore tested in the join, not in WHERE. A client with two main invoicing addresses would
// appear twice.
QString SqlChoixTiers(bool fournisseur)
{
    if (fournisseur)
        return QStringLiteral("SELECT V.ID_TIERS, V.CODE, V.NOM, V.VILLE, COALESCE(P.NOM, V.PAYS), V.TELEPHONE, "
                              "V.PORTABLE FROM V_FOURNISSEURS V LEFT JOIN PAYS P ON P.CODE = V.PAYS WHERE V.ACTIF IS TRUE AND ")
            + Filtre({QStringLiteral("V.CODE"), QStringLiteral("V.NOM"), QStringLiteral("V.VILLE"),
                      QStringLiteral("V.CODE_POSTAL"), QStringLiteral("V.TELEPHONE"), QStringLiteral("V.PORTABLE")})
            + QStringLiteral(" ORDER BY V.CODE FETCH FIRST 200 ROWS ONLY");
    // The first active contact by a grouped derived table: Firebird 3 has no
    // lateral join.
    return QStringLiteral("SELECT T.ID_TIERS, T.CODE, A.NOM, A.VILLE, COALESCE(P.NOM, A.PAYS), K.TELEPHONE, K.PORTABLE "
                          "FROM TIERS T JOIN TIERS_CLIENT C ON C.ID_TIERS = T.ID_TIERS "
                          "LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE IS TRUE "
                          "LEFT JOIN (SELECT ID_TIERS, MIN(ID_CONTACT) AS ID_CONTACT FROM TIERS_CONTACTS WHERE ACTIF IS TRUE "
                          "GROUP BY ID_TIERS) PK ON PK.ID_TIERS = T.ID_TIERS "
                          "LEFT JOIN TIERS_CONTACTS K ON K.ID_CONTACT = PK.ID_CONTACT "
                          "LEFT JOIN PAYS P ON P.CODE = A.PAYS "
                          "WHERE T.TYPE_TIERS = 'CLIENT' AND T.ACTIF IS TRUE AND ")
        + Filtre({QStringLiteral("T.CODE"), QStringLiteral("A.NOM"), QStringLiteral("A.VILLE"),
                  QStringLiteral("A.CODE_POSTAL"), QStringLiteral("K.TELEPHONE"), QStringLiteral("K.PORTABLE")})
        + QStringLiteral(" ORDER BY T.CODE FETCH FIRST 200 ROWS ONLY");
}

QStringList EntetesChoixTiers()
{
    return {Traduire("Code"), Traduire("Nom"), Traduire("Ville"), Traduire("Pays"), Traduire("Téléphone"),
            Traduire("Portable")};
}

// One width for each heading of EntetesChoixTiers, in the same order.
QVector<int> LargeursChoixTiers() { return {110, 230, 150, 120, 120, 120}; }

TxOptionsChoix OptionsChoixTiers(bool fournisseur)
{
    TxOptionsChoix o;
    if (fournisseur)
        o.SqlSelon = [](const QString& texte) { return TxMotsTiers::SqlFournisseurs(texte, QString()); };
    else
        o.SqlSelon = [](const QString& texte) { return TxMotsTiers::SqlClients(texte, QString()); };
    o.TexteVide = TxReferences::TexteListeVide(fournisseur ? QStringLiteral("fournisseurs") : QStringLiteral("clients"));
    return o;
}

QVector<TxCodeLibelle> PropositionsTiers(const QVector<TxLigneChoix>& lignes, const QString& texte)
{
    QVector<TxCodeLibelle> r;
    for (const TxLigneChoix& l : lignes) {
        if (r.size() >= MaxPropositionsTiers)
            break;
        TxCodeLibelle e;
        e.Code = l.Code;
        e.Libelle = l.Detail.isEmpty() ? l.Libelle : l.Libelle + QStringLiteral(", ") + l.Detail;
        e.Donnee = l.Id;
        r << e;
    }
    const QString tape = Rogner(texte);
    // An exact code goes first and the others keep their order: typing "dup" turns DUPOND, DUP
    // into DUP, DUPOND. The search runs after the cut, so a match beyond MaxPropositionsTiers is
    // not brought back.
    for (int i = 0; i < r.size(); ++i) {
        if (r[i].Code.compare(tape, Qt::CaseInsensitive) == 0) {
            if (i > 0)
                r.move(i, 0);
            break;
        }
    }
    return r;
}

QString LibelleAdresseClient(const TxAdresseTiers& a)
{
    QString t = Rogner(a.Nom);
    // Trimming the joined text drops the blank when the postal code or the town is missing, and
    // leaves nothing, hence no comma, when both are.
    const QString ville = Rogner(a.CodePostal + QStringLiteral(" ") + a.Ville);
    if (!ville.isEmpty())
        t += QStringLiteral(", ") + ville;
    if (a.FacturationPrincipale && a.LivraisonPrincipale)
        t += QStringLiteral(" ") + Traduire("(facturation et livraison)");
    else if (a.FacturationPrincipale)
        t += QStringLiteral(" ") + Traduire("(facturation)");
    else if (a.LivraisonPrincipale)
        t += QStringLiteral(" ") + Traduire("(livraison)");
    return t;
}

// Blanks at the ends and case are ignored, and two empty fields match. Nothing beyond these four
// fields is compared, so a different country alone would go unnoticed.
bool AdresseCorrespond(const TxAdresseTiers& t, const TxAdressePiece& b)
{
    return Compare(t.Nom) == Compare(b.Nom) && Compare(t.Adresse) == Compare(b.Adresse)
        && Compare(t.CodePostal) == Compare(b.CodePostal) && Compare(t.Ville) == Compare(b.Ville);
}

int AdresseCorrespondante(const QVector<TxAdresseTiers>& adresses, const TxAdressePiece& bloc)
{
    for (int i = 0; i < adresses.size(); ++i)
        if (AdresseCorrespond(adresses[i], bloc))
            return i;
    return -1;
}

// With a usual carriage of 12, a carriage of 15 counts as typed, but 12 or 0 does not.
bool PortTapeALaMain(Monnaie port, Monnaie portTiers) { return !port.EstNul() && port != portTiers; }

} // namespace zov
