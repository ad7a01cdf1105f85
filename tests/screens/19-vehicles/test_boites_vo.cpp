// The stock vehicle's purchase page on copies of the model: the seller's
// identity document through its dialog, the margin VAT help on the
// vehicle's figures or the example, the internal transfers of the stay, and
// the form read again after another workstation's change.
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "screens/19-vehicles/BoitesVO.h"
#include "screens/19-vehicles/FicheVO.h"
#include "screens/19-vehicles/Plaque.h"
#include "ui/forms/Fiche.h"
#include "tests/data/vehicles/ParcDeTest.h"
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
#include "ui/foundation/Sections.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Turns the thousands separator and the two no-break spaces (U+202F, U+00A0) into plain spaces, so
// that expected amounts such as "2 500,00 €" can be typed with the ordinary space bar. It works on
// its own copy; the widget's text is left as it was.
QString EspacesBoites(QString t)
{
    t.replace(QChar(SeparateurMilliers), u' ');
    t.replace(QChar(0x202F), u' ');
    t.replace(QChar(0x00A0), u' ');
    return t;
}

// Walks the descendants of type T and returns the first whose object name is `nom`, or null. The
// dialogs below are filled through these names, and the result is used at once: a zone renamed in
// the dialog has to be renamed here too.
template <typename T> T* Zone(QWidget* d, const char* nom)
{
    for (T* z : d->findChildren<T*>())
        if (z->objectName() == QLatin1String(nom))
            return z;
    return nullptr;
}

// Opens the stock form in a test window with the clock, the screen and the user fixed. Dialogs go
// through the SurMontrerModal hook: the test plays the user inside it and returns the button
// pressed.
class BoitesVO : public TestBaseEmbarquee {
protected:
    // Replaced by the next Ouvrir, which is why the tests fetch the form and its page again after
    // reopening.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Titles in the order the dialogs came up, never cleared within a test; comparing the whole
    // list therefore also proves that no other dialog was shown.
    QStringList FTitres;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        // Density and work area are pinned so that the layout, and with it the spot clicked by the
        // mouse test, doesn't depend on the machine's screen.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        // A fixed day, after the transfers of 10 and 12 March used below. TearDown gives a null
        // date to drop it again.
        DefinirJourCourant(QDate(2025, 3, 15));
        // Static state that outlives a test's database: emptied here and again in TearDown so that
        // one test's lists don't reach the next.
        TxReferences::Vider();
        CodeTva(QStringLiteral("N20"), 20, true);
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // By default a dialog is noted and cancelled, so one that a test didn't plan for leaves
        // the record alone. Tests that need an answer put their own function here.
        SurMontrerModal = [this](QDialog* d) {
            FTitres << d->windowTitle();
            return int(mrCancel);
        };
    }
    void TearDown() override
    {
        // The window goes first, while the session, the references and the database its form works
        // on are still in place.
        FFenetre.reset();
        // The hook captures the fixture, and in some tests local variables; it must not stay set
        // once they are gone.
        SurMontrerModal = nullptr;
        DefinirJourCourant(QDate());
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // `cle` is the stock record's id written as text. The view gets its key and is shown before
    // the record is loaded, and the pending events are run so that callers read a settled page.
    TxVueFicheVO* Ouvrir(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 900);
        auto* f = new TxVueFicheVO;
        f->SetCle(QStringLiteral("VOVN.PARC.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    // Writes an internal transfer straight into the tables, bypassing the form. An empty `numero`
    // becomes NULL through NULLIF, which is what makes the piece a draft. The amount travels as
    // text and is cast by the database, so no floating-point rounding comes in.
    static void Cession(int32_t vehicule, const char* date, const char* numero, const char* cout)
    {
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, DATE_PIECE, NUMERO, OBJET, TOTAL_HT_NET) "
                                                        "VALUES ('CESINT', CAST(:D AS DATE), NULLIF(:N, ''), 'Remise en état', "
                                                        "CAST(:C AS NUMERIC(18,4))) RETURNING ID_PIECE"));
            q->Lier(QStringLiteral("D"), QString::fromLatin1(date));
            q->Lier(QStringLiteral("N"), QString::fromLatin1(numero));
            q->Lier(QStringLiteral("C"), QString::fromLatin1(cout));
            q->Executer();
            // The piece's id comes back from RETURNING, and the vehicle is attached within the
            // same transaction: a piece without its vehicle would not belong to any stay.
            QVector<TxVehiculeDePiece> vs{VehiculeDePiece(vehicule)};
            EnregistrerVehiculesDocument(q->Champ(0).Entier64(), vs);
        });
    }
};

