// The third-party lists and forms on a copy of the model: active rows and
// the two common views, the deletion refusals, the customer form's family,
// sales category, depot and kept fields, consultation, the representative's
// narrow header and the sample-dossier cap.
#include "core/Connexion.h"
#include "core/Exemple.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/lists/Dispositions.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/Clients.h"
#include "data/reference/Familles.h"
#include "data/reference/Fournisseurs.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Representants.h"
#include "data/reference/Transporteurs.h"
#include "report/preview/ApercusEcrans.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Fournisseurs.h"
#include "screens/18-third-parties/Representants.h"
#include "screens/18-third-parties/Tiers.h"
#include "screens/18-third-parties/Transporteurs.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Grille.h"

#include <QDialog>

#include <functional>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Tests the third-party lists and forms in a bare test window, without the main shell. Client and
// Representant store records through the data layer; Liste and Fiche then show a screen on them,
// and the cases compare its widgets with what SQL or a new reading finds. Both put their screen in
// FFenetre, so opening one replaces the one before, and its pointer must not be used afterwards.
// The modal hook answers Yes to every box and keeps its texts in FBoites, where the refusals are
// looked for.
class EcransTiers : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FBoites;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        // Forced so that the header height of 94 pixels checked for the representative does not
        // depend on the machine's screen.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        Connexion().DansTransaction([] {
            // The copied model may already hold these countries, and UPDATE OR INSERT accepts both
            // situations where a plain INSERT would fail on the duplicate code. The zones matter
            // too: DE in zone UE is what the sales category case relies on.
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FR') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('DE', 'Allemagne', 'UE') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GC', 'Garage', 'FR')"));
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE, SYMBOLE) VALUES ('EUR', 'Euro', '€') MATCHING (CODE)"));
        });
        TxReferences::Vider();
        OuvrirSession({});
        // Yes both confirms a question and closes a message, so a deletion always goes as far as
        // its rule lets it. FBoites grows through the whole case; a case that looks for one step's
        // message clears it just before that step.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            // The labels are searched at every depth and joined, so a check with contains() need
            // not know which label of the box carries the message.
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return mrYes;
        };
    }
    void TearDown() override
    {
        // The window goes while the hook is still set, so a box raised by its closing would be
        // answered instead of waiting for a user.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        // This record is global and outlives the fixture; left filled, it could make a later case
        // believe that its own form had saved.
        DernierEnregistrement() = {};
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // The administrator, or a user with only the given rights.
    void OuvrirSession(const QHash<QString, TxDroits>& droits)
    {
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        // An empty table means the administrator, so a user with no right at all cannot be asked
        // for with {}: at least one key must be given.
        u.EstAdmin = droits.isEmpty();
        Session().Ouvrir(u);
        if (!droits.isEmpty())
            Session().DefinirDroits(droits);
    }
    // The name and town go into the first address, which a new customer already has. An
    // idRepresentant of 0 stands for no representative. Returns the id given by the save.
    static int32_t Client(const QString& nom, bool actif = true, int32_t idRepresentant = 0)
    {
        TxFicheClient c = TxClients::Nouveau();
        c.Adresses[0].Nom = nom;
        c.Adresses[0].Ville = QStringLiteral("TOURS");
        c.Actif = actif;
        c.IdRepresentant = idRepresentant;
        return TxClients::Enregistrer(c);
    }
    static int32_t Representant(const QString& nom)
    {
        TxFicheTiers t = TxRepresentants::Nouveau();
        // A new representative may come without an address, and Adresses[0] below would then be
        // out of range. The address made here takes both main roles, billing and delivery.
        if (t.Adresses.isEmpty()) {
            TxAdresseTiers a;
            a.Vider();
            a.Ordre = 1;
            a.FacturationPrincipale = true;
            a.LivraisonPrincipale = true;
            t.Adresses << a;
        }
        t.Adresses[0].Nom = nom;
        return TxRepresentants::Enregistrer(t);
    }
    // The key is set before the view is shown and activated, and the pending events are run so
    // that what the opening posted is done on return. The pointer is good until the next Liste or
    // Fiche replaces the window.
    template <class V>
    V* Liste(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1200, 700);
        auto* v = new V;
        v->SetCle(cle);
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // The record is chosen by text: "0" opens a new one, a number opens the stored record with
    // that id, and "COPIER:" before a number opens a copy of it. The events are run before
    // returning, as in Liste.
    template <class F>
    F* Fiche(const QString& cle, const QString& enreg = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(940, 800);
        auto* f = new F;
        f->SetCle(cle);
        FFenetre->Montrer(f);
        f->Ouvrir(enreg);
        QCoreApplication::processEvents();
        return f;
    }
    static QStringList Noms(TxSourceListe* s)
    {
        QStringList r;
        for (int i = 0; i < s->NbLignes(); ++i)
            r << s->Valeur(i, QStringLiteral("NOM"));
        // Sorted here so that the comparisons do not depend on the order in which the list shows
        // its rows.
        r.sort();
        return r;
    }
};

