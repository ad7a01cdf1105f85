// The workshop side of the editor on its real widgets and an embedded
// dossier: the repair-order band, the third row, an extension of test, the
// vehicle sections, several articles at once, the warranty payer and the
// planned-work box. The document's vehicles are set in memory, as the
// vehicle band hands them over.
#include "data/documents/AcomptesPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/Sections.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "data/documents/RetouchesPiece.h"
#include "ui/editor/CrochetsAtelier.h"
#include "ui/editor/ExtensionDocument.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/TravauxAPrevoir.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QDate>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// An extension of test: what it answers is set by the test, what it was
// asked is counted.
struct TxEssaiExtension : TxExtensionDocument {
    // The switches are static because the editor builds the extension itself, through
    // ClasseExtensionDocument, so a test sets them without holding an instance. They outlive a
    // test, hence Remettre in TearDown. Set them before Ouvrir when the opening itself has to see
    // them.
    static inline int Largeur = 0;
    static inline bool Cache = false, Numeroter = true;
    // Counts since the last reset. Opening a document already adds to NbMontrer, so a test that
    // wants the calls of one action sets it back to 0 just before.
    static inline int NbMontrer = 0, NbApres = 0;
    using TxExtensionDocument::TxExtensionDocument;
    void Montrer() override { ++NbMontrer; }
    // The answer comes back as the editor's DecalageBande: 258 here gives an offset of 258 in
    // TroisiemeRang, and 0 claims no room on the row.
    int Disposer(int, int) override { return Largeur; }
    bool CacheVehicules() override { return Cache; }
    // Two behaviours in one: a text that starts with "VO" gets one proposal, and other text
    // raises. Typing "ART" is thus enough to test that a failing extension does not break the
    // article proposals.
    QVector<TxCodeLibelle> Proposer(const QString& texte) override
    {
        if (texte.startsWith(QLatin1String("VO")))
            return {{QStringLiteral("VO1"), QStringLiteral("Clio d'occasion"), 0, QString()}};
        throw std::runtime_error("refus");
    }
    // False means "not mine" and leaves the reference to the ordinary article search, as with
    // "ART1". The line is emptied before the test on the text, so a refused reference hands back a
    // blank line and not remains of the previous content.
    bool LigneDeReference(const QString& texte, TxLigneVente& ligne) override
    {
        ligne.Vider();
        if (texte != QLatin1String("VO1"))
            return false;
        ligne.Reference = QStringLiteral("VO1");
        ligne.Libelle = QStringLiteral("Clio d'occasion");
        // This link marks the line as the module's: the tests look at it to tell a line filled by
        // the extension from one that was merely typed.
        ligne.LienModule = QStringLiteral("VO:1");
        ligne.Quantite = 1;
        ligne.PrixUnitaireHt = Monnaie::DepuisDouble(9000);
        ligne.CodeTva = QStringLiteral("N20");
        ligne.TauxTva = 20;
        return true;
    }
    void ApresEnregistrement() override { ++NbApres; }
    // False stops the save of a deposit invoice before its payment is asked for and before the
    // document is stored; see PieceModifiableEtAcompte.
    bool AvantNumeroAcompte() override { return Numeroter; }
    // Puts back the declared defaults. A new static switch has to be added here too, or its value
    // leaks into the next test.
    static void Remettre()
    {
        Largeur = 0;
        Cache = false;
        Numeroter = true;
        NbMontrer = NbApres = 0;
    }
};

// Fixture of the workshop tests. It adds to the embedded dossier the means to store a vehicle, to
// make a passing one and to open a repair order, and it takes down the global hooks that a test
// may have set.
class EditeurAtelier : public EditeurEmbarque {
protected:
    // These hooks are globals, and some of the lambdas put in them capture locals of the test by
    // reference. They must go before another test runs, or a call would write to variables that no
    // longer exist. The base class finishes its own teardown after that.
    void TearDown() override
    {
        ClasseExtensionDocument = nullptr;
        SurChoisirArticles = nullptr;
        SurSaisirTravailAPrevoir = nullptr;
        TxEssaiExtension::Remettre();
        FiltreParcClient = nullptr;
        // Empty values take out the vehicle functions registered with the sales documents, such as
        // those OrdreEnregistreEtRouvert needs for its save, so that a test starts without them
        // unless it asks for them.
        TxPiecesVente::DefinirAppuisEnregistrementVehicules({});
        TxPiecesVente::DefinirLecturesVehicules({});
        TxPiecesVente::DefinirAppuisCopieVehicules({});
        EditeurEmbarque::TearDown();
    }
    // To be called before Ouvrir: a window opened earlier has no extension, which is the case
    // SansExtension checks.
    static void Installer()
    {
        ClasseExtensionDocument = [](TxVueFicheDevis* f, QWidget* p) { return new TxEssaiExtension(f, p); };
    }
    // A vehicle on file, with its warranties.
    int32_t Stocker(const char* immat, QVector<TxGarantieVehicule> garanties = {}, QVector<TxTravailVehicule> travaux = {})
    {
        TxVehicule v = TxVehicules::Nouveau();
        v.Immatriculation = QLatin1String(immat);
        // The vehicle belongs to the fixture's customer.
        v.IdClient = FClient;
        v.Garanties = garanties;
        v.Travaux = travaux;
        // The id returned is what VehiculeDePiece takes to make the document's copy of the
        // vehicle.
        return TxVehicules::Enregistrer(v);
    }
    // A passing vehicle: no id of a vehicle file is set, only what is written on the document. The
    // planned-work box refuses it for that reason, and the rename test uses it because its key
    // changes with its plate.
    static TxVehiculeDePiece DePassage(const char* immat)
    {
        TxVehiculeDePiece v;
        v.Immatriculation = QLatin1String(immat);
        v.Marque = QStringLiteral("Renault");
        v.Modele = QStringLiteral("Clio");
        return v;
    }
    // The second argument of Ouvrir takes three forms in these tests: an empty string for a new
    // document, the id as text for a stored one, and, as here, the key under which a prepared
    // document waits to be picked up.
    TxVueFicheDevis* Ordre(TxPieceVente p) { return Ouvrir(QStringLiteral("VENTES.OR.FICHE"), DeposerPieceEnAttente(p)); }
    // Counts the titles that carry a vehicle's key. A title without a key is an ordinary one and
    // is left out, so the result is the number of vehicle sections.
    static int NbTitres(const TxPieceVente& p)
    {
        int n = 0;
        for (const TxLigneVente& l : p.Lignes)
            n += l.EstTitre() && !l.SectionVehicule.isEmpty();
        return n;
    }
};

