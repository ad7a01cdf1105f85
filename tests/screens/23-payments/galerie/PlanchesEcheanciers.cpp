// The schedules and dunning in the gallery: the customer schedule, the
// letters, the indemnity and take-over dialogs, and the supplier twins.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "data/payments/Relances.h"
#include "data/reference/Messagerie.h"
#include "screens/23-payments/Echeancier.h"
#include "screens/23-payments/Fournisseurs.h"
#include "screens/23-payments/Relances.h"
#include "tests/data/payments/PaiementsDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>

#include <cstdio>

namespace zov::test {

namespace {

// Serves suppliers too, through the type argument. The code is read as Latin-1 and the name as
// UTF-8, so accents belong in the name alone.
int32_t Client(const char* code, const char* nom, const QString& type = QStringLiteral("CLIENT"))
{
    const int32_t id = Tiers(QString::fromLatin1(code), type);
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
           {id, QString::fromUtf8(nom)});
    return id;
}

// Inserts one instalment in the purchase or the sales table and returns its generated id. The
// purchase statement has no NIVEAU_RELANCE column, so niveau is ignored when achat is true.
qint64 Echeance(bool achat, qint64 piece, int numero, int32_t tiers, DateHeure jour, const char* montant, int niveau = 0)
{
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(
            achat ? QStringLiteral("INSERT INTO PIECES_ACHAT_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                                   "VALUES (?, ?, ?, ?, ?) RETURNING ID_ECHEANCE")
                  : QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, "
                                   "NIVEAU_RELANCE) VALUES (?, ?, ?, ?, ?, ?) RETURNING ID_ECHEANCE"));
        // Values are bound by position, so this list must follow the column order of both
        // statements: five values for a purchase, and the level as a sixth for a sale. Adding a
        // column means changing the statement and the list together.
        QVariantList v{Id64(piece), numero, tiers, jour.VersDate(), QVariant::fromValue(M(montant))};
        if (!achat)
            v << niveau;
        q->LierPositions(v);
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

// Overload for a document known by its header and net amount, with no lines. The callers add the
// instalments themselves with Echeance, and their amounts have to add up to the net.
qint64 Document(const char* type, const char* numero, int32_t tiers, DateHeure date, const char* net)
{
    TxEnTete e;
    e.Type = QString::fromLatin1(type);
    e.Numero = QString::fromLatin1(numero);
    e.IdTiers = tiers;
    e.Date = date;
    e.Net = net;
    return Piece(e);
}

// Customers with instalments late, to fall due, disputed, and a credit note.
void PoserClients()
{
    // Levels already in the database are removed first, so the letters depend just on the two
    // delays written here, 10 and 15.
    Ecrire(QStringLiteral("DELETE FROM NIVEAUX_RELANCE"));
    Ecrire(QStringLiteral("INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI) VALUES (1, 'Premier rappel', 10)"));
    Ecrire(QStringLiteral("INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI) VALUES (2, 'Mise en demeure', 15)"));
    const int32_t lenoir = Client("LENOIR", "Garage Lenoir");
    const int32_t kemper = Client("AMBULANCES-KEMPER", "Ambulances de Kemper");
    const int32_t morvan = Client("MORVAN", "Transports Morvan");
    const qint64 f1 = Document("FACCLI", "FA00310", lenoir, J(2025, 1, 20), "1260");
    // Two instalments of 630 make up the 1260 invoiced. The first already stands at level 1 and
    // the second keeps the default 0, so the same customer shows two stages of dunning.
    Echeance(false, f1, 1, lenoir, J(2025, 2, 20), "630", 1);
    Echeance(false, f1, 2, lenoir, J(2025, 3, 20), "630");
    // Terms with the sample's longest name: the « Mode » column reads it whole.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS, ACTIF) "
                          "VALUES ('VIR45FM', 'Virement à 45 jours fin de mois', 45, TRUE, TRUE) MATCHING (CODE)"));
    // Selected by document, so both instalments of the invoice receive the terms.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET MODE_REGLEMENT = 'VIR45FM' WHERE ID_PIECE = ?"), {Id64(f1)});
    Echeance(false, Document("FACCLI", "FA00322", kemper, J(2025, 2, 3), "412.80"), 1, kemper, J(2025, 3, 3), "412.80");
    // Echeance has no parameter for a dispute, so the row is inserted first and its id is used to
    // flag it.
    const qint64 litige = Echeance(false, Document("FACCLI", "FA00331", morvan, J(2025, 2, 10), "96.50"), 1, morvan, J(2025, 3, 10), "96.50");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET LITIGE = TRUE, NOTE = 'Pneu contesté' WHERE ID_ECHEANCE = ?"), {Id64(litige)});
    // The credit note is a negative instalment due on its own date. Against the 412.80 above, it
    // brings this customer's balance to 367.80.
    Echeance(false, Document("AVOCLI", "AV00041", kemper, J(2025, 2, 14), "-45"), 1, kemper, J(2025, 2, 14), "-45");
    // Due in 2027, after 14 March 2026, the day for which the letters are prepared further down.
    // The other instalments placed here fall before that day.
    Echeance(false, Document("FACCLI", "FA00360", lenoir, J(2026, 3, 2), "230.40"), 1, lenoir, J(2027, 4, 30), "230.40");
}