// What the installer registers, RetirerEcransTiers takes back whole: a later
// use in the same process (a customers' template previewed without the
// shell) meets no list of a screen that is gone.
TEST(InstallationTiers, RetirerRendLesRegistresCommeAvant)
{
    RetirerEcransTiers(); // whatever an earlier case of this process left
    // Taken after the removal above, so the reference state holds none of these screens even if an
    // earlier case had installed them.
    const QStringList vues = TxRegistreVues::Cles(), apercus = report::TxApercusEcrans::Inscrits();
    InstallerEcransTiers();
    EXPECT_TRUE(TxRegistreVues::EstInscrite(QStringLiteral("TIERS.CLIENTS")));
    EXPECT_TRUE(TxRegistreVues::EstInscrite(QStringLiteral("TIERS.MODIF_GROUPEE")));
    EXPECT_TRUE(report::TxApercusEcrans::EstInscrit(QStringLiteral("CLIENTS")));
    RetirerEcransTiers();
    // Whole lists are compared, order included: a key left behind, a key too many removed or a
    // changed order would each fail.
    EXPECT_EQ(TxRegistreVues::Cles(), vues);
    EXPECT_EQ(report::TxApercusEcrans::Inscrits(), apercus);
}

TEST_F(EcransTiers, ListeDesClientsActifsEtSesDeuxVues)
{
    Client(QStringLiteral("Actif SA"));
    Client(QStringLiteral("Ancien SARL"), false);
    auto* v = Liste<TxVueClients>(QStringLiteral("TIERS.CLIENTS"));
    // Two customers are stored and one row is expected: the list leaves out the inactive one with
    // no view chosen.
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 1; }));
    EXPECT_EQ(Noms(v->Source()), QStringList{QStringLiteral("Actif SA")});
    ASSERT_TRUE(v->MenuActif());
    QStringList vues;
    for (const TxEntreeDisposition& e : TxDispositions::Lister(QStringLiteral("TIERS.CLIENTS")))
        vues << e.Nom;
    EXPECT_TRUE(vues.contains(QStringLiteral("Actifs")));
    EXPECT_TRUE(vues.contains(QStringLiteral("Inactifs")));
    TxDispositionListe d;
    // The view is loaded into a layout of its own, so this proves that it can be read by its name
    // without changing the list on screen.
    ASSERT_TRUE(TxDispositions::ChargerNommee(QStringLiteral("TIERS.CLIENTS"), QStringLiteral("Inactifs"), d));
}

// The customers' and suppliers' keys read no contact: sorted by name, the
// engine would compute every row's first contact; a page reads each
// customer's own contacts, never all the dossier's in key order.
TEST_F(EcransTiers, ClesDesTiersSansLeursContacts)
{
    Client(QStringLiteral("Actif SA"));
    const auto cles = [](TxVueListeTiers* v) {
        QVariantList valeurs;
        // RequeteCles returns the SQL and fills valeurs with its parameters; only the text is
        // needed to get the plan. Firebird writes one PLAN for each separate selection, so a count
        // of 1 means that no subquery is run beside the main one.
        const QString plan = test::Plan(v->Source()->RequeteCles(valeurs));
        EXPECT_EQ(plan.count(QStringLiteral("PLAN ")), 1) << qPrintable(v->Cle()) << qPrintable(plan);
        EXPECT_FALSE(plan.contains(QLatin1String("TIERS_CONTACTS"))) << qPrintable(v->Cle()) << qPrintable(plan);
    };
    cles(Liste<TxVueFournisseurs>(QStringLiteral("TIERS.FOURNISSEURS")));
    cles(Liste<TxVueClients>(QStringLiteral("TIERS.CLIENTS")));
    for (const char* vue : {"V_CLIENTS", "V_FOURNISSEURS"}) {
        // Here the telephone is asked for, so the contacts table may appear in the plan. What is
        // refused is walking it through its primary key order, which would go over the contacts of
        // the whole dossier.
        const QString plan = test::Plan(QStringLiteral("SELECT TELEPHONE FROM %1").arg(QString::fromLatin1(vue)));
        EXPECT_FALSE(plan.contains(QLatin1String("ORDER PK_TIERS_CONTACTS"))) << vue << qPrintable(plan);
    }
    auto* v = Liste<TxVueClients>(QStringLiteral("TIERS.CLIENTS"));
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 1; }));
    EXPECT_EQ(Noms(v->Source()), QStringList{QStringLiteral("Actif SA")});
}

