// The stock vehicle's form on copies of the model: a new one by its key,
// its header without holder, the figures of both VAT regimes, the missing
// entry date, the first save's record key, a destroyed vehicle frozen once
// saved, and the vehicle taken out of the stock with and without a
// police-book number.
#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/19-vehicles/FicheVO.h"
#include "screens/19-vehicles/Plaque.h"
#include "tests/data/vehicles/ParcDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QDialog>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Turns both the form's thousands separator and U+202F into plain spaces, so that expected amounts
// can be typed as "2 500,00" in the tests. The text is taken by value; the caller's copy is
// untouched.
QString EspacesFiche(QString t)
{
    t.replace(QChar(SeparateurMilliers), u' ');
    t.replace(QChar(0x202F), u' ');
    return t;
}

// The tests' common ground: a fixed day, screen and administrator session, with hooks standing in
// for modal dialogs and for closing a view. One window is held at a time, so each call to Ouvrir
// ends the previous form; a test must take its form and page pointers again afterwards.
class FicheVO : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // One entry per modal dialog met by the default hook, its labels joined by "|". Entries pile
    // up, so a test clears the list before an action whose messages it checks. Failed saves also
    // print it, to show what the form said.
    QStringList FBoites;
    // One entry per view the form asked to close; the view itself is not closed by the hook.
    QStringList FFermees;
    // The answer given to every dialog by the default hook. It is read at each call, so a test can
    // change it just before acting.
    int FReponse = mrYes;

    void SetUp() override
    {
        // The base is set up before anything else and torn down last, so the references, the
        // session and the hooks live and end within its lifetime.
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        // Resolution and work area are imposed because some tests compare pixels, such as the 520
        // × 212 reservation dialog and the 8-pixel gap between a rate and its amount.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        // A fixed day keeps the default entry date predictable; the documents inserted by the
        // tests are dated earlier in the same month.
        DefinirJourCourant(QDate(2025, 3, 15));
        // Emptied before the VAT code is created, and again in TearDown, so that reference values
        // do not pass from one test to the next.
        TxReferences::Vider();
        CodeTva(QStringLiteral("N20"), 20, true);
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // Replaces the display of a dialog: the labels are noted and the answer returned at once,
        // so no test waits for a click. Tests needing to act inside a dialog put their own
        // function here.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return FReponse;
        };
        SurFermerVue = [this](QObject*) { FFermees << QStringLiteral("fermee"); };
    }
    void TearDown() override
    {
        // The window goes first, while the hooks and the session its form may use are still in
        // place. The hooks are then emptied because they capture this fixture, which does not
        // outlive the test.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurFermerVue = nullptr;
        DefinirJourCourant(QDate());
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Opens the form on a stock id, on a "NOUVEAU:PARC=…" key or on an empty key for a new used
    // vehicle. The caller does not delete the returned form, and must not use it after the next
    // call.
    TxVueFicheVO* Ouvrir(const QString& cle)
    {
        // The new window is built before the assignment destroys the former one.
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 900);
        auto* f = new TxVueFicheVO;
        f->SetCle(QStringLiteral("VOVN.PARC.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        // Lets pending events run, so that visibility and positions are settled before a test
        // reads them.
        QCoreApplication::processEvents();
        return f;
    }
    static QString Txt(TZov_Nombre* n) { return EspacesFiche(n->TexteMisEnForme()); }
    // A used vehicle under ordinary VAT at 20 %, bought 10,000.00 excl. tax.
    static TxVehiculeParc EnTvaNormale(Monnaie venteHt = Monnaie())
    {
        TxVehiculeParc p = TxParcVO::Nouveau(QStringLiteral("VO"));
        p.TypeTva = QStringLiteral("TVA");
        p.PrixAchatHT = M("10000");
        p.TauxTvaAchat = p.TauxTvaVente = 20;
        // Empty by default, for tests that type the price themselves. With 12,500.00 here, the VAT
        // shown on the sale is 2,500.00.
        p.PrixVenteHT = venteHt;
        return p;
    }
};

TEST_F(FicheVO, NouveauParSaCle)
{
    struct Cas {
        const char* Cle;
        const char* Genre;
        const char* Titre;
    };
    // The key is read without regard to case, and an empty one means a used vehicle. Each turn
    // replaces the window, so nothing typed or shown in one case can reach the next.
    for (const Cas& c : {Cas{"NOUVEAU:PARC=VN", "VN", "Nouveau véhicule neuf"}, Cas{"nouveau:parc=vn", "VN", "Nouveau véhicule neuf"},
                         Cas{"", "VO", "Nouveau véhicule d'occasion"}}) {
        TxVueFicheVO* f = Ouvrir(QString::fromLatin1(c.Cle));
        EXPECT_EQ(f->Parc().Genre, QString::fromLatin1(c.Genre)) << c.Cle;
        EXPECT_EQ(f->ZoneGenre()->Valeur(), QString::fromLatin1(c.Genre)) << c.Cle;
        EXPECT_EQ(f->Bandeau()->Titre(), QString::fromUtf8(c.Titre)) << c.Cle;
        EXPECT_EQ(f->ZoneStatut()->Libelle(), QStringLiteral("En préparation")) << c.Cle;
        // A vehicle in stock has no holder, so the customer list inherited by the header must stay
        // out of sight.
        EXPECT_FALSE(f->LsClient()->isVisible());
        EXPECT_TRUE(f->ZonePolice()->Indication() == QStringLiteral("donné à l'enregistrement"));
        EXPECT_GE(f->Sections()->IndexDe(QStringLiteral("ACHAT_VENTE")), 0);
        EXPECT_EQ(f->ZoneEntree()->Valeur(), DateHeure::Aujourdhui()) << c.Cle;
        EXPECT_TRUE(f->Bandeau()->SousTitre().isEmpty()) << c.Cle;
    }
    // The header: "Statut" under the VIN; the stay's fields at the end of
    // "Suivi", on one row; the energy label on the registration page; the
    // cost-price page never offered, the form opened on "Achat/Vente".
    {
        TxVueFicheVO* f = Ouvrir(QString());
        const QRect vin = f->ChVin()->geometry(), statut = f->ZoneStatut()->geometry();
        EXPECT_EQ(statut.left(), vin.left());
        EXPECT_GT(statut.top(), vin.top());
        EXPECT_EQ(f->ZoneGenre()->y(), f->ZoneEntree()->y());
        EXPECT_EQ(f->ZonePolice()->y(), f->ZoneEntree()->y());
        EXPECT_GT(f->ZonePolice()->x(), f->ZoneEntree()->x());
        EXPECT_GT(f->ZoneEntree()->x(), f->ZoneGenre()->x());
        EXPECT_TRUE(f->PageCarte()->isAncestorOf(f->ZoneEtiquette()));
        // A negative index means that the section does not exist, which is stronger than a section
        // present but hidden; the null page below confirms it.
        EXPECT_LT(f->Sections()->IndexDe(QStringLiteral("PRIX_REVIENT")), 0);
        EXPECT_EQ(f->PageRevient(), nullptr);
        EXPECT_EQ(f->Sections()->CleActive(), QStringLiteral("ACHAT_VENTE"));
    }
    // A VN is under ordinary VAT, the regime not open to choice.
    TxVueFicheVO* f = Ouvrir(QStringLiteral("NOUVEAU:PARC=VN"));
    EXPECT_EQ(f->PageAchat()->LsTypeTva->Valeur(), QStringLiteral("TVA"));
    EXPECT_TRUE(f->PageAchat()->LsTypeTva->LectureSeule());
    // Saved under ordinary VAT, even if the list was made to read otherwise.
    f->ChImmat()->SetTexte(QStringLiteral("VN-001-AA"));
    f->PageAchat()->LsTypeTva->SetValeur(QStringLiteral("MARGE"));
    // Without the purchase invoice ticked, the save cannot be refused for want of a supplier, and
    // only the VAT regime is tested.
    f->PageAchat()->CbFacture->SetCoche(false);
    // The fields above were filled from code rather than typed, so the form is marked as modified
    // explicitly before the save.
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(TxParcVO::Lire(f->Parc().Id).TypeTva, QStringLiteral("TVA"));
    EXPECT_EQ(TxParcVO::Lire(f->Parc().Id).Genre, QStringLiteral("VN"));

    // The first save: the key becomes the stock id, the sub-title filled.
    f = Ouvrir(QString());
    f->ChImmat()->SetTexte(QStringLiteral("AB-123-CD"));
    f->PageAchat()->NbAchatTTC->SetValeur(5000);
    f->PageAchat()->NbVenteTTC->SetValeur(8000);
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    ASSERT_GT(f->Parc().Id, 0);
    EXPECT_EQ(f->CleEnreg(), QString::number(f->Parc().Id));
    EXPECT_FALSE(f->Bandeau()->SousTitre().isEmpty());
    // Read back from the database, not from the form, to prove that the price was really written.
    EXPECT_EQ(TxParcVO::Lire(f->Parc().Id).PrixVenteTTC, M("8000"));
}

TEST_F(FicheVO, ChiffresSurLaMarge)
{
    // The VAT is inside the margin: 8,000 − 5,000 = 3,000 including tax, of which 3,000 × 20 / 120
    // = 500 is VAT, leaving a margin of 2,500 excluding tax. The cost price is the purchase price
    // as long as no transfer is attached.
    TxVehiculeParc p = ParcOccasion(M("5000"), M("8000"));
    p.TauxTvaMarge = 20;
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), p);
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    TxPageAchatVente* a = f->PageAchat();
    EXPECT_EQ(Txt(a->NbTvaMarge), QStringLiteral("500,00"));
    EXPECT_EQ(Txt(a->NbMarge), QStringLiteral("2 500,00"));
    EXPECT_EQ(Txt(a->NbRevient), QStringLiteral("5 000,00"));
    EXPECT_TRUE(a->EtiMarge->Texte().isEmpty());
    // A numbered internal transfer of 400.00 lowers the margin and raises the cost.
    const int32_t vehicule = TxParcVO::Lire(id).IdVehicule;
    // The document and its link to the vehicle are written in one transaction, as the link needs
    // the id returned by the insert. The link uses the vehicle's id, not the stock record's id.
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, DATE_PIECE, NUMERO, TOTAL_HT_NET) "
                                                    "VALUES ('CESINT', '2025-03-10', 'CI-1', 400) RETURNING ID_PIECE"));
        q->Executer();
        QVector<TxVehiculeDePiece> vs{VehiculeDePiece(vehicule)};
        EnregistrerVehiculesDocument(q->Champ(0).Entier64(), vs);
    });
    f = Ouvrir(QString::number(id));
    a = f->PageAchat();
    // 2,500 − 400 = 2,100 for the margin and 5,000 + 400 = 5,400 for the cost. The form had to be
    // opened again to take the new transfer into account.
    EXPECT_EQ(Txt(a->NbMarge), QStringLiteral("2 100,00"));
    EXPECT_EQ(Txt(a->NbRevient), QStringLiteral("5 400,00"));
    EXPECT_EQ(EspacesFiche(a->EtiMarge->Texte()), QStringLiteral("Marge prévue HT : 2 500,00 − 400,00 de cessions internes = 2 100,00 €"));
    // The transfer is removed so that the loss tested next comes from the prices alone.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DELETE FROM PIECES_VENTE WHERE NUMERO = 'CI-1'")); });
    f = Ouvrir(QString::number(id));
    a = f->PageAchat();
    // Sold under the purchase price: a negative margin in the danger colour, no VAT.
    a->NbVenteTTC->Edit()->selectAll();
    // Typed in the editor rather than set from code, so the figures are recalculated as for a user
    // and the form becomes modified by itself. 4,500 − 5,000 = −500, and the loss is shown whole
    // since no VAT is taken out of it.
    Taper(a->NbVenteTTC->Edit(), QStringLiteral("4500"));
    EXPECT_EQ(Txt(a->NbMarge), QStringLiteral("-500,00"));
    EXPECT_EQ(a->NbMarge->CouleurTexte(), Couleurs().Danger);
    EXPECT_TRUE(a->EtiBase->Texte().endsWith(QStringLiteral("pas de TVA"))) << a->EtiBase->Texte().toStdString();
    EXPECT_TRUE(f->Modifiee());
}

