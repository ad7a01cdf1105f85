// Sheets of the banking screens in the gallery: banks, payment means and
// payment terms, each its list and its form, on a copy of the model with a
// few rows of each.
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "screens/24-banking/Banque.h"
#include "screens/24-banking/Comptabilite.h"
#include "screens/24-banking/LotsBancaires.h"
#include "screens/24-banking/TransfertComptable.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "ui/foundation/Sections.h"
#include "screens/24-banking/NiveauxRelance.h"
#include "screens/24-banking/FacturesRecues.h"
#include "screens/24-banking/Releves.h"
#include "ui/foundation/Dialogues.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Dates.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planches_banque {

// A dossier with two banks, a card means tied to one, and terms over three instalments.
bool OuvrirBanque(TxVue* vue)
{
    // The dossier goes on the heap with the sheet's view as its parent argument, because the
    // screens keep reading this database long after the function has returned.
    auto* d = new TxDossierPlanche(vue, QStringLiteral("BANQUE.FDB"), "les écrans de la banque");
    // When the dossier does not open, false goes up and each builder below leaves at once with an
    // empty std::function, before it touches the connection. Dialog sheets return the same empty
    // function once they are placed, so it does not by itself tell a failure.
    if (!d->Ouvert())
        return false;
    InstallerEcransBanque();
    // The order counts. CMB is inserted before the UPDATE of MOYENS_PAIEMENT, whose subquery finds
    // the bank by that code and would otherwise write NULL. The lines of 3X are deleted before
    // being inserted, so a 3X already in the model does not end up with six. Reminder levels are
    // replaced after the instalments are reset to 0 and the reminders removed. The three shares,
    // 33.33, 33.33 and 33.34, add up to exactly 100.
    const char* const lignes[] = {
        "DELETE FROM BANQUES",
        "INSERT INTO BANQUES (CODE, LIBELLE, IBAN, BIC, COMPTE_COMPTABLE, JOURNAL, CAISSE, PAR_DEFAUT, ACTIF, ICS) "
        "VALUES ('CMB', 'Crédit Mutuel de Bretagne', 'FR7615589297010001234567890', 'CMBRFR2BARK', '512100', 'BQ1', FALSE, TRUE, "
        "TRUE, 'FR12ZZZ123456')",
        "INSERT INTO BANQUES (CODE, LIBELLE, COMPTE_COMPTABLE, JOURNAL, CAISSE, PAR_DEFAUT, ACTIF) "
        "VALUES ('CAISSE', 'Caisse de l''atelier', '530000', 'CA', TRUE, FALSE, TRUE)",
        "INSERT INTO BANQUES (CODE, LIBELLE, IBAN, COMPTE_COMPTABLE, JOURNAL, CAISSE, PAR_DEFAUT, ACTIF) "
        "VALUES ('LBP', 'La Banque Postale', 'FR2020041010050500013M02606', '512200', 'BQ2', FALSE, FALSE, FALSE)",
        "UPDATE MOYENS_PAIEMENT SET ID_BANQUE = (SELECT ID_BANQUE FROM BANQUES WHERE CODE = 'CMB') "
        "WHERE NORME = '48'",
        "UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS, JOUR_PAIEMENT, ACTIF) "
        "VALUES ('3X', 'En trois fois', 0, FALSE, NULL, TRUE) MATCHING (CODE)",
        "DELETE FROM MODES_REGLEMENT_LIGNES WHERE MODE_REGLEMENT = '3X'",
        "INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS, FIN_DE_MOIS, JOUR_PAIEMENT) "
        "VALUES ('3X', 1, 33.33, 0, FALSE, 0)",
        "INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS, FIN_DE_MOIS, JOUR_PAIEMENT) "
        "VALUES ('3X', 2, 33.33, 30, TRUE, 0)",
        "INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS, FIN_DE_MOIS, JOUR_PAIEMENT) "
        "VALUES ('3X', 3, 33.34, 60, TRUE, 10)",
        "UPDATE PIECES_VENTE_ECHEANCES SET NIVEAU_RELANCE = 0",
        "DELETE FROM RELANCES_CLIENTS",
        "DELETE FROM NIVEAUX_RELANCE",
        "INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI, TEXTE_LETTRE, OBJET_COURRIEL, TEXTE_COURRIEL, MODELE, "
        "AVEC_PENALITES, PROPOSER_INDEMNITE, JOINDRE_FACTURES, ACTIF) VALUES (1, 'Premier rappel', 10, "
        "'Madame, Monsieur,\r\nSauf erreur de notre part, la facture ci-dessous reste à régler.', 'Votre facture', "
        "'Bonjour,\r\nVous trouverez ci-joint notre rappel.', 0, FALSE, FALSE, TRUE, TRUE)",
        "INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI, OBJET_COURRIEL, MODELE, AVEC_PENALITES, PROPOSER_INDEMNITE, "
        "JOINDRE_FACTURES, ACTIF) VALUES (2, 'Mise en demeure', 15, 'Mise en demeure', 4, TRUE, TRUE, FALSE, TRUE)",
    };
    // All the statements go in one transaction. The lambda reads the local array by reference,
    // which relies on it being run before DansTransaction returns.
    Connexion().DansTransaction([&] {
        // The literals hold accented names, hence fromUtf8 here, where plain codes elsewhere go
        // through fromLatin1.
        for (const char* l : lignes)
            Connexion().Executer(QString::fromUtf8(l));
    });
    // The rows above were written by direct SQL, without going through TxReferences. Emptying it
    // after the transaction keeps a screen from showing banks or terms read before these changes.
    TxReferences::Vider();
    return true;
}

