// The customer payments list: the state, labels, name and what is set on
// documents read per row, a provisional payment that « Annuler… » sends
// back to its entry, a validated one cancelled by its opposite once
// confirmed, « Supprimer » through the payment's blocking reason, the
// totals row, the base's delete refused.
#include "core/Format.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "screens/23-payments/Paiements.h"
#include "data/lists/Source.h"
#include "data/payments/Reglements.h"
#include "screens/23-payments/ReglementsClients.h"
#include "tests/data/payments/EncaissementsDeTest.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "tests/support/Sql.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>

#include <algorithm>
#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Tests the payments list over an embedded database, without the main window. A test writes its
// payments, calls Liste() to open the view on them, finds a row by payment number, then clicks. No
// box is really shown: the modal handler notes each dialog's name in FDialogues, the text of
// message boxes in FBoites, and answers with FReponse. Data written after Liste() is seen only
// once the list is refreshed.
class EcranReglementsClients : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        // The session is opened as an administrator so that user rights do not get in the way of
        // what is tested.
        Session().Ouvrir(u);
        // "0" leaves the date filter empty, so payments dated 2020 or 2025 are listed whatever day
        // the tests run. It is written before the view is created, which is when the list takes it
        // up.
        TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.PERIODE_PIECES"), QStringLiteral("0"));
        SurMontrerModal = [this](QDialog* d) {
            FDialogues << d->objectName();
            // The payment entry is cancelled before its texts are read. FBoites therefore holds
            // message boxes only, and tests can count them exactly.
            if (d->objectName() == QLatin1String("DialogueReglement"))
                return int(mrCancel);
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(QStringLiteral(" | "));
            if (QLineEdit* l = d->findChild<QLineEdit*>(); l && !FMotif.isEmpty())
                l->setText(FMotif);
            const auto boutons = d->findChildren<TZov_Bouton*>();
            // One button means plain information, answered by that button's own result. A box with
            // several asks a question and gets FReponse, so a test can tell yes from no without
            // affecting the information boxes.
            if (boutons.size() == 1)
                return boutons[0]->ModalResult();
            return FReponse;
        };
    }
    void TearDown() override
    {
        // The view goes before the hooks, the session and the database it works with. The hooks
        // are then cleared because some of them refer to locals of the finished test.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurDeposerDesReglements = nullptr;
        SurDonneesChangees = nullptr;
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    TxVueReglementsClients* Liste()
    {
        // Each call replaces the previous window, so a test that changes a preference calls this
        // again and goes on with the new pointer.
        FFenetre = std::make_unique<TxFenetreEssai>(1400, 500);
        auto* v = new TxVueReglementsClients;
        v->SetCle(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"));
        FFenetre->Montrer(v);
        v->Activer();
        // Lets the events queued by showing and activating the view run before a test reads its
        // rows.
        QCoreApplication::processEvents();
        return v;
    }
    static int Ligne(TxVueFichier* v, const QString& numero)
    {
        // Gives the source row, or -1 when the payment is filtered out or not read yet. The index
        // is valid only until the list is reloaded, which is why tests look it up again after each
        // action.
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("NUMERO")) == numero)
                return i;
        return -1;
    }
    static QString Numero(qint64 id)
    {
        // Written payments are known by id but rows are matched by number. An unknown id gives an
        // empty string.
        return Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                                          {Id64(id)}, QString());
    }
    // The text colour of a row and that of its state cell, as painted.
    static std::pair<TColor, TColor> StyleEtat(TxVueReglementsClients* v, int l)
    {
        // The colours start at clNone and are filled in by the grid. If the state column were
        // hidden, the cell's colour would stay clNone and match neither theme colour.
        TColor fond = clNone, ligne = clNone, cellule = clNone;
        bool gras = false;
        // The grid wants both positions of the row, as displayed and in the source, and these can
        // differ.
        v->Grille()->StyleLigne(v->Grille()->AffichageDeLigne(l), l, fond, ligne, gras);
        const int n = v->Source()->NbColonnesVisibles();
        // The cell style takes an index among the visible columns, so the column is found by name
        // and a change in the layout does no harm.
        for (int i = 0; i < n; ++i)
            if (v->Source()->ColonneVisible(i)->Nom == QLatin1String("ETAT"))
                v->Grille()->StyleCellule(l, i, v->Source()->Valeur(l, QStringLiteral("ETAT")), fond, cellule, gras);
        return {ligne, cellule};
    }
    static void Cliquer(TxVueFichier* v, const char* cle)
    {
        TZov_Bouton* b = v->Bouton(QString::fromLatin1(cle));
        // A fatal assertion needs a void function and leaves only this one, so after a missing
        // button the calling test carries on to its own checks.
        ASSERT_NE(b, nullptr) << cle;
        b->OnClick(b);
    }
    // A cheque put in a deposit not validated yet, as a slip being prepared leaves it.
    static void Remettre(qint64 id, const char* numero)
    {
        // One transaction for the bank, the slip and the link. The bank is matched on its code, so
        // a second call reuses it, whereas each call creates a new slip. Only ID_REMISE changes on
        // the payment: its state code stays provisional while its label becomes « Remis en banque
        // ».
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO BANQUES (CODE, LIBELLE) VALUES ('BRC', 'Banque des couleurs') "
                                                "MATCHING (CODE)"));
            const qint64 remise = Connexion().ScalaireInt64(
                QStringLiteral("INSERT INTO REMISES_BANQUE (NUMERO, DATE_REMISE, ID_BANQUE) SELECT ?, CURRENT_DATE, ID_BANQUE "
                               "FROM BANQUES WHERE CODE = 'BRC' RETURNING ID_REMISE"),
                {QString::fromLatin1(numero)}, 0);
            Connexion().Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_REMISE = ? WHERE ID_REGLEMENT = ?"),
                                 {Id64(remise), Id64(id)});
        });
    }
    // A provisional payment, one in the deposit named, a validated one.
    struct TxTrois {
        qint64 Libre, Remis, Valide;
    };
    // The braces are evaluated in order, so the first two payments are written before Geste is set
    // and are provisional. The third is written once p carries VALIDATION.
    static TxTrois Trois(const QString& client, const char* remise)
    {
        TxReglementEcrit p;
        p.IdTiers = Tiers(client);
        TxTrois t{ReglementEcrit(p), ReglementEcrit(p), 0};
        p.Geste = QStringLiteral("VALIDATION");
        t.Valide = ReglementEcrit(p);
        Remettre(t.Remis, remise);
        return t;
    }
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FDialogues;
    QStringList FBoites;
    QString FMotif;
    // Cancel by default, so that a question the test did not expect changes nothing.
    int FReponse = int(mrCancel);
};