TEST_F(FicheVO, ChiffresEnTvaNormale)
{
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), EnTvaNormale());
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    TxPageAchatVente* a = f->PageAchat();
    // Only the amount excluding tax and the rate were given: 10,000 × 1.20 = 12,000. Under this
    // regime the purchase total is a result, hence read-only.
    EXPECT_EQ(Txt(a->NbAchatTTC), QStringLiteral("12 000,00"));
    EXPECT_TRUE(a->NbAchatTTC->LectureSeule());
    a->NbVenteTTC->Edit()->selectAll();
    // Typing the total works backwards: 15,000 / 1.20 = 12,500 excluding tax and 2,500 of VAT. The
    // total itself must remain exactly as typed.
    Taper(a->NbVenteTTC->Edit(), QStringLiteral("15000"));
    EXPECT_EQ(Txt(a->NbVenteHT), QStringLiteral("12 500,00"));
    EXPECT_EQ(Txt(a->NbTvaVente), QStringLiteral("2 500,00"));
    EXPECT_EQ(Txt(a->NbVenteTTC), QStringLiteral("15 000,00"));
}

TEST_F(FicheVO, DateDEntreeExigee)
{
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("8000")));
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    // An empty date replaces the one given when the vehicle entered the stock.
    f->ZoneEntree()->SetValeur(DateHeure());
    f->MarquerModifiee();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ZoneEntree()->Message(), QStringLiteral("Indiquez la date d'entrée du véhicule dans le parc"));
    // The refused save must leave the stored date in place, not only warn on the field.
    EXPECT_FALSE(TxParcVO::Lire(id).DateEntree.EstVide());
}

