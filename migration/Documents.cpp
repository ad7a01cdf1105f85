/*
 * Takes the old sales documents over in full passes across all the pairs of tables: chains and
 * line calculations first, then headers, then lines, and last the work that needs them stored,
 * such as schedules and counters. ReprendreDocuments drives the passes, which share one
 * TxEtatDocuments held by the context. The passes find a document again by the key that ClePiece
 * builds from its old letter and number, while TypePieceDeLettre gives its kind in the target. Old
 * document tables left without a status at the end are classified or block the run.
 */
#include "migration/Documents.h"

#include "core/Connexion.h"
#include "migration/Cible.h"
#include "migration/CompteursDocuments.h"
#include "migration/EcheancesDocuments.h"
#include "migration/EntetesDocuments.h"
#include "migration/LignesDocuments.h"
#include "migration/TotauxDocuments.h"

namespace zov {

// The list is built at the first call and lives until the program ends, so the reference can be
// kept. Each character of Lettres is a kind of its own: "FA" lets one pair of tables hold invoices
// (F) and credit notes (A), as "EK" does for E and K.
const QVector<TxPaireDocuments>& PairesDocuments()
{
    static const QVector<TxPaireDocuments> l = {
        {QStringLiteral("Entete Devis"), QStringLiteral("Ligne Devis"), QStringLiteral("D")},
        {QStringLiteral("EnteteDevisCpt"), QStringLiteral("LigneDevisCpt"), QStringLiteral("G")},
        {QStringLiteral("Entete OR"), QStringLiteral("Ligne OR"), QStringLiteral("O")},
        {QStringLiteral("Entete BL"), QStringLiteral("Ligne BL"), QStringLiteral("X")},
        {QStringLiteral("EnteteBlCpt"), QStringLiteral("LigneBLCpt"), QStringLiteral("B")},
        {QStringLiteral("Entete Facture"), QStringLiteral("Ligne Facture"), QStringLiteral("FA")},
        {QStringLiteral("EnteteFactureCpt"), QStringLiteral("LigneFactureCpt"), QStringLiteral("EK")},
        {QStringLiteral("Entete CI"), QStringLiteral("Ligne CI"), QStringLiteral("I")},
    };
    return l;
}

// The whole text is compared after upper-casing: "k" gives AVOCLI, while "FA" or an unknown letter
// gives an empty text. Two letters may share a kind, so the old letter cannot be found again from
// the result.
QString TypePieceDeLettre(const QString& lettre)
{
    const QString l = xMajuscules(lettre);
    if (l == u"D" || l == u"G")
        return QStringLiteral("DEVCLI");
    if (l == u"O")
        return QStringLiteral("ORCLI");
    if (l == u"X" || l == u"B")
        return QStringLiteral("BLCLI");
    if (l == u"F" || l == u"E")
        return QStringLiteral("FACCLI");
    if (l == u"A" || l == u"K")
        return QStringLiteral("AVOCLI");
    if (l == u"I")
        return QStringLiteral("CESINT");
    return {};
}

// False for the empty kind too, so callers turn away an unknown letter without a test of its own.
bool EstFactureOuAvoir(const QString& type) { return type == u"FACCLI" || type == u"AVOCLI"; }

// Upper-casing both parts lets "f", "ab12" and "F", "AB12" meet on "F|AB12". The letter keeps
// apart equal numbers from different tables, such as F|120 and E|120.
QString ClePiece(const QString& lettre, const QString& numero) { return xMajuscules(lettre) + u'|' + xMajuscules(numero); }

// ReprendreDocuments puts a new state in the context, so a reference obtained before that call
// must not be used after it.
TxEtatDocuments& EtatDocuments(TxContexte& c)
{
    if (!c.Documents)
        c.Documents = std::make_shared<TxEtatDocuments>();
    return *c.Documents;
}

int64_t IdPieceReprise(const TxContexte& c, const QString& lettre, const QString& numero)
{
    // The context is const here, so no state is made for the sake of a lookup. 0 can mean "none"
    // because numbering starts at 1 in an empty table.
    if (!c.Documents)
        return 0;
    auto it = c.Documents->Pieces.constFind(ClePiece(lettre, numero));
    return it == c.Documents->Pieces.constEnd() ? 0 : it->Id;
}

void ChargerChaines(TxContexte& c)
{
    TxSource& s = c.Source;
    const QString table = QStringLiteral("TransfertDoc");
    if (!s.ATable(s.Gestion(), table))
        return;
    TxEtatDocuments& e = EtatDocuments(c);
    // Sorting by Id settles which transfer counts as the first of a destination below.
    std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(table).Trier({QStringLiteral("Id")}), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString origine = ClePiece(l->S(QStringLiteral("TypeDocOrig")), l->S(QStringLiteral("CodeDocOrig")));
        const QString destination = ClePiece(l->S(QStringLiteral("TypeDocDest")), l->S(QStringLiteral("CodeDocDest")));
        // The first origin wins, but every origin is marked as transformed. If D|10 and then O|7
        // both lead to F|5, OrigineDe keeps D|10 for F|5, and Transformes holds both D|10 and O|7.
        if (!e.OrigineDe.contains(destination))
            e.OrigineDe.insert(destination, origine);
        e.Transformes.insert(origine);
    }
    l->Fermer();
    s.Classer(s.Gestion(), table, QStringLiteral("les chaînes devis -> facture -> avoir"), true);
    c.Rapport.Noter(QStringLiteral("  chaînes : %d documents issus d'un autre"), {QString::number(e.OrigineDe.size())});
}