// The state follows how the payment was made: without a Geste it is provisional, with SAISIE it is
// validated at once. The first one pays 80 of the invoice's 120, enough for the invoice number to
// appear in PIECES.
TEST_F(EcranReglementsClients, EtatsEtPoses)
{
    const int32_t client = Tiers(QStringLiteral("CRG"));
    const int32_t service = ArticleDeNature(QStringLiteral("SERVICE"));
    zov::test::TxEnTete e;
    e.Type = QStringLiteral("FACCLI");
    e.Numero = QStringLiteral("FA-RG1");
    e.IdTiers = client;
    const qint64 piece = Document(e, {{"100", 20, service}});
    const qint64 echeance = EcheanceDe(piece, client, M("120"));
    TxReglementEcrit p;
    p.Montant = "120";
    p.IdTiers = client;
    const qint64 provisoire = ReglementEcrit(p);
    Poser(provisoire, echeance, "80");
    TxReglementEcrit v = p;
    v.Montant = "40";
    v.Geste = QStringLiteral("SAISIE");
    const qint64 valide = ReglementEcrit(v);

    TxVueReglementsClients* liste = Liste();
    const int l = Ligne(liste, Numero(provisoire));
    ASSERT_GE(l, 0);
    EXPECT_EQ(liste->Source()->Valeur(l, QStringLiteral("ETAT")), u"Provisoire");
    EXPECT_EQ(liste->Source()->Valeur(l, QStringLiteral("PIECES")), u"FA-RG1");
    EXPECT_EQ(liste->Source()->Valeur(Ligne(liste, Numero(valide)), QStringLiteral("ETAT")), u"Validé");

    // A provisional payment is not cancelled.
    liste->Grille()->AllerA(l);
    // The command acts on the current row, hence the move just before. The refusal is the last
    // text noted, and the payment is left as it was.
    liste->ClicAnnuler();
    EXPECT_EQ(FBoites.last(), u"Un règlement provisoire ne s'annule pas : ouvrez-le, il se corrige ou se supprime.");
}

