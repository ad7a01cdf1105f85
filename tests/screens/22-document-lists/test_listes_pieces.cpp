// The document lists on a copy of the model: state, payment and e-invoice
// labels, columns and toolbars of each kind, the period, validation,
// payment and e-invoice hand-overs, deletion, a transfer from the orders.
#include "screens/23-payments/Paiements.h"
#include "core/DroitsEnVigueur.h"
#include "core/Preferences.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/lists/LectureFond.h"
#include "screens/22-document-lists/Devis.h"
#include "screens/22-document-lists/Installation.h"
#include "screens/22-document-lists/PiecesAchat.h"
#include "screens/22-document-lists/PiecesVente.h"
#include "tests/support/Texte.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/editor/ReglesPied.h"
#include "ui/editor/Transformation.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "tests/support/Sql.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Every test follows the same path: documents are written through the data layer or by SQL, the
// list is built by its key, a button is clicked, then the row, the messages and the database are
// checked. FAnnonces keeps the data-change announcements in the order they came.
class ListesPieces : public EditeurEmbarque {
protected:
    // Holds one window at a time. The next call of Vue replaces it, so a view obtained earlier is
    // not to be used after that call.
    std::unique_ptr<TxFenetreEssai> FListe;
    QStringList FAnnonces;

    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        // With LectureFondActive off, rows can be read as soon as the list is activated or
        // refreshed.
        LectureFondActive = false;
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        InstallerEcransListesDocuments();
        SurDonneesChangees = [this](const QString& cle) { FAnnonces << cle; };
    }
    void TearDown() override
    {
        // The window goes first, while the dossier its view reads is still open; the base class
        // closes that last.
        FListe.reset();
        // The tests set these hooks to functions that refer to their own local variables, so none
        // may outlive the test.
        SurReglerEcheances = nullptr;
        SurDeposerFacturesElectroniques = nullptr;
        SurChoisirFactureRecue = nullptr;
        ForcerZoneDeTravail(QRect());
        EditeurEmbarque::TearDown();
    }
    // The list of that key as the shell makes it, shown and activated.
    TxVuePiecesVente* Liste(const QString& cle) { return qobject_cast<TxVuePiecesVente*>(Vue(cle)); }
    TxVueFichier* Vue(const QString& cle)
    {
        FListe = std::make_unique<TxFenetreEssai>(1500, 700);
        // The registry gives a function that builds the view for a key; the view starts without a
        // parent and is then handed to the window.
        TxVue* v = TxRegistreVues::Classe(cle)(nullptr);
        // The key comes before the rights and the activation: one class serves several lists, such
        // as orders and invoices, and needs the key to know which it is.
        v->SetCle(cle);
        // The result is used at once, so the key must be that of a list view, not of a form.
        auto* f = qobject_cast<TxVueFichier*>(v);
        f->MajDroitsBarre();
        FListe->Montrer(v);
        // The activation reads the rows. A test that writes data after it has to refresh or
        // activate again to see the change.
        v->Activer();
        QCoreApplication::processEvents();
        return f;
    }
    static int LigneDe(TxVueFichier* v, qint64 id)
    {
        // Row keys are texts, so the id is compared in its decimal form. -1 means the document is
        // not listed.
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Cle(i) == QString::number(id))
                return i;
        return -1;
    }
    static QString Valeur(TxVueFichier* v, qint64 id, const char* colonne)
    {
        const int i = LigneDe(v, id);
        // "<absent>" keeps a row that is not listed apart from an empty cell: a test that expects
        // an empty label fails if the row itself is not there.
        return i < 0 ? U("<absent>") : v->Source()->Valeur(i, QLatin1String(colonne));
    }
    // The row must already be listed, otherwise the grid is sent to -1; after a new document,
    // refresh first.
    static void Choisir(TxVueFichier* v, qint64 id) { v->Grille()->AllerA(LigneDe(v, id)); }
    static void Cliquer(TxVueFichier* v, const char* cle)
    {
        TZov_Bouton* b = v->Bouton(QLatin1String(cle));
        // A failed assertion leaves only this helper, not the test that called it, so the caller
        // goes on to its own checks.
        ASSERT_TRUE(b) << cle;
        if (b->OnClick)
            b->OnClick(b);
    }
    qint64 Numerote(const char* type, double quantite = 3)
    {
        // A numbered document, not yet validated. The default 3 at 10 makes 30 before tax and 36
        // with it, the sum of the instalments written by hand in the payment label test.
        TxPieceVente p = PourClient(type);
        p.Lignes = {Ligne("ART1", quantite, "10", 1)};
        // Links the line to the stored article and not only to its code.
        p.Lignes[0].IdArticle = FArticle;
        return TxPiecesVente::EnregistrerValide(p);
    }
    qint64 Achat(const char* type)
    {
        // Purchases go through the same class as sales; only the way the new piece is made, from a
        // supplier, differs.
        TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(FFournisseur, QLatin1String(type));
        p.Facturation.Nom = U("Pièces Auto");
        p.Lignes = {Ligne("ART1", 2, "10", 1)};
        p.Lignes[0].IdArticle = FArticle;
        return TxPiecesVente::EnregistrerValide(p);
    }
    qint64 BrouillonDe(const char* type)
    {
        // Stored without a number, unlike the documents made by Numerote.
        TxPieceVente p = PourClient(type);
        p.Lignes = {Ligne("ART1", 1, "10", 1)};
        return Brouillon(p);
    }
    static void Echeances(qint64 id, const QVector<std::tuple<int, double, double>>& echeances)
    {
        // The instalments created when the document was saved are removed first, so that those
        // given are the only ones.
        EcrireSql(U("DELETE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ?"), {id});
        int n = 0;
        // Each tuple is a number of days from today, the amount and the part already paid: {10,
        // 16, 5} is 16 due in ten days with 5 paid. Instalments are numbered from 1 in the order
        // given. Relative dates keep the cases true whatever day the test runs.
        for (const auto& [jours, montant, regle] : echeances)
            EcrireSql(U("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, REGLE) "
                        "SELECT ID_PIECE, ?, ID_TIERS, DATEADD(? DAY TO CURRENT_DATE), ?, ? FROM PIECES_VENTE WHERE "
                        "ID_PIECE = ?"),
                      {++n, jours, montant, regle, id});
    }
    static void Flux(qint64 id, const QVariant& statut, const QVariant& etat, const QVariant& plateforme)
    {
        // An empty QVariant is stored as NULL. Each call adds a row, so two calls for one document
        // make a history.
        EcrireSql(U("INSERT INTO FE_FLUX (ID_PIECE, STATUT, ETAT_PLATEFORME, ID_PLATEFORME) VALUES (?, ?, ?, ?)"),
                  {id, statut, etat, plateforme});
    }
    // True when a colour rule of the list draws that value of the column in that colour.
    static bool Colore(TxVueFichier* v, const char* colonne, const QString& valeur, TColor couleur)
    {
        // All three must agree in one rule: the column, a condition that matches the value, and
        // the text colour.
        for (const auto& r : v->Disposition()->Regles())
            if (r->Colonne == QLatin1String(colonne) && r->Correspond(valeur) && r->Texte == int32_t(couleur))
                return true;
        return false;
    }
};