TEST_F(BoitesVO, PieceDIdentiteParSaBoite)
{
    // A nature typed freely stays offered and chosen; the answers trimmed and cut.
    TxVehiculeParc p;
    p.PieceNature = QStringLiteral("Carte de résident");
    {
        TxBoitePiece b(p);
        // The five natures offered as standard plus the one typed freely.
        EXPECT_EQ(b.ZoneNature()->NbElements(), 6);
        EXPECT_EQ(b.ZoneNature()->Valeur(), QStringLiteral("Carte de résident"));
        b.ZoneNumero()->SetTexte(QStringLiteral("  X123  "));
        // 11 characters ten times make 110, to be cut to 60. The 60th falls inside a word (55
        // characters, then "Préfe"), so trimming can't shorten the result further.
        b.ZoneAutorite()->SetTexte(QStringLiteral("Préfecture ").repeated(10));
        // The time of day must be dropped: 04/05/2020 10:30 is read back as 04/05/2020.
        b.ZoneDate()->SetValeur(DateHeure::Depuis(QDateTime(QDate(2020, 5, 4), QTime(10, 30))));
        // The seller is changed after the dialog was built: Lire must write the document's fields
        // into the record it is given and leave the others, not put back the copy the dialog
        // started from.
        TxVehiculeParc r = p;
        r.Vendeur = QStringLiteral("Gardé");
        b.Lire(r);
        EXPECT_EQ(r.PieceNature, QStringLiteral("Carte de résident"));
        EXPECT_EQ(r.PieceNumero, QStringLiteral("X123"));
        EXPECT_EQ(r.PieceAutorite.size(), 60);
        EXPECT_EQ(r.PieceDate, DateHeure::Depuis(QDate(2020, 5, 4)));
        EXPECT_EQ(r.Vendeur, QStringLiteral("Gardé"));
    }
    // One of the five, whatever its case, is not added twice.
    p.PieceNature = QStringLiteral("passeport");
    EXPECT_EQ(TxBoitePiece(p).ZoneNature()->NbElements(), 5);

    // From the page's search button, then saved with the stock record.
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("8000")));
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    TxPageAchatVente* a = f->PageAchat();
    // The list is about to receive a real mouse event, so its section is brought up and laid out
    // first.
    f->Sections()->Activer(QStringLiteral("ACHAT_VENTE"));
    QCoreApplication::processEvents();
    EXPECT_EQ(a->LsPiece->NbElements(), 0);
    SurMontrerModal = [this](QDialog* d) {
        FTitres << d->windowTitle();
        Zone<TZov_ListeDeroulante>(d, "Nature")->ChoisirCode(QStringLiteral("Passeport"));
        Zone<TZov_Champ>(d, "Numero")->SetTexte(QStringLiteral("12AB34"));
        Zone<TZov_Date>(d, "Date")->SetValeur(DateHeure::Depuis(QDate(2019, 1, 2)));
        Zone<TZov_Champ>(d, "Autorite")->SetTexte(QStringLiteral(" Préfecture du Rhône "));
        return int(mrOk);
    };
    // Clicks the middle of the search button's rectangle, so the path from the widget to the
    // dialog is tested too; further down SaisirPiece is called directly.
    QTest::mouseClick(a->LsPiece, Qt::LeftButton, {}, a->LsPiece->RectBouton().center());
    ASSERT_EQ(FTitres, QStringList{QStringLiteral("Pièce d'identité du vendeur")});
    EXPECT_EQ(a->LsPiece->Libelle(), QStringLiteral("Passeport n° 12AB34 du 02/01/2019, Préfecture du Rhône"));
    // The dialog's OK only changes the form. The database is written by Enregistrer, hence the
    // fresh read by TxParcVO::Lire afterwards.
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer());
    TxVehiculeParc r = TxParcVO::Lire(id);
    EXPECT_EQ(r.PieceNature, QStringLiteral("Passeport"));
    EXPECT_EQ(r.PieceAutorite, QStringLiteral("Préfecture du Rhône"));

    // Cancelled: nothing changes; the empty entry drops the document.
    f = Ouvrir(QString::number(id));
    a = f->PageAchat();
    // The number is changed before cancelling, to show that what was typed in the dialog is
    // dropped along with it.
    SurMontrerModal = [](QDialog* d) {
        Zone<TZov_Champ>(d, "Numero")->SetTexte(QStringLiteral("AUTRE"));
        return int(mrCancel);
    };
    a->SaisirPiece();
    EXPECT_FALSE(f->Modifiee());
    EXPECT_TRUE(a->LsPiece->Libelle().contains(QStringLiteral("12AB34")));
    a->LsPiece->Focaliser();
    QTest::keyClick(a->LsPiece->Edit(), Qt::Key_Delete);
    EXPECT_EQ(a->LsPiece->NbElements(), 0);
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer());
    r = TxParcVO::Lire(id);
    // Nature, number, authority and date go together; a leftover date or number would describe a
    // document that no longer exists.
    EXPECT_TRUE(r.PieceNature.isEmpty() && r.PieceNumero.isEmpty() && r.PieceAutorite.isEmpty() && r.PieceDate.EstVide());
}