// Each column is checked on the payment that brings out its rule. The name comes from the billing
// names of the customer's own documents paid, else from the main billing address, else from the
// customer itself. Labels fall back on the raw code when no matching record exists.
TEST_F(EcranReglementsClients, LibellesNomEtCredit)
{
    const int32_t nord = Tiers(QStringLiteral("CRN"));
    // The secondary address is written first, so a list that simply took the first address found
    // would show « Atelier annexe » and fail.
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Atelier annexe', FALSE)"), {nord});
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Garage Nord', TRUE)"), {nord});
    const int32_t seul = Tiers(QStringLiteral("CRX"));
    const int32_t service = ArticleDeNature(QStringLiteral("SERVICE"));
    // Documents paid: the customer's own under two billing names and a blank
    // one, and another customer's, whose name never counts.
    auto echeance = [&](const char* numero, int32_t tiers, const char* nom) {
        zov::test::TxEnTete e;
        e.Numero = QString::fromLatin1(numero);
        e.IdTiers = tiers;
        const qint64 piece = Document(e, {{"100", 20, service}});
        // The billing name is written straight into the document, which lets one customer have
        // several names or a blank one.
        Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET FACT_NOM = ? WHERE ID_PIECE = ?"), {QString::fromUtf8(nom), Id64(piece)});
        return EcheanceDe(piece, tiers, M("120"));
    };
    const qint64 zulu = echeance("FA-N1", nord, "Zulu Garage"), alpha = echeance("FA-N2", nord, "Alpha Garage"),
                 blanc = echeance("FA-N3", nord, "  "), autre = echeance("FA-X1", seul, "Xavier SA");
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('TRN30', '30 jours net')"));
        Connexion().Executer(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE) VALUES ('BQN', 'Banque du Nord')"));
        Connexion().Executer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('CAISSE', 'Claire Caisse')"));
        // A user whose name is only a space, to check that the code GUICHET is shown in its place.
        Connexion().Executer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('GUICHET', ' ')"));
    });
    // The label is read from the database so that the test does not depend on its wording. It must
    // not be empty, or the later comparison would prove nothing.
    const QString cheque = TexteLu(QStringLiteral("SELECT LIBELLE FROM MOYENS_PAIEMENT WHERE CODE = 'CHQ'"));
    ASSERT_FALSE(cheque.isEmpty());
    TxReglementEcrit r;
    r.IdTiers = nord;
    r.Montant = "200";
    r.Moyen = QStringLiteral("CHQ");
    // 80 and 70 set out of 200 give 150 in POSE and 50 in CREDIT. Zulu is paid first and yet «
    // Alpha Garage » is expected: the name follows the alphabet, not the order of the allocations.
    const qint64 deux = ReglementEcrit(r);
    Poser(deux, zulu, "80");
    Poser(deux, alpha, "70");
    const qint64 vide = ReglementEcrit(r);
    Poser(vide, blanc, "20");
    // Pays another customer's invoice, so « Xavier SA » must not appear; the payer's own address
    // gives « Garage Nord ».
    const qint64 ailleurs = ReglementEcrit(r);
    Poser(ailleurs, autre, "30");
    TxReglementEcrit s = r;
    s.IdTiers = seul;
    // Without a means of payment of its own, the MOYEN column can only show the MOYEN_NORME value
    // written below.
    s.Moyen.clear();
    s.Nature = QStringLiteral("ECART");
    const qint64 sansNom = ReglementEcrit(s);
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MODE_REGLEMENT = 'TRN30', ID_BANQUE = (SELECT ID_BANQUE FROM BANQUES "
                          "WHERE CODE = 'BQN'), ID_UTILISATEUR = (SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE CODE = 'CAISSE'), "
                          "NOTE = 'Vu au comptoir' WHERE ID_REGLEMENT = ?"),
           {Id64(deux)});
    // ZX9 exists in no payment mode, so the column must show the code rather than an empty cell.
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MOYEN_NORME = '20', MODE_REGLEMENT = 'ZX9' WHERE ID_REGLEMENT = ?"),
           {Id64(sansNom)});
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_UTILISATEUR = (SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE CODE = "
                          "'GUICHET') WHERE ID_REGLEMENT = ?"),
           {Id64(vide)});
    // Copied from s, so same customer and no means of payment. The REMISE gesture is what fills «
    // Validé par », empty for a provisional payment.
    TxReglementEcrit v = s;
    v.Nature = QStringLiteral("ENCAISSEMENT");
    v.Geste = QStringLiteral("REMISE");
    const qint64 remis = ReglementEcrit(v);

    // Opened once all the direct updates are done. MODE, NOTE and UTILISATEUR must then be asked
    // for by name, since hidden columns are otherwise not sure to be read.
    TxVueReglementsClients* liste = Liste();
    // The hidden columns read too.
    liste->Source()->DefinirColonnesLues({QStringLiteral("MODE"), QStringLiteral("NOTE"), QStringLiteral("UTILISATEUR")});
    // Amounts are written with a non-breaking space before the sign; an ordinary one would make
    // the comparisons fail.
    const QString euros = QStringLiteral("\u00A0€");
    struct Cas {
        qint64 id;
        const char* colonne;
        QString attendu;
    };
    const Cas cas[] = {
        {deux, "NOM", QStringLiteral("Alpha Garage")},
        {deux, "PIECES", QStringLiteral("FA-N1, FA-N2")},
        {deux, "POSE", QStringLiteral("150,00") + euros},
        {deux, "CREDIT", QStringLiteral("50,00") + euros},
        {deux, "NATURE", QStringLiteral("Encaissement")},
        {deux, "MODE", QStringLiteral("30 jours net")},
        {deux, "MOYEN", cheque},
        {deux, "BANQUE", QStringLiteral("Banque du Nord")},
        {deux, "UTILISATEUR", QStringLiteral("Claire Caisse")},
        {vide, "UTILISATEUR", QStringLiteral("GUICHET")},
        {deux, "NOTE", QStringLiteral("Vu au comptoir")},
        {deux, "GESTE", QString()},
        {vide, "NOM", QStringLiteral("Garage Nord")},
        {ailleurs, "NOM", QStringLiteral("Garage Nord")},
        {sansNom, "NOM", QStringLiteral("CRX")},
        {sansNom, "CREDIT", QStringLiteral("200,00") + euros},
        {sansNom, "NATURE", QString::fromUtf8("Écart de règlement")},
        {sansNom, "MOYEN", QStringLiteral("20")},
        {sansNom, "MODE", QStringLiteral("ZX9")},
        {sansNom, "UTILISATEUR", QString()},
        {remis, "GESTE", QStringLiteral("Remise en banque")},
    };
    for (const Cas& c : cas) {
        const int l = Ligne(liste, Numero(c.id));
        ASSERT_GE(l, 0);
        // Only the spaces around the value are ignored; those inside, such as the one before the
        // euro sign, still count.
        EXPECT_EQ(liste->Source()->Valeur(l, QString::fromLatin1(c.colonne)).trimmed(), c.attendu) << c.colonne << " " << l;
    }
    EXPECT_EQ(liste->Source()->Valeur(Ligne(liste, Numero(sansNom)), QStringLiteral("ETAT")), u"Provisoire");
}