// A save writes two records, the vehicle and its stock line. Here the first is acceptable and the
// second refused, so the test checks that neither keeps a change.
TEST_F(FicheVO, RefusDuParcSansRienEcrire)
{
    CompteurPolice(QString(), 5, 6);
    const int32_t premier = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("8000")));
    const int32_t second = EnParc(QStringLiteral("EF-456-GH"), ParcOccasion(M("5000"), M("8000")));
    // The state before the save, against which the number and the line's version are compared
    // afterwards.
    const TxVehiculeParc avant = TxParcVO::Lire(second);
    // The duplicate is only a real one if the first vehicle did receive a number.
    ASSERT_FALSE(TxParcVO::Lire(premier).NumeroPolice.isEmpty());
    TxVueFicheVO* f = Ouvrir(QString::number(second));
    // The vehicle part is valid; the stock record's police number is taken.
    f->ChVersion()->SetTexte(QStringLiteral("Nouvelle version"));
    f->ZonePolice()->SetTexte(TxParcVO::Lire(premier).NumeroPolice);
    f->MarquerModifiee();
    FBoites.clear();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("un numéro ne se donne jamais deux fois"))) << FBoites.join(u'\n').toStdString();
    // The form stays modified after the refusal, so the user's entry is still there to be
    // corrected and saved.
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(TxParcVO::Lire(second).NumeroPolice, avant.NumeroPolice);
    // An unchanged line version shows that the stock record was not rewritten, even with identical
    // values.
    EXPECT_EQ(TxParcVO::Lire(second).VersionLigne, avant.VersionLigne);
    EXPECT_NE(TxVehicules::Lire(avant.IdVehicule).VersionModele, QStringLiteral("Nouvelle version"));
}