// Open instalments of two customers and a supplier over three weeks.
void PoserEcheances()
{
    // Third parties, documents and instalments are written together, since each level needs the id
    // that the previous one returned.
    Connexion().DansTransaction([] {
        auto tiers = [](const char* type, const char* code, const char* nom) {
            // RETURNING hands back the id the database has just given, so no second query has to
            // look the row up by its code.
            const int32_t id = Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES (?, ?) RETURNING ID_TIERS"),
                {QString::fromLatin1(type), QString::fromLatin1(code)}, 0);
            // TIERS holds just the type and the code here. The name sits on the address flagged as
            // the main billing one, so a third party without this row would have no name to show.
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
                                 {id, QString::fromUtf8(nom)});
            return id;
        };
        const int32_t kerve = tiers("CLIENT", "LIVRAISONS-EXPRESS", "Transports Kervella");
        const int32_t morvan = tiers("CLIENT", "MORVAN", "Yann Morvan");
        const int32_t armor = tiers("FOURNISSEUR", "ARMORPIECES", "Armor Pièces Auto");
        // Qt numbers the days from 1 for Monday to 7 for Sunday, so this gives the Monday of the
        // current week: on a Thursday 1 - 4 goes back three days, on a Monday 0 stays put, on a
        // Sunday 1 - 7 goes back six.
        const QDate lundi = JourCourant().addDays(1 - JourCourant().dayOfWeek());
        // Jours counts from that Monday: -9 is a Saturday already past, 1 is this Tuesday, 12 the
        // Saturday of next week. The rows cover distinct cases: overdue, partly paid (356.40 with
        // 100 settled leaves 256.40), a negative amount and a disputed one. The day of the run
        // still decides which of the middle rows are overdue.
        struct E {
            bool Achat;
            int32_t Tiers;
            const char* Numero;
            int Jours;
            double Montant, Regle;
            bool Litige;
        } lignes[] = {
            {false, kerve, "FA00112", -9, 1480.00, 0, false},  {false, morvan, "FA00118", 1, 356.40, 100, false},
            {true, armor, "F-2291", 3, 2210.75, 0, false},     {false, kerve, "AV00007", 4, -120.00, 0, false},
            {false, morvan, "FA00121", 9, 612.00, 0, true},    {true, armor, "F-2307", 12, 845.10, 0, false},
        };
        for (const E& e : lignes) {
            // A table name cannot be a bound parameter, so it is spliced in with arg. It comes
            // from these two literals alone, and the same name with _ECHEANCES added gives the
            // instalments table below.
            const QString table = e.Achat ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE");
            // The document is dated 30 days before its due date: F-2291, due on Monday + 3, is
            // dated Monday - 27. The type follows Achat alone, so AV00007 is a FACCLI like the
            // other sales rows and stands apart by its negative amount.
            const qint64 piece = Connexion().ScalaireInt64(
                QStringLiteral("INSERT INTO %1 (TYPE_PIECE, NUMERO, ID_TIERS, DATE_PIECE) VALUES (?, ?, ?, ?) RETURNING ID_PIECE")
                    .arg(table),
                {e.Achat ? QStringLiteral("FACFOU") : QStringLiteral("FACCLI"), QString::fromLatin1(e.Numero), e.Tiers,
                 lundi.addDays(e.Jours - 30)},
                0);
            Connexion().Executer(QStringLiteral("INSERT INTO %1_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, REGLE, "
                                                "LITIGE) VALUES (?, 1, ?, ?, ?, ?, ?)")
                                     .arg(table),
                                 {piece, e.Tiers, lundi.addDays(e.Jours), e.Montant, e.Regle, e.Litige});
        }
    });
}

// Two customers with invoices on statement last month; the first one's made.
qint64 PoserReleves()
{
    // Filled inside the transaction but declared outside it, because the statement is generated
    // from it afterwards. Its order is that of noms, and the Client field of the invoices below is
    // an index into it.
    QVector<int32_t> clients;
    Connexion().DansTransaction([&] {
        const char* const noms[][2] = {{"FLOTTEBZH", "Flotte Bretagne Services"}, {"AMBULANCES-KEMPER", "Ambulances de Kemper"}};
        for (const auto& n : noms) {
            const int32_t id = Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', ?) RETURNING ID_TIERS"), {QString::fromLatin1(n[0])}, 0);
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
                                 {id, QString::fromUtf8(n[1])});
            clients << id;
        }
        // Starting 25 days before the end of last month keeps every invoice inside that month,
        // since the largest offset is 20. With an end on 31 March the dates run from 6 to 26
        // March; with one on 28 February, from 3 to 23 February.
        const QDate debut = FinMoisPrecedent(JourCourant()).addDays(-25);
        // The first customer has one invoice fully settled, one with 960.00 left and one untouched
        // at 96.50, so 1056.50 remains open. The second owes 645.00 + 230.40 = 875.40, with
        // nothing paid.
        const struct {
            int Client;
            const char* Numero;
            int Jour;
            double Montant, Regle;
        } pieces[] = {{0, "FA00201", 0, 412.80, 412.80}, {0, "FA00207", 6, 1260.00, 300.00}, {0, "FA00215", 14, 96.50, 0},
                      {1, "FA00209", 8, 645.00, 0},      {1, "FA00218", 20, 230.40, 0}};
        for (const auto& p : pieces) {
            // ETAT and SUR_RELEVE are set here, whereas PoserEcheances leaves them out: these
            // invoices have to be validated ones that go on a statement.
            const qint64 id = Connexion().ScalaireInt64(
                QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, SUR_RELEVE) "
                               "VALUES ('FACCLI', ?, 'VALIDE', ?, ?, TRUE) RETURNING ID_PIECE"),
                {QString::fromLatin1(p.Numero), clients[p.Client], debut.addDays(p.Jour)}, 0);
            // A single instalment carries the whole amount, 30 days after the invoice date. What
            // was already paid goes in REGLE and is not taken off MONTANT.
            Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, "
                                                "REGLE) VALUES (?, 1, ?, ?, ?, ?)"),
                                 {id, clients[p.Client], debut.addDays(p.Jour + 30), p.Montant, p.Regle});
        }
    });
    // Only the first customer is passed. The second one's two invoices stay without a statement,
    // which leaves the sheet of statements to make something to show. The call comes after the
    // transaction, once the invoices are written.
    TxReleves::Generer({clients[0]}, DateHeure::Depuis(FinMoisPrecedent(JourCourant())), DateHeure::Depuis(JourCourant()));
    // The newest statement is taken to be the one with the highest id, that is the one just
    // generated. With no statement in the table the result falls back to 0.
    return Connexion().ScalaireInt64(QStringLiteral("SELECT MAX(ID_RELEVE) FROM RELEVES_CLIENTS"), {}, 0);
}