// Each list refuses to delete what is still used, with its count and the hint.
TEST_F(EcransTiers, SuppressionsRefuseesTantQueLaFicheSert)
{
    const int32_t rep = Representant(QStringLiteral("Paul Vendeur"));
    const int32_t client = Client(QStringLiteral("Garage Martin"), true, rep);
    const QString indice = QStringLiteral("\r\n\r\nDécochez « Fiche active » dans sa fiche pour cesser de le proposer.");
    // The rule is first asked directly for its exact text, then met again through the list, where
    // the box only has to contain it.
    EXPECT_EQ(MotifNonSuppressionRepresentant(rep),
              QStringLiteral("1 client ou famille nomme ce représentant : il ne peut pas être supprimé.") + indice);
    auto* v = Liste<TxVueRepresentants>(QStringLiteral("TIERS.REPRESENTANTS"));
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 1; }));
    v->SupprimerLigne();
    QCoreApplication::processEvents();
    // The default of -1 keeps a query without a result apart from a count of 0 or 1, so a failed
    // reading cannot pass for an answer.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE ID_TIERS = ?"), {rep}, -1), 1);
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("nomme ce représentant"))) << FBoites.join(u'\n').toStdString();

    // Unused: the carrier goes.
    TxFicheTiers t;
    TxExtTransporteur x;
    TxTransporteurs::Nouveau(t, x);
    t.Adresses[0].Nom = QStringLiteral("Transports Rapides");
    const int32_t tra = TxTransporteurs::Enregistrer(t, x);
    // An empty reason means that deletion is allowed. The same carrier gets a reason as soon as a
    // customer's row names it, just below.
    EXPECT_TRUE(MotifNonSuppressionTransporteur(tra).isEmpty());
    Connexion().Executer(QStringLiteral("UPDATE TIERS_CLIENT SET ID_TRANSPORTEUR = ? WHERE ID_TIERS = ?"), {tra, client});
    EXPECT_EQ(MotifNonSuppressionTransporteur(tra),
              QStringLiteral("1 client nomme ce transporteur : il ne peut pas être supprimé.") + indice);

    // A customer paid by another: its own data rule, through the list.
    const int32_t paye = Client(QStringLiteral("Filiale"));
    // Filiale is paid for by Garage Martin, so Garage Martin is the one that cannot go.
    Connexion().Executer(QStringLiteral("UPDATE TIERS_CLIENT SET ID_TIERS_PAYEUR = ?, TYPE_TIERS_PAYEUR = 'PAYEUR_SIMPLE' WHERE ID_TIERS = ?"),
                         {client, paye});
    FBoites.clear();
    auto* c = Liste<TxVueClients>(QStringLiteral("TIERS.CLIENTS"));
    ASSERT_TRUE(Attendre([&] { return c->Source()->NbLignes() == 2; }));
    // SupprimerLigne acts on the current row. Two customers are listed, so the row is found by its
    // name and not by an assumed position.
    for (int i = 0; i < c->Source()->NbLignes(); ++i)
        if (c->Source()->Valeur(i, QStringLiteral("NOM")) == QStringLiteral("Garage Martin"))
            c->Grille()->AllerA(i);
    c->SupprimerLigne();
    QCoreApplication::processEvents();
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE ID_TIERS = ?"), {client}, -1), 1);
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("1 autre client paie par ce client"))) << FBoites.join(u'\n').toStdString();
}

TEST_F(EcransTiers, FicheClientNouvelleEnregistreeEtRelue)
{
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE) VALUES ('PRO', 'Professionnels')"));
    });
    const int32_t rep = Representant(QStringLiteral("Paul Vendeur"));
    TxFamilleClient fam = TxFamillesClient::Nouveau();
    fam.Code = QStringLiteral("GAR");
    fam.Libelle = QStringLiteral("Garages");
    fam.TypeTarif = QStringLiteral("PRO");
    // The family carries both a tariff and a representative, so that choosing it in the form can
    // be seen to fill two other fields.
    fam.IdRepresentant = rep;
    TxFamillesClient::Enregistrer(fam);
    TxReferences::Vider();

    auto* f = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("0"));
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("Nouveau client"));
    EXPECT_GE(f->Sections()->IndexDe(QStringLiteral("CONDITIONS")), 0);
    EXPECT_GE(f->Sections()->IndexDe(QStringLiteral("BANQUE")), 0);
    // One depot only: no depot to choose.
    EXPECT_TRUE(f->LsDepot()->isHidden());
    EXPECT_TRUE(f->CbActive()->Coche());
    f->ChNom()->SetTexte(QStringLiteral("Garage Martin"));
    f->LsFamille()->ChoisirCode(QStringLiteral("GAR"));
    EXPECT_EQ(f->LsTypeTarif()->Valeur(), QStringLiteral("PRO"));
    // The representative is compared by the id held as the entry's data, while the tariff above is
    // compared by its code.
    EXPECT_EQ(f->LsRepresentant()->DonneeCourante(), rep);
    f->NbEncours()->SetValeur(5000);
    f->LsDepassement()->ChoisirCode(QStringLiteral("REFUSER"));
    f->CbFactureBl()->SetCoche(true);
    f->CbSansRelance()->SetCoche(true);
    // Typed in groups of four, as on a bank document; the second form must give back the same 27
    // characters without the spaces.
    f->ChIban()->SetTexte(QStringLiteral("FR76 3000 6000 0112 3456 7890 189"));
    f->ChBic()->SetTexte(QStringLiteral("AGRIFRPP"));
    ASSERT_TRUE(f->Enregistrer());
    // A form opened on "0" takes the id of the row it has just created, so from here CleEnreg
    // names a stored customer.
    const int32_t id = f->CleEnreg().toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(DernierEnregistrement().CleVue, QStringLiteral("TIERS.CLIENTS.FICHE"));
    EXPECT_EQ(DernierEnregistrement().CleEnreg, QString::number(id));
    EXPECT_TRUE(DernierEnregistrement().Creation);

    // A second form reads the customer from the database. Checking the first one would only show
    // what had been typed into it.
    auto* g = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QString::number(id));
    EXPECT_EQ(g->ChNom()->Texte(), QStringLiteral("Garage Martin"));
    EXPECT_EQ(g->LsFamille()->Valeur(), QStringLiteral("GAR"));
    EXPECT_EQ(g->LsTypeTarif()->Valeur(), QStringLiteral("PRO"));
    EXPECT_EQ(g->LsRepresentant()->DonneeCourante(), rep);
    EXPECT_DOUBLE_EQ(g->NbEncours()->Valeur(), 5000);
    EXPECT_EQ(g->LsDepassement()->Valeur(), QStringLiteral("REFUSER"));
    EXPECT_TRUE(g->CbFactureBl()->Coche());
    // Never ticked: it shows that the two invoicing boxes are stored apart and that CbFactureBl
    // does not carry this one along.
    EXPECT_FALSE(g->CbFactureCde()->Coche());
    EXPECT_TRUE(g->CbSansRelance()->Coche());
    EXPECT_EQ(g->ChIban()->Texte(), QStringLiteral("FR7630006000011234567890189"));
    // Read by SQL from the bank table, to see where the BIC was stored; trimmed so that any
    // padding does not count.
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT BIC FROM TIERS_BANQUE WHERE ID_TIERS = ?"), {id}, QString()).trimmed(),
              QStringLiteral("AGRIFRPP"));
}

