/*
 * Finishes the documents step from two sources: the pieces held in EtatDocuments, keyed by a type
 * letter, a bar and the old number, and the sales lines already in the target. The pieces must
 * therefore be loaded before MarquerComptabilite and CalerCompteurs run, and the lines inserted
 * before ComptesVenteParDefaut. The numbering part derives prefix, width and highest number from
 * the migrated keys, then corrects them with the next numbers stored in the old base. Writes go
 * through the shared connection, and the outcome is told in the run's report.
 */
#include "migration/CompteursDocuments.h"

#include "core/Connexion.h"
#include "migration/Cible.h"
#include "migration/Documents.h"
#include "migration/Fiches.h"

#include <QMap>

#include <algorithm>

namespace zov {

namespace {

// Marks what the migration wrote: the POSTE of the transfer and the JOURNAL of its elements.
const QString Reprise = QStringLiteral("REPRISE");

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// The keys of the migrated documents in a fixed order, so that a tie
// between prefixes always falls the same way.
QStringList ClesTriees(const TxEtatDocuments& e)
{
    QStringList cles = e.Pieces.keys();
    std::sort(cles.begin(), cles.end());
    return cles;
}

// Pads with zeros and never cuts: 1235 over 5 gives 01235, 123456 stays whole.
QString Complete(int64_t valeur, int longueur) { return QStringLiteral("%1").arg(valeur, longueur, 10, QLatin1Char('0')); }

// Sets one counter from the migrated numbers whose key letter is in lettres. The prefix borne by
// the most documents is taken as the series to continue, and only numbers with that prefix count
// towards the highest value and the width. ancien is the next number noted by the old product; it
// may be empty.
void CalerCompteur(TxContexte& c, const QString& code, const QString& libelle, const QString& ancien, const QStringList& lettres)
{
    const TxEtatDocuments& e = EtatDocuments(c);
    QStringList numeros;
    for (const QString& cle : ClesTriees(e)) {
        // The key is cut at its first bar: "F|FA01234" has the letter F and the number FA01234. A
        // key without a bar, or with nothing before it, is passed over.
        const int barre = cle.indexOf(u'|');
        if (barre > 0 && lettres.contains(cle.left(barre)))
            numeros << cle.mid(barre + 1);
    }
    // The hash only counts; ordre remembers the order in which prefixes were met, which the choice
    // below relies on.
    QHash<QString, int64_t> nb;
    QStringList ordre;
    for (const QString& n : std::as_const(numeros)) {
        QString prefixe, chiffres;
        int64_t v = 0;
        if (!DecouperNumero(n, prefixe, chiffres, v))
            continue;
        if (!nb.contains(prefixe))
            ordre << prefixe;
        ++nb[prefixe];
    }
    QString choisi;
    int64_t meilleur = 0;
    // The strict comparison leaves a tie to the prefix met first in the sorted keys. With no
    // usable number choisi stays empty, and then only an old next number without letters can match
    // it.
    for (const QString& p : std::as_const(ordre))
        if (nb.value(p) > meilleur) {
            meilleur = nb.value(p);
            choisi = p;
        }
    int64_t plusHaut = 0;
    int longueurMax = 0;
    // A second pass, since the prefix is known only once all the numbers are counted. A higher
    // number under another prefix must not push this series forward.
    for (const QString& n : std::as_const(numeros)) {
        QString prefixe, chiffres;
        int64_t v = 0;
        if (DecouperNumero(n, prefixe, chiffres, v) && prefixe == choisi) {
            plusHaut = std::max(plusHaut, v);
            longueurMax = std::max(longueurMax, int(chiffres.size()));
        }
    }
    {
        QString prefixe, chiffres;
        int64_t v = 0;
        // The old product keeps the next number it would give.
        if (DecouperNumero(ancien.trimmed(), prefixe, chiffres, v) && prefixe == choisi) {
            // One less, because plusHaut is the last number used: with documents up to 1233 and an
            // old next number of 1240, it becomes 1239 and the series resumes at 1240.
            plusHaut = std::max(plusHaut, v - 1);
            if (code == u"FACCLI")
                longueurMax = std::max(longueurMax, int(chiffres.size()));
        }
    }
    // Nothing to follow: the counter keeps the settings it has in the target.
    if (plusHaut <= 0)
        return;
    // Wide enough for the next number, not just the last: 999 on 3 digits needs 4 for 1000.
    // Invoices are then raised to at least 5 digits, giving 01000, and no series goes beyond 10.
    int longueur = std::max(int(QString::number(plusHaut + 1).size()), longueurMax);
    longueur = std::clamp(longueur, code == u"FACCLI" ? 5 : 1, 10);
    Connexion().Executer(QStringLiteral("UPDATE COMPTEURS SET PREFIXE = ?, LONGUEUR = ?, MODIFIE_LE = CURRENT_TIMESTAMP WHERE CODE = ?"),
                         {choisi, longueur, code});
    // The procedure receives the last number used, while the report line below announces the one
    // after it.
    Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_CALER(?, ?, ?, NULL, ?)"),
                         {code, choisi, QVariant::fromValue(qlonglong(plusHaut)),
                          QStringLiteral("Reprise Velcor : la suite des numeros de l'ancien logiciel")});
    // Every series is named in the plural (« des factures », « des ordres de
    // réparation »): never « de » before a noun, elided or not.
    c.Rapport.Dire(QStringLiteral("  Numéros : la suite des %s part de %s%s"),
                   {libelle, choisi.isEmpty() ? QString() : choisi + u'-', Complete(plusHaut + 1, longueur)});
}

// Internal transfers follow a rule of their own: only the digits at the start of the old number
// count and what comes after them is ignored, so "I|123-2" counts as 123. A number that starts
// with something else, or whose digits overflow, is skipped. The prefix is the fixed CI, whatever
// the old numbers looked like.
void CalerCessionsInternes(TxContexte& c)
{
    const TxEtatDocuments& e = EtatDocuments(c);
    int64_t plusHaut = 0;
    for (auto it = e.Pieces.constBegin(); it != e.Pieces.constEnd(); ++it) {
        if (!it.key().startsWith(QStringLiteral("I|")))
            continue;
        const QString n = it.key().mid(2);
        int k = 0;
        while (k < n.size() && n.at(k) >= u'0' && n.at(k) <= u'9')
            ++k;
        bool ok = false;
        const int64_t v = n.left(k).toLongLong(&ok);
        if (ok)
            plusHaut = std::max(plusHaut, v);
    }
    if (plusHaut <= 0)
        return;
    Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_CALER(?, ?, ?, NULL, ?)"),
                         {QStringLiteral("CESINT"), QStringLiteral("CI"), QVariant::fromValue(qlonglong(plusHaut)),
                          QStringLiteral("Reprise Velcor : la suite des cessions internes de l'ancien logiciel")});
    c.Rapport.Dire(QStringLiteral("  Numéros : la suite des cessions internes part de CI-%s"), {Complete(plusHaut + 1, 7)});
}

} // namespace