// A dialog drawn inside the sheet instead of on its own.
void PoserDialogue(TxVue* vue, TxFenetreDialogue* d)
{
    // Passing Qt::Widget replaces the window flags: without it the dialog would stay a top-level
    // window and would not be drawn in the sheet. From then on the view owns it and deletes it
    // with itself.
    d->setParent(vue, Qt::Widget);
    // The position is now relative to the view, so a place chosen for a separate window would
    // shift the dialog inside the sheet.
    d->move(0, 0);
    // setParent hides a widget, even one that was visible, so show has to come after it.
    d->show();
}

// Both variants need the rows of PoserReleves: one reads the statement made for the first
// customer, the other is about what remains to be made. The dialog is placed at once, so nothing
// is left for the returned function to do.
std::function<void()> DialogueReleves(TxVue* vue, bool aFaire)
{
    if (!OuvrirBanque(vue))
        return {};
    const qint64 id = PoserReleves();
    if (aFaire) {
        // The creator requires this pointer, which gives access to the dialog's state. It goes
        // unused here; DialogueFacturesRecues uses its own to fill cells before showing.
        TxDialogueAFaire* etat = nullptr;
        PoserDialogue(vue, CreerDialogueAFaire(etat));
    } else {
        // The statement is read back from the database by its id, so the sheet shows what was
        // stored and not values kept from the generation.
        PoserDialogue(vue, CreerDialogueReleve(TxReleves::Lire(id)));
    }
    return {};
}

// Two paper invoices of the supplier with the most reception notes, the
// first with its due date, and an electronic one; the first one's id.
qint64 PoserFacturesRecues()
{
    // Grouping the validated reception notes by supplier and sorting on the count gives the
    // matching dialog the supplier with the most to match. The result depends on the model's data
    // and is 0 when it has no such note.
    int32_t fournisseur = Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 ID_TIERS FROM PIECES_ACHAT WHERE TYPE_PIECE = 'BRFOU' AND ETAT = 'VALIDE' "
                       "GROUP BY ID_TIERS ORDER BY COUNT(*) DESC"),
        {}, 0);
    // Without reception notes, the supplier with the lowest id is taken, so that the choice is the
    // same from one run to the next on the same model.
    if (fournisseur <= 0)
        fournisseur = Connexion().ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_TIERS FROM TIERS_FOURNISSEUR ORDER BY ID_TIERS"), {}, 0);
    // This branch is reached when the copy holds no supplier at all. The id comes from TIERS, so
    // that insert goes first; the two rows that depend on it follow in the same transaction.
    if (fournisseur <= 0)
        Connexion().DansTransaction([&] {
            fournisseur = Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('FOURNISSEUR', 'PIECESRHONE') RETURNING ID_TIERS"), {}, 0);
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {fournisseur});
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) "
                                                "VALUES (?, 'Pièces du Rhône', TRUE)"),
                                 {fournisseur});
        });
    // Each row adds up at a single rate of 20 %: 486.20 + 97.24 = 583.44, 1250.00 + 250.00 =
    // 1500.00 and 312.00 + 62.40 = 374.40. The tax line built in the loop relies on that, so a new
    // amount must keep to it.
    const struct {
        const char* Reference;
        int Jours;
        int Echeance; // days after the document; 0 = none
        const char* Ht;
        const char* Tva;
        const char* Ttc;
        const char* Note;
    } factures[] = {{"FA-2026-0412", -12, 30, "486.20", "97.24", "583.44", "Reçue par courrier"},
                    {"FA-2026-0431", -3, 0, "1250.00", "250.00", "1500.00", ""},
                    {"E-77812", -1, 45, "312.00", "62.40", "374.40", ""}};
    // Zero means that no invoice has been saved yet. The loop uses it to recognise its first pass.
    qint64 premiere = 0;
    for (const auto& x : factures) {
        TxFactureRecue f = TxFacturesRecues::Nouvelle(fournisseur);
        f.Reference = QString::fromLatin1(x.Reference);
        f.DateDocument = DateHeure::Depuis(JourCourant().addDays(x.Jours));
        // The term counts from the document's date, not from today: the first invoice, dated 12
        // days ago with 30 days, falls due in 18 days. The second has 0, so its due date is left
        // as Nouvelle set it.
        if (x.Echeance > 0)
            f.DateEcheance = DateHeure::Depuis(JourCourant().addDays(x.Jours + x.Echeance));
        Monnaie::Lire(QString::fromLatin1(x.Ht), f.TotalHt);
        Monnaie::Lire(QString::fromLatin1(x.Tva), f.TotalTva);
        Monnaie::Lire(QString::fromLatin1(x.Ttc), f.TotalTtc);
        // One tax line covers the whole invoice. It copies the two totals, so it has to come after
        // they have been parsed from their texts.
        f.Tva = {{20, f.TotalHt, f.TotalTva}};
        f.Note = QString::fromUtf8(x.Note);
        TxFacturesRecues::Enregistrer(f);
        // The order of the tests matters. The first invoice also has a due date, but the first
        // branch takes it and it stays a paper one. The second has none and is left alone, so the
        // UPDATE reaches the third, E-77812. The id is read from f after Enregistrer, not before.
        if (premiere == 0)
            premiere = f.Id;
        else if (x.Echeance > 0)
            // As a file reading leaves it.
            Connexion().Executer(QStringLiteral("UPDATE FACTURES_RECUES SET ORIGINE = 'FE', FORMAT = 'CII' WHERE ID_FACTURE_RECUE = ?"),
                                 {f.Id});
    }
    return premiere;
}