// ----- Labels

TEST_F(ListesPieces, LibellesDEtat)
{
    const qint64 provisoire = Numerote("FACCLI");
    const qint64 validee = Numerote("FACCLI");
    TxPiecesVente::Figer(validee);
    const qint64 compta = Numerote("FACCLI");
    TxPiecesVente::Figer(compta);
    // This invoice is frozen like the one before it; the accounting row alone makes the
    // difference, and its label takes precedence over "Validé".
    EcrireSql(U("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES ('VENTE', ?)"), {compta});
    const qint64 annulee = Numerote("FACCLI");
    EcrireSql(U("UPDATE PIECES_VENTE SET SUIVI = 'ANNULE' WHERE ID_PIECE = ?"), {annulee});
    const qint64 brouillon = BrouillonDe("FACCLI");
    // Cancelled just like the invoice above, but never numbered: it must still read "Brouillon",
    // so the draft state comes before the cancellation.
    EcrireSql(U("UPDATE PIECES_VENTE SET SUIVI = 'ANNULE' WHERE ID_PIECE = ?"), {brouillon});
    // Delivery notes transferred: 0.0001 left on an article line, or on an
    // excluded line, or on a text line.
    auto transferee = [&](const char* fin) {
        const qint64 id = Numerote("BLCLI");
        EcrireSql(U("UPDATE PIECES_VENTE SET ETAT = 'TRANSFORME' WHERE ID_PIECE = ?"), {id});
        // Of the 3 ordered, 2.9999 count as transformed. That remainder matters on an included
        // article line only, so the first note is "Transféré en partie" and the two others
        // "Transféré".
        EcrireSql(U("UPDATE PIECES_VENTE_LIGNES SET QUANTITE_TRANSFORMEE = QUANTITE - 0.0001") + QLatin1String(fin)
                      + U(" WHERE ID_PIECE = ?"),
                  {id});
        return id;
    };
    const qint64 partie = transferee("");
    const qint64 exclue = transferee(", NON_COMPRIS = TRUE");
    const qint64 texte = transferee(", TYPE_LIGNE = 'TEXTE'");
    const qint64 devis = Numerote("DEVCLI");
    // No transformed quantity is written for the quote, yet it must read "Transféré": here the
    // state alone decides.
    EcrireSql(U("UPDATE PIECES_VENTE SET ETAT = 'TRANSFORME' WHERE ID_PIECE = ?"), {devis});
    const qint64 achat = Achat("FACFOU");
    TxPiecesVente::Figer(achat);
    // The same accounting mark for a purchase, told apart from sales by its NATURE.
    EcrireSql(U("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES ('ACHAT', ?)"), {achat});

    struct Cas {
        const char* Cle;
        qint64 Id;
        const char* Attendu;
    };
    const Cas cas[] = {
        {"VENTES.FACTURES", provisoire, "Provisoire"},   {"VENTES.FACTURES", validee, "Validé"},
        {"VENTES.FACTURES", compta, "En comptabilité"},  {"VENTES.FACTURES", annulee, "Annulé"},
        {"VENTES.FACTURES", brouillon, "Brouillon"},     {"VENTES.BL", partie, "Transféré en partie"},
        {"VENTES.BL", exclue, "Transféré"},              {"VENTES.BL", texte, "Transféré"},
        {"VENTES.DEVIS", devis, "Transféré"},            {"ACHATS.FACTURES", achat, "En comptabilité"},
    };
    // The lists are built only now, after all the SQL above, so each one reads the final state.
    for (const Cas& c : cas) {
        TxVueFichier* v = Vue(QLatin1String(c.Cle));
        EXPECT_EQ(Valeur(v, c.Id, "ETAT_LIB"), U(c.Attendu)) << c.Cle << " " << c.Attendu;
    }
    TxVueFichier* v = Vue(U("VENTES.FACTURES"));
    // The label alone does not show the colour, so the rule is looked up in the list's layout, for
    // sales and for purchases.
    EXPECT_TRUE(Colore(v, "ETAT_LIB", U("En comptabilité"), Couleurs().TexteFaible));
    EXPECT_TRUE(Colore(Vue(U("ACHATS.FACTURES")), "ETAT_LIB", U("En comptabilité"), Couleurs().TexteFaible));
}