// ----- Repair-order band

TEST_F(EditeurAtelier, BandeauDeReparation)
{
    TxPieceVente p = PourClient("ORCLI");
    // Codes the lists do not know must not leave them blank: "INCONNU" shows as "Non débuté" and
    // "FAX" as "Signé".
    p.Reparation.EtatAtelier = QStringLiteral("INCONNU");
    p.Reparation.Accord = true;
    p.Reparation.AccordMode = QStringLiteral("FAX");
    TxVueFicheDevis* f = Ordre(p);
    EXPECT_FALSE(f->CbAccord->isHidden());
    EXPECT_EQ(f->LsEtatAtelier->Libelle(), QStringLiteral("Non débuté"));
    EXPECT_EQ(f->LsAccordMode->Libelle(), QStringLiteral("Signé"));

    // Typed times and their refusals, each on its field.
    const struct {
        // Jour tells whether the entry day is filled in. A case with a valid hour can still fail
        // for want of a day: "8" alone is refused with the message about the day, while "17h" for
        // the return passes with no entry hour, since the day is there.
        bool Jour;
        const char* Entree;
        const char* Restit;
        bool Accepte;
        const char* Message;
    } cas[] = {
        {true, "8h30", "", true, ""},
        {true, "25h", "", false, "Une heure : 8, 8h30 ou 08:30"},
        {false, "8", "", false, "Le jour de l'entrée manque"},
        {true, "", "17h", true, ""},
        {true, "", "7h75", false, "Une heure : 8, 8h30 ou 08:30"},
    };
    for (const auto& c : cas) {
        // One window serves the five cases, so the day and both hours are set again on each pass;
        // a value left by the previous case would otherwise decide this one.
        f->DtEntree->SetValeur(c.Jour ? DateHeure::Depuis(2025, 3, 12) : DateHeure());
        f->ChEntreeHeure->SetTexte(QLatin1String(c.Entree));
        f->ChRestitHeure->SetTexte(QLatin1String(c.Restit));
        f->ChEntreeHeure->Accepter();
        f->ChRestitHeure->Accepter();
        f->DtEntree->Accepter();
        EXPECT_EQ(f->LireReparation(), c.Accepte) << c.Entree << " " << c.Restit;
        if (!c.Accepte) {
            const QString m = QString::fromUtf8(c.Message);
            // The message is accepted on whichever of the three fields shows it: the hour's
            // refusal belongs to the hour typed wrong, the missing day's to the date.
            EXPECT_TRUE(f->ChEntreeHeure->Message() == m || f->ChRestitHeure->Message() == m
                        || f->DtEntree->Message() == m)
                << c.Entree << " " << c.Restit;
        }
    }
    f->DtEntree->SetValeur(DateHeure::Depuis(2025, 3, 12));
    f->ChEntreeHeure->SetTexte(QStringLiteral("8h30"));
    f->ChRestitHeure->SetTexte(QStringLiteral("17"));
    ASSERT_TRUE(f->LireReparation());
    // Day and hour are two fields on screen but one moment in the document: 12 March 2025 and
    // "8h30" give 12/03/2025 08:30.
    EXPECT_EQ(f->Piece().Reparation.EntreeLe.VersDateHeure(), QDateTime(QDate(2025, 3, 12), QTime(8, 30)));
    // A successful reading also rewrites the fields in full form, so "8h30" becomes "08:30" and
    // "17" becomes "17:00".
    EXPECT_EQ(f->ChEntreeHeure->Texte(), QStringLiteral("08:30"));
    EXPECT_EQ(f->ChRestitHeure->Texte(), QStringLiteral("17:00"));

    // Another kind: no band, read back unchanged.
    TxVueFicheDevis* d = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    EXPECT_TRUE(d->CbAccord->isHidden());
    EXPECT_TRUE(d->LireReparation());
}