// "liste", "papier", "pointage", "document" (an electronic invoice's lines above the matching) or
// "vendeur" (the new supplier filled from a file's seller).
std::function<void()> DialogueFacturesRecues(TxVue* vue, const char* quoi)
{
    if (!OuvrirBanque(vue))
        return {};
    // The invoices are created for every variant, the seller's one included, although that one
    // does not use the id.
    const qint64 id = PoserFacturesRecues();
    const QLatin1String q(quoi);
    if (q == u"papier") {
        TxDialogueSaisie* etat = nullptr;
        PoserDialogue(vue, CreerDialogueFactureRecue(TxFacturesRecues::Lire(id), etat));
    } else if (q == u"pointage" || q == u"document") {
        // This is a copy in memory: the origin, format and lines set below for the electronic
        // variant reach the dialog and are not written back to the database.
        TxFactureRecue facture = TxFacturesRecues::Lire(id);
        // The invoice read here is the first one, FA-2026-0412, with 486.20 before tax. The two
        // lines match it: 4 x 8.55 = 34.20 and 2 x 226 = 452.00, together 486.20. Changing a
        // quantity or a price means changing its amount, and the total in PoserFacturesRecues.
        if (q == u"document") {
            facture.Origine = QStringLiteral("FE");
            facture.Format = QStringLiteral("CII");
            TxLigneDocument a;
            a.Ordre = 1;
            a.Reference = QStringLiteral("FH-2210");
            a.Designation = QStringLiteral("Filtre à huile");
            a.Quantite = 4;
            a.PrixNet = 8.55;
            Monnaie::Lire(QStringLiteral("34.20"), a.MontantHt);
            a.TauxTva = 20;
            // Copying the first line carries over its tax rate of 20; the other fields filled
            // above are all replaced below.
            TxLigneDocument b = a;
            b.Ordre = 2;
            b.Reference = QStringLiteral("PL-0080");
            b.Designation = QStringLiteral("Plaquettes de frein avant");
            b.Quantite = 2;
            b.PrixNet = 226;
            Monnaie::Lire(QStringLiteral("452.00"), b.MontantHt);
            // The lines must be in place before CreerDialoguePointage is given the invoice.
            facture.Lignes = {a, b};
        }
        TxDialoguePointage* etat = nullptr;
        // The call also sets etat, which the lines below use to act on the dialog before it is
        // placed in the sheet.
        TxFenetreDialogue* d = CreerDialoguePointage(facture, etat);
        // The electronic one shows its own proposal.
        QString m;
        // At most two rows get a 1 in their first column: none with an empty list, one with a
        // single row. The test on q sits in the loop's condition, so the electronic variant makes
        // no pass. The casts bring size() and the literal to one type for std::min.
        for (int l = 0; q == u"pointage" && l < std::min<int>(2, int(etat->FLignes.size())); ++l)
            etat->EcrireCellule(l, 0, QStringLiteral("1"), m);
        // A supplier taken from one of the fallbacks may have nothing to match. A text line is
        // then added, so that the sheet does not show an empty grid.
        if (q == u"pointage" && etat->FLignes.isEmpty())
            etat->AjouterTexte();
        PoserDialogue(vue, d);
    } else if (q == u"vendeur") {
        // The seller is built by hand, field by field, and the form is created from it alone:
        // nothing in this branch is read from the database.
        TxFePartie v;
        v.Nom = QStringLiteral("Freins et Embrayages du Rhône SARL");
        v.Identifiant = {QStringLiteral("55210055400013"), QStringLiteral("0009")};
        v.NumeroTva = QStringLiteral("FR12552100554");
        v.Adresse.Ligne1 = QStringLiteral("12 rue des Forges");
        v.Adresse.Ligne2 = QStringLiteral("ZI Nord, bâtiment C");
        v.Adresse.CodePostal = QStringLiteral("69007");
        v.Adresse.Ville = QStringLiteral("Lyon");
        v.Adresse.Pays = QStringLiteral("FR");
        PoserDialogue(vue, CreerDialogueFournisseurDuVendeur(v));
    } else {
        // "liste" is not tested by name: it arrives here like any word the branches above do not
        // know, so a misspelt variant would draw the list.
        TxDialogueFacturesRecues* etat = nullptr;
        PoserDialogue(vue, CreerDialogueFacturesRecues(0, etat));
    }
    return {};
}

// The rows come first, then the view is created, given its key and placed with Remplir. Activation
// is left to the returned function, which the gallery runs later.
std::function<void()> ListeBanque(TxVue* vue, const char* cle)
{
    if (!OuvrirBanque(vue))
        return {};
    // These two screens show documents that OuvrirBanque does not create, so their rows are added
    // for these keys alone. The comparison is exact: a renamed key would draw the sheet without
    // them.
    if (qstrcmp(cle, "FINANCIER.TRESORERIE") == 0)
        PoserEcheances();
    if (qstrcmp(cle, "FINANCIER.RELEVES_CLIENTS") == 0)
        PoserReleves();
    // Classe returns a creator for the key, and the second pair of parentheses calls it with the
    // sheet's view as parent.
    TxVue* v = TxRegistreVues::Classe(QString::fromLatin1(cle))(vue);
    v->SetCle(QString::fromLatin1(cle));
    Remplir(vue, v);
    // The function keeps a bare pointer to the view, so it has to run while the sheet still
    // exists.
    return [v] { v->Activer(); };
}

// Unlike the lists, a form is opened straight away on its record, so the returned function is
// empty. The record is given as text, whatever the type of its key.
std::function<void()> FicheBanque(TxVue* vue, const char* cle, const QString& enreg)
{
    if (!OuvrirBanque(vue))
        return {};
    // The key has to be that of a TxVueFiche, since the lines below use the result of the cast
    // directly.
    auto* f = dynamic_cast<TxVueFiche*>(TxRegistreVues::Classe(QString::fromLatin1(cle))(vue));
    f->SetCle(QString::fromLatin1(cle));
    Remplir(vue, f);
    // The bank is named by its code: its id comes from the copy.
    const QString e = enreg == QLatin1String("CMB")
                          ? QString::number(Connexion().ScalaireEntier(
                                QStringLiteral("SELECT ID_BANQUE FROM BANQUES WHERE CODE = 'CMB'"), {}, 0))
                          : enreg;
    // "3X" and "2" pass through unchanged, being the very keys inserted by OuvrirBanque. The
    // payment means sheet passes an empty string, which also arrives here as it is.
    f->Ouvrir(e);
    return {};
}