TEST_F(ListesPieces, PaiementEtFactureElectronique)
{
    struct Cas {
        const char* Nom;
        QVector<std::tuple<int, double, double>> Echeances;
        const char* Attendu;
    };
    // The order of precedence is what these cases fix. An unpaid instalment past its date wins
    // over a part payment elsewhere: 0 of 20 paid ten days ago and 5 of 16 on the next give "En
    // retard". A past date no longer counts once its amount is paid, as in "réglée".
    const Cas cas[] = {
        {"retard et partie", {{-10, 20, 0}, {10, 16, 5}}, "En retard"},
        {"réglée", {{-10, 20, 20}, {10, 16, 16}}, "Réglée"},
        {"en partie", {{10, 36, 5}}, "En partie"},
        {"due", {{10, 36, 0}}, "Due"},
    };
    QVector<qint64> ids;
    for (const Cas& c : cas) {
        ids << Numerote("FACCLI");
        // ids is filled in the order of cas, so the same index serves both below.
        Echeances(ids.back(), c.Echeances);
    }
    // A draft has no payment state; its cell must be empty while its row is listed.
    const qint64 brouillon = BrouillonDe("FACCLI");

    const qint64 f214 = Numerote("FACCLI"), f501 = Numerote("FACCLI"), envoyee = Numerote("FACCLI"),
                 refusee = Numerote("FACCLI");
    // The flows cover a second status after a first, a single status, a row with just a platform
    // id after a status, and a platform state without any status.
    Flux(f214, 200, {}, {});
    Flux(f214, 214, {}, {});
    Flux(f501, 501, {}, {});
    Flux(envoyee, 200, {}, {});
    Flux(envoyee, {}, {}, U("PL-1"));
    Flux(refusee, {}, U("api:rejected"), U("PL-2"));

    TxVueFichier* v = Vue(U("VENTES.FACTURES"));
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Valeur(v, ids[i], "PAIEMENT"), U(cas[i].Attendu)) << cas[i].Nom;
    EXPECT_EQ(Valeur(v, brouillon, "PAIEMENT"), QString());
    // Neither of the two statuses written for this invoice gives a label, so the cell stays empty.
    EXPECT_EQ(Valeur(v, f214, "FACTURE_ELEC"), QString());
    EXPECT_EQ(Valeur(v, f501, "FACTURE_ELEC"), U("Irrecevable"));
    EXPECT_EQ(Valeur(v, envoyee, "FACTURE_ELEC"), U("Envoyée"));
    EXPECT_EQ(Valeur(v, refusee, "FACTURE_ELEC"), U("Refusée par la plateforme"));
}

// ----- Columns and toolbars

TEST_F(ListesPieces, BarresDeChaqueListe)
{
    // All the toolbars end alike, so the cases hold only what comes before.
    const QString fin = U(",ACTUALISER,EFFACER,>,EXPORTER,IMPRIMER");
    struct Cas {
        const char* Cle;
        const char* Barre;
    };
    const Cas cas[] = {
        {"VENTES.COMMANDES", "NOUVEAU,OUVRIR,COPIER,SUPPRIMER,|,TRANSFERER,FACTURE_ACOMPTE,|"},
        {"VENTES.OR", "NOUVEAU,OUVRIR,COPIER,SUPPRIMER,|,TRANSFERER,FACTURE_ACOMPTE,|"},
        {"VENTES.CESSIONS", "NOUVEAU,OUVRIR,COPIER,SUPPRIMER,|"},
        {"VENTES.BL", "NOUVEAU,OUVRIR,COPIER,SUPPRIMER,|,TRANSFERER,|"},
        {"VENTES.RETOURS", "NOUVEAU,OUVRIR,COPIER,SUPPRIMER,|,TRANSFERER,|"},
        {"VENTES.FACTURES",
         "NOUVEAU,OUVRIR,VALIDER,COPIER,SUPPRIMER,|,TRANSFERER,|,FACTURE_ELECTRONIQUE,|,REGLEMENT,|"},
        {"VENTES.AVOIRS", "NOUVEAU,OUVRIR,VALIDER,COPIER,SUPPRIMER,|,FACTURE_ELECTRONIQUE,|,REGLEMENT,|"},
        {"VENTES.DEVIS", "NOUVEAU,OUVRIR,COPIER,SUPPRIMER,|,TRANSFERER,FACTURE_ACOMPTE,|"},
        {"ACHATS.DEMANDES_PRIX", "NOUVEAU,OUVRIR,COPIER,SUPPRIMER,|,TRANSFERER,|"},
        {"ACHATS.COMMANDES", "NOUVEAU,OUVRIR,COPIER,SUPPRIMER,|,TRANSFERER,FACTURE_ACOMPTE,|"},
        {"ACHATS.BR", "NOUVEAU,OUVRIR,COPIER,SUPPRIMER,|,TRANSFERER,|"},
        {"ACHATS.RENVOIS", "NOUVEAU,OUVRIR,COPIER,SUPPRIMER,|,TRANSFERER,|"},
        {"ACHATS.FACTURES", "NOUVEAU,FACTURE_RECUE,OUVRIR,VALIDER,COPIER,SUPPRIMER,|,TRANSFERER,|"},
    };
    for (const Cas& c : cas) {
        TxVueFichier* v = Vue(QLatin1String(c.Cle));
        // The whole string is compared: adding, removing or moving a button or a separator in any
        // of these lists shows up here.
        EXPECT_EQ(v->ClesBarre(), U(c.Barre) + fin) << c.Cle;
        // The internal transfers are the one list whose print button opens no menu.
        EXPECT_EQ(v->Bouton(U("IMPRIMER"))->AvecMenu(), U(c.Cle) != U("VENTES.CESSIONS")) << c.Cle;
        // Some lists, such as the credit notes, have no transfer button; where there is one, it
        // must open a menu.
        if (TZov_Bouton* t = v->Bouton(U("TRANSFERER"))) {
            EXPECT_TRUE(t->AvecMenu()) << c.Cle;
        }
    }
    EXPECT_EQ(Vue(U("ACHATS.FACTURES"))->Bouton(U("FACTURE_RECUE"))->Libelle(), U("Facture d'après un document reçu…"));
}