// Identifiers typed with a wrong key: the warning under the field at once,
// naming the check, gone when the key is right; the record still saves.
TEST_F(EcransTiers, ClesFaussesSignaleesALaFrappe)
{
    auto* f = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("0"));
    f->ChNom()->SetTexte(QStringLiteral("Transports Fauxclé"));
    ASSERT_EQ(f->LsTypeIdent()->Valeur(), QStringLiteral("1"));
    f->ChIdentifiant()->Edit()->setFocus();
    Taper(f->ChIdentifiant()->Edit(), QStringLiteral("901 123 455 0001"));
    EXPECT_FALSE(f->ChIdentifiant()->Signale()) << "13 digits are not judged";
    // The fourteenth digit brings the check. The Luhn sum of 90112345500015 is 40, a multiple of
    // ten; with 6 at the end it is 41, so the key is wrong. Replacing that digit by 5 below clears
    // the warning.
    Taper(f->ChIdentifiant()->Edit(), QStringLiteral("6"));
    EXPECT_TRUE(f->ChIdentifiant()->Signale());
    EXPECT_EQ(f->ChIdentifiant()->Message(), QStringLiteral("La clé de ce SIRET ne correspond pas : vérifiez les 14 chiffres."));
    f->ChIdentifiant()->Edit()->backspace();
    Taper(f->ChIdentifiant()->Edit(), QStringLiteral("5"));
    EXPECT_FALSE(f->ChIdentifiant()->Signale());
    EXPECT_TRUE(f->ChIdentifiant()->Message().isEmpty());
    f->ChIdentifiant()->Edit()->selectAll();
    // Nine digits are judged as a SIREN, with its own message. The Luhn sum is 31 here, while
    // 901123455 gives 30 and would pass.
    Taper(f->ChIdentifiant()->Edit(), QStringLiteral("901123456"));
    EXPECT_EQ(f->ChIdentifiant()->Message(), QStringLiteral("La clé de ce SIREN ne correspond pas : vérifiez les 9 chiffres."));

    f->ChNumTva()->Edit()->setFocus();
    // The French key is (12 + 3 x (SIREN mod 97)) mod 97. For 901123455 the remainder is 51, then
    // 12 + 153 = 165, and 165 mod 97 = 68: the 69 typed here is one too many.
    Taper(f->ChNumTva()->Edit(), QStringLiteral("FR69901123455"));
    EXPECT_EQ(f->ChNumTva()->Message(),
              QStringLiteral("La clé de ce numéro de TVA ne correspond pas : vérifiez les 11 chiffres."));
    f->Sections()->Activer(QStringLiteral("BANQUE"));
    f->ChIban()->Edit()->setFocus();
    // Six groups of four make 24 characters against the 27 of a French IBAN, so the message speaks
    // of the length and not of the key.
    Taper(f->ChIban()->Edit(), QStringLiteral("FR23 3000 6000 0112 3456 7890"));
    EXPECT_EQ(f->ChIban()->Message(), QStringLiteral("Un IBAN de ce pays (FR) a 27 caractères, celui-ci en a 24 : vérifiez-le."));
    f->ChBic()->Edit()->setFocus();
    Taper(f->ChBic()->Edit(), QStringLiteral("BNP1FRPP"));
    EXPECT_FALSE(f->ChBic()->Signale()) << "ISO 9362:2014 allows digits in the first four";

    // Another scheme than SIRET: the identifier is not judged as one.
    f->LsTypeIdent()->ChoisirCode(QStringLiteral("6"));
    EXPECT_FALSE(f->ChIdentifiant()->Signale());
    // Going back to the first scheme judges the same text again without a new keystroke: the check
    // follows the type as well as the identifier.
    f->LsTypeIdent()->ChoisirCode(QStringLiteral("1"));
    EXPECT_TRUE(f->ChIdentifiant()->Signale());

    // Stored data and imports may hold such values: the save takes them,
    // and the warnings stay under the fields.
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const int32_t id = f->CleEnreg().toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT IDENTIFIANT FROM TIERS WHERE ID_TIERS = ?"), {id}, QString()).trimmed(),
              QStringLiteral("901123456"));
    EXPECT_EQ(f->ChIdentifiant()->Message(), QStringLiteral("La clé de ce SIREN ne correspond pas : vérifiez les 9 chiffres."));
    EXPECT_TRUE(f->ChIban()->Signale());
}