// A few customers and suppliers with accounts of the old rule, and a bank
// whose account is shorter than the length to come.
void PoserTiersComptes()
{
    // The accounts are 411 or 401 followed by the code, cut where it is long: KERBASTIO gives
    // 411KERBAST. They have 10, 9, 6 and 9 characters, so none has the 8 that DialogueComptes asks
    // for, with some too long and one too short.
    const struct {
        const char* Type;
        const char* Code;
        const char* Nom;
        const char* Compte;
    } tiers[] = {{"CLIENT", "KERBASTIO", "Garage Kerbastio", "411KERBAST"}, {"CLIENT", "HELENE", "Hélène Carrosserie", "411HELENE"},
                 {"CLIENT", "AAT", "Atelier AAT", "411AAT"},          {"FOURNISSEUR", "VOLDAN", "Menuiserie Voldan", "401VOLDAN"}};
    Connexion().DansTransaction([&] {
        for (const auto& t : tiers) {
            const int32_t id = Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES (?, ?) RETURNING ID_TIERS"),
                {QString::fromLatin1(t.Type), QString::fromLatin1(t.Code)}, 0);
            // The type decides which table holds the account. UPDATE OR INSERT with MATCHING works
            // whether or not the new third party already has a row there.
            const bool client = qstrcmp(t.Type, "CLIENT") == 0;
            Connexion().Executer(client ? QStringLiteral("UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, COMPTE_COMPTABLE) VALUES (?, ?) "
                                                         "MATCHING (ID_TIERS)")
                                        : QStringLiteral("UPDATE OR INSERT INTO TIERS_FOURNISSEUR (ID_TIERS, COMPTE_COMPTABLE) VALUES (?, ?) "
                                                         "MATCHING (ID_TIERS)"),
                                 {id, QString::fromLatin1(t.Compte)});
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
                                 {id, QString::fromUtf8(t.Nom)});
        }
        // This replaces the 512100 set by OuvrirBanque, which must therefore have run before. With
        // 3 characters, it is the bank account shorter than 8.
        Connexion().Executer(QStringLiteral("UPDATE BANQUES SET COMPTE_COMPTABLE = '512' WHERE CODE = 'CMB'"));
    });
}

std::function<void()> PageComptabilite(TxVue* vue)
{
    if (!OuvrirBanque(vue))
        return {};
    // The view is created directly and not through the registry, but it still gets its key before
    // being placed, as the others do.
    auto* v = new TxVueComptabilite(vue);
    v->SetCle(QStringLiteral("PARAM.COMPTABILITE"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

// Two dialogs share the same accounts: the review compares them with changed options, the other
// lists those that do not have the wanted length.
std::function<void()> DialogueComptes(TxVue* vue, bool revue)
{
    if (!OuvrirBanque(vue))
        return {};
    PoserTiersComptes();
    if (revue) {
        // Two program-numbered customers on one account: the review's remark.
        Connexion().DansTransaction([] {
            // Both codes start with CLI00000 and differ in their last two digits, 01 and 02. An
            // account made of 411 and the first eight characters is therefore 411CLI00000 for
            // both, which is the clash to show.
            for (const char* code : {"CLI0000001", "CLI0000002"}) {
                const int32_t id = Connexion().ScalaireEntier(
                    QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', ?) RETURNING ID_TIERS"),
                    {QString::fromLatin1(code)}, 0);
                Connexion().Executer(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, COMPTE_COMPTABLE) VALUES (?, '411CLI00000')"),
                                     {id});
            }
        });
        // The options are read, then changed in memory and not saved here. The customers placed
        // above have accounts in 411, so a root of 410 makes the review differ from what is
        // stored. The same options go to the review and to its dialog, so that both speak of the
        // same rule.
        TxOptionsComptables o = TxComptabilite::Lire();
        o.RacineClients = QStringLiteral("410");
        TxDialogueRevue* etat = nullptr;
        PoserDialogue(vue, CreerDialogueRevue(o, TxComptabilite::RevueComptes(o), etat));
    } else {
        TxDialogueLongueur* etat = nullptr;
        // The length appears twice and must be the same: once for the dialog, once for the search
        // of the accounts it lists.
        PoserDialogue(vue, CreerDialogueLongueur(8, TxComptabilite::ComptesHorsLongueur(8), etat));
    }
    return {};
}

// One dialog serves three sheets, and groupe chooses the tab that is shown.
std::function<void()> DialogueLibelles(TxVue* vue, TxGroupeEcritures groupe)
{
    if (!OuvrirBanque(vue))
        return {};
    // The dialog object lives as long as its form, which the sheet owns.
    auto* d = new TxDialogueLibelles;
    // The form is built first, then filled, then turned to its tab; Form is asked for once all
    // that is done.
    d->Construire();
    TxLibellesEcritures l = TxComptabilite::LireLibelles();
    // Two texts are replaced over those read from the dossier, in memory only, to show bracketed
    // fields mixed with plain words. The second belongs to lgVentes, so the purchase and cash tabs
    // keep their own additions as read.
    l.Debuts[leFacture] = QStringLiteral("[Numéro] [Client]");
    l.Ajouts[lgVentes][llProduit] = QStringLiteral("[Libellé du compte] [Taux] %, compte [Compte]");
    d->Remplir(l);
    d->Onglet(groupe);
    TxFenetreDialogue* f = d->Form();
    d->setParent(vue);
    PoserDialogue(vue, f);
    return {};
}

// A month with one invoice whose second line has no account.
std::function<void()> EcranTransfert(TxVue* vue, bool ecritures)
{
    if (!OuvrirBanque(vue))
        return {};
    TxPiecesVente::InstallerAppuisTotaux();
    // Declared outside the transaction because the invoice is created for this customer after it
    // has ended.
    int32_t client = 0;
    Connexion().DansTransaction([&] {
        client = Connexion().ScalaireEntier(
            QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'KERBASTIO') RETURNING ID_TIERS"), {}, 0);
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, COMPTE_COMPTABLE) VALUES (?, '411KERBASTIO') "
                                            "MATCHING (ID_TIERS)"),
                             {client});
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) "
                                            "VALUES (?, 'Garage Kerbastio', TRUE)"),
                             {client});
        // The tax accounts are set on N20, the code both invoice lines use, so that the missing
        // account on the sheet is that of the second line. An UPDATE adds nothing: the code has to
        // exist in the model.
        Connexion().Executer(QStringLiteral("UPDATE TVA SET COMPTE_TVA_COLLECTEE = '445710', COMPTE_TVA_DEDUCTIBLE = '445660' "
                                            "WHERE CODE = 'N20'"));
    });
    TxPieceVente p = TxPiecesVente::NouvellePourClient(client, QStringLiteral("FACCLI"));
    // The sheet's day, not the run's: the proposed period stays the same.
    DefinirHorlogeTransfert([] { return DateHeure::Depuis(JourCourant()); });
    // The invoice is dated yesterday, except on the first of the month, when it is dated today: on
    // the 15th it gets the 14th, on the 1st it stays on the 1st. Going back a day then would put
    // it in the previous month.
    p.DatePiece = DateHeure::Depuis(JourCourant().addDays(-(JourCourant().day() > 1 ? 1 : 0)));
    const struct {
        const char* Libelle;
        const char* Ht;
        const char* Compte;
    } lignes[] = {{"Vidange et filtre", "89.00", "706000"}, {"Plaquettes de frein", "64.50", ""}};
    for (const auto& x : lignes) {
        TxLigneVente l;
        l.Reference = QStringLiteral("REF");
        l.Libelle = QString::fromUtf8(x.Libelle);
        l.Quantite = 1;
        Monnaie::Lire(QString::fromLatin1(x.Ht), l.PrixUnitaireHt);
        l.CodeTva = QStringLiteral("N20");
        // The rate is read from the dossier for the code just set, so the line agrees with the TVA
        // table even if the model changes.
        l.TauxTva = TxPiecesVente::TauxDuCode(l.CodeTva);
        l.CompteVente = QString::fromLatin1(x.Compte);
        p.Lignes << l;
    }
    TxPiecesVente::EnregistrerValide(p);
    if (ecritures) {
        // The period is the invoice's single day, which is enough to bring in its entries. The
        // validated invoice has to be saved before this, as the preparation is given dates and not
        // the invoice itself.
        TxPreparationTransfert prep = TxTransfertsCompta::Preparer(p.DatePiece, p.DatePiece, false);
        PoserDialogue(vue, CreerDialogueEcritures(prep));
        return {};
    }
    auto* v = new TxVueTransfertCompta(vue);
    v->SetCle(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"));
    Remplir(vue, v);
    // Activation comes first, then the preparation of the period. Both wait for the returned
    // function to run, so the screen is already placed and filled with its key.
    return [v] {
        v->Activer();
        v->PreparerPeriode();
    };
}