TEST_F(ListesPieces, ColonnesDeChaqueListe)
{
    // Visible columns (title) by list; "-" before a name: absent or hidden.
    struct Cas {
        const char* Cle;
        QStringList Montrees;
        QStringList Cachees;
    };
    const Cas cas[] = {
        {"VENTES.FACTURES", {U("TYPE_LIB=Type"), U("PAIEMENT=Paiement"), U("FACTURE_ELEC=Facture électronique")},
         {U("SUIVI_LIB")}},
        {"VENTES.COMMANDES", {U("SUIVI_LIB=Suivi"), U("DATE_LIVRAISON=Livraison le")}, {U("TYPE_LIB"), U("PAIEMENT")}},
        {"VENTES.CESSIONS", {U("TOTAL_HT_NET=Coût"), U("VEHICULE=Véhicule")}, {U("CLIENT"), U("TOTAL_TTC")}},
        {"VENTES.OR", {U("ETAT_ATELIER=État d'atelier"), U("DATE_LIVRAISON=Restitution le")}, {U("TYPE_LIB")}},
        {"ACHATS.COMMANDES", {U("DATE_LIVRAISON=Réception prévue"), U("LIVRAISON_LIB=Livraison")}, {U("TYPE_LIB")}},
        {"ACHATS.BR", {U("DATE_LIVRAISON=Reçu le")}, {U("LIVRAISON_LIB")}},
        {"ACHATS.FACTURES", {U("TYPE_LIB=Type"), U("NATURE=Nature"), U("DATE_DOCUMENT_FOURNISSEUR=Date du document")},
         {U("SUIVI_LIB"), U("PAIEMENT")}},
        {"VENTES.DEVIS", {U("DATE_VALIDITE=Valable jusqu'au"), U("IMMATRICULATION=Immatriculation")}, {U("TYPE_LIB")}},
    };
    for (const Cas& c : cas) {
        TxVueFichier* v = Vue(QLatin1String(c.Cle));
        for (const QString& m : c.Montrees) {
            // "TYPE_LIB=Type" is cut at the equals sign into the column name TYPE_LIB and the
            // title Type.
            const QString nom = m.section(u'=', 0, 0), titre = m.section(u'=', 1);
            TxColonneListe* col = v->Source()->Colonne(nom);
            ASSERT_TRUE(col) << c.Cle << " " << nom.toStdString();
            EXPECT_TRUE(col->Visible) << c.Cle << " " << nom.toStdString();
            EXPECT_EQ(col->Titre, titre) << c.Cle;
        }
        for (const QString& n : c.Cachees) {
            TxColonneListe* col = v->Source()->Colonne(n);
            // The test on the pointer comes first: a column the list does not have at all also
            // counts as not shown.
            EXPECT_TRUE(!col || !col->Visible) << c.Cle << " " << n.toStdString();
        }
    }
}

TEST_F(ListesPieces, CessionSansClientCommandeFournisseurEtAvoirFournisseur)
{
    // Written by SQL with no customer: the row must still be listed, so the list may not depend on
    // finding a matching customer.
    EcrireSql(U("INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, OBJET, TOTAL_HT_NET) VALUES "
                "('CESINT', 'VALIDE', 'CI0001', CURRENT_DATE, 'Atelier', 42)"));
    const qint64 cession = Connexion().ScalaireInt64(U("SELECT ID_PIECE FROM PIECES_VENTE WHERE NUMERO = 'CI0001'"), {}, 0);
    TxVueFichier* v = Vue(U("VENTES.CESSIONS"));
    EXPECT_EQ(Valeur(v, cession, "NUMERO"), U("CI0001"));

    const qint64 commande = Achat("CDEFOU");
    // A NULL delivery mode has a label of its own, the company's address, rather than an empty
    // cell.
    EcrireSql(U("UPDATE PIECES_ACHAT SET MODE_LIVRAISON = NULL WHERE ID_PIECE = ?"), {commande});
    v = Vue(U("ACHATS.COMMANDES"));
    EXPECT_EQ(Valeur(v, commande, "LIVRAISON_LIB"), U("À la société"));

    // Supplier credit notes are listed with the supplier invoices, where they are not drawn in
    // red; the customer credit notes in their own list are.
    const qint64 avoir = Achat("AVOFOU");
    v = Vue(U("ACHATS.FACTURES"));
    EXPECT_EQ(Valeur(v, avoir, "TYPE_PIECE"), U("AVOFOU"));
    EXPECT_FALSE(Colore(v, "TYPE_PIECE", U("AVOFOU"), Couleurs().Danger));
    EXPECT_TRUE(Colore(Vue(U("VENTES.AVOIRS")), "TYPE_PIECE", U("AVOCLI"), Couleurs().Danger));
}

// ----- Period, versions, filters