// The preference becomes a filter on the date column when the list opens: "0" gives none and the
// 2020 payment is listed, "3" gives « 3 mois » and it is hidden. A fresh list is therefore opened
// for each case.
TEST_F(EcranReglementsClients, PeriodeDesPreferences)
{
    const int32_t client = Tiers(QStringLiteral("CRP"));
    // Old enough to be outside any three-month window, whatever day the test runs.
    const qint64 ancien = ReglementEcrit(TxReglementEcrit{.Date = J(2020, 6, 1), .IdTiers = client});
    const struct {
        const char* mois;
        const char* filtre;
        bool liste;
    } cas[] = {{"0", "", true}, {"3", "3 mois", false}};
    for (const auto& c : cas) {
        TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.PERIODE_PIECES"), QString::fromLatin1(c.mois));
        TxVueReglementsClients* liste = Liste();
        EXPECT_EQ(liste->Source()->Colonne(QStringLiteral("DATE_REGLEMENT"))->Filtre, QString::fromLatin1(c.filtre)) << c.mois;
        EXPECT_EQ(Ligne(liste, Numero(ancien)) >= 0, c.liste) << c.mois;
    }
}

// The columns' default titles and visibility, then the totals switch. The layout must be unchanged
// on opening, otherwise the change seen after the first click would prove nothing.
TEST_F(EcranReglementsClients, ColonnesEtTotaux)
{
    TxVueReglementsClients* liste = Liste();
    struct Cas {
        const char* nom;
        const char16_t* titre;
        bool visible;
    };
    const Cas cas[] = {{"NUMERO", u"Numéro", true},      {"NOM", u"Nom", true},     {"CREDIT", u"Crédit", true},
                       {"MOYEN", u"Moyen de paiement", true}, {"GESTE", u"Validé par", true}, {"MODE", u"Mode", false},
                       {"UTILISATEUR", u"Saisi par", false},  {"ETAT_CODE", u"Code état", false}};
    for (const Cas& c : cas) {
        const TxColonneListe* col = liste->Source()->Colonne(QString::fromLatin1(c.nom));
        ASSERT_NE(col, nullptr) << c.nom;
        EXPECT_EQ(col->Titre, QString::fromUtf16(c.titre)) << c.nom;
        EXPECT_EQ(col->Visible, c.visible) << c.nom;
    }
    // The date column is protected, unlike what is checked for the others.
    EXPECT_TRUE(liste->Source()->Colonne(QStringLiteral("DATE_REGLEMENT"))->Protegee);
    // Shown by default; « Totaux » hides it and marks the layout changed.
    EXPECT_TRUE(liste->Grille()->AvecTotaux());
    ASSERT_TRUE(liste->ABouton(QStringLiteral("TOTAUX")));
    EXPECT_EQ(liste->Bouton(QStringLiteral("TOTAUX"))->Libelle(), u"Totaux");
    EXPECT_FALSE(liste->DispositionSale());
    Cliquer(liste, "TOTAUX");
    EXPECT_FALSE(liste->Grille()->AvecTotaux());
    EXPECT_TRUE(liste->DispositionSale());
    Cliquer(liste, "TOTAUX");
    EXPECT_TRUE(liste->Grille()->AvecTotaux());
}