// The supplier side: two invoices and a credit note with their instalments, then four payments,
// RF000051 to RF000054, in different states. The payments are written directly in SQL, and no
// statement here sets them on an instalment.
void PoserFournisseurs()
{
    const int32_t bosch = Client("PIECESAUTO", "Pièces Auto de l'Ouest", QStringLiteral("FOURNISSEUR"));
    const int32_t huiles = Client("LUBRIFIANTS", "Lubrifiants Armor", QStringLiteral("FOURNISSEUR"));
    const qint64 p1 = Document("FACFOU", "FF00088", bosch, J(2025, 2, 4), "1840");
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT SET REFERENCE_FOURNISSEUR = 'PAO-2025-0412' WHERE ID_PIECE = ?"), {Id64(p1)});
    // Two halves of 920 for the 1840 invoiced, one due in 2025 and the other in 2027.
    Echeance(true, p1, 1, bosch, J(2025, 3, 4), "920");
    Echeance(true, p1, 2, bosch, J(2027, 4, 4), "920");
    const qint64 litige = Echeance(true, Document("FACFOU", "FF00091", huiles, J(2025, 2, 11), "312.60"), 1, huiles, J(2025, 3, 11), "312.60");
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_ECHEANCES SET LITIGE = TRUE, NOTE = 'Bidons manquants' WHERE ID_ECHEANCE = ?"),
           {Id64(litige)});
    Echeance(true, Document("AVOFOU", "AF00007", huiles, J(2025, 2, 20), "-58"), 1, huiles, J(2025, 2, 20), "-58");
    // This payment leaves FIGE_LE out, while the three after it fill it in together with
    // GESTE_FIGE, so the list shows both cases.
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, REFERENCE) "
                          "VALUES ('RF000051', 'DECAISSEMENT', ?, DATE '2025-03-04', 920, 'VIR 0304')"),
           {bosch});
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, FIGE_LE, GESTE_FIGE) "
                          "VALUES ('RF000052', 'DECAISSEMENT', ?, DATE '2025-03-06', 150, CURRENT_TIMESTAMP, 'COMPTABILITE')"),
           {huiles});
    // One remitted in a transfer batch, one cancelled by its opposite.
    Ecrire(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE) VALUES ('BQVIR', 'Banque des virements')"));
    // The bank's generated id is fetched by its code inside the statement. If that code were not
    // there, the SELECT would give no row and nothing would be inserted, without an error, so the
    // bank has to come first.
    Ecrire(QStringLiteral("INSERT INTO LOTS_VIREMENT (NUMERO, DATE_EXECUTION, ID_BANQUE, ID_MESSAGE) "
                          "SELECT 'VIR-0007', DATE '2025-03-07', ID_BANQUE, 'M0007' FROM BANQUES WHERE CODE = 'BQVIR'"));
    // Finds the batch by its number in the same way, so it depends on the batch inserted just
    // before. The 312.60 equals the invoice FF00091.
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, FIGE_LE, GESTE_FIGE, "
                          "ID_VIREMENT) SELECT 'RF000053', 'DECAISSEMENT', ?, DATE '2025-03-07', 312.60, CURRENT_TIMESTAMP, "
                          "'VIREMENT', ID_LOT FROM LOTS_VIREMENT WHERE NUMERO = 'VIR-0007'"),
           {huiles});
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, FIGE_LE, GESTE_FIGE) "
                          "VALUES ('RF000054', 'DECAISSEMENT', ?, DATE '2025-03-08', 75, CURRENT_TIMESTAMP, 'COMPTABILITE')"),
           {bosch});
    // The cancellation goes through TxReglementsFournisseurs, not through SQL, and may be refused
    // with an exception. In that case the message goes to the error output and the sheet is still
    // drawn, without the cancelled pair.
    try {
        TxReglementsFournisseurs::Annuler(
            Connexion().ScalaireInt64(QStringLiteral("SELECT ID_REGLEMENT FROM REGLEMENTS_FOURNISSEURS WHERE NUMERO = 'RF000054'"), {}, 0),
            QStringLiteral("Payé deux fois"), J(2025, 3, 10));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Planche des règlements fournisseurs : %s\n", e.what());
    }
}