TEST_F(ListesPieces, PeriodeVersionsEtFiltreAvecApostrophe)
{
    struct Cas {
        const char* Stocke;
        const char* Filtre;
    };
    // "0" means no period, "12" gives the twelve month filter, and "5", which is not one of the
    // choices, falls back to twelve months.
    for (const Cas& c : {Cas{"0", ""}, Cas{"12", "12 mois"}, Cas{"5", "12 mois"}}) {
        // The preference is written before the list is built, since the new list takes its date
        // filter from it.
        TxPreferences::Ecrire(U("AFFICHAGE.PERIODE_PIECES"), U(c.Stocke));
        TxVueFichier* v = Vue(U("VENTES.FACTURES"));
        EXPECT_EQ(v->Source()->Colonne(U("DATE_PIECE"))->Filtre, U(c.Filtre)) << c.Stocke;
    }
    // The loop left "5" behind, so a plain value is set for what follows.
    TxPreferences::Ecrire(U("AFFICHAGE.PERIODE_PIECES"), U("12"));

    const qint64 ancien = Numerote("DEVCLI");
    // Thirty months old, well outside the twelve month period: the quote list must show it all the
    // same.
    EcrireSql(U("UPDATE PIECES_VENTE SET DATE_PIECE = DATEADD(-30 MONTH TO CURRENT_DATE) WHERE ID_PIECE = ?"), {ancien});
    const qint64 v1 = Numerote("DEVCLI");
    const qint64 v2 = TxPiecesVente::NouvelleVersion(v1);
    TxVueFichier* d = Vue(U("VENTES.DEVIS"));
    EXPECT_GE(LigneDe(d, ancien), 0);
    // The second version keeps the number of the first, followed by ".02".
    EXPECT_EQ(Valeur(d, v2, "NUMERO"), TxPiecesVente::Charger(v1).Numero + U(".02"));

    const qint64 facture = Numerote("FACCLI");
    // A deposit invoice put in by SQL, beside the ordinary one made above.
    EcrireSql(U("INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, FACT_NOM) VALUES "
                "('ACOCLI', 'VALIDE', 'AC0001', CURRENT_DATE, ?, 'Garage Lenoir')"),
              {FClient});
    const qint64 acompte = Connexion().ScalaireInt64(U("SELECT ID_PIECE FROM PIECES_VENTE WHERE NUMERO = 'AC0001'"), {}, 0);
    TxVueFichier* v = Vue(U("VENTES.FACTURES"));
    ASSERT_GE(LigneDe(v, facture), 0);
    // The filter's value holds an apostrophe, which would end the text early if it were pasted
    // into the statement as it is. Exactly one row must remain, the deposit invoice.
    v->Source()->Colonne(U("TYPE_LIB"))->Filtre = U("Facture d'acompte");
    v->Rafraichir();
    ASSERT_EQ(v->Source()->NbLignes(), 1);
    EXPECT_EQ(v->Source()->Cle(0), QString::number(acompte));
}

// A number searched on the stored column and the period read by type and
// date, each through its index: neither reads every document.
TEST_F(ListesPieces, NumeroEtPeriodeParLeursIndex)
{
    TxPreferences::Ecrire(U("AFFICHAGE.PERIODE_PIECES"), U("12"));
    const qint64 facture = Numerote("FACCLI");
    // A second invoice, so that finding a single row further down proves that the filter leaves
    // something out.
    Numerote("FACCLI");
    const QString numero = TxPiecesVente::Charger(facture).Numero;
    ASSERT_FALSE(numero.isEmpty());
    TxVueFichier* v = Vue(U("VENTES.FACTURES"));
    // The detailed plan: which segments of the index the statement matches.
    const auto plan = [&] {
        // Built again at each call, so the plan follows the filters of the moment. The statement
        // is not run and its values are not bound: only the plan is wanted.
        QVariantList valeurs;
        std::unique_ptr<fb::Transaction> t = Connexion().TransactionLecture();
        TxRequete q(Connexion(), *t, v->Source()->RequeteCles(valeurs));
        return q.Instruction().Plan(true);
    };
    const QString periode = plan();
    // The type and the date both matched (a descending index: the period's start is its upper bound).
    EXPECT_TRUE(periode.contains(U("Index \"IX_PIECES_VENTE_TYPE_DATE\" Range Scan (lower bound: 1/3, upper bound: 2/3)")))
        << qPrintable(periode);
    EXPECT_FALSE(periode.contains(U("\"PIECES_VENTE\" as \"X P\" Full Scan"))) << qPrintable(periode);
    for (const char* forme : {"", "="}) {
        // The period is removed so that the number is the only search condition left besides those
        // of the list itself.
        v->Source()->Colonne(U("DATE_PIECE"))->Filtre.clear();
        // The bare number searches for what starts with it, the "=" form for that exact number;
        // both must reach the index with a full match.
        v->Source()->Colonne(U("NUMERO"))->Filtre = U(forme) + numero;
        const QString recherche = plan();
        EXPECT_TRUE(recherche.contains(U("Index \"IX_PIECES_VENTE_TYPE_NUMERO\" Range Scan (full match)"))) << forme << qPrintable(recherche);
        EXPECT_FALSE(recherche.contains(U("partial match"))) << forme << qPrintable(recherche);
        // The plan says how the rows are sought, not which; the list is read again to check the
        // invoice found.
        v->Rafraichir();
        ASSERT_EQ(v->Source()->NbLignes(), 1) << forme;
        EXPECT_EQ(v->Source()->Cle(0), QString::number(facture));
        EXPECT_EQ(v->Source()->Valeur(0, U("NUMERO")), numero);
    }
    // The quotes' keys carry no sub-query (their lines, their vehicles):
    // on a grown dossier they follow the type and date index, unsorted.
    TxVueFichier* d = Vue(U("VENTES.DEVIS"));
    QVariantList valeurs;
    const QString devis = test::Plan(d->Source()->RequeteCles(valeurs));
    // Each select has its own "PLAN " in the text, so a count of one shows that no sub-query has
    // slipped in.
    EXPECT_EQ(devis.count(U("PLAN ")), 1) << qPrintable(devis);
}