// A new private customer is not subject to VAT unless ticked.
TEST_F(EcransTiers, NouveauParticulierNonAssujetti)
{
    auto* f = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("0"));
    EXPECT_TRUE(f->CbTva()->Coche());
    f->ChNom()->SetTexte(QStringLiteral("Jeanne Martin"));
    // One choice moves two other fields: the identifier type goes to 7 and the VAT box, ticked on
    // a new form, is cleared.
    f->LsStatut()->ChoisirCode(QStringLiteral("PARTICULIER"));
    EXPECT_EQ(f->LsTypeIdent()->Valeur(), QStringLiteral("7"));
    EXPECT_FALSE(f->CbTva()->Coche());
    ASSERT_TRUE(f->Enregistrer());
    const int32_t id = f->CleEnreg().toInt();
    // CASE turns the boolean into 1 or 0, and -1 is left for a missing row, so an unsaved customer
    // cannot pass for one not subject to VAT.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT CASE WHEN ASSUJETTI_TVA THEN 1 ELSE 0 END FROM TIERS WHERE ID_TIERS = ?"),
                                         {id}, -1),
              0);
    // Ticked by the user, it stays so.
    f->CbTva()->SetCoche(true);
    // The status is still PARTICULIER at this save: the rule applies when the status is chosen,
    // not each time the form is stored, so the user's tick survives.
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT CASE WHEN ASSUJETTI_TVA THEN 1 ELSE 0 END FROM TIERS WHERE ID_TIERS = ?"),
                                         {id}, -1),
              1);
    // Back to a company: subject to VAT again.
    f->LsStatut()->ChoisirCode(QStringLiteral("ENTREPRISE"));
    EXPECT_TRUE(f->CbTva()->Coche());
}

// What the form does not show survives its save; an inactive representative
// stays named.
TEST_F(EcransTiers, ChampsNonMontresGardes)
{
    const int32_t rep = Representant(QStringLiteral("Ancien Vendeur"));
    const int32_t id = Client(QStringLiteral("Prospect Nord"), true, rep);
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE TIERS SET NATURE = 'PROSPECT' WHERE ID_TIERS = ?"), {id});
        // Accounts are set by SQL to values of this customer's own, so a save that put back
        // default accounts would be seen.
        Connexion().Executer(QStringLiteral("UPDATE TIERS_CLIENT SET COMPTE_COMPTABLE = '411PN', COMPTE_ACOMPTE = '4191PN' WHERE ID_TIERS = ?"),
                             {id});
        Connexion().Executer(QStringLiteral("UPDATE TIERS SET ACTIF = FALSE WHERE ID_TIERS = ?"), {rep});
    });
    // The representative has just been made inactive behind the reference lists; they are emptied
    // so that the form meets him in that state.
    TxReferences::Vider();
    // Read before the form opens, to have the stored values from before its save to compare with.
    const TxFicheClient avant = TxClients::Lire(id);
    auto* f = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QString::number(id));
    EXPECT_EQ(f->LsRepresentant()->DonneeCourante(), rep);
    // One visible field is changed so that the save has something to write; everything else must
    // come through it as it was.
    f->NbRemise()->SetValeur(5);
    ASSERT_TRUE(f->Enregistrer());
    const TxFicheClient apres = TxClients::Lire(id);
    EXPECT_EQ(apres.Nature, QStringLiteral("PROSPECT"));
    EXPECT_EQ(apres.CompteComptable, avant.CompteComptable);
    EXPECT_EQ(apres.CompteAcompte, avant.CompteAcompte);
    EXPECT_EQ(apres.IdRepresentant, rep);
    EXPECT_DOUBLE_EQ(apres.Remise, 5);
}

TEST_F(EcransTiers, PaysDeLUnionProposeSaCategorie)
{
    Connexion().DansTransaction([] {
        // Beside the model's UE, two that come before it by code.
        Connexion().Executer(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('EU1', 'UE un', 'UE')"));
        Connexion().Executer(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('EU0', 'UE zéro', 'UE')"));
    });
    TxReferences::Vider();
    auto* f = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("0"));
    f->LsPays()->ChoisirCode(QStringLiteral("DE"));
    // Three categories now share the zone UE. By code the order is EU0, EU1, UE, so EU0 is
    // proposed, although EU1 was inserted before it.
    EXPECT_EQ(f->LsCategorie()->Valeur(), QStringLiteral("EU0"));
}

TEST_F(EcransTiers, DepotSeulementAvecPlusieursDepots)
{
    // Written before the form is opened, which then shows the depot field. The new customer case
    // checks the opposite: without this preference the field is hidden.
    TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("OUI"));
    auto* f = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("0"));
    EXPECT_FALSE(f->LsDepot()->isHidden());
}