void ClasserDocumentsNonRepris(TxContexte& c)
{
    TxSource& s = c.Source;
    // Copied first: classifying changes the list.
    const QVector<TxTableSource> tables = s.Tables();
    for (const TxTableSource& t : tables) {
        // An empty Statut is what tells that no step has dealt with the table, so this function
        // must come after the steps that classify their own. Tables without rows are passed over,
        // having nothing to lose.
        if (t.Base.compare(s.Gestion(), Qt::CaseInsensitive) != 0 || t.Lignes <= 0 || !t.Statut.isEmpty())
            continue;
        if (!t.Table.startsWith(QStringLiteral("Entete"), Qt::CaseInsensitive) && !t.Table.startsWith(QStringLiteral("Ligne"), Qt::CaseInsensitive))
            continue;
        // Tested before the demonstration case, so stock documents get their own reason and never
        // block a run.
        if (t.Table.contains(QStringLiteral("EntStock")) || t.Table.contains(QStringLiteral("SortStock")) || t.Table.contains(QStringLiteral("Inventaire")))
            s.Classer(t.Base, t.Table,
                      QStringLiteral("non reprise : documents de stock (leurs mouvements de l'année sont rejoués, le stock d'avant fait l'inventaire "
                                     "du 31 décembre)"),
                      false);
        else if (c.Demonstration) {
            // A demonstration names the table and goes on; an ordinary run blocks, so that
            // documents are not left behind unnoticed.
            s.Classer(t.Base, t.Table, QStringLiteral("NON REPRISE (démonstration) : sa reprise n'est pas encore écrite"), false);
            c.Rapport.Dire(QStringLiteral("  Non repris (démonstration) : la table %s, dont la reprise n'est pas encore écrite"), {t.Table});
        } else
            c.Rapport.Bloquer(xFormat(QStringLiteral("la table %s porte des documents dont la reprise n'est pas encore écrite"), {t.Table}));
    }
}