// Places a dialog inside the sheet as an ordinary child widget. The parent then owns it in Qt, so
// the callers keep no pointer to delete. It has to be shown after the change of parent, which
// hides it.
void Montrer(TxVue* vue, TxFenetreDialogue* f)
{
    f->setParent(vue, Qt::Widget);
    f->move(0, 0);
    f->show();
}

// Common path of the list sheets: open the database, fill one side, build the view, and hand back
// its activation. The rows are written before the view exists, so its first load finds them. An
// empty function is returned when the database did not open.
template <class V>
std::function<void()> Liste(TxVue* vue, const char* fichier, const QString& cle, bool fournisseurs)
{
    auto* d = new TxDossierPlanche(vue, QString::fromLatin1(fichier), "les échéanciers");
    if (!d->Ouvert())
        return {};
    if (fournisseurs)
        PoserFournisseurs();
    else
        PoserClients();
    auto* v = PoserEcran<V>(vue, cle);
    return [v] { v->Activer(); };
}

std::function<void()> Relances(TxVue* vue)
{
    auto* d = new TxDossierPlanche(vue, QStringLiteral("RELANCES.FDB"), "les relances");
    if (!d->Ouvert())
        return {};
    PoserClients();
    // A fixed day instead of the current date, so the same instalments are late on each run.
    TxRelances::Preparer(DateHeure::Depuis(2026, 3, 14));
    // The smallest id is the first letter prepared. Marking that one as sent puts sent and unsent
    // letters side by side in the list; 0 would come back if there were no letter.
    const qint64 envoyee = Connexion().ScalaireInt64(QStringLiteral("SELECT MIN(ID_RELANCE) FROM RELANCES_CLIENTS"), {}, 0);
    TxRelances::MarquerEnvoyee(envoyee, QStringLiteral("COURRIER"), {}, QStringLiteral("Premier rappel"), {});
    // The same hours on every run.
    Ecrire(QStringLiteral("UPDATE RELANCES_CLIENTS SET PREPAREE_LE = TIMESTAMP '2026-03-14 08:40:00', "
                          "ENVOYEE_LE = IIF(ENVOYEE_LE IS NULL, NULL, TIMESTAMP '2026-03-14 09:15:00')"));
    auto* v = PoserEcran<TxVueRelancesClients>(vue, QStringLiteral("FINANCIER.RELANCES_CLIENTS"));
    return [v] { v->Activer(); };
}