TEST_F(BoitesVO, AideTvaSurLesChiffresOuLExemple)
{
    // `Siens` tells whether the help must use the vehicle's own prices or fall back on the
    // example; `Base` and `Tva` are the results that end the third and fourth lines of the
    // calculation.
    struct Cas {
        const char* Nom;
        const char* Type;
        const char* Achat;
        const char* Vente;
        double Taux;
        bool Siens;
        const char* Base;
        const char* Tva;
    };
    // At 20 %, 8 000 - 5 000 = 3 000, divided by 1,20 gives 2 500 and 500 of VAT; a zero rate
    // counts as 20. At 10 %, 6 100 - 5 000 = 1 100 gives 1 000 and 100. The last three cases fall
    // back on the example (VAT type, no purchase price, no margin). Their rate is 10 on purpose:
    // if it leaked into the example, the base would be 2 727,27 instead of 2 500.
    for (const Cas& c : {Cas{"marge", "MARGE", "5000", "8000", 20, true, "2 500,00 €", "500,00 €"},
                         Cas{"taux nul", "MARGE", "5000", "8000", 0, true, "2 500,00 €", "500,00 €"},
                         Cas{"marge à 10", "MARGE", "5000", "6100", 10, true, "1 000,00 €", "100,00 €"},
                         Cas{"tva", "TVA", "5000", "6000", 10, false, "2 500,00 €", "500,00 €"},
                         Cas{"sans prix", "MARGE", "0", "8000", 10, false, "2 500,00 €", "500,00 €"},
                         Cas{"à perte", "MARGE", "5000", "5000", 10, false, "2 500,00 €", "500,00 €"}}) {
        TxVehiculeParc p;
        p.Genre = QStringLiteral("VO");
        p.TypeTva = QString::fromLatin1(c.Type);
        p.PrixAchatTTC = M(c.Achat);
        p.PrixVenteTTC = M(c.Vente);
        p.TauxTvaMarge = c.Taux;
        TxBoiteAideTva b(p);
        ASSERT_EQ(b.Calcul().size(), 6) << c.Nom;
        const QString premiere = EspacesBoites(b.Calcul()[0]);
        if (c.Siens)
            EXPECT_EQ(premiere, Format(QStringLiteral("Ce véhicule : acheté %s €, vendu %s €."),
                                       {EspacesBoites(MontantSansSymbole(M(c.Achat))), EspacesBoites(MontantSansSymbole(M(c.Vente)))}).Texte())
                << c.Nom;
        else
            EXPECT_EQ(premiere, QStringLiteral("Exemple : un véhicule acheté 5 000,00 €, vendu 8 000,00 €.")) << c.Nom;
        EXPECT_TRUE(EspacesBoites(b.Calcul()[2]).endsWith(QStringLiteral(" = ") + QString::fromUtf8(c.Base))) << b.Calcul()[2].toStdString();
        EXPECT_TRUE(EspacesBoites(b.Calcul()[3]).endsWith(QStringLiteral(" = ") + QString::fromUtf8(c.Tva))) << b.Calcul()[3].toStdString();
    }
    // An empty record also gets the example.
    TxBoiteAideTva b{TxVehiculeParc()};
    EXPECT_EQ(EspacesBoites(b.Calcul()[2]), QStringLiteral("2. Cet écart contient la TVA. La base est l'écart divisé par 1,20 : 3 000,00 ÷ 1,20 = 2 500,00 €"));
    // One plus the rate over a hundred, with a decimal comma: two decimals for 20 (the "1,20"
    // above), three when the rate needs them, as 5,5 gives 1,055.
    EXPECT_EQ(CoefficientTva(5.5), QStringLiteral("1,055"));
    EXPECT_EQ(CoefficientTva(19.6), QStringLiteral("1,196"));
    EXPECT_EQ(b.Tableau()->NbLignes(), 5);
    EXPECT_EQ(b.Cellule(3, 2), QStringLiteral("TVA"));
    EXPECT_EQ(b.Cellule(0, 2), LibelleTypeTvaVO(QStringLiteral("MARGE")));
    // A blank cell inside the table's five rows; the three checks after it ask for a row or column
    // outside the table and must get empty text as well.
    EXPECT_TRUE(b.Cellule(4, 1).isEmpty());
    EXPECT_TRUE(b.Cellule(5, 0).isEmpty());
    EXPECT_TRUE(b.Cellule(0, 3).isEmpty());
    EXPECT_TRUE(b.Cellule(-1, 0).isEmpty());

    // Reached from the page's link, on the figures on screen; the example
    // for who may not see purchase prices.
    TxVehiculeParc p = ParcOccasion(M("5000"), M("8000"));
    p.TauxTvaMarge = 20;
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), p);
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    QStringList lignes;
    // Collects the text of the dialog's labels, emptied at each opening so that the second help
    // can't pass on lines left by the first.
    SurMontrerModal = [&](QDialog* d) {
        FTitres << d->windowTitle();
        lignes.clear();
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            lignes << EspacesBoites(e->Texte());
        return int(mrOk);
    };
    f->PageAchat()->LnAide->OnClick(f->PageAchat()->LnAide);
    ASSERT_EQ(FTitres, QStringList{QStringLiteral("TVA sur la marge ou TVA ?")});
    EXPECT_TRUE(lignes.contains(QStringLiteral("Ce véhicule : acheté 5 000,00 €, vendu 8 000,00 €."))) << lignes.join(u'\n').toStdString();
    // Reading the help is not an edit, even when it is closed with OK.
    EXPECT_FALSE(f->Modifiee());
    // The user changes under the open form: the prices on the page are the same, so only the right
    // to see purchase prices can turn the text into the example.
    Session().Fermer();
    TxUtilisateur u;
    u.Id = 2;
    u.Code = QStringLiteral("VENDEUR");
    Session().Ouvrir(u);
    TxOptionsFines o;
    o.VoitPrixAchat = false;
    Session().DefinirOptions(o);
    // An administrator could see the prices whatever the options; this makes sure the condition
    // really holds before the help is judged.
    ASSERT_FALSE(Session().VoitPrixAchat());
    f->PageAchat()->MontrerAideTva();
    EXPECT_TRUE(lignes.contains(QStringLiteral("Exemple : un véhicule acheté 5 000,00 €, vendu 8 000,00 €.")));
}