// The totals come from a statement of their own without a sub-query per
// payment, and add up as the list's rows do: every payment once, what its
// allocations set, its credit; with no filter, the totals the database
// keeps; filtered on the payment's own columns, else from the list's
// statement. The keys follow the date index, no sort.
TEST_F(EcranReglementsClients, TotauxEtClesSansLireChaqueReglement)
{
    const int32_t client = Tiers(QStringLiteral("CRT")), autre = Tiers(QStringLiteral("CRU"));
    const int32_t service = ArticleDeNature(QStringLiteral("SERVICE"));
    auto echeance = [&](const char* numero, int32_t tiers) {
        zov::test::TxEnTete e;
        e.Numero = QString::fromLatin1(numero);
        e.IdTiers = tiers;
        return EcheanceDe(Document(e, {{"100", 20, service}}), tiers, M("120"));
    };
    const qint64 e1 = echeance("FA-T1", client), e2 = echeance("FA-T2", client), e3 = echeance("FA-T3", autre);
    // Two allocations on one payment, one on another, none on a third.
    const qint64 r1 = ReglementEcrit({.Montant = "200", .Date = J(2025, 3, 10), .IdTiers = client});
    Poser(r1, e1, "80");
    Poser(r1, e2, "70");
    const qint64 r2 = ReglementEcrit({.Montant = "50", .Date = J(2025, 4, 2), .IdTiers = autre});
    Poser(r2, e3, "50");
    ReglementEcrit({.Montant = "30", .Date = J(2025, 4, 20), .IdTiers = client});

    TxVueReglementsClients* liste = Liste();
    TxSourceListe& s = *liste->Source();
    struct Cas {
        const char* colonne;
        const char* filtre;
        bool tenus; // read from the totals the database keeps
        bool propre; // read from the totals' own statement
        bool jointure; // the allocations joined to their payment
        double montant, pose, credit;
    };
    // April 2025 keeps 50 and 30, so 80 paid, 50 set and 30 in credit. Customer CRT keeps 200 and
    // 30, so 230, 150 and 80. Above 40 leaves 200 and 50, so 250, 200 and 50. "RC-" matches all
    // three yet must not use the kept totals: having a filter decides the route, not what it lets
    // through.
    const Cas cas[] = {
        {nullptr, nullptr, true, false, false, 280, 200, 80},
        {"DATE_REGLEMENT", "04/2025", false, true, true, 80, 50, 30},
        {"NUMERO", "RC-", false, true, true, 280, 200, 80},
        {"CLIENT", "CRT", false, false, true, 230, 150, 80},
        {"MONTANT", ">40", false, false, true, 250, 200, 50},
    };
    for (const Cas& c : cas) {
        // The cases share one source, so the previous filter is removed first; left in place, it
        // would combine with the next one.
        for (const auto& col : s.Colonnes())
            col->Filtre.clear();
        if (c.colonne)
            s.Colonne(QString::fromLatin1(c.colonne))->Filtre = QString::fromLatin1(c.filtre);
        // Drops what was read under the previous filter, so that Total() computes again.
        s.InvaliderDonnees();
        QVariantList v;
        const QString sql = s.RequeteTotaux(v);
        // These three tests on the text of the statement tell which route was taken, which the
        // sums alone could not: two routes give the same 280, 200 and 80.
        EXPECT_EQ(sql.contains(QLatin1String("REGLEMENTS_CLIENTS_CUMULS")), c.tenus) << c.filtre;
        EXPECT_EQ(sql.contains(QLatin1String("UNION ALL")), c.propre) << c.filtre;
        EXPECT_EQ(sql.contains(QLatin1String(" JOIN ")), c.jointure) << c.filtre;
        EXPECT_DOUBLE_EQ(s.Total(QStringLiteral("MONTANT")), c.montant) << c.filtre;
        EXPECT_DOUBLE_EQ(s.Total(QStringLiteral("POSE")), c.pose) << c.filtre;
        EXPECT_DOUBLE_EQ(s.Total(QStringLiteral("CREDIT")), c.credit) << c.filtre;
    }

    // The keys without a sub-query (which would keep the engine from
    // following the date index on a grown dossier, and make it sort every
    // payment); the allocations not walked payment by payment: read alone
    // without a filter, met by a hash join with one.
    for (const auto& col : s.Colonnes())
        col->Filtre.clear();
    // Receives the statement's parameter values. Plan() is given only the text, so they are not
    // used below.
    QVariantList v;
    // Firebird writes a separate PLAN for each sub-query, so a single one shows that there is
    // none.
    const QString cles = test::Plan(s.RequeteCles(v));
    EXPECT_EQ(cles.count(QLatin1String("PLAN ")), 1) << qPrintable(cles);
    // With no filter the kept totals are enough: a plan that named an index or a join would mean
    // the payments were being looked up.
    const QString seuls = test::Plan(s.RequeteTotaux(v));
    EXPECT_FALSE(seuls.contains(QLatin1String("INDEX")) || seuls.contains(QLatin1String("JOIN"))) << qPrintable(seuls);
    s.Colonne(QStringLiteral("DATE_REGLEMENT"))->Filtre = QStringLiteral("2025");
    const QString filtres = test::Plan(s.RequeteTotaux(v));
    // A hash join reads each side once, whatever the number of payments. A nested loop would show
    // the allocations' index instead, searched again for each payment, which the next check rules
    // out.
    EXPECT_TRUE(filtres.contains(QLatin1String("HASH"))) << qPrintable(filtres);
    EXPECT_FALSE(filtres.contains(QLatin1String("FK_REG_CLI_AFF"))) << qPrintable(filtres);
}