// "fa01234" gives the prefix FA, the digits 01234 and the value 1234. A fourth letter stays with
// the digits and so causes a refusal. prefixe and chiffres are filled even when the result is
// false, so callers must test it before using them. The limit of 18 digits keeps the value within
// int64_t, and chiffres keeps the leading zeros from which the width is measured.
bool DecouperNumero(const QString& numero, QString& prefixe, QString& chiffres, int64_t& valeur)
{
    int k = 0;
    while (k < numero.size() && k < 3 && ((numero.at(k) >= u'A' && numero.at(k) <= u'Z') || (numero.at(k) >= u'a' && numero.at(k) <= u'z')))
        ++k;
    prefixe = numero.left(k).toUpper();
    chiffres = numero.mid(k);
    valeur = 0;
    if (chiffres.isEmpty() || chiffres.size() > 18)
        return false;
    for (QChar ch : std::as_const(chiffres))
        if (ch < u'0' || ch > u'9')
            return false;
    bool ok = false;
    valeur = chiffres.toLongLong(&ok);
    return ok;
}

// Goes over the pieces three times: for the date range of those marked Compta, for the invoices
// and credit notes not passed, which are only reported, and to attach the marked ones to a single
// transfer. Without a marked piece it returns before writing or saying anything.
void MarquerComptabilite(TxContexte& c)
{
    TxRapport& r = c.Rapport;
    TxEtatDocuments& e = EtatDocuments(c);
    DateHeure premier, dernier;
    for (const TxPiece& p : std::as_const(e.Pieces))
        if (p.Compta) {
            if (premier.EstVide() || p.DatePiece < premier)
                premier = p.DatePiece;
            if (dernier.EstVide() || p.DatePiece > dernier)
                dernier = p.DatePiece;
        }
    if (premier.EstVide())
        return;
    const QDate d = c.DateReprise.VersDate();
    const QString debutMois = QDate(d.year(), d.month(), 1).toString(QStringLiteral("dd/MM/yyyy"));
    if (c.Nb.Valeur(QStringLiteral("transferts forces")) > 0)
        r.Dire(xAccorder(c.Nb.Valeur(QStringLiteral("transferts forces")),
                         QStringLiteral("  Comptabilité : %s facture ou avoir d'avant le %s, non transféré par l'ancien logiciel, est noté "
                                        "transféré (le journal le nomme)"),
                         QStringLiteral("  Comptabilité : %s factures ou avoirs d'avant le %s, non transférés par l'ancien logiciel, sont "
                                        "notés transférés (le journal les nomme)"),
                         {xFormaterEntier(c.Nb.Valeur(QStringLiteral("transferts forces"))), debutMois}));
    r.Dire(QStringLiteral("  Comptabilité : depuis le %s, chaque facture garde l'état de l'ancien logiciel (transférée ou non)"), {debutMois});

    // An ordered map, so the years are listed in ascending order, as in "2023 : 4, 2024 : 11".
    QMap<int, int64_t> parAnnee;
    DateHeure plusTot;
    int64_t nonPasses = 0;
    for (const TxPiece& p : std::as_const(e.Pieces))
        if (!p.Compta && EstFactureOuAvoir(p.TypeZov)) {
            ++parAnnee[p.DatePiece.Annee()];
            ++nonPasses;
            if (plusTot.EstVide() || p.DatePiece < plusTot)
                plusTot = p.DatePiece;
        }
    if (nonPasses > 0) {
        QStringList annees;
        for (auto it = parAnnee.constBegin(); it != parAnnee.constEnd(); ++it)
            annees << QString::number(it.key()) + QStringLiteral(" : ") + QString::number(it.value());
        r.Dire(xAccorder(nonPasses,
                         QStringLiteral("  Comptabilité : %s facture ou avoir que l'ancien logiciel n'avait pas transféré en comptabilité (%s) : "
                                        "le premier transfert comptable de Zov Rorade le proposera, à partir du %s."),
                         QStringLiteral("  Comptabilité : %s factures ou avoirs que l'ancien logiciel n'avait pas transférés en comptabilité "
                                        "(%s) : le premier transfert comptable de Zov Rorade les proposera, à partir du %s."),
                         {xFormaterEntier(nonPasses), annees.join(QStringLiteral(", ")), Jour(plusTot)}));
    }

    // The id comes back with the row: a transfer another attachment
    // committed meanwhile is never taken for this one.
    int64_t idTransfert = 0;
    {
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
            "INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU, JOURNAUX, NB_ECRITURES, TOTAL_DEBIT, POSTE) VALUES (?, ?, ?, 0, 0, ?) "
            "RETURNING ID_TRANSFERT"));
        q->LierPositions({premier.VersDate(), dernier.VersDate(), QStringLiteral("Reprise Velcor : passees en comptabilite dans l'ancien logiciel"),
                          Reprise});
        if (q->Ouvrir())
            idTransfert = q->Champ(0).Entier64();
    }
    // Elements need the transfer's id, so the header row is inserted first.
    TxIns lot(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT, ID_TRANSFERT, JOURNAL) VALUES (:p0, :p1, :p2, :p3)"),
              {tpTexte, tpGrandEntier, tpGrandEntier, tpTexte});
    // The same test as for the date range above, so the transfer's dates span the pieces attached
    // here.
    for (const TxPiece& p : std::as_const(e.Pieces))
        if (p.Compta) {
            lot.Chaine(0, QStringLiteral("VENTE"), 12);
            lot.Entier(1, p.Id);
            lot.Entier(2, idTransfert);
            lot.Chaine(3, Reprise, 20);
            lot.Suivante();
            ++e.NbNotesComptabilite;
        }
    lot.Poser();
}