// A quote searched by its number, version included: its filter reaches the
// stored number's index, and finds what the number shown starts with.
TEST_F(ListesPieces, DevisParSonNumeroEtSaVersion)
{
    const qint64 v1 = Numerote("DEVCLI");
    const qint64 v2 = TxPiecesVente::NouvelleVersion(v1);
    const qint64 autre = Numerote("DEVCLI");
    const QString numero = TxPiecesVente::Charger(v1).Numero;
    TxVueFichier* d = Vue(U("VENTES.DEVIS"));
    // The list's default filters are cleared so that the number alone decides what is found.
    for (auto& c : d->Source()->Colonnes())
        c->Filtre.clear();
    // With N the shown number of the first version, the second is N.02. Thus N finds both, N.0
    // only the second, and "=N" only the first, as an exact search does not go on to the versions.
    const struct {
        QString Filtre;
        QVector<qint64> Trouves;
    } cas[] = {
        {numero, {v1, v2}},
        {numero + U(".0"), {v2}},
        {numero + U(".02"), {v2}},
        {U("=") + numero + U(".02"), {v2}},
        {U("=") + numero, {v1}},
        {TxPiecesVente::Charger(autre).Numero, {autre}},
    };
    for (const auto& c : cas) {
        d->Source()->Colonne(U("NUMERO"))->Filtre = c.Filtre;
        QVariantList valeurs;
        const QString plan = test::Plan(d->Source()->RequeteCles(valeurs));
        EXPECT_TRUE(plan.contains(U("IX_PIECES_VENTE_TYPE_NUMERO"))) << qPrintable(c.Filtre) << qPrintable(plan);
        d->Rafraichir();
        QVector<qint64> trouves;
        for (int i = 0; i < d->Source()->NbLignes(); ++i)
            trouves << d->Source()->Cle(i).toLongLong();
        // Sorted by id, so that the comparison does not depend on the order in which the list
        // shows its rows.
        std::sort(trouves.begin(), trouves.end());
        EXPECT_EQ(trouves, c.Trouves) << qPrintable(c.Filtre);
    }
}

// ----- Actions

TEST_F(ListesPieces, Valider)
{
    // The list is empty at this point, so the first click has no row to act on.
    TxVuePiecesVente* v = Liste(U("VENTES.FACTURES"));
    Cliquer(v, "VALIDER");
    EXPECT_TRUE(Vu(U("Choisissez d'abord le document.")));

    const qint64 brouillon = BrouillonDe("FACCLI");
    // The draft was stored after the list was read, so it has to be read again before the row can
    // be chosen.
    v->Rafraichir();
    Choisir(v, brouillon);
    FMessages.clear();
    Cliquer(v, "VALIDER");
    EXPECT_TRUE(Vu(U("Un brouillon ne se valide pas : ouvrez-le, Enregistrer lui donne son numéro.")));

    const qint64 id = Numerote("FACCLI");
    const QString numero = TxPiecesVente::Charger(id).NumeroAffiche();
    v->Rafraichir();
    Choisir(v, id);
    FMessages.clear();
    // A refusal must leave both the label and the stored date untouched.
    FReponses = {U("Non")};
    Cliquer(v, "VALIDER");
    EXPECT_TRUE(Vu(U("Valider la facture ") + numero + U(" ?\r\n\r\nValidé, le document ne se modifie plus et ne se supprime plus.")))
        << FMessages.join(u'/').toStdString();
    EXPECT_EQ(Valeur(v, id, "ETAT_LIB"), U("Provisoire"));
    EXPECT_TRUE(TxPiecesVente::Charger(id).ValideeLe.EstVide());

    FReponses = {U("Oui")};
    Cliquer(v, "VALIDER");
    EXPECT_EQ(Valeur(v, id, "ETAT_LIB"), U("Validé"));
    // One announcement in all: the click with no row, the one on the draft and the one answered
    // "Non" have announced nothing.
    EXPECT_EQ(FAnnonces, QStringList{U("VENTES.FACTURES")});
    // Kept to check that the second attempt below does not move the date.
    const DateHeure le = TxPiecesVente::Charger(id).ValideeLe;
    ASSERT_FALSE(le.EstVide());

    Choisir(v, id);
    FMessages.clear();
    Cliquer(v, "VALIDER");
    EXPECT_TRUE(Vu(U("La facture ") + numero + U(" est déjà validée, le ") + le.VersDate().toString(U("dd/MM/yyyy")) + U(".")))
        << FMessages.join(u'/').toStdString();
    EXPECT_EQ(TxPiecesVente::Charger(id).ValideeLe, le);
}

TEST_F(ListesPieces, ValiderSansLeDroit)
{
    const qint64 id = Numerote("FACCLI");
    // The account may see, create and modify, but not validate. The session is set before the list
    // is built, as the toolbar takes its rights at that moment.
    SessionAvec(false, {{U("VENTES"), TxDroits{dVoir, dCreer, dModifier}}});
    TxVuePiecesVente* v = Liste(U("VENTES.FACTURES"));
    Choisir(v, id);
    // "Oui" is ready so that, if the question were asked after all, the validation would go
    // through and the checks below would fail.
    FReponses = {U("Oui")};
    Cliquer(v, "VALIDER");
    // A single message: had the question been asked as well, there would be two.
    ASSERT_EQ(FMessages.size(), 1);
    // The one refusal, before any question.
    EXPECT_TRUE(FMessages[0].contains(TexteRefusDroit(U("VENTES.FACTURES"), dValider))) << FMessages[0].toStdString();
    EXPECT_TRUE(TxPiecesVente::Charger(id).ValideeLe.EstVide());
    EXPECT_EQ(Valeur(v, id, "ETAT_LIB"), U("Provisoire"));
    EXPECT_TRUE(FAnnonces.isEmpty());
}

// Two workstations validate one invoice: the second is refused, the first date stays.
class DeuxPostesValident : public EditeurParMode {};