TEST_F(EcranReglementsClients, CouleursDesEtats)
{
    // Taken in the order of TxTrois: free, in a slip, validated.
    const auto [provisoire, remis, valide] = Trois(QStringLiteral("CRC"), "RQ-C1");
    TxReglementEcrit v;
    v.IdTiers = Tiers(QStringLiteral("CRD"));
    v.Geste = QStringLiteral("VALIDATION");
    const qint64 annule = ReglementEcrit(v);
    // Cancelling goes through the data layer here, since only the colours of the result are
    // tested.
    TxReglements::Annuler(annule, QStringLiteral("Erreur"), DateHeure());

    TxVueReglementsClients* liste = Liste();
    // Compared with the current theme's colours rather than fixed values, so a new palette does
    // not break the test.
    const TColor faible = Couleurs().TexteFaible, accent = Couleurs().Accent;
    struct Cas {
        qint64 id;
        const char16_t* etat;
        const char* code;
        bool estompee, accentuee;
    };
    // The label and the code differ on purpose: a payment in a slip reads « Remis en banque » but
    // keeps the code PROVISOIRE and the same accent. Only the cancelled payment has its whole row
    // dimmed; the accent is on the state cell alone.
    const Cas cas[] = {
        {remis, u"Remis en banque", "PROVISOIRE", false, true},
        {provisoire, u"Provisoire", "PROVISOIRE", false, true},
        {valide, u"Validé", "VALIDE", false, false},
        {annule, u"Annulé", "ANNULE", true, false},
    };
    for (const Cas& c : cas) {
        const int l = Ligne(liste, Numero(c.id));
        ASSERT_GE(l, 0) << c.code;
        EXPECT_EQ(liste->Source()->Valeur(l, QStringLiteral("ETAT")), QString::fromUtf16(c.etat));
        EXPECT_EQ(liste->Source()->Valeur(l, QStringLiteral("ETAT_CODE")), QLatin1String(c.code));
        const auto [ligne, cellule] = StyleEtat(liste, l);
        EXPECT_EQ(ligne == faible, c.estompee) << c.code;
        EXPECT_EQ(cellule == accent, c.accentuee) << c.code;
    }
    // The cancelling payment is a row of its own.
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT NATURE FROM REGLEMENTS_CLIENTS WHERE ID_ANNULE = ?"), {Id64(annule)},
                                         QString()),
              u"ANNULATION");
}