TEST_F(FicheVO, ReservePourQui)
{
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("8000")));
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    EXPECT_FALSE(f->LienReserve()->isVisible());
    // Cancelled: reserved for nobody yet.
    FReponse = mrCancel;
    // Emptied so that the count below covers only the dialog raised by the choice of status.
    FBoites.clear();
    f->ZoneStatut()->ChoisirCode(QStringLiteral("RESERVE"));
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Ou un nom"))) << FBoites[0].toStdString();
    EXPECT_TRUE(f->LienReserve()->isVisible());
    // Cancelling the dialog does not cancel the status: the link stays visible and invites the
    // user to name someone later.
    EXPECT_EQ(f->LienReserve()->Texte(), QStringLiteral("Réservé : indiquer pour qui…"));
    // A name typed through the link, trimmed.
    SurMontrerModal = [](QDialog* d) {
        for (TZov_Champ* c : d->findChildren<TZov_Champ*>())
            if (c->objectName() == QLatin1String("Nom"))
                c->SetTexte(QStringLiteral("  Jean Voisin  "));
        return int(mrOk);
    };
    // The click handler is called directly; it runs the dialog hook above and returns once the
    // name has been answered.
    f->LienReserve()->OnClick(f->LienReserve());
    EXPECT_EQ(f->LienReserve()->Texte(), QStringLiteral("Réservé pour Jean Voisin…"));
    ASSERT_TRUE(f->Enregistrer());
    const TxVehiculeParc r = TxParcVO::Lire(id);
    EXPECT_EQ(r.Statut, QStringLiteral("RESERVE"));
    EXPECT_EQ(r.ReservePour, QStringLiteral("Jean Voisin"));
    // The reservation date was never entered by the test, so the save must have been given one by
    // the form or the record.
    EXPECT_FALSE(r.DateReservation.EstVide());

    // A customer chosen: his name, read-only.
    const int32_t client = Client(QStringLiteral("MARTIN"), QStringLiteral("Martin Paul"));
    {
        // The dialog is built without being shown, so its rules can be checked directly: a known
        // customer imposes his name, which can no longer be edited.
        TxBoiteReserve b(client, QString());
        EXPECT_EQ(b.IdClient(), client);
        EXPECT_EQ(b.Nom(), QStringLiteral("Martin Paul"));
        EXPECT_TRUE(b.ChNom()->LectureSeule());
        // The empty entry: a free name again, the customer's still in it.
        QTest::keyClick(b.LsClient()->Edit(), Qt::Key_Delete);
        EXPECT_EQ(b.IdClient(), 0);
        EXPECT_FALSE(b.ChNom()->LectureSeule());
        // The name survives the removal of the customer and becomes an ordinary text that can be
        // corrected.
        EXPECT_EQ(b.Nom(), QStringLiteral("Martin Paul"));
        TxBoiteReserve libre(0, QStringLiteral("Un nom bien trop long ").repeated(5));
        EXPECT_FALSE(libre.ChNom()->LectureSeule());
        // The 22 characters repeated five times make 110, and the dialog keeps 80 of them.
        EXPECT_EQ(libre.Nom().size(), 80);
        // A customer the file does not know: none chosen, the name kept.
        TxBoiteReserve inconnu(999999, QStringLiteral("Jean Voisin"));
        // An unknown id falls back to 0, so a reservation cannot point to a customer who does not
        // exist.
        EXPECT_EQ(inconnu.IdClient(), 0);
        EXPECT_EQ(inconnu.Nom(), QStringLiteral("Jean Voisin"));
        EXPECT_FALSE(inconnu.ChNom()->LectureSeule());
    }

    // Chosen through the dialog's own search, the customer is the answer.
    SurMontrerModal = [&](QDialog* d) {
        // This hook runs twice, one call inside the other. The reservation dialog has no "Lignes"
        // list and takes the lower part; its click on the list's button opens the search dialog,
        // which comes back here and takes this branch.
        if (auto* lignes = d->findChild<QListWidget*>(QStringLiteral("Lignes"))) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Réservé pour"));
            Taper(d->findChild<TZov_Champ*>(QStringLiteral("Filtre"))->Edit(), QStringLiteral("martin"));
            // The rows may follow the typing with a delay, so the hook waits until the filter
            // leaves a single one. Otherwise it cancels, and the checks on the chosen customer
            // fail instead of accepting a wrong row.
            if (!Attendre([&] { return lignes->count() == 1; }))
                return int(mrCancel);
            lignes->setCurrentRow(0);
            return int(mrOk);
        }
        // The dialog itself: its title, size and captions.
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Réservé pour"));
        EXPECT_EQ(d->size(), QSize(520, 212));
        QStringList textes;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        EXPECT_TRUE(textes.contains(QStringLiteral("Client")));
        EXPECT_TRUE(textes.contains(QStringLiteral("Ou un nom")));
        auto* liste = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Client"));
        // The click returns only once the nested search has answered, so the next line already
        // sees the chosen customer and the locked name.
        QTest::mouseClick(liste, Qt::LeftButton, {}, liste->RectBouton().center());
        EXPECT_TRUE(d->findChild<TZov_Champ*>(QStringLiteral("Nom"))->LectureSeule());
        return int(mrOk);
    };
    f->LienReserve()->OnClick(f->LienReserve());
    EXPECT_EQ(f->LienReserve()->Texte(), QStringLiteral("Réservé pour Martin Paul…"));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(TxParcVO::Lire(id).IdReserve, client);
    // Leaving "Réservé" forgets for whom; no dialog asks.
    FBoites.clear();
    // Any dialog at all would leave an entry here, so an empty list proves that leaving the status
    // asks nothing.
    SurMontrerModal = [this](QDialog*) {
        FBoites << QStringLiteral("boite");
        return int(mrCancel);
    };
    f->ZoneStatut()->ChoisirCode(QStringLiteral("VENTE"));
    EXPECT_TRUE(FBoites.isEmpty());
    EXPECT_FALSE(f->LienReserve()->isVisible());
    ASSERT_TRUE(f->Enregistrer());
    // Both forms of reservation are erased in the database: the customer's id returns to 0 and the
    // name to empty.
    EXPECT_EQ(TxParcVO::Lire(id).IdReserve, 0);
    EXPECT_TRUE(TxParcVO::Lire(id).ReservePour.isEmpty());

    // Reserved by an order: the status stays, the link opens the order.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, DATE_PIECE, NUMERO, TOTAL_HT_NET) VALUES ('CDECLI', '2025-03-01', "
                          "'BC-7', 100)"));
    const qint64 commande = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE WHERE NUMERO = 'BC-7'"), {}, 0);
    // The order's reservation is written straight into the stock record, customer and name
    // included, then the form is opened again to read it.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'RESERVE', ID_PIECE_COMMANDE = ?, NUMERO_COMMANDE = 'BC-7', ID_TIERS_RESERVE = ?, "
                          "RESERVE_POUR = 'Martin Paul' WHERE ID_VOVN = ?"),
           {commande, client, id});
    QString ouverte;
    // Notes the view and the record key instead of opening a form. It captures a local variable,
    // so it is removed as soon as the link has been clicked.
    SurOuvrirFiche = [&](const QString& vue, const QString& cle, const QString&) { ouverte = vue + u'/' + cle; };
    f = Ouvrir(QString::number(id));
    // While an order holds the reservation the status cannot be changed from this form.
    EXPECT_TRUE(f->ZoneStatut()->LectureSeule());
    EXPECT_EQ(f->LienReserve()->Texte(), QStringLiteral("Ouvrir le bon de commande BC-7"));
    f->LienReserve()->OnClick(f->LienReserve());
    SurOuvrirFiche = nullptr;
    EXPECT_EQ(ouverte, QStringLiteral("VENTES.COMMANDES.FICHE/") + QString::number(commande));
}