TEST_P(DeuxPostesValident, LaMemeFacture)
{
    // Runs once per database mode of the instantiation below. AutrePoste gives the second
    // workstation its own connection.
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("ART1", 1, "10", 1)};
    const qint64 id = TxPiecesVente::EnregistrerValide(p);
    auto autre = AutrePoste();
    // The other workstation's transaction is over before Figer is called here, with a fixed date
    // that cannot be mistaken for the current time.
    autre->DansTransaction([&] {
        autre->Executer(U("UPDATE PIECES_VENTE SET VALIDEE_LE = TIMESTAMP '2026-01-02 10:00:00' WHERE ID_PIECE = ?"), {id});
    });
    try {
        // Figer has to throw; if it returns, the next line reports the failure. The check lies in
        // Figer itself, so it holds without any list or button.
        TxPiecesVente::Figer(id);
        ADD_FAILURE() << "validée deux fois";
    } catch (const EZov& e) {
        EXPECT_EQ(e.Message(), U("Ce document est déjà validé."));
    }
    EXPECT_EQ(TxPiecesVente::Charger(id).ValideeLe.VersDate(), QDate(2026, 1, 2));
    // Closed before the fixture tears the dossier down.
    autre->Fermer();
}

ZOV_INSTANCIER_MODES(DeuxPostesValident);