// Two identical validated payments, one refused and one confirmed, so that the only difference
// between the cases is the answer given.
TEST_F(EcranReglementsClients, ValideAnnuleParSonOpposeUneFoisConfirme)
{
    const int32_t client = Tiers(QStringLiteral("CRA"));
    TxReglementEcrit v;
    v.Montant = "40";
    v.IdTiers = client;
    v.Geste = QStringLiteral("VALIDATION");
    const qint64 garde = ReglementEcrit(v);
    const qint64 valide = ReglementEcrit(v);
    TxVueReglementsClients* liste = Liste();
    // The list has its own command under its own key, and the ANNULER key must not offer a second
    // one.
    EXPECT_FALSE(liste->ABouton(QStringLiteral("ANNULER")));
    ASSERT_TRUE(liste->ABouton(QStringLiteral("ANNULER_REGLEMENT")));
    EXPECT_EQ(liste->Bouton(QStringLiteral("ANNULER_REGLEMENT"))->Libelle(), u"Annuler…");
    QStringList annonces;
    // Notes which lists are told to reload. It refers to a local, and TearDown clears it.
    SurDonneesChangees = [&](const QString& cle) { annonces << cle; };
    struct Cas {
        qint64 id;
        int reponse;
        int annulations;
    };
    const Cas cas[] = {{garde, int(mrNo), 0}, {valide, int(mrYes), 1}};
    // The row is sought again in each turn because a cancellation adds a payment, which can move
    // the others.
    for (const Cas& c : cas) {
        FBoites.clear();
        annonces.clear();
        liste->Grille()->AllerA(Ligne(liste, Numero(c.id)));
        FReponse = c.reponse;
        Cliquer(liste, "ANNULER_REGLEMENT");
        // Exactly one box: the question, with no message after it even when the cancellation goes
        // through. Stopping here also protects the [0] below.
        ASSERT_EQ(FBoites.size(), 1) << FBoites.join(QStringLiteral(" // ")).toStdString();
        EXPECT_EQ(FBoites[0], Format(QString::fromUtf8("Annuler le règlement %s ? Une annulation ne se défait pas : ce qu'il payait redevient dû."),
                                     {Numero(c.id)}).Texte());
        EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_ANNULE = ?"), {Id64(c.id)}), c.annulations);
        // The invoices are told only when an opposite was really written, since what is left to
        // pay changes only then.
        EXPECT_EQ(annonces.contains(QStringLiteral("VENTES.FACTURES")), c.annulations == 1);
    }
    // A cheque in a deposit says why, and nothing is asked.
    const qint64 remis = ReglementEcrit(TxReglementEcrit{.IdTiers = client});
    Remettre(remis, "RQ-A1");
    // This payment was written behind the open list; without a refresh its row would be -1.
    liste->Rafraichir();
    FBoites.clear();
    liste->Grille()->AllerA(Ligne(liste, Numero(remis)));
    Cliquer(liste, "ANNULER_REGLEMENT");
    // The text must be the data layer's own reason, word for word, so that the list and the rule
    // cannot drift apart.
    EXPECT_EQ(FBoites, QStringList{TxReglements::MotifBlocage(TxReglements::Lire(remis))});
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_ANNULE = ?"), {Id64(remis)}), 0);
    // No reason asked: the opposite carries none.
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_ANNULE = ? AND MOTIF IS NULL"), {Id64(valide)}), 1);
    // The cancelled payment stays listed with a new state; it is not removed or replaced by its
    // opposite.
    EXPECT_EQ(liste->Source()->Valeur(Ligne(liste, Numero(valide)), QStringLiteral("ETAT")), u"Annulé");
}

// The list never deletes by itself. A payment free of any slip is opened in its entry, where
// deletion belongs, while a blocked one only gets its reason.
TEST_F(EcranReglementsClients, SupprimerPasseParLeMotifDuReglement)
{
    const auto [libre, remis, valide] = Trois(QStringLiteral("CRM"), "RQ-M1");
    TxVueReglementsClients* liste = Liste();
    struct Cas {
        qint64 id;
        bool dialogue;   // opened in the payment entry
        const char* dit; // else the information shown
    };
    const Cas cas[] = {
        {libre, true, nullptr},
        {remis, false, "est dans la remise de chèques RQ-M1 : il ne se modifie plus et ne se supprime plus."},
        {valide, false, "il ne se supprime plus ; il s'annule (Financier ▸ Règlements clients ▸ Annuler) puis se ressaisit."},
    };
    // Yes to every question: if the list asked for a confirmation and deleted, the row count at
    // the end of the loop would show it.
    FReponse = int(mrYes);
    for (const Cas& c : cas) {
        FBoites.clear();
        FDialogues.clear();
        liste->Grille()->AllerA(Ligne(liste, Numero(c.id)));
        Cliquer(liste, "SUPPRIMER");
        EXPECT_EQ(FDialogues.contains(QStringLiteral("DialogueReglement")), c.dialogue) << Numero(c.id).toStdString();
        if (c.dit) {
            ASSERT_EQ(FBoites.size(), 1);
            // Checked twice: the whole text against the data layer, then a fragment against a
            // literal, which catches a reason that is the same on both sides but wrong for the
            // case.
            EXPECT_EQ(FBoites[0], TxReglements::MotifBlocage(TxReglements::Lire(c.id)));
            EXPECT_TRUE(FBoites[0].contains(QString::fromUtf8(c.dit))) << FBoites[0].toStdString();
        }
        // Still there in all three cases: the entry is cancelled by the modal handler and the
        // other two are refused.
        EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(c.id)}), 1);
    }
    // No current row.
    FBoites.clear();
    // A filter that matches no number empties the list, which leaves no current row for the
    // command.
    liste->Grille()->ViderFiltres();
    liste->Source()->Colonne(QStringLiteral("NUMERO"))->Filtre = QStringLiteral("AUCUN");
    liste->Rafraichir();
    Cliquer(liste, "SUPPRIMER");
    // value(0) gives an empty string if no box came up, so the check fails cleanly instead of
    // reading past the end.
    EXPECT_EQ(FBoites.value(0), u"Choisissez d'abord le règlement.");
}