// When defste is missing or has no row the four numbers stay empty; DecouperNumero refuses an
// empty text, so the series then rest on the migrated documents alone.
void CalerCompteurs(TxContexte& c)
{
    TxSource& s = c.Source;
    QString facture, devis, ordre, bl;
    const QString table = QStringLiteral("defste");
    if (s.ATable(s.Gestion(), table)) {
        std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(table));
        if (!l->Fin()) {
            facture = l->S(QStringLiteral("NumFactureReparation"));
            devis = l->S(QStringLiteral("NumDevisReparation"));
            ordre = l->S(QStringLiteral("NumOrdreReparation"));
            bl = l->S(QStringLiteral("NumBLReparation"));
        }
        l->Fermer();
    }
    // Two letters share this counter, so the numbers of both weigh in the choice of prefix and in
    // the highest value.
    CalerCompteur(c, QStringLiteral("FACCLI"), QStringLiteral("factures"), facture, {QStringLiteral("F"), QStringLiteral("A")});
    CalerCompteur(c, QStringLiteral("DEVCLI"), QStringLiteral("devis"), devis, {QStringLiteral("D")});
    CalerCompteur(c, QStringLiteral("ORCLI"), QStringLiteral("ordres de réparation"), ordre, {QStringLiteral("O")});
    CalerCompteur(c, QStringLiteral("BLCLI"), QStringLiteral("bons de livraison"), bl, {QStringLiteral("X")});
    CalerCessionsInternes(c);
}