void ReprendreDocuments(TxContexte& c)
{
    TxRapport& r = c.Rapport;
    r.Etape(QStringLiteral("Devis, ordres de réparation, bons de livraison, factures et avoirs"));
    // A new state drops the keys, totals and counts of an earlier pass, which would otherwise be
    // added to this one's.
    c.Documents = std::make_shared<TxEtatDocuments>();
    TxEtatDocuments& e = *c.Documents;
    // A highest id of 41 gives 42, and an empty table gives 1. The value is read once, so nothing
    // else may add rows to these tables while the step runs.
    e.ProchainIdPiece = xScalaireEntier(QStringLiteral("SELECT COALESCE(MAX(ID_PIECE), 0) + 1 FROM PIECES_VENTE"));
    e.ProchainIdLigne = xScalaireEntier(QStringLiteral("SELECT COALESCE(MAX(ID_LIGNE), 0) + 1 FROM PIECES_VENTE_LIGNES"));

    // Freed whatever happens; rows still waiting then are lost with the run.
    std::unique_ptr<TxIns> entetes = InsertionEntetes();
    // This batch and the next are given the header batch. Locals are destroyed in reverse order,
    // so both are gone before the object they were given.
    std::unique_ptr<TxIns> vehicules = InsertionVehicules(*entetes);
    std::unique_ptr<TxIns> ateliers = InsertionAteliers(*entetes);
    std::unique_ptr<TxIns> lignes = InsertionLignes();
    std::unique_ptr<TxIns> ingredients = InsertionIngredients(*lignes);

    ChargerChaines(c);
    for (const TxPaireDocuments& p : PairesDocuments())
        CalculerLignes(c, p.Lignes);
    // The headers of all the pairs are done before the first line of any pair, so a line finds its
    // document's id whichever table it comes from.
    for (const TxPaireDocuments& p : PairesDocuments())
        ReprendreEntetes(c, p, *entetes, *vehicules, *ateliers);
    // The calculations serve up to the last header and are then freed; ReprendreLignes cannot
    // count on them.
    e.CalculsLignes.clear();
    for (const TxPaireDocuments& p : PairesDocuments())
        ReprendreLignes(c, p, *lignes, *ingredients);

    // A blank tariff becomes NULL, as does a document whose customer has no TIERS_CLIENT row, and
    // the final checks then count it as missing. The headers must already be in the table, since
    // rows written later would not be filled.
    Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE P SET TYPE_TARIF = (SELECT NULLIF(TRIM(C.TYPE_TARIF), '') FROM TIERS_CLIENT C WHERE "
                                        "C.ID_TIERS = P.ID_TIERS), CATEGORIE_VENTE = (SELECT C.CATEGORIE_VENTE FROM TIERS_CLIENT C WHERE C.ID_TIERS = "
                                        "P.ID_TIERS) WHERE P.REPRISE = ?"),
                         {QStringLiteral("VELCOR")});
    ClasserDocumentsNonRepris(c);
    ChargerEcheances(c);
    // Works on the stored schedules, so ChargerEcheances has to be finished first.
    AjusterEcheances(c);
    MarquerComptabilite(c);
    CalerCompteurs(c);
    ComptesVenteParDefaut(c);

    // The counters are found by name, and these names carry no accents, unlike the printed labels.
    // They must match the spelling used where the counting is done.
    const auto n = [&](const char* cle) { return xFormaterEntier(c.Nb.Valeur(QString::fromUtf8(cle))); };
    r.Dire(QStringLiteral("  Devis : %s ; ordres de réparation : %s ; cessions internes : %s ; bons de livraison : %s ; factures : %s ; avoirs : %s ; "
                          "lignes : %s"),
           {n("DEVCLI repris"), n("ORCLI repris"), n("CESINT repris"), n("BLCLI repris"), n("FACCLI repris"), n("AVOCLI repris"),
            xFormaterEntier(e.NbLignes)});
    if (c.Nb.Valeur(QStringLiteral("clients disparus recrees")) > 0)
        r.Dire(xAccorder(c.Nb.Valeur(QStringLiteral("clients disparus recrees")),
                         QStringLiteral("  Clients disparus : %s client supprimé dans l'ancien logiciel mais cité par des documents, recréé "
                                        "inactif depuis ces documents"),
                         QStringLiteral("  Clients disparus : %s clients supprimés dans l'ancien logiciel mais cités par des documents, "
                                        "recréés inactifs depuis ces documents"),
                         {n("clients disparus recrees")}));
    const int64_t sansNumero = c.Nb.Valeur(QStringLiteral("en-tetes sans numero"));
    const int64_t sansEntete = c.Nb.Valeur(QStringLiteral("lignes sans en-tete"));
    // One sentence serves both counts, so with 0 headers and 3 lines it still prints the zero.
    if (sansNumero + sansEntete > 0)
        r.Dire(QStringLiteral("  Non repris : ")
               + xAccorder(sansNumero, QStringLiteral("%s en-tête sans numéro, "), QStringLiteral("%s en-têtes sans numéro, "),
                           {n("en-tetes sans numero")})
               + xAccorder(sansEntete, QStringLiteral("%s ligne sans en-tête dans l'ancien logiciel"),
                           QStringLiteral("%s lignes sans en-tête dans l'ancien logiciel"), {n("lignes sans en-tete")})
               + QStringLiteral(" (le journal les nomme)"));
    // PairesDocuments places each workshop table before its counter one, so the workshop document
    // has the number first and the counter document takes the prefix.
    if (c.Nb.Valeur(QStringLiteral("numeros prefixes")) > 0)
        r.Dire(xAccorder(c.Nb.Valeur(QStringLiteral("numeros prefixes")),
                         QStringLiteral("  Numéros : %s document du comptoir dont le numéro était déjà pris par l'atelier, repris sous C-"),
                         QStringLiteral("  Numéros : %s documents du comptoir dont le numéro était déjà pris par l'atelier, repris sous C-"),
                         {n("numeros prefixes")}));
    r.Dire(QStringLiteral("  Lignes : %s de texte, %s libres sans article, %s de main-d'œuvre (%s au temps facturé), %s de pièces, %s de forfaits ; "
                          "%s de peinture (ingrédients)"),
           {n("lignes de texte"), n("lignes R"), n("lignes M"), n("main-d'oeuvre au temps facture"), n("lignes P"), n("lignes F"),
            n("lignes de peinture (ingredients)")});
    r.Dire(QStringLiteral("  Véhicules des documents : %s sur leur fiche, %s de passage (plaque sans fiche), %s documents sans plaque"),
           {n("documents avec leur vehicule"), n("documents avec un vehicule de passage"), n("documents sans immatriculation")});
    // The first figure is the one AjusterEcheances read back from the table, after its deletions.
    r.Dire(QStringLiteral("  Échéances : %s (%s créées au net pour une facture sans échéancier, %s ajustées au net) ; %s factures et avoirs notés "
                          "passés en comptabilité"),
           {xFormaterEntier(e.NbEcheances), xFormaterEntier(e.NbEcheancesAuNet), xFormaterEntier(e.NbEcheancesAjustees),
            xFormaterEntier(e.NbNotesComptabilite)});
}

} // namespace zov