// Two customers with mandates, one without, a supplier with his IBAN, their
// open instalments on direct-debit and transfer terms, and one batch of each
// kind already made. The batch ids.
std::pair<qint64, qint64> PoserLotsSepa()
{
    // The sheet's day, not the run's: the proposed dates stay the same.
    DefinirHorlogeSepa([] { return DateHeure::Depuis(JourCourant()); });
    const QDate j = JourCourant();
    Connexion().DansTransaction([&] {
        // The bank made by OuvrirBanque gets new details before any batch exists, because the
        // batches below are created on it.
        Connexion().Executer(QStringLiteral("UPDATE BANQUES SET ICS = 'FR72ZZZ123456', IBAN = 'FR7630001007941234567890185', "
                                            "BIC = 'BNPAFRPP' WHERE CODE = 'CMB'"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('G', 'Garage Rivière') "
                                            "MATCHING (CODE)"));
        // PRLV and VIRF are the codes that the loop below gives to customers and suppliers; a code
        // changed here must be changed there too.
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, MOYEN_NORME) "
                                            "VALUES ('PRLV', 'Prélèvement', 0, '59') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, MOYEN_NORME) "
                                            "VALUES ('VIRF', 'Virement', 0, '58') MATCHING (CODE)"));
        // A third party's first row carries its name, IBAN and mandate; later rows with the same
        // code leave them empty and just add a document, as KERBASTIO and VOLDAN do. The full row
        // must therefore come first. Jours is the due date counted from today, negative when past.
        const struct {
            const char* Type;
            const char* Code;
            const char* Nom;
            const char* Iban;
            const char* Rum;
            const char* Piece;
            const char* Montant;
            int Jours;
        } lignes[] = {
            {"CLIENT", "KERBASTIO", "Garage Kerbastio", "FR7630006000011234567890189", "RUM-KER-01", "FA-000121", "184.20", -5},
            {"CLIENT", "HELENE", "Hélène Carrosserie", "FR1420041010050500013M02606", "RUM-HEL-01", "FA-000124", "96.00", -2},
            {"CLIENT", "AAT", "Atelier AAT", "", "", "FA-000127", "310.50", -1},
            {"CLIENT", "KERBASTIO", "", "", "", "FA-000130", "58.80", 20},
            {"FOURNISSEUR", "VOLDAN", "Menuiserie Voldan", "DE89370400440532013000", "", "FF-000042", "1250.00", -3},
            {"FOURNISSEUR", "VOLDAN", "", "", "", "FF-000045", "420.00", 15},
        };
        QMap<QString, int32_t> ids;
        for (const auto& l : lignes) {
            const QString code = QString::fromLatin1(l.Code);
            const bool client = qstrcmp(l.Type, "CLIENT") == 0;
            // A code already met reuses its id, so KERBASTIO's second invoice goes to the same
            // customer instead of creating another one without a name.
            if (!ids.contains(code)) {
                const int32_t id = Connexion().ScalaireEntier(
                    QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES (?, ?) RETURNING ID_TIERS"),
                    {QString::fromLatin1(l.Type), code}, 0);
                ids[code] = id;
                Connexion().Executer(client ? QStringLiteral("UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS) VALUES (?) MATCHING (ID_TIERS)")
                                            : QStringLiteral("UPDATE OR INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?) MATCHING (ID_TIERS)"),
                                     {id});
                Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
                                     {id, QString::fromUtf8(l.Nom)});
                // The test looks at the first character, so an empty IBAN gives no bank row at
                // all: this is how AAT ends up without a mandate. A supplier has an IBAN but an
                // empty mandate, stored as NULL and not as an empty text.
                if (*l.Iban)
                    Connexion().Executer(QStringLiteral("INSERT INTO TIERS_BANQUE (ID_TIERS, IBAN, BIC, MANDAT_SEPA, DATE_MANDAT) "
                                                        "VALUES (?, ?, ?, ?, ?)"),
                                         {id, QString::fromLatin1(l.Iban), client ? QVariant(QStringLiteral("SOGEFRPP")) : QVariant(QStringLiteral("COBADEFFXXX")),
                                          *l.Rum ? QVariant(QString::fromLatin1(l.Rum)) : QVariant(), QDate(2025, 1, 10)});
            }
            const QString mode = client ? QStringLiteral("PRLV") : QStringLiteral("VIRF");
            const QString table = client ? QStringLiteral("PIECES_VENTE") : QStringLiteral("PIECES_ACHAT");
            // The document is dated 30 days before this: FA-000121, due 5 days ago, dates from 35
            // days ago, and FF-000045, due in 15 days, from 15 days ago. No document is thus dated
            // in the future.
            const QDate echeance = j.addDays(l.Jours);
            const qint64 piece = Connexion().ScalaireInt64(
                QStringLiteral("INSERT INTO %1 (TYPE_PIECE, ETAT, NUMERO, MODE_REGLEMENT, NET_A_PAYER, DATE_PIECE, DATE_ECHEANCE, "
                               "ID_TIERS, ID_TIERS_PAYEUR) VALUES (?, 'VALIDE', ?, ?, ?, ?, ?, ?, NULL) RETURNING ID_PIECE")
                    .arg(table),
                {client ? QStringLiteral("FACCLI") : QStringLiteral("FACFOU"), QString::fromLatin1(l.Piece), mode,
                 QString::fromLatin1(l.Montant), echeance.addDays(-30), echeance, ids[code]},
                0);
            // One instalment carries the whole amount and repeats the due date and payment terms
            // of the document, so the two rows must stay in step.
            Connexion().Executer(QStringLiteral("INSERT INTO %1_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, "
                                                "MODE_REGLEMENT) VALUES (?, 1, ?, ?, ?, ?)")
                                     .arg(table),
                                 {QVariant::fromValue<qlonglong>(piece), ids[code], echeance, QString::fromLatin1(l.Montant), mode});
        }
    });
    // The terms and the bank were changed by direct SQL after OuvrirBanque had emptied the
    // references, so they are emptied again before the batches are created.
    TxReferences::Vider();
    const int32_t banque = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_BANQUE FROM BANQUES WHERE CODE = 'CMB'"), {}, 0);
    // The ids start at 0 and each stays so if its batch is not created. The exception is written
    // to stderr and not passed on; if the second creation fails, the first id is still returned.
    qint64 prelevements = 0, virements = 0;
    try {
        QVector<qint64> ids;
        // No instalment here falls as late as 31 December 9999, so the date cuts none of them off.
        // The filter then keeps one without anomaly, FA-000121, which leaves the others out of
        // this batch.
        for (const TxEcheanceAPrelever& e : TxPrelevements::EcheancesAPrelever(DateHeure::Depuis(9999, 12, 31)))
            if (e.Anomalie.isEmpty() && e.NumeroPiece == QLatin1String("FA-000121"))
                ids << e.IdEcheance;
        prelevements = TxPrelevements::Creer(TxPrelevements::DateProposee(), banque, QStringLiteral("CORE"), ids, QString());
        QVector<TxChoixVirement> choix;
        // The same is done for transfers with FF-000045, due in 15 days, which a limit set at
        // today would exclude. It is taken for all that remains due on it.
        for (const TxEcheanceAVirer& e : TxVirements::EcheancesAVirer(DateHeure::Depuis(9999, 12, 31)))
            if (e.Anomalie.isEmpty() && e.NumeroPiece == QLatin1String("FF-000045"))
                choix << TxChoixVirement::De(e.IdEcheance, e.Reste);
        virements = TxVirements::Creer(TxVirements::DateProposee(), banque, choix, QString());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Lots de la galerie : %s\n", e.what());
    }
    return {prelevements, virements};
}