TEST_F(EditeurAtelier, AccordDuClientHorodate)
{
    TxPieceVente p = PourClient("ORCLI");
    p.Lignes = {Ligne("A", 1, "10")};
    TxVueFicheDevis* f = Ordre(p);
    // The mode of agreement has no meaning before the agreement itself, so the list stays disabled
    // until the box is ticked.
    EXPECT_FALSE(f->LsAccordMode->isEnabled());
    f->CbAccord->SetCoche(true);
    // Copied now, because f points to another window further down and the moment read back from
    // the database is compared with this one.
    const DateHeure le = f->Piece().Reparation.AccordLe;
    EXPECT_FALSE(le.EstVide());
    EXPECT_TRUE(f->LsAccordMode->isEnabled());
    EXPECT_TRUE(f->EtAccordLe->Texte().startsWith(QStringLiteral("le ")));
    f->LsAccordMode->ChoisirCode(QStringLiteral("TELEPHONE"));
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    const qint64 id = f->Piece().Id;

    // Reloading stamps nothing; unticking clears.
    f = Ouvrir(QStringLiteral("VENTES.OR.FICHE"), QString::number(id));
    EXPECT_TRUE(f->CbAccord->Coche());
    EXPECT_EQ(f->LsAccordMode->Valeur(), QStringLiteral("TELEPHONE"));
    // The difference is in days, so 1/86400 is one second. The stored moment may lose its fraction
    // of a second; a new stamp on reloading would be a fault this comparison is there to catch,
    // together with the check that the box is still ticked.
    EXPECT_LT(std::abs(f->Piece().Reparation.AccordLe - le), 1.0 / 86400);
    f->CbAccord->SetCoche(false);
    EXPECT_TRUE(f->Piece().Reparation.AccordLe.EstVide());
    EXPECT_TRUE(f->EtAccordLe->Texte().isEmpty());
}

TEST_F(EditeurAtelier, EnregistrementRefuseSurUneHeure)
{
    TxPieceVente p = PourClient("ORCLI");
    p.Lignes = {Ligne("A", 1, "10")};
    TxVueFicheDevis* f = Ordre(p);
    // The day is emptied explicitly, so that the hour typed next has nothing to attach to whatever
    // the window put there on opening.
    f->DtEntree->SetValeur(DateHeure());
    f->ChEntreeHeure->SetTexte(QStringLiteral("9h"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->DtEntree->Message(), QStringLiteral("Le jour de l'entrée manque"));
    // The refusal comes before anything is written: the document still does not count as stored.
    EXPECT_FALSE(f->Piece().Existant);
}

// ----- Third row

TEST_F(EditeurAtelier, TroisiemeRang)
{
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.OR.FICHE"), QString());
    // The layout is run by hand at a fixed size, so the positions below do not depend on the size
    // of the window on the screen.
    f->DisposerSur(1200, 700);
    // Below the vehicle band's row.
    EXPECT_EQ(f->EtEntree->geometry(), QRect(20, 102, 50, 24));
    EXPECT_EQ(f->DtEntree->geometry(), QRect(76, 102, 118, 24));
    EXPECT_EQ(f->ChEntreeHeure->geometry(), QRect(200, 102, 56, 24));
    EXPECT_EQ(f->CbAccord->y(), 105);
    // The repair-order row pushes what follows down by 30: the state label is at 132 against 102
    // on a quote, and the sheet at 172 against 142. The 40 between label and sheet do not change.
    EXPECT_EQ(f->EtiEtat->y(), 132);
    EXPECT_EQ(f->FeLignes->y(), 172);
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    f->DisposerSur(1200, 700);
    EXPECT_EQ(f->EtiEtat->y(), 102);
    EXPECT_EQ(f->FeLignes->y(), 142);

    // An extension that uses the row keeps it 30 high without the band.
    Installer();
    // Set before the opening, like Cache, because the extension is built and asked during it. The
    // quote then keeps the same 102 and 142 as above although its vehicle band is hidden.
    TxEssaiExtension::Largeur = 258;
    TxEssaiExtension::Cache = true;
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    f->DisposerSur(1200, 700);
    EXPECT_FALSE(f->BandeVehiculesMontree());
    EXPECT_EQ(f->DecalageBande(), 258);
    EXPECT_EQ(f->EtiEtat->y(), 102);
    EXPECT_EQ(f->FeLignes->y(), 142);
}

// ----- Extension and module mode

TEST_F(EditeurAtelier, SansExtension)
{
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    EXPECT_EQ(f->Extension(), nullptr);
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("VO1")));
    // With an extension the replacement of a typed reference waits for the event loop. The loop is
    // run here as well, so that the absence of a module link is not merely a replacement still to
    // come.
    QApplication::processEvents();
    // Brings what the sheet holds into the document before the line is looked at.
    f->LireFeuille();
    EXPECT_TRUE(f->Piece().Lignes.value(0).LienModule.isEmpty());
    f->PoserModeModule(QStringLiteral("VOVN"), false); // nothing without extension
    EXPECT_TRUE(f->Piece().ModeModule.isEmpty());
}

TEST_F(EditeurAtelier, ReferenceDuModuleEtPropositions)
{
    Installer();
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    ASSERT_NE(f->Extension(), nullptr);
    // At least once: the exact number of calls during an opening is left free.
    EXPECT_GE(TxEssaiExtension::NbMontrer, 1);
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("VO1")));
    QApplication::processEvents(); // the replacement waits for the cell's end
    ASSERT_FALSE(f->Piece().Lignes.isEmpty());
    EXPECT_EQ(f->Piece().Lignes[0].LienModule, QStringLiteral("VO:1"));
    EXPECT_EQ(f->Piece().Lignes[0].Libelle, QStringLiteral("Clio d'occasion"));
    // One unit at 9000 before tax: the total is already recomputed once the line is replaced.
    EXPECT_EQ(f->Piece().TotalHtNet, Monnaie::DepuisDouble(9000));
    // After a module line the cursor goes to the unit price, not to the quantity as it does after
    // an article.
    EXPECT_EQ(f->FeLignes->ColonneCourante(), clPu);
    // An ordinary reference still finds its article.
    ASSERT_TRUE(f->SaisirCellule(1, clRef, QStringLiteral("ART1")));
    EXPECT_EQ(f->Piece().Lignes[1].IdArticle, FArticle);

    // Its proposals come first; one that raises leaves the articles alone.
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    const auto vo = f->ProposerArticles(0, clRef, QStringLiteral("VO"));
    ASSERT_FALSE(vo.isEmpty());
    EXPECT_EQ(vo.first().Code, QStringLiteral("VO1"));
    // "ART" makes the test extension raise, so reaching the next line already shows that
    // ProposerArticles keeps the exception to itself.
    const auto art = f->ProposerArticles(0, clRef, QStringLiteral("ART"));
    for (const auto& e : art)
        EXPECT_NE(e.Code, QStringLiteral("VO1"));
}

