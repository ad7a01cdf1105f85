// Sheets of the document lists in the gallery, on a scratch copy of the
// model: the invoices with every state, payment and e-invoice label, repair
// orders, internal transfers, quotes and supplier invoices.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "screens/22-document-lists/Devis.h"
#include "screens/22-document-lists/PiecesAchat.h"
#include "screens/22-document-lists/PiecesVente.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Controles.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planches_listes_pieces {

using galerie_editeur::Sql;

// One document row: kind, state, number, days before the gallery's day,
// customer or supplier, name, town, subject, amounts.
qint64 Piece(const char* table, const char* type, const char* etat, const char* numero, int jours, int32_t tiers,
             const char* nom, const char* ville, const char* objet, double ht)
{
    // A table name cannot be bound, so it is spliced in; callers pass PIECES_VENTE or
    // PIECES_ACHAT.
    const QString t = QString::fromLatin1(table);
    // The date counts back from 14 March 2026, so 2 days gives 12 March. An empty number and a
    // tiers of 0 are stored as NULL. VAT is 20 %: 310 before tax gives 62 of tax and 372 to pay,
    // the figure callers must repeat in Echeance.
    Sql(QStringLiteral("INSERT INTO %1 (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, FACT_NOM, FACT_CODE_POSTAL, "
                       "FACT_VILLE, OBJET, TOTAL_HT_LIGNES, TOTAL_HT_NET, TOTAL_TVA, TOTAL_TTC, NET_A_PAYER, ID_UTILISATEUR, "
                       "MODIFIE_LE) VALUES (?, ?, ?, DATEADD(? DAY TO DATE '2026-03-14'), ?, ?, '37000', ?, ?, ?, ?, ?, ?, "
                       "?, 1, TIMESTAMP '2026-03-14 09:30:00')")
            .arg(t),
        {QString::fromLatin1(type), QString::fromLatin1(etat), *numero ? QVariant(QString::fromLatin1(numero)) : QVariant(), -jours,
         tiers > 0 ? QVariant(tiers) : QVariant(), QString::fromUtf8(nom), QString::fromUtf8(ville), QString::fromUtf8(objet),
         ht, ht, ht * 0.2, ht * 1.2, ht * 1.2});
    // The id is found again by number, so a number must be used once per table. A draft has none:
    // the lookup finds nothing and returns 0, which callers ignore.
    return Connexion().ScalaireInt64(QStringLiteral("SELECT ID_PIECE FROM %1 WHERE NUMERO = ?").arg(t),
                                     {QString::fromLatin1(numero)}, 0);
}

// Due from the machine's day, which the payment state compares with.
void Echeance(qint64 id, int jours, double montant, double regle)
{
    // The customer is copied from the document, and an unknown id inserts nothing. A positive day
    // count is still to come, a negative one is overdue: -3 fell due three days ago. Unlike the
    // document dates, this one moves with the machine's clock.
    Sql(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, REGLE) "
                       "SELECT ID_PIECE, 1, ID_TIERS, DATEADD(? DAY TO CURRENT_DATE), ?, ? FROM PIECES_VENTE WHERE "
                       "ID_PIECE = ?"),
        {jours, montant, regle, id});
}

// Adds one e-invoice flow to a document. The arguments are QVariant so that {} writes NULL, as a
// missing status, platform state or platform id each has to be shown. Calling it twice gives a
// document two flows.
void Flux(qint64 id, const QVariant& statut, const QVariant& etat, const QVariant& plateforme)
{
    Sql(QStringLiteral("INSERT INTO FE_FLUX (ID_PIECE, STATUT, ETAT_PLATEFORME, ID_PLATEFORME) VALUES (?, ?, ?, ?)"),
        {id, statut, etat, plateforme});
}

void Vehicule(qint64 id, const char* immat, const char* marque, const char* modele)
{
    // Plates are plain ASCII; makes and models may carry accents, as in "Mégane", and are read as
    // UTF-8.
    Sql(QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, IMMATRICULATION, MARQUE, MODELE) VALUES (?, ?, ?, ?)"),
        {id, QString::fromLatin1(immat), QString::fromUtf8(marque), QString::fromUtf8(modele)});
}