TEST_F(FicheVO, FactureDAchatExigeLeFournisseur)
{
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("8000")));
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    TxPageAchatVente* a = f->PageAchat();
    EXPECT_EQ(a->EtiTiers->Texte(), QStringLiteral("Client"));
    // Another section is made active so that the refused save has to bring the user back to the
    // page where the supplier is missing.
    f->Sections()->Activer(QStringLiteral("CARTE_GRISE"));
    a->CbFacture->SetCoche(true);
    // Ticking the purchase invoice changes the kind of seller expected, from a customer to a
    // supplier, and the caption follows at once.
    EXPECT_EQ(a->EtiTiers->Texte(), QStringLiteral("Fournisseur"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->Sections()->CleActive(), QStringLiteral("ACHAT_VENTE"));
    EXPECT_EQ(a->LsVendeur->Message(), QStringLiteral("« Facture d'achat » est cochée : choisissez le fournisseur"));
    EXPECT_FALSE(TxParcVO::Lire(id).FactureAchat);
    // The list's button searches the suppliers only: a customer is not offered.
    Fournisseur(QStringLiteral("ENCH"), QStringLiteral("Enchères du Centre"));
    Client(QStringLiteral("ENCL"), QStringLiteral("Enclos Client"));
    // Starts at −1 so that a search never opened is not mistaken for one that found no rows.
    int vues = -1;
    SurMontrerModal = [&](QDialog* d) {
        auto* filtre = d->findChild<TZov_Champ*>(QStringLiteral("Filtre"));
        auto* lignes = d->findChild<QListWidget*>(QStringLiteral("Lignes"));
        if (!filtre || !lignes)
            return int(mrCancel);
        // Both names created above begin with "Enc", so the filter matches the two of them; a
        // single row proves that the customer was left out because of his kind.
        Taper(filtre->Edit(), QStringLiteral("enc"));
        Attendre([&] { return lignes->count() > 0; });
        vues = lignes->count();
        lignes->setCurrentRow(0);
        return int(mrOk);
    };
    QTest::mouseClick(a->LsVendeur, Qt::LeftButton, {}, a->LsVendeur->RectBouton().center());
    EXPECT_EQ(vues, 1);
    const int32_t fournisseur = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'ENCH'"), {}, 0);
    EXPECT_EQ(a->IdVendeur(), fournisseur);
    EXPECT_EQ(a->LsVendeur->Libelle(), QStringLiteral("Enchères du Centre"));
    EXPECT_EQ(a->ChNom->Texte(), QStringLiteral("Enchères du Centre"));
    EXPECT_TRUE(a->ChNom->LectureSeule());
    // The search function is replaced by a plain answer before the save. It notes no labels, so
    // the list of messages is not filled from here on.
    SurMontrerModal = [this](QDialog*) { return FReponse; };
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    TxVehiculeParc r = TxParcVO::Lire(id);
    EXPECT_TRUE(r.FactureAchat);
    EXPECT_EQ(r.IdVendeur, fournisseur);
    EXPECT_EQ(r.Vendeur, QStringLiteral("Enchères du Centre"));
    // Unticked: seller, name and address dropped.
    a->CbFacture->SetCoche(false);
    // The supplier no longer fits once the box is unticked, so the id, the name and the address
    // are all cleared and the name can be typed again.
    EXPECT_EQ(a->IdVendeur(), 0);
    EXPECT_TRUE(a->ChNom->Texte().isEmpty());
    EXPECT_TRUE(a->EtiAdresse->Texte().isEmpty());
    EXPECT_FALSE(a->ChNom->LectureSeule());
    // A supplier handed while the box is unticked is of the wrong kind.
    a->PoserVendeur(fournisseur);
    EXPECT_EQ(a->IdVendeur(), 0);
    // Saved again so that the seller written by the first save has to disappear from the database
    // too.
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    r = TxParcVO::Lire(id);
    EXPECT_FALSE(r.FactureAchat);
    EXPECT_EQ(r.IdVendeur, 0);
    EXPECT_TRUE(r.Vendeur.isEmpty());
    EXPECT_TRUE(r.VendeurAdresse.isEmpty());
}