TEST_F(EditeurAtelier, ModeModule)
{
    Installer();
    TxEssaiExtension::Cache = true;
    const int32_t v = Stocker("AB-123-CD");
    TxPieceVente p = PourClient("DEVCLI");
    p.Lignes = {Ligne("A", 1, "10", 1), Ligne("B", 2, "5", 2)};
    p.Vehicules = {VehiculeDePiece(v)};
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(p));
    // The document does hold a vehicle here; it is the extension's answer that hides the band.
    EXPECT_FALSE(f->BandeVehiculesMontree());
    ASSERT_TRUE(f->PieceModifiable());
    // Opening the window has already counted calls; from here on only those of PoserModeModule
    // matter.
    TxEssaiExtension::NbMontrer = 0;
    f->PoserModeModule(QStringLiteral("VOVN"), false);
    EXPECT_EQ(f->Piece().ModeModule, QStringLiteral("VOVN"));
    // Changing the module mode starts the document afresh: its article lines and its vehicles go,
    // and the document counts as modified.
    EXPECT_EQ(f->Piece().NbLignesArticle(), 0);
    EXPECT_TRUE(f->Piece().Vehicules.isEmpty());
    EXPECT_FALSE(f->BandeVehiculesMontree());
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(TxEssaiExtension::NbMontrer, 2);

    // Lines appended after the last one that is not blank, numbered on.
    TxEssaiExtension::Cache = false;
    // The order numbers 1, 2 and 5 leave a gap, which the sheet shows as blank rows: A and B at
    // indexes 0 and 1, C at index 4. The first appended line therefore lands at index 5 with order
    // 6, and the second at index 6 with order 7. The gap is not filled.
    p.Lignes = {Ligne("A", 1, "10", 1), Ligne("B", 1, "10", 2), Ligne("C", 1, "10", 5)};
    p.Vehicules.clear();
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(p));
    f->AjouterLignesModule({Ligne("D", 1, "1"), Ligne("E", 1, "1")});
    const auto& lignes = f->Piece().Lignes;
    ASSERT_GE(lignes.size(), 7);
    EXPECT_EQ(lignes[5].Reference, QStringLiteral("D"));
    EXPECT_EQ(lignes[5].Ordre, 6);
    EXPECT_EQ(lignes[6].Reference, QStringLiteral("E"));
    EXPECT_EQ(lignes[6].Ordre, 7);
    // Id 0: an appended line is new and has no row in the database yet.
    EXPECT_EQ(lignes[6].Id, 0);
}

TEST_F(EditeurAtelier, PieceModifiableEtAcompte)
{
    Installer();
    TxEssaiExtension::Numeroter = false;
    bool paiementDemande = false;
    SurSaisirPaiementAcompte = [&](const TxPieceVente&, TxPaiementAcompte& p) {
        paiementDemande = true;
        p.Montant = Monnaie::DepuisDouble(120);
        return true;
    };
    TxPieceVente a = PourClient("ACOCLI");
    a.Lignes = {Ligne("A", 1, "100")};
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(a));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_FALSE(paiementDemande);
    EXPECT_FALSE(f->Piece().Existant);

    // A validated invoice, or any document opened read-only, is not modifiable.
    TxPieceVente v = PourClient("FACCLI");
    v.Lignes = {Ligne("A", 1, "10")};
    const qint64 id = TxPiecesVente::EnregistrerValide(v);
    // The validation date is written straight into the table, which is enough for the reopened
    // invoice to be seen as validated.
    EcrireSql(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = CURRENT_TIMESTAMP WHERE ID_PIECE = ?"), {id});
    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    EXPECT_FALSE(f->PieceModifiable());
    TxPieceVente d = PourClient("DEVCLI");
    d.Lignes = {Ligne("A", 1, "10")};
    // From here the session may only view sales. A draft quote could otherwise be modified, so the
    // refusal comes from the rights and not from the state of the document.
    SessionAvec(false, {{QStringLiteral("VENTES"), TxDroits{dVoir}}}, 2);
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(Brouillon(d)));
    EXPECT_FALSE(f->PieceModifiable());
}

// ----- Vehicle sections