// The letters prepared, the customers with an address and the mail set: the
// question « Envoyer » asks, over the screen.
std::function<void()> EnvoiRelances(TxVue* vue)
{
    auto* d = new TxDossierPlanche(vue, QStringLiteral("RELANCES-ENVOI.FDB"), "l'envoi des relances");
    if (!d->Ouvert())
        return {};
    PoserClients();
    // Transports Morvan, whose one instalment is disputed, gets no contact. The e-mail is built in
    // SQL from the customer's code in lower case, and the id is found by the same code.
    for (const char* code : {"LENOIR", "AMBULANCES-KEMPER"})
        Ecrire(QStringLiteral("INSERT INTO TIERS_CONTACTS (ID_TIERS, NOM, EMAIL, ACTIF) SELECT ID_TIERS, 'Comptabilité', "
                              "LOWER(CODE) || '@clients.example.test', TRUE FROM TIERS WHERE CODE = ?"),
               {QString::fromLatin1(code)});
    TxReglagesMessagerie r;
    r.Serveur = QStringLiteral("smtp.garage.example.test");
    r.Port = 587;
    r.Securite = QStringLiteral("AUCUNE");
    r.Expediteur = QStringLiteral("atelier@garage.example.test");
    TxMessagerie::EnregistrerDossier(r);
    TxRelances::Preparer(DateHeure::Depuis(2026, 3, 14));
    // No WHERE clause, so the prepared letters share one hour and the picture does not change with
    // the clock.
    Ecrire(QStringLiteral("UPDATE RELANCES_CLIENTS SET PREPAREE_LE = TIMESTAMP '2026-03-14 08:40:00'"));
    auto* v = PoserEcran<TxVueRelancesClients>(vue, QStringLiteral("FINANCIER.RELANCES_CLIENTS"));
    // The click is left for this function because the question can be asked only once the view is
    // activated and has a current row.
    return [vue, v] {
        v->Activer();
        v->Grille()->AllerA(0);
        auto* image = new QLabel(vue);
        // The hook is shared by the whole program, so the earlier one is kept and put back after
        // the click.
        const auto avant = SurMontrerModal;
        SurMontrerModal = [image](QDialog* q) {
            // The box is shown and the events are processed so that it is laid out before being
            // grabbed. It is then hidden and answered with mrCancel. Should several boxes open,
            // the picture of the last one would remain.
            q->show();
            QCoreApplication::processEvents();
            image->setPixmap(q->grab());
            image->adjustSize();
            q->hide();
            return int(mrCancel);
        };
        // The handler is called directly and the box is answered inside that call, so the picture
        // is ready when the next line runs.
        v->Bouton(QStringLiteral("ENVOYER"))->OnClick(nullptr);
        SurMontrerModal = avant;
        image->move(vue->Echelle(420), vue->Echelle(120));
        image->show();
    };
}

std::function<void()> Historique(TxVue* vue, bool fournisseurs)
{
    auto* d = new TxDossierPlanche(vue, QStringLiteral("HISTORIQUE.FDB"), "la reprise de l'historique");
    if (!d->Ouvert())
        return {};
    if (fournisseurs)
        PoserFournisseurs();
    else
        PoserClients();
    // Set by CreerDialogueHistorique through its reference parameter. The cell is then written
    // through it before the dialog is shown, so the sheet is painted with that change already
    // made.
    TxDialogueHistorique* etat = nullptr;
    TxFenetreDialogue* f = CreerDialogueHistorique(fournisseurs, LignesReprise(fournisseurs), etat);
    etat->EcrireCellule(1, 0, QString());
    Montrer(vue, f);
    // The dialog is already in place, so there is no view for the gallery to activate.
    return {};
}