TEST_F(FicheVO, SansLesPrixDAchat)
{
    TxVehiculeParc p = ParcOccasion(M("5000"), M("8000"));
    p.TauxTvaMarge = 20;
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), p);
    // The administrator's session is closed first: the price restriction must be tested with an
    // ordinary user.
    Session().Fermer();
    TxUtilisateur u;
    u.Id = 2;
    u.Code = QStringLiteral("CAMILLE");
    Session().Ouvrir(u);
    TxDictionnaireDroits d;
    // Rights are given on the stock and on the vehicle file alike, as the form saves both; only
    // the purchase prices are withheld.
    for (const char* cle : {"VOVN.PARC", "VOVN.PARC.FICHE", "VEHICULES.FICHIER", "VEHICULES.FICHIER.FICHE"})
        d.insert(QLatin1String(cle), TxDroits{dVoir, dCreer, dModifier});
    Session().DefinirDroits(d);
    TxOptionsFines o;
    o.VoitPrixAchat = false;
    Session().DefinirOptions(o);
    // Confirms the restriction before the form is built, so that a failure below concerns the form
    // and not the session.
    ASSERT_FALSE(Session().VoitPrixAchat());
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    TxPageAchatVente* a = f->PageAchat();
    // isHidden tells that a widget was itself hidden, whereas isVisible would also be false for a
    // widget on a section not shown.
    for (QWidget* w : std::initializer_list<QWidget*>{a->NbAchatHT, a->NbTauxAchat, a->NbAchatTTC, a->NbCessions, a->NbRevient,
                                                      a->NbMarge, a->NbTvaMarge, a->EtiBase, a->EtiMarge})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(a->NbVenteTTC->isHidden());
    // The hidden values are kept on save.
    a->NbVenteTTC->SetValeur(8500);
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const TxVehiculeParc r = TxParcVO::Lire(id);
    // Only the sale price changes, from 8,000 to 8,500. The purchase price of 5,000 and the 20 %
    // rate, which this user does not see, must not be wiped by the save.
    EXPECT_EQ(r.PrixVenteTTC, M("8500"));
    EXPECT_EQ(r.PrixAchatTTC, M("5000"));
    EXPECT_EQ(r.TauxTvaMarge, 20);
}

TEST_F(FicheVO, SortirDuParc)
{
    CompteurPolice(QString(), 5, 6);
    const int32_t numerote = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("8000")));
    // The first half depends on a police number: with one, the record is kept and marked as gone;
    // without one, it is deleted.
    ASSERT_FALSE(TxParcVO::Lire(numerote).NumeroPolice.isEmpty());
    TxVueFicheVO* f = Ouvrir(QString::number(numerote));
    // Its police-book line stays: no deletion offered.
    EXPECT_TRUE(f->BtnSupprimer()->isHidden());
    // A modified form is saved first.
    f->MarquerModifiee();
    f->SortirDuParc();
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("Enregistrez d'abord la fiche du véhicule.")));
    // Drops the pending change so that the second attempt passes the check that stopped the first.
    f->OublierModifications();
    FBoites.clear();
    f->SortirDuParc();
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("Il a le n° ") + TxParcVO::Lire(numerote).NumeroPolice))
        << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(TxParcVO::Lire(numerote).Statut, QStringLiteral("SORTI"));
    // One closing for two attempts: the refused one left the form open.
    EXPECT_EQ(FFermees.size(), 1);
    // A record with id 0 means that none was found: the vehicle no longer counts as being in
    // stock, although its line still exists.
    EXPECT_EQ(TxParcVO::LireEnStock(TxParcVO::Lire(numerote).IdVehicule).Id, 0);

    // Without a number: the stock record goes, the vehicle stays a garage one.
    Ecrire(QStringLiteral("UPDATE COMPTEURS SET PREFIXE = 'X' WHERE CODE = 'LIVPOL'"));
    const int32_t libre = EnParc(QStringLiteral("EF-456-GH"), ParcOccasion(M("5000"), M("8000")));
    // The number is removed before the form is opened, so that the form reads a record without
    // one.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = NULL WHERE ID_VOVN = ?"), {libre});
    // The vehicle's id is taken now, since the stock record that gives it will be deleted.
    const int32_t vehicule = TxParcVO::Lire(libre).IdVehicule;
    f = Ouvrir(QString::number(libre));
    EXPECT_FALSE(f->BtnSupprimer()->isHidden());
    f->SortirDuParc();
    EXPECT_EQ(TxParcVO::Lire(libre).Id, 0);
    EXPECT_EQ(TxVehicules::Lire(vehicule).Id, vehicule);
    // Back among the garage's vehicles.
    const QString horsParc = ConditionHorsParcClient(QStringLiteral("V"));
    // The condition is added only when there is one, as an empty text after AND would make the
    // query invalid. A count of 1 shows that the vehicle passes the filter again.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VEHICULES V WHERE V.ID_VEHICULE = ?")
                                             + (horsParc.isEmpty() ? QString() : QStringLiteral(" AND ") + horsParc),
                                         {vehicule}, 0),
              1);
}