TEST_F(EcransTiers, VoirSansModifierOuvreEnConsultation)
{
    const int32_t id = Client(QStringLiteral("Garage Martin"));
    // The customer is created under the administrator's session first; this user may see the list
    // and the form but holds no right to change them.
    OuvrirSession({{QStringLiteral("TIERS.CLIENTS.FICHE"), TxDroits{dVoir}}, {QStringLiteral("TIERS.CLIENTS"), TxDroits{dVoir}}});
    auto* f = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QString::number(id));
    EXPECT_TRUE(f->Consultation());
}

TEST_F(EcransTiers, RepresentantSansEntreprise)
{
    auto* f = Fiche<TxVueFicheRepresentant>(QStringLiteral("TIERS.REPRESENTANTS.FICHE"), QStringLiteral("0"));
    EXPECT_EQ(f->Entete()->height(), 94);
    // A negative index is how a missing section is told. LsStatut is likewise null on this form,
    // so code shared by the third-party forms must test it before use.
    EXPECT_LT(f->Sections()->IndexDe(QStringLiteral("ENTREPRISE")), 0);
    EXPECT_FALSE(f->LsStatut());
    // The header holds the code alone.
    EXPECT_FALSE(f->Entete()->isAncestorOf(f->CbActive()));
    EXPECT_TRUE(f->Entete()->isAncestorOf(f->ChCode()));
    f->ChNom()->SetTexte(QStringLiteral("Paul Vendeur"));
    // Stored inactive from its creation, which shows that the box is still saved although it sits
    // outside the header.
    f->CbActive()->SetCoche(false);
    ASSERT_TRUE(f->Enregistrer());
    const int32_t id = f->CleEnreg().toInt();
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT IIF(ACTIF, 1, 0) FROM TIERS WHERE ID_TIERS = ?"), {id}, -1), 0);
}

TEST_F(EcransTiers, TransporteurEtSaGrille)
{
    Connexion().Executer(QStringLiteral("INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE) VALUES ('G1', 'Grille un')"));
    // The grid was inserted by SQL, so the lists are emptied before the form opens; otherwise
    // ChoisirCode could miss G1 and return false.
    TxReferences::Vider();
    auto* f = Fiche<TxVueFicheTransporteur>(QStringLiteral("TIERS.TRANSPORTEURS.FICHE"), QStringLiteral("0"));
    f->ChNom()->SetTexte(QStringLiteral("Transports Rapides"));
    ASSERT_TRUE(f->LsGrille()->ChoisirCode(QStringLiteral("G1")));
    ASSERT_TRUE(f->Enregistrer());
    TxFicheTiers t;
    TxExtTransporteur x;
    // The grid's code belongs to the carrier's extension x, not to the common record t, and Lire
    // fills both.
    TxTransporteurs::Lire(f->CleEnreg().toInt(), t, x);
    EXPECT_EQ(x.CodeGrille, QStringLiteral("G1"));
}

TEST_F(EcransTiers, DossierDExempleLimiteATrenteTiers)
{
    for (int i = 1; i <= 30; ++i)
        Client(QStringLiteral("Client %1").arg(i));
    // Marked only after the 30 customers are stored: the dossier is exactly at its limit when the
    // form tries to add the next one.
    TxExemple::Marquer(true);
    auto* f = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("0"));
    f->ChNom()->SetTexte(QStringLiteral("Le trente et unième"));
    FBoites.clear();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral(
        "dossier d'exemple : 30 tiers de ce type au plus. Créez votre propre dossier pour aller plus loin.")))
        << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'CLIENT'"), {}, -1), 30);
    // The refused form stays modified, so what was typed is still there to be saved elsewhere or
    // given up.
    EXPECT_TRUE(f->Modifiee());
    // Another kind has its own 30.
    auto* s = Fiche<TxVueFicheFournisseur>(QStringLiteral("TIERS.FOURNISSEURS.FICHE"), QStringLiteral("0"));
    s->ChNom()->SetTexte(QStringLiteral("Pièces Est"));
    // The dossier is still marked and still holds 30 customers; the supplier is accepted because
    // the limit counts each type of third party alone.
    EXPECT_TRUE(s->Enregistrer());
    TxExemple::Marquer(false);
}