TEST_F(BoitesVO, CessionsInternesDuPassage)
{
    TxVehiculeParc p = ParcOccasion(M("5000"), M("8000"));
    p.TauxTvaMarge = 20;
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), p);
    // Transfers hang on the vehicle, not on its stay in stock, so the vehicle's id is needed
    // beside the stock id.
    const int32_t vehicule = TxParcVO::Lire(id).IdVehicule;
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    TxPageAchatVente* a = f->PageAchat();
    EXPECT_EQ(a->TabCessions->NbLignes(), 0);
    EXPECT_TRUE(a->EtiNbCessions->Texte().isEmpty());
    EXPECT_FALSE(a->BtOuvrirCession->isEnabled());

    // A numbered transfer and a draft: both listed, only the first counts.
    Cession(vehicule, "2025-03-10", "CI-1", "400");
    Cession(vehicule, "2025-03-12", "", "250");
    static_cast<TxVueFiche*>(f)->DonneesChangeesAilleurs(QStringLiteral("VENTES.CESSIONS.FICHE"));
    ASSERT_EQ(a->TabCessions->NbLignes(), 2);
    EXPECT_FALSE(f->Modifiee());
    // Most recent first: the draft of 12 March is row 0, CI-1 of 10 March row 1. The columns are
    // date, number, subject and amount.
    EXPECT_EQ(a->TabCessions->OnLireCellule(a->TabCessions, 0, 1), QStringLiteral("(brouillon)"));
    EXPECT_EQ(a->TabCessions->OnLireCellule(a->TabCessions, 1, 0), QStringLiteral("10/03/2025"));
    EXPECT_EQ(a->TabCessions->OnLireCellule(a->TabCessions, 1, 1), QStringLiteral("CI-1"));
    EXPECT_EQ(a->TabCessions->OnLireCellule(a->TabCessions, 1, 2), QStringLiteral("Remise en état"));
    EXPECT_EQ(EspacesBoites(a->TabCessions->OnLireCellule(a->TabCessions, 1, 3)), QStringLiteral("400,00 €"));
    EXPECT_EQ(a->EtiNbCessions->Texte(), QStringLiteral("1 cession interne ; un brouillon ne compte pas"));
    // 5 000 paid plus the 400 of CI-1; the draft's 250 would have given 5 650.
    EXPECT_EQ(EspacesBoites(a->NbRevient->TexteMisEnForme()), QStringLiteral("5 400,00"));
    // The margin of 3 000 holds 500 of VAT, which leaves 2 500; less the transfer's 400, 2 100.
    EXPECT_EQ(EspacesBoites(a->NbMarge->TexteMisEnForme()), QStringLiteral("2 100,00"));
    // Plays the choice of a row by calling the table's handler; the button had no row to open
    // before.
    a->TabCessions->OnLigneChangee(a->TabCessions, 1);
    EXPECT_TRUE(a->BtOuvrirCession->isEnabled());

    // A stay counted from a day: that day's transfer is left out, the next day's kept.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET CESSIONS_DEPUIS = '2025-03-10' WHERE ID_VOVN = ?"), {id});
    });
    f = Ouvrir(QString::number(id));
    a = f->PageAchat();
    // The start day itself is excluded: CI-1, dated 10 March, goes, and the draft of the 12th
    // stays listed. With no numbered transfer left, the count is 0 and the cost is back to 5 000.
    ASSERT_EQ(a->TabCessions->NbLignes(), 1);
    EXPECT_EQ(a->EtiNbCessions->Texte(), QStringLiteral("0 cession interne ; un brouillon ne compte pas"));
    EXPECT_EQ(EspacesBoites(a->NbRevient->TexteMisEnForme()), QStringLiteral("5 000,00"));
}