TEST_F(EditeurAtelier, SectionsDesVehicules)
{
    const int32_t v1 = Stocker("AB-123-CD"), v2 = Stocker("EF-456-GH");
    TxPieceVente p = PourClient("ORCLI");
    p.Lignes = {Ligne("A", 1, "10", 1), Ligne("B", 1, "10", 2)};
    TxVueFicheDevis* f = Ordre(p);
    ASSERT_TRUE(f->BandeVehiculesMontree());
    // With the preference left alone, a single vehicle is enough to get a title. It is inserted at
    // index 0, so article A moves down to index 1.
    f->PoserVehiculesDocument({VehiculeDePiece(v1)});
    ASSERT_EQ(NbTitres(f->Piece()), 1);
    EXPECT_TRUE(f->Piece().Lignes[0].EstTitre());
    EXPECT_EQ(f->Piece().Lignes[0].SectionVehicule, VehiculeDePiece(v1).Cle());

    // A title row is protected.
    QString message;
    EXPECT_TRUE(f->LigneProtegee(0, message));
    EXPECT_EQ(message, QStringLiteral("Le titre d'un véhicule ne se supprime pas et ne se modifie pas : pour l'enlever, "
                                      "retirez le véhicule dans l'en-tête du document."));
    EXPECT_FALSE(f->LigneProtegee(1, message));

    // The title takes no typing: the vehicle's own line. A click aimed at the
    // line it just pushed down (the customer chosen under the pointer) goes
    // to that line, and what is typed lands there.
    TZov_Feuille* feuille = f->FeLignes;
    EXPECT_FALSE(feuille->CelluleModifiable(0, feuille->ColonneDesignation()));
    EXPECT_TRUE(feuille->CelluleModifiable(1, feuille->ColonneDesignation()));
    const QString titre = f->Piece().Lignes[0].Libelle;
    // The sheet has to be shown and the events run before the cell's rectangle is asked for, so
    // that the click falls on a real position.
    feuille->show();
    QApplication::processEvents();
    const QRect r = feuille->RectDeCellule(0, feuille->ColonneDesignation());
    // Aimed at the title in row 0, the click must select row 1, the first line of that vehicle,
    // and leave the title's text as it was.
    QTest::mouseClick(feuille, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(feuille->LigneCourante(), 1);
    EXPECT_EQ(f->Piece().Lignes[0].Libelle, titre);

    // From the second vehicle on: two sections, then none again.
    TxPreferences::Ecrire(QStringLiteral("VEHICULES.SECTION_DES_LE_PREMIER"), QStringLiteral("NON"));
    f = Ordre(p);
    f->PoserVehiculesDocument({VehiculeDePiece(v1)});
    EXPECT_EQ(NbTitres(f->Piece()), 0);
    f->PoserVehiculesDocument({VehiculeDePiece(v1), VehiculeDePiece(v2)});
    EXPECT_EQ(NbTitres(f->Piece()), 2);
    f->PoserVehiculesDocument({VehiculeDePiece(v1)});
    EXPECT_EQ(NbTitres(f->Piece()), 0);
    EXPECT_EQ(f->Piece().NbLignesArticle(), 2);
}

TEST_F(EditeurAtelier, VehiculeRenommeGardeSesLignes)
{
    TxPieceVente p = PourClient("ORCLI");
    p.Lignes = {Ligne("A", 1, "10", 1), Ligne("B", 1, "10", 2)};
    TxVueFicheDevis* f = Ordre(p);
    TxVehiculeDePiece a = DePassage("AA-111-AA"), b = DePassage("BB-222-BB");
    f->PoserVehiculesDocument({a, b});
    ASSERT_EQ(NbTitres(f->Piece()), 2);
    // Counts the article lines, blank ones excluded, that stand in the section of the given key.
    // It reads the document again at each call, so the same function serves before and after the
    // rename.
    auto lignesDe = [&](const QString& cle) {
        const QStringList sections = f->Piece().SectionsDesLignes();
        int n = 0;
        for (int i = 0; i < f->Piece().Lignes.size(); ++i)
            n += sections.value(i) == cle && f->Piece().Lignes[i].EstArticle() && !f->Piece().Lignes[i].EstVide();
        return n;
    };
    const int avant = lignesDe(a.Cle());
    // Without this guard the comparison after the rename could pass with 0 on both sides.
    ASSERT_GT(avant, 0);
    TxVehiculeDePiece a2 = a;
    a2.Immatriculation = QStringLiteral("CC-333-CC");
    // The rename is announced before the new list is set. That list no longer holds the old key,
    // and taken alone it would read as one vehicle gone and another one come, with nothing to tie
    // the old lines to the new key.
    f->CleVehiculeRenommee(a.Cle(), a2.Cle());
    f->PoserVehiculesDocument({a2, b});
    EXPECT_EQ(lignesDe(a2.Cle()), avant);
    EXPECT_EQ(NbTitres(f->Piece()), 2);
    EXPECT_EQ(f->Piece().NbLignesArticle(), 2);
}

// ----- Several articles at once

TEST_F(EditeurAtelier, PlusieursArticles)
{
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    // Nothing is plugged into SurChoisirArticles yet, so the search ends in a message and places
    // no line.
    f->RechercherArticles(0, clRef, QStringLiteral("ART"));
    EXPECT_TRUE(Vu(QStringLiteral("Action « Choisir un ou plusieurs articles » à brancher.")));

    QString filtre;
    SurChoisirArticles = [&](const QString& code, const QString&, QVector<int32_t>& ids) {
        filtre = code;
        // The same article sixty times: duplicates are not merged, so only the limit applies.
        // Fifty lines are placed, ten are dropped and the sheet says so.
        ids = QVector<int32_t>(60, FArticle);
        return true;
    };
    f->RechercherArticles(0, clRef, QStringLiteral("ART"));
    EXPECT_EQ(filtre, QStringLiteral("ART"));
    EXPECT_EQ(f->Piece().NbLignesArticle(), 50);
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("50 articles au plus d'un coup : les suivants ne sont pas posés."));
    // The cursor returns to the first line placed, on its quantity, and not to the last one.
    EXPECT_EQ(f->FeLignes->LigneCourante(), 0);
    EXPECT_EQ(f->FeLignes->ColonneCourante(), clQte);

    // The article already on the row: only the focus moves.
    const int lignes = f->FeLignes->NbLignes();
    // The cursor is first sent elsewhere, so that its arrival on row 2 can be seen as the effect
    // of the call below.
    f->PlacerCurseur(3, clRef);
    EXPECT_EQ(f->PoserUnArticle(2, FArticle), 2);
    EXPECT_EQ(f->FeLignes->NbLignes(), lignes);
    EXPECT_EQ(f->FeLignes->LigneCourante(), 2);
    EXPECT_EQ(f->FeLignes->ColonneCourante(), clQte);

    // A label proposal places its article.
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    // The proposal carries the article's id, so the choice made from the label column needs no
    // search by code.
    f->PropositionChoisie(0, clLib, {QStringLiteral("ART1"), QStringLiteral("Filtre à huile"), FArticle, QString()});
    EXPECT_EQ(f->Piece().Lignes.value(0).IdArticle, FArticle);
}