// « Plus ▸ Règlement… » on an invoice, for an account that may not enter
// payments: the one refusal, before the payment's dialog opens.
TEST_F(ListesPieces, ReglementSansLeDroitRefuseAvantLaSaisie)
{
    // One instalment is paid and 17 of 20 remain on the other, so there is something to pay and
    // only the right is lacking.
    const qint64 due = Numerote("FACCLI");
    Echeances(due, {{-5, 10, 10}, {5, 20, 3}});
    // The real payment function is installed here, whereas the next test only records what it
    // would be given.
    SurReglerEcheances = [](const QVector<qint64>& ids, const QString& cle) { return ReglerEcheances(ids, cle); };
    SessionAvec(false, {{U("VENTES"), TxDroits{dVoir, dCreer, dModifier, dValider}}});
    TxVuePiecesVente* v = Liste(U("VENTES.FACTURES"));
    Choisir(v, due);
    FMessages.clear();
    Cliquer(v, "REGLEMENT");
    ASSERT_EQ(FMessages.size(), 1) << FMessages.join(u'/').toStdString();
    EXPECT_TRUE(FMessages[0].contains(TexteRefusDroit(U("FINANCIER.REGLEMENTS_CLIENTS"), dCreer))) << FMessages[0].toStdString();
    // The user must read the screen's name in the message, not its internal key.
    EXPECT_FALSE(FMessages[0].contains(U("FINANCIER."))) << FMessages[0].toStdString();
    EXPECT_EQ(Compte(U("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 0);
}

TEST_F(ListesPieces, ReglementEtFactureElectronique)
{
    const qint64 reglee = Numerote("FACCLI");
    Echeances(reglee, {{-5, 36, 36}});
    const qint64 due = Numerote("FACCLI");
    Echeances(due, {{-5, 10, 10}, {5, 20, 3}, {15, 6, 0}});
    QVector<qint64> recues;
    QString cleRecue;
    // Records the instalments and the key instead of opening the payment; true tells the list that
    // a payment was made.
    SurReglerEcheances = [&](const QVector<qint64>& ids, const QString& cle) {
        recues = ids;
        cleRecue = cle;
        return true;
    };
    TxVuePiecesVente* v = Liste(U("VENTES.FACTURES"));
    Choisir(v, reglee);
    Cliquer(v, "REGLEMENT");
    EXPECT_TRUE(Vu(U("Rien à régler sur ce document : il est réglé, ou n'a pas encore d'échéance (brouillon).")));
    // Still empty: with nothing left to pay the hook is not called at all.
    EXPECT_TRUE(recues.isEmpty());

    Choisir(v, due);
    Cliquer(v, "REGLEMENT");
    QVector<qint64> attendues;
    // The expected ids are worked out apart from the list: the instalments whose paid part differs
    // from the amount, in order of their number. Here the first is paid, which leaves two.
    auto q = Connexion().Requete(U("SELECT ID_ECHEANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ? AND MONTANT <> REGLE "
                                   "ORDER BY NUMERO"));
    q->Lier(0, due);
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        attendues << q->Champ(0).Entier64();
    // The query is released before the test goes on.
    q.reset();
    EXPECT_EQ(recues, attendues);
    // Guards against two empty lists being found equal.
    EXPECT_EQ(attendues.size(), 2);
    EXPECT_EQ(cleRecue, U("FINANCIER.REGLEMENTS_CLIENTS"));

    // Without the hook, the action says so.
    FMessages.clear();
    Cliquer(v, "FACTURE_ELECTRONIQUE");
    EXPECT_TRUE(Vu(U("Action « Facture électronique » à brancher.")));
    // Starts with a dummy id, so that finding it empty afterwards proves that the hook was called
    // with an empty selection.
    QVector<qint64> ids{-1};
    qint64 courant = 0;
    QString cle;
    SurDeposerFacturesElectroniques = [&](const QVector<qint64>& i, qint64 c, const QString& k) {
        ids = i;
        courant = c;
        cle = k;
        return true;
    };
    Choisir(v, due);
    Cliquer(v, "FACTURE_ELECTRONIQUE");
    // With no rows marked, the selection is empty and the current row is passed on its own.
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(courant, due);
    EXPECT_EQ(cle, U("VENTES.FACTURES"));
    // Only one announcement, although the payment hook returned true as well: it comes from the
    // e-invoice action.
    EXPECT_EQ(FAnnonces, QStringList{U("VENTES.FACTURES")});
}

TEST_F(ListesPieces, Suppressions)
{
    const qint64 brouillon = BrouillonDe("FACCLI");
    const qint64 stockee = Numerote("FACCLI");
    TxVuePiecesVente* v = Liste(U("VENTES.FACTURES"));
    Choisir(v, brouillon);
    FReponses = {U("Non")};
    Cliquer(v, "SUPPRIMER");
    ASSERT_EQ(FMessages.size(), 1);
    // A draft gets a simple question of its own, and "Non" keeps it.
    EXPECT_TRUE(FMessages[0].startsWith(U("Supprimer ce brouillon ("))) << FMessages[0].toStdString();
    EXPECT_TRUE(TxPiecesVente::Charger(brouillon).Existant);
    FReponses = {U("Oui")};
    Cliquer(v, "SUPPRIMER");
    EXPECT_FALSE(TxPiecesVente::Charger(brouillon).Existant);
    // The row has left the list without a refresh by the test.
    EXPECT_EQ(LigneDe(v, brouillon), -1);

    // A stored document goes to the deletion dialog under the screen key.
    Choisir(v, stockee);
    FMessages.clear();
    FReponses = {U("Annuler")};
    Cliquer(v, "SUPPRIMER");
    ASSERT_FALSE(FMessages.isEmpty());
    EXPECT_TRUE(TxPiecesVente::Charger(stockee).Existant);

    // Gone meanwhile: nothing said.
    EcrireSql(U("DELETE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {stockee});
    // The list has not been read again, so the deleted document's row is still the current one
    // when the button is clicked.
    FMessages.clear();
    Cliquer(v, "SUPPRIMER");
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'/').toStdString();

    // The quote list asks its own question first.
    const qint64 devis = BrouillonDe("DEVCLI");
    // The draft gets a number by SQL so that the question has one to quote.
    EcrireSql(U("UPDATE PIECES_VENTE SET NUMERO = 'DV-ESSAI' WHERE ID_PIECE = ?"), {devis});
    TxVueFichier* d = Vue(U("VENTES.DEVIS"));
    Choisir(d, devis);
    FMessages.clear();
    FReponses = {U("Non")};
    Cliquer(d, "SUPPRIMER");
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FMessages[0], U("Supprimer le devis « DV-ESSAI » ?"));
    EXPECT_TRUE(TxPiecesVente::Charger(devis).Existant);
}

TEST_F(ListesPieces, TransfertDepuisLesCommandes)
{
    QVector<QStringList> ouvertes;
    // The request to open a form is only recorded; the test opens it itself further down, with the
    // same view and record.
    SurOuvrirFiche = [&](const QString& vue, const QString& enreg, const QString& droit) {
        ouvertes.push_back({vue, enreg, droit});
    };
    const qint64 commande = Numerote("CDECLI");
    // A delivery-note list already open in a window of its own.
    TxFenetreEssai fenetreBl(1500, 700);
    // Shown outside the Vue helper, which keeps only one window: this list must stay open while
    // the orders list is used.
    auto* bls = new TxVueLivraisons;
    bls->SetCle(U("VENTES.BL"));
    fenetreBl.Montrer(bls);
    bls->Activer();
    EXPECT_EQ(bls->Source()->NbLignes(), 0);
    TxVuePiecesVente* v = Liste(U("VENTES.COMMANDES"));
    Choisir(v, commande);
    Cliquer(v, "TRANSFERER");
    // Notes that the entry was found, as a menu without it would otherwise go by in silence.
    bool clic = false;
    for (QAction* a : MenuTransfert().Menu()->actions())
        if (a->text() == U("En bon de livraison")) {
            a->trigger();
            clic = true;
        }
    MenuTransfert().Menu()->close();
    ASSERT_TRUE(clic);
    ASSERT_EQ(ouvertes.size(), 1);
    EXPECT_EQ(ouvertes[0][0], U("VENTES.BL.FICHE"));
    // The record text recorded by the hook is all the form gets to build the delivery note from
    // the order.
    TxVueFicheDevis* f = Ouvrir(ouvertes[0][0], ouvertes[0][1]);
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(u'\n').toStdString();
    const qint64 bl = f->Piece().Id;

    TxVueFichier* c = Vue(U("VENTES.COMMANDES"));
    // Saving the note has marked the order as transferred; the orders list is built anew to read
    // it.
    EXPECT_EQ(Valeur(c, commande, "ETAT_LIB"), U("Transféré"));
    // This list was read before the note existed; activating it again must bring the new row in.
    bls->Activer();
    EXPECT_EQ(Valeur(bls, bl, "NUMERO"), f->Piece().NumeroAffiche());
    // The note's row names the order it came from.
    EXPECT_EQ(Valeur(bls, bl, "ORIGINE"), TxPiecesVente::Charger(commande).NumeroAffiche());
}

TEST_F(ListesPieces, FactureRecue)
{
    auto* v = qobject_cast<TxVueFacturesFournisseur*>(Vue(U("ACHATS.FACTURES")));
    ASSERT_TRUE(v);
    // As with the other hand-overs, an action without its hook says so in a message.
    Cliquer(v, "FACTURE_RECUE");
    EXPECT_TRUE(Vu(U("Action « Facture d'après un document reçu » à brancher.")));
    const qint64 facture = Achat("FACFOU");
    QStringList ouvertes;
    // The three parts are joined with "#" so that one string checks the view, the record and the
    // right together.
    SurOuvrirFiche = [&](const QString& vue, const QString& enreg, const QString& droit) {
        ouvertes << vue + u'#' + enreg + u'#' + droit;
    };
    qint64 rendu = 0;
    int32_t fournisseur = -1;
    // The hook reads rendu by reference, so the test changes its answer between the clicks: 0
    // first, for no invoice chosen, then a real id.
    SurChoisirFactureRecue = [&](int32_t f) {
        fournisseur = f;
        return rendu;
    };
    Cliquer(v, "FACTURE_RECUE");
    // Started at -1, so 0 shows both that the hook was called and that no supplier was imposed.
    EXPECT_EQ(fournisseur, 0);
    EXPECT_TRUE(ouvertes.isEmpty());
    rendu = facture;
    Cliquer(v, "FACTURE_RECUE");
    // The invoice was stored after the list was first read, so finding its row shows that the
    // action read the list again.
    EXPECT_GE(LigneDe(v, facture), 0);
    EXPECT_EQ(ouvertes, QStringList{U("ACHATS.FACTURES.FICHE#") + QString::number(facture) + U("#ACHATS.FACTURES")});
}

} // namespace