TEST_F(BoitesVO, RelueApresUnChangementAilleurs)
{
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("8000")));
    TxVueFicheVO* f = Ouvrir(QString::number(id));
    ASSERT_EQ(f->ZoneStatut()->Valeur(), QStringLiteral("PREPARATION"));
    // Stands for the other workstation: it updates the row directly, so the open form knows
    // nothing until DonneesChangeesAilleurs is called.
    auto ailleurs = [id](const char* statut, const char* prix) {
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = ?, PRIX_VENTE_TTC = ? WHERE ID_VOVN = ?"),
                                 {QString::fromLatin1(statut), QString::fromLatin1(prix), id});
        });
    };
    // Unmodified: read again, by the workstation event (no key) or the form's key.
    ailleurs("VENTE", "8500");
    static_cast<TxVueFiche*>(f)->DonneesChangeesAilleurs(QString());
    EXPECT_EQ(f->ZoneStatut()->Valeur(), QStringLiteral("VENTE"));
    EXPECT_EQ(f->PageAchat()->NbVenteTTC->Valeur(), 8500);
    EXPECT_FALSE(f->Modifiee());
    ailleurs("VENTE", "8600");
    // Lower case on purpose: the key given to the view is in capitals, and the comparison must
    // ignore case.
    static_cast<TxVueFiche*>(f)->DonneesChangeesAilleurs(QStringLiteral("vovn.parc.fiche"));
    EXPECT_EQ(f->PageAchat()->NbVenteTTC->Valeur(), 8600);
    // The row's version must be renewed along with the figures; otherwise the form would show the
    // new price while still holding the old row's version.
    EXPECT_EQ(f->Parc().VersionLigne, TxParcVO::Lire(id).VersionLigne);
    // Another screen's key: not read again.
    ailleurs("VENTE", "8700");
    static_cast<TxVueFiche*>(f)->DonneesChangeesAilleurs(QStringLiteral("TIERS.CLIENTS.FICHE"));
    // 8 700 is in the database, but the form keeps the 8 600 of its last read.
    EXPECT_EQ(f->PageAchat()->NbVenteTTC->Valeur(), 8600);
    // Typing is never thrown away.
    f->ChImmat()->SetTexte(QStringLiteral("ZZ-999-ZZ"));
    // The modified mark is what holds back the next read. After it, neither the stored status
    // PREPARATION nor the price 8 800 may replace what the form shows.
    f->MarquerModifiee();
    ailleurs("PREPARATION", "8800");
    static_cast<TxVueFiche*>(f)->DonneesChangeesAilleurs(QString());
    EXPECT_EQ(f->ChImmat()->Texte(), QStringLiteral("ZZ-999-ZZ"));
    EXPECT_EQ(f->ZoneStatut()->Valeur(), QStringLiteral("VENTE"));
    EXPECT_TRUE(f->Modifiee());
}

} // namespace