// F4 typed in "Référence": the chooser gets the text, its articles land
// from the row on.
TEST_F(EditeurAtelier, F4OuvreLeChoixDArticles)
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("ART2");
    a.Libelle = QStringLiteral("Filtre à air");
    a.GestionStock = false;
    // A second, different article, so that the order of the two rows can be checked.
    const int32_t art2 = TxArticles::Enregistrer(a);
    QString filtre;
    SurChoisirArticles = [&](const QString& code, const QString&, QVector<int32_t>& ids) {
        filtre = code;
        ids = {FArticle, art2};
        return true;
    };
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(PourClient("FACCLI")));
    QApplication::processEvents();
    f->FeLignes->setFocus();
    f->FeLignes->AllerA(0, clRef, false);
    QApplication::processEvents();
    ASSERT_TRUE(f->FeLignes->EnEdition());
    // The keys must go to the cell's editor, as they do for a user. Should no widget hold the
    // focus, the sheet receives them.
    QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : f->FeLignes;
    QTest::keyClicks(cible, QStringLiteral("ART"));
    QTest::keyClick(cible, Qt::Key_F4);
    // Two rounds of events: work that is posted while the first one runs gets its turn in the
    // second.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(filtre, QStringLiteral("ART"));
    ASSERT_GE(f->Piece().Lignes.size(), 2);
    EXPECT_EQ(f->Piece().Lignes[0].IdArticle, FArticle);
    EXPECT_EQ(f->Piece().Lignes[1].IdArticle, art2);
    EXPECT_EQ(f->FeLignes->Cellule(1, clRef), QStringLiteral("ART2"));
    // the typing goes on where the cursor now stands, with its caret
    ASSERT_TRUE(f->FeLignes->EnEdition());
    // Placing the articles must leave an open editor with the keyboard focus inside the sheet, or
    // the next keys typed would be lost.
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(f->FeLignes->isAncestorOf(edit));
}

// ----- Warranty payer

TEST_F(EditeurAtelier, PayeurDeLaGarantie)
{
    TxPreferences::Ecrire(QStringLiteral("VEHICULES.PAYEUR_GARANTIE"), QStringLiteral("OUI"));
    EcrireSql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('ASSUREUR', 'CLIENT')"));
    const int32_t payeur = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'ASSUREUR'"), {}, 0);
    TxGarantieVehicule g;
    g.Vider();
    g.Libelle = QStringLiteral("Garantie 2 ans");
    // Ends a year from today, so the warranty is running whatever the day of the test.
    g.Fin = DateHeure::Aujourdhui() + 365;
    g.IdPayeur = payeur;
    const int32_t v1 = Stocker("AB-123-CD", {g}), v2 = Stocker("EF-456-GH", {g});
    TxPieceVente p = PourClient("ORCLI");
    p.Lignes = {Ligne("A", 1, "10", 1)};
    TxVueFicheDevis* f = Ordre(p);
    // Counts the warranty questions since the start of the test. FMessages is not emptied in
    // between, so the expected numbers add up: 1, then 2, and still 2 at the end.
    auto questions = [&] {
        int n = 0;
        for (const QString& m : FMessages)
            n += m.contains(QStringLiteral("Ce véhicule est sous garantie ("));
        return n;
    };
    FReponses = {QStringLiteral("Non")};
    f->PoserVehiculesDocument({VehiculeDePiece(v1)});
    ASSERT_EQ(questions(), 1);
    EXPECT_TRUE(Vu(QStringLiteral("Facturer ce document à ")));
    EXPECT_TRUE(Vu(QStringLiteral(", le payeur de la garantie ?")));
    f->PoserVehiculesDocument({VehiculeDePiece(v1)});
    EXPECT_EQ(questions(), 1) << "once per first vehicle";
    EXPECT_EQ(f->Piece().IdTiersPayeur, 0);
    FReponses = {QStringLiteral("Oui")};
    // The same two warranties, but v2 now comes first: a new first vehicle brings the question
    // back, even though v1 is still on the document. The answer "Oui" is what sets the payer.
    f->PoserVehiculesDocument({VehiculeDePiece(v2), VehiculeDePiece(v1)});
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(f->Piece().IdTiersPayeur, payeur);

    // Off by default.
    TxPreferences::Ecrire(QStringLiteral("VEHICULES.PAYEUR_GARANTIE"), QStringLiteral("NON"));
    f = Ordre(p);
    // The warranty is still running and the order is new, so only the preference can keep the
    // question away.
    f->PoserVehiculesDocument({VehiculeDePiece(v1)});
    EXPECT_EQ(questions(), 2);
}