// Deleting from inside the form: a customer still used stays, with its
// reason and the form open; an unused representative goes.
TEST_F(EcransTiers, SuppressionDepuisLaFiche)
{
    // Two links block two deletions: Garage Martin names the representative, and Filiale is paid
    // for by Garage Martin. Only the first link is undone further down.
    const int32_t rep = Representant(QStringLiteral("Paul Vendeur"));
    const int32_t client = Client(QStringLiteral("Garage Martin"), true, rep);
    const int32_t paye = Client(QStringLiteral("Filiale"));
    Connexion().Executer(QStringLiteral("UPDATE TIERS_CLIENT SET ID_TIERS_PAYEUR = ?, TYPE_TIERS_PAYEUR = 'PAYEUR_SIMPLE' WHERE ID_TIERS = ?"),
                         {client, paye});
    const QString compte = QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE ID_TIERS = ?");

    auto* c = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QString::number(client));
    FBoites.clear();
    c->Supprimer();
    QCoreApplication::processEvents();
    EXPECT_EQ(Connexion().ScalaireEntier(compte, {client}, -1), 1);
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("1 autre client paie par ce client"))) << FBoites.join(u'\n').toStdString();
    EXPECT_TRUE(c->isVisible());
    // The same key shows that the form still stands on its customer after the refusal and has not
    // turned into an empty new one.
    EXPECT_EQ(c->CleEnreg(), QString::number(client));

    // The representative a customer names is refused from its form too.
    auto* r = Fiche<TxVueFicheRepresentant>(QStringLiteral("TIERS.REPRESENTANTS.FICHE"), QString::number(rep));
    FBoites.clear();
    r->Supprimer();
    QCoreApplication::processEvents();
    EXPECT_EQ(Connexion().ScalaireEntier(compte, {rep}, -1), 1);
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("1 client ou famille nomme ce représentant"))) << FBoites.join(u'\n').toStdString();

    // Unused once the customer forgets it: confirmed, gone, the shell told.
    Connexion().Executer(QStringLiteral("UPDATE TIERS_CLIENT SET ID_REPRESENTANT = NULL WHERE ID_TIERS = ?"), {client});
    auto* r2 = Fiche<TxVueFicheRepresentant>(QStringLiteral("TIERS.REPRESENTANTS.FICHE"), QString::number(rep));
    QString notifiee;
    // Set before the deletion, which is what calls it, and removed right after: the lambda holds a
    // reference to a local variable and must not outlive this case.
    SurDonneesChangees = [&](const QString& cle) { notifiee = cle; };
    r2->Supprimer();
    SurDonneesChangees = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(Connexion().ScalaireEntier(compte, {rep}, -1), 0);
    EXPECT_EQ(notifiee, QStringLiteral("TIERS.REPRESENTANTS.FICHE"));
    // A deletion is announced through the same record as a save, with Creation false.
    EXPECT_EQ(DernierEnregistrement().CleVue, QStringLiteral("TIERS.REPRESENTANTS.FICHE"));
    EXPECT_FALSE(DernierEnregistrement().Creation);
}

// "COPIER:" opens the source's values as a new customer under a new code;
// its save creates a second row and leaves the source as it was.
TEST_F(EcransTiers, ClientOuvertParCopie)
{
    // Stored through the data layer with a mandate and an account, so the copy has one field to
    // leave behind and one to keep.
    TxFicheClient src = TxClients::Nouveau();
    src.Adresses[0].Nom = QStringLiteral("Garage Martin");
    src.Adresses[0].Ville = QStringLiteral("TOURS");
    src.Remise = 7;
    src.Iban = QStringLiteral("FR7630006000011234567890189");
    src.MandatSepa = QStringLiteral("RUM-1");
    const int32_t source = TxClients::Enregistrer(src);
    // The source was saved without typing a code; the save gave it one, so it has to be read back
    // before the two codes can be compared.
    const QString codeSource = TxClients::Lire(source).Code;

    auto* f = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("COPIER:") + QString::number(source));
    EXPECT_EQ(f->ChNom()->Texte(), QStringLiteral("Garage Martin"));
    EXPECT_DOUBLE_EQ(f->NbRemise()->Valeur(), 7);
    EXPECT_FALSE(f->ChCode()->Texte().isEmpty());
    EXPECT_NE(f->ChCode()->Texte(), codeSource);
    // The account is copied; a mandate belongs to one customer.
    EXPECT_EQ(f->ChIban()->Texte(), QStringLiteral("FR7630006000011234567890189"));
    EXPECT_TRUE(f->ChMandat()->Texte().isEmpty());
    // A copy counts as modified before anything is typed, since none of it is stored yet; leaving
    // it would lose the new customer.
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer());
    const int32_t copie = f->CleEnreg().toInt();
    ASSERT_GT(copie, 0);
    EXPECT_NE(copie, source);
    EXPECT_EQ(DernierEnregistrement().CleVue, QStringLiteral("TIERS.CLIENTS.FICHE"));
    EXPECT_EQ(DernierEnregistrement().CleEnreg, QString::number(copie));
    EXPECT_TRUE(DernierEnregistrement().Creation);
    // Saved again, the copy is an existing customer: no creation told.
    f->NbRemise()->SetValeur(8);
    ASSERT_TRUE(f->Enregistrer());
    // The first save gave the form the id of the copy. The second updates that row, so the key
    // stays the same and no third customer appears.
    EXPECT_EQ(f->CleEnreg(), QString::number(copie));
    EXPECT_FALSE(DernierEnregistrement().Creation);
    const TxFicheClient lue = TxClients::Lire(copie);
    EXPECT_DOUBLE_EQ(lue.Remise, 8);
    const TxFicheClient avant = TxClients::Lire(source);
    EXPECT_EQ(avant.Code, codeSource);
    EXPECT_EQ(avant.MandatSepa, QStringLiteral("RUM-1"));
    EXPECT_EQ(avant.Adresses.size(), 1);
}