std::function<void()> Indemnite(TxVue* vue)
{
    auto* d = new TxDossierPlanche(vue, QStringLiteral("INDEMNITE.FDB"), "l'indemnité de recouvrement");
    if (!d->Ouvert())
        return {};
    PoserClients();
    // PoserClients returns no ids, so the customer is found again by code. The cast brings the
    // 64-bit scalar down to the type customer ids have here.
    const int32_t lenoir = int32_t(Connexion().ScalaireInt64(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'LENOIR'"), {}, 0));
    // A further late invoice for the same customer. On 14 March 2026 three of his instalments are
    // past due: 630, 630 and 880.
    const qint64 f = Document("FACCLI", "FA00298", lenoir, J(2025, 1, 6), "880");
    Echeance(false, f, 1, lenoir, J(2025, 2, 6), "880");
    TxDialogueIndemnite* etat = nullptr;
    TxFenetreDialogue* dlg = CreerDialogueIndemnite(TxRelances::IndemnitesProposees(lenoir, DateHeure::Depuis(2026, 3, 14)), etat);
    Montrer(vue, dlg);
    return {};
}

// Opens no database: the dialog works on an instalment built in memory, with just the document
// number and the amount filled in. The 630 matches one half of FA00310.
std::function<void()> Fraction(TxVue* vue)
{
    TxEcheance e;
    e.NumeroPiece = QStringLiteral("FA00310");
    e.Montant = M("630");
    Montrer(vue, CreerDialogueFraction(e, DateHeure::Depuis(2026, 4, 20)));
    return {};
}

// The chain runs as the program loads and stops at the first registration that returns false,
// which would leave the following sheets out. The lambdas drop the gallery's flag, as these sheets
// have a single form.
const bool Inscrites =
    InscrirePlanche(QStringLiteral("echeancier-clients"), QSize(1660, 360),
                    [](TxVue* v, bool) {
                        return Liste<TxVueEcheancierClients>(v, "ECHEANCIER.FDB", QStringLiteral("FINANCIER.ECHEANCIER_CLIENTS"), false);
                    })
    && InscrirePlanche(QStringLiteral("echeance-fractionner"), QSize(520, 300), [](TxVue* v, bool) { return Fraction(v); })
    && InscrirePlanche(QStringLiteral("indemnite-recouvrement"), QSize(760, 520), [](TxVue* v, bool) { return Indemnite(v); })
    && InscrirePlanche(QStringLiteral("solder-historique"), QSize(900, 640), [](TxVue* v, bool) { return Historique(v, false); })
    && InscrirePlanche(QStringLiteral("relances-clients"), QSize(1500, 300), [](TxVue* v, bool) { return Relances(v); })
    && InscrirePlanche(QStringLiteral("relances-envoi"), QSize(1500, 420), [](TxVue* v, bool) { return EnvoiRelances(v); })
    && InscrirePlanche(QStringLiteral("reglements-fournisseurs"), QSize(1500, 380),
                       [](TxVue* v, bool) {
                           // The last argument chooses the rows to write and has to agree with the
                           // view: true for suppliers, false for customers. The compiler does not
                           // check that they match.
                           return Liste<TxVueReglementsFournisseurs>(v, "REGFOU.FDB", QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS"),
                                                                     true);
                       })
    && InscrirePlanche(QStringLiteral("echeancier-fournisseurs"), QSize(1500, 300),
                       [](TxVue* v, bool) {
                           return Liste<TxVueEcheancierFournisseurs>(v, "ECHFOU.FDB",
                                                                     QStringLiteral("FINANCIER.ECHEANCIER_FOURNISSEURS"), true);
                       })
    && InscrirePlanche(QStringLiteral("solder-historique-fournisseurs"), QSize(900, 640),
                       [](TxVue* v, bool) { return Historique(v, true); });

// The name of payment terms reads whole in the « Mode » column of any list
// that shows it: a sentence the painting lets give way, which the check of
// cut texts leaves alone.
QStringList ModesEntiers(QWidget* vue)
{
    // One message for each text too wide, and an empty list when the names fit.
    QStringList defauts;
    for (TxGrilleListe* g : vue->findChildren<TxGrilleListe*>()) {
        TxSourceListe* s = g->Source();
        // Lists with no source, without a MODE column or with that column hidden are passed over,
        // so the check can be run on any sheet.
        const TxColonneListe* c = s ? s->Colonne(QStringLiteral("MODE")) : nullptr;
        if (!c || !c->Visible)
            continue;
        const int ppp = PixelsParPouce(g);
        const QFontMetrics fm(PolicePour(Polices().Nom, Polices().Taille, false, ppp));
        // Both the column width and the 16 taken from it are scaled to the grid's density, and the
        // font is built for the same density, so the comparison is in the same pixels. A text
        // exactly as wide as the room left is accepted.
        const int place = Echelle(c->Largeur, ppp) - Echelle(16, ppp);
        for (int i = 0; i < s->NbLignes(); ++i)
            if (const QString m = s->Valeur(i, c->Nom); fm.horizontalAdvance(m) > place)
                defauts << QStringLiteral("TxGrilleListe : « %1 » coupé dans la colonne « %2 »").arg(m, c->Titre);
    }
    // Instalments sharing the same terms give the same message, as the two of FA00310 would; one
    // copy is enough.
    defauts.removeDuplicates();
    return defauts;
}

const bool ModesVerifies = InscrireVerification(ModesEntiers);

} // namespace

} // namespace zov::test