// ----- Saved and reopened

TEST_F(EditeurAtelier, OrdreEnregistreEtRouvert)
{
    InstallerFiltreParcVO(); // the save writes the vehicles through the vehicle data
    const int32_t v = Stocker("AB-123-CD");
    TxPieceVente p = PourClient("ORCLI");
    p.Lignes = {Ligne("A", 1, "10", 1)};
    TxVehiculeDePiece vp = VehiculeDePiece(v);
    // The mileage is set on the document's copy only. After the save it must be found both on the
    // reopened order and in the vehicle's own file.
    vp.Kilometrage = 51000;
    p.Vehicules = {vp};
    TxVueFicheDevis* f = Ordre(p);
    f->DtEntree->SetValeur(DateHeure::Aujourdhui());
    f->ChEntreeHeure->SetTexte(QStringLiteral("8h"));
    f->LsEtatAtelier->ChoisirCode(QStringLiteral("EN_COURS"));
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    const qint64 id = f->Piece().Id;
    // Reopened by its id, so the values checked below come from the database and not from the
    // first window.
    f = Ouvrir(QStringLiteral("VENTES.OR.FICHE"), QString::number(id));
    EXPECT_EQ(f->LsEtatAtelier->Valeur(), QStringLiteral("EN_COURS"));
    EXPECT_EQ(f->ChEntreeHeure->Texte(), QStringLiteral("08:00"));
    EXPECT_EQ(f->DtEntree->Valeur(), DateHeure::Aujourdhui());
    ASSERT_EQ(f->Piece().Vehicules.size(), 1);
    EXPECT_EQ(f->Piece().Vehicules[0].Kilometrage, 51000);
    EXPECT_EQ(TxVehicules::Lire(v).Kilometrage, 51000);
}

// ----- Planned-work box

TEST_F(EditeurAtelier, TravauxVehiculesDePassage)
{
    // The arguments are the works noted on the document, the ids of those done, the document's
    // vehicles and whether changes are allowed. Changes are allowed here, so the disabled buttons
    // are due to the passing vehicle alone.
    TxBoiteTravaux b({}, {}, {DePassage("AA-111-AA")}, true);
    b.Construire();
    ASSERT_NE(b.EtVehicule, nullptr);
    EXPECT_EQ(b.EtVehicule->Texte(),
              QStringLiteral("Un véhicule de passage n'a pas de fiche : pas de travaux à prévoir pour lui."));
    EXPECT_TRUE(b.Rangs.isEmpty());
    for (TZov_Bouton* bt : {b.BtNoter, b.BtModifier, b.BtRappeler, b.BtFait, b.BtRetirer})
        EXPECT_FALSE(bt->isEnabled()) << bt->Libelle().toStdString();
}

TEST_F(EditeurAtelier, TravauxRappelesFaitsEtRetires)
{
    TxTravailVehicule w;
    w.Vider();
    w.Libelle = QStringLiteral("Plaquettes avant");
    // Urgency 3 is shown as "Urgent" and gives the row its danger colour.
    w.Urgence = 3;
    w.AvantKm = 15000;
    w.NoteLe = DateHeure::Depuis(2025, 1, 2);
    const int32_t v = Stocker("AB-123-CD", {}, {w});
    const TxVehiculeDePiece vp = VehiculeDePiece(v);
    TxTravailDePiece note;
    note.Vider();
    note.IdVehicule = v;
    note.Libelle = QStringLiteral("Pneus arrière");
    TxBoiteTravaux b({note}, {}, {vp}, true);
    b.Construire();
    // One row for the work noted on the document, then one for the work waiting in the vehicle's
    // file: the document's own come first.
    ASSERT_EQ(b.Rangs.size(), 2);
    EXPECT_EQ(b.Texte(0, 3), QStringLiteral("Sur ce document"));
    EXPECT_EQ(b.Texte(1, 0), QStringLiteral("Plaquettes avant"));
    EXPECT_EQ(b.Texte(1, 1), QStringLiteral("Urgent"));
    EXPECT_EQ(b.Texte(1, 2), QStringLiteral("15\u00A0000 km"));
    EXPECT_EQ(b.Texte(1, 3), QStringLiteral("Déjà noté, le 02/01/2025"));
    TColor couleur = Couleurs().Texte;
    // The table's colour handler is called directly, as nothing is painted here. It starts from
    // the normal text colour and must replace it for the urgent row.
    b.Tab->OnCouleurLigne(b.Tab, 1, couleur);
    EXPECT_EQ(couleur, Couleurs().Danger);

    // A line noted here and not stored cannot be done.
    b.ChoisirLigne(0);
    EXPECT_FALSE(b.BtFait->isEnabled());
    EXPECT_TRUE(b.BtRetirer->isEnabled());
    EXPECT_FALSE(b.BtRappeler->isEnabled());

    // Recalled, then removed: back as a work of the file.
    b.ChoisirLigne(1);
    EXPECT_TRUE(b.BtRappeler->isEnabled());
    // Recalling moves the work onto the document and does not copy it: there are still two rows,
    // and only the state in the last column changes.
    b.Rappeler();
    ASSERT_EQ(b.Rangs.size(), 2);
    EXPECT_EQ(b.Texte(1, 3), QStringLiteral("Rappelé sur ce document"));
    // The row is chosen again before the next action, so the test does not rely on the selection
    // the previous one left behind.
    b.ChoisirLigne(1);
    EXPECT_TRUE(b.BtFait->isEnabled());
    b.Retirer();
    EXPECT_EQ(b.Texte(1, 3), QStringLiteral("Déjà noté, le 02/01/2025"));
    b.ChoisirLigne(1);
    EXPECT_TRUE(b.BtRappeler->isEnabled());

    // Recalled and done: the row leaves, its id goes to the done list.
    b.Rappeler();
    b.ChoisirLigne(1);
    b.Fait();
    EXPECT_EQ(b.Rangs.size(), 1);
    ASSERT_EQ(b.Faits.size(), 1);
    // Only "Pneus arrière" remains: the finished work has left the list of the document's works.
    EXPECT_EQ(b.Travaux.size(), 1);

    // Noting goes through the vehicle screens' dialog.
    b.Noter();
    EXPECT_TRUE(Vu(QStringLiteral("Action « Travail à prévoir » à brancher.")));
    SurSaisirTravailAPrevoir = [](const QString& titre, TxTravailVehicule& t) {
        EXPECT_EQ(titre, QStringLiteral("Nouveau travail à prévoir"));
        // The dialog's answer is tidied up before it is kept: the label loses its outer spaces,
        // and an urgency of 9 is brought down to 3. The work is then attached to the vehicle shown
        // in the box.
        t.Libelle = QStringLiteral("  Vidange  ");
        t.Urgence = 9;
        return true;
    };
    b.Noter();
    ASSERT_EQ(b.Travaux.size(), 2);
    EXPECT_EQ(b.Travaux[1].Libelle, QStringLiteral("Vidange"));
    EXPECT_EQ(b.Travaux[1].Urgence, 3);
    EXPECT_EQ(b.Travaux[1].IdVehicule, v);
}