// Refused input: the message where it belongs, the form open and modified,
// nothing written.
TEST_F(EcransTiers, SaisiesRefuseesRienNEstEcrit)
{
    // This customer serves twice: its code is the one already taken, and it is the single row
    // expected after each refusal.
    const int32_t existant = Client(QStringLiteral("Garage Martin"));
    const QString codePris = TxClients::Lire(existant).Code;
    // Names the place where each message is expected: under the code, under the name, or in a box.
    // The switch below checks accordingly.
    enum Ou { surCode, surNom, enBoite };
    struct Cas {
        const char* nom;
        std::function<void(TxVueFicheClient*)> saisir;
        Ou ou;
        QString message;
    };
    const Cas cas[] = {
        {"code d'un autre client",
         [&](TxVueFicheClient* f) {
             f->ChNom()->SetTexte(QStringLiteral("Nouveau Garage"));
             f->ChCode()->SetTexte(codePris);
         },
         surCode, QStringLiteral("Ce code est déjà attribué")},
        {"aucune adresse de facturation",
         [](TxVueFicheClient* f) {
             f->ChNom()->SetTexte(QStringLiteral("Nouveau Garage"));
             // Changed in the form's own record and not through a widget: it leaves a customer
             // whose only address lacks the billing role.
             f->Tiers().Adresses[0].FacturationPrincipale = false;
         },
         enBoite, QStringLiteral("Aucune adresse ne porte le rôle de facturation.")},
        // The billing address is not the one shown: the form goes back to it.
        {"adresse principale sans nom",
         [](TxVueFicheClient* f) {
             // The added address becomes the one on screen, so the name typed next goes to it. The
             // main address, at index 0, keeps an empty name, and that is what the save must find.
             f->AjouterAdresse();
             f->ChNom()->SetTexte(QStringLiteral("Dépôt"));
         },
         surNom, QStringLiteral("Le nom de l'adresse principale est obligatoire")},
        {"adresse trop longue pour la base",
         [](TxVueFicheClient* f) {
             f->ChNom()->SetTexte(QStringLiteral("Nouveau Garage"));
             // 600 characters against a limit of 500: the refusal comes as a message that gives
             // both numbers, before the text reaches the database.
             f->MmAdresse()->SetTexte(QString(600, u'x'));
         },
         enBoite, QStringLiteral("Adresse : 500 caractères au plus, 600 saisis. Raccourcissez-le avant d'enregistrer.")},
    };
    const QString compte = QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'CLIENT'");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new form for each case, so that neither the input nor the error marks of one refusal
        // carry over to the next.
        auto* f = Fiche<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("0"));
        c.saisir(f);
        // Cleared after the input and just before the save, so only the boxes raised by the save
        // itself are searched.
        FBoites.clear();
        DernierEnregistrement() = {};
        EXPECT_FALSE(f->Enregistrer());
        EXPECT_EQ(Connexion().ScalaireEntier(compte, {}, -1), 1);
        EXPECT_TRUE(f->Modifiee());
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(DernierEnregistrement().CleVue.isEmpty());
        switch (c.ou) {
        case surCode:
            EXPECT_TRUE(f->ChCode()->EnErreur());
            EXPECT_EQ(f->ChCode()->Message(), c.message);
            EXPECT_EQ(f->Sections()->CleActive(), QStringLiteral("IDENTITE"));
            break;
        case surNom:
            EXPECT_TRUE(f->ChNom()->EnErreur());
            EXPECT_EQ(f->ChNom()->Message(), c.message);
            // The form was showing the second address; it must have come back to the first, whose
            // name is still empty, so that the error stands under the field to fill.
            EXPECT_EQ(f->IdxAdresse(), 0);
            EXPECT_TRUE(f->ChNom()->Texte().isEmpty());
            break;
        case enBoite:
            // As a box of its own, or after the save it names, in lower case.
            EXPECT_TRUE(FBoites.join(u'\n').contains(c.message)
                        || FBoites.join(u'\n').contains(QStringLiteral(" : ") + c.message.left(1).toLower() + c.message.mid(1)))
                << FBoites.join(u'\n').toStdString();
            break;
        }
    }

    // The supplier form says the same of a supplier's code.
    TxFicheTiers t;
    TxExtFournisseur x;
    TxFournisseurs::Nouveau(t, x);
    t.Adresses[0].Nom = QStringLiteral("Pièces Est");
    const int32_t four = TxFournisseurs::Enregistrer(t, x);
    TxFicheTiers lu;
    // The supplier's code, too, is given by the save, so the record is read again to learn which
    // code is taken.
    TxFournisseurs::Lire(four, lu, x);
    auto* s = Fiche<TxVueFicheFournisseur>(QStringLiteral("TIERS.FOURNISSEURS.FICHE"), QStringLiteral("0"));
    s->ChNom()->SetTexte(QStringLiteral("Pièces Ouest"));
    s->ChCode()->SetTexte(lu.Code);
    EXPECT_FALSE(s->Enregistrer());
    EXPECT_EQ(s->ChCode()->Message(), QStringLiteral("Ce code est déjà attribué"));
    // Still the one supplier stored above: the refused form added no row.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'FOURNISSEUR'"), {}, -1), 1);
}

} // namespace