TEST_F(FicheVO, DetruitBloqueUneFoisEnregistre)
{
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("8000")));
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    TxPageAchatVente* a = f->PageAchat();
    // The starting state: one field read-only by nature and two editable ones, to tell the freeze
    // apart from what was already locked.
    ASSERT_TRUE(a->NbRevient->LectureSeule());
    ASSERT_FALSE(f->ChVersion()->LectureSeule());
    ASSERT_FALSE(a->NbVenteTTC->LectureSeule());
    // The grids read-only by nature stay so once the freeze is released.
    QStringList grillesFigees;
    for (TZov_Tableau* t : f->findChildren<TZov_Tableau*>())
        if (t->LectureSeule())
            grillesFigees << t->objectName();
    FBoites.clear();
    // The warning comes at the choice of status, not at the save, while the user can still change
    // his mind.
    f->ZoneStatut()->ChoisirCode(QStringLiteral("DETRUIT"));
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("« Détruit » : tout est gardé, et la fiche sera bloquée une fois "
                                                            "enregistrée. Le véhicule sort du parc en stock.")))
        << FBoites.join(u'\n').toStdString();
    // Nothing frozen before the save.
    EXPECT_FALSE(f->ChVersion()->LectureSeule());
    EXPECT_FALSE(a->NbVenteTTC->LectureSeule());
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(TxParcVO::Lire(id).Statut, QStringLiteral("DETRUIT"));
    EXPECT_TRUE(f->ChVersion()->LectureSeule());
    EXPECT_TRUE(f->ChImmat()->LectureSeule());
    EXPECT_TRUE(a->NbVenteTTC->LectureSeule());
    EXPECT_TRUE(f->ZoneEntree()->LectureSeule());
    // The status must escape the freeze, since choosing another one is the way to release the
    // form.
    EXPECT_FALSE(f->ZoneStatut()->LectureSeule());
    EXPECT_TRUE(f->BtnSupprimer()->isHidden());
    EXPECT_FALSE(f->BtnSecondaire()->isEnabled());
    EXPECT_FALSE(f->CbActif()->isEnabled());
    for (TZov_Tableau* t : f->findChildren<TZov_Tableau*>())
        EXPECT_TRUE(t->LectureSeule()) << t->objectName().toStdString();
    EXPECT_TRUE(f->BtnFermer()->isEnabled());
    // Reopened: still frozen.
    f = Ouvrir(QString::number(id));
    a = f->PageAchat();
    EXPECT_TRUE(f->ChVersion()->LectureSeule());
    EXPECT_FALSE(f->ZoneStatut()->LectureSeule());
    // Put back on sale: exactly what was frozen is released.
    f->ZoneStatut()->ChoisirCode(QStringLiteral("VENTE"));
    // The release takes effect as soon as the status is chosen, whereas the freeze waited for the
    // save.
    EXPECT_FALSE(f->ChVersion()->LectureSeule());
    EXPECT_FALSE(f->ChImmat()->LectureSeule());
    EXPECT_FALSE(f->ZoneEntree()->LectureSeule());
    EXPECT_FALSE(a->NbVenteTTC->LectureSeule());
    // The cost price was read-only before the freeze, so a release that unlocked everything would
    // fail here.
    EXPECT_TRUE(a->NbRevient->LectureSeule());
    EXPECT_TRUE(f->CbActif()->isEnabled());
    // The grids are compared by object name because the form was opened again and its widgets are
    // no longer the ones listed at the start.
    for (TZov_Tableau* t : f->findChildren<TZov_Tableau*>())
        EXPECT_EQ(t->LectureSeule(), grillesFigees.contains(t->objectName())) << t->objectName().toStdString();
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(TxParcVO::Lire(id).Statut, QStringLiteral("VENTE"));
    EXPECT_FALSE(f->ChVersion()->LectureSeule());
}

TEST_F(FicheVO, VendeurCreeDepuisLaListe)
{
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("8000")));
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    TxPageAchatVente* a = f->PageAchat();
    // The manage button opens a new customer's form, which is awaited.
    QStringList ouvertes;
    // Notes the view, the record key and the right asked for, separated by "|". The empty middle
    // part expected below means a new record.
    SurOuvrirFiche = [&](const QString& vue, const QString& enreg, const QString& droit) {
        ouvertes << vue + u'|' + enreg + u'|' + droit;
    };
    f->Sections()->Activer(QStringLiteral("ACHAT_VENTE"));
    ASSERT_TRUE(a->LsVendeur->AOnGerer());
    QTest::mouseClick(a->LsVendeur, Qt::LeftButton, {}, a->LsVendeur->RectGerer().center());
    SurOuvrirFiche = nullptr;
    ASSERT_EQ(ouvertes, QStringList{QStringLiteral("TIERS.CLIENTS.FICHE||TIERS.CLIENTS")});
    // That customer saved in its own form: the seller of the vehicle.
    TxFenetreEssai autre(1100, 900);
    // The customer's form gets a window of its own: passing through Ouvrir would destroy the
    // vehicle form that is waiting for him.
    auto* client = new TxVueFicheClient;
    client->SetCle(QStringLiteral("TIERS.CLIENTS.FICHE"));
    autre.Montrer(client);
    client->Ouvrir(QString());
    client->ChNom()->SetTexte(QStringLiteral("Garage Martin"));
    client->MarquerModifiee();
    // Passes on to the vehicle form the news of each save made elsewhere. It keeps the pointer to
    // the form opened at this moment; after the reopening further down, the test notifies the new
    // form itself.
    SurDonneesChangees = [f](const QString& cle) { static_cast<TxVueFiche*>(f)->DonneesChangeesAilleurs(cle); };
    // The save triggers the hook above, so the seller is already set on the vehicle form when this
    // line ends.
    const bool enregistre = client->Enregistrer();
    ASSERT_TRUE(enregistre) << FBoites.join(u'\n').toStdString();
    const int32_t cree = client->CleEnreg().toInt();
    ASSERT_GT(cree, 0);
    EXPECT_EQ(a->IdVendeur(), cree);
    EXPECT_EQ(a->LsVendeur->Libelle(), QStringLiteral("Garage Martin"));
    EXPECT_EQ(a->ChNom->Texte(), QStringLiteral("Garage Martin"));
    EXPECT_TRUE(f->Modifiee());
    // Saved again, that customer is no longer awaited; the seller stays.
    QTest::keyClick(a->LsVendeur->Edit(), Qt::Key_Delete);
    EXPECT_EQ(a->IdVendeur(), 0);
    EXPECT_FALSE(a->ChNom->LectureSeule());
    client->ChNom()->SetTexte(QStringLiteral("Garage Martin et fils"));
    client->MarquerModifiee();
    ASSERT_TRUE(client->Enregistrer());
    EXPECT_EQ(a->IdVendeur(), 0);
    // The name kept as free text is still the one from the first save: "et fils" does not arrive,
    // which shows that the second save was ignored.
    EXPECT_EQ(a->ChNom->Texte(), QStringLiteral("Garage Martin"));
    // Awaited while a purchase invoice is ticked, a customer does not fit.
    f = Ouvrir(QString::number(id));
    a = f->PageAchat();
    a->CbFacture->SetCoche(true);
    SurOuvrirFiche = [&](const QString& vue, const QString& enreg, const QString& droit) {
        ouvertes << vue + u'|' + enreg + u'|' + droit;
    };
    // Called directly instead of clicking the button; with the invoice ticked, it is a supplier's
    // form that is asked for and awaited.
    f->GererVendeur();
    SurOuvrirFiche = nullptr;
    EXPECT_EQ(ouvertes.last(), QStringLiteral("TIERS.FOURNISSEURS.FICHE||TIERS.FOURNISSEURS"));
    // Unticked while the supplier is still awaited, so the seller about to arrive is no longer of
    // the expected kind.
    a->CbFacture->SetCoche(false);
    // Imitates the save of a supplier's form by describing it as the latest one recorded, then
    // notifies the vehicle form. The supplier exists, so only his kind can explain the refusal.
    DernierEnregistrement() = {QStringLiteral("TIERS.FOURNISSEURS.FICHE"),
                               QString::number(Fournisseur(QStringLiteral("ENCH"), QStringLiteral("Enchères"))), true};
    static_cast<TxVueFiche*>(f)->DonneesChangeesAilleurs(QStringLiteral("TIERS.FOURNISSEURS.FICHE"));
    EXPECT_EQ(a->IdVendeur(), 0);
    SurDonneesChangees = nullptr;
}