// The editor's scratch dossier, one more customer and the documents of
// every list; false without a model.
bool Ouvrir(TxVue* vue)
{
    galerie_editeur::TxEtatEditeur* etat = galerie_editeur::Dossier(vue);
    // Without a dossier nothing is written, and Planche turns the false into an empty function.
    if (!etat->Dossier)
        return false;
    // Every date shows, whatever the gallery's day.
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.PERIODE_PIECES"), QStringLiteral("0"));
    Sql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LIVRAISONS-EXPRESS', 'CLIENT')"));
    const int32_t martin = etat->Client, fournisseur = etat->Fournisseur;
    // The id is read back by code, since the insert does not return it.
    const int32_t durand = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'LIVRAISONS-EXPRESS'"), {}, 0);
    // Every document is written with user 1, so that user needs a row with a name. MATCHING
    // updates it if it is already there.
    Sql(QStringLiteral("UPDATE OR INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM) VALUES (1, 'patron', 'Camille Martin') "
                       "MATCHING (ID_UTILISATEUR)"));

    // Invoices: every state, payment and e-invoice label.
    const qint64 provisoire = Piece("PIECES_VENTE", "FACCLI", "VALIDE", "FA000101", 2, martin, "Garage Martin", "TOURS",
                                    "Révision 60 000 km", 310);
    // 310 before tax makes 372, due in 28 days with nothing paid.
    Echeance(provisoire, 28, 372, 0);
    // A flow with no status, state or platform id.
    Flux(provisoire, {}, {}, {});
    const qint64 validee = Piece("PIECES_VENTE", "FACCLI", "VALIDE", "FA000100", 6, durand, "Carrosserie Durand",
                                 "AMBOISE", "Pare-brise", 540);
    // Both invoices have the state VALIDE; only this one gets a validation date.
    Sql(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = TIMESTAMP '2026-03-08 10:00:00' WHERE ID_PIECE = ?"), {validee});
    // 540 before tax makes 648, overdue by three days with 200 paid, so 448 remains.
    Echeance(validee, -3, 648, 200);
    Flux(validee, 200, {}, QStringLiteral("PL-100"));
    // A second flow on the same invoice, with a platform id but no status.
    Flux(validee, {}, {}, QStringLiteral("PL-101"));
    const qint64 compta = Piece("PIECES_VENTE", "FACCLI", "VALIDE", "FA000099", 20, martin, "Garage Martin", "TOURS",
                                "Embrayage", 820);
    Sql(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = TIMESTAMP '2026-02-22 10:00:00' WHERE ID_PIECE = ?"), {compta});
    // NATURE tells sales from purchases: the two tables number their documents separately, so an
    // id alone would be ambiguous.
    Sql(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES ('VENTE', ?)"), {compta});
    // Paid in full, 984 of 984, before the due date.
    Echeance(compta, 10, 984, 984);
    Flux(compta, 212, {}, QStringLiteral("PL-99"));
    const qint64 annulee = Piece("PIECES_VENTE", "FACCLI", "VALIDE", "FA000098", 25, durand, "Carrosserie Durand",
                                 "AMBOISE", "Facture annulée", 120);
    // Cancelled through SUIVI, while the state stays VALIDE.
    Sql(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'ANNULE' WHERE ID_PIECE = ?"), {annulee});
    // Here the outcome comes as the platform's own text, with no status number.
    Flux(annulee, {}, QStringLiteral("api:rejected"), QStringLiteral("PL-98"));
    const qint64 partie = Piece("PIECES_VENTE", "FACCLI", "VALIDE", "FA000097", 30, martin, "Garage Martin", "TOURS",
                                "Freins avant", 260);
    // Partly paid, 100 of 312, and not yet due.
    Echeance(partie, 15, 312, 100);
    Flux(partie, 501, {}, QStringLiteral("PL-97"));
    const qint64 transferee = Piece("PIECES_VENTE", "FACCLI", "TRANSFORME", "FA000096", 40, durand, "Carrosserie Durand",
                                    "AMBOISE", "Avoir partiel fait", 90);
    // Nothing paid of 108, on an invoice whose state is TRANSFORME.
    Echeance(transferee, 5, 108, 0);
    Piece("PIECES_VENTE", "ACOCLI", "VALIDE", "AC000012", 12, martin, "Garage Martin", "TOURS", "Acompte moteur", 500);
    // An unnumbered draft, so Piece returns 0 and no due date or flow can be attached.
    Piece("PIECES_VENTE", "FACCLI", "BROUILLON", "", 1, durand, "Carrosserie Durand", "AMBOISE", "Brouillon", 75);

    // Repair orders with their workshop row.
    const struct {
        const char* Numero;
        const char* Etat;
        bool Accord;
    } ors[] = {{"OR000051", "EN_COURS", true}, {"OR000052", "EN_ATTENTE", false}, {"OR000053", "TERMINE", true}};
    // Drives the age, customer and amount of each order: n = 0, 1, 2 gives 180, 220 and 260 before
    // tax, with the customers alternating.
    int n = 0;
    for (const auto& o : ors) {
        const qint64 id = Piece("PIECES_VENTE", "ORCLI", "VALIDE", o.Numero, n, n % 2 ? durand : martin,
                                n % 2 ? "Carrosserie Durand" : "Garage Martin", "TOURS", "Diagnostic et réparation", 180 + 40 * n);
        Sql(QStringLiteral("INSERT INTO PIECES_VENTE_OR (ID_PIECE, ETAT_ATELIER, ENTREE_LE, HEURE_RESTITUTION, ACCORD) "
                           "VALUES (?, ?, TIMESTAMP '2026-03-13 08:15:00', TIME '17:30:00', ?)"),
            {id, QString::fromLatin1(o.Etat), o.Accord});
        Vehicule(id, n == 0 ? "AB-123-CD" : n == 1 ? "EF-456-GH" : "IJ-789-KL", "Renault", n == 1 ? "Clio" : "Mégane");
        ++n;
    }

    // Internal transfers, one without customer.
    const qint64 c1 = Piece("PIECES_VENTE", "CESINT", "VALIDE", "CI000007", 3, 0, "", "", "Préparation véhicule d'occasion", 145);
    Vehicule(c1, "MN-321-OP", "Peugeot", "208");
    // A draft without a number or a vehicle, dated on the gallery's day itself.
    Piece("PIECES_VENTE", "CESINT", "BROUILLON", "", 0, 0, "", "", "Atelier : outillage", 60);

    // Quotes: a second version, a transferred one, a refused one.
    Piece("PIECES_VENTE", "DEVCLI", "VALIDE", "DE000031", 4, martin, "Garage Martin", "TOURS", "Distribution", 690);
    const qint64 v2 = Piece("PIECES_VENTE", "DEVCLI", "VALIDE", "DE000030", 9, durand, "Carrosserie Durand", "AMBOISE",
                            "Peinture aile avant", 420);
    // Piece does not set the version, so it is written afterwards.
    Sql(QStringLiteral("UPDATE PIECES_VENTE SET INDICE = 2 WHERE ID_PIECE = ?"), {v2});
    Piece("PIECES_VENTE", "DEVCLI", "TRANSFORME", "DE000029", 15, martin, "Garage Martin", "TOURS", "Pneus hiver", 380);
    // 900 days before 14 March 2026 is 26 September 2023. So old a quote is listed because the
    // period preference is set to "0" above.
    const qint64 refuse = Piece("PIECES_VENTE", "DEVCLI", "VALIDE", "DE000028", 900, durand, "Carrosserie Durand",
                                "AMBOISE", "Devis de 2023", 1200);
    Sql(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'REFUSE' WHERE ID_PIECE = ?"), {refuse});

    // Supplier invoices, a credit note and one sent to accounting.
    Piece("PIECES_ACHAT", "FACFOU", "VALIDE", "FF000041", 3, fournisseur, "Pièces Auto", "ORLÉANS", "Filtres et huiles", 412);
    const qint64 fcompta = Piece("PIECES_ACHAT", "FACFOU", "VALIDE", "FF000040", 30, fournisseur, "Pièces Auto", "ORLÉANS",
                                 "Plaquettes", 236);
    Sql(QStringLiteral("UPDATE PIECES_ACHAT SET VALIDEE_LE = TIMESTAMP '2026-02-14 10:00:00' WHERE ID_PIECE = ?"), {fcompta});
    // The purchase counterpart of the 'VENTE' row above.
    Sql(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES ('ACHAT', ?)"), {fcompta});
    const qint64 avoir = Piece("PIECES_ACHAT", "AVOFOU", "VALIDE", "AF000005", 8, fournisseur, "Pièces Auto", "ORLÉANS",
                               "Retour disques", 88);
    Sql(QStringLiteral("UPDATE PIECES_ACHAT SET NATURE_AVOIR = 'MARCHANDISE' WHERE ID_PIECE = ?"), {avoir});
    // The rows were written by SQL, so what TxReferences holds is dropped before the lists read
    // it.
    TxReferences::Vider();
    return true;
}

// The list of that key in the sheet; the columns named are hidden so that
// the labels of the sheet fit on it.
template <class V>
std::function<void()> Planche(TxVue* vue, const char* cle, const QStringList& cachees = {})
{
    // An empty function tells the caller that there is nothing to activate.
    if (!Ouvrir(vue))
        return {};
    auto* v = new V(vue);
    v->SetCle(QString::fromLatin1(cle));
    v->MajDroitsBarre();
    // A key the list does not have is skipped. The columns are hidden before Remplir places the
    // view.
    for (const QString& c : cachees)
        if (TxColonneListe* col = v->Source()->Colonne(c))
            col->Visible = false;
    Remplir(vue, v);
    // Activation is left to the caller, once the view is in place. The lambda keeps a bare pointer
    // to the list, so it must run while the sheet exists.
    return [v] { v->Activer(); };
}

// Initialising this constant at program start registers the sheets. They are chained by &&, so a
// registration that returned false would stop those after it. Each sheet calls Ouvrir itself and
// depends on no other having been drawn.
const bool Inscrites =
    InscrirePlanche(QStringLiteral("listes-factures"), QSize(1750, 430),
                    [](TxVue* v, bool) {
                        // Only the invoices hide columns; the other lists are shown as they come.
                        return Planche<TxVueFactures>(v, "VENTES.FACTURES",
                                                      {QStringLiteral("IMMATRICULATION"), QStringLiteral("CODE_POSTAL"),
                                                       QStringLiteral("ORIGINE"), QStringLiteral("TOTAL_HT_NET"),
                                                       QStringLiteral("TOTAL_TVA"), QStringLiteral("ACOMPTES_FACTURES"),
                                                       QStringLiteral("DATE_ECHEANCE"), QStringLiteral("NET_A_PAYER")});
                    })
    && InscrirePlanche(QStringLiteral("listes-or"), QSize(1500, 300),
                       [](TxVue* v, bool) { return Planche<TxVueOrdresReparation>(v, "VENTES.OR"); })
    && InscrirePlanche(QStringLiteral("listes-cessions"), QSize(1200, 280),
                       [](TxVue* v, bool) { return Planche<TxVueCessions>(v, "VENTES.CESSIONS"); })
    && InscrirePlanche(QStringLiteral("listes-devis"), QSize(1300, 330),
                       [](TxVue* v, bool) { return Planche<TxVueDevis>(v, "VENTES.DEVIS"); })
    && InscrirePlanche(QStringLiteral("listes-factures-fournisseurs"), QSize(1500, 320),
                       [](TxVue* v, bool) { return Planche<TxVueFacturesFournisseur>(v, "ACHATS.FACTURES"); });

} // namespace galerie_planches_listes_pieces

} // namespace zov::test