// Calls the deletion directly, without the button, and answers yes to anything asked: the payment
// must survive even on that path.
TEST_F(EcranReglementsClients, LaListeNeSupprimePas)
{
    const int32_t client = Tiers(QStringLiteral("CRS"));
    TxReglementEcrit p;
    p.IdTiers = client;
    const qint64 id = ReglementEcrit(p);
    TxVueReglementsClients* liste = Liste();
    liste->Grille()->AllerA(Ligne(liste, Numero(id)));
    FReponse = int(mrYes);
    liste->SupprimerLigne();
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(id)}), 1);
}

// The list passes the selected payments and the current one to a hook and knows nothing of the
// sending itself. The hook's answer tells whether something was declared, and so whether the
// invoices must reload.
TEST_F(EcranReglementsClients, FactureElectroniqueDesReglements)
{
    const int32_t client = Tiers(QStringLiteral("CRE"));
    TxReglementEcrit p;
    p.IdTiers = client;
    p.Geste = QStringLiteral("SAISIE");
    const qint64 a = ReglementEcrit(p);
    const qint64 b = ReglementEcrit(p);
    TxVueReglementsClients* liste = Liste();
    ASSERT_NE(liste->Bouton(QStringLiteral("FACTURE_ELECTRONIQUE")), nullptr);
    EXPECT_EQ(liste->Bouton(QStringLiteral("FACTURE_ELECTRONIQUE"))->Libelle(), u"Facture électronique…");
    const int la = Ligne(liste, Numero(a));
    const int lb = Ligne(liste, Numero(b));
    ASSERT_GE(la, 0);
    ASSERT_GE(lb, 0);
    liste->Grille()->AllerA(la);

    // Not plugged in: said so.
    TZov_Bouton* bouton = liste->Bouton(QStringLiteral("FACTURE_ELECTRONIQUE"));
    // TearDown clears the hook after each test, so none is set yet and the button must say so
    // rather than do nothing.
    bouton->OnClick(bouton);
    EXPECT_EQ(FBoites.last(), u"Action « Facture électronique » à brancher.");

    // Starts with -1 because the first case expects an empty list: had the hook not been called,
    // -1 would still be there and the check would fail.
    QVector<qint64> recus{-1};
    qint64 courant = -1;
    bool reponse = false;
    // reponse is captured by reference, so each case can change the answer without installing the
    // hook again.
    SurDeposerDesReglements = [&](const QVector<qint64>& ids, qint64 c) {
        recus = ids;
        courant = c;
        return reponse;
    };
    QStringList annonces;
    SurDonneesChangees = [&](const QString& cle) { annonces << cle; };
    struct Cas {
        QVector<int> lignes;     // rows selected
        bool declare;            // what the platform answers
        QVector<qint64> attendus;
        QStringList annonces;
    };
    // With nothing selected the list of ids is empty and only the current row is passed, not
    // repeated as a selection. With both rows selected the two ids come, a still being the current
    // one.
    const Cas cas[] = {
        {{}, false, {}, {}},
        {{la, lb}, true, {a, b}, {QStringLiteral("VENTES.FACTURES")}},
    };
    for (const Cas& c : cas) {
        annonces.clear();
        reponse = c.declare;
        liste->Grille()->AllerA(la);
        if (!c.lignes.isEmpty())
            liste->Grille()->SelectionnerLignes(c.lignes);
        bouton->OnClick(bouton);
        QVector<qint64> tries = recus;
        // The order of a selection is not part of the contract, so both sides are sorted before
        // being compared.
        std::sort(tries.begin(), tries.end());
        QVector<qint64> attendus = c.attendus;
        std::sort(attendus.begin(), attendus.end());
        EXPECT_EQ(tries, attendus);
        EXPECT_EQ(courant, a);
        EXPECT_EQ(annonces, c.annonces);
    }
}

// Checks that installing the screens ties this key to the right class, the link through which the
// main window opens the list.
TEST_F(EcranReglementsClients, Inscrite)
{
    InstallerEcransPaiements();
    auto* v = TxRegistreVues::Classe(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"))(nullptr);
    EXPECT_NE(dynamic_cast<TxVueReglementsClients*>(v), nullptr);
    // Created with a null parent, so no other object owns the view and the test deletes it.
    delete v;
}

} // namespace
