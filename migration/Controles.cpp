/*
 * Tests the finished takeover by comparing the target's tables with the counts and totals left in
 * the run's context, and by counting rows that break a rule between columns or tables. Each
 * verdict passes through Controle, which writes it to the journal and turns a failure into a
 * blocking point. The documents step must have run first, since its state supplies the expected
 * figures. Gaps between a header's total and its lines are the exception: they are only warned
 * about, as the old product printed them so.
 */
#include "migration/Controles.h"

#include "core/Connexion.h"
#include "migration/Cible.h"
#include "migration/Documents.h"
#include "migration/TotauxDocuments.h"

namespace zov {

namespace {

// The mark compared with REPRISE to pick out migrated documents. The documents and schedules code
// use the same text, so the three must change together.
const QString Marque = QStringLiteral("VELCOR");

} // namespace

void Controle(TxContexte& c, bool reussi, const QString& texte)
{
    if (reussi) {
        c.Rapport.Noter(QStringLiteral("  OK      ") + texte);
        return;
    }
    // A failure is written twice: in the journal, at its place among the checks, and as a blocking
    // point that carries the same text.
    c.Rapport.Noter(QStringLiteral("  ECHEC   ") + texte);
    c.Rapport.Bloquer(QStringLiteral("contrôle d'après en échec : ") + texte);
}

void ControlerLaReprise(TxContexte& c)
{
    TxRapport& r = c.Rapport;
    r.Etape(QStringLiteral("Contrôles"));
    r.Titre(QStringLiteral("Contrôles"));
    // The expected figures live in this state, so without it only the headings are written.
    if (!c.Documents)
        return;
    const TxEtatDocuments& e = *c.Documents;
    const auto n = [](int64_t v) { return xFormaterEntier(v); };
    // For queries that count offending rows: the check passes when none is found, hence also on an
    // empty table.
    const auto zero = [](const QString& sql, const QVariantList& p = {}) { return xScalaireEntier(sql, p) == 0; };

    // Each code serves twice, as the TYPE_PIECE value and as the start of the counter names, such
    // as "DEVCLI repris".
    for (const char* t : {"DEVCLI", "ORCLI", "CESINT", "BLCLI", "FACCLI", "AVOCLI"}) {
        const QString type = QString::fromLatin1(t);
        const int64_t enBase = xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE REPRISE = ? AND TYPE_PIECE = ?"), {Marque, type});
        const int64_t repris = c.Nb.Valeur(type + QStringLiteral(" repris"));
        // Only stored against taken over decides. With 120 read, 118 taken over and 118 stored the
        // check passes, and the text still shows the 120.
        Controle(c, enBase == repris,
                 xFormat(QStringLiteral("%s : %s en base = %s repris = %s lus"), {type, n(enBase), n(repris), n(c.Nb.Valeur(type + QStringLiteral(" lus")))}));
    }
    // There is no filter on REPRISE here: lines of another origin in the table would also be
    // counted and make the check fail.
    Controle(c, xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES")) == e.NbLignes,
             xFormat(QStringLiteral("lignes en base = lignes lues (%s)"), {n(e.NbLignes)}));
    // A credit note keeps a positive net but negative instalments, hence the change of sign: a net
    // of 120.00 needs instalments that add up to -120.00. A missing schedule counts as 0, so it
    // passes only with a net of zero.
    Controle(c,
             zero(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.TYPE_PIECE IN ('FACCLI', 'AVOCLI') AND IIF(P.TYPE_PIECE = 'AVOCLI', "
                                 "-P.NET_A_PAYER, P.NET_A_PAYER) <> COALESCE((SELECT SUM(E.MONTANT) FROM PIECES_VENTE_ECHEANCES E WHERE E.ID_PIECE = "
                                 "P.ID_PIECE), 0)")),
             QStringLiteral("les échéances de chaque facture font son net à payer"));
    Controle(c, xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS WHERE NATURE = 'VENTE'")) == e.NbNotesComptabilite,
             xFormat(QStringLiteral("factures notées passées en comptabilité (%s)"), {n(e.NbNotesComptabilite)}));
    Controle(c, zero(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE REPRISE = ? AND DEPOSEE_LE IS NOT NULL"), {Marque}),
             QStringLiteral("aucune facture reprise marquée déposée"));
    Controle(c, e.NbClientsIntrouvables == 0, QStringLiteral("chaque document a son client"));
    Controle(c,
             zero(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES E JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE WHERE P.TYPE_PIECE NOT IN "
                                 "('FACCLI', 'AVOCLI')")),
             QStringLiteral("aucune échéance sur un devis, un bon de livraison ou un ordre de réparation"));
    Controle(c, zero(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT WHERE COALESCE(TRIM(TYPE_TARIF), '') = '' OR CATEGORIE_VENTE IS NULL")),
             QStringLiteral("chaque client a son tarif et sa catégorie de vente"));
    // Testing for NULL is enough here, because ReprendreDocuments turns a blank tariff into NULL
    // when it copies it from the customer. Internal transfers are exempt.
    Controle(c,
             zero(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE REPRISE = ? AND TYPE_PIECE <> 'CESINT' AND (TYPE_TARIF IS NULL OR "
                                 "CATEGORIE_VENTE IS NULL)"),
                  {Marque}),
             QStringLiteral("chaque document a son tarif et sa catégorie de vente"));
    // IS DISTINCT FROM treats two NULLs as equal and a NULL beside a value as different. With a
    // plain <> the second case would be unknown and go uncounted.
    Controle(c,
             zero(QStringLiteral("SELECT COUNT(*) FROM ARTICLES A JOIN ARTICLES_RIVURA G ON G.ID_ARTICLE = A.ID_ARTICLE WHERE A.TYPEP IS DISTINCT FROM "
                                 "G.NATURE_RIVURA")),
             QStringLiteral("chaque article a la nature garage de sa fiche (TYPEP)"));
    // An article with no STOCK row counts as 0 and so agrees with a STOCK_TOTAL of 0 or NULL.
    Controle(c,
             zero(QStringLiteral("SELECT COUNT(*) FROM ARTICLES A WHERE COALESCE(A.STOCK_TOTAL, 0) <> COALESCE((SELECT SUM(S.STOCK_PHYSIQUE) FROM STOCK S "
                                 "WHERE S.ID_ARTICLE = A.ID_ARTICLE), 0)")),
             QStringLiteral("chaque article a pour stock total celui de ses dépôts"));
    Controle(c, zero(QStringLiteral("SELECT COUNT(*) FROM ARTICLES A WHERE NOT EXISTS (SELECT 1 FROM ARTICLES_MOTS M WHERE M.ID_ARTICLE = A.ID_ARTICLE)")),
             QStringLiteral("chaque article est dans l'index des mots"));

    QStringList types = e.HtAncienParType.keys();
    // The keys of a QHash come in no fixed order; sorting them keeps the journal's order the same
    // from run to run.
    std::sort(types.begin(), types.end());
    for (const QString& type : std::as_const(types)) {
        Monnaie total;
        // The sum is fetched as text and parsed into Monnaie, so no floating-point value stands
        // between the database and the exact comparison below. A text that cannot be parsed counts
        // as zero.
        if (!Monnaie::Lire(xScalaireTexte(QStringLiteral("SELECT CAST(COALESCE(SUM(TOTAL_HT_LIGNES), 0) AS VARCHAR(30)) FROM PIECES_VENTE WHERE "
                                                         "REPRISE = ? AND TYPE_PIECE = ?"),
                                          {Marque, type}),
                           total))
            total = Monnaie();
        const Monnaie ancien = e.HtAncienParType.value(type);
        const Monnaie ecart = e.EcartLignesParType.value(type);
        // With an old total of 1000.00 and a line difference of -0.02, the database must hold
        // exactly 999.98.
        Controle(c, total == ancien + ecart,
                 xFormat(QStringLiteral("%s : total HT en base %s = total HT de l'ancien logiciel %s + écart de ses lignes %s"),
                         {type, xFormaterMontant(total), xFormaterMontant(ancien), xFormaterMontant(ecart)}));
        r.Dire(QStringLiteral("  %s : total HT %s"), {type, xFormaterMontant(total)});
    }
    // For example 100.00 + 20.00 = 120.00, and less a deposit of 50.00 the net must be 70.00. No
    // tolerance is allowed.
    Controle(c,
             zero(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE REPRISE = ? AND (TOTAL_HT_NET + TOTAL_TVA <> TOTAL_TTC OR TOTAL_TTC - ACOMPTE "
                                 "<> NET_A_PAYER)"),
                  {Marque}),
             QStringLiteral("chaque document : HT net + TVA = TTC, TTC - acompte = net"));
    RapporterEcartsCentimes(c);

    // Reported as they are: the old product printed them so.
    int64_t differents = 0;
    // The LEFT JOIN keeps documents that have no line: their sum is 0, so a header of 50.00 alone
    // is listed. A gap of exactly 0.01 is listed too.
    std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
        "SELECT P.TYPE_PIECE, P.NUMERO, P.TOTAL_HT_LIGNES, COALESCE(SUM(L.MONTANT_HT), 0) FROM PIECES_VENTE P LEFT JOIN PIECES_VENTE_LIGNES L ON "
        "L.ID_PIECE = P.ID_PIECE WHERE P.REPRISE = :r GROUP BY P.ID_PIECE, P.TYPE_PIECE, P.NUMERO, P.TOTAL_HT_LIGNES HAVING ABS(P.TOTAL_HT_LIGNES - "
        "COALESCE(SUM(L.MONTANT_HT), 0)) >= 0.01"));
    q->Lier(QStringLiteral("r"), Marque);
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        // The counter moves before the comparison, so the summary below gives the full number even
        // when the warnings stop at 500.
        if (++differents <= 500)
            r.Avertir(xFormat(QStringLiteral("total des lignes <> total de l'en-tête : %s %s (en-tête %s, lignes %s)"),
                              {q->Champ(0).Texte().trimmed(), q->Champ(1).Texte().trimmed(), xFormaterMontant(q->Champ(2).Devise()),
                               xFormaterMontant(q->Champ(3).Devise())}));
    }
    q->Fermer();
    if (differents == 0)
        r.Dire(QStringLiteral("  Chaque document : ses lignes font le total de son en-tête, au centime."));
    else
        r.Dire(xAccorder(differents,
                         QStringLiteral("  %s document dont les lignes ne font pas le total de l'en-tête au centime : repris tel quel, nommé "
                                        "dans le journal"),
                         QStringLiteral("  %s documents dont les lignes ne font pas le total de l'en-tête au centime : repris tels quels, "
                                        "nommés dans le journal"),
                         {n(differents)}));
}

} // namespace zov