TEST_F(FicheVO, RegleParEtMontantsDeTva)
{
    TxVehiculeParc p = EnTvaNormale(M("12500"));
    // A mode kept from the stored record and absent from the offered ones, which the list must
    // show without replacing it.
    p.ReglementAchat = QStringLiteral("Troc de pièces");
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), p);
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    TxPageAchatVente* a = f->PageAchat();
    // Each amount beside its rate, on the same row, read-only.
    EXPECT_EQ(Txt(a->NbTvaAchat), QStringLiteral("2 000,00"));
    EXPECT_EQ(Txt(a->NbTvaVente), QStringLiteral("2 500,00"));
    // The section is made active first, as isVisible is true only for widgets on a page being
    // shown.
    f->Sections()->Activer(QStringLiteral("ACHAT_VENTE"));
    for (auto [taux, montant] : {std::pair{a->NbTauxAchat, a->NbTvaAchat}, std::pair{a->NbTauxVente, a->NbTvaVente},
                                 std::pair{a->NbTauxMarge, a->NbTvaMarge}}) {
        EXPECT_TRUE(montant->isVisible()) << montant->objectName().toStdString();
        EXPECT_TRUE(montant->LectureSeule());
        EXPECT_EQ(montant->y(), taux->y());
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 before the gap of
        // 8. A rate at x = 100 and 60 wide ends at 159, and its amount starts at 168.
        EXPECT_EQ(montant->x(), taux->geometry().right() + 1 + 8);
    }
    // A rate typed: its amount follows.
    a->NbTauxAchat->Edit()->selectAll();
    Taper(a->NbTauxAchat->Edit(), QStringLiteral("10"));
    // The amount excluding tax stays fixed when the rate changes: 10,000 × 10 % = 1,000 and the
    // total becomes 11,000.
    EXPECT_EQ(Txt(a->NbTvaAchat), QStringLiteral("1 000,00"));
    EXPECT_EQ(Txt(a->NbAchatTTC), QStringLiteral("11 000,00"));
    // A stored mode no longer offered stays chosen; the offered ones are the active means.
    EXPECT_EQ(a->LsReglement->Valeur(), QStringLiteral("Troc de pièces"));
    const QStringList modes = TxParcVO::LibellesReglement();
    ASSERT_FALSE(modes.isEmpty());
    EXPECT_GE(a->LsReglement->IndexDuCode(modes[0]), 0);
    ASSERT_TRUE(a->LsReglement->ChoisirCode(modes[0]));
    // Choosing in the list counts as a change by itself, so no explicit marking is needed before
    // the save.
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(TxParcVO::Lire(id).ReglementAchat, modes[0]);
    // A mode typed freely, trimmed.
    a->LsReglement->Focaliser();
    // The old mode is selected so that the typing replaces it rather than being added to it.
    a->LsReglement->Edit()->selectAll();
    Taper(a->LsReglement->Edit(), QStringLiteral("  Virement du notaire  "));
    // The list is folded before the save; the text typed must remain the mode even though it
    // matches no entry.
    a->LsReglement->Enrouler();
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(TxParcVO::Lire(id).ReglementAchat, QStringLiteral("Virement du notaire"));
    f = Ouvrir(QString::number(id));
    // Read from a new form, so the free text has survived the whole way through the database.
    EXPECT_EQ(f->PageAchat()->LsReglement->Valeur(), QStringLiteral("Virement du notaire"));
}

} // namespace