// Every variant starts from the same data and both batches, so the lists have a batch to show and
// the two return dialogs have one to read.
std::function<void()> PlancheLots(TxVue* vue, const char* quoi)
{
    if (!OuvrirBanque(vue))
        return {};
    const auto [prelevements, virements] = PoserLotsSepa();
    const QString q = QString::fromLatin1(quoi);
    // The two lists are views, activated later through the returned function. The other variants
    // are dialogs, placed at once, and end with an empty function.
    if (q == u"prelevements" || q == u"virements") {
        const QString cle = q == u"prelevements" ? QStringLiteral("FINANCIER.PRELEVEMENTS") : QStringLiteral("FINANCIER.VIREMENTS");
        TxVue* v = TxRegistreVues::Classe(cle)(vue);
        v->SetCle(cle);
        Remplir(vue, v);
        return [v] { v->Activer(); };
    }
    if (q == u"lot-prelevements") {
        TxDialogueLot* etat = nullptr;
        PoserDialogue(vue, CreerDialogueLotPrelevements(TxPrelevements::EcheancesAPrelever(DateHeure::Depuis(9999, 12, 31)), etat));
    } else if (q == u"lot-virements") {
        TxDialogueLotVirements* etat = nullptr;
        TxFenetreDialogue* f = CreerDialogueLotVirements(TxVirements::EcheancesAVirer(DateHeure::Depuis(9999, 12, 31)), etat);
        QString m;
        // Row 0 is written to, so the list must have at least one. The cell is changed before the
        // dialog is placed, and the sheet shows it already edited.
        if (!etat->Echeances.isEmpty())
            etat->EcrireCellule(0, 7, QStringLiteral("800"), m);
        PoserDialogue(vue, f);
    } else if (q == u"rejet") {
        TxDialogueRejet* etat = nullptr;
        TxFenetreDialogue* f =
            CreerDialogueRejet(TxPrelevements::LireLot(prelevements), TxPrelevements::PrelevementsDuLot(prelevements), etat);
        QString m;
        // Row 0 is the batch's single instalment, FA-000121, chosen in PoserLotsSepa.
        etat->EcrireCellule(0, 0, QStringLiteral("1"), m);
        PoserDialogue(vue, f);
    } else {
        // "retour" is not tested by name and arrives here like any unknown word. The state has the
        // same type as for the rejection, but the batch is the one of transfers, whose row 0 is
        // FF-000045.
        TxDialogueRejet* etat = nullptr;
        TxFenetreDialogue* f = CreerDialogueRetour(TxVirements::LireLot(virements), TxVirements::VirementsDuLot(virements), etat);
        QString m;
        etat->EcrireCellule(0, 0, QStringLiteral("1"), m);
        PoserDialogue(vue, f);
    }
    return {};
}