TEST_F(EditeurAtelier, TravauxDeDeuxVehicules)
{
    TxTravailVehicule w;
    w.Vider();
    w.Libelle = QStringLiteral("Courroie");
    const int32_t v1 = Stocker("AB-123-CD"), v2 = Stocker("EF-456-GH", {}, {w});
    TxTravailDePiece note;
    note.Vider();
    note.IdVehicule = v1;
    note.Libelle = QStringLiteral("Pneus");
    // The passing vehicle sits between the two others, so leaving it out of the list must not
    // shift the one that follows it.
    TxBoiteTravaux b({note}, {}, {VehiculeDePiece(v1), DePassage("ZZ-999-ZZ"), VehiculeDePiece(v2)}, true);
    b.Construire();
    ASSERT_NE(b.LsVehicule, nullptr);
    EXPECT_EQ(b.LsVehicule->NbElements(), 2); // the passing vehicle has no file
    // Only the works of the vehicle chosen in the list are shown, at first those of v1;
    // "Courroie", which belongs to v2, is not among them.
    ASSERT_EQ(b.Rangs.size(), 1);
    EXPECT_EQ(b.Texte(0, 0), QStringLiteral("Pneus"));
    // The plate serves as the code of a vehicle in this list.
    b.LsVehicule->ChoisirCode(QStringLiteral("EF-456-GH"));
    ASSERT_EQ(b.Rangs.size(), 1);
    EXPECT_EQ(b.Texte(0, 0), QStringLiteral("Courroie"));
    // No date was given to this work, so only the start of the text is checked.
    EXPECT_TRUE(b.Texte(0, 3).startsWith(QStringLiteral("Déjà noté")));
    EXPECT_EQ(b.Travaux.size(), 1) << "the first vehicle's lines stay";
}

TEST_F(EditeurAtelier, TravauxEnConsultationEtValidation)
{
    const int32_t v = Stocker("AB-123-CD");
    TxTravailDePiece note;
    note.Vider();
    note.IdVehicule = v;
    note.Libelle = QStringLiteral("Pneus arrière");
    QVector<TxTravailDePiece> travaux{note};
    QVector<int32_t> faits;
    QStringList boutons;
    // Receives the dialog in place of a display, and what it returns counts as the user's way out.
    // Buttons with a modal result close the box and are collected; the others act on the works and
    // must be disabled in a read-only box.
    SurMontrerModal = [&](QDialog* d) {
        boutons.clear();
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->ModalResult() != 0)
                boutons << b->Libelle();
            else
                EXPECT_FALSE(b->isEnabled()) << b->Libelle().toStdString();
        return mrCancel; // Enter gives the close of a read-only box
    };
    EXPECT_FALSE(xSaisirTravaux(travaux, faits, {VehiculeDePiece(v)}, false));
    EXPECT_EQ(boutons, QStringList{QStringLiteral("Fermer")});
    EXPECT_EQ(travaux.size(), 1);

    // Validated: the lists come back with the change.
    SurMontrerModal = [&](QDialog* d) {
        auto* tab = d->findChild<TZov_Tableau*>();
        // Nothing is clicked in the table, so its handler is called to select row 0; "Retirer"
        // needs a chosen line to act on.
        tab->OnLigneChangee(tab, 0);
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->Libelle() == QLatin1String("Retirer"))
                b->Cliquer();
        // Closing with mrOk is what carries the box's lists back to the caller: the only work was
        // removed inside, so the caller's list comes back empty.
        return mrOk;
    };
    EXPECT_TRUE(xSaisirTravaux(travaux, faits, {VehiculeDePiece(v)}, true));
    EXPECT_TRUE(travaux.isEmpty());
}

} // namespace