// Picks for each VAT code the sales account that the most free lines carry. If code 20 has 40
// lines on one account and 3 on another, the first becomes the default for both article types.
void ComptesVenteParDefaut(TxContexte& c)
{
    struct TxCompteTaux {
        QString Code;
        QString Compte;
        int64_t Nb;
    };
    // Rows are gathered here first, so the query is released before the updates start.
    QVector<TxCompteTaux> retenus;
    {
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
            "SELECT CODE_TVA, COMPTE_VENTE, COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_ARTICLE IS NULL AND TYPE_LIGNE = 'ARTICLE' AND COMPTE_VENTE IS "
            "NOT NULL AND CODE_TVA IS NOT NULL GROUP BY 1, 2 ORDER BY 1, 3 DESC"));
        QSet<QString> vus;
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
            const QString code = q->Champ(0).Texte().trimmed();
            // Rows come sorted by descending count within a code, so the first one seen is the
            // most used and the rest are dropped.
            if (vus.contains(code))
                continue;
            vus.insert(code);
            retenus.push_back({code, q->Champ(1).Texte().trimmed(), q->Champ(2).Entier64()});
        }
    }
    for (const TxCompteTaux& t : std::as_const(retenus)) {
        // MATCHING replaces the account already set for the same code and type instead of adding a
        // second row.
        for (const char* type : {"UNITE", "PRESTATION"})
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE) VALUES (?, ?, ?) "
                                                "MATCHING (CODE_TVA, TYPE_ARTICLE)"),
                                 {t.Code, QString::fromLatin1(type), t.Compte});
        c.Rapport.Noter(QStringLiteral("  compte de vente par défaut du taux %s : %s (%d lignes libres le portent)"),
                        {t.Code, t.Compte, QString::number(t.Nb)});
    }
}

} // namespace zov