// The constant exists for its initialisation, which registers the sheets when the program starts.
// The && chain runs from left to right and stops at the first false, so one refused registration
// would leave out all those after it. The words given to the builders are compared as text, and
// must match the ones tested there.
const bool InscritesBanque =
    InscrirePlanche(QStringLiteral("banques"), QSize(1400, 360), [](TxVue* v, bool) { return ListeBanque(v, "PARAM.BANQUES"); })
    && InscrirePlanche(QStringLiteral("banque-fiche"), QSize(720, 560),
                       [](TxVue* v, bool) { return FicheBanque(v, "PARAM.BANQUES.FICHE", QStringLiteral("CMB")); })
    && InscrirePlanche(QStringLiteral("moyens-paiement"), QSize(1000, 420),
                       [](TxVue* v, bool) { return ListeBanque(v, "PARAM.MOYENS_PAIEMENT"); })
    && InscrirePlanche(QStringLiteral("moyen-paiement-fiche"), QSize(720, 460),
                       [](TxVue* v, bool) { return FicheBanque(v, "PARAM.MOYENS_PAIEMENT.FICHE", QString()); })
    && InscrirePlanche(QStringLiteral("modes-reglement"), QSize(900, 420),
                       [](TxVue* v, bool) { return ListeBanque(v, "PARAM.REGLEMENTS"); })
    && InscrirePlanche(QStringLiteral("mode-reglement-fiche"), QSize(720, 600),
                       [](TxVue* v, bool) { return FicheBanque(v, "PARAM.REGLEMENTS.FICHE", QStringLiteral("3X")); })
    && InscrirePlanche(QStringLiteral("niveaux-relance"), QSize(1100, 360),
                       [](TxVue* v, bool) { return ListeBanque(v, "FINANCIER.NIVEAUX_RELANCE"); })
    && InscrirePlanche(QStringLiteral("niveau-relance-fiche"), QSize(780, 760),
                       [](TxVue* v, bool) { return FicheBanque(v, "FINANCIER.NIVEAUX_RELANCE.FICHE", QStringLiteral("2")); })
    && InscrirePlanche(QStringLiteral("tresorerie"), QSize(1500, 480),
                       [](TxVue* v, bool) { return ListeBanque(v, "FINANCIER.TRESORERIE"); })
    && InscrirePlanche(QStringLiteral("releves"), QSize(1500, 360),
                       [](TxVue* v, bool) { return ListeBanque(v, "FINANCIER.RELEVES_CLIENTS"); })
    && InscrirePlanche(QStringLiteral("releves-a-faire"), QSize(980, 620), [](TxVue* v, bool) { return DialogueReleves(v, true); })
    && InscrirePlanche(QStringLiteral("releve"), QSize(820, 560), [](TxVue* v, bool) { return DialogueReleves(v, false); })
    && InscrirePlanche(QStringLiteral("factures-recues"), QSize(1100, 620),
                       [](TxVue* v, bool) { return DialogueFacturesRecues(v, "liste"); })
    && InscrirePlanche(QStringLiteral("facture-recue-papier"), QSize(760, 640),
                       [](TxVue* v, bool) { return DialogueFacturesRecues(v, "papier"); })
    && InscrirePlanche(QStringLiteral("pointage-facture-recue"), QSize(1180, 780),
                       [](TxVue* v, bool) { return DialogueFacturesRecues(v, "pointage"); })
    && InscrirePlanche(QStringLiteral("pointage-facture-electronique"), QSize(1180, 780),
                       [](TxVue* v, bool) { return DialogueFacturesRecues(v, "document"); })
    && InscrirePlanche(QStringLiteral("fournisseur-du-vendeur"), QSize(560, 440),
                       [](TxVue* v, bool) { return DialogueFacturesRecues(v, "vendeur"); })
    && InscrirePlanche(QStringLiteral("comptabilite"), QSize(940, 1024), [](TxVue* v, bool) { return PageComptabilite(v); })
    && InscrirePlanche(QStringLiteral("revue-comptes"), QSize(1100, 700), [](TxVue* v, bool) { return DialogueComptes(v, true); })
    && InscrirePlanche(QStringLiteral("mise-a-longueur"), QSize(1100, 700), [](TxVue* v, bool) { return DialogueComptes(v, false); })
    && InscrirePlanche(QStringLiteral("libelles-ventes"), QSize(880, 720), [](TxVue* v, bool) { return DialogueLibelles(v, lgVentes); })
    && InscrirePlanche(QStringLiteral("libelles-achats"), QSize(880, 720), [](TxVue* v, bool) { return DialogueLibelles(v, lgAchats); })
    && InscrirePlanche(QStringLiteral("libelles-tresorerie"), QSize(880, 720),
                       [](TxVue* v, bool) { return DialogueLibelles(v, lgTresorerie); })
    && InscrirePlanche(QStringLiteral("transfert-compta"), QSize(1000, 820), [](TxVue* v, bool) { return EcranTransfert(v, false); })
    && InscrirePlanche(QStringLiteral("ecritures-transfert"), QSize(1240, 760), [](TxVue* v, bool) { return EcranTransfert(v, true); })
    && InscrirePlanche(QStringLiteral("prelevements"), QSize(1200, 360), [](TxVue* v, bool) { return PlancheLots(v, "prelevements"); })
    && InscrirePlanche(QStringLiteral("virements"), QSize(1200, 360), [](TxVue* v, bool) { return PlancheLots(v, "virements"); })
    && InscrirePlanche(QStringLiteral("lot-prelevements"), QSize(1000, 660), [](TxVue* v, bool) { return PlancheLots(v, "lot-prelevements"); })
    && InscrirePlanche(QStringLiteral("lot-virements"), QSize(1100, 660), [](TxVue* v, bool) { return PlancheLots(v, "lot-virements"); })
    && InscrirePlanche(QStringLiteral("rejet-prelevement"), QSize(820, 560), [](TxVue* v, bool) { return PlancheLots(v, "rejet"); })
    && InscrirePlanche(QStringLiteral("virement-revenu"), QSize(820, 520), [](TxVue* v, bool) { return PlancheLots(v, "retour"); });

} // namespace galerie_planches_banque

} // namespace zov::test
